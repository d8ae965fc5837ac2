/*
 * Counts the pan steps between press and release, so release can tell a drag from a click.
 */
#include "pan_tracker.h"

#include <cmath>

#include "CKTUI_Manager.h"

void pan_tracker::press(const view_point& p) {
    m_active = true;
    m_anchor = p;
    m_pressed = p;
    m_steps = 0;
}

bool pan_tracker::move(const view_point& p, const pan_function& pan) {
    if (!m_active) return false;
    if (std::fabs(p.x - m_anchor.x) + std::fabs(p.y - m_anchor.y) < kThreshold) return false;
    // A refused pan leaves the anchor, so the next move retries from there.
    if (!pan || !pan(m_anchor, p)) return false;
    m_anchor = p;
    call_UIM_CMD("REDRAW");
    ++m_steps;
    return true;
}

bool pan_tracker::release() {
    const bool click = m_active && m_steps == 0;
    m_active = false;
    return click;
}
