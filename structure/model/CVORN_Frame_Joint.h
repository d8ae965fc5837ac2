#pragma once
// One beam-column joint of a frame line on one story, an element of the
// floor frame's joint list: the column above and the column below the joint,
// the beams left and right of it along the frame line and the two
// transverse beams (all owned by the story; either may be null), the sum of
// the beams' probable moments (kgf·cm), a reserved value, the texts of the
// joint shear check, and a switch (1 when made). The frame's walk also
// sets the joint's story, and the joint shear check its marks.
//
// Stored form: the six member pointers as pointer ids, the two doubles and
// the four texts; the switch, the story and the marks are not stored. The
// joint shear check works on the joint in structure/checks/joint_shear
// (joint_shear_joint.h).
#include <cstdint>
#include <vector>

#include "CString.h"
#include "std_function.h"

class CArchive;
class CKT_Beam;
class CKT_Column;
class CKT_Floor;
class CKT_Frame;
class CVORN_Ctl_UShear;
struct CVORN_UShear_Notes;
class CVORN_UShear_BEnd;
class CVORN_UShear_CEnd;
class MKT_Vector3d;

class CVORN_Frame_Joint {
public:
    CVORN_Frame_Joint() = default;

    void Serialize(CArchive& ar);

    // ---- story shear (CVORN_Frame_Joint_story_shear.cpp) -----------------------------
    // Distributes the probable moments of the beams left and right of the
    // joint to the column ends above and below it, by the settings'
    // algorithm: 0 amplifies the columns' seismic moments by the ratio of
    // the beams' probable-moment sum to their seismic-moment sum, 1 splits
    // the sum in the ratio of the columns' I/L. push is the frame axis
    // oriented with the push, u the frame's own axis. Throws "no up and down
    // column in the joint" and "NG: algorithm". The members' working records
    // must exist in the frame. Warnings go to the run's notes.
    void UShear_calculate(CKT_Frame* frame, MKT_Vector3d& push, MKT_Vector3d& u, CVORN_Ctl_UShear& ctl,
                          CVORN_UShear_Notes& notes);
    // Algorithm 1: appends the worked example of the distribution to the
    // run's detail text (notes). Algorithm 0 has none: a warning says so
    // once per run. Other values throw "NG: algorithm".
    void UShear_output(CKT_Frame* frame, MKT_Vector3d& push, MKT_Vector3d& u, CVORN_Ctl_UShear& ctl,
                       CVORN_UShear_Notes& notes);

    // One column end at the joint as the distribution sees it: the upper
    // column's I end or the lower column's J end (null end: no column),
    // its I/L, its lower-end hinge flag and how to get its plastic moment
    // (asked only where the joint needs it).
    struct UShear_Column_End {
        CVORN_UShear_CEnd* end = nullptr;
        double i_l = 0.0;
        int hinge = 0;
        std::function<double()> mcp;
    };
    // The beams' probable-moment sum and the amplification factor f from
    // the left and right beam ends (either null); 0 when there is no beam.
    // f is +infinity when the beams' seismic moments sum to 0.
    static int UShear_beam_sum(const CVORN_UShear_BEnd* left, const CVORN_UShear_BEnd* right, double& sum,
                               double& f);
    // The distribution itself on the two column ends. A joint whose beams
    // carry no seismic moment cannot be amplified: algorithm 0 splits the sum
    // by I/L there and adds a warning naming the joint (joint_name) to
    // warnings.
    static void UShear_distribute(long algorithm, const CVORN_UShear_BEnd* left, const CVORN_UShear_BEnd* right,
                                  UShear_Column_End& up, UShear_Column_End& down, const CString& joint_name,
                                  std::vector<CString>& warnings);

    CKT_Column* mp_Column_Up = nullptr;
    CKT_Column* mp_Column_Down = nullptr;
    CKT_Beam* mp_Beam_L = nullptr;
    CKT_Beam* mp_Beam_R = nullptr;
    CKT_Beam* mp_Beam_U = nullptr;
    CKT_Beam* mp_Beam_D = nullptr;
    double md_Mp_Sum = 0.0;
    double md_Reserved = 0.0;
    CString mo_Text_Beams;
    CString mo_Text_Column_Up;
    CString mo_Text_Column_Down;
    CString mo_Text_Check;
    int32_t ml_Flag = 1;
    // The story of the floor frame holding the joint (set by the frame's walk).
    CKT_Floor* mp_Floor = nullptr;
    // The joint shear check's marks: the beams carry no seismic moment
    // (checked with Ve = 0), the joint was checked, it passed.
    int32_t mb_BCShear_No_Seismic = 0;
    int32_t mb_BCShear_Checked = 0;
    int32_t mb_BCShear_OK = 0;
};
