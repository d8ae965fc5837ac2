#pragma once
// The building's beam-column joint shear run over chosen frames and its
// result: each frame's pass (a frame that fails is logged "NG, <text>" and
// the run goes on), the counts of joints, OK and NG, and the whole report
// appended to the caller's report text. The settings' OK and
// NG lists point into the frames' joint lists, which stay until the next
// pass over those frames.
#include <vector>

#include "CString.h"
#include "std_function.h"

class CKT_Model;
class CKT_Column;
class CKT_Frame;
class CVORN_Ctl_Check_BCShear;
class CVORN_DLG_ProgressCtl_Std;
class CVORN_Frame_Joint;

namespace vorn::joint_shear {

// The check's title: the progress dialog's and the report's first line.
inline constexpr const char* kTitle = "梁柱接頭剪力檢核";

struct Run_Result {
    int refused = 0;       // the force file names no dead or live load: errors holds why
    CString errors;
    long frames_failed = 0;
    long joints = 0;       // checked joints, OK and NG
    long joints_ng = 0;
    long joints_unchecked = 0;  // joints without a beam along the frame
    CString missing_drawings;   // the drawings the check needs and the building lacks (check_report.h)
};

// Takes the report in parts, in order, as it is written (a tall building's
// report runs to tens of megabytes): the head, then each frame's section.
using Report_Writer = std::function<void(const CString& part)>;

// The run over the chosen frames with the settings (the building's,
// CKT_Building::Check_BCShear_get_ctl, or a copy): with use_dialog on a
// worker under the progress dialog, else on the calling thread. The report
// is appended to report (nothing of it when the run is refused); with a
// writer, each part of it is handed to the writer instead, report left
// empty after each.
Run_Result run_check(CKT_Model& building, CVORN_Ctl_Check_BCShear& ctl, int use_dialog,
                     std::vector<CKT_Frame*>& frames, CString& report, const Report_Writer& writer = {});
// The worker; dialog may be null.
Run_Result run_frames(CKT_Model& building, CVORN_Ctl_Check_BCShear& ctl, CVORN_DLG_ProgressCtl_Std* dialog,
                      std::vector<CKT_Frame*>& frames, CString& report, const Report_Writer& writer = {});
// The NG joints of the settings' last run, in order; their count.
long ng_joints(const CVORN_Ctl_Check_BCShear& ctl, std::vector<CVORN_Frame_Joint*>& joints);
// The columns of those joints, upper then lower, each once; their count.
long ng_columns(const CVORN_Ctl_Check_BCShear& ctl, std::vector<CKT_Column*>& columns);

// The joints one frame's pass found passing and failing, in order: the run
// enters them in the settings' OK and NG lists in frame order.
struct Frame_Verdicts {
    std::vector<CVORN_Frame_Joint*> ok;
    std::vector<CVORN_Frame_Joint*> ng;
};

// The joint shear check of one frame: the joints of the settings' range
// walked (the story above it as the rim), fresh records, forces of the
// frame's push axis (method 0), then the four stages at every joint
// (CVORN_Frame_Joint_joint_shear.cpp): the beams' probable moments, their
// sum shared to the column ends, the upper columns' Ve (not on the rim), Vu
// against phi Vn with the joint entered in verdicts. It writes only the
// frame's own joints and records: frames are checked side by side. What
// stops the frame is thrown as a text (the joints entered so far stay).
void check_frame(CKT_Frame& frame, CVORN_Ctl_Check_BCShear& ctl, Frame_Verdicts& verdicts);
// The frame's section of the report, appended to out (after a completed
// pass): count frames checked, this one at index from 0. It reads only the
// frame's own joints and records: sections are written side by side.
void frame_report(CKT_Frame& frame, CString& out, long count, long index);

}  // namespace vorn::joint_shear
