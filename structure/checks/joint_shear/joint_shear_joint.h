#pragma once
// One joint's part of a frame's beam-column joint shear check
// (CVORN_Frame_Joint_joint_shear.cpp): its four stages, its nominal
// strength Vn and its part of the report. Nothing here talks to the user:
// what the check cannot do at a joint goes into the joint's report part and
// the run's counts.
#include <vector>

#include "CString.h"

class CKT_Frame;
class CVORN_Check_BCShear_BEnd;
class CVORN_Ctl_Check_BCShear;
class CVORN_Frame_Joint;

namespace vorn::joint_shear {

// One stage 1 to 4 of the frame's joint shear check at the joint: 1 the left
// and right beams' probable moments, 2 their sum shared to the column ends,
// 3 the upper column's Ve, 4 Vu = T1 + C2 - Ve against phi Vn, the joint
// entered in the settings' OK or NG list. A joint without column is left
// alone; one without a beam along the frame is entered NG at stage 4 with the
// reason in mo_Text_Check. The members' working records must exist in the
// frame.
void joint_calculate(CVORN_Frame_Joint& joint, long stage, CKT_Frame* frame, CVORN_Ctl_Check_BCShear& ctl);
// The same with the joint entered in ok or ng instead of the settings' lists:
// a frame checked side by side with others keeps its own, which the run
// enters in frame order.
void joint_calculate(CVORN_Frame_Joint& joint, long stage, CKT_Frame* frame, CVORN_Ctl_Check_BCShear& ctl,
                     std::vector<CVORN_Frame_Joint*>& ok, std::vector<CVORN_Frame_Joint*>& ng);
// The joint's nominal shear strength Vn (kgf), its worked example appended to
// text when given; 0 without column.
double joint_Vn(CVORN_Frame_Joint& joint, CKT_Frame* frame, CString* text, CVORN_Ctl_Check_BCShear& ctl);
// The joint's part of the report, appended to out.
void joint_output(CVORN_Frame_Joint& joint, CKT_Frame* frame, CString& out);
// The same with the joint above it (the pass's joint whose lower column is
// this joint's upper one, null when none) already found.
void joint_output(CVORN_Frame_Joint& joint, CKT_Frame* frame, CString& out, const CVORN_Frame_Joint* above);
// The end record at the joint of the left beam (side 0) or of the right one
// (any other side); null without that beam or its record.
CVORN_Check_BCShear_BEnd* joint_beam_end(CVORN_Frame_Joint& joint, long side, CKT_Frame* frame);
// The upper column's Ve, 0 without upper column or its record.
double joint_Ve(CVORN_Frame_Joint& joint, CKT_Frame* frame);
// "<frame> <story> <column>" naming the joint in the report.
CString joint_name(const CVORN_Frame_Joint& joint, CKT_Frame* frame);

}  // namespace vorn::joint_shear
