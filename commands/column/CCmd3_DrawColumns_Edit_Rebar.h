#pragma once
// The drawn-column rebar editor (the column drawing's menu "更改配筋-1",
// "CKT_DrawColumns.edit.rebar"; also by class name). The user steps to a
// drawn column through the sheet, table, floor-group and column-line lists,
// or picks one (or an RC column member, which stands for its drawing) in
// the view; a pick also picks the bar bundle nearest the view ray through
// the point. The rows change the section, the corner bars, the bundles per
// face, the other bars, the tie of a bundle and the three hoops; the ties
// are recomputed for one drawing, one sheet or all sheets (report
// "tmp-Col-重算繫筋.txt" in the model folder). The group "5. 檔案編輯"
// writes the drawings of a range as a column rebar text file in one of the
// three formats and reads such a file, a text model file or a Vandex
// workbook back (drawn_column_rebar_files.cpp).
//
// Every change is one undo step (a recompute or an import of n drawings is
// one step of n); the middle button and F2 undo one step, "計算" (and F9)
// keeps the changes and empties the steps, Escape (ABORT) undoes them all.
// A change that is refused leaves no step.
#include <vector>

#include "CBundlePos.h"
#include "CCmd3.h"
#include "CString.h"
#include "drawn_column_places.h"

class CKT_Model;
class CKT_DrawColumns;
class CKT_DrawCtl_Column;

class CCmd3_DrawColumns_Edit_Rebar : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_DrawColumns_Edit_Rebar)

public:
    CCmd3_DrawColumns_Edit_Rebar();
    ~CCmd3_DrawColumns_Edit_Rebar() override;

    void profile_io(long io) override;
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long LBD(unsigned flags, double* point) override;
    long MBD(unsigned flags, double* point) override;
    long KeyDown(unsigned key, unsigned repeat, unsigned flags) override;
    void draw() override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;
    long UNDO() override;
    long ABORT() override;
    long DBM_Counter() override;

    // Makes the record's drawing current (an RC column stands for its
    // drawing) and picks the bundle nearest the view ray, as a pick does:
    // 1, or 0 with a warning beep.
    int select_record(CRecord* record);

    CKT_DrawColumns* current() const { return mp_Current; }
    const CBundlePos& selected_bundle() const { return mo_Bundle; }

    // ---- tie recompute: 0 one drawing, 1 the current sheet, 2 all ----
    // Answers the number of drawings recomputed (0 when refused).
    long recompute_ties(int range);
    // ---- file exchange (drawn_column_rebar_files.cpp) ----
    // "5.1Write": 1 when the file was written.
    int export_file();
    // "5.2Read" of path: the number of drawings changed, -1 when refused.
    long import_file(const CString& path);

    // Settings (profile "CCmd3_DrawColumns_Edit_Rebar").
    long ml_Which_ViewMethod = 0;
    long ml_Export_Range_ID = 0;
    int mb_Export_Comment = 1;
    long ml_Export_Format_ID = 0;
    long ml_Import_Option_ID = 0;
    double md_Tol_RebarArea = 0.001;
    double md_Tol_Point = 1.0;
    long ml_MatchingMethod = 0;
    long ml_CurrentType = 0;
    int mb_Item_Dimension = 0;
    int mb_Item_Confined_Length = 0;
    int mb_Item_Main = 1;
    int mb_Item_Link = 1;
    int mb_Item_TieNum = 1;
    int mb_Make_BC_Equal_Confined = 1;
    int mb_Make_Middle_Legal = 1;
    int mb_Make_Middle_Maximum = 1;

private:
    struct Undo_Record {
        CKT_DrawColumns* drawing = nullptr;
        CKT_DrawColumns* backup = nullptr;
        CBundlePos at;
    };

    // The drawing becomes current with the bundle; the lists, the rows and
    // the view follow.
    void make_current(CKT_DrawColumns* drawing, const CBundlePos& at);
    // The bundle of the current drawing nearest the view ray through the
    // cursor: 1 when one was found.
    int nearest_bundle(CBundlePos& out) const;
    // The rows' texts from the current drawing.
    void refresh_values();
    // Refreshes the rows; the dialog is built again when the kind changed.
    void refresh_dialog();
    void adjust_view();

    // A change of the current drawing: a backup is taken, change runs; on
    // success (1) the step is kept and the drawing redrawn, on failure the
    // drawing is given back and no step stays.
    template <class F>
    int change(F&& change_it);
    // One step of records (each with a backup of its drawing taken now).
    void push_step(const std::vector<CKT_DrawColumns*>& drawings);
    void push_step(std::vector<Undo_Record> records);
    // Deletes a backup (its name emptied first: a backup stands for no
    // member).
    static void discard(CKT_DrawColumns* backup);
    static CKT_DrawColumns* backup_of(CKT_DrawColumns* drawing);
    void commit_all();

    // Row handlers.
    int on_value_changed(long id);
    int on_choice_changed(long id);
    int on_buttons_item(long id);
    void refuse(const char* text);

    CKT_Model* mp_Building = nullptr;
    CKT_DrawCtl_Column* mp_Control = nullptr;
    CKT_DrawColumns* mp_Current = nullptr;
    CBundlePos mo_Bundle;
    drawn_columns::Places mo_Places;
    CString mo_Folder;
    long ml_Saved_Tie_Rule = 1;
    long ml_Tie_Rule = 1;
    int mi_Built_Kind = -1;

    std::vector<Undo_Record> mo_Records;
    std::vector<long> mo_Steps;

    // Row texts.
    CString mo_Total, mo_Area, mo_EndSide, mo_Corner, mo_Other, mo_Dimension;
    CString mo_Shear22_Confined, mo_Shear33_Confined, mo_Shear22_Middle, mo_Shear33_Middle;
    // The hoop legs' spacing hx on each face against its limit.
    CString mo_Hx;
    // A circular drawing's confinement ρs against its least.
    CString mo_Rho;
    CString mo_Hoop[3];
    long ml_Range = 0;
    int mi_Tie = 0;

    // Row ids.
    long ml_Id_Sheet = -1, ml_Id_Table = -1, ml_Id_Group = -1, ml_Id_Line = -1, ml_Id_Member = -1;
    long ml_Id_EndSide = -1, ml_Id_Corner = -1, ml_Id_Range = -1, ml_Id_Other = -1, ml_Id_Tie = -1,
         ml_Id_TieRule = -1;
    long ml_Id_Tie1 = -1, ml_Id_TiePage = -1, ml_Id_TieAll = -1, ml_Id_Copy = -1, ml_Id_Del = -1;
    long ml_Id_Hoop[3] = {-1, -1, -1};
    long ml_Id_Dimension = -1, ml_Id_View = -1, ml_Id_Write = -1, ml_Id_Read = -1;
};
