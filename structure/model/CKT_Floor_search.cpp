// Searches over one story's members: beams and columns along a segment, the
// girder through a joint, and the similarity of two stories.
#include <algorithm>

#include "CKT_Beam.h"
#include "CKT_Building.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_Joint.h"
#include "CKT_JointCtl.h"
#include "plane_geometry.h"

namespace {

// Finds members of one story by geometry and compares two stories. The beam and column searches
// share a template that projects both ends of a member on a segment, keeps the member with a sort
// key in this record, and returns the hits in order along the segment. The girder search looks for
// a beam passing through a joint, the similarity test pairs off members of two stories, and the
// wall search compares bounding boxes. Members lacking an end joint are skipped by the segment and
// girder searches.
struct Candidate {
    CKT_Member_Line* member;
    double key;
};

// The members of the list whose two ends both drop on the segment p1-p2
// within tol (over ndim coordinates), ordered along it by the mean of the
// two foot parameters; empty unless two or more qualify.
template <class T>
void members_on_segment(const std::vector<T*>& list, const MKT_Vector3d& p1, const MKT_Vector3d& p2, int ndim,
                        double tol, bool single_too, std::vector<T*>& out) {
    out.clear();
    const MKT_Vector3d segment[2] = {p1, p2};
    std::vector<Candidate> found;
    for (T* member : list) {
        if (!member->get_endi() || !member->get_endj()) continue;
        MKT_Vector3d ends[2];
        member->get_ends_IJ(ends[0], ends[1]);
        double params[2] = {0.0, 0.0};
        bool on = true;
        // The loop stops at the first end that misses, so params is complete only when on is still
        // true.
        for (int e = 0; e < 2 && on; ++e) {
            MKT_Vector3d foot;
            on = ply_pt_nearest_foot(ndim, tol, ends[e], 2, segment, foot, params[e]) &&
                 disofpt(ndim, ends[e], foot, 2) < tol * tol;
        }
        // The mean does not depend on which end is i: foot parameters 0.2 and 0.4 give the key 0.3
        // either way round.
        if (on) found.push_back({member, (params[0] + params[1]) / 2.0});
    }
    // One hit is enough with single_too, otherwise two are needed; below that the caller gets the
    // list emptied above.
    if (found.size() < (single_too ? 1u : 2u)) return;
    // Keys within 1e-10 of each other keep their order.
    for (size_t i = 0; i < found.size(); ++i)
        for (size_t j = i + 1; j < found.size(); ++j)
            if (found[i].key - found[j].key > 1e-10) std::swap(found[i], found[j]);
    // The cast back is sound because each member came from a list of T.
    for (const Candidate& c : found) out.push_back(static_cast<T*>(c.member));
}

}  // namespace

// Looks first for one beam spanning the whole segment, with its i end at p1 and its j end at p2.
// With no such beam, or several, the result is dropped and replaced by the chain of two or more
// beams lying along the segment.
void CKT_Floor::search_beams(MKT_Vector3d& p1, MKT_Vector3d& p2, long ndim, double tol, std::vector<CKT_Beam*>& out) {
    out.clear();
    const int n = static_cast<int>(ndim);
    const double tol2 = tol * tol;
    for (CKT_Beam* beam : mo_Beams.get_list()) {
        if (!beam->get_endi() || !beam->get_endj()) continue;
        MKT_Vector3d pi, pj;
        beam->get_ends_IJ(pi, pj);
        if (disofpt(n, pi, p1, 2) <= tol2 && disofpt(n, pj, p2, 2) <= tol2) out.push_back(beam);
    }
    if (out.size() == 1) return;
    members_on_segment(mo_Beams.get_list(), p1, p2, n, tol, false, out);
}

// A single column is a valid answer here, so no separate pass for an exact match is needed.
void CKT_Floor::search_columns(MKT_Vector3d& p1, MKT_Vector3d& p2, double tol, std::vector<CKT_Column*>& out) {
    members_on_segment(mo_Columns.get_list(), p1, p2, 3, tol, true, out);
}

// Returns the first beam in list order that the joint touches between its ends, or null. With a
// coincidence tolerance of 1 the limit is 5: a joint 3 off the beam line and 200 from both ends is
// a hit.
CKT_Beam* CKT_Floor::search_girder(CKT_Joint* joint) {
    if (!joint) return nullptr;
    const double limit = 5.0 * CKT_JointCtl::md_Tol_Coincidence;
    const MKT_Vector3d& p = joint->get_point();
    for (CKT_Beam* beam : mo_Beams.get_list()) {
        if (!beam->get_curve1()) continue;
        CKT_Joint* i = beam->get_endi();
        CKT_Joint* j = beam->get_endj();
        if (!i || !j || i == joint || j == joint) continue;
        // A joint this close to an end counts as lying at the end, not within the span, even if it
        // is another joint object.
        if (p.distance(i->get_point()) < limit || p.distance(j->get_point()) < limit) continue;
        MKT_Vector3d foot;
        if (!cal_seg_foot(p, i->get_point(), j->get_point(), foot)) continue;
        if (p.distance(foot) < limit) return beam;
    }
    return nullptr;
}

// Kind 1 compares columns and kind 2 beams; other kinds give 0 and leave the report alone. The
// test runs one way: members of the other story left without a partner do not count, and a story
// with no members of the kind gives 1. Names without a partner are appended to the report,
// separated by commas.
int CKT_Floor::is_similar(unsigned long kind, double tol, CKT_Floor* other, CString& report) {
    if (!other || (kind != 1 && kind != 2)) return 0;
    std::vector<CKT_Member_Line*> mine, theirs;
    if (kind == 2) {
        mine.assign(mo_Beams.get_list().begin(), mo_Beams.get_list().end());
        theirs.assign(other->mo_Beams.get_list().begin(), other->mo_Beams.get_list().end());
    } else {
        mine.assign(mo_Columns.get_list().begin(), mo_Columns.get_list().end());
        theirs.assign(other->mo_Columns.get_list().begin(), other->mo_Columns.get_list().end());
    }
    std::vector<CString> alone;
    // A matched partner is removed from theirs, so it serves once: two equal beams here need two
    // in the other story.
    for (CKT_Member_Line* m : mine) {
        auto it = std::find_if(theirs.begin(), theirs.end(),
                               [m, tol](CKT_Member_Line* o) { return m->is_similar(o, 1, 1, 0, tol) != 0; });
        if (it == theirs.end())
            alone.push_back(m->get_name());
        else
            theirs.erase(it);
    }
    if (alone.empty()) return 1;
    for (size_t k = 0; k < alone.size(); ++k) {
        if (k) report += ",";
        report += alone[k];
    }
    return 0;
}

// Appends to out without clearing it, so the count returned covers this call alone and results of
// several stories can be gathered in one list.
long CKT_Floor::search_close_walls(MKT_RangeUVW& box, std::vector<CKT_Wall*>& out) {
    auto* building = static_cast<CKT_Building*>(get_ancestor(RUNTIME_CLASS(CKT_Building)));
    if (!building) return 0;
    long appended = 0;
    for (CKT_Wall* wall : mo_Walls.get_list()) {
        MKT_RangeUVW wall_box;
        wall_box.set_empty();
        building->inq_object_BBox(wall, wall_box);
        if (box.is_disjoint(wall_box)) continue;
        out.push_back(wall);
        ++appended;
    }
    return appended;
}
