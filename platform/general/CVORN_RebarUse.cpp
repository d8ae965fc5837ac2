/*
 * Works out cut lengths, laps and weights of rebar records and formats their detail lines. The
 * base cal_weight() and inq_details() go through the virtual cal_length() and inq_parts(), so a
 * kind changes its weight and its line by overriding those. Sizes are looked up in the rebar table
 * at the moment of the call. Anchors, laps and hook geometry have to be set before a record is
 * weighed, because cal_length() takes them as they stand.
 */
#include "CVORN_RebarUse.h"

#include <algorithm>
#include <cmath>

#include "CVORN_Code.h"
#include "CVORN_RebarTableCtl.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The arc and the straight end of a 135-degree hook of centre-line radius r.
double hook_135(double r, double e) { return 0.75 * kPi * r + e; }
// What a 90-degree bend of centre-line radius r takes off two straight legs
// measured to their intersection.
double bend_90_saving(double r) { return (2.0 - 0.5 * kPi) * r; }

// The bits add up, so 6 = 4 + 2 is left and middle. The value 5, left and right without the
// middle, shows "-".
const char* reach_text(long reach) {
    switch (reach) {
        case 7: return "LMR";
        case 6: return "LM";
        case 3: return "MR";
        case 4: return "L";
        case 2: return "M";
        case 1: return "R";
        default: return "-";
    }
}

}  // namespace

double CVORN_RebarUse::inq_unit_weight() const { return REBAR_WEIGHT(ml_Id) / 100.0; }

double CVORN_RebarUse::cal_weight() const {
    const double length = cal_length();
    // Returning 0 keeps a NaN or infinite length from spreading into the sums per size.
    if (ml_Num <= 0 || !std::isfinite(length) || length <= 0.0) return 0.0;
    // At 2 kgf/m, 4 bars of 500 cm weigh 0.02 x 500 x 4 = 40 kg.
    return inq_unit_weight() * length * static_cast<double>(ml_Num);
}

double CVORN_RebarUse::cal_weight(std::vector<double>& weights) const {
    const double w = cal_weight();
    // A size without a slot is left out of weights, but its weight is still returned.
    if (ml_Id >= 0 && static_cast<size_t>(ml_Id) < weights.size()) weights[static_cast<size_t>(ml_Id)] += w;
    return w;
}

void CVORN_RebarUse::cal_splice_length(double, double, double) {}

void CVORN_RebarUse::inq_parts(double& a, double& b, double& c) const {
    a = 0.0;
    b = md_Length;
    c = 0.0;
}

void CVORN_RebarUse::inq_details(int mode, const char* indent, CString& line) const {
    double a = 0.0, b = 0.0, c = 0.0;
    inq_parts(a, b, c);
    const CString name = REBAR_NAME(ml_Id);
    if (mode == 1) {
        // The three parts and the lap get their own columns here, while the final weight still
        // rests on the whole cal_length().
        line.Format("%s%-12s %6s %9.5lf (%8.1lf %8.1lf %6.1lf %6.1lf) x %3ld = %8.2lf", indent ? indent : "",
                    get_label(), name.IsEmpty() ? "?" : name.GetString(), inq_unit_weight(), a, b, c, md_Ls, ml_Num,
                    cal_weight());
        return;
    }
    line.Format("%s%-12s %6s %9.5lf x %9.1lf x%4ld = %9.2lf", indent ? indent : "", get_label(),
                name.IsEmpty() ? "?" : name.GetString(), inq_unit_weight(), cal_length(), ml_Num, cal_weight());
}

// ---- beam main bars ---------------------------------------------------------

void CVORN_RebarUse_Major_Beam::set_anchor(long end, double a, double b) {
    if (end != 0 && end != 1) return;
    // The diameter belongs to the size the record has now, so set_id_num() must come before this
    // call.
    const double db = REBAR_DIAMETER(ml_Id);
    // Written as !(x > 0) so that NaN is rejected too; x <= 0 would let it through.
    if (!(db > 0.0) || !std::isfinite(a) || !(a > 0.0) || !std::isfinite(b) || !(b > 0.0)) {
        md_Anchor[end] = 0.0;
        return;
    }
    // With fc' 280, fy 4200 and a 2.54 cm bar the first term rules: 47.8 cm, and the 30.5 cm tail
    // makes the anchor 78.3 cm.
    const double ldh = std::max({0.075 * b * db / std::sqrt(a), 8.0 * db, 15.0});
    md_Anchor[end] = ldh + 12.0 * db;
}

void CVORN_RebarUse_Major_Beam::cal_splice_length(double fy, double fc, double fys) {
    double ldb = 0.0, ldt = 0.0, ld = 0.0;
    if (!CVORN_Code::get()->cal_develop_length(ml_Id, fy, fc, fys, ldb, ldt, ld)) {
        md_Ls = 0.0;
        return;
    }
    // Only face 0 takes the top-bar length; a development length of 60 cm gives a lap of 78 cm.
    md_Ls = 1.3 * (ml_Face == 0 ? ldt : ld);
}

void CVORN_RebarUse_Major_Beam::inq_parts(double& a, double& b, double& c) const {
    a = md_Anchor[0];
    b = md_Length;
    c = md_Anchor[1];
}

void CVORN_RebarUse_Major_Beam::inq_details(int mode, const char* indent, CString& line) const {
    if (mode == 1) {
        CVORN_RebarUse::inq_details(mode, indent, line);
        return;
    }
    CVORN_RebarUse::inq_details(mode, indent, line);
    // The last three numbers, left anchor, straight part and right anchor, add up to the length
    // already printed.
    line.AppendFormat("  %4s %4s %6.1lf %6.1lf %6.1lf", ml_Face == 0 ? "上" : "下", reach_text(ml_Type), md_Anchor[0],
                      md_Length, md_Anchor[1]);
}

double CVORN_RebarUse_Major_Beam::cal_splices(double step, const std::vector<CVORN_RebarUse_Major_Beam*>& places,
                                              long offset, std::vector<double>* weights, CString* report) {
    double through = 0.0, ls = 0.0;
    long size = -1;
    // A negative offset starts at 0. The row ends at the first null place, so bars beyond a gap
    // need a call with their own offset.
    for (size_t k = offset < 0 ? 0 : static_cast<size_t>(offset); k < places.size() && places[k]; ++k) {
        const double length = places[k]->cal_length();
        if (std::isfinite(length) && length > 0.0) through += length;
        ls = std::max(ls, places[k]->get_splice_length());
        // The first bar's size stands for the whole row when the laps are weighed.
        if (size < 0) size = places[k]->get_id();
    }
    const double stock = std::isfinite(step) ? step : 0.0;
    long laps = 0;
    // Each further stock bar gains only stock - ls, since its lap overlaps the bar before. For
    // 3400 cm with 1200 cm stock and a 100 cm lap, 2200 / 1100 gives 2 laps. The 1e-9 keeps
    // rounding from lifting an exact 2 to 3, and stock > ls keeps the divisor positive.
    if (stock > ls && through > stock) laps = static_cast<long>(std::ceil((through - stock) / (stock - ls) - 1e-9));
    const double unit = REBAR_WEIGHT(size) / 100.0;
    const double w = static_cast<double>(laps) * ls * unit;
    if (weights && size >= 0 && static_cast<size_t>(size) < weights->size()) (*weights)[static_cast<size_t>(size)] += w;
    if (report) report->AppendFormat("%31s%6.0lf %4ld %6.1lf %8.1lf %6.1lf\n", "", through, laps, ls, laps * ls, w);
    return w;
}

// ---- column main bars -------------------------------------------------------

void CVORN_RebarUse_Major_Column::inq_parts(double& a, double& b, double& c) const {
    // The lap is in none of the three parts; the mode 1 line prints it from md_Ls.
    a = 0.0;
    b = md_Length;
    c = md_End;
}

void CVORN_RebarUse_Major_Column::inq_details(int mode, const char* indent, CString& line) const {
    CVORN_RebarUse::inq_details(mode, indent, line);
    if (mode == 1 && has_coupler()) line.AppendFormat(" %s-%s", REBAR_NAME(ml_Coupler[0]).GetString(),
                                                      REBAR_NAME(ml_Coupler[1]).GetString());
}

// ---- hoops and ties ---------------------------------------------------------

void CVORN_RebarUse_Hoop::init(double x1, double y1, double x2, double y2, double r, double e) {
    md_X1 = x1;
    md_Y1 = y1;
    md_X2 = x2;
    md_Y2 = y2;
    // A tie's bend may come signed (the side its hook turns to).
    md_R = std::isfinite(r) ? std::fabs(r) : 0.0;
    md_E = std::isfinite(e) && e > 0.0 ? e : 0.0;
}

double CVORN_RebarUse_Hoop::cal_length() const {
    const double w = std::fabs(md_X2 - md_X1), h = std::fabs(md_Y2 - md_Y1);
    // A 40 x 60 hoop with r 2 and e 8 takes 200 - 4 x 0.858 + 2 x 12.712 = 221.99 cm.
    return 2.0 * (w + h) - 4.0 * bend_90_saving(md_R) + 2.0 * hook_135(md_R, md_E);
}

void CVORN_RebarUse_Hoop::inq_parts(double& a, double& b, double& c) const {
    // These parts do not add up to the cut length: they are one width, one height and one hook.
    // The U stirrup inherits them.
    a = std::fabs(md_X2 - md_X1);
    b = std::fabs(md_Y2 - md_Y1);
    c = hook_135(md_R, md_E);
}

double CVORN_RebarUse_HoopU::cal_length() const {
    const double w = std::fabs(md_X2 - md_X1), h = std::fabs(md_Y2 - md_Y1);
    // The width counts once and only two corners are bent: the same 40 x 60 size gives 183.71 cm.
    return w + 2.0 * h - 2.0 * bend_90_saving(md_R) + 2.0 * hook_135(md_R, md_E);
}

void CVORN_RebarUse_Tie::init(double x1, double y1, double x2, double y2, double r, double e, double tail) {
    // This init hides the six-argument one, so the base version has to be named in full.
    CVORN_RebarUse_Hoop::init(x1, y1, x2, y2, r, e);
    md_Tail = std::isfinite(tail) && tail > 0.0 ? tail : 0.0;
}

double CVORN_RebarUse_Tie::cal_length() const {
    // hypot gives the straight distance for a tie in any direction; the 90-degree hook adds a
    // quarter circle and the tail.
    return std::hypot(md_X2 - md_X1, md_Y2 - md_Y1) + hook_135(md_R, md_E) + 0.5 * kPi * md_R + md_Tail;
}

void CVORN_RebarUse_Tie::inq_parts(double& a, double& b, double& c) const {
    a = hook_135(md_R, md_E);
    b = std::hypot(md_X2 - md_X1, md_Y2 - md_Y1);
    c = 0.5 * kPi * md_R + md_Tail;
}

double CVORN_RebarUse_TieD::cal_length() const {
    return std::hypot(md_X2 - md_X1, md_Y2 - md_Y1) + 2.0 * hook_135(md_R, md_E);
}

void CVORN_RebarUse_TieD::inq_parts(double& a, double& b, double& c) const {
    a = hook_135(md_R, md_E);
    b = std::hypot(md_X2 - md_X1, md_Y2 - md_Y1);
    c = a;
}

void delete_rebar_uses(std::vector<CVORN_RebarUse*>& uses) {
    // The virtual destructor lets each kind be deleted through the base pointer. A record must not
    // stand in the list twice.
    for (CVORN_RebarUse* use : uses) delete use;
    uses.clear();
}
