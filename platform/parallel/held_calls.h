#pragma once
// What a worker thread asks of the user, handed back to the thread that waits
// for it. While a HeldCalls lives on a thread, a report to the diagnostics
// sink, a message box or a beep made there is kept in it instead of shown
// (the box gets its default answer):
// the waiting thread, which may be the GUI thread itself, shows them once the
// work is done, in the order of the work. So a worker never waits for a
// thread that waits for it, and the messages come out in the same order
// whatever the number of threads.
#include <vector>

#include "std_function.h"

namespace vorn {

using HeldCallList = std::vector<std::function<void()>>;

class HeldCalls {
public:
    HeldCalls();  // holds what this thread asks from now on (the innermost holder holds)
    ~HeldCalls();
    HeldCalls(const HeldCalls&) = delete;
    HeldCalls& operator=(const HeldCalls&) = delete;

    // The calls held so far, in order; the holder is left empty.
    HeldCallList take();

    // Keeps `call` for this thread's holder; false when the thread has none
    // (the caller then does the thing itself).
    static bool hold(std::function<void()> call);

private:
    HeldCalls* m_outer;
    HeldCallList m_calls;
};

// Runs work() holding what it asks of the user; the calls held go to `into`,
// also when work throws.
template <class Work>
void run_holding(HeldCallList& into, const Work& work) {
    HeldCalls holder;
    struct Take {
        HeldCalls& holder;
        HeldCallList& into;
        ~Take() { into = holder.take(); }
    } take{holder, into};
    work();
}

// Makes the calls held, in order, and empties the list.
void run_held(HeldCallList& calls);

}  // namespace vorn
