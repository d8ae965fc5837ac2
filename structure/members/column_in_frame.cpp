/*
 * Splits moments and extents of a rectangular column between its two section planes by the
 * direction cosines of a plan direction. column_in_frame computes the two shares, and the member
 * functions work from those alone, leaving sign and axis rules to Column_Axes. The column-level
 * functions check B and D through column_axes_of before they measure a rectangle or build its
 * capacity surface. Other sections take a separate path in both.
 */
#include "column_in_frame.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "CKT_Column.h"
#include "CKT_Column_RC.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CVORN_Capacity_Table.h"
#include "CVORN_Force.h"

namespace {

// A force holding only the two moments.
CVORN_Force moments(double M2, double M3) {
    CVORN_Force f;
    f.md_M2 = M2;
    f.md_M3 = M3;
    return f;
}

}  // namespace

bool Column_In_Frame::aligned(double degrees) const {
    // The larger share is the cosine of the angle to the nearer plane, so a frame 8° off gives
    // 0.990 and passes the default limit cos 10° = 0.985. From 45° up every frame passes, as the
    // larger share never falls below 0.707.
    return std::max(share_12, share_13) >= std::cos(degrees * std::numbers::pi / 180.0);
}

double Column_In_Frame::moment(const CVORN_Force& force) const {
    return Column_Axes::moment(force, Column_Axes::PLANE_12) * share_12 +
           Column_Axes::moment(force, Column_Axes::PLANE_13) * share_13;
}

double Column_In_Frame::moment(double M2, double M3) const { return moment(moments(M2, M3)); }

double Column_In_Frame::moment_across(double M2, double M3) const {
    const CVORN_Force f = moments(M2, M3);
    return Column_Axes::moment(f, Column_Axes::PLANE_12) * share_13 +
           Column_Axes::moment(f, Column_Axes::PLANE_13) * share_12;
}

// The 1-2 plane's moment is in·s12 + across·s13, the 1-3 plane's in·s13 +
// across·s12; Column_Axes names them M3 and M2 (Mux and Muy of its frame).
double Column_In_Frame::M2_of(double in, double across) const {
    // Applying the shares twice restores a moment only when one of them is 0. With shares 0.8 and
    // 0.6, in = 100 and across = 0 give plane moments 80 and 60; moment() returns 100 from them,
    // but moment_across() returns 96.
    return Column_Axes::M2_of(in * share_12 + across * share_13, in * share_13 + across * share_12);
}

double Column_In_Frame::M3_of(double in, double across) const {
    return Column_Axes::M3_of(in * share_12 + across * share_13, in * share_13 + across * share_12);
}

double Column_In_Frame::extent_along(const Column_Axes& axes) const {
    // The rectangle's projection onto the frame direction: D = 60, B = 40 with shares 0.8 and 0.6
    // give 48 + 24 = 72 along the frame and 36 + 32 = 68 across it.
    return axes.lever_extent(Column_Axes::PLANE_12) * share_12 + axes.lever_extent(Column_Axes::PLANE_13) * share_13;
}

double Column_In_Frame::extent_across(const Column_Axes& axes) const {
    return axes.lever_extent(Column_Axes::PLANE_12) * share_13 + axes.lever_extent(Column_Axes::PLANE_13) * share_12;
}

double Column_In_Frame::alpha() const {
    // The frame's direction in the section's b-h frame is (s13, s12) up to
    // signs; a column along one plane takes that plane's own direction.
    if (share_13 == 0.0) return Column_Axes::alpha(Column_Axes::PLANE_12);
    if (share_12 == 0.0) return Column_Axes::alpha(Column_Axes::PLANE_13);
    // Neither share is negative, so the angle stays within 0 .. π/2; shares 0.8 and 0.6 give 0.927
    // rad from the b axis.
    return std::atan2(share_12, share_13);
}

Column_In_Frame column_in_frame(const MKT_Vector3d& e2, const MKT_Vector3d& e3, MKT_Vector3d along) {
    // Flattened before it is made unit length; otherwise a sloping (3, 0, 4) would have a share of
    // 0.6, not 1, on an axis along X.
    along.z = 0.0;
    if (!along.unitize()) along = MKT_Vector3d(1.0, 0.0, 0.0);
    Column_In_Frame in;
    in.share_12 = std::fabs(along.dot(e2));
    in.share_13 = std::fabs(along.dot(e3));
    // Exact zeros and ones where the rotation puts the frame along a plane
    // (cos 90° is not 0 in doubles).
    for (double* share : {&in.share_12, &in.share_13}) {
        // alpha() compares the shares with exactly 0.0, so a leftover near 1e-17 would miss its
        // single-plane branches.
        if (*share < 1e-12) *share = 0.0;
        if (*share > 1.0 - 1e-12) *share = 1.0;
    }
    return in;
}

Column_In_Frame column_in_frame(const CKT_Column& column, const MKT_Vector3d& along) {
    MKT_Vector3d e2, e3;
    column.cal_M2M3(e2, e3);
    return column_in_frame(e2, e3, along);
}

bool column_axes_of(CKT_Column& column, Column_Axes& axes, CString* why) {
    axes = Column_Axes();
    auto* rect = dynamic_cast<CKT_Frame_Section_Rectangle*>(column.get_pFrame_Section());
    // True here does not mean usable axes: they are still of zero size, so callers test for a
    // rectangle themselves.
    if (!rect) return true;
    axes = Column_Axes(rect->get_Width(), rect->get_Depth());
    CString reason;
    if (axes.valid(&reason)) return true;
    // The member first, then Column_Axes' reason without its own "NG: ".
    std::string text = reason.str();
    // The prefix goes because the Format below writes its own ahead of the member's name.
    if (text.rfind("NG: ", 0) == 0) text.erase(0, 4);
    if (why) why->Format("NG: %s, %s", column.who_am_I().GetString(), text.c_str());
    return false;
}

bool column_extents(CKT_Column& column, const MKT_Vector3d& along, double& hc, double& bc, CString* why) {
    hc = bc = 0.0;
    CKT_Frame_Section* section = column.get_pFrame_Section();
    if (dynamic_cast<CKT_Frame_Section_Rectangle*>(section)) {
        Column_Axes axes;
        if (!column_axes_of(column, axes, why)) return false;
        const Column_In_Frame in = column_in_frame(column, along);
        hc = in.extent_along(axes);
        bc = in.extent_across(axes);
        return true;
    }
    // Z × along is the plan direction square to the frame: Y for a frame along X.
    MKT_Vector3d u = along, across = MKT_Vector3d::kZAxis.cross(along);
    column.get_bh(u, across, hc, bc);
    return true;
}

void column_frame_PM_curve(CKT_Column_RC& column, CKT_DrawColumns& drawing, const Column_In_Frame& in, double fc,
                           double fy, double cover, long points, std::vector<MKT_Vector2d>& curve) {
    // Cleared first, so each early return below leaves an empty curve, not the caller's old
    // points.
    curve.clear();
    CKT_Drawing_Part& part = CKT_Drawing_Part::get();
    if (!dynamic_cast<CKT_Frame_Section_Rectangle*>(column.get_pFrame_Section())) {
        part.DrawColumns_PM_curve(drawing, 0, fc, fy, cover, in.alpha(), points, curve);
        return;
    }
    Column_Axes axes;
    // No reason is passed on here; a caller learns of a bad B or D only from the empty curve.
    if (!column_axes_of(column, axes)) return;
    const int turned = column.inq_DrawSection_End_Axis() == 1 ? 1 : 0;
    // The table is owned here and freed on return. It is built for the one direction in.alpha(),
    // so its points form a single curve.
    std::unique_ptr<CVORN_Capacity_Table> table(part.DrawColumns_PM_Surface_RECT(
        drawing, axes.b(), axes.h(), fc, fy, cover, points, {in.alpha()}, turned));
    if (!table) return;
    std::vector<MKT_Vector3d> surface;
    table->get_points(0, 0, 1.0, axes.b(), axes.h(), surface);
    curve.reserve(surface.size());
    // The two moment components fold into their resultant, (30, 40) into 50, so M is never
    // negative.
    for (const MKT_Vector3d& p : surface) curve.emplace_back(std::hypot(p.x, p.y), p.z);
}
