// "Model_Summary forces=<story>:<member>": the member's stations and forces.
#include <map>

#include "CCmd3_Model_Summary.h"
#include "CKTUI_Manager.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CKT_Member_Line.h"
#include "CKT_Model.h"
#include "CVORN_Force.h"
#include "model_of.h"
#include "string_helpers.h"

// Cuts the argument at its first colon, so a story name cannot hold a colon but a member name can:
// "2F:B1:a" asks for member "B1:a" on story "2F". The lookup and the text come from forces(),
// whose 0 turns its text into the error message here.
long CCmd3_Model_Summary::print_forces(const CString& which) {
    auto* building = model_of_database(get_database());
    if (!building) {
        CKTUI_Manager::get()->report_error("NG: Model_Summary: 沒有模型");
        return KTUI_CMD_FAILED;
    }
    const int colon = which.Find(':');
    // Both halves must be non-empty. No colon gives -1 and ":B1" gives 0, both caught by the first
    // test; "2F:" has its colon at 2 and length 3, so 2 + 1 >= 3 catches it.
    if (colon <= 0 || colon + 1 >= which.GetLength()) {
        CKTUI_Manager::get()->report_error("NG: Model_Summary: forces=<story>:<member> expected, not forces=" + which);
        return KTUI_CMD_FAILED;
    }
    CString text;
    if (!forces(*building, which.Left(colon), which.Mid(colon + 1), text)) {
        CKTUI_Manager::get()->report_error("NG: Model_Summary: " + text);
        return KTUI_CMD_FAILED;
    }
    CKTUI_Manager::get()->KTUI_output_strings(text);
    return KTUI_CMD_FINISHED;
}

// Returns 1 for a member that exists even when it has no forces; the text then says so under its
// heading. Only an unknown story or member gives 0.
int CCmd3_Model_Summary::forces(CKT_Model& building, const CString& story_name, const CString& name,
                                CString& text) {
    CKT_Floor* story = building.get_floor(story_name);
    if (!story) {
        text = "no story \"" + story_name + "\"";
        return 0;
    }
    CKT_Member_Line* member = story->get_beam(name);
    // Beams are looked up first, so a column that shares its name with a beam of the same story is
    // not reached.
    if (!member) member = story->get_column(name);
    if (!member) {
        text = "no beam or column \"" + name + "\" on story \"" + story_name + "\"";
        return 0;
    }
    std::vector<CKT_ForceFile*>& files = building.get_database_channel()->get_forcefile_array();
    const long n = member->get_Loc_count();
    text.Format("Forces of %s %s %s (kgf, kgf·cm)\n", member->get_type_name().GetString(), story_name.GetString(),
                name.GetString());
    // Tested before the station array is dereferenced or a force asked for, since the loops below
    // rely on files, stations and forces all being there.
    if (files.empty() || n == 0 || !member->inq_forces_ready()) {
        text += "  no forces read\n";
        return 1;
    }
    text += "  stations (cm):";
    for (double x : *member->get_Loc_array()) text.AppendFormat(" %.1f", x);
    text += "\n";
    // A value that prints as zero prints without a minus sign.
    auto v = [](double x) { return x > -0.05 && x < 0.05 ? 0.0 : x; };
    // The station number indexes the location array, so it must be the same index the force was
    // fetched with. The widths here match those of the column heading below.
    auto line = [&](long station, const CVORN_Force& f) {
        text.AppendFormat("    %8.1f %14.1f %14.1f %14.1f %14.1f %14.1f %14.1f\n",
                          (*member->get_Loc_array())[static_cast<size_t>(station)], v(f.md_P), v(f.md_V2),
                          v(f.md_V3), v(f.md_T), v(f.md_M2), v(f.md_M3));
    };
    const char* columns = "    %8s %14s %14s %14s %14s %14s %14s\n";
    for (size_t i = 0; i < files.size(); ++i) {
        CKT_ForceFile* file = files[i];
        // Files are numbered from 1 in the print but from 0 in the force calls; a single file gets
        // no such line.
        if (files.size() > 1) text.AppendFormat("  force file %zu: %s\n", i + 1, file->get_filename().GetString());
        for (long k = 0; k < file->get_basic_load_count(); ++k) {
            text.AppendFormat("  basic load %s\n", file->get_moLoadNames_Basic()[static_cast<size_t>(k)].GetString());
            text.AppendFormat(columns, "x (cm)", "P", "V2", "V3", "T", "M2", "M3");
            for (long j = 0; j < n; ++j) {
                // A null force leaves out that one station and the loop goes on with the next.
                const CVORN_Force* f = member->get_basic_force(static_cast<long>(i), k, j);
                if (f) line(j, *f);
            }
        }
        for (long c = 0; c < file->get_LoadingCombination_EQ_count(); ++c) {
            text.AppendFormat("  combination %s\n", file->get_moLoadNames_Combination(c).GetString());
            text.AppendFormat(columns, "x (cm)", "P", "V2", "V3", "T", "M2", "M3");
            for (long j = 0; j < n; ++j) {
                // A new record per station, so no value of the station before can carry over.
                CVORN_Force f;
                try {
                    member->cal_combination_force(static_cast<long>(i), c, j, f);
                } catch (const CString& reason) {
                    // The thrown reason is printed once in place of this and the remaining
                    // stations; the ones already printed stay, and the next combination is still
                    // tried.
                    text += "    " + reason + "\n";
                    break;
                }
                line(j, f);
            }
        }
    }
    return 1;
}
