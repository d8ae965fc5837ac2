#pragma once
// "DispOpt": what the model views draw. The command edits a working copy
// of the display options of the view being edited (the active view when it
// starts) and copies it back into that view, or into every view with
// "1.1 All Views" on, after every change. A left click into another view
// makes that view the one edited. Undo (and the middle button) gives every
// view the options it had when the command started. Ending the command
// after any change writes every view's options to the profile under its
// style. The display-name format rows rename every member of their kind,
// hidden ones included.
//
// Headless and from other commands: "DispOpt line all" and "DispOpt 3D all"
// (two words; "all" in any case gives every view the edited view's options)
// set members drawn as lines or as solids and end at once.
#include <vector>

#include "CCmd3.h"
#include "CKT_Structure_DisplayOption.h"
#include "std_unique_ptr.h"

class CKT_Model;
class KTUI_View;

class CCmd3Structure_DisplayOption : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_DisplayOption)

public:
    // One model view: its identity (what the UI manager calls the active
    // view), its own options, their state at the start and its style.
    struct View {
        KTUI_View* view = nullptr;
        CKT_Structure_DisplayOption* options = nullptr;
        std::unique_ptr<CKT_Structure_DisplayOption> backup;
        CString style;
    };

    CCmd3Structure_DisplayOption();
    ~CCmd3Structure_DisplayOption() override;

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long LBD(unsigned flags, double* point) override;
    long MBD(unsigned flags, double* point) override;
    long UNDO() override;
    long ABORT() override;
    long CBS() override;
    void profile_io(long io) override;
    // "套用", "放棄" and "確定" are active once something was changed.
    long DBM_Counter() override { return mn_Changes; }

    // The working copy goes to the edited view, or to every view with
    // "1.1 All Views" on.
    void apply();
    // The beam drawings' node takes the active view's "1.2 梁圖".
    void follow_drawings_switch();
    // The display-name format steps: the chosen formats stored, then every
    // member of the kind renamed (hidden ones included). The beam step also
    // stores the walls' choice without renaming the walls.
    void format_beams();
    void format_braces();
    void format_columns();
    void format_walls();

    const std::vector<View>& views() const { return mo_Views; }
    long edited() const { return ml_Edited; }
    int changes() const { return mn_Changes; }
    CKT_Structure_DisplayOption& working() { return mo_Work; }
    int& all_views() { return mb_All_Views; }

    long ml_Beam_Format = 0, ml_Brace_Format = 0, ml_Column_Format = 0, ml_Wall_Format = 0;

private:
    // The working copy's label colour and line width, as the rows edit them.
    void take_attribute_rows();
    void show_attribute_rows();

    CKT_Model* mp_Building = nullptr;
    CKT_Structure_DisplayOption mo_Work;
    std::vector<View> mo_Views;
    long ml_Edited = 0;
    int mb_All_Views = 0;
    int mn_Changes = 0;
    float mf_Color[3] = {1.0f, 1.0f, 1.0f};
    BYTE mu_Line_Width = 1;
    long ml_Brace_Row = 0, ml_Column_Row = 0, ml_Wall_Row = 0;
};
