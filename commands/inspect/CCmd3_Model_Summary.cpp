/*
 * Reports on the open model as text. DoCmd_by_args chooses one report from the arguments: the
 * views, the check, member forces, a story's beams, rebar lists, or the summary with or without
 * frame lines. Both entry points clear the model-changed flag before reporting. The command
 * methods here fetch the model, have the text built and send it to the output pane, or report an
 * error and fail when there is no model. beam_kind is shared by the summary's table and the beam
 * list, so both classify a beam alike.
 */
#include "CCmd3_Model_Summary.h"

#include <map>

#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Beam_RC.h"
#include "CKT_Frame_Section.h"
#include "CKT_Material.h"
#include "CKT_Model.h"
#include "model_check.h"
#include "CKT_Shell_Section.h"
#include "string_helpers.h"
#include "CKT_Floor.h"
#include "CKT_Column_RC.h"
#include "design_run_command.h"
#include "CKT_Database_Channel.h"
#include "CKT_ForceFile.h"
#include "string_helpers.h"
#include "command_args.h"

namespace {
const vorn::ArgTable kArgs("CCmd3_Model_Summary", {
    {.name = "forces", .type = vorn::ArgType::Text, .help = "the forces of a member: <story>:<member>"},
    {.name = "beams", .type = vorn::ArgType::Text, .help = "the beams of a story and their design"},
    {.name = "check", .type = vorn::ArgType::Yes,
     .help = "the model check: links, drawings of members that are gone, members drawn twice, drawn sections; "
             "fails when it finds any", .def = "no"},
    {.name = "added", .type = vorn::ArgType::Yes,
     .help = "with check: drawings were added beside those there were (existing=add), a member may be drawn twice",
     .def = "no"},
    {.name = "frames", .type = vorn::ArgType::Yes, .help = "the summary with the frame lines", .def = "no"},
    {.name = "rebar_lists", .type = vorn::ArgType::Choice, .help = "the beam rebar output's lists: every RC beam or one a group",
     .choices = "all|group"},
    {.name = "stories", .type = vorn::ArgType::Stories, .help = "the stories of rebar_lists", .def = "all"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_Model_Summary, CCmd3)

namespace {

// A beam's kind in the summary: a cantilever, else a girder, else a
// secondary beam.
const char* beam_kind(CKT_Beam* beam) {
    // The order of the tests matters: a cantilever that is also a girder is called a cantilever
    // and is missing from the girder count.
    if (beam->is_cantilever()) return "cantilever";
    if (beam->is_girder()) return "girder";
    return "beam";
}

// What carries the end: the support from below, else the one from above.
CString support_name(CKT_Beam* beam, long end) {
    const CVORN_Support* chosen = nullptr;
    // Level 1 is tried before level 0. A support of a type other than the three named does not end
    // the search, so the other level still gets its turn.
    for (long level : {1L, 0L}) {
        const CVORN_Support& s = beam->inq_support(0, end, level);
        if (s.get_type() == CVORN_Support::TYPE_C || s.get_type() == CVORN_Support::TYPE_G ||
            s.get_type() == CVORN_Support::TYPE_W) {
            chosen = &s;
            break;
        }
    }
    // A support of a fitting type but without a member gives none; the other level is not tried
    // again, because the loop has already stopped.
    if (!chosen || !chosen->get_member()) return "none";
    const char* kind = chosen->get_type() == CVORN_Support::TYPE_C   ? "column"
                       : chosen->get_type() == CVORN_Support::TYPE_G ? "girder"
                                                                     : "wall";
    return CString(kind) + " " + chosen->get_member()->get_name();
}

void append_beam_kinds(CKT_Model& building, CString& text) {
    // The widths in this heading match those of the story rows and the last row, so a column
    // changed in one has to be changed in all three.
    text.AppendFormat("  beams by kind:\n    %-12s %8s %10s %11s\n", "story", "girders", "secondary", "cantilevers");
    long totals[3] = {0, 0, 0};
    for (CKT_Floor* story : building.get_Floors().get_list()) {
        long counts[3] = {0, 0, 0};
        for (CKT_Beam* beam : story->get_Beams().get_list()) {
            const CString kind = beam_kind(beam);
            // The kind's text picks the slot: girder 0, beam 1, anything else 2, which is the
            // order of the headings. Rewording a kind in beam_kind without changing this line
            // would move those beams into the cantilever slot.
            ++counts[kind == "girder" ? 0 : kind == "beam" ? 1 : 2];
        }
        for (int k = 0; k < 3; ++k) totals[k] += counts[k];
        text.AppendFormat("    %-12s %8ld %10ld %11ld\n", story->get_name().GetString(), counts[0], counts[1],
                          counts[2]);
    }
    text.AppendFormat("    %-12s %8ld %10ld %11ld\n", "all", totals[0], totals[1], totals[2]);
}

}  // namespace

// The stories that hold continuous beams: how many, and how many single
// beams they join. Nothing when the model has none.
static void append_continuous_beams(CKT_Model& building, CString& text) {
    // The rows are gathered first so that the heading can be left out when no story has a
    // continuous beam.
    CString rows;
    for (CKT_Floor* story : building.get_Floors().get_list()) {
        long unions = 0, members = 0;
        for (CKT_Beam* beam : story->get_Beams().get_list())
            if (auto* u = dynamic_cast<CKT_Beam_RC_Union*>(beam)) ++unions, members += u->get_members().get_count();
        // Only stories with a union get a row; one holding two unions of 3 and 4 members shows 2
        // and 7.
        if (unions > 0) rows.AppendFormat("    %-12s %6ld %8ld\n", story->get_name().GetString(), unions, members);
    }
    if (rows.IsEmpty()) return;
    text.AppendFormat("  continuous beams:\n    %-12s %6s %8s\n", "story", "unions", "members");
    text += rows;
}

// text serves both outcomes: the list when the answer is 1, the refusal message when it is 0,
// which print_beams then reports as the error.
int CCmd3_Model_Summary::beam_list(CKT_Model& building, const CString& story_name, CString& text) {
    CKT_Floor* story = building.get_floor(story_name);
    if (!story) {
        text.Format("NG: Model_Summary beams=%s: 查無樓層 (no such story)", story_name.GetString());
        return 0;
    }
    text.Format("Beams of story %s: %ld\n", story_name.GetString(), story->get_Beams().get_count());
    text.AppendFormat("    %-12s %-10s %-12s %9s  %-18s %s\n", "name", "kind", "section", "net (cm)", "end I", "end J");
    for (CKT_Beam* beam : story->get_Beams().get_list()) {
        // A beam may have no section; the row then shows (none) instead of reading a name through
        // a null pointer.
        CKT_Frame_Section* section = beam->get_pFrame_Section();
        text.AppendFormat("    %-12s %-10s %-12s %9.1f  %-18s %s\n", beam->get_name().GetString(), beam_kind(beam),
                          section ? section->get_name().GetString() : "(none)", beam->inq_net_length(),
                          support_name(beam, 0).GetString(), support_name(beam, 1).GetString());
    }
    return 1;
}

long CCmd3_Model_Summary::DoCmd_by_args(char* args) {
    // A summary only looks: the model is not changed by it.
    set_model_changed(0);
    // "views" alone is the views' summary.
    CString word = args ? args : "";
    // Compared with the whole trimmed text, in any case, because views is not an entry of the
    // argument table; views with anything after it goes to read_arguments instead.
    if (word.Trim().CompareNoCase("views") == 0) return print_views();
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        CKTUI_Manager::get()->report_error(a.error());
        return KTUI_CMD_FAILED;
    }
    const CString forces_of = a.text("forces"), beams_of = a.text("beams");
    const bool frames = a.yes("frames");
    // Only one report is made per call. check is tested first, then forces, beams, rebar_lists and
    // frames, so with check=yes and beams=2F the beams are not listed.
    if (a.yes("check")) return print_check(a.yes("added"));
    if (!forces_of.IsEmpty()) return print_forces(forces_of);
    if (!beams_of.IsEmpty()) return print_beams(beams_of);
    // stories matters only here; without it all stories are taken.
    if (a.has("rebar_lists"))
        return print_rebar_lists(a.text("rebar_lists").CompareNoCase("group") == 0,
                                 a.has("stories") ? a.text("stories") : CString("all"));
    if (!frames) return DoCmd();
    auto* building = dynamic_cast<CKT_Model*>(get_database());
    if (!building) return DoCmd();
    CKTUI_Manager::get()->KTUI_output_strings(summary(*building) + frames_summary(*building));
    return KTUI_CMD_FINISHED;
}

long CCmd3_Model_Summary::print_check(bool added) {
    auto* building = dynamic_cast<CKT_Model*>(get_database());
    if (!building) {
        CKTUI_Manager::get()->report_error("NG: Model_Summary: 沒有模型");
        return KTUI_CMD_FAILED;
    }
    const std::vector<Model_Check_Finding> findings = model_check(*building, added);
    const CString text(model_check_text(findings).c_str());
    // The check passes only with an empty list of findings. Any finding makes the command fail,
    // with the full text sent as an error, so a caller can tell from the result alone.
    if (findings.empty()) {
        CKTUI_Manager::get()->KTUI_output_strings(text);
        return KTUI_CMD_FINISHED;
    }
    CKTUI_Manager::get()->report_error(CString("NG: ") + text);
    return KTUI_CMD_FAILED;
}

long CCmd3_Model_Summary::print_beams(const CString& story) {
    auto* building = dynamic_cast<CKT_Model*>(get_database());
    if (!building) {
        CKTUI_Manager::get()->report_error("NG: Model_Summary: 沒有模型");
        return KTUI_CMD_FAILED;
    }
    CString list;
    if (!beam_list(*building, story, list)) {
        CKTUI_Manager::get()->report_error(list);
        return KTUI_CMD_FAILED;
    }
    CKTUI_Manager::get()->KTUI_output_strings(list);
    return KTUI_CMD_FINISHED;
}

long CCmd3_Model_Summary::print_views() {
    auto* building = dynamic_cast<CKT_Model*>(get_database());
    if (!building) {
        CKTUI_Manager::get()->report_error("NG: Model_Summary: 沒有模型");
        return KTUI_CMD_FAILED;
    }
    CKTUI_Manager::get()->KTUI_output_strings(views_summary(*building));
    return KTUI_CMD_FINISHED;
}

long CCmd3_Model_Summary::DoCmd() {
    // DoCmd can be entered directly as well as from DoCmd_by_args, so it clears the flag itself.
    set_model_changed(0);
    auto* building = dynamic_cast<CKT_Model*>(get_database());
    if (!building) {
        CKTUI_Manager::get()->report_error("NG: Model_Summary: 沒有模型");
        return KTUI_CMD_FAILED;
    }
    CKTUI_Manager::get()->KTUI_output_strings(summary(*building));
    return KTUI_CMD_FINISHED;
}

// Appends section after section to one string; nothing is printed here, which lets DoCmd_by_args
// put the frame lines behind the result.
CString CCmd3_Model_Summary::summary(CKT_Model& building) {
    CString text;
    CKT_Database_Channel* channel = building.get_database_channel();
    text.Format("Model summary: %s\n", building.get_name().GetString());
    // The line on the analysis program appears only when the channel names one.
    if (!channel->get_AnalyzingProgram_Name().IsEmpty())
        text.AppendFormat(
            "  analysis program: %s %s, model file %s\n", channel->get_AnalyzingProgram_Name().GetString(),
            channel->get_AnalyzingProgram_Version().GetString(), channel->get_filename_model().GetString());

    text.AppendFormat("  stories: %ld (%ld without the base story)\n", building.get_Floors().get_count(),
                      building.get_floor_num_No_Dummy_Base());
    text.AppendFormat("    %-12s %9s %10s %8s %6s %7s %6s\n", "story", "height", "elevation", "columns", "beams",
                      "braces", "walls");
    // Summed while the story table is written, because the member line further down needs the
    // total.
    long walls = 0;
    for (CKT_Floor* story : building.get_Floors().get_list()) {
        text.AppendFormat("    %-12s %9.1f %10.1f %8ld %6ld %7ld %6ld\n", story->get_name().GetString(),
                          story->get_Height(), story->get_mdElevation(), story->get_Columns().get_count(),
                          story->get_Beams().get_count(), story->get_Braces().get_count(),
                          story->get_Walls().get_count());
        walls += story->get_Walls().get_count();
    }

    long columns = 0, rc_columns = 0, steel_columns = 0, beams = 0, rc_beams = 0, steel_beams = 0;
    for (CKT_Floor* story : building.get_Floors().get_list()) {
        long all = 0, rc = 0, steel = 0;
        story->get_column_count(all, rc, steel);
        columns += all, rc_columns += rc, steel_columns += steel;
        // The same three locals are passed for columns and then beams, so each counting call must
        // overwrite them; one that added to them would carry columns into the beam totals.
        story->get_beam_count(all, rc, steel);
        beams += all, rc_beams += rc, steel_beams += steel;
    }
    text.AppendFormat(
        "  members: %ld columns (%ld RC, %ld steel), %ld beams (%ld RC, %ld steel), %ld braces, "
        "%ld walls\n",
        columns, rc_columns, steel_columns, beams, rc_beams, steel_beams, building.get_braces(nullptr), walls);
    text.AppendFormat("  joints: %ld\n", building.get_JPoints().get_count());
    append_beam_kinds(building, text);
    append_continuous_beams(building, text);

    text.AppendFormat("  frame sections: %ld\n", building.get_Frame_Sections().get_count());
    for (CKT_Frame_Section* section : building.get_Frame_Sections().get_list()) {
        // Missing data is shown in words, so a section without a shape or material still gets a
        // full row.
        const CString shape = section->get_shape().IsEmpty() ? CString("(no shape)") : section->get_shape();
        CKT_Material* material = section->get_pMaterial();
        text.AppendFormat("    %-12s %-10s %-10s %s\n", section->get_name().GetString(), shape.GetString(),
                          section->get_dimension().GetString(),
                          material ? material->get_name().GetString() : "(no material)");
    }
    text.AppendFormat("  shell sections: %ld\n", building.get_Shell_Sections().get_count());
    for (CKT_Shell_Section* section : building.get_Shell_Sections().get_list())
        text.AppendFormat("    %-12s t=%.1f\n", section->get_name().GetString(), section->get_Thickness());
    text.AppendFormat("  materials: %ld\n", building.get_Materials().get_count());
    for (CKT_ForceFile* file : channel->get_forcefile_array())
        text.AppendFormat("  loads of %s: %ld basic loads, %ld combinations\n", file->get_filename().GetString(),
                          file->get_basic_load_count(), file->get_LoadingCombination_EQ_count());
    // The design results the model holds, once any member has been designed.
    long designed_columns = 0;
    // The loop counts only RC columns for which design_run_designed answers true, while the total
    // comes from the story counts above. With 3 of 12 designed the line reads designed: 3 of 12 RC
    // columns, and with none it is left out.
    for (CKT_Floor* story : building.get_Floors().get_list())
        for (CKT_Column* c : story->get_Columns().get_list())
            if (dynamic_cast<CKT_Column_RC*>(c) && design_run_designed(*c)) ++designed_columns;
    if (designed_columns > 0)
        text.AppendFormat("  designed: %ld of %ld RC columns\n", designed_columns, rc_columns);
    long designed_beams = 0;
    // Beams are counted the same way with their own test, and get their line even when no column
    // has been designed.
    for (CKT_Floor* story : building.get_Floors().get_list())
        for (CKT_Beam* b : story->get_Beams().get_list())
            if (auto* rc = dynamic_cast<CKT_Beam_RC*>(b); rc && design_run_beam_designed(*rc)) ++designed_beams;
    if (designed_beams > 0) text.AppendFormat("  designed: %ld of %ld RC beams\n", designed_beams, rc_beams);
    return text;
}
