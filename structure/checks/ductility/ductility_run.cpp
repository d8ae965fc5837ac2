// The building's ductility run: one column's adjusted forces and report, or
// the whole building: the report's head and steps, then every column the
// command chose with its results, and the count of the columns done and
// failed.
#include "ductility_run.h"

#include <map>
#include <memory>

#include "CDuctile_Column.h"
#include "CKT_Model.h"
#include "CKT_Column_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CVORN_Ctl_Ductile.h"
#include "CVORN_DLG_ProgressCtl_Std.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Force.h"
#include "check_report.h"

namespace vorn::ductility {
namespace {

void run_calculation(CKT_Model& building, CKT_Column_RC* column, CString& out, Run& run) {
    CVORN_Ctl_Ductile& ctl = *building.Ductile_get_ctl();
    if (column) {
        std::vector<CVORN_Force> forces;
        column->Ductile_calculate_forces(forces, &out);
        return;
    }
    run.done = run.failed = 0;
    CKT_Database_Channel* channel = building.get_database_channel();
    CKT_ForceFile* file = channel && !channel->get_forcefile_array().empty() ? channel->get_forcefile(0) : nullptr;
    vorn::ductile::reset_working_lists(ctl);
    CString refusal = file ? ctl.check_loads() : CString("NG: 無內力資料\n");
    if (!refusal.IsEmpty()) {
        CVORN_Diagnostics::sink().report(refusal.GetString(), CVORN_Diagnostics::kError);
        return;
    }
    for (long d = 0; d < 2; ++d) ctl.inq_combos(*file, d, ctl.mo_Seismic_Combos[d]);
    const CString name = vorn::check_report::building_name(building);
    ctl.write_header(vorn::check_report::model_path(building), name, *file, false, out);
    ctl.write_steps("   ", *file, out);

    // Every chosen column with its results; a failure is counted and listed
    // with its reason and the run goes on.
    CString failures;
    ctl.mb_Results_Only = 1;
    // Each beam's strengths once for the whole run.
    std::map<const void*, std::unique_ptr<CDuctile_Beam>> strengths;
    struct Strengths_Scope {
        CVORN_Ctl_Ductile& ctl;
        ~Strengths_Scope() { ctl.mp_Beam_Strengths = nullptr; }
    } scope{ctl};
    ctl.mp_Beam_Strengths = &strengths;
    for (CKT_Column_RC* c : run.columns) {
        std::vector<CVORN_Force> forces;
        CString text;
        const int ok = c->Ductile_calculate_forces(forces, &text);
        auto* floor = dynamic_cast<CKT_Floor*>(c->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
        const CString where = (floor ? floor->get_name() : CString("?")) + " " + c->get_name();
        if (ok) {
            ++run.done;
            out += "\n==== " + where + " ====\n" + text;
        } else {
            ++run.failed;
            failures.AppendFormat("   %s: %s\n", where.GetString(), text.GetString());
        }
    }
    ctl.mb_Results_Only = 0;
    ctl.mp_Beam_Strengths = nullptr;
    out.AppendFormat("\n韌性檢討柱數= %ld, 成功= %ld, 失敗= %ld\n", static_cast<long>(run.columns.size()),
                     run.done, run.failed);
    if (!failures.IsEmpty()) out += "失敗之柱及原因:\n" + failures;
}

}  // namespace

void calculate(CKT_Model& building, int withDialog, CKT_Column_RC* column, CString& report, Run* run) {
    Run none;
    Run& r = run ? *run : none;
    if (!withDialog) {
        run_calculation(building, column, report, r);
        return;
    }
    CVORN_DLG_ProgressCtl_Std dialog(nullptr);
    dialog.set_title("韌性檢討:強柱弱梁");
    dialog.mo_Work = [&] {
        run_calculation(building, column, report, r);
        dialog.prepare_to_exit();
        return 99u;
    };
    dialog.DoModal();
}

}  // namespace vorn::ductility
