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
//     scale=50;paper=A1;existing=replace;
// groups and frames take "all" (the default) or names separated by ','
// (a floor group by its name or label); format is the drawing format (0
// continuous elevation, 1 three sections, 2 table, 3 single section);
// nesting 0 by frame, 1 by floor. Left out, a setting stays as the
// controller has it; range is 1 and report no (the dialog's last choices in
// the profile are for the dialog). existing=replace or existing=add says
// what becomes of the drawings the chosen floor groups already have: a run
// that finds some fails naming it when it is left out (the desktop asks).
// Replaced drawings are deleted and their beams drawn again, a new span
// taking the bars of the span it replaces (see carry_over: its own required
// areas, at least them, its hand-set bars and its inner stirrup and tie
// sets); added ones come beside them.
// Drawings that are not replaced keep their bars (also those set by hand).
// scale is N of the sheets' scale 1:N (1 to 1000) and
// paper the paper of their frames, "WxH" in mm or A0, A1, A2, A3
// (landscape); a value that cannot be taken fails naming the setting and
// leaves the sheets' scale and paper as they were; a change of either lays
// the sheets drawn before out again at the new one (their bars carry over);
// a run that draws keeps them in the profile (section "DrawCtl_Beam").
// A run that makes
// nothing fails with a message saying why, and leaves the drawings, the
// sheets' scale and paper as they were (adding or replacing). A run that
// leaves some chosen spans undrawn (a drawing that fits no sheet at the
// scale, or whose texts find no room at it, is not placed) keeps what it
// placed and fails naming each left out and why.
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "CVORN_FloorGroup.h"

class CKT_Beam_RC;
class CKT_Model;
class CKT_DrawCtl_Beam;
class CKT_Frame;
class CKT_DrawBeams;
class CKT_DrawSheet_Beam;
class Drawn_Bars_Kept;
class CKT_DrawSpan;
class CVORN_MemberRebar_BeamRC;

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

    // The main action on the current choices: 1 when drawings were made
    // (ms_Left_Out then names the drawings and spans left out, if any); 0
    // with why set when nothing was drawn.
    int do_compute(CString& why);
    // do_compute, then what it made (sheets, drawings, spans) in the output
    // pane and its first new sheet shown; 0, why naming them, when it left
    // some out (what it placed stays).
    int compute_and_say(CString& why);
    // What the last run left out, why, for each; empty when it placed all.
    CString ms_Left_Out;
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
    // Range 3 wrote the span check's report itself (a replace run writes it
    // before it lets the replaced drawings go).
    bool mb_Report_Written = false;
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
    // What becomes of the drawings the chosen floor groups already have:
    // 0 not said (asked in the desktop; a typed run with such drawings
    // fails naming the argument), 1 replaced, 2 kept with the new ones
    // added.
    long ml_Existing = 0;
    // Run with arguments: a setting left out takes its documented default
    // and the dialog's choices in the profile stay as they were.
    bool mb_Typed = false;

    // The drawings of the chosen floor groups (on the chosen frames when
    // drawn by frame) that are there now.
    std::vector<CKT_DrawBeams*> drawings_of_chosen_groups() const;
    // Settles ml_Existing for a run on the current choices: nothing to ask
    // without such drawings; in the desktop a question (是 replace, 否 add,
    // 取消 no run); typed, the argument must say. false, why set, when the
    // run must not go on.
    bool settle_existing(CString& why);

private:
    // Draws the beams marked now for the floor groups drawn, by the format
    // and the nesting method (by floor, or by the chosen frames): 0 when a
    // drawing fits no sheet.
    int create_drawings(std::vector<CVORN_FloorGroup>& groups);
    // Deletes the drawings (and the sheets they leave without drawings),
    // letting their spans go from kept; answers how many spans went.
    long delete_drawings(const std::vector<CKT_DrawBeams*>& drawings, Drawn_Bars_Kept& kept);
    // The drawings made in this run whose texts find no room at the
    // sheets' scale are deleted like those (a drawing is never drawn over
    // its own texts): empty when there were none, else why, naming them.
    CString take_away_unannotated(Drawn_Bars_Kept& kept);
    // The first of the usual scales over the sheets' at which each of the
    // beams, drawn alone, fits a sheet of the paper; 0 when none does.
    double scale_fitting(const std::vector<CKT_Beam_RC*>& beams);
    // After a change of scale or paper, the sheets that hold drawings made
    // before this run are laid out again at the new one (their bars carry
    // over) and take the place of the old ones. 1 when done or not needed;
    // 0, why set, when they could not be (the old sheets then stay).
    int lay_out_again(const std::vector<CKT_DrawSheet_Beam*>& before, CString& why);
    // A span made in this run takes over the bars of the span drawn before
    // for the same beams (old): see the definition; said counts it.
    struct Carried;
    void carry_over(CKT_DrawSpan& span, const CVORN_MemberRebar_BeamRC& old, Carried& said);
    // The sheets' scale and paper when the run began.
    double md_Scale_Before = 0.0, md_Paper_W_Before = 0.0, md_Paper_H_Before = 0.0;
    void note_scale_paper();
    void keep_scale_paper();
    void set_button_state();
    CKT_Model* mp_Building = nullptr;
    long ml_Id_Button200 = 200;
    long ml_Id_Group_All = -1, ml_Id_Group_Invert = -1;
    long ml_Id_Frame_All = -1, ml_Id_Frame_Invert = -1;
};
