#pragma once
// "simu": the construction sequence of the building. "計算" hides the
// columns and beams of the ticked stories and shows them again one a tick
// of the command's timer, story by story from the lowest ticked one up,
// each story's columns before its beams. At the end every record takes
// back the visibility it had and the user is told "施工模擬完成!". A story
// can be ticked only when it has beams.
//
// While the timer runs, with "Progress.DLG" ticked, a modeless progress
// panel tells which story and which member is shown: two bars (the stories,
// the members of the story) when several stories are simulated, one bar (the
// members) and the story's name as its title for one.
//
// Without a program serving timers (talm, tests) the command steps through
// every tick at once when "計算" is pressed, writing one line a tick to the
// progress display (stderr in talm). A program that serves timers but
// cannot start this one gets the records back at once and is told so.
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "std_unique_ptr.h"

class CKT_Floor;
class CKT_Model;
class CRecord;
class KTUI_progress_panel;

class CCmd3Structure_Construction_Simulating : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_Construction_Simulating)

public:
    static constexpr unsigned kTimerId = 1234;

    CCmd3Structure_Construction_Simulating();
    ~CCmd3Structure_Construction_Simulating() override;

    long DoCmd() override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    // "計算": builds the script and starts it; 1 while the timer runs.
    long CBS() override;
    long ON_TIMER(unsigned id) override;
    long MBD(unsigned, double*) override { return 0; }
    void profile_io(long io) override;

    // Builds the script of the ticked stories and hides its records; the
    // number of stories in it.
    long build_script();
    // One tick: the next member shown (with its story's step, when it
    // starts a story); past the last step, the end. 1 while steps remain.
    long step();
    // Every record of the script takes back its visibility.
    void restore();

    // The running command, one at a time (the timer reaches it through it).
    static CCmd3Structure_Construction_Simulating* running();

    // The stories (without the dummy base), their beam counts and ticks.
    std::vector<CKT_Floor*> mo_Floors;
    std::vector<long> mo_Beams, mo_Beams_RC;
    std::vector<int> mo_Ticks;
    long ml_Timer_Elapse = 100;
    long mb_ProgressDialog = 1;

    // The script: the stories simulated, their member counts, the steps
    // (each story followed by its columns and beams) with their records'
    // former visibility.
    std::vector<CKT_Floor*> mo_Script_Floors;
    std::vector<int> mo_Script_Counts;
    std::vector<CRecord*> mo_Steps;
    std::vector<int> mo_Step_Visible;
    long ml_Step = 0;
    long ml_Floor = -1;
    long ml_Floor_Step = 0;
    int mb_Running = 0;
    // The progress texts of the last tick: the story's and the member's.
    CString mo_Floor_Text, mo_Member_Text;
    // The progress panel while a run shows one (null without).
    std::unique_ptr<KTUI_progress_panel> mp_Progress;

private:
    void stop();

    CKT_Model* mp_Building = nullptr;
    long ml_All = 0, ml_Invert = 0;
};
