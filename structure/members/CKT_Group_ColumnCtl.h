#pragma once
// The column grouping settings, one for the process: the name prefix and
// number width of column groups and the steps within which RC columns count
// as alike. Kept in the profile section "CKT_Group_ColumnCtl"; the structure
// library loads them at start-up and saves them at close.
//
// Units: lengths cm, rotation degrees, main bar area cm², shear bars cm²/cm.
#include <vector>

#include "CString.h"

class CArchive;
class CKT_Column;
class CKT_Group_Column;
class CVORN_DLGx;

class CKT_Group_ColumnCtl {
public:
    CKT_Group_ColumnCtl() = default;

    // The process's settings, made with the defaults on first use.
    static CKT_Group_ColumnCtl* get();

    // Nothing of the settings goes into a model file.
    void Serialize(CArchive& ar);
    // 0 reads the settings from the profile (defaults where missing); any
    // other mode writes them.
    void profile_io(long mode);
    // One dialog row per setting; answers the number of rows.
    long edit_ui(CVORN_DLGx* dlg);

    // Gathers the RC columns (others are skipped) into new groups of the
    // first column's story: each joins the first group made so far that
    // takes it (CKT_Group_Column::try_add_one), else a new group. Group k
    // (from 0) is named with the prefix and number k + 1, zero-padded to the
    // digits setting, raised while the story already has a column group of
    // that name. The groups go into the story and into out (emptied first).
    // The first argument is not used.
    void make_groups(const char* floor_group, std::vector<CKT_Column*>& columns, std::vector<CKT_Group_Column*>& out);
    // Stacks the columns, in the order given, into chains of pieces at one
    // plan position, each ordered from the bottom up, and appends them to
    // chains (not emptied first). A column joins the open chain when it is
    // an RC column whose i end lies within md_Tol_Chain in plan of the i end
    // of the chain's last piece.
    void try_connect_columns(std::vector<CKT_Column*>& columns, std::vector<std::vector<CKT_Column*>>& chains);

    // The prefix and number zero-padded to at least m_Number_Digit digits.
    CString make_name(long number) const;

    // Key paths of the profile; the fields are named after them.
    struct {
        CString mo_Name = "C";
    } prefix;
    struct {
        struct {
            double m_RotDeg = 0.5;
            double m_BD = 0.5;
        } geometry;
        struct {
            double m_As = 2.5;
            double m_Av_s = 2.5;
        } rebar;
    } step;
    struct {
        int m_Number_Digit = 2;
    } name;
    // Plan distance (cm) within which column pieces stack. Neither the
    // profile nor the dialog sets it, so only pieces whose i ends coincide
    // in plan stack.
    double md_Tol_Chain = 0.0;
};
