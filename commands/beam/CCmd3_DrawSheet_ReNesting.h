#pragma once
// Re-nesting of beam sheets chosen in the dialog (or handed over: a sheet
// for itself, the beam drawing controller for all its sheets; started with
// none, the selection; anything else answers "NG: select ?").
//
// "RC.DrawSheet_Beam.ReNesting1" slides the drawings of each chosen sheet up
// with two clearances (from the sheet's top edge, between drawings); "還原",
// the middle button or the undo bring back the places the drawings had when
// the command started, button 200 keeps the result.
//
// "RC.DrawSheet_Beam.ReNesting2" draws the spans of the chosen sheets again
// as new drawings on new sheets; with "1.1 刪除原圖" the chosen sheets are
// deleted afterwards and the rest close up in the sheet grid. When no new
// drawing could be made the old sheets stay, whatever 1.1 says.
#include <vector>

#include "CCmd3.h"
#include "MKT_Vector2d.h"

class CKT_Model;
class CKT_DrawBeams;
class CKT_DrawCtl_Beam;
class CKT_DrawSheet_Beam;

class CCmd3_DrawSheet_ReNesting_Base : public CCmd3 {
public:
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long OnGridNotify(unsigned long long code, long long item) override;

    // The sheets of the controller in order with their check marks.
    std::vector<CKT_DrawSheet_Beam*> mo_Sheets;
    std::vector<int> mo_Marks;
    // The marked sheets, in the controller's order.
    std::vector<CKT_DrawSheet_Beam*> marked() const;
    // The command's action on the marked sheets: 1 done, 0 refused.
    virtual int compute() = 0;

protected:
    CCmd3_DrawSheet_ReNesting_Base();
    CKT_DrawCtl_Beam* control() const;
    // Marks the sheets the objects stand for: 0 when one is of no use here.
    int take(const std::vector<CObject*>& objects);
    virtual void started() {}
    // The rows of the sheets, one check box each.
    void sheet_rows();
    void recount();
    long start(const std::vector<CObject*>& objects);

    CKT_Model* mp_Building = nullptr;
    long ml_Id_All = -1, ml_Id_Invert = -1, ml_Id_Compute = -1, ml_Id_Restore = -1;
};

class CCmd3_DrawSheet_ReNesting1 : public CCmd3_DrawSheet_ReNesting_Base {
    DECLARE_DYNCREATE(CCmd3_DrawSheet_ReNesting1)

public:
    CCmd3_DrawSheet_ReNesting1();
    ~CCmd3_DrawSheet_ReNesting1() override;
    void profile_io(long io) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;
    long UNDO() override;
    long ABORT() override;
    long MBD(unsigned flags, double* point) override;
    long DBM_Counter() override { return static_cast<long>(mo_Steps.size()); }

    int compute() override;
    // Every drawing back at its place of the command's start: 1.
    int restore();

    double md_SpanTop_SheetTop = 100.0;
    double md_SpanTop_SpanBtm = 195.0;

protected:
    void started() override;

private:
    struct Start {
        CKT_DrawBeams* drawing;
        unsigned long long serial;
        MKT_Vector2d at;
    };
    std::vector<Start> mo_Start;
    std::vector<std::vector<CKT_DrawSheet_Beam*>> mo_Steps;
};

class CCmd3_DrawSheet_ReNesting2 : public CCmd3_DrawSheet_ReNesting_Base {
    DECLARE_DYNCREATE(CCmd3_DrawSheet_ReNesting2)

public:
    CCmd3_DrawSheet_ReNesting2();
    ~CCmd3_DrawSheet_ReNesting2() override;
    void profile_io(long io) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override { return 1; }
    long UNDO() override { return 0; }
    long DBM_Counter() override { return 0; }

    int compute() override;

    int mb_Delete_Original = 0;
};
