// The RC beam's side of the bar balancing: what the rules of
// design_runs_balance.h ask of a beam, from the beam, its group's attributes
// and its rebar record. Beam unions are not part of this build (no beam
// stands for a union); a beam along a wall is walled on a story whose girder
// parameters consider walls.
#include <algorithm>
#include <unordered_set>

#include "CKT_Beam_RC.h"
#include "CKT_Model.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section.h"
#include "CKT_Group_Beam.h"
#include "CVORN_Attribute_by_GroupBeam.h"
#include "design_runs_balance.h"

namespace {

// Every answer is read live from the beam, its group or the model, so a bar changed by one
// balancing step is what the next step sees. The model is held by reference and must outlive the
// object, as it does in balance_beams_of_run, where both passes share one access.
class RC_Beam_Access : public Beam_Balance_Access<CKT_Beam_RC> {
public:
    explicit RC_Beam_Access(CKT_Model& building) : m_building(building) {}

    // Appends to out without clearing it. Group members that are not RC beams fail the cast and
    // are left out, so out may gain fewer entries than the group has.
    void group_members(CKT_Beam_RC* beam, std::vector<CKT_Beam_RC*>& out) override {
        std::vector<CKT_Member_Line*> members;
        beam->get_group_members(members);
        for (CKT_Member_Line* m : members)
            if (auto* rc = dynamic_cast<CKT_Beam_RC*>(m)) out.push_back(rc);
    }
    bool walled(CKT_Beam_RC* beam) override {
        auto* story = static_cast<CKT_Floor*>(beam->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
        return story && story->is_WalledBeam() && beam->WalledBeam_is(1);
    }
    // End 0 asks for the left beam, any other value for the right one. A neighbour that is not an
    // RC beam comes back null, just like no neighbour at all.
    CKT_Beam_RC* neighbour(CKT_Beam_RC* beam, int end) override {
        return dynamic_cast<CKT_Beam_RC*>(end == 0 ? beam->get_beam_L() : beam->get_beam_R());
    }
    // The group's anchor attribute: "A0" the I end, "0A" the J end, "AA" both.
    bool anchored(CKT_Beam_RC* beam, int end) override {
        auto* group = dynamic_cast<CKT_Group_Beam*>(beam->get_mpGroup());
        // Stays 0 unless the attribute is read: the end counts as anchored only when inq_data
        // succeeds and leaves a nonzero flag. No group, or an empty attribute table, means not
        // anchored.
        int flag = 0;
        if (!group || m_building.get_Attribute_by_GroupBeam().is_empty(CVORN_Attribute_by_GroupBeam::ANCHOR))
            return false;
        return m_building.get_Attribute_by_GroupBeam().inq_data(CVORN_Attribute_by_GroupBeam::ANCHOR, group, end,
                                                                flag) &&
               flag;
    }
    // A beam without a section answers 0.0, as depth does, so a caller must not divide by it
    // untested.
    double width(CKT_Beam_RC* beam) override {
        return beam->get_pFrame_Section() ? beam->get_pFrame_Section()->get_Width() : 0.0;
    }
    double depth(CKT_Beam_RC* beam) override {
        return beam->get_pFrame_Section() ? beam->get_pFrame_Section()->get_Depth() : 0.0;
    }
    // Left and right as the frame sees the beam.
    CKT_Beam_Section_Rebar_Core* core_LMR(CKT_Beam_RC* beam, int which) override {
        // The rebar record is tested first, so a beam without one gives null here and in
        // cores_012.
        return beam->get_rebar() ? beam->get_rebar_design_LMR(which) : nullptr;
    }
    CKT_Beam_Section_Rebar_Core* cores_012(CKT_Beam_RC* beam) override {
        return beam->get_rebar() ? beam->get_rebar()->mo_Core : nullptr;
    }
    CVORN_MemberRebar_BeamRC* member_rebar(CKT_Beam_RC* beam) override { return beam->get_rebar(); }
    bool is_short(CKT_Beam_RC* beam) override { return beam->is_short() != 0; }
    bool is_cantilever(CKT_Beam_RC* beam) override { return beam->is_cantilever() != 0; }
    bool in_union(CKT_Beam_RC*) override { return false; }
    bool refused(CKT_Beam_RC* beam) override {
        return beam->ml_Fail_Moment > 0 || beam->ml_Fail_Shear > 0 || beam->ml_Fail_Torsion > 0;
    }
    // Sorts the beams of the groups that carry the cantilever attribute: "yes" in any letter case
    // sends them to copy, "no" to keep, and any other value to neither list.
    void cantilever_groups(std::vector<CKT_Beam_RC*>& copy, std::vector<CKT_Beam_RC*>& keep) override {
        CVORN_Attribute_by_GroupBeam& attributes = m_building.get_Attribute_by_GroupBeam();
        if (attributes.is_empty(CVORN_Attribute_by_GroupBeam::CANTILEVER)) return;
        std::vector<CKT_Group_Beam*> groups;
        attributes.get_groups(CVORN_Attribute_by_GroupBeam::CANTILEVER, groups);
        for (CKT_Group_Beam* group : groups) {
            CString value;
            if (!attributes.inq_data(CVORN_Attribute_by_GroupBeam::CANTILEVER, group, value)) continue;
            std::vector<CKT_Beam_RC*>* list = value.CompareNoCase("yes") == 0  ? &copy
                                              : value.CompareNoCase("no") == 0 ? &keep
                                                                               : nullptr;
            if (!list) continue;
            std::vector<CKT_Member*> members;
            // Members that run with the group and against it share one list, because the
            // attribute's value applies to the group whatever a beam's direction.
            group->get_Items_Forward(members);
            group->get_Items_Reverse(members);
            for (CKT_Member* m : members)
                if (auto* rc = dynamic_cast<CKT_Beam_RC*>(m)) list->push_back(rc);
        }
    }

private:
    CKT_Model& m_building;
};

}  // namespace

void balance_beams_of_run(CKT_Model& building, std::vector<CKT_Beam_RC*>& design) {
    RC_Beam_Access access(building);
    // Read once, so that both balancing passes and the steps between them follow the same
    // settings.
    const Beam_Balance_Settings settings = beam_balance_settings(&building);
    std::vector<CKT_Beam_RC*> touched;
    balance_longitude_rebar(design, touched, access, settings);
    // Puts the beams reported by the first pass ahead of the run's own, so that the later steps
    // and the caller take them in too: with design holding A, B and touched holding C, design
    // becomes C, A, B.
    design.insert(design.begin(), touched.begin(), touched.end());
    // The first pass's beams are in design by now; the second pass starts with an empty list.
    touched.clear();
    beam_use_equal_if_short(design, access, settings);
    balance_longitude_rebar_Cantilevel_Copy(design, access, settings);
    // The balancing is repeated on whatever bars the short-beam and cantilever steps leave, so it
    // has to stay last.
    balance_longitude_rebar(design, touched, access, settings);
}

// Sorts the beams by the sign of the answer: above 0 designed, below 0 failed with a reason, and 0
// in neither list. Pointers are not tested, so the list must hold no null.
Hinge_Zones_Again design_hinge_zones_again(const std::vector<CKT_Beam_RC*>& beams) {
    Hinge_Zones_Again out;
    for (CKT_Beam_RC* beam : beams) {
        CString reason;
        const int done = beam->design_hinge_zones_again(reason);
        if (done > 0) {
            out.designed.push_back(beam);
        } else if (done < 0) {
            // The reason is made one line before it is used twice, as the beam's status and in the
            // failed list, so both show the same text: "a\nb " becomes "a b".
            reason.Replace("\n", " ");
            reason.Trim();
            beam->set_status_text(reason);
            out.failed.emplace_back(beam, reason);
        }
    }
    return out;
}

Bars_Checked_Again check_bars_again(const std::vector<CKT_Beam_RC*>& beams, const char* step) {
    Bars_Checked_Again out;
    std::unordered_set<CKT_Beam_RC*> seen;
    for (CKT_Beam_RC* beam : beams) {
        // insert answers false in second for a beam already seen, so a beam listed twice is
        // checked and counted once: A, null, B, A checks A and then B.
        if (!beam || !seen.insert(beam).second) continue;
        CString reason;
        const int done = beam->check_bars_again(step, reason);
        // Only 2 puts a beam in added and only a negative answer puts it in failed; a beam with
        // any other answer is left out of the result.
        if (done == 2)
            out.added.push_back(beam);
        else if (done < 0)
            out.failed.emplace_back(beam, reason);
    }
    return out;
}

// Gives one line with the number of strengthened beams, then one line per failed beam with its
// story, name and reason. With both lists empty the text is empty.
CString bars_checked_again_text(const Bars_Checked_Again& checked, const char* step) {
    CString text;
    if (!checked.added.empty())
        text.AppendFormat("%s後配筋檢核: %zu 根梁加筋 (bars added where the bars, each layer at its own depth, fell "
                          "short of Mu or of εt >= 0.004)\n",
                          step, checked.added.size());
    for (const auto& [beam, reason] : checked.failed) {
        auto* story = static_cast<CKT_Floor*>(beam->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
        text.AppendFormat("%s %s: %s\n", story ? story->get_name().GetString() : "", beam->get_name().GetString(),
                          reason.GetString());
    }
    return text;
}
