// Picking records under the cursor, and firing rays at records.
#include <algorithm>
#include <cmath>

#include "CHit.h"
#include "CRecord.h"

namespace {

// One tester per thread, null until set; a tester set on one thread is not seen by picks on
// another.
thread_local record_pick_tester* t_tester = nullptr;

}  // namespace

bool record_pick_tester::cursor_distance(const MKT_Vector3d&, double&, double&) { return false; }

record_pick_tester* get_pick_tester() { return t_tester; }

// Hands back the former tester so that the caller can reinstate it afterwards.
record_pick_tester* set_pick_tester(record_pick_tester* tester) {
    record_pick_tester* previous = t_tester;
    t_tester = tester;
    return previous;
}

void CRecord::walk_pick(record_pick_tester& tester, std::vector<CHit>& list, int depth) {
    // A field cycle must not walk for ever.
    if (depth > 256) return;
    // A hidden record ends the walk here, so its fields are not picked either, unless
    // mb_IgnoreVisible is set.
    if (!mb_IgnoreVisible && !is_visible()) return;
    CRecord* accepted = nullptr;
    // The rules are asked before the tester. With no rule set nothing is accepted and the pick
    // comes back empty. A record reached by two paths is listed once.
    if (get_mmHitable() && check_Rule(accepted) && accepted &&
        std::none_of(list.begin(), list.end(), [accepted](const CHit& h) { return h.mp_Record == accepted; })) {
        CHit hit;
        if (tester.test(*accepted, hit)) {
            hit.mp_Record = accepted;
            list.push_back(hit);
        }
    }
    // Fields are visited even when this record was not accepted or not hit.
    const long n = get_fieldcount();
    for (long i = 0; i < n; ++i) {
        CRecord* f = get_field(i);
        if (f && f != this) f->walk_pick(tester, list, depth + 1);
    }
}

int CRecord::pickx(std::vector<CHit>& list, void*, void*, void*) {
    list.clear();
    record_pick_tester* tester = get_pick_tester();
    if (!tester) return 0;
    tester->pick_started();
    walk_pick(*tester, list, 0);
    // Nearest the cursor first; of two as near, the one nearer the eye.
    std::stable_sort(list.begin(), list.end(), [](const CHit& a, const CHit& b) {
        // Distances 2 and 2 with depths 5 and 9 put the record of depth 9 first. Records equal in
        // both keep the order of the walk.
        if (a.md_Distance != b.md_Distance) return a.md_Distance < b.md_Distance;
        return a.md_Depth > b.md_Depth;
    });
    return static_cast<int>(list.size());
}

CRecord* CRecord::generate_hit() {
    std::vector<CHit> hits;
    return pickx(hits) > 0 ? hits.front().mp_Record : nullptr;
}

// The base record has no shape to hit; walk_ray still goes on to its fields.
int CRecord::ray_hit(const MKT_Vector3d&, const MKT_Vector3d&, double, CHit&) { return 0; }

void CRecord::walk_ray(const MKT_Vector3d& from, const MKT_Vector3d& direction, double tolerance,
                       std::vector<CHit>& hits, int depth) {
    if (depth > 256) return;
    if (!mb_IgnoreVisible && !is_visible()) return;
    CHit hit;
    // Unlike walk_pick, this consults neither the selection rules nor the hits so far: a record
    // reached twice is listed twice.
    if (ray_hit(from, direction, tolerance, hit)) {
        hit.mp_Record = this;
        hits.push_back(hit);
    }
    const long n = get_fieldcount();
    for (long i = 0; i < n; ++i) {
        CRecord* f = get_field(i);
        if (f && f != this) f->walk_ray(from, direction, tolerance, hits, depth + 1);
    }
}

int CRecord::ray_fire(const MKT_Vector3d& from, const MKT_Vector3d& through, std::vector<CHit>& hits,
                      double tolerance) {
    hits.clear();
    MKT_Vector3d direction = through - from;
    const double length = direction.length();
    // Written as a negation so that a NaN length is turned away too, along with coinciding points.
    if (!(length > 0) || !std::isfinite(length)) return 0;
    // Made unit length: from (0,0,0) through (0,0,5) the direction is (0,0,1), so the distance
    // between the two points does not scale what ray_hit receives.
    direction = direction * (1.0 / length);
    walk_ray(from, direction, tolerance, hits, 0);
    std::stable_sort(hits.begin(), hits.end(),
                     [](const CHit& a, const CHit& b) { return a.md_Distance < b.md_Distance; });
    return static_cast<int>(hits.size());
}
