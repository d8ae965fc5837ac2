// The building's joint shear run: the chosen frames side by side
// (frames_side_by_side.h), the run log with its counts, and the report
// (head, steps, notes, factors, the frame table and each frame's section).
#include <algorithm>
#include <string>

#include "CKT_Model.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_Drawing_Part.h"
#include "CKT_ForceFile.h"
#include "CKT_Frame.h"
#include "CVORN_Ctl_Check_BCShear.h"
#include "CVORN_DLG_ProgressCtl_Std.h"
#include "CVORN_Frame_Joint.h"
#include "check_report.h"
#include "frames_side_by_side.h"
#include "joint_shear_run.h"

namespace {

CString dashes(int n) { return CString(std::string(static_cast<size_t>(n), '-').c_str()); }

// The stories the run checks, as the report's head names them:
// "檢核樓層: RF ~ 2F (全部樓層)" for the whole building.
CString range_checked(CKT_Model& building, const CVORN_Ctl_Check_BCShear& ctl) {
    std::vector<CString> names;
    building.get_floor_names(names);
    long top = 0, btm = 0;
    ctl.get_floor_range(top, btm);
    const long n = static_cast<long>(names.size());
    // Left before the clamps below: with no stories the upper bound n - 1 would be -1, under the
    // lower bound 0, which std::clamp does not allow.
    if (n == 0) return "檢核樓層: 無";
    top = std::clamp(top, 0L, n - 1);
    // The lower bound is the clamped top, so a reversed range shrinks to one story: top 5 and btm
    // 3 of 10 stories give 5 and 5. The whole-building note is judged after clamping, so -1 to 99
    // counts as all stories too.
    btm = std::clamp(btm, top, n - 1);
    CString text;
    text.Format("檢核樓層: %s ~ %s%s", names[static_cast<size_t>(top)].GetString(),
                names[static_cast<size_t>(btm)].GetString(), top == 0 && btm == n - 1 ? " (全部樓層)" : "");
    return text;
}

}  // namespace

// Both ways end in run_frames. With the dialog, the run becomes the dialog's work and its result
// comes back through the local captured by reference, so the work has to be over before this
// function returns.
vorn::joint_shear::Run_Result vorn::joint_shear::run_check(CKT_Model& building, CVORN_Ctl_Check_BCShear& ctl,
                                                           int use_dialog, std::vector<CKT_Frame*>& frames,
                                                           CString& report, const Report_Writer& writer) {
    if (!use_dialog) return run_frames(building, ctl, nullptr, frames, report, writer);
    vorn::joint_shear::Run_Result result;
    CVORN_DLG_ProgressCtl_Std dialog(nullptr);
    dialog.set_title(vorn::joint_shear::kTitle);
    dialog.mo_Work = [&] {
        result = run_frames(building, ctl, &dialog, frames, report, writer);
        dialog.prepare_to_exit();
        return 99u;
    };
    dialog.DoModal();
    return result;
}

// Works in two rounds over the frames: the first checks them and fills passes, the second writes
// their sections. Between the two, the calling thread merges the passes into the log, the counts
// and the settings' lists, and writes the report's head.
vorn::joint_shear::Run_Result vorn::joint_shear::run_frames(CKT_Model& building, CVORN_Ctl_Check_BCShear& ctl,
                                                            CVORN_DLG_ProgressCtl_Std* dialog,
                                                            std::vector<CKT_Frame*>& frames, CString& report,
                                                            const Report_Writer& writer) {
    vorn::joint_shear::Run_Result result;
    CKT_Database_Channel* channel = building.get_database_channel();
    const CString model_path = vorn::check_report::model_path(building);
    // Cleared ahead of the load test below, so a refused run leaves both lists empty and ng_joints
    // gives 0 rather than the joints of an earlier run.
    ctl.mo_Joints_OK.clear();
    ctl.mo_Joints_NG.clear();
    // A null channel or force file leaves both load names empty, so either one ends in the refusal
    // below with both NG lines.
    CKT_ForceFile* force_file = channel ? channel->get_forcefile(ctl.mo_Seismic_Loads[0].ml_File) : nullptr;
    const CString dead = force_file ? force_file->load_get_dead() : CString();
    const CString live = force_file ? force_file->load_get_live() : CString();
    CString log;
    if (dead.IsEmpty()) log += "NG: 內力檔未指定靜載重\n";
    if (live.IsEmpty()) log += "NG: 內力檔未指定活載重\n";
    if (!log.IsEmpty()) {
        result.refused = 1;
        result.errors = log;
        return result;
    }
    // Each column's drawing found through one lookup for the whole run.
    DrawColumns_Lookup_Scope lookup(building);
    vorn::frame_checks::prepare(building);
    log = vorn::joint_shear::kTitle;
    if (dialog) {
        dialog->display_txt("");
        dialog->append_txt((dialog->mo_Shown_Text + "\r\n").GetString());
    }
    log += "\n" + range_checked(building, ctl) + "\n";
    // Before the beam sheets exist no beam has drawn bars: said once here.
    result.missing_drawings = vorn::check_report::missing_drawings(building, false, true);
    log += result.missing_drawings;
    const long n = static_cast<long>(frames.size());
    // Shared by the dialog and the log so that both name a frame alike: the first of 12 frames
    // reads "12-1 frame=...".
    auto frame_head = [&](long i) {
        CString head;
        head.Format("%ld-%ld frame=%s  ...", n, i + 1, frames[static_cast<size_t>(i)]->get_name().GetString());
        return head;
    };
    // The frames are checked side by side; what each adds to the log, the
    // counts and the settings' OK and NG lists waits with it and is taken
    // here in frame order.
    struct Frame_Pass {
        CString line;
        bool failed = false;
        long unchecked = 0;
        Frame_Verdicts verdicts;
    };
    // Sized before the frames start, so each call writes only its own slot k and the vector never
    // moves under the others.
    std::vector<Frame_Pass> passes(frames.size());
    const size_t threads = vorn::frame_checks::threads_for(building, frames);
    // The count returned is used below as the length of a finished run from the front: with 10
    // frames and taken 6, slots 0 to 5 are merged and the log says the process was interrupted.
    const size_t taken = vorn::frame_checks::run_side_by_side(frames.size(), threads, dialog, [&](size_t k) {
        CKT_Frame* frame = frames[k];
        Frame_Pass& pass = passes[k];
        // Written while other frames may be under way, so heads and results of different frames
        // can mix in the dialog. The log is put together later from the passes and keeps frame
        // order.
        if (dialog) dialog->append_txt(frame_head(static_cast<long>(k)).GetString());
        pass.line = "normally completed";
        try {
            // The flag goes up again only when check_frame comes back. After a throw it stays
            // down, and frame_report writes nothing for a frame whose flag is down.
            frame->BCShear_set_done(0);
            check_frame(*frame, ctl, pass.verdicts);
            frame->BCShear_set_done(1);
        } catch (const CString& text) {
            // Only the working data goes: verdicts entered before the throw stay in the pass and
            // are merged with the others.
            frame->Check_BCShear_free_data();
            pass.failed = true;
            pass.line.Format("NG, %s", text.GetString());
        }
        if (dialog) dialog->append_txt((pass.line + "\r\n").GetString());
        // Rim joints are passed over because check_frame skips them from stage 3 on, so they get
        // no verdict.
        for (const CKT_Frame_Joint_Site& site : frame->Check_BCShear_sites())
            if (!site.rim && !site.joint->mb_BCShear_Checked) ++pass.unchecked;
    });
    // Merged by index on the calling thread, so the lists and the log come out the same whichever
    // frame finished first.
    for (size_t k = 0; k < taken; ++k) {
        Frame_Pass& pass = passes[k];
        log += frame_head(static_cast<long>(k));
        log += pass.line + "\n";
        if (pass.failed) ++result.frames_failed;
        result.joints_unchecked += pass.unchecked;
        ctl.mo_Joints_OK.insert(ctl.mo_Joints_OK.end(), pass.verdicts.ok.begin(), pass.verdicts.ok.end());
        ctl.mo_Joints_NG.insert(ctl.mo_Joints_NG.end(), pass.verdicts.ng.begin(), pass.verdicts.ng.end());
    }
    if (taken < frames.size()) log += "the process has been interrupted\r\n";
    // Taken from the lists themselves, which began empty: 40 OK and 3 NG give 43.
    result.joints = static_cast<long>(ctl.mo_Joints_OK.size() + ctl.mo_Joints_NG.size());
    result.joints_ng = static_cast<long>(ctl.mo_Joints_NG.size());
    log += result.frames_failed ? "...部份構架之計算尚未完成" : "...計算成功";
    log += "\n";
    log.AppendFormat("...梁柱接頭 總數 = %ld\n", result.joints);
    log.AppendFormat("...梁柱接頭 NG   = %ld %s\n", result.joints_ng, result.joints_ng > 0 ? "***" : "");
    if (result.joints_unchecked)
        log.AppendFormat("...梁柱接頭 無左右梁, 未檢核 = %ld\n", result.joints_unchecked);
    if (dialog) {
        dialog->append_txt(result.frames_failed ? "...部份構架之計算尚未完成\r\n" : "...計算成功\r\n");
        dialog->append_txt("...press <exit> to output results\r\n");
    }

    // An alias, not a copy: text the caller already had in report stays in front of the head and
    // goes out with the first part.
    CString& out = report;
    out += log + "\n";
    out.AppendFormat("\n檔案名稱: %s\n", model_path.GetString());
    const CString name = vorn::check_report::building_name(building);
    out.AppendFormat("\n建物名稱: %s\n", name.GetString());
    out.AppendFormat("DEAD Load: %s\n", dead.GetString());
    out.AppendFormat("LIVE Load: %s\n", live.GetString());
    out += "\n演算步驟:\n";
    out += "  step1: 各joint: Mp.sum = L梁右端之塑性彎矩 + R梁左端之塑性彎矩\n";
    out += "  step2: 各joint: 將Mp.sum分配給上柱I端,下柱J端\n";
    out += "  step3: 各joint: 計算各上柱之上下端剪力 Ve,但不必算下柱\n";
    out += "  step4: 各joint: 計算R梁左端 T1\n";
    out += "      4.1: 計算右梁左端 T1\n";
    out += "      4.2: 計算左梁右端 C2\n";
    out += "      4.3: 計算Vn = ? =(5.3, 3.9,3.2) sqrt(fc) \n";
    out.AppendFormat("      4.4: 計算Vu = T1 + C2 - Ve > %.2lf x Vn OK\n", ctl.column.fai_Vn);
    out += "\n注意事項:\n";
    out += "單位系統: kg-cm, 彎矩加註ton-m\n";
    out += "梁柱接頭無上下柱時,不計算\n";
    out += "梁柱接頭優先以下柱計算Aj,如無下柱,改用上柱為之\n";
    out += "需以內力計算時,依構架方向使用X向或Y向地震力\n";
    out += "NG時: 梁柱接頭之上柱下端以變色標記之\n";
    out += "\n相關參數:\n";
    out.AppendFormat("梁.彎矩折減係數 = %.3lf\n", ctl.beam.fai_Mu);
    out.AppendFormat("梁.主筋放大係數 = %.3lf\n", ctl.beam.factor_fy);
    out.AppendFormat("柱.柱剪力折減係數=%.3lf\n", ctl.column.fai_Vn);
    const auto& methods = ctl.column.mo_MethodNames;
    // A negative setting turns into a huge size_t and fails the bound test below, so the name is
    // printed empty instead of indexing outside the list. The push direction is treated the same
    // way.
    const size_t method = static_cast<size_t>(ctl.column.method);
    out.AppendFormat("柱.分配梁塑性彎矩=%s\n", method < methods.size() ? methods[method].GetString() : "");
    if (ctl.column.method == 1)
        out.AppendFormat("柱.下柱分配比值  =%.3lf\n", ctl.column.md_Ratio_LowerColumn);
    else
        out += "\n";
    const size_t direction = static_cast<size_t>(ctl.ml_Direction_ID);
    out.AppendFormat("側推方向       = %s\n",
                     direction < ctl.mo_DirectionNames.size() ? ctl.mo_DirectionNames[direction].GetString() : "");
    out.AppendFormat("\nFrame總數: %ld\n", n);
    out += "Frame總表:\n";
    out += dashes(30) + "\n";
    for (long i = 0; i < n; ++i)
        out.AppendFormat("Frame%ld-%ld, %s\n", n, i + 1, frames[static_cast<size_t>(i)]->get_name().GetString());
    out += dashes(30) + "\n";
    // Handed on part by part, so that the report is never whole in memory.
    auto hand_on = [&] {
        // Without a writer the parts simply pile up in report.
        if (!writer) return;
        writer(out);
        out.Empty();
    };
    hand_on();
    // The frames' sections are written side by side, each frame's working
    // data freed once its section is written, and handed on in frame order as
    // they come.
    std::vector<CString> sections(frames.size());
    vorn::frame_checks::run_side_by_side(
        frames.size(), threads, nullptr,
        [&](size_t k) {
            frame_report(*frames[k], sections[k], n, static_cast<long>(k));
            // A frame that failed was already freed in its catch, so this call must bear being
            // made twice on one frame.
            frames[k]->Check_BCShear_free_data();
        },
        [&](size_t k) {
            out += sections[k];
            // Lets go of the text just handed on, so only sections still waiting for their turn
            // are held.
            sections[k] = CString();
            hand_on();
        });
    return result;
}

long vorn::joint_shear::ng_joints(const CVORN_Ctl_Check_BCShear& ctl, std::vector<CVORN_Frame_Joint*>& joints) {
    joints = ctl.mo_Joints_NG;
    return static_cast<long>(joints.size());
}

// A column between two NG joints is the lower one of the first and the upper one of the second,
// hence the search before adding: joints with C1 over C2 and C2 over C3 give C1, C2, C3 and a
// count of 3. A joint lacking an upper or lower column adds only the other.
long vorn::joint_shear::ng_columns(const CVORN_Ctl_Check_BCShear& ctl, std::vector<CKT_Column*>& columns) {
    columns.clear();
    for (CVORN_Frame_Joint* joint : ctl.mo_Joints_NG)
        for (CKT_Column* column : {joint->mp_Column_Up, joint->mp_Column_Down})
            if (column && std::find(columns.begin(), columns.end(), column) == columns.end())
                columns.push_back(column);
    return static_cast<long>(columns.size());
}
