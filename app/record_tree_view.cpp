#include "record_tree_view.h"

#include <QHeaderView>
#include <QMenu>
#include <QStandardItemModel>
#include <cstring>
#include <exception>
#include <utility>

#include "CDocumentKT_VORN.h"
#include "CFrameWndKT_VORN.h"
#include "CKTUI_Manager.h"
#include "CRBD_Manager.h"
#include "CRecord.h"
#include "CVORN_MenuItem.h"
#include "gui_messages.h"
#include "record_properties.h"

namespace {

constexpr int kRecordRole = Qt::UserRole + 1;  // the record's address: a key, never followed
constexpr int kSerialRole = Qt::UserRole + 2;  // the record's serial: how the node finds its record
constexpr int kPlaceholderRole = Qt::UserRole + 3;
// Deeper trees than this are not shown: it guards against a field cycle.
constexpr int kMaxDepth = 256;
// The host application the context menus are built for.
constexpr const char* kHostApplication = "VORN_TALM";

bool is_unbuilt(CRecord* r) { return (r->get_TreeNodeType() & (TREENODE_COLLAPSED1 | TREENODE_COLLAPSED2)) != 0; }

// The records shown below r: its fields that have their own node. A plain
// record lists itself as field 0; a collection does not.
std::vector<CRecord*> tree_children(CRecord* r) {
    std::vector<CRecord*> out;
    const long n = r->get_fieldcount();
    for (long i = 0; i < n; ++i) {
        CRecord* f = r->get_field(i);
        if (f && f != r && f->TreeNode_get_mmOwnNode()) out.push_back(f);
    }
    return out;
}

// A label the model drew for the record ("Floors 4": its name, then what it
// adds) in the engineer's words.
QString shown_label(CRecord* r, const QString& label) {
    const char* word = model_word_for(r);
    if (!word) return label;
    const QString own = QString::fromUtf8(r->get_name().GetString());
    if (!label.startsWith(own)) return label;
    return QString::fromUtf8(word) + label.mid(own.size());
}

QString label_text(CRecord* r) {
    CString label;
    r->get_name_display(label);
    return shown_label(r, QString::fromUtf8(label.GetString()));
}

// The check box of a node shows the record's own visible flag.
Qt::CheckState check_of(CRecord* r) { return r->get_mmVisible() ? Qt::Checked : Qt::Unchecked; }

QStandardItem* make_placeholder() {
    auto* p = new QStandardItem;
    p->setData(true, kPlaceholderRole);
    p->setEditable(false);
    return p;
}

bool has_placeholder(QStandardItem* item) {
    return item->rowCount() > 0 && item->child(0)->data(kPlaceholderRole).toBool();
}

bool is_menu_structure(const CString& command) {
    return command == "SEPARATOR" || command == "menu.popup.begin" || command == "menu.popup.end" ||
           command == "NAME";
}

// Commands the records' menus name that no module of this program provides
// (the members' and drawings' "del" with its line-width dialog): such an
// item is left out of the menu, not offered grey as if a module were
// missing. A record is deleted here through its list ("del", "del visible").
bool no_module_provides(const CString& command) { return command == "del2"; }

}  // namespace

record_tree_view::record_tree_view(QWidget* parent) : QTreeView(parent), m_model(new QStandardItemModel(this)) {
    setModel(m_model);
    header()->hide();
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &record_tree_view::show_context_menu);
    connect(this, &QTreeView::expanded, this, &record_tree_view::on_expanded);
    connect(this, &QTreeView::collapsed, this, &record_tree_view::on_collapsed);
    connect(m_model, &QStandardItemModel::itemChanged, this, &record_tree_view::on_item_changed);
    CRecordTreeView::set(this);
    m_installed = true;
}

record_tree_view::~record_tree_view() {
    if (m_installed && &CRecordTreeView::get() == this) CRecordTreeView::set(nullptr);
}

bool record_tree_view::usable() {
    if (vorn::gui::on_gui_thread()) return true;
    m_stale = true;
    return false;
}

QStandardItem* record_tree_view::item_of(CRecord* record) const {
    auto it = m_items.find(record);
    return it == m_items.end() ? nullptr : it->second;
}

CRecord* record_tree_view::record_at(const QModelIndex& index) const {
    if (!index.isValid() || index.data(kPlaceholderRole).toBool()) return nullptr;
    CRecord* r = CRecord::find_live(index.data(kSerialRole).toULongLong());
    return r && reinterpret_cast<quintptr>(r) == index.data(kRecordRole).value<quintptr>() ? r : nullptr;
}

QModelIndex record_tree_view::index_of(CRecord* record) const {
    QStandardItem* item = item_of(record);
    return item ? item->index() : QModelIndex();
}

QString record_tree_view::label_of(CRecord* record) const {
    QStandardItem* item = item_of(record);
    return item ? item->text() : QString();
}

std::vector<CRecord*> record_tree_view::selected_records() const {
    std::vector<CRecord*> out;
    if (!selectionModel()) return out;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        if (CRecord* r = record_at(i)) out.push_back(r);
    return out;
}

bool record_tree_view::select_record(CRecord* record, bool add) {
    if (!record) return false;
    if (!item_of(record)) {
        // Open the nodes from the top down to it: a closed node builds its
        // children when it opens.
        std::vector<CRecord*> chain;
        for (CRecord* r = record->get_father(); r; r = r->get_father()) chain.push_back(r);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            if (QStandardItem* item = item_of(*it)) expand(item->index());
    }
    QStandardItem* item = item_of(record);
    if (!item) return false;
    const QModelIndex index = item->index();
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) expand(up);
    selectionModel()->select(index, (add ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) |
                                        QItemSelectionModel::Rows);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    scrollTo(index);
    return true;
}

QStandardItem* record_tree_view::make_item(CRecord* record, int depth) {
    auto* item = new QStandardItem(label_text(record));
    item->setEditable(false);
    item->setCheckable(true);
    item->setCheckState(check_of(record));
    item->setData(QVariant::fromValue(reinterpret_cast<quintptr>(record)), kRecordRole);
    item->setData(QVariant::fromValue(static_cast<qulonglong>(record->get_serial())), kSerialRole);
    m_items[record] = item;
    if (is_unbuilt(record) || depth >= kMaxDepth) {
        if (!tree_children(record).empty()) item->appendRow(make_placeholder());
    } else {
        add_children(item, record, depth + 1);
    }
    return item;
}

void record_tree_view::add_children(QStandardItem* item, CRecord* record, int depth) {
    for (CRecord* child : tree_children(record)) {
        if (item_of(child)) continue;  // already shown: a field listed twice
        item->appendRow(make_item(child, depth));
    }
}

void record_tree_view::forget(QStandardItem* item) {
    for (int i = 0; i < item->rowCount(); ++i) forget(item->child(i));
    auto* key = reinterpret_cast<CRecord*>(item->data(kRecordRole).value<quintptr>());
    auto it = m_items.find(key);
    if (it != m_items.end() && it->second == item) m_items.erase(it);
}

void record_tree_view::remove_children(QStandardItem* item) {
    for (int i = 0; i < item->rowCount(); ++i) forget(item->child(i));
    item->removeRows(0, item->rowCount());
}

void record_tree_view::show_only(const std::vector<CRecord*>& records) {
    if (!usable()) return;
    m_only.clear();
    for (CRecord* r : records)
        if (r) m_only.insert(r->get_serial());
    // The nodes above each record are opened, which builds its node.
    for (CRecord* record : records) {
        if (!record || item_of(record)) continue;
        std::vector<CRecord*> chain;
        for (CRecord* r = record->get_father(); r; r = r->get_father()) chain.push_back(r);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            if (QStandardItem* item = item_of(*it)) expand(item->index());
    }
    apply_only();
    for (CRecord* record : records)
        if (QStandardItem* item = record ? item_of(record) : nullptr)
            for (QModelIndex up = item->index().parent(); up.isValid(); up = up.parent()) expand(up);
}

bool record_tree_view::filter_rows(QStandardItem* item, bool under_kept) {
    CRecord* r = record_at(item->index());
    const bool kept = under_kept || m_only.empty() || (r && m_only.count(r->get_serial()));
    bool any = kept;
    for (int i = 0; i < item->rowCount(); ++i) {
        const bool child = filter_rows(item->child(i), kept);
        setRowHidden(i, item->index(), !child);
        any = any || child;
    }
    return any;
}

void record_tree_view::apply_only() {
    QStandardItem* top = m_model->invisibleRootItem();
    // The root's node always shows.
    for (int i = 0; i < top->rowCount(); ++i) filter_rows(top->child(i), false);
}

void record_tree_view::set_root(CRecord* root) {
    m_only.clear();
    m_model->clear();
    m_items.clear();
    m_stale = false;
    m_root = root;
    m_root_serial = root ? root->get_serial() : 0;
    if (!root) return;
    m_model->invisibleRootItem()->appendRow(make_item(root, 0));
    expand(m_model->index(0, 0));
}

void record_tree_view::rebuild_if_stale() {
    if (!m_stale || !vorn::gui::on_gui_thread()) return;
    set_root(m_root && CRecord::find_live(m_root_serial) == m_root ? m_root : nullptr);
}

void record_tree_view::maintain_node(CRecord* father, CRecord* child) {
    if (!usable()) return;
    QStandardItem* fi = item_of(father);
    if (!fi || !child || item_of(child) || has_placeholder(fi)) return;
    if (is_unbuilt(father)) {
        if (fi->rowCount() == 0) fi->appendRow(make_placeholder());
        return;
    }
    // The node goes where the record stands among its father's fields.
    int row = 0;
    for (CRecord* sibling : tree_children(father)) {
        if (sibling == child) break;
        if (QStandardItem* s = item_of(sibling); s && s->parent() == fi) ++row;
    }
    fi->insertRow(row, make_item(child, 0));
}

void record_tree_view::delete_node(CRecord* record) {
    if (record == m_root && vorn::gui::on_gui_thread()) m_root = nullptr;
    if (!usable()) return;
    QStandardItem* item = item_of(record);
    if (!item) return;
    forget(item);
    QStandardItem* parent = item->parent() ? item->parent() : m_model->invisibleRootItem();
    parent->removeRow(item->row());
}

void record_tree_view::delete_children(CRecord* record) {
    if (!usable()) return;
    QStandardItem* item = item_of(record);
    if (!item) return;
    remove_children(item);
    // The node stays openable: opening it builds the children again.
    if (!tree_children(record).empty()) item->appendRow(make_placeholder());
}

void record_tree_view::build_children(CRecord* record) {
    if (!usable()) return;
    QStandardItem* item = item_of(record);
    if (!item) return;
    remove_children(item);
    add_children(item, record, 1);
}

void record_tree_view::build_tree(CRecord* record) {
    if (!usable() || !record) return;
    if (record == m_root || !m_root) {
        set_root(record);
        return;
    }
    QStandardItem* item = item_of(record);
    if (!item) return;
    item->setCheckState(check_of(record));
    item->setText(label_text(record));
    build_children(record);
}

void record_tree_view::set_redraw(CRecord*, int on) {
    if (usable()) setUpdatesEnabled(on != 0);
}

void record_tree_view::set_first_visible(CRecord* record) {
    if (!usable()) return;
    QModelIndex index = index_of(record);
    if (index.isValid()) scrollTo(index, QAbstractItemView::PositionAtTop);
}

void* record_tree_view::inq_item(CRecord* record) {
    if (!usable()) return nullptr;
    return item_of(record);
}

bool record_tree_view::shows_name(CRecord* record) { return usable() && item_of(record); }

void record_tree_view::draw_name(CRecord* record, const char* label) {
    if (!usable()) return;
    if (QStandardItem* item = item_of(record)) {
        // The check first: a changed text must not switch the record back.
        item->setCheckState(check_of(record));
        item->setText(shown_label(record, QString::fromUtf8(label ? label : "")));
    }
}

void record_tree_view::set_expand(CRecord* record, int expand_it, int with_children) {
    if (!usable()) return;
    QStandardItem* item = item_of(record);
    if (!item) return;
    setExpanded(item->index(), expand_it != 0);
    if (!with_children) return;
    for (CRecord* child : tree_children(record))
        if (item_of(child)) set_expand(child, expand_it, 1);
}

void record_tree_view::set_focus(CRecord* record) {
    if (!usable()) return;
    QModelIndex index = index_of(record);
    if (!index.isValid()) return;
    setCurrentIndex(index);
    scrollTo(index);
}

void record_tree_view::redraw_window(CRecord*) {
    if (!usable()) return;
    refresh_checks();
    viewport()->update();
    emit redraw_requested();
}

void record_tree_view::refresh_checks() {
    for (auto& [record, item] : m_items) {
        CRecord* r = record_at(item->index());
        if (r && item->checkState() != check_of(r)) item->setCheckState(check_of(r));
    }
}

void record_tree_view::on_item_changed(QStandardItem* item) {
    CRecord* r = item ? record_at(item->index()) : nullptr;
    if (!r || item->checkState() == check_of(r)) return;
    // The user switched the node: the record alone, its children keep
    // their own flags.
    r->set_visible(item->checkState() == Qt::Checked ? 1 : 0, 0);
    emit redraw_requested();
}

void record_tree_view::on_expanded(const QModelIndex& index) {
    CRecord* r = record_at(index);
    QStandardItem* item = m_model->itemFromIndex(index);
    if (!r || !item || !has_placeholder(item)) return;
    if (is_unbuilt(r))
        r->TreeNode_make_expand(0);
    else
        build_children(r);
    if (!m_only.empty()) apply_only();
}

void record_tree_view::on_collapsed(const QModelIndex& index) {
    CRecord* r = record_at(index);
    if (r && (r->get_TreeNodeType() & (TREENODE_EXPANDED1 | TREENODE_EXPANDED2))) r->TreeNode_make_simple(0);
}

// ---- context menus ----------------------------------------------------------

bool record_tree_view::item_runs(CRecord* record, const CVORN_MenuItem& item) const {
    for (CRecord* r : {item.mp_Owner, item.mp_Record, record, record ? record->get_father() : nullptr})
        if (r && r->Menuitem_runs_itself(item.mo_Command)) return true;
    return false;
}

std::vector<CVORN_MenuItem> record_tree_view::menu_items(CRecord* record) const {
    std::vector<CVORN_MenuItem> items, shown;
    if (!record) return shown;
    CRBD_Manager manager;
    manager.set_objects(selected_records());
    manager.build_menu(record, items);
    for (CVORN_MenuItem& item : items) {
        if (!item.mu_Shown || !item.is_offered_in(kHostApplication)) continue;
        if (item.mo_Command == "NAME") {
            // The menu's heading names its record as the tree does (a
            // link has no name of its own: its heading was its class).
            CRecord* subject = item.mp_Record ? item.mp_Record : record;
            if (model_word_for(subject) ||
                std::strcmp(item.mo_Label.GetString(), subject->GetRuntimeClass()->m_lpszClassName) == 0)
                item.mo_Label = label_text(subject).toUtf8().constData();
        }
        if (no_module_provides(item.mo_Command) && !item_runs(record, item) &&
            !CDocumentKT_VORN::command_available(CDocumentKT_VORN::command_name(item.mo_Command)))
            continue;
        if (item.mo_Command == "TreeNode_Expand2") {
            // Offered by the node's state in this tree: open a closed node,
            // close an open one; grey where there is nothing to open.
            CRecord* subject = item.mp_Record ? item.mp_Record : record;
            const QModelIndex index = index_of(subject);
            const bool has_rows = index.isValid() && model()->rowCount(index) > 0;
            item.mo_Label = has_rows && isExpanded(index) ? "收斂" : "展開";
            if (!has_rows) {
                item.mu_State |= CVORN_MenuItem::STATE_GREY;
                item.mo_Reason = "沒有可展開的子項";
            }
        } else if (!is_menu_structure(item.mo_Command) && !item_runs(record, item) &&
                   !CKTUI_Manager::get()->has_text_command(CDocumentKT_VORN::command_name(item.mo_Command))) {
            // Neither the record nor the program runs it: a loaded module's
            // command must, or the item is grey and says why.
            const QString why = CFrameWndKT_VORN::unavailable_reason(item.mo_Command.GetString());
            if (!why.isEmpty()) {
                item.mu_State |= CVORN_MenuItem::STATE_GREY;
                item.mo_Reason = why.toUtf8().constData();
            }
        }
        shown.push_back(item);
    }
    return shown;
}

long record_tree_view::execute(CRecord* record, CRBD_Manager& manager, CVORN_MenuItem& item) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    if (item.mo_Command == "TreeNode_Expand2") {
        // The node opens or closes as a click on its arrow does.
        CRecord* subject = item.mp_Record ? item.mp_Record : record;
        const QModelIndex index = index_of(subject);
        if (index.isValid()) setExpanded(index, !isExpanded(index));
        emit command_ran(false);
        return 1;
    }
    long result = KTUI_CMD_FAILED;
    // Not run_guarded: a command the item starts replaces the running one,
    // as any command started by the user does.
    try {
        result = manager.execute(record, item);
    } catch (const CString& e) {
        ui->report_error(vorn_format("NG: %s: %s", item.mo_Command.GetString(), e.GetString()));
    } catch (const std::exception& e) {
        ui->report_error(vorn_format("NG: %s: %s", item.mo_Command.GetString(), e.what()));
    }
    // Browsing (focus, listing, showing and hiding) leaves the model as it
    // was; renaming and deleting change it. A command says so itself when
    // it ends.
    const CString& key = item.mo_Command;
    emit command_ran(key == "RENAME" || key == "del visible");
    return result;
}

long record_tree_view::run_menu_item(CRecord* record, const QString& label) {
    CRBD_Manager manager;
    manager.set_objects(selected_records());
    for (CVORN_MenuItem& item : menu_items(record)) {
        if (item.is_grey() || is_menu_structure(item.mo_Command)) continue;
        if (QString::fromUtf8(item.mo_Label.GetString()) == label) return execute(record, manager, item);
    }
    return KTUI_CMD_FAILED;
}

void record_tree_view::show_context_menu(const QPoint& pos) {
    const QModelIndex index = indexAt(pos);
    CRecord* record = record_at(index);
    if (!record) return;
    if (!selectionModel()->isSelected(index)) setCurrentIndex(index);

    std::vector<CVORN_MenuItem> items = menu_items(record);
    QMenu menu;
    menu.setObjectName(QStringLiteral("record_context_menu"));
    menu.setToolTipsVisible(true);
    std::vector<QMenu*> open{&menu};
    for (size_t i = 0; i < items.size(); ++i) {
        const CVORN_MenuItem& item = items[i];
        const QString label = QString::fromUtf8(item.mo_Label.GetString());
        if (item.mo_Command == "SEPARATOR") {
            open.back()->addSeparator();
        } else if (item.mo_Command == "menu.popup.begin") {
            open.push_back(open.back()->addMenu(label));
        } else if (item.mo_Command == "menu.popup.end") {
            if (open.size() > 1) open.pop_back();
        } else {
            QAction* action = open.back()->addAction(label);
            action->setEnabled(!item.is_grey() && item.mo_Command != "NAME");
            // A greyed item says why.
            if (item.is_grey() && !item.mo_Reason.IsEmpty())
                action->setToolTip(QString::fromUtf8(item.mo_Reason.GetString()));
            action->setData(static_cast<qulonglong>(i));
        }
    }
    if (shows_only()) {
        // The way back from a view of some nodes only.
        menu.addSeparator();
        menu.addAction(QStringLiteral("顯示全部節點"), this, [this] { show_only({}); });
    }
    if (extend_context_menu) {
        const QList<QAction*> before = menu.actions();
        extend_context_menu(record, menu);
        if (menu.actions().size() > before.size()) menu.insertSeparator(menu.actions().at(before.size()));
    }
    const QPersistentModelIndex kept(index);
    QAction* chosen = menu.exec(viewport()->mapToGlobal(pos));
    if (!chosen || !chosen->data().isValid()) return;
    // The record may not have survived what happened while the menu was
    // open: it is looked up again.
    record = record_at(kept);
    if (!record) return;
    CRBD_Manager manager;
    manager.set_objects(selected_records());
    execute(record, manager, items[chosen->data().toULongLong()]);
}
