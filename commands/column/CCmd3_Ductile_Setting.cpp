// The settings of the column ductility check, typed: the load cases (dead,
// live, second live, principal and secondary X and Y seismic loads), the
// base floor, the major- and minor-moment methods and the factors. Every
// value is checked before anything is taken: a refused command leaves the
// settings as they were.
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "CCmd3_Ductile.h"
#include "dialog_codes.h"
#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CVORN_Ctl_Ductile.h"
#include "MessageService.h"
#include "string_helpers.h"
#include "typed_args.h"
#include "command_args.h"

namespace {
const vorn::ArgTable kArgs("CCmd3_Ductile_Setting", {
    {.name = "dead", .type = vorn::ArgType::Text, .help = "the basic load of the dead load (無 none)"},
    {.name = "live", .type = vorn::ArgType::Text, .help = "the basic load of the live load (無 none)"},
    {.name = "live2", .type = vorn::ArgType::Text, .help = "the basic load of the second live load (無 none)"},
    {.name = "eqx", .type = vorn::ArgType::Text, .help = "the basic load of the X quake (無 none)"},
    {.name = "eqy", .type = vorn::ArgType::Text, .help = "the basic load of the Y quake (無 none)"},
    {.name = "eqx2", .type = vorn::ArgType::Names, .help = "more X quake loads or combinations"},
    {.name = "eqy2", .type = vorn::ArgType::Names, .help = "more Y quake loads or combinations"},
    {.name = "base", .type = vorn::ArgType::Text, .help = "the base story"},
    {.name = "major", .type = vorn::ArgType::Choice, .help = "the column ends' major moments by method 0 or 1",
     .choices = "0|1", .bad = "NG: major=0|1"},
    {.name = "minor", .type = vorn::ArgType::Choice, .help = "the column ends' minor moments by method 0 or 1",
     .choices = "0|1", .bad = "NG: minor=0|1"},
    {.name = "mnc_max", .type = vorn::ArgType::Yes, .help = "the beams' Mnp scaled to the columns' largest Mnc"},
    {.name = "x", .type = vorn::ArgType::Real, .help = "the minor moments' dead load factor (1.2 the usual one)", .lo = 0.0,
     .hi = 2.0, .bad = "NG: x=%s: 0 至 2"},
    {.name = "y", .type = vorn::ArgType::Real, .help = "the minor moments' live load factor", .lo = 0.0, .hi = 2.0,
     .bad = "NG: y=%s: 0 至 2"},
    {.name = "z", .type = vorn::ArgType::Real, .help = "the minor moments' second live load factor", .lo = 0.0,
     .hi = 2.0, .bad = "NG: z=%s: 0 至 2"},
    {.name = "fai_mu", .type = vorn::ArgType::Real, .help = "the beams' moment factor", .lo = 0.5, .hi = 2.0,
     .bad = "NG: fai_mu=%s: 0.5 至 2"},
    {.name = "factor_fy", .type = vorn::ArgType::Real, .help = "the beams' fy factor", .lo = 1.0, .hi = 1.26,
     .bad = "NG: factor_fy=%s: 1 至 1.26"},
    {.name = "t_shape", .type = vorn::ArgType::Real, .help = "the T-section effect on the beams", .lo = 1.0, .hi = 2.0,
     .bad = "NG: t_shape=%s: 1 至 2"},
    {.name = "fai_inv", .type = vorn::ArgType::Real, .help = "the columns' inverse factor", .lo = 0.65, .hi = 1.0,
     .bad = "NG: fai_inv=%s: 0.65 至 1"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_Ductile_Setting, CCmd3)

namespace {

bool refuse(const CString& text) {
    vorn::refuse_command(text);
    return false;
}

// A basic load by name into index; "無" or an empty name is none (-1).
bool load_index(CKT_ForceFile& file, const CString& key, const CString& name, long& index) {
    const CString n = CString(name).Trim();
    if (n.IsEmpty() || n == "無") {
        index = -1;
        return true;
    }
    long i = -1;
    if (!file.inq_basic_load(n, i)) {
        CString text;
        text.Format("NG: %s: 無此基本載重 %s", key.GetString(), n.GetString());
        return refuse(text);
    }
    index = i;
    return true;
}

std::vector<CString> split_names(const CString& text) {
    std::vector<CString> out;
    std::stringstream in(text.str());
    std::string item;
    while (std::getline(in, item, ',')) {
        const CString name = CString(item.c_str()).Trim();
        if (!name.IsEmpty()) out.push_back(name);
    }
    return out;
}

}  // namespace

long ductile_propose(CKT_Model& building, CVORN_Ctl_Ductile& ctl) {
    CKT_Database_Channel* channel = building.get_database_channel();
    if (!channel || channel->get_forcefile_array().empty()) return 0;
    std::vector<CString> stories;
    building.get_floor_names(stories);
    CKT_Floor* lowest = stories.empty() ? nullptr : building.get_floor(stories.back());
    return ctl.propose(*channel->get_forcefile(0), lowest ? lowest->get_name() : CString(),
                       lowest ? static_cast<int32_t>(lowest->get_fieldid()) : 0);
}

CCmd3_Ductile_Setting::CCmd3_Ductile_Setting() { mp_Building = dynamic_cast<CKT_Model*>(get_database()); }

CCmd3_Ductile_Setting::~CCmd3_Ductile_Setting() { delete mp_Work; }

void CCmd3_Ductile_Setting::choices_from_work() {
    // "無" stands for a load not chosen while the dialog is open.
    const long none = static_cast<long>(mo_LoadNames.size()) - 1;
    auto shown = [none](long index) { return index < 0 || index >= none ? none : index; };
    ml_Dead = shown(mp_Work->loads.ml_Dead);
    ml_Live = shown(mp_Work->loads.ml_Live);
    ml_Live2 = shown(mp_Work->loads.ml_Live2);
    for (int d = 0; d < 2; ++d) {
        ml_EQ[d] = shown(mp_Work->loads.ml_EQ[d]);
        mo_EQ2_Text[d].Empty();
        for (const CString& name : mp_Work->loads.mo_EQ2[d])
            mo_EQ2_Text[d] += (mo_EQ2_Text[d].IsEmpty() ? "" : ", ") + name;
    }
    ml_Story = 0;
    for (size_t k = 0; k < mo_Stories.size(); ++k)
        if (mo_Stories[k] == mp_Work->mo_Base_Floor_Name) ml_Story = static_cast<long>(k);
}

long CCmd3_Ductile_Setting::DoCmd() {
    if (!mp_Building || !mp_Building->check_if_ready()) return KTUI_CMD_FINISHED;
    CKT_Database_Channel* channel = mp_Building->get_database_channel();
    if (!channel || channel->get_forcefile_array().empty()) {
        vorn::refuse_command("NG: 無內力資料");
        return KTUI_CMD_FINISHED;
    }
    CKT_ForceFile& file = *channel->get_forcefile(0);
    if (file.get_basic_load_count() == 0) {
        vorn::refuse_command("NG:無載重資料");
        return KTUI_CMD_FINISHED;
    }
    mo_LoadNames = file.get_moLoadNames_Basic();
    mo_LoadNames.push_back("無");
    mp_Building->get_floor_names(mo_Stories);
    delete mp_Work;
    mp_Work = new CVORN_Ctl_Ductile;
    mp_Work->copy(mp_Building->Ductile_get_ctl());
    // Proposed loads and story are a change 計算 takes.
    ml_Changes = ductile_propose(*mp_Building, *mp_Work) > 0 ? 1 : 0;
    choices_from_work();
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_Ductile_Setting::DLG() {
    if (!mp_Work) return 0;
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    CVORN_Ctl_Ductile& w = *mp_Work;
    dlg_item_group("1. 載重");
    ml_Id_Major = w.mo_CEndMajorMoment.edit_ui(this);
    if (w.mo_CEndMajorMoment.get_index() == 1)
        dlg_item_checkbox("以2. Mnc=1.2Mnb時,要取Mnc極值\ndef=yes", w.by_Scale_Beam_Mnp.mb_Mnc_Max, 1);
    ml_Id_Minor = dlg_item_combo("1.2 柱端次彎矩算法\ndef=1", CDuctile_CEndMinorMoment::mo_MethodNames,
                                 w.mo_CEndMinorMoment.ml_Method, 1);
    const int minor = w.mo_CEndMinorMoment.ml_Method == 1 ? 1 : 0;
    const double factors[3] = {w.mo_CEndMinorMoment.md_Dead, w.mo_CEndMinorMoment.md_Live,
                               w.mo_CEndMinorMoment.md_Live2};
    long* indices[3] = {&ml_Dead, &ml_Live, &ml_Live2};
    for (int k = 0; k < 3; ++k) {
        CString caption;
        caption.Format("1.%d %.2lf x\n按右鍵可更改係數", k + 3, factors[k]);
        ml_Id_Factor[k] = dlg_item_combo(caption.GetString(), mo_LoadNames, *indices[k], minor);
    }
    dlg_item_combo("1.6 X向主地震力", mo_LoadNames, ml_EQ[0], 1);
    dlg_item_combo("1.7 Y向主地震力", mo_LoadNames, ml_EQ[1], 1);
    ml_Id_EQ2[0] = dlg_item_text("1.8 X向次地震力\n以逗號分隔,名稱可為基本載重或組合載重\nex:EQXN,SPECXF",
                                 mo_EQ2_Text[0], 0, 1);
    ml_Id_EQ2[1] = dlg_item_text("1.9 Y向次地震力\n以逗號分隔,名稱可為基本載重或組合載重\nex:EQXN,SPECYF",
                                 mo_EQ2_Text[1], 0, 1);
    ml_Id_Story = dlg_item_combo("1.10 最低樓層,其柱下端delta=1", mo_Stories, ml_Story, 1);
    dlg_item_group("2. 係數");
    dlg_item_double("2.1 梁.折減係數-梁彎矩\n將梁彎矩計算值再乘以此值,\nMnb=Mnb x phi, ex:phi=1.111", w.beam.fai_Mu,
                    0.5, 2.0, 1);
    dlg_item_double("2.2 梁.放大係數-主筋fy (1.)", w.beam.factor_fy, 1.0, 1.26, 1);
    dlg_item_double("2.3 T形梁版筋負彎矩效應,>= 1.(1.)", w.beam.md_T_Shape_Effect, 1.0, 2.0, 1);
    dlg_item_double("2.4 柱.組合載重放大=1/fai\nex:fai=1.", w.column.md_fai_inv, 0.65, 1.0, 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_Ductile_Setting::OnGridNotify(unsigned long long code, long long item) {
    if (!mp_Work) return 0;
    const long id = dlg_getItemID(item);
    CVORN_Ctl_Ductile& w = *mp_Work;
    if (code == kGridRowRequest) {
        // The factor of rows 1.3 to 1.5 through the caption's prompt.
        const char* titles[3] = {"DEAD", "LIVE", "LIVE2"};
        double* fields[3] = {&w.mo_CEndMinorMoment.md_Dead, &w.mo_CEndMinorMoment.md_Live,
                             &w.mo_CEndMinorMoment.md_Live2};
        for (int k = 0; k < 3; ++k) {
            if (id != ml_Id_Factor[k]) continue;
            CString prompt;
            prompt.Format("%s 係數= ?", titles[k]);
            double value = *fields[k];
            if (!dlg_get_double(prompt.GetString(), titles[k], 0.0, 2.0, value)) return 0;
            *fields[k] = value;
            CString caption;
            caption.Format("1.%d %.2lf x \n按右鍵可更改係數", k + 3, value);
            dlg_itemset_caption(id, caption.GetString());
            ++ml_Changes;
        }
        return 0;
    }
    if (code == kGridValueChanged || code == kGridButton || code == kGridButtonsItem) ++ml_Changes;
    if (code != kGridChoiceChanged) return 0;
    ++ml_Changes;
    if (id == ml_Id_Minor) {
        for (long factor : ml_Id_Factor) dlg_enableControl_Item(factor, w.mo_CEndMinorMoment.ml_Method == 1);
    } else if (id == ml_Id_Story) {
        if (ml_Story >= 0 && static_cast<size_t>(ml_Story) < mo_Stories.size()) {
            CKT_Floor* floor = mp_Building->get_floor(mo_Stories[static_cast<size_t>(ml_Story)]);
            if (floor) {
                w.ml_Base_Floor = floor->get_fieldid();
                w.mo_Base_Floor_Name = floor->get_name();
            }
        }
    } else if (w.mo_CEndMajorMoment.OnGridNotify(this, code, item)) {
        // The Mnc switch shows with the second method only.
        DLG();
    }
    return 0;
}

long CCmd3_Ductile_Setting::CBS() {
    if (!mp_Work || !mp_Building) return 0;
    if (ml_Changes == 0) {
        MessageBeep(MB_ICONWARNING);
        return 0;
    }
    CKT_ForceFile& file = *mp_Building->get_database_channel()->get_forcefile(0);
    CVORN_Ctl_Ductile& w = *mp_Work;
    const long none = static_cast<long>(mo_LoadNames.size()) - 1;
    auto taken = [none](long index) { return index < 0 || index >= none ? -1 : index; };
    w.loads.ml_Dead = taken(ml_Dead);
    w.loads.ml_Live = taken(ml_Live);
    w.loads.ml_Live2 = taken(ml_Live2);
    for (int d = 0; d < 2; ++d) {
        w.loads.ml_EQ[d] = taken(ml_EQ[d]);
        std::vector<CString> names = split_names(mo_EQ2_Text[d]);
        for (const CString& n : names) {
            long index = -1;
            if (!file.inq_basic_load(n, index) && file.inq_combo_nth(n) < 0) {
                CString text;
                text.Format("NG: 1.%d: 無此載重 %s", d == 0 ? 8 : 9, n.GetString());
                vorn::refuse_command(text);
                return 0;
            }
        }
        w.loads.mo_EQ2[d] = names;
    }
    // The seismic loads must be there and differ: nothing is taken otherwise.
    const CString problems = w.check_loads();
    if (!problems.IsEmpty()) {
        CString text = problems;
        text.TrimRight();
        vorn::refuse_command(text);
        return 0;
    }
    mp_Building->Ductile_get_ctl()->copy(&w);
    ml_Changes = 0;
    set_model_changed(1);
    CString done;
    CVORN_Ctl_Ductile& ctl = *mp_Building->Ductile_get_ctl();
    done.Format("Ductility settings: EQX=%s EQY=%s base=%s major=%ld minor=%ld\n",
                ctl.seismic_names(file, 0).GetString(), ctl.seismic_names(file, 1).GetString(),
                ctl.mo_Base_Floor_Name.GetString(), ctl.mo_CEndMajorMoment.get_index(),
                static_cast<long>(ctl.mo_CEndMinorMoment.ml_Method));
    CKTUI_Manager::get()->KTUI_output_strings(done);
    return 1;
}

long CCmd3_Ductile_Setting::ABORT() {
    // Choices not committed by "計算" go with the working copy.
    if (mp_Work && mp_Building) {
        mp_Work->copy(mp_Building->Ductile_get_ctl());
        choices_from_work();
    }
    ml_Changes = 0;
    return 1;
}

long CCmd3_Ductile_Setting::DoCmd_by_args(char* args) {
    auto* building = dynamic_cast<CKT_Model*>(get_database());
    if (!building || !building->check_if_ready()) {
        vorn::refuse_command("No data!");
        return KTUI_CMD_FAILED;
    }
    CKT_Database_Channel* channel = building->get_database_channel();
    if (!channel || channel->get_forcefile_array().empty()) {
        vorn::refuse_command("NG: 無內力資料");
        return KTUI_CMD_FAILED;
    }
    CKT_ForceFile& file = *channel->get_forcefile(0);
    if (file.get_basic_load_count() == 0) {
        vorn::refuse_command("NG:無載重資料");
        return KTUI_CMD_FAILED;
    }
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        vorn::refuse_command(a.error());
        return KTUI_CMD_FAILED;
    }
    const std::map<CString, CString>& table = a.typed();

    // A working copy takes the typed values; the building's settings get it
    // whole once everything is checked.
    CVORN_Ctl_Ductile work;
    CVORN_Ctl_Ductile& ctl = *building->Ductile_get_ctl();
    work.copy(&ctl);
    // What was never chosen starts as the dialog proposes it; the keys given
    // change it.
    ductile_propose(*building, work);
    bool found = false;
    struct Load_Key {
        const char* key;
        long* index;
    } load_keys[] = {{"dead", &work.loads.ml_Dead},
                     {"live", &work.loads.ml_Live},
                     {"live2", &work.loads.ml_Live2},
                     {"eqx", &work.loads.ml_EQ[0]},
                     {"eqy", &work.loads.ml_EQ[1]}};
    for (const Load_Key& k : load_keys) {
        const CString v = vorn::typed_arg(table, k.key, &found);
        if (found && !load_index(file, k.key, v, *k.index)) return KTUI_CMD_FAILED;
    }
    const char* eq2_keys[2] = {"eqx2", "eqy2"};
    for (int d = 0; d < 2; ++d) {
        const CString v = vorn::typed_arg(table, eq2_keys[d], &found);
        if (!found) continue;
        std::vector<CString> names = split_names(v);
        for (const CString& n : names) {
            long index = -1;
            if (!file.inq_basic_load(n, index) && file.inq_combo_nth(n) < 0) {
                CString text;
                text.Format("NG: %s: 無此載重 %s", eq2_keys[d], n.GetString());
                vorn::refuse_command(text);
                return KTUI_CMD_FAILED;
            }
        }
        work.loads.mo_EQ2[d] = names;
    }
    CString v = vorn::typed_arg(table, "base", &found);
    if (found) {
        CKT_Floor* floor = building->get_floor(CString(v).Trim());
        if (!floor) {
            CString text;
            text.Format("NG: base: 無此樓層 %s", v.GetString());
            vorn::refuse_command(text);
            return KTUI_CMD_FAILED;
        }
        work.ml_Base_Floor = floor->get_fieldid();
        work.mo_Base_Floor_Name = floor->get_name();
    }
    if (a.has("major")) work.mo_CEndMajorMoment.set_index(a.integer("major"));
    if (a.has("minor")) work.mo_CEndMinorMoment.ml_Method = a.integer("minor");
    if (a.has("mnc_max")) work.by_Scale_Beam_Mnp.mb_Mnc_Max = a.yes("mnc_max") ? 1 : 0;
    struct Number_Key {
        const char* key;
        double* field;
    } numbers[] = {{"x", &work.mo_CEndMinorMoment.md_Dead},  {"y", &work.mo_CEndMinorMoment.md_Live},
                   {"z", &work.mo_CEndMinorMoment.md_Live2}, {"fai_mu", &work.beam.fai_Mu},
                   {"factor_fy", &work.beam.factor_fy},      {"t_shape", &work.beam.md_T_Shape_Effect},
                   {"fai_inv", &work.column.md_fai_inv}};
    for (const Number_Key& k : numbers)
        if (a.has(k.key)) *k.field = a.real(k.key);
    // The seismic loads must be there and differ (the check's own texts).
    const CString problems = work.check_loads();
    if (!problems.IsEmpty()) {
        CString text = problems;
        text.TrimRight();
        vorn::refuse_command(text);
        return KTUI_CMD_FAILED;
    }
    ctl.copy(&work);
    CString done;
    done.Format("Ductility settings: EQX=%s EQY=%s base=%s major=%ld minor=%ld\n",
                ctl.seismic_names(file, 0).GetString(), ctl.seismic_names(file, 1).GetString(),
                ctl.mo_Base_Floor_Name.GetString(), ctl.mo_CEndMajorMoment.get_index(),
                static_cast<long>(ctl.mo_CEndMinorMoment.ml_Method));
    CKTUI_Manager::get()->KTUI_output_strings(done);
    return KTUI_CMD_FINISHED;
}
