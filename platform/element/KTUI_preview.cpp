/*
 * Collects preview lines into the vector of the innermost open KTUI_preview_scope on the calling
 * thread. Without a scope, drawing calls do nothing. The vector must outlive its scope, because
 * only its address is kept.
 */
#include "KTUI_preview.h"

namespace {
thread_local std::vector<KTUI_preview_line>* t_lines = nullptr;
}  // namespace

void KTUI_preview_polyline(const std::vector<MKT_Vector3d>& points, const float color[3], int width, bool dashed) {
    if (!t_lines || points.size() < 2) return;
    KTUI_preview_line line;
    line.points = points;
    for (int i = 0; i < 3; ++i) line.color[i] = color[i];
    line.width = width;
    line.dashed = dashed;
    t_lines->push_back(std::move(line));
}

void KTUI_preview_rect(double x1, double y1, double x2, double y2, double z, const float color[3], int width,
                       bool dashed) {
    KTUI_preview_polyline({MKT_Vector3d(x1, y1, z), MKT_Vector3d(x2, y1, z), MKT_Vector3d(x2, y2, z),
                           MKT_Vector3d(x1, y2, z), MKT_Vector3d(x1, y1, z)},
                          color, width, dashed);
}

KTUI_preview_scope::KTUI_preview_scope(std::vector<KTUI_preview_line>& out) : m_previous(t_lines) { t_lines = &out; }

// Puts back the outer scope's vector, so nested scopes must end in reverse order, on the thread
// that opened them.
KTUI_preview_scope::~KTUI_preview_scope() { t_lines = m_previous; }
