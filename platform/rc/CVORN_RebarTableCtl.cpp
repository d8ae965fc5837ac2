/*
 * Owns the bar tables for the whole process and answers bar queries against the active one. The
 * REBAR_* functions reach that table through the singleton on each call, so a change by
 * set_active_table alters what an id means for later calls at once. Ids are row positions, and
 * nothing here converts ids when the table changes.
 */
#include "CVORN_RebarTableCtl.h"

namespace {

// CNS 560 (2006) deformed bars, the sizes used in building frames: nominal
// diameter (cm), area (cm²), unit weight (kgf/m, 0.785 × area for steel of
// 7.85 t/m³) and section symbol: hoop sizes a circle, the common main bars
// a filled disc, the large ones a circle with a cross.
std::unique_ptr<CVORN_RebarTable> make_cns560() {
    // Row order fixes the ids: "#3" is 0 and "#11" is 8. Stored stirrups hold these ids, so a row
    // inserted before others would shift the sizes that saved data refers to.
    return std::make_unique<CVORN_RebarTable>("CNS 560 A2006", std::vector<CVORN_Rebar>{
                                                                   {"#3", 0.953, 0.7133, 0.560, 1},
                                                                   {"#4", 1.27, 1.267, 0.994, 1},
                                                                   {"#5", 1.59, 1.986, 1.56, 1},
                                                                   {"#6", 1.91, 2.865, 2.25, 0},
                                                                   {"#7", 2.22, 3.871, 3.04, 0},
                                                                   {"#8", 2.54, 5.067, 3.98, 0},
                                                                   {"#9", 2.87, 6.469, 5.08, 0},
                                                                   {"#10", 3.22, 8.143, 6.39, 2},
                                                                   {"#11", 3.58, 10.07, 7.90, 2},
                                                               });
}

const CVORN_Rebar* active_bar(long id) { return CVORN_RebarTableCtl::get()->get_active_table()->get_bar(id); }

}  // namespace

// Puts a table at index 0 before anyone can ask, because get_active_table indexes with ml_Active
// unchecked.
CVORN_RebarTableCtl::CVORN_RebarTableCtl() { mo_Tables.push_back(make_cns560()); }

CVORN_RebarTableCtl* CVORN_RebarTableCtl::get() {
    // Built on the first call; the language guarantees a single construction even with several
    // threads calling.
    static CVORN_RebarTableCtl instance;
    return &instance;
}

const CVORN_RebarTable* CVORN_RebarTableCtl::get_table(long index) const {
    if (index < 0 || index >= get_count()) return nullptr;
    return mo_Tables[static_cast<size_t>(index)].get();
}

int CVORN_RebarTableCtl::set_active_table(const char* name) {
    if (!name) return 0;
    for (size_t i = 0; i < mo_Tables.size(); ++i) {
        if (mo_Tables[i]->get_name() != name) continue;
        // Only an index just found is stored, so ml_Active stays within the list.
        ml_Active = static_cast<long>(i);
        return 1;
    }
    return 0;
}

CString REBAR_NAME(long id) {
    const CVORN_Rebar* bar = active_bar(id);
    return bar ? bar->name : CString();
}

CString REBAR_NAME_digit(long id) {
    // The local copy keeps the characters alive while p walks them. "#10" gives "10".
    const CString name = REBAR_NAME(id);
    CString digits;
    for (const char* p = name.GetString(); *p; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    return digits;
}

long REBAR_ID(const char* name) { return CVORN_RebarTableCtl::get()->get_active_table()->find_id(name); }

double REBAR_DIAMETER(long id) {
    const CVORN_Rebar* bar = active_bar(id);
    return bar ? bar->diameter : 0.0;
}

double REBAR_AREA(long id) {
    const CVORN_Rebar* bar = active_bar(id);
    return bar ? bar->area : 0.0;
}

double REBAR_WEIGHT(long id) {
    const CVORN_Rebar* bar = active_bar(id);
    return bar ? bar->weight : 0.0;
}

long REBAR_SECTION_SHAPE_ID(long id) {
    const CVORN_Rebar* bar = active_bar(id);
    return bar ? bar->section_shape : -1;
}
