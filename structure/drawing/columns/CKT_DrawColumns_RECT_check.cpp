// The hoop check of a rectangular drawn column, as the design does it: in
// the confined zone the hoops and cross ties against ACI 318-11 (21-4) and
// (21-5) (土木401-100 (15-3), (15-4)) and the shear Av/s; in the middle zone
// (outside lo) the shear Av/s of the middle zone and the spacing limit
// (21.6.4.5 for ductile columns, 7.10.5.2 otherwise, d/2 by 11.4.5.1), no
// confinement steel; in both zones d/4 where the design's Vs exceeds
// 1.06 √fc' bw d (11.4.5.3). A column whose design failed is NG with the reason.
// A detailed report and one summary line per direction and zone.
#include <algorithm>
#include <map>
#include <string>

#include "CKT_DrawColumns_RECT.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_Floor.h"
#include "CKT_Material.h"
#include "CKT_Member_Line.h"
#include "CKT_Model.h"
#include "CVORN_RebarTableCtl.h"
#include "column_axes.h"
#include "column_shear.h"
#include "model_of.h"

namespace {

// Cover when neither the start story nor the building has one (cm).
constexpr double kCoverDefault = 4.0;

}  // namespace

CString CKT_DrawColumns_RECT::name_location(CKT_DrawColumns& drawing, const char* format) {
    CString out;
    long col = -1, row = -1;
    drawing.inq_location(col, row);
    if (auto* table = static_cast<CKT_DrawGrid_Column*>(drawing.get_ancestor(RUNTIME_CLASS(CKT_DrawGrid_Column)))) {
        const std::vector<CString>& groups = table->get_names_FloorGroup();
        const std::vector<CString>& lines = table->get_names_ColumnLine();
        if (row >= 0 && col >= 0 && row < static_cast<long>(groups.size()) && col < static_cast<long>(lines.size())) {
            out.Format(format, groups[static_cast<size_t>(row)].GetString(), lines[static_cast<size_t>(col)].GetString());
            return out;
        }
    }
    if (CKT_Floor* story = drawing.get_floor_start()) {
        out.Format(format, story->get_name().GetString(), drawing.get_name().GetString());
        return out;
    }
    return "? FL ? Line";
}

CKT_DrawColumns_RECT::Shear_Inputs CKT_DrawColumns_RECT::shear_inputs() {
    Shear_Inputs in;
    in.B = mf_Width;
    in.H = mf_Depth;
    CKT_Floor* story = get_floor_start();
    if (!story)
        if (auto* building = model_of(this))
            story = building->get_floor(0L);
    in.cover = kCoverDefault;
    if (story) {
        const CVORN_Material_Properties& m = story->get_Material_Properties();
        in.cover = m.get(CVORN_Material_Properties::COVER_COLUMN);
        in.fc = m.get_fc();
        in.fyh = m.get_fys();
    }
    std::vector<CKT_Member_Line*> members;
    if (get_members(members) > 0 && members.front())
        if (CKT_Material* material = members.front()->get_material()) {
            in.fc = material->get_fc();
            in.fyh = material->get_fys();
        }
    in.db = mo_Stirrups[1].ml_Size >= 0 ? REBAR_DIAMETER(mo_Stirrups[1].ml_Size) : 0.0;
    return in;
}

void CKT_DrawColumns_RECT::shear_cal_15_3(const Shear_Inputs& in, double& a3y, double& a4y, double& a3x,
                                          double& a4x) {
    const double Ag = in.B * in.H;
    const double Ach = (in.B - 2.0 * in.cover) * (in.H - 2.0 * in.cover);
    const double ratio = in.fyh > 0.0 ? in.fc / in.fyh : 0.0;
    const double excess = Ach > 0.0 ? Ag / Ach - 1.0 : 0.0;
    // bc to the outside of the hoops, as Ach (ACI 318-11 2.1; the design's
    // column_Ash_s_RECT).
    const double hcy = in.B - 2.0 * in.cover;
    const double hcx = in.H - 2.0 * in.cover;
    a3y = 0.3 * hcy * ratio * excess;
    a4y = 0.09 * hcy * ratio;
    a3x = 0.3 * hcx * ratio * excess;
    a4x = 0.09 * hcx * ratio;
}

void CKT_DrawColumns_RECT::shear_cal_15_3(double& a3y, double& a4y, double& a3x, double& a4x) {
    shear_cal_15_3(shear_inputs(), a3y, a4y, a3x, a4x);
}

CKT_DrawColumns_RECT::Shear_Steel CKT_DrawColumns_RECT::shear_steel() {
    Shear_Steel out;
    for (int z = 0; z < 2; ++z)
        for (int face = 0; face < 2; ++face) out.have[z][face] = inq_Av_s(z + 1, face);
    out.need[0][0] = mf_Av_s_22;
    out.need[0][1] = mf_Av_s_33;
    // The middle zone's demand from the members' designs, in the drawing's
    // axes; without a design, the drawing's own Av/s.
    const Member_Hoop_Demand design = member_hoop_demand();
    out.designed = design.found;
    float middle[2] = {design.found ? 0.0f : mf_Av_s_22, design.found ? 0.0f : mf_Av_s_33};
    if (design.found) {
        std::vector<CKT_Member_Line*> members;
        get_members(members);
        const long axis = members.empty() || !members.front() ? 0 : members.front()->inq_DrawSection_End_Axis();
        raise_Av_s(axis, design.av_s_middle, middle[0], middle[1]);
    }
    out.need[1][0] = middle[0];
    out.need[1][1] = middle[1];
    // Face 1 (ties through the end bars) confines across the width, face 0
    // across the depth.
    double a3y = 0.0, a4y = 0.0, a3x = 0.0, a4x = 0.0;
    shear_cal_15_3(a3y, a4y, a3x, a4x);
    out.confined[1] = std::max({a3y, a4y, out.need[0][1]});
    out.confined[0] = std::max({a3x, a4x, out.need[0][0]});
    return out;
}

int CKT_DrawColumns_RECT::face_of_plane(int plane) const {
    std::vector<CKT_Member_Line*> members;
    get_members(members);
    const long axis = members.empty() || !members.front() ? 0 : members.front()->inq_DrawSection_End_Axis();
    // As raise_Av_s keeps them: the plane whose shear runs along the
    // section's b (V3) on the drawn width unless the section is turned.
    const bool along_b = Column_Axes::shear_along_b(plane);
    const int face_b = axis == 0 ? 0 : 1;
    return along_b ? face_b : 1 - face_b;
}

int CKT_DrawColumns_RECT::check_shear(CString& summary, CString& detail) {
    const Shear_Inputs in = shear_inputs();
    const double B = in.B, H = in.H, cover = in.cover, fc = in.fc, fyh = in.fyh, db = in.db;
    const double Ag = B * H;
    const double Ach = (B - 2.0 * cover) * (H - 2.0 * cover);
    double a3[2], a4[2];
    shear_cal_15_3(in, a3[0], a4[0], a3[1], a4[1]);

    // The shear steel provided and asked, paired by face (shear_steel).
    const Member_Hoop_Demand design = member_hoop_demand();
    const Shear_Steel steel = shear_steel();
    // Where the design's Vs exceeds 1.06 √fc' bw d the shear spacing limit
    // is d/4 (11.4.5.3), in the drawing's axes as the shear steel.
    float quarter[2][2] = {{0.0f, 0.0f}, {0.0f, 0.0f}};
    if (design.found) {
        std::vector<CKT_Member_Line*> members;
        get_members(members);
        const long axis = members.empty() || !members.front() ? 0 : members.front()->inq_DrawSection_End_Axis();
        for (int z = 0; z < 2; ++z) raise_Av_s(axis, design.quarter[z], quarter[z][0], quarter[z][1]);
    }
    // The middle zone's spacing limit with the bars drawn.
    std::map<long, long> bars;
    inq_rebars(bars);
    const double bar = bars.empty() ? 0.0 : REBAR_DIAMETER(bars.rbegin()->first);
    const CVORN_Stirrup& mid = mo_Stirrups[2];
    const double dt_mid = mid.ml_Size >= 0 ? REBAR_DIAMETER(mid.ml_Size) : db;
    // The first value of the drawing's shear steel runs along its width,
    // the second along its depth (raise_Av_s): d along each.
    const double d_eff[2] = {B - (cover + db + bar / 2.0), H - (cover + db + bar / 2.0)};
    const bool middle_quarter[2] = {quarter[1][0] > 0.0f, quarter[1][1] > 0.0f};
    const double limit = column_middle_limit(design.ductile, bar, dt_mid, std::min(B, H), d_eff, middle_quarter);
    // The confined zone's shear spacing limit (11.4.5.1, 11.4.5.3).
    double limit_confined = 1e300;
    for (int j = 0; j < 2; ++j)
        if (d_eff[j] > 0.0) limit_confined = std::min(limit_confined, d_eff[j] / (quarter[0][j] > 0.0f ? 4.0 : 2.0));
    const bool quarters = quarter[0][0] > 0.0f || quarter[0][1] > 0.0f || middle_quarter[0] || middle_quarter[1];

    long number = 0;
    if (auto* sheet = static_cast<CKT_DrawSheet_Column*>(get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Column))))
        number = sheet->inq_number();
    const CString where = name_location(*this, "%s %s");
    const CString size = get_dimension();
    detail.AppendFormat("\n\n[矩柱剪力筋核算細節]: 圖號 %ld, %s, %s\n", number, where.GetString(), size.GetString());
    detail += CString(std::string(70, '=').c_str()) + "\n";
    // A section with no core inside its cover (0 x 0 at worst) holds no
    // hoops: nothing can be checked, and what is not checked is not OK.
    if (!(B > 2.0 * cover) || !(H > 2.0 * cover)) {
        detail.AppendFormat("斷面 %.1lf x %.1lf 扣除保護層 %.1lf 後無核心, 無法核算 ...NG***\n", B, H, cover);
        summary.AppendFormat("%12s %14s  斷面無核心 (b, h 須大於 2 x 保護層 %.1lf), 未核算 NG***\n\n", where.GetString(),
                             size.GetString(), cover);
        return 0;
    }
    detail += "已知條件:\n";
    detail.AppendFormat("  箍筋保護層= cover= %.1lf\n", cover);
    detail.AppendFormat("求 Ag = b x h = %.0lf x %.0lf = %.0lf\n", B, H, Ag);
    detail += "求 Ach= (b - cover*2) * (h-cover*2)\n";
    detail.AppendFormat("      = (%.0lf - %.2lfx2) x (%.0lf-%.2lfx2)= %.5lf\n", B, cover, H, cover, Ach);

    int failed = 0;
    const double s1 = mo_Stirrups[1].md_Spacing;
    const double s2 = mid.md_Spacing;
    for (int k = 0; k < 2; ++k) {
        // "//y": across the width, the ties through the end bars; "//x":
        // across the depth, through the side bars.
        const bool y = k == 0;
        const int face = y ? 1 : 0;
        const double dim = y ? B : H;
        const double av_s = steel.need[0][face];
        const double hc = dim - 2.0 * cover;
        detail.AppendFormat("\n[算%s向之剪力筋Ash= ?]:\n", y ? "//y" : "//x");
        detail += CString(std::string(24, '-').c_str()) + "\n";

        detail += "圍束區剪力筋部分\n";
        detail.AppendFormat("bc = %.1lf - %.2lfx2 = %.2lf (至箍筋外緣)\n", dim, cover, hc);
        detail += "Ash(15-3) = 0.3 s bc fc/fyh (Ag/Ach -1.)\n";
        detail.AppendFormat("          = 0.3 x %.1lf x %.2lf x %.0lf/%.0lf x (%.0lf/%.0lf -1)= %.5lf\n", s1, hc, fc, fyh,
                            Ag, Ach, a3[k]);
        detail += "Ash(15-4) = 0.09 s bc fc/fyh\n";
        detail.AppendFormat("          = 0.09 x %.2lf x %.0lf/%.0lf= %.5lf\n", hc, fc, fyh, a4[k]);
        const double A = steel.confined[face];
        detail += "Ash = max[ Ash(15-3), Ash(15-4), Ash(分析值)]\n";
        detail.AppendFormat("    = max[ %.5lf, %.5lf, %.5lf x %.0lf] = %.5lf", a3[k], a4[k], av_s, s1, A);
        const double P1 = steel.have[0][face];
        // One rule for both texts: the hoops provided pass when they reach
        // the demand within the shear's spacing limit.
        const bool area_ok1 = P1 >= A;
        if (!area_ok1) {
            detail.AppendFormat(" >  %.5lf ...NG\n", P1);
        } else {
            detail.AppendFormat(" <= %.5lf ...OK\n", P1);
        }
        const bool spacing_ok1 = s1 <= limit_confined + 1e-9;
        detail.AppendFormat("s = %.1lf %s 剪力間距上限 %.2lf = %s ...%s\n", s1, spacing_ok1 ? "<=" : ">",
                            limit_confined, quarters ? "d/4 (Vs > 1.06√fc' bw d, 11.4.5.3)" : "d/2 (11.4.5.1)",
                            spacing_ok1 ? "OK" : "NG***");
        const bool ok1 = area_ok1 && spacing_ok1;
        if (!ok1) ++failed;
        if (y) summary.AppendFormat("%12s %14s  //Y", where.GetString(), size.GetString());
        else summary.AppendFormat("%27s  //X", " ");
        summary.AppendFormat("  %8.5lf  %8.5lf  %8.5lf  %8.5lf %8.5lf ", a3[k], a4[k], av_s, A, P1);
        summary.AppendFormat("%s\n", ok1 ? "OK" : "NG***");

        // Outside lo the code asks no confinement steel (21.6.4.5): the
        // middle zone's shear and the spacing limit.
        detail += "\n中段剪力筋部分\n";
        detail += "依中段剪力需求Av/s與間距上限核算 (21.6.4.5: 中段不需圍束箍筋 Ash)\n";
        const double A2 = steel.need[1][face];
        const double P2 = steel.have[1][face];
        const bool shear_ok = P2 >= A2;
        detail.AppendFormat("Av/s(中段%s) = %.5lf", design.found ? "設計值" : "分析值", A2);
        detail.AppendFormat(" %s %.5lf ...%s\n", shear_ok ? "<=" : "> ", P2, shear_ok ? "OK" : "NG***");
        const bool spacing_ok = s2 <= limit + 1e-9;
        const bool mq = middle_quarter[0] || middle_quarter[1];
        detail.AppendFormat("s = %.1lf %s 間距上限 %.1lf = %s ...%s\n", s2, spacing_ok ? "<=" : ">", limit,
                            design.ductile ? (mq ? "min(6db, 15cm, d/2; Vs > 1.06√fc' bw d: d/4)" : "min(6db, 15cm, d/2)")
                                           : (mq ? "min(16db, 48dt, 最小邊, d/2; Vs > 1.06√fc' bw d: d/4)"
                                                 : "min(16db, 48dt, 最小邊, d/2)"),
                            spacing_ok ? "OK" : "NG***");
        const bool ok2 = shear_ok && spacing_ok;
        if (!ok2) ++failed;
        summary.AppendFormat("%32s", " ");
        summary.AppendFormat("  %8s  %8s  %8.5lf  %8.5lf %8.5lf ", " ", " ", A2, A2, P2);
        summary.AppendFormat("%s\n\n", ok2 ? "OK" : "NG***");
    }
    // The hoop legs across the section: no held bar farther than hx from the
    // next (the editor's row says the same).
    bool hx_ok = true;
    const CString hx = hx_check(hx_ok);
    detail.AppendFormat("\n繫筋心距 hx (21.6.4.2): %s%s\n", hx.GetString(), hx_ok ? "" : "***");
    if (!hx_ok) {
        summary.AppendFormat("%32s  繫筋心距 hx: %s***\n\n", " ", hx.GetString());
        ++failed;
    }
    // A failed design is not passed by the hoops the drawing holds.
    if (!design.failures.IsEmpty()) {
        detail.AppendFormat("\n設計失敗: %s ...NG***\n", design.failures.GetString());
        summary.AppendFormat("%32s  設計失敗: %s NG***\n\n", " ", design.failures.GetString());
        ++failed;
    }
    return failed == 0 ? 1 : 0;
}
