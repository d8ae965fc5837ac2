// The beam-column joint shear check over frames and stories. Headless (talm
// and scripts) it takes its choices as keys:
//   top=RF; bottom=2F;                  the story range (a reversed pair is ordered)
//   frames=all|<name>,<name>...         frames reaching the range with two
//                                       columns and a beam (default all)
//   direction=+|-;  method=0|1;         push along the frame or against it;
//                                       the beams' moments shared by their
//                                       seismic moments (0) or by ratio (1)
//   fai_mu=; factor_fy=; fai_vn=; ratio=;   the factors
//   eqx=<load>; eqy=<load>;             the seismic basic loads of the first
//                                       force file for frames along X and Y
// and writes tmp-Check_BC_Shear.txt in the model folder. The upper column
// of each NG joint gets its lower-end mark (a roof joint's column its upper
// end). Frames are chosen by name, so a changed story range keeps them.
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "CCmd3.h"
#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CKT_Frame.h"
#include "CVORN_Ctl_Check_BCShear.h"
#include "CVORN_Frame_Joint.h"
#include "atomic_write.h"
#include "check_bc_shear_common.h"
#include "joint_shear_run.h"
#include "model_folder.h"
#include "string_helpers.h"
#include "typed_args.h"

namespace {

long refuse(const CString& why) {
    CKTUI_Manager::get()->report_error("NG: CCmd3_Check_BC_Shear: " + why);
    return KTUI_CMD_FAILED;
}

bool read_number(const std::map<CString, CString>& table, const char* key, double low, double high, double& out,
                 CString& why) {
    bool found = false;
    const CString v = vorn::typed_arg(table, key, &found);
    if (!found) return true;
    char* end = nullptr;
    const double x = std::strtod(v.GetString(), &end);
    if (v.IsEmpty() || *end != '\0' || !(x >= low && x <= high)) {
        why.Format("%s=%s: a number from %g to %g", key, v.GetString(), low, high);
        return false;
    }
    out = x;
    return true;
}

long story_index(CKT_Building& building, const CString& name) {
    for (CKT_Floor* story : building.get_Floors().get_list())
        if (story->get_name() == name) return story->get_fieldid();
    return -1;
}

}  // namespace

// Clears every column's joint-shear marks; the number that were set.
long clear_bcshear_marks(CKT_Building& building) {
    long cleared = 0;
    for (CKT_Floor* story : building.get_Floors().get_list())
        for (CKT_Column* column : story->get_Columns().get_list()) {
            cleared += column->get_endi_Mark_Check_BCShear_NG() + column->get_endj_Mark_Check_BCShear_NG();
            column->set_endi_Mark_Check_BCShear_NG(0);
            column->set_endj_Mark_Check_BCShear_NG(0);
        }
    return cleared;
}

// The frames that reach [top, btm] with at least two columns and a beam.
void bcshear_candidate_frames(CKT_Building& building, long top, long btm, std::vector<CKT_Frame*>& out) {
    out.clear();
    std::vector<CKT_Frame*> frames;
    building.get_frames(top, btm, &frames);
    for (CKT_Frame* frame : frames) {
        std::vector<CKT_Column*> columns;
        std::vector<CKT_Beam*> beams;
        std::vector<CKT_Brace*> braces;
        std::vector<CKT_Wall*> walls;
        frame->get_members(columns, beams, braces, walls);
        if (columns.size() >= 2 && !beams.empty()) out.push_back(frame);
    }
}

// Writes the report of a run over the frames and marks the NG joints; 1 when
// written.
int bcshear_run_and_report(CKT_Building& building, std::vector<CKT_Frame*>& frames, CString& path, CString& why) {
    CVORN_Ctl_Check_BCShear& ctl = *building.Check_BCShear_get_ctl();
    CString report;
    ctl.mp_Output = &report;
    const vorn::joint_shear::Run_Result result = vorn::joint_shear::run(building, frames);
    ctl.mp_Output = nullptr;
    if (result.refused) {
        why = result.errors;
        why.Trim();
        return 0;
    }
    path = model_folder(building) + "tmp-Check_BC_Shear.txt";
    std::string error;
    if (!vorn::write_file_atomically(path.str(), report.str(), &error)) {
        why.Format("fail to open file, %s", path.GetString());
        return 0;
    }
    clear_bcshear_marks(building);
    std::vector<CVORN_Frame_Joint*> joints;
    vorn::joint_shear::ng_joints(building, joints);
    for (CVORN_Frame_Joint* joint : joints) {
        if (joint->mp_Column_Up)
            joint->mp_Column_Up->set_endi_Mark_Check_BCShear_NG(1);
        else if (joint->mp_Column_Down)
            joint->mp_Column_Down->set_endj_Mark_Check_BCShear_NG(1);
    }
    CString line;
    line.Format("Joint shear check: %s (joints %ld, NG %ld, frames NG %ld)\n", path.GetString(), result.joints,
                result.joints_ng, result.frames_failed);
    CKTUI_Manager::get()->KTUI_output_strings(line.GetString());
    return 1;
}

// Reads the keys common to both joint-shear commands into the settings.
int bcshear_read_settings(CKT_Building& building, const std::map<CString, CString>& table,
                          CVORN_Ctl_Check_BCShear& ctl, CString& why) {
    bool found = false;
    CString v = vorn::typed_arg(table, "direction", &found);
    if (found) {
        if (v == "+" || v == "1")
            ctl.ml_Direction_ID = 1;
        else if (v == "-" || v == "0")
            ctl.ml_Direction_ID = 0;
        else {
            why = "direction=" + v + ": + or -";
            return 0;
        }
    }
    v = vorn::typed_arg(table, "method", &found);
    if (found) {
        if (v != "0" && v != "1") {
            why = "method=" + v + ": 0 or 1";
            return 0;
        }
        ctl.column.method = v == "1" ? 1 : 0;
    }
    if (!read_number(table, "fai_mu", 0.5, 3.0, ctl.beam.fai_Mu, why) ||
        !read_number(table, "factor_fy", 1.0, 3.0, ctl.beam.factor_fy, why) ||
        !read_number(table, "fai_vn", 0.5, 1.0, ctl.column.fai_Vn, why) ||
        !read_number(table, "ratio", 0.01, 0.99, ctl.column.md_Ratio_LowerColumn, why))
        return 0;
    CKT_Database_Channel* channel = building.get_database_channel();
    const char* keys[2] = {"eqx", "eqy"};
    const char* usual[2] = {"EQX", "EQY"};
    for (int axis = 0; axis < 2; ++axis) {
        v = vorn::typed_arg(table, keys[axis], &found);
        CKT_ForceFile* file = channel ? channel->get_forcefile(0) : nullptr;
        if (!found) {
            // Untyped: the load of the usual name when the file has one.
            if (!file) continue;
            const std::vector<CString>& names = file->get_moLoadNames_Basic();
            for (size_t k = 0; k < names.size(); ++k)
                if (names[k].CompareNoCase(usual[axis]) == 0) {
                    ctl.mo_Seismic_Loads[axis].ml_File = 0;
                    ctl.mo_Seismic_Loads[axis].ml_Load = static_cast<long>(k);
                }
            continue;
        }
        long index = -1;
        if (file) {
            const std::vector<CString>& names = file->get_moLoadNames_Basic();
            for (size_t k = 0; k < names.size(); ++k)
                if (names[k].CompareNoCase(v) == 0) index = static_cast<long>(k);
        }
        if (index < 0) {
            why.Format("%s=%s: no such basic load in the first force file", keys[axis], v.GetString());
            return 0;
        }
        ctl.mo_Seismic_Loads[axis].ml_File = 0;
        ctl.mo_Seismic_Loads[axis].ml_Load = index;
    }
    return 1;
}

class CCmd3_Check_BC_Shear : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Check_BC_Shear)
public:
    long DoCmd() override { return DoCmd_by_args(nullptr); }
    long DoCmd_by_args(char* args) override;
};

IMPLEMENT_DYNCREATE(CCmd3_Check_BC_Shear, CCmd3)

long CCmd3_Check_BC_Shear::DoCmd_by_args(char* args) {
    auto* building = dynamic_cast<CKT_Building*>(get_database());
    if (!building || !building->Check_BCShear_get_ctl()) return refuse("no building");
    if (building->get_Floors().get_list().empty()) return refuse("no story");
    std::map<CString, CString> table;
    string_2_table(args ? args : "", table, "=", ";");
    CVORN_Ctl_Check_BCShear& ctl = *building->Check_BCShear_get_ctl();
    // The building's settings change only when every key is good.
    CVORN_Ctl_Check_BCShear work;
    work.copy(&ctl);
    CString why;
    if (!bcshear_read_settings(*building, table, work, why)) return refuse(why);
    bool found = false;
    long top = work.ml_Floor_Top, btm = work.ml_Floor_Btm;
    CString v = vorn::typed_arg(table, "top", &found);
    if (found && (top = story_index(*building, v)) < 0) return refuse("top=" + v + ": no such story");
    v = vorn::typed_arg(table, "bottom", &found);
    if (found && (btm = story_index(*building, v)) < 0) return refuse("bottom=" + v + ": no such story");
    if (top > btm) std::swap(top, btm);
    work.ml_Floor_Top = static_cast<int32_t>(top);
    work.ml_Floor_Btm = static_cast<int32_t>(btm);
    work.user_specified(0, nullptr, nullptr);

    std::vector<CKT_Frame*> all, chosen;
    bcshear_candidate_frames(*building, top, btm, all);
    if (all.empty()) return refuse("無構架");
    v = vorn::typed_arg(table, "frames", &found);
    if (!found || v.IsEmpty() || v.CompareNoCase("all") == 0) {
        chosen = all;
    } else {
        std::vector<CString> names;
        string_2_tokens(v, names, ", \t");
        for (const CString& name : names) {
            CKT_Frame* hit = nullptr;
            for (CKT_Frame* frame : all)
                if (frame->get_name() == name) hit = frame;
            if (!hit) return refuse("frames=" + name + ": no such frame in the range");
            chosen.push_back(hit);
        }
    }
    if (chosen.empty()) return refuse("未選取構架");
    ctl.copy(&work);
    ctl.user_specified(0, nullptr, nullptr);
    CString path;
    if (!bcshear_run_and_report(*building, chosen, path, why)) return refuse(why);
    return KTUI_CMD_FINISHED;
}
