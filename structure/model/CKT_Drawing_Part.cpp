#include "CKT_Drawing_Part.h"

#include <cstdlib>

#include "CVORN_Diagnostics.h"

namespace {
CKT_Drawing_Part* g_part = nullptr;
}  // namespace

CKT_Drawing_Part& CKT_Drawing_Part::get() {
    // The drawing part is linked into the same library and registers itself
    // when it loads: without it the library is broken.
    if (!g_part) std::abort();
    return *g_part;
}

void CKT_Drawing_Part::set(CKT_Drawing_Part* part) { g_part = part; }

void show_held_drawing_messages(std::vector<CString>& held, FILE* log) {
    std::vector<CString> texts;
    texts.swap(held);
    for (const CString& text : texts) {
        if (log) std::fprintf(log, "%s", text.GetString());
        CVORN_Diagnostics::sink().report(text, CVORN_Diagnostics::kWarning);
    }
}
