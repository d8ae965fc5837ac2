#pragma once
// The model tree: one node per record that has its own node, labelled with
// the record's tree label, children in field order. It is the records' tree
// view (CRecordTreeView), so records add, delete, rename, expand and focus
// their own nodes. A collapsed node of the two expandable kinds builds its
// children when it is opened. The right button shows the record's context
// menu; the item chosen runs on the selected records. Items that neither the
// record nor a loaded command runs are grey; the expand entry follows the
// node's state in the tree. Each node's check box shows and switches the
// record's own visible flag (what the views show of it and below it).
//
// Records may only be touched on the GUI thread: a call from a worker only
// marks the tree stale, and it is rebuilt once the worker is done.
#include <QTreeView>
#include <atomic>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "CRecordTreeView.h"
#include "std_function.h"

class CRecord;
class CRBD_Manager;
class CVORN_MenuItem;
class QMenu;
class QStandardItem;
class QStandardItemModel;

class record_tree_view : public QTreeView, public CRecordTreeView {
    Q_OBJECT
public:
    explicit record_tree_view(QWidget* parent = nullptr);
    ~record_tree_view() override;

    // Shows the tree of root (null: an empty tree) and becomes the records'
    // tree view.
    void set_root(CRecord* root);
    CRecord* root() const { return m_root; }

    CRecord* record_at(const QModelIndex& index) const;
    QModelIndex index_of(CRecord* record) const;
    QString label_of(CRecord* record) const;
    // Selects the record's node (opening the nodes above it; add keeps the
    // nodes selected before) and shows it; false when it has no node.
    bool select_record(CRecord* record, bool add);
    // The records of the selected nodes, in tree order.
    std::vector<CRecord*> selected_records() const;

    // The context menu of record as the user sees it, and running one of
    // its items (by label) on the selection, as choosing it does. Answers
    // what running it answered, or KTUI_CMD_FAILED when there is no such
    // enabled item.
    std::vector<CVORN_MenuItem> menu_items(CRecord* record) const;
    long run_menu_item(CRecord* record, const QString& label);
    // Whether a record of the item (its owner, its subject, the record the
    // menu is for or that one's father) runs the item's command itself.
    bool item_runs(CRecord* record, const CVORN_MenuItem& item) const;

    // What the window adds to a record's context menu below the record's
    // own items (the building's node reads analysis results); its actions
    // carry no item number and run through their own signals.
    std::function<void(CRecord* record, QMenu& menu)> extend_context_menu;

    // Rebuilds the tree when a worker changed it.
    void rebuild_if_stale();
    bool is_stale() const { return m_stale; }

    void maintain_node(CRecord* father, CRecord* child) override;
    void delete_node(CRecord* record) override;
    void delete_children(CRecord* record) override;
    void build_children(CRecord* record) override;
    void build_tree(CRecord* record) override;
    void set_redraw(CRecord* record, int on) override;
    void set_first_visible(CRecord* record) override;
    void* inq_item(CRecord* record) override;
    void draw_name(CRecord* record, const char* label) override;
    // Only a record with an item in the tree has its label shown.
    bool shows_name(CRecord* record) override;
    void set_expand(CRecord* record, int expand, int with_children) override;
    void set_focus(CRecord* record) override;
    void redraw_window(CRecord* record) override;
    // Only the records' nodes, those above them and those below them show
    // (the nodes above opened); the context menu offers "顯示全部節點",
    // and a new model shows every node again.
    void show_only(const std::vector<CRecord*>& records) override;
    bool shows_only() const { return !m_only.empty(); }

signals:
    // A menu item ran; record_changed: the record's own item changed the
    // model (a command's change is counted by the UI manager).
    void command_ran(bool record_changed);
    // A record asked for the views to be redrawn.
    void redraw_requested();

private:
    void show_context_menu(const QPoint& pos);
    long execute(CRecord* record, CRBD_Manager& manager, CVORN_MenuItem& item);
    QStandardItem* make_item(CRecord* record, int depth);
    void add_children(QStandardItem* item, CRecord* record, int depth);
    void forget(QStandardItem* item);
    void remove_children(QStandardItem* item);
    QStandardItem* item_of(CRecord* record) const;
    bool usable();
    void on_expanded(const QModelIndex& index);
    // A node's check box switched by the user.
    void on_item_changed(QStandardItem* item);
    // The check boxes follow the records' visible flags.
    void refresh_checks();
    void on_collapsed(const QModelIndex& index);
    // Hides the rows below item that show_only leaves out; answers whether
    // item itself is kept.
    bool filter_rows(QStandardItem* item, bool under_kept);
    void apply_only();

    QStandardItemModel* m_model;
    CRecord* m_root = nullptr;
    unsigned long long m_root_serial = 0;
    std::unordered_map<CRecord*, QStandardItem*> m_items;
    std::unordered_set<unsigned long long> m_only;  // the serials show_only keeps
    std::atomic<bool> m_stale{false};
    bool m_installed = false;
};
