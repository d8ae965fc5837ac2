#include "CKT_DrawCtl_Drawing.h"

#include <cstddef>

namespace {

CKT_DrawCtl_Drawing* g_instance = nullptr;

struct Row {
    float r, g, b;
    BYTE width, pattern;  // lines
    float size1, size2;   // texts
    long code;
};

// The table as the controller starts: lines with width and pattern, texts
// with their two sizes and placement code.
const Row kRows[CKT_DrawCtl_Drawing::ENTITY_COUNT] = {
    {0, 0.75f, 0.75f, 1, 0, 0, 0, 1},  // 0 sheet boundary
    {1, 1, 0, 1, 0, 0, 0, 1},          // 1 column line
    {1, 1, 0, 1, 2, 0, 0, 1},          // 2 column section, story above
    {1, 1, 0, 1, 0, 0, 0, 1},          // 3 column section
    {1, 1, 0, 1, 0, 0, 0, 1},          // 4 column 3D
    {1, 1, 0, 1, 0, 9, 12, 2},         // 5 column name
    {0, 1, 0, 1, 0, 0, 0, 1},          // 6 column group line
    {0, 1, 0, 1, 0, 0, 0, 1},          // 7 column group section
    {0, 1, 0, 1, 0, 9, 12, 2},         // 8 column group name
    {1, 1, 0, 1, 0, 0, 0, 1},          // 9 brace line
    {1, 1, 0, 1, 0, 15, 18, 4},        // 10 brace name
    {0, 1, 0, 1, 0, 0, 0, 1},          // 11 brace group line
    {0, 1, 0, 1, 0, 15, 18, 4},        // 12 brace group name
    {1, 0, 0, 1, 0, 0, 0, 1},          // 13 beam line
    {1, 0, 0, 1, 0, 0, 0, 1},          // 14 beam outlines
    {1, 0, 0, 1, 0, 0, 0, 1},          // 15 beam 3D
    {1, 1, 0, 1, 0, 9, 12, 4},         // 16 beam name
    {1, 1, 1, 1, 0, 9, 12, 4},         // 17 beam rebar texts
    {1, 0, 1, 1, 0, 0, 0, 1},          // 18 beam group line
    {1, 0, 1, 1, 0, 0, 0, 1},          // 19 beam group outlines
    {1, 1, 0, 1, 0, 9, 12, 4},         // 20 beam group name
    {1, 0, 0, 1, 0, 0, 0, 1},          // 21 girder line
    {1, 0, 0, 1, 0, 0, 0, 1},          // 22 girder outlines
    {1, 0, 0, 1, 0, 0, 0, 1},          // 23 girder 3D
    {1, 1, 0, 1, 0, 9, 12, 4},         // 24 girder name
    {1, 1, 1, 1, 0, 12, 15, 4},        // 25 column rebar texts
    {0, 1, 0, 2, 0, 0, 0, 1},          // 26 time history, elastic beam
    {1, 1, 0, 4, 0, 0, 0, 1},          // 27 time history, yielding beam
    {1, 0, 0, 4, 0, 0, 0, 1},          // 28 time history, failing beam
    {1, 1, 0, 1, 0, 0, 0, 1},          // 29 wall 3D
    {1, 1, 0, 1, 0, 9, 12, 4},         // 30 wall name
    {0.8f, 0.3f, 0.8f, 1, 0, 0, 0, 1}, // 31 wall
    {0.5f, 0.5f, 0, 1, 0, 0, 0, 1},    // 32 slab
    {0.2f, 0.5f, 0.5f, 1, 0, 0, 0, 1}, // 33 ground
    {0.2f, 0.5f, 0.5f, 5, 2, 0, 0, 1}, // 34 isolator
};

}  // namespace

CKT_DrawCtl_Drawing::CKT_DrawCtl_Drawing() : mo_Entities(ENTITY_COUNT) {
    for (long i = 0; i < ENTITY_COUNT; ++i) {
        const Row& row = kRows[i];
        CTALM_Entity_Attribute& a = mo_Entities[static_cast<size_t>(i)];
        a.mf_Red = row.r;
        a.mf_Green = row.g;
        a.mf_Blue = row.b;
        a.mu_LineWidth = row.width;
        a.mu_LinePattern = row.pattern;
        a.mf_TextSize1 = row.size1;
        a.mf_TextSize2 = row.size2;
        a.ml_Placement = row.code;
    }
}

CKT_DrawCtl_Drawing* CKT_DrawCtl_Drawing::get() {
    if (!g_instance) g_instance = new CKT_DrawCtl_Drawing;
    return g_instance;
}

void CKT_DrawCtl_Drawing::set(CKT_DrawCtl_Drawing* p) { g_instance = p; }

CTALM_Entity_Attribute& CKT_DrawCtl_Drawing::get_entity_attribute(long i) {
    if (i < 0 || i >= static_cast<long>(mo_Entities.size())) return mo_Entities.front();
    return mo_Entities[static_cast<size_t>(i)];
}
