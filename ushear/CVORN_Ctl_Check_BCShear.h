#pragma once
// Settings of the beam-column joint shear check: the factors on the beams'
// probable moments and on the joint strength, how the beams' moments are
// shared between the columns above and below a joint, the story range and
// push direction, an optional joint the user picked with his own distances
// x, the seismic loads the forces are read from and the unit control of the
// report; and the joints a run found passing or failing.
//
// The building owns one; the check command edits a private copy. The
// settings are kept in the profile (section "CVORN_Ctl_Check_BCShear"), not
// in the model file.
#include <cstdint>
#include <vector>

#include "CString.h"
#include "CTALM_UnitCtl.h"
#include "CVORN_Ctl.h"
#include "CVORN_Siesmic_Load.h"

class CKT_Beam;
class CKT_Column;
class CKT_Frame;
class CVORN_Frame_Joint;

class CVORN_Ctl_Check_BCShear : public CVORN_Ctl {
    DECLARE_DYNCREATE(CVORN_Ctl_Check_BCShear)
public:
    // A frame through the user's joint with its beams on either side.
    struct Frame_Entry {
        CKT_Frame* mp_Frame = nullptr;
        CKT_Beam* mp_Beam_Left = nullptr;
        CKT_Beam* mp_Beam_Right = nullptr;
    };
    // The joint the user picked. The pointers are compared for identity only.
    struct User_Joint {
        int32_t mb_Specified = 0;
        CKT_Column* mp_Column_Up = nullptr;
        CKT_Column* mp_Column_Down = nullptr;
        Frame_Entry mo_Frame_Entries[2];
        // x of the effective joint width min(b+h, b+2x), for the first frame's
        // left and right beam, then the second frame's (cm).
        double md_X[4] = {0.0, 0.0, 0.0, 0.0};
    };

    CVORN_Ctl_Check_BCShear();
    ~CVORN_Ctl_Check_BCShear() override;
    CVORN_Ctl_Check_BCShear(const CVORN_Ctl_Check_BCShear&) = delete;
    CVORN_Ctl_Check_BCShear& operator=(const CVORN_Ctl_Check_BCShear&) = delete;

    // 0 reads the profile keys, any other value writes them; the unit
    // control follows under "mp_UnitCtl".
    void profile_io(long save) override;
    // Takes the settings of another joint-shear record; the direction names
    // and the joint lists stay.
    void copy(CVORN_Ctl* from) override;

    void add_1_joint(int ok, void* joint);
    // -1 both null; 0 no joint specified; 1 the specified joint; 2 the joint
    // right above it (column_down is the specified upper column); else -1.
    long check_joint(void* column_up, void* column_down) const;
    // The user's x for a beam of the specified joint; for any other beam a
    // message "NGS: ..." and 0.
    double get_x(void* beam) const;
    // Specifies a joint (on non-zero) or drops it (on 0: its frames and x
    // values are cleared too).
    void user_specified(int on, void* column_up, void* column_down);
    void get_floor_range(long& top, long& btm) const;
    // The seismic load of direction 0 (frames within 45 degrees of X) or 1;
    // null for any other direction.
    CVORN_Siesmic_Load* get_seismic_load(long direction);

    struct Beam_Settings {
        double fai_Mu = 1.0;     // moment reduction factor of the beams
        double factor_fy = 1.25; // factor on the yield strength of the beam bars
    } beam;
    struct Column_Settings {
        double fai_Vn = 0.75;  // strength reduction factor of the joint shear strength
        std::vector<CString> mo_MethodNames;
        // 0: each column end gets its seismic moment times (sum of the beams'
        // probable moments) / (sum of the beams' seismic moments); 1: the
        // beams' probable moment sum is shared by md_Ratio_LowerColumn.
        int32_t method = 0;
        double md_Ratio_LowerColumn = 0.5;  // method 1: share of the column below
    } column;
    User_Joint mo_User_Joint;
    // The lowest story of the building, whichever it is: a fresh profile's
    // range is the whole building (the commands bring it into the story list).
    static constexpr int32_t kLowestStory = 2147483647;
    int32_t ml_Floor_Top = 0;             // uppermost story index of the check
    int32_t ml_Floor_Btm = kLowestStory;  // lowest story index of the check
    int32_t ml_Direction_ID = 1;  // 1 the frame direction, 0 reversed
    std::vector<CString> mo_DirectionNames;
    std::vector<CVORN_Frame_Joint*> mo_Joints_OK;
    std::vector<CVORN_Frame_Joint*> mo_Joints_NG;
    CVORN_Siesmic_Load mo_Seismic_Loads[2];
    CTALM_UnitCtl* mp_UnitCtl;  // owned
};
