#pragma once
// The user's window on the column capacity tables: edits the computation
// parameters, empties or recomputes every table, resets the parameters to
// their defaults, and draws one table's curves into the model or writes them
// as a text file beside the model.
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_Model;
class CVORN_Capacity_Control;

class CCmd3_Column_RC_Tables_Tool : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Column_RC_Tables_Tool)

public:
    CCmd3_Column_RC_Tables_Tool();
    ~CCmd3_Column_RC_Tables_Tool() override;

    void profile_io(long io) override;
    long DoCmd() override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long MBD(unsigned, double*) override { return 0; }

    // The three choice lists from the manager's parameters.
    void fill_angles();
    void fill_end_ratios();
    void fill_ratios();
    // Rows that follow the chosen table.
    void adjust_table_rows();
    // The defaults of "內定值".
    void set_defaults();
    // Saves the chosen table's text; answers the path, empty when not done.
    CString save_table();
    // Draws the chosen table into a new collection of the building.
    int plot_table();

    int mb_Reduce = 0;
    int mb_Use_Unit_Section = 0;
    double md_b = 70.0, md_h = 40.0;
    double md_bxh[2] = {70.0, 40.0};
    double md_Scale[3] = {1.e-4, 1.e-4, 20.0e-4};
    double md_Scale_bxh[3] = {1.e-4, 1.e-4, 20.0e-4};
    double md_Scale_1x1[3] = {1.0, 1.0, 0.32};
    double md_Direction_Degrees = 0.0;
    std::vector<CString> mo_Names;
    long ml_Table = 0;
    std::vector<CString> mo_Angles, mo_EndRatios, mo_Ratios;
    long ml_Angle = 0, ml_EndRatio = 0, ml_Ratio = 0;

private:
    void read_names();
    // The table's plane index of the chosen angle entry (-1 for "ALL"), and
    // the ratio index (-1 for "ALL").
    long chosen_plane() const;
    long chosen_ratio() const;
    CVORN_Capacity_Control& mo_Control;
    CString mo_Table_Caption;
    CString mo_Caption_b;
    long ml_Button_Empty = -1, ml_Button_Recompute = -1, ml_Button_Defaults = -1;
    long ml_Button_Plot = -1, ml_Button_Save = -1;
    long ml_Row_Table = -1, ml_Row_b = -1, ml_Row_h = -1, ml_Row_EndRatio = -1;
};
