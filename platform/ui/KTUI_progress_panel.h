#pragma once
// A modeless progress panel that a command keeps open while it works in
// steps on the program's thread (an animation driven by its timer): a title
// and one or two bars, each with a message line. The program stays usable
// while it shows. The desktop program installs the service while its main
// window lives; without one (talm, tests) KTUI_open_progress_panel answers
// null and the command reports its steps otherwise.
#include "std_unique_ptr.h"

#include "CString.h"
#include "std_function.h"

class KTUI_progress_panel {
public:
    virtual ~KTUI_progress_panel() = default;  // the panel closes
    // Bar (0 for the first) shows pos within low .. high, and its message.
    virtual void set_bar(int bar, long pos, long low, long high, const CString& message) = 0;
};

// Opens a panel with that title and that many bars (1 or 2).
using KTUI_progress_panel_service = std::function<std::unique_ptr<KTUI_progress_panel>(const CString& title, int bars)>;

// Installs the service (an empty one removes it).
void KTUI_set_progress_panel_service(KTUI_progress_panel_service service);
// The panel, or null without a service.
std::unique_ptr<KTUI_progress_panel> KTUI_open_progress_panel(const CString& title, int bars);
