// The column check of the building ("內力核算:核算柱強度是否足以承受內力"):
// story by story, each RC column's combined forces against the design
// surface of its drawn bars; one capacity table per drawing for the run.
#include <map>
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
#include "check_report.h"
#include "column_check.h"
#include "design_run_collect.h"

namespace {

// What the worker of the progress dialog runs on.
struct Run_Args {
    CKT_Model* building;
    CVORN_DLG_ProgressCtl_Std* dialog;
    std::vector<CKT_Floor*>* floors;
    CVORN_Ctl_ColumnCheck* settings;
    CString* report;
    column_check::Result result;
};

unsigned thread_ColumnCheck_calculate(void* p) {
    auto& a = *static_cast<std::vector<void*>*>(p);
    auto& run = *static_cast<Run_Args*>(a[0]);
    run.result = column_check::run_on(*run.building, run.dialog, *run.floors, *run.settings, *run.report);
    run.dialog->prepare_to_exit();
    return 99;
}

}  // namespace

namespace column_check {

Result run(CKT_Model& building, int use_dialog, std::vector<CKT_Floor*>& floors, CVORN_Ctl_ColumnCheck& settings,
           CString& report) {
    if (!use_dialog) return run_on(building, nullptr, floors, settings, report);
    CVORN_DLG_ProgressCtl_Std dialog(nullptr);
    dialog.set_title("內力核算:核算柱強度是否足以承受內力");
    Run_Args args{&building, &dialog, &floors, &settings, &report, {}};
    dialog.mp_Thread = thread_ColumnCheck_calculate;
    dialog.mo_Thread_Args = {static_cast<void*>(&args)};
    dialog.DoModal();
    return args.result;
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
    std::map<CKT_DrawColumns*, CVORN_Capacity_Table*> tables;
    std::vector<CString> texts(floors.size());
    for (size_t i = 0; i < floors.size(); ++i) {
        CKT_Floor* story = floors[i];
        CString line;
        line.Format("%ld-%ld %s  ...", n, static_cast<long>(i) + 1, story->get_name().GetString());
        log += line;
        if (dialog) dialog->append_txt(line);
        int abort = 0;
        long ok = 0, ng = 0;
        check_story(*story, dialog, settings, texts[i], abort, tables, result, ok, ng);
        line.Format("completed, OK= %ld, NG= %ld %s", counts[i] - ng, ng, ng > 0 ? "***" : "");
        log += line;
        log += "\n";
        if (dialog) {
            line += "\r\n";
            dialog->append_txt(line);
        }
        if (abort) break;
    }
    for (auto& [drawing, table] : tables) delete table;
    tables.clear();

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
