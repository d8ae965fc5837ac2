#pragma once
// Where a progress run shows itself: the Qt progress dialog in the program,
// a one-line bar on stderr in talm, nothing in tests. The run calls these
// from its worker thread; a sink that touches a GUI hands the calls over to
// the GUI thread itself.
#include <string>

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
};

class NullProgressSink : public ProgressSink {};

}  // namespace vorn
