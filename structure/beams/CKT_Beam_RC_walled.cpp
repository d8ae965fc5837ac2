// Beams along walls: the test whether an RC beam runs along a wall, the
// walled beam that is too short to develop its neighbour's top bars and so
// takes them, and the story's pass over its beams after their design.
#include <unordered_set>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Beam_Section_Rebar_Core.h"
#include "CKT_Floor.h"
#include "CKT_Material.h"
#include "CKT_Parameter_RC_Beam.h"
#include "CVORN_Code.h"
#include "collect_records.h"
#include "record_rules_guard.h"

namespace {

// A beam along a wall is at least this part of its net length alongside it.
constexpr double kWalledPart = 0.9;

// One wall in the list of [start, end] pairs, at least `least` long.
bool one_long_wall(const std::vector<float>& walls, double least) {
    return walls.size() == 2 && static_cast<double>(walls[1]) - static_cast<double>(walls[0]) >= least;
}

// The beam's walls, standing on it or under it, as wall_search gives them
// in frame order: exactly one of either kind along kWalledPart of the net
// length.
bool along_one_wall(CKT_Beam_RC& beam) {
    std::vector<float> above, below;
    beam.wall_search(1, &above, &below);
    const double least = kWalledPart * beam.inq_net_length();
    return one_long_wall(above, least) || one_long_wall(below, least);
}

}  // namespace

int CKT_Beam_RC::WalledBeam_is(int check_ends) {
    if (check_ends) {
        CKT_Column *left = nullptr, *right = nullptr;
        get_ends_LR(left, right);
        if ((left != nullptr) == (right != nullptr)) return 0;
    }
    return along_one_wall(*this) ? 1 : 0;
}

int CKT_Beam_RC::WalledBeam_adjust() {
    CKT_Floor* story = get_floor_ancestor();
    if (!story || !story->is_WalledBeam()) return 0;
    CKT_Column *left = nullptr, *right = nullptr;
    get_ends_LR(left, right);
    if ((left != nullptr) == (right != nullptr) || !along_one_wall(*this)) return 0;

    // The neighbour across the end without a column, its section at the
    // shared end.
    CKT_Beam_Section_Rebar_Core* from = nullptr;
    if (left) {
        if (auto* next = dynamic_cast<CKT_Beam_RC*>(get_beam_R())) from = next->get_rebar_design_LMR(0);
    } else if (auto* before = dynamic_cast<CKT_Beam_RC*>(get_beam_L())) {
        from = before->get_rebar_design_LMR(2);
    }
    if (!from || !get_rebar()) return 0;

    // The development length of the neighbour's top bars in this beam's
    // concrete; a neighbour without top bars has nothing to develop.
    CKT_Material* material = get_material();
    if (!material) return 0;
    double ldb = 0.0, ldt = 0.0, ld = 0.0;
    if (!CVORN_Code::get()->cal_develop_length(from->mo_Group[CKT_Beam_Section_Rebar_Core::TOP].ml_Size,
                                               material->get_fy(), material->get_fc(), material->get_fys(), ldb,
                                               ldt, ld))
        return 0;
    if (!(inq_net_length() < ldt + story->get_mpParameter_RC_Girder()->walled.md_Tol_Ld)) return 0;

    // The neighbour's core is copied first: it may be this beam's own
    // record when a continuous beam meets its member.
    const CKT_Beam_Section_Rebar_Core neighbour = *from;
    for (long i = 0; i < 3; ++i) {
        CKT_Beam_Section_Rebar_Core* core = get_rebar_design_012(i);
        if (!core) continue;
        core->update_critical1(CKT_Beam_Section_Rebar_Core::TOP, neighbour);
        core->update_critical1(CKT_Beam_Section_Rebar_Core::BOTTOM, neighbour);
    }
    return 1;
}

long CKT_Floor::WalledBeam_adjust() {
    if (!is_WalledBeam()) return 0;
    std::vector<CKT_Beam_RC*> beams;
    {
        record_rules_guard guard(RUNTIME_CLASS(CKT_Beam_RC), SELECT_RECORD_COLLECT, 1);
        collect_records_by_rules(this, beams);
    }
    // A continuous beam stands for its members: they are looked up once in
    // the members of the story's continuous beams (inq_my_union per beam
    // would walk the story's beams for every beam).
    std::unordered_set<const CKT_Beam*> members;
    for (CKT_Beam_RC* beam : beams)
        if (auto* u = dynamic_cast<CKT_Beam_RC_Union*>(beam))
            for (CKT_Beam_RC* m : u->get_members().get_list()) members.insert(m);
    long adjusted = 0;
    for (CKT_Beam_RC* beam : beams) {
        if (!dynamic_cast<CKT_Beam_RC_Union*>(beam) && members.count(beam)) continue;
        if (beam->WalledBeam_adjust()) ++adjusted;
    }
    return adjusted;
}
