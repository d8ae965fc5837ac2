#pragma once
// An inclined line member of one story. Its frame, design and labels come
// with the brace work.
#include "CKT_Member_Line.h"

class CKT_Brace : public CKT_Member_Line {
    DECLARE_SERIAL(CKT_Brace)

public:
    CKT_Brace() = default;
    ~CKT_Brace() override = default;

    // ---- solid (CKT_Brace_solid.cpp) ------------------------------------------------
    // Local plane at fraction t of the axis: d = unit(end j - end i), x the
    // plan normal d x Z turned about d by the rotation + 90 degrees, y = d x
    // x, so its z axis runs along the brace. Without both joints the plane
    // is left as it is.
    void cal_xoy(double t, MKT_ReferencePlane& plane) override;
    // The section swept from end i along the brace over its c-c length.
    void prepare_model() override;

    // ---- frame line (CKT_Brace_frame.cpp) -------------------------------------------
    // The floor frame of the brace's story, in the first of the building's
    // frame lines, that lists the brace; null when none does or outside a
    // building.
    CKT_FloorFrame* get_FloorFrame() override;
    // "System_PreDestory" (any case): the brace leaves that floor frame
    // first; then, as every text, to the line member.
    long record_notify(const char* what, void* p = nullptr, void* q = nullptr,
                       CVORN_MenuItem* item = nullptr) override;
};
