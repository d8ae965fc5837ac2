#pragma once
// Column edit ("RC.Column.Edit", the RC column's 更改模型(名稱、斷面、旋轉)):
// renames one RC column, gives it another frame section and turns it. The
// column comes as the argument object, as the selection when the command is
// started without one, or by a pick in a view, which replaces the column
// being edited (a pick on nothing keeps it). It stays highlighted while it
// is edited, with the look the rows of "屬性" give. Nothing changes before
// "修改"; the column keeps its colour, line width and pattern through the
// change, and the beams framing into either end are brought up to date
// (their net lengths follow the new section).
//
// Refused, with a message and the model untouched: a start without a
// column; a name that is empty, holds a blank or a separator, has no code
// page 950 form or is another column's of the story (a story finds its
// columns by name); a rotation outside 0 to 359.999 degrees; no section.
#include "CCmd3.h"
#include "CString.h"
#include "CVORN_HighlightCtl.h"
#include "record_highlight.h"

class CKT_Column_RC;
class CKT_Frame_Section;
class CKT_Model;
class CObject;

class CCmd3_Column_Cmd_Edit : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Column_Cmd_Edit)

public:
    CCmd3_Column_Cmd_Edit();
    ~CCmd3_Column_Cmd_Edit() override;

    long try_KTUI_Messenger() override;
    long DoCmd_by_args(char* args) override;
    long DoCmd() override;
    long DLG() override;
    long LBD(unsigned flags, double* point) override;
    long MSM(unsigned flags, double* point) override;
    long CBS() override;
    long UNDO() override;
    long ABORT() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    void profile_io(long io) override;

    // The edited name, section and rotation given to the column: true when
    // applied, false when refused (said) or when no column is held.
    bool apply();
    // Makes column the one edited: highlighted, its names and rows taken.
    void take(CKT_Column_RC* column);

    CKT_Column_RC* get_column() const { return mp_Column; }
    CString mo_Name;
    CKT_Frame_Section* mp_Section = nullptr;
    double md_Rotate = 0.0;
    CVORN_Highlight_Attribute mo_Look;

private:
    void load_rows();

    CKT_Model* mp_Building = nullptr;
    CKT_Column_RC* mp_Column = nullptr;
    CString mo_Building_Name, mo_Floor_Name;
    record_highlight mo_Lit;
    long ml_Id_Apply = -1;
};
