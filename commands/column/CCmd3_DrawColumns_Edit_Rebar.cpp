/*
 * Runs an interactive editor for the steel and section of one drawn column at a time. A pick, a
 * selection or a list choice leads to make_current, which sets the drawing and bundle being edited
 * and refills the place lists, the dialog and the view. An edited row comes back through
 * OnGridNotify, has its text parsed, and is applied inside change(), which keeps a backup as one
 * undo step. The tie recompute backs up a whole group of drawings as one step before it starts.
 * UNDO and ABORT copy backups back into the drawings, while CBS and the destructor drop them, so
 * the edits stay.
 */
#include "CCmd3_DrawColumns_Edit_Rebar.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "CFileDialog.h"
#include "CHit.h"
#include "CKTUI_Manager.h"
#include "CKT_Circle.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawColumns_CIRC.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_Model.h"
#include "CVORN_DesignCtl_Column_RC.h"
#include "CVORN_HighlightCtl.h"
#include "CVORN_RebarTableCtl.h"
#include "KTUI_profile.h"
#include "KTUI_selection.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "dialog_codes.h"
#include "drawn_column_rebar_rows.h"
#include "model_folder.h"
#include "model_of.h"
#include "record_rules_guard.h"
#include "typed_args.h"

IMPLEMENT_DYNCREATE(CCmd3_DrawColumns_Edit_Rebar, CCmd3)

namespace {

const char* const kSection = "CCmd3_DrawColumns_Edit_Rebar";
// The view-adjust list and the view mode of each entry.
const char* const kViewNames[] = {"No", "Cen-Window", "Fit-Window"};
// Runs parallel to kViewNames and is indexed by ml_Which_ViewMethod, so entry 1, "Cen-Window",
// sends mode 3. A new view needs an entry in both arrays and wider bounds in profile_io and
// adjust_view.
const long kViewModes[] = {2, 3, 4};
constexpr unsigned kKeyF2 = 0x71, kKeyF9 = 0x78;

std::vector<CString> list_of(std::initializer_list<const char*> items) {
    std::vector<CString> out;
    for (const char* s : items) out.emplace_back(s);
    return out;
}

// Gives "?" for a drawing that hangs under no sheet, so the report lines of recompute_ties can be
// formatted for such a drawing too.
CString sheet_name(const CKT_DrawColumns* drawing) {
    const CKT_DrawSheet_Column* sheet = drawn_columns::sheet_of(drawing);
    return sheet ? sheet->get_name() : CString("?");
}

}  // namespace

CCmd3_DrawColumns_Edit_Rebar::CCmd3_DrawColumns_Edit_Rebar() {
    mp_Building = model_of_database(get_database());
    mp_Control = mp_Building ? mp_Building->get_DrawCtl_Column() : nullptr;
    if (mp_Building) mo_Folder = model_folder(*mp_Building);
    // The tie rule lives in the shared design controller, not in this command. Its value at the
    // start is kept so that on_choice_changed can put it back when a choice is denied.
    ml_Saved_Tie_Rule = CVORN_DesignCtl_Column_RC::get()->ml_Tie_Principle;
    ml_Tie_Rule = ml_Saved_Tie_Rule;
    profile_io(0);
}

CCmd3_DrawColumns_Edit_Rebar::~CCmd3_DrawColumns_Edit_Rebar() {
    // Leaving keeps the changes.
    commit_all();
    // make_current put this drawing's members on the highlight list. They are taken off here
    // because the highlight controller outlives the command.
    if (mp_Current) {
        std::vector<CKT_Member_Line*> members;
        mp_Current->get_members(members);
        CVORN_HighlightCtl::get()->removeA(std::vector<CRecord*>(members.begin(), members.end()));
    }
    profile_io(1);
}

// With io 0 the settings are read, otherwise they are written. Both directions walk the same three
// tables, so a key cannot be read under one name and saved under another. A new setting needs one
// table row and, if it is an index, a range check below.
void CCmd3_DrawColumns_Edit_Rebar::profile_io(long io) {
    struct Long_Key {
        const char* key;
        long* value;
        const char* def;
    };
    struct Int_Key {
        const char* key;
        int* value;
        const char* def;
    };
    struct Double_Key {
        const char* key;
        double* value;
        const char* def;
    };
    const Long_Key longs[] = {{"ml_Which_ViewMethod", &ml_Which_ViewMethod, "0"},
                              {"ml_Export_Range_ID", &ml_Export_Range_ID, "0"},
                              {"ml_Export_Format_ID", &ml_Export_Format_ID, "0"},
                              {"ml_Import_Option_ID", &ml_Import_Option_ID, "0"},
                              {"ml_MatchingMethod", &ml_MatchingMethod, "0"},
                              {"m_CurrentType", &ml_CurrentType, "0"}};
    const Int_Key ints[] = {{"mb_Export_Comment", &mb_Export_Comment, "1"},
                            {"EditItem.m_Dimension", &mb_Item_Dimension, "0"},
                            {"EditItem.m_Stirrup_Confined_Length", &mb_Item_Confined_Length, "0"},
                            {"EditItem.m_Main", &mb_Item_Main, "1"},
                            {"EditItem.m_Link", &mb_Item_Link, "1"},
                            {"EditItem.m_TieNum", &mb_Item_TieNum, "1"},
                            {"mb_Make_BC_Equal_Confined", &mb_Make_BC_Equal_Confined, "1"},
                            {"mb_Make_Middle_Legal", &mb_Make_Middle_Legal, "1"},
                            {"mb_Make_Middle_Maximum", &mb_Make_Middle_Maximum, "1"}};
    const Double_Key doubles[] = {{"md_Tol_RebarArea", &md_Tol_RebarArea, "0.001"},
                                  {"md_Tol_Point", &md_Tol_Point, "1.0"}};
    if (io == 0) {
        for (const Long_Key& k : longs) {
            long v = 0;
            // The value is scanned into a local and stored only when one field was converted. Text
            // that does not parse leaves the member as it was.
            if (ini_read(kSection, k.key, k.def, nullptr, "%ld", &v) == 1) *k.value = v;
        }
        for (const Int_Key& k : ints) {
            long v = 0;
            // Flags become exactly 0 or 1, so a stored 5 is read as 1.
            if (ini_read(kSection, k.key, k.def, nullptr, "%ld", &v) == 1) *k.value = v ? 1 : 0;
        }
        for (const Double_Key& k : doubles) {
            double v = 0;
            // NaN has to be stopped here: both comparisons inside std::clamp are false for it, so
            // it would pass the limits below unchanged.
            if (ini_read(kSection, k.key, k.def, nullptr, "%lf", &v) == 1 && std::isfinite(v)) *k.value = v;
        }
        // Settings out of their lists take the first entry.
        if (ml_Which_ViewMethod < 0 || ml_Which_ViewMethod > 2) ml_Which_ViewMethod = 0;
        // The upper bounds follow the lists that DLG builds: four export ranges, three formats,
        // three import options and two matching methods. When a list grows, its bound must grow
        // too, or the new choice falls back to 0 at the next start.
        if (ml_Export_Range_ID < 0 || ml_Export_Range_ID > 3) ml_Export_Range_ID = 0;
        if (ml_Export_Format_ID < 0 || ml_Export_Format_ID > 2) ml_Export_Format_ID = 0;
        if (ml_Import_Option_ID < 0 || ml_Import_Option_ID > 2) ml_Import_Option_ID = 0;
        if (ml_MatchingMethod < 0 || ml_MatchingMethod > 1) ml_MatchingMethod = 0;
        if (ml_CurrentType < 0 || ml_CurrentType > 2) ml_CurrentType = 0;
        // These are the same limits as on the two length rows in DLG, so the dialog starts with
        // values its own rows accept.
        md_Tol_RebarArea = std::clamp(md_Tol_RebarArea, 0.0, 0.5);
        md_Tol_Point = std::clamp(md_Tol_Point, 0.0, 100.0);
        return;
    }
    for (const Long_Key& k : longs) ini_write(kSection, k.key, nullptr, "%ld", *k.value);
    // The flags are int but the format is %ld, so each one is widened before it goes through the
    // variable arguments.
    for (const Int_Key& k : ints) ini_write(kSection, k.key, nullptr, "%ld", static_cast<long>(*k.value));
    for (const Double_Key& k : doubles) ini_write(kSection, k.key, nullptr, "%.6lf", *k.value);
}

// ---- start -------------------------------------------------------------------------------------

long CCmd3_DrawColumns_Edit_Rebar::DoCmd() {
    // A selection (the program's, talm's select) stands for the argument.
    for (const KTUI_selected& s : KTUI_selection())
        if (CRecord* r = CRecord::find_live(s.serial); r && r == s.object) {
            // A selected object is taken only if the live record with its serial is the very same
            // pointer. A selection entry whose record is gone or has been replaced is skipped.
            mo_Messenger.mo_Objects.push_back(r);
        }
    if (!mo_Messenger.mo_Objects.empty()) return DoCmd_by_args(nullptr);
    const std::vector<CKT_DrawColumns*> all = drawn_columns::under(mp_Control);
    if (all.empty()) {
        drawn_columns::refuse("尚無柱配筋資料");
        return KTUI_CMD_NOTHING;
    }
    CBundlePos at;
    all.front()->inq_any_bundle(0, at);
    // No DLG call is needed here: make_current calls refresh_dialog, which builds the dialog when
    // none is displayed.
    make_current(all.front(), at);
    return KTUI_CMD_STAY;
}

// The argument string is ignored and the records come from the messenger's object list. Objects
// that are not records are passed over, and of several records only the first is used.
long CCmd3_DrawColumns_Edit_Rebar::DoCmd_by_args(char*) {
    std::vector<CRecord*> records;
    for (CObject* o : mo_Messenger.mo_Objects)
        if (auto* r = dynamic_cast<CRecord*>(o)) records.push_back(r);
    if (records.empty()) {
        // With no record and an empty text the command starts like a plain call, provided there is
        // a drawing to start on. A text without a record is refused.
        if (mo_Messenger.mo_Text.IsEmpty() && drawn_columns::under(mp_Control).size()) return DoCmd();
        drawn_columns::refuse("NG: select ?");
        return KTUI_CMD_NOTHING;
    }
    if (!select_record(records.front())) {
        drawn_columns::refuse("NG: select ?", "無柱配筋圖");
        return KTUI_CMD_NOTHING;
    }
    // select_record returns 1 without touching the dialog when the pick leads to the bundle
    // already chosen, so the dialog is checked here once more.
    if (!dlg_is_displayed()) DLG();
    return KTUI_CMD_STAY;
}

// ---- selection ---------------------------------------------------------------------------------

int CCmd3_DrawColumns_Edit_Rebar::nearest_bundle(CBundlePos& out) const {
    // The result is emptied first, so a caller that gets 0 never sees a bundle of an earlier
    // search. Callers answer a 0 with any bundle of the drawing or by keeping the present one.
    out.reset();
    if (!mp_Current) return 0;
    // The view ray through the cursor: the bundle whose centre the view
    // shows nearest the cursor (the eye's direction is the view's own).
    record_pick_tester* tester = get_pick_tester();
    if (!tester) return 0;
    std::vector<CBundlePos> all;
    mp_Current->create_all_bundles(1, all);
    double best = DBL_MAX;
    for (const CBundlePos& at : all) {
        double pixels = 0, depth = 0;
        // A bundle for which the view gives no cursor distance does not take part. Of two equally
        // near bundles the first wins, because the comparison below is strict.
        if (!tester->cursor_distance(at.mo_Point, pixels, depth)) continue;
        if (pixels < best) best = pixels, out = at;
    }
    return best < DBL_MAX ? 1 : 0;
}

// Finds the drawing that stands for a record: the record itself, else the plot of a member line or
// the controller's search for it, else the nearest drawing among its fathers. Returns 0 only when
// none is found. A pick that changes nothing beeps but still returns 1, because the record did
// lead to a drawing.
int CCmd3_DrawColumns_Edit_Rebar::select_record(CRecord* record) {
    CKT_DrawColumns* drawing = dynamic_cast<CKT_DrawColumns*>(record);
    if (!drawing)
        if (auto* member = dynamic_cast<CKT_Member_Line*>(record)) {
            drawing = member->get_plot();
            if (!drawing && mp_Control) drawing = mp_Control->search_DrawColumns(member);
        }
    if (!drawing && record)
        for (CRecord* r = record->get_father(); r && !drawing; r = r->get_father())
            drawing = dynamic_cast<CKT_DrawColumns*>(r);
    if (!drawing) {
        MessageBeep(MB_ICONWARNING);
        return 0;
    }
    if (drawing != mp_Current) {
        // nearest_bundle measures the bundles of mp_Current, so the new drawing has to be in place
        // before the call. Otherwise the cursor would be compared with the previous drawing's
        // bundles.
        mp_Current = drawing;
        CBundlePos at;
        if (!nearest_bundle(at)) drawing->inq_any_bundle(0, at);
        mp_Current = nullptr;
        make_current(drawing, at);
        return 1;
    }
    CBundlePos at;
    // Within the same drawing a pick only moves the bundle. Picking the chosen kind 3 bundle again
    // has nothing to do and beeps.
    if (!nearest_bundle(at) || (at.is_equal(mo_Bundle) && mo_Bundle.ml_Kind == 3)) {
        MessageBeep(MB_ICONWARNING);
        return 1;
    }
    mo_Bundle = at;
    refresh_dialog();
    return 1;
}

// Makes a drawing and one of its bundles the target of the edits. Null is allowed and means that
// nothing is being edited: the bundle is reset and the dialog is rebuilt without the steel groups.
void CCmd3_DrawColumns_Edit_Rebar::make_current(CKT_DrawColumns* drawing, const CBundlePos& at) {
    CVORN_HighlightCtl* highlight = CVORN_HighlightCtl::get();
    if (mp_Current) {
        std::vector<CKT_Member_Line*> members;
        mp_Current->get_members(members);
        highlight->removeA(std::vector<CRecord*>(members.begin(), members.end()));
    }
    mp_Current = drawing;
    mo_Bundle = at;
    if (!drawing) mo_Bundle.reset();
    // The order matters: DLG takes its combo lists from mo_Places, and adjust_view does nothing
    // without mo_Places.current_table. Both would work on the old place if the lists were filled
    // later.
    mo_Places.fill(mp_Control, drawing, mo_Places.current_sheet, mo_Places.current_table);
    refresh_dialog();
    adjust_view();
    if (drawing) {
        std::vector<CKT_Member_Line*> members;
        drawing->get_members(members);
        highlight->push1(std::vector<CRecord*>(members.begin(), members.end()));
    }
    call_UIM_CMD("redraw 1 all");
}

void CCmd3_DrawColumns_Edit_Rebar::adjust_view() {
    // Without a current table the view is left alone. Otherwise modes 3 and 4 hand the current
    // drawing to the view command, and mode 2 goes out with an empty object list.
    if (!mo_Places.current_table) return;
    // The clamp keeps the index inside the three entries: a setting of 2 gives mode 4, and a stray
    // 7 would give mode 4 as well.
    const long mode = kViewModes[std::clamp(ml_Which_ViewMethod, 0L, 2L)];
    CKTUI_Manager* ui = CKTUI_Manager::get();
    std::vector<CObject*> cell;
    if (mp_Current) cell.push_back(mp_Current);
    CString text;
    if (mode == 4) {
        text.Format("view.adjust %ld 0.7", mode);
        ui->run_command(text.GetString(), cell);
    } else if (mode == 3) {
        text.Format("view.adjust %ld", mode);
        ui->run_command(text.GetString(), cell);
    } else {
        text.Format("view.adjust %ld", mode);
        ui->run_command(text.GetString(), {});
    }
}

// ---- mouse, keys, drawing ----------------------------------------------------------------------

long CCmd3_DrawColumns_Edit_Rebar::LBD(unsigned, double*) {
    std::vector<CHit> hits;
    if (CRecord* root = dynamic_cast<CRecord*>(get_database())) {
        // The pick rules are static members of CRecord, shared with other picks, so the guard is
        // created before they are cleared and its scope ends right after the pick.
        record_rules_guard rules;
        CRecord::clear_Rule();
        CRecord::add_Rule(RUNTIME_CLASS(CKT_DrawColumns), 5);
        CRecord::add_Rule(RUNTIME_CLASS(CKT_Column_RC), 5);
        root->pickx(hits);
    }
    // From each hit the father chain is climbed, so a hit on a part of a drawing or column counts
    // as a hit on its owner. The first owner found ends the search, even when select_record finds
    // no drawing for it.
    for (const CHit& hit : hits)
        for (CRecord* r = hit.mp_Record; r; r = r->get_father())
            if (dynamic_cast<CKT_DrawColumns*>(r) || dynamic_cast<CKT_Column_RC*>(r)) {
                select_record(r);
                return KTUI_CMD_STAY;
            }
    MessageBeep(MB_ICONWARNING);
    return 0;
}

long CCmd3_DrawColumns_Edit_Rebar::MBD(unsigned, double*) {
    // UNDO gives 0 when there was no step left, and that is also what this handler returns. In
    // that case UNDO has already dropped the current drawing and redrawn.
    const long undone = UNDO();
    if (undone) call_UIM_CMD("redraw 1 all");
    return undone;
}

// MBD uses neither of its arguments, so F2 can pass 0 and null. F2 reports 1 only if a step was
// undone, while F9 accepts the edits through CBS, after which they can no longer be undone.
long CCmd3_DrawColumns_Edit_Rebar::KeyDown(unsigned key, unsigned, unsigned) {
    // As the help texts of the editors say: F2 undoes, F9 is the main button.
    if (key == kKeyF2) return MBD(0, nullptr) ? 1 : 0;
    if (key == kKeyF9) return CBS();
    return 0;
}

// Draws up to two circles: a small one on the chosen bundle, left out while the kind is 0, and a
// larger one in the middle of the current drawing.
void CCmd3_DrawColumns_Edit_Rebar::draw() {
    if (!mp_Current) return;
    if (mo_Bundle.ml_Kind != 0) {
        CKT_Circle marker;
        marker.init(mo_Bundle.mo_Point, 6.0);
        marker.disp_ele();
    }
    const double w = mp_Current->get_dimension_w(), h = mp_Current->get_dimension_h();
    std::vector<CBundlePos> all;
    mp_Current->create_all_bundles(1, all);
    // Leaving here keeps the average below from dividing by a bundle count of zero.
    if (all.empty()) return;
    MKT_Vector3d centre(0.0, 0.0, 0.0);
    for (const CBundlePos& at : all) centre += at.mo_Point;
    centre *= 1.0 / static_cast<double>(all.size());
    CKT_Circle marker;
    // The radius is a third of the smaller side but at least 2.54. A 40 by 60 section gets 13.33,
    // and a 6 by 6 one gets 2.54 instead of 2.
    marker.init(centre, std::max(2.54, std::min(w, h) / 3.0));
    marker.disp_ele();
}

// ---- dialog ------------------------------------------------------------------------------------

void CCmd3_DrawColumns_Edit_Rebar::refresh_values() {
    // All texts are emptied before they are filled, because each shape sets only its own. Without
    // this a circular column would still show the corner bars and hx of the rectangular one edited
    // before it. The call also overwrites what the user typed, which is how a refused entry
    // returns to the stored value.
    mo_Total.Empty();
    mo_Area.Empty();
    mo_EndSide.Empty();
    mo_Corner.Empty();
    mo_Other.Empty();
    mo_Dimension.Empty();
    mo_Shear22_Confined = mo_Shear33_Confined = mo_Shear22_Middle = mo_Shear33_Middle = CString();
    mo_Hx.Empty();
    mo_Rho.Empty();
    for (CString& h : mo_Hoop) h.Empty();
    mi_Tie = 0;
    if (!mp_Current) return;
    mo_Total = CKT_DrawCtl_Column::DrawColumns_rebars_text(*mp_Current);
    double required = 0, provided = 0;
    mp_Current->inq_rebars_area(required, provided);
    mo_Area.Format("%.4lf %s %.4lf", provided, provided > required ? " >= " : " < ", required);
    if (auto* rect = dynamic_cast<CKT_DrawColumns_RECT*>(mp_Current)) {
        mo_EndSide.Format("%ld x %ld", rect->get_end_bars().inq_bundles(), rect->get_side_bars().inq_bundles());
        mo_Corner = column_rows::bundle_text(rect->inq_rebar_1_corner());
        // The bar text and the tie box describe the same bundle, the one in mo_Bundle, so a new
        // pick changes both rows together.
        const CBundle_Rebar at = rect->inq_rebar(mo_Bundle);
        mo_Other = column_rows::bundle_text(at);
        mi_Tie = at.ml_Tie ? 1 : 0;
        bool hx_ok = true;
        mo_Hx = rect->hx_check(hx_ok);
        // Each plane's steel against its own need, paired as the shear
        // check pairs them (V2 the rows "Shear22", V3 "Shear33").
        const CKT_DrawColumns_RECT::Shear_Steel steel = rect->shear_steel();
        // The confined zone asks its confinement steel too, as the sheet's
        // check does.
        const auto shear = [&](int zone, int plane) {
            const int face = rect->face_of_plane(plane);
            // Zone 0 is the confined zone and takes its need from steel.confined, while zone 1 is
            // the middle and takes it from steel.need. Equality counts as enough: 0.2500 against
            // 0.2500 is shown with ">=".
            const double have = steel.have[zone][face], need = zone == 0 ? steel.confined[face] : steel.need[zone][face];
            CString text;
            text.Format("%.4lf %s %.4lf", have, have >= need ? " >= " : " < ", need);
            return text;
        };
        mo_Shear22_Confined = shear(0, 0);
        mo_Shear33_Confined = shear(0, 1);
        mo_Shear22_Middle = shear(1, 0);
        mo_Shear33_Middle = shear(1, 1);
        // Hoops 0, 1 and 2 are the B.C., confined and middle rows in DLG, and on_value_changed
        // writes them back by the same index.
        for (int k = 0; k < 3; ++k) mo_Hoop[k] = rect->get_stirrup(k).inq_text();
        mp_Current->get_dimension(" x ", mo_Dimension);
    } else if (auto* circ = dynamic_cast<CKT_DrawColumns_CIRC*>(mp_Current)) {
        mo_EndSide.Format("%ld", circ->inq_bundles());
        // Kind 1 is a bundle on the circle. With any other kind no single bundle is chosen and the
        // row stays empty.
        if (mo_Bundle.ml_Kind == 1) {
            std::vector<long> sizes;
            circ->get_bundle(mo_Bundle.ml_Index1, sizes);
            mo_Other = column_rows::sizes_text(sizes);
        }
        // A circular hoop's two legs carry the shear each way (it showed 0
        // provided, short whatever the hoops). The confined zone asks each
        // direction's Av/s and its confinement ρs, the middle zone the
        // design's middle need, as the sheet's check does (one function).
        const CKT_DrawColumns_CIRC::Hoop_Needs needs = circ->hoop_needs();
        const auto shear = [&](long zone, int which) {
            const double have = circ->get_stirrup(zone).inq_Av_s();
            // Only the confined zone has a need for each direction. In the middle both directions
            // share needs.need_middle, so the two middle rows show the same numbers.
            const double need = zone == 1 ? circ->get_Av_s(which) : needs.need_middle;
            CString text;
            text.Format("%.4lf %s %.4lf", have, have >= need ? " >= " : " < ", need);
            return text;
        };
        // The small allowance lets a ratio that equals its need except for rounding pass. Without
        // a core there is no ratio to compare, and the row says that it was not checked.
        if (needs.core)
            mo_Rho.Format("%.5lf %s %.5lf", needs.rho, needs.rho + 1e-12 >= needs.rho_need ? " >= " : " < ",
                          needs.rho_need);
        else
            mo_Rho = "無核心或無箍筋強度, 未核算 NG";
        // Here a zone is the hoop's own index, 1 for confined and 2 for middle. The rectangular
        // branch above counts its zones 0 and 1, so calls cannot be copied between the two.
        mo_Shear22_Confined = shear(1, 0);
        mo_Shear22_Middle = shear(2, 0);
        mo_Shear33_Confined = shear(1, 1);
        mo_Shear33_Middle = shear(2, 1);
        for (int k = 0; k < 3; ++k) mo_Hoop[k] = circ->get_stirrup(k).inq_text();
        mp_Current->get_dimension("∮ ", mo_Dimension);
    }
}

void CCmd3_DrawColumns_Edit_Rebar::refresh_dialog() {
    refresh_values();
    // 0 means no drawing, 1 circular and 3 rectangular, the same codes DLG stores in
    // mi_Built_Kind. Each kind has its own set of rows, so another kind needs a full rebuild,
    // while the same kind only has its values flushed into the existing rows.
    const int kind = !mp_Current ? 0 : dynamic_cast<CKT_DrawColumns_CIRC*>(mp_Current) ? 1 : 3;
    if (!dlg_is_displayed() || kind != mi_Built_Kind) {
        DLG();
        return;
    }
    const bool bundle = mo_Bundle.ml_Kind != 0;
    // An id of -1 marks a row the present dialog does not have, such as the tie box for a circular
    // column.
    if (ml_Id_Other >= 0) dlg_enableControl_Item(ml_Id_Other, bundle ? 1 : 0);
    if (ml_Id_Tie >= 0) dlg_enableControl_Item(ml_Id_Tie, bundle ? 1 : 0);
    dlg_flushControl_Item();
}

long CCmd3_DrawColumns_Edit_Rebar::DLG() {
    // A displayed dialog of this type is taken down first, since DLG is also called to swap one
    // set of rows for another.
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    refresh_values();
    const bool circular = dynamic_cast<CKT_DrawColumns_CIRC*>(mp_Current) != nullptr;
    mi_Built_Kind = !mp_Current ? 0 : circular ? 1 : 3;
    // Each rebuild goes back to the narrow range, so a choice of "all" made for one shape does not
    // carry over to the next.
    ml_Range = 0;
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonUndo, "UNDO", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 柱位");
    ml_Id_Sheet = dlg_item_combo("1.1 圖紙", mo_Places.sheet_names, mo_Places.sheet, 1);
    ml_Id_Table = dlg_item_combo("1.2 柱表", mo_Places.table_names, mo_Places.table, 1);
    ml_Id_Group = dlg_item_combo("1.3 樓群", mo_Places.group_names, mo_Places.group, 1);
    ml_Id_Line = dlg_item_combo("1.4 柱線", mo_Places.line_names, mo_Places.line, 1);
    ml_Id_Member = dlg_item_combo("1.5 成員", mo_Places.member_names, mo_Places.member, 1);
    // Ids left from an earlier build are cleared before the rows are made. The handlers compare
    // incoming ids with these members, and a row that is not built this time must not match.
    ml_Id_EndSide = ml_Id_Corner = ml_Id_Range = ml_Id_Other = ml_Id_Tie = ml_Id_TieRule = -1;
    ml_Id_Tie1 = ml_Id_TiePage = ml_Id_TieAll = ml_Id_Copy = ml_Id_Del = ml_Id_Dimension = ml_Id_View = -1;
    const int bundle = mo_Bundle.ml_Kind != 0 ? 1 : 0;
    if (mp_Current) {
        dlg_item_group("2. 主筋,繫筋");
        if (!circular) {
            dlg_item_text("2.1 總量", mo_Total, 0, 0);
            dlg_item_text("2.2 AREA\n", mo_Area, 0, 0);
            ml_Id_EndSide = dlg_item_text("2.3 端數x邊數", mo_EndSide, 1, 1);
            ml_Id_Corner = dlg_item_text("2.4 角隅主筋x4", mo_Corner, 1, 1);
            // The list reads differently for the two shapes, "x2" here and "x1" for a circle, but
            // index 0 is the chosen position and index 1 all such bars in both. on_value_changed
            // tests only the index.
            ml_Id_Range = dlg_item_combo("2.5 更動範圍", list_of({"x2", "全部,非角隅"}), ml_Range, 1);
            ml_Id_Other = dlg_item_text("2.6 其它主筋", mo_Other, 1, bundle);
            ml_Id_Tie = dlg_item_checkbox("2.7 繫筋", mi_Tie, bundle);
            // The rule is read again from the design controller at each build, so the row shows
            // the shared value and not an old copy.
            ml_Tie_Rule = CVORN_DesignCtl_Column_RC::get()->ml_Tie_Principle;
            ml_Id_TieRule =
                dlg_item_combo("2.8 繫筋原則", CVORN_DesignCtl_Column_RC::mo_TieType_Names, ml_Tie_Rule, 1);
            dlg_item_text("hx繫筋心距", mo_Hx, 0, 0);
            dlg_item_checkbox("2.9.1 使BC剪力筋同圍束箍筋\ndef=y", mb_Make_BC_Equal_Confined, 1);
            dlg_item_checkbox("2.9.2 檢討中段剪力筋\n當中段抗剪力不足時,調小中段剪力筋間距,def=y",
                              mb_Make_Middle_Legal, 1);
            dlg_item_checkbox("2.9.3 檢討中段剪力筋,用最大間距\n當中段抗剪力足夠時,調大中段剪力筋間距,def=y",
                              mb_Make_Middle_Maximum, 1);
            dlg_item_buttons("2.10重算繫筋-1柱 1", 1, 1, &ml_Id_Tie1, nullptr);
            dlg_item_buttons("2.11重算繫筋-1頁 1", 1, 1, &ml_Id_TiePage, nullptr);
            dlg_item_buttons("2.12重算繫筋-ALL 1", 1, 1, &ml_Id_TieAll, nullptr);
        } else {
            dlg_item_text("2.1 總量", mo_Total, 0, 0);
            dlg_item_text("2.2 AREA", mo_Area, 0, 0);
            ml_Id_EndSide = dlg_item_text("2.3 總數", mo_EndSide, 1, 1);
            ml_Id_Range = dlg_item_combo("2.5 更動範圍", list_of({"x1", "全部"}), ml_Range, 1);
            ml_Id_Other = dlg_item_text("2.6 主筋號數", mo_Other, 1, bundle);
        }
        dlg_item_buttons("2.12Copy 1/t2.13Del 1", 1, 2, &ml_Id_Copy, &ml_Id_Del, nullptr);
        dlg_item_group("3. 箍筋");
        dlg_item_text("Shear22圍束", mo_Shear22_Confined, 0, 0);
        dlg_item_text("Shear33圍束", mo_Shear33_Confined, 0, 0);
        if (circular) dlg_item_text("ρs圍束", mo_Rho, 0, 0);
        ml_Id_Hoop[0] = dlg_item_text("3.1 B.C.", mo_Hoop[0], 1, 1);
        ml_Id_Hoop[1] = dlg_item_text("3.2 圍束", mo_Hoop[1], 1, 1);
        ml_Id_Hoop[2] = dlg_item_text("3.3 中段", mo_Hoop[2], 1, 1);
        dlg_item_text("Shear22中段", mo_Shear22_Middle, 0, 0);
        dlg_item_text("Shear33中段", mo_Shear33_Middle, 0, 0);
    }
    dlg_item_group("4. 其他");
    if (mp_Current) {
        ml_Id_Dimension = dlg_item_text("4.1 斷面", mo_Dimension, 1, 1);
        ml_Id_View = dlg_item_combo("4.2 畫面調整", list_of({kViewNames[0], kViewNames[1], kViewNames[2]}),
                                    ml_Which_ViewMethod, 1);
    }
    // Without a current drawing the file rows are still listed but mostly disabled, so the dialog
    // keeps its layout.
    const int on = mp_Current ? 1 : 0;
    dlg_item_group("5. 檔案編輯");
    // The option rows of this group keep no id, and the handlers have no branch for them. They
    // work on the members directly, which profile_io saves when the command ends.
    dlg_item_combo("5.1.1 輸出格式", list_of({"A 標準型", "B 簡易型", "C 簡易型ES"}), ml_Export_Format_ID, on);
    dlg_item_checkbox("5.1.2 檔案加註", mb_Export_Comment, on);
    dlg_item_combo("5.1.3 輸出範圍", list_of({"1柱", "1柱線", "1張柱圖", "全部柱圖"}), ml_Export_Range_ID, on);
    ml_Id_Write = dlg_item_button("5.1Write", on);
    dlg_item_combo("5.2.1 異動方式", list_of({"取代", "取大值", "取小值"}), ml_Import_Option_ID, on);
    dlg_item_checkbox("5.2.2 異動斷面\ndef=no", mb_Item_Dimension, on);
    dlg_item_checkbox("5.2.3 異動圍束長\ndef=no", mb_Item_Confined_Length, on);
    dlg_item_checkbox("5.2.4 異動主筋\ndef=yes", mb_Item_Main, on);
    dlg_item_checkbox("5.2.5 異動箍筋\ndef=yes", mb_Item_Link, on);
    dlg_item_checkbox("5.2.6 異動繫筋支數\ndef=yes", mb_Item_TieNum, on);
    dlg_item_length("5.2.7 鋼筋面積精度,.001 cm2", md_Tol_RebarArea, 0.0, 0.5, 1);
    dlg_item_combo("5.2.8 對位依據\n以excel時,此項不用", list_of({"1樓名柱編", "2柱端座標"}), ml_MatchingMethod, on);
    dlg_item_length("5.2.9 座標比對精度,1. cm", md_Tol_Point, 0.0, 100.0, 1);
    ml_Id_Read = dlg_item_button("5.2Read", on);
    dlg_item_expand();
    dlg_display();
    return 1;
}

// The message comes first, then the dialog is filled again from the drawing, so the rejected text
// disappears from its row.
void CCmd3_DrawColumns_Edit_Rebar::refuse(const char* text) {
    drawn_columns::refuse(text);
    refresh_dialog();
    adjust_view();
}

long CCmd3_DrawColumns_Edit_Rebar::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    // A changed value is ignored while no drawing is current, because the rows it could belong to
    // edit that drawing. The handlers' results are not passed on, and the grid gets 0 in each
    // case.
    if (code == kGridValueChanged && mp_Current) on_value_changed(id);
    else if (code == kGridButton) {
        // The tie box reports as a button and not as a changed value, so it is handled here and
        // not in on_value_changed. Only a kind 3 bundle of a rectangular drawing can take a tie.
        if (id == ml_Id_Tie && mp_Current) {
            auto* rect = dynamic_cast<CKT_DrawColumns_RECT*>(mp_Current);
            if (rect && mo_Bundle.ml_Kind == 3) {
                const CBundlePos at = mo_Bundle;
                const int tied = mi_Tie;
                change([&] {
                    // The largest tie spacing is rounded to the nearest whole number for this
                    // call: 14.6 is passed as 15, where a plain cast would give 14.
                    rect->set_rebar_inner(at, tied, static_cast<long>(std::lround(
                                                        CVORN_DesignCtl_Column_RC::get()->md_Tie_Spacing_Max)));
                    return 1;
                });
            }
        } else if (id == ml_Id_Write) {
            export_file();
        } else if (id == ml_Id_Read) {
            CFileDialog dialog(TRUE, "txt", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                               "1.RC Beam Rebar Files (*.TALM)|*.TALM|2. txt (*.txt)|*.txt|3. Vandex (*.xlsx)|*.xlsx||");
            // Cancel: nothing happens.
            if (dialog.DoModal() == IDOK) import_file(dialog.GetPathName());
        }
    } else if (code == kGridChoiceChanged) {
        on_choice_changed(id);
    } else if (code == kGridButtonsItem) {
        on_buttons_item(id);
    }
    return 0;
}

// ---- changes and undo --------------------------------------------------------------------------

CKT_DrawColumns* CCmd3_DrawColumns_Edit_Rebar::backup_of(CKT_DrawColumns* drawing) {
    // The duplicate is filled with the same copy call that UNDO uses in the other direction. The
    // caller owns the result and has to release it through discard; null comes back if no
    // duplicate could be made.
    auto* backup = static_cast<CKT_DrawColumns*>(drawing->duplicate());
    if (backup) backup->copy(drawing);
    return backup;
}

void CCmd3_DrawColumns_Edit_Rebar::discard(CKT_DrawColumns* backup) {
    if (!backup) return;
    backup->set_name("");
    delete backup;
}

// Runs one edit on the current drawing as one undo step. The callable returns nonzero when the
// edit is done. A 0 or a thrown CString puts the drawing back from its backup and records nothing.
// Callers must have parsed and checked the row's text beforehand, since the callable works on the
// live drawing.
template <class F>
int CCmd3_DrawColumns_Edit_Rebar::change(F&& change_it) {
    if (!mp_Current) return 0;
    CKT_DrawColumns* drawing = mp_Current;
    CKT_DrawColumns* backup = backup_of(drawing);
    const CBundlePos at = mo_Bundle;
    int done = 0;
    CString thrown;
    try {
        done = change_it();
    } catch (const CString& text) {
        thrown = text;
    }
    if (!done) {
        // The drawing is restored before refuse runs, because refuse fills the dialog from the
        // drawing and would otherwise show the half-made edit. A plain 0 gives no message, so
        // callers that want one must say it themselves.
        drawing->copy(backup);
        discard(backup);
        if (!thrown.IsEmpty()) refuse(thrown.GetString());
        return 0;
    }
    // The record takes over the backup, which from here on is freed by UNDO or commit_all. The
    // drawing itself is only pointed to.
    mo_Records.push_back({drawing, backup, at});
    mo_Steps.push_back(1);
    drawing->update_drawing();
    set_model_changed(1);
    CBundlePos again;
    // An edit can add, remove or shift bundles, so the position is looked up again near the
    // cursor. If that finds none, the old position stays while it is ready, and otherwise any
    // bundle of the drawing is taken.
    if (nearest_bundle(again)) mo_Bundle = again;
    else if (!mo_Bundle.is_ready() && drawing->inq_any_bundle(0, again)) mo_Bundle = again;
    refresh_dialog();
    adjust_view();
    call_UIM_CMD("redraw 1 all");
    return 1;
}

// Has to be called before the drawings are altered, because the backups are made here. All the
// drawings together form one step, each with the bundle to return to.
void CCmd3_DrawColumns_Edit_Rebar::push_step(const std::vector<CKT_DrawColumns*>& drawings) {
    std::vector<Undo_Record> records;
    for (CKT_DrawColumns* d : drawings) {
        CBundlePos at;
        if (d == mp_Current) at = mo_Bundle;
        else d->inq_any_bundle(0, at);
        records.push_back({d, backup_of(d), at});
    }
    push_step(std::move(records));
}

void CCmd3_DrawColumns_Edit_Rebar::push_step(std::vector<Undo_Record> records) {
    // An empty list adds no step, since a step of zero records would use up one undo without
    // restoring anything.
    if (records.empty()) return;
    // mo_Steps holds how many records at the end of mo_Records belong to each step. After a single
    // edit and a recompute of 12 drawings it holds 1 and 12 for 13 records, so the next UNDO takes
    // back 12 and the one after it 1.
    mo_Steps.push_back(static_cast<long>(records.size()));
    for (Undo_Record& r : records) mo_Records.push_back(r);
}

long CCmd3_DrawColumns_Edit_Rebar::UNDO() {
    // With nothing to take back, the current drawing is dropped as well and 0 is returned. Callers
    // that want to keep the drawing must look at mo_Steps first, as the loop in ABORT does.
    if (mo_Steps.empty() || mo_Records.empty()) {
        mo_Steps.clear();
        make_current(nullptr, CBundlePos());
        return 0;
    }
    long n = std::min<long>(mo_Steps.back(), static_cast<long>(mo_Records.size()));
    mo_Steps.pop_back();
    CKT_DrawColumns* last = nullptr;
    CBundlePos at;
    // Records are restored from newest to oldest, so if a drawing occurs twice its oldest state is
    // the one that remains. The backup is freed only after it has been copied back.
    for (; n > 0; --n) {
        Undo_Record r = mo_Records.back();
        mo_Records.pop_back();
        r.drawing->copy(r.backup);
        r.drawing->update_drawing();
        discard(r.backup);
        // The loop runs backwards, so this ends up as the first record of the step, and that
        // drawing becomes the current one.
        last = r.drawing;
        at = r.at;
    }
    if (last) {
        mp_Current = nullptr;
        make_current(last, at);
    }
    return 1;
}

long CCmd3_DrawColumns_Edit_Rebar::ABORT() {
    // The first call also serves as the test whether there was anything to undo. The loop then
    // stops as soon as the steps run out, so it does not make the extra call that would drop the
    // current drawing.
    const long first = UNDO();
    while (!mo_Steps.empty() && UNDO()) {
    }
    if (first) call_UIM_CMD("redraw 1 all");
    return 1;
}

// Makes the edits final. They are already in the drawings, so only the backups are freed, and both
// lists are emptied together to keep the step counts in line with the records.
void CCmd3_DrawColumns_Edit_Rebar::commit_all() {
    for (Undo_Record& r : mo_Records) discard(r.backup);
    mo_Records.clear();
    mo_Steps.clear();
}

long CCmd3_DrawColumns_Edit_Rebar::CBS() {
    commit_all();
    return 1;
}

// Counts records and not steps: one recompute over 12 drawings adds 12.
long CCmd3_DrawColumns_Edit_Rebar::DBM_Counter() { return static_cast<long>(mo_Records.size()); }

// ---- rows --------------------------------------------------------------------------------------

int CCmd3_DrawColumns_Edit_Rebar::on_value_changed(long id) {
    // At most one of the two casts succeeds, and with it the pointers tell which shape's rows
    // apply. Each branch reads its text first and refuses a bad one before any backup is made,
    // then applies the value through change().
    auto* rect = dynamic_cast<CKT_DrawColumns_RECT*>(mp_Current);
    auto* circ = dynamic_cast<CKT_DrawColumns_CIRC*>(mp_Current);
    const CBundlePos at = mo_Bundle;
    if (id == ml_Id_EndSide && rect) {
        long ends = 0, sides = 0;
        // The row is shown as ends x sides, for example "4 x 3". It can be edited only if the
        // drawing already has at least one end bundle.
        if (rect->get_end_bars().inq_bundles() < 1 || !column_rows::read_end_side(mo_EndSide, ends, sides)) {
            refuse(column_rows::kEndSideError);
            return 0;
        }
        CString note;
        if (!change([&] { return rect->op_bundle_$EndNum_SideNum(ends, sides, &note); })) {
            refuse(column_rows::kEndSideError);
            return 0;
        }
        // Ties a face could not keep are said, never dropped quietly.
        if (!note.IsEmpty()) CKTUI_Manager::get()->KTUI_output_strings(note, "\n");
        return 1;
    }
    if (id == ml_Id_EndSide && circ) {
        long n = 0;
        // A circular column needs at least 4 bundles, so an entry of 3 is refused.
        if (!column_rows::read_count(mo_EndSide, n) || n < 4) {
            refuse(column_rows::kEndSideError);
            return 0;
        }
        std::vector<long> sizes;
        // A new count needs bar sizes to go with it. They come from the chosen bundle, or from
        // bundle 0 when none is chosen. A column without bundles takes them from the text in the
        // bar row, which must then be readable.
        if (circ->inq_bundles() > 0) {
            circ->get_bundle(at.ml_Kind == 1 ? at.ml_Index1 : 0, sizes);
        } else {
            CBundle_Rebar bundle;
            if (!column_rows::read_bundle(mo_Other, bundle)) {
                refuse(column_rows::kEndSideError);
                return 0;
            }
            sizes = bundle.mo_Bars;
        }
        if (sizes.empty()) {
            refuse(column_rows::kEndSideError);
            return 0;
        }
        return change([&] {
            circ->init_rebar2(n, sizes);
            return 1;
        });
    }
    if (id == ml_Id_Corner && rect) {
        CBundle_Rebar bundle;
        if (!column_rows::read_bundle(mo_Corner, bundle)) {
            refuse(column_rows::kCornerError);
            return 0;
        }
        return change([&] {
            rect->set_rebar_corner(bundle);
            return 1;
        });
    }
    if (id == ml_Id_Other && (rect || circ)) {
        CBundle_Rebar bundle;
        if (!column_rows::read_bundle(mo_Other, bundle)) {
            refuse(column_rows::kInnerError);
            return 0;
        }
        if (rect) {
            // Only kind 3 positions are inner bars of a rectangle. The corner bars have their own
            // row.
            if (at.ml_Kind != 3) {
                refuse(column_rows::kInnerError);
                return 0;
            }
            return change([&] {
                // Range 0 changes the chosen position only, while the other choice sets the inner
                // bars of both the sides and the ends. Both calls are made in one change, so a
                // single undo takes them back.
                if (ml_Range == 0) {
                    rect->set_rebar_inner(at, bundle);
                } else {
                    rect->set_rebar_inner_side(at, bundle);
                    rect->set_rebar_inner_end(at, bundle);
                }
                return 1;
            });
        }
        std::vector<long> sizes = bundle.mo_Bars;
        return change([&] {
            // For a circle, range 0 needs a chosen bundle, and returning 0 without one makes
            // change() leave the drawing as it was. The full range needs no chosen bundle and
            // keeps the present number of bundles.
            if (ml_Range == 0) {
                if (at.ml_Kind != 1) return 0;
                circ->init_1_bundle(at.ml_Index1, sizes);
            } else {
                circ->init_rebar(circ->inq_bundles(), sizes);
            }
            return 1;
        });
    }
    for (int k = 0; k < 3; ++k)
        if (id == ml_Id_Hoop[k]) {
            const CString text = mo_Hoop[k];
            CVORN_Stirrup hoop;
            if (!column_rows::read_hoop(text, hoop)) {
                CString message;
                message.Format("NG : 箍筋字串異常: \"%s\" (例如 #4@10)", text.GetString());
                refuse(message.GetString());
                return 0;
            }
            // get_stirrup hands out a reference, so the assignment writes straight into the
            // drawing. Hoop k belongs to row k of the three hoop rows.
            return change([&] {
                if (rect) rect->get_stirrup(k) = hoop;
                else if (circ) circ->get_stirrup(k) = hoop;
                else return 0;
                return 1;
            });
        }
    if (id == ml_Id_Dimension) {
        const CString text = mo_Dimension;
        if (!column_rows::dimension_ok(text, circ != nullptr)) {
            CString message;
            message.Format("NG : 斷面字串異常: \"%s\"", text.GetString());
            refuse(message.GetString());
            return 0;
        }
        return change([&] {
            // The separators follow the shape, because refresh_values shows a rectangle with " x "
            // and a circle with "∮ ", and the same text has to be readable again.
            if (!mp_Current->set_dimension(circ ? " ∮\t" : " xX,\t", text)) return 0;
            // The drawing's section is its columns': another size is
            // refused, as the column edit refuses another size for a drawn
            // column.
            const CString why = drawn_columns::section_not_its_columns(*mp_Current, text);
            // The new section is already set at this point. The thrown text makes change() restore
            // the old one and show the reason.
            if (!why.IsEmpty()) throw why;
            return 1;
        });
    }
    return 0;
}

int CCmd3_DrawColumns_Edit_Rebar::on_choice_changed(long id) {
    using namespace drawn_columns;
    if (id == ml_Id_Sheet) {
        const std::vector<CKT_DrawSheet_Column*> all = sheets(mp_Control);
        // The combo index is checked against a freshly read list, because the sheets may no longer
        // match the names the dialog was filled with.
        if (mo_Places.sheet < 0 || mo_Places.sheet >= static_cast<long>(all.size())) return 0;
        CKT_DrawSheet_Column* sheet = all[static_cast<size_t>(mo_Places.sheet)];
        const std::vector<CKT_DrawColumns*> on = under(sheet);
        mo_Places.current_sheet = sheet;
        // The old table belongs to the sheet being left. make_current passes this member on to
        // fill, so it is cleared first.
        mo_Places.current_table = nullptr;
        CBundlePos at;
        if (!on.empty()) on.front()->inq_any_bundle(0, at);
        make_current(on.empty() ? nullptr : on.front(), at);
        if (on.empty()) AfxMessageBox("無柱", MB_OK);
        return 1;
    }
    if (id == ml_Id_Table) {
        const std::vector<CKT_DrawGrid_Column*> all = tables(mo_Places.current_sheet);
        if (mo_Places.table < 0 || mo_Places.table >= static_cast<long>(all.size())) return 0;
        CKT_DrawGrid_Column* table = all[static_cast<size_t>(mo_Places.table)];
        mo_Places.current_table = table;
        CKT_DrawColumns* first = first_of(table);
        CBundlePos at;
        if (first) first->inq_any_bundle(0, at);
        // A table without a drawing passes null, which leaves the table chosen but nothing to
        // edit.
        make_current(first, at);
        return 1;
    }
    if (id == ml_Id_Group || id == ml_Id_Line) {
        CKT_DrawGrid_Column* table = mo_Places.current_table;
        // The cell is found from both indexes together, line first and group second, so changing
        // either combo looks up the pair. An empty cell clears the current drawing and returns 0.
        CKT_DrawColumns* d = table ? table->get_DrawColumns(mo_Places.line, mo_Places.group) : nullptr;
        if (!d) {
            MessageBeep(MB_ICONWARNING);
            AfxMessageBox("無柱", MB_OK);
            make_current(nullptr, CBundlePos());
            return 0;
        }
        CBundlePos at;
        d->inq_any_bundle(0, at);
        make_current(d, at);
        return 1;
    }
    if (id == ml_Id_View) {
        adjust_view();
        return 1;
    }
    if (id == ml_Id_Range) {
        // The text shown belonged to the previous range, so a placeholder replaces it. No bars
        // change until the row itself is edited.
        mo_Other = "#";
        dlg_flushControl_Item();
        adjust_view();
        return 1;
    }
    if (id == ml_Id_TieRule) {
        // Rule 0 cannot be chosen. The row returns to the rule found when the command started, not
        // to the last one picked: starting at 1, choosing 2 and then 0 ends at 1.
        if (ml_Tie_Rule == 0) {
            AfxMessageBox("request denied", MB_OK);
            ml_Tie_Rule = ml_Saved_Tie_Rule;
            dlg_flushControl_Item();
        }
        // The rule goes into the shared design controller at once and is not part of the undo
        // records, so UNDO and ABORT leave it in place.
        CVORN_DesignCtl_Column_RC::get()->ml_Tie_Principle = ml_Tie_Rule;
        return 1;
    }
    return 0;
}

int CCmd3_DrawColumns_Edit_Rebar::on_buttons_item(long id) {
    if (id == ml_Id_Copy) {
        if (!mp_Current || mo_Bundle.ml_Kind == 0) {
            MessageBeep(MB_ICONWARNING);
            return 0;
        }
        CBundlePos at = mo_Bundle;
        return change([&] { return mp_Current->op_bundle_$copy(at) ? 1 : 0; });
    }
    if (id == ml_Id_Del) {
        if (!mp_Current || mo_Bundle.ml_Kind == 0) return 0;
        CBundlePos at = mo_Bundle;
        // change() is silent when the callable just returns 0, so a bundle that cannot be deleted
        // is signalled here.
        if (!change([&] { return mp_Current->op_bundle_$delete(at) ? 1 : 0; })) {
            MessageBeep(MB_ICONWARNING);
            return 0;
        }
        return 1;
    }
    // The argument is the range: 0 for the current drawing, 1 for its sheet and 2 for all sheets.
    // The count of drawings is reduced to 1 or 0 for the caller.
    if (id == ml_Id_Tie1) return recompute_ties(0) > 0 ? 1 : 0;
    if (id == ml_Id_TiePage) return recompute_ties(1) > 0 ? 1 : 0;
    if (id == ml_Id_TieAll) return recompute_ties(2) > 0 ? 1 : 0;
    return 0;
}

// Returns the number of drawings gone through, counting those reported as NG, or 0 when there was
// none or the report could not be written.
long CCmd3_DrawColumns_Edit_Rebar::recompute_ties(int range) {
    if (!mp_Current) return 0;
    // One drawing, its sheet or every sheet: each is recomputed and the
    // report written alike; the one drawing's verdict is shown as well.
    std::vector<CKT_DrawColumns*> all;
    if (range == 0) {
        all.push_back(mp_Current);
    } else {
        CRecord* root = range == 1 ? static_cast<CRecord*>(mo_Places.current_sheet) : mp_Control;
        all = drawn_columns::under(root);
    }
    if (all.empty()) {
        drawn_columns::refuse("NG: 無柱");
        return 0;
    }
    const long total = static_cast<long>(all.size());
    CString report;
    report.Format("重算繫筋: 總柱數= %ld\n", total);
    // Remembered so that a failed report takes back a step only if this call has added one, and
    // not an earlier edit of the user.
    const size_t before = mo_Records.size();
    CString shown;
    // The backups of all drawings are made before the first one is altered, which lets a single
    // undo revert the whole run.
    push_step(all);
    for (long i = 0; i < total; ++i) {
        CKT_DrawColumns* d = all[static_cast<size_t>(i)];
        report.AppendFormat("柱%ld-%ld 圖紙%s, %s %s", total, i + 1, sheet_name(d).GetString(),
                            CKT_DrawColumns_RECT::name_location(*d, "%s %s").GetString(),
                            d->get_dimension().GetString());
        CString message;
        int ok = 0;
        try {
            // A thrown text becomes the message of this drawing and ok stays 0, so one failure is
            // reported as NG and the loop goes on with the next drawing.
            ok = d->redesign_tie_confined(mb_Make_BC_Equal_Confined, mb_Make_Middle_Legal, mb_Make_Middle_Maximum,
                                          &message);
        } catch (const CString& text) {
            message = text;
        }
        // Each row says what was recomputed, or why not.
        report.AppendFormat("  ...%s\n  %s\n", ok ? "OK" : "NG", message.GetString());
        d->update_drawing();
        if (range == 0) {
            shown.Format("重算柱繫筋: 圖紙=%s, %s %s\n", sheet_name(d).GetString(),
                         CKT_DrawColumns_RECT::name_location(*d, "%s %s").GetString(), d->get_dimension().GetString());
            shown += ok ? "...OK" : "...NG";
            shown.AppendFormat("  %s", message.GetString());
        }
    }
    const CString path = vorn::folder_with_separator(mo_Folder) + "tmp-Col-重算繫筋.txt";
    // The report is written only after all drawings are done, under a fixed name in the model
    // folder. The recompute stands only if this succeeds.
    if (!KTUI_invoke_text_editor2(path.GetString(), 0, report.GetString())) {
        // The report could not be written: the recompute is taken back.
        if (mo_Records.size() > before) UNDO();
        CString why;
        why.Format("NG: 存檔失敗: %s", path.GetString());
        drawn_columns::refuse(why, CKTUI_Manager::get()->last_error());
        return 0;
    }
    set_model_changed(1);
    // The recompute may have changed the bundles of the current drawing, so the position is looked
    // up again before the dialog is filled. If none is found, the old one stays.
    CBundlePos again;
    if (nearest_bundle(again)) mo_Bundle = again;
    refresh_dialog();
    adjust_view();
    call_UIM_CMD("redraw 1 all");
    CString done;
    done.Format("重算繫筋: %ld 柱, %s\n", total, path.GetString());
    CKTUI_Manager::get()->KTUI_output_strings(done);
    // Only range 0 fills this text, so a run over a sheet or all sheets ends with the output line
    // alone.
    if (!shown.IsEmpty()) AfxMessageBox(shown.GetString(), MB_OK);
    return total;
}
