#pragma once
// Beam drawings moved and copied by hand over the sheets of the building's
// beam drawing controller. A press on empty plane draws a window: the
// drawings it overlaps (of those there were when the command started, at
// the place they had then) are shown highlighted. A press on a highlighted
// drawing drags them; the release moves them ("CKT_DrawBeams.nesting") or
// puts copies of them there (CCmd3_DrawBeams_Duplicate). A drag shorter than
// 移動誤差 beeps and changes nothing. The middle button and 放棄 take the
// last step back; 新增 hands every drawing moved or copied to the sheet it
// now lies on (the first sheet, in the controller's order, that it
// overlaps), keeping its place on the plane, and makes the steps final.
// Giving the command up (abort) takes every step back; leaving it keeps
// them, each drawing on the sheet it came from.
#include <vector>

#include "CCmd3.h"
#include "MKT_Vector3d.h"
#include "beam_drawing_arrange.h"

class CKT_DrawBeams;
class CKT_DrawCtl_Beam;
class CKT_Model;

// What both commands share: the tables, the window and the drag.
class CCmd3_DrawBeams_Arrange : public CCmd3 {
public:
    CCmd3_DrawBeams_Arrange();

    long DoCmd() override;
    long DLG() override;
    long MSM(unsigned flags, double* point) override;
    long MBD(unsigned flags, double* point) override;
    long ABORT() override;
    long OnGridNotify(unsigned long long, long long) override { return 0; }
    // While a drag goes on: each dragged drawing's rectangle where the drag
    // would put it, in the window colour.
    void draw() override;

    double md_Tol_Translate = 4.0;
    int mb_Selection = 0;
    int mb_Drag = 0;
    beam_plane_tables mo_Tables;

protected:
    // The window from the press: the drawings it caught (none: redraw).
    std::vector<CKT_DrawBeams*> window_select(const double* point);
    // The drawing of the table under the cursor at point (a span counts
    // for its drawing when spans too is set), or null. Only the drawings
    // whose rectangle lies near the point are asked.
    CKT_DrawBeams* pick_drawing(const double* point, bool spans);
    static void highlight(const std::vector<CKT_DrawBeams*>& drawings, bool on);
    // Puts a drawing's starting point and table rectangle d further.
    void move_drawing(CKT_DrawBeams* drawing, const MKT_Vector3d& d);
    // The duplicate check box (Duplicate only).
    virtual void dlg_rows() {}
    // The drawings a drag carries.
    virtual const std::vector<CKT_DrawBeams*>& dragged() const = 0;

    CKT_Model* mp_Building = nullptr;
    CKT_DrawCtl_Beam* mp_Control = nullptr;
    double md_Color[3] = {1, 1, 0};
    MKT_Vector3d mo_Drag_Start, mo_Drag_Point;
};

class CCmd3_DrawBeams_Duplicate : public CCmd3_DrawBeams_Arrange {
    DECLARE_DYNCREATE(CCmd3_DrawBeams_Duplicate)

public:
    CCmd3_DrawBeams_Duplicate();
    ~CCmd3_DrawBeams_Duplicate() override;
    void profile_io(long io) override;

    long DoCmd_by_args(char*) override { return KTUI_CMD_NOTHING; }
    long LBD(unsigned flags, double* point) override;
    long LBU(unsigned flags, double* point) override;
    long UNDO() override;
    long CBS() override;
    long DBM_Counter() override;

    int mb_Be_Continuous_Beam = 1;
    std::vector<CKT_DrawBeams*> mo_Selection;
    // The copies of each release, oldest first.
    std::vector<std::vector<CKT_DrawBeams*>> mo_Batches;

protected:
    void dlg_rows() override;
    const std::vector<CKT_DrawBeams*>& dragged() const override { return mo_Selection; }
};

class CCmd3_DrawBeams_Nesting : public CCmd3_DrawBeams_Arrange {
    DECLARE_DYNCREATE(CCmd3_DrawBeams_Nesting)

public:
    CCmd3_DrawBeams_Nesting();
    ~CCmd3_DrawBeams_Nesting() override;
    void profile_io(long io) override;

    long DoCmd_by_args(char*) override { return DoCmd(); }
    long LBD(unsigned flags, double* point) override;
    long LBU(unsigned flags, double* point) override;
    long UNDO() override;
    long CBS() override;
    long DBM_Counter() override;

    struct move_set {
        std::vector<MKT_Vector3d> moves;
        std::vector<CKT_DrawBeams*> drawings;
    };
    // Oldest first; the selection is the drawings of the last.
    std::vector<move_set> mo_Sets;

protected:
    const std::vector<CKT_DrawBeams*>& dragged() const override;
};
