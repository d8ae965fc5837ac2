#pragma once
// The bars a drawn span gives each beam it serves are checked on the beam's
// own design (CKT_DrawSpan::check_bars_on_beams). Within one command nothing
// that check reads changes but the beams it finds NG, and the spans of
// numbered beams give each member of a group the same bars span after span:
// while a Span_Bar_Checks lives, the spans updated on its thread remember the
// bars each beam was found to hold (or had nothing to check against) and do
// not check them on that beam again. Scopes opened inside one are part of it.
// Only for a command that designs nothing and sets no settings while it
// lives (the sheets' creation); drawings updated on other threads check as
// without it.
#include <memory>

namespace vorn::beam_drawings {

class Span_Bar_Checks {
public:
    Span_Bar_Checks();
    ~Span_Bar_Checks();
    Span_Bar_Checks(const Span_Bar_Checks&) = delete;
    Span_Bar_Checks& operator=(const Span_Bar_Checks&) = delete;

    // The bars found held of the thread's open scope, null without one.
    struct Held;
    static Held* held();

private:
    std::unique_ptr<Held> mp_Held;  // null for a scope inside another
};

}  // namespace vorn::beam_drawings
