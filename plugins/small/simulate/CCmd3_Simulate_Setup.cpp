#include "CCmd3_Simulate_Setup.h"
#include "dialog_codes.h"

#include <filesystem>
#include <map>

#include "CFileDialog.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Model.h"
#include "CKT_Floor.h"
#include "DialogDriver.h"
#include "CVORN_TimeHistory.h"
#include "KTUI_notify.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "atomic_write.h"
#include "field_limits.h"
#include "string_helpers.h"
#include "time_history_file.h"
#include "time_history_runs.h"
#include "typed_args.h"
#include "command_args.h"

namespace {
const vorn::ArgTable kArgs("CCmd3_Simulate_Setup", {
    {.name = "open", .type = vorn::ArgType::Path, .help = "the settings file read first"},
    {.name = "joints", .type = vorn::ArgType::Yes, .help = "read the joints"},
    {.name = "check", .type = vorn::ArgType::Yes, .help = "check the members"},
    {.name = "report", .type = vorn::ArgType::Yes, .help = "write the report and print it"},
    {.name = "save", .type = vorn::ArgType::Path, .help = "the settings file written"},
    {.name = "clear", .type = vorn::ArgType::Yes, .help = "clear the data, last"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_Simulate_Setup, CCmd3_Simulate)

namespace {

const char* const kReportName = "tmp-time-history-beams.txt";
const char* const kFilter = "歷時資料檔 (*.this)|*.this|All Files (*.*)|*.*||";

long refuse(const CString& why) {
    vorn::refuse_command("NG: CCmd3_Simulate_Setup: " + why);
    return KTUI_CMD_FAILED;
}

CString with_separator(const CString& folder) {
    if (folder.IsEmpty()) return folder;
    const char last = folder[folder.GetLength() - 1];
    return last == '/' || last == '\\' ? folder : folder + "/";
}

// A refusal of what was asked: the box, the error, and the script's
// statement that asked for it fails with it.
void refuse_asked(const CString& text, const CString& reason = CString()) {
    vorn::refuse_command(text, reason);
    vorn::DialogDriver::refuse_statement((reason.IsEmpty() ? text : text + ": " + reason).str());
}

// The bare name of a file typed or chosen, when it lies in the model
// folder; empty when its folder is another (the caller refuses it).
CString name_in_folder(const CString& typed, const CString& folder) {
    CString dir, name;
    vorn::take_file_arg(typed, dir, name);
    if (!dir.IsEmpty()) {
        std::error_code ec;
        const auto a = std::filesystem::weakly_canonical(std::filesystem::path(dir.str()), ec);
        const auto b = std::filesystem::weakly_canonical(std::filesystem::path(folder.str()), ec);
        if (a != b) return CString();
    }
    return name;
}

}  // namespace

CCmd3_Simulate_Setup::CCmd3_Simulate_Setup() {
    ml_Timer_Id = 1234;
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    if (mp_Building) mp_Data = mp_Building->get_TimeHistory();
}

CCmd3_Simulate_Setup::~CCmd3_Simulate_Setup() { ABORT(); }

// ---- values --------------------------------------------------------------------

void CCmd3_Simulate_Setup::fill_values() {
    if (!mp_Building || !mp_Data) return;
    mo_Folder = with_separator(mp_Building->get_database_filepath());
    std::vector<CString> names;
    mp_Building->get_floor_names(names);
    const bool loaded = mp_Data->mb_Files_Read != 0;
    mo_Force_Steps.clear();
    mo_Joint_Steps.clear();
    for (size_t k = 0; k < names.size(); ++k) {
        CString f, j;
        if (loaded) {
            f.Format("%s  %s", names[k].GetString(),
                     k < mp_Data->mo_Force_Files.size() ? mp_Data->mo_Force_Files[k].GetString() : "");
            j.Format("%s  %s", names[k].GetString(),
                     k < mp_Data->mo_Joint_Files.size() ? mp_Data->mo_Joint_Files[k].GetString() : "");
        } else {
            f.Format("%s ?", names[k].GetString());
            j = f;
        }
        mo_Force_Steps.push_back(f);
        mo_Joint_Steps.push_back(j);
    }
    ml_Force_Step = ml_Joint_Step = 0;
    ml_NP = mp_Data->inq_elastic_id();
    ml_NP_Display = mp_Data->inq_display_np();
    mo_Along_Axis.Format("%.2lf %.2lf %.2lf", mp_Data->md_Direction[0], mp_Data->md_Direction[1],
                         mp_Data->md_Direction[2]);
}

void CCmd3_Simulate_Setup::hand_to_base() {
    if (!mp_Data) return;
    CString titles[4] = {mp_Data->mo_Building, mp_Data->mo_Building_Owner, mp_Data->mo_Architect_Designer,
                         mp_Data->mo_Structure_Designer};
    std::vector<double> steps;
    for (const CVORN_TimeHistory::Step& s : mp_Data->mo_Steps) steps.push_back(s.time);
    if (mp_Data->mb_Files_Read)
        set_animation(ml_NP_Display, steps, mp_Data->ml_NP_Start, mp_Data->ml_NP_End, mp_Data->ml_NP_INC,
                      mp_Data->ml_Timer_Elapse, titles);
    else
        set_animation(0, {}, 0, 0, 1, 150, titles);
    // Joints read before (by an earlier run of the command): the steps can
    // be shown at once.
    if (mp_Data->mb_Files_Read && mp_Data->mb_Joints_Read && !is_ready() && get_dlg_type() == 2) ready_animation(1);
}

// ---- steps ------------------------------------------------------------------------

int CCmd3_Simulate_Setup::open_file(const CString& typed) {
    if (mp_Data->mb_Files_Read) {
        refuse_asked("NG: 請先清除目前的歷時資料 !");
        return 0;
    }
    // A file refused for its folder is not read at all.
    const CString name = name_in_folder(typed, mo_Folder);
    if (name.IsEmpty()) {
        refuse_asked("NG: 檔案路徑必須為" + mo_Folder, typed);
        return 0;
    }
    mo_File = name;
    try {
        vorn::time_history::read_data(*mp_Building, mo_File);
    } catch (const CString& text) {
        refuse_asked(text);
        return 0;
    }
    mb_Checked_Here = mb_Cleared_Here = 0;
    fill_values();
    hand_to_base();
    draw_polyline();
    return 1;
}

int CCmd3_Simulate_Setup::save_file(const CString& typed) {
    if (!mp_Data->mb_Files_Read) {
        refuse_asked("NG: 無歷時資料可存 !");
        return 0;
    }
    const CString name = name_in_folder(typed, mo_Folder);
    if (name.IsEmpty()) {
        refuse_asked("NG: 檔案路徑必須為" + mo_Folder, typed);
        return 0;
    }
    CString bare = name;
    try {
        vorn::time_history::save_data(*mp_Building, bare);
    } catch (const CString& text) {
        refuse_asked(text);
        return 0;
    }
    return 1;
}

int CCmd3_Simulate_Setup::read_joints() {
    if (!mp_Data->mb_Files_Read) {
        vorn::refuse_command("\nNG: 尚未開啟歷時資料檔 !");
        return 0;
    }
    CString failure;
    if (!vorn::time_history::read_joint(*mp_Building, 0, &failure)) {
        vorn::refuse_command(failure);
        return 0;
    }
    AfxMessageBox("節點位移量讀取完成 !");
    ready_animation(1);
    return 1;
}

int CCmd3_Simulate_Setup::check_members() {
    if (!mp_Data->mb_Files_Read) {
        vorn::refuse_command("\nNG: 尚未開啟歷時資料檔 !");
        return 0;
    }
    CString failure;
    if (!vorn::time_history::check_member(*mp_Building, 0, &failure)) {
        vorn::refuse_command(failure);
        return 0;
    }
    set_model_changed(1);
    mb_Checked_Here = 1;
    return 1;
}

int CCmd3_Simulate_Setup::write_report() {
    // A report of no data, or of members never checked, would read "0
    // yielded or failed" for what was never looked at.
    if (!mp_Data->mb_Files_Read) {
        vorn::refuse_command("NG: 尚未開啟歷時資料檔 ! (無歷時資料, 未檢核)");
        return 0;
    }
    if (!mp_Data->mb_Members_Checked) {
        vorn::refuse_command("NG: 桿件尚未核算 (核算桿件, check=Y), 未檢核");
        return 0;
    }
    std::vector<CKT_Beam_RC*> beams;
    vorn::time_history::inq_status(*mp_Building, beams);
    const long elastic = mp_Data->inq_elastic_id();
    CString text;
    text += "The Status of yield or failure RC beams:\n";
    text.AppendFormat("TimeHistory file: %s\n", mo_File.GetString());
    text.AppendFormat("number of of yield or failure RC beams: %ld\n", static_cast<long>(beams.size()));
    text += "\n  no        Floor         Beam    Yield  Failure\n";
    text += CString(std::string(48, '-')) + "\n";
    long no = 0;
    for (CKT_Beam_RC* beam : beams) {
        long y = 0, f = 0;
        beam->TimeHistory_get_status(y, f);
        auto* floor = dynamic_cast<CKT_Floor*>(beam->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
        text.AppendFormat("%4ld %12s %12s %8ld %8ld\n", ++no, floor ? floor->get_name().GetString() : "",
                          beam->get_name().GetString(), y == elastic ? 0L : y, f == elastic ? 0L : f);
    }
    CString path;
    // Named by what it lists, not by the command's class.
    path.Format("%s%s", mo_Folder.GetString(), kReportName);
    std::string error;
    if (!vorn::write_file_atomically(path.str(), text.str(), &error)) {
        CString why;
        why.Format("NG: can't open file= %s", path.GetString());
        vorn::refuse_command(why, error.c_str());
        return 0;
    }
    mo_Report = path;
    return 1;
}

void CCmd3_Simulate_Setup::clear_data() {
    ready_animation(0);
    const bool shown = mp_Data->mb_Step_Shown != 0;
    vorn::time_history::clear(*mp_Building);
    mb_Cleared_Here = 1;
    mb_Checked_Here = 0;
    mo_File.Empty();
    fill_values();
    hand_to_base();
    draw_polyline();
    if (shown) call_UIM_CMD("redraw 1 all");
}

void CCmd3_Simulate_Setup::draw_step(double t) {
    if (mb_Drawing || !mp_Data) return;
    mb_Drawing = 1;
    // The index (t − NP.Start) / NP.INC, NP.INC at least 1.
    mp_Data->set_current_step(static_cast<long>(t));
    mp_Data->mb_Step_Shown = 1;
    call_UIM_CMD("redraw 1 all");
    mb_Drawing = 0;
    dlg_flushControl_Item();
}

long CCmd3_Simulate_Setup::ABORT() {
    const long answer = CCmd3_Simulate::ABORT();
    // Only while the building is still the model: a command ended with its
    // model has nothing left to show.
    if (mp_Data && mp_Data->mb_Step_Shown && CKTUI_Manager::get()->get_database() == mp_Building) {
        mp_Data->mb_Step_Shown = 0;
        call_UIM_CMD("redraw 1 all");
    }
    return answer;
}

// ---- command -------------------------------------------------------------------------

long CCmd3_Simulate_Setup::DoCmd() {
    if (!mp_Building || !mp_Data) return KTUI_CMD_FINISHED;
    if (mp_Building->get_Frames().get_list().empty()) {
        AfxMessageBox("尚無構架資料 !");
        return 0;
    }
    fill_values();
    DLG();
    hand_to_base();
    draw_polyline();
    return KTUI_CMD_STAY;
}

long CCmd3_Simulate_Setup::DoCmd_by_args(char* args) {
    if (!args || !*args) return DoCmd();
    if (!mp_Building || !mp_Data) return refuse("no building");
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        vorn::refuse_command(a.error());
        return KTUI_CMD_FAILED;
    }
    const std::map<CString, CString>& table = a.typed();
    fill_values();
    bool given = false;
    const CString open = vorn::typed_arg(table, "open", &given);
    if (given && !open_file(open)) return KTUI_CMD_FAILED;
    if (vorn::typed_yes(vorn::typed_arg(table, "joints")) && !read_joints()) return KTUI_CMD_FAILED;
    if (vorn::typed_yes(vorn::typed_arg(table, "check")) && !check_members()) return KTUI_CMD_FAILED;
    if (vorn::typed_yes(vorn::typed_arg(table, "report"))) {
        if (!write_report()) return KTUI_CMD_FAILED;
        CKTUI_Manager::get()->KTUI_output_strings(mo_Report.GetString(), "\n");
    }
    const CString save = vorn::typed_arg(table, "save", &given);
    if (given && !save_file(save)) return KTUI_CMD_FAILED;
    if (vorn::typed_yes(vorn::typed_arg(table, "clear"))) clear_data();
    return KTUI_CMD_FINISHED;
}

long CCmd3_Simulate_Setup::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    const bool loaded = mp_Data->mb_Files_Read != 0;
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonRun, "計算", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("檔案");
    dlg_item_text("Path", mo_Folder, 0, 0);
    ml_Id_Open = dlg_item_filebox("Open File", kDlgFileOpen, mo_File, kFilter, loaded ? 0 : 1);
    ml_Id_Save = dlg_item_button("Save As", 1);
    CString joints;
    joints.Format("讀節點位移量 %ld", mp_Data->mb_Joints_Read ? 0L : 1L);
    dlg_item_buttons(joints.GetString(), 0, 1, &ml_Id_Joints, nullptr);
    CString check;
    check.Format("詢問桿件 1/t核算桿件 %ld", mb_Checked_Here ? 0L : 1L);
    dlg_item_buttons(check.GetString(), 0, 2, &ml_Id_Ask, &ml_Id_Check, nullptr);
    dlg_item_buttons("wire 1/tsolid 1", 0, 2, &ml_Id_Wire, &ml_Id_Solid, nullptr);
    CString clear;
    clear.Format("clear %ld/t? 1", mb_Cleared_Here ? 0L : 1L);
    dlg_item_buttons(clear.GetString(), 0, 2, &ml_Id_Clear, &ml_Id_Beep, nullptr);
    dlg_item_text("Name", mp_Data->mo_Name, 0, 0);
    dlg_item_text("gale", mp_Data->mo_Gale, 0, 1);
    dlg_item_text("Force.DL", mp_Data->mo_Force_DL, 0, 1);
    dlg_item_combo("Force.Step", mo_Force_Steps, ml_Force_Step, 1);
    dlg_item_combo("Joint.Step", mo_Joint_Steps, ml_Joint_Step, 1);
    dlg_item_double("StepSize sec", mp_Data->md_Step_Size, 0, 1e10, 1);
    dlg_item_long("NP", ml_NP, -2147483647L - 1, 2147483647L, 1);
    dlg_item_group("參數");
    dlg_item_text("Along Axis", mo_Along_Axis, 0, 0);
    dlg_item_text("Dead Load", mp_Data->mo_Dead_Load, 0, 0);
    dlg_item_text("Live Load", mp_Data->mo_Live_Load, 0, 0);
    ml_Id_Start = dlg_item_long("NP.Start", mp_Data->ml_NP_Start, 0, 1410065408L, 1);
    ml_Id_End = dlg_item_long("NP.End", mp_Data->ml_NP_End, 0, 1410065408L, 1);
    ml_Id_Inc = dlg_item_long("NP.INC", mp_Data->ml_NP_INC, 0, 1410065408L, 1);
    dlg_item_long("NP.Display", ml_NP_Display, -2147483647L - 1, 2147483647L, 1);
    dlg_item_double("SCALE", mp_Data->md_Scale, 1, 1000, 1);
    const vorn::FieldLimit& factor = vorn::field_limit(vorn::Field::yield_factor);
    dlg_item_double("YIELD", mp_Data->md_Yield_Factor, factor.low, factor.high, 1);
    dlg_item_double("FAILURE", mp_Data->md_Failure_Factor, factor.low, factor.high, 1);
    dlg_item_long("Timer Elapse", mp_Data->ml_Timer_Elapse, 10, 50000, 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_Simulate_Setup::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    auto rebuild = [this]() {
        fill_values();
        DLG();
        hand_to_base();
        draw_polyline();
    };
    if (code == kGridValueChanged && id == ml_Id_Open) {
        if (mp_Data->mb_Files_Read) {
            AfxMessageBox("請先清除目前的歷時資料 !");
            return 0;
        }
        const CString typed = mo_File;
        mo_File.Empty();
        if (open_file(typed)) rebuild();
        return 0;
    }
    if (code == kGridValueChanged && (id == ml_Id_Start || id == ml_Id_End || id == ml_Id_Inc)) {
        ml_NP_Display = mp_Data->inq_display_np();
        dlg_updateControl_Item(&ml_NP_Display);
        dlg_enableControl_Item(ml_Id_Open, 1);
        hand_to_base();
        return 0;
    }
    if (code == kGridButton && id == ml_Id_Save) {
        if (!mp_Data->mb_Files_Read) {
            refuse_asked("NG: 無歷時資料可存 !");
            return 0;
        }
        CFileDialog dialog(FALSE, "this", (mo_Folder + mo_File).GetString(), OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
                           kFilter);
        if (dialog.DoModal() == IDOK) save_file(dialog.GetPathName());
        return 0;
    }
    if (code != kGridButtonsItem) return 0;
    if (id == ml_Id_Joints) {
        if (read_joints()) rebuild();
    } else if (id == ml_Id_Check) {
        if (mp_Data->mb_Files_Read && mp_Data->mb_Members_Checked &&
            AfxMessageBox("要重新核算嗎?", MB_YESNO) != IDYES)
            return 0;
        if (check_members() && write_report()) KTUI_invoke_text_editor(mo_Report.GetString(), 0);
        rebuild();
    } else if (id == ml_Id_Ask) {
        if (write_report()) KTUI_invoke_text_editor(mo_Report.GetString(), 0);
    } else if (id == ml_Id_Wire) {
        for (const char* c : {"light off", "render wire", "DispOpt line all", "redraw 1 all"}) call_UIM_CMD(c);
    } else if (id == ml_Id_Solid) {
        for (const char* c : {"light on", "render solid", "DispOpt 3D all", "redraw 1 all"}) call_UIM_CMD(c);
    } else if (id == ml_Id_Clear) {
        clear_data();
        rebuild();
    } else if (id == ml_Id_Beep) {
        MessageBeep(MB_OK);
    }
    return 0;
}

long CCmd3_Simulate_Setup::CBS() {
    CKTUI_Manager::get()->send_notify(KTUI_NOTIFY_APPLIED, 0);
    return 1;
}
