/*
 * Places RC columns one at a time on a single story. start() fixes the story and its building, a
 * pick in a view or the editable coordinate row then sets the foot point, and the add button
 * raises a column of the given height from it, with its name, section, end joints and axis line.
 * The created columns and the serials of the joints each one brought are kept in two parallel
 * lists, which undo pops together from the back. Settings are read from the profile at
 * construction and written back at destruction.
 */
#include "CCmd3_Column_Cmd_Input.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "CKTUI_Manager.h"
#include "CKT_Column_RC.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section.h"
#include "CKT_Joint.h"
#include "CKT_JointCtl.h"
#include "CKT_Model.h"
#include "CKT_Polyline.h"
#include "KTUI_profile.h"
#include "KTUI_selection.h"
#include "MessageService.h"
#include "member_input.h"
#include "dialog_codes.h"
#include "joint_snap.h"
#include "model_of.h"

IMPLEMENT_DYNCREATE(CCmd3_Column_Cmd_Input, CCmd3)

namespace {

constexpr const char* kSection = "CCmd3_Column_Cmd_Input";
constexpr const char* kNoStory = "NG: 沒有選到任何樓層";
// Label of both coordinate rows, and also the name given to the marker point drawn in the views.
constexpr const char* kPointRow = "  斷面中心點";
// The serial and count rows' limits.
constexpr long kLongLow = INT32_MIN;
constexpr long kLongHigh = INT32_MAX;
// Ends of two columns closer than this are one joint.
constexpr double kTolEnds = 0.1;
// Coordinates past this (cm) are taken for a typing slip.
constexpr double kFar = 1e7;

using member_input::refuse;

MKT_Vector3d vec(const double* p) { return {p[0], p[1], p[2]}; }

void put(double* p, const MKT_Vector3d& v) {
    p[0] = v.x;
    p[1] = v.y;
    p[2] = v.z;
}

// The finite test is needed beside the limit: a NaN compares false with kFar and would otherwise
// pass. A coordinate of exactly kFar is still accepted.
bool usable(const MKT_Vector3d& p) {
    for (double v : {p.x, p.y, p.z})
        if (!std::isfinite(v) || std::fabs(v) > kFar) return false;
    return true;
}

bool near(const MKT_Vector3d& p, const MKT_Vector3d& q) { return p.distance(q) < kTolEnds; }

}  // namespace

CCmd3_Column_Cmd_Input::CCmd3_Column_Cmd_Input() {
    profile_io(0);
    mo_Shown.set_name(kPointRow);
    // Nothing is changed until a column is placed.
    set_model_changed(0);
}

CCmd3_Column_Cmd_Input::~CCmd3_Column_Cmd_Input() { profile_io(1); }

// An io of 1 writes the settings; any other value reads them. A height that is not finite becomes
// 0, which add_column() refuses, so a usable one has to be entered first.
void CCmd3_Column_Cmd_Input::profile_io(long io) {
    if (io == 1) {
        ini_write(kSection, "md_Height", nullptr, "%lf", md_Height);
        ini_write(kSection, "mb_ExcludeConflict", nullptr, "%ld", mb_ExcludeConflict);
        ini_write(kSection, "Tol_Dimension", nullptr, "%.5lf", md_Tol_Dimension);
        ini_write(kSection, "Tol_PtOnCurve", nullptr, "%.5lf", md_Tol_PtOnCurve);
        ini_write(kSection, "mo_Name_Txt", nullptr, "%s", mo_Name_Txt.GetString());
        ini_write(kSection, "mo_Name_Nth", nullptr, "%ld", mo_Name_Nth);
        return;
    }
    ini_read(kSection, "md_Height", "0", nullptr, "%lf", &md_Height);
    if (!std::isfinite(md_Height)) md_Height = 0.0;
    ini_read(kSection, "mb_ExcludeConflict", "1", nullptr, "%ld", &mb_ExcludeConflict);
    // Coincident columns are always left out.
    mb_ExcludeConflict = 1;
    ini_read(kSection, "Tol_Dimension", "0.1", nullptr, "%lf", &md_Tol_Dimension);
    ini_read(kSection, "Tol_PtOnCurve", "1.0", nullptr, "%lf", &md_Tol_PtOnCurve);
    mo_Name_Txt = ini_read(kSection, "mo_Name_Txt", "NC", nullptr);
    ini_read(kSection, "mo_Name_Nth", "1", nullptr, "%ld", &mo_Name_Nth);
    if (mo_Name_Nth < kLongLow || mo_Name_Nth > kLongHigh) mo_Name_Nth = 1;
}

// The text is copied because DoCmd_by_args() takes a writable char*. The answer is 1 even when the
// start was refused.
long CCmd3_Column_Cmd_Input::try_KTUI_Messenger() {
    std::string args = mo_Messenger.mo_Text.str();
    DoCmd_by_args(args.data());
    return 1;
}

// The argument text is ignored; only the argument objects count. With none the selection decides,
// through DoCmd(). A single object must be a story, and two or more leave story null, so start()
// refuses them.
long CCmd3_Column_Cmd_Input::DoCmd_by_args(char*) {
    if (mo_Messenger.mo_Objects.empty()) return DoCmd();
    CKT_Floor* story = nullptr;
    if (mo_Messenger.mo_Objects.size() == 1) {
        story = dynamic_cast<CKT_Floor*>(mo_Messenger.mo_Objects.front());
        if (!story) AfxMessageBox("NG: pointer_2_object", MB_OK);
    }
    return start(story);
}

// Selected entries whose record no longer lives are dropped before counting, so one live story
// beside a deleted record still starts the command.
long CCmd3_Column_Cmd_Input::DoCmd() {
    std::vector<CRecord*> selected;
    for (const KTUI_selected& s : KTUI_selection())
        if (CRecord* r = CRecord::find_live(s.serial); r && r == s.object) selected.push_back(r);
    if (selected.size() == 1 && !dynamic_cast<CKT_Floor*>(selected.front())) AfxMessageBox("NG: pointer_2_object", MB_OK);
    return start(selected.size() == 1 ? dynamic_cast<CKT_Floor*>(selected.front()) : nullptr);
}

// Both ways of starting end here. On a refusal mp_Story is left null, which is what LBD(), draw()
// and add_column() test, so a story held always comes with its building. The names must be taken
// before DLG(), which shows them.
long CCmd3_Column_Cmd_Input::start(CKT_Floor* story) {
    mp_Story = story;
    mp_Building = story ? model_of(story) : nullptr;
    if (!mp_Story || !mp_Building) {
        mp_Story = nullptr;
        mp_Building = nullptr;
        refuse(kNoStory);
        return KTUI_CMD_NOTHING;
    }
    if (mp_Building->get_Frame_Sections().get_list().empty()) {
        mp_Story = nullptr;
        refuse("NG: 建物尚無斷面,請先新增斷面");
        return KTUI_CMD_NOTHING;
    }
    mo_Building_Name = mp_Building->get_name();
    mo_Story_Name = mp_Story->get_name();
    DLG();
    refresh();
    return KTUI_CMD_STAY;
}

long CCmd3_Column_Cmd_Input::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    // Every build starts on the building's first frame section.
    mp_Section = nullptr;
    // Without any section mp_Section stays null, and add_column() refuses to place a column.
    if (mp_Building && !mp_Building->get_Frame_Sections().get_list().empty())
        mp_Section = mp_Building->get_Frame_Sections().get_list().front();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "存檔", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("建構資訊");
    dlg_item_text("建物", mo_Building_Name, 0, 0);
    dlg_item_text("樓層", mo_Story_Name, 0, 0);
    dlg_item_group("模型參數");
    dlg_item_text("名稱", mo_Name_Txt, 0, 1);
    dlg_item_long("序號", mo_Name_Nth, kLongLow, kLongHigh, 1);
    member_input::section_row(this, "斷面", mp_Building, &mp_Section);
    dlg_item_double("高度", md_Height, 0, kLongHigh, 1);
    dlg_item_text("工作面座標");
    // Only this coordinate row keeps its id: OnGridNotify() takes edits from it alone and copies
    // them to the global row below.
    ml_Id_Point = dlg_item_point(kPointRow, mo_Point_WCS, "%.3lf,%.3lf,%.3lf", 0, 1);
    dlg_item_text("全域座標");
    dlg_item_point(kPointRow, mo_Point_GCS, "%.3lf,%.3lf,%.3lf", 0, 0);
    dlg_item_checkbox("排除同位柱", mb_ExcludeConflict, 1);
    dlg_item_group("功能");
    dlg_item_long("新增物件數", ml_Created, 0, kLongHigh, 0);
    dlg_item_buttons("Undo,F2 1/t新增 1", 0, 2, &ml_Id_Undo, &ml_Id_Add, nullptr);
    dlg_item_expand();
    dlg_display();
    return 1;
}

// The rows are found by the address of the member they were built on in DLG(), so these must be
// the same members. Call it after code changes the point, the serial or the list of created
// columns; the count is taken afresh and so also falls after an undo.
void CCmd3_Column_Cmd_Input::refresh() {
    ml_Created = static_cast<long>(mo_Created.size());
    for (const void* p : {static_cast<const void*>(mo_Point_WCS), static_cast<const void*>(mo_Point_GCS),
                          static_cast<const void*>(&ml_Created), static_cast<const void*>(&mo_Name_Nth)})
        dlg_updateControl_Item(p);
}

// A pick only moves the foot point; the column itself comes from the add button.
long CCmd3_Column_Cmd_Input::LBD(unsigned, double* point) {
    if (!point || !mp_Story) return KTUI_CMD_STAY;
    MKT_Vector3d p(point[0], point[1], point[2]);
    // A joint near the cursor in the plane clicked is taken: a plan shows
    // the joints of every story over each other.
    const double z = p.z, tol = 3.0 * CKT_JointCtl::md_Tol_Coincidence;
    // The joint's whole point replaces the clicked one, z included, so the new foot lands exactly
    // on the joint even when the click was slightly off its level.
    if (mp_Building)
        if (CKT_Joint* joint = joint_snap(mp_Building->get_JPoints().get_list(),
                                          [z, tol](const CKT_Joint& j) { return std::fabs(j.get_point().z - z) <= tol; }))
            p = joint->get_point();
    if (!usable(p)) {
        refuse("NG: 座標無效");
        return KTUI_CMD_STAY;
    }
    // The working plane is the global one.
    put(mo_Point_GCS, p);
    put(mo_Point_WCS, p);
    mo_Shown.set_point(p);
    refresh();
    return KTUI_CMD_STAY;
}

long CCmd3_Column_Cmd_Input::MSM(unsigned, double*) {
    redraw_all_views(1);
    return 1;
}

void CCmd3_Column_Cmd_Input::draw() {
    if (mp_Story) mo_Shown.disp_ele();
}

// Returns 0 when there is nothing to undo, otherwise 1. The joint serials are copied before the
// pop destroys them, and the column is deleted before its joints so that it no longer holds them
// when is_empty() is asked. The name serial is not stepped back.
long CCmd3_Column_Cmd_Input::UNDO() {
    if (mo_Created.empty()) return 0;
    CKT_Column_RC* column = mo_Created.back();
    const std::vector<unsigned long long> joints = mo_Joints_Made.back();
    mo_Created.pop_back();
    mo_Joints_Made.pop_back();
    // A column of the run deleted meanwhile is not deleted twice.
    if (CRecord::find_live(column->get_serial()) == column) CRecord::del_record(column);
    // The joints the column brought go with it, unless something placed
    // since holds them.
    for (unsigned long long serial : joints)
        if (auto* joint = dynamic_cast<CKT_Joint*>(CRecord::find_live(serial)); joint && joint->is_empty())
            CRecord::del_record(joint);
    return 1;
}

long CCmd3_Column_Cmd_Input::ABORT() { return 0; }

// Both ends must match, in either order, so columns sharing only a foot are allowed. With a column
// from z 0 to 300, a new one on the same spot from 0.05 to 300.05 repeats it, while one from 0 to
// 320 does not. Only this story's columns are compared, and those lacking an end joint are
// skipped.
bool CCmd3_Column_Cmd_Input::repeats_a_column(const MKT_Vector3d& p, const MKT_Vector3d& q) const {
    for (CKT_Column* other : mp_Story->get_Columns().get_list()) {
        CKT_Joint* i = other->get_endi();
        CKT_Joint* j = other->get_endj();
        if (!i || !j) continue;
        const MKT_Vector3d& pi = i->get_point();
        const MKT_Vector3d& pj = j->get_point();
        if ((near(pi, p) && near(pj, q)) || (near(pi, q) && near(pj, p))) return true;
    }
    return false;
}

// Returns the new column, or null after telling the reason. The checks on input, position and name
// all come before anything is created, so a refusal there leaves the model as it was.
CKT_Column_RC* CCmd3_Column_Cmd_Input::add_column() {
    if (!mp_Story || !mp_Building) {
        refuse(kNoStory);
        return nullptr;
    }
    if (!mp_Section) {
        refuse("NG: 未選斷面");
        return nullptr;
    }
    // A column of no height is no member.
    if (!std::isfinite(md_Height) || md_Height <= 0.0) {
        refuse("NG: 高度必須大於 0");
        return nullptr;
    }
    const MKT_Vector3d p = vec(mo_Point_GCS);
    const MKT_Vector3d top = p + MKT_Vector3d(0.0, 0.0, md_Height);
    if (!usable(p) || !usable(top)) {
        refuse("NG: 座標無效");
        return nullptr;
    }
    if (CString why = member_input::name_fault(mo_Name_Txt, "名稱"); !why.IsEmpty()) {
        refuse(why);
        return nullptr;
    }
    if (mb_ExcludeConflict && repeats_a_column(p, top)) {
        refuse("NG: 柱位重複");
        return nullptr;
    }
    CString name;
    // The following serial is held apart and stored in mo_Name_Nth only after the story has
    // accepted the column, so a refusal uses up no number.
    long next_serial = mo_Name_Nth;
    if (!member_input::next_column_name(*mp_Story, mo_Name_Txt, mo_Name_Nth, name, next_serial)) {
        refuse("NG: 序號已達上限");
        return nullptr;
    }

    auto* column = new CKT_Column_RC();
    column->set_name(name);
    // The name is set before this call because a story finds its columns by name. A column the
    // story refuses still belongs to this method and is deleted here.
    if (!mp_Story->add_record(column)) {
        delete column;
        refuse("NG: 樓層不接受此柱");
        return nullptr;
    }
    mo_Name_Nth = next_serial;
    // This list and mo_Joints_Made must grow together: UNDO() pops one entry from each. Do not
    // return between the two push_back calls.
    mo_Created.push_back(column);
    column->set_pFrame_Section(mp_Section);
    // New joints are appended to the building's list.
    const size_t joints_before = mp_Building->get_JPoints().get_list().size();
    column->setup_joints({"new joint 1", "new joint 2"}, {p, top});
    std::vector<unsigned long long> made;
    const std::vector<CKT_Joint*>& joints = mp_Building->get_JPoints().get_list();
    // Only joints in the part of the list added since joints_before count as made here. With 10
    // joints before, a foot reusing one of them and a top appended as the eleventh, just the top's
    // serial is kept, so an undo leaves the foot joint alone. The min keeps the search start
    // inside the list should it have become shorter.
    for (CKT_Joint* joint : {column->get_endi(), column->get_endj()})
        if (joint && std::find(joints.begin() + static_cast<long>(std::min(joints_before, joints.size())), joints.end(),
                               joint) != joints.end())
            made.push_back(joint->get_serial());
    mo_Joints_Made.push_back(made);
    auto* spine = new CKT_Polyline();
    spine->init_line(p, top);
    column->set_curve1(spine);
    // Runs after the section, joints and axis line have all been set, so that the update sees the
    // complete column.
    column->update();
    if (CRecord* owner = column->get_father()) owner->node_draw_name(nullptr);
    set_model_changed(1);
    redraw_all_views(1);
    refresh();
    return column;
}

long CCmd3_Column_Cmd_Input::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (code == kGridValueChanged && id == ml_Id_Point) {
        const MKT_Vector3d p = vec(mo_Point_WCS);
        // The global point still holds the last accepted position, so a bad entry is put back from
        // it before the message appears.
        if (!usable(p)) {
            put(mo_Point_WCS, vec(mo_Point_GCS));
            refresh();
            refuse("NG: 座標無效");
            return 0;
        }
        // The working plane is the global one.
        put(mo_Point_GCS, p);
        mo_Shown.set_point(p);
        refresh();
        redraw(1);
    } else if (code == kGridButtonsItem && id == ml_Id_Add) {
        // The foot point stays where it is after a column is added, so pressing again with the
        // same height is refused as a repeat while the exclusion is switched on.
        if (add_column()) redraw_all_views(1);
    } else if (code == kGridButtonsItem && id == ml_Id_Undo) {
        if (!UNDO()) {
            refuse("NG: Nothing to undo ");
        } else {
            refresh();
            redraw_all_views(1);
        }
    }
    return 0;
}
