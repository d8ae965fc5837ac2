/*
 * Builds the strength surface of a column section as a grid of strain states, one row of
 * neutral-axis depths for each bending direction, and answers load questions from it. Each cell
 * keeps concrete and steel parts apart, so the surface of a steel ratio ρ is concrete plus ρ times
 * steel and needs no new strain analysis. The identity (key, shape, spiral flag) comes first; then
 * compute, compute_section or from_text fills the grid, and curves, capacities, listings and plots
 * read it. Family tables work on a 1 by 1 section and scale results by the real size, while drawn
 * sections go through a process-wide memo and use ρ = 1.
 */
#include "CVORN_Capacity_Table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "CKT_Polyline.h"
#include "CRecord.h"
#include "column_strength.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Version 2 keeps each cell's net tensile strain: a version 1 file reads
// as missing and is computed again.
constexpr const char* kMagic = "VORN_TALM column capacity table 2";

// Checksum of the cache text, taken modulo 2^64 by unsigned wraparound. to_text and from_text must
// share it unchanged: with another constant or order of steps, files already written no longer
// match their sum line and are rejected.
uint64_t fnv1a(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Seventeen significant digits bring a double back bit for bit, so a table read from its file
// gives the same capacities as the one that was computed.
std::string number(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// The word must be a number to its last character: "12x" fails, and so do an empty word, inf and
// nan. from_chars reads a point as the decimal sign whatever the locale.
bool parse_number(const std::string& s, double& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

// The words of one line; false when the line is missing.
bool read_words(std::istringstream& in, std::vector<std::string>& words) {
    std::string line;
    if (!std::getline(in, line)) return false;
    // Cleared after the line is read, so a missing line leaves the previous words in place and
    // callers must look at the result first. A blank line counts as present and gives no words,
    // which is why callers also check the count.
    words.clear();
    std::istringstream ls(line);
    std::string w;
    while (ls >> w) words.push_back(w);
    return true;
}

}  // namespace

CString CVORN_Capacity_Table::inq_status() const { return is_computed() ? CString("OK") : CString("尚未計算"); }

// The tolerance is relative above 1 and absolute below: a yield strength of 4200 may differ by
// 0.0042, a bar-centre share of 0.8 by 0.000001. Shape and key length must agree exactly.
bool CVORN_Capacity_Table::same_key(const std::vector<double>& key, bool circle) const {
    if (circle != mb_Circle || key.size() != mo_Key.size()) return false;
    for (size_t i = 0; i < key.size(); ++i)
        if (std::fabs(key[i] - mo_Key[i]) > 1e-6 * std::max(1.0, std::fabs(key[i]))) return false;
    return true;
}

// The key is taken by value, so a caller may pass mo_Key itself, as the rectangle's compute does.
// Cells computed earlier are left alone; whoever changes the key has to compute again before
// asking for capacities.
void CVORN_Capacity_Table::set_identity(const char* name, std::vector<double> key, bool circle, bool spiral) {
    mo_Name = name;
    mo_Key = std::move(key);
    mb_Circle = circle;
    mb_Spiral = spiral;
}

// Turns a caller's plane number into an index of the grid. A drawn section may hold extra
// directions between the requested ones, and mo_Planes then says where each requested one landed;
// with no such list the two numbers are the same. Out of range gives -1.
long CVORN_Capacity_Table::plane_direction(long i) const {
    if (i < 0) return -1;
    if (mo_Planes.empty()) return i < ml_Directions ? i : -1;
    return i < static_cast<long>(mo_Planes.size()) ? mo_Planes[static_cast<size_t>(i)] : -1;
}

// Gives the moment direction ψ in radians. With 19 even directions, number 0 is 90° (bending about
// y), number 6 is 60° and number 18 is 0°; for a drawn section ψ is 90° less the stored α.
double CVORN_Capacity_Table::inq_direction(long i) const {
    if (!mo_Angles.empty()) {
        const long k = plane_direction(i);
        return k >= 0 && k < static_cast<long>(mo_Angles.size()) ? kPi / 2.0 - mo_Angles[static_cast<size_t>(k)] : 0.0;
    }
    if (mb_Circle || ml_Directions <= 1) return 0.0;
    // Direction i: compression toward α = 90° i / n from the x axis, whose
    // moment lies at ψ = 90° - α from the x moment axis.
    return kPi / 2.0 * (1.0 - static_cast<double>(i) / static_cast<double>(ml_Directions - 1));
}

// Fills the grid of a family table. The key must already hold the four material values and the
// bar-centre shares, since they are read here without a size check.
void CVORN_Capacity_Table::compute(long directions, long points) {
    Column_Material m{mo_Key[0], mo_Key[1], mo_Key[2], mo_Key[3]};
    Column_Shape shape;
    shape.circle = mb_Circle;
    shape.b = 1.0;
    shape.h = 1.0;
    // The bars together get the whole gross area as steel, which makes the steel part of every
    // cell the value for ρ = 1. Readers multiply it by the real ratio, so another total here would
    // shift every capacity.
    const double ag = shape.area();
    std::vector<Column_Bar> bars;
    const long layout = mb_Circle ? std::max<long>(ml_Bar_Layout, 4) : std::max<long>(ml_Bar_Layout, 2);
    if (mb_Circle) {
        bars = column_circle_bars(layout, mo_Key[4], ag / static_cast<double>(layout),
                                  kPi / static_cast<double>(layout));
    } else {
        const auto* rect = static_cast<const CVORN_Capacity_Table_RECT*>(this);
        const long nx = rect->inq_bar_arrangement_nx(), ny = rect->inq_bar_arrangement_ny();
        // A real arrangement needs both corners on each face. Counting the corners once, 4 by 3
        // bars are 2·4 + 2·3 - 4 = 10 bars of a tenth of the steel each. Without an arrangement
        // the steel is spread by the end-face share instead.
        if (nx >= 2 && ny >= 2)
            bars = column_rect_bars(nx, ny, mo_Key[4], mo_Key[5], ag / static_cast<double>(2 * nx + 2 * ny - 4));
        else
            bars = CVORN_Capacity_Table_RECT::layout_bars(mo_Key[4], mo_Key[5], mo_Key[6], layout, ag);
    }
    mo_Planes.clear();
    // Set before the loop because inq_direction divides by it. 18 steps need 19 directions to
    // include both axes; a circle is the same all round and needs one.
    ml_Directions = mb_Circle ? 1 : std::max<long>(directions, 1) + 1;
    // At least three depths keep the divisor ml_Points - 1 below from being zero.
    ml_Points = std::max<long>(points, 3);
    mo_Cells.assign(static_cast<size_t>(ml_Directions * ml_Points), Cell());
    for (long i = 0; i < ml_Directions; ++i) {
        const double psi = inq_direction(i);
        const double alpha = mb_Circle ? 0.0 : kPi / 2.0 - psi;
        const double depth = 2.0 * shape.extreme(std::cos(alpha), std::sin(alpha));
        for (long j = 0; j < ml_Points; ++j) {
            // Depths from 5 D down to D / 50, closer together near the
            // balanced point than a linear sweep would put them.
            const double t = static_cast<double>(j) / static_cast<double>(ml_Points - 1);
            // Depths fall by a constant factor, not a constant amount. Halfway along (t = 0.5) c
            // is √(5 · 0.02) = 0.316 of the section depth, where a linear sweep would still be at
            // 2.51.
            const double c = depth * std::exp(std::log(5.0) + (std::log(0.02) - std::log(5.0)) * t);
            const Column_Point all = column_section_point(m, shape, bars, alpha, c, mb_Spiral);
            Cell& cl = cell_at(i, j);
            column_block_resultant(shape, std::cos(alpha), std::sin(alpha),
                                   std::min(column_beta1(m.fc) * c, depth), m.fc, cl.Pc, cl.Mxc, cl.Myc);
            // The steel part is what the full section has beyond the concrete block, so concrete
            // plus 1 times steel gives back the full point exactly. The block depth above is
            // capped at the section depth because a deep neutral axis would put it outside: with a
            // factor of 0.85, c = 5 D would mean 4.25 D.
            cl.Ps = all.P - cl.Pc;
            cl.Mxs = all.Mx - cl.Mxc;
            cl.Mys = all.My - cl.Myc;
            // φ and the strain belong to the strain state and are not scaled by ρ when the cell is
            // read.
            cl.phi = all.phi;
            cl.et = all.et;
        }
    }
    // Pure compression is 0.85 fc on the concrete left beside the steel plus fy on the steel,
    // split into a fixed part and a part per ρ. For fc = 280, fy = 4200 and unit area it is 238 +
    // 3962 ρ, or 277.62 at 1 %. Pure tension counts steel alone.
    md_Po_c = 0.85 * m.fc * ag;
    md_Po_s = (m.fy - 0.85 * m.fc) * ag;
    md_Pt_s = -m.fy * ag;
}

// One set of buffers per thread saves allocations in the repeated capacity calls and lets threads
// query the same table together. The contents last until the thread's next capacity call.
CVORN_Capacity_Table::Scratch& CVORN_Capacity_Table::scratch() {
    thread_local Scratch s;
    return s;
}

// Finds, for each depth, the point of the surface whose moment points along (ux, uy), which must
// be a unit vector because M is a projection on it. The order runs from the deepest neutral axis
// to the shallowest, that is from compression to tension. With with_phi false φ is left at 0 for
// callers that work it out later.
void CVORN_Capacity_Table::meridian(double rho, double ux, double uy, std::vector<Meridian_Point>& out,
                                    bool with_phi) const {
    out.resize(static_cast<size_t>(ml_Points));
    // The cell of direction i at depth j with the steel of rho.
    struct Value {
        double x, y, p, et;
    };
    const double ey = mo_Key[1] / mo_Key[2];
    for (long j = 0; j < ml_Points; ++j) {
        auto at = [&](long i) {
            const Cell& c = cell(i, j);
            return Value{c.Mxc + rho * c.Mxs, c.Myc + rho * c.Mys, c.Pc + rho * c.Ps, c.et};
        };
        Meridian_Point& point = out[static_cast<size_t>(j)];
        // With a single direction there is nothing to interpolate: the full length of the moment
        // counts, whatever ψ was asked.
        if (mb_Circle || ml_Directions == 1) {
            const Value v = at(0);
            point = {std::hypot(v.x, v.y), v.p, with_phi ? column_phi(v.et, ey, mb_Spiral) : 0.0, v.et};
            continue;
        }
        // The two directions whose moments bracket psi, interpolated.
        // side(i) < 0 while direction i's moment lies beyond psi (toward the
        // My axis, where direction 0 lies), > 0 once it has passed psi.
        auto side = [&](long i) {
            const Cell& c = cell(i, j);
            const double cx = c.Mxc + rho * c.Mxs, cy = c.Myc + rho * c.Mys;
            return cx * uy - cy * ux;
        };
        const long first = 0, last = ml_Directions - 1;
        const double s_first = side(first), s_last = side(last);
        long lo = first, hi = last;
        double s_lo = s_first, s_hi = s_last;
        Value v;
        if (s_lo > 0.0 || s_hi < 0.0) {
            // No bracket (a point with no moment): take the nearer end.
            v = at(std::fabs(s_lo) <= std::fabs(s_hi) ? lo : hi);
        } else {
            // Halving keeps s_lo <= 0 <= s_hi and narrows 19 directions to two neighbours in at
            // most five steps. It relies on the directions being ordered from the My axis to the
            // Mx axis, so that side changes sign from negative to positive along the index. The
            // bracket is sought afresh at every depth because the moments' directions shift with
            // depth and ρ.
            while (hi - lo > 1) {
                const long mid = (lo + hi) / 2;
                const double s = side(mid);
                if (s <= 0.0) lo = mid, s_lo = s;
                else hi = mid, s_hi = s;
            }
            // Here s_lo <= 0 <= s_hi: the point of the chord between the two
            // directions whose moment lies along psi (side is linear in the
            // moments, so it is 0 there). Its strain is interpolated too,
            // and φ follows from it. Both 0: no moment at this depth.
            const double t = s_hi - s_lo > 0.0 ? -s_lo / (s_hi - s_lo) : 0.0;
            // With s_lo = -2 and s_hi = 6, t is 0.25: the point lies a quarter of the way from lo
            // to hi.
            const Value a = at(lo), b = at(hi);
            v = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.p + t * (b.p - a.p), a.et + t * (b.et - a.et)};
        }
        // A bracketed point lies along ψ, so the projection is its full moment. The fallback point
        // from a grid end may point elsewhere, and then just its component along ψ counts.
        point = {v.x * ux + v.y * uy, v.p, with_phi ? column_phi(v.et, ey, mb_Spiral) : 0.0, v.et};
    }
}

// Builds the closed curve from pure compression to pure tension by adding the two poles to the
// meridian. With reduce set, the meridian must have been made with φ, as curve does.
void CVORN_Capacity_Table::curve_of(const std::vector<Meridian_Point>& meridian, double rho, bool reduce,
                                    std::vector<double>& Mo, std::vector<double>& Po) const {
    const size_t n = meridian.size() + 2;
    Mo.resize(n);
    Po.resize(n);
    const double phic = mb_Spiral ? 0.75 : 0.65;
    const double po = md_Po_c + rho * md_Po_s;
    // For ties at ρ = 1 % with po = 277.62 the reduced cap is 0.80 · 0.65 · 277.62 = 144.36. put
    // lowers P to it but keeps M, so the points above the cap form the flat top; the compression
    // pole drops from 180.45 to 144.36 as well.
    const double cap = (mb_Spiral ? 0.85 : 0.80) * (reduce ? phic : 1.0) * po;
    auto put = [&](size_t k, double M, double P) {
        Mo[k] = M;
        Po[k] = std::min(P, cap);
    };
    put(0, 0.0, (reduce ? phic : 1.0) * po);
    for (size_t k = 0; k < meridian.size(); ++k) {
        const Meridian_Point& m = meridian[k];
        put(k + 1, (reduce ? m.phi : 1.0) * m.M, (reduce ? m.phi : 1.0) * m.P);
    }
    put(n - 1, 0.0, (reduce ? 0.90 : 1.0) * rho * md_Pt_s);
}

void CVORN_Capacity_Table::curve(double rho, double psi, bool reduce, std::vector<double>& Mo,
                                 std::vector<double>& Po) const {
    // Emptied before the check, so a table not yet computed returns empty lists and not the
    // caller's old values.
    Mo.clear();
    Po.clear();
    if (!is_computed()) return;
    std::vector<Meridian_Point> points;
    meridian(rho, std::cos(psi), std::sin(psi), points);
    curve_of(points, rho, reduce, Mo, Po);
}

namespace {

// Where the ray from the origin through the load (m, p) first meets the
// polyline: its parameter s along the ray (the load at 1; -1 when it meets
// none), the segment k and the place t along it.
double ray_meets(const std::vector<double>& M, const std::vector<double>& P, double m, double p, size_t& at_k,
                 double& at_t) {
    // Solves s · (m, p) = start + t · (dx, dy) for each segment. For the load (1, 1) and the
    // segment from (0, 4) to (4, 0), det is 8, s = 16 / 8 = 2 and t = 0.5: the surface lies at
    // twice the load, a capacity ratio of 1/2. at_k and at_t are written on a hit and otherwise
    // keep the caller's values.
    double best = -1.0;
    for (size_t k = 0; k + 1 < M.size(); ++k) {
        const double dx = M[k + 1] - M[k], dy = P[k + 1] - P[k];
        const double det = -m * dy + dx * p;
        // Zero for a segment parallel to the ray and for one of no length; both are skipped to
        // avoid dividing by zero, and the neighbouring segments supply the crossing.
        if (det == 0.0) continue;
        const double s = (-M[k] * dy + dx * P[k]) / det;
        const double t = (m * P[k] - p * M[k]) / det;
        // The slack on t keeps a ray through a shared vertex from slipping between two segments by
        // rounding. Crossings with s <= 0 lie at or behind the origin, on the side of the opposite
        // load.
        if (t < -1e-12 || t > 1.0 + 1e-12 || s <= 0.0) continue;
        if (best < 0.0 || s < best) {
            best = s;
            at_k = k;
            at_t = std::clamp(t, 0.0, 1.0);
        }
    }
    return best;
}

}  // namespace

// Divides the load by the strength along the ray from the origin, so moment and axial force grow
// together; a ratio up to 1 means the load is held. Signs of the moments are dropped because the
// grid covers one quarter of a section taken as symmetric. A table without cells, or a ray that
// meets no surface, gives 1e30, which callers see as a failed load.
CVORN_Capacity_Table::Capacity CVORN_Capacity_Table::capacity(double rho, double p, double mx, double my,
                                                              bool reduce) const {
    Capacity out;
    mx = std::fabs(mx);
    my = std::fabs(my);
    const double m = std::hypot(mx, my);
    const double psi = m > 0.0 ? std::atan2(my, mx) : 0.0;
    if (!mb_Circle && ml_Directions > 1) {
        const double step = kPi / 2.0 / static_cast<double>(ml_Directions - 1);
        // Direction 0 lies at ψ = 90°, so the count runs backwards from there: with a step of 5° a
        // load at ψ = 60° gets (90 - 60) / 5 = 6.
        out.plane = std::lround((kPi / 2.0 - psi) / step);
    } else {
        out.plane = 0;
    }
    if (m == 0.0 && p == 0.0) return out;
    if (!is_computed()) {
        out.ratio = 1e30;
        return out;
    }
    // The nominal meridian from pure compression down to pure tension,
    // uncapped, with the strain of each point (pure compression: all
    // compressed; pure tension: far beyond 0.005).
    Scratch& s = scratch();
    // φ is skipped here because it is needed just at the one point where the ray meets the curve.
    meridian(rho, std::cos(psi), std::sin(psi), s.meridian, false);
    const size_t n = s.meridian.size() + 2;
    s.M.resize(n);
    s.P.resize(n);
    s.et.resize(n);
    const double po = md_Po_c + rho * md_Po_s;
    s.M[0] = 0.0, s.P[0] = po, s.et[0] = -1.0;
    for (size_t k = 0; k < s.meridian.size(); ++k) {
        const Meridian_Point& point = s.meridian[k];
        s.M[k + 1] = point.M, s.P[k + 1] = point.P, s.et[k + 1] = point.et;
    }
    s.M[n - 1] = 0.0, s.P[n - 1] = rho * md_Pt_s, s.et[n - 1] = 1.0;
    size_t k = 0;
    double t = 0.0;
    const double best = ray_meets(s.M, s.P, m, p, k, t);
    if (best <= 0.0) {
        out.ratio = 1e30;
        return out;
    }
    // The cap on axial strength cuts the surface flat: along the ray the
    // capacity is the nearer of the two.
    const double cap = mb_Spiral ? 0.85 : 0.80;
    // Ratios are inverse capacities, so the nearer limit is the larger ratio. For ties with po =
    // 277.62 the flat top is at 222.1, and p = 200 gives at least 0.90 however small the moment.
    // Tension loads have no cap.
    const double nominal = std::max(1.0 / best, p > 0.0 && po > 0.0 ? p / (cap * po) : 0.0);
    if (reduce) {
        const double ey = mo_Key[1] / mo_Key[2];
        // φ multiplies M and P alike, so the reduced strength stays on the same ray and the
        // nominal crossing can be reused: best = 2 with φ = 0.65 gives 1 / 1.3 = 0.77. The strain
        // is interpolated first and φ taken from it, as meridian does.
        const double phi = column_phi(s.et[k] + t * (s.et[k + 1] - s.et[k]), ey, mb_Spiral);
        const double phic = mb_Spiral ? 0.75 : 0.65;
        // The capped part uses the compression-controlled φ, not the one at the crossing, to match
        // the flat top of curve_of.
        out.ratio = std::max(1.0 / (best * phi), p > 0.0 && po > 0.0 ? p / (cap * phic * po) : 0.0);
        // φ at the capacity point: the reduced capacity over the nominal
        // one (capped) along the same ray.
        out.phi = std::clamp(nominal / out.ratio, 0.0, 1.0);
    } else {
        out.ratio = nominal;
        out.phi = 1.0;
    }
    out.P = p / out.ratio;
    out.M = m / out.ratio;
    return out;
}

// Returns -1 when even hi cannot hold the load and lo when the least steel is enough. Otherwise lo
// fails and hi holds throughout the halving, so the returned hi has been tested and exceeds the
// need by at most 1e-5. From 1 % to 8 % this takes 13 halvings.
double CVORN_Capacity_Table::required_ratio(double lo, double hi, double p, double mx, double my,
                                            bool reduce) const {
    if (capacity(hi, p, mx, my, reduce).ratio > 1.0) return -1.0;
    if (capacity(lo, p, mx, my, reduce).ratio <= 1.0) return lo;
    // The capacity grows with the steel; halve to 1e-5 in ρ.
    while (hi - lo > 1e-5) {
        const double mid = (lo + hi) / 2.0;
        if (capacity(mid, p, mx, my, reduce).ratio <= 1.0) hi = mid;
        else lo = mid;
    }
    return hi;
}

// Gives one grid direction in real units, without interpolating to a plane of constant ψ. The
// moments of one neutral-axis direction may turn with depth, so the points form a curve in space
// and can differ from what curve returns at the same direction.
void CVORN_Capacity_Table::get_points(int which, long direction, double rho, double b, double h,
                                      std::vector<MKT_Vector3d>& out) const {
    out.clear();
    direction = plane_direction(direction);
    if (!is_computed() || direction < 0 || direction >= ml_Directions) return;
    const bool reduce = which != 0;
    const double fp = mb_Circle ? b * b : b * h;
    // Undoes the unit section: for b = 50 and h = 80, forces are multiplied by 4000, Mx by 320000
    // and My by 200000. A circle uses its diameter, passed as b, for all three.
    const double fx = mb_Circle ? b * b * b : b * h * h;
    const double fy = mb_Circle ? b * b * b : b * b * h;
    // The same top, cap and bottom as curve_of, point by point in 3-D.
    const double phic = mb_Spiral ? 0.75 : 0.65;
    const double po = md_Po_c + rho * md_Po_s;
    const double cap = (mb_Spiral ? 0.85 : 0.80) * (reduce ? phic : 1.0) * po;
    out.reserve(static_cast<size_t>(ml_Points) + 2);
    out.emplace_back(0.0, 0.0, std::min((reduce ? phic : 1.0) * po, cap) * fp);
    for (long j = 0; j < ml_Points; ++j) {
        const Cell& c = cell(direction, j);
        const double f = reduce ? c.phi : 1.0;
        out.emplace_back(f * (c.Mxc + rho * c.Mxs) * fx, f * (c.Myc + rho * c.Mys) * fy,
                         std::min(f * (c.Pc + rho * c.Ps), cap) * fp);
    }
    out.emplace_back(0.0, 0.0, std::min((reduce ? 0.90 : 1.0) * rho * md_Pt_s, cap) * fp);
}

void CVORN_Capacity_Table::write_2_string(CString& text, int reduce, double b, double h, long plane,
                                          long ratio_index, const std::vector<double>& ratios) const {
    text.AppendFormat("柱表: %s (%s)\n", mo_Name.GetString(), inq_status().GetString());
    if (!is_computed()) return;
    const double fp = mb_Circle ? b * b : b * h;
    const double fx = mb_Circle ? b * b * b : b * h * h;
    const double fy = mb_Circle ? b * b * b : b * b * h;
    const long count = inq_direction_count();
    // A negative plane picks the last direction and a number too large is pulled back to it. A
    // negative ratio_index, by contrast, lists every ratio.
    const long i = mb_Circle ? 0 : (plane < 0 ? count - 1 : std::min(plane, count - 1));
    const double psi = inq_direction(i);
    CString size;
    if (mb_Circle) size.Format("D=%.1lf", b);
    else size.Format("b x h=%.1lf x %.1lf", b, h);
    text.AppendFormat("%s, %s, 互制平面 %.2lf deg\n", reduce ? "折減 (φ)" : "未折減", size.GetString(),
                      psi * 180.0 / kPi);
    for (size_t k = 0; k < ratios.size(); ++k) {
        if (ratio_index >= 0 && static_cast<size_t>(ratio_index) != k) continue;
        std::vector<double> M, P;
        curve(ratios[k], psi, reduce != 0, M, P);
        // Strengths come out in kgf and cm and are divided by 1000 for tf and by 100000 for tf-m.
        // ψ is the direction in the unit section: at ψ = 45° a 50 by 80 section shows Mx and My as
        // 8 to 5, not as equals.
        text.AppendFormat("ρ = %.4lf\n%6s %12s %12s %12s\n", ratios[k], "point", "P(tf)", "Mx(tf-m)", "My(tf-m)");
        for (size_t n = 0; n < M.size(); ++n)
            text.AppendFormat("%6zu %12.2lf %12.3lf %12.3lf\n", n, P[n] * fp / 1000.0,
                              M[n] * std::cos(psi) * fx / 1.0e5, M[n] * std::sin(psi) * fy / 1.0e5);
    }
}

void CVORN_Capacity_Table::plot(CRecord* record, int reduce, const double scales[3], double b, double h, long plane,
                                long ratio_index, const std::vector<double>& ratios) const {
    if (!record || !is_computed()) return;
    const double fp = mb_Circle ? b * b : b * h;
    const double fx = mb_Circle ? b * b * b : b * h * h;
    const double fy = mb_Circle ? b * b * b : b * b * h;
    for (long i = 0; i < inq_direction_count(); ++i) {
        // Here a negative plane draws every direction, unlike the text listing, which then shows
        // one.
        if (plane >= 0 && i != plane) continue;
        const double psi = inq_direction(i);
        for (size_t k = 0; k < ratios.size(); ++k) {
            if (ratio_index >= 0 && static_cast<size_t>(ratio_index) != k) continue;
            std::vector<double> M, P;
            curve(ratios[k], psi, reduce != 0, M, P);
            std::vector<MKT_Vector3d> points;
            for (size_t n = 0; n < M.size(); ++n)
                points.emplace_back(M[n] * std::cos(psi) * fx * scales[0], M[n] * std::sin(psi) * fy * scales[1],
                                    P[n] * fp * scales[2]);
            auto* line = new CKT_Polyline();
            line->init(3, points);
            line->set_color(0.2f, 0.6f, 1.0f);
            line->set_mmKnotDisplayable(0);
            CString name;
            name.Format("%.2lf deg, rho=%.4lf", psi * 180.0 / kPi, ratios[k]);
            line->set_name(name);
            // The record owns the line once it accepts it; a refused line is still ours and must
            // be deleted.
            if (!record->add_record(line)) delete line;
        }
    }
}

// The order of the lines and of the words in them is the file format, and from_text reads them
// back in just this order. A change to either needs a new kMagic, so that older files are turned
// down at their first line.
std::string CVORN_Capacity_Table::to_text() const {
    std::string s = std::string(kMagic) + "\n";
    s += std::string("kind ") + (mb_Circle ? "CIRC" : "RECT") + "\n";
    s += "key";
    for (double v : mo_Key) s += " " + number(v);
    s += "\nlayout " + std::to_string(ml_Bar_Layout) + "\nspiral " + std::string(mb_Spiral ? "1" : "0") + "\n";
    s += "endratio " + number(md_End_Ratio) + "\n";
    s += "grid " + std::to_string(ml_Directions) + " " + std::to_string(ml_Points) + "\n";
    s += "po " + number(md_Po_c) + " " + number(md_Po_s) + " " + number(md_Pt_s) + "\n";
    for (long i = 0; i < ml_Directions; ++i)
        for (long j = 0; j < ml_Points; ++j) {
            const Cell& c = cell(i, j);
            s += "c " + number(c.Pc) + " " + number(c.Mxc) + " " + number(c.Myc) + " " + number(c.Ps) + " " +
                 number(c.Mxs) + " " + number(c.Mys) + " " + number(c.phi) + " " + number(c.et) + "\n";
        }
    // The sum covers every byte before its own line, so it has to be appended last.
    char sum[40];
    std::snprintf(sum, sizeof sum, "sum %016llx\n", static_cast<unsigned long long>(fnv1a(s)));
    return s + sum;
}

// Accepts a file made for this very table: identity and bar layout must be set beforehand and are
// compared, not loaded. Members are assigned after the last check, so a false return leaves the
// table as it was.
bool CVORN_Capacity_Table::from_text(const std::string& text) {
    const size_t last = text.rfind("sum ");
    if (last == std::string::npos) return false;
    char sum[40];
    std::snprintf(sum, sizeof sum, "sum %016llx\n", static_cast<unsigned long long>(fnv1a(text.substr(0, last))));
    // Compares everything from the sum line to the end, so a file cut short in that line or with
    // bytes added after it fails too.
    if (text.substr(last) != sum) return false;
    std::istringstream in(text.substr(0, last));
    std::vector<std::string> w;
    std::string line;
    if (!std::getline(in, line) || line != kMagic) return false;
    if (!read_words(in, w) || w.size() != 2 || w[1] != (mb_Circle ? "CIRC" : "RECT")) return false;
    if (!read_words(in, w) || w.empty() || w[0] != "key" || w.size() != mo_Key.size() + 1) return false;
    std::vector<double> key;
    for (size_t i = 1; i < w.size(); ++i) {
        double v;
        if (!parse_number(w[i], v)) return false;
        key.push_back(v);
    }
    if (!same_key(key, mb_Circle)) return false;
    if (!read_words(in, w) || w.size() != 2 || w[0] != "layout" || w[1] != std::to_string(ml_Bar_Layout))
        return false;
    if (!read_words(in, w) || w.size() != 2 || w[0] != "spiral" || w[1] != (mb_Spiral ? "1" : "0")) return false;
    double end = 0, dirs = 0, pts = 0, po[3];
    if (!read_words(in, w) || w.size() != 2 || w[0] != "endratio" || !parse_number(w[1], end)) return false;
    if (!read_words(in, w) || w.size() != 3 || w[0] != "grid" || !parse_number(w[1], dirs) ||
        !parse_number(w[2], pts))
        return false;
    // Checked before the cells are allocated, so the grid size has a ceiling; three points is also
    // the least that compute makes.
    if (dirs < 1 || dirs > 1000 || pts < 3 || pts > 100000) return false;
    if (!read_words(in, w) || w.size() != 4 || w[0] != "po") return false;
    for (int k = 0; k < 3; ++k)
        if (!parse_number(w[static_cast<size_t>(k) + 1], po[k])) return false;
    const long nd = static_cast<long>(dirs), np = static_cast<long>(pts);
    // The file lists the cells direction by direction.
    std::vector<Cell> cells(static_cast<size_t>(nd * np));
    for (long i = 0; i < nd; ++i)
        for (long j = 0; j < np; ++j) {
            if (!read_words(in, w) || w.size() != 9 || w[0] != "c") return false;
            double v[8];
            for (int k = 0; k < 8; ++k)
                if (!parse_number(w[static_cast<size_t>(k) + 1], v[k])) return false;
            // Written direction by direction but stored depth by depth: with 19 directions,
            // direction 2 at depth 3 goes to 3 · 19 + 2 = 59. This keeps the directions of one
            // depth side by side, as the search in meridian reads them.
            cells[static_cast<size_t>(j * nd + i)] = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
        }
    md_End_Ratio = end;
    mo_Planes.clear();
    ml_Directions = nd;
    ml_Points = np;
    md_Po_c = po[0];
    md_Po_s = po[1];
    md_Pt_s = po[2];
    mo_Cells = std::move(cells);
    return true;
}

// The bar count per face is not part of the key, so tables that differ in it have equal keys; the
// layout line of the cache file tells them apart.
CVORN_Capacity_Table_RECT::CVORN_Capacity_Table_RECT(const std::vector<double>& key, long bars_per_face) {
    ml_Bar_Layout = std::max<long>(bars_per_face, 2);
    set_identity(make_name(key), key, false, false);
    set_end_ratio(key.size() > 6 ? key[6] : 0.5);
}

void CVORN_Capacity_Table_RECT::cal_net_0_control_data(double fc, double fy, double Es, double ecu, double gb,
                                                       double gh, double prec_axial, double prec_direction,
                                                       double prec_na_position, double prec_na_direction) {
    // The share of the end faces is known once the sizes are (compute).
    const double share = gb + gh > 0.0 ? gb / (gb + gh) : 0.5;
    // Until the real sizes are known the share is that of a square section: 0.8 and 0.9 give 0.8 /
    // 1.7 = 0.47. Note that the precisions are stored in another order than they are passed.
    std::vector<double> key = {fc, fy, Es, ecu, gb, gh, share};
    set_identity(make_name(key), key, false, false);
    set_end_ratio(share);
    mo_Precisions = {prec_axial, prec_direction, prec_na_position, prec_na_direction};
}

void CVORN_Capacity_Table_RECT::compute(double b, double h, const std::vector<Column_Bar>& bars, long points,
                                        const std::vector<double>& angles) {
    // A table without a key gets default materials and bar centres at the full size, because the
    // code below reads key entries 0 to 6.
    if (mo_Key.size() < 7) cal_net_0_control_data(280, 4200, 2.04e6, 0.003, 1, 1, 0, 0, 0, 0);
    if (!(b > 0.0) || !(h > 0.0)) return;
    const double e = mo_Key[4] * b, s = mo_Key[5] * h;
    if (e + s > 0.0) {
        // For b = 50, h = 80 and shares 0.8 and 0.875 the bar centres lie 40 by 70 apart, so the
        // share becomes 40 / 110 = 0.364. The name contains the share and is rebuilt with it. The
        // cells do not use it: they follow the bars passed in.
        mo_Key[6] = e / (e + s);
        set_end_ratio(mo_Key[6]);
        set_identity(make_name(mo_Key), mo_Key, false, false);
    }
    compute_section(b, h, bars, points, angles);
}

// The cells of a drawn section, as compute_section leaves them.
struct CVORN_Capacity_Table::Section_Cells {
    std::vector<double> angles;
    std::vector<long> planes;
    long directions = 0, points = 0;
    std::vector<Cell> cells;
    double po_c = 0.0, po_s = 0.0, pt_s = 0.0;
};

namespace {

// A building's drawn columns share a few sections (sizes, bars and
// materials repeat from story to story and column to column), and the
// column check and the drawings each ask for the surface of every drawing:
// a section's cells, once computed, are kept and copied, keyed by the exact
// bits of everything they are computed from. Bounded: past the limit the
// oldest go (a section not kept is computed again, to the same cells).
class Section_Memo {
public:
    using Cells = CVORN_Capacity_Table::Section_Cells;
    static Section_Memo& get() {
        static Section_Memo memo;
        return memo;
    }
    // The returned pointer shares ownership, so the cells stay alive for the caller even if
    // another thread pushes them out of the memo right after the lock is released.
    std::shared_ptr<const Cells> find(const std::string& key) {
        const std::lock_guard<std::mutex> lock(mo_Lock);
        auto found = mo_Kept.find(key);
        return found == mo_Kept.end() ? nullptr : found->second;
    }
    void keep(const std::string& key, std::shared_ptr<const Cells> cells) {
        const size_t bytes = size_of(*cells);
        // A set larger than the limit would drive out every other one and then itself, so it is
        // not kept.
        if (bytes > kLimit) return;
        const std::lock_guard<std::mutex> lock(mo_Lock);
        // Two threads may compute the same section at once. The second finds the key taken and
        // must leave order and byte count alone, or the key would be listed twice and removed
        // twice.
        if (!mo_Kept.emplace(key, std::move(cells)).second) return;
        mo_Order.push_back(key);
        mo_Bytes += bytes;
        // Oldest means first kept, not least recently used. Each entry fits the limit by itself,
        // so the loop ends before the newest goes. At eight doubles a cell, 19 directions by 120
        // depths take about 146 kB, which leaves room for some 229 sections.
        while (mo_Bytes > kLimit) {
            auto oldest = mo_Kept.find(mo_Order.front());
            mo_Bytes -= size_of(*oldest->second);
            mo_Kept.erase(oldest);
            mo_Order.pop_front();
        }
    }

private:
    static constexpr size_t kLimit = 32u << 20;
    static size_t size_of(const Cells& c) {
        return sizeof(Cells) + c.cells.size() * sizeof(c.cells[0]) + c.angles.size() * sizeof(double) +
               c.planes.size() * sizeof(long);
    }
    std::mutex mo_Lock;
    std::unordered_map<std::string, std::shared_ptr<const Cells>> mo_Kept;
    std::deque<std::string> mo_Order;
    size_t mo_Bytes = 0;
};

// Raw bytes make equality exact, with no tolerance: values that differ in the last bit, or 0.0 and
// -0.0, give different keys and cost a new computation, not a wrong match.
void put_bits(std::string& key, double v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); }

}  // namespace

// Loads the grid from the memo or computes and stores it. Anything new that compute_section_cells
// comes to depend on must also enter the key, or sections that differ in it would share cells.
void CVORN_Capacity_Table::compute_section(double b, double h, const std::vector<Column_Bar>& bars, long points,
                                           const std::vector<double>& angles) {
    std::string key;
    key.reserve(8 * (8 + angles.size() + 3 * bars.size()));
    for (size_t k = 0; k < 4; ++k) put_bits(key, mo_Key[k]);
    put_bits(key, b);
    put_bits(key, h);
    put_bits(key, static_cast<double>(points));
    // The number of angles separates the two lists that follow. Without it, three angles and no
    // bars would give the same bytes as no angles and one bar with those values as x, y and area.
    put_bits(key, static_cast<double>(angles.size()));
    for (double a : angles) put_bits(key, a);
    for (const Column_Bar& bar : bars) {
        put_bits(key, bar.x);
        put_bits(key, bar.y);
        put_bits(key, bar.area);
    }
    Section_Memo& memo = Section_Memo::get();
    if (const std::shared_ptr<const Section_Cells> kept = memo.find(key)) {
        mo_Angles = kept->angles;
        mo_Planes = kept->planes;
        ml_Directions = kept->directions;
        ml_Points = kept->points;
        mo_Cells = kept->cells;
        md_Po_c = kept->po_c;
        md_Po_s = kept->po_s;
        md_Pt_s = kept->pt_s;
        return;
    }
    compute_section_cells(b, h, bars, points, angles);
    auto cells = std::make_shared<Section_Cells>();
    cells->angles = mo_Angles;
    cells->planes = mo_Planes;
    cells->directions = ml_Directions;
    cells->points = ml_Points;
    cells->cells = mo_Cells;
    cells->po_c = md_Po_c;
    cells->po_s = md_Po_s;
    cells->pt_s = md_Pt_s;
    memo.keep(key, std::move(cells));
}

void CVORN_Capacity_Table::compute_section_cells(double b, double h, const std::vector<Column_Bar>& bars, long points,
                                                 const std::vector<double>& angles) {
    const Column_Material m{mo_Key[0], mo_Key[1], mo_Key[2], mo_Key[3]};
    Column_Shape shape;
    shape.b = b;
    shape.h = h;
    // Without angles there is one direction, α = 0. Given angles should rise from 0 to 90°, the
    // order the bracket search in meridian depends on.
    const std::vector<double> given = angles.empty() ? std::vector<double>{0.0} : angles;
    // The unit section's direction of α: u = (cos α, sin α) over the real
    // section is (b cos α, h sin α) over the unit one. Between two given
    // directions whose unit directions lie more than 7.5° apart, more evenly
    // in the unit section's angle, back as α = atan2(b sin α', h cos α').
    constexpr double kStep = kPi / 24.0;
    auto unit_angle = [&](double a) { return std::atan2(h * std::sin(a), b * std::cos(a)); };
    mo_Angles.clear();
    mo_Planes.clear();
    for (size_t k = 0; k < given.size(); ++k) {
        if (k > 0) {
            const double u0 = unit_angle(given[k - 1]), u1 = unit_angle(given[k]);
            // For b = 40 and h = 80, α = 0° and 45° lie 63.4° apart in the unit section, so n = 9
            // and eight directions go between them; from 45° to 90° it is 26.6°, n = 4 and three
            // more. The 1e-9 stops rounding from adding a step when the gap is an exact multiple
            // of 7.5°.
            const long n = static_cast<long>(std::ceil((u1 - u0) / kStep - 1e-9));
            for (long q = 1; q < n; ++q) {
                const double u = u0 + (u1 - u0) * static_cast<double>(q) / static_cast<double>(n);
                mo_Angles.push_back(std::atan2(b * std::sin(u), h * std::cos(u)));
            }
        }
        // Noted before the push, so it is the index the given angle is about to get: 0, 9 and 13
        // in the example above.
        mo_Planes.push_back(static_cast<long>(mo_Angles.size()));
        mo_Angles.push_back(given[k]);
    }
    ml_Directions = static_cast<long>(mo_Angles.size());
    ml_Points = std::max<long>(points, 3);
    mo_Cells.assign(static_cast<size_t>(ml_Directions * ml_Points), Cell());
    // Real-space strain states; the cells keep unit-space values (forces
    // over b h, Mx over b h², My over b² h) as a family table does, with
    // the steel as drawn standing for ρ = 1.
    const double fp = b * h, fx = b * h * h, fy = b * b * h;
    for (long i = 0; i < ml_Directions; ++i) {
        const double alpha = mo_Angles[static_cast<size_t>(i)];
        const double ux = std::cos(alpha), uy = std::sin(alpha);
        const double depth = 2.0 * shape.extreme(ux, uy);
        for (long j = 0; j < ml_Points; ++j) {
            const double t = static_cast<double>(j) / static_cast<double>(ml_Points - 1);
            const double c = depth * std::exp(std::log(5.0) + (std::log(0.02) - std::log(5.0)) * t);
            const Column_Point all = column_section_point(m, shape, bars, alpha, c, false);
            double pc, mxc, myc;
            column_block_resultant(shape, ux, uy, std::min(column_beta1(m.fc) * c, depth), m.fc, pc, mxc, myc);
            Cell& cl = cell_at(i, j);
            cl.Pc = pc / fp;
            cl.Mxc = mxc / fx;
            cl.Myc = myc / fy;
            // The steel is the real one, not a full gross area as in the family tables, so callers
            // must pass ρ = 1 for this section.
            cl.Ps = (all.P - pc) / fp;
            cl.Mxs = (all.Mx - mxc) / fx;
            cl.Mys = (all.My - myc) / fy;
            cl.phi = all.phi;
            cl.et = all.et;
        }
    }
    double ast = 0.0;
    for (const Column_Bar& bar : bars) ast += bar.area;
    md_Po_c = 0.85 * m.fc;
    // 80 cm² of steel in 4000 cm² with fc = 280 and fy = 4200 gives 3962 · 80 / 4000 = 79.24 on
    // top of the concrete's 238, and -84 in pure tension.
    md_Po_s = (m.fy - 0.85 * m.fc) * ast / fp;
    md_Pt_s = -m.fy * ast / fp;
}

// A label, not an identity: it is rounded and omits Es and the ultimate strain, so different keys
// can share a name and same_key has to decide. A key that is too short gives an empty name.
CString CVORN_Capacity_Table_RECT::make_name(const std::vector<double>& key) {
    CString name;
    if (key.size() >= 7)
        name.Format("RECT %.0lf %.0lf %.4lf %.4lf %.4lf", key[0], key[1], key[4], key[5], key[6]);
    return name;
}

// A tie kind of 1 makes a spiral column, which changes φ and the axial cap; any other value is
// treated as hoops. Fewer than four bars are raised to four.
CVORN_Capacity_Table_CIRC::CVORN_Capacity_Table_CIRC(const std::vector<double>& key, long tie_kind, long bars) {
    ml_Bar_Layout = std::max<long>(bars, 4);
    set_identity(make_name(key, tie_kind), key, true, tie_kind == 1);
}

CString CVORN_Capacity_Table_CIRC::make_name(const std::vector<double>& key, long tie_kind) {
    CString name;
    if (key.size() >= 5)
        name.Format("CIRC %.0lf %.0lf %.4lf %s", key[0], key[1], key[4], tie_kind == 1 ? "spiral" : "hoop");
    return name;
}

std::vector<Column_Bar> CVORN_Capacity_Table_RECT::layout_bars(double gx, double gy, double end, long per_face,
                                                               double area) {
    // End faces (y = ±gy/2): per_face bars each, corners included, holding
    // the share `end`; side faces: per_face bars inside each, the rest.
    // Spread like this the steel follows the bar-centre outline.
    std::vector<Column_Bar> bars;
    // Two is the least that gives a face both its corners and keeps per_face - 1 from being zero.
    per_face = std::max<long>(per_face, 2);
    for (long i = 0; i < per_face; ++i) {
        const double x = -gx / 2.0 + gx * static_cast<double>(i) / static_cast<double>(per_face - 1);
        const double a = area * end / (2.0 * static_cast<double>(per_face));
        bars.push_back({x, -gy / 2.0, a});
        bars.push_back({x, gy / 2.0, a});
    }
    // Dividing by per_face + 1 keeps these bars off the corners, which the end faces already hold.
    // With five per face and a share of 0.5, both loops place ten bars of 0.05 of the area, which
    // add up to the whole.
    for (long j = 1; j <= per_face; ++j) {
        const double y = -gy / 2.0 + gy * static_cast<double>(j) / static_cast<double>(per_face + 1);
        const double a = area * (1.0 - end) / (2.0 * static_cast<double>(per_face));
        bars.push_back({-gx / 2.0, y, a});
        bars.push_back({gx / 2.0, y, a});
    }
    return bars;
}
