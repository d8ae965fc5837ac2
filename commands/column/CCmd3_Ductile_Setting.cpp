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
#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "string_helpers.h"
#include "typed_args.h"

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

bool number(const CString& key, const CString& text, double low, double high, double& out) {
    char* end = nullptr;
    const CString t = CString(text).Trim();
    const double v = std::strtod(t.GetString(), &end);
    if (t.IsEmpty() || *end != '\0' || !(v >= low && v <= high)) {
        CString message;
        message.Format("NG: %s=%s: %g 至 %g", key.GetString(), t.GetString(), low, high);
        return refuse(message);
    }
    out = v;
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

long CCmd3_Ductile_Setting::DoCmd() {
    vorn::refuse_command("NG: CCmd3_Ductile_Setting: eqx=EQX; eqy=EQY; base=2F; major=0|1;");
    return KTUI_CMD_FAILED;
}

long CCmd3_Ductile_Setting::DoCmd_by_args(char* args) {
    auto* building = dynamic_cast<CKT_Building*>(get_database());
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
    std::map<CString, CString> table;
    string_2_table(args ? args : "", table, "=", ";");

    // A working copy takes the typed values; the building's settings get it
    // whole once everything is checked.
    CVORN_Ctl_Ductile work;
    CVORN_Ctl_Ductile& ctl = *building->Ductile_get_ctl();
    work.copy(&ctl);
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
    v = vorn::typed_arg(table, "major", &found);
    if (found) {
        const CString t = CString(v).Trim();
        if (t != "0" && t != "1") {
            vorn::refuse_command("NG: major=0|1");
            return KTUI_CMD_FAILED;
        }
        work.mo_CEndMajorMoment.set_index(t == "1" ? 1 : 0);
    }
    v = vorn::typed_arg(table, "minor", &found);
    if (found) {
        const CString t = CString(v).Trim();
        if (t != "0" && t != "1") {
            vorn::refuse_command("NG: minor=0|1");
            return KTUI_CMD_FAILED;
        }
        work.mo_CEndMinorMoment.ml_Method = t == "1" ? 1 : 0;
    }
    v = vorn::typed_arg(table, "mnc_max", &found);
    if (found) work.by_Scale_Beam_Mnp.mb_Mnc_Max = vorn::typed_yes(v) ? 1 : 0;
    struct Number_Key {
        const char* key;
        double low, high;
        double* field;
    } numbers[] = {{"x", 0.0, 1.0, &work.mo_CEndMinorMoment.md_Dead},
                   {"y", 0.0, 1.0, &work.mo_CEndMinorMoment.md_Live},
                   {"z", 0.0, 1.0, &work.mo_CEndMinorMoment.md_Live2},
                   {"fai_mu", 0.5, 2.0, &work.beam.fai_Mu},
                   {"factor_fy", 1.0, 1.26, &work.beam.factor_fy},
                   {"t_shape", 1.0, 2.0, &work.beam.md_T_Shape_Effect},
                   {"fai_inv", 0.65, 1.0, &work.column.md_fai_inv}};
    for (const Number_Key& k : numbers) {
        v = vorn::typed_arg(table, k.key, &found);
        if (found && !number(k.key, v, k.low, k.high, *k.field)) return KTUI_CMD_FAILED;
    }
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
