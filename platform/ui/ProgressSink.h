#pragma once
// Where a progress run shows itself: the Qt progress dialog in the program,
// a one-line bar on stderr in talm, nothing in tests. The run calls these
// from its worker thread; a sink that touches a GUI hands the calls over to
// the GUI thread itself.
#include <string>

#include "std_function.h"

namespace vorn {

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void started(const std::string& title) {}
    virtual void status(const std::string& text) {}   // the status line
    virtual void doing(const std::string& text) {}    // the line naming the current work
    virtual void append(const std::string& line) {}   // a line of the running report
    virtual void progress(long pos, long low, long high) {}
    virtual void finished(bool aborted) {}
    // Polled when the worker asks whether to stop; true asks it to stop
    // (the cancel button of a dialog, an interrupt in a console).
    virtual bool abort_requested() { return false; }
    // Called on the thread that started the run while the worker works;
    // returns once done() answers true (or at once: the run then simply
    // waits for its worker). A dialog runs its event loop here, so what the
    // worker hands over to that thread, a question above all, is served
    // instead of waiting for ever.
    virtual void wait(const std::function<bool()>& done) {}
};

class NullProgressSink : public ProgressSink {};

}  // namespace vorn
