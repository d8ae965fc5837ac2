#pragma once
#include "display_sink.h"

// Installs a sink for one scope and puts the previous one back, also when the
// scope is left by an exception.
class display_sink_scope {
public:
    explicit display_sink_scope(display_sink* sink) : m_previous(set_display_sink(sink)) {}
    ~display_sink_scope() { set_display_sink(m_previous); }
    display_sink_scope(const display_sink_scope&) = delete;
    display_sink_scope& operator=(const display_sink_scope&) = delete;

private:
    display_sink* m_previous;
};
