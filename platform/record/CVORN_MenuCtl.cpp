#include "CVORN_MenuCtl.h"

#include <atomic>

namespace {
std::atomic<long> g_level{0};
}

long CVORN_MenuCtl::get() { return g_level.load(); }

void CVORN_MenuCtl::set(long level) { g_level.store(level); }
