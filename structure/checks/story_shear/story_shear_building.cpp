// The building's story-shear run for one push direction: each chosen
// frame's pass on the worker thread under the progress dialog, the base
// columns' bottom shears shared between frames, the story forces and
// shears of the seismic load, and the report file with the frames'
// sections and the ratio check; and the frames a push takes.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>

#include "CKT_Model.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_ForceFile.h"
#include "CKT_Frame.h"
#include "CVORN_Ctl_UShear.h"
#include "CVORN_DLG_ProgressCtl_Std.h"
#include "MessageService.h"
#include "UShear_report_writer.h"
#include "check_report.h"
#include "story_shear.h"
#include "string_helpers.h"

namespace {

// Answers an empty name for a null file, a negative index or one past the list, so callers can
// pass the -1 of a load that was not assigned without testing it first.
CString basic_load_name(CKT_ForceFile* file, long index) {
    if (!file || index < 0) return CString();
    std::vector<CString>& names = file->get_moLoadNames_Basic();
    return index < static_cast<long>(names.size()) ? names[static_cast<size_t>(index)] : CString();
}

}  // namespace

namespace story_shear {

// Blocks the caller in a modal dialog while run_on does the work through mo_Work. The lambda holds
// the building, frames, names, file and the local result by reference, so they must outlive the
// work.
Result run(CKT_Model& building, long direction, std::vector<CKT_Frame*>& frames, std::vector<CString>& names,
           CStdioFile& file) {
    CVORN_DLG_ProgressCtl_Std dlg(nullptr);
    dlg.set_title("極限層剪力計算:");
    Result result;
    dlg.mo_Work = [&] {
        result = run_on(building, &dlg, direction, frames, names, file);
        // Called after run_on has returned, so result is already filled when the dialog is told to
        // close.
        dlg.prepare_to_exit();
        return 99u;
    };
    dlg.DoModal();
    return result;
}

// Printed under the NG line of the ratio check when no story could be rated; it shows the user the
// setting and the line format that supply story forces.
const char* const kStoryForcesHow =
    "  樓層地震力以 層剪力設定 之「6.1 樓層地震力檔」輸入 (talm: story_forces=<檔案>;), 檔案每行「載重 樓層 Fx Fy」(tf), 例: EQX RF 30.5 0";

// The seismic load of the run's axis, by its name in the force file.
static CString seismic_load_name(CVORN_Ctl_UShear& ctl, CKT_Model& building) {
    // Without a channel the file is null, and the name comes out empty rather than failing.
    CKT_Database_Channel* channel = building.get_database_channel();
    const CVORN_Siesmic_Load& seismic = ctl.get_seismic_load();
    return basic_load_name(channel ? channel->get_forcefile(seismic.ml_File) : nullptr, seismic.ml_Load);
}

// Fills F with the story forces and Ve with their running sum from the top story down, one entry
// per story of the control's floor range. With forces 30, 20, 10 and a range of stories 1 to 2, F
// is {20, 10} and Ve is {50, 60}. Earlier contents are overwritten.
int story_shears(CKT_Model& building, CVORN_Ctl_UShear& ctl, std::vector<double>& F, std::vector<double>& Ve) {
    // Both ends of the range count: 0 to 4 gives 5 rows. An end before the start gives 0 rows
    // instead of a negative size that would wrap in the cast.
    const long t = std::max(0L, ctl.ml_Floor_End - ctl.ml_Floor_Start + 1);
    F.assign(static_cast<size_t>(t), 0.0);
    Ve.assign(static_cast<size_t>(t), 0.0);
    std::vector<CKT_Floor*> stories;
    building.get_FloorVector_No_Dummy_Base(stories);
    CKT_Database_Channel* channel = building.get_database_channel();
    const CVORN_Siesmic_Load& seismic = ctl.get_seismic_load();
    const CString load = basic_load_name(channel ? channel->get_forcefile(seismic.ml_File) : nullptr, seismic.ml_Load);
    // Directions 1 and 3 read component 1 and the others component 0, the same split as the
    // direction % 2 given to verify_seismic.
    const long component = ctl.get_direction() == 1 || ctl.get_direction() == 3 ? 1 : 0;
    double running = 0.0;
    for (size_t s = 0; s < stories.size(); ++s) {
        double f = 0.0;
        // A story without an entry for this load counts as force 0, and the shear from above
        // passes through it unchanged.
        if (!ctl.mo_Seismic_User_Loads.inq_User_load(load, stories[s]->get_name(), component, f)) f = 0.0;
        running += f;
        // Stories above the range have a negative k: they get no row, but their force is already
        // in running, so the first row carries the shear of what stands over it.
        const long k = static_cast<long>(s) - ctl.ml_Floor_Start;
        if (k >= 0 && k < t) {
            F[static_cast<size_t>(k)] = f;
            Ve[static_cast<size_t>(k)] = running;
        }
    }
    return 1;
}

// Collects the frames lying close enough to a push at this angle, given in degrees. The list is
// emptied first and stays empty without a control. The building's other frames also have their
// degree recalculated for this angle, not just those taken.
void frames_of_push(CKT_Model& building, double angle, std::vector<CKT_Frame*>& frames) {
    frames.clear();
    CVORN_Ctl_UShear* ctl = building.UShear_get_ctl();
    if (!ctl) return;
    for (CKT_Frame* frame : building.get_Frames().get_list()) {
        // Must come before UShear_get_params, so that the degree tested below belongs to this
        // push. The angle goes in as radians: 90 becomes pi/2.
        frame->UShear_calculate_degree(angle * std::numbers::pi / 180.0);
        double sign = 0.0, degree = 0.0;
        frame->UShear_get_params(sign, degree);
        // The 1e-9 slack keeps a frame lying exactly at the limit when rounding puts its degree a
        // hair above it.
        if (degree <= ctl->md_Degree_Max + 1e-9 && frame->UShear_is_valid(*ctl)) frames.push_back(frame);
    }
}

// Runs in a fixed order: settings and checks, frame calculations, sharing of base columns, sums
// per story, then the report. A refusal returns before anything is written, with written not set.
// dlg may be null, in which case progress is not shown and no abort can be asked for.
Result run_on(CKT_Model& building, CVORN_DLG_ProgressCtl_Std* dlg, long direction, std::vector<CKT_Frame*>& frames,
              std::vector<CString>& names, CStdioFile& file) {
    Result result;
    CVORN_UShear_Notes& notes = result.notes;
    CKT_Database_Channel* channel = building.get_database_channel();
    const CString model_path = vorn::check_report::model_path(building);
    CVORN_Ctl_UShear* settings = building.UShear_get_ctl();
    // A missing control or a refused direction ends the run silently, without the message box used
    // for the errors below.
    if (!settings || !settings->set_direction(direction)) return result;
    CVORN_Ctl_UShear& ctl = *settings;
    // Settings never chosen take the loads the force file's types propose.
    if (CKT_ForceFile* first = channel ? channel->get_forcefile(0) : nullptr) ctl.propose_loads(*first);
    // The curves and their count from an earlier run are dropped before the frames calculate, so
    // this run does not start from curves built under other settings.
    ctl.mo_Detail_Columns = names;
    ctl.mo_PM_Curves.clear();
    ctl.ml_PM_Curves_Built = 0;

    const CVORN_Siesmic_Load& seismic_load = ctl.get_seismic_load();
    CKT_ForceFile* force_file = channel ? channel->get_forcefile(seismic_load.ml_File) : nullptr;
    // -1 stands for a load not assigned. Dead, live and seismic loads are required below; live2
    // may stay at -1 and is then left out of the combination line.
    long dead = -1, live = -1, live2 = -1, seismic = -1;
    ctl.get_loads_nth(dead, live, live2, seismic);
    const CString dead_name = basic_load_name(force_file, dead), live_name = basic_load_name(force_file, live),
                  live2_name = basic_load_name(force_file, live2), seismic_name = basic_load_name(force_file, seismic);

    CString errors;
    // The basic faults are gathered, so the user sees a missing file and missing loads in one
    // message. The control gets the file pointer just when the file is open.
    if (!file.IsOpen())
        errors += "NG: 報表檔無法寫入\n";
    else
        ctl.mp_File = &file;
    if (dead == -1) errors += "NG: 未指定靜載重\n";
    if (live == -1) errors += "NG: 未指定活載重\n";
    if (seismic == -1) errors += "NG: 未指定地震力\n";
    // The verifications run only while no error is noted. The added newline makes errors non-empty
    // even if the call wrote no text, so a refusal stops the run either way.
    if (errors.IsEmpty() && !ctl.verify_data(errors)) errors += "\n";
    // The seismic load of the axis pushed along; the other axis's is not used.
    if (errors.IsEmpty() && !ctl.verify_seismic(direction % 2, errors)) errors += "\n";
    if (!errors.IsEmpty()) {
        vorn::MessageService::get().ask(errors.GetString(), MB_OK);
        // The file belongs to the caller, so the control must not keep its address after the run;
        // the normal exit clears it too.
        ctl.mp_File = nullptr;
        return result;
    }

    // Progress goes to two places: log, with plain newlines, is written at the head of the report,
    // while show feeds the dialog with carriage returns and does nothing without one.
    auto show = [&](const CString& text) {
        if (dlg) dlg->append_txt(text.GetString());
    };
    if (dlg) dlg->display_txt("");
    CString log = "極限層剪力計算:\n";
    show("極限層剪力計算:\r\n");
    const long n = static_cast<long>(frames.size());
    long failures = 0;
    // The frames are calculated one after another, and one that throws a CString does not stop
    // those behind it.
    for (long i = 0; i < n; ++i) {
        CKT_Frame* frame = frames[static_cast<size_t>(i)];
        CString text;
        text.Format("%ld-%ld frame=%s  ...", n, i + 1, frame->get_name().GetString());
        log += text;
        show(text);
        // Reset before the calculation, so that a state left by an earlier run is not taken for
        // this one's.
        frame->UShear_set_done(0);
        CString status = "normally completed";
        try {
            frame->UShear_calculate(ctl, notes);
        } catch (const CString& thrown) {
            // The partial data of a failed frame is released and the loop goes on. Just the first
            // failure's text is kept for the caller; the log has the text of each one.
            frame->UShear_free_data();
            ++failures;
            status.Format("NG, %s", thrown.GetString());
            if (result.first_failure.IsEmpty())
                result.first_failure.Format("frame=%s: %s", frame->get_name().GetString(), thrown.GetString());
        }
        log += status + "\n";
        show(status + "\r\n");
        // Integer percent of frames finished: with three frames the bar goes to 33, 66 and 100.
        if (dlg) dlg->set_pos(i + 1 == n ? 100 : static_cast<long>((i + 1) * 100 / n));
        // The abort is looked at after a frame is finished, not in the middle of one. Leaving the
        // loop does not leave the run: the report is still written.
        if (dlg && dlg->user_want_to_abort()) {
            log += "the process has been interrupted\n";
            show("the process has been interrupted\r\n");
            break;
        }
    }
    result.frames_failed = failures;
    std::vector<double> F, Ve;
    story_shears(building, ctl, F, Ve);
    const CString outcome = failures == 0 ? "...計算成功" : "...部份構架之計算尚未完成";
    log += outcome + "\n";
    show(outcome + "\r\n" + "...press <exit> to output results\r\n");
    log += "\n";
    if (notes.mo_Warnings.empty()) {
        log += "Warning: none\n";
    } else {
        CString line;
        line.Format("Warning: %ld\n", static_cast<long>(notes.mo_Warnings.size()));
        log += line;
        show(line);
        for (size_t k = 0; k < notes.mo_Warnings.size(); ++k) {
            line.Format("  %ld: %s\n", static_cast<long>(k + 1), notes.mo_Warnings[k].GetString());
            log += line;
            show(line);
        }
    }

    // The bottom shears of base columns shared by frames.
    std::set<CKT_Column*> based;
    // Keeps the columns in the order they are first met; the set beside it is ordered by pointer
    // value and serves to tell a first meeting.
    std::vector<CKT_Column*> base_columns;
    for (CKT_Frame* frame : frames) {
        // ml_Floor_End is the lowest story of the range, so its floor frame holds the base
        // columns. A frame that does not reach this story is skipped.
        CKT_FloorFrame* part = frame->get_floor_frame(ctl.ml_Floor_End);
        if (!part) continue;
        std::vector<CKT_Column*> columns;
        std::vector<double> shears;
        part->UShear_inq_shears_IEnd(columns, shears);
        for (size_t k = 0; k < columns.size(); ++k) {
            CKT_Column* column = columns[k];
            if (!column) continue;
            // The first frame to meet a column clears the lists left on it by an earlier run;
            // later frames append. Clearing at each meeting would lose the shares of the frames
            // before.
            if (based.insert(column).second) {
                column->get_UShear_FloorFrames().clear();
                column->get_UShear_Values().clear();
                base_columns.push_back(column);
            }
            column->get_UShear_FloorFrames().push_back(part);
            // Frame and value sit at the same position in two lists. Shears of -12 in one frame
            // and 8 in the next give {12, 8}, since magnitudes are ranked below.
            column->get_UShear_Values().push_back(std::fabs(shears[k]));
        }
    }
    for (CKT_Column* column : base_columns) {
        std::vector<CKT_FloorFrame*>& parts = column->get_UShear_FloorFrames();
        std::vector<double>& values = column->get_UShear_Values();
        // Sorts each column's shears from largest to smallest: {5, 9, 7} becomes {9, 5, 7}, then
        // {9, 7, 5}. Writing the bound as pos + 1 keeps an empty list from wrapping the unsigned
        // size.
        for (size_t pos = 0; pos + 1 < values.size(); ++pos) {
            size_t pick = pos;
            // A value must be larger by more than 1e-10 to move ahead, so shears equal but for
            // rounding stay in frame order.
            for (size_t k = pos + 1; k < values.size(); ++k)
                if (values[k] > values[pick] + 1e-10) pick = k;
            if (pick == pos) continue;
            // Keep the others in their order behind the pick.
            std::rotate(values.begin() + static_cast<long>(pos), values.begin() + static_cast<long>(pick),
                        values.begin() + static_cast<long>(pick) + 1);
            // The same rotation as on values; without it a shear would be paired with another
            // frame's floor frame.
            std::rotate(parts.begin() + static_cast<long>(pos), parts.begin() + static_cast<long>(pick),
                        parts.begin() + static_cast<long>(pick) + 1);
        }
    }

    const size_t t = F.size();
    std::vector<std::vector<double>> table(frames.size(), std::vector<double>(t, 0.0));
    std::vector<double> Vp(t, 0.0);
    for (size_t f = 0; f < frames.size(); ++f) {
        frames[f]->UShear_inq_shears(ctl, table[f]);
        // Brings the row to the length of the story range, adding zeros if the frame gave fewer
        // entries, so that the sum here and the report below can index it freely.
        table[f].resize(t);
        for (size_t k = 0; k < t; ++k) Vp[k] += table[f][k];
    }

    // The report.
    CStdioFile* out = &file;
    UShear_write_string(out, 0, log);
    CString text;
    text.Format("\n檔案名稱: %s", model_path.GetString());
    UShear_write_string(out, 0, text);
    const CString building_name = vorn::check_report::building_name(building);
    text.Format("\n建物名稱: %s", building_name.GetString());
    UShear_write_string(out, 0, text);
    // Directions 0 and 1 are the positive pushes, the others negative; together with direction % 2
    // this gives axis and sense, so 3 is the negative push along the second axis.
    const char sign = direction == 0 || direction == 1 ? '+' : '-';
    text.Format(" (即計算層剪力時之側推方向 = %c%s )", sign, seismic_name.GetString());
    UShear_write_string(out, 0, "側推方向: " + ctl.get_direction_name() + text);
    CString block = "組合載重= ";
    CString part;
    part.Format(" %.3lf x %s", ctl.mo_Dead.md_Factor, dead_name.GetString());
    block += part;
    if (live >= 0) {
        part.Format(" + %.3lf x %s", ctl.mo_Live.md_Factor, live_name.GetString());
        block += part;
    }
    if (live2 >= 0) {
        part.Format(" + %.3lf x %s", ctl.mo_Live2.md_Factor, live2_name.GetString());
        block += part;
    }
    block += "\n";
    part.Format("強度折減係數 ψ  = %.2lf\n", ctl.md_Beam_Fai);
    block += part;
    part.Format("鋼筋降伏應力 fy* = %.2lf fy\n", ctl.md_Beam_Fy_Factor);
    block += part;
    part.Format("T形梁版筋負彎矩效應=%.3lf\n", ctl.md_Beam_T_Factor);
    block += part;
    part.Format("基面層之柱端彎矩算法=%s\n", ctl.mo_Column_MP_Method.get_text().GetString());
    block += part;
    part.Format("基面層之柱端彎矩算放大係數=%s\n", value_2_string(ctl.md_Column_MP_Factor, "%.5lf", 1, 1, 1).GetString());
    block += part;
    block += "\n";
    part.Format("樓層地震力資料表: %s", force_file ? force_file->get_filename().GetString() : "");
    block += part;
    UShear_write_string(out, 0, block);
    UShear_write_string(out, 0, "");
    text.Format("Seismic Load: %c%s", sign, seismic_name.GetString());
    UShear_write_string(out, 0, text);
    text.Format("構架數目: %-3ld", n);
    UShear_write_string(out, 0, text);
    UShear_write_string(out, 0, "符號說明:");
    for (const char* line : {"(-) : 該梁I->J與構架反向", "柱軸力,彎矩,梁彎矩之正負值與ETABS同", "梁彎矩 : 使梁底受拉為正",
                             "柱軸力 : 壓力為負值", "柱彎矩 : 使柱斷面較近構架起點受拉為正"})
        UShear_write_string(out, 3, line);
    UShear_write_string(out, 0, "演算方法或參考文獻:");
    UShear_write_string(out, 0, ctl.get_algorithm().mo_Description);
    UShear_write_string(out, 5, "\n構架總表:");
    CString row = "\n     STORY       ";
    for (long i = 0; i < n; ++i) row += "     Frame";
    row += "       Sum";
    UShear_write_string(out, 0, row);
    row = "      NAME HEIGHT";
    for (CKT_Frame* frame : frames) {
        text.Format("%10s", frame->get_name().GetString());
        row += text;
    }
    UShear_write_string(out, 0, row);
    row = "             (cm)";
    // Runs to n inclusive, because the sum has a column of its own after the frames.
    for (long i = 0; i <= n; ++i) row += "     (ton)";
    UShear_write_string(out, 0, row);
    UShear_write_n_char(out, static_cast<long>(row.GetLength()) + 10, '-');
    std::vector<CKT_Floor*> stories;
    building.get_FloorVector_No_Dummy_Base(stories);
    // Turns a table row into its story by adding the start of the range. A row outside the story
    // list gives null, which the tables print as an empty name.
    auto story_at = [&](size_t k) -> CKT_Floor* {
        const long index = ctl.ml_Floor_Start + static_cast<long>(k);
        return index >= 0 && index < static_cast<long>(stories.size()) ? stories[static_cast<size_t>(index)] : nullptr;
    };
    for (size_t k = 0; k < t; ++k) {
        CKT_Floor* story = story_at(k);
        text.Format("%10s %6.0lf", story ? story->get_name().GetString() : "", story ? story->get_Height() : 0.0);
        for (size_t f = 0; f < frames.size(); ++f) text += ctl.convert_V(table[f][k]);
        text += ctl.convert_V(Vp[k]);
        UShear_write_string(out, 0, text);
    }
    // The frames' own sections have to be written before UShear_free_data at the end of the run,
    // and while the control still has the report file.
    for (CKT_Frame* frame : frames) frame->UShear_output(ctl);
    UShear_write_string(out, 0, notes.mo_Detail);

    UShear_write_string(out, 0, "\n樓層極限層剪力強度之檢核:");
    UShear_write_n_char(out, 80, '-');
    UShear_write_string(out, 0, "  樓層名稱   樓層地震力  樓層地震層剪力   樓層極限層剪力    Vp/Ve   (Vp/Ve)i/");
    text.Format("                     %s              Ve   Vp=SUM(Vp.col)            (Vp/Ve)i+1",
                ctl.get_direction_FxFy().GetString());
    UShear_write_string(out, 0, text);
    UShear_write_string(out, 0, "                  (ton)           (ton)            (ton)");
    UShear_write_n_char(out, 80, '-');
    // A story without seismic shear has no ratio: "Ve=0" in its row, and it
    // stays out of the average and of the ratios of its neighbours.
    std::vector<double> ratio(t, 0.0);
    std::vector<bool> has_ratio(t, false);
    for (size_t k = 0; k < t; ++k) {
        // The finite test also rejects a shear so small that the division overflows, which the
        // comparison with 0 lets through.
        has_ratio[k] = Ve[k] != 0.0 && std::isfinite(Vp[k] / Ve[k]);
        if (has_ratio[k]) ratio[k] = Vp[k] / Ve[k];
    }
    double sum = 0.0, smallest = DBL_MAX;
    long rows = 0, pairs = 0;
    for (size_t k = 0; k < t; ++k) {
        CKT_Floor* story = story_at(k);
        text.Format("%10s%13s%16s%17s", story ? story->get_name().GetString() : "", ctl.convert_V(F[k]).GetString(),
                    ctl.convert_V(Ve[k]).GetString(), ctl.convert_V(Vp[k]).GetString());
        if (!has_ratio[k]) {
            text += CString("     Ve=0");
        } else {
            part.Format("%9.3f", ratio[k]);
            text += part;
            sum += ratio[k];
            ++rows;
        }
        // The top row has no story above it, and a neighbour without ratio or with ratio 0 cannot
        // be divided by; such rows show stars and do not count as a pair.
        if (k == 0 || !has_ratio[k] || !has_ratio[k - 1] || ratio[k - 1] == 0.0) {
            part.Format("%12s", "***");
        } else {
            // Compares a story with the one above it: 1.5 under a story with 2.0 gives 0.750,
            // which fails the limit of 0.8.
            const double r = ratio[k] / ratio[k - 1];
            part.Format("%12.3f", r);
            // Starts from DBL_MAX, so it is meaningful just when pairs is above 0; the prints
            // below test that first.
            smallest = std::min(smallest, r);
            ++pairs;
        }
        text += part;
        UShear_write_string(out, 0, text);
    }
    UShear_write_n_char(out, 80, '-');
    // Tells the caller how many stories got a ratio; 0 means that the check gave no verdict.
    result.rated = rows;
    if (rows == 0) {
        // No story force of the seismic load: nothing is rated. The report
        // says where the story forces come from.
        text.Format("\n  NG: %s 無樓層地震力資料, 各樓層未評定 (Ve=0)", seismic_load_name(ctl, building).GetString());
        UShear_write_string(out, 0, text);
        UShear_write_string(out, 0, kStoryForcesHow);
    }
    // With a single story there is no neighbour to compare, so the average and minimum lines are
    // left out.
    if (t > 1) {
        // A row without ratio, or a ratio over a story above whose Vp/Ve is
        // 0, leaves nothing to compare: "not checked".
        const double average = rows > 0 ? sum / static_cast<double>(rows) : 0.0;
        if (rows > 0 && pairs > 0) {
            text.Format("%10.3f %11.3f", average, smallest);
            UShear_write_string(out, 55, text);
        }
        if (rows > 0)
            text.Format("\n\n  (Vp/Ve)ave = %9.3f", average);
        else
            text = "\n\n  (Vp/Ve)ave = not checked";
        UShear_write_string(out, 0, text);
        if (pairs > 0) {
            text.Format("\n  min [(Vp/Ve)i/(Vp/Ve)i+1] = %9.3f", smallest);
            // The 1e-9 slack lets a ratio of 0.8 pass when rounding leaves it a trifle low, such
            // as 0.7999999995.
            text += smallest >= 0.8 - 1e-9 ? " ≧ 0.8 ***OK" : " ＜ 0.8 ***NG";
        } else {
            text = "\n  min [(Vp/Ve)i/(Vp/Ve)i+1] = not checked";
        }
        UShear_write_string(out, 0, text);
    }
    if (t > 1)
        for (CKT_Frame* frame : frames) frame->UShear_free_data();
    ctl.mp_File = nullptr;
    // Set on this path alone, so it separates a finished report from a refused run. It does not
    // mean that the frames succeeded: frames_failed tells that.
    result.written = 1;
    return result;
}

}  // namespace story_shear
