// The read side of the building: stories by name, position and selection
// text, members and groups over all stories, the floor groups and the frame
// lines by direction and by the stories they reach.
#include <algorithm>
#include <set>

#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Building.h"
#include "CKT_Building_Private.h"
#include "floor_groups.h"
#include "CKT_Column.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_Group.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Error.h"
#include "string_helpers.h"

// ---- stories ------------------------------------------------------------------------

CKT_Floor* CKT_Building::get_floor(const CString& name) { return mo_Floors.search_name(name); }

CKT_Floor* CKT_Building::get_floor(long index) {
    if (index < 0 || index >= mo_Floors.get_count()) {
        CString text;
        text.Format("NGS: story index %ld outside 0..%ld", index, mo_Floors.get_count() - 1);
        CVORN_Error::report("CKT_Building::get_floor", __LINE__, text);
        return nullptr;
    }
    return mo_Floors.get_at(index);
}

void CKT_Building::get_FloorVector_No_Dummy_Base(std::vector<CKT_Floor*>& out) {
    out = mo_Floors.get_list();
    if (!out.empty() && out.back()->is_dummy_base()) out.pop_back();
}

long CKT_Building::get_floor_num_No_Dummy_Base() {
    std::vector<CKT_Floor*> stories;
    get_FloorVector_No_Dummy_Base(stories);
    return static_cast<long>(stories.size());
}

void CKT_Building::get_floor_names(std::vector<CString>& out) {
    out.clear();
    for (CKT_Floor* story : mo_Floors.get_list()) {
        if (story->is_dummy_base()) break;
        out.push_back(story->get_name());
    }
}

void CKT_Building::get_floor_names(CStringArray& out) {
    std::vector<CString> names;
    get_floor_names(names);
    out.RemoveAll();
    for (const CString& name : names) out.Add(name);
}

CKT_Floor* CKT_Building::get_floor_visible(int first) {
    const std::vector<CKT_Floor*>& stories = mo_Floors.get_list();
    if (first) {
        for (CKT_Floor* story : stories)
            if (story->is_visible()) return story;
        return nullptr;
    }
    for (auto it = stories.rbegin(); it != stories.rend(); ++it)
        if ((*it)->is_visible()) return *it;
    return nullptr;
}

void CKT_Building::get_floors(const CString& text, int, std::vector<CKT_Floor*>& out) {
    out.clear();
    std::set<long> chosen;
    std::vector<CString> tokens;
    string_2_tokens(text, tokens, " ,");
    for (const CString& token : tokens) {
        // Story names may hold a dash themselves ("Dummy-Base").
        if (CKT_Floor* story = get_floor(token)) {
            chosen.insert(story->get_fieldid());
            continue;
        }
        std::vector<CString> parts;
        string_2_tokens(token, parts, "-~", 1);
        if (parts.size() == 1) {
            // A name that no story has is passed over.
            if (CKT_Floor* story = get_floor(parts[0])) chosen.insert(story->get_fieldid());
            continue;
        }
        if (parts.size() == 2) {
            CKT_Floor* a = get_floor(parts[0]);
            CKT_Floor* b = get_floor(parts[1]);
            if (!a || !b) {
                CVORN_Error::report("CKT_Building::get_floors", 575, "NGS");
                continue;
            }
            const long from = std::min(a->get_fieldid(), b->get_fieldid());
            const long to = std::max(a->get_fieldid(), b->get_fieldid());
            for (long i = from; i <= to; ++i) chosen.insert(i);
            continue;
        }
        CVORN_Error::report("CKT_Building::get_floors", 579, "NGS");
    }
    for (long i : chosen)
        if (CKT_Floor* story = mo_Floors.get_at(i)) out.push_back(story);
}

// ---- members and groups -----------------------------------------------------------

namespace {

template <class T, class List>
long collect_members(const std::vector<CKT_Floor*>& stories, List list_of, std::vector<T*>* out) {
    if (out) out->clear();
    long count = 0;
    for (CKT_Floor* story : stories) {
        const auto& items = list_of(story).get_list();
        count += static_cast<long>(items.size());
        if (out) out->insert(out->end(), items.begin(), items.end());
    }
    return count;
}

template <class Count>
void collect_counts(const std::vector<CKT_Floor*>& stories, Count count_of, std::vector<long>* all,
                    std::vector<long>* rc, std::vector<long>* steel) {
    for (std::vector<long>* v : {all, rc, steel})
        if (v) v->clear();
    for (CKT_Floor* story : stories) {
        long a = 0, r = 0, s = 0;
        count_of(story, a, r, s);
        if (all) all->push_back(a);
        if (rc) rc->push_back(r);
        if (steel) steel->push_back(s);
    }
}

}  // namespace

long CKT_Building::get_beams(std::vector<CKT_Beam*>* out) {
    return collect_members(
        mo_Floors.get_list(), [](CKT_Floor * s) -> auto& { return s->get_Beams(); }, out);
}

long CKT_Building::get_columns(std::vector<CKT_Column*>* out) {
    return collect_members(
        mo_Floors.get_list(), [](CKT_Floor * s) -> auto& { return s->get_Columns(); }, out);
}

long CKT_Building::get_braces(std::vector<CKT_Brace*>* out) {
    return collect_members(
        mo_Floors.get_list(), [](CKT_Floor * s) -> auto& { return s->get_Braces(); }, out);
}

void CKT_Building::get_beam_count(std::vector<long>* all, std::vector<long>* rc, std::vector<long>* steel) {
    collect_counts(
        mo_Floors.get_list(), [](CKT_Floor* s, long& a, long& r, long& t) { s->get_beam_count(a, r, t); }, all, rc,
        steel);
}

void CKT_Building::get_column_count(std::vector<long>* all, std::vector<long>* rc, std::vector<long>* steel) {
    collect_counts(
        mo_Floors.get_list(), [](CKT_Floor* s, long& a, long& r, long& t) { s->get_column_count(a, r, t); }, all, rc,
        steel);
}

void CKT_Building::get_member_count(const CRuntimeClass* cls, std::vector<long>* all, std::vector<long>* rc,
                                    std::vector<long>* steel) {
    switch (floorgroup_side(cls)) {
        case FloorGroupSide::beam:
            get_beam_count(all, rc, steel);
            break;
        case FloorGroupSide::column:
            get_column_count(all, rc, steel);
            break;
        case FloorGroupSide::none:
            break;
    }
}

CKT_Member_Line* CKT_Building::get_member(const CString& floor, ENUM_MEMBER type, const CString& name) {
    CKT_Floor* story = get_floor(floor);
    return story ? story->get_member(type, name) : nullptr;
}

void floorgroup_get_groups(CKT_Building& building, const CRuntimeClass* cls, std::vector<CKT_Group*>& out) {
    out.clear();
    const FloorGroupSide side = floorgroup_side(cls);
    for (CKT_Floor* story : building.get_Floors().get_list()) {
        if (side == FloorGroupSide::beam && story->get_Group_Beams()) {
            const auto& groups = story->get_Group_Beams()->get_list();
            out.insert(out.end(), groups.begin(), groups.end());
        } else if (side == FloorGroupSide::column && story->get_Group_Columns()) {
            const auto& groups = story->get_Group_Columns()->get_list();
            out.insert(out.end(), groups.begin(), groups.end());
        }
    }
}

void floorgroup_get_groups(CKT_Building& building, const CRuntimeClass* cls, const char* name, std::vector<CKT_Group*>& out) {
    out.clear();
    const CString wanted(name);
    for (CKT_Floor* story : building.get_Floors().get_list())
        if (CKT_Group* group = story->floorgroup_search_group(cls, wanted)) out.push_back(group);
}

void group_inq_group_names(CKT_Building& building, const CRuntimeClass* cls, std::vector<CString>& out) {
    std::vector<CKT_Group*> groups;
    floorgroup_get_groups(building, cls, groups);
    std::set<CString> names;
    for (CKT_Group* group : groups) names.insert(group->get_name());
    out.assign(names.begin(), names.end());
}

void floorgroup_get_table_GroupName_beam(CKT_Building& building, std::vector<CString>& out) {
    group_inq_group_names(building, RUNTIME_CLASS(CKT_Beam), out);
}

// ---- floor groups -------------------------------------------------------------------

FloorGroupSide floorgroup_side(const CRuntimeClass* cls) {
    if (!cls) return FloorGroupSide::none;
    if (cls->IsDerivedFrom(RUNTIME_CLASS(CKT_Beam))) return FloorGroupSide::beam;
    if (cls->IsDerivedFrom(RUNTIME_CLASS(CKT_Brace))) return FloorGroupSide::none;
    if (cls->IsDerivedFrom(RUNTIME_CLASS(CKT_Column))) return FloorGroupSide::column;
    return FloorGroupSide::none;
}

std::vector<CVORN_FloorGroup>* floorgroup_get(CKT_Building& building, const CRuntimeClass* cls) {
    switch (floorgroup_side(cls)) {
        case FloorGroupSide::beam:
            return &CKT_Building_Private::floor_groups_beam(building);
        case FloorGroupSide::column:
            return &CKT_Building_Private::floor_groups_column(building);
        case FloorGroupSide::none:
            break;
    }
    return nullptr;
}

void floorgroup_get(CKT_Building& building, const CRuntimeClass* cls, std::vector<CVORN_FloorGroup*>& out) {
    out.clear();
    if (std::vector<CVORN_FloorGroup>* groups = floorgroup_get(building, cls))
        for (CVORN_FloorGroup& group : *groups) out.push_back(&group);
}

CVORN_FloorGroup* floorgroup_inq(CKT_Building& building, const CRuntimeClass* cls, int by_name, const char* text) {
    std::vector<CVORN_FloorGroup>* groups = floorgroup_get(building, cls);
    if (!groups || !text) return nullptr;
    for (CVORN_FloorGroup& group : *groups)
        if ((by_name ? group.get_name() : group.get_label()) == text) return &group;
    return nullptr;
}

void floorgroup_inq(CKT_Building& building, const CRuntimeClass* cls, int by_name, CStringArray& out) {
    out.RemoveAll();
    if (std::vector<CVORN_FloorGroup>* groups = floorgroup_get(building, cls))
        for (const CVORN_FloorGroup& group : *groups) out.Add(by_name ? group.get_name() : group.get_label());
}

long get_FloorGroup_visible(CKT_Building& building, const CRuntimeClass* cls, int first) {
    CKT_Floor* story = building.get_floor_visible(first);
    std::vector<CVORN_FloorGroup>* groups = floorgroup_get(building, cls);
    if (!story || !groups) return -1;
    for (size_t i = 0; i < groups->size(); ++i) {
        const std::vector<CKT_Floor*>& stories = (*groups)[i].get_floors();
        if (std::find(stories.begin(), stories.end(), story) != stories.end()) return static_cast<long>(i);
    }
    return -1;
}

void floorgroup_update(CKT_Building& building, const CRuntimeClass* cls) {
    std::vector<CVORN_FloorGroup>* groups = floorgroup_get(building, cls);
    if (!groups) return;
    groups->clear();
    std::vector<CKT_Floor*> stories;
    building.get_FloorVector_No_Dummy_Base(stories);
    for (CKT_Floor* story : stories) {
        // A story joins the run while its id is that of the run's first story.
        if (groups->empty() ||
            story->floorgroup_get_id(cls) != groups->back().get_floor_open()->floorgroup_get_id(cls)) {
            groups->emplace_back();
            groups->back().set_floor_open(story);
        }
        groups->back().get_floors().push_back(story);
    }
    for (CVORN_FloorGroup& group : *groups) group.update_names(cls);
}

// ---- files and readiness ------------------------------------------------------------

int CKT_Building::is_ready() {
    if (!mo_Floors.is_empty()) return 1;
    CVORN_Diagnostics::sink().report("無樓層資料", CVORN_Diagnostics::kWarning);
    return 0;
}

int CKT_Building::check_if_ready() {
    if (!mo_Floors.is_empty()) return 1;
    CVORN_Diagnostics::sink().report("No data!", CVORN_Diagnostics::kWarning);
    return 0;
}

// The frame lines by direction and by the stories they reach.
void CKT_Building::get_frames(double angle, std::vector<CKT_Frame*>& frames) {
    frames.clear();
    for (CKT_Frame* frame : mo_Frames.get_list())
        if (frame->is_parallel(angle)) frames.push_back(frame);
}

long CKT_Building::get_frames(long from, long to, std::vector<CKT_Frame*>* frames) {
    std::vector<CKT_Frame*> found;
    for (CKT_Frame* frame : mo_Frames.get_list()) {
        long first = 0, last = 0;
        if (!frame->get_floor_range(first, last)) continue;
        std::vector<CKT_FloorFrame*> parts;
        if (frame->get_floor_frames(from, to, parts) > 0) found.push_back(frame);
    }
    if (frames) *frames = found;
    return static_cast<long>(found.size());
}
