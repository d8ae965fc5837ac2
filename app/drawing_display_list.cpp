/*
 * Flattens a tree of records into a list of lines, filled outlines and text boxes in model
 * coordinates, and projects that list through a camera, either to paint it or to return its
 * segments on the window. build empties the list and walks the tree, adding up the places of the
 * containers on the way down; add_drawing appends one drawing's primitives at such a place. The
 * items hold copies of coordinates, colours, texts and serials but no pointer to a record, so
 * painting never reads the tree, and a changed model shows only after the next build.
 */
#include "drawing_display_list.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "CKT_Draw.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawSheet.h"
#include "CKT_DrawSheet_Column.h"
#include "CMatrix.h"
#include "display_painter.h"
#include "display_sink.h"
#include "view_camera.h"

namespace {

// Deeper than any model tree: a cycle in the fields ends here.
constexpr int kMaxDepth = 64;

QPointF window_point(const view_camera& camera, const MKT_Vector3d& p) {
    const view_point w = camera.to_window(p);
    return {w.x, w.y};
}

bool is_lit(const drawing_item& item, const std::unordered_set<unsigned long long>* highlighted) {
    // A mark of 0 means no marked record, so it is tested before the lookup; a 0 in the set would
    // otherwise light every unmarked item.
    return highlighted && (highlighted->count(item.drawing) || (item.mark && highlighted->count(item.mark)));
}

}  // namespace

// The former value is kept rather than taken to be 0, so scopes can nest: an inner one puts back 1
// and the outermost puts back what was there before.
drawing_display_list::apart_scope::apart_scope() : previous(CKT_Draw::mb_DisplayApart) {
    CKT_Draw::mb_DisplayApart = 1;
}

drawing_display_list::apart_scope::~apart_scope() { CKT_Draw::mb_DisplayApart = previous; }

QFont drawing_display_list::text_font() {
    QFont font;
    font.setFamilies(QStringList{"Noto Sans CJK TC", "Noto Sans TC", "WenQuanYi Micro Hei", "WenQuanYi Zen Hei",
                                 "AR PL UMing TW", "AR PL New Sung", "Droid Sans Fallback"});
    // Steers the font Qt substitutes when no family of the list is installed. No size is set here;
    // paint chooses its own.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void drawing_display_list::build(CRecord* root) {
    m_items.clear();
    if (root) walk(*root, 0, MKT_Vector3d(0.0, 0.0, 0.0));
}

// Goes depth first, a record before its fields, which fixes the order of the items. An invisible
// record hides everything below it. offset is the place of the record itself, inner the place
// handed on to its fields.
void drawing_display_list::walk(CRecord& record, int depth, const MKT_Vector3d& offset) {
    if (depth > kMaxDepth || !record.is_visible()) return;
    MKT_Vector3d inner = offset;
    // A column or beam sheet stands at its place among the sheets; the
    // drawings of a column table stand in the table's own coordinates.
    if (auto* sheet = dynamic_cast<CKT_DrawSheet*>(&record)) {
        CMatrix m;
        // Mapping the origin takes only the translation out of the matrix; a rotation or scale in
        // it does not reach the fields.
        if (sheet->get_transform_this(m)) inner = inner + m.map_pt(MKT_Vector3d(0.0, 0.0, 0.0));
    }
    if (auto* d = dynamic_cast<CKT_Draw*>(&record)) {
        // The drawing gets offset without its own starting point, because add_drawing adds that
        // itself. A column table also adds its start to inner for its fields: with offset (10, 0),
        // a table starting at (2, 3) and a field's drawing starting at (1, 1), that drawing's
        // origin comes to (13, 4).
        add_drawing(*d, offset);
        if (dynamic_cast<CKT_DrawGrid_Column*>(d))
            inner = inner + MKT_Vector3d(d->get_starting_point().x, d->get_starting_point().y, 0.0);
    }
    // A plain record lists itself as field 0; a list's field 0 is its first
    // record (a column table's first drawing).
    const long n = record.get_fieldcount();
    // The test against the record itself matters: a drawing that lists itself as field 0 would
    // otherwise be added again at each depth from 0 to 64.
    for (long i = 0; i < n; ++i)
        if (CRecord* f = record.get_field(i); f && f != &record) walk(*f, depth + 1, inner);
}

void drawing_display_list::add_drawing(CKT_Draw& drawing, const MKT_Vector3d& offset) {
    const MKT_Vector2d o = drawing.get_starting_point();
    const auto at = [&o, &offset](const MKT_Vector2d& p) {
        return MKT_Vector3d(offset.x + o.x + p.x, offset.y + o.y + p.y, offset.z);
    };
    std::vector<std::vector<MKT_Vector2d>> lines;
    for (const CKT_Draw::Primitive& p : drawing.get_primitives()) {
        drawing_item base;
        base.drawing = drawing.get_serial();
        base.mark = p.mark ? p.mark->get_serial() : 0;
        // Without an attribute the item keeps its defaults, white and width 1.
        const CTALM_Entity_Attribute* a = drawing.inq_entity_attribute(p.attribute);
        if (a) {
            base.rgb[0] = a->mf_Red;
            base.rgb[1] = a->mf_Green;
            base.rgb[2] = a->mf_Blue;
            base.line_width = std::max<int>(1, a->mu_LineWidth);
        }
        if (p.kind == CKT_Draw::KIND_TEXT || p.kind == CKT_Draw::KIND_CTL_TEXT) {
            // Each size falls back to 0.25 by itself when the attribute is missing or its value is
            // not above 0.
            const double w = a && a->mf_TextSize1 > 0 ? a->mf_TextSize1 : 0.25;
            const double h = a && a->mf_TextSize2 > 0 ? a->mf_TextSize2 : 0.25;
            // A text of several lines: an item a line, each in its own box.
            const MKT_Vector2d& q = p.points[0];
            for (const display_text_line& line : display_text_lines(drawing.inq_text(p), w, h, a ? a->ml_Placement : 1)) {
                // An empty line gets no item, so its box counts neither in extent_points nor in
                // lines_on_window.
                if (line.text.IsEmpty()) continue;
                drawing_item t = base;
                t.kind = drawing_item::text;
                t.string = line.text;
                // The corners go round the box from (x0, y0), and paint relies on this order:
                // corner 0 to corner 1 runs along the text, corner 0 to corner 3 runs up.
                t.vertices = {at({q.x + line.x0, q.y + line.y0}), at({q.x + line.x1, q.y + line.y0}),
                              at({q.x + line.x1, q.y + line.y1}), at({q.x + line.x0, q.y + line.y1})};
                m_items.push_back(std::move(t));
            }
            continue;
        }
        lines.clear();
        drawing.outline(p, lines);
        // A filled disc (section shape 0) and a closed arrow head are filled.
        const bool filled_first = p.kind == CKT_Draw::KIND_SECTION && p.code == 0;
        const bool filled_second = p.kind == CKT_Draw::KIND_ARROW && p.values[2] != 0.0;
        for (size_t k = 0; k < lines.size(); ++k) {
            drawing_item l = base;
            // The position in outline's result decides: the disc must come first for a section,
            // the head second for an arrow. An arrow with values[2] = 1 and two outlines gives a
            // line for k = 0 and a fill for k = 1.
            l.kind = (k == 0 && filled_first) || (k == 1 && filled_second) ? drawing_item::fill : drawing_item::lines;
            l.vertices.reserve(lines[k].size());
            for (const MKT_Vector2d& q : lines[k]) l.vertices.push_back(at(q));
            m_items.push_back(std::move(l));
        }
    }
}

std::vector<MKT_Vector3d> drawing_display_list::extent_points() const {
    std::vector<MKT_Vector3d> points;
    for (const drawing_item& i : m_items) points.insert(points.end(), i.vertices.begin(), i.vertices.end());
    return points;
}

std::vector<QLineF> drawing_display_list::lines_on_window(const view_camera& camera) const {
    std::vector<QLineF> out;
    if (camera.scale() <= 0) return out;
    for (const drawing_item& item : m_items) {
        // A single vertex makes no segment, and vertices[0] below needs at least one.
        if (item.vertices.size() < 2) continue;
        QPointF from = window_point(camera, item.vertices[0]);
        const QPointF first = from;
        for (size_t k = 1; k < item.vertices.size(); ++k) {
            const QPointF to = window_point(camera, item.vertices[k]);
            out.emplace_back(from, to);
            from = to;
        }
        // Fills and text boxes get the closing segment as well: the four corners of a text give
        // four segments, an open line of four points only three.
        if (item.kind != drawing_item::lines) out.emplace_back(from, first);
    }
    return out;
}

void drawing_display_list::paint(QPainter& painter, const view_camera& camera,
                                 const std::unordered_set<unsigned long long>* highlighted) const {
    if (camera.scale() <= 0 || m_items.empty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QFont font = text_font();
    // This size only sets the scale at which texts are measured; the transform below divides it
    // out again, so a text's size on the window comes from its box.
    font.setPixelSize(100);
    const QFontMetricsF metrics(font);
    for (int pass = 0; pass < 2; ++pass) {
        for (const drawing_item& item : m_items) {
            const bool lit = is_lit(item, highlighted);
            if (lit != (pass == 1)) continue;
            const QColor colour = lit ? kHighlightColour
                                      : QColor::fromRgbF(std::clamp(item.rgb[0], 0.f, 1.f),
                                                         std::clamp(item.rgb[1], 0.f, 1.f),
                                                         std::clamp(item.rgb[2], 0.f, 1.f));
            QPolygonF line;
            line.reserve(static_cast<qsizetype>(item.vertices.size()));
            for (const MKT_Vector3d& v : item.vertices) line << window_point(camera, v);
            if (item.kind == drawing_item::lines) {
                painter.setPen(QPen(colour, lit ? std::max(2, item.line_width + 1) : item.line_width));
                painter.setBrush(Qt::NoBrush);
                painter.drawPolyline(line);
                continue;
            }
            if (item.kind == drawing_item::fill) {
                painter.setPen(QPen(colour, 1));
                painter.setBrush(colour);
                painter.drawPolygon(line);
                painter.setBrush(Qt::NoBrush);
                continue;
            }
            // A text mapped onto its box: lower left, along, up.
            const QPointF o = line[0], u = line[1] - line[0], v = line[3] - line[0];
            if (std::hypot(v.x(), v.y()) < 2 || std::hypot(u.x(), u.y()) < 1) continue;  // not legible
            const QString text = QString::fromUtf8(item.string.GetString());
            // The ascent is fitted to the box, not the full height, so the baseline lies on the
            // lower edge and descenders hang below it.
            const double fw = metrics.horizontalAdvance(text), fh = metrics.ascent();
            if (fw <= 0 || fh <= 0) continue;
            painter.save();
            painter.setFont(font);
            painter.setPen(colour);
            // Maps the measured text onto the box: fw along x becomes u, and fh upwards (negative
            // y) becomes v. With fw = 200, fh = 100, u = (50, 0) and v = (0, -20) the scales are
            // 0.25 and 0.2, so the text takes 50 by 20 on the window. The inner save and restore
            // keep this from the next item.
            painter.setTransform(QTransform(u.x() / fw, u.y() / fw, -v.x() / fh, -v.y() / fh, o.x(), o.y()), true);
            painter.drawText(QPointF(0, 0), text);
            painter.restore();
        }
    }
    painter.restore();
}
