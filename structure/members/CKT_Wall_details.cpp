// A wall's outline under its top beam, its box solid, its drawing and its
// display attributes.
#include <cmath>

#include "CKT_Beam.h"
#include "CKT_DrawCtl_Drawing.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_Joint.h"
#include "CKT_Structure_DisplayOption.h"
#include "CKT_Wall.h"
#include "CTALM_Entity_Attribute.h"
#include "CVORN_Error.h"
#include "CVORN_SolidModel_Box8Point.h"
#include "MKT_RangeUVW.h"
#include "MKT_ReferencePlane.h"
#include "display_sink.h"
#include "member_display_name.h"
#include "CKT_Shell_Section.h"
#include "plane_geometry.h"

long CKT_Wall::ml_DisplayName_FormatID = 0;

namespace {

// The dashed line pattern (as the column outline of the story above uses).
constexpr BYTE kPattern_Dashed = 2;

}  // namespace

// An index outside the formats, or formats not filled yet, gives an empty string, which
// update_DisplayName turns into %name%.
CString CKT_Wall::get_DisplayName_Format() {
    const std::vector<CString>& formats = CKT_Member_Area::mo_DisplayName_Formats;
    if (ml_DisplayName_FormatID < 0 || static_cast<size_t>(ml_DisplayName_FormatID) >= formats.size()) return "";
    return formats[static_cast<size_t>(ml_DisplayName_FormatID)];
}

void CKT_Wall::update_DisplayName() {
    // The formats are filled by the first area member made.
    CString format = get_DisplayName_Format();
    if (format.IsEmpty()) format = "%name%";
    CString text = format_without_group(format);
    fill_display_words(text, "", "", get_name());
    // The section is looked up after the other words are filled; without a shell section the word
    // vanishes from the name.
    if (text.Find("%section%") >= 0)
        text.Replace("%section%", get_Shell_Section() ? get_Shell_Section()->get_name() : CString());
    get_Display_Name()->set_string(text);
}

// Relies on corners 2 and 3 at joint height, so step1_setup_details calls it before lowering them.
// The scan runs on after a hit only to count further beams for the report.
CKT_Beam* CKT_Wall::search_top_beam(double tol) {
    auto* story = static_cast<CKT_Floor*>(get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    if (!story) return nullptr;
    const MKT_Vector3d middle = (mo_Corners[2] + mo_Corners[3]) * 0.5;
    CKT_Beam* found = nullptr;
    long count = 0;
    for (CKT_Beam* beam : story->get_Beams().get_list()) {
        CKT_Curve* c0 = beam->get_Curve_2D(0);
        CKT_Curve* c1 = beam->get_Curve_2D(1);
        if (!c0 || !c1) continue;
        MKT_Vector3d s0, e0, s1, e1;
        if (!c0->inq_end_points(s0, e0) || !c1->inq_end_points(s1, e1)) continue;
        // One side curve forwards, the end across, the other side back and the first point again:
        // a closed ring of five points. This order keeps the sides from crossing as long as both
        // curves run the same way.
        const MKT_Vector3d polygon[5] = {s1, e1, e0, s0, s1};
        if (point_inside_pgn(3, tol, middle, 5, polygon) != 1) continue;
        if (!found) found = beam;
        ++count;
    }
    if (count > 1) CVORN_Error::report("CKT_Wall::search_top_beam", __LINE__, "NGS: wall 在多梁之下");
    return found;
}

void CKT_Wall::step1_setup_details(std::vector<CKT_Frame*>& frames) {
    // The corners start from the joints each time, so the wall is lowered
    // under its beam once however often the model is completed; a wall
    // without a shell section gets no more than them.
    std::vector<CKT_Joint*>& joints = get_joints();
    if (joints.size() >= 4 && joints[0] && joints[1] && joints[2] && joints[3])
        for (size_t k = 0; k < 4; ++k) mo_Corners[k] = joints[k]->get_point();
    if (!get_Shell_Section()) return;
    if (!get_FloorFrame()) update_frame(frames);
    double width = 0.0, depth = 0.0;
    if (CKT_Beam* beam = search_top_beam(5.0)) beam->get_bh(width, depth);
    CKT_Frame* frame = get_frame();
    if (!frame) {
        CVORN_Error::report("CKT_Wall::step1_setup_details", __LINE__, "NG: wall in no frame line: " + who_am_I());
        return;
    }
    MKT_Vector3d u, v, w;
    frame->get_UVW(&u, &v, &w);
    // Both pairs are swapped together so that corner 3 stays above corner 0 and corner 2 above
    // corner 1. With u along +x, corner 0 at x = 500 and corner 1 at x = 0 give -500, and the ends
    // change places.
    if ((mo_Corners[1] - mo_Corners[0]).dot(u) < 0.01) {
        std::swap(mo_Corners[0], mo_Corners[1]);
        std::swap(mo_Corners[2], mo_Corners[3]);
    }
    mo_Corners[2].z -= depth;
    mo_Corners[3].z -= depth;
    const double t = get_thickness();
    const MKT_Vector3d d = w * (t / 2.0);
    mo_Corners[4] = mo_Corners[3] + d;
    mo_Corners[5] = mo_Corners[2] + d;
    mo_Corners[6] = mo_Corners[2] - d;
    mo_Corners[7] = mo_Corners[3] - d;
    // Measured after the lowering: a top at 320 under a beam 60 deep, on a bottom at 0, gives a
    // height of 260.
    mo_Dimension = MKT_Vector3d(mo_Corners[0].distance(mo_Corners[1]), mo_Corners[3].z - mo_Corners[0].z, t);
}

// The normal comes from the bottom edge and the vertical, so no frame line is needed here. A wall
// without thickness or bottom length returns early and its solid is left as it was.
void CKT_Wall::prepare_model() {
    const double t = get_thickness();
    MKT_Vector3d u = mo_Corners[1] - mo_Corners[0];
    if (!(t > 0.0) || !u.unitize()) return;
    MKT_Vector3d n = MKT_Vector3d(0.0, 0.0, 1.0).cross(u);
    if (!n.unitize()) return;
    const MKT_Vector3d d = n * (t / 2.0);
    // Four points of the face at corners 0 and 3, then the face at corners 1 and 2 in the same
    // order, so points k and k + 4 are joined along the wall. The fourth point is also the plane's
    // origin.
    const MKT_Vector3d points[8] = {mo_Corners[3] + d, mo_Corners[0] + d, mo_Corners[0] - d, mo_Corners[3] - d,
                                    mo_Corners[2] + d, mo_Corners[1] + d, mo_Corners[1] - d, mo_Corners[2] - d};
    MKT_ReferencePlane plane;
    if (!plane.set(mo_Corners[3] - d, u, n)) return;
    // A solid that fails to initialise is still owned here and is deleted; SolidModel_set is
    // reached only on success.
    auto* solid = new CVORN_SolidModel_Box8Point;
    if (!solid->init_model(plane, points)) {
        delete solid;
        return;
    }
    SolidModel_set(solid);
}

long CKT_Wall::update() {
    // The solid is built first so that the attributes go onto the new one.
    prepare_model();
    set_member_attribute(nullptr);
    return 1;
}

int CKT_Wall::inq_bounding_box(MKT_RangeUVW& box) {
    for (const MKT_Vector3d& p : mo_Corners) box.add(p);
    return 1;
}

void CKT_Wall::disp_ele() {
    if (!get_Shell_Section()) return;
    const CKT_Structure_DisplayOption* options = CKT_Structure_DisplayOption::get();
    display_sink* sink = get_display_sink();
    if (!options || !sink) return;
    set_mmLineWidth(1);
    const MKT_Vector3d* c = mo_Corners;
    if (options->mbWall_Line) sink->draw_polyline(*this, {c[0], c[1], c[2], c[3], c[0], c[2]});
    if (options->mbWall_2D) {
        // The top face dashed, the wall's own pattern back afterwards.
        const BYTE pattern = get_mmLinePattern();
        set_mmLinePattern(kPattern_Dashed);
        sink->draw_polyline(*this, {c[4], c[5], c[6], c[7], c[4]});
        set_mmLinePattern(pattern);
    }
}

int CKT_Wall::is_visible_MyChild(CRecord* child) {
    const CKT_Structure_DisplayOption* options = CKT_Structure_DisplayOption::get();
    if (!options || !child) return 0;
    return child == SolidModel_get() ? options->mbWall_3D : 0;
}

int CKT_Wall::set_attribute_descendant(CRecord* child) {
    CKT_DrawCtl_Drawing* ctl = CKT_DrawCtl_Drawing::get();
    if (!child || !ctl) return 1;
    // child is not null here, so a wall without a solid cannot match by a null pointer.
    if (child == SolidModel_get()) {
        const CTALM_Entity_Attribute& a = ctl->get_entity_attribute(CKT_DrawCtl_Drawing::WALL_3D);
        child->set_color(a.mf_Red, a.mf_Green, a.mf_Blue);
        child->set_mmLinePattern(a.mu_LinePattern);
        child->set_mmLayer(CKT_DrawCtl_Drawing::WALL_3D);
        child->set_mmLineWidth(a.mu_LineWidth);
        child->set_Visible_Check_by_Father(1);
    } else if (child == get_Display_Name()) {
        const CTALM_Entity_Attribute& a = ctl->get_entity_attribute(CKT_DrawCtl_Drawing::WALL_TEXT);
        child->set_color(a.mf_Red, a.mf_Green, a.mf_Blue);
        child->set_mmLayer(CKT_DrawCtl_Drawing::WALL_TEXT);
        // Both sizes must be positive, else the name keeps its present text size.
        if (a.mf_TextSize1 > 0 && a.mf_TextSize2 > 0) get_Display_Name()->set_text_size(a.mf_TextSize1, a.mf_TextSize2);
        get_Display_Name()->set_placement(a.ml_Placement);
    }
    return 1;
}

// The drawing argument is not used; set_attribute_descendant fetches the drawing control itself,
// which is why update can pass null.
void CKT_Wall::set_member_attribute(CKT_DrawCtl_Drawing*) {
    if (CRecord* solid = SolidModel_get()) set_attribute_descendant(solid);
    set_attribute_descendant(get_Display_Name());
}
