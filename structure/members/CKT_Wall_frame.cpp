// A wall's place in the frame lines: the line of its top edge.
#include <cmath>

#include "CKT_Frame.h"
#include "CKT_Joint.h"
#include "CKT_Wall.h"
#include "CVORN_Error.h"

// Measures from the joints and not from mo_Corners, so the lowering under a beam has no effect on
// the choice of line.
int CKT_Wall::update_frame(std::vector<CKT_Frame*>& frames) {
    std::vector<CKT_Joint*>& corners = get_joints();
    if (corners.size() < 4 || !corners[2] || !corners[3]) {
        CVORN_Error::report("CKT_Wall::update_frame", __LINE__, "NG: wall without four corners: " + who_am_I());
        return 0;
    }
    MKT_Vector3d a = corners[3]->get_point(), b = corners[2]->get_point();
    const double degree = CKT_Frame::modify_ends(a, b);
    // The limit shrinks to the best sum so far: with a deviation of 5 it starts at 10, a line at 3
    // + 4 sets it to 7, and a later line also at 7 does not replace it.
    double limit = 2.0 * CKT_Frame::mo_Parameters.md_Normal_Deviation;
    CKT_Frame* best = nullptr;
    for (CKT_Frame* frame : frames) {
        if (!frame || !frame->is_parallel(degree)) continue;
        const double s = std::fabs(frame->pt_2_plane(b)) + std::fabs(frame->pt_2_plane(a));
        if (s < limit) {
            limit = s;
            best = frame;
        }
    }
    if (best) {
        best->add_record(this);
        return 1;
    }
    auto* frame = new CKT_Frame;
    frame->init_data(a, b);
    frame->add_record(this);
    frames.push_back(frame);
    return 0;
}
