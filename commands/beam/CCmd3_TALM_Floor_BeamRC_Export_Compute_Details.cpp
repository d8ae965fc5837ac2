/*
 * Turns the design results of concrete beams into a plain-text report and hands it to the text
 * editor. Both ways of starting the command lead to DoCmd_by_args, which first fills mo_Rows and
 * then either ticks rows from its argument and runs CBS at once, or shows the dialog. The rows are
 * the shared state: build_rows fills them, OnGridNotify changes their ticks and CBS reads them.
 * The report text itself comes from free functions that know nothing of the dialog, and
 * count_designed_Beam_RC serves both the rows and the report, so the two agree on which beams
 * count as designed.
 */
#include "CCmd3_TALM_Floor_BeamRC_Export_Compute_Details.h"
#include "dialog_codes.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Model.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "DialogDriver.h"
#include "CKT_ForceFile.h"
#include "CKT_Frame.h"
#include "CVORN_Ctl_UShear.h"
#include "CVORN_ForceID.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "beam_design.h"
#include "collect_records.h"
#include "design_run_command.h"
#include "record_rules_guard.h"
#include "string_helpers.h"
#include "typed_args.h"
#include "command_args.h"

namespace {
const vorn::ArgTable kArgs("CCmd3_TALM_Floor_BeamRC_Export_Compute_Details", {
    {.name = "stories", .type = vorn::ArgType::Stories, .help = "the stories written at once (without it the dialog)"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_TALM_Floor_BeamRC_Export_Compute_Details, CCmd3)

void count_designed_Beam_RC(CRecord* record, long& count, long& designed, std::vector<CKT_Beam_RC*>* list) {
    // Both counters are reset before the null test, so a null record yields 0 and 0. The list is
    // only appended to: a caller that wants one story's beams must pass an empty one.
    count = designed = 0;
    if (!record) return;
    std::vector<CKT_Beam_RC*> beams;
    {
        // The block bounds the guard's lifetime: the walk and the check_Rule call both run under
        // it, the is_designed loop below no longer does.
        record_rules_guard guard(RUNTIME_CLASS(CKT_Beam_RC), 2, 1);
        collect_records_by_rules(record, beams);
        auto* self = dynamic_cast<CKT_Beam_RC*>(record);
        CRecord* hit = nullptr;
        // The record itself is added only when the walk did not return it, which keeps it from
        // being counted twice, and only when it passes the same rule check.
        if (self && std::find(beams.begin(), beams.end(), self) == beams.end() && record->check_Rule(hit))
            beams.insert(beams.begin(), self);
    }
    count = static_cast<long>(beams.size());
    for (CKT_Beam_RC* beam : beams)
        if (beam->is_designed()) {
            ++designed;
            if (list) list->push_back(beam);
        }
}

namespace {

// The dead and live basic loads of "Vd+l"; dead_live false when they are
// not known (the report says so and leaves the column out).
struct GravityLoads {
    std::vector<long> dead, live;
    bool dead_live = false;
};

// Each zone's largest |V| of each of the loads, added up.
void zone_shears(CKT_Beam_RC& beam, const std::vector<long>& loads, double v[3]) {
    // Zeroed here, so an empty load list gives zero shear. Two loads with 3, 1, 4 and 2, 1, 2 give
    // 5, 2, 6: peaks are added zone by zone, even if they occur at different points of the zone.
    v[0] = v[1] = v[2] = 0.0;
    for (long k : loads) {
        double one[3] = {0, 0, 0};
        beam.inq_3_shear_BasicLoad(k, one);
        for (int z = 0; z < 3; ++z) v[z] += one[z];
    }
}

// The report lines of one designed beam of the story.
void beam_lines(CKT_Beam_RC& beam, CKT_Floor& story, const CVORN_Ctl_UShear& ushear, const GravityLoads& gravity,
                const std::vector<CKT_ForceFile*>& files, CString& text) {
    vorn::beam_design::BeamDesignInput in;
    CString reason;
    beam.design_input(in, reason, false);
    const double fc = in.fc, b = beam.get_b(), h = beam.get_h(), d = beam.get_d();
    CKT_Frame* frame = beam.get_frame();
    const CString mark = beam.get_Group_Name(",");
    double as_min = 0.0, as_max = 0.0;
    beam.inq_longitude_AsMin_AsMax(1, as_min, as_max);

    double M[3], V[3], Tu = 0.0;
    CVORN_ForceID M_case[3], V_case[3];
    CString message;
    beam.inq_forces2(M, M_case, V, V_case, Tu, message);
    double V_dead[3] = {0, 0, 0}, V_live[3] = {0, 0, 0};
    zone_shears(beam, gravity.dead, V_dead);
    zone_shears(beam, gravity.live, V_live);
    // Probable moments of the two ends: Mp-T with the top bars in tension,
    // Mp-B with the bottom bars in tension; none in the middle.
    double mp1 = 0.0, mp2 = 0.0, mn1 = 0.0, mn2 = 0.0;
    // The suffixes 1 and 2 become the left and right ends, indexes 0 and 2 of the arrays below.
    // The mn values go with top tension, the mp values with bottom tension; swapping them would
    // exchange two report columns.
    beam.cal_mp(ushear.md_Beam_Fai, ushear.md_Beam_Fy_Factor, mp1, mp2, mn1, mn2);
    const double Mp_T[3] = {mn1, 0.0, mn2}, Mp_B[3] = {mp1, 0.0, mp2};
    double As_T[3] = {0, 0, 0}, As_B[3] = {0, 0, 0}, AvAt[3] = {0, 0, 0};
    CString bar_T[3], bar_B[3], stirrup[3];
    beam.inq_rebar_DrawSpan(As_T, As_B, AvAt, bar_T, bar_B, stirrup);

    text.AppendFormat("BEAM FORCE AT LEVEL %s  IN FRAME- %s  ( * ASmax=%.1lfcm2 * )\n", story.get_name().GetString(),
                      frame ? frame->get_name().GetString() : "", as_max + 0.1);
    // The column widths here are matched by hand to the row format in the loop below; change both
    // together.
    text.AppendFormat("BAY     MARK    MU          Mp-T    Mp-B    Vd+l      VU            AS-T   AS-B  Av+At     "
                      "BAR-T     BAR-B  STIR. %3.0lfx%-3.0lf\n",
                      b, h);
    const char* const labels[3] = {"LEFT", "MID.", "RIG."};
    for (int z = 0; z < 3; ++z)
        text.AppendFormat("%-7s %4s %5s,%5s %7s %7s  %6s %7s,%-7s   %5.1lf  %5.1lf %6.3lf %9s %9s %6s\n",
                          mark.GetString(), labels[z], ushear.convert_M(std::fabs(M[z]), "%5.1lf", 0).GetString(),
                          M_case[z].inq_name(files).GetString(),
                          ushear.convert_M(std::fabs(Mp_T[z]), "%5.1lf", 0).GetString(),
                          ushear.convert_M(std::fabs(Mp_B[z]), "%5.1lf", 0).GetString(),
                          gravity.dead_live ? ushear.convert_V(V_dead[z] + V_live[z], "%6.2lf").GetString() : "    --",
                          ushear.convert_V(std::fabs(V[z]), "%6.2lf").GetString(),
                          V_case[z].inq_name(files).GetString(), As_T[z] + 0.1, As_B[z] + 0.1, AvAt[z],
                          bar_T[z].GetString(), bar_B[z].GetString(), stirrup[z].GetString());
    // The closing line of a beam gives one value per quantity, the largest of the three zones, so
    // At, Al and Vu may stem from different zones.
    double At = 0.0, Al = 0.0, Vu = 0.0;
    for (int z = 0; z < 3; ++z) {
        At = std::max(At, beam.mo_Extreme_LMR[z].md_At_s);
        Al = std::max(Al, beam.mo_Extreme_LMR[z].md_Al);
        Vu = std::max(Vu, std::fabs(V[z]));
    }
    // Concrete shear strength in kg, from fc in kg/cm2 and lengths in cm. With fc 280, b 40 and d
    // 60 it is 0.53 x 16.73 x 2400, about 21280 kg, and Vmax below prints four times that as 85.1
    // ton. The test keeps a negative fc out of the square root and gives 0 instead.
    const double Vc = fc > 0.0 ? 0.53 * std::sqrt(fc) * b * d : 0.0;
    // Dividing by 100000 turns kg-cm into ton-m (250000 prints as 2.50), dividing by 1000 turns kg
    // into ton, matching the units listed at the head of the report.
    text.AppendFormat("        Tu= %.2lf  At= %.3lf  Al= %.1lf  (Vu)max= %.1lf  Vmax= %.1lf\n", Tu / 100000.0, At, Al,
                      Vu / 1000.0, 4.0 * Vc / 1000.0);
    text += "\n";
}

}  // namespace

CString beam_design_report_text(CKT_Model& building, const std::vector<CKT_Floor*>& stories) {
    // Default settings for a building that has none. It has to live as long as the function,
    // because ushear may refer to it.
    const CVORN_Ctl_UShear fallback;
    const CVORN_Ctl_UShear& ushear = building.UShear_get_ctl() ? *building.UShear_get_ctl() : fallback;
    const std::vector<CKT_ForceFile*>& files = building.get_database_channel()->get_forcefile_array();
    // The dead and live loads of the story-shear settings; a model whose
    // settings were never chosen takes its force file's load types.
    GravityLoads gravity;
    const std::vector<long> none;
    CKT_ForceFile* first = files.empty() ? nullptr : files[0];
    // The result tells where the loads came from: 0 means neither source gave them, so Vd+l prints
    // as dashes; 2 means the force file's load types were used. Both cases add a note below the
    // material table.
    const int from = ushear.get_loads_DeadLive(first ? first->get_loads_dead() : none,
                                               first ? first->get_loads_live() : none, gravity.dead, gravity.live);
    // An index the force files do not hold is no load.
    const long loads = first ? first->get_basic_load_count() : 0;
    // The range is that of the first force file: with 4 basic loads the indexes 0 to 3 stay, while
    // -1 and 4 go. Without a force file the count is 0 and both lists end up empty.
    for (std::vector<long>* list : {&gravity.dead, &gravity.live})
        list->erase(std::remove_if(list->begin(), list->end(), [loads](long k) { return k < 0 || k >= loads; }),
                    list->end());
    gravity.dead_live = from != 0;

    CString text;
    text += "*** DUCTILE DESIGN BY 2005/7/1 CNS CODE:\n\n";
    text += "長度單位: cm\n面積單位: cm2\n剪力單位: ton\n彎矩單位: ton-m\n應力單位: kg/cm2\n\n";
    text += "      樓名   混凝土     主筋     箍筋     腰筋\n";
    text += "                fc'       fy      fys      fyl\n";
    text += CString(std::string(79, '-').c_str()) + "\n";
    for (CKT_Floor* story : stories) {
        const CVORN_Material_Properties& m = story->get_Material_Properties();
        text.AppendFormat("%10s %8.1lf %8.1lf %8.1lf %8.1lf\n", story->get_name().GetString(), m.get_fc(), m.get_fy(),
                          m.get_fys(), m.get_fyl());
    }
    text += "\n";
    if (from == 2 && first)
        text.AppendFormat("註: 故事剪力設定未指定靜載重及活載重, Vd+l 依載重型式: 靜載重 %s, 活載重 %s\n\n",
                          first->load_get_dead().GetString(), first->load_get_live().GetString());
    else if (from == 0)
        text += "註: 故事剪力設定未指定靜載重及活載重 (亦無載重型式可循), Vd+l 未計算\n\n";
    bool first_story = true;
    for (CKT_Floor* story : stories) {
        if (!first_story) text += "\n";
        first_story = false;
        long count = 0, designed = 0;
        // Declared inside the loop because the counting function appends; a shared vector would
        // repeat earlier stories' beams under later ones.
        std::vector<CKT_Beam_RC*> beams;
        count_designed_Beam_RC(story, count, designed, &beams);
        for (CKT_Beam_RC* beam : beams) beam_lines(*beam, *story, ushear, gravity, files, text);
    }
    return text;
}

CCmd3_TALM_Floor_BeamRC_Export_Compute_Details::CCmd3_TALM_Floor_BeamRC_Export_Compute_Details() {
    // The cast gives null when the database is not a CKT_Model; build_rows, DoCmd_by_args and CBS
    // test for that before using it.
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    set_model_changed(0);
}

void CCmd3_TALM_Floor_BeamRC_Export_Compute_Details::build_rows(const std::vector<CObject*>& objects) {
    mo_Rows.clear();
    if (!mp_Building) return;
    std::vector<CKT_Floor*> stories;
    mp_Building->get_FloorVector_No_Dummy_Base(stories);
    for (CKT_Floor* story : stories) {
        Row row;
        row.story = story;
        long count = 0, designed = 0;
        count_designed_Beam_RC(story, count, designed, &row.designed);
        // A story 3F with 12 beams, 8 of them designed, reads "3F-12-8".
        row.caption.Format("%s-%ld-%ld", story->get_name().GetString(), count, designed);
        if (count == 0)
            row.caption += " (無梁)";
        else if (designed == 0)
            row.caption += " (無配筋資料)";
        const bool named = std::find(objects.begin(), objects.end(), static_cast<CObject*>(story)) != objects.end();
        row.checked = !row.designed.empty() && named ? 1 : 0;
        mo_Rows.push_back(std::move(row));
    }
}

long CCmd3_TALM_Floor_BeamRC_Export_Compute_Details::DoCmd() { return DoCmd_by_args(nullptr); }

long CCmd3_TALM_Floor_BeamRC_Export_Compute_Details::try_KTUI_Messenger() {
    CString text = get_KTUI_Messenger().mo_Text;
    // DoCmd_by_args takes a writable char pointer, while the CString gives a const one, so it gets
    // a local copy that lives until the call returns.
    std::string copy = text.GetString();
    DoCmd_by_args(copy.data());
    return 1;
}

long CCmd3_TALM_Floor_BeamRC_Export_Compute_Details::DoCmd_by_args(char* args) {
    // The rows must exist before the arguments are applied, since the selection below only sets
    // ticks on existing rows.
    build_rows(get_KTUI_Messenger().mo_Objects);
    // Headless: "stories=<selection>" ticks those stories and writes the
    // report at once.
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        CKTUI_Manager::get()->report_error(a.error());
        return KTUI_CMD_FAILED;
    }
    if (a.has("stories") && mp_Building) {
        std::vector<CKT_Floor*> chosen;
        mp_Building->get_floors(a.text("stories"), 0, chosen);
        // The selection replaces the ticks build_rows set. A named story without designed beams
        // stays unticked, and if no row is left ticked CBS refuses the command.
        for (Row& row : mo_Rows)
            row.checked = !row.designed.empty() &&
                          std::find(chosen.begin(), chosen.end(), row.story) != chosen.end();
        CBS();
        return KTUI_CMD_FINISHED;
    }
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_TALM_Floor_BeamRC_Export_Compute_Details::DLG() {
    // A dialog already standing is destroyed first, so that DLG can be called again to build it
    // anew from the current rows.
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonLeave, "取消", 1);
    dlg_item_group("樓層-總梁數-配筋梁數");
    dlg_item_buttons("全選 1/t反相 1", 0, 2, &ml_Id_All, &ml_Id_Invert, nullptr);
    // Refilled in row order, so the id at index k belongs to mo_Rows[k].
    ml_Row_Ids.clear();
    for (Row& row : mo_Rows) ml_Row_Ids.push_back(dlg_item_checkbox(row.caption, row.checked, !row.designed.empty()));
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_TALM_Floor_BeamRC_Export_Compute_Details::OnGridNotify(unsigned long long code, long long item) {
    if (code != kGridButtonsItem) return 0;
    const long id = dlg_getItemID(item);
    if (id != ml_Id_All && id != ml_Id_Invert) return 0;
    std::vector<int> checked;
    std::vector<long> designed;
    for (const Row& row : mo_Rows) {
        checked.push_back(row.checked);
        designed.push_back(static_cast<long>(row.designed.size()));
    }
    // The two vectors run parallel to mo_Rows. The last argument is true for the invert button and
    // false for select all.
    design_run_choose(checked, designed, id == ml_Id_Invert);
    // Whatever was chosen, a story without designed beams is forced back to unticked.
    for (size_t k = 0; k < mo_Rows.size(); ++k) mo_Rows[k].checked = designed[k] > 0 ? checked[k] : 0;
    dlg_flushControl_Item();
    return 0;
}

long CCmd3_TALM_Floor_BeamRC_Export_Compute_Details::CBS() {
    // Emptied before anything can fail, so a refused or failed run does not leave the path of an
    // earlier report.
    mo_Path.Empty();
    std::vector<CKT_Floor*> stories;
    for (const Row& row : mo_Rows)
        if (row.checked) stories.push_back(row.story);
    if (stories.empty() || !mp_Building) {
        vorn::refuse_command("尚未勾選樓層");
        vorn::DialogDriver::refuse_statement("NG: 尚未勾選樓層");
        return 1;
    }
    const CString text = beam_design_report_text(*mp_Building, stories);
    CString folder = mp_Building->get_filepath();
    // "/a/b" becomes "/a/b/". An empty folder stays empty, since a slash alone would point the
    // report at the root directory.
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '/') folder += "/";
    CString name;
    name.Format("梁設計報表-%s.txt", mp_Building->get_name().GetString());
    const CString path = folder + name;
    // The path is kept only when the editor call reports success.
    if (KTUI_invoke_text_editor2(path.GetString(), 0, text.GetString(), 0)) mo_Path = path;
    return 1;
}
