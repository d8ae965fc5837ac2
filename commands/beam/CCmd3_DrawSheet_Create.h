#pragma once
// "RC.DrawSheet_Beam.Create": continuous-beam rebar drawings and the beam
// sheets that hold them for the chosen floor groups, in the controller's
// drawing format: by frame line (nesting method 0: the chosen frames) or by
// floor (method 1, and always for the table format). The range takes the
// spans carrying the drawing mark (1), every span (2) or (3) one span per
// beam group number among the spans already drawn, which it takes its bars
// from (the bars edited by hand stay when a number has spans on several
// stories).
// The drawing marks are as before after a run; a new span of a beam that
// already had a drawn span takes that span's bars.
//
// With arguments it runs at once, headless:
//   RC.DrawSheet_Beam.Create groups=all;frames=all;format=0;nesting=1;range=1;girder=1;beam=1;report=0;
//     scale=50;paper=A1;
// groups and frames take "all" (the default) or names separated by ','
// (a floor group by its name or label); format is the drawing format (0
// continuous elevation, 1 three sections, 2 table, 3 single section);
// nesting 0 by frame, 1 by floor. Left out, a setting stays as the
// controller has it; range and report stay as the last run left them (the
// profile keeps them). scale is N of the sheets' scale 1:N (1 to 1000) and
// paper the paper of their frames, "WxH" in mm or A0, A1, A2, A3
// (landscape); a value that cannot be taken fails naming the setting and
// leaves the sheets' scale and paper as they were. A run that makes
// nothing, or leaves chosen spans undrawn (a drawing that fits no sheet at
// the scale is not placed), fails with a message saying why.
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "CVORN_FloorGroup.h"

class CKT_Beam_RC;
class CKT_Model;
class CKT_DrawCtl_Beam;
class CKT_Frame;

class CCmd3_DrawSheet_Create : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_DrawSheet_Create)

public:
    CCmd3_DrawSheet_Create();
    ~CCmd3_DrawSheet_Create() override;
    void profile_io(long io) override;

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;

    // The main action on the current choices: 1 when drawings were made for
    // every chosen span; 0 with why set otherwise.
    int do_compute(CString& why);
    // Range 3: for each beam group number with drawn spans on the chosen
    // stories, its first beam (groups from the last chosen backwards) is
    // drawn again and its new span takes the bars of the span it had; the
    // other beams are not drawn. 1 when drawings were made; 0 with why.
    int do_compute_from_DrawSpan(CString& why);

    // Fills the floor-group list from the building's beam floor groups,
    // built from the stories' ids when the building has none yet: 0 when
    // there is none.
    int fill_groups();
    // Fills the frame list once per run.
    void fill_frames(bool messages);

    int mb_ReportList = 0;
    // 0 marked spans, 1 every span, 2 copied from the drawings.
    long ml_Select_Target = 0;
    // The table format is no choice of the format setting: chosen here.
    int mb_Table = 0;
    std::vector<CVORN_FloorGroup> mo_FloorGroups;
    std::vector<CString> mo_FloorGroup_Texts;
    std::vector<long> mo_FloorGroup_Count;
    std::vector<int> mo_FloorGroup_Checked;
    std::vector<CKT_Frame*> mo_Frames;
    std::vector<CString> mo_Frame_Texts;
    std::vector<int> mo_Frame_Checked;
    std::vector<int> mo_Frame_Enabled;
    // The dialog's sheet settings: N of 1:N and the paper, mm.
    double md_Scale = 50.0, md_Paper_W = 841.0, md_Paper_H = 594.0;

private:
    // Draws the beams marked now for the floor groups drawn, by the format
    // and the nesting method (by floor, or by the chosen frames): 0 when a
    // drawing fits no sheet.
    int create_drawings(std::vector<CVORN_FloorGroup>& groups);
    void set_button_state();
    CKT_Model* mp_Building = nullptr;
    long ml_Id_Button200 = 200;
    long ml_Id_Group_All = -1, ml_Id_Group_Invert = -1;
    long ml_Id_Frame_All = -1, ml_Id_Frame_Invert = -1;
};
