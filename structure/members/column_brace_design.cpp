/*
 * Designs the reinforcement of a concrete column or brace, either from a list of forces or from
 * the areas the analysis program supplied. The force path finds the required main steel, then the
 * shear steel, lays out bars and adds more until they carry the forces and hoops can be chosen for
 * them. Its steps share one Column_Job, and their results gather in the member's CMemRebar_Column
 * and its mo_Checks. Failures travel as thrown CString texts: the force path catches them and
 * answers 0, while the analysis path lets them reach its caller.
 */
#include "column_brace_design.h"

#include <algorithm>
#include <cmath>

#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Material.h"
#include "CKT_Member_Line.h"
#include "CKT_Parameter_RC_Column.h"
#include "CKT_SectionRebar_Column.h"
#include "CMemRebar_Column.h"
#include "CVORN_Capacity_Control.h"
#include "CVORN_DesignCtl_Column_RC.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_Force.h"
#include "column_axes.h"
#include "column_shear.h"
#include "column_strength.h"
#include "string_helpers.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// What the design of one member works with.
struct Column_Job {
    // The job holds references, so it must not outlive the design call, and what the steps write
    // to rebar lands in the member's own record. The fields up to forces are filled by position in
    // column_brace_design_by_forces: a field added or moved here has to be added or moved there.
    CKT_Member_Line& m;
    CKT_Material* material;
    CMemRebar_Column& rebar;
    CKT_Frame_Section* section;
    bool circle;
    double b, h;              // a circle: both the diameter
    double fc, fy, Es, ecu, fyt;
    long bar;
    double bar_area, db, dt;  // dt: the story's confined-zone hoop
    double cover;
    std::vector<CVORN_Force>& forces;
    // Shear of the planes of Column_Axes (0: V2 along h = D, web b; 1: V3
    // along b, web h); a circle bw = D, d = 0.8 D (11.2.3).
    double bw[2] = {0, 0}, d[2] = {0, 0};
    double Ag = 0.0;

    // An index of -1, meaning no governing force, gives an empty name instead of a read outside
    // the list.
    CString force_name(long k) const {
        if (k < 0 || k >= static_cast<long>(forces.size())) return CString();
        const CVORN_Force& f = forces[static_cast<size_t>(k)];
        CVORN_ForceID id;
        id.set(f.ml_Type, f.ml_File, f.ml_Load, f.ml_Loc);
        return id.inq_name(m.inq_ForceFiles());
    }
    // Diameter of the circle through the bar centres: b = 60, cover 4, tie 1 and db 2.5 give 60 -
    // 2 x 6.25 = 47.5.
    double bar_circle(double tie) const { return b - 2.0 * (cover + tie + 0.5 * db); }
};

CVORN_ForceID id_of(const CVORN_Force& f) {
    CVORN_ForceID id;
    id.set(f.ml_Type, f.ml_File, f.ml_Load, f.ml_Loc);
    return id;
}

void shear_section(Column_Job& job) {
    if (job.circle) {
        job.bw[0] = job.bw[1] = job.b;
        job.d[0] = job.d[1] = 0.8 * job.b;
        job.Ag = kPi * job.b * job.b / 4.0;
        return;
    }
    // Distance from the concrete face to the bar centres. Cover 4, hoop 1 and bar 2.5 give 6.25,
    // so an extent of 60 leaves d = 53.75.
    const double edge = job.cover + job.dt + 0.5 * job.db;
    const Column_Axes axes(job.b, job.h);
    for (int j = 0; j < 2; ++j) {
        job.bw[j] = axes.shear_web(j);
        job.d[j] = axes.shear_extent(j) - edge;
    }
    job.Ag = job.b * job.h;
}

// The shear steel every force needs, station by station into the designed
// set (the largest with its force), and the governing force of each
// direction into the checks. A section too small for a force's shear
// throws.
void design_shear_of_forces(Column_Job& job, std::vector<CKT_SectionRebar_Column>& designed) {
    Column_Design_Checks& checks = job.rebar.mo_Checks;
    if (!(job.fyt > 0.0) || !std::isfinite(job.fyt))
        throw_formatted("NG: 箍筋強度 fys = %g, 無法設計剪力筋", job.fyt);
    checks.shear = true;
    for (int j = 0; j < 2; ++j) {
        checks.bw[j] = job.bw[j];
        checks.d[j] = job.d[j];
    }
    // Starting below 0 lets a first force that needs no shear steel still leave its figures and id
    // in the checks.
    double best[2] = {-1.0, -1.0};
    for (size_t k = 0; k < job.forces.size(); ++k) {
        const CVORN_Force& f = job.forces[k];
        if (!std::isfinite(f.md_P) || !std::isfinite(f.md_V2) || !std::isfinite(f.md_V3))
            throw_formatted("NG: 內力不是有限數值 (%s: P=%g, V2=%g, V3=%g)", job.force_name(static_cast<long>(k)).GetString(),
                 f.md_P, f.md_V2, f.md_V3);
        // A circle has no strong axis: both directions carry the resultant.
        const double V[2] = {job.circle ? std::hypot(f.md_V2, f.md_V3) : Column_Axes::shear(f, 0),
                             job.circle ? std::hypot(f.md_V2, f.md_V3) : Column_Axes::shear(f, 1)};
        for (int j = 0; j < 2; ++j) {
            // The forces carry compression as negative; the sign is turned because the shear
            // formula takes compression as positive.
            const Column_Shear_Need need =
                column_shear_need(job.fc, job.fyt, job.bw[j], job.d[j], job.Ag, V[j], -f.md_P, false);
            if (need.over)
                throw_formatted("NG: 剪力超過斷面上限 (%s, %s): Vs=%.0lf > 2.1√fc' bw d=%.0lf kgf (11.4.7.9)",
                     j == 0 ? "V2" : "V3", job.force_name(static_cast<long>(k)).GetString(), need.Vs,
                     2.1 * std::sqrt(job.fc) * job.bw[j] * job.d[j]);
            if (need.av_s > best[j]) {
                best[j] = need.av_s;
                checks.need[j] = need;
                checks.id[j] = id_of(f);
            }
            checks.av_s_middle[j] = std::max(checks.av_s_middle[j], need.av_s);
            checks.vs_middle[j] = std::max(checks.vs_middle[j], need.Vs);
            // A force at a station outside the designed set has already counted in the checks
            // above; there is just no station to write it to.
            if (f.ml_Loc < 0 || static_cast<size_t>(f.ml_Loc) >= designed.size()) continue;
            CKT_SectionRebar_Column& s = designed[static_cast<size_t>(f.ml_Loc)];
            const int item = CKT_SectionRebar_Column::ITEM_SHEAR22 + j;
            // A type of 0 marks a station with no force named yet, so a need of 0 is still
            // recorded with its force. The maximum keeps a larger value already there.
            if (need.av_s > s.value(item) || s.mo_ID[item].ml_Type == 0) {
                s.value(item) = std::max(s.value(item), need.av_s);
                s.mo_ID[item] = id_of(f);
            }
        }
    }
}

// The capacity shear of a ductile column, 21.6.5.1: Ve = (Mpr top + Mpr
// bottom) / Ln with the probable moments of the bars in place at the
// largest they reach over the forces' axial loads, not below the factored
// shear. Over the confined length Vc is 0 where Pu < Ag fc' / 20 (21.6.5.2;
// the capacity shear is taken as the earthquake's).
void design_ductile_shear(Column_Job& job, double tie) {
    // Runs after design_shear_of_forces, since it reads checks.need and raises the middle-zone
    // figures that step left. Called again for a later layout, it keeps the larger shear steel.
    Column_Design_Checks& checks = job.rebar.mo_Checks;
    const double Ln = job.m.inq_net_length();
    checks.Ln = Ln;
    if (!(Ln > 0.0)) throw_formatted("NG: 淨高 Ln=%g, 無法計算韌性柱剪力 Ve (21.6.5.1)", Ln);
    Column_Material material{job.fc, job.fy, job.Es, job.ecu, -1.0};
    Column_Shape shape{job.circle, job.b, job.h};
    const double f = 2.0 * (job.cover + tie + 0.5 * job.db);
    const std::vector<Column_Bar> bars =
        job.circle ? column_circle_bars(job.rebar.ml_Bars_Edge[0], job.b - f, job.bar_area, 0.0)
                   : column_rect_bars(job.rebar.ml_Bars_Edge[0], job.rebar.ml_Bars_Edge[1], job.b - f, job.h - f,
                                      job.bar_area);
    // The least compression governs Vc, and tension makes it negative. For a 60 x 60 column with
    // fc' = 280 the limit is 3600 x 280 / 20 = 50400, so 40000 sets vc_zero. With no forces the
    // 1e300 must not stay, hence the 0.
    double pu_min = 1e300;
    for (const CVORN_Force& force : job.forces) pu_min = std::min(pu_min, -force.md_P);
    if (job.forces.empty()) pu_min = 0.0;
    checks.vc_zero = pu_min < job.Ag * job.fc / 20.0;
    for (int j = 0; j < 2; ++j) {
        // The shear of a plane goes with that plane's moment (V2 with M3).
        const double alpha = Column_Axes::alpha(j);
        double mpr = 0.0;
        // Stays -1 when no force gives a positive moment; the ids are then left as they were.
        long at = -1;
        for (size_t k = 0; k < job.forces.size(); ++k) {
            const double m = column_Mpr(material, shape, bars, alpha, -job.forces[k].md_P);
            if (m > mpr) mpr = m, at = static_cast<long>(k);
        }
        checks.Mpr[j] = mpr;
        // The same moment is taken at top and bottom: Mpr = 6000000 and Ln = 300 give 12000000 /
        // 300 = 40000.
        checks.Ve[j] = 2.0 * mpr / Ln;
        const double vd = std::max(checks.Ve[j], checks.need[j].Vu);
        const Column_Shear_Need confined =
            column_shear_need(job.fc, job.fyt, job.bw[j], job.d[j], job.Ag, vd, pu_min, checks.vc_zero);
        if (confined.over)
            throw_formatted("NG: 韌性剪力超過斷面上限 (%s): Ve=%.0lf kgf, Vs=%.0lf > 2.1√fc' bw d=%.0lf kgf (11.4.7.9)",
                 j == 0 ? "V2" : "V3", checks.Ve[j], confined.Vs, 2.1 * std::sqrt(job.fc) * job.bw[j] * job.d[j]);
        // Outside the confined length Vc counts whatever vc_zero says, so the same shear can need
        // less steel here.
        const Column_Shear_Need middle =
            column_shear_need(job.fc, job.fyt, job.bw[j], job.d[j], job.Ag, vd, pu_min, false);
        checks.av_s_middle[j] = std::max(checks.av_s_middle[j], middle.av_s);
        checks.vs_middle[j] = std::max(checks.vs_middle[j], middle.Vs);
        if (confined.av_s > job.rebar.md_Av_s_Required[j]) {
            job.rebar.md_Av_s_Required[j] = confined.av_s;
            job.rebar.mo_Extreme.value(CKT_SectionRebar_Column::ITEM_SHEAR22 + j) = confined.av_s;
            if (at >= 0) job.rebar.mo_Extreme.mo_ID[CKT_SectionRebar_Column::ITEM_SHEAR22 + j] =
                             id_of(job.forces[static_cast<size_t>(at)]);
            checks.need[j] = confined;
            if (at >= 0) checks.id[j] = id_of(job.forces[static_cast<size_t>(at)]);
        }
    }
}

// The capacity ratio of the bars in place under every force.
double layout_ratio(Column_Job& job, double tie, long& governing) {
    // tie is passed apart from job.dt because the hoop finally chosen may be thicker, and the bar
    // centres move inwards with it.
    CVORN_Capacity_Control& control = CVORN_Capacity_Control::get_control();
    // The ductile column-end forces are nominal: checked unreduced.
    std::vector<int> ductile(job.forces.size());
    for (size_t k = 0; k < job.forces.size(); ++k)
        ductile[k] = CVORN_Capacity_Control::is_ductile_force(job.forces[k]) ? 1 : 0;
    // A circle is checked as a spiral column only with its spiral laid over
    // the whole height (design_hoops), else as tied.
    if (job.circle)
        return control.layout_ratio_CIRC(job.fc, job.fy, job.Es, job.ecu, job.b,
                                         job.rebar.mo_Checks.spiral ? 1 : 0, job.bar_area, job.db,
                                         tie, job.cover, job.rebar.ml_Bars_Edge[0], job.forces, governing, &ductile);
    return control.layout_ratio_RECT(job.fc, job.fy, job.Es, job.ecu, job.b, job.h, job.bar_area, job.db, tie,
                                     job.cover, job.rebar.ml_Bars_Edge[0], job.rebar.ml_Bars_Edge[1], job.forces,
                                     governing, &ductile);
}

// Corner bars belong to two edges and are counted once: edges of 4 and 5 hold 2 x 9 - 4 = 14 bars.
// An edge below 2 bars is no closed layout and gives 0.
long bar_count(const Column_Job& job) {
    const long* e = job.rebar.ml_Bars_Edge;
    return job.circle ? e[0] : (e[0] >= 2 && e[1] >= 2 ? 2 * (e[0] + e[1]) - 4 : 0);
}

// The next layout with more bars that fits, within the steel ratio's end;
// false when there is none.
bool next_layout(Column_Job& job) {
    // The job's bar counts are written only after both the room for the bars and the steel ratio
    // are accepted, so a false answer leaves the last layout in place.
    CVORN_Capacity_Control& control = CVORN_Capacity_Control::get_control();
    const long n = bar_count(job) + 1;
    const double area = job.circle ? kPi * job.b * job.b / 4.0 : job.b * job.h;
    if (job.circle) {
        if (n > CVORN_Capacity_Control::max_bars_CIRC(job.bar_circle(job.dt), job.db)) return false;
        if (static_cast<double>(n) * job.bar_area / area > control.md_Ratio_End + 1e-12) return false;
        job.rebar.ml_Bars_Edge[0] = n;
        return true;
    }
    const double f = 2.0 * (job.cover + job.dt + 0.5 * job.db);
    long nx = 0, ny = 0;
    if (!CVORN_Capacity_Control::arrange_RECT(job.b - f, job.h - f, job.db, std::fabs(job.b - job.h) < 1e-9, n, nx,
                                              ny))
        return false;
    if (static_cast<double>(2 * nx + 2 * ny - 4) * job.bar_area / area > control.md_Ratio_End + 1e-12) return false;
    job.rebar.ml_Bars_Edge[0] = nx;
    job.rebar.ml_Bars_Edge[1] = ny;
    return true;
}

// From the layout of the required area: the first whose bars carry every
// force (capacity ratio at most 1), with the shear of a ductile column and
// the hoops for it. Throws the reason when no layout or no hoop serves.
void choose_layout_and_hoops(Column_Job& job, CKT_Parameter_RC_Column& parameter) {
    // The loop ends because each pass returns, moves on to a layout with more bars or throws;
    // next_layout stops at the room in the section and the steel ratio's end.
    Column_Design_Checks& checks = job.rebar.mo_Checks;
    CString first_hoops;  // why the hoops of the first layout could not serve
    for (;;) {
        long governing = -1;
        double ratio = layout_ratio(job, job.dt, governing);
        bool carries = ratio <= 1.0 + 1e-9;
        CString why;
        bool hoops = false;
        if (carries) {
            // The ductile shear depends on the bars now in place and the hoops depend on that
            // shear, so both are redone per layout in this order.
            if (checks.ductile) design_ductile_shear(job, job.dt);
            const bool spiral = checks.spiral;
            hoops = job.rebar.design_hoops(job.section, job.material, &parameter, job.cover, why);
            // A larger hoop moves the bars inwards, and a spiral that could
            // not be laid leaves a tied column: checked again.
            const double tie = hoops ? REBAR_DIAMETER(checks.hoop.bar) : job.dt;
            // carries can turn false here although the hoops were found. Then this layout is
            // refused and more bars are tried.
            if (hoops && (std::fabs(tie - job.dt) > 1e-9 || checks.spiral != spiral)) {
                ratio = layout_ratio(job, tie, governing);
                carries = ratio <= 1.0 + 1e-9;
            }
        }
        if (carries && hoops) {
            checks.layout = true;
            checks.ratio = ratio;
            if (governing >= 0) {
                const CVORN_Force& f = job.forces[static_cast<size_t>(governing)];
                checks.ratio_id = id_of(f);
                const std::vector<double>& locs = *job.m.get_Loc_array();
                checks.ratio_location =
                    f.ml_Loc >= 0 && static_cast<size_t>(f.ml_Loc) < locs.size() ? locs[static_cast<size_t>(f.ml_Loc)]
                                                                                 : 0.0;
            }
            return;
        }
        // More bars carry more, and give the crossties more bars to hold.
        if (checks.first_count == 0) {
            checks.first_count = bar_count(job);
            checks.first_ratio = ratio;
            if (carries)
                checks.first_reason = ": " + why;
            else
                checks.first_reason.Format("強度比=%.3lf > 1", ratio);
            if (carries) first_hoops = why;
        }
        const long count = bar_count(job);
        if (next_layout(job)) continue;
        // Strength is not the obstacle here, the hoops are: the first layout's reason is
        // preferred, and the last one's stands in when the first failed on strength.
        if (carries) throw first_hoops.IsEmpty() ? why : first_hoops;
        throw_formatted("NG: 主筋配置檢核不足: %ld 支 %s 強度比 %.3lf > 1 (%s), 無法再增加主筋", count,
             REBAR_NAME(job.bar).GetString(), ratio, job.force_name(governing).GetString());
    }
}

}  // namespace

// Answers 1 with table handed over, or 0 with table null, the design result at 1 and the reason in
// the status text. A CString thrown inside the large try block ends in its one handler, so the
// steps throw and do not return codes.
int column_brace_design_by_forces(CKT_Member_Line& m, CKT_Material& material, CKT_Parameter_RC_Column& parameter,
                                  double cover, std::vector<CVORN_Force>& forces, std::vector<double>& As,
                                  std::vector<double>& fai, CVORN_Capacity_Table*& table, CString& text,
                                  const Column_Brace_Design_Options& options, const Column_Design_Run& run) {
    m.init_rebars();
    std::vector<CKT_SectionRebar_Column>& designed = m.get_SectionRebar_C();
    if (designed.empty())
        designed.resize(static_cast<size_t>(m.get_Loc_count()));
    else if (options.reset_designed_set)
        for (CKT_SectionRebar_Column& s : designed) s.init();

    // Ties from the analysis program; a failure here is not the force
    // design's and stays silent.
    m.begin_design(3);
    if (CMemRebar_Column* rebar = m.ColumnBrace_get_rebar()) {
        try {
            rebar->update_criticals(m.get_SectionRebar_A(), 0, 1);
        } catch (const CString&) {
        }
    }
    m.complete_design();

    // Cleared up front and set as the last step of the try block, so a failed design hands no
    // table to the caller.
    table = nullptr;
    const double fc = material.get_fc(), fy = material.get_fy(), m1 = material.get_Es(), m2 = material.get_ecu();
    const long bar = parameter.get_Rebar(0);
    const double bar_area = REBAR_AREA(bar), bar_diameter = REBAR_DIAMETER(bar);
    const double tie_diameter = REBAR_DIAMETER(parameter.get_Stirrup(CKT_Parameter_RC_Column::ZONE_CONFINED));
    CVORN_Capacity_Control& control = CVORN_Capacity_Control::get_control();
    m.begin_design(4);
    m.set_design_result(0);
    try {
        CKT_Frame_Section* section = m.get_pFrame_Section();
        CVORN_Capacity_Table* used = nullptr;
        if (auto* rect = dynamic_cast<CKT_Frame_Section_Rectangle*>(section)) {
            // A section without size is not designed on a guess.
            CString bad;
            if (!Column_Axes(rect->get_Width(), rect->get_Depth()).valid(&bad)) throw bad;
            control.RECT_design_major_rebar(fc, fy, m1, m2, rect->get_Width(), rect->get_Depth(), bar_area,
                                            bar_diameter, tie_diameter, cover, forces, As, fai, designed, used);
        } else if (auto* circle = dynamic_cast<CKT_Frame_Section_Circle*>(section)) {
            if (!(circle->get_diameter() > 0.0) || !std::isfinite(circle->get_diameter()))
                throw_formatted("NG: 圓形斷面直徑 D=%g <= 0, 無法設計", circle->get_diameter());
            control.CIRC_design_major_rebar(fc, fy, m1, m2, circle->get_diameter(),
                                            static_cast<double>(CVORN_DesignCtl_Column_RC::get()->ml_Circle_Hoop_Kind),
                                            bar_area, bar_diameter, tie_diameter, cover, forces, As, fai, designed,
                                            used);
        }
        CMemRebar_Column* rebar = m.ColumnBrace_get_rebar();
        if (!rebar) throw CString("NG: 僅矩形及圓形斷面可設計");
        // The two flags choose main bars and shear steel. Here the main bars alone are taken over,
        // as the shear steel of the forces is not yet known.
        rebar->update_criticals(designed, 1, 0);
        // The analysis program's shear steel, when it gave any, still counts.
        const double program_av_s[2] = {rebar->md_Av_s_Required[0], rebar->md_Av_s_Required[1]};
        // Values and ids are copied now because the later update with the shear flag writes over
        // them.
        const CVORN_ForceID program_id[2] = {rebar->mo_Extreme.mo_ID[CKT_SectionRebar_Column::ITEM_SHEAR22],
                                             rebar->mo_Extreme.mo_ID[CKT_SectionRebar_Column::ITEM_SHEAR33]};
        auto* circle = dynamic_cast<CKT_Frame_Section_Circle*>(section);
        Column_Job job{m,
                       &material,
                       *rebar,
                       section,
                       circle != nullptr,
                       circle ? circle->get_diameter() : section->get_Width(),
                       circle ? circle->get_diameter() : section->get_Depth(),
                       fc,
                       fy,
                       m1,
                       m2,
                       material.get_fys(),
                       bar,
                       bar_area,
                       bar_diameter,
                       tie_diameter,
                       cover,
                       forces};
        shear_section(job);
        rebar->mo_Checks = Column_Design_Checks();
        rebar->mo_Checks.ductile = run.ductile;
        design_shear_of_forces(job, designed);
        // Brings the largest station needs into md_Av_s_Required, which must hold the force
        // design's figures before the program's are compared with them.
        rebar->update_criticals(designed, 0, 1);
        // With 0.12 from the program and 0.10 from the forces, 0.12 becomes the required value and
        // its own id goes with it. The middle zone is raised as well, so its figure is not below
        // the program's.
        for (int j = 0; j < 2; ++j) {
            if (!(program_av_s[j] > rebar->md_Av_s_Required[j])) continue;
            rebar->md_Av_s_Required[j] = program_av_s[j];
            rebar->mo_Extreme.value(CKT_SectionRebar_Column::ITEM_SHEAR22 + j) = program_av_s[j];
            rebar->mo_Extreme.mo_ID[CKT_SectionRebar_Column::ITEM_SHEAR22 + j] = program_id[j];
            rebar->mo_Checks.av_s_middle[j] = std::max(rebar->mo_Checks.av_s_middle[j], program_av_s[j]);
        }
        CString note;
        rebar->design_details(section, nullptr, &material, &parameter, 1, cover, note);
        // No bar area means nothing was laid out, and the layout loop would have no layout to
        // start from.
        if (rebar->inq_rebars_area() <= 0.0) throw rebar->mo_Failure.IsEmpty() ? note : rebar->mo_Failure;
        choose_layout_and_hoops(job, parameter);
        // design_details may have left a failure for its first layout; a layout that serves has
        // been found since.
        rebar->mo_Failure.Empty();
        table = used;
    } catch (const CString& reason) {
        m.set_design_result(1);
        CString message;
        message.Format("柱設計失敗:\n%s, 因為%s", m.who_am_I().GetString(), reason.GetString());
        m.set_status_text(message);
        if (!run.failures_logged) CVORN_Diagnostics::sink().report(message, CVORN_Diagnostics::kError);
        return 0;
    }
    m.complete_design();
    return 1;
}

// Unlike the design by forces, this one lets its CString failures out, so the caller must catch
// them.
int column_brace_design_by_analyzing_program(CKT_Member_Line& m, CKT_Material& material,
                                             CKT_Parameter_RC_Column& parameter, double cover, CString& text,
                                             const Column_Brace_Design_Options& options) {
    m.init_rebars();
    m.begin_design(3);
    CMemRebar_Column* rebar = m.ColumnBrace_get_rebar();
    if (!rebar) throw CString("NG: 僅矩形及圓形斷面可配筋");
    CVORN_DesignCtl_Column_RC* ctl = CVORN_DesignCtl_Column_RC::get();
    CKT_Frame_Section* section = m.get_pFrame_Section();
    // A redefinition is used when the control switch is on and the section carries one; it then
    // takes the place of the program's areas, which are not read.
    CVORN_ETABS6_Redefinition* redefinition = nullptr;
    if (ctl->mb_Redefinition && section && section->get_ETABS6_Redefinition().is_present())
        redefinition = &section->get_ETABS6_Redefinition();
    if (!redefinition) {
        try {
            rebar->update_criticals(m.get_SectionRebar_A(), 1, 1);
        } catch (const CString&) {
            // A failed takeover is passed over when the control allows it, and the stored area, if
            // given, stands in for the required main steel.
            if (!ctl->mb_Pass_Failed_Takeover) throw;
            if (options.stored_area) rebar->md_As_Required = static_cast<float>(*options.stored_area);
        }
    }
    CString note;
    rebar->design_details(section, redefinition, &material, &parameter, 1, cover, note);
    // Bars that do not fit or hoops that cannot serve: not designed.
    if (!rebar->mo_Failure.IsEmpty()) {
        // The member is marked before the throw, since the exception carries only the text.
        m.set_design_result(1);
        throw rebar->mo_Failure;
    }
    // A note without a failure is a remark: it goes to text behind the member's details, and the
    // design still counts.
    if (!note.IsEmpty()) {
        text += m.get_info({{1, "%s"}, {4, ", %s"}, {3, ", %s"}}, 0);
        text.AppendFormat(" %s\n", note.GetString());
    }
    m.complete_design();
    return 1;
}

