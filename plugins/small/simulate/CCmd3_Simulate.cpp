#include "CCmd3_Simulate.h"

#include "KTUI_timer.h"

IMPLEMENT_DYNAMIC(CCmd3_Simulate, CCmd3)

void CCmd3_Simulate::set_animation(long display, const std::vector<double>& steps, long start, long end, long inc,
                                   long elapse, const CString titles[4]) {
    ml_Step = display;
    mo_Steps = steps;
    ml_Start = start;
    ml_End = end;
    ml_Inc = inc < 1 ? 1 : inc;
    ml_Elapse = elapse;
    for (int k = 0; k < 4; ++k) mo_Titles[k] = titles[k];
    // A running animation goes on at the new interval.
    if (mb_Ready) KTUI_set_timer(this, ml_Timer_Id, ml_Elapse);
}

void CCmd3_Simulate::ready_animation(int ready) {
    const int was = mb_Ready;
    mb_Ready = ready;
    if (ready)
        KTUI_set_timer(this, ml_Timer_Id, ml_Elapse);
    else if (was)
        KTUI_kill_timer(this, ml_Timer_Id);
}

long CCmd3_Simulate::ON_TIMER(unsigned id) {
    if (id != ml_Timer_Id || !mb_Ready) return 0;
    long t = ml_Start + ml_Step * ml_Inc;
    if (t > ml_End || t < ml_Start) {
        ml_Step = 0;
        t = ml_Start;
    }
    draw_step(static_cast<double>(t));
    ++ml_Step;
    return 1;
}

long CCmd3_Simulate::ABORT() {
    ready_animation(0);
    return CCmd3::ABORT();
}
