#pragma once
// Settings and working set of the column check: each RC column's strength
// against the member forces of the load combinations. Besides the number of
// P-M curve points it holds the per-column outputs a command asks for (a
// report text and plot records per listed column). The report text is the
// caller's, handed to the run; the columns a run finds passing or failing
// are the run's result (column_check::Result).
//
// The command that runs the check owns one and hands it to the run; the
// settings are kept in the profile (section "CVORN_Ctl_ColumnCheck"), not in
// the model file.
#include <cstdint>
#include <vector>

#include "CString.h"
#include "CVORN_Ctl.h"

class CRecord;
template <class T>
class CRecords;

class CVORN_Ctl_ColumnCheck : public CVORN_Ctl {
    DECLARE_DYNCREATE(CVORN_Ctl_ColumnCheck)
public:
    CVORN_Ctl_ColumnCheck() = default;
    // Frees the lists and texts; never the plot containers (their taker owns
    // them).
    ~CVORN_Ctl_ColumnCheck() override = default;
    CVORN_Ctl_ColumnCheck(const CVORN_Ctl_ColumnCheck&) = delete;
    CVORN_Ctl_ColumnCheck& operator=(const CVORN_Ctl_ColumnCheck&) = delete;

    // 0 reads the profile keys, any other value writes them.
    void profile_io(long save) override;
    // Takes the outputs of another column-check record (the plot containers
    // are then shared); the P-M points stay.
    void copy(CVORN_Ctl* from) override;

    // The report text kept for a listed column, or null when texts are off or
    // the column is not listed.
    CString* inq_output_text(CRecord* column);
    // A new empty plot container for a listed column, kept in the plot list;
    // null when plots are off or the column is not listed. Every call makes
    // another one; whoever takes the list over owns them.
    CRecords<CRecord*>* inq_output_plot(CRecord* column);

    int32_t ml_NP_PM_Curve = 120;
    struct Output {
        std::vector<CRecord*> mo_Columns;  // the caller's choice, in order
        int32_t mb_Text = 1;
        std::vector<CString> mo_Texts;     // one per listed column, same order
        int32_t mb_Plot = 1;
        std::vector<CRecords<CRecord*>*> mo_Plots;  // in the order asked for
        double md_Plot_Scale_Mx = 0.0001;
        double md_Plot_Scale_My = 0.0001;
        double md_Plot_Scale_P = 0.002;
    } output;

private:
    // Position of the column in output.mo_Columns, or -1.
    long column_position(const CRecord* column) const;
};
