#pragma once
// The building's time-history data set: what a time-history data file
// (".this", vorn::time_history::read_data / save_data) names, the
// steps of its ground-motion file, the display range of the animation and
// the flags that tell how far the data has come (files read, joints read,
// members checked).
//
// Steps. The ground-motion file (FILES.TIMEHISTORY: GALE, in the model
// folder) holds one step a line: "time acceleration", two numbers separated
// by blanks, tabs or a comma; blank lines and lines starting with "#" or
// "//" are skipped; times must increase. The steps are numbered 1 .. NP. A
// member state (the yield and failure steps of an RC beam, 16-bit unsigned)
// equal to inq_elastic_id() = NP means "never": so NP may not exceed 65 535,
// and a longer file is refused.
//
// Display range: NP.Start .. NP.End every NP.INC steps; NP.INC is at least
// 1 (an increment of 0 is taken as 1).
//
// The data set is copied whole (operator=): the file reader fills a fresh
// set and copies it over the building's only when the whole file was read.
#include <cstdint>
#include <string>
#include <vector>

#include "CKT_Structure.h"
#include "CString.h"
#include "MKT_Vector3d.h"

// The ground grid drawn under the building: a story's level, cells of DX by
// DY over the building's plan widened by 300 on every side.
class CVORN_TimeHistory_Ground : public CKT_Structure {
public:
    CVORN_TimeHistory_Ground() = default;
    // The grid's values; the record part (attribute values) as CKT_Structure
    // copies it.
    CVORN_TimeHistory_Ground& operator=(const CVORN_TimeHistory_Ground& other);

    // The grid's lines in the colour, pattern and width of the record.
    void disp_ele() override;
    // The grid's lines, two points each: from (xmin + i DX, ymin) to
    // (xmin + i DX, ymax) for i = 0 .. NX, then from (xmin, ymin + j DY) to
    // (xmax, ymin + j DY) for j = 0 .. NY, at the level z. Empty when NX or
    // NY is not positive.
    void grid_lines(std::vector<MKT_Vector3d>& out) const;

    CString mo_Story;          // Ground: Story
    double md_DX = 200.0;      // Ground: DX
    double md_DY = 150.0;      // Ground: DY
    double md_Higher = 20.0;   // Ground: Higher
    int32_t ml_NX = 0;
    int32_t ml_NY = 0;
    double md_xmin = 0.0;
    double md_ymin = 0.0;
    double md_xmax = 0.0;
    double md_ymax = 0.0;
    double md_z[2] = {0.0, 0.0};  // the ground level, for both corners
};

class CVORN_TimeHistory {
public:
    // One step of the ground-motion file.
    struct Step {
        double time = 0.0;          // s
        double acceleration = 0.0;  // as the file gives it
    };

    // The most steps a data set holds: member states are 16-bit unsigned and
    // the elastic id (the step count) must fit.
    static constexpr long kMaxSteps = 65535;

    CVORN_TimeHistory() = default;
    CVORN_TimeHistory& operator=(const CVORN_TimeHistory& other);

    // Everything back to a fresh data set (no steps, flags clear, the ground
    // grid's defaults).
    void empty();

    // Reads the ground-motion file at path into the steps, NP.Start 1,
    // NP.End NP, NP.INC 1, the step size the first interval. Throws a CString
    // naming the file (and line) when it cannot be read, holds no step, a
    // line is no "time acceleration" pair, the times do not increase or there
    // are more than kMaxSteps steps; the data set is then unchanged.
    void read_data_gale(const CString& path);
    // The same from the text of such a file; name is used in the messages.
    static std::vector<Step> parse_gale(const std::string& text, const CString& name);

    // NP, the number of steps.
    long inq_np() const { return static_cast<long>(mo_Steps.size()); }
    // The state value of "never yielded / never failed": NP.
    long inq_elastic_id() const { return inq_np(); }
    // NP.INC, at least 1.
    long inq_increment() const { return ml_NP_INC > 0 ? ml_NP_INC : 1; }
    // The number of steps shown: those of NP.Start .. NP.End every NP.INC;
    // 0 when the range is empty.
    long inq_display_np() const;
    // The display index of step value t: (t - NP.Start) / NP.INC in whole
    // numbers.
    long inq_display_index(long t) const { return (t - ml_NP_Start) / inq_increment(); }
    // The current step (its value and display index) for the step drawing.
    void set_current_step(long t);
    long inq_current_step() const { return ml_Current_Step; }
    long inq_current_value() const { return ml_Current_Value; }
    int is_loaded() const { return mb_Files_Read; }

    // ---- titles (TITLE) ----
    CString mo_Building;            // Building
    CString mo_Building_Owner;      // Building_Owner
    CString mo_Architect_Designer;  // Architect_Designer
    CString mo_Structure_Designer;  // Structure_Designer

    // ---- flags ----
    int32_t mb_Files_Read = 0;       // the file lists are read
    int32_t mb_Joints_Read = 0;      // the joint preparation ran
    int32_t mb_Members_Checked = 0;  // member states are present

    // ---- files (FILES.TIMEHISTORY, .FORCE, .JOINT) ----
    CString mo_File_Name;                // the data file, without folder
    CString mo_Name;                     // NAME: the run's name
    CString mo_Gale;                     // GALE: the ground-motion file
    CString mo_Force_DL;                 // FORCE: DL, the dead load's force file
    std::vector<CString> mo_Force_Files; // FORCE: STEP.<story>, one per story
    std::vector<CString> mo_Joint_Files; // JOINT: STEP.<story>, one per story

    // ---- member check (LOAD) ----
    double md_Direction[3] = {0.0, 0.0, 0.0};  // DIRECTION
    CString mo_Dead_Load;                      // DEAD: the dead load's name
    CString mo_Live_Load;                      // LIVE: the live load's name
    double md_Yield_Factor = 0.0;              // YIELD.FACTOR (Y)
    double md_Failure_Factor = 0.0;            // FAILURE.FACTOR (F)

    // ---- ground and isolators ----
    CVORN_TimeHistory_Ground mo_Ground;
    CString mo_Isolator_Story;  // ISOLATOR: Story; empty: no isolators

    // ---- steps and animation ----
    std::vector<Step> mo_Steps;
    double md_Step_Size = 0.0;  // StepSize sec
    long ml_NP_Start = 1;
    long ml_NP_End = 0;
    long ml_NP_INC = 1;
    double md_Scale = 1.0;      // SCALE of the displacements shown
    long ml_Timer_Elapse = 150; // ms between animation steps
    long ml_Current_Step = 0;   // display index of the current step
    long ml_Current_Value = 0;  // the current step's value (a step number)
    // The views show the step drawing (CKT_Building::disp_record)
    // in place of the model: set by the animation while it shows a step,
    // cleared when it stops. Not stored.
    int32_t mb_Step_Shown = 0;
};
