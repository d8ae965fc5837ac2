// The circular drawn column's hoop count and P-M interaction curve.
#include <algorithm>
#include <cmath>
#include <memory>

#include "CKT_DrawColumns_CIRC.h"
#include "CKT_Floor.h"
#include "CKT_Material.h"
#include "CKT_Member_Line.h"
#include "column_shear.h"
#include "CVORN_Capacity_Control.h"
#include "CVORN_Capacity_Table.h"
#include "CVORN_DesignCtl_Column_RC.h"
#include "CVORN_RebarTableCtl.h"
#include "MKT_Vector2d.h"
#include "MKT_Vector3d.h"

namespace {
// Ultimate concrete strain (ACI 318-11 10.2.3).
constexpr double kEcu = 0.003;
}  // namespace

long CKT_DrawColumns_CIRC::material_cal_stirrup_count(double c2c, double net) {
    const auto whole = [](double v) { return static_cast<long>(std::floor(v)); };
    const CVORN_Stirrup& s0 = mo_Stirrups[0];
    const CVORN_Stirrup& s1 = mo_Stirrups[1];
    const CVORN_Stirrup& s2 = mo_Stirrups[2];
    // A zone without hoops (no spacing) adds none.
    const long J = s0.md_Spacing > 0.0 ? whole((c2c - net) / s0.md_Spacing + 0.95) : -1;
    const long C = s1.md_Spacing > 0.0 ? whole(static_cast<double>(get_confined_length()) / s1.md_Spacing + 0.95) : 0;
    long M = s2.md_Spacing > 0.0 ? whole((net - 2.0 * static_cast<double>(C) * s1.md_Spacing) / s2.md_Spacing + 0.95) - 1
                                 : 0;
    M = std::max(M, 0L);
    const long m0 = s0.is_empty() ? 0 : s0.ml_Num, m1 = s1.is_empty() ? 0 : s1.ml_Num,
               m2 = s2.is_empty() ? 0 : s2.ml_Num;
    return m0 * (J + 1) + 2 * m1 * C + m2 * M;
}

bool CKT_DrawColumns_CIRC::spiral_column(CString* why) const {
    CString reason;
    auto done = [&](bool spiral) {
        if (why) *why = spiral ? CString("螺箍柱 (φ=0.75, 0.85Po)") : "橫箍柱 (φ=0.65, 0.80Po): " + reason;
        return spiral;
    };
    if (CVORN_DesignCtl_Column_RC::get()->ml_Circle_Hoop_Kind != 1) {
        reason = "圓柱箍筋形式為 hoop";
        return done(false);
    }
    // The members' strengths, else the start story's; its column cover.
    double fc = 0.0, fyt = 0.0, cover = 4.0;
    if (CKT_Floor* story = get_floor_start()) {
        const CVORN_Material_Properties& m = story->get_Material_Properties();
        if (m.get(CVORN_Material_Properties::COVER_COLUMN) > 0.0) cover = m.get(CVORN_Material_Properties::COVER_COLUMN);
        fc = m.get_fc();
        fyt = m.get_fys();
    }
    std::vector<CKT_Member_Line*> members;
    if (get_members(members) > 0 && members.front())
        if (CKT_Material* material = members.front()->get_material()) {
            fc = material->get_fc();
            fyt = material->get_fys();
        }
    const double D = mf_Diameter, dc = D - 2.0 * cover;
    double rho = 0.0;
    if (!column_rho_spiral(D, cover, fc, fyt, rho)) {
        reason.Format("直徑 %.0lf 保護層 %.1lf fyt %.0lf 無法核算螺箍", D, cover, fyt);
        return done(false);
    }
    const char* names[3] = {"BC", "圍束區", "中段"};
    for (int z = 1; z <= 2; ++z) {
        const CVORN_Stirrup& hoop = mo_Stirrups[z];
        if (hoop.is_empty()) {
            reason.Format("%s無箍筋", names[z]);
            return done(false);
        }
        CString off;
        if (!column_spiral_pitch_ok(hoop.md_Spacing, REBAR_DIAMETER(hoop.ml_Size), REBAR_AREA(hoop.ml_Size), dc, rho,
                                    &off)) {
            reason.Format("%s %s: %s", names[z], hoop.inq_text().GetString(), off.GetString());
            return done(false);
        }
    }
    return done(true);
}

CVORN_Capacity_Table_CIRC* CKT_DrawColumns_CIRC::PM_Surface_create(double fc, double fy, double cover, long n) {
    const double D = mf_Diameter;
    const double area = inq_rebars_area();
    if (!(D > 0.0) || !(area > 0.0) || !(fc > 0.0) || !(fy > 0.0)) return nullptr;
    const long bar = inq_max_rebar(nullptr);
    const long hoop = inq_max_stirrup(nullptr);
    const double db = REBAR_DIAMETER(bar), dt = hoop >= 0 ? REBAR_DIAMETER(hoop) : 0.0;
    const double gamma = (D - 2.0 * (dt + cover + db / 2.0)) / D;
    if (!(gamma > 0.0) || !(gamma < 1.0)) return nullptr;
    long bars = n;
    if (bars <= 0) {
        std::map<long, long> counts;
        inq_rebars(counts);
        bars = 0;
        for (const auto& [size, count] : counts) bars += count;
    }
    const long tie = spiral_column() ? 1 : 0;
    auto table = std::make_unique<CVORN_Capacity_Table_CIRC>(
        std::vector<double>{fc, fy, CKT_Material::DEFAULT_ES, kEcu, gamma}, tie, std::max(bars, 1L));
    const CVORN_Capacity_Control& control = CVORN_Capacity_Control::get_control();
    table->compute(std::max(control.ml_Direction_Steps, 1L), std::max(control.ml_Curve_Points, 8L));
    return table.release();
}

void CKT_DrawColumns_CIRC::cal_PM_curve(int which, double fc, double fy, double cover, double, long n,
                                        std::vector<MKT_Vector2d>* mp, std::vector<MKT_Vector3d>* points) {
    if (!mp && !points) return;
    std::unique_ptr<CVORN_Capacity_Table_CIRC> table(PM_Surface_create(fc, fy, cover, n));
    std::vector<MKT_Vector3d> local;
    std::vector<MKT_Vector3d>& out = points ? *points : local;
    out.clear();
    if (mp) mp->clear();
    if (!table) return;
    const double D = mf_Diameter;
    const double rho = inq_rebars_area() / inq_section_area();
    std::vector<double> M, P;
    // which 0: nominal strengths; otherwise the design strengths (φ and the
    // cap on axial compression applied).
    table->curve(rho, 0.0, which != 0, M, P);
    const double force = D * D, moment = D * D * D;
    for (size_t k = 0; k < M.size() && k < P.size(); ++k) out.emplace_back(M[k] * moment, 0.0, P[k] * force);
    if (mp)
        for (const MKT_Vector3d& p : out) mp->emplace_back(std::hypot(p.x, p.y), p.z);
}
