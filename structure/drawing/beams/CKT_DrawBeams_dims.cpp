// Dimensions of the beam drawings: the straight and aligned dimension
// records the container draws in the controller's dimension style, the
// drawn chains of the stirrup zones, the level-difference and
// development-length dimensions at the supports, and the arrow size.
#include <cmath>

#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Layout.h"
#include "CKT_DrawBeams_Parameters.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_Model.h"
#include "CVORN_DimStyleTableRecord.h"

namespace {

// Control records of the container.
constexpr unsigned kCtl_Dimension = 16;
constexpr unsigned kCtl_Dimension_Aligned = 17;
// A level step smaller than this is no step (cm).
constexpr double kLevel_Step = 0.99;

}  // namespace

CVORN_DimStyleTableRecord* CKT_DrawBeams_Layout::inq_dimension_style() const {
    CKT_Model* building = m_drawing.get_building();
    CKT_DrawCtl_Beam* control = building ? building->get_DrawCtl_Beam() : nullptr;
    return control ? &control->get_DimStyleTableRecord() : nullptr;
}

long CKT_DrawBeams::inq_dimension_text_attribute() const { return CKT_DrawCtl_Beam::ENTITY_REBAR_DIMENSION_TEXT; }

void CKT_DrawBeams_Layout::push_dimension_H01(double x1, double x2, double y) {
    m_drawing.push_ctl(kCtl_Dimension, 2, 3, inq_dimension_style());
    std::vector<float>& numbers = m_drawing.get_Array_Boundary_Ply_Point();
    numbers.push_back(static_cast<float>(std::min(x1, x2)));
    numbers.push_back(static_cast<float>(std::max(x1, x2)));
    numbers.push_back(static_cast<float>(y));
}

void CKT_DrawBeams_Layout::push_dimension_H0m1(double x1, double xm, double x2, double y) {
    m_drawing.push_ctl(kCtl_Dimension, 3, 4, inq_dimension_style());
    std::vector<float>& numbers = m_drawing.get_Array_Boundary_Ply_Point();
    numbers.push_back(static_cast<float>(std::min(x1, x2)));
    numbers.push_back(static_cast<float>(xm));
    numbers.push_back(static_cast<float>(std::max(x1, x2)));
    numbers.push_back(static_cast<float>(y));
}

void CKT_DrawBeams_Layout::push_dimension_rotated(const MKT_Vector2d& p1, const MKT_Vector2d& p2, double side,
                                                  double offset) {
    CVORN_DimStyleTableRecord* style = inq_dimension_style();
    const CVORN_DimStyleTableRecord fallback;
    const CVORN_DimStyleTableRecord& s = style ? *style : fallback;
    // The text stands clear of the measured points by the extension
    // offset and the text gap on its own side; on the other side the text
    // height comes in between as well, the text being written above the
    // dimension line.
    const double g = side >= 0.0 ? (s.md_ExtensionOffset + s.md_TextGap) * s.md_OverallScale
                                 : (s.md_ExtensionOffset + s.md_TextGap + s.md_TextHeight) * s.md_OverallScale;
    const double dx = p2.x - p1.x, dy = p2.y - p1.y, l = std::hypot(dx, dy);
    const double ux = l > 0.0 ? dx / l : 1.0, uy = l > 0.0 ? dy / l : 0.0;
    const double nx = -uy, ny = ux;
    const double k = (side >= 0.0 ? 1.0 : -1.0) * (g + offset);
    const double tx = (p1.x + p2.x) / 2.0 + k * nx, ty = (p1.y + p2.y) / 2.0 + k * ny;
    m_drawing.push_ctl(kCtl_Dimension_Aligned, 0, 6, style);
    std::vector<float>& numbers = m_drawing.get_Array_Boundary_Ply_Point();
    for (double v : {p1.x, p1.y, p2.x, p2.y, tx, ty}) numbers.push_back(static_cast<float>(v));
}

void CKT_DrawBeams_Layout::push_dimension_Hn(long n, const double* xs, double y, double tick, double dx, double dy) {
    if (n < 1 || !xs) return;
    const double first = xs[0], last = xs[n - 1];
    m_drawing.push_seg(first, y, last, y);
    for (long i = 0; i < n; ++i) m_drawing.push_seg(xs[i], y - tick / 2.0, xs[i], y + tick / 2.0);
    for (long i = 1; i + 1 < n; ++i) {
        const double x = xs[i];
        m_drawing.push_seg(x + dx, y + dy, x - dx, y - dy);
        m_drawing.push_seg(x - dx, y + dy, x + dx, y - dy);
    }
    m_drawing.push_ply(3, {first + dx, y + dy, first, y, first + dx, y - dy});
    if (n > 1) m_drawing.push_ply(3, {last - dx, y + dy, last, y, last - dx, y - dy});
}

void CKT_DrawBeams::inq_arrow_size(double& length, double& width) {
    const CKT_DrawBeams_Parameters& parameters = get_parameters_in_force();
    CKT_Model* building = get_building();
    CKT_DrawCtl_Beam* control = building ? building->get_DrawCtl_Beam() : nullptr;
    const double unit = control ? control->get_unit().to_std(1.0) : 1.0;
    const double f = unit > 0.0 && std::isfinite(unit) ? 1.0 / unit : 1.0;
    const CKT_DrawBeams_Annotation A = parameters.annotation(control ? control->get_annotation_scale() : 1.0);
    length = f * A.arrow_x;
    width = 2.0 * f * A.arrow_y;
}

int CKT_DrawBeams_Layout::push_dimension_level_difference(int face, double xl, double yl, double xr, double yr,
                                                          double clear) {
    const double d = yr - yl;
    if (!std::isfinite(d) || std::fabs(d) <= kLevel_Step) return 0;
    const bool top = face == 0;
    if (d > 0.0) {
        // The right span stands higher: from yl up to yr.
        const double x = top ? xl : xr;
        push_dimension_rotated(MKT_Vector2d(x, yl), MKT_Vector2d(x, yr), top ? 1.0 : -1.0, clear);
    } else {
        const double x = top ? xr : xl;
        push_dimension_rotated(MKT_Vector2d(x, yr), MKT_Vector2d(x, yl), top ? -1.0 : 1.0, clear);
    }
    return 1;
}

int CKT_DrawBeams_Layout::push_dimension_Ld(const std::vector<Ld_Pair>& pairs, double pitch, double clear) {
    constexpr double kSame = 0.01;
    int drawn = 0;
    const Ld_Pair* before = nullptr;
    for (const Ld_Pair& pair : pairs) {
        const bool repeats = before && std::fabs(pair.p1.x - before->p1.x) <= kSame &&
                             std::fabs(pair.p2.x - before->p2.x) <= kSame &&
                             std::fabs(std::fabs(pair.p1.y - before->p1.y) - pitch) <= kSame &&
                             std::fabs(std::fabs(pair.p2.y - before->p2.y) - pitch) <= kSame;
        before = &pair;
        if (repeats) continue;
        push_dimension_rotated(pair.p1, pair.p2, -1.0, clear);
        ++drawn;
    }
    return drawn;
}
