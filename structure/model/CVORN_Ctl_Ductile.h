#pragma once
// Settings of the strong-column/weak-beam ductility check of RC columns: the
// factors on the beam moments, the column strength reduction factor, the
// tolerance that sorts beams into the X and Y directions, the seismic base
// floor, the methods for the column-end major and minor moments and the
// column commands' output options; and the working lists of one run (the
// seismic combinations of each direction, the joints, the report text).
//
// The building owns one and stores it in the model file; the major-moment
// method and the Mnc switch live in the profile only (section
// "CVORN_Ctl_Ductile").
#include <cstdint>
#include <vector>

#include "CDlgItem_ComboN_String.h"
#include "CDuctile_CEndMinorMoment.h"
#include "CString.h"
#include "CVORN_Ctl.h"

class CRecord;
template <class T>
class CRecords;

class CVORN_Ctl_Ductile : public CVORN_Ctl {
    DECLARE_SERIAL(CVORN_Ctl_Ductile)
public:
    CVORN_Ctl_Ductile();
    // Frees the lists and texts; never the plot records nor the output text.
    ~CVORN_Ctl_Ductile() override = default;
    CVORN_Ctl_Ductile(const CVORN_Ctl_Ductile&) = delete;
    CVORN_Ctl_Ductile& operator=(const CVORN_Ctl_Ductile&) = delete;

    // The factors, the P-M points, the output switches and scales, the base
    // floor with its name and the minor-moment method, in that order; no
    // version word. A file that ends early throws a CString and changes nothing.
    void Serialize(CArchive& ar) override;
    // 0 reads the profile keys, any other value writes them.
    void profile_io(long mode) override;
    // Takes every setting and list of another ductility record; the joint
    // lists and the output text stay.
    void copy(CVORN_Ctl* other) override;

    // The seismic combinations of direction 0 (X) or 1 (Y); any other value
    // gives those of X.
    std::vector<long>& get_Seismic_Combos(long dir);
    void add_1_joint(int flag, void* joint);
    // The text slot of a listed column, or null when texts are off or the
    // column is not listed.
    CString* inq_output_column_text(void* column);
    // A new empty plot record for a listed column, kept in the plot list;
    // null when plots are off or the column is not listed. The caller owns it.
    CRecords<CRecord*>* inq_output_column_plot(void* column);

    struct Beam_Settings {
        double fai_Mu = 1.0;              // reduction factor on the beam moments (Mnb method)
        double factor_fy = 1.25;          // beam bar strength as a multiple of fy (probable moments)
        double md_T_Shape_Effect = 1.0;   // slab-bar factor on a beam end's negative probable moment
    } beam;
    double md_Direction_Tolerance = 45.0;  // degrees within which a beam counts for a direction
    struct Column_Settings {
        double md_fai_inv = 0.65;     // column strength reduction factor: adjusted forces are divided by it
        int32_t ml_NP_PM_Curve = 120;
        struct Output {
            std::vector<void*> mo_Columns;  // the columns the commands want output for
            int32_t mb_Text = 1;
            std::vector<CString> mo_Texts;  // one per listed column
            int32_t mb_Plot = 1;
            std::vector<CRecords<CRecord*>*> mo_Plots;  // not owned
            double md_Plot_Scale_Mx = 0.0001;
            double md_Plot_Scale_My = 0.0001;
            double md_Plot_Scale_P = 0.002;
        } output;
    } column;
    int32_t ml_Base_Floor = 0;  // joints of floors with a greater index get delta = 1.0
    CString mo_Base_Floor_Name = "?";
    std::vector<long> mo_Seismic_Combos[2];  // per direction, refilled by every run
    // 0: the column seismic moment times delta = 1.2 Mp / Me of the beams;
    // 1: 1.2 x the beam end moments of each seismic combination (Mnb).
    CDlgItem_ComboN_String mo_CEndMajorMoment;
    struct Scale_Beam_Mnp_Settings {
        int32_t mb_Mnc_Max = 1;  // Mnb method: take a column end's extreme Mnc for all its combinations
    } by_Scale_Beam_Mnp;
    CDuctile_CEndMinorMoment mo_CEndMinorMoment;
    std::vector<void*> mo_Joints[2];
    CString* mp_Output = nullptr;  // the caller's report text, not owned

private:
    long column_position(const void* column) const;
};
