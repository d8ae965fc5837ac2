#pragma once
// Making the longitudinal bars of neighbouring spans agree after the beams of
// a building have been designed span by span:
//
//   - across a support where both spans run on, the top bars (and the bottom
//     bars when the two depths differ by no more than the level tolerance)
//     run through: balance_longitude_rebar (a beam whose design failed or
//     was refused takes part in none of these);
//   - a short beam carries its largest bars over its whole length:
//     beam_use_equal_if_short;
//   - a cantilever takes the bars of the span it continues:
//     balance_longitude_rebar_Cantilevel_Copy.
//
// The rules are written once for any beam type through Beam_Balance_Access,
// which tells what the rules ask of a beam (its neighbours, anchors, section
// cores, group, union); the RC beam record binds it.
//
// Pairs (left beam, right beam) are kept in the order they were first found;
// a second pair with the same left beam replaces its right beam in place.
// The order is thus fixed for a given list of beams.
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "CKT_Beam_Section_Rebar_Core.h"
#include "CString.h"
#include "CVORN_MemberRebar_BeamRC.h"

class CKT_Beam_RC;
class CKT_Model;

// The settings the rules read.
struct Beam_Balance_Settings {
    long ml_Count_Limit = 2;          // bars of the two sides run through when their counts differ by no more; 0 never
    double md_Width_Limit = 5.0;      // cm; pairs whose widths differ by this or more are not balanced (<= 0.1: no test)
    int mb_Short_Straight = 1;        // short beams carry their largest bars over the whole length
    int mb_Cantilever_As_Main = 0;    // cantilevers take the bars of the span they continue
    double md_Tol_Level = 3.0;        // cm; bottom bars run through when the depths differ by no more
};

// The active beam design control's settings and the building's level
// tolerance of its beam drawings.
Beam_Balance_Settings beam_balance_settings(CKT_Model* building);

// One face (0 top, 1 bottom) of two cores that meet at a support: when the
// bar counts differ by no more than limit (limit > 0), both take the group
// with the larger area, so that the bars run through; otherwise each keeps
// its own. Answers 1 when the bars run through.
int balance_core_face(CKT_Beam_Section_Rebar_Core& a, CKT_Beam_Section_Rebar_Core& b, long face, long limit);

template <class Beam>
class Beam_Balance_Access {
public:
    virtual ~Beam_Balance_Access() = default;
    // The RC members of the beam's group: those in the group's direction,
    // then the reversed ones; the beam alone when it has no group.
    virtual void group_members(Beam* beam, std::vector<Beam*>& out) = 0;
    // Whether the beam's story has its walled-beam switch on and the beam is
    // a walled beam.
    virtual bool walled(Beam* beam) = 0;
    // The RC neighbour at the left (end 0) or right (end 1), its union when
    // it belongs to one; null when there is none.
    virtual Beam* neighbour(Beam* beam, int end) = 0;
    // Whether the main bars are anchored at end 0 (left) or 1 (right).
    virtual bool anchored(Beam* beam, int end) = 0;
    virtual double width(Beam* beam) = 0;
    virtual double depth(Beam* beam) = 0;
    // The design core of the left end (0) or the right end (2); null when
    // the beam has no design.
    virtual CKT_Beam_Section_Rebar_Core* core_LMR(Beam* beam, int which) = 0;
    // The first of the beam's three consecutive design cores; null without.
    virtual CKT_Beam_Section_Rebar_Core* cores_012(Beam* beam) = 0;
    virtual CVORN_MemberRebar_BeamRC* member_rebar(Beam* beam) = 0;
    virtual bool is_short(Beam* beam) = 0;
    virtual bool is_cantilever(Beam* beam) = 0;
    virtual bool in_union(Beam* beam) = 0;
    // Whether the beam's design failed or was refused (a ductile girder
    // outside its size limits): its bars are no design's, so it neither
    // takes bars from its neighbours nor gives them its own.
    virtual bool refused(Beam*) { return false; }
    // The beams of the groups marked "yes" and "no" for the cantilever copy,
    // each group's forward members and then its reversed ones.
    virtual void cantilever_groups(std::vector<Beam*>& copy, std::vector<Beam*>& keep) = 0;
};

template <class Beam>
void balance_longitude_rebar(std::vector<Beam*>& beams, std::vector<Beam*>& touched, Beam_Balance_Access<Beam>& access,
                             const Beam_Balance_Settings& settings) {
    touched.clear();
    std::vector<std::pair<Beam*, Beam*>> pairs;
    std::map<Beam*, size_t> by_left;
    auto add = [&](Beam* left, Beam* right) {
        auto [it, fresh] = by_left.emplace(left, pairs.size());
        if (fresh)
            pairs.emplace_back(left, right);
        else
            pairs[it->second].second = right;
    };
    std::vector<Beam*> members;
    for (Beam* beam : beams) {
        members.clear();
        access.group_members(beam, members);
        for (Beam* member : members) {
            if (!member || access.walled(member)) continue;
            Beam* left = access.neighbour(member, 0);
            Beam* right = access.neighbour(member, 1);
            if (left && !access.walled(left)) add(left, member);
            if (right && !access.walled(right)) add(member, right);
        }
    }
    // A whole building's list: looked up, not searched through for each pair.
    const std::unordered_set<const Beam*> in_list(beams.begin(), beams.end());
    auto listed = [&](Beam* b) { return in_list.count(b) != 0; };
    for (auto& [left, right] : pairs) {
        if (access.anchored(left, 1) || access.anchored(right, 0)) continue;
        if (access.refused(left) || access.refused(right)) continue;
        if (!listed(left)) touched.push_back(left);
        if (!listed(right)) touched.push_back(right);
        if (settings.md_Width_Limit > 0.1 &&
            std::fabs(access.width(left) - access.width(right)) >= settings.md_Width_Limit)
            continue;
        CKT_Beam_Section_Rebar_Core* a = access.core_LMR(left, 2);
        CKT_Beam_Section_Rebar_Core* b = access.core_LMR(right, 0);
        if (!a || !b) continue;
        balance_core_face(*a, *b, 0, settings.ml_Count_Limit);
        if (std::fabs(access.depth(left) - access.depth(right)) <= settings.md_Tol_Level)
            balance_core_face(*a, *b, 1, settings.ml_Count_Limit);
    }
}

template <class Beam>
void beam_use_equal_if_short(std::vector<Beam*> beams, Beam_Balance_Access<Beam>& access,
                             const Beam_Balance_Settings& settings) {
    if (!settings.mb_Short_Straight) return;
    for (Beam* beam : beams) {
        if (!access.is_short(beam) || access.refused(beam)) continue;
        CKT_Beam_Section_Rebar_Core* first = access.cores_012(beam);
        if (!first) continue;
        CKT_Beam_Section_Rebar_Core::set_equal_max(0, 3, first);
    }
}

template <class Beam>
void balance_longitude_rebar_Cantilevel_Copy(std::vector<Beam*>& beams, Beam_Balance_Access<Beam>& access,
                                             const Beam_Balance_Settings& settings) {
    std::vector<Beam*> copy, keep;
    access.cantilever_groups(copy, keep);
    auto in = [](const std::vector<Beam*>& list, Beam* b) { return std::find(list.begin(), list.end(), b) != list.end(); };
    if (settings.mb_Cantilever_As_Main) {
        std::vector<Beam*> gathered;
        for (Beam* beam : beams)
            if (access.is_cantilever(beam) && !in(copy, beam) && !in(keep, beam) && !access.in_union(beam))
                gathered.push_back(beam);
        copy.insert(copy.end(), gathered.begin(), gathered.end());
    }
    for (Beam* beam : copy) {
        Beam* source = access.neighbour(beam, 0);
        CKT_Beam_Section_Rebar_Core* from = source ? access.core_LMR(source, 2) : nullptr;
        if (!source) {
            source = access.neighbour(beam, 1);
            from = source ? access.core_LMR(source, 0) : nullptr;
        }
        if (!source || !from || access.refused(source) || access.refused(beam)) continue;
        CVORN_MemberRebar_BeamRC* source_rebar = access.member_rebar(source);
        CVORN_MemberRebar_BeamRC* rebar = access.member_rebar(beam);
        CKT_Beam_Section_Rebar_Core* cores = access.cores_012(beam);
        if (!source_rebar || !rebar || !cores) continue;
        for (int k = 0; k < 3; ++k)
            for (int g = 0; g < 3; ++g) cores[k].update_critical1(g, *from);
        rebar->ml_Torsion_Size = source_rebar->ml_Torsion_Size;
        rebar->ml_Torsion_Num = source_rebar->ml_Torsion_Num;
        beams.push_back(beam);
    }
}

// The balancing of a whole-building beam run over its design list: across
// supports (the beams of pairs outside the list are put in front of it),
// short beams, cantilevers (appended), across supports again, on the beams'
// rebar records.
void balance_beams_of_run(CKT_Model& building, std::vector<CKT_Beam_RC*>& design);

// The hinge zones of every ductile girder of the list follow the bars it
// ended with, after the last step of a run that changes bars
// (CKT_Beam_RC::design_hinge_zones_again): the girders designed again, in
// the list's order, and those whose final bars failed, with the reason.
struct Hinge_Zones_Again {
    std::vector<CKT_Beam_RC*> designed;
    std::vector<std::pair<CKT_Beam_RC*, CString>> failed;
};
Hinge_Zones_Again design_hinge_zones_again(const std::vector<CKT_Beam_RC*>& beams);

// Every beam of the list whose bars a step of the run changed after its
// design (step names it) checked again (CKT_Beam_RC::check_bars_again):
// the beams that took bars, and those NG with the reason, in the list's
// order, each once.
struct Bars_Checked_Again {
    std::vector<CKT_Beam_RC*> added;
    std::vector<std::pair<CKT_Beam_RC*, CString>> failed;
};
Bars_Checked_Again check_bars_again(const std::vector<CKT_Beam_RC*>& beams, const char* step);
// The lines of the log for them: "<story> <beam>: <reason>" for each NG
// beam, and the count of beams that took bars, naming the step.
CString bars_checked_again_text(const Bars_Checked_Again& checked, const char* step);
