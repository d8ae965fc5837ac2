#pragma once
// The display switches the View menu offers until the display-option
// command ("DispOpt") is loaded: names of members and joints, the rebar
// texts of beams and columns, the frame labels, the walls, and the ground
// grid and isolators of the time-history step drawing, labelled as that
// command's rows (ground and isolators are not kept in the profile). A
// switch is set in the options
// of every view ("1.1 All Views") and each view's options are written to
// the profile under its style, as the command writes them.
#include <vector>

#include "CString.h"

class CKT_Structure_DisplayOption;
class CViewKT_VORN;

struct display_switch {
    const char* label;
    int* (*of)(CKT_Structure_DisplayOption& options);
};

const std::vector<display_switch>& display_switches();

// Whether the switch is on in the first view's options (false without views).
bool display_switch_on(const std::vector<CViewKT_VORN*>& views, const display_switch& s);
// Sets the switch in every view and saves every view's options.
void set_display_switch(const std::vector<CViewKT_VORN*>& views, const display_switch& s, bool on);

// Which rebar quantity the rebar texts show, for beams and for columns: an
// index into the display options' lists of names ("3.多斷面配筋量-VORN內力",
// the bars designed from the forces at each station; "5.設計配筋量-支數",
// those of the member's drawing). One for all views, kept in each view's
// section of the profile.
struct rebar_choice {
    const char* label;
    long* value;
    const std::vector<CString>* names;
};

const std::vector<rebar_choice>& rebar_choices();
void set_rebar_choice(const std::vector<CViewKT_VORN*>& views, const rebar_choice& c, long index);
