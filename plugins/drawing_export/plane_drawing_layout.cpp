#include "plane_drawing_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "CKT_DrawCtl_Drawing.h"
#include "CKT_String.h"
#include "MKT_ReferencePlane.h"

namespace plane_drawing {

namespace {

using Quad = std::array<MKT_Vector3d, 4>;

// What of the gap a spot may lose to rounding and still count clear.
constexpr double kTouch = 0.99;

// Whether two convex outlines (a segment as two points) meet: no axis of
// either separates them.
bool meet(const MKT_Vector3d* a, size_t na, const MKT_Vector3d* b, size_t nb) {
    auto separated = [&](const MKT_Vector3d* p, size_t np) {
        for (size_t i = 0; i < np; ++i) {
            const MKT_Vector3d& u = p[i];
            const MKT_Vector3d& v = p[(i + 1) % np];
            const double ax = u.y - v.y, ay = v.x - u.x;
            if (ax == 0 && ay == 0) continue;
            double amin = 1e300, amax = -1e300, bmin = 1e300, bmax = -1e300;
            for (size_t k = 0; k < na; ++k) {
                const double d = ax * a[k].x + ay * a[k].y;
                amin = std::min(amin, d), amax = std::max(amax, d);
            }
            for (size_t k = 0; k < nb; ++k) {
                const double d = ax * b[k].x + ay * b[k].y;
                bmin = std::min(bmin, d), bmax = std::max(bmax, d);
            }
            if (amax < bmin || bmax < amin) return true;
        }
        return false;
    };
    return !separated(a, na) && !separated(b, nb);
}

// The text's box grown by gap on every side.
Quad grown_box(const CKT_String& text, double gap) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    text.inq_text_box(x0, y0, x1, y1);
    const MKT_ReferencePlane& p = text.get_plane();
    x0 -= gap, y0 -= gap, x1 += gap, y1 += gap;
    return {p.map_pt({x0, y0, 0}), p.map_pt({x1, y0, 0}), p.map_pt({x1, y1, 0}), p.map_pt({x0, y1, 0})};
}

// A spot is free when nothing comes nearer than gap; a spot exactly gap off
// a line counts free.
bool free_spot(const CKT_String& text, const std::vector<Segment>& lines, const std::vector<Quad>& placed,
               const std::vector<std::vector<MKT_Vector3d>>& areas, double gap, const Rect* inside) {
    const Quad box = grown_box(text, gap * kTouch);
    double bx0 = 1e300, by0 = 1e300, bx1 = -1e300, by1 = -1e300;
    for (const MKT_Vector3d& c : box)
        bx0 = std::min(bx0, c.x), by0 = std::min(by0, c.y), bx1 = std::max(bx1, c.x), by1 = std::max(by1, c.y);
    const auto apart = [&](double x0, double y0, double x1, double y1) {
        return std::max(x0, x1) < bx0 || std::min(x0, x1) > bx1 || std::max(y0, y1) < by0 || std::min(y0, y1) > by1;
    };
    if (inside)
        for (const MKT_Vector3d& c : box)
            if (c.x < inside->x0 || c.x > inside->x1 || c.y < inside->y0 || c.y > inside->y1) return false;
    for (const std::vector<MKT_Vector3d>& a : areas)
        if (a.size() > 2 && meet(box.data(), 4, a.data(), a.size())) return false;
    for (const Segment& s : lines) {
        if (apart(s.x0, s.y0, s.x1, s.y1)) continue;
        const MKT_Vector3d seg[2] = {{s.x0, s.y0, 0}, {s.x1, s.y1, 0}};
        if (meet(box.data(), 4, seg, 2)) return false;
    }
    // Both boxes grown by gap: the texts stay two gaps apart.
    for (const Quad& q : placed)
        if (meet(box.data(), 4, q.data(), 4)) return false;
    return true;
}

// Sets the text at origin reading along x with the placement code.
void put(CKT_String& text, const MKT_Vector3d& origin, const MKT_Vector3d& x, long code) {
    MKT_ReferencePlane plane;
    if (plane.set(origin, x, MKT_Vector3d(-x.y, x.x, 0.0))) text.set_plane(plane);
    text.set_placement(code);
}

// The spots a label tries, in order; each call of next() puts the text on
// the following spot and answers false when there is none left.
class Spots {
public:
    Spots(Label& label, double gap) : l(label), g(gap), step(std::max(label.text->get_text_height() / 2.0, gap)) {}

    bool next() {
        for (;;) {
            if (l.kind == Label::ALONG && stage == 0) {
                if (along()) return true;
                stage = 1, i = 0;
                continue;
            }
            if (l.kind == Label::NEAR) return near();
            if (l.kind == Label::LEFT && stage == 0) {
                if (i >= kRings) {
                    stage = 1, i = 0;
                    continue;
                }
                const double d = g + step * static_cast<double>(i++);
                put(*l.text, l.anchor + MKT_Vector3d(-d, 0, 0), {1, 0, 0}, 8);
                return true;
            }
            return around();
        }
    }

private:
    static constexpr int kRings = 24;

    // Half the text height plus the gap off the host, then further out.
    bool along() {
        static const double kAt[] = {0.5, 0.4, 0.6, 0.3, 0.7, 0.2, 0.8};
        const Segment& h = l.host;
        MKT_Vector3d d(h.x1 - h.x0, h.y1 - h.y0, 0.0);
        if (!d.unitize()) return false;
        // Reading from the left, or upward.
        if (d.x < -1e-9 || (std::fabs(d.x) <= 1e-9 && d.y < 0)) d = d * -1.0;
        const MKT_Vector3d n(-d.y, d.x, 0.0);
        const size_t per_ring = std::size(kAt) * 2;
        if (i >= per_ring * kRings) return false;
        const int ring = static_cast<int>(i / per_ring);
        const size_t at = (i % per_ring) / 2;
        const double side = i % 2 == 0 ? 1.0 : -1.0;
        ++i;
        const double off = l.clear + l.text->get_text_height() / 2.0 + g + step * ring;
        const MKT_Vector3d p(h.x0 + (h.x1 - h.x0) * kAt[at], h.y0 + (h.y1 - h.y0) * kAt[at], l.anchor.z);
        put(*l.text, p + n * (side * off), d, 5);
        return true;
    }

    // Beside the host at the station nearest the anchor: the near edge of
    // the box faces the host.
    bool near() {
        static const int kShift[] = {0, 1, -1, 2, -2};
        constexpr int kNearRings = 12;
        const Segment& h = l.host;
        MKT_Vector3d d(h.x1 - h.x0, h.y1 - h.y0, 0.0);
        const double length = d.length();
        if (!d.unitize()) d = MKT_Vector3d(1, 0, 0);
        const MKT_Vector3d n(-d.y, d.x, 0.0);
        MKT_Vector3d r = l.reading;
        r.z = 0.0;
        if (!r.unitize()) r = MKT_Vector3d(1, 0, 0);
        const size_t per_ring = std::size(kShift) * 2;
        if (i >= per_ring * kNearRings) return false;
        const int ring = static_cast<int>(i / per_ring);
        const int shift = kShift[(i % per_ring) / 2];
        const double side = (i % 2 == 0 ? 1.0 : -1.0) * (l.side < 0 ? -1.0 : 1.0);
        ++i;
        // The station: the anchor's foot on the host, within it.
        double t = (l.anchor.x - h.x0) * d.x + (l.anchor.y - h.y0) * d.y;
        t = std::clamp(t, 0.0, std::max(length, 0.0));
        const double off = l.clear + g + step * ring;
        const MKT_Vector3d p(h.x0 + d.x * t + d.x * shift * 4.0 * step + n.x * side * off,
                             h.y0 + d.y * t + d.y * shift * 4.0 * step + n.y * side * off, 0.0);
        // The text's up and its baseline against the way out from the host.
        const MKT_Vector3d up(-r.y, r.x, 0.0);
        const double across = (n.x * up.x + n.y * up.y) * side, along = (n.x * r.x + n.y * r.y) * side;
        const long code = std::fabs(across) >= std::fabs(along) ? (across > 0 ? 4 : 6) : (along > 0 ? 2 : 8);
        put(*l.text, p, r, code);
        return true;
    }

    bool around() {
        // Corners: (sign x, sign y, code with that corner at the spot); then
        // the sides.
        static const struct {
            double sx, sy;
            long code;
        } kWays[] = {{1, 1, 1}, {-1, 1, 7}, {1, -1, 3}, {-1, -1, 9}, {1, 0, 2}, {-1, 0, 8}, {0, 1, 4}, {0, -1, 6}};
        if (i >= std::size(kWays) * kRings) return false;
        const auto& w = kWays[i % std::size(kWays)];
        const double d = g + step * static_cast<double>(i / std::size(kWays));
        ++i;
        put(*l.text, l.anchor + MKT_Vector3d(w.sx * d, w.sy * d, 0.0), {1, 0, 0}, w.code);
        return true;
    }

    Label& l;
    double g, step;
    int stage = 0;
    size_t i = 0;
};

// The preferred scale after n: fit_scale's answer for a width just over
// what fits its paper (less its 2 x 30 mm) at 1:n.
double next_scale(double n) {
    const double room = (CKT_DrawCtl_Drawing::kPaperWidth - 60.0) / 10.0;
    return CKT_DrawCtl_Drawing::fit_scale(n * (1.0 + 1e-9) * room, 0.0);
}

}  // namespace

Sheet lay_out_sheet(const Rect& members, double sheet_width, double sheet_height, double name_above_bottom,
                    double text_height) {
    const double w = std::max(members.x1 - members.x0, 0.0), h = std::max(members.y1 - members.y0, 0.0);
    const bool sized = sheet_width > 0 && sheet_height > 0 && std::isfinite(sheet_width) && std::isfinite(sheet_height);
    const double th1 = text_height > 0 && std::isfinite(text_height) ? text_height : 0.0;
    const double above = std::isfinite(name_above_bottom) ? name_above_bottom : 0.0;
    // A scale at which the members alone do not fit the paper cannot hold
    // them with their bands either; past 1:1000000 the frame is taken as it
    // is (a sheet far narrower than the paper).
    double n = CKT_DrawCtl_Drawing::fit_scale(w, h);
    for (;;) {
        const double band = 3.0 * n, th = th1 * n, t = std::max(above, th);
        const double need_w = w + 2.0 * band, need_h = h + 2.0 * band + t + th;
        const double k = sized ? std::max({1.0, need_w / sheet_width, need_h / sheet_height}) : 1.0;
        const double fw = sized ? k * sheet_width : need_w, fh = sized ? k * sheet_height : need_h;
        const bool fits = fw * 10.0 / n <= CKT_DrawCtl_Drawing::kPaperWidth * (1 + 1e-9) &&
                          fh * 10.0 / n <= CKT_DrawCtl_Drawing::kPaperHeight * (1 + 1e-9);
        if (fits || n >= 1e6) {
            const double cx = (members.x0 + members.x1) / 2.0;
            const double y0 = members.y0 - band - t - th - (fh - need_h) / 2.0;
            Sheet sheet;
            sheet.scale = n;
            sheet.frame = {cx - fw / 2.0, y0, cx + fw / 2.0, y0 + fh};
            sheet.labels = {sheet.frame.x0 + n, y0 + t + th + n, sheet.frame.x1 - n, sheet.frame.y1 - n};
            sheet.title = MKT_Vector3d(cx, y0 + t, 0.0);
            return sheet;
        }
        n = next_scale(n);
    }
}

long place_labels(std::vector<Label>& labels, const std::vector<Segment>& lines,
                  const std::vector<std::vector<MKT_Vector3d>>& areas, double gap, const Rect* inside) {
    std::vector<Quad> placed;
    long crowded = 0;
    for (Label& label : labels) {
        if (!label.text) continue;
        Spots spots(label, gap);
        // The first spot, kept when none is free.
        CKT_String first;
        bool found = false, any = false;
        while (spots.next()) {
            if (!any) first.copy(label.text), any = true;
            if (free_spot(*label.text, lines, placed, areas, gap, inside)) {
                found = true;
                break;
            }
        }
        if (!found) {
            ++crowded;
            if (label.optional) {
                label.dropped = true;
                continue;
            }
            if (any) {
                label.text->set_plane(first.get_plane());
                label.text->set_placement(first.get_placement());
            }
        }
        placed.push_back(grown_box(*label.text, gap * kTouch));
    }
    return crowded;
}

}  // namespace plane_drawing
