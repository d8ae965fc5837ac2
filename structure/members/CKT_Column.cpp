#include "CKT_Column.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>
#include <string_view>

#include "CArchive.h"
#include "CKT_Model.h"
#include "archive_vectors.h"
#include "CKT_Beam.h"
#include "CKT_Circle.h"
#include "CKT_Column_RC.h"
#include "CKT_Column_ST.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Ellipse.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Group_Column.h"
#include "CKT_Joint.h"
#include "CKT_JointCtl.h"
#include "CKT_Structure_DisplayOption.h"
#include "CVORN_Error.h"
#include "CVORN_SolidModel.h"
#include "MKT_ReferencePlane.h"
#include "member_display_name.h"
#include "model_of.h"
#include "story_group.h"
#include "string_helpers.h"

IMPLEMENT_SERIAL(CKT_Column, CKT_Member_Line, 0)

long CKT_Column::ml_DisplayName_Format_ID = 0;
CString CKT_Column::mo_DisplayName_Format_Floor = "%floor%,";
std::vector<CString> CKT_Column::mo_DisplayName_Formats;
std::vector<CString> CKT_Column::mo_DisplayName_Titles;

namespace {

// Dashed line pattern of the section outline.
constexpr BYTE kOutlinePattern = 2;
// Tree-node type of the name label once the display name is set.
constexpr long kLabelNodeType = 4096;

// A size as the dimension text writes it: the integer part of value + 0.2,
// so 39.85 reads 40 and 39.75 reads 39.
int dimension_integer(double value) { return static_cast<int>(value + 0.2); }

void serialize_doubles(CArchive& ar, std::vector<double>& values) {
    if (ar.IsStoring()) {
        if (values.size() > 0x7FFFFFFFu) throw CString("NG: too many values to store");
        ar << static_cast<int32_t>(values.size());
        for (double v : values) ar << v;
        return;
    }
    int32_t count = 0;
    ar >> count;
    if (count < 0) throw CString("NG: negative value count");
    ar.check_count(static_cast<ULONGLONG>(count), sizeof(double), "values");
    values.assign(static_cast<size_t>(count), 0.0);
    for (double& v : values) ar >> v;
}

}  // namespace

CKT_Column::CKT_Column() { init_fields(); }

CKT_Column::~CKT_Column() {
    CKT_Member_Line::record_notify1(1, this);
    if (CKT_Group* group = get_mpGroup()) group->record_notify1(1, this);
    // rem_column takes the floor frame out of the list through del_pointer;
    // one that does not is taken out here.
    while (!mo_FloorFrames.empty()) {
        const size_t count = mo_FloorFrames.size();
        if (CKT_FloorFrame* floor_frame = mo_FloorFrames.back()) floor_frame->rem_column(this);
        if (mo_FloorFrames.size() == count) mo_FloorFrames.pop_back();
    }
}

void CKT_Column::init_fields() {
    mo_Curve_2D.set_name("section");
    mo_Curve_2D.set_mmLinePattern(kOutlinePattern);
    mo_Curve_2D.set_Visible_Check_by_Father(1);
    mo_Curve_2D.Menuitem_set_child_shift(1);
    mo_Curve_2D.set_father(this);
    push_fields(&mo_Curve_2D);
}

CKT_Column& CKT_Column::operator=(const CKT_Column& other) {
    if (this == &other) return *this;
    CKT_Member_Line::operator=(other);
    // The outline's record part, attribute and points; it stays this column's field.
    mo_Curve_2D.copy(const_cast<CKT_Polyline*>(&other.mo_Curve_2D));
    mo_FloorFrames = other.mo_FloorFrames;
    mo_UShear_FloorFrames = other.mo_UShear_FloorFrames;
    mo_UShear_Values = other.mo_UShear_Values;
    mu_Check_BCShear_NG_I = other.mu_Check_BCShear_NG_I;
    mu_Check_BCShear_NG_J = other.mu_Check_BCShear_NG_J;
    return *this;
}

// ---- geometry ---------------------------------------------------------------------

void CKT_Column::cal_xoy(double t, double degrees, MKT_ReferencePlane& plane) {
    if (!get_endi() || !get_endj()) return;
    MKT_ReferencePlane turned;
    turned.set(MKT_Vector3d::kOrigin, MKT_Vector3d::kXAxis, MKT_Vector3d::kYAxis);
    turned.rotate(degrees, MKT_Vector3d::kZAxis);
    plane = turned;
    MKT_Vector3d pi, pj;
    get_ends_IJ(pi, pj);
    plane.set_origin(pi + t * (pj - pi));
}

void CKT_Column::cal_xoy(double t, MKT_ReferencePlane& plane) { cal_xoy(t, get_rotate_degree() + 90.0, plane); }

double CKT_Column::cal_net_length() {
    std::vector<CKT_Beam*> beams;
    inq_beams_connected(1, beams);
    return cal_net_length(beams);
}

double CKT_Column::cal_net_length(const std::vector<CKT_Beam*>& top_beams) {
    double depth = 0.0;
    for (CKT_Beam* beam : top_beams)
        if (CKT_Frame_Section* section = beam->get_pFrame_Section()) depth = std::max(depth, section->get_Depth());
    double length = 0.0;
    if (get_endi() && get_endj()) {
        MKT_Vector3d pi, pj;
        get_ends_IJ(pi, pj);
        length = pi.distance(pj);
    }
    // A beam deeper than a stub column leaves no clear height, not a negative one.
    const double net = std::max(0.0, length - depth);
    set_net_length(net);
    return net;
}

void CKT_Column::get_bh(const MKT_Vector3d& d1, const MKT_Vector3d& d2, double& out1, double& out2) {
    CKT_Frame_Section* section = get_pFrame_Section();
    if (auto* rect = dynamic_cast<CKT_Frame_Section_Rectangle*>(section)) {
        MKT_ReferencePlane plane;
        cal_xoy(1.0, plane);
        const MKT_Vector3d w = plane.get_xaxis() * rect->get_Width() + plane.get_yaxis() * rect->get_Depth();
        out1 = std::fabs(w.dot(d1));
        out2 = std::fabs(w.dot(d2));
    } else if (auto* circle = dynamic_cast<CKT_Frame_Section_Circle*>(section)) {
        out1 = out2 = circle->get_diameter();
    } else if (auto* ellipse = dynamic_cast<CKT_Frame_Section_Ellipse*>(section)) {
        out1 = ellipse->get_Width();
        out2 = ellipse->get_Depth();
    }
}

double CKT_Column::cal_I(const MKT_Vector3d& d1, const MKT_Vector3d& d2) {
    CKT_Frame_Section* section = get_pFrame_Section();
    if (auto* rect = dynamic_cast<CKT_Frame_Section_Rectangle*>(section)) {
        MKT_ReferencePlane plane;
        cal_xoy(1.0, plane);
        const MKT_Vector3d w = plane.get_xaxis() * rect->get_Width() + plane.get_yaxis() * rect->get_Depth();
        return std::pow(std::fabs(w.dot(d1)), 3) * std::fabs(w.dot(d2)) / 12.0;
    }
    if (auto* circle = dynamic_cast<CKT_Frame_Section_Circle*>(section)) return circle->cal_I_x();
    if (auto* ellipse = dynamic_cast<CKT_Frame_Section_Ellipse*>(section))
        return std::fabs(d1.x) >= 0.99 ? ellipse->cal_I_x() : ellipse->cal_I_y();
    return 0.0;
}

void CKT_Column::cal_M2M3(MKT_Vector3d& m2, MKT_Vector3d& m3) const {
    const double t = get_rotate_degree() * std::numbers::pi / 180.0;
    m2.set(std::cos(t), std::sin(t), 0.0);
    m3.set(std::sin(t), -std::cos(t), 0.0);
}

int CKT_Column::create_curve_2D() {
    CKT_Frame_Section* section = get_pFrame_Section();
    CKT_Curve* outline = section ? section->get_section_curve() : nullptr;
    // The outline is drawn at every update: its points go through a list the
    // thread keeps.
    thread_local std::vector<MKT_Vector3d> points;
    points.clear();
    if (outline) outline->inq_display_points(points);
    // A section whose outline curve was not built yet still has its outline.
    if (points.empty() && section) section->get_outline_points(points);
    if (points.empty()) {
        mo_Curve_2D.init(3, points);
        return 0;
    }
    MKT_ReferencePlane top;
    cal_xoy(1.0, top);
    // map_pt of each point, the z axis worked out once.
    const MKT_Vector3d z = top.get_zaxis();
    for (MKT_Vector3d& p : points) p = top.get_origin() + (top.get_xaxis() * p.x + top.get_yaxis() * p.y + z * p.z);
    mo_Curve_2D.init(3, points);
    mo_Curve_2D.set_mmKnotDisplayable(0);
    mo_Curve_2D.set_color(0.0f, 1.0f, 0.0f);
    mo_Curve_2D.set_name("section");
    mo_Curve_2D.set_mmLinePattern(kOutlinePattern);
    return 1;
}

CString CKT_Column::get_dimension() {
    CString text;
    CKT_Frame_Section* section = get_pFrame_Section();
    if (auto* rect = dynamic_cast<CKT_Frame_Section_Rectangle*>(section))
        text.Format("%dX%d", dimension_integer(rect->get_Width()), dimension_integer(rect->get_Depth()));
    else if (auto* circle = dynamic_cast<CKT_Frame_Section_Circle*>(section))
        text.Format("%d", dimension_integer(circle->get_diameter()));
    return text;
}

int CKT_Column::cal_FrameDirection() {
    if (const int direction = frame_direction(); direction >= 0) set_FrameDirection(direction);
    return 1;
}

int CKT_Column::frame_direction() const {
    if (!get_endi() || !get_endj()) return -1;
    MKT_Vector3d up = MKT_Vector3d::kZAxis;
    return is_reverse(up) ? 0 : 1;
}

// ---- joints and beams ------------------------------------------------------------------

void CKT_Column::setup_joints(CKT_Joint* i, CKT_Joint* j) {
    if (i == j) {
        CString text;
        if (!i) {
            text.Format("NGS:柱上下端為何無joint ?column:%s\njoint= ?", who_am_I().GetString());
        } else {
            text.Format("NGS:柱上下端為何有相同joint ?\ncolumn:%s\njoint:%s\n", who_am_I().GetString(),
                        i->get_name().GetString());
        }
        CVORN_Error::report("CKT_Column::setup_joints", 984, text);
    }
    if (i) i->set_column_up(this);
    set_endi(i);
    if (j) j->set_column_down(this);
    set_endj(j);
}

CKT_Joint* CKT_Column::joint_at(const CString& name, const MKT_Vector3d& point) {
    auto* building = model_of(this);
    CRecords<CKT_Joint*>& joints = building->get_JPoints();
    // The building's joint search: plain 3-D distance within three times the
    // coincidence tolerance.
    const double reach = 3.0 * CKT_JointCtl::md_Tol_Coincidence;
    for (CKT_Joint* joint : joints.get_list())
        if (joint->get_point().distance(point) <= reach) return joint;
    CString free_name = name;
    for (long k = 1; joints.search_name(free_name); ++k) free_name.Format("%s-%ld", name.GetString(), k);
    auto* joint = new CKT_Joint(point);
    joint->set_name(free_name);
    if (!building->add_record(joint)) {
        delete joint;
        return nullptr;
    }
    return joint;
}

void CKT_Column::setup_joints(const std::vector<CString>& names, const std::vector<MKT_Vector3d>& points) {
    if (names.size() < 2 || points.size() < 2 || !model_of(this)) {
        CVORN_Error::report("CKT_Column::setup_joints", __LINE__, "NGS: two joint names and points in a building");
        return;
    }
    CKT_Joint* i = joint_at(names[0], points[0]);
    CKT_Joint* j = joint_at(names[1], points[1]);
    setup_joints(i, j);
}

CKT_Floor* CKT_Column::story_at_end(long end) const {
    auto* story = static_cast<CKT_Floor*>(get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    if (!story || end == 1) return story;
    return dynamic_cast<CKT_Floor*>(story->get_next());
}

long CKT_Column::inq_beams_connected(long end, std::vector<CKT_Beam*>& beams) {
    CKT_Floor* story = story_at_end(end);
    if (!story) return 0;
    const size_t before = beams.size();
    for (CKT_Beam* beam : story->get_Beams().get_list()) {
        for (long beam_end = 0; beam_end < 2; ++beam_end) {
            // Level = the column end: a column's top carries beams from below.
            const CVORN_Support& support = beam->inq_support(0, beam_end, end == 1 ? 1 : 0);
            if (support.get_type() != CVORN_Support::TYPE_C || support.get_member() != this) continue;
            if (std::find(beams.begin() + static_cast<long>(before), beams.end(), beam) == beams.end())
                beams.push_back(beam);
        }
    }
    return static_cast<long>(beams.size() - before);
}

long CKT_Column::inq_beams_connected_middle(long end, std::vector<CKT_Beam*>& beams) {
    CKT_Floor* story = story_at_end(end);
    if (!story) return 0;
    const size_t before = beams.size();
    for (CKT_Beam* beam : story->get_Beams().get_list()) {
        for (CKT_Joint* joint : beam->get_middle_joints()) {
            if (!joint || joint->get_column_IJ(end == 1 ? 0 : 1) != this) continue;
            if (std::find(beams.begin() + static_cast<long>(before), beams.end(), beam) == beams.end())
                beams.push_back(beam);
            break;
        }
    }
    return static_cast<long>(beams.size() - before);
}

// ---- floor frames and frames ------------------------------------------------------------

int CKT_Column::set_pointer(CRecord* record) {
    auto* floor_frame = dynamic_cast<CKT_FloorFrame*>(record);
    if (!floor_frame) return 0;
    if (std::find(mo_FloorFrames.begin(), mo_FloorFrames.end(), floor_frame) == mo_FloorFrames.end())
        mo_FloorFrames.push_back(floor_frame);
    return 1;
}

int CKT_Column::del_pointer(CRecord* record) {
    auto* floor_frame = dynamic_cast<CKT_FloorFrame*>(record);
    if (!floor_frame) return 0;
    auto it = std::find(mo_FloorFrames.begin(), mo_FloorFrames.end(), floor_frame);
    if (it != mo_FloorFrames.end()) mo_FloorFrames.erase(it);
    return 1;
}

void CKT_Column::inq_FloorFrames(std::vector<CKT_FloorFrame*>& out) const {
    for (CKT_FloorFrame* floor_frame : mo_FloorFrames)
        if (std::find(out.begin(), out.end(), floor_frame) == out.end()) out.push_back(floor_frame);
}

void CKT_Column::get_frames(std::vector<CKT_Frame*>& out) {
    out.assign(mo_FloorFrames.size(), nullptr);
    for (size_t k = 0; k < mo_FloorFrames.size(); ++k)
        if (mo_FloorFrames[k])
            out[k] = static_cast<CKT_Frame*>(mo_FloorFrames[k]->get_ancestor(RUNTIME_CLASS(CKT_Frame)));
}

int CKT_Column::update_frame(std::vector<CKT_Frame*>&) {
    std::vector<CKT_Frame*> frames;
    for (long end = 0; end < 2; ++end) {
        std::set<CKT_Column*> walked;
        for (CKT_Column* column = this; column && walked.insert(column).second;) {
            std::vector<CKT_Beam*> beams;
            column->inq_beams_connected(end, beams);
            column->inq_beams_connected_middle(end, beams);
            for (CKT_Beam* beam : beams) {
                CKT_Frame* frame = beam->get_frame();
                if (frame && std::find(frames.begin(), frames.end(), frame) == frames.end()) frames.push_back(frame);
            }
            CKT_Joint* joint = end == 0 ? column->get_endi() : column->get_endj();
            column = joint ? joint->get_column_IJ(end) : nullptr;
        }
    }
    for (CKT_Frame* frame : frames) frame->add_record(this);
    return frames.empty() ? 0 : 1;
}

// ---- groups and names ------------------------------------------------------------------

void CKT_Column::set_group(CKT_Group* group, int reversed) {
    if (auto* old = dynamic_cast<CKT_Group_Column*>(get_mpGroup())) old->remove_member(this);
    set_group_fields(group, reversed);
    if (auto* joined = dynamic_cast<CKT_Group_Column*>(group)) joined->push_member(this);
    update_DisplayName();
    set_member_attribute(static_cast<CKT_DrawCtl_Drawing*>(nullptr));
}

void CKT_Column::set_group_name(const CString& name) {
    if (name.IsEmpty()) return;
    if (CKT_Group* group = story_group_named<CKT_Group_Column>(*this, RUNTIME_CLASS(CKT_Column), name,
                                                               "CKT_Column::set_group_name", __LINE__,
                                                               "NGS: the column is in no story"))
        set_group(group, 0);
}

void CKT_Column::get_group_members(std::vector<CKT_Member_Line*>& out) {
    out.clear();
    auto* group = dynamic_cast<CKT_Group_Column*>(get_mpGroup());
    if (!group) {
        out.push_back(this);
        return;
    }
    group->get_members(out);
}

CString section_display_text(const CKT_Frame_Section* section) {
    if (auto* rect = dynamic_cast<const CKT_Frame_Section_Rectangle*>(section))
        return value_2_string(rect->get_Width(), "%.1lf", 1, 1, 1) + "X" +
               value_2_string(rect->get_Depth(), "%.1lf", 1, 1, 1);
    if (auto* circle = dynamic_cast<const CKT_Frame_Section_Circle*>(section))
        return "∮" + value_2_string(circle->get_diameter(), "%.1lf", 1, 1, 1);
    return CString();
}

void CKT_Column::update_DisplayName() {
    CString floor_text;
    // The walk up finds the story, and goes on from there to the building.
    CKT_Floor* story = static_cast<CKT_Floor*>(get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    CKT_Model* building = story ? model_of(story) : nullptr;
    if (story && building) floor_text = story->get_mpParameter_RC_Column()->get_prevfix();

    CString text = member_display_text(*this, floor_text, "CKT_Column::update_DisplayName", 420);
    // Most formats have no word left: then there is nothing to look for.
    if (text.view().find('%') != std::string_view::npos && text.Find("%section%") >= 0) {
        text.Replace("%section%", section_display_text(get_pFrame_Section()));
    }
    get_Display_Name()->set_string(text);
    get_Display_Name()->set_TreeNodeType(kLabelNodeType);
}

// ---- story-shear hooks -------------------------------------------------------------------

// The story-shear share of a plain column is none; the RC column computes it.
void CKT_Column::UShear_calculate(CKT_Frame*, MKT_Vector3d&, MKT_Vector3d&, CVORN_Ctl_UShear&, CVORN_UShear_Notes&,
                                  double*, double*, CString*) {}

void CKT_Column::UShear_output_LBeam_RBeam(CKT_Beam*, CKT_Beam*, CKT_Frame*, MKT_Vector3d&, MKT_Vector3d&,
                                           CVORN_Ctl_UShear&) {}

// ---- record behaviour ----------------------------------------------------------------------

long CKT_Column::record_notify1(long code, CRecord* r) {
    long result = CKT_Member_Line::record_notify1(code, r);
    if (code != 1 || !r) return result;
    if (r == this) {
        if (CKT_Group* group = get_mpGroup()) group->record_notify1(1, this);
        return 1;
    }
    if (r == get_mpGroup()) {
        set_group(nullptr, 0);
        return 1;
    }
    return result;
}

long CKT_Column::release_links(const gone_records& gone) {
    long dropped = CKT_Member_Line::release_links(gone);
    for (std::vector<CKT_FloorFrame*>* list : {&mo_FloorFrames, &mo_UShear_FloorFrames}) {
        const size_t count = list->size();
        std::erase_if(*list, [&gone](const CKT_FloorFrame* f) { return is_gone(gone, f); });
        dropped += static_cast<long>(count - list->size());
    }
    return dropped;
}

long CKT_Column::update() {
    create_curve_2D();
    CKT_Member_Line::update();
    update_DisplayName();
    prepare_model();
    set_member_attribute(static_cast<CKT_DrawCtl_Drawing*>(nullptr));
    return 0;
}

int CKT_Column::is_visible_MyChild(CRecord* child) {
    const CKT_Structure_DisplayOption* options = CKT_Structure_DisplayOption::get();
    if (!options) return CKT_Member_Line::is_visible_MyChild(child);
    if (IsKindOf(RUNTIME_CLASS(CKT_Column_RC)) && !options->column.material.on_RC) return 0;
    if (IsKindOf(RUNTIME_CLASS(CKT_Column_ST)) && !options->column.material.on_ST) return 0;
    if (!child) return 0;
    if (child == get_curve1()) return options->mbColumn_Line;
    if (child == get_Display_Name()) return options->mbColumn_Name;
    if (child == &mo_Curve_2D) return options->mbColumn_2D;
    if (child == SolidModel_get()) return options->mbColumn_3D;
    return 0;
}

void CKT_Column::disp_ele() {
    if (!get_pFrame_Section()) return;
    const CKT_Structure_DisplayOption* options = CKT_Structure_DisplayOption::get();
    if (!options) return;
    if (options->mbColumn_Rebar) disp_rebar(nullptr);
    if (options->mbColumn_2D_Higher_Floor) {
        CKT_Column* upper = get_endj() ? get_endj()->get_column_up() : nullptr;
        if (upper) {
            // The story above's outline is drawn solid, this story's dashed.
            CKT_Polyline* outline = upper->get_curve_2D();
            const BYTE pattern = outline->get_mmLinePattern();
            outline->set_mmLinePattern(0);
            outline->disp_ele();
            outline->set_mmLinePattern(pattern);
        }
    }
    if (options->mbColumn_Line) CKT_Member_Line::disp_ele();
    const int ductile_i = get_endi_Mark_Ductile_NG(), ductile_j = get_endj_Mark_Ductile_NG();
    if (ductile_i || ductile_j) disp_mark_IJ(0.3, ductile_i, ductile_j);
    if (mu_Check_BCShear_NG_I || mu_Check_BCShear_NG_J) disp_mark_IJ(0.1, mu_Check_BCShear_NG_I, mu_Check_BCShear_NG_J);
    disp_marks();
}

void CKT_Column::Serialize(CArchive& ar) {
    CKT_Member_Line::Serialize(ar);
    if (ar.IsStoring())
        ar << mu_Check_BCShear_NG_I << mu_Check_BCShear_NG_J;
    else
        ar >> mu_Check_BCShear_NG_I >> mu_Check_BCShear_NG_J;
    mo_Curve_2D.Serialize(ar);
    Serialize_pointer_vector(ar, mo_FloorFrames);
    Serialize_pointer_vector(ar, mo_UShear_FloorFrames);
    serialize_doubles(ar, mo_UShear_Values);
}
