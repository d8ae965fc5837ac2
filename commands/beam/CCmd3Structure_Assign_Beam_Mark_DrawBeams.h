#pragma once
// Beam drawing marks ("DrawSpan.mark", the RC beam's 設定:繪圖標記): a span
// marked 1 gets a beam rebar drawing, one marked 0 does not. A picked span
// (or the continuous beam it belongs to) is toggled by name on every story
// of the chosen floor groups; the four bulk buttons mark all, invert, unmark
// the ungrouped spans and keep one drawn span per group. Every change that
// changes something is one step: the middle button undoes the last,
// "暫存" keeps them, leaving by "離開" (or abort) undoes what was not kept. While
// "1.1 顯示桿件分佈,n" is on, the members of the group under the cursor are
// highlighted.
//
// Started with RC beams (argument objects, or the selection when it was
// started without any) it toggles them at once; with something else among
// them it says so and ends.
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "CVORN_FloorGroup.h"

class CKT_Beam_RC;
class CKT_Floor;
class CKT_Model;
class CRecord;

class CCmd3Structure_Assign_Beam_Mark_DrawBeams : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_Assign_Beam_Mark_DrawBeams)

public:
    CCmd3Structure_Assign_Beam_Mark_DrawBeams();
    ~CCmd3Structure_Assign_Beam_Mark_DrawBeams() override;

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long try_KTUI_Messenger() override;
    long DLG() override;
    long LBD(unsigned flags, double* point) override;
    long ON_APP_IDLE(unsigned count) override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long MBD(unsigned flags, double* point) override;
    long UNDO() override;
    long CBS() override;
    long ABORT() override;
    long DBM_Counter() override;
    // "離開" takes back what "暫存" did not keep.
    long dlg_on_button(long id) override;
    void profile_io(long io) override;

    // Toggles each span's mark (a member of a continuous beam: the continuous
    // beam's) by its name on the collected stories, each name once; a step
    // when anything changed. Answers the number of marks changed.
    long toggle(const std::vector<CKT_Beam_RC*>& spans);
    // "1.全部標記" (invert false: every mark 1) and "2.反相標記" (invert
    // true). Answers the number of marks changed.
    long mark_all(bool invert);
    // "3.無編號者,不繪圖": the ungrouped marked spans unmarked.
    long unmark_ungrouped();
    // "4.有編號者,不重複": a group's first member marked, the others not.
    long one_per_group();
    // The stories of the selected floor groups of the copy, in order.
    std::vector<CKT_Floor*> collected_floors() const;

    // Settings (profile section "CCmd3Structure_Assign_Beam_Mark_DrawBeams").
    long mb_Warning_Each_Member = 0;
    long mb_Highlight_Group_Members = 0;
    // The copy of the building's beam floor groups and their selection.
    std::vector<CVORN_FloorGroup> mo_FloorGroups;
    std::vector<long> mo_Selected;

private:
    // One change of one span: its serial (it may go meanwhile) and its mark
    // before the step.
    struct change {
        unsigned long long serial;
        int mark;
    };
    using step = std::vector<change>;

    void start();
    // Sets the span's mark to target when it differs; recorded in the step.
    static bool set_mark(CKT_Beam_RC* span, int target, step& into);
    void push(step&& s);
    void unhighlight();

    CKT_Model* mp_Building = nullptr;
    std::vector<step> mo_Steps;
    // The records highlighted and their serials (a record may go meanwhile).
    std::vector<CRecord*> mo_Highlighted;
    std::vector<unsigned long long> mo_Highlighted_Serials;
    std::vector<long> mo_Group_Id;
    long ml_Id_All = -1, ml_Id_Invert = -1, ml_Id_Ungrouped = -1, ml_Id_OnePerGroup = -1;
    long ml_Id_Select_All = -1, ml_Id_Select_Invert = -1, ml_Id_Highlight = -1;
};
