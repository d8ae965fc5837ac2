#pragma once
// What a running command draws over the views while the mouse moves (the
// outlines a drag carries, the marker where a cut falls): its draw() hands
// lines in model coordinates, with their colour and width, to the collector
// that the view painting installs for the call. Without one (headless)
// they go nowhere.
#include <vector>

#include "MKT_Vector3d.h"

struct KTUI_preview_line {
    std::vector<MKT_Vector3d> points;  // an open line; a closed one repeats its first point
    float color[3] = {1.0f, 1.0f, 0.0f};
    int width = 1;      // pixels
    bool dashed = false;
};

// A line for the view being painted (nothing without a collector).
void KTUI_preview_polyline(const std::vector<MKT_Vector3d>& points, const float color[3], int width,
                           bool dashed = false);
// The closed rectangle (x1, y1) .. (x2, y2) at height z.
void KTUI_preview_rect(double x1, double y1, double x2, double y2, double z, const float color[3], int width,
                       bool dashed = false);

// Collects what the commands draw while it lives (one per thread).
class KTUI_preview_scope {
public:
    explicit KTUI_preview_scope(std::vector<KTUI_preview_line>& out);
    ~KTUI_preview_scope();
    KTUI_preview_scope(const KTUI_preview_scope&) = delete;
    KTUI_preview_scope& operator=(const KTUI_preview_scope&) = delete;

private:
    std::vector<KTUI_preview_line>* m_previous;
};
