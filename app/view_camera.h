#pragma once
// The camera of a model view: a parallel projection given as the view box
// (x from/to and y from/to in view units around the target, near and far
// depth) and eye, target and up points, as the view presets give them. The
// box is fitted into the window keeping its proportions. Pure geometry, so
// the presets, the pan and the zoom are tested without a window.
#include <vector>

#include "MKT_Vector3d.h"

struct view_point {
    double x = 0, y = 0;  // window pixels, y down
};

class view_camera {
public:
    view_camera();

    // box: x from, x to, y from, y to, near, far.
    void set_viewing(const double* box, const MKT_Vector3d& eye, const MKT_Vector3d& target, const MKT_Vector3d& up);
    void get_box(double* box) const;
    const MKT_Vector3d& eye() const { return m_eye; }
    const MKT_Vector3d& target() const { return m_target; }
    const MKT_Vector3d& up() const { return m_up; }

    // The presets "view.ISO", "view.XOY", "view.XOZ" and "view.YOZ" (names
    // compared without regard to case): true when the name is one of them
    // and the camera was set; any other name leaves the camera as it was.
    bool apply_preset(const char* style);
    // Whether the last preset applied was the plan (XOY) view.
    bool is_top_view() const { return m_top_view; }

    void set_window(int width, int height);
    int window_width() const { return m_width; }
    int window_height() const { return m_height; }

    // Window pixels per view unit; 0 for a window or box without size.
    double scale() const;
    // A world point in the window.
    view_point to_window(const MKT_Vector3d& p) const;
    // The world point under a window point, on the plane through the target
    // facing the eye.
    MKT_Vector3d to_world(const view_point& w) const;
    // The view frame: x to the right, y up, z towards the eye.
    void view_axes(MKT_Vector3d& x, MKT_Vector3d& y, MKT_Vector3d& z) const;

    // Moves the view so that what lay under `from` lies under `to`; true
    // when it moved.
    bool rtmove_pan(const view_point& from, const view_point& to);
    // Scales the box by factor about a window point (factor < 1 zooms in).
    void zoom_at(const view_point& at, double factor);
    // Fits the box around the points' extent in this view, with a margin;
    // false (camera unchanged) without points.
    bool zoom_all(const std::vector<MKT_Vector3d>& points);

    // Degrees the view turns per pixel of a drag.
    static constexpr double kOrbitDegreesPerPixel = 0.5;
    // Turns the view about the point at the middle of the window, as a drag
    // of (dx, dy) pixels does: to the right turns the model about the
    // vertical (world z) to the right, downwards tilts its top towards the
    // eye. The eye stops straight above (the plan) and straight below; the
    // point in the middle of the window stays there. True when it turned.
    bool orbit(double dx, double dy);
    // The angle of the line of sight above the horizontal, in degrees (90:
    // looking straight down).
    double elevation() const;

private:
    double m_box[6];
    MKT_Vector3d m_eye, m_target, m_up;
    bool m_top_view = false;
    int m_width = 0, m_height = 0;
};
