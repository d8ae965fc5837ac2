/*
 * Places RC beams on one story from two points. take_floor must succeed first, since it gives the
 * story and the building the other steps work on. Points from clicks, typed rows and offsets
 * gather in mo_Points, which holds at most two; create_beam turns them into a beam and empties it.
 * mo_Created and mo_Made grow and shrink together, so undo_step can drop waiting points and then
 * take back beams with what they brought. refresh brings the dialog rows in line with this state
 * after a change.
 */
#include "CCmd3_Beam_Cmd_Input.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section.h"
#include "CKT_Joint.h"
#include "CKT_JointCtl.h"
#include "CKT_Joint_Locator.h"
#include "CKT_Model.h"
#include "DialogDriver.h"
#include "KTUI_popup_menu.h"
#include "KTUI_profile.h"
#include "KTUI_selection.h"
#include "MessageService.h"
#include "member_input.h"
#include "building_model_operations.h"
#include "dialog_codes.h"
#include "frame_system.h"
#include "joint_snap.h"
#include "model_of.h"
#include "text_codec.h"

IMPLEMENT_DYNCREATE(CCmd3_Beam_Cmd_Input, CCmd3)

namespace {

const char* const kSection = "CCmd3_Beam_Cmd_Input";
const char* const kStartRow = ".6定位線起點";
const char* const kEndRow = ".7定位線終點";
// Ends closer than this are one point; so are the ends of two beams.
const double kTolerance = 0.1;
// Coordinates past this (cm) are no building's.
const double kFar = 1e7;
// The cells (cm) of the run's joint index.
const double kJointCell = 150.0;

using member_input::refuse;
using member_input::section_row;

// False for NaN, infinity or a coordinate beyond kFar; exactly 1e7 still passes. The height is
// tested too, so a story at an impossible elevation is refused as well.
bool sound(const MKT_Vector3d& p) {
    for (double v : {p.x, p.y, p.z})
        if (!std::isfinite(v) || std::fabs(v) > kFar) return false;
    return true;
}

// Why a name prefix cannot begin a beam's name, or "".
CString prefix_fault(const CString& prefix) { return member_input::name_fault(prefix, "名稱字首"); }

// A frame line none of whose floor frames holds a member.
bool frame_is_empty(CKT_Frame& frame) {
    // One column, beam, brace or wall on a single floor is enough to keep the frame line. A frame
    // line without floor frames counts as empty.
    for (CKT_FloorFrame* f : frame.get_FloorFrames().get_list())
        if (!f->get_ColumnPs().is_empty() || !f->get_BeamPs().is_empty() || !f->get_BracePs().is_empty() ||
            !f->get_WallPs().is_empty())
            return false;
    return true;
}

}  // namespace

CCmd3_Beam_Cmd_Input::CCmd3_Beam_Cmd_Input() {
    // The profile is read before the assignment below, because the read also fills
    // mb_ExcludeConflict and would otherwise win over it.
    profile_io(0);
    // The conflict check is on at every start.
    mb_ExcludeConflict = 1;
    // The order is the meaning of ml_RefLineID: 0 is 上線, 1 is 中線, 2 is 下線. axis_by_reference_line
    // and the range test in create_beam count on these three places.
    mo_RefLines = {"上線", "中線", "下線"};
    mo_Start.set_name(kStartRow);
    mo_End.set_name(kEndRow);
    // Nothing is changed until a beam is placed.
    set_model_changed(0);
}

// Saving here carries the settings to the next run, among them the serial that create_beam may
// have moved on.
CCmd3_Beam_Cmd_Input::~CCmd3_Beam_Cmd_Input() { profile_io(1); }

// 1 writes the settings, another value reads them. Each read names the default used for a missing
// entry, and the keys of the two halves must stay the same or a setting is lost between runs.
void CCmd3_Beam_Cmd_Input::profile_io(long io) {
    if (io == 1) {
        ini_write(kSection, "mb_ExcludeConflict", nullptr, "%ld", mb_ExcludeConflict);
        ini_write(kSection, "Tol_Dimension", nullptr, "%.5lf", md_Tol_Dimension);
        ini_write(kSection, "Tol_PtOnCurve", nullptr, "%.5lf", md_Tol_PtOnCurve);
        ini_write(kSection, "mo_GroupName", nullptr, "%s", mo_GroupName.GetString());
        ini_write(kSection, "mo_Name_Txt", nullptr, "%s", mo_Name_Txt.GetString());
        ini_write(kSection, "mo_Name_Nth", nullptr, "%ld", mo_Name_Nth);
        ini_write(kSection, "ml_RefLineID", nullptr, "%ld", ml_RefLineID);
        return;
    }
    ini_read(kSection, "mb_ExcludeConflict", "1", nullptr, "%ld", &mb_ExcludeConflict);
    ini_read(kSection, "Tol_Dimension", "0.1", nullptr, "%lf", &md_Tol_Dimension);
    ini_read(kSection, "Tol_PtOnCurve", "1.0", nullptr, "%lf", &md_Tol_PtOnCurve);
    mo_GroupName = ini_read(kSection, "mo_GroupName", "NB", nullptr);
    mo_Name_Txt = ini_read(kSection, "mo_Name_Txt", "NB", nullptr);
    ini_read(kSection, "mo_Name_Nth", "1", nullptr, "%ld", &mo_Name_Nth);
    ini_read(kSection, "ml_RefLineID", "0", nullptr, "%ld", &ml_RefLineID);
}

// Answers 1 even when the start was refused. The text is passed on for form: DoCmd_by_args ignores
// it, and take_floor reads the message's objects instead.
long CCmd3_Beam_Cmd_Input::try_KTUI_Messenger() {
    DoCmd_by_args(const_cast<char*>(mo_Messenger.mo_Text.GetString()));
    return 1;
}

// The joint index and the frame memo describe one building, so they are dropped before another
// story is taken. Each refusal leaves mp_Floor null, which is what DoCmd and LBD test to know that
// no story is held.
bool CCmd3_Beam_Cmd_Input::take_floor() {
    mp_Joints.reset();
    mo_Outside = frame_outside_memo();
    // Started without argument objects it takes the selection.
    std::vector<CObject*> objects = mo_Messenger.mo_Objects;
    // A selected entry counts when its serial still finds a live record and that record is the
    // very object selected. The pointer by itself could belong to a record deleted since.
    if (objects.empty())
        for (const KTUI_selected& s : KTUI_selection())
            if (CRecord* r = CRecord::find_live(s.serial); r && r == s.object) objects.push_back(r);
    // Exactly one object is accepted. With none or several, mp_Floor becomes null and the refusal
    // below speaks; a single object of another type gets this message first.
    if (objects.size() == 1 && !dynamic_cast<CKT_Floor*>(objects.front())) AfxMessageBox("NG: pointer_2_object");
    mp_Floor = objects.size() == 1 ? dynamic_cast<CKT_Floor*>(objects.front()) : nullptr;
    mp_Building = mp_Floor ? model_of(mp_Floor) : nullptr;
    if (!mp_Floor || !mp_Building) {
        mp_Floor = nullptr;
        refuse("NG: 沒有選到任何樓層");
        return false;
    }
    if (mp_Building->get_Frame_Sections().get_list().empty()) {
        mp_Floor = nullptr;
        refuse("NG: 建物尚無斷面,請先新增斷面");
        return false;
    }
    mo_Building_Name = mp_Building->get_name();
    mo_Floor_Name = mp_Floor->get_name();
    return true;
}

// Takes the story anew at each call, unlike DoCmd, which keeps a story already held.
long CCmd3_Beam_Cmd_Input::DoCmd_by_args(char*) {
    if (!take_floor()) return KTUI_CMD_NOTHING;
    DLG();
    refresh();
    return KTUI_CMD_STAY;
}

long CCmd3_Beam_Cmd_Input::DoCmd() {
    // Beams are placed on a story: without one there is nothing to place on.
    if (!mp_Floor && !take_floor()) return KTUI_CMD_NOTHING;
    DLG();
    refresh();
    return KTUI_CMD_STAY;
}

long CCmd3_Beam_Cmd_Input::ECHO() { return CCmd3::ECHO(); }

long CCmd3_Beam_Cmd_Input::DLG() {
    // A dialog already up is destroyed before the new one is built, so DLG can be called again at
    // will.
    if (get_dlg_type() == 2) destroy_XTPDialog();
    // Every build starts on the building's first frame section.
    mp_Section = nullptr;
    // Without sections the pointer stays null, which create_beam refuses.
    if (mp_Building && !mp_Building->get_Frame_Sections().get_list().empty())
        mp_Section = mp_Building->get_Frame_Sections().get_list().front();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(203, "套用", 0);
    dlg_item_Defbutton(200, "存檔", 1);
    dlg_item_Defbutton(201, "放棄", 0);
    dlg_item_Defbutton(202, "離開", 1);
    dlg_item_group("1.建構資訊");
    dlg_item_text("建物", mo_Building_Name, 0, 0);
    dlg_item_text("樓層", mo_Floor_Name, 0, 0);
    dlg_item_group("2.模型參數");
    dlg_item_text(".1編號", mo_GroupName, 0, 1);
    dlg_item_text(".2名稱", mo_Name_Txt, 0, 1);
    ml_Id_Serial = dlg_item_long(".3序號", mo_Name_Nth, 0, 0, 1);
    section_row(this, ".4斷面", mp_Building, &mp_Section);
    dlg_item_combo(".5定位線", mo_RefLines, ml_RefLineID, 1);
    // Must come before the two point rows are made, so that they open with the coordinates held.
    points_to_rows();
    ml_Id_Start = dlg_item_point(kStartRow, md_Start, "%.2lf,%.2lf", 0, 1);
    ml_Id_End = dlg_item_point(kEndRow, md_End, "%.2lf,%.2lf", 0, 1);
    dlg_item_checkbox(".8排除同位梁", mb_ExcludeConflict, 1);
    dlg_item_group("3.功能");
    ml_Id_Count = dlg_item_long(".1新增物件數", ml_Created, 0, 0, 0);
    dlg_item_buttons(".2Undo,F2 1/t.3新增,F9 1", 0, 2, &ml_Id_Undo, &ml_Id_Create, nullptr);
    dlg_item_expand();
    dlg_display();
    return 1;
}

double CCmd3_Beam_Cmd_Input::elevation() const { return mp_Floor ? mp_Floor->get_mdElevation() : 0.0; }

// The rows follow mo_Start and mo_End, not mo_Points. They therefore go on showing the last
// coordinates after the points are cleared or a beam is placed.
void CCmd3_Beam_Cmd_Input::points_to_rows() {
    const MKT_Vector3d& s = mo_Start.get_point();
    const MKT_Vector3d& e = mo_End.get_point();
    md_Start[0] = s.x, md_Start[1] = s.y;
    md_End[0] = e.x, md_End[1] = e.y;
}

void CCmd3_Beam_Cmd_Input::refresh() {
    // The row ids are -1 until DLG has run, so create_beam can call this without a dialog.
    if (ml_Id_Start < 0) return;
    points_to_rows();
    ml_Created = static_cast<long>(mo_Created.size());
    dlg_flushControl_Item(md_Start);
    dlg_flushControl_Item(md_End);
    dlg_flushControl_Item(&ml_Created);
    dlg_flushControl_Item(&mo_Name_Nth);
    // The create button needs both points, and the end row needs a start, because row_typed
    // ignores an end typed before one.
    dlg_enableControl_Item(ml_Id_Create, mo_Points.size() == 2 ? 1 : 0);
    dlg_enableControl_Item(ml_Id_Start, 1);
    dlg_enableControl_Item(ml_Id_End, mo_Points.empty() ? 0 : 1);
}

void CCmd3_Beam_Cmd_Input::rebuild_preview() {
    // With fewer than two points the preview is left alone; MSM then stretches it to the cursor.
    if (mo_Points.size() == 2) mo_Preview.init_line(mo_Points[0], mo_Points[1]);
}

// With two points held, the new one is not stored: the call just clears them. Calls with P, Q and
// R answer 1, 2 and 0, and the next point begins a new line. Callers that mean to replace a point
// must write to mo_Points themselves.
size_t CCmd3_Beam_Cmd_Input::add_point(const MKT_Vector3d& point) {
    if (mo_Points.size() == 2) {
        mo_Points.clear();
        return 0;
    }
    if (mo_Points.empty()) {
        mo_Start.set_point(point);
        mo_Points.push_back(point);
    } else {
        mo_End.set_point(point);
        mo_Points.push_back(point);
        rebuild_preview();
    }
    return mo_Points.size();
}

// A null point is taken as the plan origin at the story's elevation. A snapped joint is returned
// with its own height, which may differ from the elevation by up to three times the coincidence
// tolerance.
MKT_Vector3d CCmd3_Beam_Cmd_Input::on_story_plane(const double* point) const {
    MKT_Vector3d p(point ? point[0] : 0.0, point ? point[1] : 0.0, elevation());
    if (!mp_Building) return p;
    // A joint of the story's plane near the cursor is taken.
    const double z = elevation(), tol = 3.0 * CKT_JointCtl::md_Tol_Coincidence;
    if (CKT_Joint* joint = joint_snap(mp_Building->get_JPoints().get_list(),
                                      [z, tol](const CKT_Joint& j) { return std::fabs(j.get_point().z - z) <= tol; }))
        return joint->get_point();
    return p;
}

long CCmd3_Beam_Cmd_Input::LBD(unsigned, double* point) {
    if (!mp_Floor) return 2;
    const MKT_Vector3d p = on_story_plane(point);
    // Checked before add_point, which stores whatever it is given.
    if (!sound(p)) {
        refuse("NG: 座標無效");
        return 2;
    }
    add_point(p);
    refresh();
    redraw_all_views(1);
    return 2;
}

long CCmd3_Beam_Cmd_Input::MSM(unsigned, double* point) {
    if (mo_Points.empty()) {
        redraw(1);
        return 0;
    }
    // With one point the line follows the bare cursor, without the joint snap that LBD applies.
    // With two points the preview keeps the line between them.
    if (mo_Points.size() == 1 && point) {
        MKT_Vector3d cursor(point[0], point[1], elevation());
        if (sound(cursor)) mo_Preview.init_line(mo_Points[0], cursor);
    }
    redraw_all_views(1);
    return 1;
}

// Steps back like the undo button, but stays silent when nothing is left.
long CCmd3_Beam_Cmd_Input::MBD(unsigned, double*) {
    if (undo_step()) {
        refresh();
        redraw_all_views(1);
    }
    return 1;
}

void CCmd3_Beam_Cmd_Input::draw() {
    // mo_Preview keeps its last line after a beam is placed; the empty point list is what stops it
    // from being drawn.
    if (!mo_Points.empty()) mo_Preview.disp_ele();
}

long CCmd3_Beam_Cmd_Input::CBS() {
    if (create_beam()) redraw_all_views(1);
    return 1;
}

long CCmd3_Beam_Cmd_Input::UNDO() { return undo_step(); }

long CCmd3_Beam_Cmd_Input::ABORT() { return 0; }

// One step per call, points before beams. With one beam placed and two new points given, three
// calls answer 1 (end, start, beam) and the fourth answers 0.
int CCmd3_Beam_Cmd_Input::undo_step() {
    if (!mo_Points.empty()) {
        mo_Points.pop_back();
        return 1;
    }
    if (!mo_Created.empty()) {
        CKT_Beam_RC* beam = mo_Created.back();
        mo_Created.pop_back();
        // Copied before the pop, since the serials are needed after the entry is gone. Both lists
        // lose their last entry in the same step, or later undos would pair a beam with another
        // beam's joints.
        const Made made = mo_Made.back();
        mo_Made.pop_back();
        // The beam goes first, because the tests below ask whether its joints and frame line are
        // still in use.
        CRecord::del_record(beam);
        // The joints and the frame line the beam brought go with it, unless
        // a beam placed since holds them.
        for (ULONGLONG serial : made.joints)
            if (auto* joint = dynamic_cast<CKT_Joint*>(CRecord::find_live(serial)); joint && joint->is_empty())
                CRecord::del_record(joint);
        // made.frame is 0 when the beam joined a frame line that was there before. Lookup by
        // serial also copes with a frame line deleted in the meantime.
        if (auto* frame = dynamic_cast<CKT_Frame*>(CRecord::find_live(made.frame)); frame && frame_is_empty(*frame))
            CRecord::del_record(frame);
        return 1;
    }
    return 0;
}

// Needs mp_Building. The index belongs to mp_Joints and is replaced when catch_up fails, so ask
// again after joints change instead of keeping the pointer.
CKT_Joint_Locator* CCmd3_Beam_Cmd_Input::joints_indexed() {
    if (!mp_Joints || !mp_Joints->catch_up())
        mp_Joints = std::make_unique<CKT_Joint_Locator>(mp_Building->get_JPoints(), kJointCell);
    return mp_Joints.get();
}

bool CCmd3_Beam_Cmd_Input::axis_by_reference_line(long line, double width, MKT_Vector3d& a, MKT_Vector3d& b) {
    if (line < 0 || line > 2) return false;
    if (line == 1) return true;
    MKT_Vector3d n = (b - a).cross(MKT_Vector3d(0, 0, 1));
    n.unitize();
    const MKT_Vector3d shift = n * (width / 2.0 * (line == 0 ? 1.0 : -1.0));
    a += shift;
    b += shift;
    return true;
}

// The refusals up to the name search come before the model is touched. After that the order
// matters: the beam joins the story, gets its joints and spine, and then its frame line, while the
// counts taken beforehand tell what was made for it.
CKT_Beam_RC* CCmd3_Beam_Cmd_Input::create_beam() {
    if (!mp_Floor || !mp_Building) {
        refuse("NG: 沒有選到任何樓層");
        return nullptr;
    }
    if (mo_Points.size() < 2) {
        refuse("NG: 點數不足,必須有2個點");
        return nullptr;
    }
    // Copies, because the axis shift further down moves a and b while mo_Points must keep the
    // given line if the beam is refused.
    MKT_Vector3d a = mo_Points[0], b = mo_Points[1];
    if (!sound(a) || !sound(b)) {
        refuse("NG: 座標無效");
        return nullptr;
    }
    if (a.distance(b) < kTolerance) {
        refuse("NG: 桿件太短");
        return nullptr;
    }
    if (ml_RefLineID < 0 || ml_RefLineID > 2) {
        CString text;
        text.Format("NG: 定位線 %ld 有誤 (0 上線, 1 中線, 2 下線)", ml_RefLineID);
        refuse(text);
        return nullptr;
    }
    if (!mp_Section) {
        refuse("NG: 未選斷面");
        return nullptr;
    }
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones.
    if (!(mp_Section->get_Width() > 0.0) || !(mp_Section->get_Depth() > 0.0)) {
        refuse("NG: 斷面尺寸");
        return nullptr;
    }
    if (CString why = prefix_fault(mo_Name_Txt); !why.IsEmpty()) {
        refuse(why);
        return nullptr;
    }
    if (mb_ExcludeConflict) {
        const double tol2 = kTolerance * kTolerance;
        // Compares squares with 0.01 and so needs no root. Points 0.06 apart in x and in y give
        // 0.0072 and count as one; 0.08 and 0.08 give 0.0128 and do not.
        auto near = [tol2](const MKT_Vector3d& p, const MKT_Vector3d& q) {
            const MKT_Vector3d d = p - q;
            return d.x * d.x + d.y * d.y + d.z * d.z < tol2;
        };
        for (CKT_Beam* other : mp_Floor->get_Beams().get_list()) {
            CKT_Joint* i = other->get_endi();
            CKT_Joint* j = other->get_endj();
            // A beam lacking one of its joints has no position to compare.
            if (!i || !j) continue;
            const MKT_Vector3d& pi = i->get_point();
            const MKT_Vector3d& pj = j->get_point();
            // Both ends must match, in either direction. Beams that share a single end are no
            // conflict.
            if ((near(pi, a) && near(pj, b)) || (near(pi, b) && near(pj, a))) {
                refuse("NG: 梁位重複");
                return nullptr;
            }
        }
    }
    // The first free name from the serial on.
    CRecords<CKT_Beam*>& beams = mp_Floor->get_Beams();
    long serial = mo_Name_Nth;
    CString name;
    name.Format("%s%ld", mo_Name_Txt.GetString(), serial);
    while (beams.search_name(name)) {
        // Stops before the increment, which would overflow a signed long.
        if (serial == LONG_MAX) {
            refuse("NG: 序號已達上限");
            return nullptr;
        }
        ++serial;
        name.Format("%s%ld", mo_Name_Txt.GetString(), serial);
    }
    // With prefix NB, serial 1 and NB1 and NB2 taken, the loop ends at 3: the beam is NB3 and the
    // next search starts at 4. If NB1 was free the serial stays 1, and the following beam steps
    // over NB1 to NB2.
    if (serial != mo_Name_Nth) mo_Name_Nth = serial == LONG_MAX ? serial : serial + 1;

    auto* beam = new CKT_Beam_RC();
    beam->set_name(name);
    beam->set_pFrame_Section(mp_Section);
    // A refused beam belongs to nobody yet and is deleted here. An accepted one is a record of the
    // story, and undo_step removes it through del_record.
    if (!mp_Floor->add_record(beam)) {
        delete beam;
        refuse("NG: 樓層不接受此梁");
        return nullptr;
    }
    // The matching entry of mo_Made follows further down. No return may be put between the two, or
    // the lists fall out of step.
    mo_Created.push_back(beam);
    // From here on a and b are the beam's axis, no longer the given line; the joints and the spine
    // both use them.
    axis_by_reference_line(ml_RefLineID, mp_Section->get_Width(), a, b);
    Made made;
    // Both counts must be read before setup_joints and the frame update, since growth past them is
    // the sign of something new.
    const long joints_before = mp_Building->get_JPoints().get_count();
    const long frames_before = mp_Building->get_Frames().get_count();
    // The joints are found through the run's index of them and the members
    // outside every frame line through the run's memo, so a beam costs the
    // same in a building of any height.
    {
        // The share ends with this block. The one taken after the spine is set calls
        // joints_indexed again, so the index has caught up with joints made here.
        const CKT_Joint_Locator::Share indexed(joints_indexed());
        beam->setup_joints({"NJ", "NJ"}, {a, b});
    }
    // New joints are appended to the building's list.
    const std::vector<CKT_Joint*>& joints = mp_Building->get_JPoints().get_list();
    // Searches just the tail of the list. With 12 joints before, a beam that reuses one and adds
    // one finds the new joint at index 12; the reused one is not noted, so undo leaves it alone.
    // Serials are kept instead of pointers because a joint may be gone by then.
    for (CKT_Joint* joint : {beam->get_endi(), beam->get_endj()})
        if (joint && std::find(joints.begin() + joints_before, joints.end(), joint) != joints.end())
            made.joints.push_back(joint->get_serial());
    auto* spine = new CKT_Polyline();
    spine->init_line(a, b);
    beam->set_curve1(spine);
    // Emptied before refresh runs at the end, so that the create button goes off and the next
    // click starts a new line.
    mo_Points.clear();
    const CKT_Joint_Locator::Share indexed(joints_indexed());
    complete_details_joints(*mp_Building, *beam);
    frame_system_update_beam1(*mp_Building, beam, &mo_Outside);
    // Noted when the building gained a frame line during this call. A beam that joins an existing
    // one leaves made.frame at 0.
    if (mp_Building->get_Frames().get_count() > frames_before && beam->get_frame())
        made.frame = beam->get_frame()->get_serial();
    mo_Made.push_back(made);
    beam->update();
    if (!mo_GroupName.IsEmpty()) {
        beam->set_group_name(mo_GroupName, 0);
        beam->update_DisplayName();
    }
    if (CRecord* owner = beam->get_father()) owner->node_draw_name(nullptr);
    set_model_changed(1);
    redraw_all_views(1);
    refresh();
    return beam;
}

// which is 0 for the start and 1 for the end. The dialog has already written the typed numbers
// into the row's array, so a bad entry is overwritten from the points held.
void CCmd3_Beam_Cmd_Input::row_typed(int which) {
    double* row = which == 0 ? md_Start : md_End;
    const MKT_Vector3d p(row[0], row[1], elevation());
    if (!sound(p)) {
        points_to_rows();
        dlg_flushControl_Item(row);
        refuse("NG: 座標無效");
        return;
    }
    if (which == 0) {
        mo_Start.set_point(p);
        // Writes to mo_Points directly: add_point would take a retyped start for the end, or clear
        // a finished pair.
        if (mo_Points.empty())
            mo_Points.push_back(p);
        else
            mo_Points[0] = p;
    } else if (mo_Points.size() == 1) {
        // An end typed with no start fits neither branch and is dropped; the caller's refresh puts
        // the former coordinates back in the row.
        add_point(p);
    } else if (mo_Points.size() == 2) {
        mo_End.set_point(p);
        mo_Points[1] = p;
    }
    rebuild_preview();
}

// Moves the start by an offset from itself, or sets the end from the start or from its own place.
// Every refusal or cancelled prompt returns before a point is changed.
void CCmd3_Beam_Cmd_Input::relative(int which) {
    double values[3] = {0, 0, 0};
    auto ask = [&](const char* prompt, const char* title, MKT_Vector3d& offset) {
        // Zeroed for each prompt, so a coordinate that is not filled in counts as no offset.
        values[0] = values[1] = values[2] = 0;
        const int n = dlg_get_lengths(prompt, title, -1e10, -1e10, values, -1);
        if (n < 1 || n > 3) return false;
        // Points stay on the story's plane: a height offset is not taken.
        offset = MKT_Vector3d(values[0], values[1], 0.0);
        if (!sound(offset)) {
            refuse("NG: 座標無效");
            return false;
        }
        return true;
    };
    MKT_Vector3d offset;
    if (which == 0) {
        if (mo_Points.empty()) {
            refuse("NG: 必須先輸入起點作為參考點");
            return;
        }
        if (!ask("異動起點: 輸入起點之相對座標", "起點相對座標:", offset)) return;
        const MKT_Vector3d p = mo_Points[0] + offset;
        // Checked again after the sum: 9e6 plus an offset of 9e6 are each within the limit, but
        // 1.8e7 is not.
        if (!sound(p)) {
            refuse("NG: 座標無效");
            return;
        }
        mo_Points[0] = p;
        mo_Start.set_point(p);
        rebuild_preview();
        return;
    }
    if (mo_Points.empty()) {
        refuse("NG: 既無首點,亦無終點可作為參考點");
        return;
    }
    // The second entry is flagged while there is no end to refer to, and the branch for choice 2
    // tests the point count again.
    const int choice = KTUI_popup_menu(
        "", std::vector<KTUI_menu_item>{{"1.參考起點以更新終點", false}, {"2.參考終點以更新終點", mo_Points.size() < 2}});
    if (choice == 1) {
        if (!ask("1.參考起點以更新終點", "起點相對座標:", offset)) return;
        // A start at (100,200) with the offset (500,0) puts the end at (600,200), wherever the end
        // was before.
        const MKT_Vector3d p = mo_Points[0] + offset;
        if (!sound(p)) {
            refuse("NG: 座標無效");
            return;
        }
        // add_point fits while the end is missing. With two points it would clear them, so an
        // existing end is replaced in place.
        if (mo_Points.size() == 1) {
            add_point(p);
        } else {
            mo_Points[1] = p;
            mo_End.set_point(p);
            rebuild_preview();
        }
    } else if (choice == 2 && mo_Points.size() == 2) {
        if (!ask("2.參考終點以更新終點", "終點相對座標:", offset)) return;
        const MKT_Vector3d p = mo_Points[1] + offset;
        if (!sound(p)) {
            refuse("NG: 座標無效");
            return;
        }
        mo_Points[1] = p;
        mo_End.set_point(p);
        rebuild_preview();
    }
}

long CCmd3_Beam_Cmd_Input::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    // -1 stands for a row that is not a point row; the first two branches need 0 or 1.
    const int row = id == ml_Id_Start ? 0 : id == ml_Id_End ? 1 : -1;
    if (code == 3 && row >= 0) {
        row_typed(row);
        refresh();
        redraw_all_views(1);
    } else if (code == 9 && row >= 0) {
        relative(row);
        refresh();
        redraw_all_views(1);
    } else if (code == 21 && id == ml_Id_Create) {
        if (create_beam()) redraw_all_views(1);
    } else if (code == 21 && id == ml_Id_Undo) {
        // Here an empty undo is reported, because the user pressed a button for it.
        if (!undo_step()) {
            refuse("NG: Nothing to undo ");
        } else {
            refresh();
            redraw_all_views(1);
        }
    }
    return 0;
}
