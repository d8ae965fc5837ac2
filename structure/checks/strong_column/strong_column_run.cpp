// The building's strong-column/weak-beam run: the seismic combinations of
// each frame axis, the frames side by side (frames_side_by_side.h; a frame
// that cannot be rated is logged "NG, <reason>" and the run goes on), the
// run log and summary, the frames' joint tables and the totals in the
// caller's report text; and the taking back of this check's marks.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

#include "CKT_Model.h"
#include "CKT_Column.h"
#include "CKT_ForceFile.h"
#include "CKT_Frame.h"
#include "CKT_LoadingCombination.h"
#include "CTALM_Ctl_Check_sColumn_wBeam.h"
#include "CVORN_Ctl_UShear.h"
#include "CVORN_DLG_ProgressCtl_Std.h"
#include "CKT_Database_Channel.h"
#include "CKT_Drawing_Part.h"
#include "check_report.h"
#include "frames_side_by_side.h"
#include "strong_column.h"

namespace {

// The seismic basic load of one axis: the name the settings give, else the
// story-shear settings' load of that axis when they hold one, else the load
// the first force file's types propose (CKT_ForceFile::propose_loads), else
// "EQX" / "EQY".
CString seismic_load_name(CKT_Model& building, CTALM_Ctl_Check_sColumn_wBeam& ctl, int axis) {
    if (!ctl.mo_Seismic_Names[axis].IsEmpty()) return ctl.mo_Seismic_Names[axis];
    CKT_Database_Channel* channel = building.get_database_channel();
    CKT_ForceFile* file = channel ? channel->get_forcefile(0) : nullptr;
    if (CVORN_Ctl_UShear* ushear = building.UShear_get_ctl())
        if (file && !ushear->mo_Seismic_Loads[axis].mo_Name.IsEmpty() && ushear->mo_Seismic_Loads[axis].ml_File == 0 &&
            ushear->seismic_is_set(axis, file->get_basic_load_count()))
            return ushear->mo_Seismic_Loads[axis].mo_Name;
    if (file) {
        const CKT_ForceFile::Proposed_Loads p = file->propose_loads();
        const CString name = file->basic_load_name(axis == 0 ? p.eqx : p.eqy);
        if (!name.IsEmpty()) return name;
    }
    return axis == 0 ? "EQX" : "EQY";
}

}  // namespace

int vorn::strong_column::run_check(CKT_Model& building, CTALM_Ctl_Check_sColumn_wBeam& settings, int withDialog,
                                   std::vector<CKT_Frame*>& frames, CString& report) {
    static const char* const kTitle = "強柱弱梁檢核";
    if (!withDialog) {
        // Without the dialog the log's first line (the dialog's title) is
        // the same: the report reads as the program's.
        const int length = report.GetLength();
        const int ran = run_frames(building, settings, nullptr, frames, report);
        if (ran && report.GetLength() > length && report[length] == '\n')
            report = report.Left(length) + kTitle + report.Mid(length);
        return ran;
    }
    CVORN_DLG_ProgressCtl_Std dialog(nullptr);
    dialog.set_title(kTitle);
    int ran = 0;
    dialog.mo_Work = [&] {
        ran = run_frames(building, settings, &dialog, frames, report);
        dialog.prepare_to_exit();
        return 99u;
    };
    dialog.DoModal();
    return ran;
}

int vorn::strong_column::run_frames(CKT_Model& building, CTALM_Ctl_Check_sColumn_wBeam& settings,
                                    CVORN_DLG_ProgressCtl_Std* dialog, std::vector<CKT_Frame*>& frames,
                                    CString& report) {
    CTALM_Ctl_Check_sColumn_wBeam* ctl = &settings;
    if (!ctl->mo_Frame_Dirs[0] && !ctl->mo_Frame_Dirs[1]) {
        report += "NG: 未選取方向\n";
        return 0;
    }
    CKT_Database_Channel* channel = building.get_database_channel();
    CKT_ForceFile* force_file = channel ? channel->get_forcefile(0) : nullptr;
    if (!force_file) {
        report += "NG: 無內力檔\n";
        return 0;
    }
    const CString model_path = vorn::check_report::model_path(building);

    vorn::strong_column::Run run;
    run.first_story = std::min(ctl->ml_Story_First, ctl->ml_Story_Last);
    run.last_story = std::max(ctl->ml_Story_First, ctl->ml_Story_Last);
    if (ctl->ml_Story_Last < 0) {
        run.first_story = 0;
        run.last_story = std::numeric_limits<long>::max();
    }
    run.file = 0;
    for (int axis = 0; axis < 2; ++axis) {
        run.load_names[axis] = seismic_load_name(building, *ctl, axis);
        long load = -1;
        if (!force_file->inq_basic_load(run.load_names[axis], load)) continue;
        for (long c = 0; c < force_file->get_LoadingCombination_EQ_count(); ++c) {
            CKT_LoadingCombination* combination = force_file->get_LoadingCombination_EQ(c);
            double factor = 0.0;
            if (!combination || !combination->inq_load_factor(CKT_LoadingCombination::TERM_BASIC, load, &factor) ||
                factor == 0.0)
                continue;
            run.combos[axis].push_back(c);
            run.combo_names[axis].push_back(force_file->get_moLoadNames_Combination(c));
        }
    }
    // Marks of an earlier run on these frames are taken back: this run sets
    // them again where its joints fail.
    clear_marks(building, settings, &frames);

    CString log, line;
    auto show = [&]() {
        log.AppendFormat("%s\n", line.GetString());
        line += "\r\n";
        if (dialog) dialog->append_txt(line.GetString());
    };
    // The first line is what the dialog holds once its text line is
    // cleared (empty without a dialog).
    if (dialog) {
        dialog->display_txt("");
        line = dialog->mo_Shown_Text;
    }
    show();
    // Before the sheets exist no member has drawn bars: said once, at the
    // top.
    settings.mo_Last_Missing = vorn::check_report::missing_drawings(building, true, true);
    settings.ml_Last_Rated = settings.ml_Last_NG = 0;
    log += settings.mo_Last_Missing;
    const long n = static_cast<long>(frames.size());
    long failures = 0;
    ctl->mp_Run = &run;
    // Each column's drawing found through one lookup for the whole run.
    DrawColumns_Lookup_Scope lookup(building);
    vorn::frame_checks::prepare(building);
    auto frame_head = [&](size_t k) {
        return vorn::check_report::formatted("%ld-%ld frame=%s  ...", n, static_cast<long>(k) + 1,
                                             frames[k]->get_name().GetString());
    };
    // The frames are rated side by side; each frame's part (its table,
    // counts, NG joints and marks) and its log line wait with it and are
    // taken here in frame order.
    struct Frame_Check {
        vorn::strong_column::Frame_Part part;
        CString line;
        bool failed = false;
    };
    std::vector<Frame_Check> checks(frames.size());
    const size_t taken = vorn::frame_checks::run_side_by_side(
        frames.size(), vorn::frame_checks::threads_for(building, frames), dialog, [&](size_t k) {
            CKT_Frame* frame = frames[k];
            Frame_Check& c = checks[k];
            if (dialog) dialog->append_txt(frame_head(k).GetString());
            try {
                check_frame(*frame, settings, run, c.part);
            } catch (const CString& thrown) {
                c.part = vorn::strong_column::Frame_Part();
                c.part.failure = thrown;
                c.failed = true;
            }
            if (!c.part.failure.IsEmpty()) {
                frame->Check_BCShear_free_data();
                c.line.Format("NG, %s", c.part.failure.GetString());
            } else {
                c.line = "normally completed";
            }
            if (dialog) dialog->append_txt((c.line + "\r\n").GetString());
        });
    for (size_t k = 0; k < taken; ++k) {
        Frame_Check& c = checks[k];
        log += frame_head(k);
        // A frame stopped before its joints keeps nothing; one with joints
        // that could not be rated keeps the others.
        if (!c.failed) keep_frame(c.part, run, settings);
        if (!c.part.failure.IsEmpty()) {
            ++failures;
            run.text.AppendFormat("\n構架 %s: NG, %s\n", frames[k]->get_name().GetString(),
                                  c.part.failure.GetString());
        }
        log.AppendFormat("%s\n", c.line.GetString());
    }
    if (taken < frames.size()) log += "the process has been interrupted\r\n";
    ctl->mp_Run = nullptr;
    line = failures > 0 ? "...部份構架之計算尚未完成" : "...計算成功";
    log.AppendFormat("%s\n", line.GetString());
    line += "\r\n...press <exit> to output results\r\n";
    if (dialog) dialog->append_txt(line.GetString());

    const CString building_name = vorn::check_report::building_name(building);
    const CString dashes(std::string(30, '-').c_str());
    report.AppendFormat("%s\n", log.GetString());
    report.AppendFormat("\n檔案名稱: %s\n", model_path.GetString());
    report.AppendFormat("\n建物名稱: %s\n", building_name.GetString());
    report.AppendFormat("\nFrame總數: %ld\n", n);
    report += "Frame總表:\n";
    report += dashes + "\n";
    for (long i = 0; i < n; ++i)
        report.AppendFormat("Frame%ld-%ld, %s\n", n, i + 1, frames[static_cast<size_t>(i)]->get_name().GetString());
    report += dashes + "\n";

    // The rule, the settings and the joints.
    report += "\n強柱弱梁檢核 (ACI 318-11 21.6.2.2): ΣMnc >= 1.2 ΣMnb\n";
    report.AppendFormat("梁: 折減係數 %.3lf, fy放大係數 %.3lf, T形梁版筋負彎矩效應 %.3lf\n", ctl->beam.fai_Mu,
                        ctl->beam.factor_fy, ctl->beam.md_T_Shape_Effect);
    report.AppendFormat("柱: 折減係數 %.3lf, fy放大係數 %.3lf\n", ctl->column.fai_Mu, ctl->column.factor_fy);
    report.AppendFormat("方向: 正向(+) %s, 逆向(-) %s\n", ctl->mo_Frame_Dirs[0] ? "檢核" : "不檢核",
                        ctl->mo_Frame_Dirs[1] ? "檢核" : "不檢核");
    for (int axis = 0; axis < 2; ++axis) {
        report.AppendFormat("%s向地震力 %s, 組合:", axis == 0 ? "X" : "Y", run.load_names[axis].GetString());
        if (run.combos[axis].empty()) report += " 無";
        for (const CString& name : run.combo_names[axis]) report.AppendFormat(" %s", name.GetString());
        report += "\n";
    }
    report += "(+): 左梁上層筋受拉, 右梁下層筋受拉; (-): 相反. Mnc 取該向地震力組合中彎矩強度最小者之軸力.\n";
    report += run.text;
    report += "\n";
    report += dashes + "\n";
    const char* const senses[2] = {"正向(+)", "逆向(-)"};
    for (int sense = 0; sense < 2; ++sense)
        if (ctl->mo_Frame_Dirs[sense])
            report.AppendFormat("%s: 檢核接頭數 %ld, NG %ld\n", senses[sense], run.rated[sense], run.ng[sense]);
    report.AppendFormat("屋頂接頭(不檢核): %ld\n", run.roof);
    if (run.no_beam > 0) report.AppendFormat("構架內無梁或無下柱之接頭(不檢核): %ld\n", run.no_beam);
    if (run.unrated > 0) report.AppendFormat("無法檢核之接頭: %ld\n", run.unrated);
    if (failures > 0) report.AppendFormat("無法檢核之構架: %ld\n", failures);
    report.AppendFormat("NG接頭: %ld\n", static_cast<long>(run.ng_list.size()));
    settings.ml_Last_Rated = run.rated[0] + run.rated[1];
    settings.ml_Last_NG = run.ng[0] + run.ng[1];
    for (const CString& ng : run.ng_list) report.AppendFormat("  %s\n", ng.GetString());
    report += dashes + "\n";
    return 1;
}

long vorn::strong_column::clear_marks(CKT_Model& building, CTALM_Ctl_Check_sColumn_wBeam& settings,
                                      std::vector<CKT_Frame*>* frames) {
    CTALM_Ctl_Check_sColumn_wBeam* ctl = &settings;
    if (ctl->mo_Marked.empty()) return 0;
    std::vector<CKT_Frame*> all;
    if (!frames) {
        all = building.get_Frames().get_list();
        frames = &all;
    }
    std::set<CKT_Column*> columns;
    for (CKT_Frame* frame : *frames) {
        std::vector<CKT_Column*> list;
        frame->get_columns(list);
        columns.insert(list.begin(), list.end());
    }
    long cleared = 0;
    for (CKT_Column* column : columns)
        for (int end = 0; end < 2; ++end) {
            auto it = ctl->mo_Marked.find({column, end});
            if (it == ctl->mo_Marked.end()) continue;
            if (end == 0)
                column->set_endi_Mark_Ductile_NG(0);
            else
                column->set_endj_Mark_Ductile_NG(0);
            ctl->mo_Marked.erase(it);
            ++cleared;
        }
    return cleared;
}
