/*
 * Sets and clears the drawing mark of RC beams, by picking spans or by buttons that treat all
 * chosen stories at once. Each way of marking goes through set_mark(), which notes the old mark in
 * a step, and push() stores the step for undo. UNDO() takes back the last step, CBS() drops the
 * steps so that the marks stay, and ABORT() undoes those still held. start() must run before any
 * marking, because it fills the floor groups from which collected_floors() takes its stories.
 * While the mouse is idle, the members of the group under the cursor can be highlighted.
 */
#include "CCmd3Structure_Assign_Beam_Mark_DrawBeams.h"

#include <algorithm>

#include "CHit.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_DrawCtl_Drawing.h"
#include "CKT_Floor.h"
#include "CKT_Group_Beam.h"
#include "CKT_Model.h"
#include "CKT_Structure_DisplayOption.h"
#include "KTUI_profile.h"
#include "KTUI_selection.h"
#include "MessageService.h"
#include "dialog_codes.h"
#include "floor_groups.h"
#include "model_of.h"
#include "record_rules_guard.h"

IMPLEMENT_DYNCREATE(CCmd3Structure_Assign_Beam_Mark_DrawBeams, CCmd3)

namespace {

const char* const kSection = "CCmd3Structure_Assign_Beam_Mark_DrawBeams";

// The RC spans of a story as its tree holds them: its beams, and the
// members of its continuous beams after each continuous beam.
std::vector<CKT_Beam_RC*> rc_spans(CKT_Floor& story) {
    // A continuous beam comes before its own members, and beams that are not RC are left out.
    // Callers that mark the spans must still take the members out, as mark_all() does with
    // exclude_member().
    std::vector<CKT_Beam_RC*> spans;
    for (CKT_Beam* beam : story.get_Beams().get_list()) {
        auto* rc = dynamic_cast<CKT_Beam_RC*>(beam);
        if (!rc) continue;
        spans.push_back(rc);
        if (auto* chain = dynamic_cast<CKT_Beam_RC_Union*>(rc))
            for (CKT_Beam_RC* member : chain->get_members().get_list()) spans.push_back(member);
    }
    return spans;
}

// A span picked or given stands for the continuous beam it belongs to.
CKT_Beam_RC* drawn_span(CKT_Beam_RC* span) {
    // A member of a continuous beam is replaced by that beam, so picking any of its spans toggles
    // the whole. Null stays null, and toggle() skips it.
    if (!span) return nullptr;
    if (CKT_Beam_RC_Union* chain = span->inq_my_union()) return chain;
    return span;
}

// The RC beams under the cursor, in the order of the hits.
std::vector<CKT_Beam_RC*> picked_spans(CKT_Model* building) {
    std::vector<CKT_Beam_RC*> spans;
    if (!building) return spans;
    std::vector<CHit> hits;
    {
        // The pick rules are static in CRecord and so shared with other code. The guard lives only
        // in this block, around the clearing, the single RC beam rule and the pick itself.
        record_rules_guard saved;
        CRecord::clear_Rule();
        CRecord::add_Rule(RUNTIME_CLASS(CKT_Beam_RC), SELECT_RECORD_PICK);
        building->pickx(hits);
        CRecord::clear_Rule();
    }
    for (const CHit& hit : hits)
        if (auto* span = dynamic_cast<CKT_Beam_RC*>(hit.mp_Record)) spans.push_back(span);
    return spans;
}

bool yes(const CString& text) { return AfxMessageBox(text, MB_YESNO) == IDYES; }

}  // namespace

CCmd3Structure_Assign_Beam_Mark_DrawBeams::CCmd3Structure_Assign_Beam_Mark_DrawBeams() {
    mp_Building = model_of_database(get_database());
    profile_io(0);
    // Nothing changed until a mark is.
    set_model_changed(0);
}

CCmd3Structure_Assign_Beam_Mark_DrawBeams::~CCmd3Structure_Assign_Beam_Mark_DrawBeams() {
    // Read before unhighlight(), which empties the list; the views are redrawn only if something
    // was lit.
    const bool lit = !mo_Highlighted.empty();
    unhighlight();
    if (lit) redraw_all_views(1);
    profile_io(1);
}

// Only io equal to 1 writes; any other value reads, with both options off when the profile has no
// entry.
void CCmd3Structure_Assign_Beam_Mark_DrawBeams::profile_io(long io) {
    if (io == 1) {
        ini_write(kSection, "mb_Warning_Each_Member", nullptr, "%ld", mb_Warning_Each_Member);
        ini_write(kSection, "mb_Highlight_Group_Members", nullptr, "%ld", mb_Highlight_Group_Members);
        return;
    }
    ini_read(kSection, "mb_Warning_Each_Member", "0", nullptr, "%ld", &mb_Warning_Each_Member);
    ini_read(kSection, "mb_Highlight_Group_Members", "0", nullptr, "%ld", &mb_Highlight_Group_Members);
}

// Prepares the floor groups and the view, then opens the panel. It may run again for the same
// command: the groups are loaded only while the list is empty, and DLG() keeps a panel that is
// already open.
void CCmd3Structure_Assign_Beam_Mark_DrawBeams::start() {
    if (mo_FloorGroups.empty() && mp_Building) {
        std::vector<CVORN_FloorGroup>* groups = floorgroup_get(*mp_Building, RUNTIME_CLASS(CKT_Beam));
        // An empty list is filled before it is taken over below, so a model without floor groups
        // still gets its rows.
        if (groups && groups->empty()) floorgroup_update(*mp_Building, RUNTIME_CLASS(CKT_Beam));
        if (groups) mo_FloorGroups = *groups;
        // Every floor group chosen at the first start; later starts of the
        // same command keep the choice.
        mo_Selected.assign(mo_FloorGroups.size(), 1);
    }
    // The beams show their group names and group colours, as single lines.
    if (CKT_DrawCtl_Drawing* drawing = CKT_DrawCtl_Drawing::get(); drawing && drawing->ml_Mode_Beam_Color != 1) {
        drawing->ml_Mode_Beam_Color = 1;
        call_UIM_CMD("new.attr beam");
    }
    if (CKT_Structure_DisplayOption* options = CKT_Structure_DisplayOption::get()) {
        options->set_beam_line(1);
        options->set_beam_2D(0);
        options->set_beam_3D(0);
        options->set_beam_name(1);
    }
    call_UIM_CMD("redraw 1 all");
    DLG();
}

long CCmd3Structure_Assign_Beam_Mark_DrawBeams::DoCmd() {
    // Started with beams selected, it toggles them as when given them.
    std::vector<CObject*> selected;
    // A selection entry counts only if its serial still finds a live record and that record is the
    // same object. An entry whose beam was deleted meanwhile is dropped without its pointer being
    // followed.
    for (const KTUI_selected& s : KTUI_selection())
        if (CRecord* r = CRecord::find_live(s.serial); r && r == s.object && dynamic_cast<CKT_Beam_RC*>(r))
            selected.push_back(r);
    if (mo_Messenger.mo_Objects.empty() && !selected.empty()) {
        mo_Messenger.mo_Objects = selected;
        return DoCmd_by_args(nullptr);
    }
    start();
    return 0;
}

// Reading stops at the first object that is not an RC beam, and the beams before it are still
// used. With beam, other, beam, only the first beam is toggled and a note goes to the output.
long CCmd3Structure_Assign_Beam_Mark_DrawBeams::DoCmd_by_args(char*) {
    std::vector<CKT_Beam_RC*> beams;
    for (CObject* o : mo_Messenger.mo_Objects) {
        auto* beam = dynamic_cast<CKT_Beam_RC*>(o);
        if (!beam) {
            CString text;
            text.Format("NG: %s", "pointer_2_objects");
            CKTUI_Manager::get()->KTUI_output_strings(text + "\n");
            break;
        }
        beams.push_back(beam);
    }
    if (beams.empty()) {
        AfxMessageBox("NG: select ?", MB_OK);
        CKTUI_Manager::get()->report_error("NG: select ?");
        return KTUI_CMD_NOTHING;
    }
    // start() has to come before toggle(): until the floor groups are loaded there are no stories
    // in which to look up the names.
    start();
    toggle(beams);
    return KTUI_CMD_STAY;
}

long CCmd3Structure_Assign_Beam_Mark_DrawBeams::try_KTUI_Messenger() {
    if (mo_Messenger.mo_Objects.empty() && mo_Messenger.mo_Text.IsEmpty()) {
        MessageBeep(MB_ICONWARNING);
        return 0;
    }
    DoCmd_by_args(nullptr);
    return 1;
}

long CCmd3Structure_Assign_Beam_Mark_DrawBeams::DLG() {
    // An open panel is kept as it is, because start() comes here again each time beams are handed
    // over.
    if (get_dlg_type() == 2) return 1;
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonRun, "暫存", 1);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 標記桿件");
    dlg_item_buttons("1.全部標記 1", 0, 1, &ml_Id_All, nullptr);
    dlg_item_buttons("2.反相標記 1", 0, 1, &ml_Id_Invert, nullptr);
    dlg_item_buttons("3.無編號者,不繪圖 1", 0, 1, &ml_Id_Ungrouped, nullptr);
    dlg_item_buttons("4.有編號者,不重複 1", 0, 1, &ml_Id_OnePerGroup, nullptr);
    ml_Id_Highlight = dlg_item_checkbox("1.1 顯示桿件分佈,n", mb_Highlight_Group_Members, 1);
    dlg_item_checkbox("1.2 提示桿件分佈,n", mb_Warning_Each_Member, 1);
    if (CKT_Structure_DisplayOption* options = CKT_Structure_DisplayOption::get()) {
        dlg_item_checkbox("1.3 顯示配筋標記", options->mbBeam_Mark_DrawBeams, 1);
        dlg_item_checkbox("1.4 顯示I-J方向", options->beam.IJ.direction, 1);
    }
    dlg_item_group("2. 指定樓群範圍");
    dlg_item_buttons("全選 1/t反相 1", 0, 2, &ml_Id_Select_All, &ml_Id_Select_Invert, nullptr);
    // The sizes are settled before the rows are made, since each checkbox works on an element of
    // mo_Selected and a later resize could move it. Groups without a choice yet start as chosen.
    mo_Selected.resize(mo_FloorGroups.size(), 1);
    mo_Group_Id.assign(mo_FloorGroups.size(), -1);
    for (size_t i = 0; i < mo_FloorGroups.size(); ++i)
        mo_Group_Id[i] = dlg_item_checkbox(mo_FloorGroups[i].get_name(), mo_Selected[i], 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

// A story that belongs to two chosen groups is returned twice. The marking copes with that: on the
// second visit set_mark() finds the mark already at its target and records nothing.
std::vector<CKT_Floor*> CCmd3Structure_Assign_Beam_Mark_DrawBeams::collected_floors() const {
    std::vector<CKT_Floor*> floors;
    for (size_t i = 0; i < mo_FloorGroups.size(); ++i)
        if (i < mo_Selected.size() && mo_Selected[i])
            for (CKT_Floor* f : mo_FloorGroups[i].get_floors())
                if (f) floors.push_back(f);
    return floors;
}

// The one place where marks are set with a way back. The old mark is noted before it is
// overwritten, and under the serial instead of the pointer, so UNDO() can tell whether the record
// still lives. Null is accepted, so callers may pass the result of a failed cast.
bool CCmd3Structure_Assign_Beam_Mark_DrawBeams::set_mark(CKT_Beam_RC* span, int target, step& into) {
    if (!span || span->get_Mark_Drawing() == target) return false;
    into.push_back({span->get_serial(), span->get_Mark_Drawing()});
    span->set_Mark_Drawing(target);
    return true;
}

// Callers push only steps that hold at least one change, so each undo takes back something visible
// and a non-empty mo_Steps means that marks were changed.
void CCmd3Structure_Assign_Beam_Mark_DrawBeams::push(step&& s) {
    mo_Steps.push_back(std::move(s));
    set_model_changed(1);
}

// Toggles spans by name across the chosen stories and returns how many marks changed. All names of
// one call share one step, so a single undo takes back the whole pick.
long CCmd3Structure_Assign_Beam_Mark_DrawBeams::toggle(const std::vector<CKT_Beam_RC*>& spans) {
    const std::vector<CKT_Floor*> floors = collected_floors();
    step changed;
    // A name is toggled once per call: the same span seen on several stories
    // at one pick is one toggle, not one per story.
    std::vector<CString> done;
    for (CKT_Beam_RC* given : spans) {
        CKT_Beam_RC* span = drawn_span(given);
        if (!span) continue;
        const CString name = span->get_name();
        if (std::find(done.begin(), done.end(), name) != done.end()) continue;
        done.push_back(name);
        // The target comes from the picked span alone, and its namesakes follow it instead of each
        // being flipped. If the picked span is marked and three stories hold 1, 0, 1, all end at 0
        // and two changes are recorded.
        const int target = span->get_Mark_Drawing() ? 0 : 1;
        CString text;
        std::vector<CKT_Beam_RC*> found;
        bool dropped = false;
        for (CKT_Floor* floor : floors) {
            auto* beam = dynamic_cast<CKT_Beam_RC*>(floor->get_beam(name));
            CString line;
            if (beam) {
                line.Format("%s OK: %s\n", floor->get_name().GetString(), name.GetString());
                found.push_back(beam);
            } else {
                line.Format("%s NG: 查無此跨 %s\n", floor->get_name().GetString(), name.GetString());
                // A story without this name does not stop the toggle; it only leads to the
                // question below.
                dropped = true;
            }
            text += line;
        }
        // With the name on none of the stories there is nothing to ask; the list of stories is
        // shown and the next name is taken.
        if (found.empty()) {
            AfxMessageBox(text, MB_OK);
            continue;
        }
        if (dropped) {
            text += " continue ?";
            // The question appears only with the warning option on. With it off, the stories that
            // do have the span are marked without asking; a refusal skips this name only.
            if (mb_Warning_Each_Member && !yes(text)) continue;
        }
        for (CKT_Beam_RC* beam : found) set_mark(beam, target, changed);
    }
    // Counted before push(), which moves the step away.
    const long count = static_cast<long>(changed.size());
    if (count == 0) {
        MessageBeep(MB_ICONWARNING);
        return 0;
    }
    push(std::move(changed));
    redraw_all_views(1);
    return count;
}

// Marks all RC spans of the chosen stories, or flips each one when invert is set. Unlike toggle(),
// each span's target comes from its own mark: marks 1, 0, 1 invert to 0, 1, 0, while marking all
// changes only the middle one.
long CCmd3Structure_Assign_Beam_Mark_DrawBeams::mark_all(bool invert) {
    CString text = "統計資料:\n";
    text += "------------樓名------異動跨數--------------\n";
    std::vector<CKT_Beam_RC*> list;
    std::vector<int> targets;
    for (CKT_Floor* floor : collected_floors()) {
        const std::vector<CKT_Beam_RC*> spans = rc_spans(*floor);
        for (CKT_Beam_RC* span : spans) {
            const int target = invert ? (span->get_Mark_Drawing() ? 0 : 1) : 1;
            if (span->get_Mark_Drawing() != target) list.push_back(span);
        }
        CString line;
        line.Format("\t%s   \t%ld\n", floor->get_name().GetString(), static_cast<long>(spans.size()));
        text += line;
    }
    text += " continue ?\n";
    if (list.empty()) {
        AfxMessageBox("nothing is changed", MB_OK);
        return 0;
    }
    // Nothing has been set up to this point, so a refusal needs no undo.
    if (mb_Warning_Each_Member && !yes(text)) return 0;
    // The target of each span is taken before the members of continuous
    // beams leave the list.
    for (CKT_Beam_RC* span : list) targets.push_back(invert ? (span->get_Mark_Drawing() ? 0 : 1) : 1);
    std::vector<CKT_Beam_RC*> kept = list;
    // Takes the members of continuous beams out of the copy; list stays whole, because targets is
    // matched to it by position.
    CKT_Beam_RC_Union::exclude_member(kept, nullptr);
    step changed;
    for (CKT_Beam_RC* span : kept) {
        // kept may be shorter than list, so positions in the two differ. If list is A, B, C with
        // targets 1, 0, 1 and B is taken out, C is second in kept but is found at 2 in list and
        // gets targets[2], which is 1.
        const size_t at = static_cast<size_t>(std::find(list.begin(), list.end(), span) - list.begin());
        set_mark(span, targets[at], changed);
    }
    const long count = static_cast<long>(changed.size());
    if (count == 0)
        MessageBeep(MB_ICONWARNING);
    else
        push(std::move(changed));
    redraw_all_views(1);
    return count;
}

// Clears the mark of spans that have no beam group. Only spans now marked are gathered, so an
// empty result pushes no step. The redraw is left to OnGridNotify(), which uses the returned count
// to decide on it.
long CCmd3Structure_Assign_Beam_Mark_DrawBeams::unmark_ungrouped() {
    std::vector<CKT_Beam_RC*> list;
    for (CKT_Floor* floor : collected_floors())
        for (CKT_Beam* beam : floor->get_Beams().get_list())
            if (auto* rc = dynamic_cast<CKT_Beam_RC*>(beam); rc && !rc->get_mpGroup() && rc->get_Mark_Drawing())
                list.push_back(rc);
    CKT_Beam_RC_Union::exclude_member(list, nullptr);
    step changed;
    for (CKT_Beam_RC* span : list) set_mark(span, 0, changed);
    const long count = static_cast<long>(changed.size());
    if (count) push(std::move(changed));
    return count;
}

// Leaves one marked beam in each group of the chosen stories, all in one step. Groups are taken
// story by story.
long CCmd3Structure_Assign_Beam_Mark_DrawBeams::one_per_group() {
    step changed;
    for (CKT_Floor* floor : collected_floors()) {
        CRecords<CKT_Group_Beam*>* groups = floor->get_Group_Beams();
        if (!groups) continue;
        for (CKT_Group_Beam* group : groups->get_list()) {
            std::vector<CKT_Member*> members, reverse;
            group->get_Items_Forward(members);
            group->get_Items_Reverse(reverse);
            // Forward members come first, so the marked one is the first forward member, or the
            // first reverse member if there are no forward ones. With B1 and B2 forward and B3
            // reverse, the marks become 1, 0, 0.
            members.insert(members.end(), reverse.begin(), reverse.end());
            for (size_t i = 0; i < members.size(); ++i)
                set_mark(dynamic_cast<CKT_Beam_RC*>(members[i]), i == 0 ? 1 : 0, changed);
        }
    }
    const long count = static_cast<long>(changed.size());
    if (count) push(std::move(changed));
    return count;
}

// All RC beams under the cursor go to toggle() in one call, so beams of the same name lying over
// each other on several stories are toggled once and do not cancel out.
long CCmd3Structure_Assign_Beam_Mark_DrawBeams::LBD(unsigned, double*) {
    std::vector<CKT_Beam_RC*> spans = picked_spans(mp_Building);
    if (spans.empty()) {
        MessageBeep(MB_ICONWARNING);
        return 0;
    }
    toggle(spans);
    return KTUI_CMD_STAY;
}

// The two lists run in parallel, a pointer and its serial at each index. The mark is cleared only
// if the serial still finds that same object, so a beam deleted while lit is passed over.
void CCmd3Structure_Assign_Beam_Mark_DrawBeams::unhighlight() {
    for (size_t i = 0; i < mo_Highlighted.size(); ++i)
        if (CRecord* r = CRecord::find_live(mo_Highlighted_Serials[i]); r && r == mo_Highlighted[i]) r->mark_set(2, 0);
    mo_Highlighted.clear();
    mo_Highlighted_Serials.clear();
}

// Lights the group of the last span hit. With no span under the cursor it returns early, and the
// previous highlight stays until another group is pointed at.
long CCmd3Structure_Assign_Beam_Mark_DrawBeams::ON_APP_IDLE(unsigned) {
    if (!mb_Highlight_Group_Members || !mp_Building) return 0;
    std::vector<CKT_Beam_RC*> spans = picked_spans(mp_Building);
    if (spans.empty()) return 0;
    std::vector<CKT_Member_Line*> members;
    spans.back()->get_group_members(members);
    // In the order they were made.
    std::sort(members.begin(), members.end(),
              [](const CKT_Member_Line* a, const CKT_Member_Line* b) { return a->get_serial() < b->get_serial(); });
    std::vector<CRecord*> records(members.begin(), members.end());
    // Sorting by serial makes this comparison independent of the order in which the members were
    // delivered. Without it, idling over one group could redraw the views again and again.
    if (records == mo_Highlighted) return 1;
    // The old group is switched off before the new one is lit; the other way round, a beam in both
    // would end up dark. This also empties both lists, so the serials added below match the
    // records again.
    unhighlight();
    for (CRecord* r : records) r->mark_set(2, 1);
    mo_Highlighted = records;
    for (CRecord* r : records) mo_Highlighted_Serials.push_back(r->get_serial());
    redraw_all_views(1);
    return 1;
}

long CCmd3Structure_Assign_Beam_Mark_DrawBeams::OnGridNotify(unsigned long long code, long long item) {
    // The display options see the notification first, since two rows of the panel belong to them;
    // what they handle needs only a redraw.
    if (CKT_Structure_DisplayOption* options = CKT_Structure_DisplayOption::get();
        options && options->OnGridNotify(this, code, item)) {
        redraw_all_views(1);
        return 0;
    }
    const long id = dlg_getItemID(item);
    if (code == kGridValueChanged) {
        redraw_all_views(1);
    } else if (code == kGridButton && id == ml_Id_Highlight && !mb_Highlight_Group_Members) {
        // Switching the option off must clear the lit beams here, because ON_APP_IDLE() returns at
        // once when the option is off.
        const bool lit = !mo_Highlighted.empty();
        unhighlight();
        if (lit) redraw_all_views(1);
    } else if (code == kGridButtonsItem) {
        if (id == ml_Id_All || id == ml_Id_Invert) {
            // mark_all() redraws by itself, while the two functions below only return a count and
            // are redrawn from here.
            mark_all(id == ml_Id_Invert);
        } else if (id == ml_Id_Ungrouped) {
            if (unmark_ungrouped()) redraw_all_views(1);
        } else if (id == ml_Id_OnePerGroup) {
            if (one_per_group()) redraw_all_views(1);
        } else if (id == ml_Id_Select_All || id == ml_Id_Select_Invert) {
            for (long& flag : mo_Selected) flag = id == ml_Id_Select_All ? 1 : (flag ? 0 : 1);
            // The flags were changed behind the checkboxes, so each row is told to show its new
            // value.
            for (long& flag : mo_Selected) dlg_flushControl_Item(&flag);
        }
    }
    return 0;
}

long CCmd3Structure_Assign_Beam_Mark_DrawBeams::UNDO() {
    if (mo_Steps.empty()) return 0;
    // Walking the step backwards matters when it holds the same span twice. If a mark went from 0
    // to 1 and back to 0, the step holds the old marks 0 and 1; restored in reverse they give 1
    // and then 0, the true starting mark. Records no longer alive are skipped.
    const step last = std::move(mo_Steps.back());
    mo_Steps.pop_back();
    // The old marks back, last change first.
    for (auto c = last.rbegin(); c != last.rend(); ++c)
        if (auto* span = dynamic_cast<CKT_Member_Line*>(CRecord::find_live(c->serial))) span->set_Mark_Drawing(c->mark);
    return 1;
}

long CCmd3Structure_Assign_Beam_Mark_DrawBeams::MBD(unsigned, double*) {
    if (!UNDO()) return 0;
    redraw_all_views(1);
    return 1;
}

// Keeps the marks by forgetting how to undo them, so a later ABORT() cannot go back past this
// point. With no steps held it shows a note and returns 0.
long CCmd3Structure_Assign_Beam_Mark_DrawBeams::CBS() {
    if (mo_Steps.empty()) {
        AfxMessageBox("note: 無任何梁被更動,請選梁名,或以滑鼠點選\n\t OK = F9", MB_OK);
        return 0;
    }
    mo_Steps.clear();
    return 1;
}

long CCmd3Structure_Assign_Beam_Mark_DrawBeams::ABORT() {
    // UNDO() returns 0 once no step is left, which ends the loop; steps are taken back from newest
    // to oldest.
    while (UNDO()) {
    }
    redraw_all_views(1);
    return 1;
}

long CCmd3Structure_Assign_Beam_Mark_DrawBeams::DBM_Counter() { return static_cast<long>(mo_Steps.size()); }

long CCmd3Structure_Assign_Beam_Mark_DrawBeams::dlg_on_button(long id) {
    // Leaving takes back the steps not yet stored, and does so before the base class handles the
    // button. After CBS() there are none left, so the stored marks remain.
    if (id == kButtonLeave) ABORT();
    return CCmd3::dlg_on_button(id);
}
