/*
 * Makes continuous-beam rebar drawings from beam names that are typed or picked, one per chosen
 * floor group. DoCmd copies the floor groups, makes sure a sheet exists and opens the dialog;
 * typed names and picks then both end in the names text, which apply_names turns into the list of
 * highlighted beams. CBS builds its chain from that same list, so highlighting is a step of the
 * drawing and not only display. The per-group arrays share one index and are sized in DoCmd, which
 * therefore has to run before the other handlers.
 */
#include "CCmd3_DrawBeams_Create.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>

#include "CAttribute.h"
#include "CCmd3_TALM_Floor_BeamRC_Export_Compute_Details.h"
#include "CHit.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "drawn_bars_kept.h"
#include "CKT_Floor.h"
#include "CKT_Group_Beam.h"
#include "CKT_Joint.h"
#include "CKT_Model.h"
#include "CKT_Structure_DisplayOption.h"
#include "DialogDriver.h"
#include "KTUI_views.h"
#include "MessageService.h"
#include "dialog_codes.h"
#include "floor_groups.h"
#include "record_rules_guard.h"

IMPLEMENT_DYNCREATE(CCmd3_DrawBeams_Create, CCmd3)

namespace {

// The largest turn between two beams of a chain (the included angle is at
// least 135 degrees).
constexpr double kLargest_Turn = 0.785398163;

// The front story stands for its whole group. An empty group gives null, so callers test the
// result.
CKT_Floor* first_floor(const CVORN_FloorGroup& g) { return g.get_floors().empty() ? nullptr : g.get_floors().front(); }

// A refusal: the box, and the run (a script's statement) fails.
void refuse(const char* text) {
    AfxMessageBox(text, MB_OK);
    CKTUI_Manager::get()->report_error(text);
    vorn::DialogDriver::refuse_statement(text);
}

// Runs from end i to end j with the beam's length kept. A beam lacking either end gives the zero
// vector, which spares the caller a null check.
MKT_Vector3d direction(CKT_Beam* beam) {
    if (!beam->get_endi() || !beam->get_endj()) return MKT_Vector3d(0, 0, 0);
    MKT_Vector3d d = beam->get_endj()->get_point();
    d -= beam->get_endi()->get_point();
    return d;
}

}  // namespace

// The cast gives null when the database is not a model; DoCmd then stops with a message and the
// other methods test the pointer.
CCmd3_DrawBeams_Create::CCmd3_DrawBeams_Create() { mp_Building = dynamic_cast<CKT_Model*>(get_database()); }

// However the command ends, the named beams get their own look back (and
// so never go into a saved file blue and unpickable).
CCmd3_DrawBeams_Create::~CCmd3_DrawBeams_Create() { restore_highlight(); }

// The looks go back before the redraw, so the redraw already shows the beams in their own colours.
long CCmd3_DrawBeams_Create::ABORT() {
    restore_highlight();
    redraw(1);
    return 1;
}

// The order of the result matters: it becomes the order of the chain. "B1, B2,,B1" gives B1, B2:
// the blank after the first comma and the doubled comma meet an empty word, and the second B1 is
// found in the list already.
std::vector<CString> CCmd3_DrawBeams_Create::parse_names(const CString& text) {
    std::vector<CString> out;
    std::string word;
    const std::string s = text.str();
    auto take = [&] {
        if (!word.empty()) {
            const CString name(word.c_str());
            if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
        }
        word.clear();
    };
    for (char c : s) {
        if (c == ',' || c == ' ' || c == '\t')
            take();
        else
            word += c;
    }
    // The last word has no separator behind it, so without this call "B1,B2" would lose B2.
    take();
    return out;
}

// The lowest checked index wins. If that group has no story the result is null; later checked
// groups are not tried.
CKT_Floor* CCmd3_DrawBeams_Create::working_floor() const {
    for (size_t i = 0; i < mo_FloorGroups.size(); ++i)
        if (mo_Group_Checked[i]) return first_floor(mo_FloorGroups[i]);
    return nullptr;
}

void CCmd3_DrawBeams_Create::restore_highlight() {
    for (lit& l : mo_Lit) {
        // The serial is looked up before the beam pointer is followed, because the beam may have
        // been deleted while it was highlighted. Only a beam still live under its serial gets its
        // look back.
        if (CRecord::find_live(l.serial) == l.beam && l.beam->get_attribute()) {
            l.beam->get_attribute()->copy(*l.own);
            l.beam->set_mmHitable(l.hitable);
        }
        // The saved look is this command's own duplicate, so it is freed whether or not the beam
        // still exists.
        delete l.own;
    }
    // With the list empty a second call does nothing, which lets ABORT, CBS and the destructor
    // each call this without regard to the others.
    mo_Lit.clear();
}

// Rebuilds the highlighted list from the names text. Old highlights must go first: otherwise the
// duplicate taken below would save the blue look as the beam's own, and it could never be put
// back.
void CCmd3_DrawBeams_Create::apply_names() {
    restore_highlight();
    CKT_Floor* floor = working_floor();
    if (!floor) return;
    CString missing, unnumbered;
    for (const CString& name : parse_names(mo_Names)) {
        CKT_Beam* beam = floor->get_beam(name);
        if (!beam) {
            missing += name + " ";
            continue;
        }
        // A beam without a group is found but not numbered; it is reported and stays out of the
        // list, so it cannot enter the chain either.
        if (!beam->get_mpGroup()) {
            unnumbered += name + " ";
            continue;
        }
        // A beam that is not an RC beam, or has no attribute to colour, is left out without a
        // message.
        if (!dynamic_cast<CKT_Beam_RC*>(beam) || !beam->get_attribute()) continue;
        // The look and the pick flag are saved before the two lines below change them. Entries are
        // added in name order, which CBS relies on.
        mo_Lit.push_back({beam, beam->get_serial(), beam->get_attribute()->duplicate(), beam->get_mmHitable()});
        beam->get_attribute()->set_color(0, 0, 1);
        // This flag is also what LBD reads to tell that a beam is already named.
        beam->set_mmHitable(0);
    }
    if (missing.IsEmpty() && unnumbered.IsEmpty()) return;
    CString text, line;
    text.Format("[ %s ]\n", floor->get_name().GetString());
    if (!missing.IsEmpty()) {
        line.Format("     查無此梁 < %s >\n", missing.GetString());
        text += line;
    }
    if (!unnumbered.IsEmpty()) {
        line.Format("     尚未編號 < %s >\n", unnumbered.GetString());
        text += line;
    }
    AfxMessageBox(text.GetString(), MB_OK);
}

// Leaves only the working story visible among the stories of the groups. With no group checked
// there is no working story and all of them are hidden; stories outside the groups are not
// touched.
void CCmd3_DrawBeams_Create::show_floors() {
    if (!mp_Building) return;
    CKT_Floor* shown = working_floor();
    bool changed = false;
    for (const CVORN_FloorGroup& g : mo_FloorGroups)
        for (CKT_Floor* f : g.get_floors()) {
            const int want = f == shown ? 1 : 0;
            // Visibility is reduced to 0 or 1 before comparing, so any nonzero value counts as
            // visible. Stories already in the wanted state are skipped, and with no change there
            // is no redraw.
            if (f && (f->get_mmVisible() ? 1 : 0) != want) {
                f->set_visible(want, 1);
                changed = true;
            }
        }
    if (changed) call_UIM_CMD("redraw 1 all");
}

// 全選 and 反相 would check several groups at once, which 單樓作業 does not allow, so they are disabled
// while it is set.
void CCmd3_DrawBeams_Create::set_pair_state() {
    if (get_dlg_type() != 2) return;
    dlg_enableControl_Item(ml_Id_All, mb_Single_Floor ? 0 : 1);
    dlg_enableControl_Item(ml_Id_Invert, mb_Single_Floor ? 0 : 1);
}

// The sheet number indexes the controller's current list of sheets, the order in which the names
// were filled. Out of range, the starting point stays as it was.
void CCmd3_DrawBeams_Create::take_sheet_start() {
    CKT_DrawCtl_Beam* control = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr;
    std::vector<CKT_DrawSheet_Beam*> sheets;
    if (control) control->get_DrawSheets_Beam(sheets);
    if (ml_Sheet >= 0 && ml_Sheet < static_cast<long>(sheets.size())) sheets[ml_Sheet]->get_new_starting_point(mo_Start);
}

long CCmd3_DrawBeams_Create::DoCmd() {
    if (!mp_Building || mp_Building->is_empty()) {
        AfxMessageBox("無樓層資料", MB_OK);
        return KTUI_CMD_FINISHED;
    }
    std::vector<CVORN_FloorGroup>* groups = floorgroup_get(*mp_Building, RUNTIME_CLASS(CKT_Beam));
    if (groups && groups->empty()) floorgroup_update(*mp_Building, RUNTIME_CLASS(CKT_Beam));
    // Read through the same pointer after the update, so groups the update has just put there are
    // included. From here on the command works on its own copy.
    if (groups) mo_FloorGroups = *groups;
    if (mo_FloorGroups.empty()) {
        AfxMessageBox("無樓群資料", MB_OK);
        return KTUI_CMD_FINISHED;
    }
    mo_Group_Checked.assign(mo_FloorGroups.size(), 0);
    mo_Group_Id.assign(mo_FloorGroups.size(), -1);
    mo_Group_Count.clear();
    for (const CVORN_FloorGroup& g : mo_FloorGroups) {
        long count = 0, designed = 0;
        // Only the first of the two counts is kept. 全選 and 反相 later pass over the groups where it
        // is 0.
        if (CKT_Floor* f = first_floor(g)) count_designed_Beam_RC(f, count, designed);
        mo_Group_Count.push_back(count);
    }
    if (mb_Single_Floor) {
        long i = get_FloorGroup_visible(*mp_Building, RUNTIME_CLASS(CKT_Beam), 1);
        // A result outside the list falls back to group 0, which exists because an empty list has
        // already ended the command. Single-floor work thus starts with exactly one group checked.
        if (i < 0 || i >= static_cast<long>(mo_FloorGroups.size())) i = 0;
        mo_Group_Checked[i] = 1;
    }
    show_floors();
    CKT_DrawCtl_Beam* control = mp_Building->get_DrawCtl_Beam();
    if (!control) return KTUI_CMD_FINISHED;
    std::vector<CKT_DrawSheet_Beam*> sheets;
    control->get_DrawSheets_Beam(sheets);
    // At least one sheet is needed for the dialog to offer and for CBS to draw on, so a first one
    // is made here.
    if (sheets.empty()) {
        auto* sheet = new CKT_DrawSheet_Beam;
        sheet->set_name("Sheet-1");
        control->add_record(sheet);
        sheet->update();
        redraw_all_views(1);
        // The list is read again to take in the new sheet; otherwise it would still be empty and
        // the chosen sheet below would become -1.
        control->get_DrawSheets_Beam(sheets);
    }
    mo_Sheet_Names.clear();
    for (CKT_DrawSheet_Beam* s : sheets) mo_Sheet_Names.push_back(s->get_name());
    // Starts on the last sheet: with three sheets the index is 2.
    ml_Sheet = static_cast<long>(sheets.size()) - 1;
    take_sheet_start();
    ml_Display = 5;
    if (auto* options = dynamic_cast<CKT_Structure_DisplayOption*>(KTUI_active_view_options()))
        options->UI_switch_for_rebar();
    call_UIM_CMD("redraw 1 all");
    DLG();
    return KTUI_CMD_STAY;
}

// Builds the dialog anew from the members, so it can be called again whenever a list it shows has
// changed. The row ids are stored afresh, because OnGridNotify tells the rows apart by them.
long CCmd3_DrawBeams_Create::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(203, "套用", 0);
    dlg_item_Defbutton(200, "儲存", 1);
    dlg_item_Defbutton(201, "放棄", 1);
    dlg_item_Defbutton(202, "離開", 1);
    dlg_item_group("連續梁名");
    ml_Id_Names = dlg_item_text("名稱", mo_Names, 0, 1);
    ml_Id_Display = dlg_item_combo("顯示", mo_Display_Choices, ml_Display, 1);
    dlg_item_group("1. 繪圖格式");
    if (CKT_DrawCtl_Beam* control = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr)
        control->get_Parameters().edit_ui_format(this, 1, 0);
    dlg_item_group("2. 指定樓群");
    ml_Id_Single = dlg_item_checkbox("單樓作業", mb_Single_Floor, 1);
    dlg_item_buttons("全選 1/t反相 1", 0, 5, &ml_Id_All, &ml_Id_Invert, nullptr);
    // Each group's row id is kept at the group's own index, so a click is traced back to its group
    // by the position of the id.
    for (size_t i = 0; i < mo_FloorGroups.size(); ++i)
        mo_Group_Id[i] = dlg_item_checkbox(mo_FloorGroups[i].get_name(), mo_Group_Checked[i], 1);
    dlg_item_group("3. 指定圖紙");
    ml_Id_Sheet = dlg_item_combo("3.1 選擇圖紙", mo_Sheet_Names, ml_Sheet, 1);
    dlg_item_double("3.2 梁起點X", mo_Start.x, -DBL_MAX, DBL_MAX, 1);
    dlg_item_double("3.3 梁起點Y", mo_Start.y, -DBL_MAX, DBL_MAX, 1);
    ml_Id_New_Sheet = dlg_item_button("新增圖紙", 1);
    dlg_item_expand();
    dlg_display();
    // Comes after the rows are made, since it needs the ids of the two buttons.
    set_pair_state();
    return 1;
}

long CCmd3_DrawBeams_Create::OnGridNotify(unsigned long long code, long long item) {
    CKT_DrawCtl_Beam* control = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr;
    // The drawing parameters have rows in the same dialog and are asked first; what they handle
    // goes no further.
    if (control && control->get_Parameters().OnGridNotify(this, code, item)) return 0;
    const long id = dlg_getItemID(item);
    if (code == kGridButton) {
        const auto row = std::find(mo_Group_Id.begin(), mo_Group_Id.end(), id);
        if (row != mo_Group_Id.end()) {
            if (mb_Single_Floor) {
                const size_t k = static_cast<size_t>(row - mo_Group_Id.begin());
                // With 單樓作業 the check boxes act as a choice of one. The clicked group is set to 1
                // even if the click had just cleared it, so one group stays checked.
                for (size_t i = 0; i < mo_Group_Checked.size(); ++i) mo_Group_Checked[i] = i == k ? 1 : 0;
                mo_Names.Empty();
                // The highlighted beams belong to the story worked on until now, so they get their
                // look back before another story is shown.
                restore_highlight();
                set_pair_state();
                dlg_flushControl_Item(nullptr);
            }
            show_floors();
            return 0;
        }
        if (id == ml_Id_Single) {
            if (mb_Single_Floor) {
                bool first = true;
                // Keeps the first check and clears the rest: 0,1,1 becomes 0,1,0. If nothing was
                // checked, group 0 is taken, so single-floor work has a story.
                for (int& c : mo_Group_Checked)
                    if (c && first)
                        first = false;
                    else
                        c = 0;
                if (first && !mo_Group_Checked.empty()) mo_Group_Checked[0] = 1;
                dlg_flushControl_Item(nullptr);
            }
            show_floors();
            set_pair_state();
            return 0;
        }
        if (id == ml_Id_New_Sheet && control) {
            std::vector<CKT_DrawSheet_Beam*> sheets;
            control->get_DrawSheets_Beam(sheets);
            auto* sheet = new CKT_DrawSheet_Beam;
            CString name;
            // Numbered by the count before the new sheet is added: with two sheets present the new
            // one is "Sheet-3".
            name.Format("Sheet-%ld", static_cast<long>(sheets.size()) + 1);
            sheet->set_name(name);
            control->add_record(sheet);
            sheet->update();
            mo_Sheet_Names.push_back(name);
            ml_Sheet = static_cast<long>(mo_Sheet_Names.size()) - 1;
            sheet->get_new_starting_point(mo_Start);
            redraw_all_views(1);
            // The sheet combo must offer the added name, so the whole dialog is built again.
            DLG();
            return 0;
        }
    }
    if (code == kGridButtonsItem && (id == ml_Id_All || id == ml_Id_Invert)) {
        // Groups with a count of 0 keep the check they have, under both buttons.
        for (size_t i = 0; i < mo_Group_Checked.size(); ++i)
            if (mo_Group_Count[i] > 0) mo_Group_Checked[i] = id == ml_Id_All ? 1 : !mo_Group_Checked[i];
        dlg_flushControl_Item(nullptr);
        return 0;
    }
    if ((code == kGridValueChanged || code == 4) && id == ml_Id_Names) {
        if (!mo_Names.IsEmpty()) apply_names();
        set_pair_state();
        dlg_flushControl_Item(nullptr);
        redraw(1);
        return 0;
    }
    if (code == kGridChoiceChanged && id == ml_Id_Display) {
        // The format is one setting for all beams, but each beam holds its own display name, so
        // the loop below has to update them one by one.
        CKT_Beam::set_DisplayName_Format_ID(ml_Display);
        std::vector<CRecord*> beams;
        if (mp_Building) {
            record_rules_guard rules(RUNTIME_CLASS(CKT_Beam_RC), 5, 0);
            mp_Building->select_record(beams, 0);
        }
        for (CRecord* r : beams)
            if (auto* b = dynamic_cast<CKT_Beam_RC*>(r)) b->update_DisplayName();
        redraw(1);
        return 0;
    }
    if (code == kGridChoiceChanged && id == ml_Id_Sheet) {
        // Each sheet has its own next free place, so the starting point is taken again when
        // another sheet is chosen.
        take_sheet_start();
        set_pair_state();
        dlg_flushControl_Item(nullptr);
        return 0;
    }
    return 0;
}

long CCmd3_DrawBeams_Create::LBD(unsigned, double*) {
    std::vector<CHit> hits;
    CKT_Floor* floor = nullptr;
    {
        // The selection rules are shared by all records, so they are changed only within this
        // block, under the guard.
        record_rules_guard rules;
        CRecord::clear_Rule();
        CRecord::mb_IgnoreVisible = 0;
        CRecord::add_Rule(RUNTIME_CLASS(CKT_Beam_RC), 5);
        for (size_t i = 0; i < mo_FloorGroups.size() && hits.empty(); ++i) {
            CKT_Floor* f = mo_Group_Checked[i] ? first_floor(mo_FloorGroups[i]) : nullptr;
            // show_floors hides the stories other than the working one, so a checked group whose
            // story is hidden is not picked from. The loop ends at the first group that gives a
            // hit.
            if (!f || !f->get_mmVisible()) continue;
            f->pickx(hits);
            if (!hits.empty()) floor = f;
        }
    }
    if (hits.empty()) {
        AfxMessageBox("請選梁", MB_OK);
        return 0;
    }
    CString chosen, added;
    for (const CHit& hit : hits) {
        auto* beam = dynamic_cast<CKT_Beam*>(hit.mp_Record);
        if (!beam) continue;
        // The flag cleared by apply_names marks a beam already named: it goes into the message and
        // is not added again.
        if (!beam->get_mmHitable()) {
            chosen += beam->get_name();
            continue;
        }
        CKT_Beam* named = beam;
        // A piece of a union is entered under the union's name, so the pieces of one union give
        // one name in the chain.
        if (CKT_Beam_RC_Union* u = beam->inq_my_union()) named = u;
        // The blank and the comma keep the name apart from its neighbours: "B1" plus " B2," splits
        // into B1 and B2.
        added += " " + named->get_name() + ",";
    }
    if (!chosen.IsEmpty()) {
        CString text;
        text.Format("< %s > 梁已選中 < %s >", floor ? floor->get_name().GetString() : "", chosen.GetString());
        AfxMessageBox(text.GetString(), MB_OK);
    }
    if (!added.IsEmpty()) {
        // Picks go to the end of the text, so the order of picking is the order of the chain.
        mo_Names += added;
        apply_names();
        if (get_dlg_type() == 2) dlg_updateControl_Item(&mo_Names);
        redraw(1);
    }
    return KTUI_CMD_STAY;
}

// With nothing highlighted it returns 0 and leaves the names text as it is.
long CCmd3_DrawBeams_Create::MBD(unsigned, double*) {
    if (mo_Lit.empty()) return 0;
    restore_highlight();
    mo_Names.Empty();
    set_pair_state();
    if (get_dlg_type() == 2) dlg_updateControl_Item(&mo_Names);
    redraw(1);
    return 1;
}

long CCmd3_DrawBeams_Create::CBS() {
    const std::vector<CString> names = parse_names(mo_Names);
    if (!mp_Building) return 0;
    // Nothing named draws nothing: said, not passed over (choosing a floor
    // group with 單樓作業 set empties the names).
    if (names.empty()) {
        refuse("NG: 未指定梁名 (名稱), 未新增連續梁 (單樓作業時選擇樓群會清除名稱)");
        return 0;
    }
    CKT_DrawCtl_Beam* control = mp_Building->get_DrawCtl_Beam();
    std::vector<CKT_DrawSheet_Beam*> sheets;
    if (control) control->get_DrawSheets_Beam(sheets);
    // Without a controller the list of sheets is empty and this test refuses too, so the
    // controller can be used below without another check.
    if (ml_Sheet < 0 || ml_Sheet >= static_cast<long>(sheets.size())) {
        refuse("NG: no data");
        return 0;
    }
    std::vector<size_t> drawable;
    std::vector<CKT_Beam_RC*> changed_beams;
    std::vector<CKT_Group_Beam*> changed_groups;
    for (size_t i = 0; i < mo_FloorGroups.size(); ++i) {
        CKT_Floor* f = mo_Group_Checked[i] ? first_floor(mo_FloorGroups[i]) : nullptr;
        if (!f) continue;
        bool found = false;
        for (const CString& name : names) {
            CKT_Beam* beam = f->get_beam(name);
            // Stops at the first name the story lacks. For B1,B2,B3 on a story without B2 the
            // group still counts as drawable through B1, but B3 is not looked at; a story without
            // B1 is not drawn.
            if (!beam) break;
            found = true;
            // A numbered beam is represented by its group, listed once however many beams share
            // it; a beam without a group is listed itself.
            if (auto* g = dynamic_cast<CKT_Group_Beam*>(beam->get_mpGroup())) {
                if (std::find(changed_groups.begin(), changed_groups.end(), g) == changed_groups.end())
                    changed_groups.push_back(g);
            } else if (auto* rc = dynamic_cast<CKT_Beam_RC*>(beam)) {
                changed_beams.push_back(rc);
            }
        }
        if (found) drawable.push_back(i);
    }
    // Run again so that the list matches the names text as it is now. Names not found are reported
    // here and drop out of the chain.
    apply_names();
    // The chain: the highlighted beams in name order.
    std::vector<CKT_Beam*> chain;
    std::vector<CString> chain_names;
    for (const lit& l : mo_Lit) {
        chain.push_back(l.beam);
        chain_names.push_back(l.beam->get_name());
    }
    if (chain.empty()) {
        refuse("NG: no data");
        return 0;
    }
    // Each beam is checked against the next one, so a single beam passes unchecked. Nothing has
    // been drawn yet, so a return from this loop leaves the sheets unchanged.
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        if (!chain[i]->is_connected(chain[i + 1], 0)) {
            refuse("NG: 梁跨不連續");
            return 0;
        }
        double angle = 0;
        // The angle is turn, not included angle: beams in line turn 0, while a square corner turns
        // 90 degrees and asks. Answering no draws nothing and keeps the names and the highlight.
        if (direction(chain[i]).ccw_angle_between(direction(chain[i + 1]), MKT_Vector3d(0, 0, 1), angle) &&
            std::fabs(angle) > kLargest_Turn &&
            AfxMessageBox("NG: 連續樑夾角小於135度，是否確定要新增?", MB_YESNO) != IDYES)
            return 0;
    }
    // The drawings there keep their bars (drawn_bars_kept.h).
    Drawn_Bars_Kept kept(*control);
    // The controller is given the addresses of two local lists, so they must be taken away again
    // before this method returns.
    control->set_changed_members(&changed_beams, &changed_groups);
    CKT_DrawSheet_Beam* sheet = sheets[ml_Sheet];
    for (size_t i : drawable) {
        const CVORN_FloorGroup& g = mo_FloorGroups[i];
        auto* drawing = new CKT_DrawBeams;
        sheet->add_record(drawing);
        drawing->init_data(mo_Start.x, mo_Start.y, first_floor(g), static_cast<long>(g.get_floors().size()),
                           chain_names);
        // Must follow init_data: the point moves on past the drawing just made, and the next group
        // is drawn from there.
        sheet->get_new_starting_point(mo_Start);
    }
    control->set_changed_members(nullptr, nullptr);
    kept.put_back(*control);
    restore_highlight();
    if (get_dlg_type() == 2) {
        dlg_updateControl_Item(&mo_Start.x);
        dlg_updateControl_Item(&mo_Start.y);
    }
    control->relate_DrawSpan_2_BeamRC();
    // What was drawn is shown.
    if (!drawable.empty()) control->show_drawings();
    redraw(1);
    // The names are used up by the drawing, so a second 儲存 is refused until beams are named again.
    mo_Names.Empty();
    if (get_dlg_type() == 2) dlg_updateControl_Item(&mo_Names);
    set_pair_state();
    return 1;
}
