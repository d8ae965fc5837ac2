#pragma once
// The progress dialog of the long building runs. DoModal starts one worker
// thread running mo_Work() (or mp_Thread(&mo_Thread_Args): the untyped form of
// older runs), waits for it and answers IDOK,
// or IDCANCEL when the run was aborted (or its worker failed). The worker
// reports through display_txt, append_txt and the progress calls, and reads
// user_want_to_abort between items; all of these may be called from the
// worker while the caller waits. What is shown goes to a vorn::ProgressSink:
// the one set on the dialog, else the process-wide default sink (the program
// and talm install theirs; nothing is shown by default).
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "CString.h"
#include "ProgressSink.h"
#include "std_function.h"
#include "std_mutex.h"

class CVORN_Progress_Lines_In_Order;

class CVORN_DLG_ProgressCtl_Std {
public:
    // The parent window is not used: the dialog is always modal to the program.
    explicit CVORN_DLG_ProgressCtl_Std(void* parent = nullptr);
    CVORN_DLG_ProgressCtl_Std(const CVORN_DLG_ProgressCtl_Std&) = delete;
    CVORN_DLG_ProgressCtl_Std& operator=(const CVORN_DLG_ProgressCtl_Std&) = delete;

    void set_title(const char* title);
    int DoModal();

    void display_txt(const char* text);
    void display_txt_doing(const char* text);
    void append_txt(const char* text);

    int user_want_to_abort();
    // Asks the run to stop; callable from any thread.
    void request_abort();
    // Called by the thread function when the worker has returned.
    void prepare_to_exit();

    // The progress bar: a step size and range, then one step per item, or a
    // position set directly.
    void set_step(long step);
    void set_range(long low, long high);
    void step_it();
    void set_pos(long pos);

    void set_sink(vorn::ProgressSink* sink) { m_sink = sink; }
    static void set_default_sink(vorn::ProgressSink* sink);
    static vorn::ProgressSink* default_sink();

    // After DoModal: the thread function's exit code, every report line,
    // and the text of a failure that ended the worker (empty when none).
    unsigned exit_code() const { return m_exit_code; }
    std::vector<std::string> appended() const;
    const std::string& failure() const { return m_failure; }
    long position() const;

    // The worker's run with its arguments bound, typed: it answers the exit
    // code. Set, it is run in place of mp_Thread.
    std::function<unsigned()> mo_Work;
    unsigned (*mp_Thread)(void*) = nullptr;
    std::vector<void*> mo_Thread_Args;
    // The dialog's heading line: the title the run set.
    CString mo_Shown_Text;
    // Set when the user asks to stop; the worker reads it between items.
    std::atomic<int> mb_Abort{0};

private:
    friend class CVORN_Progress_Lines_In_Order;
    // A thread's lines wait in held while the hold lives; the innermost
    // hold of a thread is its last entry.
    struct Held_Lines {
        std::thread::id thread;
        std::vector<std::string>* held;
    };

    vorn::ProgressSink& sink();
    void report_progress();  // with m_mutex held

    vorn::ProgressSink* m_sink = nullptr;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_appended;
    std::vector<Held_Lines> m_holds;  // with m_mutex held
    long m_step = 1, m_low = 0, m_high = 100, m_pos = 0;
    unsigned m_exit_code = 0;
    std::string m_failure;
};

// The report lines of works numbered 0 .. n - 1 run side by side, shown in
// work order whatever order the works end in. While the guard hold(k) gives
// lives on a thread, the lines that thread appends to the dialog wait with
// work k (lines it appends to another dialog do not); done(k)
// then shows the waiting lines of every work up to the first one not done.
// Lines still waiting when this ends (works after one that never ran) are
// shown then, in work order.
class CVORN_Progress_Lines_In_Order {
public:
    CVORN_Progress_Lines_In_Order(CVORN_DLG_ProgressCtl_Std* dlg, size_t works);
    ~CVORN_Progress_Lines_In_Order();
    CVORN_Progress_Lines_In_Order(const CVORN_Progress_Lines_In_Order&) = delete;
    CVORN_Progress_Lines_In_Order& operator=(const CVORN_Progress_Lines_In_Order&) = delete;

    class Hold {
    public:
        Hold(CVORN_DLG_ProgressCtl_Std* dlg, std::vector<std::string>* lines);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        CVORN_DLG_ProgressCtl_Std* m_dlg;
    };
    // Not to be held while done is called on the same thread.
    Hold hold(size_t work) { return Hold(m_dlg, m_dlg ? &m_lines[work] : nullptr); }
    void done(size_t work);

private:
    CVORN_DLG_ProgressCtl_Std* m_dlg;
    std::mutex m_mutex;
    std::vector<std::vector<std::string>> m_lines;
    std::vector<char> m_done;
    size_t m_shown = 0;
};
