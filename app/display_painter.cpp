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
#include <tuple>
#include <unordered_map>
#include <unordered_set>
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

bool finite(const QRectF& r) {
    return std::isfinite(r.left()) && std::isfinite(r.right()) && std::isfinite(r.top()) && std::isfinite(r.bottom());
}

// The window cut in square cells, so that what lies near a box is found
// among the few things in the cells it covers.
class window_cells {
public:
    explicit window_cells(const QRectF& window)
        : m_window(window),
          m_columns(std::max(1L, static_cast<long>(std::ceil(window.width() / kCell)))),
          m_rows(std::max(1L, static_cast<long>(std::ceil(window.height() / kCell)))) {}
    const QRectF& window() const { return m_window; }
    size_t count() const { return static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows); }
    // The cells a box covers on the window (only that part of it counts),
    // until f returns false.
    template <class F>
    void each_cell(const QRectF& box, F&& f) const {
        const QRectF r = box.intersected(m_window).translated(-m_window.topLeft());
        if (!finite(r) || r.isEmpty()) return;
        const long i0 = column(r.left()), i1 = column(r.right());
        const long j0 = row(r.top()), j1 = row(r.bottom());
        for (long i = i0; i <= i1; ++i)
            for (long j = j0; j <= j1; ++j)
                if (!f(cell(i, j))) return;
    }
    // The cells a line passes through (the part of it on the window).
    template <class F>
    void each_cell(const QLineF& line, F&& f) const {
        QPointF a = line.p1(), b = line.p2();
        if (!clip_line(a, b, m_window)) return;
        a -= m_window.topLeft();
        b -= m_window.topLeft();
        if (a.x() > b.x()) std::swap(a, b);
        const double dx = b.x() - a.x();
        const long i0 = column(a.x()), i1 = column(b.x());
        for (long i = i0; i <= i1; ++i) {
            const double xa = std::max(a.x(), i * kCell), xb = std::min(b.x(), (i + 1) * kCell);
            double ya = a.y(), yb = b.y();
            if (dx > 1e-9) {
                ya = a.y() + (b.y() - a.y()) * (xa - a.x()) / dx;
                yb = a.y() + (b.y() - a.y()) * (xb - a.x()) / dx;
            }
            if (ya > yb) std::swap(ya, yb);
            for (long j = row(ya), j1 = row(yb); j <= j1; ++j) f(cell(i, j));
        }
    }

private:
    static constexpr double kCell = 32;
    long column(double x) const { return std::clamp(static_cast<long>(x / kCell), 0L, m_columns - 1); }
    long row(double y) const { return std::clamp(static_cast<long>(y / kCell), 0L, m_rows - 1); }
    size_t cell(long i, long j) const { return static_cast<size_t>(i) * static_cast<size_t>(m_rows) + j; }
    QRectF m_window;
    long m_columns, m_rows;
};

// The places on the window taken by the texts drawn so far, so that a text
// can keep off them: a pile of overlapping labels and names reads as
// nothing, while a text left out comes back as the user zooms in.
class text_room {
public:
    explicit text_room(const QRectF& window) : m_cells(window) {}
    // Only texts on the window take room; one beyond it is drawn (and
    // clipped) as before.
    bool counts(const QRectF& r) const { return finite(r) && r.intersects(m_cells.window()); }
    bool is_free(const QRectF& r) const {
        bool free = true;
        each_near(r, [&](const QRectF& taken) { return free = !taken.intersects(r); });
        return free;
    }
    void take(const QRectF& r) {
        const size_t k = m_taken.size();
        m_taken.push_back(r);
        m_cells.each_cell(r, [&](size_t key) {
            m_index[key].push_back(k);
            return true;
        });
    }
    // Each box taken in the cells r covers (one may come more than once),
    // until f returns false.
    template <class F>
    void each_near(const QRectF& r, F&& f) const {
        m_cells.each_cell(r, [&](size_t key) {
            auto cell = m_index.find(key);
            if (cell == m_index.end()) return true;
            for (size_t k : cell->second)
                if (!f(m_taken[k])) return false;
            return true;
        });
    }

private:
    window_cells m_cells;
    std::vector<QRectF> m_taken;
    std::unordered_map<size_t, std::vector<size_t>> m_index;
};

// The lines painted on the window, so that a label can keep off them. The
// cells are filled at the first question (a view with no label to place
// asks none).
class line_room {
public:
    struct line {
        const QLineF& on_window;
        double half_width;  // half the pen's width
    };
    explicit line_room(const QRectF& window) : m_cells(window) {}
    void reserve(size_t n) {
        m_lines.reserve(n);
        m_half.reserve(n);
    }
    void add(const QLineF& l, int pen_width) {
        m_lines.push_back(l);
        m_half.push_back(static_cast<float>(std::max(1, pen_width) / 2.0));
    }
    // The lines in the order added.
    const std::vector<QLineF>& lines() const { return m_lines; }
    bool crosses(const QRectF& r) const {
        bool crossed = false;
        each_near(r, [&](const line& l) {
            const double grow = l.half_width - 0.5;
            QPointF a = l.on_window.p1(), b = l.on_window.p2();
            if (std::max(a.x(), b.x()) < r.left() - grow || std::min(a.x(), b.x()) > r.right() + grow ||
                std::max(a.y(), b.y()) < r.top() - grow || std::min(a.y(), b.y()) > r.bottom() + grow)
                return true;
            return !(crossed = clip_line(a, b, r.adjusted(-grow, -grow, grow, grow)));
        });
        return crossed;
    }
    // Each line in the cells r covers (one may come more than once), until
    // f returns false.
    template <class F>
    void each_near(const QRectF& r, F&& f) const {
        if (m_first.empty()) fill();
        m_cells.each_cell(r, [&](size_t key) {
            for (size_t k = m_first[key]; k < m_first[key + 1]; ++k) {
                const size_t at = m_in_cells[k];
                if (!f(line{m_lines[at], m_half[at]})) return false;
            }
            return true;
        });
    }

private:
    // The lines of each cell one after the other, cell by cell. A line
    // painted again where it was painted before (a beam of each story, one
    // over the other in a plan) is taken once.
    void fill() const {
        struct ends {
            long long x0, y0, x1, y1;
            bool operator==(const ends& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
        };
        struct ends_hash {
            size_t operator()(const ends& e) const {
                size_t h = std::hash<long long>()(e.x0);
                for (const long long v : {e.y0, e.x1, e.y1}) h = h * 1000003u ^ std::hash<long long>()(v);
                return h;
            }
        };
        std::unordered_set<ends, ends_hash> seen;
        seen.reserve(m_lines.size());
        std::vector<size_t> taken;
        taken.reserve(m_lines.size());
        for (size_t k = 0; k < m_lines.size(); ++k) {
            const QLineF& l = m_lines[k];
            const auto at = [](double v) { return std::llround(v * 8); };
            ends e{at(l.x1()), at(l.y1()), at(l.x2()), at(l.y2())};
            if (std::tie(e.x1, e.y1) < std::tie(e.x0, e.y0)) e = {e.x1, e.y1, e.x0, e.y0};
            // A wider pen painted over a line is taken as well.
            if (seen.insert(e).second || m_half[k] > 0.5) taken.push_back(k);
        }
        m_first.assign(m_cells.count() + 1, 0);
        for (size_t k : taken) m_cells.each_cell(m_lines[k], [&](size_t key) { ++m_first[key + 1]; });
        for (size_t c = 1; c < m_first.size(); ++c) m_first[c] += m_first[c - 1];
        m_in_cells.resize(m_first.back());
        std::vector<size_t> next(m_first.begin(), m_first.end() - 1);
        for (size_t k : taken)
            m_cells.each_cell(m_lines[k], [&](size_t key) { m_in_cells[next[key]++] = k; });
    }
    window_cells m_cells;
    std::vector<QLineF> m_lines;
    std::vector<float> m_half;
    mutable std::vector<size_t> m_first, m_in_cells;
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

// The extent of a box along a direction on the window (a unit vector).
void extent_along(const QRectF& r, const QPointF& d, double& lo, double& hi) {
    lo = hi = QPointF::dotProduct(r.topLeft(), d);
    for (const QPointF& c : {r.topRight(), r.bottomLeft(), r.bottomRight()}) {
        const double x = QPointF::dotProduct(c, d);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
}

// What the texts are placed among on the window: the texts painted so far,
// the lines painted and the view itself.
struct text_places {
    text_room texts;
    line_room lines;
    QRectF view;
    bool is_free(const QRectF& r) const { return texts.is_free(r) && !lines.crosses(r); }
};

// Where a label goes that a line or a text painted before falls on where it
// was drawn: beside its line, moved across its lines (up is the text's up
// on the window) just clear of what is in the way, first up, then down,
// then a step further out each side; failing that, slid along its lines by
// one, two and three of its lines' heights, each way, and moved across
// again. Each place is measured from what lies in the way, so the label
// stands a few pixels off the line it left, never more than its own height
// (height: across its lines, its descent included) and a line away across.
// False when no such place is free and inside the view.
bool place_beside(const QRectF& box, const QPointF& up_on_window, double height, double lines,
                  const text_places& places, QPointF& shift) {
    QPointF up = up_on_window;
    const double up_length = std::hypot(up.x(), up.y());
    up = up_length > 0 ? up / up_length : QPointF(0, -1);
    const QPointF along(-up.y(), up.x());
    constexpr double gap = 3;  // pixels between a moved label and what it keeps off
    constexpr size_t kPlacesASide = 6;
    double b0, b1, c0, c1;
    extent_along(box, up, b0, b1);
    extent_along(box, along, c0, c1);
    // Its height and that of one of its lines, across its lines (less
    // than its box's where it lies aslant).
    const double line = height / std::max(1.0, lines);
    const double reach = height + line + 2 * gap;
    std::vector<double> ups, downs;
    // The shifts across that bring the box just past an obstacle whose
    // extent across (within the strip the box sweeps) is m0 .. m1.
    const auto obstacle = [&](double m0, double m1) {
        const double u = m1 + gap - b0, d = b1 + gap - m0;
        if (u > 0 && u <= reach) ups.push_back(u);
        if (d > 0 && d <= reach) downs.push_back(d);
    };
    for (const double a : {0.0, 1.0, -1.0, 2.0, -2.0, 3.0, -3.0}) {
        const double slide = a * line;
        const QRectF at = box.translated(along * slide);
        const double s0 = c0 + slide - gap, s1 = c1 + slide + gap;  // the strip swept across
        if (a != 0 && places.view.contains(at) && places.is_free(at)) {
            shift = along * slide;
            return true;
        }
        ups.clear();
        downs.clear();
        const QRectF near = at.adjusted(-reach - gap, -reach - gap, reach + gap, reach + gap);
        places.lines.each_near(near, [&](const line_room::line& l) {
            const QPointF p = l.on_window.p1(), q = l.on_window.p2();
            const double wp = QPointF::dotProduct(p, along), wq = QPointF::dotProduct(q, along);
            double t0 = 0, t1 = 1;
            if (std::fabs(wq - wp) > 1e-9) {
                double ta = (s0 - l.half_width - wp) / (wq - wp), tb = (s1 + l.half_width - wp) / (wq - wp);
                if (ta > tb) std::swap(ta, tb);
                t0 = std::max(t0, ta);
                t1 = std::min(t1, tb);
                if (t0 > t1) return true;
            } else if (wp < s0 - l.half_width || wp > s1 + l.half_width) {
                return true;
            }
            const double m0 = QPointF::dotProduct(p + (q - p) * t0, up), m1 = QPointF::dotProduct(p + (q - p) * t1, up);
            obstacle(std::min(m0, m1) - l.half_width, std::max(m0, m1) + l.half_width);
            return true;
        });
        places.texts.each_near(near, [&](const QRectF& r) {
            double w0, w1, m0, m1;
            extent_along(r, along, w0, w1);
            if (w1 < s0 || w0 > s1) return true;
            extent_along(r, up, m0, m1);
            obstacle(m0, m1);
            return true;
        });
        // The places a pixel or more apart, the nearest few each side.
        for (std::vector<double>* side : {&ups, &downs}) {
            std::sort(side->begin(), side->end());
            side->erase(std::unique(side->begin(), side->end(), [](double l, double r) { return r - l < 1; }),
                        side->end());
            if (side->size() > kPlacesASide) side->resize(kPlacesASide);
        }
        for (size_t k = 0; k < std::max(ups.size(), downs.size()); ++k)
            for (const double d : {k < ups.size() ? ups[k] : 0.0, k < downs.size() ? -downs[k] : 0.0}) {
                if (d == 0) continue;
                const QRectF moved = at.translated(up * d);
                if (places.view.contains(moved) && places.is_free(moved)) {
                    shift = along * slide + up * d;
                    return true;
                }
            }
    }
    return false;
}

// How a text is placed: a label keeps off the texts painted before it and
// off the lines (beside its line, else left out); a text of a drawing
// stands where it is drawn unless a text painted before lies there (then
// it is left out); a lit one is painted where it is drawn all the same.
enum class text_placing { label, drawn, lit };

// Paints the text as its placing allows; false when it was left out.
bool paint_text(QPainter& painter, const display_primitive& t, const projection& camera, text_places* places,
                text_placing placing, std::vector<painted_texts::box>* boxes) {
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
    QRectF box =
        QPolygonF({o + below, o + u + below, o + u + v, o + v}).boundingRect().adjusted(0.5, 0.5, -0.5, -0.5);
    QPointF shift(0, 0);
    // A label beyond the view is not seen; one partly in it is painted
    // whole, moved in or left out.
    if (places && placing == text_placing::label && !box.intersects(places->view)) return true;
    if (places && places->texts.counts(box)) {
        if (placing == text_placing::drawn && !places->texts.is_free(box)) return false;
        // A label keeps a gap off the texts and lines around it: two labels
        // end to end ("#4@7/#4@15#4@7/#4@15") read as one.
        constexpr double kLabelGap = 2;  // pixels
        const QRectF kept = box.adjusted(-kLabelGap, -kLabelGap, kLabelGap, kLabelGap);
        if (placing == text_placing::label && !(places->view.contains(box) && places->is_free(kept))) {
            const double length = std::hypot(u.x(), u.y());
            const double height = length > 0 ? std::fabs(u.x() * v.y() - u.y() * v.x()) / length : 0;
            if (!place_beside(box, v, height * (1 + metrics.descent() / fh / lines), lines, *places, shift))
                return false;
            box.translate(shift);
            o += shift;
        }
        places->texts.take(box);
        if (boxes) boxes->push_back({box, t.serial, shift});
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

// A view whose direction leans less than this (its sine) off the level
// is an elevation.
constexpr double kLevelViewTolerance = 0.1;

// A face whose normal leans less than this (its cosine) off the view's
// direction lies square to the eye.
constexpr double kSquareFace = 0.99;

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
                        unsigned long long label_story, painted_texts* painted,
                        const std::function<std::vector<QLineF>()>& painted_after) {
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
    // label that a line or a text painted before would cross stands beside
    // its line (place_beside); with no room there it is left out and
    // counted, and comes back as the view closes in. The lines are taken
    // first, on the window, so that the labels keep off all of them, the
    // lit ones painted last included.
    std::vector<size_t> first_segment;  // of each item's lines, in places.lines
    first_segment.reserve(list.items().size() + 1);
    text_places places{text_room(window), line_room(window), QRectF(0, 0, camera.window_width(), camera.window_height())};
    places.lines.reserve(2 * list.items().size());
    const std::vector<QLineF>& segments = places.lines.lines();
    // The faces are looked at only when there are labels to place.
    const bool labels = std::any_of(list.items().begin(), list.items().end(), [&](const display_primitive& p) {
        return p.kind == display_primitive::text && !p.drawn && display_text_shown(p, camera, label_story);
    });
    for (const display_primitive& p : list.items()) {
        first_segment.push_back(segments.size());
        if (p.kind == display_primitive::triangles) {
            // A face that lies square to the eye (a mark on a beam in the
            // plan) is kept off by its edges, as lines are.
            for (size_t k = 0; labels && k + 2 < p.vertices.size(); k += 3) {
                const MKT_Vector3d &a = p.vertices[k], &b = p.vertices[k + 1], &c = p.vertices[k + 2];
                MKT_Vector3d n = (b - a).cross(c - a);
                if (!n.unitize() || std::fabs(n.dot(to_window.az)) < kSquareFace) continue;
                const QPointF corners[3] = {window_point(to_window, a), window_point(to_window, b),
                                            window_point(to_window, c)};
                for (int e = 0; e < 3; ++e) {
                    QPointF from = corners[e], to = corners[(e + 1) % 3];
                    if (clip_line(from, to, window)) places.lines.add(QLineF(from, to), 1);
                }
            }
            continue;
        }
        if (p.kind != display_primitive::polyline || p.vertices.empty()) continue;
        const bool lit = highlighted && highlighted->count(p.serial) != 0;
        const int width = lit ? std::max(3, p.line_width) : p.line_width;
        QPointF from = window_point(to_window, p.vertices[0]);
        for (size_t k = 1; k < p.vertices.size(); ++k) {
            const QPointF to = window_point(to_window, p.vertices[k]);
            QPointF a = from, b = to;
            if (clip_line(a, b, window)) places.lines.add(QLineF(a, b), width);
            from = to;
        }
    }
    first_segment.push_back(segments.size());
    // Lines painted afterwards, after the list's own.
    if (labels && painted_after)
        for (const QLineF& l : painted_after()) {
            QPointF a = l.p1(), b = l.p2();
            if (clip_line(a, b, window)) places.lines.add(QLineF(a, b), 1);
        }
    QPen run_pen;
    size_t run_first = 0, run_end = 0;  // the run of segments that share a pen, not yet painted
    size_t left_out = 0;
    auto flush = [&] {
        if (run_end == run_first) return;
        painter.setPen(run_pen);
        painter.drawLines(segments.data() + run_first, static_cast<int>(run_end - run_first));
        run_first = run_end;
    };
    std::vector<const display_primitive*> texts;
    for (const bool lit_pass : {false, true}) {
        texts.clear();
        for (size_t index = 0; index < list.items().size(); ++index) {
            const display_primitive& p = list.items()[index];
            const bool lit = highlighted && highlighted->count(p.serial) != 0;
            if (lit != lit_pass) continue;
            if (p.kind == display_primitive::polyline) {
                const QPen pen(lit ? kHighlightColour : color_of(p), lit ? std::max(3, p.line_width) : p.line_width);
                if (run_end != run_first && pen != run_pen) flush();
                run_pen = pen;
                // A run goes on while the segments follow each other.
                if (run_end != first_segment[index]) {
                    flush();
                    run_first = first_segment[index];
                }
                run_end = first_segment[index + 1];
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
            const text_placing placing =
                lit_pass ? text_placing::lit : (t->drawn ? text_placing::drawn : text_placing::label);
            if (!paint_text(painter, *t, to_window, &places, placing, painted ? &painted->boxes : nullptr))
                ++left_out;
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
