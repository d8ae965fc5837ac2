/*
 * Edits the story-shear settings on a private copy and writes them to the building in one go. In
 * the dialog, the constructor fills the copy, DLG shows it in rows, OnGridNotify counts the edits
 * and turns back refused seismic choices, and CBS checks the copy and applies it. DoCmd_by_args
 * does the same from typed keys on a second, local copy. In both ways every check, with the
 * reading of the story forces file, comes before the first write to the building, so a refusal
 * leaves it as it was. Loads and force files are held as positions in mo_Load_Names and
 * mo_File_Names.
 */
#include "CCmd3_UShear_Setting.h"
#include "dialog_codes.h"

#include <cstdlib>
#include <map>

#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "CKT_Database_Channel.h"
#include "CKT_ForceFile.h"
#include "DialogDriver.h"
#include "KTUI_notify.h"
#include "MessageService.h"
#include "input_file.h"
#include "string_helpers.h"
#include "story_forces_file.h"
#include "command_args.h"

namespace {
// Each argument's type and limits, read by the reader before the command
// sees them; the dialog's rows take the same limits. The loads and force
// files are names the command finds in the model; a key not typed keeps
// the building's setting. All or none are taken.
const vorn::ArgTable kArgs("CCmd3_UShear_Setting", {
    {.name = "algorithm", .type = vorn::ArgType::Choice, .help = "0 [土木404-96] or 1 [EI/L]",
     .choices = "0|1|土木404-96|EI/L|[土木404-96]|[EI/L]",
     .bad = "NG: UShear_Setting: algorithm=%s: 0 [土木404-96] or 1 [EI/L]"},
    {.name = "fai", .type = vorn::ArgType::Real, .help = "the beams' moment factor", .lo = 0.9, .hi = 1.0},
    {.name = "fy_factor", .type = vorn::ArgType::Real, .help = "the beams' fy factor", .lo = 1.0, .hi = 3.0},
    {.name = "t_factor", .type = vorn::ArgType::Real, .help = "the T-section effect on the beams", .lo = 1.0,
     .hi = 2.0},
    {.name = "column_mp_method", .type = vorn::ArgType::Int,
     .help = "how the columns' Mp is found: 1 (P-M curve) or 2 (design moments)", .lo = 1, .hi = 2,
     .bad = "NG: UShear_Setting: column_mp_method=%s: 1 (P-M curve) or 2 (design moments)"},
    {.name = "column_mp_factor", .type = vorn::ArgType::Real, .help = "the columns' Mp factor", .lo = 0.1,
     .hi = 1000.0},
    {.name = "dead", .type = vorn::ArgType::Text, .help = "the basic load of the dead load"},
    {.name = "live", .type = vorn::ArgType::Text, .help = "the basic load of the live load"},
    {.name = "live2", .type = vorn::ArgType::Text, .help = "the basic load of the second live load"},
    {.name = "dead_factor", .type = vorn::ArgType::Real, .help = "the dead load's factor", .lo = 0.0, .hi = 1.0},
    {.name = "live_factor", .type = vorn::ArgType::Real, .help = "the live load's factor", .lo = 0.0, .hi = 1.0},
    {.name = "live2_factor", .type = vorn::ArgType::Real, .help = "the second live load's factor", .lo = 0.0,
     .hi = 1.0},
    {.name = "eqx", .type = vorn::ArgType::Text, .help = "the basic load of the X quake"},
    {.name = "eqy", .type = vorn::ArgType::Text, .help = "the basic load of the Y quake"},
    {.name = "eqx_file", .type = vorn::ArgType::Text, .help = "the force file of the X quake, by name or number"},
    {.name = "eqy_file", .type = vorn::ArgType::Text, .help = "the force file of the Y quake, by name or number"},
    {.name = "np", .type = vorn::ArgType::Int, .help = "the points of the P-M curve",
     .lo = CVORN_Ctl_UShear::np_pm_curve_min, .hi = CVORN_Ctl_UShear::np_pm_curve_max},
    {.name = "degree_max", .type = vorn::ArgType::Real, .help = "the largest angle of a frame to the push",
     .lo = 10.0, .hi = 90.0, .unit = "°"},
    {.name = "allow_empty", .type = vorn::ArgType::Choice, .help = "Y: members without rebar data are let through",
     .choices = "Y|N|yes|no|1|0", .bad = "NG: UShear_Setting: allow_empty=%s: Y or N"},
    {.name = "story_forces", .type = vorn::ArgType::Path, .help = "the story forces file read"},
});

// The lower and upper limits of an argument, for the dialog's row.
double lower(const char* name) { return kArgs.arg(name).lo; }
double upper(const char* name) { return kArgs.arg(name).hi; }
}  // namespace

// Run-time creation needs a constructor without arguments, so the constructor looks up the
// building itself and can end without one.
IMPLEMENT_DYNCREATE(CCmd3_UShear_Setting, CCmd3)

namespace {

// Each format takes exactly one floating-point value, the factor: 0.5 shows as "0.50 x" on the
// caption's first line.
const char* const kDeadCaption = "%.2lf x\n依所使用之靜載重名稱 ";
const char* const kLiveCaption = "%.2lf x\n依所使用之活載重名稱 ";
const char* const kLive2Caption = "%.2lf x\n彈性指定項目 ";

// The position returned is what the settings store. Of equal names the first is found; -1 means
// the name is not in the list.
long index_of(const std::vector<CString>& names, const CString& name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<long>(i);
    return -1;
}

// Joins the names with blanks for a refusal message; an empty list gives an empty text.
CString names_of(const std::vector<CString>& names) {
    CString text;
    for (const CString& n : names) {
        if (!text.IsEmpty()) text += " ";
        text += n;
    }
    return text;
}

}  // namespace

// When the current database is no CKT_Model the cast gives null and the lists stay empty. Both
// DoCmd and DoCmd_by_args test for that before they use the building.
CCmd3_UShear_Setting::CCmd3_UShear_Setting() {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    mp_Building = dynamic_cast<CKT_Model*>(ui->get_database());
    if (!mp_Building) return;
    mo_Ctl.copy(mp_Building->UShear_get_ctl());
    std::vector<CKT_ForceFile*>& files = mp_Building->get_database_channel()->get_forcefile_array();
    // The names keep the order of the channel's array, so a row's position in the list is also the
    // file's index there.
    for (CKT_ForceFile* file : files) mo_File_Names.push_back(file->get_filename());
    // The names come from the first file alone, and the loads of both axes index this list
    // whichever force file an axis has chosen.
    if (!files.empty()) mo_Load_Names = files[0]->get_moLoadNames_Basic();
    // Loads never chosen are proposed from the first force file's load
    // types; 計算 takes them as any other change.
    if (!files.empty() && mo_Ctl.propose_loads(*files[0]) > 0) ml_Proposed = 1;
}

CString CCmd3_UShear_Setting::combination_caption(const char* format, double factor) {
    CString caption;
    caption.Format(format, factor);
    return caption;
}

// It only reports. The caller must return its result at once, ahead of the copy into the building.
long CCmd3_UShear_Setting::refuse(const CString& why) {
    CKTUI_Manager::get()->report_error("NG: UShear_Setting: " + why);
    return KTUI_CMD_FAILED;
}

long CCmd3_UShear_Setting::DoCmd() {
    // The null test has to come first, since the second half reads through the pointer.
    if (!mp_Building || mp_Building->get_Frames().get_count() == 0) {
        AfxMessageBox("尚無構架資料 !", MB_OK);
        return 0;
    }
    // Catches a model without force files as well as a first file without basic loads, because the
    // list is empty in both cases.
    if (mo_Load_Names.empty()) {
        AfxMessageBox("尚無載重資料 !", MB_OK);
        return 0;
    }
    // The settings are the building's: the dialog left without 計算 leaves
    // them (and the model) as they were.
    set_model_changed(0);
    DLG();
    return KTUI_CMD_STAY;
}

// Builds every row from mo_Ctl as it stands. UNDO calls it again to show the reloaded values, so
// it must also work while a dialog is already up.
long CCmd3_UShear_Setting::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 演算方法");
    // The combo works by position, so the names must go in with the order of mo_Algorithms for
    // ml_Algorithm to pick the right one.
    std::vector<CString> algorithms;
    for (const CUShear_Algorithm& a : mo_Ctl.mo_Algorithms) algorithms.push_back(a.mo_Name);
    dlg_item_combo("1.1 演算方法", algorithms, mo_Ctl.ml_Algorithm, 1);
    // The limits are looked up by key in kArgs, here 0.9 to 1.0, so a change in that table reaches
    // both the dialog and the typed command.
    dlg_item_double("1.2 彎矩折減係數ψ (1.0)\ndef=1.0", mo_Ctl.md_Beam_Fai, lower("fai"), upper("fai"), 1);
    dlg_item_double("1.3 fy放大係數 (1.25)\ndef=1.25", mo_Ctl.md_Beam_Fy_Factor, lower("fy_factor"),
                    upper("fy_factor"), 1);
    dlg_item_double("1.4 T形梁版筋負彎矩效應,>= 1.", mo_Ctl.md_Beam_T_Factor, lower("t_factor"),
                    upper("t_factor"), 1);
    mo_Ctl.mo_Column_MP_Method.edit_ui(this, 1);
    dlg_item_double("1.6 基面層之柱端彎矩之放大倍數 (1.0)\ndef=1.", mo_Ctl.md_Column_MP_Factor,
                    lower("column_mp_factor"), upper("column_mp_factor"), 1);
    dlg_item_group("2. 組合載重");
    // The row ids are kept because OnGridNotify has only an id to tell which load a notification
    // concerns.
    ml_Id_Dead = dlg_item_combo(combination_caption(kDeadCaption, mo_Ctl.mo_Dead.md_Factor), mo_Load_Names,
                                mo_Ctl.mo_Dead.ml_ID, 1);
    ml_Id_Live = dlg_item_combo(combination_caption(kLiveCaption, mo_Ctl.mo_Live.md_Factor), mo_Load_Names,
                                mo_Ctl.mo_Live.ml_ID, 1);
    ml_Id_Live2 = dlg_item_combo(combination_caption(kLive2Caption, mo_Ctl.mo_Live2.md_Factor), mo_Load_Names,
                                 mo_Ctl.mo_Live2.ml_ID, 1);
    dlg_item_group("3. X向地震力");
    // Index 0 is the X quake and 1 the Y quake, here and in each array kept per axis.
    ml_Id_Seismic_File[0] = dlg_item_combo("3.1 內力檔", mo_File_Names, mo_Ctl.mo_Seismic_Loads[0].ml_File, 1);
    ml_Id_Seismic_Load[0] = dlg_item_combo("3.2 基本載重", mo_Load_Names, mo_Ctl.mo_Seismic_Loads[0].ml_Load, 1);
    dlg_item_group("4. Y向地震力");
    ml_Id_Seismic_File[1] = dlg_item_combo("4.1 內力檔", mo_File_Names, mo_Ctl.mo_Seismic_Loads[1].ml_File, 1);
    ml_Id_Seismic_Load[1] = dlg_item_combo("4.2 基本載重", mo_Load_Names, mo_Ctl.mo_Seismic_Loads[1].ml_Load, 1);
    // The choices shown at the start are the first ones to fall back on. As this runs at each
    // rebuild, an UNDO also resets them to the building's.
    for (long axis = 0; axis < 2; ++axis) {
        ml_Taken_File[axis] = mo_Ctl.mo_Seismic_Loads[axis].ml_File;
        ml_Taken_Load[axis] = mo_Ctl.mo_Seismic_Loads[axis].ml_Load;
    }
    dlg_item_group("5. 參數");
    // The table holds its limits as doubles, also for whole numbers, hence the casts.
    dlg_item_long("5.1 PM curve點數 (120)\ndef=120, [30,1000]", mo_Ctl.ml_NP_PM_Curve,
                  static_cast<long>(lower("np")), static_cast<long>(upper("np")), 1);
    dlg_item_double("5.2 最大有效夾角 (75)\ndef=75, [0,90]", mo_Ctl.md_Degree_Max, lower("degree_max"),
                    upper("degree_max"), 1);
    dlg_item_checkbox(
        "5.3 桿件無配筋,仍繼續計算 (N)\nN=桿件無配筋,中止計算, def=N\nY=桿件無配筋,繼續計算",
        mo_Ctl.mb_Allowed_Member_With_Empty_RebarData, 1);
    dlg_item_group("6. 樓層地震力");
    // This row edits the command's own mo_Story_Forces and not mo_Ctl, which is why UNDO empties
    // it separately.
    dlg_item_filebox("6.1 樓層地震力檔\n每行「載重 樓層 Fx Fy」(tf), 例: EQX RF 30.5 0\n空白: 不變更", kDlgFileOpen,
                     mo_Story_Forces, "Text (*.txt)|*.txt|All Files (*.*)|*.*||", 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

// A changed seismic row is checked first, then edits are counted, and last a row request asks for
// a gravity load's factor. The order matters: a refused choice returns before it is counted.
long CCmd3_UShear_Setting::OnGridNotify(unsigned long long code, long long item) {
    if (code == kGridValueChanged || code == kGridChoiceChanged) {
        // A seismic load the run refuses (the dead load itself, say) is
        // refused at its row, as the typed command refuses it.
        const long id = dlg_getItemID(item);
        for (long axis = 0; axis < 2; ++axis) {
            if (id != ml_Id_Seismic_File[axis] && id != ml_Id_Seismic_Load[axis]) continue;
            CVORN_Siesmic_Load& load = mo_Ctl.mo_Seismic_Loads[axis];
            CString message;
            // The row has already written the new choice into mo_Ctl, so the check sees the pair
            // of file and load as it would be applied.
            if (!mo_Ctl.verify_seismic(axis, message)) {
                // File and load are checked as a pair, so both go back. If load 2 was last taken
                // and load 0 is refused, the row shows 2 again; an axis that was unset returns to
                // -1.
                load.ml_File = ml_Taken_File[axis];
                load.ml_Load = ml_Taken_Load[axis];
                dlg_updateControl_Item(&load.ml_File);
                dlg_updateControl_Item(&load.ml_Load);
                AfxMessageBox(message, MB_OK);
                // The message box tells the user; this passes the same reason to a script that
                // drives the dialog.
                vorn::DialogDriver::refuse_statement(message.str());
                return 0;
            }
            // The accepted pair becomes the one a later refusal returns to.
            ml_Taken_File[axis] = load.ml_File;
            ml_Taken_Load[axis] = load.ml_Load;
        }
    }
    // Counts notifications, not settings that differ: changing a value and changing it back counts
    // two. CBS and UNDO only ask whether the count is zero.
    if (code == kGridValueChanged || code == kGridButton || code == kGridButtonsItem || code == kGridChoiceChanged) {
        ++ml_Changes;
        return 0;
    }
    if (code != kGridRowRequest) return 0;
    const long id = dlg_getItemID(item);
    // Stays null for rows other than the three gravity loads, and the request is then ignored.
    CVORN_BasicLoad* load = nullptr;
    if (id == ml_Id_Dead) load = &mo_Ctl.mo_Dead;
    if (id == ml_Id_Live) load = &mo_Ctl.mo_Live;
    if (id == ml_Id_Live2) load = &mo_Ctl.mo_Live2;
    if (!load) return 0;
    // An unset load (-1) or an index past the list has no entry to show, so the name stored with
    // the load is used.
    const CString name = load->ml_ID >= 0 && load->ml_ID < static_cast<long>(mo_Load_Names.size())
                             ? mo_Load_Names[static_cast<size_t>(load->ml_ID)]
                             : load->mo_Name;
    CString prompt;
    prompt.Format("%s 係數= ?", name.GetString());
    // The answer goes into a local, so a cancelled prompt leaves the load's factor alone.
    double factor = load->md_Factor;
    // The dead load's limits serve all three rows, since the table gives the three factors the
    // same range of 0 to 1.
    if (!dlg_get_double(prompt, name, lower("dead_factor"), upper("dead_factor"), factor)) return 0;
    load->md_Factor = factor;
    CString caption;
    caption.Format("%.2lf x ", factor);
    dlg_itemset_caption(id, caption);
    dlg_updateControl_Item(&load->ml_ID);
    // Row requests are not among the codes counted above, so the new factor is counted here;
    // otherwise CBS could take the dialog as unchanged.
    ++ml_Changes;
    return 0;
}

// Needs a building, which the callers have tested. Loads are checked against mo_Load_Names and
// stories against the building's floor names.
bool CCmd3_UShear_Setting::read_forces(const CString& path, std::vector<Story_Force>& forces, CString& why) const {
    std::string text, error;
    // kInputMaxSmall bounds how much is read, and a file that cannot be read is told apart from
    // one with a bad line.
    if (!vorn::read_input(path.str(), vorn::kInputMaxSmall, text, error)) {
        why = "story_forces: cannot read " + CString(error);
        return false;
    }
    std::vector<CString> stories;
    mp_Building->get_floor_names(stories);
    CString message;
    if (!read_story_forces(text, mo_Load_Names, stories, forces, message)) {
        why = "story_forces: " + path + ": " + message;
        return false;
    }
    return true;
}

// Returns 1 once the settings are applied and 0 when there was nothing to apply or a check
// refused. Proposed loads count as something to apply even when no row was touched.
long CCmd3_UShear_Setting::CBS() {
    if ((ml_Changes == 0 && !ml_Proposed) || !mp_Building) return 0;
    CString message;
    // The seismic load of an axis is checked where it was chosen here, and
    // both are when a gravity load was (a dead load chosen equal to the
    // seismic one); an axis left as it was may stay unset otherwise (the run
    // checks the axis it pushes).
    const CVORN_Ctl_UShear* before = mp_Building->UShear_get_ctl();
    // Exact comparison of the factors is enough: an untouched factor is a copy of the building's
    // own value.
    auto gravity_changed = [&](const CVORN_BasicLoad& now, const CVORN_BasicLoad& was) {
        return now.ml_ID != was.ml_ID || now.md_Factor != was.md_Factor;
    };
    const bool gravity = gravity_changed(mo_Ctl.mo_Dead, before->mo_Dead) ||
                         gravity_changed(mo_Ctl.mo_Live, before->mo_Live) ||
                         gravity_changed(mo_Ctl.mo_Live2, before->mo_Live2);
    // The loop runs only while valid holds, so message keeps the first reason. Changing the dead
    // factor from 1.0 to 0.9, for example, has both axes verified, even one whose own rows were
    // not touched.
    bool valid = mo_Ctl.verify_data(message);
    for (long axis = 0; valid && axis < 2; ++axis)
        if (gravity || mo_Ctl.mo_Seismic_Loads[axis].ml_File != before->mo_Seismic_Loads[axis].ml_File ||
            mo_Ctl.mo_Seismic_Loads[axis].ml_Load != before->mo_Seismic_Loads[axis].ml_Load)
            valid = mo_Ctl.verify_seismic(axis, message);
    // The story forces file, read whole before anything is applied.
    std::vector<Story_Force> forces;
    // Trim works on a copy, which leaves the row's text as typed; a path of blanks alone counts as
    // no file.
    if (valid && !CString(mo_Story_Forces).Trim().IsEmpty())
        valid = read_forces(CString(mo_Story_Forces).Trim(), forces, message);
    if (!valid) {
        AfxMessageBox(message, MB_OK);
        // Nothing is applied: a script's 計算 fails with the reason.
        vorn::DialogDriver::refuse_statement(message.str());
        return 0;
    }
    // This is the object that before points to, so the comparisons above must be finished by now.
    CVORN_Ctl_UShear* ctl = mp_Building->UShear_get_ctl();
    // The copy goes first and the story forces after it, so the copy cannot overwrite the entries
    // just made.
    ctl->copy(&mo_Ctl);
    if (!forces.empty()) {
        enter_story_forces(forces, ctl->mo_Seismic_User_Loads);
        CString said;
        // The path is not cleared after it is applied, so a later 計算 reads the file again and
        // enters its forces anew.
        said.Format("層剪力設定: 樓層地震力 %zu 筆 (%s)", forces.size(), CString(mo_Story_Forces).Trim().GetString());
        CKTUI_Manager::get()->KTUI_output_strings(said, "\n");
    }
    ctl->profile_io(1);
    // With both cleared, another 計算 returns at once until a row changes.
    ml_Changes = 0;
    ml_Proposed = 0;
    set_model_changed(1);
    KTUI_send_notify(KTUI_NOTIFY_APPLIED, 0);
    return 1;
}

// Drops all edits since the last 計算 together, not one at a time. Returns 1 when there was
// something to drop, 0 otherwise.
long CCmd3_UShear_Setting::UNDO() {
    if (ml_Changes == 0 || !mp_Building) return 0;
    mo_Ctl.copy(mp_Building->UShear_get_ctl());
    mo_Story_Forces.Empty();
    // Must reach zero here, as the loop in ABORT ends only when UNDO returns 0.
    ml_Changes = 0;
    DLG();
    return 1;
}

// Takes no notice of the flags or the point.
long CCmd3_UShear_Setting::MBD(unsigned, double*) { return UNDO(); }

// The first UNDO clears the count, so the loop body's condition fails on the second call at the
// latest.
long CCmd3_UShear_Setting::ABORT() {
    while (UNDO()) {
    }
    return 1;
}

// Counts edits not yet applied; loads that were merely proposed do not show here.
long CCmd3_UShear_Setting::DBM_Counter() { return ml_Changes; }

// Works in three stages: put the typed keys into a local copy, check the whole, then write to the
// building. Returning early in the first two needs no clean-up.
long CCmd3_UShear_Setting::DoCmd_by_args(char* args) {
    if (!mp_Building || mp_Building->get_Frames().get_count() == 0) return refuse("尚無構架資料 !");
    if (mo_Load_Names.empty()) return refuse("尚無載重資料 !");
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        // Reported without refuse(), whose prefix the table's own messages already carry.
        CKTUI_Manager::get()->report_error(a.error());
        return KTUI_CMD_FAILED;
    }

    // The settings as the dialog starts them: the building's, the loads never
    // chosen proposed; the keys given change them. The reader has checked
    // each value's type and limits; what is left is finding the names in the
    // model.
    CVORN_Ctl_UShear ctl;
    ctl.copy(&mo_Ctl);
    if (a.has("algorithm")) {
        const CString value = a.text("algorithm");
        // A value matches by full name, by the name without its brackets, or by position: "EI/L"
        // fits a name stored as "[EI/L]", and "1" picks the second entry. Without a match the
        // algorithm stays as it was.
        for (size_t i = 0; i < ctl.mo_Algorithms.size(); ++i) {
            CString bare = ctl.mo_Algorithms[i].mo_Name;
            bare.Trim("[]");
            CString number;
            number.Format("%zu", i);
            if (value.CompareNoCase(ctl.mo_Algorithms[i].mo_Name) == 0 || value.CompareNoCase(bare) == 0 ||
                value == number)
                ctl.ml_Algorithm = static_cast<long>(i);
        }
    }
    // A key not typed leaves its setting at the starting value.
    auto real = [&](const char* key, double& out) {
        if (a.has(key)) out = a.real(key);
    };
    real("fai", ctl.md_Beam_Fai);
    real("fy_factor", ctl.md_Beam_Fy_Factor);
    real("t_factor", ctl.md_Beam_T_Factor);
    // Typed methods count from 1 and set_index from 0, so 2 becomes index 1.
    if (a.has("column_mp_method") && !ctl.mo_Column_MP_Method.set_index(a.integer("column_mp_method") - 1))
        return refuse("column_mp_method=" + a.text("column_mp_method") + ": 1 (P-M curve) or 2 (design moments)");
    real("column_mp_factor", ctl.md_Column_MP_Factor);
    real("dead_factor", ctl.mo_Dead.md_Factor);
    real("live_factor", ctl.mo_Live.md_Factor);
    real("live2_factor", ctl.mo_Live2.md_Factor);
    real("degree_max", ctl.md_Degree_Max);
    if (a.has("np")) ctl.ml_NP_PM_Curve = a.integer("np");
    // The table limits the value to its six choices, so whatever is not a form of yes here is a
    // form of no and gives 0.
    if (a.has("allow_empty")) {
        const CString v = a.text("allow_empty");
        ctl.mb_Allowed_Member_With_Empty_RebarData =
            v.CompareNoCase("Y") == 0 || v.CompareNoCase("yes") == 0 || v == "1" ? 1 : 0;
    }
    CString why;
    // True also when the key is absent, with out untouched. Only a typed name that is not in the
    // list fails, and then why lists the names that would do.
    auto basic_load = [&](const char* key, long& out) {
        if (!a.has(key)) return true;
        const CString name = a.text(key);
        const long index = index_of(mo_Load_Names, name);
        if (index < 0) {
            why.Format("%s=%s: no such basic load (the basic loads: %s)", key, name.GetString(),
                       names_of(mo_Load_Names).GetString());
            return false;
        }
        out = index;
        return true;
    };
    auto force_file = [&](const char* key, long& out) {
        if (!a.has(key)) return true;
        const CString text = a.text(key);
        // A name goes before a number, so a file called "2" is found as itself. Otherwise numbers
        // count from 1: with three files, "3" gives index 2, while "0" and "4" are refused.
        long index = index_of(mo_File_Names, text);
        long n = 0;
        if (index < 0 && text_to_long(text.str(), n) && n >= 1 && n <= static_cast<long>(mo_File_Names.size()))
            index = n - 1;
        if (index < 0) {
            why.Format("%s=%s: no such force file (name or number 1 to %zu)", key, text.GetString(),
                       mo_File_Names.size());
            return false;
        }
        out = index;
        return true;
    };
    // The chain stops at the first failure, so why belongs to that key. Keys handled before it
    // have changed only the local copy.
    if (!basic_load("dead", ctl.mo_Dead.ml_ID) || !basic_load("live", ctl.mo_Live.ml_ID) ||
        !basic_load("live2", ctl.mo_Live2.ml_ID) || !basic_load("eqx", ctl.mo_Seismic_Loads[0].ml_Load) ||
        !basic_load("eqy", ctl.mo_Seismic_Loads[1].ml_Load) ||
        !force_file("eqx_file", ctl.mo_Seismic_Loads[0].ml_File) ||
        !force_file("eqy_file", ctl.mo_Seismic_Loads[1].ml_File))
        return refuse(why);
    // The index was set above from the same text, so the name and the index stored for the axis
    // agree.
    if (a.has("eqx")) ctl.mo_Seismic_Loads[0].mo_Name = a.text("eqx");
    if (a.has("eqy")) ctl.mo_Seismic_Loads[1].mo_Name = a.text("eqy");
    // A file key typed with nothing names no file: refused, not passed over.
    if (!a.has("story_forces") && a.typed().count("story_forces")) return refuse("story_forces= needs a file");
    const CString forces_path = a.text("story_forces");
    CString message;
    // Runs after all keys are in, so the order in which they were typed does not matter.
    if (!ctl.verify_data(message)) return refuse(message);
    // A seismic load typed here is checked; an axis not typed may stay unset
    // (the run checks the axis it pushes along).
    if ((a.has("eqx") || a.has("eqx_file")) && !ctl.verify_seismic(0, message)) return refuse(message);
    if ((a.has("eqy") || a.has("eqy_file")) && !ctl.verify_seismic(1, message)) return refuse(message);

    std::vector<Story_Force> forces;
    // The why declared here hides the outer one and lasts through the refusal. This is the last
    // step that can refuse.
    if (CString why; !forces_path.IsEmpty() && !read_forces(forces_path, forces, why)) return refuse(why);

    CVORN_Ctl_UShear* building_ctl = mp_Building->UShear_get_ctl();
    // As in CBS, the forces are entered after the copy so that it cannot undo them.
    building_ctl->copy(&ctl);
    if (!forces.empty()) enter_story_forces(forces, building_ctl->mo_Seismic_User_Loads);
    building_ctl->profile_io(1);
    set_model_changed(1);
    KTUI_send_notify(KTUI_NOTIFY_APPLIED, 0);

    // An unset load, -1, shows as "?" and is never used as an index.
    auto load_name = [&](long id) { return id >= 0 && id < static_cast<long>(mo_Load_Names.size()) ? mo_Load_Names[id] : CString("?"); };
    CString summary;
    // Reports what the building now holds, not what was typed. The temporary strings from
    // load_name live until the whole call ends, so their GetString pointers stay valid inside
    // Format.
    summary.Format("UShear_Setting: %s; %.2lf x %s + %.2lf x %s + %.2lf x %s; X %s, Y %s; np %ld, degree_max %.1lf",
                   building_ctl->get_algorithm().mo_Name.GetString(), building_ctl->mo_Dead.md_Factor,
                   load_name(building_ctl->mo_Dead.ml_ID).GetString(), building_ctl->mo_Live.md_Factor,
                   load_name(building_ctl->mo_Live.ml_ID).GetString(), building_ctl->mo_Live2.md_Factor,
                   load_name(building_ctl->mo_Live2.ml_ID).GetString(),
                   load_name(building_ctl->mo_Seismic_Loads[0].ml_Load).GetString(),
                   load_name(building_ctl->mo_Seismic_Loads[1].ml_Load).GetString(), building_ctl->ml_NP_PM_Curve,
                   building_ctl->md_Degree_Max);
    if (!forces.empty()) {
        CString more;
        more.Format("; %zu story forces", forces.size());
        summary += more;
    }
    summary += "\n";
    CKTUI_Manager::get()->KTUI_output_strings(summary);
    return KTUI_CMD_FINISHED;
}
