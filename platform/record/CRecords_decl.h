#pragma once
// The typed record collection: a record that owns an ordered list of records
// of one class (T is a pointer to it: CKT_Floor*, CRecordP*, CRecord*) and
// keeps a name index over them. Every named list of the model is one. The
// items are the collection's fields, so the walks pass through it into them;
// the collection itself does not list itself and is never collected.
//
// Ownership: the collection owns its items. empty, del_child, del_all_records
// and the destructor delete them; rem_record and rem_records hand them back
// (tree node deleted, father cleared). A collection that lists records owned
// elsewhere is detached with rem_records before it goes.
//
// Names: the index maps a name to the most recently accepted record of that
// name (an empty name too). It follows a rename only through ren_child. The
// attribute (CAttribute_Records) decides whether names are required (bit
// 0x40, off by default) and repeated names allowed (bit 0x20, on by
// default). Refusals are shown in an OK message box and answered with 0.
//
// Only in CRecords<CRecord*> do add_record and ins_record replace the record
// base's virtual ones; for any other T they are the collection's own, and a
// call through a CRecord reference reaches the base's.
//
// The collection has no run-time class of its own (GetRuntimeClass answers
// CRecord's): owners store it by calling its Serialize from theirs. A list
// of any records (CRecords<CRecord*>, a plot in the building's "Else") can
// itself be an item or a child of a record: the archive stores it under the
// class "CRecords<CRecord*>", which reads back a list. Lists of other
// element classes cannot be stored that way; the lists and records that
// hold one leave it out of the file with a warning.
//
// This header holds the class alone, without the bodies of its members:
// enough for a class that holds collections as members and for code that
// only reaches the inline getters (the model, CKT_Model.h). Code that adds,
// finds, removes or stores items includes CRecords.h, which adds the bodies.
#include <type_traits>
#include <vector>

#include "CRecord.h"
#include "CRecords_name_index.h"
#include "CString.h"

class CArchive;
class CRBD_Manager;
class CVORN_MenuItem;
class MKT_RangeUVW;
class MKT_ReferencePlane;
class MKT_Vector3d;

template <class T>
class CRecords : public CRecord {
    static_assert(std::is_pointer_v<T>, "a collection holds pointers to records");
    using element_type = std::remove_pointer_t<T>;
    // That the items are records is asserted where the collection is made
    // (CRecords_impl.h): a member list may name a class only declared.

public:
    CRecords();
    ~CRecords() override;
    CRecords(const CRecords&) = delete;
    // The record part, then the item references and the index: the two
    // collections then share the items.
    CRecords& operator=(const CRecords& other);

    // The class of the items.
    static const CRuntimeClass* element_class() { return RUNTIME_CLASS(element_type); }

    // 1 added; 0 refused: null (silently), not a record ("CRecords::add_record"),
    // a name refused by check_name, or an object already in the list ("NG: try
    // to add a repeated object"). Makes the collection the record's father.
    int add_record(T record);
    // Inserts before item index; an index not inside the list (also a
    // negative one) appends through add_record. Does not test for an object
    // already in the list.
    int ins_record(long index, T record);
    // Name test of a record about to enter; on acceptance the index maps its
    // name to it. 0 for a record that is not of the element class.
    int check_name(CRecord* record);
    T search_name(const char* name) const;
    // Detaches every item without deleting it: 1.
    int rem_records();
    // Deletes every item through CRecord::del_record, last first; answers
    // how many there were.
    int del_all_records();
    int rem_name_index(CRecord* record);

    const std::vector<T>& get_list() const { return mo_Record_List; }
    long get_count() const { return static_cast<long>(mo_Record_List.size()); }
    T get_at(long i) const { return i >= 0 && i < get_count() ? mo_Record_List[static_cast<size_t>(i)] : nullptr; }

    // Deletes, last first, the items whose is_visible() answers exactly
    // visible; answers how many.
    long del_records_by_visible(int visible);
    // Flips the visibility of every item that has its own tree node, last
    // first, then redraws the label and the window; an empty collection does
    // nothing.
    void toggle_records_visible();

    // ---- record overrides ---------------------------------------------------
    // Record part, int32 count, the items as objects (class tags, back
    // references). Loading appends to what is there; an object of another
    // class, or one add_record refuses, is not added (a refused record that
    // nobody holds is kept aside and deleted with the collection). A count
    // the archive cannot hold throws a CString before anything is read.
    void Serialize(CArchive& ar) override;
    // record_list_stored_class() for a list of any records, else null.
    const CRuntimeClass* GetStoredClass() const override;
    int is_CRecords() override { return 1; }
    int is_CRecords(const CRuntimeClass* cls) override { return cls == element_class() ? 1 : 0; }
    // The name, then the number of items and, when it differs, the number of
    // element-class records below them: "Beam 3", "Floors 3組(7)", "Joints 0".
    void get_name_display(CString& out) override;
    int ren_child(CRecord* child) override;
    int del_child(CRecord* child) override;
    int rem_record(CRecord* child) override;
    // Items that went elsewhere leave the list; reference items whose
    // target went are deleted.
    long release_links(const gone_records& gone) override;
    int is_visible() override;
    using CRecord::get_field;
    long get_fieldcount() override { return get_count(); }
    CRecord* get_field(long i) override { return get_at(i); }
    CRecord* get_field(const char* name) override { return search_name(name); }
    long _$get_fieldid(CRecord* r) override;
    // Sorts the items by name (not stable; the index stays) and rebuilds the
    // tree node's children.
    void TreeNode_sort1(int ascending) override;
    // Puts the items in the order given, in place, and rebuilds the tree
    // node's children: 1. When order is not the items themselves, each once,
    // nothing changes: 0. Names, fathers and the index stay.
    int reorder(const std::vector<T>& order);
    void get_bitmap_name(CRecord* child, CString& out) override;
    void get_bitmap_name(CString& out) override;
    int is_empty() override { return mo_Record_List.empty() ? 1 : 0; }
    // Empties this collection, then adds a copy of each item of source (a
    // collection of any element type): a nested collection as a new
    // collection of this type filled the same way, any other item through
    // its duplicate_import(context). The own name, attribute, father and
    // tree node type stay.
    int copy_import(CRecord* source, CRecord* context) override;
    void empty() override;
    int disp_record() override;
    int transform(MKT_ReferencePlane& plane, MKT_Vector3d* offset) override;
    int mirror(MKT_ReferencePlane& plane) override;
    int inq_bounding_box(MKT_RangeUVW& box) override;
    // "CRecords_<element class name>.ini".
    int get_RBD_files(std::vector<CString>& files) override;
    // Snapshot: attribute block, count, the items' serials, each item's own
    // block. Restoring takes back the items that still live, in order, as
    // the collection's items; an item deleted since is reported and left
    // out, its block skipped. Items not in the snapshot leave the list
    // (detached, not deleted). The index is rebuilt from the current names.
    long write_byte(std::vector<unsigned char>& out) override;
    long read_byte(const unsigned char* data) override;
    long Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) override;
    // "TreeNode_Expand": the expand/collapse entry of the collection.
    long Menuitem_append1(const char* name, CVORN_MenuItem& item) override;
    // "del", "del all", "del visible", "toggle visible", "sort", "list",
    // "TreeNode_Expand"; anything else goes to the record base.
    long Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) override;
    int Menuitem_is_owner() override;

    std::vector<T> mo_Record_List;
    CRecords_name_index<T> mo_Name_Index;

private:
    // check_name for a record already known to be of the element class.
    int accept_name(T item);
    void keep_refused(CObject* obj);
    std::vector<CRecord*> mo_Refused;
};

// The class a CRecords<CRecord*> is written under when the archive stores
// it as an object: "CRecords<CRecord*>", derived from CRecord, schema 0.
const CRuntimeClass* record_list_stored_class();

// Copies the elements of from into to (emptied first) while each is a record;
// at the first that is not, shows "NG: vector_A2B" and stops, keeping what
// it copied. Answers the number copied.
template <class A>
long vector_A2B(const std::vector<A*>& from, std::vector<CRecord*>& to);
