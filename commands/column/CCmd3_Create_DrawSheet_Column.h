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
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "CVORN_FloorGroup.h"

class CKT_Model;
class CKT_Frame;
class CRecord;
class CKT_Column_RC;
class CKT_DrawCtl;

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
    // The sheets of the checked groups and frames.
    void create_sheets();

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
    CKT_Model* mp_Building = nullptr;
    long ml_Id_Group_All = -1, ml_Id_Group_Invert = -1;
    long ml_Id_Frame_All = -1, ml_Id_Frame_Invert = -1;
};
