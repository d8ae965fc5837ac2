/*
 * Keeps the beam grouping settings in step with the profile and the settings dialog, and uses them
 * to cut beams into strings and to gather beams into named groups. Reading, writing and editing
 * work on the same fields, so what was last loaded or typed steers the next grouping. Grouping
 * offers each RC beam to the groups made so far, then names the finished groups and hands them to
 * the story. Stringing is independent of the groups: it looks at the supports and the end gap
 * between neighbours in the list, so the order of the beams handed in decides its result.
 */
#include "CKT_Group_BeamCtl.h"

#include "CKT_Beam_RC.h"
#include "CKT_Floor.h"
#include "CKT_Group_Beam.h"
#include "CVORN_DLGx.h"
#include "CVORN_Error.h"
#include "KTUI_profile.h"
#include "profile_field.h"

namespace {

const char* const kSection = "CKT_Group_BeamCtl";

// Mode 0 fills value from the profile, with def for a missing key; any other mode writes value and
// ignores def, which is why the writing calls can pass nullptr.
void profile_text(long mode, const char* key, const char* def, CString& value) {
    if (mode == 0)
        value = ini_read(kSection, key, def, nullptr);
    else
        ini_write(kSection, key, nullptr, "%s", value.GetString());
}

void profile_long(long mode, const char* key, const char* def, long& value) {
    if (mode == 0)
        ini_read(kSection, key, def, nullptr, "%ld", &value);
    else
        ini_write(kSection, key, nullptr, "%ld", value);
}

// Goes through a long because profile_long scans with "%ld", and an int may be narrower than that.
// When writing, the copy back leaves value as it was.
void profile_int(long mode, const char* key, const char* def, int& value) {
    long wide = value;
    profile_long(mode, key, def, wide);
    value = static_cast<int>(wide);
}

void profile_double(long mode, const char* key, const char* def, double& value) {
    vorn_settings::profile_double(kSection, mode, key, def, "%lf", value);
}

// Whether the support at a beam end lets the string go on: a column stops
// it, and so does a girder deeper than the beam by more than the step.
bool support_continues(const CVORN_Support& support, double depth, double step) {
    if (support.get_type() == CVORN_Support::TYPE_C) return false;
    // The step itself still passes: for a beam 60 deep and a step of 0.5, a girder of 60.5 lets
    // the string go on and one of 61 stops it. A support that is neither column nor girder passes
    // whatever its depth.
    return support.get_type() != CVORN_Support::TYPE_G || support.get_width2() - depth <= step;
}

}  // namespace

// Callers share this one object and must not delete it. Until profile_io(0) has run it holds the
// field initialisers of the class.
CKT_Group_BeamCtl* CKT_Group_BeamCtl::get() {
    static CKT_Group_BeamCtl settings;
    return &settings;
}

void CKT_Group_BeamCtl::Serialize(CArchive&) {}

void CKT_Group_BeamCtl::profile_io(long mode) {
    // The default texts repeat the field initialisers of the class. Change both together, or a
    // missing key would give another value than a freshly made object.
    if (mode == 0) {
        profile_double(0, "md_Tol_VeryClose", "1.0", md_Tol_VeryClose);
        profile_text(0, "prefix.mo_GirderXY[0]", "GX", prefix.mo_GirderXY[0]);
        profile_text(0, "prefix.mo_GirderXY[1]", "GY", prefix.mo_GirderXY[1]);
        profile_long(0, "prefix.ml_GirderStart[0]", "1", prefix.ml_GirderStart[0]);
        profile_long(0, "prefix.ml_GirderStart[1]", "1", prefix.ml_GirderStart[1]);
        profile_text(0, "prefix.mo_BeamXY[0]", "bX", prefix.mo_BeamXY[0]);
        profile_text(0, "prefix.mo_BeamXY[1]", "bY", prefix.mo_BeamXY[1]);
        profile_long(0, "prefix.ml_BeamStart[0]", "1", prefix.ml_BeamStart[0]);
        profile_long(0, "prefix.ml_BeamStart[1]", "1", prefix.ml_BeamStart[1]);
        profile_int(0, "step.geometry.m_Length_Enable", "1", step.geometry.m_Length_Enable);
        profile_double(0, "step.geometry.m_Length", "50", step.geometry.m_Length);
        profile_double(0, "step.geometry.m_BD", "0.5", step.geometry.m_BD);
        profile_double(0, "step.girder.rebar.m_As", "2.5", step.girder.rebar.m_As);
        profile_double(0, "step.girder.rebar.m_Av_s", "0.02", step.girder.rebar.m_Av_s);
        profile_double(0, "step.girder.rebar.m_Al", "2.5", step.girder.rebar.m_Al);
        profile_double(0, "step.beam.rebar.m_As", "2.5", step.beam.rebar.m_As);
        profile_double(0, "step.beam.rebar.m_Av_s", "0.02", step.beam.rebar.m_Av_s);
        profile_double(0, "step.beam.rebar.m_Al", "2.5", step.beam.rebar.m_Al);
        profile_int(0, "name.m_Number_Digit", "2", name.m_Number_Digit);
        return;
    }
    // The keys must be spelled exactly as in the reading half; a setting added there but not here
    // would fall back to its default at the next load.
    profile_double(mode, "md_Tol_VeryClose", nullptr, md_Tol_VeryClose);
    profile_text(mode, "prefix.mo_BeamXY[0]", nullptr, prefix.mo_BeamXY[0]);
    profile_text(mode, "prefix.mo_BeamXY[1]", nullptr, prefix.mo_BeamXY[1]);
    profile_text(mode, "prefix.mo_GirderXY[0]", nullptr, prefix.mo_GirderXY[0]);
    profile_text(mode, "prefix.mo_GirderXY[1]", nullptr, prefix.mo_GirderXY[1]);
    profile_long(mode, "prefix.ml_BeamStart[0]", nullptr, prefix.ml_BeamStart[0]);
    profile_long(mode, "prefix.ml_BeamStart[1]", nullptr, prefix.ml_BeamStart[1]);
    profile_long(mode, "prefix.ml_GirderStart[0]", nullptr, prefix.ml_GirderStart[0]);
    profile_long(mode, "prefix.ml_GirderStart[1]", nullptr, prefix.ml_GirderStart[1]);
    profile_int(mode, "name.m_Number_Digit", nullptr, name.m_Number_Digit);
    profile_int(mode, "step.geometry.m_Length_Enable", nullptr, step.geometry.m_Length_Enable);
    profile_double(mode, "step.geometry.m_Length", nullptr, step.geometry.m_Length);
    profile_double(mode, "step.geometry.m_BD", nullptr, step.geometry.m_BD);
    profile_double(mode, "step.girder.rebar.m_As", nullptr, step.girder.rebar.m_As);
    profile_double(mode, "step.girder.rebar.m_Av_s", nullptr, step.girder.rebar.m_Av_s);
    profile_double(mode, "step.girder.rebar.m_Al", nullptr, step.girder.rebar.m_Al);
    profile_double(mode, "step.beam.rebar.m_As", nullptr, step.beam.rebar.m_As);
    profile_double(mode, "step.beam.rebar.m_Av_s", nullptr, step.beam.rebar.m_Av_s);
    profile_double(mode, "step.beam.rebar.m_Al", nullptr, step.beam.rebar.m_Al);
}

long CKT_Group_BeamCtl::edit_ui(CVORN_DLGx* dlg) {
    if (!dlg) return 0;
    dlg->dlg_item_text("2.1 X向大梁前置碼\nex:GX,G", prefix.mo_GirderXY[0], 0, 1);
    dlg->dlg_item_long("2.2 X向大梁起始編號\nex:1", prefix.ml_GirderStart[0], 0, 10000, 1);
    dlg->dlg_item_text("2.3 ....Y向大梁前置碼\nex:GY,B", prefix.mo_GirderXY[1], 0, 1);
    dlg->dlg_item_long("2.4 ....Y向大梁起始編號\nex:1", prefix.ml_GirderStart[1], 0, 10000, 1);
    dlg->dlg_item_text("2.5 X向小梁前置碼\nex:b", prefix.mo_BeamXY[0], 0, 1);
    dlg->dlg_item_long("2.6 X向小梁起始編號\nex:1", prefix.ml_BeamStart[0], 0, 10000, 1);
    dlg->dlg_item_text("2.7 ....Y向小梁前置碼\nex:b", prefix.mo_BeamXY[1], 0, 1);
    dlg->dlg_item_long("2.8 ....Y向小梁起始編號\nex:1", prefix.ml_BeamStart[1], 0, 10000, 1);
    dlg->dlg_item_length("2.9 梁接續誤差\nex:1.0cm", md_Tol_VeryClose, 0.00001, 100000, 1);
    dlg->dlg_item_int("2.10 編號位數\n>=1, ex:2 則為1GX02", name.m_Number_Digit, 1, 5, 1);
    dlg->dlg_item_checkbox("2.11 要比對長度", step.geometry.m_Length_Enable, 1);
    dlg->dlg_item_length("2.12 心長級距\nex:50.", step.geometry.m_Length, 0, 100000, 1);
    dlg->dlg_item_length("2.13 斷面級距\nex:0.5", step.geometry.m_BD, 0, 100, 1);
    dlg->dlg_item_length("2.14 大梁:主筋級距\n主筋面積級距,ex:5.cm2", step.girder.rebar.m_As, 0.00001, 100000, 1);
    dlg->dlg_item_length("2.15 大梁:剪力筋級距\n剪力筋級距,ex:0.02cm2/cm", step.girder.rebar.m_Av_s, 0.00001, 100000,
                         1);
    dlg->dlg_item_length("2.16 大梁:扭力筋級距\n扭力筋面積級距ex:5.cm2", step.girder.rebar.m_Al, 0.00001, 100000, 1);
    dlg->dlg_item_length("2.17 小梁:主筋級距\n主筋面積級距,ex:5.cm2", step.beam.rebar.m_As, 0.00001, 100000, 1);
    dlg->dlg_item_length("2.18 小梁:剪力筋級距\n剪力筋級距,ex:0.02cm2/cm", step.beam.rebar.m_Av_s, 0.00001, 100000, 1);
    dlg->dlg_item_length("2.19 小梁:扭力筋級距\n扭力筋面積級距ex:5.cm2", step.beam.rebar.m_Al, 0.00001, 100000, 1);
    // The number of rows is kept by hand: a row added or removed above must change it too.
    return 19;
}

// The digits setting is a minimum width, not a limit: with 2 digits, "GX" and 7 give "GX07", while
// 123 gives "GX123" uncut.
CString CKT_Group_BeamCtl::make_name(const CString& text, long number) const {
    CString out;
    out.Format("%s%0*ld", text.GetString(), name.m_Number_Digit, number);
    return out;
}

void CKT_Group_BeamCtl::make_groups(long direction, std::vector<CKT_Beam*>& beams, std::vector<CKT_Group_Beam*>& out) {
    out.clear();
    if (beams.empty()) return;
    // The story is found through the first beam, so that entry must not be null; null entries
    // further on are skipped. The beams are taken to lie in one story, as the new groups go into
    // this one.
    auto* story = dynamic_cast<CKT_Floor*>(beams.front()->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    if (!story) {
        // The groups would belong to no story: nothing is grouped.
        CVORN_Error::report("CKT_Group_BeamCtl::make_groups", __LINE__, "NGS: the beams lie in no story");
        return;
    }
    // Any direction but 0 counts as Y, which keeps the index within the two-element prefix and
    // start arrays.
    const int d = direction == 0 ? 0 : 1;

    std::vector<CKT_Group_Beam*> groups;
    for (CKT_Beam* beam : beams) {
        // Only RC beams are grouped: any other would leave an empty group.
        if (!beam || !beam->IsKindOf(RUNTIME_CLASS(CKT_Beam_RC))) continue;
        bool taken = false;
        // The first group that accepts wins, and a group compares with its first forward beam, so
        // the order of the beams matters. With a length step of 50, lengths 400, 440, 480 give two
        // groups, since 480 is 80 away from 400; in the order 440, 400, 480 all three fit one.
        for (CKT_Group_Beam* group : groups)
            if (group->try_add_one(this, beam)) {
                taken = true;
                break;
            }
        if (taken) continue;
        auto* group = new CKT_Group_Beam;
        groups.push_back(group);
        // This beam becomes the one that later beams are compared with.
        group->try_add_one(this, beam);
    }

    // Girder groups first, then the others; each kind numbers from its own
    // start.
    std::vector<CKT_Group_Beam*> girders, others;
    for (CKT_Group_Beam* group : groups) {
        std::vector<CKT_Member*> members;
        // The first forward beam speaks for the whole group, because try_add_one takes in only
        // beams of the same kind, girder or not.
        group->get_Items_Forward(members);
        auto* first = members.empty() ? nullptr : dynamic_cast<CKT_Beam*>(members.front());
        (first && first->is_girder() ? girders : others).push_back(group);
    }
    // A name the story already gives a beam group is passed over: two
    // groups of one name on a story would be taken for one by every look-up.
    auto place = [&](std::vector<CKT_Group_Beam*>& list, const CString& text, long start) {
        // The number runs on over the whole list and skips taken names: from start 1, with GX02
        // already in the story, two groups become GX01 and GX03.
        long number = start;
        for (size_t k = 0; k < list.size(); ++k) {
            CKT_Group_Beam* group = list[k];
            CString group_name = make_name(text, number);
            while (story->floorgroup_search_group(RUNTIME_CLASS(CKT_Beam), group_name))
                group_name = make_name(text, ++number);
            ++number;
            // The name is set before the group joins the story and before the members rebuild
            // their display names, so both meet the final name.
            group->set_name(group_name);
            story->add_record(group);
            std::vector<CKT_Member*> members;
            group->get_Items_Forward(members);
            for (CKT_Member* member : members) member->update_DisplayName();
            out.push_back(group);
        }
    };
    place(girders, prefix.mo_GirderXY[d], prefix.ml_GirderStart[d]);
    place(others, prefix.mo_BeamXY[d], prefix.ml_BeamStart[d]);
}

void CKT_Group_BeamCtl::try_connect_beams(std::vector<CKT_Beam*>& beams, std::vector<std::vector<CKT_Beam*>>& strings) {
    // The test below is strict: with a tolerance of 1.0, ends 2.9 apart connect and ends 3.0 apart
    // do not.
    const double gap = 3.0 * md_Tol_VeryClose;
    const double s = step.geometry.m_BD;
    auto continues = [&](CKT_Beam* last, CKT_Beam* next) {
        // Only the next beam is tested for its kind. A beam that is not RC can therefore open a
        // string, but it cannot extend one.
        if (!next->IsKindOf(RUNTIME_CLASS(CKT_Beam_RC))) return false;
        // Both sides of the joint are asked, each support against the depth of its own beam; one
        // that stops the string is enough.
        if (!support_continues(last->inq_support(1, 1, 1), last->get_h(), s)) return false;
        if (!support_continues(next->inq_support(1, 0, 1), next->get_h(), s)) return false;
        // Ends can only be measured between beams with both joints.
        if (!last->get_endi() || !last->get_endj() || !next->get_endi() || !next->get_endj()) return false;
        MKT_Vector3d last_left, last_right, next_left, next_right;
        last->get_ends_LR(last_left, last_right);
        next->get_ends_LR(next_left, next_right);
        // The right end of the last beam is measured against the left end of the next, so the
        // beams must come in order from left to right.
        return last_right.distanceN(next_left, 3) < gap;
    };
    std::vector<CKT_Beam*> string;
    for (CKT_Beam* beam : beams) {
        if (!beam) continue;
        if (!string.empty() && continues(string.back(), beam)) {
            string.push_back(beam);
            continue;
        }
        if (!string.empty()) strings.push_back(string);
        // A beam that does not continue the open string starts a new one, so a beam with no
        // neighbour still comes out as a string of one.
        string.assign(1, beam);
    }
    // The last string is still open when the loop ends and would be lost without this.
    if (!string.empty()) strings.push_back(string);
}
