#pragma once
// The result of the building's beam-column joint shear run over chosen
// frames (CKT_Building::Check_BCShear_calculate): each frame's pass (a frame that fails is logged "NG,
// <text>" and the run goes on), the counts of joints, OK and NG, and the
// whole report appended to the settings' report text (mp_Output). The
// settings' OK and NG lists point into the frames' joint lists, which stay
// until the next pass over those frames.
#include "CString.h"

namespace vorn::joint_shear {

struct Run_Result {
    int refused = 0;       // the force file names no dead or live load: errors holds why
    CString errors;
    long frames_failed = 0;
    long joints = 0;       // checked joints, OK and NG
    long joints_ng = 0;
    long joints_unchecked = 0;  // joints without a beam along the frame
};

}  // namespace vorn::joint_shear
