// The beam-column joint shear check over frames and stories. Without
// arguments it shows its dialog: the push direction, the factors, the
// distribution method, the story range and the frames to tick (ticks follow
// their frames when the range changes), "移除警告標記" to clear the marks.
// Headless (talm and scripts) it takes its choices as keys:
//   top=RF; bottom=2F;                  the story range (a reversed pair is ordered)
//   frames=all|<name>,<name>...         frames reaching the range with two
//                                       columns and a beam (default all)
//   direction=+|-;  method=0|1;         push along the frame or against it;
//                                       the beams' moments shared by their
//                                       seismic moments (0) or by ratio (1)
//   fai_mu=; factor_fy=; fai_vn=; ratio=;   the factors (their limits in
//                                       the table, bcshear_setting_args)
//   eqx=<load>; eqy=<load>;             the seismic basic loads of the first
//                                       force file for frames along X and Y
//                                       (default: those its load types propose)
//   clear_marks=1;                      only clear the joint-shear marks
// and writes tmp-Check_BC_Shear.txt in the model folder. The upper column
// of each NG joint gets its lower-end mark (a roof joint's column its upper
// end). Frames are chosen by name, so a changed story range keeps them.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "CCmd3_Check_BC_Shear.h"
#include "dialog_codes.h"
#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Wall.h"
#include "KTUI_profile.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CKT_Frame.h"
#include "CVORN_Ctl_Check_BCShear.h"
#include "CVORN_Frame_Joint.h"
#include "atomic_write.h"
#include "building_design_runs.h"
#include "column_check_support.h"
#include "joint_shear_commands.h"
#include "tick_lists.h"
#include "joint_shear_run.h"
#include "model_folder.h"
#include "string_helpers.h"
#include "typed_args.h"

namespace {

long refuse(const CString& why) {
    CKTUI_Manager::get()->report_error("NG: CCmd3_Check_BC_Shear: " + why);
    return KTUI_CMD_FAILED;
}

long story_index(CKT_Model& building, const CString& name) {
    for (CKT_Floor* story : building.get_Floors().get_list())
        if (story->get_name() == name) return story->get_fieldid();
    return -1;
}

}  // namespace

// Clears every column's joint-shear marks; the number that were set.
long clear_bcshear_marks(CKT_Model& building) {
    long cleared = 0;
    for (CKT_Floor* story : building.get_Floors().get_list())
        for (CKT_Column* column : story->get_Columns().get_list()) {
            cleared += column->get_endi_Mark_Check_BCShear_NG() + column->get_endj_Mark_Check_BCShear_NG();
            column->set_endi_Mark_Check_BCShear_NG(0);
            column->set_endj_Mark_Check_BCShear_NG(0);
        }
    return cleared;
}

// Writes the report of a run over the frames and marks the NG joints; 1 when
// written, -1 when the run reported nothing (the file left empty). A run
// refused before any frame (no dead or live load) also leaves an empty report
// file: 0, why says the reason.
int bcshear_run_and_report(CKT_Model& building, std::vector<CKT_Frame*>& frames, CString& path, CString& why,
                           int use_progress) {
    CVORN_Ctl_Check_BCShear& ctl = *building.Check_BCShear_get_ctl();
    path = model_folder(building) + "tmp-Check_BC_Shear.txt";
    // The frames are checked side by side on the design runs' threads: a
    // count that is not a number refuses the check before anything is written.
    std::string threads_refused;
    design_threads(frames.size(), threads_refused);
    if (!threads_refused.empty()) {
        why = threads_refused.c_str();
        return 0;
    }
    // The report goes to the file as it is made (a tall building's runs to
    // tens of megabytes) and replaces the old one only once whole.
    vorn::AtomicFile file;
    std::string error;
    bool writable = file.open(path.str(), &error);
    unsigned long long written = 0;
    const vorn::joint_shear::Report_Writer writer = [&](const CString& part) {
        const std::string& bytes = part.str();
        if (!writable || bytes.empty()) return;
        writable = file.write(bytes.data(), bytes.size(), &error);
        written += bytes.size();
    };
    CString report;
    const vorn::joint_shear::Run_Result result =
        vorn::joint_shear::run_check(building, ctl, use_progress, frames, report, writer);
    // A refused run writes nothing: the file is left empty (no report of an
    // earlier run stays to be taken for this one) and nothing is opened.
    if (!writable || !file.commit(&error)) {
        why.Format("NG:fail to open file, %s", path.GetString());
        return 0;
    }
    if (result.refused) {
        why = result.errors;
        why.Trim();
        return 0;
    }
    if (!result.missing_drawings.IsEmpty()) CKTUI_Manager::get()->KTUI_output_strings(result.missing_drawings);
    if (written == 0) {
        CKTUI_Manager::get()->KTUI_output_strings(("Joint shear check: nothing reported, " + path + " left empty\n").GetString());
        return -1;
    }
    clear_bcshear_marks(building);
    std::vector<CVORN_Frame_Joint*> joints;
    vorn::joint_shear::ng_joints(ctl, joints);
    for (CVORN_Frame_Joint* joint : joints) {
        if (joint->mp_Column_Up)
            joint->mp_Column_Up->set_endi_Mark_Check_BCShear_NG(1);
        else if (joint->mp_Column_Down)
            joint->mp_Column_Down->set_endj_Mark_Check_BCShear_NG(1);
    }
    // The column ends marked, to be seen against the report's NG joints.
    long marked = 0;
    for (CKT_Floor* story : building.get_Floors().get_list())
        for (CKT_Column* column : story->get_Columns().get_list())
            marked += column->get_endi_Mark_Check_BCShear_NG() + column->get_endj_Mark_Check_BCShear_NG();
    CString line;
    line.Format("Joint shear check: %s (joints %ld, NG %ld, frames NG %ld, marked %ld", path.GetString(),
                result.joints, result.joints_ng, result.frames_failed, marked);
    // Joints passed over (no beam along the frame) are counted, not taken as OK.
    if (result.joints_unchecked > 0) line.AppendFormat(", not checked %ld", result.joints_unchecked);
    line += ")\n";
    // Not one joint checked: the report says why frame by frame, and the run
    // fails rather than pass with 0 NG.
    if (result.joints == 0) {
        why.Format("NG: Joint shear check: no joint checked (frames NG %ld, joints not checked %ld), see %s",
                   result.frames_failed, result.joints_unchecked, path.GetString());
        return 0;
    }
    CKTUI_Manager::get()->KTUI_output_strings(line.GetString());
    return 1;
}

std::vector<vorn::ArgSpec> bcshear_setting_args() {
    using vorn::ArgType;
    return {
        {.name = "direction", .type = ArgType::Choice, .help = "the sway: + (or 1) or - (or 0)", .choices = "+|-|1|0"},
        {.name = "method", .type = ArgType::Choice, .help = "the column's shear: 0 or 1", .choices = "0|1"},
        {.name = "fai_mu", .type = ArgType::Real, .help = "the beams' moment factor", .lo = 0.5, .hi = 3.0},
        {.name = "factor_fy", .type = ArgType::Real, .help = "the beams' fy factor", .lo = 1.0, .hi = 3.0},
        {.name = "fai_vn", .type = ArgType::Real, .help = "the joint's shear factor", .lo = 0.5, .hi = 1.0},
        {.name = "ratio", .type = ArgType::Real, .help = "the lower column's share", .lo = 0.01, .hi = 0.99},
        {.name = "eqx", .type = ArgType::Text, .help = "the basic load of the X quake", .def = "by the load types"},
        {.name = "eqy", .type = ArgType::Text, .help = "the basic load of the Y quake", .def = "by the load types"},
    };
}

namespace {
std::vector<vorn::ArgSpec> run_args() {
    std::vector<vorn::ArgSpec> args = {
        {.name = "top", .type = vorn::ArgType::Text, .help = "the top story of the range"},
        {.name = "bottom", .type = vorn::ArgType::Text, .help = "the bottom story of the range"},
        {.name = "frames", .type = vorn::ArgType::Names, .help = "the frames checked", .def = "all"},
        {.name = "clear_marks", .type = vorn::ArgType::Yes, .help = "only clear the marks of the last check"},
    };
    for (const vorn::ArgSpec& s : bcshear_setting_args()) args.push_back(s);
    return args;
}
const vorn::ArgTable kArgs("CCmd3_Check_BC_Shear", run_args());
}  // namespace

// Reads the keys common to both joint-shear commands into the settings; the
// reader has checked their values against the table.
int bcshear_read_settings(CKT_Model& building, const vorn::ArgValues& typed, CVORN_Ctl_Check_BCShear& ctl,
                          CString& why) {
    if (typed.has("direction")) {
        const CString v = typed.text("direction");
        ctl.ml_Direction_ID = v == "+" || v == "1" ? 1 : 0;
    }
    if (typed.has("method")) ctl.column.method = typed.integer("method") == 1 ? 1 : 0;
    if (typed.has("fai_mu")) ctl.beam.fai_Mu = typed.real("fai_mu");
    if (typed.has("factor_fy")) ctl.beam.factor_fy = typed.real("factor_fy");
    if (typed.has("fai_vn")) ctl.column.fai_Vn = typed.real("fai_vn");
    if (typed.has("ratio")) ctl.column.md_Ratio_LowerColumn = typed.real("ratio");
    CKT_Database_Channel* channel = building.get_database_channel();
    const char* keys[2] = {"eqx", "eqy"};
    for (int axis = 0; axis < 2; ++axis) {
        const CString v = typed.text(keys[axis]);
        CKT_ForceFile* file = channel ? channel->get_forcefile(0) : nullptr;
        if (!typed.has(keys[axis])) {
            // Untyped: the load the file's load types propose for the axis.
            if (!file) continue;
            const CKT_ForceFile::Proposed_Loads p = file->propose_loads();
            const long proposed = axis == 0 ? p.eqx : p.eqy;
            if (proposed >= 0) {
                ctl.mo_Seismic_Loads[axis].ml_File = 0;
                ctl.mo_Seismic_Loads[axis].ml_Load = proposed;
                ctl.mo_Seismic_Loads[axis].mo_Name = file->basic_load_name(proposed);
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

IMPLEMENT_DYNCREATE(CCmd3_Check_BC_Shear, CCmd3)

namespace {

const char* const kSection = "CCmd3_Check_BC_Shear";

}  // namespace

// The building's story range brought into its story list; every story name.
void bcshear_clamp_range(CKT_Model& building, std::vector<CString>& names) {
    building.get_floor_names(names);
    CVORN_Ctl_Check_BCShear& ctl = *building.Check_BCShear_get_ctl();
    const long n = static_cast<long>(names.size());
    long top = std::min<long>(std::max<long>(ctl.ml_Floor_Top, 0), n - 1);
    long btm = std::min<long>(std::max<long>(ctl.ml_Floor_Btm, top), n - 1);
    ctl.ml_Floor_Top = static_cast<int32_t>(top);
    ctl.ml_Floor_Btm = static_cast<int32_t>(btm);
}

CCmd3_Check_BC_Shear::CCmd3_Check_BC_Shear() {
    set_model_changed(0);
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    if (!mp_Building || !mp_Building->Check_BCShear_get_ctl()) return;
    mo_FilePath = model_folder(*mp_Building);
    bcshear_clamp_range(*mp_Building, mo_Story_Names);
    mo_Work.copy(mp_Building->Check_BCShear_get_ctl());
    profile_io(0);
}

CCmd3_Check_BC_Shear::~CCmd3_Check_BC_Shear() { profile_io(1); }

void CCmd3_Check_BC_Shear::profile_io(long write) { column_check_progress_io(kSection, write, mb_UseProgressCtl); }

void CCmd3_Check_BC_Shear::build_frames() {
    // A building without stories has no range.
    frame_ticks_rebuild(mo_Work.ml_Floor_Top < 0 ? nullptr : mp_Building, mo_Work.ml_Floor_Top,
                        mo_Work.ml_Floor_Btm, mo_Frames, mo_Flags);
}

long CCmd3_Check_BC_Shear::DoCmd() {
    if (!mp_Building || !mp_Building->check_if_ready()) return KTUI_CMD_FINISHED;
    // The dialog offers no seismic load: it takes them as a headless run
    // does untyped, the loads the first force file's load types propose
    // (never the file's first load, its dead load).
    CString unused;
    bcshear_read_settings(*mp_Building, vorn::ArgValues(), mo_Work, unused);
    build_frames();
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_Check_BC_Shear::DoCmd_by_args(char* args) {
    if (!args || !*args) return DoCmd();
    if (!mp_Building || !mp_Building->Check_BCShear_get_ctl()) return refuse("no building");
    if (mo_Story_Names.empty()) return refuse("no story");
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        CKTUI_Manager::get()->report_error(a.error());
        return KTUI_CMD_FAILED;
    }
    if (a.yes("clear_marks")) return bcshear_clear_marks_typed(*this, *mp_Building);
    // The building's settings change only when every key is good.
    CVORN_Ctl_Check_BCShear& work = mo_Work;
    CString why;
    if (!bcshear_read_settings(*mp_Building, a, work, why)) return refuse(why);
    long top = work.ml_Floor_Top, btm = work.ml_Floor_Btm;
    if (a.has("top") && (top = story_index(*mp_Building, a.text("top"))) < 0)
        return refuse("top=" + a.text("top") + ": no such story");
    if (a.has("bottom") && (btm = story_index(*mp_Building, a.text("bottom"))) < 0)
        return refuse("bottom=" + a.text("bottom") + ": no such story");
    if (top > btm) std::swap(top, btm);
    work.ml_Floor_Top = static_cast<int32_t>(top);
    work.ml_Floor_Btm = static_cast<int32_t>(btm);
    work.user_specified(0, nullptr, nullptr);

    build_frames();
    if (mo_Frames.empty()) return refuse("無構架");
    CString missing;
    if (!frame_ticks_named(a.text("frames"), mo_Frames, mo_Flags, missing))
        return refuse("frames=" + missing + ": no such frame in the range");
    // Headless runs stay on the calling thread.
    mb_UseProgressCtl = 0;
    if (!run()) return KTUI_CMD_FAILED;
    return KTUI_CMD_FINISHED;
}

int CCmd3_Check_BC_Shear::run() {
    std::vector<CKT_Frame*> chosen = frame_ticks_chosen_or_refuse(mo_Frames, mo_Flags);
    if (chosen.empty()) return 0;
    CVORN_Ctl_Check_BCShear& ctl = *mp_Building->Check_BCShear_get_ctl();
    ctl.copy(&mo_Work);
    ctl.user_specified(0, nullptr, nullptr);
    CString why;
    const int written = bcshear_run_and_report(*mp_Building, chosen, mo_Written, why, mb_UseProgressCtl);
    if (written < 0) return 0;
    if (!written) {
        vorn::refuse_command(why);
        return 0;
    }
    set_model_changed(1);
    return 1;
}

long CCmd3_Check_BC_Shear::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "確定", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    bcshear_dialog_options(*this, mo_Work, mo_FilePath, mo_FileName);
    dlg_item_checkbox("1.4 use ProgressCtl", mb_UseProgressCtl, 1);
    bcshear_dialog_factors(*this, mo_Work, ml_Id_Method, ml_Id_Ratio);
    dlg_item_group("3. 選取樓層");
    ml_Id_Top = dlg_item_combo("3.1 最高樓層", mo_Story_Names, mo_Work.ml_Floor_Top, 1);
    ml_Id_Btm = dlg_item_combo("3.2 最低樓層", mo_Story_Names, mo_Work.ml_Floor_Btm, 1);
    dlg_item_group("4. 選取構架");
    frame_ticks_rows(*this, mo_Frames, mo_Flags, ml_Id_All, ml_Id_Invert);
    dlg_item_group("其他)");
    ml_Id_Clear = dlg_item_button("移除警告標記", 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_Check_BC_Shear::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (code == kGridButton && id == ml_Id_Clear) {
        bcshear_clear_marks_button(*this, mp_Building);
        return 0;
    }
    if (code == kGridButtonsItem && ticks_button(*this, id, ml_Id_All, ml_Id_Invert, mo_Flags)) return 0;
    if (code == kGridChoiceChanged && (id == ml_Id_Top || id == ml_Id_Btm)) {
        // The other end follows a choice that crosses it.
        if (mo_Work.ml_Floor_Btm < mo_Work.ml_Floor_Top) {
            if (id == ml_Id_Top)
                mo_Work.ml_Floor_Top = mo_Work.ml_Floor_Btm;
            else
                mo_Work.ml_Floor_Btm = mo_Work.ml_Floor_Top;
        }
        build_frames();
        DLG();
        return 0;
    }
    if (code == kGridChoiceChanged && id == ml_Id_Method) {
        dlg_enableControl_Item(ml_Id_Ratio, mo_Work.column.method == 1);
        return 0;
    }
    dlg_flushControl_Item();
    return 0;
}

long CCmd3_Check_BC_Shear::CBS() {
    if (!run()) return 0;
    KTUI_invoke_text_editor(mo_Written.GetString(), 0);
    call_UIM_CMD("redraw 1 all");
    return 1;
}

void bcshear_dialog_options(CCmd3& cmd, CVORN_Ctl_Check_BCShear& work, CString& path, CString& name) {
    cmd.dlg_item_group("1. 選項");
    cmd.dlg_item_text("1.1 FilePath", path, 0, 0);
    cmd.dlg_item_text("1.2 FileName", name, 0, 0);
    cmd.dlg_item_combo("1.3 側推方向", work.mo_DirectionNames, work.ml_Direction_ID, 1);
}

void bcshear_dialog_factors(CCmd3& cmd, CVORN_Ctl_Check_BCShear& work, long& id_method, long& id_ratio) {
    // The rows take the limits of the typed arguments.
    const vorn::ArgSpec& fai_mu = kArgs.arg("fai_mu");
    const vorn::ArgSpec& factor_fy = kArgs.arg("factor_fy");
    const vorn::ArgSpec& fai_vn = kArgs.arg("fai_vn");
    const vorn::ArgSpec& ratio = kArgs.arg("ratio");
    cmd.dlg_item_group("2. 係數");
    cmd.dlg_item_double("2.1 梁.折減係數-梁彎矩 (1.0)", work.beam.fai_Mu, fai_mu.lo, fai_mu.hi, 1);
    cmd.dlg_item_double("2.2 梁.放大係數-主筋fy (1.25)", work.beam.factor_fy, factor_fy.lo, factor_fy.hi, 1);
    cmd.dlg_item_double("2.3 柱.柱剪力折減   Vn (0.75)", work.column.fai_Vn, fai_vn.lo, fai_vn.hi, 1);
    id_method = cmd.dlg_item_combo("2.4 塑性彎矩分配方法", work.column.mo_MethodNames, work.column.method, 1);
    id_ratio = cmd.dlg_item_double("2.5 下柱分配比值 (0.5)", work.column.md_Ratio_LowerColumn, ratio.lo, ratio.hi,
                                   work.column.method == 1);
}

// "移除警告標記": a beep when no mark was set, else the views redrawn.
void bcshear_clear_marks_button(CCmd3& cmd, CKT_Model* building) {
    const long cleared = building ? clear_bcshear_marks(*building) : 0;
    if (cleared == 0) {
        MessageBeep(MB_ICONWARNING);
        return;
    }
    cmd.set_model_changed(1);
    call_UIM_CMD("redraw 1 all");
}

long bcshear_clear_marks_typed(CCmd3& cmd, CKT_Model& building) {
    const long cleared = clear_bcshear_marks(building);
    if (cleared > 0) cmd.set_model_changed(1);
    CString done;
    done.Format("梁柱接頭剪力: 移除警告標記 %ld\n", cleared);
    CKTUI_Manager::get()->KTUI_output_strings(done.GetString());
    return KTUI_CMD_FINISHED;
}
