#pragma once
// The commands that clear the designed rebar of the stories the user ticks
// (beams or columns): per story a row "name-members-designed", followed by
// " (無梁)"/" (無柱)" for a story without such members or " (無配筋資料)"
// for one without designed members; only stories with designed members can
// be ticked. After the user's Yes the ticked stories are cleared, their rows
// disabled and the drawings brought up to date; the command ends by itself
// once nothing designed is left (also at start when nothing is designed).
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_Model;
class CKT_Floor;

class CCmd3_Empty_Floor_Rebar : public CCmd3 {
    DECLARE_DYNAMIC(CCmd3_Empty_Floor_Rebar)

public:
    struct Texts {
        const char* group;             // the group of the story rows
        const char* no_member;         // caption suffix of a story without members
        const char* nothing_designed;  // nothing to clear
        const char* question_tail;     // after the question's story list
    };

    long DoCmd() override;
    long DLG() override;
    long CBS() override;
    long MBD(unsigned, double*) override { return 0; }
    long OnGridNotify(unsigned long long code, long long item) override;

    std::vector<CKT_Floor*> mo_Floors;
    std::vector<CString> mo_Captions;
    std::vector<int> mb_Ticks;
    std::vector<long> ml_Designed;

protected:
    CCmd3_Empty_Floor_Rebar() = default;
    virtual Texts texts() const = 0;
    // The members of the story that are counted, and how many are designed.
    virtual void count(CKT_Floor* story, long& members, long& designed) = 0;
    // Clears the story's rebar and appends the members whose drawings follow.
    virtual void clear(CKT_Floor* story) = 0;
    // Brings the drawings of the members cleared up to date and says
    // whether some story still has designed members (left).
    virtual void cleared(bool left) = 0;
    // The stories and their rows; the building (null without one).
    CKT_Model* start();
    bool any_designed() const;

    CKT_Model* mp_Building = nullptr;

private:
    std::vector<long> ml_Row_Ids;
    long ml_Id_All = -1, ml_Id_Invert = -1;
};
