// What the designs, drawings and reports ask of a beam's forces: the
// factored gravity shear of the dead and live loads, the extreme combined
// moments of each third of the beam, the governing forces of each zone
// and the zone of a station.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Drawing_Part.h"
#include "CKT_ForceFile.h"
#include "CKT_Frame_Section.h"
#include "CKT_Material.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "beam_design.h"
#include "beam_design_rules.h"
#include "beam_end_moments.h"
#include "beam_rc_design.h"

CKT_Beam::GravityShearFactors CKT_Beam::mo_Gravity_Shear_Factors;

namespace {

// V2 of basic load k at station j of force file 0; 0 when there is none.
double shear_of(CKT_Beam& beam, long k, long j) {
    CVORN_Force* f = beam.get_basic_force(0, k, j);
    return f ? f->md_V2 : 0.0;
}

}  // namespace

void CKT_Beam::ductile_step0_cal_shear_forces_14DL_17LL(std::vector<double>& v) {
    const long n = get_Loc_count();
    v.assign(static_cast<size_t>(n), 0.0);
    CKT_ForceFile* file = inq_ForceFiles().empty() ? nullptr : inq_ForceFiles()[0];
    if (!file) return;
    const GravityShearFactors& g = mo_Gravity_Shear_Factors;
    for (long k : file->get_loads_dead())
        if (k >= 0)
            for (long j = 0; j < n; ++j) v[static_cast<size_t>(j)] += g.b * shear_of(*this, k, j);
    for (long k : file->get_loads_live())
        if (k >= 0)
            for (long j = 0; j < n; ++j) v[static_cast<size_t>(j)] += g.c * shear_of(*this, k, j);
    for (double& x : v) x *= g.a;
}

void CKT_Beam::get_ends_shear_forces_14DL_17LL(double& vI, double& vJ) {
    vI = vJ = 0.0;
    const long n = get_Loc_count();
    CKT_ForceFile* file = inq_ForceFiles().empty() ? nullptr : inq_ForceFiles()[0];
    if (!file || n == 0) return;
    const GravityShearFactors& g = mo_Gravity_Shear_Factors;
    for (long k : file->get_loads_dead())
        if (k >= 0) {
            vI += g.b * shear_of(*this, k, 0);
            vJ += g.b * shear_of(*this, k, n - 1);
        }
    for (long k : file->get_loads_live())
        if (k >= 0) {
            vI += g.c * shear_of(*this, k, 0);
            vJ += g.c * shear_of(*this, k, n - 1);
        }
    vI *= g.a;
    vJ *= g.a;
}

void CKT_Beam::get_ends_shear_forces_14DL_17LL(CString& textI, CString& textJ) {
    double vI = 0.0, vJ = 0.0;
    get_ends_shear_forces_14DL_17LL(vI, vJ);
    const long n = get_Loc_count();
    CKT_ForceFile* file = inq_ForceFiles().empty() ? nullptr : inq_ForceFiles()[0];
    const GravityShearFactors& g = mo_Gravity_Shear_Factors;
    // The I end puts "+" before a value that is not negative, the J end
    // before every value after the first.
    auto list = [&](const std::vector<long>& loads, long station, bool j_end) {
        CString out;
        if (!file || n == 0) return out;
        for (long k : loads) {
            if (k < 0) continue;
            const double value = shear_of(*this, k, station) / 1000.0;
            if (!out.IsEmpty() && (j_end || value >= 0.0)) out += "+";
            out.AppendFormat("%.3lf", value);
        }
        return out;
    };
    std::vector<long> none;
    const std::vector<long>& dead = file ? file->get_loads_dead() : none;
    const std::vector<long>& live = file ? file->get_loads_live() : none;
    auto lines = [&](CString& text, long station, bool j_end, double v) {
        text.AppendFormat(" Vw,i= %.2lf x (%.1lf DL + %.1lf LL)\n", g.a, g.b, g.c);
        text.AppendFormat("     = %.2lf x (%.1lf x (%s) + %.1lf x (%s)) = %.3lf t\n", g.a, g.b,
                          list(dead, station, j_end).GetString(), g.c, list(live, station, j_end).GetString(),
                          v / 1000.0);
    };
    lines(textI, 0, false, vI);
    lines(textJ, n > 0 ? n - 1 : 0, true, vJ);
}

int CKT_Beam::inq_3_moment(double* positive, double* negative) {
    for (int i = 0; i < 3; ++i) positive[i] = negative[i] = 0.0;
    const long n = get_Loc_count();
    if (n == 0) return 0;
    const double length = inq_c2c_length();
    std::vector<CKT_ForceFile*>& files = inq_ForceFiles();
    const std::vector<double>& locs = *get_Loc_array();
    for (size_t f = 0; f < files.size(); ++f) {
        for (long k = 0; k < files[f]->get_LoadingCombination_EQ_count(); ++k) {
            for (long j = 0; j < n; ++j) {
                const double r = length > 0.0 ? locs[static_cast<size_t>(j)] / length : 0.0;
                double m3 = 0.0, v2 = 0.0, t = 0.0;
                cal_combination_force(static_cast<long>(f), k, j, m3, v2, t);
                // A station on a bound of the thirds counts in both; one at
                // exactly a third of the length is on the bound.
                const double third = 1.0 / 3.0 + 1e-9, two_thirds = 2.0 / 3.0 + 1e-9;
                const bool in[3] = {r <= third, r >= 0.3333 && r <= two_thirds, r >= 0.6666};
                for (int i = 0; i < 3; ++i) {
                    if (!in[i]) continue;
                    if (m3 >= 0.0)
                        positive[i] = std::max(positive[i], m3);
                    else
                        negative[i] = std::min(negative[i], m3);
                }
            }
        }
    }
    return 1;
}

long CKT_Beam::inq_loc(long layer, long& station) {
    long first = 0, last = 0;
    get_loc_BE(1, layer, first, last);
    if (station < first) return 0;
    if (station > last) return 2;
    return 1;
}

// ---- RC beams: the stirrup zones and the governing forces by zone ----------

namespace {

// The stirrup zone of station j by the six zone stations: 0 when j is not
// after the left zone's last station, 1 when j is before the right zone's
// first station, else 2.
long shear_zone_of(const long z6[6], long j) {
    if (j <= z6[1]) return 0;
    if (j < z6[4]) return 1;
    return 2;
}

}  // namespace

long CKT_Beam_RC::cal_stirrup_type(double bounds[4]) {
    mb_Stirrup_Type = 0;
    for (int i = 0; i < 4; ++i) bounds[i] = 0.0;
    vorn::beam_design::BeamDesignInput in;
    CString reason;
    if (!design_input(in, reason, false)) return 0;
    // A set of defaults only when there is no set in force.
    const CVORN_DesignCtl_BeamRC* ctl = CVORN_DesignCtl_BeamRC::get();
    std::optional<CVORN_DesignCtl_BeamRC> fallback;
    const CVORN_DesignCtl_BeamRC& settings = ctl ? *ctl : fallback.emplace();
    const long type = vorn::beam_rules::stirrup_zone_type(in.girder, settings.mb_Wall_Two_Zones != 0, in.L, in.wL,
                                                          in.wR, in.end_length, in.walls_under, in.walls_on,
                                                          settings.md_Wall_Zone_Reduction, bounds);
    mb_Stirrup_Type = static_cast<BYTE>(type);
    return type;
}

void CKT_Beam_RC::get_loc_BE_Shear(const double bounds[4], long& left1, long& left2, long& mid1, long& mid2,
                                   long& right1, long& right2) {
    long z6[6] = {left1, left2, mid1, mid2, right1, right2};
    vorn::beam_rules::shear_zone_stations(mb_Stirrup_Type, bounds, *get_Loc_array(), z6);
    left1 = z6[0];
    left2 = z6[1];
    mid1 = z6[2];
    mid2 = z6[3];
    right1 = z6[4];
    right2 = z6[5];
}

namespace {

// The six stations of the beam's stirrup zones (-1 none).
void stirrup_zones(CKT_Beam_RC& beam, long z6[6]) {
    for (int i = 0; i < 6; ++i) z6[i] = -1;
    double bounds[4] = {0, 0, 0, 0};
    beam.cal_stirrup_type(bounds);
    beam.get_loc_BE_Shear(bounds, z6[0], z6[1], z6[2], z6[3], z6[4], z6[5]);
}

}  // namespace

void CKT_Beam_RC::inq_3_shear_BasicLoad(long load, double* v) {
    v[0] = v[1] = v[2] = 0.0;
    long z6[6];
    stirrup_zones(*this, z6);
    for (int z = 0; z < 3; ++z) {
        const long first = z6[2 * z], last = z6[2 * z + 1];
        if (first < 0 || last < 0 || first > last) continue;
        for (long j = first; j <= last; ++j) {
            const double a = std::fabs(shear_of(*this, load, j));
            if (a > v[z]) v[z] = a;
        }
    }
}

long CKT_Beam_RC::inq_loc_shear(long& station) {
    long z6[6];
    stirrup_zones(*this, z6);
    return shear_zone_of(z6, station);
}

namespace {

// Reads the beam's forces and splits its stations, then hands every
// combined force (file, combination, station, M3, V2, T) to each with the
// stirrup zone of the station; 0 with the reader's text when it cannot.
template <class Each>
int for_each_combined(CKT_Beam_RC& beam, CString& message, Each each) {
    long count = 0;
    if (!beam.read_forces(count, message) || !beam.cal_middle_loc_BE()) return 0;
    long z6[6];
    stirrup_zones(beam, z6);
    const long n = beam.get_Loc_count();
    std::vector<CKT_ForceFile*>& files = beam.inq_ForceFiles();
    for (size_t f = 0; f < files.size(); ++f)
        for (long k = 0; k < files[f]->get_LoadingCombination_EQ_count(); ++k)
            for (long j = 0; j < n; ++j) {
                double m3 = 0.0, v2 = 0.0, t = 0.0;
                beam.cal_combination_force(static_cast<long>(f), k, j, m3, v2, t);
                each(static_cast<long>(f), k, j, m3, v2, t, shear_zone_of(z6, j));
            }
    return 1;
}

}  // namespace

int CKT_Beam_RC::inq_forces(double* top, double* bottom, double* shear, CString& message) {
    for (int i = 0; i < 3; ++i) top[i] = bottom[i] = shear[i] = 0.0;
    return for_each_combined(*this, message, [&](long, long, long j, double m3, double v2, double, long zs) {
        const long zt = inq_loc(0, j), zb = inq_loc(1, j);
        top[zt] = std::min(top[zt], m3);
        bottom[zb] = std::max(bottom[zb], m3);
        shear[zs] = std::max(shear[zs], std::fabs(v2));
    });
}

int CKT_Beam_RC::inq_forces2(double* moment, CVORN_ForceID* momentId, double* shear, CVORN_ForceID* shearId,
                             double& torsion, CString& message) {
    torsion = 0.0;
    for (int i = 0; i < 3; ++i) {
        moment[i] = shear[i] = 0.0;
        momentId[i].set(1, -1, -1, -1);
        shearId[i].set(1, -1, -1, -1);
    }
    return for_each_combined(*this, message, [&](long f, long k, long j, double m3, double v2, double t, long zs) {
        const long zm = inq_loc(m3 < 0.0 ? 0 : 1, j);
        if (std::fabs(m3) > std::fabs(moment[zm])) {
            moment[zm] = m3;
            momentId[zm].set(1, f, k, j);
        }
        if (std::fabs(v2) > shear[zs]) {
            shear[zs] = std::fabs(v2);
            shearId[zs].set(1, f, k, j);
        }
        if (t > torsion) torsion = t;
    });
}

void CKT_Beam_RC::cal_mp(double psi, double alpha, double& mp1, double& mp2, double& mn1, double& mn2) {
    mp1 = mp2 = mn1 = mn2 = 0.0;
    CKT_DrawSpan* span = get_DrawSpan_front();
    CKT_Frame_Section* section = get_pFrame_Section();
    CKT_Material* material = section ? section->get_pMaterial() : nullptr;
    if (!span || !material) return;
    const double b = section->get_Width(), h = section->get_Depth();
    // Bottom bars in tension (positive) and top bars in tension (negative).
    auto strengths = [&](CKT_Beam_Section_Rebar_Core& core, double& positive, double& negative) {
        positive = vorn::beam_ends::core_moment(core, true, b, h, md_Cover_TBLR[0], md_Cover_TBLR[1], *material, psi,
                                                alpha)
                       .Mp;
        negative = vorn::beam_ends::core_moment(core, false, b, h, md_Cover_TBLR[0], md_Cover_TBLR[1], *material, psi,
                                                alpha)
                       .Mp;
    };
    const bool forward = get_mbGroupReverse() == 0;
    CVORN_MemberRebar_BeamRC& drawn = CKT_Drawing_Part::get().DrawSpan_rebar(*span);
    CKT_Beam_Section_Rebar_Core first = drawn.mo_Core[forward ? 0 : 2];
    CKT_Beam_Section_Rebar_Core second = drawn.mo_Core[forward ? 2 : 0];
    strengths(first, mp1, mn1);
    strengths(second, mp2, mn2);
}
