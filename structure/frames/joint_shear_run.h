#pragma once
// The result of the building's beam-column joint shear run over chosen
// frames (CKT_Building::Check_BCShear_calculate): each frame's pass (a frame that fails is logged "NG,
// <text>" and the run goes on), the counts of joints, OK and NG, and the
// whole report appended to the settings' report text (mp_Output). The
// settings' OK and NG lists point into the frames' joint lists, which stay
// until the next pass over those frames.
#include <vector>

#include "CString.h"

class CKT_Building;
class CKT_Column;
class CKT_Frame;
class CVORN_Frame_Joint;

namespace vorn::joint_shear {

struct Run_Result {
    int refused = 0;       // the force file names no dead or live load: errors holds why
    CString errors;
    long frames_failed = 0;
    long joints = 0;       // checked joints, OK and NG
    long joints_ng = 0;
    long joints_unchecked = 0;  // joints without a beam along the frame
};

// The run on the calling thread (CKT_Building::_Check_BCShear_calculate
// without a dialog).
Run_Result run(CKT_Building& building, std::vector<CKT_Frame*>& frames);

// The NG joints of the last run, in order.
long ng_joints(CKT_Building& building, std::vector<CVORN_Frame_Joint*>& joints);
// Their columns, upper then lower, each once.
long ng_columns(CKT_Building& building, std::vector<CKT_Column*>& columns);

}  // namespace vorn::joint_shear
