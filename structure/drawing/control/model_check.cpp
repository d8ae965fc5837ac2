// The model check (model_check.h): links, drawings of members that are
// gone, members drawn twice and drawn sections, over the whole model.
#include "model_check.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Column.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section.h"
#include "CKT_Group.h"
#include "CKT_Group_Beam.h"
#include "CKT_Group_Column.h"
#include "CKT_Member_Line.h"
#include "CKT_Model.h"
#include "CVORN_FloorGroup.h"
#include "CVORN_Support.h"
#include "floor_groups.h"

namespace {

std::string name_of(const CRecord* r) { return r ? std::string(r->get_name().GetString()) : std::string("?"); }

// The floor's name goes in front because the same member name can stand on several stories; a
// member under no floor gets its own name alone, and null gives "?".
std::string member_name(const CKT_Member* m) {
    const CRecord* floor = m ? m->get_ancestor(RUNTIME_CLASS(CKT_Floor)) : nullptr;
    return (floor ? name_of(floor) + " " : std::string()) + name_of(m);
}

// Walks from the record up through its fathers and puts their names in front, so a span 3 in a
// drawing B1 on a sheet S1 reads "S1/B1/3". The walk ends at the drawing controller or the model,
// and neither adds its name.
std::string drawing_name(const CRecord* r) {
    std::string text;
    for (const CRecord* at = r; at && !dynamic_cast<const CKT_Model*>(at); at = at->get_father()) {
        if (!dynamic_cast<const CKT_DrawCtl*>(at)) text = name_of(at) + (text.empty() ? "" : "/" + text);
        if (dynamic_cast<const CKT_DrawCtl*>(at)) break;
    }
    return text;
}

// Lengths less than 0.05 apart count as equal: 60 and 60.04 match, 60 and 60.06 do not.
// match_drawn_sections compares exactly, so it may change a span that is no finding here.
bool same_size(double a, double b) { return std::fabs(a - b) < 0.05; }

// The checks share members, the addresses of the beams and columns the model holds now.
// collect_members must run before the others, since with an empty set good links would look
// broken. Lookup is by address, so a new beam with the name of a deleted one does not stand in for
// it.
struct Checker {
    CKT_Model& building;
    bool added;
    std::vector<Model_Check_Finding> found;
    std::set<const CRecord*> members;

    // Double drawings are dropped here when added is set, so the drawing checks report them
    // without asking.
    void add(const char* kind, std::string text) {
        if (added && std::string(kind) == "twice") return;
        found.push_back({kind, std::move(text)});
    }

    void collect_members() {
        CRecords<CKT_Floor*>& floors = building.get_Floors();
        for (long f = 0; f < floors.get_count(); ++f) {
            CKT_Floor* floor = floors.get_at(f);
            if (!floor) continue;
            for (long i = 0; i < floor->get_Beams().get_count(); ++i) {
                CKT_Beam* beam = floor->get_Beams().get_at(i);
                members.insert(beam);
                // A continuous beam's spans stay members (beams rest on them).
                if (auto* joined = dynamic_cast<CKT_Beam_RC_Union*>(beam))
                    for (CKT_Beam_RC* part : joined->get_members().get_list()) members.insert(part);
            }
            for (long i = 0; i < floor->get_Columns().get_count(); ++i)
                members.insert(floor->get_Columns().get_at(i));
        }
    }

    void check_supports() {
        CRecords<CKT_Floor*>& floors = building.get_Floors();
        for (long f = 0; f < floors.get_count(); ++f) {
            CKT_Floor* floor = floors.get_at(f);
            if (!floor) continue;
            for (long i = 0; i < floor->get_Beams().get_count(); ++i) {
                CKT_Beam* beam = floor->get_Beams().get_at(i);
                if (!beam) continue;
                for (long end = 0; end < 2; ++end)
                    for (long k = 0; k < 2; ++k) {
                        CRecord* by = beam->inq_support(0, end, k).get_member();
                        if (!by) continue;
                        // A support is a member of the model (column, beam
                        // or wall); walls are not in the member lists.
                        if ((dynamic_cast<CKT_Beam*>(by) || dynamic_cast<CKT_Column*>(by)) && !members.count(by))
                            add("link", member_name(beam) + ": 支承 " + name_of(by) + " 不在模型中");
                    }
            }
        }
    }

    // Tests the link both ways: what the group lists must be in the model, and a listed line
    // member must point back to this same group. A floor without such a list is passed over.
    template <class Group>
    void check_group_list(CKT_Floor* floor, CRecords<Group*>* list) {
        if (!list) return;
        for (long g = 0; g < list->get_count(); ++g) {
            CKT_Group* group = list->get_at(g);
            if (!group) continue;
            std::vector<CKT_Member*> items;
            group->get_Items_Forward(items);
            for (CKT_Member* m : items) {
                // The address is looked up before the member is read, because a member no longer
                // in the model may have been deleted. For the same reason the text names the group
                // and not the member.
                if (!m || !members.count(m)) {
                    add("link", name_of(floor) + " 群組 " + name_of(group) + ": 成員不在模型中");
                    continue;
                }
                auto* line = dynamic_cast<CKT_Member_Line*>(m);
                if (line && line->get_mpGroup() != group)
                    add("link", name_of(floor) + " 群組 " + name_of(group) + ": " + member_name(m) + " 不指回群組");
            }
        }
    }

    void check_groups() {
        CRecords<CKT_Floor*>& floors = building.get_Floors();
        for (long f = 0; f < floors.get_count(); ++f) {
            CKT_Floor* floor = floors.get_at(f);
            if (!floor) continue;
            check_group_list(floor, floor->get_Group_Beams());
            check_group_list(floor, floor->get_Group_Columns());
        }
        // Stories are compared by address as well; one that is not found is not read, and the
        // finding gives the name of the floor group instead.
        std::set<const CKT_Floor*> stories;
        for (long f = 0; f < floors.get_count(); ++f) stories.insert(floors.get_at(f));
        for (const CRuntimeClass* cls : {RUNTIME_CLASS(CKT_Beam), RUNTIME_CLASS(CKT_Column)}) {
            std::vector<CVORN_FloorGroup>* groups = floorgroup_get(building, cls);
            if (!groups) continue;
            for (const CVORN_FloorGroup& group : *groups)
                for (const CKT_Floor* floor : group.get_floors())
                    if (!stories.count(floor))
                        add("link", std::string("樓群 ") + group.get_name().GetString() + ": 樓層不在模型中");
        }
    }

    void check_beam_drawings() {
        CKT_DrawCtl_Beam* control = building.get_DrawCtl_Beam();
        if (!control) return;
        std::vector<CKT_DrawBeams*> drawings;
        control->get_DrawBeams(drawings);
        // Kept across all drawings, so a beam drawn once in each of two drawings is met again. The
        // key is the beam itself, because one model name can stand for a different beam on each
        // story.
        std::map<const CKT_Beam_RC*, const CKT_DrawSpan*> drawn;
        for (CKT_DrawBeams* drawing : drawings) {
            std::vector<CKT_DrawSpan*> spans;
            drawing->get_DrawSpans(spans);
            for (CKT_DrawSpan* span : spans) {
                const CString& model = span->get_model_name();
                // A span typed in stands for no model beam ("nil").
                if (model.IsEmpty() || model == "nil" || model == "NULL") continue;
                std::vector<CKT_Floor*> floors;
                span->get_floors(floors);
                // Drawn for every story of its run: a story without the beam
                // draws a member that is not there.
                for (CKT_Floor* floor : floors)
                    if (floor && !floor->get_beam(model.GetString()))
                        add("gone", drawing_name(span) + ": " + name_of(floor) + " " + model.GetString() + " 不在模型中");
                // The span's own beam on each story of its run (a group's
                // other members are drawn by the spans of their own names).
                std::vector<CKT_Beam_RC*> beams;
                // The test for gone members above takes a beam of any kind, while the tests from
                // here on take RC beams alone; others drop out by the cast.
                for (CKT_Floor* floor : floors)
                    if (auto* beam = floor ? dynamic_cast<CKT_Beam_RC*>(floor->get_beam(model.GetString())) : nullptr)
                        beams.push_back(beam);
                for (CKT_Beam_RC* beam : beams) {
                    // emplace keeps the first span that drew the beam, so three spans over one
                    // beam give two findings, both naming the first. The same span coming back to
                    // the beam, as when its run lists a story twice, is no finding.
                    const auto [at, fresh] = drawn.emplace(beam, span);
                    if (!fresh && at->second != span)
                        add("twice", member_name(beam) + ": 畫於 " + drawing_name(at->second) + " 與 " +
                                         drawing_name(span));
                    CKT_Frame_Section* section = beam->get_pFrame_Section();
                    if (!section || section->get_Width() <= 0 || section->get_Depth() <= 0) continue;
                    // Width and depth are compared in order: a span drawn 60x30 for a 30x60
                    // section is a finding, while a column drawing may be turned.
                    if (!same_size(span->get_width(), section->get_Width()) ||
                        !same_size(span->get_depth(), section->get_Depth())) {
                        char text[160];
                        std::snprintf(text, sizeof text, ": 圖 %gx%g, 模型 %gx%g", span->get_width(),
                                      span->get_depth(), section->get_Width(), section->get_Depth());
                        add("section", member_name(beam) + " " + drawing_name(span) + text);
                    }
                }
            }
        }
    }

    // Works in two directions: from the drawings to the columns they draw, then from the members
    // back to the drawing they point to. The second pass finds links the first cannot see, as a
    // drawing outside the controller is not in its list.
    void check_column_drawings() {
        CKT_DrawCtl_Column* control = building.get_DrawCtl_Column();
        if (!control) return;
        std::vector<CKT_DrawColumns*> drawings;
        control->get_DrawColumns(drawings);
        const std::set<const CKT_DrawColumns*> known(drawings.begin(), drawings.end());
        std::map<const CKT_Member_Line*, const CKT_DrawColumns*> drawn;
        for (CKT_DrawColumns* drawing : drawings) {
            std::vector<CKT_Member_Line*> lines;
            drawing->get_members(lines);
            for (CKT_Member_Line* m : lines)
                if (!m || !members.count(m)) add("gone", drawing_name(drawing) + ": 柱不在模型中");
            // The drawing's own column on each story of its run (a group's
            // other members are drawn by the drawings of their own lines).
            std::vector<CKT_Floor*> floors;
            drawing->get_floors(floors);
            for (CKT_Floor* floor : floors) {
                CKT_Column* m = floor ? floor->get_Columns().search_name(drawing->get_name().GetString()) : nullptr;
                if (!m) continue;
                const auto [at, fresh] = drawn.emplace(m, drawing);
                if (!fresh && at->second != drawing)
                    add("twice", member_name(m) + ": 畫於 " + drawing_name(at->second) + " 與 " +
                                     drawing_name(drawing));
                CKT_Frame_Section* section = m->get_pFrame_Section();
                const double w = drawing->get_dimension_w(), h = drawing->get_dimension_h();
                if (!section || section->get_Width() <= 0 || section->get_Depth() <= 0 || w <= 0 || h <= 0) continue;
                const double sw = section->get_Width(), sd = section->get_Depth();
                // Either way round counts as equal: a 40x60 drawing of a 60x40 section fails the
                // first pair and passes the second, so nothing is reported.
                if (!(same_size(w, sw) && same_size(h, sd)) && !(same_size(w, sd) && same_size(h, sw))) {
                    char text[160];
                    std::snprintf(text, sizeof text, ": 圖 %gx%g, 模型 %gx%g", w, h, sw, sd);
                    add("section", member_name(m) + " " + drawing_name(drawing) + text);
                }
            }
        }
        // Members to their drawings.
        for (const CRecord* r : members) {
            // Null, records that are no line member and members without a linked drawing fall out
            // here. The set is ordered by address, so the findings of this loop do not follow the
            // order of the model.
            const auto* m = dynamic_cast<const CKT_Member_Line*>(r);
            const CKT_DrawColumns* plot = m ? m->linked_plot() : nullptr;
            if (!plot) continue;
            // An unknown drawing is reported without its name and is not read, since the pointer
            // may be left from a deleted drawing; a known one is then asked whether it lists the
            // member.
            if (!known.count(plot)) {
                add("link", member_name(m) + ": 柱圖不在柱配筋圖中");
                continue;
            }
            std::vector<CKT_Member_Line*> lines;
            plot->get_members(lines);
            if (std::find(lines.begin(), lines.end(), m) == lines.end())
                add("link", member_name(m) + ": 柱圖 " + drawing_name(plot) + " 不畫此柱");
        }
    }
};

}  // namespace

std::vector<Model_Check_Finding> model_check(CKT_Model& building, bool added) {
    Checker c{building, added, {}, {}};
    c.collect_members();
    c.check_supports();
    c.check_groups();
    c.check_beam_drawings();
    c.check_column_drawings();
    // The move is written out because a plain return of a local object's member would copy the
    // list.
    return std::move(c.found);
}

// The count goes on the first line and the findings follow, one to a line, so two findings give
// three lines.
std::string model_check_text(const std::vector<Model_Check_Finding>& findings) {
    if (findings.empty()) return "模型檢查: OK\n";
    std::string text = "模型檢查: " + std::to_string(findings.size()) + " 項\n";
    for (const Model_Check_Finding& f : findings) text += "  " + f.kind + ": " + f.text + "\n";
    return text;
}
