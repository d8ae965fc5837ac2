#pragma once
// Keeps aside the reports made on its own thread to the diagnostics sink
// (CVORN_Diagnostics::sink) while it lives (the innermost one when nested),
// for work that may be done again: release() makes them through the sink,
// in order; what is not released when it goes is dropped.
#include <string>
#include <vector>

#include "CVORN_Diagnostics.h"

class Diagnostics_Held {
public:
    Diagnostics_Held();
    ~Diagnostics_Held();
    Diagnostics_Held(const Diagnostics_Held&) = delete;
    Diagnostics_Held& operator=(const Diagnostics_Held&) = delete;

    // Stops keeping reports aside and makes those kept.
    void release();
    // The thread's innermost one, or null.
    static Diagnostics_Held* on_thread();
    void keep(const char* text, CVORN_Diagnostics::Kind kind) { m_reports.push_back({text ? text : "", kind}); }

private:
    std::vector<CVORN_Diagnostics::Capture::Report> m_reports;
    Diagnostics_Held* m_previous = nullptr;
    bool m_holding = true;
};
