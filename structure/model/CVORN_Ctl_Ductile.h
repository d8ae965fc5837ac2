#pragma once
// Settings of the strong-column/weak-beam ductility check of RC columns: the
// factors on the beam moments, the column strength reduction factor, the
// tolerance that sorts beams into the X and Y directions, the seismic base
// floor, the methods for the column-end major and minor moments and the
// column commands' output options; and the working lists of one run (the
// seismic combinations of each direction, the joints). The report text is
// the run's caller's (vorn::ductility::calculate).
//
// The building owns one and stores it in the model file; the major-moment
// method and the Mnc switch live in the profile only (section
// "CVORN_Ctl_Ductile").
#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

#include "CDlgItem_ComboN_String.h"
#include "CDuctile_CEndMinorMoment.h"
#include "CString.h"
#include "CVORN_Ctl.h"
#include "std_unique_ptr.h"

class CArchive;
class CDuctile_Beam;
class CKT_ForceFile;
class CRecord;
class CVORN_Force;
template <class T>
class CRecords;

class CVORN_Ctl_Ductile : public CVORN_Ctl {
    DECLARE_SERIAL(CVORN_Ctl_Ductile)
public:
    CVORN_Ctl_Ductile();
    // Frees the lists and texts; never the plot records.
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
    // lists stay.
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

    // ---- column ductility run ----
    // The load cases of the first force file the check works with: basic-load
    // indices, -1 when not chosen; the secondary seismic loads of each
    // direction by name (a basic load or a combination). Set by the settings
    // command and kept in the model file (serialize_loads).
    struct Load_Choices {
        long ml_Dead = -1;
        long ml_Live = -1;
        long ml_Live2 = -1;
        long ml_EQ[2] = {-1, -1};
        std::vector<CString> mo_EQ2[2];
    } loads;

    // The load choices as the model file keeps them, after the building's
    // other data: the dead, live, second live, X and Y seismic loads by name
    // ("" when not chosen), then the secondary X and Y names (int32 count,
    // strings each). Names, so that a force file read again in another
    // order keeps the choices; a name file does not know is not chosen. A
    // file that ends early or with a bad count throws a CString and changes
    // nothing.
    void serialize_loads(CArchive& ar, CKT_ForceFile* file);

    // The column's angle class: 0 when |θ| < 10, 90 when ||θ| - 90| < 10,
    // otherwise |θ| truncated (only 0 and 90 count as axis-aligned).
    static long angle_class(double theta);
    // The adjusted force of a combination, beam-moment method (method 0) and
    // Mnb method (method 1): out is combo with P, M2 and M3 replaced; b and c
    // the minimum moment strengths about the column's 2 and 3 axes. dead,
    // live and live2 may be null (counted 0).
    void adjust_CEnd_force(long dir, long angleClass, double b, double c, CVORN_Force* dead, CVORN_Force* live,
                           CVORN_Force* live2, CVORN_Force& combo, CVORN_Force& out);
    void adjust_CEnd_force_by_Scale_Beam_Mnp(long dir, long angleClass, double b, double c, CVORN_Force* dead,
                                             CVORN_Force* live, CVORN_Force* live2, CVORN_Force& combo,
                                             CVORN_Force& out);
    // With minor-moment method 1: x dead + y live + z live2; otherwise own.
    double adjust_CEnd_minor_moment(double own, double dead, double live, double live2);
    // The load-case check: "NG: 無dead load\n", "NG: 無live load或重複\n" (both
    // only with minor-moment method 1), "NG: 無EQX或重複\n", "NG: 無EQY或重複\n";
    // empty when the loads are fit.
    CString check_loads() const;
    // Settings never chosen take what the force file proposes
    // (CKT_ForceFile::propose_loads): every load when none was ever chosen (a
    // new model's), else the seismic loads left without one; the base story,
    // when none was chosen ("?"), the lowest story given (the whole
    // building). A choice made stays. Answers how many were proposed.
    long propose(const CKT_ForceFile& file, const CString& lowest_story, int32_t lowest_story_id);
    // The combinations of the force file that carry the direction's principal
    // seismic load (directly or through a nested combination), then those the
    // secondary names add (every combination carrying a named basic load, or
    // the named combination), each once, in the file's order.
    void inq_combos(CKT_ForceFile& file, long dir, std::vector<long>& out) const;
    // The basic-load name of an index, "undefined" for -1 or an unknown one.
    static CString load_name(CKT_ForceFile& file, long index);
    // The seismic load names of a direction joined by ",".
    CString seismic_names(CKT_ForceFile& file, long dir) const;
    // The report's head: "檔案名稱: ...", the building name, the loads.
    void write_header(const CString& model_path, const CString& building_name, CKT_ForceFile& file, bool lead,
                      CString& out) const;
    // The notes, parameters and calculation steps of the chosen method.
    void write_steps(const CString& indent, CKT_ForceFile& file, CString& out) const;
    // A design run with the ductile loads shows the load-case refusal once:
    // begin_run re-arms it; first_refusal answers true the first time only.
    // Set by the whole-building run: a column's report holds its results
    // only, the run writing the head and steps once.
    int32_t mb_Results_Only = 0;
    // The beams' strengths of one whole-building run, each beam worked once
    // for all the column ends it frames into; null outside such a run (a
    // design run asks its columns from several workers).
    std::map<const void*, std::unique_ptr<CDuctile_Beam>>* mp_Beam_Strengths = nullptr;
    void begin_run() { mb_Refusal_Shown.store(false); }
    bool first_refusal() { return !mb_Refusal_Shown.exchange(true); }

private:
    std::atomic<bool> mb_Refusal_Shown{false};
    long column_position(const void* column) const;
};
