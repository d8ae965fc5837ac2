#pragma once
// The strong-column/weak-beam check of frame joints (ACI 318-11 21.6.2.2):
// at a joint with a column above and one below, ΣMnc >= 1.2 ΣMnb, per
// sense of the frame. The building's run (run_check) fills one Run; each
// frame (check_frame, side by side) works out its part, which the run takes
// in frame order (keep_frame).
//
// Senses. "+" pushes the frame along its axis U: the left beam's end at the
// joint pulls its top bars, the right beam's end its bottom bars; "-" the
// reverse. Mnb is the nominal moment of the drawn end core (beam factors:
// moment reduction and fy amplification; times the T-beam slab factor when
// the top bars pull). Mnc is the moment on the drawn column's nominal P-M
// curve in the frame's plane (fy times the column fy factor, moment times
// the column reduction factor) at the axial force of the frame axis's
// seismic combinations that gives the least moment. Roof joints (no column
// above) are listed, not rated. Moments in kgf-cm, forces in kgf.
#include <utility>
#include <vector>

#include "CString.h"
#include "MKT_Vector2d.h"

class CKT_Beam;
class CKT_Model;
class CKT_Column;
class CKT_DrawColumns;
class CKT_Member_Line;
class CKT_Floor;
class CKT_FloorFrame;
class CKT_Frame;
class CTALM_Ctl_Check_sColumn_wBeam;
class CVORN_DLG_ProgressCtl_Std;

namespace vorn::strong_column {

// The moment of the curve ((M, P) points, compression positive) at axial
// force p: the largest M where a segment of the curve crosses p. false when
// no segment reaches p (the section cannot carry it); M is then 0.
bool moment_at_axial(const std::vector<MKT_Vector2d>& curve, double p, double& m);

// One joint rated in one sense.
struct Rating {
    double sum_Mnc = 0.0;
    double sum_Mnb = 0.0;
    double demand = 0.0;  // 1.2 ΣMnb
    double ratio = 0.0;   // ΣMnc / (1.2 ΣMnb); 0 without beam moment
    bool ok = false;      // ΣMnc >= 1.2 ΣMnb
};
Rating rate(double mnc_below, double mnc_above, double mnb_left, double mnb_right);

// A joint of a frame line on one story (the frame's joint walk,
// CKT_Frame_joints.h): the column below (null where a column starts on a
// beam), the column above (null at the roof) and the beams left and right
// along the frame (either may be null).
struct Joint {
    CKT_Floor* story = nullptr;
    CKT_Column* below = nullptr;
    CKT_Column* above = nullptr;
    CKT_Beam* left = nullptr;
    CKT_Beam* right = nullptr;
};
// The joints of the frame's floor frames on the stories whose index lies in
// [first, last], story by story from the top, along the frame.
void frame_joints(CKT_Frame& frame, long first, long last, std::vector<Joint>& out);

// The joint tables, counts and NG joints of frames: a frame's part, and the
// run's sum of its frames' parts in frame order.
struct Tally {
    // Joints rated per sense, NG per sense, roof joints listed, joints
    // without beams listed.
    long rated[2] = {0, 0};
    long ng[2] = {0, 0};
    long roof = 0;
    long no_beam = 0;  // joints without a beam in the frame or a column below
    long unrated = 0;  // joints whose members lack drawings, bars or forces
    std::vector<CString> ng_list;  // "<frame> <story> <column> <sense>"
    // The frames' joint tables in frame order.
    CString text;
};

// One run's working data.
struct Run : Tally {
    long first_story = 0, last_story = 0;  // story indices, first <= last
    long file = 0;                         // the force file of the combinations
    CString load_names[2];                 // seismic basic loads along X, Y
    // The seismic combinations of each axis (indices into the force file's
    // combination list) and their names.
    std::vector<long> combos[2];
    std::vector<CString> combo_names[2];
};

// One frame's part of a run, worked out apart from the other frames (they
// are checked side by side) and taken into the run in frame order.
struct Frame_Part : Tally {
    // The NG joints' column ends to mark (0 the I end, 1 the J end).
    std::vector<std::pair<CKT_Column*, int>> marks;
    // What kept joints from being rated: "<count> 接頭無法檢核, <first
    // reason>"; empty when every joint was rated or listed.
    CString failure;
};

// The run over the chosen frames: withDialog 0 on the calling thread, else
// on a worker under the progress dialog "強柱弱梁檢核". The report is
// appended to report. 1 when the run went through its frames, 0 when it
// refused (the reason is in the report).
int run_check(CKT_Model& building, CTALM_Ctl_Check_sColumn_wBeam& ctl, int withDialog,
              std::vector<CKT_Frame*>& frames, CString& report);
// The worker; dialog may be null.
int run_frames(CKT_Model& building, CTALM_Ctl_Check_sColumn_wBeam& ctl, CVORN_DLG_ProgressCtl_Std* dialog,
               std::vector<CKT_Frame*>& frames, CString& report);
// Takes back the ductility NG marks this check set on the columns of the
// frames (every frame of the building when null); the number of column
// ends cleared.
long clear_marks(CKT_Model& building, CTALM_Ctl_Check_sColumn_wBeam& ctl, std::vector<CKT_Frame*>* frames);

// The frame's part of the run: every joint at the top of a column of the
// run's stories, rated per sense switched on or listed (roof, no beam), its
// table, counts, NG joints and the column ends to mark in part. It reads the
// run's stories and combinations and writes only the frame's own joint
// lists: frames are checked side by side. Throws a text naming what keeps
// the frame from being rated (no seismic combination of the frame's axis:
// part is left empty then). Joints whose members lack what the rule needs
// (a column without RC drawing, bars or forces, a beam without drawn span or
// bars) are listed with the reason and get no verdict; the others are rated,
// and part.failure gives the count and the first reason.
void check_frame(CKT_Frame& frame, const CTALM_Ctl_Check_sColumn_wBeam& ctl, const Run& run, Frame_Part& part);

// Takes a frame's part into the run: its table, counts and NG joints; its
// column ends are marked (ductility NG) and remembered in ctl.
void keep_frame(Frame_Part& part, Run& run, CTALM_Ctl_Check_sColumn_wBeam& ctl);

}  // namespace vorn::strong_column
