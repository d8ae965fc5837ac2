#pragma once
// The column check of one RC column: the column's combined forces (all, or
// one force file, load combination and station) against the design surface
// of its drawn bars (column_check::check_column), with a report
// "tmp-<story>-<column>.txt" in the model folder, opened in the text editor.
// The left button picks the column (shown highlighted; the middle button
// lets it go); the dialog shows its name, section, height, stations,
// materials, drawn main bars and the hoops of its three zones. Reached by
// class name (and the Column_RC menu).
//
// With arguments it runs at once, headless:
//   CCmd3_ColumnCheck_Column_RC_1 column=2F C1;
//   CCmd3_ColumnCheck_Column_RC_1 column=2F C1; forcefile=1; load=3; station=all;
// column the story and column names (a blank or ":" between them);
// forcefile, load and station 1-based numbers or "all" (the default), as the
// dialog's lists; plot=1 (or 0) switches the plot and plot_scale=mx,my,p
// sets its scales. The report's path and the NG count are printed.
//
// The plot: the design capacity surface of the drawn bars (for a rectangle
// every moment plane of its table, for a circle its one curve), drawn with
// moments about the two axes and the axial force (compression up) times
// the three scales, and a list "loads" of one line per load from the load
// point to its capacity point, both in an erasable list of the model named
// "PM-<story>-<column>"; the curves of the planes at 0 and 90 degrees go to
// the end of the report. The switch and the scales are kept in the profile
// (section "CCmd3_Column_RC_Tables_Tool").
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "CVORN_Force.h"
#include "CVORN_ForceID.h"
#include "MKT_Vector3d.h"
#include "record_highlight.h"

class CKT_Model;
class CKT_Column_RC;
class CKT_DrawColumns;
class CRecord;
class CVORN_Capacity_Table;

class CCmd3_ColumnCheck_Column_RC_1 : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_ColumnCheck_Column_RC_1)

public:
    CCmd3_ColumnCheck_Column_RC_1();
    ~CCmd3_ColumnCheck_Column_RC_1() override;
    void profile_io(long write) override;

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;
    // Picks an RC column (a beep when none is under the cursor).
    long LBD(unsigned, double*) override;
    // Takes the highlight back.
    long MBD(unsigned, double*) override;
    // Code 1: the column handed over (a find command's answer) is chosen.
    long aux_notify(unsigned short code, long value) override;

    // Chooses the column and fills the texts and lists shown.
    void choose(CKT_Column_RC* column);
    // Chooses the column as a pick does: the highlight moves to it, the
    // dialog shows it.
    void pick(CKT_Column_RC* column);
    // Takes the highlight back: 1 when a column was highlighted.
    int take_back_highlight();
    // The check of the chosen column: 1 when the report was written.
    int check();
    // The plot of the check: the capacity surface and the load lines added
    // to the model; the curves' text appended to curves.
    void plot(CVORN_Capacity_Table& table, CKT_DrawColumns& drawing, const std::vector<CVORN_ForceID>& ids,
              const std::vector<CVORN_Force>& forces, const std::vector<MKT_Vector3d>& capacities, CString& curves);

    CKT_Column_RC* mp_Column = nullptr;
    // The column's data as shown.
    CString mo_Name, mo_Section, mo_Bars;
    // The drawn hoops of the joint ("B.C."), confined and middle zones.
    CString mo_Hoops[3];
    double md_Height = 999.0;
    long ml_Stations = 0;
    double md_fc = 0.0, md_fy = 0.0, md_fys = 0.0;
    int mb_Forces_Ready = 0;
    // The force choice: the switch and 1-based indexes into the lists
    // (0 "ALL").
    int mb_Choose_Forces = 0;
    long ml_File = 0, ml_Load = 0, ml_Station = 0;
    std::vector<CString> mo_File_List, mo_Load_List, mo_Station_List;
    // The plot switch and its scales of Mx, My and P.
    int mb_Draw_PM_Surface = 0;
    double md_Plot_Scale[3] = {1.e-4, 1.e-4, 20.0e-4};
    CRecord* mp_Plot = nullptr;  // the last plot's list, in the model
    CString mo_Path, mo_File;
    CString mo_Written;
    long ml_NG = 0;

    record_highlight mo_Highlight;  // the chosen column
    long ml_Id_Name = -1, ml_Id_Choose = -1, ml_Id_Lists[3] = {-1, -1, -1};

private:
    CKT_Model* mp_Building = nullptr;
};
