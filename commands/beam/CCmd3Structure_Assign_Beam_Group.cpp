/*
 * Puts beams into a named group, or takes them out, over the ticked floor groups, from a click, a
 * window, a typed name, a file or the beams' own names. These ways lead to mo_Assigner, which
 * records the way back in an UndoStep; the steps gather in mo_Steps for UNDO, ABORT or the commit.
 * DoCmd has to come first, because it fills the floor groups, flags and names that DLG shows.
 * OnGridNotify passes dialog events on, and after_change redraws and recounts. Deleting continuous
 * beams stays outside these steps.
 */
#include "CCmd3Structure_Assign_Beam_Group.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "CFileDialog.h"
#include "CHit.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawCtl_Drawing.h"
#include "CKT_Floor.h"
#include "CKT_Group_Beam.h"
#include "CKT_Model.h"
#include "CKT_Structure_DisplayOption.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "KTUI_text_editor.h"
#include "KTUI_view_events.h"
#include "MessageService.h"
#include "building_drawings.h"
#include "dialog_codes.h"
#include "floor_groups.h"
#include "group_files.h"
#include "model_folder.h"
#include "record_rules_guard.h"
#include "replacing_file.h"

IMPLEMENT_DYNCREATE(CCmd3Structure_Assign_Beam_Group, CCmd3)

namespace {

// Reading and writing in profile_io share this key; a changed text would leave the stored settings
// unread.
const char* const kSection = "CCmd3Structure_Assign_Beam_Group";
// The last entry of mo_Names. releasing() knows it by its text, so whatever rebuilds the list has
// to append exactly this string.
const char* const kRelease = "解除群組";
// The <Ctrl> key of the mouse messages.
constexpr unsigned kControlKey = 0x08;

// A refusal: said in a box, and the running statement fails with it.
void refuse(const CString& text) {
    AfxMessageBox(text, MB_OK);
    CKTUI_Manager::get()->report_error(text);
    vorn::DialogDriver::refuse_statement(text.str());
}

// Null for a null record as well as for one without a story among its ancestors.
CKT_Floor* floor_of(CRecord* r) { return r ? dynamic_cast<CKT_Floor*>(r->get_ancestor(RUNTIME_CLASS(CKT_Floor))) : nullptr; }

// The name a picked beam is assigned by: its continuous beam's, when it is
// a span of one.
CKT_Beam* named_beam(CKT_Beam* b) {
    if (CKT_Beam_RC_Union* u = b ? b->inq_my_union() : nullptr) return u;
    return b;
}

}  // namespace

// Nothing changed because the assignment refused (it said why in its box):
// the running statement fails with the same text, without a second box.
void CCmd3Structure_Assign_Beam_Group::fail_quietly() {
    if (mo_Assigner.refusal.IsEmpty()) return;
    CKTUI_Manager::get()->report_error(mo_Assigner.refusal);
    vorn::DialogDriver::refuse_statement(mo_Assigner.refusal.str());
}

CCmd3Structure_Assign_Beam_Group::CCmd3Structure_Assign_Beam_Group()
    : mo_Assigner(vorn::numbering::MemberKind::beam) {
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    // Has to run before the two flags are set below, or the stored values would overwrite them.
    // The tolerances and the geometry check keep what was stored.
    profile_io(0);
    // The question and the frame rule start as the command always starts
    // them; what is stored is written back at the end.
    mo_Assigner.mb_Warning_Each_Member = 0;
    mo_Assigner.mb_Must_Belong_2_SameFrame = 1;
    mo_Assigner.show = [](const CString& text) { AfxMessageBox(text, MB_OK); };
    // Any answer other than Yes counts as a no.
    mo_Assigner.ask = [](const CString& text) { return AfxMessageBox(text, MB_YESNO) == IDYES; };
    if (mp_Building) mo_Assigner.mo_Warning_Folder = model_folder(*mp_Building);
}

CCmd3Structure_Assign_Beam_Group::~CCmd3Structure_Assign_Beam_Group() {
    // Ended without "暫存": the changed spans keep their groups and get
    // their own look back.
    vorn::numbering::GroupAssigner::commit(mo_Steps);
    // The drawn spans of beams now joined into a continuous beam stand for
    // no beam of their stories: they go, each said (an abort took the
    // joins back first, and nothing goes).
    if (mp_Building) {
        std::vector<CString> spans;
        if (drop_drawn_spans_of_gone_beams(*mp_Building, spans) > 0) {
            CString text = "串梁之梁跨原有梁配筋圖刪除 (請重新建立梁配筋圖):\n";
            for (const CString& line : spans) text += line + "\n";
            CKTUI_Manager::get()->KTUI_output_strings(text);
            // Dropping drawn spans alters the model, so it is marked as changed; when none was
            // dropped the mark is left alone.
            set_model_changed(1);
        }
    }
    profile_io(1);
}

// An io of 0 reads, any other value writes. The defaults given to ini_read are texts in the format
// of the same call, so a new setting needs matching formats in both halves.
void CCmd3Structure_Assign_Beam_Group::profile_io(long io) {
    vorn::numbering::GroupAssigner& a = mo_Assigner;
    if (io == 0) {
        ini_read(kSection, "mb_Warning_Each_Member", "0", nullptr, "%d", &a.mb_Warning_Each_Member);
        ini_read(kSection, "mb_Check_Geometry", "1", nullptr, "%d", &a.mb_Check_Geometry);
        ini_read(kSection, "md_Tol_Length", "20.", nullptr, "%lf", &a.md_Tol_Length);
        ini_read(kSection, "md_Tol_Dimension", " 1.", nullptr, "%lf", &a.md_Tol_Dimension);
        ini_read(kSection, "mb_Must_Belong_2_SameFrame", "1", nullptr, "%d", &a.mb_Must_Belong_2_SameFrame);
        return;
    }
    ini_write(kSection, "mb_Warning_Each_Member", nullptr, "%ld", static_cast<long>(a.mb_Warning_Each_Member));
    ini_write(kSection, "mb_Check_Geometry", nullptr, "%ld", static_cast<long>(a.mb_Check_Geometry));
    // Three decimals are kept: a tolerance of 20.12345 comes back as 20.123 in the next run.
    ini_write(kSection, "md_Tol_Length", nullptr, "%.3lf", a.md_Tol_Length);
    ini_write(kSection, "md_Tol_Dimension", nullptr, "%.3lf", a.md_Tol_Dimension);
    ini_write(kSection, "mb_Must_Belong_2_SameFrame", nullptr, "%ld", static_cast<long>(a.mb_Must_Belong_2_SameFrame));
}

long CCmd3Structure_Assign_Beam_Group::DoCmd() {
    if (!mp_Building || mp_Building->is_empty()) {
        refuse("No data!");
        return KTUI_CMD_FINISHED;
    }
    if (std::vector<CVORN_FloorGroup>* groups = floorgroup_get(*mp_Building, RUNTIME_CLASS(CKT_Beam))) {
        // A model whose floor groups were never made gets them from its stories.
        if (groups->empty()) floorgroup_update(*mp_Building, RUNTIME_CLASS(CKT_Beam));
        // Taken after the possible update above, so that floor groups made just now are included.
        mo_FloorGroups = *groups;
    }
    // One flag for each floor group at the same index, all ticked at the start. selected_floors
    // reads both lists side by side, so they must keep the same length.
    mo_Flags.assign(mo_FloorGroups.size(), 1);
    fill_names();
    mo_Name.Empty();
    mb_Reverse = 0;
    mb_Multi = 0;
    // Entry 0 exists because fill_names leaves at least two entries. This sets ml_Name and mo_Name
    // before the dialog shows them; in a model without groups the name becomes G1.
    take_entry(0);
    // Beams shown by group and name, as single lines.
    if (CKT_Beam::ml_DisplayName_Format_ID != 5) {
        // The format is a static member shared by all beams, so names already built have to be
        // built again. When it is 5 already, that walk over the stories is spared.
        CKT_Beam::set_DisplayName_Format_ID(5);
        rebuild_names();
    }
    if (CKT_DrawCtl_Drawing* d = CKT_DrawCtl_Drawing::get(); d && d->ml_Mode_Beam_Color != 1) {
        d->ml_Mode_Beam_Color = 1;
        CKTUI_Manager::get()->call_UIM_CMD("new.attr beam");
    }
    if (CKT_Structure_DisplayOption* o = CKT_Structure_DisplayOption::get()) {
        o->set_beam_line(1);
        o->set_beam_2D(0);
        o->set_beam_3D(0);
        o->set_beam_name(1);
    }
    CKTUI_Manager::get()->call_UIM_CMD("redraw 1 all");
    DLG();
    return 0;
}

long CCmd3Structure_Assign_Beam_Group::DLG() {
    // DLG is also called while its dialog is up, when check_typed_name adds a name to the table.
    // The old dialog goes first, and the rows get their ids anew.
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonRun, "暫存", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 指定梁群組");
    // The ids kept in members are those OnGridNotify compares with; a row that only edits its
    // value needs none.
    ml_Id_Survey = dlg_item_button("檢視群組", 1);
    // ml_Mode is the index in this list, not the digit in the text: 0 keeps the name, 1 is the
    // counting mode that increment() tests for. The order must therefore stay.
    static const std::vector<CString> modes = {"1固定編號", "2遞增編號"};
    ml_Id_Mode = dlg_item_combo("1.1 編號模式", modes, ml_Mode, 1);
    ml_Id_Name = dlg_item_text(
        "1.2 群組名稱\n編號原則:群組名稱=字首+序號+字尾,只有序號遞增,其餘不變\n          ex:G12a, G=字首, 12=序號, "
        "a=字尾\n選取方式\n1.滑鼠左鍵逐一點選\n2.<Ctrl>+滑鼠左鍵拖曳框選",
        mo_Name, 0, 1);
    ml_Id_Table = dlg_item_combo("1.3 群組總表", mo_Names, ml_Name, 1);
    dlg_item_checkbox("1.4 逆向", mb_Reverse, 1);
    dlg_item_checkbox("1.51 切換點選多跨合成", mb_Multi, 1);
    dlg_item_text("1.52 多跨合成:梁名\n方法1:勾選1.51後,滑鼠左鍵點選若干連續跨\n方法2:勾選1.51後,鍵盤輸入梁名ex:B1-B2-B3",
                  mo_Multi, 0, 1);
    dlg_item_checkbox("1.6 多跨合成:成員須屬相同構架", mo_Assigner.mb_Must_Belong_2_SameFrame, 1);
    dlg_item_group("2. 指定樓群範圍");
    dlg_item_buttons("全選 1/t反相 1", 0, 2, &ml_Id_All, &ml_Id_Invert, nullptr);
    mo_Group_Rows.clear();
    for (size_t i = 0; i < mo_FloorGroups.size(); ++i)
        mo_Group_Rows.push_back(dlg_item_checkbox(mo_FloorGroups[i].get_name(), mo_Flags[i], 1));
    dlg_item_long("全棟順向數", ml_Total_Forward, 0, 2147483647, 0);
    dlg_item_long("全棟逆向數", ml_Total_Reverse, 0, 2147483647, 0);
    dlg_item_group("3. 梁名選項");
    CKT_Structure_DisplayOption* o = CKT_Structure_DisplayOption::get();
    // The checkbox needs a variable even when there is no display option; it is static so that it
    // outlives this call.
    static int no_view = 0;
    ml_Id_Show = dlg_item_checkbox("3.1 Name.顯示", o ? o->mbBeam_Name : no_view, o ? 1 : 0);
    ml_Id_Floor = dlg_item_text("3.2 Name.樓名\nex:%floor%,", CKT_Beam::mo_DisplayName_Format_Floor, 0, 1);
    ml_Id_Format = dlg_item_combo("3.3 Name.格式", CKT_Beam::mo_DisplayName_Titles, CKT_Beam::ml_DisplayName_Format_ID, 1);
    dlg_item_group("4. 警告選項");
    dlg_item_checkbox("4.1 提示桿件分佈", mo_Assigner.mb_Warning_Each_Member, 1);
    dlg_item_checkbox("4.2 比對斷面與長度", mo_Assigner.mb_Check_Geometry, 1);
    dlg_item_double("4.3 心長誤差,def 20", mo_Assigner.md_Tol_Length, 0, 200, 1);
    dlg_item_double("4.4 斷面誤差,def  2", mo_Assigner.md_Tol_Dimension, 0, 5, 1);
    dlg_item_group("5. 檔案編輯");
    dlg_item_checkbox("5.1 檔案加註", mb_Annotate, 1);
    dlg_item_buttons("Write 1/tRead 1", 0, 2, &ml_Id_Write, &ml_Id_Read, nullptr);
    dlg_item_group("6. 快速編號");
    dlg_item_text("6.0.1 大梁前置碼", mo_Prefix_Girder, 0, 1);
    dlg_item_text("6.0.2 小梁前置碼", mo_Prefix_Beam, 0, 1);
    dlg_item_buttons("6.1同名編號 1/t6.2刪除編號 1", 1, 2, &ml_Id_Own, &ml_Id_Release, nullptr);
    dlg_item_buttons("6.3編號報告 1/t6.4刪除串梁 1", 1, 2, &ml_Id_Report, &ml_Id_Unions, nullptr);
    dlg_item_expand();
    dlg_display();
    return 1;
}

// ---- names and totals ---------------------------------------------------------------------

void CCmd3Structure_Assign_Beam_Group::fill_names() {
    // The result is the model's group names, or G1 when it has none, followed by the release
    // entry. G1 is only offered here; no group is made for it.
    mo_Names.clear();
    if (mp_Building) floorgroup_get_table_GroupName_beam(*mp_Building, mo_Names);
    if (mo_Names.empty()) mo_Names.push_back("G1");
    mo_Names.push_back(kRelease);
}

bool CCmd3Structure_Assign_Beam_Group::releasing() const {
    // The choice in the table decides, not the text in mo_Name. An index outside the list means
    // not releasing.
    return ml_Name >= 0 && ml_Name < static_cast<long>(mo_Names.size()) && mo_Names[static_cast<size_t>(ml_Name)] == kRelease;
}

void CCmd3Structure_Assign_Beam_Group::take_entry(long index) {
    // A bad index changes nothing: the former choice, its name and the totals all stay.
    if (index < 0 || index >= static_cast<long>(mo_Names.size())) return;
    ml_Name = index;
    mo_Name = mo_Names[static_cast<size_t>(index)];
    refresh_totals();
}

void CCmd3Structure_Assign_Beam_Group::refresh_totals() {
    // Zeroed first, so that the release entry and a name without groups show 0. The counts add up
    // over the groups of that name: two groups with 3 and 4 forward beams give 7.
    ml_Total_Forward = ml_Total_Reverse = 0;
    if (mp_Building && !releasing()) {
        std::vector<CKT_Group*> groups;
        floorgroup_get_groups(*mp_Building, RUNTIME_CLASS(CKT_Beam), mo_Name, groups);
        for (CKT_Group* g : groups)
            if (auto* gb = dynamic_cast<CKT_Group_Beam*>(g)) {
                ml_Total_Forward += gb->get_Items_Forward()->get_count();
                ml_Total_Reverse += gb->get_Items_Reverse()->get_count();
            }
    }
    // DLG opens its dialog with type 2; without it there are no rows to update. DoCmd gets here
    // through take_entry before the dialog exists.
    if (get_dlg_type() == 2) {
        dlg_updateControl_Item(&mo_Name);
        dlg_updateControl_Item(&ml_Name);
        dlg_updateControl_Item(&ml_Total_Forward);
        dlg_updateControl_Item(&ml_Total_Reverse);
    }
}

// The typed name, blanks removed, chosen in the table (added in its sorted
// place when new).
void CCmd3Structure_Assign_Beam_Group::check_typed_name() {
    const CString name = vorn::numbering::without_blanks(mo_Name);
    // An empty name leaves ml_Name on its old entry, so callers must test mo_Name before they use
    // the chosen group.
    if (name.IsEmpty()) {
        mo_Name = name;
        return;
    }
    if (std::find(mo_Names.begin(), mo_Names.end(), name) != mo_Names.end()) {
        mo_Name = name;
        take_entry(static_cast<long>(std::find(mo_Names.begin(), mo_Names.end(), name) - mo_Names.begin()));
        return;
    }
    // The list is built afresh from the model, so a name typed earlier that never got a group
    // drops out here, as does the G1 offered to a model without groups.
    std::vector<CString> names;
    if (mp_Building) floorgroup_get_table_GroupName_beam(*mp_Building, names);
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    // Sorted by characters, not by number: G10 comes before G2.
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.str() < b.str(); });
    mo_Names = names;
    mo_Names.push_back(kRelease);
    ml_Name = static_cast<long>(std::find(mo_Names.begin(), mo_Names.end(), name) - mo_Names.begin());
    // A combo with new entries needs the dialog rebuilt. take_entry follows, to put the name
    // without blanks and its totals into the new rows.
    if (get_dlg_type() == 2) DLG();
    take_entry(ml_Name);
}

void CCmd3Structure_Assign_Beam_Group::look_up_typed_name() {
    mo_Parts = vorn::numbering::split_name(mo_Name);
    const CString name = vorn::numbering::without_blanks(mo_Name);
    const auto it = std::find(mo_Names.begin(), mo_Names.end(), name);
    // Only follows a name already in the table. An unknown one leaves ml_Name where it was until
    // check_typed_name adds it at the assignment.
    if (it != mo_Names.end() && it - mo_Names.begin() != ml_Name) take_entry(static_cast<long>(it - mo_Names.begin()));
}

void CCmd3Structure_Assign_Beam_Group::increment() {
    // Fixed mode keeps the name for the next pick, and the release entry has no number to count
    // up.
    if (ml_Mode != 1 || releasing()) return;
    mo_Name = vorn::numbering::next_name(mo_Name);
    mo_Parts = vorn::numbering::split_name(mo_Name);
    if (get_dlg_type() == 2) dlg_updateControl_Item(&mo_Name);
    // If the next name is in the table already, the choice and totals move to it; otherwise
    // check_typed_name adds it with the next assignment.
    look_up_typed_name();
}

void CCmd3Structure_Assign_Beam_Group::rebuild_names() {
    if (!mp_Building) return;
    std::vector<CKT_Floor*> floors;
    mp_Building->get_FloorVector_No_Dummy_Base(floors);
    for (CKT_Floor* f : floors)
        for (CKT_Beam* b : f->get_Beams().get_list()) b->update_DisplayName();
    redraw(1);
}

std::vector<CKT_Floor*> CCmd3Structure_Assign_Beam_Group::collected_floors() const {
    // Worked out again at each use, so that ticks changed since the last pick count at once.
    return vorn::numbering::selected_floors(mo_FloorGroups, &mo_Flags);
}

// ---- notifications -------------------------------------------------------------------------

long CCmd3Structure_Assign_Beam_Group::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (id == ml_Id_Name && code == kGridValueChanged) {
        look_up_typed_name();
        return 0;
    }
    if (id == ml_Id_Mode && code == kGridChoiceChanged) {
        mo_Parts = vorn::numbering::split_name(mo_Name);
        return 0;
    }
    if (id == ml_Id_Table && code == kGridChoiceChanged) {
        // ml_Name already holds the new choice here; take_entry then only has to bring mo_Name and
        // the totals in line.
        if (!releasing()) mo_Parts = vorn::numbering::split_name(mo_Names[static_cast<size_t>(ml_Name)]);
        take_entry(ml_Name);
        return 0;
    }
    if ((id == ml_Id_Floor && code == kGridValueChanged) || (id == ml_Id_Format && code == kGridChoiceChanged)) {
        rebuild_names();
        return 0;
    }
    if (id == ml_Id_Show && code == kGridButton) {
        redraw_all_views(1);
        return 0;
    }
    if (id == ml_Id_Survey && code == kGridButton) {
        survey();
        return 0;
    }
    // The rows left are those with several buttons, which send their own code with the id of the
    // button pressed.
    if (code != kGridButtonsItem) return 0;
    if (id == ml_Id_All || id == ml_Id_Invert) {
        // Flags 1, 0, 1 become 1, 1, 1 with the first button and 0, 1, 0 with the second.
        for (int& f : mo_Flags) f = id == ml_Id_All ? 1 : !f;
        dlg_flushControl_Item(nullptr);
    } else if (id == ml_Id_Write) {
        write_file();
    } else if (id == ml_Id_Read) {
        CFileDialog dialog(TRUE, "txt", nullptr, OFN_FILEMUSTEXIST, "RC Beam Group Files (*.txt;*.talm)|*.txt;*.talm||");
        if (dialog.DoModal() == IDOK) read_file(dialog.GetPathName());
    } else if (id == ml_Id_Own) {
        number_by_own_name();
    } else if (id == ml_Id_Release) {
        release_all();
    } else if (id == ml_Id_Report) {
        report();
    } else if (id == ml_Id_Unions) {
        delete_unions();
    }
    return 0;
}

// ---- picking and assigning ---------------------------------------------------------------------

long CCmd3Structure_Assign_Beam_Group::LBD(unsigned flags, double* point) {
    if (!mp_Building) return 0;
    std::vector<CKT_Beam*> picked;
    const double press[3] = {point ? point[0] : 0, point ? point[1] : 0, point ? point[2] : 0};
    double corner[3] = {press[0], press[1], press[2]};
    // A window takes the Ctrl key, a completed drag and a corner that moved in x or y. The corner
    // starts at the press point, so a Ctrl click without movement falls through to the single
    // pick.
    const bool box = (flags & kControlKey) && KTUI_track_window(press, corner) &&
                     (std::fabs(corner[0] - press[0]) > 1e-9 || std::fabs(corner[1] - press[1]) > 1e-9);
    if (box) {
        // Every shown beam whose both ends lie inside the window, in plan.
        const double x0 = std::min(press[0], corner[0]), x1 = std::max(press[0], corner[0]);
        // The drag may go in any direction: pressed at y = 8 and let go at y = 2, this gives y0 =
        // 2 and y1 = 8.
        const double y0 = std::min(press[1], corner[1]), y1 = std::max(press[1], corner[1]);
        std::vector<CRecord*> records;
        {
            // The inner block ends the guard right after the selection, so that its rules do not
            // reach into the loop below.
            record_rules_guard rules(RUNTIME_CLASS(CKT_Beam), 5, 0);
            mp_Building->select_record(records, 0);
        }
        for (CRecord* r : records) {
            auto* b = dynamic_cast<CKT_Beam*>(r);
            if (!b) continue;
            MKT_Vector3d left, right;
            b->get_ends_LR(left, right);
            auto inside = [&](const MKT_Vector3d& p) { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; };
            if (inside(left) && inside(right)) picked.push_back(b);
        }
    } else {
        std::vector<CHit> hits;
        {
            record_rules_guard rules(RUNTIME_CLASS(CKT_Beam), 5, 0);
            mp_Building->pickx(hits);
        }
        // The first beam in the hit list is taken and the rest ignored, so a click yields one beam
        // at most even where several overlap.
        for (const CHit& h : hits)
            if (auto* b = dynamic_cast<CKT_Beam*>(h.mp_Record)) {
                picked.push_back(b);
                break;
            }
    }
    // One name once: the spans of one name on several stories are one pick.
    std::vector<CKT_Beam*> beams;
    std::vector<CString> names;
    for (CKT_Beam* b : picked) {
        // Spans of one continuous beam all turn into that beam here, so a window around three of
        // its spans yields its name once.
        CKT_Beam* n = named_beam(b);
        if (std::find(names.begin(), names.end(), n->get_name()) != names.end()) continue;
        names.push_back(n->get_name());
        beams.push_back(n);
    }
    if (beams.empty()) {
        MessageBeep(MB_OK);
        CKTUI_Manager::get()->report_error("NG: 未點選到梁");
        return 0;
    }
    // All picks are tested before anything is assigned, so a single beam without a group refuses
    // the whole window and leaves the model unchanged.
    if (releasing())
        for (CKT_Beam* b : beams)
            if (!b->get_mpGroup()) {
                refuse("NG:在解除群組編號時,點選到無群組編號的梁");
                return 0;
            }
    // The name is only collected: clicks on B1, B2 and B3 make B1-B2-B3, which CBS assigns later.
    // A window that catches several beams is not collected but assigned at once.
    if (mb_Multi && beams.size() == 1) {
        if (!mo_Multi.IsEmpty()) mo_Multi += "-";
        mo_Multi += beams.front()->get_name();
        if (get_dlg_type() == 2) dlg_updateControl_Item(&mo_Multi);
        return KTUI_CMD_STAY;
    }
    return assign_names(names) > 0 ? static_cast<long>(KTUI_CMD_STAY) : 0L;
}

long CCmd3Structure_Assign_Beam_Group::assign_names(const std::vector<CString>& names) {
    // Has to come first: it moves ml_Name to the typed name, and the group below is read from the
    // table at ml_Name.
    check_typed_name();
    if (mo_Name.IsEmpty() && !releasing()) {
        refuse("鍵入或選取群組名稱");
        return 0;
    }
    mo_Assigner.logs.clear();
    // Cleared so that fail_quietly cannot report the refusal of an earlier assignment.
    mo_Assigner.refusal.Empty();
    const std::vector<CKT_Floor*> floors = collected_floors();
    // An empty group name tells the assigner to release the beam.
    const CString group = releasing() ? CString() : mo_Names[static_cast<size_t>(ml_Name)];
    vorn::numbering::UndoStep step;
    long changed = 0;
    // All names share one step, so a single undo takes back a whole window.
    for (const CString& n : names) changed += mo_Assigner.assign_by_name(floors, n, group, mb_Reverse, step);
    if (changed == 0) {
        // The step is run back rather than merely dropped, so that anything the attempt did record
        // is reversed.
        vorn::numbering::GroupAssigner::undo(step);
        MessageBeep(MB_OK);
        fail_quietly();
        return 0;
    }
    push(step);
    output_logs();
    // Last of the three, because push recounts the totals under the name just assigned and this
    // call may move on to the next one.
    increment();
    redraw_all_views(1);
    return changed;
}

void CCmd3Structure_Assign_Beam_Group::output_logs() {
    const vorn::numbering::AssignLogs& l = mo_Assigner.logs;
    // There may be no current group; the name then stays blank in the two messages that print it.
    const CString current = mo_Assigner.current_group ? mo_Assigner.current_group->get_name() : CString();
    CKTUI_Manager* ui = CKTUI_Manager::get();
    CString t;
    using L = vorn::numbering::AssignLogs;
    if (l.number[L::repeated] > 0) {
        t.Format("重複設定群組為%s:根數=%ld %s\r\n", current.GetString(), l.number[L::repeated], l.text[L::repeated].GetString());
        ui->KTUI_output_strings(t);
    }
    if (l.number[L::released] > 0) {
        t.Format("解除群組設定:根數=%ld %s\r\n", l.number[L::released], l.text[L::released].GetString());
        ui->KTUI_output_strings(t);
    }
    if (l.number[L::changed] > 0) {
        t.Format("更換群組設定:根數=%ld %s\r\n", l.number[L::changed], l.text[L::changed].GetString());
        ui->KTUI_output_strings(t);
    }
    if (l.number[L::set] > 0) {
        t.Format("設定群組為%s:根數=%ld %s\r\n", current.GetString(), l.number[L::set], l.text[L::set].GetString());
        ui->KTUI_output_strings(t);
    }
    if (l.number[L::direction] > 0) {
        t.Format("變更逆向設定:根數=%ld %s\r\n", l.number[L::direction], l.text[L::direction].GetString());
        ui->KTUI_output_strings(t);
    }
}

void CCmd3Structure_Assign_Beam_Group::push(vorn::numbering::UndoStep& step) {
    // One entry is one undo for the user, so callers push only after something changed.
    mo_Steps.push_back(std::move(step));
    after_change();
}

void CCmd3Structure_Assign_Beam_Group::after_change() {
    // The drawn spans are related to the beams again before the redraw, so that the views are
    // drawn from the new state. A model without a beam drawing control skips this.
    if (CKT_DrawCtl_Beam* control = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr)
        control->relate_DrawSpan_2_BeamRC();
    CKTUI_Manager::get()->call_UIM_CMD("redraw 1 all");
    refresh_totals();
}

long CCmd3Structure_Assign_Beam_Group::UNDO() {
    if (mo_Steps.empty()) return 0;
    // Last step first, because each one was recorded on the state the earlier ones had left. Views
    // and totals are not refreshed here; MBD and ABORT do that themselves.
    vorn::numbering::GroupAssigner::undo(mo_Steps.back());
    mo_Steps.pop_back();
    return 1;
}

long CCmd3Structure_Assign_Beam_Group::MBD(unsigned, double*) {
    if (!UNDO()) return 0;
    after_change();
    return 1;
}

long CCmd3Structure_Assign_Beam_Group::ABORT() {
    // The loop ends when UNDO finds the list empty and returns 0. The refresh comes once
    // afterwards instead of once for each step.
    while (UNDO()) {
    }
    after_change();
    return 1;
}

long CCmd3Structure_Assign_Beam_Group::CBS() {
    // Two uses in one: without a collected name the steps so far are committed, with one that name
    // is assigned and can still be undone. A typed B1-B2-B3 thus takes one call to assign and
    // another to commit.
    if (mo_Multi.IsEmpty()) {
        if (mo_Steps.empty()) {
            AfxMessageBox("note: 無任何異動,填入梁名,或點選梁跨\n\t OK = F9", MB_OK);
            return 0;
        }
        vorn::numbering::GroupAssigner::commit(mo_Steps);
    } else {
        check_typed_name();
        if (mo_Name.IsEmpty() && !releasing()) {
            refuse("請輸入群組名稱");
            return 0;
        }
        const std::vector<CKT_Floor*> floors = collected_floors();
        const CString group = releasing() ? CString() : mo_Names[static_cast<size_t>(ml_Name)];
        mo_Assigner.logs.clear();
        mo_Assigner.refusal.Empty();
        vorn::numbering::UndoStep step;
        const CString name = vorn::numbering::without_blanks(mo_Multi);
        if (mo_Assigner.assign_by_name(floors, name, group, mb_Reverse, step) == 0) {
            vorn::numbering::GroupAssigner::undo(step);
            MessageBeep(MB_OK);
            fail_quietly();
            return 0;
        }
        // Added directly instead of through push, since after_change runs at the end for both
        // branches, once the stories are purged.
        mo_Steps.push_back(std::move(step));
        output_logs();
        increment();
        // Emptied only after success; a refused name stays in its row to be corrected.
        mo_Multi.Empty();
        if (get_dlg_type() == 2) dlg_updateControl_Item(&mo_Multi);
    }
    // Purged before after_change, so that the totals are counted on the groups that remain.
    for (CKT_Floor* f : collected_floors()) f->purge_Group_Beam();
    after_change();
    return 1;
}

// ---- file and quick functions ----------------------------------------------------------------

int CCmd3Structure_Assign_Beam_Group::write_file() {
    const CString path = model_folder(*mp_Building) + "tmp_Beam-Group.txt";
    // Making the text and writing it are both inside the try: a failure in either is refused, and
    // the editor does not open.
    try {
        vorn::numbering::write_text_file(
            path, vorn::numbering::group_file_text(*mp_Building, vorn::numbering::MemberKind::beam, mo_FloorGroups,
                                                   mo_Flags, mb_Annotate));
    } catch (const CString& e) {
        refuse(e);
        return 0;
    }
    KTUI_invoke_text_editor(path, 0);
    return 1;
}

int CCmd3Structure_Assign_Beam_Group::read_file(const CString& path) {
    vorn::numbering::UndoStep step;
    mo_Assigner.logs.clear();
    long changed = 0;
    CString failure;
    try {
        changed = vorn::numbering::read_group_file(*mp_Building, mo_Assigner, path, step);
    } catch (const CString& e) {
        // Only remembered here. What was assigned before the failure is in the step and has to be
        // pushed first, so that it can be undone; the refusal follows.
        failure = e;
    }
    if (!step.empty()) push(step);
    CKTUI_Manager::get()->call_UIM_CMD("redraw 1 all");
    if (!failure.IsEmpty()) {
        refuse(failure);
        return step.empty() ? 0 : 1;
    }
    return changed > 0;
}

int CCmd3Structure_Assign_Beam_Group::number_by_own_name() {
    vorn::numbering::UndoStep step;
    const int check = mo_Assigner.mb_Check_Geometry;
    // Sections and lengths are not compared while beams are numbered by their own names. The
    // user's setting is put back after the loop, so a new early return must restore it as well.
    mo_Assigner.mb_Check_Geometry = 0;
    mo_Assigner.logs.clear();
    for (CKT_Floor* f : collected_floors()) {
        std::vector<CRecord*> records;
        {
            record_rules_guard rules(RUNTIME_CLASS(CKT_Beam_RC), 2, 1);
            f->select_record(records, 1);
        }
        std::vector<CKT_Beam_RC*> beams;
        for (CRecord* r : records)
            if (auto* b = dynamic_cast<CKT_Beam_RC*>(r)) beams.push_back(b);
        CKT_Beam_RC_Union::exclude_member(beams, nullptr);
        for (CKT_Beam_RC* b : beams) {
            // Beams that have a group keep it; only those without one are numbered.
            if (b->get_mpGroup()) continue;
            // With the prefixes G and b, a girder named 12 goes to group G12 and any other beam of
            // that name to b12.
            const CString name = (b->is_girder() ? mo_Prefix_Girder : mo_Prefix_Beam) + b->get_name();
            mo_Assigner.assign_member(b, name, 0, step);
        }
    }
    mo_Assigner.mb_Check_Geometry = check;
    // Read before the move below, after which the step no longer tells what it held.
    const bool changed = !step.empty();
    if (changed) mo_Steps.push_back(std::move(step));
    after_change();
    return changed ? 1 : 0;
}

int CCmd3Structure_Assign_Beam_Group::release_all() {
    const std::vector<CKT_Floor*> floors = collected_floors();
    // The purge comes before the step and is not recorded in it, so an undo brings back only the
    // releases that follow.
    for (CKT_Floor* f : floors) f->purge_Group_Beam();
    vorn::numbering::UndoStep step;
    mo_Assigner.logs.clear();
    // Every release goes into the same step, so one undo restores the groups of all ticked
    // stories.
    for (CKT_Floor* f : floors)
        for (CKT_Beam* b : f->get_Beams().get_list())
            if (b->get_mpGroup()) mo_Assigner.assign_member(b, CString(), 0, step);
    const bool changed = !step.empty();
    if (changed) mo_Steps.push_back(std::move(step));
    after_change();
    return changed ? 1 : 0;
}

int CCmd3Structure_Assign_Beam_Group::report() {
    const CString path = mp_Building->get_filepath() + "tmp-Beam_Group.txt";
    // The report gets the whole model, not the ticked floor groups, so the ticks do not narrow it.
    return KTUI_invoke_text_editor2(path, 0, vorn::numbering::beam_numbering_report(*mp_Building), 0);
}

int CCmd3Structure_Assign_Beam_Group::delete_unions() {
    const std::vector<CKT_Floor*> floors = collected_floors();
    // Collected first and deleted afterwards, because deleting would change the beam lists being
    // walked. The search keeps a continuous beam from being listed, and so deleted, twice.
    std::vector<CKT_Beam_RC_Union*> unions;
    for (CKT_Floor* f : floors)
        for (CKT_Beam* b : f->get_Beams().get_list())
            if (auto* u = dynamic_cast<CKT_Beam_RC_Union*>(b))
                if (std::find(unions.begin(), unions.end(), u) == unions.end()) unions.push_back(u);
    if (unions.empty()) {
        AfxMessageBox("查無串梁", MB_OK);
        return 0;
    }
    CString ask;
    ask.Format("確定要刪除 %lu個串梁嗎?\n刪除串梁後,將回復到單跨模式", static_cast<unsigned long>(unions.size()));
    // The deletion adds nothing to mo_Steps, so UNDO does not bring the continuous beams back;
    // this question is the last point to stop.
    if (AfxMessageBox(ask, MB_YESNO) != IDYES) return 0;
    std::vector<CKT_Floor*> touched;
    for (CKT_Beam_RC_Union* u : unions) {
        // The story has to be found before the deletion, since the record cannot be asked for its
        // ancestor afterwards.
        CKT_Floor* f = floor_of(u);
        CRecord::del_record(u);
        if (f && std::find(touched.begin(), touched.end(), f) == touched.end()) touched.push_back(f);
    }
    // The tree is rebuilt once for each story touched, after all its deletions: three continuous
    // beams on one story cost one rebuild.
    for (CKT_Floor* f : touched) f->get_Beams().TreeNode_build_tree();
    redraw_all_views(1);
    return 1;
}

int CCmd3Structure_Assign_Beam_Group::survey() {
    // The release entry names no group, so there is nothing to list.
    if (releasing()) {
        AfxMessageBox("請選擇群組", MB_OK);
        return 0;
    }
    // The survey goes next to the model, as every report of the command.
    const CString path = model_folder(*mp_Building) + "Survey_Group.txt";
    vorn::ReplacingFile file;
    std::string error;
    if (!file.open(path.str(), &error)) {
        CString text;
        text.Format("NG:fail to open %s", path.GetString());
        refuse(text);
        return 0;
    }
    std::vector<CKT_Group*> groups;
    // The group comes from the table choice, so a typed name that is not in the table yet is not
    // the one surveyed.
    floorgroup_get_groups(*mp_Building, RUNTIME_CLASS(CKT_Beam), mo_Names[static_cast<size_t>(ml_Name)], groups);
    try {
        for (CKT_Group* g : groups) g->print_out(file, ml_Name);
        file.Close();
    } catch (const CString& e) {
        // A failure while printing or closing gives the output up, and the return keeps the editor
        // from opening.
        file.Abort();
        refuse(e);
        return 0;
    }
    KTUI_invoke_text_editor(path, 0);
    return 1;
}
