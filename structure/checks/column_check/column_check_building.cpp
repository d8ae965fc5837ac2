// The column check of the building ("內力核算:核算柱強度是否足以承受內力"):
// story by story, each RC column's combined forces against the design
// surface of its drawn bars; one capacity table per drawing for the run.
#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <string>

#include "CKT_Model.h"
#include "CKT_Column_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawColumns.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Floor.h"
#include "CRecords.h"
#include "CVORN_Capacity_Table.h"
#include "CVORN_Ctl_ColumnCheck.h"
#include "CVORN_DLG_ProgressCtl_Std.h"
#include "building_design_runs.h"
#include "check_report.h"
#include "column_check.h"
#include "design_run_collect.h"
#include "held_calls.h"
#include "reading_threads.h"

namespace column_check {

Result run(CKT_Model& building, int use_dialog, std::vector<CKT_Floor*>& floors, CVORN_Ctl_ColumnCheck& settings,
           CString& report) {
    if (!use_dialog) return run_on(building, nullptr, floors, settings, report);
    CVORN_DLG_ProgressCtl_Std dialog(nullptr);
    dialog.set_title("內力核算:核算柱強度是否足以承受內力");
    Result result;
    dialog.mo_Work = [&] {
        result = run_on(building, &dialog, floors, settings, report);
        dialog.prepare_to_exit();
        return 99u;
    };
    dialog.DoModal();
    return result;
}

Result run_on(CKT_Model& building, CVORN_DLG_ProgressCtl_Std* dialog, std::vector<CKT_Floor*>& floors,
              CVORN_Ctl_ColumnCheck& settings, CString& report) {
    const CString model_path = vorn::check_report::model_path(building);
    Result result;
    settings.output.mo_Texts.clear();
    settings.output.mo_Plots.clear();

    CString log;
    if (dialog) {
        dialog->display_txt("");
        log = dialog->mo_Shown_Text;
    }
    log += "\n";

    const long n = static_cast<long>(floors.size());
    long total = 0;
    std::vector<long> counts(floors.size(), 0);
    for (size_t i = 0; i < floors.size(); ++i) {
        std::vector<CKT_Column_RC*> columns;
        collect_below(floors[i], columns);
        counts[i] = static_cast<long>(columns.size());
        total += counts[i];
    }
    if (dialog) {
        dialog->set_step(1);
        dialog->set_range(0, total);
        dialog->display_txt("");
    }

    // Each column's drawing found through one lookup for the whole run.
    DrawColumns_Lookup_Scope lookup(building);
    // The stories in runs that share their capacity tables (one a drawing):
    // a story that shares no column drawing with the run before it starts
    // a run of its own, as it starts on an empty cache. The runs are checked
    // side by side; each story's text and verdicts are kept apart and put
    // together here in story order, so the report is the same on any number
    // of threads.
    std::vector<size_t> starts;
    {
        std::set<CKT_DrawColumns*> in_run;
        for (size_t i = 0; i < floors.size(); ++i) {
            std::vector<CKT_Column_RC*> columns;
            collect_below(floors[i], columns);
            std::vector<CKT_DrawColumns*> drawings;
            for (CKT_Column_RC* column : columns)
                if (CKT_DrawColumns* drawing = drawing_of(*column)) drawings.push_back(drawing);
            const bool shares = std::any_of(drawings.begin(), drawings.end(),
                                            [&](CKT_DrawColumns* d) { return in_run.count(d) != 0; });
            if (!columns.empty() && !shares) {
                starts.push_back(i);
                in_run.clear();
            } else if (starts.empty()) {
                starts.push_back(i);
            }
            in_run.insert(drawings.begin(), drawings.end());
        }
    }
    struct Story_Check {
        CString text;
        Result result;
        long ok = 0, ng = 0;
        int abort = 0;
        bool ran = false;
    };
    std::vector<Story_Check> checks(floors.size());
    std::atomic<bool> stop{false};
    std::atomic<size_t> next{0};
    const size_t threads = std::min(design_threads(floors.size()), std::max<size_t>(starts.size(), 1));
    std::vector<vorn::HeldCallList> held(threads > 1 ? starts.size() : 0);
    // The dialog's lines in story order, whichever run ends first.
    CVORN_Progress_Lines_In_Order lines(dialog, starts.size());
    vorn::on_threads(threads, [&](size_t) {
        for (size_t r = next++; r < starts.size(); r = next++) {
            const auto check_run = [&] {
                const CVORN_Progress_Lines_In_Order::Hold waiting = lines.hold(r);
                const size_t end = r + 1 < starts.size() ? starts[r + 1] : floors.size();
                std::map<CKT_DrawColumns*, CVORN_Capacity_Table*> tables;
                for (size_t i = starts[r]; i < end && !stop; ++i) {
                    Story_Check& c = checks[i];
                    if (dialog) {
                        CString line;
                        line.Format("%ld-%ld %s  ...", n, static_cast<long>(i) + 1,
                                    floors[i]->get_name().GetString());
                        dialog->append_txt(line);
                    }
                    check_story(*floors[i], dialog, settings, c.text, c.abort, tables, c.result, c.ok, c.ng);
                    c.ran = true;
                    if (dialog) {
                        CString line;
                        line.Format("completed, OK= %ld, NG= %ld %s\r\n", counts[i] - c.ng, c.ng,
                                    c.ng > 0 ? "***" : "");
                        dialog->append_txt(line);
                    }
                    if (c.abort) stop = true;
                }
                for (auto& [drawing, table] : tables) delete table;
            };
            if (held.empty())
                check_run();
            else
                vorn::run_holding(held[r], check_run);
            lines.done(r);
        }
    });
    for (vorn::HeldCallList& calls : held) vorn::run_held(calls);
    // The stories checked up to where the user stopped the run.
    std::vector<CString> texts(floors.size());
    for (size_t i = 0; i < floors.size() && checks[i].ran; ++i) {
        Story_Check& c = checks[i];
        CString line;
        line.Format("%ld-%ld %s  ...", n, static_cast<long>(i) + 1, floors[i]->get_name().GetString());
        log += line;
        line.Format("completed, OK= %ld, NG= %ld %s", counts[i] - c.ng, c.ng, c.ng > 0 ? "***" : "");
        log += line;
        log += "\n";
        texts[i] = c.text;
        result.ok.insert(result.ok.end(), c.result.ok.begin(), c.result.ok.end());
        result.ng.insert(result.ng.end(), c.result.ng.begin(), c.result.ng.end());
        if (c.abort) break;
    }

    log += "...計算完成\n";
    log.AppendFormat("...柱 總數 = %ld\n", total);
    log.AppendFormat("...柱 NG數 = %ld %s\n", static_cast<long>(result.ng.size()), result.ng.empty() ? "" : "***");
    if (dialog) {
        dialog->append_txt("...計算完成\r\n");
        dialog->append_txt("...press <exit> to output results\r\n");
    }

    CString& out = report;
    out += log;
    out += "\n";
    out.AppendFormat("\n檔案名稱: %s\n", model_path.GetString());
    // The building's own name; a building without one goes by its model.
    const CString name = vorn::check_report::building_name(building);
    out.AppendFormat("\n建物名稱: %s\n", name.GetString());
    out += "\n符號說明:\n";
    out += "   柱軸力 : 壓力為正值\n";
    out += "   柱彎矩 : 使柱斷面較近構架起點受拉為正\n";
    out.AppendFormat("\nStory總數: %ld\n", n);
    out += CString(std::string(30, '-').c_str());
    out += "\n";
    for (size_t i = 0; i < floors.size(); ++i) {
        out.AppendFormat("Story%ld-%ld, %s\n", n, static_cast<long>(i) + 1, floors[i]->get_name().GetString());
        out += texts[i];
    }
    for (const CString& t : settings.output.mo_Texts) out += t;
    for (CRecords<CRecord*>* plots : settings.output.mo_Plots) building.add_record(static_cast<CRecord*>(plots));
    settings.output.mo_Texts.clear();
    settings.output.mo_Plots.clear();
    return result;
}

}  // namespace column_check
