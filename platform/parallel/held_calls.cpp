/*
 * Each thread's live holders form a stack linked through m_outer, and the top one queues calls for
 * later.
 */
#include "held_calls.h"

#include <utility>

namespace {

thread_local vorn::HeldCalls* t_holder = nullptr;

}  // namespace

vorn::HeldCalls::HeldCalls() : m_outer(t_holder) { t_holder = this; }

// Holders must end in reverse order, on the thread that made them, or t_holder dangles.
vorn::HeldCalls::~HeldCalls() { t_holder = m_outer; }

vorn::HeldCallList vorn::HeldCalls::take() {
    HeldCallList calls;
    calls.swap(m_calls);
    return calls;
}

bool vorn::HeldCalls::hold(std::function<void()> call) {
    if (!t_holder) return false;
    t_holder->m_calls.push_back(std::move(call));
    return true;
}

void vorn::run_held(HeldCallList& calls) {
    // Emptied first, so when a call throws, the later ones are dropped with `now`.
    HeldCallList now;
    now.swap(calls);
    for (const std::function<void()>& call : now) call();
}
