// A story's beam drawings: its marked RC beams as chains of connected spans,
// frame line by frame line, and the chains laid out in rows of the sheet
// width, one continuous-beam drawing per run of spans that fits a row.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_Group_Beam.h"
#include "CKT_Joint.h"
#include "CKT_Model.h"
#include "CKT_Nesting_Span.h"
#include "CLocal_Row.h"
#include "model_of.h"
#include "nesting_layout.h"
#include "CVORN_Diagnostics.h"
#include "MKT_RangeUV.h"
#include "building_drawings.h"
#include "string_helpers.h"

namespace {

// The chains of one rank, filed in the order they came, and their names.
struct CLocal_RankGroup {
    long rank = 0;
    std::vector<long> chains;
    std::vector<CString> names;
    std::vector<long> order;
};

// Files chain index under its rank; the groups stay in ascending rank.
void add_ranked_chain(std::vector<CLocal_RankGroup>& groups, long rank, long index, const CString& name) {
    auto it = std::find_if(groups.begin(), groups.end(), [rank](const CLocal_RankGroup& g) { return g.rank >= rank; });
    if (it == groups.end() || it->rank != rank) {
        CLocal_RankGroup group;
        group.rank = rank;
        it = groups.insert(it, group);
    }
    it->chains.push_back(index);
    it->names.push_back(name);
}

// Whether the beam passes the controller's scope: both switches on or both
// off take every beam.
bool in_scope(CKT_Beam_RC* beam, int girders, int beams) {
    if ((girders != 0) == (beams != 0)) return true;
    const bool girder = beam->is_girder_by_plottype() != 0;
    return girders ? girder : !girder;
}

// The chains of the story with the frame line each lies on.
void collect_chains(CKT_Floor& story, std::vector<std::vector<CKT_Beam_RC*>>& chains, std::vector<CKT_Frame*>& frames) {
    chains.clear();
    frames.clear();
    auto* building = model_of(story);
    if (!building) return;
    CKT_DrawCtl_Beam* control = building->get_DrawCtl_Beam();
    const int girders = control ? control->get_Parameters().scope.m_Girder : 1;
    const int others = control ? control->get_Parameters().scope.m_Beam : 1;
    for (CKT_Frame* frame : building->get_Frames().get_list()) {
        if (!frame) continue;
        for (CKT_FloorFrame* floor_frame : frame->get_FloorFrames().get_list()) {
            if (!floor_frame || floor_frame->get_mpFloor() != &story) continue;
            std::vector<CKT_Beam_RC*> beams;
            collect_records_P(floor_frame->get_BeamPs(), beams);
            std::vector<CKT_Beam_RC*> chain;
            for (CKT_Beam_RC* beam : beams) {
                if (!beam->get_Mark_Drawing() || !in_scope(beam, girders, others)) continue;
                if (!chain.empty() && !chain.back()->is_connected(beam, 1)) {
                    chains.push_back(chain);
                    frames.push_back(frame);
                    chain.clear();
                }
                chain.push_back(beam);
            }
            if (!chain.empty()) {
                chains.push_back(chain);
                frames.push_back(frame);
            }
        }
    }
    if (!control || !control->get_Parameters().mb_Odering_By_GroupName) return;
    std::vector<CLocal_RankGroup> ranks;
    for (size_t i = 0; i < chains.size(); ++i) {
        CString name;
        const long rank = CKT_DrawBeams::cal_rank_value(1000, chains[i], name);
        add_ranked_chain(ranks, rank, static_cast<long>(i), name);
    }
    std::vector<std::vector<CKT_Beam_RC*>> sorted;
    std::vector<CKT_Frame*> sorted_frames;
    for (CLocal_RankGroup& group : ranks) {
        sort_mix_string(group.names, group.order);
        for (long k : group.order) {
            const long i = group.chains[static_cast<size_t>(k)];
            sorted.push_back(chains[static_cast<size_t>(i)]);
            sorted_frames.push_back(frames[static_cast<size_t>(i)]);
        }
    }
    chains.swap(sorted);
    frames.swap(sorted_frames);
}

// The nesting data of one span: the box of its one-span drawing set at its
// left joint in the frame line's plane, and its two joints there.
void fill_nesting_span(CKT_Floor& story, CKT_Frame* frame, CKT_Beam_RC* beam, CKT_Nesting_Span& span) {
    span.mp_Beam = beam;
    CKT_Joint *left = nullptr, *right = nullptr;
    beam->get_ends_LR(left, right);
    if (left && frame) frame->transform_pt(left->get_point(), span.mo_Left);
    if (right && frame) frame->transform_pt(right->get_point(), span.mo_Right);
    // Drawn at the origin, then moved to the left joint: the box is the
    // same whether or not the drawing's own box counts its starting point.
    CKT_DrawBeams drawing;
    drawing.init_data(0.0, 0.0, &story, 1, beam->get_name());
    MKT_RangeUV box;
    if (drawing.Mark_inq_bounding_box(0, nullptr, box) && !box.is_empty()) {
        span.mo_Box_Min.set(box.get_low().x, box.get_low().y, 0.0);
        span.mo_Box_Max.set(box.get_high().x, box.get_high().y, 0.0);
    }
    span.mo_Box_Min.x += span.mo_Left.x;
    span.mo_Box_Min.y += span.mo_Left.y;
    span.mo_Box_Max.x += span.mo_Left.x;
    span.mo_Box_Max.y += span.mo_Left.y;
}

}  // namespace

namespace vorn::story_drawings {

void create_drawing_beam(CKT_Floor& story, std::vector<std::vector<CKT_Beam_RC*>>& chains) {
    std::vector<CKT_Frame*> frames;
    collect_chains(story, chains, frames);
}

int create_drawing_beam(CKT_Floor& story, long floors, std::vector<CLocal_Row>& rows) {
    std::vector<std::vector<CKT_Beam_RC*>> chains;
    std::vector<CKT_Frame*> frames;
    collect_chains(story, chains, frames);
    if (chains.empty()) return 0;
    auto* building = model_of(&story);
    CKT_DrawCtl_Beam* control = building ? building->get_DrawCtl_Beam() : nullptr;
    if (!control) return 0;
    const nesting_layout::Sheet_Settings margins = nesting_layout::sheet_settings(*control);
    const double W = margins.W, ILR = margins.L, IRR = margins.G;

    double h = 0.0;
    bool pending = true;
    CLocal_Row* row = nullptr;
    std::vector<CKT_Nesting_Span*> group;
    long placed = 0;
    bool left_out = false;

    // Places the group's spans as one drawing in the current row.
    auto place = [&]() {
        if (group.empty() || !row) return;
        const CKT_Nesting_Span& first = *group.front();
        CLocal_Row::Entry entry;
        entry.xmin = entry.ymin = std::numeric_limits<double>::max();
        entry.xmax = entry.ymax = -std::numeric_limits<double>::max();
        std::vector<CKT_Beam_RC*> beams;
        for (CKT_Nesting_Span* span : group) {
            entry.xmin = std::min(entry.xmin, span->mo_Box_Min.x);
            entry.ymin = std::min(entry.ymin, span->mo_Box_Min.y);
            entry.xmax = std::max(entry.xmax, span->mo_Box_Max.x);
            entry.ymax = std::max(entry.ymax, span->mo_Box_Max.y);
            beams.push_back(span->mp_Beam);
        }
        row->bottom = std::min(row->bottom, entry.ymin);
        row->top = std::max(row->top, entry.ymax);
        double indent = IRR;
        if (row->entries.empty()) {
            indent = ILR;
            row->left = ILR;
        }
        const double left_edge = row->right + indent;
        double x = (first.mo_Left.x - first.mo_Box_Min.x) + left_edge;
        auto* drawing = new CKT_DrawBeams;
        drawing->init_data(x, 0.0, &story, floors, beams);
        row->right = entry.xmax - first.mo_Left.x + x;
        // The spans were measured one by one on one story; the drawing of
        // them together may reach further (texts at the joints, splice
        // zones, the names of the whole floor group): the row takes the
        // drawing's own extent, texts included, so that the rows stacked on
        // a sheet keep their gap, and a drawing reaching further left moves
        // right by as much.
        MKT_RangeUV drawn;
        if (drawing->Mark_inq_bounding_box(0, nullptr, drawn) && !drawn.is_empty()) {
            const double shift = left_edge - (x + drawn.get_low().x);
            if (shift > 0.0) {
                x += shift;
                drawing->set_starting_point(x, drawing->get_starting_point().y);
                row->right += shift;
                h -= shift;
            }
            entry.ymin = std::min(entry.ymin, first.mo_Left.y + drawn.get_low().y);
            entry.ymax = std::max(entry.ymax, first.mo_Left.y + drawn.get_high().y);
            row->bottom = std::min(row->bottom, entry.ymin);
            row->top = std::max(row->top, entry.ymax);
            row->right = std::max(row->right, x + drawn.get_high().x);
        }
        entry.mo_Reference = first.mo_Left;
        entry.mp_DrawBeams = drawing;
        row->entries.push_back(entry);
        group.clear();
        ++placed;
    };

    for (size_t c = 0; c < chains.size(); ++c) {
        std::vector<CKT_Nesting_Span> spans(chains[c].size());
        for (size_t i = 0; i < spans.size(); ++i) fill_nesting_span(story, frames[c], chains[c][i], spans[i]);
        if (!pending && (spans.back().mo_Box_Max.x - spans.front().mo_Box_Min.x) + IRR + ILR > h) pending = true;
        const long placed_before = placed;
        bool cut = false;
        for (size_t i = 0; i < spans.size();) {
            CKT_Nesting_Span& span = spans[i];
            if (pending) {
                rows.emplace_back();
                row = &rows.back();
                row->left = row->right = 0.0;
                h = W;
                pending = false;
            }
            if (group.empty()) {
                const double w =
                    h - (span.mo_Box_Max.x - span.mo_Box_Min.x) - (row->entries.empty() ? ILR : IRR);
                if (w >= ILR) {
                    group.push_back(&span);
                    h = w;
                    ++i;
                    continue;
                }
                if (row->entries.empty()) {
                    CString text("圖紙寬度無法容納一單跨,中止此構架,繼續排版:");
                    text += "\n可能需執行 RC梁/繪圖參數/Reset\n";
                    CKT_Frame* frame = frames[c];
                    text.AppendFormat("frame=%s FL=%s, span=%s\n", frame ? frame->get_name().GetString() : "",
                                      story.get_name().GetString(), span.mp_Beam->get_name().GetString());
                    text.AppendFormat("需要寬度= %.0lf", span.mo_Box_Max.x - span.mo_Box_Min.x);
                    text.AppendFormat("可用紙寬= %.0lf", W);
                    CVORN_Diagnostics::sink().report(text, CVORN_Diagnostics::kError);
                    // That span alone is left out; the rest of the line and
                    // the other lines go on.
                    left_out = true;
                    ++i;
                    continue;
                }
                pending = true;
                continue;
            }
            const CKT_Nesting_Span& previous = *group.back();
            if (previous.mp_Beam->is_connected(span.mp_Beam, 1)) {
                const double v = h + (previous.mo_Box_Max.x - previous.mo_Right.x) - (span.mo_Box_Max.x - span.mo_Left.x);
                if (v >= ILR) {
                    group.push_back(&span);
                    h = v;
                    ++i;
                    continue;
                }
                place();
                cut = true;
                pending = true;
                continue;
            }
            place();
        }
        place();
        // A continuous beam wider than the sheet goes on in the next row:
        // the run says so, one line a beam.
        if (cut) {
            CKT_Frame* frame = frames[c];
            CString text;
            text.Format("story %s, frame %s: the continuous beam %s-%s is wider than the sheet at 1:%g; drawn in %ld "
                        "parts with break marks",
                        story.get_name().GetString(), frame ? frame->get_name().GetString() : "",
                        spans.front().mp_Beam->get_name().GetString(), spans.back().mp_Beam->get_name().GetString(),
                        control->get_scale(), placed - placed_before);
            CVORN_Diagnostics::sink().report(text, CVORN_Diagnostics::kInfo);
        }
    }
    return left_out ? 0 : 1;
}

void inq_marked_beams(CKT_Floor& story, std::vector<CKT_Beam_RC*>& beams) {
    for (CKT_Beam* beam : story.get_Beams().get_list()) {
        auto* rc = dynamic_cast<CKT_Beam_RC*>(beam);
        if (rc && rc->get_Mark_Drawing()) beams.push_back(rc);
    }
}

void inq_marked_beams_groups(CKT_Floor& story, std::vector<CKT_Beam_RC*>& beams,
                             std::vector<CKT_Group_Beam*>& groups) {
    std::vector<CKT_Beam_RC*> marked;
    inq_marked_beams(story, marked);
    // The groups in the order the beam list meets them, so that two runs of
    // the same model list them alike.
    std::set<CKT_Group_Beam*> seen;
    for (CKT_Beam_RC* beam : marked) {
        CKT_Group_Beam* group = nullptr;
        int reverse = 0;
        beam->get_group(group, reverse);
        if (!group) {
            beams.push_back(beam);
            continue;
        }
        if (seen.insert(group).second) groups.push_back(group);
    }
}

}  // namespace vorn::story_drawings
