/*
 * Edits the lower-end hinges of columns and the story range, either step by step in a dialog or in
 * one pass from typed arguments. Hinge flags change on the columns at once, while the range is
 * edited in mo_Ctl, a copy that reaches the building in CBS or at the end of DoCmd_by_args. In the
 * dialog, toggle flips a column and lists it, and push_step then closes the step with the number
 * of flips and the range before it. UNDO works back through these stacks. Story indices run
 * downwards, so a larger index is a lower story.
 */
#include "CCmd3_UShear_Set_Plastic_Hinge.h"
#include "dialog_codes.h"

#include <map>

#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "CKT_Column.h"
#include "CKT_Column_RC.h"
#include "CKT_Floor.h"
#include "KTUI_pick.h"
#include "MessageService.h"
#include "string_helpers.h"
#include "story_range.h"
#include "command_args.h"

namespace {
const vorn::ArgTable kArgs("CCmd3_UShear_Set_Plastic_Hinge", {
    // The stories and columns are found in the model as the command reads them.
    {.name = "highest", .type = vorn::ArgType::Text, .help = "the highest story of the hinges"},
    {.name = "lowest", .type = vorn::ArgType::Text, .help = "the lowest story: its columns hinge at their foot"},
    {.name = "toggle", .type = vorn::ArgType::Names, .help = "columns whose hinge is switched: <story> <column>, ..."},
    {.name = "clear", .type = vorn::ArgType::Choice, .help = "1 (yes) clears every hinge first, 0 (no) not",
     .choices = "1|0|yes|no|y|n", .bad = "NG: UShear_Plastic_Hing: clear=%s: 1 or 0"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_UShear_Set_Plastic_Hinge, CCmd3)

namespace {

template <class F>
void for_each_column(CKT_Model& building, F f) {
    for (CKT_Floor* story : building.get_Floors().get_list())
        for (CKT_Column* column : story->get_Columns().get_list()) f(*column);
}

// An index outside the name list, such as the -1 set after a clear, gives null, which move_lowest
// takes as no story to change.
CKT_Floor* story_at(CKT_Model& building, const std::vector<CString>& names, long index) {
    if (index < 0 || index >= static_cast<long>(names.size())) return nullptr;
    return building.get_floor(names[static_cast<size_t>(index)]);
}

long index_of(const std::vector<CString>& names, const CString& name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<long>(i);
    return -1;
}

}  // namespace

void CCmd3_UShear_Set_Plastic_Hinge::take_building() {
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    mo_Story_Names.clear();
    if (!mp_Building) return;
    // A copy, so the building keeps its own range until CBS writes this one back.
    mo_Ctl.copy(mp_Building->UShear_get_ctl());
    ml_Previous_Start = mo_Ctl.ml_Floor_Start;
    ml_Previous_End = mo_Ctl.ml_Floor_End;
    mp_Building->get_floor_names(mo_Story_Names);
    recount();
}

void CCmd3_UShear_Set_Plastic_Hinge::recount() {
    ml_Hinges = 0;
    if (mp_Building)
        for_each_column(*mp_Building, [this](CKT_Column& c) {
            if (c.get_endi_UShear_Plastic_Hinge()) ++ml_Hinges;
        });
    // Counts the flips neither undone nor committed, so it falls with UNDO and is 0 again after
    // CBS; a column flipped twice counts 2.
    ml_Changed = static_cast<long>(mo_Undo_Members.size());
    dlg_updateControl_Item(&ml_Hinges);
    dlg_updateControl_Item(&ml_Changed);
}

// A flip is its own inverse, so the list needs only the member and not its old flag, and a column
// listed twice still comes back right.
void CCmd3_UShear_Set_Plastic_Hinge::toggle(CKT_Member_Line* member) {
    member->set_endi_UShear_Plastic_Hinge(!member->get_endi_UShear_Plastic_Hinge());
    mo_Undo_Members.push_back(member);
}

// The stacks take the range before the edit, then ml_Previous_* moves on to the present one. Call
// it after move_lowest, which still needs the old ml_Previous_End. A range of 0 to 4 changed to 0
// to 5 with 6 flips stores 0, 4 and 6.
void CCmd3_UShear_Set_Plastic_Hinge::push_step(long count) {
    mo_Undo_Starts.push_back(ml_Previous_Start);
    mo_Undo_Ends.push_back(ml_Previous_End);
    mo_Undo_Counts.push_back(count);
    ml_Previous_Start = mo_Ctl.ml_Floor_Start;
    ml_Previous_End = mo_Ctl.ml_Floor_End;
    set_model_changed(1);
}

// Flips only the hinged columns of the old story and the unhinged ones of the new, so the result
// counts real changes: 3 hinged columns on the old story, and 4 on the new with 1 hinged already,
// give 3 + 3 = 6. Hinges on other stories stay.
long CCmd3_UShear_Set_Plastic_Hinge::move_lowest() {
    if (!mp_Building || mo_Ctl.ml_Floor_End == ml_Previous_End) return 0;
    long changed = 0;
    if (CKT_Floor* before = story_at(*mp_Building, mo_Story_Names, ml_Previous_End))
        for (CKT_Column* c : before->get_Columns().get_list())
            if (c->get_endi_UShear_Plastic_Hinge()) toggle(c), ++changed;
    if (CKT_Floor* now = story_at(*mp_Building, mo_Story_Names, mo_Ctl.ml_Floor_End))
        for (CKT_Column* c : now->get_Columns().get_list())
            if (!c->get_endi_UShear_Plastic_Hinge()) toggle(c), ++changed;
    return changed;
}

long CCmd3_UShear_Set_Plastic_Hinge::clear_all() {
    long changed = 0;
    if (mp_Building)
        for_each_column(*mp_Building, [&](CKT_Column& c) {
            if (c.get_endi_UShear_Plastic_Hinge()) toggle(&c), ++changed;
        });
    return changed;
}

long CCmd3_UShear_Set_Plastic_Hinge::DoCmd() {
    take_building();
    if (!mp_Building) return 0;
    // A range never chosen: the whole building proposed, its lowest story's
    // columns hinged, as one step that 計算 takes and UNDO takes back.
    if (const long lowest = story_range::proposed_lowest(*mp_Building, mo_Ctl); lowest > 0) {
        mo_Ctl.ml_Floor_Start = 0;
        mo_Ctl.ml_Floor_End = lowest;
        push_step(move_lowest());
        recount();
    }
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_UShear_Set_Plastic_Hinge::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("看板");
    dlg_item_long("全棟塑鉸數", ml_Hinges, 0, 2147483647L, 0);
    dlg_item_long("已更動次數", ml_Changed, 0, 2147483647L, 0);
    ml_Id_Clear = dlg_item_button("全部清除", 1);
    ml_Id_Start = dlg_item_combo("最高樓層-計算其柱兩端彎矩", mo_Story_Names, mo_Ctl.ml_Floor_Start, 1);
    ml_Id_End = dlg_item_combo("最低樓層-其柱下端產生塑鉸", mo_Story_Names, mo_Ctl.ml_Floor_End, 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_UShear_Set_Plastic_Hinge::LBD(unsigned, double*) {
    // A click that hits no RC column and a missing building both end as a null column, which beeps
    // and records no step.
    CRecord* hit = mp_Building ? KTUI_pick_first(mp_Building, {RUNTIME_CLASS(CKT_Column_RC)}) : nullptr;
    auto* column = dynamic_cast<CKT_Member_Line*>(hit);
    if (!column) {
        MessageBeep(5);
        return 0;
    }
    toggle(column);
    push_step(1);
    recount();
    redraw(1);
    return KTUI_CMD_STAY;
}

long CCmd3_UShear_Set_Plastic_Hinge::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (code == kGridChoiceChanged && id == ml_Id_Start) {
        // A new highest story flips no column, so the step has a count of 0 and UNDO restores only
        // the range.
        push_step(0);
        return 0;
    }
    long changed = 0;
    if (code == kGridChoiceChanged && id == ml_Id_End)
        changed = move_lowest();
    else if (code == kGridButton && id == ml_Id_Clear)
        changed = clear_all();
    else
        return 0;
    if (changed > 0) {
        push_step(changed);
        recount();
        redraw(1);
    }
    return 0;
}

// Steps come off last first: with counts 6 and 1, the first call flips 1 member back and the next
// call the 6 before it. mo_Undo_Counts alone tells whether a step is left, since CBS leaves an
// entry in the range stacks. ml_Previous_* goes back too, or the next step would record the wrong
// range.
long CCmd3_UShear_Set_Plastic_Hinge::UNDO() {
    if (mo_Undo_Counts.empty()) return 0;
    long count = mo_Undo_Counts.back();
    mo_Undo_Counts.pop_back();
    for (; count > 0 && !mo_Undo_Members.empty(); --count) {
        CKT_Member_Line* m = mo_Undo_Members.back();
        mo_Undo_Members.pop_back();
        m->set_endi_UShear_Plastic_Hinge(!m->get_endi_UShear_Plastic_Hinge());
    }
    mo_Ctl.ml_Floor_Start = ml_Previous_Start = mo_Undo_Starts.back();
    mo_Ctl.ml_Floor_End = ml_Previous_End = mo_Undo_Ends.back();
    mo_Undo_Starts.pop_back();
    mo_Undo_Ends.pop_back();
    dlg_updateControl_Item(&mo_Ctl.ml_Floor_Start);
    dlg_updateControl_Item(&mo_Ctl.ml_Floor_End);
    return 1;
}

long CCmd3_UShear_Set_Plastic_Hinge::MBD(unsigned, double*) {
    if (!UNDO()) return 0;
    recount();
    redraw(1);
    return 1;
}

// Takes back the steps since the last CBS; the counters and the view are refreshed once, after the
// last of them.
long CCmd3_UShear_Set_Plastic_Hinge::ABORT() {
    bool any = false;
    while (UNDO()) any = true;
    if (any) {
        recount();
        redraw(1);
    }
    return 1;
}

// Emptying the stacks makes the flips final, so neither UNDO nor ABORT can go behind this point.
// The hinge flags are on the columns already, and only the range has to be copied.
long CCmd3_UShear_Set_Plastic_Hinge::CBS() {
    if (mo_Undo_Counts.empty() || !mp_Building) return 0;
    mo_Undo_Starts.clear();
    mo_Undo_Ends.clear();
    mo_Undo_Members.clear();
    mo_Undo_Counts.clear();
    CVORN_Ctl_UShear* ctl = mp_Building->UShear_get_ctl();
    ctl->ml_Floor_Start = mo_Ctl.ml_Floor_Start;
    ctl->ml_Floor_End = mo_Ctl.ml_Floor_End;
    // The committed range stays as a bottom entry without a count; later steps lie above it.
    mo_Undo_Starts.push_back(mo_Ctl.ml_Floor_Start);
    mo_Undo_Ends.push_back(mo_Ctl.ml_Floor_End);
    recount();
    return 1;
}

long CCmd3_UShear_Set_Plastic_Hinge::DBM_Counter() { return static_cast<long>(mo_Undo_Counts.size()); }

// Works in one pass without undo steps: toggle still lists its columns, but here only their number
// is used, for the summary and the changed flag.
long CCmd3_UShear_Set_Plastic_Hinge::DoCmd_by_args(char* args) {
    take_building();
    auto refuse = [](const CString& why) {
        CKTUI_Manager::get()->report_error("NG: UShear_Plastic_Hing: " + why);
        return KTUI_CMD_FAILED;
    };
    if (!mp_Building || mo_Story_Names.empty()) return refuse("no stories");
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        CKTUI_Manager::get()->report_error(a.error());
        return KTUI_CMD_FAILED;
    }
    long highest = mo_Ctl.ml_Floor_Start, lowest = mo_Ctl.ml_Floor_End;
    // A range never chosen: the whole building proposed, as the dialog does.
    bool proposed = false;
    // Typing either story turns the proposal off, and the one not typed keeps its stored index.
    if (const long whole = story_range::proposed_lowest(*mp_Building, mo_Ctl);
        whole > 0 && !a.has("highest") && !a.has("lowest")) {
        highest = 0;
        lowest = whole;
        proposed = true;
    }
    for (const char* key : {"highest", "lowest"}) {
        if (!a.has(key)) continue;
        const CString value = a.text(key);
        const long index = index_of(mo_Story_Names, value);
        if (index < 0) return refuse(key + CString("=") + value + ": no such story");
        (CString(key) == "highest" ? highest : lowest) = index;
    }
    const CString clear_typed = a.text("clear");
    const bool clear = clear_typed == "1" || clear_typed.CompareNoCase("yes") == 0 || clear_typed.CompareNoCase("y") == 0;
    std::vector<CKT_Column*> toggles;
    if (a.has("toggle")) {
        std::vector<CString> items;
        string_2_tokens(a.text("toggle"), items, ",");
        for (CString item : items) {
            std::vector<CString> parts;
            string_2_tokens(item, parts, " \t");
            // Blanks part the story from the column, so a name that holds a blank cannot be given
            // here.
            if (parts.size() != 2) return refuse("toggle=" + item + ": write <story> <column>");
            CKT_Floor* story = mp_Building->get_floor(parts[0]);
            if (!story || index_of(mo_Story_Names, parts[0]) < 0) return refuse("toggle=" + item + ": no such story");
            CKT_Column* column = story->get_column(parts[1]);
            if (!column) return refuse("toggle=" + item + ": no such column in " + parts[0]);
            toggles.push_back(column);
        }
    }
    // Compared after the stored values have filled in, so one typed story can clash with a stored
    // one: a stored highest index of 3 refuses a typed lowest story at index 2.
    if (highest > lowest)
        return refuse("the highest story " + mo_Story_Names[static_cast<size_t>(highest)] + " lies below the lowest " +
                      mo_Story_Names[static_cast<size_t>(lowest)]);

    // Clearing has to come first, or it would wipe the hinges that the lowest story and the
    // toggles set below.
    if (clear) {
        clear_all();
        // Clearing leaves no hinge to move from the previous lowest story.
        ml_Previous_End = -1;
    }
    // move_lowest reads its target from mo_Ctl, so this must be set before the call.
    mo_Ctl.ml_Floor_End = lowest;
    if (a.has("lowest") || proposed) {
        if (lowest != ml_Previous_End) {
            move_lowest();
        } else if (CKT_Floor* story = story_at(*mp_Building, mo_Story_Names, lowest)) {
            // The same lowest story again: its columns all hinge.
            for (CKT_Column* c : story->get_Columns().get_list())
                if (!c->get_endi_UShear_Plastic_Hinge()) toggle(c);
        }
    }
    // Toggles act on the flags as the steps above left them: a column of the newly hinged lowest
    // story loses its hinge again, and one named twice ends unchanged yet counts 2.
    for (CKT_Column* column : toggles) toggle(column);
    mo_Ctl.ml_Floor_Start = highest;
    CVORN_Ctl_UShear* ctl = mp_Building->UShear_get_ctl();
    ctl->ml_Floor_Start = highest;
    ctl->ml_Floor_End = lowest;
    if (!mo_Undo_Members.empty() || a.has("highest") || a.has("lowest") || proposed) set_model_changed(1);
    recount();
    CString summary;
    summary.Format("UShear_Plastic_Hing: %s to %s; 全棟塑鉸數 %ld, 已更動 %ld\n",
                   mo_Story_Names[static_cast<size_t>(highest)].GetString(),
                   mo_Story_Names[static_cast<size_t>(lowest)].GetString(), ml_Hinges,
                   static_cast<long>(mo_Undo_Members.size()));
    CKTUI_Manager::get()->KTUI_output_strings(summary);
    return KTUI_CMD_FINISHED;
}
