#pragma once
// The animation base of the simulation commands: the steps of a run (their
// values, the first, last and increment of the range shown), the timer
// interval, the four title texts, and the step shown. Each tick of the
// command's timer (ON_TIMER with the base's timer id) advances one
// increment and hands the step's value to draw_step; the range starts
// again at its end. Nothing moves until ready_animation(1), which starts
// the timer in the desktop program (KTUI_timer.h; headless nothing ticks);
// ready_animation(0) and ABORT stop it.
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CCmd3_Simulate : public CCmd3 {
    DECLARE_DYNAMIC(CCmd3_Simulate)

public:
    CCmd3_Simulate() = default;
    ~CCmd3_Simulate() override = default;

    // The values of the run: the step shown, the step values, the range and
    // increment (at least 1), the timer interval (ms) and the titles.
    void set_animation(long display, const std::vector<double>& steps, long start, long end, long inc, long elapse,
                       const CString titles[4]);
    // 1: the timer runs and its ticks advance the steps; 0: it stops.
    void ready_animation(int ready);
    int is_ready() const { return mb_Ready; }
    // The step range drawn as the dialog's polyline; here the rows show it.
    void draw_polyline() {}
    // One tick: the next step of the range, drawn. 0 while not ready.
    long ON_TIMER(unsigned id) override;
    // Stops the animation.
    long ABORT() override;

    // Draws the building at the step of value t.
    virtual void draw_step(double t) = 0;

    unsigned ml_Timer_Id = 0;
    long ml_Step = 0;  // the step shown (an index of the range)
    std::vector<double> mo_Steps;
    long ml_Start = 0, ml_End = 0, ml_Inc = 1, ml_Elapse = 150;
    CString mo_Titles[4];

private:
    int mb_Ready = 0;
};
