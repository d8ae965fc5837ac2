#pragma once
// Columns and beams from curves picked in a view ("InputColumn",
// "InputBeam"), each with a small dialog of its own: four buttons and a
// type list rather than a grid of settings.
//
// CCmd3Structure_InputColumn: the left button picks a curve (shown magenta,
// two pixels wide), the middle button gives back the last pick and, with
// none left, takes back the last column made; 套用 makes one column per
// picked curve of the chosen column type, 儲存 hands the columns made to the
// story of the input focus (else the first story), 放棄 takes back every
// pick and every column not yet saved. No column type is offered in this
// build, so 套用 stops at "柱型設定有誤" and no column is made.
//
// CCmd3Structure_InputBeam is the beam twin of the dialog; it picks nothing
// and makes nothing.
//
// The looks of the picked curves come back when the command ends, whatever
// ends it; a curve deleted meanwhile is passed over.
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "afx_types.h"

class CKT_Column;
class CKT_Curve;
class CKT_Floor;
class CRecord;

// The small dialog of a member input command, laid into the command's own
// dialog: its buttons by name ("APPLY" 套用, "SAVE" 儲存, "ABORT" 放棄,
// "CANCEL" 取消) and its type list. The buttons go to the command: 套用 to
// DBM, 儲存 to CBS, 放棄 to ABORT, 取消 ends it.
class CDlgStructure_InputMember {
public:
    enum : long { kApply = 12321, kSave = 6, kAbort = 3, kCancel = 2, kTypeList = 26251 };

    // with_apply: the column dialog's 套用; type_caption: the list's label.
    CDlgStructure_InputMember(CCmd* command, bool with_apply, const char* type_caption);
    virtual ~CDlgStructure_InputMember() = default;

    // Lays the buttons and the type list into the command's dialog; 儲存,
    // 放棄 and 套用 start switched off.
    void Create(const std::vector<CString>& types);
    // Switches a button on or off by its name; another name is answered
    // with "error csButtonName" and changes nothing. 1 when switched.
    int enable_button(const char* name, int on);
    // Whether the named button is on (0 for a name the dialog lacks).
    int is_enabled(const char* name) const;
    // The chosen type: its index in the list, -1 when none is chosen.
    long selected_type() const;
    // The command's answer to a button of this dialog, or -1 for a button
    // not of this dialog.
    long on_button(long id);

private:
    long button_id(const char* name) const;

    CCmd* mp_Command;
    bool mb_Apply;
    CString mo_Type_Caption;
    long ml_Type = -1;
    long ml_Type_Row = -1;
};

class CCmd3Structure_InputColumn : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_InputColumn)

public:
    CCmd3Structure_InputColumn();
    ~CCmd3Structure_InputColumn() override;

    long DLG() override;
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long LBD(unsigned flags, double* point) override;
    long MBD(unsigned flags, double* point) override;
    long DBM() override;
    long CBS() override;
    long UNDO() override;
    long ABORT() override;
    void draw() override;
    long dlg_on_button(long id) override;
    long DBM_Counter() override;

    // The column types the dialog's list offers: filled by nothing in this
    // build. Each entry a type and its name in the list.
    struct Column_Type {
        CRecord* type = nullptr;
        CString name;
    };
    std::vector<Column_Type> mo_Column_Types;

    CDlgStructure_InputMember* dialog() const { return mp_Dialog; }
    const std::vector<CKT_Column*>& created() const { return mo_Created; }
    size_t picked_count() const { return mo_Picked.size(); }
    // The story that 儲存 gives the columns to.
    CKT_Floor* target_story() const;

private:
    struct Picked {
        CKT_Curve* curve = nullptr;
        ULONGLONG serial = 0;
    };
    // The last picked curve gets its look back from the saved looks.
    void restore_last_pick();
    // Every picked curve gets its look back; the picks are dropped.
    void restore_picks();
    // Every column made and not saved is deleted.
    void delete_created();

    CDlgStructure_InputMember* mp_Dialog = nullptr;
    std::vector<Picked> mo_Picked;
    std::vector<CKT_Column*> mo_Created;
    // Five values a picked curve: line width, hit-ability, red, green, blue.
    std::vector<float> mo_Saved_Looks;
};

class CCmd3Structure_InputBeam : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_InputBeam)

public:
    CCmd3Structure_InputBeam();
    ~CCmd3Structure_InputBeam() override;

    long DLG() override;
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long LBD(unsigned flags, double* point) override;
    long MBD(unsigned flags, double* point) override;
    long DBM() override;
    long CBS() override;
    long UNDO() override;
    long dlg_on_button(long id) override;

    CDlgStructure_InputMember* dialog() const { return mp_Dialog; }

    // The beam types of the list and the records made: nothing fills them.
    std::vector<CRecord*> mo_Beam_Types;
    std::vector<CRecord*> mo_Created;
    std::vector<CRecord*> mo_Pending;

private:
    CDlgStructure_InputMember* mp_Dialog = nullptr;
};
