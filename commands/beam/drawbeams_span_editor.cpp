// The span editors' shared part: selection, lists, view, marker, highlight
// and undo records.
#include <algorithm>
#include <map>
#include <unordered_set>

#include "CCmd3_DrawBeams_Edit_Rebar.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Circle.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Group_Beam.h"
#include "CRecordP.h"
#include "CKT_Model.h"
#include "CVORN_HighlightCtl.h"
#include "CHit.h"
#include "record_rules_guard.h"
#include "KTUI_selection.h"
#include "MKT_RangeUVW.h"
#include "MessageService.h"
#include "CVORN_FloorGroup.h"
#include "floor_groups.h"
#include "string_helpers.h"
#include "string_table.h"

IMPLEMENT_DYNAMIC(CCmd3_DrawBeams_Span_Editor, CCmd3)

namespace {

// Radius of the inner red marker circle. draw() makes the green one 1.5 times as large, so 20 here
// gives 30 there.
constexpr double kMarkerRadius = 20.0;
// Indexed by ml_Which_ViewMethod, in the order of the names in mo_Views. Code 0 stands for a plain
// redraw; 3 and 4 go into the "view.adjust" command. An index outside 0 .. 2 would read past the
// array, so adjust_view() clamps it first.
const long kViewCodes[3] = {0, 3, 4};

// The centre of a span's box (the drawing's origin when it has none).
MKT_Vector3d span_centre(CKT_DrawSpan* span) {
    MKT_RangeUVW box;
    MKT_Vector3d c;
    if (span && span->inq_bounding_box(box) && box.inq_center(c)) return c;
    return MKT_Vector3d();
}

// The place becomes the whole part of md_Position. A null drawing or a span that is not in it also
// answers 0, so 0 does not prove that the span is the first one.
long index_in_drawing(CKT_DrawBeams* drawing, CKT_DrawSpan* span) {
    for (long i = 0; drawing && i < drawing->get_DrawSpans_Count(); ++i)
        if (drawing->get_DrawSpan(i) == span) return i;
    return 0;
}

}  // namespace

// Without a model mp_Control stays null, and the methods that search spans test it. The floor
// group names are copied here once, while rebuild_lists() fetches the groups anew and therefore
// checks its index against both lists.
CCmd3_DrawBeams_Span_Editor::CCmd3_DrawBeams_Span_Editor() {
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    mp_Control = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr;
    if (mp_Building) {
        CStringArray names;
        floorgroup_inq(*mp_Building, RUNTIME_CLASS(CKT_Beam), 1, names);
        for (int i = 0; i < names.GetSize(); ++i) mo_FloorGroups.push_back(names[i]);
    }
    mo_Views = {CString("No"), CString("Cen-Window"), CString("Fit-Window")};
}

// Beams lit by this editor are given back their look before the editor goes, as mo_Lit goes with
// it.
CCmd3_DrawBeams_Span_Editor::~CCmd3_DrawBeams_Span_Editor() {
    restore_highlight();
}

const char* CCmd3_DrawBeams_Span_Editor::help_text() {
    return "範例:\n"
           "三層底主筋: D內 = #7,2,4,2, #6,0,3,0\n"
           "\t     D外 = #8, 4,4,4\n"
           "腰筋: \t 0#3    ...設該梁無腰筋\n"
           "\t 2#3    ...設該梁為2#3E.F.\n"
           "\t 2#3  75 90  ...設該梁為2#3E.F.,凡梁深75~90者亦然\n"
           "\t 0    75 90  ...取消該梁腰筋,凡梁深75~90者亦然\n"
           "\n"
           "斷面:\n"
           "\t40 , 60 ...改變梁斷面 40 x 60\n"
           "\t40 x 60 ...改變梁斷面 40 x 60\n"
           "箍筋 LMRL:\n"
           "\t#4等距1箍:  #4@12  ---> #4@12   #4@12   #4@12\n"
           "\t#4等距1箍:  #4@12, 12, 12  ---> 同上\n"
           "\t#4等距2箍: 2#4@12, 15, 12  ---> 2#4@12  2#4@15  2#4@12\n"
           "\t#4等距多箍: #4@12, 15, 12, 1, 1, 2  ---> #4@12  #4@15  2#4@12 \n";
}

void CCmd3_DrawBeams_Span_Editor::beep() { MessageBeep(MB_ICONWARNING); }

// A method out of range falls back to 0 and not to the nearest valid one: 5 becomes 0, not 2.
void CCmd3_DrawBeams_Span_Editor::clamp_view() {
    if (ml_Which_ViewMethod < 0 || ml_Which_ViewMethod > 2) ml_Which_ViewMethod = 0;
}

// Answers the first floor group that holds the drawing's start floor, or -1 without a drawing,
// floor, model or matching group. The callers treat -1 differently: DoCmd() takes group 0, while
// select_record_span() and step_span() stay with the current group.
long CCmd3_DrawBeams_Span_Editor::floor_group_of(CKT_DrawBeams* drawing) const {
    CKT_Floor* story = drawing ? drawing->get_floor_start() : nullptr;
    if (!story || !mp_Building) return -1;
    // The place of the story's beam floor group in the list "1.1 樓群" shows.
    std::vector<CVORN_FloorGroup*> groups;
    floorgroup_get(*mp_Building, RUNTIME_CLASS(CKT_Beam), groups);
    for (size_t i = 0; i < groups.size(); ++i) {
        const std::vector<CKT_Floor*>& floors = groups[i]->get_floors();
        if (std::find(floors.begin(), floors.end(), story) != floors.end()) return static_cast<long>(i);
    }
    return -1;
}

// ---- start ------------------------------------------------------------------------

long CCmd3_DrawBeams_Span_Editor::DoCmd() {
    // Started on a selected beam, span or drawing, the editor opens that one
    // (as when the menu starts it with the record), not the first span.
    for (const KTUI_selected& s : KTUI_selection()) {
        // The selection keeps a pointer and a serial number. The pointer is used only when the
        // live record found by that serial is the same object, so a record deleted since the
        // selection is passed over and not touched.
        CRecord* r = CRecord::find_live(s.serial);
        if (!r || r != s.object) continue;
        if (dynamic_cast<CKT_Beam_RC*>(r) || dynamic_cast<CKT_DrawSpan*>(r) || dynamic_cast<CKT_DrawBeams*>(r)) {
            std::string none;
            return DoCmd_by_args(none.data());
        }
    }
    clamp_view();
    std::vector<CKT_DrawSpan*> spans;
    if (!mp_Control || mp_Control->search_DrawSpan(spans) == 0) {
        AfxMessageBox("無資料可編輯", MB_OK);
        return KTUI_CMD_NOTHING;
    }
    const long group = floor_group_of(spans.front()->get_DrawBeams());
    // ml_FloorGroup is an index into the floor group list, so the "not found" answer of -1 has to
    // become a real row.
    ml_FloorGroup = group < 0 ? 0 : group;
    rebuild_lists(nullptr, nullptr);
    refresh_rows();
    DLG();
    refresh_rows();
    adjust_view();
    redraw_all_views(1);
    return KTUI_CMD_STAY;
}

// Takes settings as "key=value" pairs parted by ";", for example "ViewMethod=2", and then opens
// the editor on one record. Keys other than ViewMethod have no effect. Of several records handed
// over, the first alone counts; if that one is no RC beam, span or drawing, the command is refused
// even when a later one would fit.
long CCmd3_DrawBeams_Span_Editor::DoCmd_by_args(char* args) {
    std::map<CString, CString> table;
    string_2_table(args, table, "=", ";");
    if (auto it = table.find("ViewMethod"); it != table.end()) {
        // A whole number (one outside 0 .. 2 is 0, as clamp_view makes it).
        long view = 0;
        // Text that is no number returns before ml_Which_ViewMethod is touched, so the earlier
        // setting stays. A number out of range, such as 7, is accepted here and becomes 0 in
        // clamp_view().
        if (!text_to_long(it->second.GetString(), view)) {
            AfxMessageBox("NG: ViewMethod=" + it->second + ": 不是整數 (0, 1 或 2)", MB_OK);
            return KTUI_CMD_NOTHING;
        }
        ml_Which_ViewMethod = view;
    }
    clamp_view();
    std::vector<CRecord*> records;
    // Records sent with the message go before the screen selection, which is looked at when the
    // message brought no CRecord.
    for (CObject* o : mo_Messenger.mo_Objects)
        if (auto* r = dynamic_cast<CRecord*>(o)) records.push_back(r);
    if (records.empty())
        for (const KTUI_selected& s : KTUI_selection())
            if (CRecord* r = CRecord::find_live(s.serial); r && r == s.object) records.push_back(r);
    CRecord* first = records.empty() ? nullptr : records.front();
    if (!first || !mp_Control ||
        !(dynamic_cast<CKT_Beam_RC*>(first) || dynamic_cast<CKT_DrawSpan*>(first) ||
          dynamic_cast<CKT_DrawBeams*>(first))) {
        AfxMessageBox("NG: select ?", MB_OK);
        return KTUI_CMD_NOTHING;
    }
    if (!dlg_is_displayed()) DLG();
    // No pick point is known here, so a beam is entered at its left end: the span with index 2
    // gets position 2.1.
    select_record_span(first, nullptr);
    refresh_rows();
    return KTUI_CMD_STAY;
}

// The answer 1 says that the message had text or objects to handle, not that a span was selected:
// the result of DoCmd_by_args() is not passed on.
long CCmd3_DrawBeams_Span_Editor::try_KTUI_Messenger() {
    if (mo_Messenger.mo_Text.IsEmpty() && mo_Messenger.mo_Objects.empty()) {
        beep();
        return 0;
    }
    // DoCmd_by_args() takes a writable char*, so the text is copied into a local string that
    // outlives the call.
    std::string text = mo_Messenger.mo_Text.str();
    DoCmd_by_args(text.data());
    return 1;
}

// ---- picking and selection --------------------------------------------------------

CRecord* CCmd3_DrawBeams_Span_Editor::pick_record(bool spans) {
    // Answers the first hit that is, or lies under, a beam, span or drawing, and null with a beep
    // when there is none. The search climbs from the hit through its fathers, so a hit on a part
    // of a span still finds the span; with spans false it climbs on to the drawing.
    auto* root = dynamic_cast<CRecord*>(get_database());
    std::vector<CHit> hits;
    if (root) {
        // The pick rules are static members of CRecord, shared by the whole program. The guard is
        // therefore made before they are changed, and its scope ends with the pick.
        record_rules_guard rules;
        CRecord::clear_Rule();
        CRecord::mb_IgnoreVisible = 0;
        CRecord::add_Rule(RUNTIME_CLASS(CKT_Beam_RC), 5);
        if (spans) CRecord::add_Rule(RUNTIME_CLASS(CKT_DrawSpan), 2);
        CRecord::add_Rule(RUNTIME_CLASS(CKT_DrawBeams), 2);
        root->pickx(hits);
    }
    // The first hit, as the beam, span or drawing it belongs to.
    for (const CHit& hit : hits)
        for (CRecord* r = hit.mp_Record; r; r = r->get_father())
            if (dynamic_cast<CKT_Beam_RC*>(r) || dynamic_cast<CKT_DrawBeams*>(r) ||
                (spans && dynamic_cast<CKT_DrawSpan*>(r)))
                return r;
    beep();
    return nullptr;
}

long CCmd3_DrawBeams_Span_Editor::LBD(unsigned, double* point) {
    CRecord* hit = pick_record(true);
    if (!hit) return 0;
    return select_record_span(hit, point) ? 2 : 0;
}

// Works in two stages: the record is first turned into a complete position (drawing, span, marker
// point, place), then the lists are moved to it. Refusals happen in the first stage, before mo_Pos
// is touched, so a failed pick leaves the old selection standing. Answers 2 when handled, 0 when
// refused.
long CCmd3_DrawBeams_Span_Editor::select_record_span(CRecord* record, const double* point) {
    CPos_DrawBeams pos;
    if (auto* beam = dynamic_cast<CKT_Beam_RC*>(record)) {
        CKT_DrawSpan* span = beam->get_DrawSpan_front();
        if (!span || !span->get_DrawBeams()) {
            beep();
            return 0;
        }
        pos.mp_DrawSpan = span;
        pos.mp_DrawBeams = span->get_DrawBeams();
        pos.mo_Point = span_centre(span);
        // The end nearer to the pick along the span (the left without one).
        pos.md_Position = static_cast<double>(index_in_drawing(pos.mp_DrawBeams, span)) + 0.1;
        if (point) {
            // The beam's own ends give the side: nearer its start, the left.
            MKT_Vector3d p(point[0], point[1], point[2]);
            MKT_Vector3d a, b;
            // Needs both end nodes; a beam lacking one keeps the left side.
            if (beam->get_endi() && beam->get_endj()) {
                beam->get_ends_IJ(a, b);
                MKT_Vector3d da = p, db = p;
                da -= a;
                db -= b;
                // With ends at x = 0 and x = 600 and a pick at 450, the distances are 450 and 150,
                // so the right end wins and 0.1 + 0.8 gives 0.9. Equal distances keep the left.
                if (db.length() < da.length()) pos.md_Position += 0.8;
            }
        }
    } else {
        CKT_DrawBeams* drawing = dynamic_cast<CKT_DrawBeams*>(record);
        if (auto* span = dynamic_cast<CKT_DrawSpan*>(record)) drawing = span->get_DrawBeams();
        if (!drawing) {
            beep();
            return 0;
        }
        int found = 0;
        if (point) {
            const MKT_Vector3d p(point[0], point[1], point[2]), eye(0, 0, 1);
            // The pick point goes before the record: even when a span was hit, the span nearest to
            // the point is taken.
            found = drawing->hitest_nearest_DrawSpan(&p, &eye, pos);
        } else if (auto* span = dynamic_cast<CKT_DrawSpan*>(record)) {
            // A span handed over stands for itself.
            pos.mp_DrawSpan = span;
            pos.mp_DrawBeams = drawing;
            pos.mo_Point = span_centre(span);
            pos.md_Position = static_cast<double>(index_in_drawing(drawing, span)) + 0.1;
            found = 1;
        } else {
            // Without a point the drawing is asked with null pointers, which leaves it to the hit
            // test to find a place.
            found = drawing->hitest_nearest_DrawSpan(nullptr, nullptr, pos);
            if (!found && drawing->get_DrawSpans_Count() > 0) {
                // Without a cursor (headless) the drawing's first span.
                pos.mp_DrawSpan = drawing->get_DrawSpan(0);
                pos.mp_DrawBeams = drawing;
                pos.mo_Point = span_centre(pos.mp_DrawSpan);
                pos.md_Position = 0.1;
                found = 1;
            }
        }
        if (!found || !pos.mp_DrawSpan) {
            beep();
            return 0;
        }
        // The hit test may fill the span without its drawing. The comparison below needs the
        // drawing to tell whether the lists can stay.
        if (!pos.mp_DrawBeams) pos.mp_DrawBeams = drawing;
    }
    if (mo_Pos.mp_DrawBeams && pos.mp_DrawBeams == mo_Pos.mp_DrawBeams) {
        // A second hit on the chosen span updates the place and the marker point, so the side can
        // change, but leaves lists, highlight and views alone.
        if (pos.is_equal(mo_Pos)) {
            mo_Pos.md_Position = pos.md_Position;
            mo_Pos.mo_Point = pos.mo_Point;
            CKTUI_Manager::get()->KTUI_output_strings("hit the same span !\r\n");
            beep();
            return 2;
        }
        select_span(pos.mp_DrawSpan, nullptr);
    } else {
        const long group = floor_group_of(pos.mp_DrawBeams);
        // The lists can stay when the new drawing belongs to the floor group already shown. The
        // test on mo_Pos.mp_DrawBeams is needed because, before a first selection, ml_FloorGroup
        // may match by chance while the lists are still empty.
        if (mo_Pos.mp_DrawBeams && group == ml_FloorGroup) {
            select_span(pos.mp_DrawSpan, nullptr);
        } else {
            // A drawing without a floor group keeps the group shown, since -1 is no valid row.
            if (group >= 0) ml_FloorGroup = group;
            rebuild_lists(pos.mp_DrawSpan, nullptr);
        }
    }
    // select_span() has just set the place to the left end and the marker to the centre of the
    // span. The values found by the pick are put back here; otherwise a pick at 2.9 would end as
    // 2.1.
    if (mo_Pos.mp_DrawSpan == pos.mp_DrawSpan) {
        mo_Pos.md_Position = pos.md_Position;
        mo_Pos.mo_Point = pos.mo_Point;
    } else if (!mo_Pos.is_ready()) {
        // A span outside the lists (a model without its floor group) is
        // still the one the user picked.
        mo_Pos = pos;
    }
    refresh_rows();
    adjust_view();
    return 2;
}

// Fills the beam and span lists for ml_FloorGroup and chooses a span in them, the first one when
// span is null. The pointers come by value, so end_step() can pass mo_Pos.mp_DrawSpan although the
// reset below clears it. Answers 0 with nothing chosen when there is nothing to list.
int CCmd3_DrawBeams_Span_Editor::rebuild_lists(CKT_DrawSpan* span, CKT_Beam_RC* beam) {
    mo_Pos.reset();
    ml_Beam = ml_Span = -1;
    mo_Beams.clear();
    mo_BeamLabels.clear();
    mo_Spans.clear();
    mo_SpanLabels.clear();
    // Set before the early returns, so lists that end up empty are marked as changed too.
    mb_Lists_Changed = true;
    if (!mp_Control) return 0;
    CKT_Database_Channel* channel = mp_Building ? mp_Building->get_database_channel() : nullptr;
    // With an analysis program behind the model the lists come from the first floor of the floor
    // group. Otherwise the spans under the controller are listed without a floor filter and
    // mo_Beams stays empty, so ml_Beam stays -1.
    const bool analysis = channel && channel->get_program_id() != 0;
    if (analysis) {
        // A floor-group index outside the list (no beam floor group) gives
        // empty lists, never a read past the list.
        if (ml_FloorGroup < 0 || ml_FloorGroup >= static_cast<long>(mo_FloorGroups.size())) return 0;
        std::vector<CVORN_FloorGroup*> groups;
        floorgroup_get(*mp_Building, RUNTIME_CLASS(CKT_Beam), groups);
        if (ml_FloorGroup >= static_cast<long>(groups.size()) || !groups[ml_FloorGroup] ||
            groups[ml_FloorGroup]->get_floors().empty())
            return 0;
        CKT_Floor* story = groups[ml_FloorGroup]->get_floors().front();
        CRecords<CKT_Beam*>& beams = story->get_Beams();
        for (long i = 0; i < beams.get_count(); ++i) {
            auto* b = dynamic_cast<CKT_Beam_RC*>(beams.get_at(i));
            if (!b) continue;
            CString label = b->get_name() + ", ";
            // "o" or "x" tells whether the beam is marked for drawing. Next comes its group,
            // right-aligned to four places, so "G1" shows as "  G1=", followed by the group's
            // members; "?" stands for a beam without a group.
            label += b->get_Mark_Drawing() ? " o " : " x ";
            CKT_Group_Beam* group = nullptr;
            int reverse = 0;
            b->get_group(group, reverse);
            if (group) {
                CString g;
                g.Format("%4s=", group->get_name().GetString());
                label += g + group->get_members_name("  ", "%s");
            } else {
                label += "?";
            }
            // mo_Beams and mo_BeamLabels run in parallel, and ml_Beam indexes both. Beams that are
            // not RC are skipped in both, so a row number is not the beam's index on the floor.
            mo_Beams.push_back(b);
            mo_BeamLabels.push_back(label);
        }
        mp_Control->search_related_DrawSpan(story, mo_Spans);
        for (CKT_DrawSpan* s : mo_Spans) {
            CString label;
            label.Format("%s ", s->get_name().GetString());
            // The floor's beam with the span's model name tells whether the span is a reversed
            // member of its group; if so the group's reverse mark is added to the label.
            if (CKT_Beam* b = story->get_beam(s->get_model_name().GetString())) {
                CKT_Group_Beam* group = nullptr;
                int reverse = 0;
                b->get_group(group, reverse);
                if (group && reverse) {
                    CString r;
                    r.Format("=%s", group->get_reverse_mark().GetString());
                    label += r;
                }
            }
            CString m;
            m.Format(" %s", s->get_model_name().GetString());
            mo_SpanLabels.push_back(label + m);
        }
    } else {
        mp_Control->search_DrawSpan(mo_Spans);
        for (CKT_DrawSpan* s : mo_Spans) {
            CString label;
            label.Format("%s ", s->get_name().GetString());
            mo_SpanLabels.push_back(label);
        }
    }
    return select_span(span, beam);
}

// Makes a listed span the current one; a null span means the first. When the span is not in the
// list it answers 0, with the highlight off and both rows at -1, but mo_Pos still holds the
// earlier position, which is why select_record_span() compares the spans afterwards.
int CCmd3_DrawBeams_Span_Editor::select_span(CKT_DrawSpan* span, CKT_Beam_RC* beam) {
    // The old beams are given back before the position moves on, so two spans are not lit
    // together.
    restore_highlight();
    ml_Beam = ml_Span = -1;
    if (mo_Spans.empty()) return 0;
    if (span) {
        auto it = std::find(mo_Spans.begin(), mo_Spans.end(), span);
        if (it == mo_Spans.end()) {
            AfxMessageBox("無對應配筋跨", MB_OK);
            return 0;
        }
        ml_Span = static_cast<long>(it - mo_Spans.begin());
    } else {
        ml_Span = 0;
        span = mo_Spans.front();
    }
    mo_Pos.mp_DrawSpan = span;
    mo_Pos.mp_DrawBeams = span->get_DrawBeams();
    mo_Pos.mo_Point = span_centre(span);
    if (mo_Pos.mp_DrawBeams)
        mo_Pos.md_Position = static_cast<double>(index_in_drawing(mo_Pos.mp_DrawBeams, span)) + 0.1;
    // Without a given beam, the one with the span's model name on the drawing's start floor is
    // looked up. It may be missing from mo_Beams, and then ml_Beam stays -1.
    if (!beam && mo_Pos.mp_DrawBeams && mo_Pos.mp_DrawBeams->get_floor_start())
        beam = dynamic_cast<CKT_Beam_RC*>(
            mo_Pos.mp_DrawBeams->get_floor_start()->get_beam(span->get_model_name().GetString()));
    if (beam) {
        auto it = std::find(mo_Beams.begin(), mo_Beams.end(), beam);
        if (it != mo_Beams.end()) ml_Beam = static_cast<long>(it - mo_Beams.begin());
    }
    // Reads mo_Pos.mp_DrawSpan, so it has to follow the assignments above.
    highlight_span_beams();
    redraw_all_views(1);
    return 1;
}

// The way from a chosen beam row to its span. The position moves even when the span is not in
// mo_Spans; ml_Span is then -1 and a box says so. Highlight and views are not touched here.
void CCmd3_DrawBeams_Span_Editor::select_beam_row() {
    if (ml_Beam < 0 || ml_Beam >= static_cast<long>(mo_Beams.size()) || !mp_Control) return;
    std::vector<CKT_DrawSpan*> list;
    CKT_DrawSpan* span = mp_Control->search_DrawSpan(mo_Beams[ml_Beam], list);
    // The controller may name no span of its own choice and still list some; the first of them is
    // then used.
    if (!span && !list.empty()) span = list.front();
    if (!span) {
        AfxMessageBox("此梁無對應配筋圖", MB_OK);
        return;
    }
    mo_Pos.mp_DrawSpan = span;
    mo_Pos.mp_DrawBeams = span->get_DrawBeams();
    mo_Pos.mo_Point = span_centre(span);
    auto it = std::find(mo_Spans.begin(), mo_Spans.end(), span);
    if (it == mo_Spans.end()) {
        ml_Span = -1;
        AfxMessageBox("此梁無對應配筋圖", MB_OK);
    } else {
        ml_Span = static_cast<long>(it - mo_Spans.begin());
    }
}

// Moves from the current span by the given step, as the controller orders the spans. With no
// current span, or none found at that step, it beeps, answers 0 and leaves the selection as it
// was. A span in another floor group makes the lists be built again.
int CCmd3_DrawBeams_Span_Editor::step_span(long step) {
    CKT_DrawSpan* found = mp_Control && mo_Pos.mp_DrawSpan ? mp_Control->search_DrawSpan(mo_Pos.mp_DrawSpan, step)
                                                           : nullptr;
    if (!found) {
        beep();
        return 0;
    }
    CKT_DrawBeams* drawing = found->get_DrawBeams();
    if (drawing == mo_Pos.mp_DrawBeams) {
        select_span(found, nullptr);
    } else {
        const long group = floor_group_of(drawing);
        if (group == ml_FloorGroup || group < 0) {
            select_span(found, nullptr);
        } else {
            ml_FloorGroup = group;
            rebuild_lists(found, nullptr);
        }
    }
    refresh_rows();
    adjust_view();
    return 1;
}

// Empty in the shared part. Selecting, stepping, finishing a step and undoing call it after they
// have changed the position or the lists, so an editor with rows of its own can rely on current
// values here.
void CCmd3_DrawBeams_Span_Editor::refresh_rows() {}

// Brings the current span into view and keeps the command used in mo_Last_View. Method 1 gives
// code 3 and "view.adjust 3"; method 2 gives code 4 and "view.adjust 4 0.7"; method 0 redraws.
void CCmd3_DrawBeams_Span_Editor::adjust_view() {
    if (!mo_Pos.is_ready()) return;
    clamp_view();
    const long code = kViewCodes[ml_Which_ViewMethod];
    if (code == 0) {
        mo_Last_View = "redraw 1 all";
        redraw_all_views(1);
        return;
    }
    MKT_RangeUVW box;
    // A span without a box leaves the view and mo_Last_View as they are.
    if (!mo_Pos.mp_DrawSpan->inq_bounding_box(box)) return;
    if (code == 4)
        mo_Last_View.Format("view.adjust %ld 0.7", code);
    else
        mo_Last_View.Format("view.adjust %ld", code);
    MKT_Vector3d corners[2] = {box.get_low(), box.get_high()};
    CKTUI_Manager::get()->call_UIM_CMD(mo_Last_View.GetString(), corners);
}

// Draws the marker at mo_Pos.mo_Point. Code that moves the selection has to update that point too,
// or the circles stay at the old span.
void CCmd3_DrawBeams_Span_Editor::draw() {
    if (!mo_Pos.is_ready()) return;
    CKT_Circle red, green;
    red.set_mmLineWidth(2);
    green.set_mmLineWidth(2);
    red.set_color(1, 0, 0);
    green.set_color(0, 1, 0);
    red.init(mo_Pos.mo_Point, kMarkerRadius);
    green.init(mo_Pos.mo_Point, 1.5 * kMarkerRadius);
    red.disp_ele();
    green.disp_ele();
}

// ---- highlight ----------------------------------------------------------------------

void CCmd3_DrawBeams_Span_Editor::highlight_span_beams() {
    CKT_DrawSpan* span = mo_Pos.mp_DrawSpan;
    if (!span) return;
    const CTALM_Entity_Attribute& base = CVORN_HighlightCtl::get()->get_entity_attribute(0);
    // Both looks start as copies of the highlight attribute, so what is not set here, apart from
    // colour and line width, follows the program's highlight.
    CTALM_Entity_Attribute main = base, other = base;
    main.mf_Red = mf_Main[0], main.mf_Green = mf_Main[1], main.mf_Blue = mf_Main[2];
    // The width is stored in one byte. Without the clamp 300 would wrap to 44 and 256 to 0.
    main.mu_LineWidth = static_cast<BYTE>(std::clamp(ml_Main_Width, 1L, 255L));
    other.mf_Red = mf_Other[0], other.mf_Green = mf_Other[1], other.mf_Blue = mf_Other[2];
    other.mu_LineWidth = static_cast<BYTE>(std::clamp(ml_Other_Width, 1L, 255L));
    std::vector<CKT_Beam_RC*> beams;
    span->get_Beam_RCs(beams);
    // A span can stand for several beams. The one with the span's model name gets the main look,
    // the others the second one. They are lit through mo_Lit so that restore_highlight() can give
    // them back.
    for (CKT_Beam_RC* b : beams) mo_Lit.add(b, b->get_name() == span->get_model_name() ? main : other);
}

void CCmd3_DrawBeams_Span_Editor::restore_highlight() { mo_Lit.restore(); }

// ---- undo ------------------------------------------------------------------------

CCmd3_DrawBeams_Span_Editor::Undo_Record* CCmd3_DrawBeams_Span_Editor::open_record() {
    // State 0 marks a record still open for the running step. The pointer handed out points into
    // mo_Undo, so it must not be kept across a pop or a clear.
    if (mo_Undo.empty() || mo_Undo.back().state != 0) push_undo_record(0);
    return &mo_Undo.back();
}

// A call with 0 opens a record; another value closes the newest one by giving it that state, as
// end_step() does with 2. Closing with no record does nothing.
void CCmd3_DrawBeams_Span_Editor::push_undo_record(int state) {
    if (state != 0) {
        if (!mo_Undo.empty()) mo_Undo.back().state = state;
        return;
    }
    if (!mo_Undo.empty() && mo_Undo.back().state == 0) {
        // The open record of a step that failed goes on with this one: its
        // position follows, and what this step changes is kept as well.
        mo_Undo.back().position = mo_Pos;
        return;
    }
    Undo_Record record;
    // The position is taken as the step begins, so UNDO() can lead back to the span where the
    // change was made.
    record.position = mo_Pos;
    mo_Undo.push_back(std::move(record));
}

// Has to be called before the drawing is changed, since the copy is what restore_undo_record()
// puts back.
void CCmd3_DrawBeams_Span_Editor::keep_drawing(CKT_DrawBeams* drawing) {
    if (!drawing) return;
    Undo_Record* record = open_record();
    // The first copy within a step counts. A later one would hold the drawing half changed, and
    // undo would stop there.
    if (!record->kept.insert(drawing).second) return;
    Undo_Record::Kept_Drawing kept;
    kept.drawing = drawing;
    kept.copy.reset(static_cast<CKT_DrawBeams*>(drawing->duplicate()));
    // The starting point is kept beside the copy, because after copying back the undo compares it
    // and sets it again where it differs.
    const MKT_Vector2d start = drawing->get_starting_point();
    kept.x = start.x;
    kept.y = start.y;
    record->drawings.push_back(std::move(kept));
}

// The lighter form of keep_drawing() for steps that change bars alone: the three core sets, the
// torsion bars and md_Al are kept as values. It too must come before the change, and the first
// call for a span within a step counts.
void CCmd3_DrawBeams_Span_Editor::keep_bars(CKT_DrawSpan* span) {
    if (!span) return;
    Undo_Record* record = open_record();
    if (!record->kept.insert(span).second) return;
    const CVORN_MemberRebar_BeamRC& r = span->get_rebar();
    CVORN_MemberRebar_BeamRC::Values bars;
    for (int i = 0; i < 3; ++i) bars.cores[i] = r.mo_Core[i];
    bars.torsion_size = r.ml_Torsion_Size;
    bars.torsion_num = r.ml_Torsion_Num;
    bars.al = r.md_Al;
    record->bars.emplace_back(span, bars);
}

// Collects the drawings touched by the newest record, with the one the step began on and the
// current one, and updates them together. The set keeps a drawing from being updated twice; the
// vector keeps the order.
void CCmd3_DrawBeams_Span_Editor::update_record_drawings() {
    if (mo_Undo.empty()) return;
    const Undo_Record& record = mo_Undo.back();
    std::vector<CKT_DrawBeams*> drawings;
    std::unordered_set<CKT_DrawBeams*> seen;
    auto add = [&](CKT_DrawBeams* d) {
        if (d && seen.insert(d).second) drawings.push_back(d);
    };
    add(record.position.mp_DrawBeams);
    add(mo_Pos.mp_DrawBeams);
    for (const auto& k : record.drawings) add(k.drawing);
    for (const auto& b : record.bars) add(b.first->get_DrawBeams());
    for (const auto& n : record.names) add(n.first->get_DrawBeams());
    CKT_DrawBeams::update_drawings(drawings);
}

void CCmd3_DrawBeams_Span_Editor::end_step() {
    // Read before the record is closed and the drawings are updated. Moves in the record mean that
    // beams changed group, so the labels in the lists are out of date.
    const bool renumbered = !mo_Undo.empty() && !mo_Undo.back().moves.empty();
    push_undo_record(2);
    update_record_drawings();
    set_model_changed(1);
    // A span given a new number is listed by it (rows 1.2 and 1.3).
    if (renumbered && mo_Pos.mp_DrawSpan) rebuild_lists(mo_Pos.mp_DrawSpan, nullptr);
    refresh_rows();
    adjust_view();
}

// Takes back what a refused step had already changed. A record that is closed belongs to a
// finished step and is left alone.
void CCmd3_DrawBeams_Span_Editor::drop_refused_step() {
    if (mo_Undo.empty() || mo_Undo.back().state != 0) return;
    Undo_Record record = std::move(mo_Undo.back());
    mo_Undo.pop_back();
    restore_undo_record(record);
}

// Goes through the kept values backwards, so when something was recorded twice the earliest value
// is written last and stays. Names, bars and drawings come first, then group membership, and new
// groups are deleted at the end.
void CCmd3_DrawBeams_Span_Editor::restore_undo_record(Undo_Record& record) {
    std::vector<CKT_DrawBeams*> drawings;
    std::unordered_set<CKT_DrawBeams*> seen;
    auto add = [&](CKT_DrawBeams* d) {
        if (d && seen.insert(d).second) drawings.push_back(d);
    };
    for (auto it = record.names.rbegin(); it != record.names.rend(); ++it) {
        it->first->set_name(it->second.GetString());
        add(it->first->get_DrawBeams());
    }
    for (auto it = record.bars.rbegin(); it != record.bars.rend(); ++it) {
        it->first->get_rebar().take(it->second);
        add(it->first->get_DrawBeams());
    }
    for (auto it = record.drawings.rbegin(); it != record.drawings.rend(); ++it) {
        it->drawing->copy(it->copy.get());
        const MKT_Vector2d start = it->drawing->get_starting_point();
        if (start.x != it->x || start.y != it->y) it->drawing->set_starting_point(it->x, it->y);
        add(it->drawing);
    }
    for (auto it = record.moves.rbegin(); it != record.moves.rend(); ++it) {
        CKT_Group_Beam* group = nullptr;
        int reverse = 0;
        it->beam->get_group(group, reverse);
        // A beam already back in its old group and direction is left alone, because joining again
        // would move it to the end of the members.
        if (group == it->old_group && reverse == it->old_reverse) continue;
        it->beam->set_group(it->old_group, it->old_reverse);
        it->beam->update_DisplayName();
        // Back at its place among the group's members (joining puts it last).
        CRecords<CRecordP*>* list = it->old_group ? (it->old_reverse ? it->old_group->get_Items_Reverse()
                                                                     : it->old_group->get_Items_Forward())
                                                  : nullptr;
        // In a group of four with old index 1, the beam has joined at index 3; as 1 < 3 it is
        // taken out and put in at 1. With old index 3 it already stands right. The check on
        // get_obj() makes sure that the last item really is this beam.
        if (list && it->old_index >= 0 && it->old_index < list->get_count() - 1) {
            CRecordP* item = list->get_at(list->get_count() - 1);
            if (item && item->get_obj() == it->beam && list->rem_record(item)) list->ins_record(it->old_index, item);
        }
    }
    record.moves.clear();
    // Groups made by the step are deleted after the moves above have led their beams out; deleted
    // earlier, they would still have members.
    for (auto it = record.new_groups.rbegin(); it != record.new_groups.rend(); ++it) CRecord::del_record(*it);
    record.new_groups.clear();
    CKT_DrawBeams::update_drawings(drawings);
}

// Takes back the newest step and answers 1. With nothing left it answers 0 after clearing
// highlight and position, which ends the loop in ABORT() and leaves no marker behind.
long CCmd3_DrawBeams_Span_Editor::UNDO() {
    if (mo_Undo.empty()) {
        restore_highlight();
        mo_Pos.reset();
        return 0;
    }
    // The record is moved out and popped first, so mo_Undo no longer holds it while it is being
    // restored.
    Undo_Record record = std::move(mo_Undo.back());
    mo_Undo.pop_back();
    restore_undo_record(record);
    if (record.position.is_ready()) {
        // The highlight and the row follow when the step began on another span. The lists are not
        // built again, so a span outside them gives row -1.
        if (record.position.mp_DrawSpan != mo_Pos.mp_DrawSpan) {
            restore_highlight();
            mo_Pos = record.position;
            auto it = std::find(mo_Spans.begin(), mo_Spans.end(), mo_Pos.mp_DrawSpan);
            ml_Span = it == mo_Spans.end() ? -1 : static_cast<long>(it - mo_Spans.begin());
            if (!mb_Ending) highlight_span_beams();
        } else {
            mo_Pos = record.position;
        }
    }
    if (!mb_Ending) {
        refresh_rows();
        // The drawings given back are shown so at once, whichever way the
        // undo came (the pane's UNDO, the program's 復原, the middle button).
        redraw_all_views(1);
    }
    return 1;
}

// After an undo the view goes to the restored span. Without one UNDO() has dropped the marker and
// the highlight, and the redraw takes them off the screen.
long CCmd3_DrawBeams_Span_Editor::MBD(unsigned, double*) {
    const long undone = UNDO();
    if (undone)
        adjust_view();
    else
        redraw_all_views(1);
    return undone;
}

long CCmd3_DrawBeams_Span_Editor::ABORT() {
    long undone = 0;
    // While this is set UNDO() neither lights beams nor refreshes rows and views, so taking back
    // many steps costs a single redraw at the end.
    mb_Ending = true;
    while (UNDO()) ++undone;
    mb_Ending = false;
    if (undone) redraw_all_views(1);
    return 1;
}

// Accepts the changes: the records and the drawing copies in them are dropped, and UNDO() cannot
// go back past this point.
long CCmd3_DrawBeams_Span_Editor::CBS() {
    mo_Undo.clear();
    refresh_rows();
    return 1;
}
