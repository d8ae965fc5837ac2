/*
 * Works out where the measured values of a dimension record stand and what they say, appending to
 * the caller's list without clearing it. Record 16 with at least two positions gives one text per
 * neighbouring pair; other accepted records are measured from the lines the drawing outlines for
 * them. Both paths use the same lambda for length, direction and placement, and only record 17 may
 * then move its text.
 */
#include "draw_dimension_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "CVORN_DimStyleTableRecord.h"

void dimension_texts(const CKT_Draw& draw, const CKT_Draw::Primitive& p, std::vector<Dimension_Text>& out) {
    if (p.kind != CKT_Draw::KIND_CTL || (p.code != 16 && p.code != 17)) return;
    long first = 0, count = 0;
    draw.inq_numbers(p, first, count);
    const float* n = draw.get_Array_Boundary_Ply_Point().data() + first;
    const CVORN_DimStyleTableRecord fallback;
    const auto* style = p.data ? static_cast<const CVORN_DimStyleTableRecord*>(p.data) : &fallback;
    const double height = style->md_TextHeight * style->md_OverallScale;
    const double gap = style->md_TextGap * style->md_OverallScale;
    const int decimals = static_cast<int>(std::clamp(style->ml_Decimals, 0L, 8L));
    // The text stands on the line (ml_TextAbove 1: above it, by the gap).
    const double lift = style->ml_TextAbove ? gap : -height / 2.0;
    // With the default style, a (0, 0) and b (400, 0) give "400" at (200, 0.05), angle 0.
    const auto add = [&](const MKT_Vector2d& a, const MKT_Vector2d& b) {
        const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
        if (!std::isfinite(l)) return;
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", decimals, l * style->md_LinearScale);
        double ux = 1.0, uy = 0.0;
        // A zero-length measure keeps the direction (1, 0), which avoids dividing by nothing.
        if (l > MKT_Vector2d::kZeroLength) ux = dx / l, uy = dy / l;
        // Texts read from the left or from below.
        if (ux < -1e-9 || (std::fabs(ux) <= 1e-9 && uy < 0.0)) ux = -ux, uy = -uy;
        Dimension_Text t;
        // (-uy, ux) is the normal to the left of the reading direction, so a positive lift goes up
        // from a horizontal line and left from a vertical one.
        t.at = MKT_Vector2d((a.x + b.x) / 2.0 - uy * lift, (a.y + b.y) / 2.0 + ux * lift);
        t.angle = std::atan2(uy, ux) * 180.0 / std::numbers::pi;
        t.height = height;
        t.text = text;
        out.push_back(std::move(t));
    };
    if (p.code == 16 && p.a >= 2) {
        if (count < p.a + 1) return;
        // The y follows the p.a positions: with p.a 3, n[0] to n[2] are x values and n[3] is y,
        // giving two texts.
        const double y = n[p.a];
        for (long k = 0; k + 1 < p.a; ++k) add(MKT_Vector2d(n[k], y), MKT_Vector2d(n[k + 1], y));
        return;
    }
    std::vector<std::vector<MKT_Vector2d>> lines;
    draw.outline(p, lines);
    if (lines.size() != 3 || lines[2].size() != 2 || lines[0].size() != 2 || lines[1].size() != 2) return;
    // The measure runs between the ends of the extension lines; its text
    // stands at its middle, or where the record sets it beyond an end.
    const MKT_Vector2d& da = lines[0][1];
    const MKT_Vector2d& db = lines[1][1];
    add(da, db);
    if (p.code != 17 || count < 6 || out.empty()) return;
    const MKT_Vector2d a(n[0], n[1]), d(n[4], n[5]);
    const double dx = db.x - da.x, dy = db.y - da.y, l = std::hypot(dx, dy);
    if (!(l > MKT_Vector2d::kZeroLength)) return;
    // The record's third point projected on the measure, counted from its first point. With l 100
    // and along 130 the shift is 80, taking the text from 50 to 130; from 0 to l it stays in the
    // middle.
    const double along = (d.x - a.x) * dx / l + (d.y - a.y) * dy / l;
    if (along >= 0.0 && along <= l) return;
    Dimension_Text& t = out.back();
    const double shift = along - l / 2.0;
    t.at = MKT_Vector2d(t.at.x + dx / l * shift, t.at.y + dy / l * shift);
}

