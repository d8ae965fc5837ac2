#include "CKT_Member_Line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <numbers>

#include "CArchive.h"
#include "CKT_Brep.h"
#include "CKT_Model.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_SolidModel_Extrude.h"
#include "MKT_ReferencePlane.h"
#include "CAttribute.h"
#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Column.h"
#include "CKT_Column_RC.h"
#include "CKT_Curve.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Group.h"
#include "CKT_Joint.h"
#include "CKT_Material.h"
#include "CKT_Polyline.h"
#include "CKT_SectionRebar_Column.h"
#include "CKT_Structure_DisplayOption.h"
#include "CMemRebar_Column.h"
#include "CPtrList.h"
#include "CRBD_Manager.h"
#include "CVORN_Error.h"
#include "CVORN_MenuCtl.h"
#include "CVORN_MenuItem.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "archive_vectors.h"
#include "display_sink.h"
#include "model_of.h"

IMPLEMENT_SERIAL(CKT_Member_Line, CKT_Member, 0)

int CKT_Member_Line::mbC2CLength = 1;
double CKT_Member_Line::md_Tol_Loc = 0.6;

namespace {

// Tree node type of line members: collapsed, holding children.
constexpr long kTreeNodeType = 16385;

// Bits of the end-release set.
constexpr long kRelease_T_I = 1 << 0;
constexpr long kRelease_T_J = 1 << 1;
constexpr long kRelease_M2_I = 1 << 2;
constexpr long kRelease_M2_J = 1 << 3;
constexpr long kRelease_M3_I = 1 << 4;
constexpr long kRelease_M3_J = 1 << 5;

// Draws with the record's attribute replaced by one of that colour and line
// width, and puts the record's own attribute back afterwards.
template <class Draw>
void draw_with_attribute(CRecord& owner, float red, float green, float blue, BYTE width, Draw draw) {
    display_sink* sink = get_display_sink();
    if (!sink) return;
    CAttribute* own = owner.get_attribute();
    CAttribute* temporary = own ? own->duplicate() : new CAttribute();
    temporary->set_color(red, green, blue);
    temporary->set_mmLineWidth(width);
    CAttribute* saved = owner.swap_attribute(temporary);
    try {
        draw(*sink);
    } catch (...) {
        delete owner.swap_attribute(saved);
        throw;
    }
    delete owner.swap_attribute(saved);
}

MKT_Vector3d joint_point(const CKT_Joint* joint) { return joint ? joint->get_point() : MKT_Vector3d(); }

}  // namespace

CKT_Member_Line::CKT_Member_Line() { set_TreeNodeType(kTreeNodeType); }

CKT_Member_Line::~CKT_Member_Line() {
    delete_children();
    if (mp_Joint_I) mp_Joint_I->record_notify1(1, this);
    if (mp_Joint_J) mp_Joint_J->record_notify1(1, this);
    ColumnBrace_del_rebar();
}

CKT_Member_Line& CKT_Member_Line::operator=(const CKT_Member_Line& other) {
    if (this == &other) return *this;
    CKT_Member::operator=(other);
    ml_Design_Method = other.ml_Design_Method;
    std::copy(std::begin(other.mu_Rebar_Status), std::end(other.mu_Rebar_Status), mu_Rebar_Status);
    mu_Mark_Drawing = other.mu_Mark_Drawing;
    mu_Plastic_Hinge_I = other.mu_Plastic_Hinge_I;
    mu_Plastic_Hinge_J = other.mu_Plastic_Hinge_J;
    mu_Ductile_NG_I = other.mu_Ductile_NG_I;
    mu_Ductile_NG_J = other.mu_Ductile_NG_J;
    mu_FrameDirection = other.mu_FrameDirection;
    mo_Locs = other.mo_Locs;
    mo_Forces = other.mo_Forces;
    ml_Releases = other.ml_Releases;
    md_Rotate = other.md_Rotate;
    mp_Frame_Section = other.mp_Frame_Section;
    mp_Joint_I = other.mp_Joint_I;
    mo_Offset_I = other.mo_Offset_I;
    mp_Joint_J = other.mp_Joint_J;
    mo_Offset_J = other.mo_Offset_J;
    mo_Middle_Joints = other.mo_Middle_Joints;
    mp_Group = other.mp_Group;
    mb_GroupReverse = other.mb_GroupReverse;
    std::copy(&other.mu_Zone_Counts[0][0], &other.mu_Zone_Counts[0][0] + 6, &mu_Zone_Counts[0][0]);
    md_C2C_Length = other.md_C2C_Length;
    md_Net_Length = other.md_Net_Length;
    mp_MemberRebar = other.mp_MemberRebar;
    mo_Status = other.mo_Status;
    ml_Design_Result = other.ml_Design_Result;
    mo_SectionRebar_A = other.mo_SectionRebar_A;
    mo_SectionRebar_B = other.mo_SectionRebar_B;
    mo_SectionRebar_C = other.mo_SectionRebar_C;
    mp_DrawColumns = other.mp_DrawColumns;
    return *this;
}

void CKT_Member_Line::copy_design_state(const CKT_Member_Line& other) {
    if (this == &other) return;
    ml_Design_Method = other.ml_Design_Method;
    std::copy(std::begin(other.mu_Rebar_Status), std::end(other.mu_Rebar_Status), mu_Rebar_Status);
    mu_Plastic_Hinge_I = other.mu_Plastic_Hinge_I;
    mu_Plastic_Hinge_J = other.mu_Plastic_Hinge_J;
    mu_Ductile_NG_I = other.mu_Ductile_NG_I;
    mu_Ductile_NG_J = other.mu_Ductile_NG_J;
    std::copy(&other.mu_Zone_Counts[0][0], &other.mu_Zone_Counts[0][0] + 6, &mu_Zone_Counts[0][0]);
    mo_Status = other.mo_Status;
    ml_Design_Result = other.ml_Design_Result;
    mo_SectionRebar_A = other.mo_SectionRebar_A;
    mo_SectionRebar_B = other.mo_SectionRebar_B;
    mo_SectionRebar_C = other.mo_SectionRebar_C;
    if (mp_MemberRebar && other.mp_MemberRebar) {
        mp_MemberRebar->copy_rebar(*other.mp_MemberRebar);
        if (!mp_MemberRebar->get_children().empty() || !other.mp_MemberRebar->get_children().empty())
            mp_MemberRebar->copy_sets(*other.mp_MemberRebar);
    }
    // The column rebar record in place when it is of the kept one's class
    // (what holds it keeps holding it), else a copy of the kept one.
    CMemRebar_Column* kept = other.mp_Rebar_Column;
    if (!kept)
        set_rebar_column(nullptr);
    else if (mp_Rebar_Column && mp_Rebar_Column->GetRuntimeClass() == kept->GetRuntimeClass())
        mp_Rebar_Column->copy(kept);
    else
        set_rebar_column(static_cast<CMemRebar_Column*>(kept->duplicate()));
    mp_DrawColumns = other.mp_DrawColumns;
}

// ---- ends and geometry -----------------------------------------------------------

void CKT_Member_Line::get_ends_IJ(CKT_Joint*& i, CKT_Joint*& j) const {
    i = mp_Joint_I;
    j = mp_Joint_J;
}

void CKT_Member_Line::get_ends_IJ(MKT_Vector3d& pi, MKT_Vector3d& pj) const {
    pi = joint_point(mp_Joint_I) + mo_Offset_I;
    pj = joint_point(mp_Joint_J) + mo_Offset_J;
}

MKT_Vector3d CKT_Member_Line::get_end_IJ(long which) const {
    return which == 0 ? joint_point(mp_Joint_I) + mo_Offset_I : joint_point(mp_Joint_J) + mo_Offset_J;
}

void CKT_Member_Line::get_ends_IJ_translate(MKT_Vector3d& oi, MKT_Vector3d& oj) const {
    oi = mo_Offset_I;
    oj = mo_Offset_J;
}

void CKT_Member_Line::get_translate_rotate(MKT_Vector3d& oi, MKT_Vector3d& oj, double& degrees) const {
    get_ends_IJ_translate(oi, oj);
    degrees = md_Rotate;
}

void CKT_Member_Line::cal_axis_IJ(MKT_Vector3d& out) const {
    out = joint_point(mp_Joint_J) - joint_point(mp_Joint_I);
    out.unitize();
}

double CKT_Member_Line::cal_angle(CKT_Member_Line* other) const {
    const MKT_Vector3d a = joint_point(mp_Joint_J) - joint_point(mp_Joint_I);
    const MKT_Vector3d b = joint_point(other->mp_Joint_J) - joint_point(other->mp_Joint_I);
    return a.angle_between(b);
}

int CKT_Member_Line::add_middle_joint(CKT_Joint* joint) {
    if (std::find(mo_Middle_Joints.begin(), mo_Middle_Joints.end(), joint) != mo_Middle_Joints.end()) return 0;
    mo_Middle_Joints.push_back(joint);
    return 1;
}

double CKT_Member_Line::inq_length() { return mbC2CLength ? md_C2C_Length : inq_net_length(); }

long CKT_Member_Line::update() {
    MKT_Vector3d pi, pj;
    get_ends_IJ(pi, pj);
    md_C2C_Length = pi.distance(pj);
    return 1;
}

int CKT_Member_Line::is_on_frame(CKT_Frame* frame) {
    if (!frame) return 0;
    MKT_Vector3d pi, pj;
    get_ends_IJ(pi, pj);
    return frame->pt_on_plane(pi) && frame->pt_on_plane(pj) ? 1 : 0;
}

CKT_Frame* CKT_Member_Line::is_on_frame(std::vector<CKT_Frame*>& frames) {
    std::vector<CKT_Frame*> own;
    get_frames(own);
    for (CKT_Frame* f : own)
        if (std::find(frames.begin(), frames.end(), f) != frames.end()) return f;
    return nullptr;
}

int CKT_Member_Line::is_reverse(MKT_Vector3d& dir) const {
    MKT_Vector3d pi, pj;
    get_ends_IJ(pi, pj);
    return (pj - pi).dot(dir) < -0.01 ? 1 : 0;
}

long CKT_Member_Line::get_floor_id() const {
    CKT_Floor* floor = get_floor_ancestor();
    return floor ? floor->get_fieldid() : -1;
}

CKT_Material* CKT_Member_Line::get_material() const {
    return mp_Frame_Section ? mp_Frame_Section->get_pMaterial() : nullptr;
}

void CKT_Member_Line::get_release_T(int& i, int& j) const {
    i = (ml_Releases & kRelease_T_I) != 0;
    j = (ml_Releases & kRelease_T_J) != 0;
}

void CKT_Member_Line::get_release_M2(int& i, int& j) const {
    i = (ml_Releases & kRelease_M2_I) != 0;
    j = (ml_Releases & kRelease_M2_J) != 0;
}

void CKT_Member_Line::get_release_M3(int& i, int& j) const {
    i = (ml_Releases & kRelease_M3_I) != 0;
    j = (ml_Releases & kRelease_M3_J) != 0;
}

void CKT_Member_Line::set_release_T(int i, int j) {
    ml_Releases = i ? (ml_Releases | kRelease_T_I) : (ml_Releases & ~kRelease_T_I);
    ml_Releases = j ? (ml_Releases | kRelease_T_J) : (ml_Releases & ~kRelease_T_J);
}

void CKT_Member_Line::set_release_M2(int i, int j) {
    ml_Releases = i ? (ml_Releases | kRelease_M2_I) : (ml_Releases & ~kRelease_M2_I);
    ml_Releases = j ? (ml_Releases | kRelease_M2_J) : (ml_Releases & ~kRelease_M2_J);
}

void CKT_Member_Line::set_release_M3(int i, int j) {
    ml_Releases = i ? (ml_Releases | kRelease_M3_I) : (ml_Releases & ~kRelease_M3_I);
    ml_Releases = j ? (ml_Releases | kRelease_M3_J) : (ml_Releases & ~kRelease_M3_J);
}

int CKT_Member_Line::set_Mark_Drawing(int mark) {
    const int previous = mu_Mark_Drawing;
    mu_Mark_Drawing = static_cast<unsigned char>(mark);
    return previous;
}

void CKT_Member_Line::clear_Rebar_Status() { std::fill(std::begin(mu_Rebar_Status), std::end(mu_Rebar_Status), 0); }

void CKT_Member_Line::set_curve1(CKT_Curve* c) {
    if (mp_Curve) {
        CKT_Curve* old = mp_Curve;
        mp_Curve = nullptr;
        del_child(old);
    }
    if (!c) return;
    c->set_name("mline");
    c->set_mmKnotDisplayable(0);
    c->set_father(this);
    c->set_Visible_Check_by_Father(1);
    c->Menuitem_set_child_shift(1);
    push_field2(c);
    mp_Curve = c;
}

void CKT_Member_Line::ColumnBrace_del_rebar() {
    delete mp_Rebar_Column;
    mp_Rebar_Column = nullptr;
}

void CKT_Member_Line::get_End_Side(MKT_Vector3d& e1, MKT_Vector3d& e2) {
    check_RC_column_or_brace();
    if (dynamic_cast<CKT_Frame_Section_Rectangle*>(mp_Frame_Section)) {
        const double t = md_Rotate * std::numbers::pi / 180.0;
        e1.set(std::cos(t), std::sin(t), 0.0);
        e2.set(-std::sin(t), std::cos(t), 0.0);
        return;
    }
    if (!dynamic_cast<CKT_Frame_Section_Circle*>(mp_Frame_Section)) {
        CString text;
        text.Format("NG: frame section, %s", "CKT_Member_Line::get_End_Side");
        CVORN_Diagnostics::sink().report(text, CVORN_Diagnostics::kError);
    }
    e1.set(1.0, 0.0, 0.0);
    e2.set(0.0, 1.0, 0.0);
}

int CKT_Member_Line::check_RC_column_or_brace() {
    if (IsKindOf(RUNTIME_CLASS(CKT_Column_RC)) || IsKindOf(RUNTIME_CLASS(CKT_Brace))) return 1;
    CString text;
    text.Format("type denied: %s", GetRuntimeClass()->m_lpszClassName);
    CVORN_Diagnostics::sink().report(text, CVORN_Diagnostics::kError);
    return 0;
}

// ---- names and texts ------------------------------------------------------------------

CString CKT_Member_Line::get_story_name() const {
    CKT_Floor* floor = get_floor_ancestor();
    return floor ? floor->get_name() : CString();
}

CString CKT_Member_Line::who_am_I() {
    CString text;
    text.Format("%s: %s %s", get_type_name().GetString(), get_story_name().GetString(), get_name().GetString());
    return text;
}

CString CKT_Member_Line::who_am_I(const char* sep) {
    if (!sep || !*sep) sep = "-";
    CString text;
    text.Format("%s%s%s%s%s", get_type_name().GetString(), sep, get_story_name().GetString(), sep,
                get_name().GetString());
    return text;
}

CString CKT_Member_Line::get_type_name() { return CString("?"); }

CString CKT_Member_Line::get_Group_Name() { return mp_Group ? mp_Group->get_name() : CString(); }

CString CKT_Member_Line::get_Group_Name(const char* sep) {
    // Without a group the name stands alone, with no separator before it.
    CString text = get_Group_Name();
    if (text.IsEmpty()) return get_name();
    text.AppendFormat("%s%s", sep ? sep : "", get_name().GetString());
    return text;
}

CString CKT_Member_Line::get_GroupName_or_name() {
    if (mp_Group) return mp_Group->get_name();
    CString text;
    text.Format("<%s>", get_name().GetString());
    return text;
}

CString CKT_Member_Line::get_info(const std::vector<CKT_Member_Line_InfoItem>& items, int trim) {
    CString out;
    for (const CKT_Member_Line_InfoItem& item : items) {
        const char* format = item.format ? item.format : "%s";
        CString value;
        switch (item.code) {
            case 0: {
                auto* building = model_of(this);
                value = building ? building->get_name() : CString();
                break;
            }
            case 1: value = get_story_name(); break;
            case 2: value = get_type_name(); break;
            case 3: value = get_name(); break;
            case 4: value = mp_Group ? mp_Group->get_name() : CString("?"); break;
            case 5: break;
            default: continue;
        }
        if (item.code != 5) {
            out.AppendFormat(format, value.GetString());
            continue;
        }
        if (!out.IsEmpty()) out += ",";
        if (!mp_Frame_Section) continue;
        auto* building = model_of(this);
        const long program =
            building && building->get_database_channel() ? building->get_database_channel()->ml_Program : 0;
        out += mp_Frame_Section->get_name_shape(program);
        std::vector<double> sizes;
        if (auto* rect = dynamic_cast<CKT_Frame_Section_Rectangle*>(mp_Frame_Section)) {
            // Each kind shows its own b before h.
            if (IsKindOf(RUNTIME_CLASS(CKT_Beam)))
                sizes = {rect->get_Width(), rect->get_Depth()};
            else
                sizes = {rect->get_Depth(), rect->get_Width()};
        } else if (auto* circle = dynamic_cast<CKT_Frame_Section_Circle*>(mp_Frame_Section)) {
            sizes = {circle->get_diameter()};
        }
        for (size_t k = 0; k < sizes.size(); ++k) {
            if (k > 0) out += "x";
            CString number;
            number.Format(format, sizes[k]);
            // Trimming drops the zeros of the decimals only ("50.00" gives
            // "50."): whole numbers and the text before keep theirs.
            if (trim && number.Find('.') >= 0) number.TrimRight('0');
            out += number;
        }
    }
    return out;
}

void CKT_Member_Line::output_to_logfile(FILE* file) {
    if (!file) return;
    CString line;
    line.Format("%s_%s is NG: %s\n", get_story_name().GetString(), get_name().GetString(), mo_Status.GetString());
    std::fputs(line.GetString(), file);
}

// ---- tree, menu, notifications ------------------------------------------------------

long CKT_Member_Line::Menuitem_append(CRBD_Manager*, std::vector<CVORN_MenuItem>& items) {
    CVORN_MenuItem point("新增點位:沿線定點", "create.point.along.cuve");
    point.mp_Record = mp_Curve;
    items.push_back(point);
    const long mode = CVORN_MenuCtl::get();
    if (mode == 1 || mode == 2) {
        for (const char* command : {"goJoint.I", "goJoint.J"}) {
            CVORN_MenuItem item(command, command);
            item.mp_Record = this;
            items.push_back(item);
        }
    }
    return 0;
}

int CKT_Member_Line::Menuitem_runs_itself(const CString& command) {
    // "goFrame": beams and columns show their frame lines themselves.
    if (command.CompareNoCase("goJoint.I") == 0 || command.CompareNoCase("goJoint.J") == 0 ||
        command.CompareNoCase("goFrame") == 0)
        return 1;
    return CRecord::Menuitem_runs_itself(command);
}

long CKT_Member_Line::Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) {
    const CString& command = item.mo_Command;
    if (command.CompareNoCase("goJoint.I") == 0 || command.CompareNoCase("goJoint.J") == 0) {
        CKT_Joint* joint = command.CompareNoCase("goJoint.I") == 0 ? mp_Joint_I : mp_Joint_J;
        if (joint) joint->TreeNode_set_FirstVisible();
        return 1;
    }
    return CRecord::Menuitem_execute(item, selected);
}

long CKT_Member_Line::record_notify(const char* what, void* p, void* q, CVORN_MenuItem*) {
    const CString text(what ? what : "");
    if (text.CompareNoCase("System_PreDestory") == 0) {
        if (mp_Group) {
            CKT_Group* group = mp_Group;
            group->record_notify("ReleasePtr", this);
            group->update();
        }
        if (mp_Joint_I) mp_Joint_I->record_notify("ReleasePtr", this);
        if (mp_Joint_J) mp_Joint_J->record_notify("ReleasePtr", this);
        for (CKT_Joint* joint : std::vector<CKT_Joint*>(mo_Middle_Joints))
            if (joint) joint->record_notify("ReleasePtr", this);
        return 1;
    }
    if (text.CompareNoCase("Search_Frame_Section") == 0) {
        if (!p || p != mp_Frame_Section || !q) return 0;
        static_cast<CPtrList*>(q)->AddTail(p);
        return 1;
    }
    if (text.CompareNoCase("ReleasePtr") == 0) {
        if (!p || p != mp_Group) return 0;
        mp_Group = nullptr;
        return 1;
    }
    return 0;
}

long CKT_Member_Line::release_links(const gone_records& gone) {
    long dropped = CKT_Member::release_links(gone);
    auto drop = [&](auto*& link) {
        if (!is_gone(gone, link)) return;
        link = nullptr;
        ++dropped;
    };
    drop(mp_Group);
    drop(mp_Joint_I);
    drop(mp_Joint_J);
    drop(mp_Frame_Section);
    drop(mp_DrawColumns);
    const size_t middle = mo_Middle_Joints.size();
    std::erase_if(mo_Middle_Joints, [&gone](const CKT_Joint* joint) { return is_gone(gone, joint); });
    dropped += static_cast<long>(middle - mo_Middle_Joints.size());
    std::vector<CKT_Joint*>& joints = get_joints();
    const size_t count = joints.size();
    std::erase_if(joints, [&gone](const CKT_Joint* joint) { return is_gone(gone, joint); });
    dropped += static_cast<long>(count - joints.size());
    return dropped;
}

long CKT_Member_Line::record_notify1(long code, CRecord* r) {
    if (code != 1 || !r) return 0;
    auto it = std::find(mo_Middle_Joints.begin(), mo_Middle_Joints.end(), r);
    if (it != mo_Middle_Joints.end()) mo_Middle_Joints.erase(it);
    // An end joint that goes must not be told again when the member goes.
    if (r == mp_Joint_I) mp_Joint_I = nullptr;
    if (r == mp_Joint_J) mp_Joint_J = nullptr;
    return 0;
}

void CKT_Member_Line::copy(CRecord* other) {
    if (!other || other == this) return;
    CKT_Member::copy(other);
    auto* line = dynamic_cast<CKT_Member_Line*>(other);
    if (!line) return;
    ml_Releases = line->ml_Releases;
    mp_Frame_Section = line->mp_Frame_Section;
    md_Rotate = line->md_Rotate;
    mp_Joint_I = line->mp_Joint_I;
    mo_Offset_I = line->mo_Offset_I;
    mp_Joint_J = line->mp_Joint_J;
    mo_Offset_J = line->mo_Offset_J;
    mu_Mark_Drawing = line->mu_Mark_Drawing;
    mo_Middle_Joints = line->mo_Middle_Joints;
}

// ---- display -------------------------------------------------------------------------

void CKT_Member_Line::disp_ele() {
    CKT_Structure_DisplayOption* options = CKT_Structure_DisplayOption::get();
    if (!options || !options->UShear_Plastic_Hinge.on || !mp_Curve) return;
    std::vector<MKT_Vector3d> points;
    const MKT_RangeU interval = mp_Curve->get_interval();
    for (int end = 0; end < 2; ++end) {
        if (!(end == 0 ? mu_Plastic_Hinge_I : mu_Plastic_Hinge_J)) continue;
        const double fraction = end == 0 ? 0.1 : 0.9;
        MKT_Vector3d p;
        if (mp_Curve->inq_point(interval.evaluate(fraction), p)) points.push_back(p);
    }
    if (points.empty()) return;
    draw_with_attribute(*this, 1.0f, 1.0f, 0.0f, 1, [&](display_sink& sink) { sink.draw_points(*this, points, 8, 0); });
}

void CKT_Member_Line::disp_mark_IJ(double x, int at_i, int at_j) {
    MKT_Vector3d pi, pj;
    get_ends_IJ(pi, pj);
    draw_with_attribute(*this, 1.0f, 0.0f, 0.0f, 5, [&](display_sink& sink) {
        if (at_i) {
            MKT_Vector3d a = pi;
            a.z += 20.0;
            sink.draw_polyline(*this, {a, pj * x + pi * (1.0 - x)});
        }
        if (at_j) {
            MKT_Vector3d b = pj;
            b.z -= 20.0;
            sink.draw_polyline(*this, {pi * x + pj * (1.0 - x), b});
        }
    });
}

void CKT_Member_Line::disp_marks() {
    if (!mp_Joint_I || !mp_Joint_J) return;
    MKT_Vector3d pi, pj;
    get_ends_IJ(pi, pj);
    MKT_Vector3d a = pj - pi;
    a.unitize();
    const BYTE bits = get_mmDisplay();
    draw_with_attribute(*this, 0.0f, 1.0f, 0.0f, 4, [&](display_sink& sink) {
        if (bits & 4) {
            const MKT_Vector3d p = pi * 0.9 + pj * 0.1;
            sink.draw_polyline(*this, {p, p + a * 60.0});
        }
        if (bits & 8) {
            const MKT_Vector3d p = pi * 0.1 + pj * 0.9;
            sink.draw_polyline(*this, {p - a * 60.0, p});
        }
        if (bits & 16) {
            const MKT_Vector3d m = (pi + pj) * 0.5;
            sink.draw_polyline(*this, {m - a * 60.0, m + a * 60.0});
        }
    });
}

// ---- virtual operations with the line member's own bodies ---------------------------------

void CKT_Member_Line::set_plot(CKT_DrawColumns* drawing) { mp_DrawColumns = drawing; }

CKT_DrawColumns* CKT_Member_Line::get_plot() { return search_DrawColumns(); }

// The member's column drawing: the one linked to it, else the one of the
// building's column drawings that names it (the column controller's lookup,
// through the drawing part). Every user of a column's drawing asks here.
CKT_DrawColumns* CKT_Member_Line::search_DrawColumns() {
    if (mp_DrawColumns) return mp_DrawColumns;
    return CKT_Drawing_Part::get().find_DrawColumns(*this);
}

void CKT_Member_Line::disp_rebar(const std::function<void(void*)>&) {}

void CKT_Member_Line::disp_reduce_End_Moment_Factor(void (*)(void*)) {}

ENUM_MEMBER CKT_Member_Line::get_type() { return MEMBER_COLUMN; }

void CKT_Member_Line::create_curves_2D() {}

double CKT_Member_Line::cal_volume(CVORN_Ctl_Material_Volume&, CString&) { return 0.0; }

void CKT_Member_Line::set_rotate_degree(double degrees) { md_Rotate = degrees; }

void CKT_Member_Line::create_member_spine_curve() {
    if (!mp_Joint_I || !mp_Joint_J) return;
    MKT_Vector3d pi, pj;
    get_ends_IJ(pi, pj);
    auto* line = new CKT_Polyline();
    line->init_line(pi, pj);
    line->set_mmKnotDisplayable(0);
    set_curve1(line);
}

CKT_Brep* CKT_Member_Line::create_model(double u0, double u1) {
    if (!mp_Frame_Section || !mp_Joint_I || !mp_Joint_J) return nullptr;
    MKT_ReferencePlane plane;
    cal_xoy(u0, plane);
    MKT_Vector3d pi, pj;
    get_ends_IJ(pi, pj);
    CVORN_SolidModel_Extrude solid;
    if (!make_section_solid(plane, pi.distance(pj) * (u1 - u0), solid)) return nullptr;
    return CKT_Brep::from_extrusion(solid);
}

void CKT_Member_Line::SolidModel_set(CVORN_SolidModel* m) {
    CKT_Curve* curve = mp_Curve;
    if (curve) pop_field(curve);
    CKT_Member::SolidModel_set(m);
    if (curve) push_field2(curve);
}

int CKT_Member_Line::make_section_solid(const MKT_ReferencePlane& plane, double length,
                                        CVORN_SolidModel_Extrude& solid) const {
    std::vector<MKT_Vector3d> outline;
    if (!mp_Frame_Section || !mp_Frame_Section->get_outline_points(outline)) return 0;
    return solid.set(plane, outline, length) && solid.init_model() ? 1 : 0;
}

void CKT_Member_Line::cal_xoy(double, MKT_ReferencePlane&) {}

void CKT_Member_Line::get_group_members(std::vector<CKT_Member_Line*>&) {}

void CKT_Member_Line::set_group(CKT_Group*, int) {}

int CKT_Member_Line::cal_middle_loc_BE() { return 1; }

int CKT_Member_Line::output_forces(CString&, int, int, int, long) { return 0; }

int CKT_Member_Line::inq_rebars_ready(long) { return 0; }

int CKT_Member_Line::read_rebars_ETABS6() { return 0; }

int CKT_Member_Line::read_rebars_QUBEX() { return 0; }

int CKT_Member_Line::read_rebars_ETABS7() { return 0; }

int CKT_Member_Line::read_rebars_ETABS8() { return 0; }

int CKT_Member_Line::read_rebars_ETABS9() { return 0; }

int CKT_Member_Line::read_rebars_ETABS2013() { return 0; }

int CKT_Member_Line::Read_Etabs6_Forces(long, long&, CString&) { return 0; }

int CKT_Member_Line::Read_QUBEX_Forces(long, long&, CString&) { return 0; }

int CKT_Member_Line::Read_Etabs8_Forces(long, long&, CString&) { return 0; }

int CKT_Member_Line::update_frame(std::vector<CKT_Frame*>&) { return 1; }

CString CKT_Member_Line::get_dimension() { return mp_Frame_Section ? mp_Frame_Section->get_dimension() : CString(); }

double CKT_Member_Line::inq_net_length() { return md_Net_Length; }

int CKT_Member_Line::is_short() { return 0; }

int CKT_Member_Line::cal_FrameDirection() {
    mu_FrameDirection = 1;
    return 1;
}

ENUM_SOURCE CKT_Member_Line::inq_source() { return SOURCE_SINGLE; }

int CKT_Member_Line::design_by_analyzing_program(CKT_Material&, CKT_Parameter_RC_Column&, double, CString&) {
    return 0;
}

int CKT_Member_Line::design(long, CString&) { return 0; }

long CKT_Member_Line::inq_DrawSection_End_Axis() { return 0; }

void CKT_Member_Line::UShear_output(CKT_Frame*, MKT_Vector3d&, MKT_Vector3d&, CVORN_Ctl_UShear&) {}

void CKT_Member_Line::UShear_output2(CKT_Frame*, CVORN_Ctl_UShear&, double*) {}

void CKT_Member_Line::UShear_read_forces(CKT_Frame*, MKT_Vector3d&, MKT_Vector3d&, double, CVORN_Ctl_UShear&) {}

void CKT_Member_Line::Ductile_read_forces(CKT_Frame*, double, CVORN_Ctl_Ductile&) {}

void CKT_Member_Line::Ductile_calculate(CKT_Frame*, MKT_Vector3d&, MKT_Vector3d&, CVORN_Ctl_Ductile&) {}

void CKT_Member_Line::Check_BCShear_calculate(CKT_Frame*, CVORN_Ctl_Check_BCShear&) {}

void CKT_Member_Line::PM_Surface_create(CVORN_Capacity_Table*&) {}

int CKT_Member_Line::is_similar(CKT_Member_Line* other, int x, int y, int z, double tol) {
    if (!other) return 0;
    const MKT_Vector3d a = get_end_IJ(0);
    const MKT_Vector3d b = other->get_end_IJ(0);
    if (x && std::fabs(a.x - b.x) > tol) return 0;
    if (y && std::fabs(a.y - b.y) > tol) return 0;
    if (z && std::fabs(a.z - b.z) > tol) return 0;
    return 1;
}

int CKT_Member_Line::Ductile_calculate_forces(std::vector<CVORN_Force>&, CString*) { return 0; }

int CKT_Member_Line::design_by_forces(CKT_Material&, CKT_Parameter_RC_Column&, double, std::vector<CVORN_Force>&,
                                      std::vector<double>&, std::vector<double>&, CVORN_Capacity_Table*&, CString&,
                                      const Column_Design_Run&) {
    return 0;
}

// ---- binary model file ------------------------------------------------------------------

void CKT_Member_Line::Serialize(CArchive& ar) {
    CKT_Member::Serialize(ar);
    CVORN_XAR& xar = CVORN_XAR::of(ar);
    if (ar.IsStoring()) {
        ar << md_C2C_Length << md_Net_Length;
        ar.WriteObject(mp_Curve);
        ar << static_cast<int32_t>(ml_Design_Method);
        const BYTE bytes[10] = {mu_Rebar_Status[0], mu_Rebar_Status[1], mu_Rebar_Status[2], mu_Rebar_Status[3],
                                mu_Mark_Drawing,    mu_Plastic_Hinge_I, mu_Plastic_Hinge_J, mu_Ductile_NG_I,
                                mu_Ductile_NG_J,    mu_FrameDirection};
        ar.Write(bytes, sizeof bytes);
        ar << static_cast<int32_t>(ml_Releases) << md_Rotate << static_cast<int32_t>(mb_GroupReverse) << mo_Status;
        xar.write_ptr(ar, mp_Frame_Section);
        xar.write_ptr(ar, mp_Joint_I);
        mo_Offset_I.Serialize(ar);
        xar.write_ptr(ar, mp_Joint_J);
        mo_Offset_J.Serialize(ar);
        Serialize_pointer_vector(ar, mo_Middle_Joints);
        Serialize_double_vector(ar, mo_Locs);
        Serialize_object_vector(ar, mo_Forces, 72);
        xar.write_ptr(ar, mp_Frame_Section);
        xar.write_ptr(ar, mp_Joint_I);
        xar.write_ptr(ar, mp_Joint_J);
        xar.write_ptr(ar, mp_Group);
        ar.Write(&mu_Zone_Counts[0][0], 6);
        return;
    }
    ar >> md_C2C_Length >> md_Net_Length;
    CKT_Curve* curve = nullptr;
    ar >> curve;
    set_curve1(curve);
    int32_t method = 0, releases = 0, reversed = 0;
    ar >> method;
    ml_Design_Method = method;
    BYTE bytes[10] = {};
    ar.Read(bytes, sizeof bytes);
    std::copy(bytes, bytes + 4, mu_Rebar_Status);
    mu_Mark_Drawing = bytes[4];
    mu_Plastic_Hinge_I = bytes[5];
    mu_Plastic_Hinge_J = bytes[6];
    mu_Ductile_NG_I = bytes[7];
    mu_Ductile_NG_J = bytes[8];
    mu_FrameDirection = bytes[9];
    ar >> releases >> md_Rotate >> reversed >> mo_Status;
    ml_Releases = releases;
    mb_GroupReverse = reversed;
    mp_Frame_Section = nullptr;
    mp_Joint_I = mp_Joint_J = nullptr;
    mp_Group = nullptr;
    // The first ids of section and joints are read past: the second set
    // below is the one the member keeps.
    xar.read_ptr(ar);
    xar.read_ptr(ar);
    mo_Offset_I.Serialize(ar);
    xar.read_ptr(ar);
    mo_Offset_J.Serialize(ar);
    Serialize_pointer_vector(ar, mo_Middle_Joints);
    Serialize_double_vector(ar, mo_Locs);
    Serialize_object_vector(ar, mo_Forces, 72);
    xar.get_pointer(xar.read_ptr(ar), mp_Frame_Section);
    xar.get_pointer(xar.read_ptr(ar), mp_Joint_I);
    xar.get_pointer(xar.read_ptr(ar), mp_Joint_J);
    xar.get_pointer(xar.read_ptr(ar), mp_Group);
    ar.Read(&mu_Zone_Counts[0][0], 6);
}
