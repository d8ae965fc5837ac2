#pragma once
// Tiny record classes for the tests of the record collections.
#include <vector>

#include "CRecord.h"
#include "CRecordTreeView.h"
#include "CRecords.h"
#include "MKT_RangeUVW.h"

// Counts its deletions.
class TItem : public CRecord {
    DECLARE_SERIAL(TItem)

public:
    TItem() = default;
    explicit TItem(const char* name) { set_name(name); }
    ~TItem() override { ++deleted; }
    static int deleted;
};

class TSubItem : public TItem {
    DECLARE_SERIAL(TSubItem)

public:
    TSubItem() = default;
    explicit TSubItem(const char* name) : TItem(name) {}
};

// A record with a box of its own.
class TBoxItem : public TItem {
    DECLARE_SERIAL(TBoxItem)

public:
    TBoxItem() = default;
    TBoxItem(const MKT_Vector3d& a, const MKT_Vector3d& b) : box(a, b) {}
    int inq_bounding_box(MKT_RangeUVW& out) override {
        out = box;
        return 1;
    }
    MKT_RangeUVW box;
};

// A story-like owner: two named collections as its fields.
class TOwner : public CRecord {
    DECLARE_SERIAL(TOwner)

public:
    TOwner() {
        set_name("owner");
        beams.set_name("Beam");
        beams.set_father(this);
        columns.set_name("Column");
        columns.set_father(this);
        push_fields(&beams, &columns, nullptr);
    }
    CRecords<TItem*> beams;
    CRecords<TItem*> columns;
    std::vector<long> notes;  // codes of record_notify1
    long record_notify1(long code, CRecord*) override {
        notes.push_back(code);
        return 1;
    }
};

// A tree view that writes down what it is asked.
class RecordingTree : public CRecordTreeView {
public:
    RecordingTree() { CRecordTreeView::set(this); }
    ~RecordingTree() override { CRecordTreeView::set(nullptr); }
    void maintain_node(CRecord*, CRecord* child) override { calls.push_back("maintain " + child->get_name()); }
    void delete_children(CRecord* r) override { calls.push_back("delete_children " + r->get_name()); }
    void build_children(CRecord* r) override { calls.push_back("build_children " + r->get_name()); }
    void set_redraw(CRecord*, int on) override { calls.push_back(on ? "redraw on" : "redraw off"); }
    void draw_name(CRecord*, const char* label) override { calls.push_back(CString("label ") + label); }
    void redraw_window(CRecord*) override { calls.push_back("redraw_window"); }
    std::vector<CString> calls;
};
