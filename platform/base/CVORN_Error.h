#pragma once
// Reports of internal inconsistencies that do not stop the work: the function
// (class, two colons, method), the source line and a short text, usually
// "NGS" or "NGS: ...". The caller then goes on or answers 0.
//
// By default a report is printed to stderr as
//   ERROR in <function>, line <n>: <text>
// A sink can replace that, process-wide; Capture is the RAII form the tests
// use. Reports may come from any thread: the sink is called under a lock, so
// a sink never sees two reports at once.
#include <vector>

#include "CString.h"
#include "std_function.h"
#include "std_mutex.h"

class CVORN_Error {
public:
    struct Report {
        CString function;
        long line = 0;
        CString text;
    };
    using Sink = std::function<void(const Report&)>;

    static void report(const char* function, long line, const char* text);

    // Installs a sink and returns the one it replaces; an empty sink restores
    // printing to stderr.
    static Sink set_sink(Sink sink);

    // The stderr form of one report, without a line end.
    static CString format(const Report& r);

    // Collects every report made while it lives, from any thread, and puts
    // the previous sink back when it goes. Captures nest.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        std::vector<Report> reports() const;
        size_t count() const;
        void clear();

    private:
        mutable std::mutex m_mutex;
        std::vector<Report> m_reports;
        Sink m_previous;
    };
};
