#pragma once
// Picking records under the cursor, and firing rays at records.
//
// A pick (CRecord::pickx) walks the visible records below the record it is
// asked on; each record that passes the current selection rules (mode 5 for
// picks) is handed to the pick tester installed on the calling thread, which
// knows where the cursor is and how the view shows the model, and says
// whether the record's drawing lies under the cursor. The hits come back
// nearest first. Without a tester (a headless run) nothing is hit.
//
// A ray (CRecord::ray_fire) needs no view: every visible record below asks
// its own geometry (CRecord::ray_hit; curves answer) where the ray meets it.
#include <vector>

#include "MKT_Vector3d.h"

class CRecord;

// One record hit. A pick: how far its drawing lies from the cursor in window
// pixels (md_Distance), how far from the eye (md_Depth, larger is nearer the
// eye) and the point of its drawing nearest the cursor. A ray (ray_fire):
// the distance from the ray's start along it (md_Distance), the point hit and
// the hit record's own parameter there (md_U, a curve's parameter).
struct CHit {
    CRecord* mp_Record = nullptr;
    double md_Distance = 0;
    double md_Depth = 0;
    MKT_Vector3d mo_Point;
    double md_U = 0;
};

class record_pick_tester {
public:
    virtual ~record_pick_tester() = default;
    // Whether the drawing of record (and of what lies below it) is under the
    // cursor; on true hit holds the distances and the point.
    virtual bool test(CRecord& record, CHit& hit) = 0;
    // How far a world point lies from the cursor in window pixels, and its
    // depth (larger is nearer the eye): false when the view cannot show it,
    // or when the tester knows no view (the base).
    virtual bool cursor_distance(const MKT_Vector3d& world, double& pixels, double& depth);
    // Told at the start of each pick (CRecord::pickx) made with it, before
    // any record is tested (a pick may find no record to test).
    virtual void pick_started() {}
};

// The tester of the calling thread, null when none is installed.
record_pick_tester* get_pick_tester();
// Installs a tester on the calling thread (null removes it) and answers the
// one it replaces. The tester is not owned.
record_pick_tester* set_pick_tester(record_pick_tester* tester);

// Installs a tester for one scope, also when the scope is left by an exception.
class pick_tester_scope {
public:
    explicit pick_tester_scope(record_pick_tester* tester) : m_previous(set_pick_tester(tester)) {}
    ~pick_tester_scope() { set_pick_tester(m_previous); }
    pick_tester_scope(const pick_tester_scope&) = delete;
    pick_tester_scope& operator=(const pick_tester_scope&) = delete;

private:
    record_pick_tester* m_previous;
};
