#pragma once
// "RC.DrawSheet_Column.Create": column tables on new column sheets for the
// chosen floor groups (column floor groups) and frame lines. The dialog
// lists each floor group as "<name>, <RC columns> <designed> <not
// designed>" (checked when it has RC columns) and each frame line as
// "<name> <columns> <RC columns> <not designed>" (only frames with RC
// columns can be chosen); its main action ("開檔") lays the tables out
// (CKT_Building::create_drawing_column) and may be pressed again.
//
// With arguments it runs at once, headless:
//   RC.DrawSheet_Column.Create groups=all;frames=all;
// groups and frames take "all" (the default) or names separated by ','.
// A name that is not a floor group or frame of the building is refused
// with a message naming it; nothing is made then.
//   scale=N       the sheets' scale 1:N (1 to 1000)
//   paper=WxH     the paper of a sheet's frame in mm (each side 100 to
//                 5000), or A0, A1, A2 or A3 (landscape)
// The dialog has the same two rows. A value that cannot be taken is refused
// with a message naming the setting, the settings in force kept and no
// sheet made.
//   existing=replace|add   what becomes of the column drawings the chosen
//                 floor groups and frames have already: replace draws them
//                 again, each new drawing keeping the bars, hoops and ties
//                 of the one it replaces (of the same section); add draws
//                 only the columns without a drawing. Required when there
//                 are some (the dialog asks); a run without it is refused
//                 naming it, nothing changed.
// A run that makes no drawing (the column lines do not fit the sheet at that
// scale and paper, nothing left to draw) is refused with the reason and
// leaves the drawings, the scale and the paper as they were.
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "CVORN_FloorGroup.h"

class CKT_Model;
class CKT_Frame;
class CRecord;
class CKT_Column_RC;
class CKT_DrawCtl;
class CKT_DrawColumns;

// Takes the scale text (N of 1:N; empty keeps the one in force) and the
// paper text (empty keeps the one in force) into control: 1; 0 with error
// naming the setting when one cannot be taken, nothing changed.
int take_scale_paper(CKT_DrawCtl& control, const CString& scale, const CString& paper, CString& error);

// The RC columns under record (the record itself first, hidden ones too):
// their number into total, the designed ones' into designed, and those
// appended to list when given.
void count_designed_Column_RC(CRecord* record, long& total, long& designed,
                              std::vector<CKT_Column_RC*>* list = nullptr);

class CCmd3_Create_DrawSheet_Column : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Create_DrawSheet_Column)

public:
    CCmd3_Create_DrawSheet_Column();

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;

    // Fills the lists from the building; 0 when it has no frames.
    int fill_lists(bool messages);
    // The sheets of the checked groups and frames, the drawings there
    // already as ml_Existing says: 1, or 0 with the reason when no drawing
    // was made (the drawings, scale and paper then as before).
    int create_sheets(CString& why);
    // The column drawings of the checked groups (their first story) whose
    // members stand on a checked frame.
    std::vector<CKT_DrawColumns*> drawings_of_chosen() const;
    // Without an existing= choice and with drawings of the chosen groups:
    // typed, refused naming the argument; in the dialog, asked (yes
    // replace, no add, cancel nothing). false with why when not to run.
    bool settle_existing(CString& why);

    std::vector<CVORN_FloorGroup> mo_FloorGroups;
    std::vector<CString> mo_FloorGroup_Texts;
    std::vector<long> mo_FloorGroup_RC;
    // The dialog's check state of each group (its drawn flag when the
    // sheets are made).
    std::vector<int> mo_FloorGroup_Checked;
    std::vector<CKT_Frame*> mo_Frames;
    std::vector<CString> mo_Frame_Texts;
    std::vector<long> mo_Frame_RC;
    std::vector<int> mo_Frame_Enabled;
    std::vector<int> mo_Frame_Checked;

    // The scale and paper rows of the dialog.
    CString mo_Scale, mo_Paper;

private:
    // The rows' values taken into the controller: 1, or 0 with the message.
    int take_settings();
    // After the run: its scale and paper kept in the profile when it made
    // drawings, else those before it put back.
    void settings_done(bool made);
    CKT_Model* mp_Building = nullptr;
    // 0 not chosen, 1 replace, 2 add.
    long ml_Existing = 0;
    bool mb_Typed = false;
    // The scale and paper before the settings were taken.
    double md_Scale_Before = 0.0, md_Paper_W_Before = 0.0, md_Paper_H_Before = 0.0;
    long ml_Id_Group_All = -1, ml_Id_Group_Invert = -1;
    long ml_Id_Frame_All = -1, ml_Id_Frame_Invert = -1;
};
