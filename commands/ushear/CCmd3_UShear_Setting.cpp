#include "CCmd3_UShear_Setting.h"
#include "dialog_codes.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>

#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "CKT_Database_Channel.h"
#include "CKT_ForceFile.h"
#include "KTUI_notify.h"
#include "MessageService.h"
#include "input_file.h"
#include "string_helpers.h"
#include "story_forces_file.h"
#include "command_args.h"

namespace {
const vorn::ArgTable kArgs("CCmd3_UShear_Setting", {
    // The values are checked, all or none taken, as the command reads them.
    {.name = "algorithm", .type = vorn::ArgType::Text, .help = "0 [土木404-96] or 1 [EI/L]"},
    {.name = "fai", .type = vorn::ArgType::Text, .help = "the beams' moment factor, 0.9 to 1"},
    {.name = "fy_factor", .type = vorn::ArgType::Text, .help = "the beams' fy factor, 1 to 3"},
    {.name = "t_factor", .type = vorn::ArgType::Text, .help = "the T-section effect on the beams, 1 to 2"},
    {.name = "column_mp_method", .type = vorn::ArgType::Text, .help = "how the columns' Mp is found"},
    {.name = "column_mp_factor", .type = vorn::ArgType::Text, .help = "the columns' Mp factor, 0.1 to 1000"},
    {.name = "dead", .type = vorn::ArgType::Text, .help = "the basic load of the dead load"},
    {.name = "live", .type = vorn::ArgType::Text, .help = "the basic load of the live load"},
    {.name = "live2", .type = vorn::ArgType::Text, .help = "the basic load of the second live load"},
    {.name = "dead_factor", .type = vorn::ArgType::Text, .help = "the dead load's factor, 0 to 1"},
    {.name = "live_factor", .type = vorn::ArgType::Text, .help = "the live load's factor, 0 to 1"},
    {.name = "live2_factor", .type = vorn::ArgType::Text, .help = "the second live load's factor, 0 to 1"},
    {.name = "eqx", .type = vorn::ArgType::Text, .help = "the basic load of the X quake"},
    {.name = "eqy", .type = vorn::ArgType::Text, .help = "the basic load of the Y quake"},
    {.name = "eqx_file", .type = vorn::ArgType::Text, .help = "the force file of the X quake, by name or number"},
    {.name = "eqy_file", .type = vorn::ArgType::Text, .help = "the force file of the Y quake, by name or number"},
    {.name = "np", .type = vorn::ArgType::Text, .help = "the points of the P-M curve"},
    {.name = "degree_max", .type = vorn::ArgType::Text, .help = "the largest angle, 10 to 90 degrees"},
    {.name = "allow_empty", .type = vorn::ArgType::Text, .help = "Y: members without rebar data are let through"},
    {.name = "story_forces", .type = vorn::ArgType::Path, .help = "the story forces file read"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_UShear_Setting, CCmd3)

namespace {

const char* const kDeadCaption = "%.2lf x\n依所使用之靜載重名稱 ";
const char* const kLiveCaption = "%.2lf x\n依所使用之活載重名稱 ";
const char* const kLive2Caption = "%.2lf x\n彈性指定項目 ";

// The limits of the dialog's rows, shared by the headless keys.
struct Limits {
    double lower, upper;
};
constexpr Limits kFai{0.9, 1.0};
constexpr Limits kFyFactor{1.0, 3.0};
constexpr Limits kTFactor{1.0, 2.0};
constexpr Limits kColumnFactor{0.1, 1000.0};
constexpr Limits kLoadFactor{0.0, 1.0};
constexpr Limits kDegreeMax{10.0, 90.0};

bool parse_number(const CString& text, double& value) {
    const char* s = text.GetString();
    errno = 0;
    char* end = nullptr;
    value = std::strtod(s, &end);
    return end != s && *end == '\0' && errno != ERANGE && std::isfinite(value);
}

long index_of(const std::vector<CString>& names, const CString& name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<long>(i);
    return -1;
}

CString names_of(const std::vector<CString>& names) {
    CString text;
    for (const CString& n : names) {
        if (!text.IsEmpty()) text += " ";
        text += n;
    }
    return text;
}

}  // namespace

CCmd3_UShear_Setting::CCmd3_UShear_Setting() {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    mp_Building = dynamic_cast<CKT_Model*>(ui->get_database());
    if (!mp_Building) return;
    mo_Ctl.copy(mp_Building->UShear_get_ctl());
    std::vector<CKT_ForceFile*>& files = mp_Building->get_database_channel()->get_forcefile_array();
    for (CKT_ForceFile* file : files) mo_File_Names.push_back(file->get_filename());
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

long CCmd3_UShear_Setting::refuse(const CString& why) {
    CKTUI_Manager::get()->report_error("NG: UShear_Setting: " + why);
    return KTUI_CMD_FAILED;
}

long CCmd3_UShear_Setting::DoCmd() {
    if (!mp_Building || mp_Building->get_Frames().get_count() == 0) {
        AfxMessageBox("尚無構架資料 !", MB_OK);
        return 0;
    }
    if (mo_Load_Names.empty()) {
        AfxMessageBox("尚無載重資料 !", MB_OK);
        return 0;
    }
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_UShear_Setting::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 演算方法");
    std::vector<CString> algorithms;
    for (const CUShear_Algorithm& a : mo_Ctl.mo_Algorithms) algorithms.push_back(a.mo_Name);
    dlg_item_combo("1.1 演算方法", algorithms, mo_Ctl.ml_Algorithm, 1);
    dlg_item_double("1.2 彎矩折減係數ψ (1.0)\ndef=1.0", mo_Ctl.md_Beam_Fai, kFai.lower, kFai.upper, 1);
    dlg_item_double("1.3 fy放大係數 (1.25)\ndef=1.25", mo_Ctl.md_Beam_Fy_Factor, kFyFactor.lower, kFyFactor.upper, 1);
    dlg_item_double("1.4 T形梁版筋負彎矩效應,>= 1.", mo_Ctl.md_Beam_T_Factor, kTFactor.lower, kTFactor.upper, 1);
    mo_Ctl.mo_Column_MP_Method.edit_ui(this, 1);
    dlg_item_double("1.6 基面層之柱端彎矩之放大倍數 (1.0)\ndef=1.", mo_Ctl.md_Column_MP_Factor, kColumnFactor.lower,
                    kColumnFactor.upper, 1);
    dlg_item_group("2. 組合載重");
    ml_Id_Dead = dlg_item_combo(combination_caption(kDeadCaption, mo_Ctl.mo_Dead.md_Factor), mo_Load_Names,
                                mo_Ctl.mo_Dead.ml_ID, 1);
    ml_Id_Live = dlg_item_combo(combination_caption(kLiveCaption, mo_Ctl.mo_Live.md_Factor), mo_Load_Names,
                                mo_Ctl.mo_Live.ml_ID, 1);
    ml_Id_Live2 = dlg_item_combo(combination_caption(kLive2Caption, mo_Ctl.mo_Live2.md_Factor), mo_Load_Names,
                                 mo_Ctl.mo_Live2.ml_ID, 1);
    dlg_item_group("3. X向地震力");
    dlg_item_combo("3.1 內力檔", mo_File_Names, mo_Ctl.mo_Seismic_Loads[0].ml_File, 1);
    dlg_item_combo("3.2 基本載重", mo_Load_Names, mo_Ctl.mo_Seismic_Loads[0].ml_Load, 1);
    dlg_item_group("4. Y向地震力");
    dlg_item_combo("4.1 內力檔", mo_File_Names, mo_Ctl.mo_Seismic_Loads[1].ml_File, 1);
    dlg_item_combo("4.2 基本載重", mo_Load_Names, mo_Ctl.mo_Seismic_Loads[1].ml_Load, 1);
    dlg_item_group("5. 參數");
    dlg_item_long("5.1 PM curve點數 (120)\ndef=120, [30,1000]", mo_Ctl.ml_NP_PM_Curve, CVORN_Ctl_UShear::np_pm_curve_min,
                  CVORN_Ctl_UShear::np_pm_curve_max, 1);
    dlg_item_double("5.2 最大有效夾角 (75)\ndef=75, [0,90]", mo_Ctl.md_Degree_Max, kDegreeMax.lower, kDegreeMax.upper,
                    1);
    dlg_item_checkbox(
        "5.3 桿件無配筋,仍繼續計算 (N)\nN=桿件無配筋,中止計算, def=N\nY=桿件無配筋,繼續計算",
        mo_Ctl.mb_Allowed_Member_With_Empty_RebarData, 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_UShear_Setting::OnGridNotify(unsigned long long code, long long item) {
    if (code == kGridValueChanged || code == kGridButton || code == kGridButtonsItem || code == kGridChoiceChanged) {
        ++ml_Changes;
        return 0;
    }
    if (code != kGridRowRequest) return 0;
    const long id = dlg_getItemID(item);
    CVORN_BasicLoad* load = nullptr;
    if (id == ml_Id_Dead) load = &mo_Ctl.mo_Dead;
    if (id == ml_Id_Live) load = &mo_Ctl.mo_Live;
    if (id == ml_Id_Live2) load = &mo_Ctl.mo_Live2;
    if (!load) return 0;
    const CString name = load->ml_ID >= 0 && load->ml_ID < static_cast<long>(mo_Load_Names.size())
                             ? mo_Load_Names[static_cast<size_t>(load->ml_ID)]
                             : load->mo_Name;
    CString prompt;
    prompt.Format("%s 係數= ?", name.GetString());
    double factor = load->md_Factor;
    if (!dlg_get_double(prompt, name, kLoadFactor.lower, kLoadFactor.upper, factor)) return 0;
    load->md_Factor = factor;
    CString caption;
    caption.Format("%.2lf x ", factor);
    dlg_itemset_caption(id, caption);
    dlg_updateControl_Item(&load->ml_ID);
    ++ml_Changes;
    return 0;
}

long CCmd3_UShear_Setting::CBS() {
    if ((ml_Changes == 0 && !ml_Proposed) || !mp_Building) return 0;
    CString message;
    if (!mo_Ctl.verify_data(message)) {
        AfxMessageBox(message, MB_OK);
        return 0;
    }
    CVORN_Ctl_UShear* ctl = mp_Building->UShear_get_ctl();
    ctl->copy(&mo_Ctl);
    ctl->profile_io(1);
    ml_Changes = 0;
    ml_Proposed = 0;
    KTUI_send_notify(KTUI_NOTIFY_APPLIED, 0);
    return 1;
}

long CCmd3_UShear_Setting::UNDO() {
    if (ml_Changes == 0 || !mp_Building) return 0;
    mo_Ctl.copy(mp_Building->UShear_get_ctl());
    ml_Changes = 0;
    DLG();
    return 1;
}

long CCmd3_UShear_Setting::MBD(unsigned, double*) { return UNDO(); }

long CCmd3_UShear_Setting::ABORT() {
    while (UNDO()) {
    }
    return 1;
}

long CCmd3_UShear_Setting::DBM_Counter() { return ml_Changes; }

long CCmd3_UShear_Setting::DoCmd_by_args(char* args) {
    if (!mp_Building || mp_Building->get_Frames().get_count() == 0) return refuse("尚無構架資料 !");
    if (mo_Load_Names.empty()) return refuse("尚無載重資料 !");
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        CKTUI_Manager::get()->report_error(a.error());
        return KTUI_CMD_FAILED;
    }
    const std::map<CString, CString>& table = a.typed();

    // The settings as the dialog starts them: the building's, the loads never
    // chosen proposed; the keys given change them.
    CVORN_Ctl_UShear ctl;
    ctl.copy(&mo_Ctl);
    CString why;
    auto number = [&](const CString& key, const CString& text, Limits limits, double& out) {
        double v = 0.0;
        if (!parse_number(text, v)) {
            why.Format("%s=%s is not a number", key.GetString(), text.GetString());
            return false;
        }
        if (v < limits.lower || v > limits.upper) {
            why.Format("%s=%s is outside [%g, %g]", key.GetString(), text.GetString(), limits.lower, limits.upper);
            return false;
        }
        out = v;
        return true;
    };
    auto basic_load = [&](const CString& key, const CString& name, long& out) {
        const long index = index_of(mo_Load_Names, name);
        if (index < 0) {
            why.Format("%s=%s: no such basic load (the basic loads: %s)", key.GetString(), name.GetString(),
                       names_of(mo_Load_Names).GetString());
            return false;
        }
        out = index;
        return true;
    };
    auto force_file = [&](const CString& key, const CString& text, long& out) {
        long index = index_of(mo_File_Names, text);
        double n = 0.0;
        if (index < 0 && parse_number(text, n) && n == std::floor(n) && n >= 1 &&
            n <= static_cast<double>(mo_File_Names.size()))
            index = static_cast<long>(n) - 1;
        if (index < 0) {
            why.Format("%s=%s: no such force file (name or number 1 to %zu)", key.GetString(), text.GetString(),
                       mo_File_Names.size());
            return false;
        }
        out = index;
        return true;
    };
    CString forces_path;
    for (const auto& [key, value] : table) {
        bool ok = true;
        if (key == "algorithm") {
            long index = -1;
            double n = 0.0;
            for (size_t i = 0; i < ctl.mo_Algorithms.size(); ++i) {
                CString bare = ctl.mo_Algorithms[i].mo_Name;
                bare.Trim("[]");
                if (value == ctl.mo_Algorithms[i].mo_Name || value.CompareNoCase(bare) == 0)
                    index = static_cast<long>(i);
            }
            if (index < 0 && parse_number(value, n) && n == std::floor(n) && n >= 0 &&
                n < static_cast<double>(ctl.mo_Algorithms.size()))
                index = static_cast<long>(n);
            if (index < 0) {
                why.Format("algorithm=%s: 0 [土木404-96] or 1 [EI/L]", value.GetString());
                ok = false;
            } else {
                ctl.ml_Algorithm = index;
            }
        } else if (key == "fai") {
            ok = number(key, value, kFai, ctl.md_Beam_Fai);
        } else if (key == "fy_factor") {
            ok = number(key, value, kFyFactor, ctl.md_Beam_Fy_Factor);
        } else if (key == "t_factor") {
            ok = number(key, value, kTFactor, ctl.md_Beam_T_Factor);
        } else if (key == "column_mp_method") {
            double n = 0.0;
            ok = parse_number(value, n) && n == std::floor(n) && n >= 1 && n <= ctl.mo_Column_MP_Method.get_count() &&
                 ctl.mo_Column_MP_Method.set_index(static_cast<long>(n) - 1);
            if (!ok) why.Format("column_mp_method=%s: 1 (P-M curve) or 2 (design moments)", value.GetString());
        } else if (key == "column_mp_factor") {
            ok = number(key, value, kColumnFactor, ctl.md_Column_MP_Factor);
        } else if (key == "dead") {
            ok = basic_load(key, value, ctl.mo_Dead.ml_ID);
        } else if (key == "live") {
            ok = basic_load(key, value, ctl.mo_Live.ml_ID);
        } else if (key == "live2") {
            ok = basic_load(key, value, ctl.mo_Live2.ml_ID);
        } else if (key == "dead_factor") {
            ok = number(key, value, kLoadFactor, ctl.mo_Dead.md_Factor);
        } else if (key == "live_factor") {
            ok = number(key, value, kLoadFactor, ctl.mo_Live.md_Factor);
        } else if (key == "live2_factor") {
            ok = number(key, value, kLoadFactor, ctl.mo_Live2.md_Factor);
        } else if (key == "eqx" || key == "eqy") {
            CVORN_Siesmic_Load& load = ctl.mo_Seismic_Loads[key == "eqx" ? 0 : 1];
            ok = basic_load(key, value, load.ml_Load);
            if (ok) load.mo_Name = value;
        } else if (key == "eqx_file") {
            ok = force_file(key, value, ctl.mo_Seismic_Loads[0].ml_File);
        } else if (key == "eqy_file") {
            ok = force_file(key, value, ctl.mo_Seismic_Loads[1].ml_File);
        } else if (key == "np") {
            double n = 0.0;
            ok = number(key, value, {static_cast<double>(CVORN_Ctl_UShear::np_pm_curve_min),
                                     static_cast<double>(CVORN_Ctl_UShear::np_pm_curve_max)},
                        n);
            if (ok && n != std::floor(n)) {
                why.Format("np=%s is not a whole number", value.GetString());
                ok = false;
            }
            if (ok) ctl.ml_NP_PM_Curve = static_cast<long>(n);
        } else if (key == "degree_max") {
            ok = number(key, value, kDegreeMax, ctl.md_Degree_Max);
        } else if (key == "allow_empty") {
            CString v = value;
            v.MakeUpper();
            if (v == "Y" || v == "YES" || v == "1")
                ctl.mb_Allowed_Member_With_Empty_RebarData = 1;
            else if (v == "N" || v == "NO" || v == "0")
                ctl.mb_Allowed_Member_With_Empty_RebarData = 0;
            else {
                why.Format("allow_empty=%s: Y or N", value.GetString());
                ok = false;
            }
        } else if (key == "story_forces") {
            forces_path = value;
            if (forces_path.IsEmpty()) {
                why = "story_forces= needs a file";
                ok = false;
            }
        } else {
            why.Format("unknown key \"%s\" (algorithm, fai, fy_factor, t_factor, column_mp_method, column_mp_factor, "
                       "dead, live, live2, dead_factor, live_factor, live2_factor, eqx, eqy, eqx_file, eqy_file, np, "
                       "degree_max, allow_empty, story_forces)",
                       key.GetString());
            ok = false;
        }
        if (!ok) return refuse(why);
    }
    CString message;
    if (!ctl.verify_data(message)) return refuse(message);

    std::vector<Story_Force> forces;
    if (!forces_path.IsEmpty()) {
        std::string text, why;
        if (!vorn::read_input(forces_path.str(), vorn::kInputMaxSmall, text, why))
            return refuse("story_forces: cannot read " + CString(why));
        std::vector<CString> stories;
        mp_Building->get_floor_names(stories);
        CString error;
        if (!read_story_forces(text, mo_Load_Names, stories, forces, error))
            return refuse("story_forces: " + forces_path + ": " + error);
    }

    CVORN_Ctl_UShear* building_ctl = mp_Building->UShear_get_ctl();
    building_ctl->copy(&ctl);
    if (!forces.empty()) enter_story_forces(forces, building_ctl->mo_Seismic_User_Loads);
    building_ctl->profile_io(1);
    set_model_changed(1);
    KTUI_send_notify(KTUI_NOTIFY_APPLIED, 0);

    auto load_name = [&](long id) { return id >= 0 && id < static_cast<long>(mo_Load_Names.size()) ? mo_Load_Names[id] : CString("?"); };
    CString summary;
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
