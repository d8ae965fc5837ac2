#pragma once
// Beam input on one story ("floor.beam.input"): a start and an end point, by
// a click on the story's plane (snapped to a joint of the story within 8
// pixels, joint_snap.h), typed
// into the rows ".6定位線起點" and ".7定位線終點", or as an offset from a
// point already given (the rows' request). "新增" (or "存檔") places an RC beam
// of the chosen frame section along the line, or beside it by half the
// section's width when the line is the beam's top or bottom edge in plan; it
// gets the next free name of the prefix, its joints, its spine line, its
// place in the frame lines and the group name. Undo drops the last point,
// then the beams of this run, last first.
//
// Refused, with a message and the model untouched: a start without a story,
// a building without frame sections, a reference line other than 0 to 2,
// coordinates that are not numbers or lie past 1e7 cm, ends closer than 0.1,
// ends repeating an existing beam's (while ".8排除同位梁" is on), a name
// prefix that is empty, holds a separator or has no code page 950 form, a
// serial with no free name left, a section of no size.
#include <vector>

#include "CCmd3.h"
#include "CKT_Joint_Locator.h"
#include "CKT_Point3d.h"
#include "CKT_Polyline.h"
#include "CString.h"
#include "MKT_Vector3d.h"
#include "frame_system.h"
#include "std_unique_ptr.h"

class CKT_Beam_RC;
class CKT_Floor;
class CKT_Frame_Section;
class CKT_Model;

class CCmd3_Beam_Cmd_Input : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Beam_Cmd_Input)

public:
    CCmd3_Beam_Cmd_Input();
    ~CCmd3_Beam_Cmd_Input() override;

    long try_KTUI_Messenger() override;
    long DoCmd_by_args(char* args) override;
    long DoCmd() override;
    long DLG() override;
    long ECHO() override;
    long LBD(unsigned flags, double* point) override;
    long MBD(unsigned flags, double* point) override;
    long MSM(unsigned flags, double* point) override;
    void draw() override;
    long CBS() override;
    long UNDO() override;
    long ABORT() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    void profile_io(long io) override;

    // A point given (clicked or typed): the start, the end, or with two
    // points already the points cleared. Answers the point count.
    size_t add_point(const MKT_Vector3d& point);
    // Places a beam from the two points: the beam, or null (refused, said).
    CKT_Beam_RC* create_beam();
    // The last point, else the last beam of the run: 1; nothing: 0.
    int undo_step();
    // The axis of a beam whose reference line (0 top, 1 centre, 2 bottom)
    // runs from a to b, for a section width w; false for another line.
    static bool axis_by_reference_line(long line, double width, MKT_Vector3d& a, MKT_Vector3d& b);

    // Settings (the profile's section "CCmd3_Beam_Cmd_Input").
    long mb_ExcludeConflict = 1;
    double md_Tol_Dimension = 0.1;
    double md_Tol_PtOnCurve = 1.0;
    CString mo_GroupName = "NB";
    CString mo_Name_Txt = "NB";
    long mo_Name_Nth = 1;
    long ml_RefLineID = 0;

    CKT_Frame_Section* mp_Section = nullptr;
    std::vector<MKT_Vector3d> mo_Points;
    std::vector<CKT_Beam_RC*> mo_Created;
    // What each placed beam brought with it (by the beam's place in
    // mo_Created): the joints and the frame line made for it, which its
    // undo takes away again when nothing else holds them.
    struct Made {
        std::vector<ULONGLONG> joints;
        ULONGLONG frame = 0;
    };
    std::vector<Made> mo_Made;
    CKT_Floor* get_floor() const { return mp_Floor; }

private:
    // The story taken from the argument objects; says why when there is none.
    bool take_floor();
    void refresh();
    void rebuild_preview();
    // The rows' coordinates from the points.
    void points_to_rows();
    // A typed coordinate row: checked, then taken as a point.
    void row_typed(int which);
    // A row's request: the point moved or set by an offset.
    void relative(int which);
    // The clicked point on the story's plane, or the story's joint it snaps to.
    MKT_Vector3d on_story_plane(const double* point) const;
    double elevation() const;
    // The building's joints indexed for the run: made at the first beam,
    // then kept up with the joints added (made anew when one went).
    CKT_Joint_Locator* joints_indexed();

    CKT_Model* mp_Building = nullptr;
    CKT_Floor* mp_Floor = nullptr;
    CString mo_Building_Name, mo_Floor_Name;
    CKT_Point3d mo_Start, mo_End;
    CKT_Polyline mo_Preview;
    std::unique_ptr<CKT_Joint_Locator> mp_Joints;
    // The members outside every frame line, as the run knows them.
    frame_outside_memo mo_Outside;
    std::vector<CString> mo_RefLines;
    double md_Start[2] = {0, 0}, md_End[2] = {0, 0};
    long ml_Created = 0;
    long ml_Id_Start = -1, ml_Id_End = -1, ml_Id_Serial = -1, ml_Id_Count = -1;
    long ml_Id_Undo = -1, ml_Id_Create = -1;
};
