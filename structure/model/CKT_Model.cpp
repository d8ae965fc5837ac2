// The model side of the building: stories by name, position and selection
// text, members and their counts over all stories, the frame lines by
// direction and by the stories they reach, and whether there is a model.
#include "CKT_Model.h"

#include <algorithm>
#include <set>

#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section.h"
#include "CKT_Joint.h"
#include "CKT_Material.h"
#include "CKT_Shell_Section.h"
#include "CKT_WorkingPlaneCtl.h"
#include "CRecords.h"
#include "CVORN_Attribute_by_GroupBeam.h"
#include "CVORN_Ctl_Check_BCShear.h"
#include "CVORN_Ctl_Ductile.h"
#include "CVORN_Ctl_Material_Beam.h"
#include "CVORN_Ctl_Material_Column.h"
#include "CVORN_FloorGroup.h"
#include "CVORN_TimeHistory.h"
#include "CVORN_Ctl_UShear.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Error.h"
#include "string_helpers.h"

// The constructor and destructor are defined here because the header only forward-declares the
// classes held by unique_ptr, and destroying those members needs the complete types included
// above.
CKT_Model::CKT_Model() = default;

// The owned parts are released by the building before it goes.
CKT_Model::~CKT_Model() = default;

// Returns the base class's count plus one for each story entry removed and each open story reset.
// A group losing two listed stories and its open story adds 3.
long CKT_Model::release_links(const gone_records& gone) {
    long dropped = CKT_Structure::release_links(gone);
    for (std::vector<CVORN_FloorGroup>* groups : {&mo_FloorGroups_Beam, &mo_FloorGroups_Column}) {
        for (CVORN_FloorGroup& group : *groups) {
            std::vector<CKT_Floor*>& floors = group.get_floors();
            // The size is taken before erasing, since the difference afterwards is the number of
            // entries dropped.
            const size_t count = floors.size();
            std::erase_if(floors, [&gone](const CKT_Floor* floor) { return is_gone(gone, floor); });
            dropped += static_cast<long>(count - floors.size());
            if (is_gone(gone, group.get_floor_open())) {
                group.set_floor_open(nullptr);
                ++dropped;
            }
        }
    }
    return dropped;
}

void CKT_Model::get_unit_scale(double& length, double& force) const {
    length = md_Scale_Length;
    force = md_Scale_Force;
}

void CKT_Model::set_unit_scale(double length, double force) {
    md_Scale_Length = length;
    md_Scale_Force = force;
}
// ---- stories ------------------------------------------------------------------------

CKT_Floor* CKT_Model::get_floor(const CString& name) { return mo_Floors.search_name(name); }

CKT_Floor* CKT_Model::get_floor(long index) {
    // The range is checked before the list is touched. For an empty list the message reads
    // "outside 0..-1", and the caller gets null.
    if (index < 0 || index >= mo_Floors.get_count()) {
        CString text;
        text.Format("NGS: story index %ld outside 0..%ld", index, mo_Floors.get_count() - 1);
        CVORN_Error::report("CKT_Building::get_floor", __LINE__, text);
        return nullptr;
    }
    return mo_Floors.get_at(index);
}

void CKT_Model::get_FloorVector_No_Dummy_Base(std::vector<CKT_Floor*>& out) {
    out = mo_Floors.get_list();
    // Only a dummy base in last place is removed; one standing elsewhere stays in the result and
    // in the count of get_floor_num_No_Dummy_Base.
    if (!out.empty() && out.back()->is_dummy_base()) out.pop_back();
}

long CKT_Model::get_floor_num_No_Dummy_Base() {
    std::vector<CKT_Floor*> stories;
    get_FloorVector_No_Dummy_Base(stories);
    return static_cast<long>(stories.size());
}

void CKT_Model::get_floor_names(std::vector<CString>& out) {
    out.clear();
    for (CKT_Floor* story : mo_Floors.get_list()) {
        // Stops at the first dummy base instead of dropping a trailing one. For 1F, Dummy-Base, B1
        // this gives one name, while get_FloorVector_No_Dummy_Base gives three stories, so the two
        // results need not match index by index.
        if (story->is_dummy_base()) break;
        out.push_back(story->get_name());
    }
}

void CKT_Model::get_floor_names(CStringArray& out) {
    std::vector<CString> names;
    get_floor_names(names);
    out.RemoveAll();
    for (const CString& name : names) out.Add(name);
}

CKT_Floor* CKT_Model::get_floor_visible(int first) {
    const std::vector<CKT_Floor*>& stories = mo_Floors.get_list();
    if (first) {
        for (CKT_Floor* story : stories)
            if (story->is_visible()) return story;
        return nullptr;
    }
    // For the last visible story the list is walked backwards, so the first hit is the answer.
    for (auto it = stories.rbegin(); it != stories.rend(); ++it)
        if ((*it)->is_visible()) return *it;
    return nullptr;
}

void CKT_Model::get_floors(const CString& text, int, std::vector<CKT_Floor*>& out) {
    out.clear();
    // Story indices are gathered in a set, which removes duplicates and sorts them into stored
    // order, whatever the order of the text. With 3F, 2F, 1F at 0, 1, 2, the text "1F, 3F~2F"
    // collects 2, then 0 and 1, and yields 3F, 2F, 1F.
    std::set<long> chosen;
    std::vector<CString> tokens;
    string_2_tokens(text, tokens, " ,");
    for (const CString& token : tokens) {
        // Story names may hold a dash themselves ("Dummy-Base").
        if (CKT_Floor* story = get_floor(token)) {
            // The whole token is tried as a name before it is split, otherwise "Dummy-Base" would
            // be taken as a range from "Dummy" to "Base".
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
            // A range needs both ends. One unknown end drops the whole token with a report,
            // whereas a single unknown name is passed over silently.
            if (!a || !b) {
                CVORN_Error::report("CKT_Building::get_floors", 575, "NGS");
                continue;
            }
            // Ordering the two ends lets "1F~3F" and "3F~1F" choose the same stories; both ends
            // are included.
            const long from = std::min(a->get_fieldid(), b->get_fieldid());
            const long to = std::max(a->get_fieldid(), b->get_fieldid());
            for (long i = from; i <= to; ++i) chosen.insert(i);
            continue;
        }
        CVORN_Error::report("CKT_Building::get_floors", 579, "NGS");
    }
    // The field ids serve as list positions here, so this relies on each story's field id matching
    // its place in mo_Floors. A position that gives no story is skipped.
    for (long i : chosen)
        if (CKT_Floor* story = mo_Floors.get_at(i)) out.push_back(story);
}

// ---- members and groups -----------------------------------------------------------

namespace {

// Shared by the beam, column and brace getters. list_of picks the list of a story, and a null out
// gives the count alone. The pointers put into out still belong to the stories' lists.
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

// Each vector given gets one entry per story, so index i in it is the story at position i, a dummy
// base included. The three counts are fetched together even when only one is wanted.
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

long CKT_Model::get_beams(std::vector<CKT_Beam*>* out) {
    // The lambda's "auto&" return type matters: plain auto would return a copy of the story's list
    // instead of the list itself.
    return collect_members(
        mo_Floors.get_list(), [](CKT_Floor * s) -> auto& { return s->get_Beams(); }, out);
}

long CKT_Model::get_columns(std::vector<CKT_Column*>* out) {
    return collect_members(
        mo_Floors.get_list(), [](CKT_Floor * s) -> auto& { return s->get_Columns(); }, out);
}

long CKT_Model::get_braces(std::vector<CKT_Brace*>* out) {
    return collect_members(
        mo_Floors.get_list(), [](CKT_Floor * s) -> auto& { return s->get_Braces(); }, out);
}

void CKT_Model::get_beam_count(std::vector<long>* all, std::vector<long>* rc, std::vector<long>* steel) {
    // The lambda's arguments keep the order all, RC, steel that collect_counts expects; swapping
    // two would compile and fill the wrong vectors.
    collect_counts(
        mo_Floors.get_list(), [](CKT_Floor* s, long& a, long& r, long& t) { s->get_beam_count(a, r, t); }, all, rc,
        steel);
}

void CKT_Model::get_column_count(std::vector<long>* all, std::vector<long>* rc, std::vector<long>* steel) {
    collect_counts(
        mo_Floors.get_list(), [](CKT_Floor* s, long& a, long& r, long& t) { s->get_column_count(a, r, t); }, all, rc,
        steel);
}

CKT_Member_Line* CKT_Model::get_member(const CString& floor, ENUM_MEMBER type, const CString& name) {
    CKT_Floor* story = get_floor(floor);
    // Null therefore means either an unknown story or whatever the story itself answers for a
    // member it lacks.
    return story ? story->get_member(type, name) : nullptr;
}

// ---- files and readiness ------------------------------------------------------------

int CKT_Model::is_ready() {
    // Ready means only that at least one story exists; members and frame lines are not looked at.
    // check_if_ready makes the same test and differs in its message.
    if (!mo_Floors.is_empty()) return 1;
    CVORN_Diagnostics::sink().report("無樓層資料", CVORN_Diagnostics::kWarning);
    return 0;
}

int CKT_Model::check_if_ready() {
    if (!mo_Floors.is_empty()) return 1;
    CVORN_Diagnostics::sink().report("No data!", CVORN_Diagnostics::kWarning);
    return 0;
}

// The frame lines by direction and by the stories they reach.
void CKT_Model::get_frames(double angle, std::vector<CKT_Frame*>& frames) {
    // The output is cleared first, so no parallel frame means an empty vector.
    frames.clear();
    for (CKT_Frame* frame : mo_Frames.get_list())
        if (frame->is_parallel(angle)) frames.push_back(frame);
}

long CKT_Model::get_frames(long from, long to, std::vector<CKT_Frame*>* frames) {
    // Frames are collected locally because the caller may pass null to get the count alone.
    std::vector<CKT_Frame*> found;
    for (CKT_Frame* frame : mo_Frames.get_list()) {
        long first = 0, last = 0;
        // A frame without a story range is left out before its parts are asked for; the range
        // values themselves are not used further.
        if (!frame->get_floor_range(first, last)) continue;
        std::vector<CKT_FloorFrame*> parts;
        // One part within the asked stories is enough, and a frame is added once however many
        // parts it has there.
        if (frame->get_floor_frames(from, to, parts) > 0) found.push_back(frame);
    }
    // Replaces the caller's vector as a whole, so earlier entries do not remain.
    if (frames) *frames = found;
    return static_cast<long>(found.size());
}
