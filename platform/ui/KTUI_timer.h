#pragma once
// Commands' timers. A command that sets a timer gets ON_TIMER(id) every
// interval while it runs, on the program's thread, until it kills the timer
// or ends. The desktop program installs the service while its main window
// lives; without one (talm, tests) no timer runs and KTUI_set_timer answers
// 0: a headless command steps itself.
#include "std_function.h"

class CCmd;

struct KTUI_timer_service {
    // (Re)starts the timer id of the command with the interval in
    // milliseconds; 1 when it runs.
    std::function<long(CCmd* cmd, unsigned id, long ms)> set;
    // Stops it; nothing when it does not run.
    std::function<void(CCmd* cmd, unsigned id)> kill;
};

// Installs the service (an empty one removes it).
void KTUI_set_timer_service(KTUI_timer_service service);
// Whether a program serves timers: without one a command steps itself;
// with one, a timer that does not start is a failure.
bool KTUI_timer_service_installed();
// 1 when the timer runs; 0 without a service or for an interval below 1.
long KTUI_set_timer(CCmd* cmd, unsigned id, long ms);
void KTUI_kill_timer(CCmd* cmd, unsigned id);
