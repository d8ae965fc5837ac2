/*
 * Holds the installed tree view in an atomic pointer and falls back to one static do-nothing view
 * while none is set.
 */
#include "CRecordTreeView.h"

#include <atomic>

namespace {
CRecordTreeView g_headless;
std::atomic<CRecordTreeView*> g_view{nullptr};
}  // namespace

CRecordTreeView& CRecordTreeView::get() {
    CRecordTreeView* v = g_view.load();
    return v ? *v : g_headless;
}

bool CRecordTreeView::shows_name(CRecord*) { return this != &g_headless; }

void CRecordTreeView::set(CRecordTreeView* view) { g_view.store(view); }
