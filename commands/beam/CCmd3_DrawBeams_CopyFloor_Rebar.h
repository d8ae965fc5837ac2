#pragma once
// Copies the bars of the drawn spans of one beam floor group (the base) to
// the drawn spans of the same-numbered beams in other floor groups
// ("RC_Beam_Copy_Floor_Rebar"). A row is a floor group, not a story: a
// click on a row's caption (code 2; "focus" in a script) makes that group
// the base, its check box chooses it as a target. "計算" lists every copy
// it is about to make, a target span met twice marked " *** 重複", and
// copies on yes; the drawings changed are drawn again. A base span drawn
// from no model beam ("nil") is left out (it would match every span of
// the targets drawn from no model beam) and named in the list. The copy
// is not undone by this command.
#include <vector>

#include "CCmd3.h"
#include "CVORN_FloorGroup.h"

class CKT_DrawCtl_Beam;
class CKT_DrawSpan;
class CKT_Floor;
class CKT_Model;

class CCmd3_DrawBeams_CopyFloor_Rebar : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_DrawBeams_CopyFloor_Rebar)

public:
    CCmd3_DrawBeams_CopyFloor_Rebar();
    ~CCmd3_DrawBeams_CopyFloor_Rebar() override = default;

    void profile_io(long io) override;
    long CBS() override;
    long DLG() override;
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long OnGridNotify(unsigned long long code, long long item) override;

    long base_index() const { return ml_Base; }
    const std::vector<int>& selection() const { return mo_Selected; }
    // The confirmation text of the last run of 計算.
    const CString& last_text() const { return mo_Text; }

private:
    CKT_Floor* first_floor(const CVORN_FloorGroup& group) const;
    void set_base(long index);

    CKT_Model* mp_Building = nullptr;
    CKT_DrawCtl_Beam* mp_Control = nullptr;
    // The command's own copy of the beam floor groups, and their flags.
    std::vector<CVORN_FloorGroup> mo_Groups;
    std::vector<int> mo_Selected;
    long ml_Base = 0;
    CString mo_Base_Text;
    std::vector<long> mo_Rows;
    long ml_Base_Row = 0, ml_All = 0, ml_Invert = 0, ml_Help = 0;
    CString mo_Text;
};
