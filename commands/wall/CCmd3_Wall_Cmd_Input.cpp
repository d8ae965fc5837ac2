/*
 * Runs the dialog that places walls one at a time on a story. start() binds the story and its
 * building and lays out the dialog. Clicks (LBD) and typed rows (OnGridNotify) then fill the two
 * ends of the centre line, held both in working-plane and in global coordinates. Code that changes
 * one pair has to bring the other into step and refresh the rows, because CBS checks and builds
 * from the global pair. The settings are loaded in the constructor and stored in the destructor
 * through profile_io.
 */
#include "CCmd3_Wall_Cmd_Input.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "CKTUI_Manager.h"
#include "CKT_Floor.h"
#include "CKT_Joint.h"
#include "CKT_Model.h"
#include "CKT_Shell_Section.h"
#include "CKT_Wall.h"
#include "CKT_WorkingPlaneCtl.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "KTUI_selection.h"
#include "MessageService.h"
#include "building_model_operations.h"
#include "dialog_codes.h"
#include "joint_snap.h"
#include "text_codec.h"

IMPLEMENT_DYNCREATE(CCmd3_Wall_Cmd_Input, CCmd3)

namespace {

constexpr const char* kSection = "CCmd3_Wall_Cmd_Input";
// Shown when the command starts without a story, and again when the story is no longer live at
// saving.
constexpr const char* kNoStory = "NG: 沒有選到任何樓層";
constexpr const char* kTooShort = "NG: 桿件太短";
constexpr const char* kRepeated = "NG: 牆位重複";
constexpr const char* kSize = "NG: 尺寸";
// The serial row's limits.
constexpr long kSerialLow = INT32_MIN;
// The limits hold the serial to 32 bits even where long is wider. next_wall_name tests against
// this one before it counts on, so the count cannot overflow.
constexpr long kSerialHigh = INT32_MAX;
// Ends of a centre line closer than this make no wall; a wall whose ends
// repeat another's within it is the same wall.
constexpr double kTolEnds = 0.1;
// Coordinates past this (cm) are taken for a typing slip.
constexpr double kFar = 1e7;

// The dialog rows are bound to plain arrays while the geometry calls take vectors; vec and put
// carry three values between the two.
MKT_Vector3d vec(const double* p) { return {p[0], p[1], p[2]}; }

void put(double* p, const MKT_Vector3d& v) {
    p[0] = v.x;
    p[1] = v.y;
    p[2] = v.z;
}

// The finite test is needed beside the range test: a NaN compares false with kFar and would pass.
// A coordinate of exactly kFar is accepted.
bool usable(const double* p) {
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(p[k]) || std::fabs(p[k]) > kFar) return false;
    return true;
}

// The first live record of the selection, or null.
CRecord* selected_record() {
    // An entry counts when its serial still leads to the very object it points at; an entry whose
    // serial now finds nothing or another record is passed over.
    for (const KTUI_selected& s : KTUI_selection())
        if (CRecord* r = CRecord::find_live(s.serial); r && r == s.object) return r;
    return nullptr;
}

}  // namespace

CCmd3_Wall_Cmd_Input::CCmd3_Wall_Cmd_Input() { profile_io(0); }

CCmd3_Wall_Cmd_Input::~CCmd3_Wall_Cmd_Input() { profile_io(1); }

// An io of 0 loads, any other value stores. Both branches must use the same key names, or a
// setting falls back to its default at the next start.
void CCmd3_Wall_Cmd_Input::profile_io(long io) {
    if (io == 0) {
        ini_readPt(kSection, "mo_Dimension", mo_Dimension, 2, "50.,50.");
        ini_read(kSection, "md_Section_Width", "0", nullptr, "%lf", &md_Section_Width);
        ini_read(kSection, "md_Section_Depth", "0", nullptr, "%lf", &md_Section_Depth);
        ini_read(kSection, "mb_ExcludeConflict", "1", nullptr, "%ld", &mb_ExcludeConflict);
        // Coincident walls are always left out.
        mb_ExcludeConflict = 1;
        ini_read(kSection, "Tol_Dimension", "0.1", nullptr, "%lf", &md_Tol_Dimension);
        ini_read(kSection, "Tol_PtOnCurve", "1.0", nullptr, "%lf", &md_Tol_PtOnCurve);
        mo_Name_Txt = ini_read(kSection, "mo_Name_Txt", "NB", nullptr);
        ini_read(kSection, "mo_Name_Nth", "1", nullptr, "%ld", &mo_Name_Nth);
        // next_wall_name refuses to count from a serial outside the limits, so a stored one goes
        // back to 1.
        if (mo_Name_Nth < kSerialLow || mo_Name_Nth > kSerialHigh) mo_Name_Nth = 1;
    } else {
        // Three decimals are kept: a thickness of 12.3456 comes back as 12.346 in the next
        // session.
        ini_writePt(kSection, "mo_Dimension", mo_Dimension, 2, "%.3lf");
        ini_write(kSection, "md_Section_Width", nullptr, "%lf", md_Section_Width);
        ini_write(kSection, "md_Section_Depth", nullptr, "%lf", md_Section_Depth);
        ini_write(kSection, "mb_ExcludeConflict", nullptr, "%ld", mb_ExcludeConflict);
        ini_write(kSection, "Tol_Dimension", nullptr, "%.5lf", md_Tol_Dimension);
        ini_write(kSection, "Tol_PtOnCurve", nullptr, "%.5lf", md_Tol_PtOnCurve);
        ini_write(kSection, "mo_Name_Txt", nullptr, "%s", mo_Name_Txt.GetString());
        ini_write(kSection, "mo_Name_Nth", nullptr, "%ld", mo_Name_Nth);
    }
}

long CCmd3_Wall_Cmd_Input::try_KTUI_Messenger() {
    std::string args = mo_Messenger.mo_Text.str();
    DoCmd_by_args(args.data());
    return 1;
}

// The objects decide, not the text. No object leads to the selection, one object must be a story,
// and with several objects story stays null, so start refuses.
long CCmd3_Wall_Cmd_Input::DoCmd_by_args(char*) {
    if (mo_Messenger.mo_Objects.empty()) return DoCmd();
    CKT_Floor* story = nullptr;
    if (mo_Messenger.mo_Objects.size() == 1) {
        story = dynamic_cast<CKT_Floor*>(mo_Messenger.mo_Objects.front());
        if (!story) AfxMessageBox("NG: pointer_2_object", MB_OK);
    }
    return start(story);
}

long CCmd3_Wall_Cmd_Input::DoCmd() {
    CRecord* record = selected_record();
    // A null record casts to null, so an empty selection ends in start's refusal. The first live
    // record alone is tried, even if a story is selected after it.
    return start(dynamic_cast<CKT_Floor*>(record));
}

long CCmd3_Wall_Cmd_Input::start(CKT_Floor* story) {
    set_model_changed(0);
    mp_Story = story;
    mp_Building = nullptr;
    // Climbs from the story through its fathers to the first building. A null story skips the
    // loop, and a chain without a building leaves mp_Building null.
    for (CRecord* r = story; r && !mp_Building; r = r->get_father()) mp_Building = dynamic_cast<CKT_Model*>(r);
    if (!mp_Story || !mp_Building) {
        // Both pointers are cleared together, so that working_plane and check_input do not meet
        // half a binding.
        mp_Story = nullptr;
        mp_Building = nullptr;
        refuse(kNoStory);
        return KTUI_CMD_NOTHING;
    }
    mo_Building_Name = mp_Building->get_name();
    mo_Story_Name = mp_Story->get_name();
    // The dialog is laid out first. The global ends are then derived from the working-plane ends
    // still held, and the rows are refreshed to show them.
    DLG();
    global_from_plane();
    refresh_points();
    return KTUI_CMD_STAY;
}

// Sends one text to the message box, the manager and the dialog driver. The 0 it returns lets CBS
// hand the refusal straight back as its own result.
long CCmd3_Wall_Cmd_Input::refuse(const CString& why) {
    AfxMessageBox(why.GetString(), MB_OK);
    CKTUI_Manager::get()->report_error(why);
    vorn::DialogDriver::refuse_statement(why.str());
    return 0;
}

long CCmd3_Wall_Cmd_Input::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "存檔", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    if (CKT_WorkingPlaneCtl* plane = working_plane()) plane->edit_ui(this);
    dlg_item_group("建構資訊");
    dlg_item_text("建物", mo_Building_Name, 0, 0);
    dlg_item_text("樓層", mo_Story_Name, 0, 0);
    dlg_item_group("模型參數");
    dlg_item_text("名稱", mo_Name_Txt, 0, 1);
    dlg_item_long("序號", mo_Name_Nth, kSerialLow, kSerialHigh, 1);
    dlg_item_point("尺寸(寬高)", mo_Dimension, "%.3lf, %.3lf", 0, 1);
    dlg_item_text("工作面座標");
    // A row is known by the address of the variable bound to it: refresh_points and OnGridNotify
    // both rely on these member arrays staying the bound ones.
    dlg_item_point("..中線起點", mo_Start_WCS, "%.3lf,%.3lf,%.3lf", 0, 1);
    dlg_item_point("..中線終點", mo_End_WCS, "%.3lf,%.3lf,%.3lf", 0, 1);
    dlg_item_text("全域座標");
    // The global rows show results. OnGridNotify does not watch them, so the working-plane rows
    // are the ones that steer the line.
    dlg_item_point("..中線起點", mo_Start_GCS, "%.3lf,%.3lf,%.3lf", 0, 0);
    dlg_item_point("..中線終點", mo_End_GCS, "%.3lf,%.3lf,%.3lf", 0, 0);
    dlg_item_checkbox("排除同位牆", mb_ExcludeConflict, 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

void CCmd3_Wall_Cmd_Input::refresh_points() {
    for (const double* p : {mo_Start_WCS, mo_End_WCS, mo_Start_GCS, mo_End_GCS}) dlg_updateControl_Item(p);
}

// Null before a building is bound or when it has no working plane; callers then treat
// working-plane and global coordinates as the same.
CKT_WorkingPlaneCtl* CCmd3_Wall_Cmd_Input::working_plane() const {
    return mp_Building ? mp_Building->get_WorkingPlaneCtl() : nullptr;
}

void CCmd3_Wall_Cmd_Input::global_from_plane() {
    // Without a working plane the global one.
    const CKT_WorkingPlaneCtl* plane = working_plane();
    put(mo_Start_GCS, plane ? plane->to_global(vec(mo_Start_WCS)) : vec(mo_Start_WCS));
    put(mo_End_GCS, plane ? plane->to_global(vec(mo_End_WCS)) : vec(mo_End_WCS));
}

long CCmd3_Wall_Cmd_Input::LBD(unsigned, double* point) {
    if (!point) return KTUI_CMD_STAY;
    MKT_Vector3d p(point[0], point[1], point[2]);
    // A joint near the cursor is taken.
    if (mp_Building)
        if (CKT_Joint* joint = joint_snap(mp_Building->get_JPoints().get_list())) p = joint->get_point();
    // Two held clicks are a finished line, so a third begins a new one. After clicks A, B, C the
    // start is C, while the end stays B until the next click.
    if (mo_Clicked.size() >= 2) mo_Clicked.clear();
    // The point on the active working plane.
    const CKT_WorkingPlaneCtl* plane = working_plane();
    const MKT_Vector3d on_plane = plane ? plane->to_plane(p) : p;
    // Tested before the click is stored: the first click of a pair sets the start and the second
    // the end.
    if (mo_Clicked.empty()) {
        put(mo_Start_GCS, p);
        put(mo_Start_WCS, on_plane);
    } else {
        put(mo_End_GCS, p);
        put(mo_End_WCS, on_plane);
    }
    mo_Clicked.push_back(p);
    refresh_points();
    redraw(1);
    return KTUI_CMD_STAY;
}

long CCmd3_Wall_Cmd_Input::MSM(unsigned, double*) {
    redraw_all_views(1);
    return 1;
}

long CCmd3_Wall_Cmd_Input::ABORT() { return 0; }

long CCmd3_Wall_Cmd_Input::OnGridNotify(unsigned long long code, long long item) {
    // The working plane moved: the points keep their working-plane
    // coordinates and move with it.
    if (CKT_WorkingPlaneCtl* plane = working_plane(); plane && plane->OnGridNotify(this, code, item)) {
        global_from_plane();
        refresh_points();
        redraw(1);
        return 0;
    }
    if (code != kGridValueChanged) return 0;
    const long id = dlg_getItemID(item);
    const void* var = dlg_itemget_obj(id);
    // Rows are told apart by address. A typed end leaves mo_Clicked alone, so the next click still
    // sets the end that the number of held clicks calls for.
    if (var == mo_Start_WCS || var == mo_End_WCS) {
        global_from_plane();
        refresh_points();
        redraw(1);
    }
    return 0;
}

CString CCmd3_Wall_Cmd_Input::refuse_name_text(const CString& text) {
    if (text.IsEmpty()) return "NG: 名稱未輸入";
    // The bytes are read as unsigned: where char is signed, the bytes of a Chinese character would
    // be negative and count as control characters.
    for (unsigned char c : text.view())
        if (c <= 0x20 || c == 0x7F || c == ',' || c == ';' || c == '=' || c == '|' || c == '/' || c == '\\' ||
            c == '"')
            return "NG: 名稱不可含分隔字元";
    try {
        // The converted text is dropped; what matters is whether the conversion throws.
        vorn::utf8_to_cp950(text.view());
    } catch (const vorn::CodecError&) {
        return "NG: 名稱含 Big5 (code page 950) 沒有的字";
    }
    return {};
}

bool CCmd3_Wall_Cmd_Input::next_wall_name(CKT_Floor& story, const CString& text, long serial, CString& name,
                                          long& next_serial) {
    if (serial < kSerialLow || serial > kSerialHigh) return false;
    // Counts up to the first free name. With text NB, serial 1 and NB1 free, it gives NB1 and the
    // serial stays 1. The next call finds NB1 taken, gives NB2 and moves the serial to 3.
    for (long n = serial;; ++n) {
        name.Format("%s%ld", text.GetString(), n);
        if (!story.get_wall(name)) {
            if (n == serial) {
                next_serial = serial;
                return true;
            }
            // After a search that had to count on, a free name at the last serial is refused,
            // since the serial after it would pass the limit.
            if (n == kSerialHigh) return false;
            next_serial = n + 1;
            return true;
        }
        if (n == kSerialHigh) return false;
    }
}

bool CCmd3_Wall_Cmd_Input::repeats_a_wall(const MKT_Vector3d& a, const MKT_Vector3d& b) const {
    for (CKT_Wall* wall : mp_Story->get_Walls().get_list()) {
        std::vector<CKT_Joint*>& joints = wall->get_joints();
        if (joints.size() < 2 || !joints[0] || !joints[1]) continue;
        const MKT_Vector3d& p = joints[0]->get_point();
        const MKT_Vector3d& q = joints[1]->get_point();
        // The direction of the line does not matter: a wall from (0,0,0) to (500,0,0) is repeated
        // by a line from (500,0.05,0) to (0,0,0).
        if ((p.distance(a) <= kTolEnds && q.distance(b) <= kTolEnds) ||
            (p.distance(b) <= kTolEnds && q.distance(a) <= kTolEnds))
            return true;
    }
    return false;
}

// Gives the first reason against placing the wall, or an empty text. The story is tested first
// because repeats_a_wall walks its walls, and the coordinates before their distance is taken.
CString CCmd3_Wall_Cmd_Input::check_input() const {
    if (!mp_Story || !mp_Building || !CRecord::find_live(mp_Story->get_serial())) return kNoStory;
    if (!usable(mo_Start_GCS) || !usable(mo_End_GCS)) return "NG: 座標無效或超出範圍";
    if (vec(mo_Start_GCS).distance(vec(mo_End_GCS)) < kTolEnds) return kTooShort;
    for (double d : mo_Dimension)
        if (!std::isfinite(d) || d <= 0.0 || d > kFar) return kSize;
    CString why = refuse_name_text(mo_Name_Txt);
    if (!why.IsEmpty()) return why;
    if (mb_ExcludeConflict && repeats_a_wall(vec(mo_Start_GCS), vec(mo_End_GCS))) return kRepeated;
    return {};
}

long CCmd3_Wall_Cmd_Input::CBS() {
    CString why = check_input();
    CString name;
    long next_serial = mo_Name_Nth;
    // The name search needs a bound story, so it runs after check_input has found nothing to
    // refuse.
    if (why.IsEmpty() && !next_wall_name(*mp_Story, mo_Name_Txt, mo_Name_Nth, name, next_serial))
        why = "NG: 序號已達上限";
    if (!why.IsEmpty()) return refuse(why);

    const MKT_Vector3d start = vec(mo_Start_GCS);
    const MKT_Vector3d end = vec(mo_End_GCS);
    const double thickness = mo_Dimension[0];
    const double height = mo_Dimension[1];

    // The building's shell section of this thickness, else a new one.
    CKT_Shell_Section* section = nullptr;
    CString section_name;
    section_name.Format("W%g", thickness);
    CRecords<CKT_Shell_Section*>& sections = mp_Building->get_Shell_Sections();
    // The name alone does not settle the thickness, because %g keeps six digits: 50 and 50.00001
    // both give W50. Each section found is compared exactly, then W50-1, W50-2 and so on are
    // tried. If none matches, the loop leaves section_name at a free name.
    for (long k = 1; CKT_Shell_Section* s = sections.search_name(section_name); ++k) {
        if (s->get_Thickness() == thickness) {
            section = s;
            break;
        }
        section_name.Format("W%g-%ld", thickness, k);
    }
    std::unique_ptr<CKT_Shell_Section> made;
    if (!section) {
        made = std::make_unique<CKT_Shell_Section>(thickness);
        made->set_name(section_name);
    }

    auto wall = std::make_unique<CKT_Wall>();
    wall->set_name(name);
    if (made) {
        // The pointer is released once the building has accepted the section; on a refusal made
        // still owns it and frees it on return.
        if (!sections.add_record(made.get())) return refuse("NG: 斷面 " + section_name);
        section = made.release();
    }
    wall->set_Shell_Section(section);
    if (!mp_Story->add_record(wall.get())) return refuse("NG: 牆 " + name);
    CKT_Wall* placed = wall.release();
    // The serial moves on after the story has taken the wall, so a refused wall uses up no number.
    mo_Name_Nth = next_serial;
    dlg_updateControl_Item(&mo_Name_Nth);

    const MKT_Vector3d up(0.0, 0.0, height);
    // The two ends of the centre line come first, since repeats_a_wall compares joints 0 and 1.
    // The other two lie above them by the height along global z.
    const std::vector<MKT_Vector3d> corners = {start, end, end + up, start + up};
    const std::vector<CString> names(4, CString("NJ"));
    placed->setup_joints(names, corners);
    placed->update();
    complete_details_joints(*mp_Building);
    if (CRecord* father = placed->get_father()) father->node_draw_name(nullptr);
    // The next click starts a new line, but the ends keep their values. Saving again unchanged is
    // refused as a repeat while mb_ExcludeConflict is set.
    mo_Clicked.clear();
    mb_Placed = true;
    set_model_changed(1);
    redraw_all_views(1);
    return 1;
}
