/*
 * Turns a method number into one of three span rules and multiplies the span that rule picks by a
 * bar fraction. The girder and beam entry points differ only in how they map the number; both hand
 * the work to cut, which cleans the lengths before named_span compares them. No state is kept
 * between calls, and round_off_cutting is a separate step for the caller.
 */
#include "beam_rebar_cutting.h"

#include <algorithm>
#include <cmath>

namespace {

enum Rule { OWN, LARGER, SMALLER };

double clean(double length) { return std::isfinite(length) && length > 0.0 ? length : 0.0; }

// The clear span the top fraction applies to at one end.
double named_span(Rule rule, double own, double neighbour) {
    // Without this fallback SMALLER would give 0 at an end support, since min(600, 0) is 0.
    if (!(neighbour > 0.0)) neighbour = own;
    switch (rule) {
        case OWN: return own;
        case SMALLER: return std::min(own, neighbour);
        case LARGER: break;
    }
    return std::max(own, neighbour);
}

void cut(Rule rule, double top, double btm, double Ln_left, double Ln, double Ln_right, double left[2],
         double right[2]) {
    Ln = clean(Ln);
    // With top 0.3, Ln 600, no left neighbour and 800 on the right, LARGER gives 180 left and 240
    // right.
    left[0] = top * named_span(rule, Ln, clean(Ln_left));
    right[0] = top * named_span(rule, Ln, clean(Ln_right));
    left[1] = right[1] = btm * Ln;
}

}  // namespace

void cal_cutting_position_girder(long method, double top_outer, double top_inner, double btm_outer, double btm_inner,
                                 double Ln_left, double Ln, double Ln_right, double left[2], double right[2],
                                 int inner) {
    const Rule rule = method == 0 ? OWN : LARGER;
    cut(rule, inner ? top_inner : top_outer, inner ? btm_inner : btm_outer, Ln_left, Ln, Ln_right, left, right);
}

void cal_cutting_position_beam(long method, double top_outer, double top_inner, double btm_outer, double btm_inner,
                               double Ln_left, double Ln, double Ln_right, double left[2], double right[2],
                               int inner) {
    const Rule rule = method == 1 ? SMALLER : method == 2 ? OWN : LARGER;
    cut(rule, inner ? top_inner : top_outer, inner ? btm_inner : btm_outer, Ln_left, Ln, Ln_right, left, right);
}

double round_off_cutting(double value, double step, int up) {
    if (!std::isfinite(step) || !(step > 0.0) || !std::isfinite(value)) return value;
    // A length a hair over a whole step (from the fractions' floating
    // point) stays on that step.
    const double steps = value / step;
    const double near = std::round(steps);
    // The tolerance is in steps, not length. Value 182 at step 5 is 36.4 steps: 185 up, 180 down.
    if (std::fabs(steps - near) < 1e-9) return near * step;
    return (up ? std::ceil(steps) : std::floor(steps)) * step;
}
