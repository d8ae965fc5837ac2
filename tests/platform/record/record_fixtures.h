#pragma once
// Tiny record classes for the record library's tests.
#include <vector>

#include "CRecord.h"
#include "CRecordTreeView.h"
#include "MKT_RangeUVW.h"

// Counts its deletions and the notifications it gets.
class TLeaf : public CRecord {
    DECLARE_SERIAL(TLeaf)

public:
    TLeaf() = default;
    explicit TLeaf(const char* name) { set_name(name); }
    ~TLeaf() override { ++deleted; }
    long record_notify(const char* what, void* p, void* q, CVORN_MenuItem* item) override {
        notes.push_back(what ? what : "");
        return 0;
    }
    static int deleted;
    std::vector<CString> notes;
};

class TBeam : public TLeaf {
    DECLARE_SERIAL(TBeam)

public:
    TBeam() = default;
    explicit TBeam(const char* name) : TLeaf(name) {}
};

// A record with a box of its own.
class TBox : public CRecord {
    DECLARE_SERIAL(TBox)

public:
    TBox() = default;
    TBox(const MKT_Vector3d& a, const MKT_Vector3d& b) : box(a, b) {}
    int inq_bounding_box(MKT_RangeUVW& out) override {
        if (box.is_empty()) return 0;
        out = box;
        return 1;
    }
    MKT_RangeUVW box;
};

// A tree view that writes down what it is asked.
class RecordingView : public CRecordTreeView {
public:
    RecordingView() { CRecordTreeView::set(this); }
    ~RecordingView() override { CRecordTreeView::set(nullptr); }
    void maintain_node(CRecord* father, CRecord* child) override { calls.push_back("maintain " + child->get_name()); }
    void delete_node(CRecord* record) override { ++deleted_nodes; }
    void delete_children(CRecord* record) override { calls.push_back("delete_children " + record->get_name()); }
    void build_children(CRecord* record) override { calls.push_back("build_children " + record->get_name()); }
    void set_redraw(CRecord* record, int on) override { calls.push_back(on ? "redraw on" : "redraw off"); }
    void set_first_visible(CRecord* record) override { calls.push_back("first_visible " + record->get_name()); }
    void draw_name(CRecord* record, const char* label) override { calls.push_back(CString("label ") + label); }
    void set_focus(CRecord* record) override { calls.push_back("focus " + record->get_name()); }
    void redraw_window(CRecord* record) override { calls.push_back("redraw_window"); }
    std::vector<CString> calls;
    int deleted_nodes = 0;
};
