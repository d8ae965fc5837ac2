// How the primitives look as lines, their extents, and the operations that
// move them (piecewise scaling, text overlap).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "CKT_Draw.h"
#include "CVORN_DimStyleTableRecord.h"
#include "display_sink.h"
#include "draw_dimension_text.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRootHalf = 0.70710678118654752440;
constexpr int kCircleSides = 48;

using Line = std::vector<MKT_Vector2d>;

Line circle(const MKT_Vector2d& c, double r) {
    Line l;
    l.reserve(kCircleSides + 1);
    for (int i = 0; i <= kCircleSides; ++i) {
        const double t = 2.0 * kPi * (i % kCircleSides) / kCircleSides;
        l.emplace_back(c.x + r * std::cos(t), c.y + r * std::sin(t));
    }
    return l;
}

double sign_towards(double from, double to) { return to >= from ? 1.0 : -1.0; }

// A closed hoop from corner p to corner q, its two hooks at q bent inward
// (towards p) at 45 degrees: one from the top edge, one from the side edge.
void hoop(const MKT_Vector2d& p, const MKT_Vector2d& q, double bend, double hook, std::vector<Line>& out) {
    out.push_back({p, {q.x, p.y}, q, {p.x, q.y}, p});
    if (hook <= 0.0) return;
    const double sx = sign_towards(q.x, p.x), sy = sign_towards(q.y, p.y);
    const double r = std::max(bend, 0.0) / 2.0;
    const double d = hook * kRootHalf;
    const MKT_Vector2d a(q.x + sx * r, q.y), b(q.x, q.y + sy * r);
    out.push_back({a, {a.x + sx * d, a.y + sy * d}});
    out.push_back({b, {b.x + sx * d, b.y + sy * d}});
}

// A U stirrup: the sides and the bottom at p.y, open at q.y, each end with a
// hook bent inward at 45 degrees.
void hoop_u(const MKT_Vector2d& p, const MKT_Vector2d& q, double hook, std::vector<Line>& out) {
    out.push_back({{p.x, q.y}, p, {q.x, p.y}, q});
    if (hook <= 0.0) return;
    const double sy = sign_towards(q.y, p.y);
    const double d = hook * kRootHalf;
    const double s1 = sign_towards(p.x, q.x), s2 = -s1;
    out.push_back({{p.x, q.y}, {p.x + s1 * d, q.y + sy * d}});
    out.push_back({q, {q.x + s2 * d, q.y + sy * d}});
}

// A cross tie: the bar, a 135-degree hook of length a at its first end and
// a 90-degree hook of length b at its second, both to the same side.
void tie(const MKT_Vector2d& p, const MKT_Vector2d& q, double a, double b, std::vector<Line>& out) {
    out.push_back({p, q});
    const double dx = q.x - p.x, dy = q.y - p.y, l = std::hypot(dx, dy);
    if (l <= MKT_Vector2d::kZeroLength) return;
    const double ux = dx / l, uy = dy / l, nx = -uy, ny = ux;
    if (a > 0.0) out.push_back({p, {p.x + a * kRootHalf * (ux + nx), p.y + a * kRootHalf * (uy + ny)}});
    if (b > 0.0) out.push_back({q, {q.x + b * nx, q.y + b * ny}});
}

void arrow(const MKT_Vector2d& tip, const MKT_Vector2d& tail, double length, double width, bool closed,
           std::vector<Line>& out) {
    out.push_back({tail, tip});
    const double dx = tail.x - tip.x, dy = tail.y - tip.y, l = std::hypot(dx, dy);
    if (l <= MKT_Vector2d::kZeroLength || length <= 0.0) return;
    const double ux = dx / l, uy = dy / l, nx = -uy, ny = ux, h = width / 2.0;
    const MKT_Vector2d b(tip.x + ux * length, tip.y + uy * length);
    const MKT_Vector2d l1(b.x + nx * h, b.y + ny * h), l2(b.x - nx * h, b.y - ny * h);
    if (closed)
        out.push_back({tip, l1, l2, tip});
    else
        out.push_back({l1, tip, l2});
}

}  // namespace

void CKT_Draw::outline(const Primitive& p, std::vector<std::vector<MKT_Vector2d>>& lines) const {
    const std::vector<MKT_Vector2d>& v = p.points;
    switch (p.kind) {
    case KIND_SEG:
    case KIND_PLY:
        if (v.size() >= 2) lines.push_back(v);
        break;
    case KIND_GUIDE_PLY:
        if (v.size() >= 2) lines.push_back(v);
        if (p.flag && !v.empty()) lines.push_back(circle(v[0], 0.05));
        break;
    case KIND_RECT:
        if (v.size() == 4) lines.push_back({v[0], v[1], v[2], v[3], v[0]});
        break;
    case KIND_RECTX:
        if (v.size() != 2) break;
        lines.push_back({v[0], {v[1].x, v[0].y}, v[1], {v[0].x, v[1].y}, v[0]});
        if (!p.flag) break;
        lines.push_back({v[0], v[1]});
        lines.push_back({{v[0].x, v[1].y}, {v[1].x, v[0].y}});
        break;
    case KIND_CIRCLE:
        if (v.size() == 1 && p.values[0] > 0.0) lines.push_back(circle(v[0], p.values[0]));
        break;
    case KIND_ARROW:
        if (v.size() == 2) arrow(v[0], v[1], p.values[0], p.values[1], p.values[2] != 0.0, lines);
        break;
    case KIND_HOOP:
        if (v.size() == 2) hoop(v[0], v[1], p.values[0], p.values[1], lines);
        break;
    case KIND_HOOP_U:
        if (v.size() == 2) hoop_u(v[0], v[1], p.values[1], lines);
        break;
    case KIND_TIE:
        if (v.size() == 2) tie(v[0], v[1], p.values[0], p.values[1], lines);
        break;
    case KIND_SECTION: {
        if (v.size() != 1 || p.values[0] <= 0.0) break;
        const MKT_Vector2d& c = v[0];
        const double r = p.values[0];
        lines.push_back(circle(c, r));
        if (p.code == 2) {
            lines.push_back({{c.x - r * kRootHalf, c.y - r * kRootHalf}, {c.x + r * kRootHalf, c.y + r * kRootHalf}});
            lines.push_back({{c.x - r * kRootHalf, c.y + r * kRootHalf}, {c.x + r * kRootHalf, c.y - r * kRootHalf}});
        } else if (p.code == 3) {
            lines.push_back(circle(c, r / 3.0));
        }
        break;
    }
    case KIND_GRID: {
        const size_t nx = static_cast<size_t>(std::max(0L, p.a)), ny = static_cast<size_t>(std::max(0L, p.b));
        if (nx + ny != v.size() || nx == 0 || ny == 0) break;
        double x0 = v[0].x, x1 = x0, y0 = v[nx].y, y1 = y0;
        for (size_t i = 0; i < nx; ++i) x0 = std::min(x0, v[i].x), x1 = std::max(x1, v[i].x);
        for (size_t i = nx; i < nx + ny; ++i) y0 = std::min(y0, v[i].y), y1 = std::max(y1, v[i].y);
        for (size_t i = 0; i < nx; ++i) lines.push_back({{v[i].x, y0}, {v[i].x, y1}});
        for (size_t i = nx; i < nx + ny; ++i) lines.push_back({{x0, v[i].y}, {x1, v[i].y}});
        break;
    }
    case KIND_CTL: {
        long first = 0, count = 0;
        inq_numbers(p, first, count);
        const float* n = mo_Numbers.data() + first;
        if (p.code == 2) {
            // A stroke through a points, x and y alternating from its first
            // number.
            const long size = static_cast<long>(mo_Numbers.size());
            if (p.a < 2 || p.first_number < 0 || p.first_number + 2 * p.a > size) break;
            Line l;
            for (long k = 0; k < p.a; ++k)
                l.emplace_back(mo_Numbers[static_cast<size_t>(p.first_number + 2 * k)],
                               mo_Numbers[static_cast<size_t>(p.first_number + 2 * k + 1)]);
            lines.push_back(l);
        } else if (p.code == 15) {
            // One bar: a items, line-to (1, x, y) and arcs (2, cx, cy, r,
            // a0, da), the arcs as chords of at most 10 degrees. An item
            // of another code, or one cut short, ends the bar there.
            Line l;
            long used = 0;
            for (long i = 0; i < p.a && used < count; ++i) {
                const float code = n[used];
                if (code == 1.0f && used + 3 <= count) {
                    l.emplace_back(n[used + 1], n[used + 2]);
                    used += 3;
                } else if (code == 2.0f && used + 6 <= count) {
                    const double cx = n[used + 1], cy = n[used + 2], r = n[used + 3], a0 = n[used + 4],
                                 da = n[used + 5];
                    if (!std::isfinite(cx + cy + r + a0 + da)) break;
                    const int steps = std::clamp(static_cast<int>(std::ceil(std::fabs(da) / (kPi / 18.0))), 1, 72);
                    for (int k = 0; k <= steps; ++k) {
                        const double a = a0 + da * k / steps;
                        l.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
                    }
                    used += 6;
                } else {
                    break;
                }
            }
            if (l.size() >= 2) lines.push_back(std::move(l));
        } else if (p.code == 16 && p.a >= 2) {
            // A chain of a measured x along one horizontal dimension line
            // at y (the last number): the line from the first x to the
            // last and a tick at every x, as long as the style's arrows.
            if (count < p.a + 1) break;
            const auto* style = static_cast<const CVORN_DimStyleTableRecord*>(p.data);
            const double tick = style ? style->md_ArrowSize * style->md_OverallScale : CVORN_DimStyleTableRecord().md_ArrowSize;
            const double y = n[p.a];
            lines.push_back({MKT_Vector2d(n[0], y), MKT_Vector2d(n[p.a - 1], y)});
            for (long k = 0; k < p.a; ++k)
                lines.push_back({MKT_Vector2d(n[k], y - tick), MKT_Vector2d(n[k], y + tick)});
        } else if ((p.code == 16 || p.code == 17) && count >= 6) {
            // Measured points (x1, y1), (x2, y2) and a point of the dimension
            // line; 16 measures along x (a = 0) or y (a = 1), 17 along the
            // two points.
            const MKT_Vector2d a(n[0], n[1]), b(n[2], n[3]), d(n[4], n[5]);
            MKT_Vector2d da, db;
            if (p.code == 16 && p.a == 0) {
                da = {a.x, d.y}, db = {b.x, d.y};
            } else if (p.code == 16) {
                da = {d.x, a.y}, db = {d.x, b.y};
            } else {
                const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
                if (l <= MKT_Vector2d::kZeroLength) break;
                const double nx = -dy / l, ny = dx / l;
                const double off = (d.x - a.x) * nx + (d.y - a.y) * ny;
                da = {a.x + nx * off, a.y + ny * off}, db = {b.x + nx * off, b.y + ny * off};
                // A text set beyond an end (a measure too short for it)
                // has the dimension line drawn on out to it.
                const double along = (d.x - a.x) * dx / l + (d.y - a.y) * dy / l;
                if (along < 0.0 || along > l) {
                    const MKT_Vector2d to(a.x + nx * off + dx / l * along, a.y + ny * off + dy / l * along);
                    lines.push_back({a, da});
                    lines.push_back({b, db});
                    lines.push_back(along < 0.0 ? std::vector<MKT_Vector2d>{to, db} : std::vector<MKT_Vector2d>{da, to});
                    break;
                }
            }
            lines.push_back({a, da});
            lines.push_back({b, db});
            lines.push_back({da, db});
        }
        break;
    }
    case KIND_TEXT:
    case KIND_CTL_TEXT:
    case KIND_COUNT:
        break;
    }
}

int CKT_Draw::Mark_inq_bounding_box(int mode, CRecord* record, MKT_RangeUV& range) const {
    range.set_empty();
    std::vector<std::vector<MKT_Vector2d>> lines;
    for (const Primitive& p : mo_Primitives) {
        if (mode == 1 && p.mark != record) continue;
        if (p.kind == KIND_TEXT || p.kind == KIND_CTL_TEXT) {
            const CTALM_Entity_Attribute* a = inq_entity_attribute(p.attribute);
            const double w = a && a->mf_TextSize1 > 0 ? a->mf_TextSize1 : 0.25;
            const double h = a && a->mf_TextSize2 > 0 ? a->mf_TextSize2 : 0.25;
            double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            display_text_box(CString(inq_text(p)), w, h, a ? a->ml_Placement : 1, x0, y0, x1, y1);
            range.add(MKT_Vector2d(p.points[0].x + x0, p.points[0].y + y0));
            range.add(MKT_Vector2d(p.points[0].x + x1, p.points[0].y + y1));
            continue;
        }
        lines.clear();
        outline(p, lines);
        for (const auto& l : lines)
            for (const MKT_Vector2d& q : l) range.add(q);
        // The texts of a chain of horizontal dimensions stand over its
        // line: their gap and height over the measured run, with the third
        // of a height more that a text takes as it prints (as below).
        if (p.kind == KIND_CTL && p.code == 16 && p.a >= 2 && p.data) {
            long first = 0, count = 0;
            inq_numbers(p, first, count);
            if (count < p.a + 1) continue;
            const float* n = mo_Numbers.data() + first;
            const auto* style = static_cast<const CVORN_DimStyleTableRecord*>(p.data);
            const double over = (style->md_TextGap + style->md_TextHeight * 4.0 / 3.0) * style->md_OverallScale;
            if (!std::isfinite(over) || over <= 0.0) continue;
            range.add(MKT_Vector2d(n[0], n[p.a] + over));
            range.add(MKT_Vector2d(n[p.a - 1], n[p.a] + over));
            continue;
        }
        // A dimension's text as it prints (a character 0.8 of its height
        // wide, a third of its height more for descenders), wherever it
        // stands: beside its line, or beyond an end of a short measure.
        if (p.kind == KIND_CTL && (p.code == 16 || p.code == 17)) {
            std::vector<Dimension_Text> texts;
            dimension_texts(*this, p, texts);
            for (const Dimension_Text& t : texts) {
                const double r = t.angle * std::numbers::pi / 180.0;
                const MKT_Vector2d u(std::cos(r), std::sin(r)), v(-std::sin(r), std::cos(r));
                const double half = 0.4 * t.height * static_cast<double>(t.text.size()), up = t.height * 4.0 / 3.0;
                if (!std::isfinite(half) || !std::isfinite(up)) continue;
                for (const double a : {-half, half})
                    for (const double b : {0.0, up}) range.add(t.at + u * a + v * b);
            }
        }
    }
    return range.is_empty() ? 0 : 1;
}

namespace {

// Maps v through the pairs (from, to) of map: linear between two froms, and
// shifted with the nearest pair beyond the ends (or with the only pair).
double map_piecewise(const std::vector<double>& map, double v) {
    const size_t n = map.size() / 2;
    if (n == 0) return v;
    if (n == 1 || v <= map[0]) return v + map[1] - map[0];
    for (size_t i = 1; i < n; ++i) {
        const double f0 = map[2 * i - 2], t0 = map[2 * i - 1], f1 = map[2 * i], t1 = map[2 * i + 1];
        if (v > f1) continue;
        if (f1 - f0 <= 0.0) return t1;
        return t0 + (v - f0) * (t1 - t0) / (f1 - f0);
    }
    return v + map[2 * n - 1] - map[2 * n - 2];
}

}  // namespace

void CKT_Draw::scale2D_compute(std::vector<double>& xs, std::vector<double>& ys) {
    if (xs.size() < 2 && ys.size() < 2) return;
    for (Primitive& p : mo_Primitives) {
        if (p.kind == KIND_GRID) {
            const size_t nx = static_cast<size_t>(std::max(0L, p.a));
            for (size_t i = 0; i < p.points.size(); ++i) {
                if (i < nx) p.points[i].x = map_piecewise(xs, p.points[i].x);
                else p.points[i].y = map_piecewise(ys, p.points[i].y);
            }
            continue;
        }
        for (MKT_Vector2d& q : p.points) q.set(map_piecewise(xs, q.x), map_piecewise(ys, q.y));
    }
    // Bar polylines and dimensions keep their points in the number array.
    for (const Primitive& p : mo_Primitives) {
        if (p.kind != KIND_CTL || (p.code < 15 || p.code > 17)) continue;
        long first = 0, count = 0;
        inq_numbers(p, first, count);
        if (p.code == 16 && p.a >= 2) {
            // A chain: a x values, then its y.
            for (long i = 0; i < count; ++i) {
                float& v = mo_Numbers[static_cast<size_t>(first + i)];
                v = static_cast<float>(i < p.a ? map_piecewise(xs, v) : map_piecewise(ys, v));
            }
            continue;
        }
        if (p.code != 15 && count > 6) count = 6;
        for (long i = 0; i + 1 < count; i += 2) {
            float& x = mo_Numbers[static_cast<size_t>(first + i)];
            float& y = mo_Numbers[static_cast<size_t>(first + i + 1)];
            x = static_cast<float>(map_piecewise(xs, x));
            y = static_cast<float>(map_piecewise(ys, y));
        }
    }
}

void CKT_Draw::process_overlapping(double dx, double dy) {
    if (dx == 0.0 && dy == 0.0) return;
    std::vector<MKT_RangeUV> placed;
    for (Primitive& p : mo_Primitives) {
        if (p.kind != KIND_TEXT && p.kind != KIND_CTL_TEXT) continue;
        const CTALM_Entity_Attribute* a = inq_entity_attribute(p.attribute);
        const double w = a && a->mf_TextSize1 > 0 ? a->mf_TextSize1 : 0.25;
        const double h = a && a->mf_TextSize2 > 0 ? a->mf_TextSize2 : 0.25;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        display_text_box(CString(inq_text(p)), w, h, a ? a->ml_Placement : 1, x0, y0, x1, y1);
        MKT_Vector2d& at = p.points[0];
        const auto box = [&]() {
            // Boxes that only touch do not overlap: shrink by a hair.
            const double e = 1e-6;
            return MKT_RangeUV(MKT_Vector2d(at.x + x0 + e, at.y + y0 + e), MKT_Vector2d(at.x + x1 - e, at.y + y1 - e));
        };
        for (int step = 0; step < 100; ++step) {
            const MKT_RangeUV b = box();
            const bool free =
                std::none_of(placed.begin(), placed.end(), [&b](const MKT_RangeUV& o) { return !o.is_disjoint(b); });
            if (free) break;
            at.set(at.x + dx, at.y + dy);
        }
        placed.push_back(box());
    }
}
