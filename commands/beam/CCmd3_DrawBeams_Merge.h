#pragma once
// "CKT_DrawBeams.merge": two beam drawings joined into one. The user drags a
// drawing so that one of its ends comes near the opposite end of another
// drawing; on the release the nearer pair of ends (the right partner on a
// tie) within 移動誤差 is joined: with a left partner the dragged spans follow
// it, with a right partner the dragged drawing is placed so that its right
// end support meets the partner's left one. The joined drawings are hidden
// until 新增 deletes them (the merged drawing stays) or the middle button or
// 放棄 takes the join back. A drawing hidden by an earlier join is no partner.
//
// "CKT_DrawBeams.split": a click on a drawing cuts it at the support next to
// the cursor (not at its first or last support) and moves the right part
// away by the offset, its support width and, keeping the beam extensions,
// two extensions more. The cut drawing is hidden until 新增 deletes it or
// the middle button or 放棄 takes the cut back.
//
// Giving either command up (abort) takes every step back.
#include <vector>

#include "CCmd3.h"
#include "MKT_Vector3d.h"
#include "beam_drawing_arrange.h"

class CKT_DrawBeams;
class CKT_DrawCtl_Beam;
class CKT_Model;

class CCmd3_DrawBeams_Merge : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_DrawBeams_Merge)

public:
    CCmd3_DrawBeams_Merge();
    ~CCmd3_DrawBeams_Merge() override;
    void profile_io(long io) override;

    long DoCmd() override;
    long DoCmd_by_args(char*) override { return DoCmd(); }
    long DLG() override;
    long LBD(unsigned flags, double* point) override;
    long MSM(unsigned flags, double* point) override;
    long LBU(unsigned flags, double* point) override;
    long MBD(unsigned flags, double* point) override;
    long UNDO() override;
    long ABORT() override;
    long CBS() override;
    long DBM_Counter() override { return static_cast<long>(mo_History.size() / 3); }
    long OnGridNotify(unsigned long long, long long) override { return 0; }
    // While a drawing is dragged: its outline where the drag would put it.
    void draw() override;

    // Joins first and second (second's spans after first's), the merged
    // drawing moved by offset, on first's sheet: 1, or 0 with nothing changed.
    int join(CKT_DrawBeams* first, CKT_DrawBeams* second, const MKT_Vector3d& offset);

    double md_Tol_Merge = 200.0;
    CKT_DrawBeams* mp_Dragged = nullptr;
    CNesting_RECT mo_Dragged_Outline;
    MKT_Vector3d mo_Drag_Start, mo_Drag_Point;
    // Triples: first, second, merged; oldest first.
    std::vector<CKT_DrawBeams*> mo_History;

private:
    CKT_Model* mp_Building = nullptr;
    CKT_DrawCtl_Beam* mp_Control = nullptr;
};

class CCmd3_DrawBeams_Split : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_DrawBeams_Split)

public:
    CCmd3_DrawBeams_Split();
    ~CCmd3_DrawBeams_Split() override;
    void profile_io(long io) override;

    long DoCmd() override;
    long DoCmd_by_args(char*) override { return DoCmd(); }
    long DLG() override;
    long LBD(unsigned flags, double* point) override;
    long MSM(unsigned flags, double* point) override;
    long MBD(unsigned flags, double* point) override;
    long UNDO() override;
    long ABORT() override;
    long CBS() override;
    long DBM_Counter() override { return static_cast<long>(mo_History.size() / 3); }
    long OnGridNotify(unsigned long long, long long) override { return 0; }
    // The cut marker at the cursor.
    void draw() override;

    // Cuts drawing at position (span index + fraction): 1, or 0 with
    // nothing changed.
    int cut(CKT_DrawBeams* drawing, double position);

    long ml_Split_Count = 0;
    MKT_Vector3d mo_Offset{100, 0, 0};
    int mb_Keep_Beam_Extension = 1;
    // Triples: cut drawing, left part, right part; oldest first.
    std::vector<CKT_DrawBeams*> mo_History;
    // Where the mouse last moved (the marker), once it has.
    bool mb_Cursor = false;
    MKT_Vector3d mo_Cursor;

private:
    CKT_Model* mp_Building = nullptr;
    CKT_DrawCtl_Beam* mp_Control = nullptr;
};
