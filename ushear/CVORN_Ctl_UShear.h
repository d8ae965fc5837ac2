#pragma once
// Settings of the ultimate story-shear (push-over) check: the algorithm that
// distributes the joint moments, the factors on the beams' plastic moments,
// the gravity combination the push starts from, the seismic load of each
// push axis, the user's story forces, the floor range and the number of P-M
// curve points; and the working state of one run (push direction, report
// file; the run's detail text and warnings are its own, CVORN_UShear_Notes).
//
// The building owns one. The factors, the algorithm and the switches live in
// the profile (section "CVORN_Ctl_UShear"); the loads, the floor range and
// the story forces belong to the model and travel in its file.
#include <map>
#include <utility>
#include <vector>

#include "CDlgItem_ComboN_String.h"
#include "CString.h"
#include "CUShear_Algorithm.h"
#include "CVORN_Auto_Seismic_User_Loads.h"
#include "CVORN_BasicLoad.h"
#include "CVORN_Ctl.h"
#include "CVORN_Siesmic_Load.h"
#include "MKT_Vector2d.h"
#include "MKT_Vector3d.h"

class CKT_ForceFile;
class CStdioFile;

class CVORN_Ctl_UShear : public CVORN_Ctl {
    DECLARE_DYNCREATE(CVORN_Ctl_UShear)
public:
    // The P-M curve point counts the capacity calculation works with.
    static constexpr long np_pm_curve_min = 30;
    static constexpr long np_pm_curve_max = 1000;
    static constexpr long np_pm_curve_default = 120;

    CVORN_Ctl_UShear();
    // Never closes mp_File: the run that opened it closes it.
    ~CVORN_Ctl_UShear() override = default;

    // The factors, the algorithm, the floor range, the P-M points, the largest
    // angle, the direction, the flag, the three gravity loads, the story
    // forces and the two seismic loads; no version word. A file that ends
    // early or holds a bad count throws a CString and changes nothing.
    void Serialize(CArchive& ar) override;
    // 0 reads the profile keys, any other value writes them.
    void profile_io(long io) override;
    // Takes the settings of another story-shear record; the direction, the
    // story forces and the working fields stay.
    void copy(CVORN_Ctl* from) override;

    const CUShear_Algorithm& get_algorithm() const;
    long get_direction() const { return ml_Direction; }
    // "+X", "+Y", "-X", "-Y"; empty before a direction is set.
    CString get_direction_name() const;
    // "Fx" for the X pushes, "Fy" for the Y pushes, else empty.
    CString get_direction_FxFy() const;
    MKT_Vector3d get_direction_vector() const { return mo_Direction; }
    void get_floor_range(long& start, long& end) const;
    void get_keywords(std::vector<CString>& keywords) const;
    // The gravity load indices (-1 for a load whose factor is not above 0)
    // and the seismic load index of the current axis; answers the number of
    // gravity loads in use plus 1.
    long get_loads_nth(long& dead, long& live, long& live2, long& seismic) const;
    // The dead and live load indices, each -1 when its factor is not above 0.
    void get_loads_nth_DeadLive(long& dead, long& live) const;
    // Whether the dead and live loads were chosen: a new model has both on
    // basic load 0, which would count one load as both.
    bool DeadLive_is_set() const;
    // The dead and live basic loads of a gravity shear: the chosen ones when
    // they are set (1; a load whose factor is not above 0 left out), else
    // those the force file's load types name, typed_dead and typed_live (2,
    // when it names both), else none (0: not set).
    int get_loads_DeadLive(const std::vector<long>& typed_dead, const std::vector<long>& typed_live,
                           std::vector<long>& dead, std::vector<long>& live) const;
    // The seismic load of the current axis: the first for the X pushes, the
    // second for the Y pushes.
    CVORN_Siesmic_Load& get_seismic_load();
    void init_data(long dead, long live);
    // -1 for the pushes toward -X and -Y, else 1.
    long inq_dir_sign() const;
    bool is_positive() const;
    // 0 +X, 1 +Y, 2 -X, 3 -Y: 1. Any other value: message "NG: args ...", 0,
    // nothing changes.
    int set_direction(long d);
    // Checks the gravity combination: 1 valid; else appends the reason to
    // msg and answers 0.
    int verify_data(CString& msg) const;
    // Checks the seismic load of an axis (0 X, 1 Y): not a load of the
    // gravity combination. 1 valid; else appends the reason to msg and
    // answers 0. The run checks the axis it pushes along; an axis not run
    // may stay unset.
    int verify_seismic(long axis, CString& msg) const;
    // Whether the seismic load of an axis (0 X, 1 Y) is a choice that holds:
    // a basic load of the file other than the dead and live loads of the
    // combination and than the other axis's load.
    bool seismic_is_set(long axis, long basic_loads) const;
    // A setting not chosen (a new model's: every load on basic load 0) takes
    // the loads the first force file proposes (CKT_ForceFile::propose_loads);
    // a choice that holds stays. Answers the number of loads proposed.
    long propose_loads(const CKT_ForceFile& file);

    double md_Beam_Fai;        // strength reduction factor of the beam plastic moments
    double md_Beam_Fy_Factor;  // amplification of fy for the beam plastic moments
    double md_Beam_T_Factor;   // slab bars' effect on a beam end's negative plastic moment
    CDlgItem_ComboN_String mo_Column_MP_Method;  // base-floor column moments: 0 P-M curve, 1 design forces
    double md_Column_MP_Factor;                  // amplification of the base-floor column moments
    CVORN_BasicLoad mo_Dead;
    CVORN_BasicLoad mo_Live;
    CVORN_BasicLoad mo_Live2;
    long ml_Algorithm;  // index into mo_Algorithms
    std::vector<CUShear_Algorithm> mo_Algorithms;
    std::vector<CString> mo_Keywords;
    long ml_Floor_Start;  // highest floor: its columns get both end moments computed
    long ml_Floor_End;    // lowest floor: its columns hinge at their lower end
    CVORN_Auto_Seismic_User_Loads mo_Seismic_User_Loads;
    CVORN_Siesmic_Load mo_Seismic_Loads[2];  // X pushes, Y pushes
    long ml_NP_PM_Curve;
    double md_Degree_Max;  // largest frame angle (degrees) to the push direction that counts
    long ml_Direction;     // -1 until a run sets it
    MKT_Vector3d mo_Direction;
    std::vector<CString> mo_Detail_Columns;
    int mb_Allowed_Member_With_Empty_RebarData;
    CStdioFile* mp_File;  // the run's report file, not owned
    // The P-M curves of a run, one per column and angle (the angle in
    // 1e-9 rad), and how many were built; the run empties them.
    using PM_Curve_Key = std::pair<const void*, long long>;
    std::map<PM_Curve_Key, std::vector<MKT_Vector2d>> mo_PM_Curves;
    long ml_PM_Curves_Built = 0;

private:
    const CVORN_Siesmic_Load& axis_seismic_load() const;
};
