#include "view_camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "CString.h"

namespace {

struct preset {
    const char* name;
    double box[6];
    MKT_Vector3d eye, target, up;
    bool top_view;
};

// Lengths in cm, the model's unit.
const preset kPresets[] = {
    {"view.ISO", {-5000, 5000, -4000, 4000, 1000, 71000}, {10000, -10000, 5000}, {0, 0, 0}, {0, 0, 1}, false},
    {"view.XOY", {-100, 100, -100, 100, 1000, 71000}, {0, 0, 35000}, {0, 0, 0}, {0, 1, 0}, true},
    {"view.XOZ", {-100, 100, -100, 100, 1000, 71000}, {0, -35000, 0}, {0, 0, 0}, {0, 0, 1}, false},
    {"view.YOZ", {-100, 100, -100, 100, 1000, 71000}, {35000, 0, 0}, {0, 0, 0}, {0, 0, 1}, false},
};

// v turned by angle (radians) about the unit axis k (right hand).
MKT_Vector3d turned(const MKT_Vector3d& v, const MKT_Vector3d& k, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return v * c + k.cross(v) * s + k * (k.dot(v) * (1 - c));
}

constexpr double kPi = 3.14159265358979323846;

}  // namespace

view_camera::view_camera() { apply_preset("view.ISO"); }

void view_camera::set_viewing(const double* box, const MKT_Vector3d& eye, const MKT_Vector3d& target,
                              const MKT_Vector3d& up) {
    std::copy(box, box + 6, m_box);
    m_eye = eye;
    m_target = target;
    m_up = up;
}

void view_camera::get_box(double* box) const { std::copy(m_box, m_box + 6, box); }

bool view_camera::apply_preset(const char* style) {
    for (const preset& p : kPresets) {
        if (CString(p.name).CompareNoCase(style ? style : "") != 0) continue;
        set_viewing(p.box, p.eye, p.target, p.up);
        m_top_view = p.top_view;
        return true;
    }
    return false;
}

void view_camera::set_window(int width, int height) {
    m_width = std::max(0, width);
    m_height = std::max(0, height);
}

double view_camera::scale() const {
    const double bw = m_box[1] - m_box[0], bh = m_box[3] - m_box[2];
    if (m_width <= 0 || m_height <= 0 || !(bw > 0) || !(bh > 0)) return 0;
    return std::min(m_width / bw, m_height / bh);
}

void view_camera::view_axes(MKT_Vector3d& x, MKT_Vector3d& y, MKT_Vector3d& z) const {
    z = m_eye - m_target;
    if (!z.unitize()) z = MKT_Vector3d(0, 0, 1);
    x = m_up.cross(z);
    if (!x.unitize()) {
        // Up along the line of sight: any right-angled frame will do.
        x = std::fabs(z.z) < 0.9 ? MKT_Vector3d(0, 0, 1).cross(z) : MKT_Vector3d(0, 1, 0).cross(z);
        x.unitize();
    }
    y = z.cross(x);
}

view_point view_camera::to_window(const MKT_Vector3d& p) const {
    MKT_Vector3d ax, ay, az;
    view_axes(ax, ay, az);
    const MKT_Vector3d d = p - m_target;
    const double s = scale();
    const double cx = (m_box[0] + m_box[1]) / 2, cy = (m_box[2] + m_box[3]) / 2;
    return {m_width / 2.0 + (d.dot(ax) - cx) * s, m_height / 2.0 - (d.dot(ay) - cy) * s};
}

MKT_Vector3d view_camera::to_world(const view_point& w) const {
    MKT_Vector3d ax, ay, az;
    view_axes(ax, ay, az);
    const double s = scale();
    if (s <= 0) return m_target;
    const double cx = (m_box[0] + m_box[1]) / 2, cy = (m_box[2] + m_box[3]) / 2;
    const double vx = cx + (w.x - m_width / 2.0) / s;
    const double vy = cy - (w.y - m_height / 2.0) / s;
    MKT_Vector3d p = m_target;
    MKT_Vector3d dx = ax, dy = ay;
    dx *= vx;
    dy *= vy;
    p += dx;
    p += dy;
    return p;
}

bool view_camera::rtmove_pan(const view_point& from, const view_point& to) {
    const double s = scale();
    const double dx = to.x - from.x, dy = to.y - from.y;
    if (s <= 0 || (dx == 0 && dy == 0)) return false;
    MKT_Vector3d ax, ay, az;
    view_axes(ax, ay, az);
    // The model follows the mouse: the camera moves the other way.
    MKT_Vector3d shift = ax;
    shift *= -dx / s;
    MKT_Vector3d up_shift = ay;
    up_shift *= dy / s;
    shift += up_shift;
    m_eye += shift;
    m_target += shift;
    return true;
}

void view_camera::zoom_at(const view_point& at, double factor) {
    if (!(factor > 0) || !std::isfinite(factor)) return;
    const double s = scale();
    if (s <= 0) return;
    // The view point under the cursor stays where it is.
    const double cx = (m_box[0] + m_box[1]) / 2, cy = (m_box[2] + m_box[3]) / 2;
    const double px = cx + (at.x - m_width / 2.0) / s;
    const double py = cy - (at.y - m_height / 2.0) / s;
    for (int i = 0; i < 2; ++i) m_box[i] = px + (m_box[i] - px) * factor;
    for (int i = 2; i < 4; ++i) m_box[i] = py + (m_box[i] - py) * factor;
}

bool view_camera::zoom_all(const std::vector<MKT_Vector3d>& points) {
    if (points.empty()) return false;
    MKT_Vector3d ax, ay, az;
    view_axes(ax, ay, az);
    double x0 = std::numeric_limits<double>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const MKT_Vector3d& p : points) {
        const MKT_Vector3d d = p - m_target;
        x0 = std::min(x0, d.dot(ax));
        x1 = std::max(x1, d.dot(ax));
        y0 = std::min(y0, d.dot(ay));
        y1 = std::max(y1, d.dot(ay));
    }
    // A margin of 5 % each side; a flat extent keeps a sliver of height, a
    // single point a box of 2 m.
    double hx = (x1 - x0) / 2 * 1.05, hy = (y1 - y0) / 2 * 1.05;
    const double least = std::max(hx, hy) > 0 ? std::max(hx, hy) * 0.01 : 100.0;
    hx = std::max(hx, least);
    hy = std::max(hy, least);
    const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    m_box[0] = mx - hx;
    m_box[1] = mx + hx;
    m_box[2] = my - hy;
    m_box[3] = my + hy;
    return true;
}

double view_camera::elevation() const {
    MKT_Vector3d ax, ay, az;
    view_axes(ax, ay, az);
    return std::asin(std::clamp(az.z, -1.0, 1.0)) * 180 / kPi;
}

bool view_camera::orbit(double dx, double dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy) || (dx == 0 && dy == 0)) return false;
    MKT_Vector3d ax, ay, az;
    view_axes(ax, ay, az);
    // The pivot: the point in the middle of the window, which becomes the
    // target, the box centred on it.
    const double cx = (m_box[0] + m_box[1]) / 2, cy = (m_box[2] + m_box[3]) / 2;
    const MKT_Vector3d pivot = m_target + ax * cx + ay * cy;
    double distance = (m_eye - m_target).length();
    if (!(distance > 0)) distance = 1;
    const double step = kOrbitDegreesPerPixel * kPi / 180;
    // About the vertical: the model follows the mouse, the eye goes the
    // other way.
    const MKT_Vector3d vertical(0, 0, 1);
    MKT_Vector3d sight = turned(az, vertical, -dx * step);
    MKT_Vector3d up = turned(ay, vertical, -dx * step);
    // Then about the view's horizontal axis, the tilt held between straight
    // above and straight below.
    MKT_Vector3d right = up.cross(sight);
    if (right.unitize()) {
        const double now = std::asin(std::clamp(sight.z, -1.0, 1.0));
        const double wanted = std::clamp(now + dy * step, -kPi / 2, kPi / 2);
        // Turning about `right` by a positive angle lowers the eye.
        const double angle = now - wanted;
        sight = turned(sight, right, angle);
        up = turned(up, right, angle);
    }
    if (!sight.unitize() || !up.unitize()) return false;
    for (int i = 0; i < 2; ++i) m_box[i] -= cx;
    for (int i = 2; i < 4; ++i) m_box[i] -= cy;
    m_target = pivot;
    m_eye = pivot + sight * distance;
    m_up = up;
    return true;
}
