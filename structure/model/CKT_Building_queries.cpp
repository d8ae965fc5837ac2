// The building's groups: member counts by class, the groups over all
// stories and the floor groups.
#include <algorithm>
#include <set>

#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Building.h"
#include "CKT_Model_Private.h"
#include "floor_groups.h"
#include "CKT_Column.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_Group.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Error.h"
#include "string_helpers.h"

// Sorts a runtime class into the beam side, the column side or neither, and answers by that side
// which members to count, which story groups to list and which floor groups to use. A floor group
// is a run of consecutive stories sharing one id. floorgroup_update rebuilds the building's list
// of these runs, floorgroup_get hands that list out, and the inquiries below it search it as it
// stands, so they show id changes only after a rebuild.
void CKT_Building::get_member_count(const CRuntimeClass* cls, std::vector<long>* all, std::vector<long>* rc,
                                    std::vector<long>* steel) {
    switch (floorgroup_side(cls)) {
        case FloorGroupSide::beam:
            get_beam_count(all, rc, steel);
            break;
        case FloorGroupSide::column:
            get_column_count(all, rc, steel);
            break;
        // The caller's vectors stay as they were; they are not cleared here.
        case FloorGroupSide::none:
            break;
    }
}

// Joins the stories' group lists in story order without dropping repeats: a name used on three
// stories gives three entries.
void floorgroup_get_groups(CKT_Model& building, const CRuntimeClass* cls, std::vector<CKT_Group*>& out) {
    out.clear();
    const FloorGroupSide side = floorgroup_side(cls);
    for (CKT_Floor* story : building.get_Floors().get_list()) {
        // A story may have no group container for this side; it then adds nothing.
        if (side == FloorGroupSide::beam && story->get_Group_Beams()) {
            const auto& groups = story->get_Group_Beams()->get_list();
            out.insert(out.end(), groups.begin(), groups.end());
        } else if (side == FloorGroupSide::column && story->get_Group_Columns()) {
            const auto& groups = story->get_Group_Columns()->get_list();
            out.insert(out.end(), groups.begin(), groups.end());
        }
    }
}

// Takes at most one group from each story. Stories without a match leave no gap, so a position in
// the result is not a story index.
void floorgroup_get_groups(CKT_Model& building, const CRuntimeClass* cls, const char* name, std::vector<CKT_Group*>& out) {
    out.clear();
    const CString wanted(name);
    for (CKT_Floor* story : building.get_Floors().get_list())
        if (CKT_Group* group = story->floorgroup_search_group(cls, wanted)) out.push_back(group);
}

void group_inq_group_names(CKT_Model& building, const CRuntimeClass* cls, std::vector<CString>& out) {
    std::vector<CKT_Group*> groups;
    floorgroup_get_groups(building, cls, groups);
    // The set drops repeated names and sorts the rest: groups named B2, B1, B2 come out as B1, B2.
    std::set<CString> names;
    for (CKT_Group* group : groups) names.insert(group->get_name());
    out.assign(names.begin(), names.end());
}

void floorgroup_get_table_GroupName_beam(CKT_Model& building, std::vector<CString>& out) {
    group_inq_group_names(building, RUNTIME_CLASS(CKT_Beam), out);
}

// ---- floor groups -------------------------------------------------------------------

FloorGroupSide floorgroup_side(const CRuntimeClass* cls) {
    if (!cls) return FloorGroupSide::none;
    if (cls->IsDerivedFrom(RUNTIME_CLASS(CKT_Beam))) return FloorGroupSide::beam;
    // Tested ahead of the column so that a brace gets no side even if its class derives from the
    // column's.
    if (cls->IsDerivedFrom(RUNTIME_CLASS(CKT_Brace))) return FloorGroupSide::none;
    if (cls->IsDerivedFrom(RUNTIME_CLASS(CKT_Column))) return FloorGroupSide::column;
    return FloorGroupSide::none;
}

// Hands out the building's own list, not a copy, so changes made through the pointer reach the
// model. Null means the class has no side.
std::vector<CVORN_FloorGroup>* floorgroup_get(CKT_Model& building, const CRuntimeClass* cls) {
    switch (floorgroup_side(cls)) {
        case FloorGroupSide::beam:
            return &CKT_Model_Private::floor_groups_beam(building);
        case FloorGroupSide::column:
            return &CKT_Model_Private::floor_groups_column(building);
        case FloorGroupSide::none:
            break;
    }
    return nullptr;
}

// The pointers lead into the vector's elements and dangle once floorgroup_update clears it.
void floorgroup_get(CKT_Model& building, const CRuntimeClass* cls, std::vector<CVORN_FloorGroup*>& out) {
    out.clear();
    if (std::vector<CVORN_FloorGroup>* groups = floorgroup_get(building, cls))
        for (CVORN_FloorGroup& group : *groups) out.push_back(&group);
}

CVORN_FloorGroup* floorgroup_inq(CKT_Model& building, const CRuntimeClass* cls, int by_name, const char* text) {
    std::vector<CVORN_FloorGroup>* groups = floorgroup_get(building, cls);
    if (!groups || !text) return nullptr;
    // The first match in list order wins when names or labels repeat.
    for (CVORN_FloorGroup& group : *groups)
        if ((by_name ? group.get_name() : group.get_label()) == text) return &group;
    return nullptr;
}

// Entry i belongs to floor group i, the same index get_FloorGroup_visible returns.
void floorgroup_inq(CKT_Model& building, const CRuntimeClass* cls, int by_name, CStringArray& out) {
    out.RemoveAll();
    if (std::vector<CVORN_FloorGroup>* groups = floorgroup_get(building, cls))
        for (const CVORN_FloorGroup& group : *groups) out.Add(by_name ? group.get_name() : group.get_label());
}

// Gives the zero-based index of the first floor group that holds the visible story, or -1 when
// there is no such story, list or group.
long get_FloorGroup_visible(CKT_Model& building, const CRuntimeClass* cls, int first) {
    CKT_Floor* story = building.get_floor_visible(first);
    std::vector<CVORN_FloorGroup>* groups = floorgroup_get(building, cls);
    if (!story || !groups) return -1;
    for (size_t i = 0; i < groups->size(); ++i) {
        const std::vector<CKT_Floor*>& stories = (*groups)[i].get_floors();
        if (std::find(stories.begin(), stories.end(), story) != stories.end()) return static_cast<long>(i);
    }
    return -1;
}

// Compares each story with the last run only, so equal ids that are apart stay apart: ids 0, 0, 1,
// 0 give three groups.
void floorgroup_update(CKT_Model& building, const CRuntimeClass* cls) {
    std::vector<CVORN_FloorGroup>* groups = floorgroup_get(building, cls);
    if (!groups) return;
    groups->clear();
    std::vector<CKT_Floor*> stories;
    // The order of this list decides the runs. The dummy base is left out and so belongs to no
    // floor group.
    building.get_FloorVector_No_Dummy_Base(stories);
    for (CKT_Floor* story : stories) {
        // A story joins the run while its id is that of the run's first story.
        if (groups->empty() ||
            story->floorgroup_get_id(cls) != groups->back().get_floor_open()->floorgroup_get_id(cls)) {
            // The opening story must be set at once, as the next story's id is compared with it.
            groups->emplace_back();
            groups->back().set_floor_open(story);
        }
        // The opening story is listed too, so no group is without stories.
        groups->back().get_floors().push_back(story);
    }
    // Names wait until every run has all its stories.
    for (CVORN_FloorGroup& group : *groups) group.update_names(cls);
}
