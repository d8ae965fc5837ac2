#pragma once
// Where model code tells the user what happened: a text and its kind. Model
// code never opens a message box; it reports to the sink that whoever runs
// it installed (the document of the desktop program, talm, a test), and asks
// its questions through the message service (MessageService.h).
//
// Model code reports with CVORN_Diagnostics::sink().report(text, kind). A
// report made on a thread that holds its calls (a worker of a reading pass,
// held_calls.h) is kept with that thread's message boxes and made again by
// the thread that waits for it, in the order of the work. Without an
// installed sink, reports show as message boxes with an OK button, as they
// always did.
#include <string>
#include <vector>

#include "std_mutex.h"

class CVORN_Diagnostics {
public:
    // What a report is: for the user's information, a warning, or an error
    // (something asked for was not done).
    enum Kind { kInfo, kWarning, kError };

    virtual ~CVORN_Diagnostics() = default;
    virtual void report(const char* text, Kind kind) = 0;

    // The sink model code reports to: it holds reports on a holding thread
    // and hands every other one to the installed sink.
    static CVORN_Diagnostics& sink();
    // Installs the process's sink and answers the one it replaces; null
    // puts the message boxes back. The sink must outlive its installation.
    static CVORN_Diagnostics* set_sink(CVORN_Diagnostics* sink);
    // Shows each report as a message box with OK (through the message
    // service, so talm prints it and the program shows it on its GUI thread).
    static CVORN_Diagnostics& message_boxes();

    // Collects every report made while it lives, from any thread, in order,
    // and puts the previous sink back when it goes.
    class Capture;
};

class CVORN_Diagnostics::Capture : public CVORN_Diagnostics {
public:
    struct Report {
        std::string text;
        Kind kind = kInfo;
    };

    Capture();
    ~Capture() override;
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    void report(const char* text, Kind kind) override;
    std::vector<Report> reports() const;

private:
    mutable std::mutex m_mutex;
    std::vector<Report> m_reports;
    CVORN_Diagnostics* m_previous;
};
