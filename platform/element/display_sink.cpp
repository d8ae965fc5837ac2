#include "display_sink.h"

namespace {
// Per thread, like the selection rules: a worker that walks the model never
// draws into the view of the GUI thread.
thread_local display_sink* t_sink = nullptr;
}  // namespace

display_sink* get_display_sink() { return t_sink; }

display_sink* set_display_sink(display_sink* sink) {
    display_sink* previous = t_sink;
    t_sink = sink;
    return previous;
}
