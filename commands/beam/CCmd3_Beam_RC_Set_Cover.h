#pragma once
// Shows and changes the clear covers of the stirrups of RC beams (top,
// bottom, left, right, cm). The RC beams of the shown floors are grouped by
// their four covers (equal within 0.01) into a cover table sorted by bottom
// cover; the active group's covers go to the picked beams on apply.
//
// Headless: "members=<story> <name>, ...;" picks the beams and
// "cover=<top>,<bottom>,<left>,<right>;" (each 0 to 100) makes those covers
// the active group and applies them to the picked beams after the question
// "要異動%lu梁的保護層嗎". The middle button takes back the last apply.
//
// In the program: beams picked in the views (left button) take the active
// group's covers when the picking ends (right button or Enter); the right
// button on a group's row offers "1.set active", "2.edit" (the cover prompt
// "梁箍淨保護層,依序為上下左右") and "3.add".
#include <vector>

#include "CCmd3Ele_Select1.h"

class CKT_Beam_RC;
class CKT_Model;
class CKT_Floor;

// The cover table of one run.
class CMy_CoverCtl {
public:
    struct Floor_Row {
        CKT_Floor* floor = nullptr;
        std::vector<CKT_Beam_RC*> beams;
        int visible = 1;
        long id = -1;
    };
    struct Cover_Group {
        int shown = 1;
        double cover[4] = {0, 0, 0, 0};
        std::vector<CKT_Beam_RC*> beams;
        long id = -1;
    };

    // Floor rows from the building's floor list; the floors' visible flags.
    void fill(CKT_Model* building);
    // The groups from the beams of the visible floors.
    void rebuild();
    // Each grouped beam shown or hidden by its group's flag.
    void show_groups();
    // Whether two sets of four covers are equal within the tolerance.
    bool same(const double* a, const double* b) const;
    // Inserts a group before the first with a larger bottom cover; its index.
    long insert(const Cover_Group& group);
    // The active group, or null when the index names none.
    Cover_Group* active();
    // The caption of a group's check box (without the trailing notes).
    CString caption(size_t index) const;

    long ml_Id_All = -1, ml_Id_Invert = -1;
    double md_Tol = 0.01;
    CKT_Model* mp_Building = nullptr;
    long ml_Active = 0;
    std::vector<Floor_Row> mo_Floors;
    std::vector<Cover_Group> mo_Groups;
};

class CCmd3_Beam_RC_Set_Cover : public CCmd3Ele_Select1 {
    DECLARE_DYNCREATE(CCmd3_Beam_RC_Set_Cover)

public:
    CCmd3_Beam_RC_Set_Cover();
    ~CCmd3_Beam_RC_Set_Cover() override;

    long try_KTUI_Messenger() override;
    long DoCmd_by_args(char* args) override;
    long DoCmd() override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long MBD(unsigned flags, double* point) override;
    long UNDO() override;
    long ABORT() override;
    long CBS() override;

    // Gives the picked RC beams the active group's covers after asking; 1
    // when the table was refreshed, 0 when nothing could be applied.
    long apply_selection() override;
    // The menu of group k; 1 when the table changed.
    long group_menu(size_t k);
    // Asks for a group's four covers; on OK the group takes them and, after
    // asking, so do its beams. Whether OK was pressed.
    int cover_prompt(CMy_CoverCtl::Cover_Group& group);

    CMy_CoverCtl mo_Table;
};
