#pragma once
// Edits the bars of many drawn beam spans at once by rules ("更改配筋-2",
// the drawing menu's "CKT_DrawBeams.edit.rebar2"). The command collects the
// drawn spans of the building's beam drawings floor group by floor group
// (a drawing whose start story is in no floor group is left out and named
// in the output). Nine rules stand as groups of the dialog, one open at a
// time (an accordion). Find (找) marks the spans of the chosen floor groups
// that break the open rule; the view steps through them (|<, <, go, >, >|);
// 單改 changes the current span, 全改 every marked span not yet changed,
// each as one undoable step (201, the middle button, Escape); 存檔 keeps
// the changes and forgets the steps; Clear (清) or a new Find offers to
// take back the steps first. A Find by the deep-beam shear rule writes
// its check of every span to "tmp_Edit_Rebar2.txt" in the model folder.
//
// Rules as the parameters keep them (profile section: the class name; each
// rule's values under keys named after the rule's class):
//   r1 girder end top steel >= bottom steel - 0.1 cm²   r6 continuous beam ends
//   r2 girder TL, TR, BM counts                         r7 one layer L, M, R
//   r3 bottom counts                                    r8 deep-beam side steel
//   r4 n, n-1, n layers                                 r9 one size per layer
//   r5 single-span beam ends
#include <map>
#include <vector>

#include "CCmd3.h"
#include "CKT_Polyline.h"
#include "MKT_Vector3d.h"
#include "std_unique_ptr.h"

class CKT_DrawBeams;
class CKT_DrawCtl_Beam;
class CKT_DrawSpan;
class CKT_Model;
class CRebarRule;
class CVORN_FloorGroup;
class CVORN_MemberRebar_BeamRC;

class CCmd3_DrawBeams_Edit_Rebar2 : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_DrawBeams_Edit_Rebar2)

public:
    CCmd3_DrawBeams_Edit_Rebar2();
    ~CCmd3_DrawBeams_Edit_Rebar2() override;

    void profile_io(long io) override;
    long try_KTUI_Messenger() override;
    long MBD(unsigned flags, double* point) override;
    void draw() override;
    long ABORT() override;
    long CBS() override;
    long UNDO() override;
    long DLG() override;
    long DoCmd_by_args(char* args) override;
    long DoCmd() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long DBM_Counter() override;

    // What the dialog and the view show (tests and the report).
    const std::vector<CKT_DrawSpan*>& found() const { return mo_Found; }
    long position() const { return ml_Position; }
    const std::vector<int>& changed_flags() const { return mo_Changed; }
    long rule_count() const { return static_cast<long>(mo_Rules.size()); }
    CRebarRule* rule(long i) const { return i >= 0 && i < rule_count() ? mo_Rules[i].get() : nullptr; }
    long group_count() const { return static_cast<long>(mo_Groups.size()); }
    const std::vector<CKT_DrawSpan*>& group_spans(long g) const { return mo_Spans[g]; }
    long rule_row(long i) const { return i >= 0 && i < rule_count() ? mo_Rule_Rows[i] : 0; }
    long group_row(long g) const { return g >= 0 && g < group_count() ? mo_Group_Rows[g] : 0; }

private:
    struct Step {
        std::vector<CKT_DrawSpan*> spans;
        std::vector<std::unique_ptr<CVORN_MemberRebar_BeamRC>> copies;
    };

    int reset_search();
    void find_failing_spans();
    void write_report(const CRebarRule& rule);
    void go_span(long index);
    void change_current();
    void change_all();
    int undo_step();
    void update_group_captions();
    void update_rule_captions();
    void update_controls();
    void update_title();
    void after_clear();
    long expanded_rule() const;
    bool deep_rule_open() const;
    // The rule's own rows of the dialog and its values in the profile.
    void rule_rows(CRebarRule& rule);
    void rule_profile(CRebarRule& rule, long io);
    void clear_found();
    void update_drawings(const std::vector<CKT_DrawSpan*>& spans);
    unsigned long spans_in_steps() const;

    CKT_Model* mp_Building = nullptr;
    CKT_DrawCtl_Beam* mp_Control = nullptr;
    std::vector<std::unique_ptr<CRebarRule>> mo_Rules;
    std::vector<long> mo_Rule_Rows;
    std::vector<long> mo_Rule_Texts;  // each rule's description row
    std::vector<CVORN_FloorGroup*> mo_Groups;
    // Each floor group's selection (its check box).
    std::vector<int> mo_Selected;
    std::vector<long> mo_Group_Rows;
    std::vector<std::vector<CKT_DrawSpan*>> mo_Spans, mo_NG, mo_OK;
    std::vector<CKT_DrawSpan*> mo_Found;
    std::vector<int> mo_Changed;
    std::vector<MKT_Vector3d> mo_Focus;  // two corners a found span
    long ml_Position = -1;
    std::map<CKT_DrawSpan*, CString> mo_Details;
    std::vector<Step> mo_Steps;
    int mb_GoView_Focused = 1;
    int mi_Rule_Guard = 0;
    long ml_Find = 0, ml_Clear = 0, ml_One = 0, ml_All = 0;
    long ml_First = 0, ml_Prev = 0, ml_Go = 0, ml_Next = 0, ml_Last = 0;
    long ml_Centre = 0, ml_Select_All = 0, ml_Invert = 0;
    CKT_Polyline mo_Box;
};
