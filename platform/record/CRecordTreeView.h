#pragma once
// The tree view of the model as the records see it. The program's tree
// control implements it and installs itself; while none is installed the
// records run headless and every call does nothing (inq_item answers null).
// Tests install a recording view. Called on the GUI thread.
#include <vector>

class CRecord;

class CRecordTreeView {
public:
    virtual ~CRecordTreeView() = default;

    // The installed view, or the headless one. set(nullptr) restores
    // headless; the caller keeps ownership of what it installs.
    static CRecordTreeView& get();
    static void set(CRecordTreeView* view);

    virtual void maintain_node(CRecord* father, CRecord* child) {}
    virtual void delete_node(CRecord* record) {}
    virtual void delete_children(CRecord* record) {}
    virtual void build_children(CRecord* record) {}
    virtual void build_tree(CRecord* record) {}
    virtual void set_redraw(CRecord* record, int on) {}
    virtual void set_first_visible(CRecord* record) {}
    virtual void* inq_item(CRecord* record) { return nullptr; }
    virtual void draw_name(CRecord* record, const char* label) {}
    // Whether draw_name would show a label of the record: a record whose
    // label nobody shows need not work it out (a collection's counts walk
    // what lies below it). The headless view shows none.
    virtual bool shows_name(CRecord* record);
    virtual void set_expand(CRecord* record, int expand, int with_children) {}
    virtual void set_focus(CRecord* record) {}
    virtual void redraw_window(CRecord* record) {}
    // Shows only these records, the nodes above them and what lies below
    // them (a check's failing members), until called with none or the
    // model is replaced; none shows every node again.
    virtual void show_only(const std::vector<CRecord*>& records) {}
};
