#pragma once
// The base of the member groups of a story (beam groups, column groups):
// members of one story that share a group name and are designed, drawn and
// reported as one. The story owns its groups in two lists; a group refers to
// its members through pointer records (CRecordP) in its forward list, and
// each member refers back to its group (CKT_Member_Line::get_mpGroup).
//
// Fields of the record (after the record itself): the forward list "串", a
// collection of pointer records owned by the group (repeated names allowed,
// its visibility decided by the group).
//
// The ready flag tells whether the group's rebar has been compared or
// enveloped; the reports show it as "已經比對" / "尚未比對".
//
// Stored form (after the record part): ready (int32), then the forward list
// (the collection's own form: each pointer record keeps its member as a
// pointer id, resolved when the whole file is read).
#include <vector>

#include "CKT_Structure.h"
#include "CRecordP.h"
#include "CRecords.h"
#include "CString.h"

class CKT_Member;
class CRBD_Manager;
class CStdioFile;
class CVORN_MenuItem;

class CKT_Group : public CKT_Structure {
    DECLARE_SERIAL(CKT_Group)

public:
    // A group or member name holding this character names a union of
    // members ("B1-B2").
    static const char mc_Union_Mark;

    CKT_Group();
    // Tells the pointer records that the group goes; the forward list goes
    // with the record's fields.
    ~CKT_Group() override;
    // The record part and the ready flag. The forward list stays this
    // group's own; it is refilled with pointer records to the same members,
    // so each list is deleted once, by its own group.
    CKT_Group& operator=(const CKT_Group& other);

    // ---- members --------------------------------------------------------------
    CRecords<CRecordP*>* get_Items_Forward() { return mp_Items; }
    // Appends the members the forward list points to, in list order (items
    // whose member is gone are left out).
    void get_Items_Forward(std::vector<CKT_Member*>& out);
    int rebar_is_ready() const { return mb_Ready; }
    // 1 when the name contains the union mark.
    static int is_union_name(const CString& name);
    // "\t<name> ", the member names joined by tabs, a line feed: the group's
    // row of a group section of the text model file.
    using CKT_Structure::write_data;
    void write_data(CString& out);

    // ---- operations the groups specialise --------------------------------------
    // Prints the group into a report; the base prints nothing.
    virtual void print_out(CStdioFile& file, long index);
    // List 0: the position of m in the forward list, -1 when absent. Any
    // other list is reported ("NGS") and answers -1.
    virtual long hitest_member(long list, CKT_Member* m);
    // The member names, each through format, joined by sep; the base has
    // none.
    virtual CString get_members_name(const char* sep, const char* format);
    // Compares every forward member with the first: a member whose section
    // the first one's section reports as different (beyond section_tol), or
    // whose c-c length differs from the first one's by length_tol or more,
    // counts (twice when both). Any count appends the table of all members to
    // report and answers 0; else 1 (also for fewer than two members).
    virtual int check_members(double length_tol, double section_tol, CString& report);

    // ---- record overrides ----------------------------------------------------------
    void Serialize(CArchive& ar) override;
    // The story of the first pointer record ("?" without any), then the
    // group's name, with nothing between.
    void get_name_display(CString& text) override;
    // Empty: a group is named by its name alone.
    CString who_am_I() override;
    // 1 when the forward list is empty.
    int is_empty() override;
    long update() override;
    // Copying a group takes nothing over.
    void copy(CRecord* other) override;
    // Tells the pointer records that the group goes (record_notify1(1, this)),
    // then deletes them.
    void empty() override;
    // Code 1 only: for the group itself every pointer record of the group is
    // told; for any other record the first pointer record that points to it
    // is deleted. 1 when handled, 0 otherwise.
    long record_notify1(long code, CRecord* r) override;
    // The record's standard items, then "del2" ("del", with the dialog's
    // line-width argument). 0.
    long Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) override;
    long Menuitem_child_append(CRBD_Manager* manager, CRecord* child, std::vector<CVORN_MenuItem>& items) override;
    // "CKT_Group...." does nothing (1); every other command goes to the
    // record base.
    long Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) override;

protected:
    // A new pointer-record list named name, shown as an expanded container
    // whose visibility its group decides, registered as an owned field.
    CRecords<CRecordP*>* new_item_list(const char* name);
    // The pointer records of the group (all of its lists), in field order.
    void gather_items(std::vector<CRecordP*>& out);
    // The members a list points to, in order; targets that are gone or not
    // members are left out.
    static void list_members(CRecords<CRecordP*>* list, std::vector<CKT_Member*>& out);
    // Deletes the first pointer record of list that points to r: 1, 0 when
    // none does.
    static int delete_item(CRecords<CRecordP*>* list, const CRecord* r);
    // Adds a pointer record to r at the end of list: 1.
    static int append_item(CRecords<CRecordP*>* list, CRecord* r);
    void set_ready(int ready) { mb_Ready = ready ? 1 : 0; }

private:
    CRecords<CRecordP*>* mp_Items = nullptr;
    int mb_Ready = 0;
};
