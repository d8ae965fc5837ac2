/*
 * Loads, saves and edits the steps by which RC columns count as alike, and applies them to a list
 * of columns. make_groups hands the settings to CKT_Group_Column::try_add_one, which does the
 * comparing, then names the new groups and puts them into the story. try_connect_columns works
 * apart from that and needs only the i ends and md_Tol_Chain. Both results depend on the order in
 * which the columns are given.
 */
#include "CKT_Group_ColumnCtl.h"

#include <algorithm>

#include "CKT_Column_RC.h"
#include "CKT_Floor.h"
#include "CKT_Group_Column.h"
#include "CKT_Joint.h"
#include "CVORN_DLGx.h"
#include "CVORN_Error.h"
#include "KTUI_profile.h"
#include "plane_geometry.h"
#include "profile_field.h"

namespace {

const char* const kSection = "CKT_Group_ColumnCtl";

void profile_text(long mode, const char* key, const char* def, CString& value) {
    if (mode == 0)
        value = ini_read(kSection, key, def, nullptr);
    else
        ini_write(kSection, key, nullptr, "%s", value.GetString());
}

void profile_int(long mode, const char* key, const char* def, int& value) {
    vorn_settings::profile_int(kSection, mode, key, def, value);
}

void profile_double(long mode, const char* key, const char* def, double& value) {
    vorn_settings::profile_double(kSection, mode, key, def, "%lf", value);
}

}  // namespace

CKT_Group_ColumnCtl* CKT_Group_ColumnCtl::get() {
    static CKT_Group_ColumnCtl settings;
    return &settings;
}

void CKT_Group_ColumnCtl::Serialize(CArchive&) {}

// The default texts repeat the initial values in the header. Change both together, or a missing
// key would load something other than what a fresh object holds.
void CKT_Group_ColumnCtl::profile_io(long mode) {
    profile_text(mode, "prefix.mo_Name", "C", prefix.mo_Name);
    profile_int(mode, "name.m_Number_Digit", "2", name.m_Number_Digit);
    profile_double(mode, "step.geometry.m_BD", "0.5", step.geometry.m_BD);
    profile_double(mode, "step.geometry.m_RotDeg", "0.5", step.geometry.m_RotDeg);
    profile_double(mode, "step.rebar.m_As", "2.5", step.rebar.m_As);
    profile_double(mode, "step.rebar.m_Av_s", "2.5", step.rebar.m_Av_s);
}

long CKT_Group_ColumnCtl::edit_ui(CVORN_DLGx* dlg) {
    if (!dlg) return 0;
    dlg->dlg_item_text("2.1 前置碼\nex:C", prefix.mo_Name, 0, 1);
    dlg->dlg_item_int("2.2 編號位數\n>=1, ex:2 則為1C02", name.m_Number_Digit, 1, 5, 1);
    dlg->dlg_item_length("2.3 斷面級距\nex:0.5", step.geometry.m_BD, 0, 100, 1);
    dlg->dlg_item_double("2.4 旋轉角度\nex:10degree", step.geometry.m_RotDeg, 0, 180, 1);
    dlg->dlg_item_length("2.5 主筋級距\n主筋面積級距,ex:5.cm2", step.rebar.m_As, 0.00001, 100000, 1);
    dlg->dlg_item_length("2.6 剪力筋級距\n剪力筋級距,ex:0.01cm2/cm", step.rebar.m_Av_s, 0.00001, 100000, 1);
    return 6;
}

CString CKT_Group_ColumnCtl::make_name(long number) const {
    CString text;
    // The star takes the width from m_Number_Digit: with prefix C and 2 digits, 7 gives C07 and
    // 123 gives C123, since the width only pads.
    text.Format("%s%0*ld", prefix.mo_Name.GetString(), name.m_Number_Digit, number);
    return text;
}

void CKT_Group_ColumnCtl::make_groups(const char*, std::vector<CKT_Column*>& columns,
                                      std::vector<CKT_Group_Column*>& out) {
    out.clear();
    if (columns.empty()) return;
    auto* story = dynamic_cast<CKT_Floor*>(columns.front()->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    if (!story) {
        // The groups would belong to no story: nothing is grouped.
        CVORN_Error::report("CKT_Group_ColumnCtl::make_groups", __LINE__, "NGS: the columns lie in no story");
        return;
    }

    std::vector<CKT_Group_Column*> groups;
    // A group compares with its first member only, so order matters: with a step of 2.5, main bar
    // areas of 10, 12 and 14 give one group of 10 and 12 and another of 14.
    for (CKT_Column* column : columns) {
        if (!column || !column->IsKindOf(RUNTIME_CLASS(CKT_Column_RC))) continue;
        bool taken = false;
        for (CKT_Group_Column* group : groups)
            if (group->try_add_one(this, column)) {
                taken = true;
                break;
            }
        if (taken) continue;
        auto* group = new CKT_Group_Column;
        groups.push_back(group);
        group->try_add_one(this, column);
    }

    // Each group enters the story before the next is named, so the search also meets the names
    // just given. With C01 already there, the first group becomes C02; the second starts at 2,
    // finds C02 taken and becomes C03.
    for (size_t k = 0; k < groups.size(); ++k) {
        CKT_Group_Column* group = groups[k];
        long number = static_cast<long>(k) + 1;
        CString group_name = make_name(number);
        while (story->floorgroup_search_group(RUNTIME_CLASS(CKT_Column), group_name)) group_name = make_name(++number);
        group->set_name(group_name);
        story->add_record(group);
        std::vector<CKT_Member_Line*> members;
        group->get_members(members);
        for (CKT_Member_Line* member : members) member->update_DisplayName();
        out.push_back(group);
    }
}

void CKT_Group_ColumnCtl::try_connect_columns(std::vector<CKT_Column*>& columns,
                                              std::vector<std::vector<CKT_Column*>>& chains) {
    // The i end of a piece; a piece without joint i has no place to stack at.
    auto end_i = [](CKT_Column* c, MKT_Vector3d& p) {
        if (!c->get_endi()) return false;
        p = c->get_end_IJ(0);
        return true;
    };
    std::vector<CKT_Column*> chain;
    for (CKT_Column* column : columns) {
        if (!column) continue;
        MKT_Vector3d p, last;
        // Only the open chain is tried, so plan positions A, B, A give three chains. The empty
        // test must come first because back() needs a piece.
        const bool joins = !chain.empty() && column->IsKindOf(RUNTIME_CLASS(CKT_Column_RC)) && end_i(column, p) &&
                           end_i(chain.back(), last) && disofpt(2, p, last, 3) <= md_Tol_Chain;
        if (!joins) {
            if (!chain.empty()) chains.push_back(chain);
            chain.assign(1, column);
            continue;
        }
        // Bottom to top: before the first piece whose i end lies higher.
        auto at = std::find_if(chain.begin(), chain.end(), [&](CKT_Column* piece) {
            // Strictly higher, so a piece of equal height goes behind those already there; i ends
            // at 0, 600 and 300 are stacked as 0, 300, 600.
            MKT_Vector3d q;
            return end_i(piece, q) && q.z > p.z;
        });
        chain.insert(at, column);
    }
    // The loop stores a chain only when the next one opens, so the last is stored here.
    if (!chain.empty()) chains.push_back(chain);
}
