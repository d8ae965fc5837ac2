// A drawn span follows the model: whether its members changed, its
// boundary (size, supports, neighbours, walls) and its bars as the envelope
// of its model beams; the cut-off lengths of its bars and its list text.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Parameters.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSpan.h"
#include "kind_cast.h"
#include "span_audit.h"
#include "span_bar_checks.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section.h"
#include "CKT_Group_Beam.h"
#include "CKT_Material.h"
#include "CKT_Model.h"
#include "CKT_Parameter_RC_Beam.h"
#include "CVORN_Material_Properties.h"
#include "CVORN_Code.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_RebarTableCtl.h"
#include "beam_design_rules.h"
#include "beam_rebar_cutting.h"
#include "beam_stirrup_zones.h"

namespace {

// The first beam get_Beam_RCs would answer, without listing the others: the
// first RC beam of the span's floors, a floor's beam standing for its
// group's members.
CKT_Beam_RC* first_Beam_RC(const CKT_DrawSpan& span) {
    std::vector<CKT_Floor*> floors;
    span.get_floors(floors);
    for (CKT_Floor* floor : floors) {
        CKT_Beam* beam = floor->get_beam(span.get_model_name());
        if (!beam) continue;
        if (!dynamic_cast<CKT_Group_Beam*>(beam->get_mpGroup())) {
            if (auto* rc = dynamic_cast<CKT_Beam_RC*>(beam)) return rc;
            continue;
        }
        std::vector<CKT_Member_Line*> members;
        beam->get_group_members(members);
        for (CKT_Member_Line* m : members)
            if (auto* rc = dynamic_cast<CKT_Beam_RC*>(m)) return rc;
    }
    return nullptr;
}

CKT_DrawCtl_Beam* control_of(const CKT_DrawSpan& span) {
    CKT_Model* building = span.get_building();
    return building ? building->get_DrawCtl_Beam() : nullptr;
}

// The bars of two records alike (cores' bars and stirrups, side bars).
bool same_bars(const CVORN_MemberRebar_BeamRC& a, const CVORN_MemberRebar_BeamRC& b) {
    for (int k = 0; k < 3; ++k)
        if (!a.mo_Core[k].is_equal(b.mo_Core[k], 1)) return false;
    return a.ml_Torsion_Size == b.ml_Torsion_Size && a.ml_Torsion_Num == b.ml_Torsion_Num;
}

// The group's bars in the group's direction: the envelope of its members'
// rebar, a reversed member's read right to left.
void group_rebar(CKT_Beam* beam, CVORN_MemberRebar_BeamRC& out) {
    out.reset_data();
    std::vector<CKT_Member_Line*> members;
    beam->get_group_members(members);
    for (CKT_Member_Line* m : members)
        if (CVORN_MemberRebar_BeamRC* rebar = m ? m->get_MemberRebar() : nullptr)
            CVORN_MemberRebar_BeamRC::update_criticalx(out, *rebar, m->get_mbGroupReverse() ? 1 : 0, 0);
}

// A layer text: "%d%s%s" (count, prefix, bar name); "0" for an empty one.
CString layer_text(long size, long count) {
    CString text;
    if (count > 0)
        text.Format("%ld%s", count, REBAR_NAME(size).GetString());
    else
        text = "0";
    return text;
}

// The top bars of an end laid anew: count bars of size, at most per_layer a
// layer; more a layer when the layer limit asks for it (the bars are never
// dropped); five layers at most.
void lay_top(CKT_Beam_Section_Rebar_Core& core, long size, long count, long per_layer, long limit) {
    long layers = (count + per_layer - 1) / per_layer;
    if (limit >= 1 && layers > limit) per_layer = (count + limit - 1) / limit;
    layers = (count + per_layer - 1) / per_layer;
    if (layers > CKT_Beam_Rebar_Group::kLayers) per_layer = (count + CKT_Beam_Rebar_Group::kLayers - 1) / CKT_Beam_Rebar_Group::kLayers;
    CKT_Beam_Rebar_Group& top = core.mo_Group[0];
    top.ml_Size = size;
    top.clear_layer_sizes();
    long rest = count;
    for (long& n : top.ml_Num) {
        n = std::min(rest, per_layer);
        rest -= n;
    }
}

// Whether the layers with bars hold one size per layer along the span, as
// the drawing draws them (a bar runs on from section to section).
bool one_size_per_layer(const CKT_Beam_Rebar_Group (&g)[3]) {
    for (int k = 0; k < CKT_Beam_Rebar_Group::kLayers; ++k) {
        long size = -1;
        for (const CKT_Beam_Rebar_Group& group : g) {
            if (group.ml_Num[k] <= 0) continue;
            if (size < 0)
                size = group.size_of(k);
            else if (group.size_of(k) != size)
                return false;
        }
    }
    return true;
}

// n bars of size, at most per_layer a layer, outer layer first; false when
// not one bar fits a layer or they take more than layers layers.
bool lay_bars(CKT_Beam_Rebar_Group& g, long size, long n, long per_layer, long layers) {
    g = CKT_Beam_Rebar_Group();
    g.ml_Size = size;
    if (n <= 0) return true;
    if (per_layer < 1) return false;
    const long need = (n + per_layer - 1) / per_layer;
    if (need > std::min<long>(std::max(1L, layers), CKT_Beam_Rebar_Group::kLayers)) return false;
    for (long& count : g.ml_Num) {
        count = std::min(n, per_layer);
        n -= count;
    }
    return true;
}

// The bars of one face of a span designed over its drawn bars: at each
// section whichever of the drawn and the computed bars carry more (drawn
// bars all empty when the span takes the design anew). Where that mixes bar
// sizes along a layer, which the drawing cannot draw, the sections are laid
// out again in one size that someone chose, each carrying at least what it
// carried: over drawn bars the drawn size first (the drawn bars stay where
// they carry more, the others take at least the computed area in that
// size), else the design's; over none the size that takes the least steel.
// per_layer(size) is how many bars of a size a layer takes; layers the most
// layers of the face.
template <class PerLayer>
void keep_drawn_face(const CKT_Beam_Rebar_Group (&drawn)[3], const CKT_Beam_Rebar_Group (&computed)[3],
                     PerLayer per_layer, long layers, CKT_Beam_Rebar_Group (&out)[3]) {
    bool any_drawn = false;
    for (const CKT_Beam_Rebar_Group& g : drawn) any_drawn = any_drawn || g.inq_count() > 0;
    CKT_Beam_Rebar_Group more[3];
    for (int p = 0; p < 3; ++p)
        more[p] = computed[p].inq_area() > drawn[p].inq_area() + 1e-9 ? computed[p] : drawn[p];
    for (int p = 0; p < 3; ++p) out[p] = more[p];
    if (one_size_per_layer(more)) return;
    std::vector<long> sizes;
    for (const auto* face : {&drawn, &computed})
        for (const CKT_Beam_Rebar_Group& g : *face)
            if (g.inq_count() > 0 && std::find(sizes.begin(), sizes.end(), g.ml_Size) == sizes.end())
                sizes.push_back(g.ml_Size);
    double least = 0.0;
    bool found = false;
    for (long size : sizes) {
        const double bar = REBAR_AREA(size);
        if (!(bar > 0.0)) continue;
        CKT_Beam_Rebar_Group trial[3];
        bool ok = true;
        for (int p = 0; p < 3 && ok; ++p) {
            const CKT_Beam_Rebar_Group& g = more[p];
            if (g.inq_count() == 0 || (g.ml_Size == size && !g.has_layer_sizes())) {
                trial[p] = g;
                continue;
            }
            // At least a bar in each corner of the stirrup: a single bar
            // leaves a bend without one (12.13.3).
            const long n = std::max(2L, static_cast<long>(std::ceil(g.inq_area() / bar - 1e-9)));
            ok = lay_bars(trial[p], size, n, per_layer(size), layers);
        }
        if (!ok || !one_size_per_layer(trial)) continue;
        const double steel = trial[0].inq_area() + trial[1].inq_area() + trial[2].inq_area();
        if (!found || steel < least - 1e-9) {
            for (int p = 0; p < 3; ++p) out[p] = trial[p];
            least = steel;
            found = true;
        }
        if (any_drawn) return;
    }
    // No one size takes them within the layers: each section keeps the
    // bars that carry more.
}

// A face's bars at a section, layer by layer from the face: "2-#4",
// "11-#4/2-#4"; "0" for none.
CString group_text(const CKT_Beam_Rebar_Group& g) {
    CString text;
    for (int k = 0; k < CKT_Beam_Rebar_Group::kLayers; ++k) {
        if (g.ml_Num[k] <= 0) continue;
        if (!text.IsEmpty()) text += "/";
        text.AppendFormat("%ld-%s", g.ml_Num[k], REBAR_NAME(g.size_of(k)).GetString());
    }
    return text.IsEmpty() ? CString("0") : text;
}

// The sections of a face drawn in a bar size the design did not choose for
// them, one line each: what the design gave and what is drawn.
void size_changes(const CString& span, int face, const CKT_Beam_Rebar_Group (&designed)[3],
                  const CKT_Beam_Rebar_Group (&drawn)[3], CString& lines) {
    static const char* const kSection[3] = {"左端", "中央", "右端"};
    for (int p = 0; p < 3; ++p) {
        const CKT_Beam_Rebar_Group& d = designed[p];
        const CKT_Beam_Rebar_Group& g = drawn[p];
        if (d.inq_count() <= 0 || g.inq_count() <= 0) continue;
        bool same = true;
        for (int k = 0; k < CKT_Beam_Rebar_Group::kLayers; ++k)
            if (g.ml_Num[k] > 0 && d.ml_Num[k] > 0 && g.size_of(k) != d.size_of(k)) same = false;
        if (same && g.size_of(0) == d.size_of(0)) continue;
        lines.AppendFormat("梁配筋圖 %s %s %s: 設計 %s, 繪 %s (號數非設計所選: 每層單一號數)\n", span.GetString(),
                           face == 0 ? "上層筋" : "下層筋", kSection[p], group_text(d).GetString(),
                           group_text(g).GetString());
    }
}

// The bars one layer of a span takes for a bar size, by the span's first
// beam (width, covers, stirrup), read when first asked.
struct Layer_Room {
    CKT_Beam_RC* first = nullptr;
    double b = 0.0;
    long stirrup = -1;
    bool known = false;
    CVORN_Material_Properties block;
    long operator()(long size) {
        if (!known && first) {
            CKT_Parameter_RC_Beam parameter;
            first->get_design_parameter(parameter);
            double h = 0.0;
            first->get_bh(b, h);
            stirrup = parameter.get_Stirrup();
            if (auto* story = dynamic_cast<CKT_Floor*>(first->get_ancestor(RUNTIME_CLASS(CKT_Floor))))
                block = story->get_Material_Properties();
        }
        known = true;
        return CVORN_DesignCtl_BeamRC::get()->cal_max_count_longitude_rebar_each_Layer(b, block, stirrup, size);
    }
};

}  // namespace

int CKT_DrawSpan::cal_stirrup_zones_LMR(double a, double b, double Ln, long counts[3], double lengths[3],
                                        double p[4]) const {
    const CVORN_MemberRebar_BeamRC& rebar = get_rebar();
    return cal_stirrup_LMR(a, b, cal_stirrup_EndLen(), get_depth(), Ln, rebar.mo_Core[0].mo_Stirrup,
                           rebar.mo_Core[1].mo_Stirrup, rebar.mo_Core[2].mo_Stirrup, counts, lengths, p);
}

// ---- update ---------------------------------------------------------------------------

long CKT_DrawSpan::update() {
    if (inq_source() == 2) return 0;
    if (!member_is_changed()) return 0;
    CKT_DrawCtl_Beam* control = control_of(*this);
    if (!control) return 0;
    if (control->inq_flag_ReCompute_Boundary()) update_boundary();
    return control->inq_flag_ReCompute_Group_Rebar() ? update_rebar() : 0;
}

int CKT_DrawSpan::member_is_changed() const {
    if (inq_source() == 2) return 0;
    CKT_DrawCtl_Beam* control = control_of(*this);
    if (!control) return 0;
    std::vector<CKT_Floor*> floors;
    get_floors(floors);
    for (CKT_Floor* floor : floors) {
        CKT_Beam* beam = floor->get_beam(mo_Model_Name);
        if (!beam) continue;
        if (auto* group = dynamic_cast<CKT_Group_Beam*>(beam->get_mpGroup())) {
            if (control->member_is_changed(group)) return 1;
        } else if (auto* rc = dynamic_cast<CKT_Beam_RC*>(beam)) {
            if (control->member_is_changed(rc)) return 1;
        }
    }
    return 0;
}

int CKT_DrawSpan::update_boundary() {
    if (inq_source() == 2) return 0;
    CKT_Beam* beam = start_floor_beam();
    CKT_DrawBeams* drawing = get_DrawBeams();
    if (!beam || !drawing) return 0;
    CKT_DrawCtl_Beam* control = control_of(*this);
    const CKT_DrawBeams_Parameters* parameters = control ? &control->get_Parameters() : nullptr;

    double up_l = 0.0, up_r = 0.0, down_l = 0.0, down_r = 0.0;
    beam->get_col_width_LR(&up_l, &up_r, &down_l, &down_r);
    if (parameters && parameters->mb_Extend_Top_Column && drawing->get_floor_start() &&
        drawing->get_floor_start()->get_fieldid() == 0) {
        up_l = down_l;
        up_r = down_r;
    }
    auto depth_of = [](CKT_Beam* b) {
        CKT_Frame_Section* section = b->get_pFrame_Section();
        return section ? section->get_Depth() : 0.0;
    };
    const long index = get_fieldid();
    const bool first = index == 0;
    const bool last = index + 1 >= drawing->get_DrawSpans_Count();
    auto* left = dynamic_cast<CKT_Beam_RC*>(beam->get_beam_L());
    auto* right = dynamic_cast<CKT_Beam_RC*>(beam->get_beam_R());
    if (first) {
        drawing->set_LSpan(0.0, drawing->get_LSpan_Depth());
        if (left) drawing->set_LSpan(left->inq_c2c_length(), depth_of(left));
    }
    md_Relative_Height = static_cast<float>(beam->inq_relative_height(beam->get_beam_L()));
    if (last) {
        drawing->set_RSpan(0.0, drawing->get_RSpan_Depth());
        if (right) drawing->set_RSpan(right->inq_c2c_length(), depth_of(right));
        drawing->set_relative_height_RSpan(right ? right->inq_relative_height(beam) : 0.0);
        drawing->set_UpColumn_Width_R(up_r);
    }
    set_name(drawing->get_name_FloorGroup() + get_draw_name(0));
    mo_Model_Name = beam->get_name();
    if (CKT_Frame_Section* section = beam->get_pFrame_Section()) {
        md_Width = static_cast<float>(section->get_Width());
        md_Depth = static_cast<float>(section->get_Depth());
    }
    md_Length_C2C = static_cast<float>(beam->inq_c2c_length());
    md_UpColumn_Width_L = static_cast<float>(up_l);
    mo_Support_LD = beam->inq_support(1, 0, 1);
    CVORN_Support& right_support = drawing->get_right_support(this);
    right_support = beam->inq_support(1, 1, 1);
    if (parameters && parameters->mb_Ignore_Bottom_Column) {
        CKT_Floor* bottom = drawing->get_floor_bottom();
        if (bottom && bottom->is_bottom_floor()) {
            if (mo_Support_LD.get_type() == CVORN_Support::TYPE_C) mo_Support_LD.set_type(CVORN_Support::TYPE_X);
            if (right_support.get_type() == CVORN_Support::TYPE_C) right_support.set_type(CVORN_Support::TYPE_X);
        }
    }
    if (CKT_DrawSpan* next = last ? nullptr : drawing->get_DrawSpan(index + 1))
        next->set_UpColumn_Width_L(up_r);
    else
        drawing->set_UpColumn_Width_R(up_r);
    mo_Walls_Top.clear();
    mo_Walls_Btm.clear();
    beam->wall_search(1, &mo_Walls_Top, &mo_Walls_Btm);
    return 1;
}

int CKT_DrawSpan::update_rebar() {
    mark_set(1, 0);
    if (inq_source() == 2) return 0;
    CKT_DrawCtl_Beam* control = control_of(*this);
    // The beams the span serves (reversed members read right to left), once
    // for the whole update: nothing below changes which they are.
    std::vector<std::pair<CKT_Beam_RC*, bool>> served;
    get_Beam_RCs_directed(served, false);
    std::vector<CKT_Beam_RC*> beams;
    beams.reserve(served.size());
    for (const auto& [beam, reversed] : served) beams.push_back(beam);
    // Readiness first: a span whose beams are not all designed keeps the
    // bars it has, whatever the reset switch says.
    if (!control || control->mb_All_Members_Must_Be_Ready)
        for (CKT_Beam_RC* beam : beams)
            if (!beam->get_rebar() || beam->get_rebar()->is_empty()) return 0;

    CVORN_MemberRebar_BeamRC before;
    before.copy_rebar(mo_Rebar);
    const bool reset = !control || control->mb_Rebar_Reset;

    // The computed bars: the envelope of the span's model beams, a
    // numbered beam's that of its group. The required areas are those of
    // the beams the span draws itself (its model beam on each of its
    // stories), as the sheets drawn again keep them: the group's bars are
    // laid to cover every member, each member is checked on its own forces
    // below, and a span shows its own need however often the design ran.
    std::vector<CKT_Floor*> floors;
    get_floors(floors);
    CVORN_MemberRebar_BeamRC computed, scratch, own;
    bool grouped = false;
    for (CKT_Floor* floor : floors) {
        CKT_Beam* beam = floor->get_beam(mo_Model_Name);
        if (!beam) continue;
        CVORN_MemberRebar_BeamRC* rebar = beam->get_MemberRebar();
        if (rebar) CVORN_MemberRebar_BeamRC::update_criticalx(own, *rebar, 0, 0);
        if (dynamic_cast<CKT_Group_Beam*>(beam->get_mpGroup())) {
            grouped = true;
            group_rebar(beam, scratch);
            CVORN_MemberRebar_BeamRC::update_criticalx(computed, scratch, beam->get_mbGroupReverse() ? 1 : 0, 0);
        } else if (rebar) {
            CVORN_MemberRebar_BeamRC::update_criticalx(computed, *rebar, 0, 0);
        }
    }
    if (grouped) {
        for (int p = 0; p < 3; ++p) {
            CKT_Beam_Section_Rebar_Core& core = computed.mo_Core[p];
            const CKT_Beam_Section_Rebar_Core& mine = own.mo_Core[p];
            core.md_As_Top = mine.md_As_Top;
            core.md_As_Bot = mine.md_As_Bot;
            core.md_Av_s = mine.md_Av_s;
            core.md_At_s = mine.md_At_s;
            core.md_Avtt_s = mine.md_Avtt_s;
        }
        computed.md_Al = own.md_Al;
    }
    CVORN_DesignCtl_BeamRC* design = CVORN_DesignCtl_BeamRC::get();
    if (reset)
        mo_Rebar.copy_rebar(computed);
    else
        CVORN_MemberRebar_BeamRC::update_criticalx(mo_Rebar, computed, 0, 0);
    // The main bars of each face: without reset the drawn bars stay where
    // they carry more than the computed ones, section by section; with or
    // without, a layer keeps one size along the span, a size someone chose.
    // The bars a layer takes are read only when sizes are laid out again.
    Layer_Room room;
    room.first = beams.empty() ? nullptr : beams.front();
    room.b = md_Width;
    room.stirrup = computed.mo_Core[0].mo_Stirrup.ml_Size;
    bool kept = false;
    CString resized;
    for (int face = 0; face < 2; ++face) {
        CKT_Beam_Rebar_Group drawn[3], designed[3], out[3];
        for (int p = 0; p < 3; ++p) {
            if (!reset) drawn[p] = before.mo_Core[p].mo_Group[face];
            designed[p] = computed.mo_Core[p].mo_Group[face];
        }
        keep_drawn_face(drawn, designed, std::ref(room), design->ml_Max_Layers[face], out);
        for (int p = 0; p < 3; ++p) {
            mo_Rebar.mo_Core[p].mo_Group[face] = out[p];
            kept = kept || !(out[p] == designed[p]);
        }
        size_changes(get_name().IsEmpty() ? CString(mo_Model_Name) : get_name(), face, designed, out, resized);
    }
    const bool raised = girder_ends_top_at_least_bottom(mo_Rebar) != 0;

    // The bars drawn are checked on each beam they serve (its own forces,
    // reversed members read right to left), named by the steps that made
    // them differ from the beam's own.
    std::string step;
    auto step_of = [&step](const char* what) {
        if (!step.empty()) step += "、";
        step += what;
    };
    if (served.size() > 1) {
        std::vector<CKT_Group_Beam*> groups;
        step_of(get_members(groups) > 0 ? "群組包絡" : "樓層包絡");
    }
    if (kept) step_of(reset ? "每層單一號數" : "保留原配筋 (2.1 配筋先歸零 關閉)");
    if (raised) step_of("梁端上層筋不小於下層筋");
    if (step.empty()) step = "配筋圖更新";
    CString lines = resized;
    check_bars_on_beams(mo_Rebar, served, step.c_str(), lines);
    if (control) control->add_bar_checks(lines);

    const int changed = same_bars(before, mo_Rebar) ? 0 : 1;
    mark_set(1, changed);
    return changed;
}

int CKT_DrawSpan::girder_ends_top_at_least_bottom(CVORN_MemberRebar_BeamRC& bars) const {
    const CVORN_DesignCtl_BeamRC* design = CVORN_DesignCtl_BeamRC::get();
    if (!design->mb_Girder_Top_GE_Btm || !is_girder()) return 0;
    CKT_Beam_RC* first = first_Beam_RC(*this);
    if (!first) return 0;
    // The design's rule on a copy says which end is raised and to how many
    // bars of which size.
    CKT_Beam_Section_Rebar_Core rule[3] = {bars.mo_Core[0], bars.mo_Core[1], bars.mo_Core[2]};
    bool raised[2] = {false, false};
    if (!vorn::beam_rules::girder_ends_top_at_least_bottom(rule, raised)) return 0;
    Layer_Room room;
    room.first = first;
    room.b = md_Width;
    room.stirrup = bars.mo_Core[0].mo_Stirrup.ml_Size;
    const long layers = design->ml_Max_Layers[0];
    CKT_Beam_Rebar_Group drawn[3], need[3], out[3];
    for (int p = 0; p < 3; ++p) need[p] = drawn[p] = bars.mo_Core[p].mo_Group[0];
    for (int end = 0; end < 2; ++end) {
        if (!raised[end]) continue;
        CKT_Beam_Section_Rebar_Core& core = rule[2 * end];
        const long size = core.mo_Group[0].ml_Size, n = core.mo_Group[0].inq_count(), per_layer = room(size);
        // Laid out by the bars a layer takes; more a layer only where the
        // layers allowed cannot hold them otherwise.
        if (per_layer >= 1 && !lay_bars(need[2 * end], size, n, per_layer, layers)) {
            lay_top(core, size, n, per_layer, layers);
            need[2 * end] = core.mo_Group[0];
        } else if (per_layer < 1) {
            need[2 * end] = core.mo_Group[0];
        }
    }
    // In the top's own size where the layer mixes sizes along the span.
    keep_drawn_face(drawn, need, std::ref(room), layers, out);
    for (int p = 0; p < 3; ++p) bars.mo_Core[p].mo_Group[0] = out[p];
    return 1;
}

void CKT_DrawSpan::get_Beam_RCs_directed(std::vector<std::pair<CKT_Beam_RC*, bool>>& out, bool own) const {
    out.clear();
    std::vector<CKT_Floor*> floors;
    get_floors(floors);
    for (CKT_Floor* floor : floors) {
        CKT_Beam* beam = floor->get_beam(mo_Model_Name);
        if (!beam) continue;
        if (own || !dynamic_cast<CKT_Group_Beam*>(beam->get_mpGroup())) {
            if (auto* rc = dynamic_cast<CKT_Beam_RC*>(beam)) out.emplace_back(rc, false);
            continue;
        }
        // A member runs against the span when it runs against its group
        // unlike the floor's beam.
        std::vector<CKT_Member_Line*> members;
        beam->get_group_members(members);
        kind_cast<CKT_Beam_RC> as_rc;
        for (CKT_Member_Line* m : members)
            if (auto* rc = as_rc(m))
                out.emplace_back(rc, (m->get_mbGroupReverse() != 0) != (beam->get_mbGroupReverse() != 0));
    }
}

namespace vorn::beam_drawings {

struct Span_Bar_Checks::Held {
    // Of each beam, the bars (in its own direction) it was found to hold.
    std::unordered_map<const CKT_Beam_RC*, std::vector<std::array<CKT_Beam_Section_Rebar_Core, 3>>> bars;
};

namespace {
thread_local Span_Bar_Checks::Held* t_Held = nullptr;
}  // namespace

Span_Bar_Checks::Span_Bar_Checks() {
    if (t_Held) return;
    mp_Held = std::make_unique<Held>();
    t_Held = mp_Held.get();
}

Span_Bar_Checks::~Span_Bar_Checks() {
    if (mp_Held) t_Held = nullptr;
}

Span_Bar_Checks::Held* Span_Bar_Checks::held() { return t_Held; }

}  // namespace vorn::beam_drawings

namespace {

// The same bars, field by field (what the check reads of them).
bool same_core(const CKT_Beam_Section_Rebar_Core& a, const CKT_Beam_Section_Rebar_Core& b) {
    return a.mo_Group[0] == b.mo_Group[0] && a.mo_Group[1] == b.mo_Group[1] && a.mo_Stirrup == b.mo_Stirrup &&
           a.md_As_Top == b.md_As_Top && a.md_As_Bot == b.md_As_Bot && a.md_Av_s == b.md_Av_s &&
           a.md_At_s == b.md_At_s && a.md_Avtt_s == b.md_Avtt_s;
}

}  // namespace

long CKT_DrawSpan::check_bars_on_beams(CVORN_MemberRebar_BeamRC& bars,
                                       const std::vector<std::pair<CKT_Beam_RC*, bool>>& beams, const char* step,
                                       CString& lines) const {
    static const char* const kSection[3] = {"左端", "中央", "右端"};
    const CString name = get_name().IsEmpty() ? CString(mo_Model_Name) : get_name();
    std::vector<CKT_Beam_RC*> failed;
    // The bars a beam was found to hold as they are (or had nothing to
    // check against), in its own direction: the list names a group's member
    // once for each floor the span stands for, and each pass checks it
    // again, so the same beam meets the same bars many times; the answer
    // is the same as long as the bars are (a check that adds bars or finds
    // the beam NG is never looked up: the bars grow, the beam is failed).
    // Within a command's scope, kept from span to span (span_bar_checks.h).
    vorn::beam_drawings::Span_Bar_Checks::Held own_held;
    vorn::beam_drawings::Span_Bar_Checks::Held* scope = vorn::beam_drawings::Span_Bar_Checks::held();
    auto& held = (scope ? *scope : own_held).bars;
    // Bars added for one beam are checked again on the others, until none
    // takes more.
    for (int pass = 0; pass < 4; ++pass) {
        bool added = false;
        for (const auto& [beam, reversed] : beams) {
            if (!beam || std::find(failed.begin(), failed.end(), beam) != failed.end()) continue;
            // In the beam's own direction.
            std::array<CKT_Beam_Section_Rebar_Core, 3> cores;
            for (int z = 0; z < 3; ++z) cores[z] = bars.mo_Core[reversed ? 2 - z : z];
            std::vector<std::array<CKT_Beam_Section_Rebar_Core, 3>>& seen = held[beam];
            if (std::any_of(seen.begin(), seen.end(), [&](const std::array<CKT_Beam_Section_Rebar_Core, 3>& c) {
                    return same_core(c[0], cores[0]) && same_core(c[1], cores[1]) && same_core(c[2], cores[2]);
                }))
                continue;
            const std::array<CKT_Beam_Section_Rebar_Core, 3> given = cores;
            CString why;
            const int done = beam->check_given_bars(cores.data(), step, why, true);
            if (done != 2 && done != -1) {
                seen.push_back(given);
                continue;
            }
            auto* story = static_cast<CKT_Floor*>(beam->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
            lines.AppendFormat("%s, %s: ", story ? story->get_name().GetString() : "", beam->get_name().GetString());
            if (done == -1) {
                failed.push_back(beam);
                lines.AppendFormat("%s (梁配筋圖 %s)\n", why.GetString(), name.GetString());
                continue;
            }
            added = true;
            lines.AppendFormat("%s後 梁配筋圖 %s 加筋 (bars added, each layer at its own depth):", step,
                               name.GetString());
            for (int z = 0; z < 3; ++z) {
                CKT_Beam_Section_Rebar_Core& to = bars.mo_Core[reversed ? 2 - z : z];
                if (to.is_equal(cores[z], 0)) continue;
                for (int g = 0; g < 2; ++g) to.mo_Group[g] = cores[z].mo_Group[g];
                CString top, bottom;
                cores[z].inq_text_rebar_more(",", "", 0, &top, &bottom, nullptr);
                lines.AppendFormat(" %s 上層筋 %s 下層筋 %s;", kSection[z], top.GetString(), bottom.GetString());
            }
            lines += "\n";
        }
        if (!added) break;
    }
    return static_cast<long>(failed.size());
}

int CKT_DrawSpan::update_critical0(CKT_DrawSpan* other) {
    if (!other || other == this) return 0;
    CVORN_MemberRebar_BeamRC before;
    before.copy_rebar(mo_Rebar);
    CVORN_MemberRebar_BeamRC::update_criticalx(mo_Rebar, other->mo_Rebar, 0, 0);
    return same_bars(before, mo_Rebar) ? 0 : 1;
}

// ---- cut-off lengths ---------------------------------------------------------------------

void CKT_DrawSpan::inq_neighbour_net_lengths(double& left, double& right) const {
    left = right = 0.0;
    CKT_Beam* beam = start_floor_beam();
    for (int side = 0; side < 2; ++side) {
        double& out = side == 0 ? left : right;
        auto* rc = beam ? dynamic_cast<CKT_Beam_RC*>(side == 0 ? beam->get_beam_L() : beam->get_beam_R()) : nullptr;
        if (rc)
            out = rc->inq_net_length();
        else if (CKT_DrawSpan* span = get_DrawSpan_LR(side))
            out = span->inq_net_length();
    }
}

void CKT_DrawSpan::cal_cutting_position(double& left_neg, double& left_pos, double& right_neg, double& right_pos,
                                        int inner) const {
    CKT_DrawCtl_Beam* control = control_of(*this);
    // Without a controller the parameters' own defaults apply.
    static const CKT_DrawBeams_Parameters kDefaults;
    const CKT_DrawBeams_Parameters& p = control ? control->get_Parameters() : kDefaults;
    double ln1 = 0.0, ln2 = 0.0;
    inq_neighbour_net_lengths(ln1, ln2);
    const double ln = inq_net_length();
    double left[2] = {0.0, 0.0}, right[2] = {0.0, 0.0};
    if (is_girder())
        cal_cutting_position_girder(p.ml_Girder_Rebar_Cutting_Position, p.rebar_cut.girder.top_outer,
                                    p.rebar_cut.girder.top_inner, p.rebar_cut.girder.btm_outer,
                                    p.rebar_cut.girder.btm_inner, ln1, ln, ln2, left, right, inner);
    else
        cal_cutting_position_beam(p.ml_Beam_Rebar_Cutting_Position, p.rebar_cut.beam.top_outer,
                                  p.rebar_cut.beam.top_inner, p.rebar_cut.beam.btm_outer, p.rebar_cut.beam.btm_inner,
                                  ln1, ln, ln2, left, right, inner);
    // Top bars reach at least f x Ld past the face: Ld (of top bars) of the
    // end's first top bar size (the other end's or the middle's when the end
    // has none) in the model beam's material; a span without a model beam
    // takes its start floor's material.
    const CKT_Beam_RC* beam = get_beam_RC();
    double fc = 0.0, fy = 0.0, fys = 0.0;
    if (const CKT_Material* material = beam ? beam->get_material() : nullptr) {
        fc = material->get_fc();
        fy = material->get_fy();
        fys = material->get_fys();
    } else if (CKT_Floor* start = get_DrawBeams() ? get_DrawBeams()->get_floor_start() : nullptr) {
        fc = start->get_Material_Properties().get_fc();
        fy = start->get_Material_Properties().get_fy();
        fys = start->get_Material_Properties().get_fys();
    }
    auto min_length = [&](int position) {
        long size = mo_Rebar.mo_Core[position].mo_Group[0].inq_count() > 0 ? mo_Rebar.mo_Core[position].mo_Group[0].ml_Size
                                                                            : -1;
        for (int q : {0, 2, 1})
            if (size < 0 && mo_Rebar.mo_Core[q].mo_Group[0].inq_count() > 0) size = mo_Rebar.mo_Core[q].mo_Group[0].ml_Size;
        double ldb = 0.0, ldt = 0.0, ld = 0.0;
        if (size < 0 || !CVORN_Code::get()->cal_develop_length(size, fy, fc, fys, ldb, ldt, ld))
            return 0.0;
        return p.md_Min_Neg_Ld_Factor * ldt;
    };
    left[0] = std::max(left[0], min_length(0));
    right[0] = std::max(right[0], min_length(2));
    const double step = p.md_Rebar_Round_Off_Cutting_Length;
    left_neg = round_off_cutting(left[0], step, 1);
    right_neg = round_off_cutting(right[0], step, 1);
    left_pos = round_off_cutting(left[1], step, 0);
    right_pos = round_off_cutting(right[1], step, 0);
}

void CKT_DrawSpan::inq_rebar_cuting(int face, int fewer[2], int more[2]) const {
    fewer[0] = fewer[1] = more[0] = more[1] = 0;
    for (int f = 0; f < 2; ++f) {
        if (face != 2 && face != f) continue;
        for (int k = 0; k < kLayers; ++k) {
            const long L = get_rebar(f, k, 0), M = get_rebar(f, k, 1), R = get_rebar(f, k, 2);
            if (L < M) fewer[0] = 1;
            if (M < L) more[0] = 1;
            if (R < M) fewer[1] = 1;
            if (M < R) more[1] = 1;
        }
    }
}

// ---- list text ------------------------------------------------------------------------

void CKT_DrawSpan::list_2_string(CString& out) {
    out.AppendFormat("class=%s;\n", "CVORN_MemberBlock_Beam");
    out.AppendFormat("name=%s;\n", get_group_name().GetString());
    std::vector<CKT_Floor*> floors;
    get_floors(floors);
    CString names;
    for (size_t i = 0; i < floors.size(); ++i) {
        if (i) names += ",";
        names += floors[i]->get_name();
    }
    out.AppendFormat("floors=%s;\n", names.GetString());
    out += "floors.ETABS=0;\n";
    out += "shape=RECT;\n";
    std::vector<CKT_Beam_RC*> beams;
    get_Beam_RCs(beams);
    CKT_Material* material = beams.empty() ? nullptr : beams.front()->get_material();
    out.AppendFormat("section.material=%s;\n", material ? material->get_name_output().GetString() : "");
    out.AppendFormat("dx=%lf;\n", static_cast<double>(md_Width));
    out.AppendFormat("dy=%lf;\n", static_cast<double>(md_Depth));
    out += "mp_Analysis_Rebar=\n{class=CVORN_Analysis_Rebar_Beam_RECT;\n";
    for (int face = 0; face < 2; ++face) {
        // Every layer any of the three sections has, each section with its
        // own count and size.
        CString text;
        const long layers = inq_layers(face);
        for (int layer = 0; layer < layers; ++layer) {
            if (layer) text += "  ";
            long sizes[3], counts[3];
            get_rebars_LMR(face, layer, sizes[0], counts[0], sizes[1], counts[1], sizes[2], counts[2]);
            text.AppendFormat("%s %s %s", layer_text(sizes[0], counts[0]).GetString(),
                              layer_text(sizes[1], counts[1]).GetString(), layer_text(sizes[2], counts[2]).GetString());
        }
        out.AppendFormat(face == 0 ? "top=%s;\n" : "bot=%s;\n", text.GetString());
    }
    double left_neg = 0.0, left_pos = 0.0, right_neg = 0.0, right_pos = 0.0;
    cal_cutting_position(left_neg, left_pos, right_neg, right_pos);
    int fewer[2], more[2];
    inq_rebar_cuting(2, fewer, more);
    if (!more[0]) left_neg = 0.0;
    if (!more[1]) right_neg = 0.0;
    if (!fewer[0]) left_pos = 0.0;
    if (!fewer[1]) right_pos = 0.0;
    out.AppendFormat("lcut_neg=%.0lf,%.0lf;\n", left_neg, left_neg);
    out.AppendFormat("lcut_pos=%.0lf,%.0lf;\n", left_pos, left_pos);
    out.AppendFormat("rcut_neg=%.0lf,%.0lf;\n", right_neg, right_neg);
    out.AppendFormat("rcut_pos=%.0lf,%.0lf;\n", right_pos, right_pos);

    CKT_DrawCtl_Beam* control = control_of(*this);
    static const CKT_DrawBeams_Parameters kDefaults;
    const CKT_DrawBeams_Parameters& p = control ? control->get_Parameters() : kDefaults;
    double unit = control ? control->get_unit().to_std(1.0) : 1.0;
    if (!(unit > 0.0)) unit = 1.0;
    // The zones as the elevation draws them: the first stirrups 5 cm from
    // the faces, the end zones of cal_stirrup_EndLen().
    long counts[3] = {0, 0, 0};
    double lengths[3], positions[4];
    cal_stirrup_zones_LMR(5.0, 5.0, inq_net_length(), counts, lengths, positions);
    const char* keys[3] = {"stirrup_L=", "stirrup_M=", "stirrup_R="};
    for (int z = 0; z < 3; ++z) {
        out += keys[z];
        const bool show = z == 1 ? p.stirrup.m_Show_Num_M != 0 : p.mb_Stirrup_Show_Count != 0;
        out += vorn::stirrup_zones::zone_text(counts[z], show, p.mo_Stirrup_SetNumber_Str.GetString(),
                                              p.mo_Stirrup_Connecting_Str.GetString(), mo_Rebar.mo_Core[z].mo_Stirrup,
                                              1.0 / unit);
        out += ";\n";
    }
    CString side;
    if (mo_Rebar.ml_Torsion_Num > 0) side.Format("%ld%s", mo_Rebar.ml_Torsion_Num, REBAR_NAME(mo_Rebar.ml_Torsion_Size).GetString());
    out.AppendFormat("torsion=%s;\n", side.GetString());
    out += "};\n\n";
}

namespace vorn::beam_drawings {

// The NG spans once a name: spans of one name (a floor group's drawings
// of several stories, a group's spans on several lines) make one line with
// each reason once.
std::vector<CString> ng_spans_once_a_name(const std::vector<std::pair<CString, CString>>& spans) {
    std::vector<std::pair<CString, std::vector<CString>>> named;
    for (const auto& span : spans) {
        const CString& name = span.first;
        auto it = std::find_if(named.begin(), named.end(), [&name](const auto& n) { return n.first == name; });
        if (it == named.end()) it = named.insert(named.end(), {name, {}});
        const std::string rest = span.second.str();
        for (size_t at = 0; at <= rest.size();) {
            size_t end = rest.find("; ", at);
            if (end == std::string::npos) end = rest.size();
            const CString part(rest.substr(at, end - at).c_str());
            if (!part.IsEmpty() && std::find(it->second.begin(), it->second.end(), part) == it->second.end())
                it->second.push_back(part);
            at = end + 2;
        }
    }
    std::vector<CString> lines;
    for (const auto& [name, whys] : named) {
        CString line = name + ":";
        for (size_t k = 0; k < whys.size(); ++k) line += (k ? "; " : " ") + whys[k];
        lines.push_back(line);
    }
    return lines;
}

CString span_audit(const CKT_DrawSpan& span, CString* short_text) {
    if (short_text) short_text->Empty();
    std::vector<std::pair<CKT_Beam_RC*, bool>> served;
    span.get_Beam_RCs_directed(served, false);
    CString ng;
    bool failed = false, side = false;
    const CVORN_MemberRebar_BeamRC& drawn = span.get_rebar();
    const double side_area =
        drawn.ml_Torsion_Size >= 0 && drawn.ml_Torsion_Num > 0 ? 2.0 * drawn.ml_Torsion_Num * REBAR_AREA(drawn.ml_Torsion_Size)
                                                               : 0.0;
    for (const auto& [beam, reversed] : served) {
        if (!beam) continue;
        auto* story = static_cast<CKT_Floor*>(beam->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
        const CString who = (story ? story->get_name() + " " : CString()) + beam->get_name();
        CString verdict;
        if (!beam->validate_data_rebar(0.0, nullptr, verdict)) {
            verdict.Replace("NG= ", "");
            ng.AppendFormat("%sNG %s 設計失敗: %s", ng.IsEmpty() ? "" : "; ", who.GetString(), verdict.GetString());
            failed = true;
            continue;
        }
        // The side bars the beam needs: its Al, or the side bars its design
        // laid where that put part of Al elsewhere.
        const CVORN_MemberRebar_BeamRC* own = beam->get_rebar();
        if (!own || !(own->md_Al > 0.0)) continue;
        const double laid = own->ml_Torsion_Size >= 0 && own->ml_Torsion_Num > 0
                                ? 2.0 * own->ml_Torsion_Num * REBAR_AREA(own->ml_Torsion_Size)
                                : 0.0;
        const double need = laid > 0.0 ? std::min(laid, own->md_Al) : own->md_Al;
        if (side_area < 0.99 * need) {
            ng.AppendFormat("%sNG %s 腰筋 %.2lf < %.2lfcm2", ng.IsEmpty() ? "" : "; ", who.GetString(), side_area, need);
            side = true;
        }
    }
    if (short_text) *short_text = failed ? "NG設計失敗" : (side ? "NG腰筋不足" : "");
    return ng;
}

}  // namespace vorn::beam_drawings
