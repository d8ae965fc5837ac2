#include "CKT_WorkingPlaneCtl.h"

#include <atomic>

IMPLEMENT_SERIAL(CKT_WorkingPlaneCtl, CRecord, 0)

namespace {
std::atomic<CKT_WorkingPlaneCtl*> g_installed{nullptr};
}

CKT_WorkingPlaneCtl* CKT_WorkingPlaneCtl::get() { return g_installed.load(); }

void CKT_WorkingPlaneCtl::set(CKT_WorkingPlaneCtl* control) { g_installed.store(control); }
