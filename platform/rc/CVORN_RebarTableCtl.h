#pragma once
// The owner of the rebar tables, one for the process. One table is active:
// the one the building's project data names ("CNS 560 A2006" by default);
// every bar id of the model is a position in it.
//
// The REBAR_* functions answer for a bar id of the active table. An id that
// the table does not hold gives an empty name and 0 for the sizes; an
// unknown name gives the id -1.
#include <vector>

#include "CString.h"
#include "CVORN_RebarTable.h"
#include "std_unique_ptr.h"

class CVORN_RebarTableCtl {
public:
    static CVORN_RebarTableCtl* get();

    long get_count() const { return static_cast<long>(mo_Tables.size()); }
    // Table index, null outside 0 .. get_count() - 1.
    const CVORN_RebarTable* get_table(long index) const;
    const CVORN_RebarTable* get_active_table() const { return mo_Tables[static_cast<size_t>(ml_Active)].get(); }
    long get_active_index() const { return ml_Active; }
    // Makes the table of exactly that name the active one: 1; 0 (the active
    // table stays) when there is no such table.
    int set_active_table(const char* name);
    // The name of the section symbol drawn for a size without one of its
    // own, which the drawings quote when they fall back to it.
    const CString& get_substitute_shape_name() const { return mo_SubstituteShape; }

private:
    CVORN_RebarTableCtl();

    std::vector<std::unique_ptr<CVORN_RebarTable>> mo_Tables;
    long ml_Active = 0;
    CString mo_SubstituteShape = "空心圓";
};

CString REBAR_NAME(long id);
// The digits of the bar's name ("8" for "#8").
CString REBAR_NAME_digit(long id);
long REBAR_ID(const char* name);
double REBAR_DIAMETER(long id);
double REBAR_AREA(long id);
double REBAR_WEIGHT(long id);
// The section symbol of the size (see CVORN_Rebar), -1 when it has none or
// the table does not hold the id.
long REBAR_SECTION_SHAPE_ID(long id);
