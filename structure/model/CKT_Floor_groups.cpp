// The story's member groups: its floor groups, group search and naming,
// clean-up, and its blocks of the group sections of the text model file.
#include <algorithm>

#include "CKT_Model.h"
#include "model_of.h"
#include "floor_groups.h"
#include "CKT_Floor.h"
#include "CKT_Group.h"
#include "CVORN_Diagnostics.h"
#include "MessageService.h"

namespace {

// Deletes the empty groups of a story's group list, then redraws its label.
template <class T>
void purge_empty_groups(CRecords<T>* list) {
    if (!list) return;
    std::vector<T> empty_groups;
    for (T group : list->get_list())
        if (group->is_empty()) empty_groups.push_back(group);
    if (empty_groups.empty()) return;
    for (T group : empty_groups) CRecord::del_record(group);
    list->node_draw_name(nullptr);
}

// The story's block of a group section: the label line, then the rows of the
// non-empty groups. The comments, when given, end the label line (their first
// line) and follow it.
template <class T>
void write_group_block(CRecords<T>* list, const CString& label, const CString& comments, CString& text) {
    std::vector<T> groups;
    if (list)
        for (T group : list->get_list())
            if (!group->is_empty()) groups.push_back(group);
    text += label;
    text.AppendFormat("  %ld", static_cast<long>(groups.size()));
    text += comments.IsEmpty() ? CString("\n") : comments;
    for (T group : groups) group->write_data(text);
}

// The label of the story's block: its own name, or with by_floor_group the
// name of the floor group that lists it for the member class. A story no
// floor group lists keeps its own name.
CString group_block_label(CKT_Floor& story, const CRuntimeClass* member_class, int by_floor_group) {
    CString label = story.get_name();
    if (by_floor_group) {
        CVORN_FloorGroup* group = nullptr;
        if (story.floorgroup_inq(member_class, group) >= 0) label = group->inq_name(", ", 1);
    }
    return label;
}

}  // namespace

long CKT_Floor::floorgroup_inq(const CRuntimeClass* cls, CVORN_FloorGroup*& out) {
    out = nullptr;
    auto* building = model_of(this);
    std::vector<CVORN_FloorGroup>* groups = building ? floorgroup_get(*building, cls) : nullptr;
    if (groups) {
        for (size_t i = 0; i < groups->size(); ++i) {
            const std::vector<CKT_Floor*>& floors = (*groups)[i].get_floors();
            if (std::find(floors.begin(), floors.end(), this) == floors.end()) continue;
            out = &(*groups)[i];
            return static_cast<long>(i);
        }
    }
    CString message = "NGS: the floor has no floorgroup\n";
    message.AppendFormat("     floor= %s\n", get_name().GetString());
    message.AppendFormat("     member type= %s", cls ? cls->m_lpszClassName : "");
    CVORN_Diagnostics::sink().report(message, CVORN_Diagnostics::kError);
    return -1;
}

CString CKT_Floor::guess_GroupBeam_name(CString base) {
    CString candidate = base;
    if (!mp_Group_Beams) return candidate;
    long n = 0;
    // Every rename starts the scan again, so the answer is free of every
    // group, whatever the order of the list.
    for (bool clash = true; clash;) {
        clash = false;
        for (CKT_Group_Beam* group : mp_Group_Beams->get_list()) {
            if (group->get_name() != candidate) continue;
            ++n;
            candidate.Format("%s-%ld", base.GetString(), n);
            clash = true;
            break;
        }
    }
    return candidate;
}

void CKT_Floor::purge_Group_Beam() { purge_empty_groups(mp_Group_Beams); }

void CKT_Floor::purge_Group_Column() { purge_empty_groups(mp_Group_Columns); }

int CKT_Floor::delete_all_groups_column(std::vector<CKT_Floor*>& stories) {
    std::vector<CKT_Group_Column*> groups;
    for (CKT_Floor* story : stories) {
        if (!story || !story->mp_Group_Columns) continue;
        const auto& list = story->mp_Group_Columns->get_list();
        groups.insert(groups.end(), list.begin(), list.end());
    }
    if (groups.empty()) {
        CVORN_Diagnostics::sink().report("查無編號", CVORN_Diagnostics::kWarning);
        return 0;
    }
    CString question;
    question.Format("確定要刪除 %lu個編號嗎?", static_cast<unsigned long>(groups.size()));
    if (vorn::MessageService::get().ask(question, MB_YESNO) != IDYES) return 0;

    std::vector<CKT_Floor*> touched;
    for (CKT_Group_Column* group : groups) {
        auto* story = dynamic_cast<CKT_Floor*>(group->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
        if (story && std::find(touched.begin(), touched.end(), story) == touched.end()) touched.push_back(story);
        CRecord::del_record(group);
    }
    for (CKT_Floor* story : touched) {
        story->mo_Columns.TreeNode_build_children();
        story->mo_Columns.node_draw_name(nullptr);
        if (story->mp_Group_Columns) {
            story->mp_Group_Columns->TreeNode_build_children();
            story->mp_Group_Columns->node_draw_name(nullptr);
        }
    }
    return 1;
}

void CKT_Floor::write_data_group_beam(int with_comments, const char* mark, int by_floor_group, CString& text) {
    const CString label = group_block_label(*this, RUNTIME_CLASS(CKT_Beam), by_floor_group);
    CString comments;
    if (with_comments) {
        // The comment mark stands right-aligned in a field; the examples
        // carry a blank field after it.
        const char* m = mark ? mark : "";
        comments.Format("%9s 樓層名稱  連續梁數目\n", m);
        comments.AppendFormat("%26s 連續梁之資料格式: 編號  順向跨... (-) 逆向跨...\n", m);
        comments.AppendFormat("%26s 連續梁之資料範例:\n", m);
        comments.AppendFormat("%26s %18sG10   1             順向=1\n", m, " ");
        comments.AppendFormat("%26s %18sG11   1 2           順向=1,2\n", m, " ");
        comments.AppendFormat("%26s %18sG12   1 2 (-) 3 4   順向=1,2 逆向= 3,4\n", m, " ");
        comments.AppendFormat("%26s %18sG13   1-2 (-) 3-4   順向=1-2 逆向= 3-4, 其中1-2, 3-4均為合成單跨\n", m, " ");
    }
    write_group_block(mp_Group_Beams, label, comments, text);
}

void CKT_Floor::write_data_group_column(int with_comments, const char* mark, int by_floor_group, CString& text) {
    const CString label = group_block_label(*this, RUNTIME_CLASS(CKT_Column), by_floor_group);
    CString comments;
    if (with_comments) {
        const char* m = mark ? mark : "";
        comments.Format("%15s 樓層名稱  柱群組數\n", m);
        comments.AppendFormat("%20s C1   1 4  ...柱1,4皆用編號C1\n", m);
        comments.AppendFormat("%20s C2   2 3  ...柱2,3皆用編號C2\n", m);
    }
    write_group_block(mp_Group_Columns, label, comments, text);
}
