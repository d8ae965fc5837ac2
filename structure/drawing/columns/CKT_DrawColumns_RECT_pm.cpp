// The P-M interaction of a rectangular drawn column through the column
// library's capacity table of one drawn section.
#include <cmath>
#include <memory>

#include "CKT_DrawColumns_RECT.h"
#include "CKT_Material.h"
#include "CVORN_Capacity_Control.h"
#include "CVORN_Capacity_Table.h"
#include "CVORN_RebarTableCtl.h"
#include "MKT_Vector2d.h"
#include "column_strength.h"

namespace {

// A negative size id stands for no bar and gives diameter 0 without a lookup in the bar table.
double diameter_of(long size) { return size < 0 ? 0.0 : REBAR_DIAMETER(size); }

// Position k of n evenly spread from -half to half (the middle for one).
double spread(long k, long n, double half) {
    // With n = 4 and half 24 the places are -24, -8, 8 and 24.
    return n < 2 ? 0.0 : -half + 2.0 * half * static_cast<double>(k) / static_cast<double>(n - 1);
}

}  // namespace

// Each bundle becomes one bar with the bundle's whole area at the bundle's place. g is twice the
// distance from the concrete face to the bar centres; a section narrower than g gets its bars on
// the centre line.
std::vector<Column_Bar> CKT_DrawColumns_RECT::capacity_bars(double b, double h, double g, const CEdge_Rebar& end,
                                                            const CEdge_Rebar& side, int turned) {
    std::vector<Column_Bar> bars;
    // Along the end faces a half length ea, across them eb.
    const double ex = std::max((b - g) / 2.0, 0.0), ey = std::max((h - g) / 2.0, 0.0);
    const double ea = turned ? ey : ex, eb = turned ? ex : ey;
    auto put = [&](double along, double across, double area) {
        // Drops bundles without steel; the negated test also drops an area that is not a number.
        if (!(area > 0.0)) return;
        if (turned) bars.push_back({across, along, area});
        else bars.push_back({along, across, area});
    };
    const long nEnd = end.inq_bundles(), nSide = side.inq_bundles();
    for (long i = 0; i < nEnd; ++i) {
        const double area = end.get_bundle(i)->inq_area();
        // The end bundles are placed in pairs, on both end faces at the same place along them.
        put(spread(i, nEnd, ea), -eb, area);
        put(spread(i, nEnd, ea), eb, area);
    }
    // The side list's first and last repeat the corners.
    for (long j = 1; j + 1 < nSide; ++j) {
        const double area = side.get_bundle(j)->inq_area();
        put(-ea, spread(j, nSide, eb), area);
        put(ea, spread(j, nSide, eb), area);
    }
    return bars;
}

// The caller owns the returned table. Until release() the smart pointer holds it, so an exception
// during the computation does not leak it.
CVORN_Capacity_Table_RECT* CKT_DrawColumns_RECT::PM_Surface_create(double fc, double fy, double cover, long points,
                                                                   const std::vector<double>& angles) {
    const CVORN_Capacity_Control& control = CVORN_Capacity_Control::get_control();
    const double dB = diameter_of(inq_max_rebar(nullptr));
    const double dT = diameter_of(inq_max_stirrup(nullptr));
    // With a hoop of 1.27, cover 4 and a bar of 2.54, g is 2 * (1.27 + 4 + 1.27) = 13.08; for B =
    // 60 the ratio handed over below is 46.92 / 60 = 0.782.
    const double g = 2.0 * (dT + cover + dB / 2.0);
    const double B = mf_Width, H = mf_Depth;
    auto table = std::make_unique<CVORN_Capacity_Table_RECT>();
    table->cal_net_0_control_data(fc, fy, CKT_Material::DEFAULT_ES, CKT_Material::DEFAULT_ECU,
                                  B > 0.0 ? (B - g) / B : 0.0, H > 0.0 ? (H - g) / H : 0.0, control.md_Prec_Axial,
                                  control.md_Prec_Direction, control.md_Prec_NA_Position,
                                  control.md_Prec_NA_Direction);
    // The bars use the same g as the ratios above, so the two descriptions of the section agree.
    table->compute(B, H, capacity_bars(B, H, g, mo_End, mo_Side, 0), points, angles);
    return table.release();
}

void CKT_DrawColumns_RECT::cal_PM_curve(int curve, double fc, double fy, double cover, double angle, long points,
                                        std::vector<MKT_Vector2d>* pm, std::vector<MKT_Vector3d>* points3d) {
    // Either output may be null; with neither wanted the costly table is not built.
    if (!pm && !points3d) return;
    std::unique_ptr<CVORN_Capacity_Table_RECT> table(PM_Surface_create(fc, fy, cover, points, {angle}));
    std::vector<MKT_Vector3d> local;
    // The points go straight into the caller's vector when there is one, else into a local one
    // that only feeds pm.
    std::vector<MKT_Vector3d>& out = points3d ? *points3d : local;
    table->get_points(curve, 0, 1.0, mf_Width, mf_Depth, out);
    if (pm) {
        pm->clear();
        pm->reserve(out.size());
        // The two moment parts are joined into one length, which loses their signs: (3, 4, 10)
        // becomes (5, 10).
        for (const MKT_Vector3d& p : out) pm->emplace_back(std::hypot(p.x, p.y), p.z);
    }
}
