/*
 * Divides the stories into floor groups, for beams or for columns, by ticks that mark where a
 * group starts. A derived DoCmd sets the kind and class and then calls the base one, which copies
 * the building's groups and derives the ticks from the stories' group ids. From then on the ticks
 * lead: rebuild_groups makes mo_Groups and the row ids from them, and make_captions makes the row
 * texts from those, so the two run in that order. CBS writes the result into the stories and the
 * building.
 */
#include "CCmd3Structure_Edit_FloorGroup.h"

#include <cmath>

#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "building_model_operations.h"
#include "dialog_codes.h"
#include "floor_groups.h"

IMPLEMENT_DYNCREATE(CCmd3Structure_Edit_FloorGroup, CCmd3)
IMPLEMENT_DYNCREATE(CCmd3Structure_Edit_FloorGroup_Beam, CCmd3Structure_Edit_FloorGroup)
IMPLEMENT_DYNCREATE(CCmd3Structure_Edit_FloorGroup_Column, CCmd3Structure_Edit_FloorGroup)

namespace {

const char* const kSection = "CCmd3Structure_Edit_FloorGroup";
const char* const kKey = "Tol_Coincide";
const char* const kReportName = "tmp-FloorGroup.txt";
constexpr double kTolDefault = 5.0;
constexpr double kTolLimit = 100.0;

// The tolerance of a profile: a value the dialog could not hold (not a
// number, negative, past its limit) gives the default.
double read_tolerance(const char* section) {
    double tol = kTolDefault;
    // The finite test is needed because a NaN compares false with both limits and would pass them.
    // A stored 150 gives 5.0, while 0 and 100 are kept.
    if (ini_read(section, kKey, "5.0", nullptr, "%lf", &tol) != 1 || !std::isfinite(tol) || tol < 0 ||
        tol > kTolLimit)
        tol = kTolDefault;
    return tol;
}

}  // namespace

CCmd3Structure_Edit_FloorGroup::CCmd3Structure_Edit_FloorGroup() {
    md_Tol = read_tolerance(kSection);
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    if (mp_Building) {
        std::vector<CKT_Floor*> floors;
        mp_Building->get_FloorVector_No_Dummy_Base(floors);
        for (CKT_Floor* floor : floors) {
            Row row;
            row.floor = floor;
            mo_Rows.push_back(row);
        }
    }
}

// The tolerance is saved even when the command is left without calculating. This common section is
// the one the constructor reads.
CCmd3Structure_Edit_FloorGroup::~CCmd3Structure_Edit_FloorGroup() { ini_write(kSection, kKey, nullptr, "%.3lf", md_Tol); }

void CCmd3Structure_Edit_FloorGroup::profile_io(long io) {
    // The object's actual class names the section, so the beam and column commands each have a
    // tolerance of their own here, apart from the common one.
    const char* section = GetRuntimeClass()->m_lpszClassName;
    if (io == 1)
        ini_write(section, kKey, nullptr, "%.3lf", md_Tol);
    else if (io == 0)
        md_Tol = read_tolerance(section);
}

CString CCmd3Structure_Edit_FloorGroup::report_path() const {
    return mp_Building ? mp_Building->get_filepath() + kReportName : CString(kReportName);
}

long CCmd3Structure_Edit_FloorGroup_Beam::DoCmd() {
    // Kind and class must be set before the base DoCmd runs, as it refuses to start without a
    // class.
    ml_Kind = 2;
    mp_Class = RUNTIME_CLASS(CKT_Beam);
    CCmd3Structure_Edit_FloorGroup::DoCmd();
    return KTUI_CMD_STAY;
}

long CCmd3Structure_Edit_FloorGroup_Column::DoCmd() {
    ml_Kind = 1;
    mp_Class = RUNTIME_CLASS(CKT_Column);
    CCmd3Structure_Edit_FloorGroup::DoCmd();
    return KTUI_CMD_STAY;
}

long CCmd3Structure_Edit_FloorGroup::DoCmd() {
    std::vector<CVORN_FloorGroup>* groups = mp_Building && mp_Class ? floorgroup_get(*mp_Building, mp_Class) : nullptr;
    if (!groups) {
        // The base serves the two kinds only.
        CKTUI_Manager::get()->report_error(
            "NG: CCmd3Structure_Edit_FloorGroup: start CCmd3Structure_Edit_FloorGroup_Beam or _Column");
        return KTUI_CMD_FINISHED;
    }
    // The dialog works on a copy, so ticks that are never calculated leave the building's own
    // groups as they were.
    mo_Groups = *groups;
    // The short codes as the stories' prefixes give them now.
    for (CVORN_FloorGroup& group : mo_Groups) group.update_names(mp_Class);
    for (size_t i = 0; i < mo_Rows.size(); ++i) {
        Row& row = mo_Rows[i];
        row.group_id = row.floor->floorgroup_get_id(mp_Class);
        // A story is ticked when its group differs from that of the story before it: groups 0, 0,
        // 1 give ticks 1, 0, 1. The first row has no predecessor and is always ticked.
        row.tick = i == 0 || row.group_id.get_group() != mo_Rows[i - 1].group_id.get_group();
    }
    make_captions();
    DLG();
    return KTUI_CMD_STAY;
}

void CCmd3Structure_Edit_FloorGroup::make_captions() {
    for (Row& row : mo_Rows) {
        // Groups count from 0 inside and from 1 on screen, so group 0 is shown as "1".
        row.caption.Format("%ld %s", static_cast<long>(row.group_id.get_group()) + 1, row.floor->get_name().GetString());
        if (!row.tick) continue;
        // The label is looked up by story, not by position, and goes on the row that opens the
        // group, which keeps it from being repeated on the rows below.
        for (const CVORN_FloorGroup& group : mo_Groups)
            for (const CKT_Floor* f : group.get_floors())
                if (f == row.floor) row.caption.AppendFormat("  %s", group.get_label().GetString());
    }
}

long CCmd3Structure_Edit_FloorGroup::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("樓群設定");
    ml_Id_Single = dlg_item_button("單樓", 1);
    CString caption = "樓群--樓層--簡碼";
    caption += ml_Kind == 2 ? "梁" : "柱";
    dlg_item_group(caption);
    // The first row alone passes 0 as its last argument, because its tick has to stay set.
    for (size_t i = 0; i < mo_Rows.size(); ++i)
        mo_Rows[i].id = dlg_item_checkbox(mo_Rows[i].caption, mo_Rows[i].tick, i > 0);
    dlg_item_double("點重合精度, 5.0", md_Tol, 0, kTolLimit, 1);
    dlg_item_buttons("檢查樓群匹配 1", 0, 1, &ml_Id_Check, nullptr);
    dlg_item_expand();
    dlg_display();
    return 1;
}

// Walks the rows from the first and starts a group at each tick: ticks 1, 0, 1, 0 give two groups
// of two stories, with row ids 0, 0, 1, 1. The test number < 0 makes the first row open a group
// even if it is not ticked.
void CCmd3Structure_Edit_FloorGroup::rebuild_groups() {
    mo_Groups.clear();
    CVORN_FloorGroup filling;
    int16_t number = -1;
    for (Row& row : mo_Rows) {
        if (row.tick || number < 0) {
            // A group is stored when the next one starts, so the last one is still in filling
            // after the loop and is stored there.
            if (!filling.get_floors().empty()) mo_Groups.push_back(filling);
            filling = CVORN_FloorGroup();
            filling.set_floor_open(row.floor);
            ++number;
        }
        filling.get_floors().push_back(row.floor);
        row.group_id = CVORN_FloorGroupID(number, number);
    }
    if (!filling.get_floors().empty()) mo_Groups.push_back(filling);
    for (CVORN_FloorGroup& group : mo_Groups) group.update_names(mp_Class);
}

int CCmd3Structure_Edit_FloorGroup::compare(CString& report) {
    CString indent = "   ";
    // Uses mo_Groups as it stands and needs a building: CBS tests for one, and the dialog is not
    // built unless DoCmd found the building's groups.
    return compare_members(*mp_Building, static_cast<unsigned long>(ml_Kind), md_Tol, mo_Groups, indent, report);
}

void CCmd3Structure_Edit_FloorGroup::show_report(const CString& report) {
    // The editor call says why a report it cannot write is not shown; a
    // script's statement fails with it.
    if (!KTUI_invoke_text_editor2(report_path(), 0, report, 0))
        vorn::DialogDriver::refuse_statement(CKTUI_Manager::get()->last_error().str());
}

long CCmd3Structure_Edit_FloorGroup::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (code == kGridButton && id == ml_Id_Single && mo_Rows.size() > 1) {
        // Ticking the rows after the first puts each story in a group of its own once the groups
        // are rebuilt below.
        for (size_t i = 1; i < mo_Rows.size(); ++i) mo_Rows[i].tick = 1;
        dlg_flushControl_Item();
    }
    if (code == kGridButtonsItem && id == ml_Id_Check) {
        CString report;
        // The check sees the groups of the last rebuild, or those DoCmd copied when nothing has
        // been rebuilt yet.
        compare(report);
        show_report(report);
    }
    if (code != kGridValueChanged && code != kGridButton && code != kGridButtonsItem) return 0;
    // The first story always opens a group.
    if (!mo_Rows.empty()) mo_Rows.front().tick = 1;
    rebuild_groups();
    make_captions();
    // One tick can renumber all the groups below it, so the captions of all rows are set again.
    for (const Row& row : mo_Rows) dlg_itemset_caption(row.id, row.caption);
    dlg_display();
    return 0;
}

long CCmd3Structure_Edit_FloorGroup::CBS() {
    if (!mp_Building || !mp_Class) return 0;
    // The groups as the ticks give them, whatever was last notified.
    if (!mo_Rows.empty()) mo_Rows.front().tick = 1;
    rebuild_groups();
    CString report;
    if (compare(report)) {
        show_report(report);
        // The report is opened before the question so that it can be read first. Answering no
        // returns before any story has been written.
        if (AfxMessageBox("樓群桿件不匹配,將導致新增配筋圖異常, continue ?", MB_ICONERROR | MB_YESNO) == IDNO) return 0;
    }
    // Starting at -1, the tick forced on the first row makes its group 0, so the numbers agree
    // with those of rebuild_groups.
    long counter = -1;
    for (Row& row : mo_Rows) {
        if (row.tick) ++counter;
        row.group_id = CVORN_FloorGroupID(static_cast<int16_t>(counter), static_cast<int16_t>(counter));
        row.floor->floorgroup_set_id(mp_Class, row.group_id);
    }
    // Runs after the loop, once all stories carry their new ids; mo_Groups is then read back so
    // that the captions show what the building now holds.
    floorgroup_update(*mp_Building, mp_Class);
    mo_Groups = *floorgroup_get(*mp_Building, mp_Class);
    make_captions();
    for (const Row& row : mo_Rows) dlg_itemset_caption(row.id, row.caption);
    set_model_changed(1);
    KTUI_send_notify(KTUI_NOTIFY_APPLIED, 0);
    return 1;
}
