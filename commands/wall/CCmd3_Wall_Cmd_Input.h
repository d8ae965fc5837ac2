#pragma once
// Wall input on a story: the two ends of the wall's centre line, clicked on
// the working plane (a joint within 8 pixels of the cursor taken,
// joint_snap.h) or typed in the point rows, and "存檔" place one wall
// with a shell section, four corner joints and the first free name of the
// name text and serial. The dialog stays for the next wall; "離開" ends
// the command and keeps the settings in the profile.
//
// Points are taken on the building's active working plane (its rows lead
// the dialog): a click gives its global point and that point on the plane;
// a typed working-plane point gives its global point; moving the plane
// keeps the working-plane points and moves the global ones.
#include <vector>

#include "CCmd3.h"
#include "MKT_Vector3d.h"

class CKT_Floor;
class CKT_Model;
class CKT_WorkingPlaneCtl;

class CCmd3_Wall_Cmd_Input : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Wall_Cmd_Input)

public:
    CCmd3_Wall_Cmd_Input();
    ~CCmd3_Wall_Cmd_Input() override;

    void profile_io(long io) override;
    long try_KTUI_Messenger() override;
    // The one argument object must be a story (CKT_Floor).
    long DoCmd_by_args(char* args) override;
    // Started without argument objects: the story selected.
    long DoCmd() override;
    long DLG() override;
    long LBD(unsigned flags, double* point) override;
    long MSM(unsigned flags, double* point) override;
    long ABORT() override;
    // "存檔": places the wall; 1 when placed, 0 when refused.
    long CBS() override;
    long OnGridNotify(unsigned long long code, long long item) override;

    // The wall name the next wall takes from the name text and the serial
    // on the story: the first "<text><n>" for n = serial, serial + 1, ...
    // that no wall of the story bears. False when the search would pass the
    // serial's limit. next_serial: the serial after placing it.
    static bool next_wall_name(CKT_Floor& story, const CString& text, long serial, CString& name, long& next_serial);
    // Why the name text cannot be taken, or "" when it can.
    static CString refuse_name_text(const CString& text);

    // The settings (profile section "CCmd3_Wall_Cmd_Input").
    double mo_Dimension[2] = {50.0, 50.0};  // thickness, height
    double md_Section_Width = 0.0;
    double md_Section_Depth = 0.0;
    long mb_ExcludeConflict = 1;
    double md_Tol_Dimension = 0.1;
    double md_Tol_PtOnCurve = 1.0;
    CString mo_Name_Txt = "NB";
    long mo_Name_Nth = 1;

    // The centre line's ends in working-plane and global coordinates.
    double mo_Start_WCS[3] = {};
    double mo_End_WCS[3] = {};
    double mo_Start_GCS[3] = {};
    double mo_End_GCS[3] = {};
    const std::vector<MKT_Vector3d>& clicked() const { return mo_Clicked; }

private:
    long start(CKT_Floor* story);
    long refuse(const CString& why);
    void refresh_points();
    void global_from_plane();
    CKT_WorkingPlaneCtl* working_plane() const;
    CString check_input() const;
    bool repeats_a_wall(const MKT_Vector3d& a, const MKT_Vector3d& b) const;

    CKT_Model* mp_Building = nullptr;
    CKT_Floor* mp_Story = nullptr;
    CString mo_Building_Name;
    CString mo_Story_Name;
    std::vector<MKT_Vector3d> mo_Clicked;
    bool mb_Placed = false;
};
