/*
 * Keeps a named set of members through pointer records, so a group can list, store, compare and
 * report members it does not hold itself. Functions that serve one string work on a given list,
 * while gather_items collects the pointer records of the group whatever list they lie in;
 * notification and the display name build on the latter, and so also cover lists a derived group
 * adds. Pointer records must be told that the group goes before they are deleted, an order that
 * emptying and destruction both keep. Consistency checks measure the members against the first one
 * and write a table only when something differs.
 */
#include "CKT_Group.h"

#include <cmath>

#include "CArchive.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section.h"
#include "CKT_Member_Line.h"
#include "CVORN_Error.h"
#include "CVORN_MenuItem.h"
#include "collect_records.h"
#include "kind_cast.h"
#include "record_rules_guard.h"

IMPLEMENT_SERIAL(CKT_Group, CKT_Structure, 0)

const char CKT_Group::mc_Union_Mark = '-';

CKT_Group::CKT_Group() { mp_Items = new_item_list("串"); }

CKT_Group::~CKT_Group() { CKT_Group::record_notify1(1, this); }

// The self test is needed because the list is emptied before it is refilled: assigning a group to
// itself would lose its members. New pointer records are made for the same members, and nothing
// here changes the group those members refer to.
CKT_Group& CKT_Group::operator=(const CKT_Group& other) {
    if (this == &other) return *this;
    CKT_Structure::operator=(other);
    mb_Ready = other.mb_Ready;
    mp_Items->empty();
    for (CRecordP* item : other.mp_Items->get_list()) append_item(mp_Items, item->get_obj());
    return *this;
}

CRecords<CRecordP*>* CKT_Group::new_item_list(const char* name) {
    auto* list = new CRecords<CRecordP*>;
    list->set_name(name);
    list->set_TreeNodeType(TREENODE_EXPANDED1 | TREENODE_CONTAINER);
    list->set_Visible_Check_by_Father(1);
    list->set_father(this);
    // Registration as a field puts the list under the group in creation order, so a list made by a
    // derived constructor comes after the forward list.
    push_field2(list);
    return list;
}

// ---- members ----------------------------------------------------------------------

void CKT_Group::list_members(CRecords<CRecordP*>* list, std::vector<CKT_Member*>& out) {
    if (!list) return;
    // The cast gives null for a target that is no member. Results are added behind what out
    // already holds, which lets a caller collect several lists into one vector.
    kind_cast<CKT_Member> as_member;
    for (CRecordP* item : list->get_list())
        if (auto* member = as_member(item->get_obj())) out.push_back(member);
}

void CKT_Group::get_Items_Forward(std::vector<CKT_Member*>& out) { list_members(mp_Items, out); }

int CKT_Group::delete_item(CRecords<CRecordP*>* list, const CRecord* r) {
    if (!list || !r) return 0;
    for (CRecordP* item : list->get_list()) {
        if (item->get_obj() != r) continue;
        // Deleting changes the list being walked, so the loop must end here; a second pointer
        // record to the same r stays.
        list->del_child(item);
        return 1;
    }
    return 0;
}

int CKT_Group::append_item(CRecords<CRecordP*>* list, CRecord* r) { return list->add_record(new CRecordP(r)); }

void CKT_Group::gather_items(std::vector<CRecordP*>& out) {
    // The guard has to be set up before the collection and live through it, as it selects CRecordP
    // as the class to collect.
    record_rules_guard guard(RUNTIME_CLASS(CRecordP), SELECT_RECORD_COLLECT, 1);
    collect_records_by_rules(this, out);
}

// Find gives a position from 0 up, or -1 when the mark is absent, so a leading mark counts too:
// "B1-B2" gives 2 and answers 1, "B1" gives -1 and answers 0.
int CKT_Group::is_union_name(const CString& name) { return name.Find(mc_Union_Mark) >= 0 ? 1 : 0; }

void CKT_Group::write_data(CString& out) {
    out.AppendFormat("\t%s ", get_name().GetString());
    // The virtual call lets a derived group supply the names. A beam group G1 with B1 and B2
    // forward and B3 reverse gives "\tG1 B1\tB2\t(-)\tB3\n".
    out += get_members_name("\t", "%s");
    out += "\n";
}

// ---- operations the groups specialise ------------------------------------------------

void CKT_Group::print_out(CStdioFile&, long) {}

long CKT_Group::hitest_member(long list, CKT_Member* m) {
    if (list != 0) {
        CVORN_Error::report("CKT_Group::hitest_member", __LINE__, "NGS");
        return -1;
    }
    const auto& items = mp_Items->get_list();
    // Positions count the pointer records themselves, including those without a member, so they
    // can differ from an index into the vector of get_Items_Forward.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i]->get_obj() == m) return static_cast<long>(i);
    return -1;
}

CString CKT_Group::get_members_name(const char*, const char*) { return CString(); }

int CKT_Group::check_members(double length_tol, double section_tol, CString& report) {
    std::vector<CKT_Member*> members;
    get_Items_Forward(members);
    std::vector<CKT_Member_Line*> lines;
    // Only line members have a length and a section to compare; others drop out before the count
    // of two is tested.
    for (CKT_Member* m : members)
        if (auto* line = dynamic_cast<CKT_Member_Line*>(m)) lines.push_back(line);
    if (lines.size() < 2) return 1;

    const double length0 = lines.front()->inq_c2c_length();
    const CKT_Frame_Section* section0 = lines.front()->get_pFrame_Section();
    long differing = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        // Without a reference section every section counts as different.
        if (!section0 || section0->compare(lines[i]->get_pFrame_Section(), section_tol) != 0) ++differing;
        // A difference equal to the tolerance already counts: with 600 as the first length and a
        // tolerance of 5, 604 passes and 605 does not.
        if (std::fabs(lines[i]->inq_c2c_length() - length0) >= length_tol) ++differing;
    }
    if (differing == 0) return 1;

    report += "\n編號相同,但桿件長度或斷面尺寸不一致:\n";
    report += "      群組      桿件        心長 斷面:\n";
    report += CString('-', 50);
    report += "\n";
    for (CKT_Member_Line* line : lines) {
        const CKT_Frame_Section* section = line->get_pFrame_Section();
        const CString shape = section ? section->get_shape() : CString();
        report.AppendFormat("%10s %-12s %8.1lf %4s%-12s\n", get_name().GetString(), line->who_am_I().GetString(),
                            line->inq_c2c_length(), shape.GetString(), line->get_dimension().GetString());
    }
    return 0;
}

// ---- record overrides ------------------------------------------------------------------

void CKT_Group::Serialize(CArchive& ar) {
    CKT_Structure::Serialize(ar);
    if (ar.IsStoring()) {
        // The flag is stored with a fixed width, and reading must follow the same order: record
        // part, flag, list.
        ar << static_cast<int32_t>(mb_Ready);
    } else {
        int32_t ready = 0;
        ar >> ready;
        mb_Ready = ready;
    }
    mp_Items->Serialize(ar);
}

void CKT_Group::get_name_display(CString& text) {
    std::vector<CRecordP*> items;
    gather_items(items);
    // The story is reached from the first pointer record upwards, not from the group, so a group
    // without items shows "?" even when it lies in a story. Story "2F" and group "G1" give "2FG1".
    CKT_Floor* story =
        items.empty() ? nullptr : dynamic_cast<CKT_Floor*>(items.front()->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    text = story ? story->get_name() : CString("?");
    text += get_name();
}

CString CKT_Group::who_am_I() { return CString(); }

int CKT_Group::is_empty() { return mp_Items->is_empty(); }

long CKT_Group::update() { return 1; }

void CKT_Group::copy(CRecord*) {}

void CKT_Group::empty() {
    // The notice has to come first, because after the list is emptied no pointer records are left
    // to receive it.
    record_notify1(1, this);
    mp_Items->empty();
}

long CKT_Group::record_notify1(long code, CRecord* r) {
    if (code != 1 || !r) return 0;
    std::vector<CRecordP*> items;
    gather_items(items);
    if (r == this) {
        for (CRecordP* item : items) item->record_notify1(1, this);
        return 1;
    }
    for (CRecordP* item : items) {
        if (item->get_obj() != r) continue;
        // The record is removed through its father because the gathered items may come from
        // different lists. The walk runs over a local vector and ends here, so the deleted item is
        // not touched again.
        if (CRecord* list = item->get_father()) list->del_child(item);
        return 1;
    }
    return 0;
}

long CKT_Group::Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) {
    CKT_Structure::Menuitem_append(manager, items);
    CVORN_MenuItem del("del", "del2", "dlg.LineWidth=yes;");
    del.mp_Record = this;
    items.push_back(del);
    return 0;
}

long CKT_Group::Menuitem_child_append(CRBD_Manager* manager, CRecord* child, std::vector<CVORN_MenuItem>& items) {
    CKT_Structure::Menuitem_child_append(manager, child, items);
    return 0;
}

long CKT_Group::Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) {
    if (item.mo_Command == "CKT_Group....") return 1;
    return CKT_Structure::Menuitem_execute(item, selected);
}
