#pragma once
// Column input on one story ("floor.column.input", the story's context
// menu): the section centre clicked on the working plane (a joint within 8
// pixels of the cursor in the plane clicked taken, joint_snap.h) or typed in the point row, a
// frame section and a height; "新增" places an RC column from the point up
// by the height, with the first free name of the name text and serial, its
// two joints and its spine line. "Undo,F2" takes the columns of this run
// back, last first, with the joints they brought. "離開" ends the command
// and keeps the settings in the profile.
//
// With no working plane chosen the working-plane coordinates are the global
// ones.
//
// Refused, with a message and the model untouched: a start without a story,
// a building without frame sections, a height of 0 or less, coordinates that
// are not numbers or lie past 1e7 cm, a column whose two joints repeat an
// existing column's of the story (while "排除同位柱" is on, which it is at
// every start), a name text that is empty, holds a separator or has no code
// page 950 form, a serial with no free name left.
#include <vector>

#include "CCmd3.h"
#include "CKT_Point3d.h"
#include "CString.h"
#include "MKT_Vector3d.h"

class CKT_Column_RC;
class CKT_Floor;
class CKT_Frame_Section;
class CKT_Model;

class CCmd3_Column_Cmd_Input : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Column_Cmd_Input)

public:
    CCmd3_Column_Cmd_Input();
    ~CCmd3_Column_Cmd_Input() override;

    void profile_io(long io) override;
    long try_KTUI_Messenger() override;
    // The one argument object must be a story (CKT_Floor).
    long DoCmd_by_args(char* args) override;
    // Started without argument objects: the story selected.
    long DoCmd() override;
    long DLG() override;
    long LBD(unsigned flags, double* point) override;
    long MSM(unsigned flags, double* point) override;
    void draw() override;
    long UNDO() override;
    long ABORT() override;
    long OnGridNotify(unsigned long long code, long long item) override;

    // Places a column at the centre point: the column, or null (refused,
    // said).
    CKT_Column_RC* add_column();

    // The settings (profile section "CCmd3_Column_Cmd_Input").
    double md_Height = 0.0;
    long mb_ExcludeConflict = 1;
    double md_Tol_Dimension = 0.1;
    double md_Tol_PtOnCurve = 1.0;
    CString mo_Name_Txt = "NC";
    long mo_Name_Nth = 1;

    CKT_Frame_Section* mp_Section = nullptr;
    // The section centre in working-plane and global coordinates.
    double mo_Point_WCS[3] = {};
    double mo_Point_GCS[3] = {};
    // The columns of this run, in the order placed.
    const std::vector<CKT_Column_RC*>& created() const { return mo_Created; }

private:
    long start(CKT_Floor* story);
    void refresh();
    // A column whose ends repeat p and q (either way round) on the story.
    bool repeats_a_column(const MKT_Vector3d& p, const MKT_Vector3d& q) const;

    CKT_Model* mp_Building = nullptr;
    CKT_Floor* mp_Story = nullptr;
    CString mo_Building_Name, mo_Story_Name;
    CKT_Point3d mo_Shown;
    std::vector<CKT_Column_RC*> mo_Created;
    // The joints each placed column brought (by its place in mo_Created).
    std::vector<std::vector<unsigned long long>> mo_Joints_Made;
    long ml_Created = 0;
    long ml_Id_Undo = -1, ml_Id_Add = -1, ml_Id_Point = -1;
};
