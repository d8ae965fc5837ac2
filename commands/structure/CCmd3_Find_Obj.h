#pragma once
// "FindObj" (CCmd3_Find_Obj): finds a column, beam or brace of one story by
// its name and brings it into view. Its panel, "尋找物件", has four lists:
// 樓層 (the stories without the base), 類別 (COLUMN, BEAM, BRACE), 物件 (the
// story's members of that kind, each by its name, in the order of their
// entries "<group>,<name>" or "-,<name>" as bytes: B10 before B2) and 顯示
// (Fit-Window, Cen-Window, No); the button 尋找 shows only the chosen story,
// hides the frame lines, goes to the member ("view.adjust") and tells the
// calling command. Headless the lists are rows ("set 樓層=3F", "set
// 類別=BEAM", "set 物件=B5", "set 顯示=No") and "press 尋找" finds.
//
// The selections are kept in the profile section "Dlg_Find_Obj" (FloorLoc,
// TypeLoc, ObjLoc, ShowLoc). Started by another command ("findobj column"
// with the caller as the first argument object), the found member goes to
// the caller with the highlight notice, and closing tells it so.
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_Floor;
class CKT_Model;

class CCmd3_Find_Obj : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Find_Obj)
public:
    CCmd3_Find_Obj();
    ~CCmd3_Find_Obj() override;

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long dlg_on_button(long id) override;

    // The member names of a story's members of a kind (0 column, 1 beam,
    // 2 brace) in the list's order.
    static std::vector<CString> member_names(CKT_Floor& story, long kind);
    // The story index the list starts on for a stored index among n stories:
    // a stored index below n - 1 (compared as unsigned, so -1 is the last)
    // is taken, else n - 1; never below 0.
    static long start_story(long stored, long stories);

private:
    long start(CCmd* caller);
    void fill_members();
    // "尋找": 1 when a member was found and gone to.
    long find();
    void profile_save();

    CKT_Model* mp_Building = nullptr;
    CCmd* mp_Caller = nullptr;
    std::vector<CKT_Floor*> mo_Stories;
    std::vector<CString> mo_StoryNames, mo_Kinds, mo_Members, mo_Shows;
    long ml_Floor = 0, ml_Type = 1, ml_Obj = 0, ml_Show = 1;
    long ml_Id_Floor = -1, ml_Id_Type = -1, ml_Id_Obj = -1, ml_Id_Find = -1;
    bool mb_Started = false;
};
