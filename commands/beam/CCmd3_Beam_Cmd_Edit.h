#pragma once
// Beam edit ("RC.Beam.Edit", the RC beam's 更改模型(名稱、斷面)): renames one
// RC beam and gives it another frame section; a continuous beam takes the
// section on every member (its name is its members' and stays). The beam comes as
// the argument object, as the selection when the command is started
// without one, or by a pick in a view, which replaces the beam being
// edited. It stays highlighted while it is edited, with the look the rows
// of "屬性" give. Nothing changes before "修改"; the beam keeps its colour,
// line width and pattern through the change.
//
// Started without a beam, the rows stay empty and "修改" does nothing
// until a beam is picked.
//
// Refused, with a message and the model untouched: a name that is empty,
// holds a blank or a separator, has no code page 950 form or is another
// beam's of the story; another name for a continuous beam or for a beam a
// beam drawing draws (drawings find their beams by name); a section of no
// size.
#include "CCmd3.h"
#include "CString.h"
#include "CVORN_HighlightCtl.h"
#include "record_highlight.h"

class CKT_Beam_RC;
class CKT_Frame_Section;
class CKT_Model;
class CObject;

class CCmd3_Beam_Cmd_Edit : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Beam_Cmd_Edit)

public:
    CCmd3_Beam_Cmd_Edit();
    ~CCmd3_Beam_Cmd_Edit() override;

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

    // The edited name and section given to the beam (and to its drawn
    // spans, said): true when applied, false when refused (said) or when no
    // beam is held.
    bool apply();
    // Makes beam the one edited: highlighted, its names and rows taken.
    void take(CKT_Beam_RC* beam);

    CKT_Beam_RC* get_beam() const { return mp_Beam; }
    CString mo_Name;
    CKT_Frame_Section* mp_Section = nullptr;
    CVORN_Highlight_Attribute mo_Look;

private:
    // The drawn spans of the beam (of each member of a continuous beam)
    // take its new section and their drawings are drawn again, each said:
    // a drawing shows the section of the beam it draws.
    void redraw_drawn_sections();
    // The beam of the argument objects (or, without any, of the
    // selection): the beam, or null having said why.
    CKT_Beam_RC* beam_of(const std::vector<CObject*>& objects);
    // The rows from the beam held (empty without one).
    void load_rows();

    CKT_Model* mp_Building = nullptr;
    CKT_Beam_RC* mp_Beam = nullptr;
    CString mo_Building_Name, mo_Floor_Name;
    record_highlight mo_Lit;
    long ml_Id_Name = -1, ml_Id_Section = -1, ml_Id_Apply = -1;
};
