// The story's continuous beams: the test and the making of a continuous beam
// from names or beams, taking continuous beams apart from the tree, and the
// spine rebuild of the story's line members.
#include <algorithm>

#include "CAttribute_Records.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Error.h"
#include "string_helpers.h"

// Tests, makes and takes apart the continuous beams of a story. A name such as B1-B2 is split into
// member names; the test checks that they exist and that neighbours connect, while the maker looks
// the beams up and passes them to the overload that does the work. That overload filters the
// beams, builds the joined name, checks it against the beam list and only then fills and registers
// the union. Taking a union apart hands its group on to the former members.
int CKT_Floor::can_create_1_union_beam(CString& name, int same_frame, CString& report) {
    report = get_name();
    // The whole name is looked up before it is split, since an existing union carries the joined
    // name itself.
    if (mo_Beams.search_name(name)) {
        report.AppendFormat("已有合成跨= %s", name.GetString());
        return 0;
    }
    std::vector<CString> names;
    string_2_tokens(name, names, " -", 0);
    if (names.size() < 2) {
        report += "跨數必須 >= 2";
        return 0;
    }
    std::vector<CKT_Beam*> beams;
    for (const CString& n : names) {
        CKT_Beam* beam = mo_Beams.search_name(n);
        if (!beam) {
            report.AppendFormat(" N.G, %s無法產生合成跨 %s", get_name().GetString(), name.GetString());
            return 0;
        }
        beams.push_back(beam);
    }
    // Only neighbours in the given order are tested: B1-B2-B3 checks B1 with B2 and B2 with B3, so
    // the order of the names matters.
    for (size_t k = 1; k < beams.size(); ++k) {
        if (beams[k - 1]->is_connected(beams[k], same_frame)) continue;
        report.AppendFormat(" N.G, %s與%s不平行 ", beams[k - 1]->get_name().GetString(),
                            beams[k]->get_name().GetString());
        return 0;
    }
    report += "  yes";
    return 1;
}

// Names not found are dropped without a message, and connection is not tested here;
// can_create_1_union_beam does both checks.
CKT_Beam_RC_Union* CKT_Floor::create_1_union_beam(CString& name) {
    std::vector<CString> names;
    string_2_tokens(name, names, " -", 0);
    std::vector<CKT_Beam*> beams;
    for (const CString& n : names)
        if (CKT_Beam* beam = mo_Beams.search_name(n)) beams.push_back(beam);
    return create_1_union_beam(beams);
}

// Unsuitable beams are left out one by one, and null is returned if fewer than two remain or the
// list refuses the name. For B1, B1, B2 a warning is given and the union B1-B2 is made.
CKT_Beam_RC_Union* CKT_Floor::create_1_union_beam(std::vector<CKT_Beam*>& beams) {
    std::vector<CKT_Beam*> members;
    bool repeat = false;
    for (CKT_Beam* b : beams) {
        if (std::find(members.begin(), members.end(), b) != members.end()) {
            repeat = true;
            continue;
        }
        members.push_back(b);
    }
    if (repeat) {
        CString text = "NG:在建構串梁時,遇到重複單梁,雖已效正,建議檢查\n";
        text.AppendFormat("樓層:%s\n", get_name().GetString());
        text += "單梁:";
        for (size_t k = 0; k < beams.size(); ++k) text += (k ? "," : "") + beams[k]->get_name();
        CVORN_Diagnostics::sink().report(text, CVORN_Diagnostics::kWarning);
    }
    // Only single RC beams of this story's list can be members; a union of
    // fewer than two would stand in the story without beams.
    std::vector<CKT_Beam*> kept;
    for (CKT_Beam* b : members) {
        // The father test holds a beam to this story's own list; a null entry fails it too, and
        // the checks after it are then not evaluated.
        const bool here = b && b->get_father() == &mo_Beams;
        if (here && b->IsKindOf(RUNTIME_CLASS(CKT_Beam_RC)) && b->inq_source() != SOURCE_UNION) {
            kept.push_back(b);
            continue;
        }
        CString text;
        text.Format("NG: %s: %s cannot join a continuous beam", get_name().GetString(),
                    b ? b->get_name().GetString() : "?");
        CVORN_Error::report("CKT_Floor::create_1_union_beam", __LINE__, text);
    }
    if (kept.size() < 2) {
        CVORN_Error::report("CKT_Beam_RC_Union::set_beams", 85, "NGS");
        return nullptr;
    }
    // The union joins one frame, the first found among its members in their order.
    CKT_Frame* frame = nullptr;
    for (CKT_Beam* b : kept)
        if ((frame = b->get_frame())) break;
    auto* u = new CKT_Beam_RC_Union;
    // The beam list must take the union before the members leave it.
    CString name;
    for (CKT_Beam* b : kept) name += (name.IsEmpty() ? "" : "-") + b->get_name();
    u->set_name(name);
    // If the list has no attribute of this type, no name is refused.
    const auto* attribute = dynamic_cast<const CAttribute_Records*>(mo_Beams.get_attribute());
    const bool refused = attribute && ((attribute->get_mmName_Required() && name.IsEmpty()) ||
                                       (!attribute->get_mmRepeat_Allowed() && mo_Beams.search_name(name)));
    if (refused) {
        CString text;
        text.Format("NG: %s: the beam list takes no continuous beam named %s", get_name().GetString(),
                    name.GetString());
        CVORN_Diagnostics::sink().report(text, CVORN_Diagnostics::kError);
        // The union is not yet in any list and holds no members, so deleting it leaves the beams
        // where they were.
        delete u;
        return nullptr;
    }
    u->set_beams(kept);
    add_record(u);
    u->update();
    if (frame) frame->add_record(u);
    return u;
}

long CKT_Floor::disassemble_union_beams(std::vector<CRecord*>& selected) {
    // A union picked twice is taken apart once: it is gone after the first.
    std::vector<CKT_Beam_RC_Union*> unions;
    // All casts are done before the first deletion, so no pointer in the selection is looked at
    // after its record is gone.
    for (CRecord* record : selected)
        if (auto* u = dynamic_cast<CKT_Beam_RC_Union*>(record))
            if (std::find(unions.begin(), unions.end(), u) == unions.end()) unions.push_back(u);
    for (CKT_Beam_RC_Union* u : unions) {
        // The members are copied, and the group and direction read, before the deletion, because
        // the union cannot be asked afterwards.
        std::vector<CKT_Beam_RC*> members = u->get_members().get_list();
        CKT_Group* group = u->get_mpGroup();
        const int reverse = u->get_mbGroupReverse();
        CRecord::del_record(u);
        // Without a group on the union there is nothing to hand on, and the members keep their own
        // settings.
        if (!group) continue;
        for (CKT_Beam_RC* b : members) {
            b->set_group(group, reverse);
            b->update_DisplayName();
            b->set_attribute_descendant(nullptr);
        }
    }
    redraw_window();
    return 1;
}

// Walks the beam, brace and column lists; walls and isolators are not touched.
void CKT_Floor::create_member_spine_curve() {
    for (CKT_Beam* b : mo_Beams.get_list()) b->create_member_spine_curve();
    for (CKT_Brace* b : mo_Braces.get_list()) b->create_member_spine_curve();
    for (CKT_Column* c : mo_Columns.get_list()) c->create_member_spine_curve();
}
