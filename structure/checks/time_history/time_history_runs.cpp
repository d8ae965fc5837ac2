// The building's time-history runs once a data set is read: the member check
// of the RC girders along the load direction, the joint displacements, the
// beams that left the elastic state, and the clearing of everything the data
// set brought.
#include "time_history_runs.h"

#include <cmath>
#include <map>
#include <string>

#include "CKT_AdoDataBase.h"
#include "CKT_Beam_RC.h"
#include "CKT_Model.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_Joint.h"
#include "CVORN_DLG_ProgressCtl_Std.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_TimeHistory.h"
#include "MKT_Vector3d.h"
#include "string_helpers.h"
#include "time_history_check.h"

namespace vorn::time_history {
namespace {

constexpr const char* kJointTable = "Point Displacements";

// What one run works on and gives back: the building, the reason it ended
// (empty when it went through) and the warnings of rows that ran out.
struct Run {
    CKT_Model& building;
    CString failure;
    // The caller's list, not owned by the run; null when the caller wants no warnings.
    std::vector<CString>* warnings = nullptr;
};

void run_check_member(CVORN_DLG_ProgressCtl_Std* dialog, Run& run);
void run_read_joint(CVORN_DLG_ProgressCtl_Std* dialog, Run& run);

CString with_separator(const CString& folder) {
    // An empty folder stays empty: adding "/" would turn a relative path into one from the root.
    if (folder.IsEmpty()) return folder;
    const char last = folder[folder.GetLength() - 1];
    return last == '/' || last == '\\' ? folder : folder + "/";
}

// Every RC beam of the building, hidden ones too, in story order.
std::vector<CKT_Beam_RC*> rc_beams(CKT_Model& building) {
    // Walks the full list of get_Floors, not the one without dummy and base stories that the runs
    // use for their files.
    std::vector<CKT_Beam_RC*> out;
    for (CKT_Floor* floor : building.get_Floors().get_list())
        for (CKT_Beam* beam : floor->get_Beams().get_list())
            if (auto* rc = dynamic_cast<CKT_Beam_RC*>(beam)) out.push_back(rc);
    return out;
}

// ---- member check -------------------------------------------------------------

void run_check_member(CVORN_DLG_ProgressCtl_Std* dialog, Run& run) {
    CKT_Model& building = run.building;
    CVORN_TimeHistory& data = *building.get_TimeHistory();
    if (run.warnings) run.warnings->clear();
    const CString folder = with_separator(building.get_database_filepath());
    std::vector<CKT_Floor*> floors;
    building.get_FloorVector_No_Dummy_Base(floors);
    // The state value that means elastic; it is also handed to the walk as its np below.
    const long elastic = data.inq_elastic_id();

    // The states as they were: a run that fails leaves them so.
    std::map<CKT_Beam*, std::pair<long, long>> before;
    // Every beam is recorded, not just the RC ones, because the reset below touches every beam of
    // these stories.
    for (CKT_Floor* floor : floors)
        for (CKT_Beam* beam : floor->get_Beams().get_list()) {
            long y = 0, f = 0;
            beam->TimeHistory_get_status(y, f);
            before[beam] = {y, f};
        }

    // Every beam elastic; the RC girders along the direction (within 10°)
    // are checked.
    MKT_Vector3d direction(data.md_Direction[0], data.md_Direction[1], data.md_Direction[2]);
    std::vector<std::vector<CKT_Beam_RC*>> lists(floors.size());
    long total = 0;
    for (size_t k = 0; k < floors.size(); ++k) {
        for (CKT_Beam* beam : floors[k]->get_Beams().get_list()) {
            // Done before any beam is passed over, so beams of another type or direction end the
            // run elastic instead of keeping an older result.
            beam->TimeHistory_set_status(elastic, elastic);
            auto* rc = dynamic_cast<CKT_Beam_RC*>(beam);
            if (!rc || !beam->is_girder()) continue;
            MKT_Vector3d pi, pj;
            beam->get_ends_IJ(pi, pj);
            MKT_Vector3d u(pj.x - pi.x, pj.y - pi.y, pj.z - pi.z);
            // A beam whose ends coincide has no direction to compare and is left out of the check.
            if (!u.unitize()) continue;
            if (direction.is_parallel(u, 10.0, nullptr)) lists[k].push_back(rc);
        }
        // The sum sets the range of the progress bar, so all lists are built before the first
        // story is checked.
        total += static_cast<long>(lists[k].size());
    }
    if (dialog) {
        CString title;
        title.Format("核算桿件狀態 ( %ld )", total);
        dialog->set_title(title.GetString());
        dialog->set_step(1);
        dialog->set_range(0, total);
        dialog->display_txt("");
    }

    Check_Values values;
    values.dead = data.mo_Dead_Load;
    values.live = data.mo_Live_Load;
    values.walk.np_start = data.ml_NP_Start;
    values.walk.np_end = data.ml_NP_End;
    values.walk.np = elastic;
    values.walk.yield_factor = data.md_Yield_Factor;
    values.walk.failure_factor = data.md_Failure_Factor;
    // Fills both scale factors by reference; length comes first, then force.
    building.get_unit_scale(values.walk.length, values.walk.force);
    values.warnings = run.warnings;

    long checked = 0;
    try {
        for (size_t k = 0; k < floors.size(); ++k) {
            // A story without a force file is passed over, and its beams stay elastic from the
            // reset above. The index works because the file list follows the order of floors.
            if (k >= data.mo_Force_Files.size() || data.mo_Force_Files[k].IsEmpty()) continue;
            CString path = folder + data.mo_Force_Files[k];
            checked += check_story_members(*floors[k], dialog, values, path, lists[k]);
            // A wish to stop is looked at between stories. It is not a failure: the states found
            // so far stay, the stories not reached remain elastic, and the run goes on to its
            // normal end.
            if (dialog && dialog->user_want_to_abort()) break;
        }
    } catch (const CString& text) {
        // Puts back the states of all beams, including those of stories already finished, so a
        // failed run leaves no mixture of old and new results. mb_Members_Checked is not touched
        // on this path.
        for (auto& [beam, states] : before) beam->TimeHistory_set_status(states.first, states.second);
        run.failure.Format("NG: %s \n mission aborted !", text.GetString());
        CVORN_Diagnostics::sink().report(run.failure.GetString(), CVORN_Diagnostics::kError);
        return;
    }
    data.mb_Members_Checked = 1;
    if (dialog) {
        CString line;
        line.Format("total = %ld", checked);
        dialog->append_txt(line.GetString());
    }
}

// ---- joint displacements ---------------------------------------------------------

void run_read_joint(CVORN_DLG_ProgressCtl_Std* dialog, Run& run) {
    CKT_Model& building = run.building;
    CVORN_TimeHistory& data = *building.get_TimeHistory();
    const long n = data.inq_display_np();
    const std::vector<CKT_Joint*>& joints = building.get_JPoints().get_list();
    // Each joint holds two floats per step, UX and then UY, for n steps. The zeros also clear an
    // earlier run, and they remain wherever the tables have no row for a joint or step.
    for (CKT_Joint* joint : joints) joint->TimeHistory_get_displacements().assign(2 * static_cast<size_t>(n), 0.0f);
    if (dialog) {
        CString title;
        title.Format("讀取節點位移 ( %ld )", static_cast<long>(joints.size()));
        dialog->set_title(title.GetString());
        dialog->set_step(1);
        dialog->set_range(0, static_cast<long>(joints.size()));
        dialog->display_txt("");
    }
    double length = 1.0, force = 1.0;
    building.get_unit_scale(length, force);
    const CString folder = with_separator(building.get_database_filepath());
    std::vector<CKT_Floor*> floors;
    building.get_FloorVector_No_Dummy_Base(floors);
    long tables = 0, total = 0;
    CString notes;
    for (size_t k = 0; k < floors.size(); ++k) {
        // Stories without a joint file are passed over without a note.
        if (k >= data.mo_Joint_Files.size() || data.mo_Joint_Files[k].IsEmpty()) continue;
        CKT_Floor& floor = *floors[k];
        const CString path = folder + data.mo_Joint_Files[k];
        CKT_AdoDataBase db;
        CKT_AdoTable table;
        long read = 0;
        // A file that cannot be opened or lacks the table only adds a note, and the next story is
        // still read. The run fails only if no story had the table.
        if (!db.Open(path.GetString())) {
            notes.AppendFormat("NG: %s: the joint file cannot be opened: %s\n", floor.get_name().GetString(),
                               path.GetString());
        } else if (!db.get_Table(kJointTable, table)) {
            notes.AppendFormat("NG: %s: no table [%s] in %s\n", floor.get_name().GetString(), kJointTable,
                               path.GetString());
        } else {
            // Counts tables found, not rows read: a query that fails afterwards still leaves this
            // story counted.
            ++tables;
            // The story's joints by name: the analysis program's point label
            // is the joint's name, or its name without the "-k" the import
            // adds to a label met again on another level.
            std::map<std::string, CKT_Joint*> at_level;
            for (CKT_Joint* joint : joints) {
                // Compares levels, since a joint does not name its story here; a difference of
                // exactly 1 still belongs to the story.
                if (std::fabs(joint->get_point().z - floor.get_mdElevation()) > 1.0) continue;
                std::string name = joint->get_name().str();
                at_level.emplace(name, joint);
                const size_t dash = name.rfind('-');
                // The short label is added only if something follows the last dash and all of it
                // is digits. Joint "12-1" is found as "12-1" and as "12", joint "A-B" only as
                // "A-B". emplace does not overwrite, so the first joint to claim a label keeps it.
                if (dash != std::string::npos && dash + 1 < name.size() &&
                    name.find_first_not_of("0123456789", dash + 1) == std::string::npos)
                    at_level.emplace(name.substr(0, dash), joint);
            }
            CString sql;
            sql.Format("SELECT Story, Point, UX, UY FROM [%s] WHERE ((Story=%s))", kJointTable,
                       CKT_AdoDataBase::sql_quote(floor.get_name()).GetString());
            CKT_AdoRecordSet rows;
            if (!db.Select(sql, rows)) {
                notes.AppendFormat("NG: %s: %s\n", path.GetString(), db.get_error().GetString());
            } else {
                const long c_point = rows.get_field_index("Point");
                const long c_ux = rows.get_field_index("UX");
                const long c_uy = rows.get_field_index("UY");
                // The next step of each joint. The rows carry no step number here, so a joint's
                // first row is step 0, its second step 1, and so on: the order of the rows in the
                // result is taken as the order in time.
                std::map<CKT_Joint*, long> step;
                long row = 0;
                for (rows.MoveFirst(); !rows.IsEof(); rows.MoveNext()) {
                    // Counted before any row is passed over, so the number in a note is the row's
                    // place in the query's result.
                    ++row;
                    auto it = at_level.find(rows.get_value(c_point).str());
                    // Points with no joint at this level are ignored.
                    if (it == at_level.end()) continue;
                    double ux = 0.0, uy = 0.0;
                    if (!text_to_double(rows.get_value(c_ux).view(), ux) ||
                        !text_to_double(rows.get_value(c_uy).view(), uy)) {
                        notes.AppendFormat("NG: %s: table [%s], row %ld (point %s): UX or UY is no number\n",
                                           path.GetString(), kJointTable, row, rows.get_value(c_point).GetString());
                        // Stops reading this story's table. Going on without the row would shift
                        // the later steps of its joint by one. The values stored so far stay.
                        break;
                    }
                    long& s = step[it->second];
                    std::vector<float>& d = it->second->TimeHistory_get_displacements();
                    // Rows beyond the n steps are counted but not stored, which keeps the index
                    // inside the vector.
                    if (s < n) {
                        // Step s fills places 2s and 2s + 1, so a joint's third row (s = 2) goes
                        // to d[4] and d[5]. The scale factor turns the table's length unit into
                        // the model's.
                        d[2 * static_cast<size_t>(s)] = static_cast<float>(ux * length);
                        d[2 * static_cast<size_t>(s) + 1] = static_cast<float>(uy * length);
                    }
                    ++s;
                }
                // The number of joints that had at least one readable row.
                read = static_cast<long>(step.size());
            }
        }
        db.Close();
        total += read;
        if (dialog) {
            CString line;
            line.Format("complete %s, joint number=%8ld\r\n", floor.get_name().GetString(), read);
            dialog->display_txt("");
            dialog->append_txt(line.GetString());
        }
    }
    // All notes go out as one warning; they do not make the run fail as long as one table was
    // found.
    if (!notes.IsEmpty()) CVORN_Diagnostics::sink().report(notes.GetString(), CVORN_Diagnostics::kWarning);
    if (tables == 0) {
        // Nothing was read: the joints stay unread and the step drawing off.
        run.failure = "NG: no joint displacements read (no table [Point Displacements] in the joint files)";
        CVORN_Diagnostics::sink().report(run.failure.GetString(), CVORN_Diagnostics::kError);
        return;
    }
    data.mb_Joints_Read = 1;
    if (dialog) {
        CString line;
        line.Format("total = %ld", total);
        dialog->append_txt(line.GetString());
    }
}

}  // namespace

int check_member(CKT_Model& building, int withDialog, CString* failure, std::vector<CString>* warnings) {
    Run run{building, CString(), warnings};
    if (!withDialog) {
        run_check_member(nullptr, run);
    } else {
        CVORN_DLG_ProgressCtl_Std dialog(nullptr);
        // The work must be set before DoModal, which runs it. It holds dialog and run by
        // reference, and both live until DoModal has returned. prepare_to_exit comes last in the
        // work, so the dialog is told to close only after the result is in run.
        dialog.mo_Work = [&] {
            run_check_member(&dialog, run);
            dialog.prepare_to_exit();
            return 99u;
        };
        dialog.DoModal();
    }
    // Written on success too, then as empty text, so a reason from an earlier call does not
    // linger.
    if (failure) *failure = run.failure;
    return run.failure.IsEmpty() ? 1 : 0;
}

int read_joint(CKT_Model& building, int withDialog, CString* failure) {
    Run run{building, CString(), nullptr};
    CKT_Database_Channel* channel = building.get_database_channel();
    // Without a force file in the database channel the joints are left as they are: the run that
    // would reset their displacements is not started.
    if (!channel || channel->get_forcefile_array().empty()) {
        run.failure = "NG: no force file";
        CVORN_Diagnostics::sink().report(run.failure.GetString(), CVORN_Diagnostics::kError);
    } else if (!withDialog) {
        run_read_joint(nullptr, run);
    } else {
        CVORN_DLG_ProgressCtl_Std dialog(nullptr);
        dialog.set_title("讀取節點位移:");
        dialog.mo_Work = [&] {
            run_read_joint(&dialog, run);
            dialog.prepare_to_exit();
            return 99u;
        };
        dialog.DoModal();
    }
    if (failure) *failure = run.failure;
    return run.failure.IsEmpty() ? 1 : 0;
}

// ---- status, clear -------------------------------------------------------------------

void inq_status(CKT_Model& building, std::vector<CKT_Beam_RC*>& beams) {
    beams.clear();
    const long elastic = building.get_TimeHistory()->inq_elastic_id();
    for (CKT_Beam_RC* beam : rc_beams(building)) {
        long y = 0, f = 0;
        beam->TimeHistory_get_status(y, f);
        // One state that differs is enough: a beam that has yielded but not failed is listed too.
        if (y != elastic || f != elastic) beams.push_back(beam);
    }
}

void clear(CKT_Model& building) {
    std::vector<CKT_Floor*> floors;
    building.get_FloorVector_No_Dummy_Base(floors);
    for (CKT_Floor* floor : floors) floor->get_Isolators().empty();
    for (CKT_Joint* joint : building.get_JPoints().get_list()) {
        // clear alone keeps the memory reserved; shrink_to_fit asks for it to be given back, which
        // counts with two floats per step at every joint.
        joint->TimeHistory_get_displacements().clear();
        joint->TimeHistory_get_displacements().shrink_to_fit();
    }
    // The data set is emptied before the elastic id is asked below, so the beams get the id of the
    // emptied set and inq_status, which compares with that same id, lists none of them.
    building.get_TimeHistory()->empty();
    // The beams' states go with the data set.
    const long elastic = building.get_TimeHistory()->inq_elastic_id();
    for (CKT_Beam_RC* beam : rc_beams(building)) beam->TimeHistory_set_status(elastic, elastic);
}

}  // namespace vorn::time_history
