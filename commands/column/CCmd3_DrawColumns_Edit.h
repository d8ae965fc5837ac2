#pragma once
// Copies the main bars, the hoops and the ties of one drawn column (the
// reference, picked with a plain left click or stepped to through the
// lists) to other drawn columns (the targets, picked with Ctrl + left
// click); each COPY is one undo step. The column drawing's menu
// "更改配筋-N" starts it with the drawing; otherwise by class name. The
// middle button and F2 undo (the last target picked, else the last COPY),
// "計算" (and F9) keeps the copies, Escape takes them all back.
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "drawn_column_places.h"

class CKT_Model;
class CKT_DrawColumns;
class CKT_DrawCtl_Column;

class CCmd3_DrawColumns_Edit : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_DrawColumns_Edit)

public:
    CCmd3_DrawColumns_Edit();
    ~CCmd3_DrawColumns_Edit() override;

    void profile_io(long io) override;
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long LBD(unsigned flags, double* point) override;
    long MBD(unsigned flags, double* point) override;
    long KeyDown(unsigned key, unsigned repeat, unsigned flags) override;
    void draw() override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long DBM() override;
    long CBS() override;
    long UNDO() override;
    long ABORT() override;
    long DBM_Counter() override { return static_cast<long>(mo_History.size()); }

    // The drawing becomes the reference (null: none).
    void set_reference(CKT_DrawColumns* drawing);
    // Ctrl + click: a target added, or taken off when it is one.
    void toggle_target(CKT_DrawColumns* drawing);

    CKT_DrawColumns* reference() const { return mp_Reference; }
    long target_count() const { return static_cast<long>(mo_Targets.size()); }

    int mb_Item_Rebar = 0;
    int mb_Item_Hoop = 0;
    int mb_Item_Tie = 0;
    long ml_Which_ViewMethod = 0;

private:
    struct Target {
        CKT_DrawColumns* drawing = nullptr;
        CKT_DrawColumns* backup = nullptr;
    };
    void refill();
    void adjust_view();
    static void discard(CKT_DrawColumns* backup);

    CKT_Model* mp_Building = nullptr;
    CKT_DrawCtl_Column* mp_Control = nullptr;
    CKT_DrawColumns* mp_Reference = nullptr;
    std::vector<Target> mo_Targets;
    std::vector<std::vector<Target>> mo_History;
    drawn_columns::Places mo_Places;

    long ml_Id_Sheet = -1, ml_Id_Table = -1, ml_Id_Group = -1, ml_Id_Line = -1, ml_Id_Member = -1;
    long ml_Id_Copy = -1, ml_Id_Help = -1, ml_Id_View = -1;
};
