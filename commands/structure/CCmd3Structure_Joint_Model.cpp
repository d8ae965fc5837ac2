/*
 * Two dialog commands. The first seeds its three lengths from CKT_Joint, lets the dialog edit them
 * and hands them back through the CKT_Joint setters when 計算 is pressed. The second is a probe: a
 * click that hits a member and a typed argument both end in pick(), which drops the old result,
 * reads the member's forces and has fill_forces() compute the six numbers before DLG() shows them.
 * A new choice in the combination list goes through fill_forces() alone, without rebuilding the
 * dialog. The probe's building is set in DoCmd(), so that has to run before any pick.
 */
#include "CCmd3Structure_Joint_Model.h"
#include "dialog_codes.h"

#include <limits>

#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CKT_Joint.h"
#include "CKT_Model.h"
#include "CVORN_Force.h"
#include "DialogDriver.h"
#include "KTUI_pick.h"
#include "MessageService.h"
#include "command_args.h"
#include "model_of.h"

IMPLEMENT_DYNCREATE(CCmd3Structure_Create_Joint_Model, CCmd3)
IMPLEMENT_DYNCREATE(CCmd3Structure_Check_Forces, CCmd3)

namespace {

// Lowest and highest length in cm for all three rows; the low end keeps a zero or negative length
// out of the joint solids.
constexpr double kLength[2] = {0.1, 9999.0};

const vorn::ArgTable kCheckForcesArgs("CCmd3Structure_Check_Forces",
                                      {{.name = "picks",
                                        .type = vorn::ArgType::Text,
                                        .help = "a beam, column or brace by story and name (\"2F B1\"), as a left "
                                                "click on it"}});

// Tells the user, the manager and a running script the same text. The failure code is returned so
// that a caller can leave with "return refuse(...)".
long refuse(const CString& why) {
    AfxMessageBox(why.GetString(), MB_OK);
    CKTUI_Manager::get()->report_error(why);
    vorn::DialogDriver::refuse_statement(why.str());
    return KTUI_CMD_FAILED;
}

}  // namespace

// ---- the joint model lengths ------------------------------------------------------------

CCmd3Structure_Create_Joint_Model::CCmd3Structure_Create_Joint_Model() {
    md_Column_Up = CKT_Joint::mdSweepLength_Column_Up;
    md_Column_Down = CKT_Joint::mdSweepLength_Column_Down;
    md_Beam = CKT_Joint::mdSweepLength_Beam;
}

long CCmd3Structure_Create_Joint_Model::DoCmd() {
    // Both lists are refilled at each start, so ticks from an earlier start do not carry over.
    mo_Stories.clear();
    mo_On.clear();
    CRecord* focus = CRecord::mpFocus_Input;
    // The database with the input focus goes first; the command's own database is the fallback
    // when there is no focus or the focus has no building.
    CKT_Model* building = model_of_database(focus ? focus->get_database() : get_database());
    if (!building) building = model_of_database(get_database());
    if (building)
        for (CKT_Floor* story : building->get_Floors().get_list()) {
            mo_Stories.push_back(story);
            // One switch per story at the same index, off at first. DLG() and CBS() both pair the
            // two lists by index, so they must grow together.
            mo_On.push_back(0);
        }
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3Structure_Create_Joint_Model::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_group("");
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("設定長度");
    dlg_item_double("上柱", md_Column_Up, kLength[0], kLength[1], 1);
    dlg_item_double("下柱", md_Column_Down, kLength[0], kLength[1], 1);
    dlg_item_double("梁", md_Beam, kLength[0], kLength[1], 1);
    dlg_item_group("Floor On/Off");
    // The row works on mo_On[i], which CBS() reads later, so the list is filled before the rows
    // are made.
    for (size_t i = 0; i < mo_Stories.size(); ++i) dlg_item_checkbox(mo_Stories[i]->get_name(), mo_On[i], 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3Structure_Create_Joint_Model::CBS() {
    // In force for every later joint solid, whichever stories are on.
    CKT_Joint::set_SweepLength_Beam(md_Beam);
    CKT_Joint::set_SweepLength_Column_Up(md_Column_Up);
    CKT_Joint::set_SweepLength_Column_Down(md_Column_Down);
    // The lengths hold at once; the line says what 計算 did, and why no
    // story's joints were built when none is ticked.
    CString stories;
    long ticked = 0;
    for (size_t i = 0; i < mo_Stories.size() && i < mo_On.size(); ++i)
        if (mo_On[i]) {
            // The old count is tested, so the first name gets no comma: with 2F and 3F ticked the
            // text becomes "2F, 3F" and ticked ends at 2.
            if (ticked++) stories += ", ";
            stories += mo_Stories[i]->get_name();
        }
    CString line;
    // The line rounds to one decimal, while the setters above received the full values: 12.34 is
    // in force but prints as 12.3.
    line.Format("建立接頭模型: 上柱 %.1f cm, 下柱 %.1f cm, 梁 %.1f cm 已設定; ", md_Column_Up, md_Column_Down, md_Beam);
    if (ticked == 0)
        line += "未勾選樓層 (Floor On/Off), 未建立任何樓層之接頭模型\n";
    else
        line.AppendFormat("樓層 %ld 層: %s\n", ticked, stories.GetString());
    CKTUI_Manager::get()->KTUI_output_strings(line);
    if (ticked > 0) call_UIM_CMD("redraw 1 all");
    return 1;
}

// ---- the force probe -------------------------------------------------------------------------

long CCmd3Structure_Check_Forces::DoCmd() {
    mp_Building = model_of_database(get_database());
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3Structure_Check_Forces::DoCmd_by_args(char* args) {
    vorn::ArgValues a;
    if (!read_arguments(args ? args : "", a)) return refuse(a.error());
    // DoCmd() comes before the lookup because it sets mp_Building, which the story search below
    // needs. Without "picks" the statement ends here with the dialog open.
    const long started = DoCmd();
    if (!a.has("picks")) return started;
    // "2F B1": the story, then the member's name.
    CString text = a.text("picks");
    text.Trim();
    // "2F B1" has its blank at index 2, giving story "2F" and name "B1". Without a blank the whole
    // text is the story and the name stays empty. Extra blanks between the two go with the Trim()
    // below.
    const int blank = text.Find(' ');
    CString story_name = blank < 0 ? text : text.Left(blank);
    CString name = blank < 0 ? CString() : text.Mid(blank + 1);
    name.Trim();
    CKT_Floor* story = mp_Building ? mp_Building->get_floor(story_name) : nullptr;
    CKT_Member_Line* member = nullptr;
    if (story) {
        // The order decides when names coincide: a beam wins over a column, and a column over a
        // brace.
        if (CKT_Beam* beam = story->get_beam(name))
            member = beam;
        else if (CKT_Column* column = story->get_column(name))
            member = column;
        else if (CKT_Brace* brace = story->get_brace(name))
            member = brace;
    }
    if (!member) {
        // Clears the earlier member first, so that the dialog does not go on showing its forces
        // beside a failed statement.
        pick(nullptr);
        return refuse("選不到物件!: " + text);
    }
    pick(member);
    return KTUI_CMD_STAY;
}

long CCmd3Structure_Check_Forces::LBD(unsigned, double*) {
    mp_Picked = nullptr;
    CRecord* hit =
        KTUI_pick_first(mp_Building, {RUNTIME_CLASS(CKT_Beam), RUNTIME_CLASS(CKT_Column), RUNTIME_CLASS(CKT_Brace)});
    auto* member = dynamic_cast<CKT_Member_Line*>(hit);
    if (!member) return 0;
    pick(member);
    return KTUI_CMD_STAY;
}

// Everything of the earlier member is reset before the new one is read, so a member without forces
// ends with an empty list and zeros. fill_forces() must precede DLG(), which builds its rows from
// the values.
void CCmd3Structure_Check_Forces::pick(CKT_Member_Line* member) {
    mp_Picked = member;
    mo_Name = member ? member->get_name() : CString();
    mo_Combinations.clear();
    ml_Combination = 0;
    for (double& f : md_Forces) f = 0;
    if (member) {
        long count = 0;
        CString read;
        std::vector<CKT_ForceFile*>& files = member->inq_ForceFiles();
        // The test for an empty file list comes first because front() below needs at least one
        // file. If any of the three tests fails, the combination list stays empty.
        if (!files.empty() && member->read_forces(count, read) && member->inq_forces_ready())
            mo_Combinations = files.front()->get_moLoadNames_Combination();
    }
    fill_forces();
    DLG();
}

void CCmd3Structure_Check_Forces::fill_forces() {
    // Zeroed up front, so each early return below leaves six zeros and not the numbers of the last
    // choice.
    for (double& f : md_Forces) f = 0;
    auto* member = dynamic_cast<CKT_Member_Line*>(mp_Picked);
    // With three combinations the valid indices are 0 to 2. An empty list fails this test for
    // index 0 too, which covers a member without forces.
    if (!member || ml_Combination < 0 || ml_Combination >= static_cast<long>(mo_Combinations.size())) return;
    CVORN_Force f;
    try {
        // The zeros select the first force file and station 0. A combination that refers back to
        // itself arrives as a thrown text; it is shown and the values stay 0.
        member->cal_combination_force(0, ml_Combination, 0, f);
    } catch (const CString& cycle) {
        AfxMessageBox(cycle, MB_OK);
        return;
    }
    // This order is shared with the captions in DLG() and with forces() in the header; change all
    // three together.
    const double values[6] = {f.md_P, f.md_V2, f.md_V3, f.md_T, f.md_M2, f.md_M3};
    std::copy(std::begin(values), std::end(values), md_Forces);
}

long CCmd3Structure_Check_Forces::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    // The range is mirrored as -kBig to kBig because min() of a double is the smallest positive
    // normal number, not the most negative one.
    constexpr double kBig = std::numeric_limits<double>::max();
    dlg_init(2, 0, 1);
    dlg_item_group("物件參數");
    dlg_item_text("名稱:", mo_Name, 0, 0);
    dlg_item_group("Combination參數");
    ml_Id_Combination = dlg_item_combo("Combination名稱:", mo_Combinations, ml_Combination, 1);
    dlg_item_group("Force參數");
    const char* const captions[6] = {"P:", "V2:", "V3:", "T:", "M2:", "M3:"};
    for (int i = 0; i < 6; ++i) dlg_item_double(captions[i], md_Forces[i], -kBig, kBig, 0);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3Structure_Check_Forces::OnGridNotify(unsigned long long code, long long item) {
    if (code == kGridChoiceChanged && dlg_getItemID(item) == ml_Id_Combination) {
        // ml_Combination already holds the new choice here, so the values are recomputed and
        // flushed into the rows that exist.
        fill_forces();
        dlg_flushControl_Item();
    }
    return 0;
}
