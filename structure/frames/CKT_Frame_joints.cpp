// The frame line's joints, story by story, as the joint checks walk them.
#include "CKT_Frame_joints.h"

#include <algorithm>
#include <set>
#include <utility>

#include "CKT_Beam.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_Joint.h"
#include "CVORN_Frame_Joint.h"

namespace {

// A member of a continuous beam stands in no floor frame: the union does.
CKT_Beam* as_framed(CKT_Beam* beam) {
    // Null passes through, and a beam with its own floor frame stands for itself. Only a beam
    // without one is replaced by its union, if it has one.
    if (!beam || beam->get_FloorFrame()) return beam;
    CKT_Beam_RC_Union* chain = beam->inq_my_union();
    return chain ? chain : beam;
}

}  // namespace

// These four read through the joint pointer, so a site not yet tied to its joint answers null for
// each instead of failing.
CKT_Column* CKT_Frame_Joint_Site::column_up() const { return joint ? joint->mp_Column_Up : nullptr; }
CKT_Column* CKT_Frame_Joint_Site::column_down() const { return joint ? joint->mp_Column_Down : nullptr; }
CKT_Beam* CKT_Frame_Joint_Site::beam_left() const { return joint ? joint->mp_Beam_L : nullptr; }
CKT_Beam* CKT_Frame_Joint_Site::beam_right() const { return joint ? joint->mp_Beam_R : nullptr; }

// Rebuilds the joint list of each floor frame it walks and returns matching sites in out, floor
// frame by floor frame and by position along the frame. The filter gets the columns above and
// below, one of which may be null; an empty filter accepts every joint.
long CKT_Frame::Joints_walk(long top, long btm, std::vector<CKT_Frame_Joint_Site>& out,
                            const std::function<bool(CKT_Column*, CKT_Column*)>& filter) {
    out.clear();
    // The range may be given either way round; after this top is the smaller story id.
    if (top > btm) std::swap(top, btm);
    std::vector<CKT_FloorFrame*> floor_frames;
    // Starts one story id early to take in the rim: for top 3 and btm 8 the range asked for begins
    // at 2.
    get_floor_frames(top - 1, btm, floor_frames);
    MKT_Vector3d u(1.0, 0.0, 0.0);
    get_UVW(&u, nullptr, nullptr);
    long checked = 0;
    for (CKT_FloorFrame* floor_frame : floor_frames) {
        CKT_Floor* story = floor_frame->get_mpFloor();
        // With top 3, story 2 gives rim 1 and story 3 gives 0; a floor frame without a story
        // counts as not rim.
        const int rim = story && story->get_fieldid() < top ? 1 : 0;

        // The points where the floor frame's beams end, along the frame.
        std::vector<CKT_Beam*> beams;
        collect_records_P(floor_frame->get_BeamPs(), beams);
        std::vector<std::pair<double, CKT_Joint*>> points;
        std::set<CKT_Joint*> seen;
        for (CKT_Beam* beam : beams) {
            std::vector<CKT_Joint*> ends;
            beam->get_joints(ends);
            for (CKT_Joint* point : ends) {
                // Two beams meeting at a point both report it; the set lets it through once, so it
                // makes one joint.
                if (!point || !seen.insert(point).second) continue;
                MKT_Vector3d local;
                transform_pt(point->get_point(), local);
                points.emplace_back(local.x, point);
            }
        }
        // Stable, so points at the same x keep the order in which the beams gave them.
        std::stable_sort(points.begin(), points.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });

        std::vector<CVORN_Frame_Joint>& joints = floor_frame->get_joints();
        // This ends the validity of joint pointers in sites from an earlier walk over this floor
        // frame.
        joints.clear();
        std::vector<CKT_Frame_Joint_Site> sites;
        for (const auto& [x, point] : points) {
            CKT_Column* up = point->get_column_up();
            CKT_Column* down = point->get_column_down();
            if (!up && !down) continue;
            if (filter && !filter(up, down)) continue;
            CVORN_Frame_Joint joint;
            joint.mp_Column_Up = up;
            joint.mp_Column_Down = down;
            joint.mp_Floor = story;
            point->get_beams_RULD(*this, joint.mp_Beam_R, joint.mp_Beam_U, joint.mp_Beam_L, joint.mp_Beam_D);
            // Done before the ends are worked out below, so the direction test runs on the union
            // where there is one.
            joint.mp_Beam_R = as_framed(joint.mp_Beam_R);
            joint.mp_Beam_U = as_framed(joint.mp_Beam_U);
            joint.mp_Beam_L = as_framed(joint.mp_Beam_L);
            joint.mp_Beam_D = as_framed(joint.mp_Beam_D);
            joints.push_back(joint);

            CKT_Frame_Joint_Site site;
            site.floor_frame = floor_frame;
            site.story = story;
            site.point = point;
            site.rim = rim;
            site.beams = (joint.mp_Beam_R ? 1 : 0) + (joint.mp_Beam_U ? 1 : 0) + (joint.mp_Beam_L ? 1 : 0) +
                         (joint.mp_Beam_D ? 1 : 0);
            // A beam running along U has its J end at its right, its I end
            // at its left.
            if (joint.mp_Beam_L) site.end_left = joint.mp_Beam_L->is_reverse(u) ? 0 : 1;
            // For example, a right beam running along U starts at the joint and gives 0 (I); a
            // reversed one gives 1 (J).
            if (joint.mp_Beam_R) site.end_right = joint.mp_Beam_R->is_reverse(u) ? 1 : 0;
            sites.push_back(site);
        }
        // The list is complete: the sites may point into it now.
        for (size_t k = 0; k < sites.size(); ++k) {
            // Joints and sites were pushed in pairs, so index k names the same joint in both.
            sites[k].joint = &joints[k];
            if (!sites[k].rim) ++checked;
        }
        out.insert(out.end(), sites.begin(), sites.end());
    }
    // Rim sites are in out but not in this count, so it can be smaller than out.size().
    return checked;
}
