#include "display_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <QPen>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "display_list.h"
#include "view_camera.h"

namespace {

QColor color_of(const display_primitive& p) {
    return QColor::fromRgbF(std::clamp(p.rgb[0], 0.f, 1.f), std::clamp(p.rgb[1], 0.f, 1.f),
                            std::clamp(p.rgb[2], 0.f, 1.f));
}

// The camera's mapping to the window, its axes worked out once a picture
// (as view_camera::to_window maps).
struct projection {
    explicit projection(const view_camera& camera) : target(camera.target()), scale(camera.scale()) {
        camera.view_axes(ax, ay, az);
        double box[6];
        camera.get_box(box);
        ox = camera.window_width() / 2.0 - (box[0] + box[1]) / 2 * scale;
        oy = camera.window_height() / 2.0 + (box[2] + box[3]) / 2 * scale;
    }
    MKT_Vector3d ax, ay, az, target;
    double scale, ox, oy;
};

QPointF window_point(const projection& camera, const MKT_Vector3d& p) {
    const MKT_Vector3d d = p - camera.target;
    return {camera.ox + d.dot(camera.ax) * camera.scale, camera.oy - d.dot(camera.ay) * camera.scale};
}

// The places on the window taken by the texts drawn so far, in cells of a
// grid, so that a text can keep off them: a pile of overlapping labels and
// names reads as nothing, while a text left out comes back as the user
// zooms in.
class text_room {
public:
    explicit text_room(const QRectF& window) : m_window(window) {}
    // Only texts on the window take room; one beyond it is drawn (and
    // clipped) as before.
    bool counts(const QRectF& r) const {
        return std::isfinite(r.left()) && std::isfinite(r.right()) && std::isfinite(r.top()) &&
               std::isfinite(r.bottom()) && r.intersects(m_window);
    }
    bool is_free(const QRectF& r) const {
        bool free = true;
        each_cell(r, [&](long long key) {
            auto cell = m_cells.find(key);
            if (cell == m_cells.end()) return;
            for (size_t k : cell->second)
                if (m_taken[k].intersects(r)) free = false;
        });
        return free;
    }
    void take(const QRectF& r) {
        const size_t k = m_taken.size();
        m_taken.push_back(r);
        each_cell(r, [&](long long key) { m_cells[key].push_back(k); });
    }

private:
    static constexpr double kCell = 32;
    // The cells a box covers on the window (only that part of it counts).
    template <class F>
    void each_cell(const QRectF& box, F&& f) const {
        const QRectF r = box.intersected(m_window).translated(-m_window.topLeft());
        if (!(std::isfinite(r.left()) && std::isfinite(r.right()) && std::isfinite(r.top()) &&
              std::isfinite(r.bottom())) ||
            r.isEmpty())
            return;
        const long i0 = static_cast<long>(r.left() / kCell), i1 = static_cast<long>(r.right() / kCell);
        const long j0 = static_cast<long>(r.top() / kCell), j1 = static_cast<long>(r.bottom() / kCell);
        for (long i = i0; i <= i1; ++i)
            for (long j = j0; j <= j1; ++j) f(static_cast<long long>(i) * 100003LL + j);
    }
    QRectF m_window;
    std::vector<QRectF> m_taken;
    std::unordered_map<long long, std::vector<size_t>> m_cells;
};

// Where a text lies on the window, as paint_text lays it: o its lower left
// corner, u along its lines, v up across them. False for a text of no size.
bool text_on_window(const display_primitive& t, const projection& camera, QPointF& o, QPointF& u, QPointF& v) {
    double x0, y0, x1, y1;
    display_list::text_box(t, x0, y0, x1, y1);
    if (!(x1 - x0 > 0) || !(y1 - y0 > 0) || !(t.height > 0)) return false;
    // The text lies in its plane at its own size, but never below a legible
    // size on the screen: smaller, it grows about its insertion point; seen
    // from the side (its plane a sliver), it stands upright on the screen.
    // The legible size is that of one line; the box holds all of them.
    const double line_share = t.height / (y1 - y0);
    const QPointF anchor = window_point(camera, t.plane.map_pt({0, 0, 0}));
    o = window_point(camera, t.plane.map_pt({x0, y0, 0}));
    u = window_point(camera, t.plane.map_pt({x1, y0, 0})) - o;
    v = window_point(camera, t.plane.map_pt({x0, y1, 0})) - o;
    const double length = std::hypot(u.x(), u.y());
    const double area = std::fabs(u.x() * v.y() - u.y() * v.x());
    const double line_height = length > 0 ? area / length * line_share : 0;  // across one line of text
    if (length < 1 || area < 0.3 * length * std::hypot(v.x(), v.y())) {
        const double k = kLeastTextPixels / t.height;
        u = QPointF((x1 - x0) * k, 0);
        v = QPointF(0, -(y1 - y0) * k);
        o = anchor + QPointF(x0 * k, -y0 * k);
    } else if (line_height < kLeastTextPixels) {
        const double k = kLeastTextPixels / line_height;
        u *= k;
        v *= k;
        o = anchor + (o - anchor) * k;
    }
    return true;
}

// Paints the text unless it would fall on a text painted before it (a lit
// one is painted all the same); false when it was left out.
bool paint_text(QPainter& painter, const display_primitive& t, const projection& camera, text_room* room,
                bool always, std::vector<painted_texts::box>* boxes) {
    QPointF o, u, v;
    if (!text_on_window(t, camera, o, u, v)) return true;
    double x0, y0, x1, y1;
    display_list::text_box(t, x0, y0, x1, y1);
    // Each line is drawn at a reference size and mapped onto its own box
    // within the text's box.
    QFont font = painter.font();
    font.setPixelSize(100);
    const QFontMetricsF metrics(font);
    const double fh = metrics.ascent();
    if (fh <= 0) return true;
    // The room the text takes is where its ink falls: its box, and below
    // the last line's base the font's descent (a comma, a "g"). Shrunk by
    // half a pixel, so that texts that only touch (a row of names) are not
    // taken for overlapping.
    const double lines = std::max<double>(1, display_text_lines(t.string, t.width, t.height, t.placement).size());
    const QPointF below = -v * (metrics.descent() / fh / lines);
    const QRectF box =
        QPolygonF({o + below, o + u + below, o + u + v, o + v}).boundingRect().adjusted(0.5, 0.5, -0.5, -0.5);
    if (room && room->counts(box)) {
        if (!always && !room->is_free(box)) return false;
        room->take(box);
        if (boxes) boxes->push_back({box, t.serial});
    }

    const double sx = 1.0 / (x1 - x0), sy = 1.0 / (y1 - y0);
    const auto at = [&](double x, double y) { return o + u * ((x - x0) * sx) + v * ((y - y0) * sy); };
    painter.save();
    painter.setFont(font);
    const QTransform base = painter.transform();
    for (const display_text_line& line : display_text_lines(t.string, t.width, t.height, t.placement)) {
        if (line.text.IsEmpty()) continue;
        const QString text = QString::fromUtf8(line.text.GetString());
        const double fw = metrics.horizontalAdvance(text);
        if (fw <= 0) continue;
        const QPointF lo = at(line.x0, line.y0);
        const QPointF lu = at(line.x1, line.y0) - lo, lv = at(line.x0, line.y1) - lo;
        painter.setTransform(QTransform(lu.x() / fw, lu.y() / fw, -lv.x() / fh, -lv.y() / fh, lo.x(), lo.y()) * base);
        painter.drawText(QPointF(0, 0), text);
    }
    painter.restore();
    return true;
}

void paint_primitive(QPainter& painter, const display_primitive& p, const projection& camera, bool lit) {
    const QColor color = lit ? kHighlightColour : color_of(p);
    switch (p.kind) {
        case display_primitive::polyline: {
            QPolygonF line;
            for (const MKT_Vector3d& v : p.vertices) line << window_point(camera, v);
            painter.setPen(QPen(color, lit ? std::max(3, p.line_width) : p.line_width));
            painter.drawPolyline(line);
            break;
        }
        case display_primitive::points: {
            const double half = std::max(0.5, p.size / 2);
            for (const MKT_Vector3d& v : p.vertices) {
                const QPointF c = window_point(camera, v);
                painter.fillRect(QRectF(c.x() - half, c.y() - half, 2 * half, 2 * half), color);
            }
            break;
        }
        case display_primitive::text:
            break;  // painted last, names first (paint_display_list)
        case display_primitive::triangles:
            break;  // painted first, by depth
    }
}

// The faces of the solids, farthest first, each lit by how squarely it faces
// the eye: a shaded body without a depth buffer.
void paint_faces(QPainter& painter, const display_list& list, const projection& camera, const QRectF& window) {
    struct Face {
        double depth;
        QPointF corners[3];
        QRgb color;
    };
    const MKT_Vector3d& vz = camera.az;
    std::vector<Face> faces;
    for (const display_primitive& p : list.items()) {
        if (p.kind != display_primitive::triangles) continue;
        const QColor base = color_of(p);
        for (size_t k = 0; k + 2 < p.vertices.size(); k += 3) {
            const MKT_Vector3d &a = p.vertices[k], &b = p.vertices[k + 1], &c = p.vertices[k + 2];
            Face f{0, {window_point(camera, a), window_point(camera, b), window_point(camera, c)}, 0};
            // A face wholly beyond one side of the window is not seen.
            const auto beyond = [&f](auto outside) {
                return outside(f.corners[0]) && outside(f.corners[1]) && outside(f.corners[2]);
            };
            if (beyond([&](const QPointF& q) { return q.x() < window.left(); }) ||
                beyond([&](const QPointF& q) { return q.x() > window.right(); }) ||
                beyond([&](const QPointF& q) { return q.y() < window.top(); }) ||
                beyond([&](const QPointF& q) { return q.y() > window.bottom(); }))
                continue;
            MKT_Vector3d n = (b - a).cross(c - a);
            if (!n.unitize()) continue;
            const double light = 0.35 + 0.65 * std::fabs(n.dot(vz));
            f.depth = (a + b + c).dot(vz) / 3.0;
            f.color = QColor::fromRgbF(base.redF() * light, base.greenF() * light, base.blueF() * light).rgb();
            faces.push_back(f);
        }
    }
    std::sort(faces.begin(), faces.end(), [](const Face& l, const Face& r) { return l.depth < r.depth; });
    QRgb current = 0;
    bool set = false;
    for (const Face& f : faces) {
        if (!set || f.color != current) {
            painter.setPen(QPen(QColor(f.color), 1));
            painter.setBrush(QColor(f.color));
            current = f.color;
            set = true;
        }
        painter.drawPolygon(f.corners, 3);
    }
    painter.setBrush(Qt::NoBrush);
}

// Cuts the line a-b to the box (Liang-Barsky); false when none of it lies in
// the box. Lines far outside the window are left out and long ones cut, so
// the painter never meets coordinates beyond its range when zoomed in.
bool clip_line(QPointF& a, QPointF& b, const QRectF& box) {
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const QPointF from = a;
    a = from + QPointF(dx * t0, dy * t0);
    b = from + QPointF(dx * t1, dy * t1);
    return true;
}

// A view whose direction leans less than this (its sine) off the level
// is an elevation.
constexpr double kLevelViewTolerance = 0.1;

}  // namespace

bool display_text_shown(const display_primitive& text, const view_camera& camera, unsigned long long label_story) {
    if (text.kind != display_primitive::text || label_story == 0 || text.story == 0 || text.story == label_story)
        return true;
    // Seen level (an elevation), the stories stand apart.
    MKT_Vector3d ax, ay, az;
    camera.view_axes(ax, ay, az);
    return std::fabs(az.z) < kLevelViewTolerance;
}

std::vector<MKT_Vector3d> painted_text_extent(const display_list& list, const view_camera& camera) {
    std::vector<MKT_Vector3d> out;
    if (camera.scale() <= 0) return out;
    const projection to_window(camera);
    // Back from the window into the view's plane through the target: all
    // that zoom-all reads of a point is where it lies across the view.
    const auto model = [&](const QPointF& w) {
        return to_window.target + to_window.ax * ((w.x() - to_window.ox) / to_window.scale) +
               to_window.ay * ((to_window.oy - w.y()) / to_window.scale);
    };
    for (const display_primitive& p : list.items()) {
        QPointF o, u, v;
        if (p.kind != display_primitive::text || !text_on_window(p, to_window, o, u, v)) continue;
        for (const QPointF& c : {o, o + u, o + u + v, o + v}) out.push_back(model(c));
    }
    return out;
}

void paint_display_list(QPainter& painter, const display_list& list, const view_camera& camera,
                        const std::unordered_set<unsigned long long>* highlighted, bool fill_background,
                        unsigned long long label_story, painted_texts* painted) {
    if (painted) *painted = {};
    if (fill_background)
        painter.fillRect(QRect(0, 0, camera.window_width(), camera.window_height()), kViewBackground);
    if (camera.scale() <= 0) return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    const projection to_window(camera);
    const double margin = 16;
    const QRectF window(-margin, -margin, camera.window_width() + 2 * margin, camera.window_height() + 2 * margin);
    paint_faces(painter, list, to_window, window);
    // The highlighted records go last, so nothing drawn after them (a beam
    // of another story in the plan) covers them. Lines that follow each
    // other in the same colour and width go to the painter together. The
    // texts of a pass go over its lines, the one-line ones (names) first: a
    // label that would fall on a name or on another label is left out and
    // counted, and comes back as the view closes in.
    std::vector<QLineF> run;
    QPen run_pen;
    text_room room(window);
    size_t left_out = 0;
    auto flush = [&] {
        if (run.empty()) return;
        painter.setPen(run_pen);
        painter.drawLines(run.data(), static_cast<int>(run.size()));
        run.clear();
    };
    std::vector<const display_primitive*> texts;
    for (const bool lit_pass : {false, true}) {
        texts.clear();
        for (const display_primitive& p : list.items()) {
            const bool lit = highlighted && highlighted->count(p.serial) != 0;
            if (lit != lit_pass) continue;
            if (p.kind == display_primitive::polyline) {
                const QPen pen(lit ? kHighlightColour : color_of(p), lit ? std::max(3, p.line_width) : p.line_width);
                if (!run.empty() && pen != run_pen) flush();
                run_pen = pen;
                QPointF from = window_point(to_window, p.vertices.empty() ? MKT_Vector3d() : p.vertices[0]);
                for (size_t k = 1; k < p.vertices.size(); ++k) {
                    const QPointF to = window_point(to_window, p.vertices[k]);
                    QPointF a = from, b = to;
                    if (clip_line(a, b, window)) run.emplace_back(a, b);
                    from = to;
                }
                continue;
            }
            flush();
            if (p.kind == display_primitive::text) {
                if (lit || display_text_shown(p, camera, label_story)) texts.push_back(&p);
                continue;
            }
            paint_primitive(painter, p, to_window, lit);
        }
        flush();
        const auto lines = [](const display_primitive* t) {
            const std::string_view text(t->string.GetString());
            return std::count(text.begin(), text.end(), '\n');
        };
        std::stable_sort(texts.begin(), texts.end(),
                         [&](const display_primitive* l, const display_primitive* r) { return lines(l) < lines(r); });
        for (const display_primitive* t : texts) {
            painter.setPen(lit_pass ? kHighlightColour : color_of(*t));
            if (!paint_text(painter, *t, to_window, &room, lit_pass, painted ? &painted->boxes : nullptr)) ++left_out;
        }
        if (!highlighted || highlighted->empty()) break;
    }
    if (painted) painted->left_out = left_out;
    if (left_out == 0) return;
    // The count of the texts left out, in the lower left corner.
    const QString note = QStringLiteral("%1 個標示重疊未顯示 (放大可見)").arg(left_out);
    QFont font = painter.font();
    font.setPixelSize(static_cast<int>(kLeastTextPixels));
    painter.setFont(font);
    painter.setPen(QColor(160, 160, 160));
    painter.drawText(QPointF(4, camera.window_height() - 4), note);
}
