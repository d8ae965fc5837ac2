// The circular drawn column's hoop count and P-M interaction curve.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "CKT_DrawColumns_CIRC.h"
#include "CKT_DrawColumns_RECT.h"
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

// Adding 0.95 before the floor rounds a part spacing up unless it is under about 0.05. With a 60
// cm joint at 15, confined ends of 60 at 10 and a net length of 300 with the middle at 15, J = 4,
// C = 6 and M = 12 - 1 = 11, so single hoops give 5 + 12 + 11 = 28.
long CKT_DrawColumns_CIRC::material_cal_stirrup_count(double c2c, double net) {
    const auto whole = [](double v) { return static_cast<long>(std::floor(v)); };
    const CVORN_Stirrup& s0 = mo_Stirrups[0];
    const CVORN_Stirrup& s1 = mo_Stirrups[1];
    // The -1 cancels the J + 1 in the sum, which counts the hoops at both ends of the joint.
    const CVORN_Stirrup& s2 = mo_Stirrups[2];
    // A zone without hoops (no spacing) adds none.
    const long J = s0.md_Spacing > 0.0 ? whole((c2c - net) / s0.md_Spacing + 0.95) : -1;
    const long C = s1.md_Spacing > 0.0 ? whole(static_cast<double>(get_confined_length()) / s1.md_Spacing + 0.95) : 0;
    // The middle length is what two confined zones of C whole spacings leave, not the net length
    // less the nominal confined lengths. One is taken off because the last middle hoop would fall
    // where the other confined zone begins.
    long M = s2.md_Spacing > 0.0 ? whole((net - 2.0 * static_cast<double>(C) * s1.md_Spacing) / s2.md_Spacing + 0.95) - 1
                                 : 0;
    // In a short column the two confined zones can use up the whole net length, which makes M
    // negative; it must not reduce the total.
    M = std::max(M, 0L);
    const long m0 = s0.is_empty() ? 0 : s0.ml_Num, m1 = s1.is_empty() ? 0 : s1.ml_Num,
               m2 = s2.is_empty() ? 0 : s2.ml_Num;
    return m0 * (J + 1) + 2 * m1 * C + m2 * M;
}

namespace {

// The strengths of a drawn circle's members (the first's material, else the
// start story's) and the start story's column cover.
struct Circle_Inputs {
    // The 4 cm cover stands when there is no start story or its column cover is not positive.
    double fc = 0.0, fyt = 0.0, cover = 4.0;
};

// The story is read first and the first member's material then overrides both strengths together.
// The cover has no such override and stays the story's.
Circle_Inputs circle_inputs(const CKT_DrawColumns& drawing) {
    Circle_Inputs in;
    if (CKT_Floor* story = drawing.get_floor_start()) {
        const CVORN_Material_Properties& m = story->get_Material_Properties();
        if (m.get(CVORN_Material_Properties::COVER_COLUMN) > 0.0) in.cover = m.get(CVORN_Material_Properties::COVER_COLUMN);
        in.fc = m.get_fc();
        in.fyt = m.get_fys();
    }
    std::vector<CKT_Member_Line*> members;
    if (drawing.get_members(members) > 0 && members.front())
        if (CKT_Material* material = members.front()->get_material()) {
            in.fc = material->get_fc();
            in.fyt = material->get_fys();
        }
    return in;
}

}  // namespace

bool CKT_DrawColumns_CIRC::spiral_column(CString* why) const {
    CString reason;
    // Builds the text from reason, captured by reference, so every failing branch must fill reason
    // before it calls done(false).
    auto done = [&](bool spiral) {
        if (why) *why = spiral ? CString("螺箍柱 (φ=0.75, 0.85Po)") : "橫箍柱 (φ=0.65, 0.80Po): " + reason;
        return spiral;
    };
    // The settings are tested first, so with any other hoop kind the column counts as tied however
    // close its hoops are.
    if (CVORN_DesignCtl_Column_RC::get()->ml_Circle_Hoop_Kind != 1) {
        reason = "圓柱箍筋形式為 hoop";
        return done(false);
    }
    const Circle_Inputs in = circle_inputs(*this);
    const double fc = in.fc, fyt = in.fyt, cover = in.cover;
    const double D = mf_Diameter, dc = D - 2.0 * cover;
    double rho = 0.0;
    // Gives the least spiral ratio rho, which both zones below are then measured against.
    if (!column_rho_spiral(D, cover, fc, fyt, rho)) {
        reason.Format("直徑 %.0lf 保護層 %.1lf fyt %.0lf 無法核算螺箍", D, cover, fyt);
        return done(false);
    }
    const char* names[3] = {"BC", "圍束區", "中段"};
    // Starts at zone 1, so the joint's hoops have no say in the answer. The first zone that fails
    // ends the test and is the only one named in the reason.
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
    // Written as negated comparisons so that a NaN is turned away as well as zero and negative
    // values.
    if (!(D > 0.0) || !(area > 0.0) || !(fc > 0.0) || !(fy > 0.0)) return nullptr;
    const long bar = inq_max_rebar(nullptr);
    const long hoop = inq_max_stirrup(nullptr);
    const double db = REBAR_DIAMETER(bar), dt = hoop >= 0 ? REBAR_DIAMETER(hoop) : 0.0;
    // Ratio of the bar circle's diameter to D, taken with the largest bar and hoop. For D = 100,
    // cover 4, a 1.27 cm hoop and a 2.54 cm bar it is (100 - 2 * 6.54) / 100 = 0.869. Outside 0 to
    // 1 there is no bar ring to compute.
    const double gamma = (D - 2.0 * (dt + cover + db / 2.0)) / D;
    if (!(gamma > 0.0) || !(gamma < 1.0)) return nullptr;
    // A positive n replaces the drawn bar count in the table; zero or less counts the bars of all
    // sizes.
    long bars = n;
    if (bars <= 0) {
        std::map<long, long> counts;
        inq_rebars(counts);
        bars = 0;
        for (const auto& [size, count] : counts) bars += count;
    }
    // Chooses the spiral or the tied strength rules for the whole table, so a change to the
    // confined or middle hoops can change the curve.
    const long tie = spiral_column() ? 1 : 0;
    auto table = std::make_unique<CVORN_Capacity_Table_CIRC>(
        std::vector<double>{fc, fy, CKT_Material::DEFAULT_ES, kEcu, gamma}, tie, std::max(bars, 1L));
    const CVORN_Capacity_Control& control = CVORN_Capacity_Control::get_control();
    table->compute(std::max(control.ml_Direction_Steps, 1L), std::max(control.ml_Curve_Points, 8L));
    return table.release();
}

// Takes one curve from the table at the drawn steel ratio and scales it to the section. Both
// outputs are cleared before the table is tested, so a section without a bar ring gives empty
// lists, not old points.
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
    // Safe to divide here because a table exists only when D and the bar area are positive.
    const double rho = inq_rebars_area() / inq_section_area();
    std::vector<double> M, P;
    // which 0: nominal strengths; otherwise the design strengths (φ and the
    // cap on axial compression applied).
    table->curve(rho, 0.0, which != 0, M, P);
    // The table's values are per unit of section size: axial force scales with D² and moment with
    // D³.
    const double force = D * D, moment = D * D * D;
    for (size_t k = 0; k < M.size() && k < P.size(); ++k) out.emplace_back(M[k] * moment, 0.0, P[k] * force);
    if (mp)
        for (const MKT_Vector3d& p : out) mp->emplace_back(std::hypot(p.x, p.y), p.z);
}

CKT_DrawColumns_CIRC::Hoop_Needs CKT_DrawColumns_CIRC::hoop_needs() const {
    Hoop_Needs n;
    const Circle_Inputs in = circle_inputs(*this);
    const double D = mf_Diameter;
    n.dc = D - 2.0 * in.cover;
    // The core test comes first, so column_rho_s_CIRC is not called when the cover leaves no core,
    // and rho_need then stays 0.
    n.core = n.dc > 0.0 && column_rho_s_CIRC(D, in.cover, in.fc, in.fyt, n.rho_need);
    const CVORN_Stirrup& h1 = mo_Stirrups[1];
    // Without a usable confined hoop rho stays 0. One hoop of 1.27 cm² at 10 cm on a 92 cm core
    // gives 4 * 1.27 / 920 = 0.0055.
    if (n.core && !h1.is_empty() && h1.md_Spacing > 0.0)
        n.rho = 4.0 * REBAR_AREA(h1.ml_Size) * static_cast<double>(h1.ml_Num) / (n.dc * h1.md_Spacing);
    // The design's shear: both directions carry the resultant.
    const Member_Hoop_Demand design = member_hoop_demand();
    n.need_confined = std::max(mf_Av_s_2, mf_Av_s_3);
    // Without design results the confined zone's demand stands in for the middle.
    n.need_middle = design.found ? std::max(design.av_s_middle[0], design.av_s_middle[1]) : n.need_confined;
    return n;
}

// Appends to both texts, the detail line by line and the summary as one entry per zone. A failing
// zone does not stop the check, so the user sees the middle zone and the design failures too; only
// a missing core returns early.
int CKT_DrawColumns_CIRC::check_shear(CString& summary, CString& detail) {
    const Circle_Inputs in = circle_inputs(*this);
    const double D = mf_Diameter;
    const Hoop_Needs needs = hoop_needs();
    const double dc = needs.dc;
    const CString where = CKT_DrawColumns_RECT::name_location(*this, "%s %s");
    const CString size = get_dimension();
    detail.AppendFormat("\n\n[圓柱剪力筋核算細節]: %s, %s\n", where.GetString(), size.GetString());
    detail += CString(std::string(70, '=').c_str()) + "\n";
    const double rho_need = needs.rho_need;
    if (!needs.core) {
        detail.AppendFormat("直徑 %.1lf 扣除保護層 %.1lf 後無核心或無 fyt, 無法核算 ...NG***\n", D, in.cover);
        summary.AppendFormat("%12s %14s  斷面無核心或無箍筋強度, 未核算 NG***\n\n", where.GetString(), size.GetString());
        return 0;
    }
    CString kind;
    // Only the text is wanted here; the answer itself does not alter the checks below.
    spiral_column(&kind);
    detail.AppendFormat("%s\n", kind.GetString());
    const Member_Hoop_Demand design = member_hoop_demand();
    const double need_confined = needs.need_confined;
    const double need_middle = needs.need_middle;
    // Indexed by zone, 0 confined and 1 middle. A circle has no separate axes, so one direction
    // asking for the tighter spacing is enough.
    const bool quarter[2] = {design.quarter[0][0] > 0.0 || design.quarter[0][1] > 0.0,
                             design.quarter[1][0] > 0.0 || design.quarter[1][1] > 0.0};
    // Effective depth of a circular section. With D = 100 it is 80, so the confined spacing limit
    // is 40, or 20 where d/4 applies.
    const double d = 0.8 * D;
    int failed = 0;
    // Confined zone.
    const CVORN_Stirrup& h1 = mo_Stirrups[1];
    if (h1.is_empty()) {
        detail += "圍束區無箍筋 ...NG***\n";
        summary.AppendFormat("%12s %14s  圍束區無箍筋 NG***\n", where.GetString(), size.GetString());
        ++failed;
    } else {
        const double rho = needs.rho;
        const double av = h1.inq_Av_s();
        const double limit = d / (quarter[0] ? 4.0 : 2.0);
        // The small tolerances let a hoop that exactly meets its limit pass despite rounding.
        const bool ok_rho = rho + 1e-12 >= rho_need, ok_av = av + 1e-12 >= need_confined,
                   ok_s = h1.md_Spacing <= limit + 1e-9;
        detail.AppendFormat("圍束區 %s: Dc = %.1lf - %.2lfx2 = %.2lf (至箍筋外緣)\n", h1.inq_text().GetString(), D,
                            in.cover, dc);
        detail.AppendFormat("  ρs = 4 Ab/(Dc s) = %.5lf %s max(0.45(Ag/Ach-1), 0.12) fc'/fyt = %.5lf ...%s\n", rho,
                            ok_rho ? ">=" : "<", rho_need, ok_rho ? "OK" : "NG***");
        detail.AppendFormat("  Av/s = %.5lf %s Av/s(合力) = %.5lf ...%s\n", av, ok_av ? ">=" : "<", need_confined,
                            ok_av ? "OK" : "NG***");
        detail.AppendFormat("  s = %.1lf %s 剪力間距上限 %.2lf = %s ...%s\n", h1.md_Spacing, ok_s ? "<=" : ">", limit,
                            quarter[0] ? "d/4 (Vs > 1.06√fc' bw d, 11.4.5.3)" : "d/2 (11.4.5.1)", ok_s ? "OK" : "NG***");
        const bool ok = ok_rho && ok_av && ok_s;
        if (!ok) ++failed;
        summary.AppendFormat("%12s %14s  圍束 ρs %8.5lf >= %8.5lf, Av/s %8.5lf >= %8.5lf %s\n", where.GetString(),
                             size.GetString(), rho, rho_need, av, need_confined, ok ? "OK" : "NG***");
    }
    // Middle zone: shear and spacing, no confinement steel (21.6.4.5).
    const CVORN_Stirrup& h2 = mo_Stirrups[2];
    std::map<long, long> bars;
    inq_rebars(bars);
    const double db = bars.empty() ? 0.0 : REBAR_DIAMETER(bars.rbegin()->first);
    if (h2.is_empty()) {
        detail += "中段無箍筋 ...NG***\n";
        summary.AppendFormat("%32s  中段無箍筋 NG***\n\n", " ");
        ++failed;
    } else {
        // The limit function takes a value per direction; the circle passes the same depth and the
        // same flag twice.
        const double dd[2] = {d, d};
        const bool q[2] = {quarter[1], quarter[1]};
        const double limit = column_middle_limit(design.ductile, db, REBAR_DIAMETER(h2.ml_Size), D, dd, q);
        const double av = h2.inq_Av_s();
        const bool ok_av = av + 1e-12 >= need_middle, ok_s = h2.md_Spacing <= limit + 1e-9;
        detail.AppendFormat("中段 %s: Av/s = %.5lf %s Av/s(中段%s) = %.5lf ...%s\n", h2.inq_text().GetString(), av,
                            ok_av ? ">=" : "<", design.found ? "設計值" : "分析值", need_middle,
                            ok_av ? "OK" : "NG***");
        detail.AppendFormat("  s = %.1lf %s 間距上限 %.1lf ...%s\n", h2.md_Spacing, ok_s ? "<=" : ">", limit,
                            ok_s ? "OK" : "NG***");
        const bool ok = ok_av && ok_s;
        if (!ok) ++failed;
        summary.AppendFormat("%32s  中段 Av/s %8.5lf >= %8.5lf, s %.1lf <= %.1lf %s\n\n", " ", av, need_middle,
                             h2.md_Spacing, limit, ok ? "OK" : "NG***");
    }
    // A failure recorded by the design fails the column even when the drawn hoops pass every
    // comparison above.
    if (!design.failures.IsEmpty()) {
        detail.AppendFormat("\n設計失敗: %s ...NG***\n", design.failures.GetString());
        summary.AppendFormat("%32s  設計失敗: %s NG***\n\n", " ", design.failures.GetString());
        ++failed;
    }
    return failed == 0 ? 1 : 0;
}
