#pragma once
// The middle-button pan of a model view. The press sets the anchor; each
// move with the button held that lies at least 20 pixels (|dx| + |dy|) from
// the anchor pans the view from the anchor to the mouse, and when the view
// moved, the anchor follows the mouse and the views are asked to redraw
// ("REDRAW"). Smaller moves leave the anchor where it is, so the distance
// adds up. A press released without a single pan is an ordinary middle click.
#include "std_function.h"

#include "view_camera.h"

class pan_tracker {
public:
    static constexpr double kThreshold = 20;
    // Pans the view from one window point to another; true when it moved.
    using pan_function = std::function<bool(const view_point& from, const view_point& to)>;

    void press(const view_point& p);
    // A move with the middle button held; true when the view panned.
    bool move(const view_point& p, const pan_function& pan);
    // Ends the pan; true when it made no step (the press was a click).
    bool release();

    bool active() const { return m_active; }
    int steps() const { return m_steps; }
    const view_point& anchor() const { return m_anchor; }
    const view_point& pressed_at() const { return m_pressed; }

private:
    bool m_active = false;
    view_point m_anchor, m_pressed;
    int m_steps = 0;
};
