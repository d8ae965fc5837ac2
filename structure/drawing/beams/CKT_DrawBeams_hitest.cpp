// Queries on a beam drawing: spans by model name, by group or by a picked
// point; the extents of the drawing and of its spans for the nesting on
// sheets; the ordering value of a run of beams from their group names.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Parameters.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Group.h"
#include "CKT_Model.h"
#include "CMatrix.h"
#include "CVORN_Diagnostics.h"
#include "MKT_RangeUV.h"
#include "model_of.h"
#include "string_helpers.h"

namespace {

// Shared by all drawings. While it is null, a nearest-span pick that lacks its point or eye finds
// nothing.
std::atomic<CKT_DrawBeams::Pick_Source> g_pick_source{nullptr};

// Whether story is one of the drawing's run.
bool in_run(const CKT_DrawBeams& drawing, const CKT_Floor* story) {
    if (!story) return false;
    std::vector<CKT_Floor*> floors;
    drawing.get_floors(floors);
    // Stories are compared by address, so an equal name is not enough.
    return std::find(floors.begin(), floors.end(), story) != floors.end();
}

// The union member of that record name of the story's beam, or null.
CKT_Beam_RC* union_member(CKT_Beam* beam, const char* name) {
    // The cast gives null for a null beam as well as for one that is no union, so callers can pass
    // the result of get_beam unchecked.
    auto* beam_union = dynamic_cast<CKT_Beam_RC_Union*>(beam);
    return beam_union ? beam_union->get_members().search_name(name) : nullptr;
}

}  // namespace

void CKT_DrawBeams::set_pick_source(Pick_Source source) { g_pick_source = source; }

// A span matches by its own model name or through a member of the union beam standing under that
// name. The loop runs on after a hit, so the last matching span is returned.
CKT_DrawSpan* CKT_DrawBeams::hitest_direct_DrawSpan(CKT_Floor* story, const char* name) {
    if (!in_run(*this, story) || !name) return nullptr;
    CKT_DrawSpan* found = nullptr;
    for (CKT_DrawSpan* span : mo_DrawSpans.get_list())
        if (span->get_model_name() == name || union_member(story->get_beam(span->get_model_name()), name))
            found = span;
    return found;
}

// Answers two questions in one pass: the return value is the last span matching the name, and
// spans collects those whose beam's group bears group_name, whether or not they match the name. An
// empty group_name collects none. A story outside the run leaves spans empty.
CKT_DrawSpan* CKT_DrawBeams::hitest_DrawSpan(CKT_Floor* story, const char* name, const CString& group_name,
                                             std::vector<CKT_DrawSpan*>& spans) {
    spans.clear();
    if (!in_run(*this, story)) return nullptr;
    const CString wanted = name ? name : "";
    CKT_DrawSpan* found = nullptr;
    for (CKT_DrawSpan* span : mo_DrawSpans.get_list()) {
        bool through_union = false;
        if (span->get_model_name() == wanted) found = span;
        CKT_Beam* beam = story->get_beam(span->get_model_name());
        // A span that has just matched by its own name skips the union lookup, so through_union is
        // set only for a match made through a member.
        if (found != span && union_member(beam, wanted)) {
            found = span;
            through_union = true;
        }
        CKT_Group* group = beam ? beam->get_mpGroup() : nullptr;
        if (group && !group_name.IsEmpty() && group->get_name() == group_name) {
            if (through_union)
                CVORN_Diagnostics::sink().report("NG:pBeam_Is_Union_Patial", CVORN_Diagnostics::kWarning);
            spans.push_back(span);
        }
    }
    return found;
}

namespace {

// The box of the span's primitives in the drawing; where it has none (not
// drawn yet), its place in the drawing: from its left to its right support,
// from its top down by its depth.
MKT_RangeUV span_box(const CKT_DrawBeams& drawing, const CKT_DrawSpan* span) {
    MKT_RangeUV box;
    if (drawing.Mark_inq_bounding_box(1, const_cast<CKT_DrawSpan*>(span), box)) return box;
    double x = 0.0, y = 0.0;
    for (long i = 0; i < drawing.get_DrawSpans_Count(); ++i) {
        const CKT_DrawSpan* s = drawing.get_DrawSpan(i);
        // The height step is added before the test and the length after it, since a span's
        // relative height already applies at its own left end. With lengths 6 and 8, relative
        // heights 0 and -0.5 and a depth of 0.7, the second span's box runs from (6, -0.5) to (14,
        // -1.2).
        y += s->get_relative_height();
        if (s == span) {
            box.add(MKT_Vector2d(x, y));
            box.add(MKT_Vector2d(x + s->get_Length_C2C(), y - s->get_depth()));
            break;
        }
        x += s->get_Length_C2C();
    }
    return box;
}

}  // namespace

// Picks the span whose box centre lies nearest to the line through the point along the eye
// direction. Returns 0 with pos reset when there are no spans, no pick or no box.
int CKT_DrawBeams::hitest_nearest_DrawSpan(const MKT_Vector3d* point, const MKT_Vector3d* eye, CPos_DrawBeams& pos) {
    pos = CPos_DrawBeams();
    if (get_DrawSpans_Count() == 0) return 0;
    MKT_Vector3d pick, view;
    if (!point || !eye) {
        Pick_Source source = g_pick_source.load();
        MKT_Vector3d cursor, cursor_eye;
        // The source is asked as soon as one of the two is missing, and its failure ends the pick
        // even if the other was given. A value the caller did give takes precedence over the
        // source's.
        if (!source || !source(cursor, cursor_eye)) return 0;
        pick = point ? *point : cursor;
        view = eye ? *eye : cursor_eye;
    } else {
        pick = *point;
        view = *eye;
    }
    // The spans' boxes are in the drawing's own coordinates: the view draws
    // them from the drawing's starting point, moved with its sheet.
    CMatrix m;
    get_transform(m);
    const MKT_Vector2d start = get_starting_point();
    double best = 0.0;
    long best_index = -1;
    MKT_Vector3d best_center;
    for (long i = 0; i < get_DrawSpans_Count(); ++i) {
        const MKT_RangeUV box = span_box(*this, get_DrawSpan(i));
        MKT_Vector2d c2;
        if (!box.inq_center(c2)) continue;
        const MKT_Vector3d center = m.map_pt(MKT_Vector3d(start.x + c2.x, start.y + c2.y, 0.0));
        MKT_Vector3d d = center;
        d -= pick;
        // The cross product's length is the distance from the line times the length of view. That
        // factor is the same for each span, so view need not be normalised to compare them.
        const double distance = view.cross(d).length();
        if (best_index < 0 || distance < best) {
            best = distance;
            best_index = i;
            best_center = center;
        }
    }
    if (best_index < 0) return 0;
    pos.mo_Point = best_center;
    pos.mp_DrawSpan = get_DrawSpan(best_index);
    pos.mp_DrawBeams = this;
    // The whole part is the span's index, the fraction the picked half: with span 2 centred at x =
    // 10, a pick at x = 8 gives 2.1 and one at x = 12 gives 2.9.
    pos.md_Position = best_index + (best_center.x > pick.x ? 0.1 : 0.9);
    return 1;
}

CRecord* CKT_DrawBeams::broker_obj(const char* class_name) {
    const CString wanted = class_name ? class_name : "";
    if (wanted == "CKT_DrawBeams") return this;
    if (wanted != "CKT_Beam_RC" || get_DrawSpans_Count() == 0) return nullptr;
    CPos_DrawBeams pos;
    // Null point and eye make the hit test ask the pick source; without a pick the first span
    // stands in.
    CKT_DrawSpan* span = hitest_nearest_DrawSpan(nullptr, nullptr, pos) ? pos.mp_DrawSpan : get_DrawSpan(0);
    const std::vector<CKT_Beam_RC*> beams = span->inq_beam_RCs();
    if (beams.empty()) return nullptr;
    // A beam marked for drawing goes first; with none marked, the last of the span's beams is
    // taken.
    for (CKT_Beam_RC* beam : beams)
        if (beam->get_Mark_Drawing()) return beam;
    return beams.back();
}

void CKT_DrawBeams::cal_boundingbox(std::vector<MKT_RangeUV>& ranges) {
    const long n = get_DrawSpans_Count();
    // Entry i belongs to span i. A span that could not be lent or has no box keeps an empty range,
    // so the indices stay aligned for nesting_hitest.
    ranges.assign(static_cast<size_t>(n), MKT_RangeUV());
    // A start story that is no longer one of the building's is not handed
    // on: the span drawn alone would find its building through it.
    CKT_Model* building = get_building();
    const bool story_lives = CKT_DrawCtl::is_story_of(building, get_floor_start());
    for (long i = 0; i < n; ++i) {
        // The span drawn alone: the borrower goes after the loan, which
        // always gives the span back first.
        CKT_DrawBeams alone;
        CKT_DrawSpan_Loan loan(alone, *this, i, 1);
        if (!loan.is_lent()) continue;
        // This has to follow the loan, because lending copies the source's start story into the
        // borrower.
        if (!story_lives) alone.set_floor_start(nullptr, get_floor_count());
        alone.update();
        MKT_RangeUV box;
        if (alone.Mark_inq_bounding_box(0, nullptr, box)) ranges[static_cast<size_t>(i)] = box;
    }
}

int CKT_DrawBeams::cal_boundingbox(MKT_RangeUV& range) {
    range.set_empty();
    MKT_RangeUV box;
    for (const Primitive& p : get_primitives()) {
        // Only segments and polylines count; other kinds of primitive do not widen the box.
        if (p.kind != KIND_SEG && p.kind != KIND_PLY) continue;
        for (const MKT_Vector2d& q : p.points) box.add(q);
    }
    if (box.is_empty()) return 0;
    std::vector<MKT_Vector3d> points;
    cal_support_points(points);
    const MKT_Vector2d shift(points[0].x, points[0].y);
    range.add(MKT_Vector2d(box.get_low().x + shift.x, box.get_low().y + shift.y));
    range.add(MKT_Vector2d(box.get_high().x + shift.x, box.get_high().y + shift.y));
    return 1;
}

// Counts how many consecutive spans from start fit within width, and returns their joint box in
// range, in the coordinates of the start span. The fit is strict: three boxes 6 wide on spans 6
// long give 2 for a width of 15, but only 1 for a width of 12. Returns 0 if even the first does
// not fit.
long CKT_DrawBeams::nesting_hitest(long start, const std::vector<MKT_RangeUV>& ranges, double width,
                                   MKT_RangeUV& range) {
    range.set_empty();
    const long n = std::min(get_DrawSpans_Count(), static_cast<long>(ranges.size()));
    if (start < 0 || start >= n) return 0;
    MKT_RangeUV running = ranges[static_cast<size_t>(start)];
    auto width_of = [](const MKT_RangeUV& box) { return box.is_empty() ? 0.0 : box.get_high().x - box.get_low().x; };
    if (!(width > width_of(running))) return 0;
    range = running;
    long count = 1;
    double dx = 0.0, dy = 0.0;
    for (long i = start + 1; i < n; ++i) {
        // Each box was taken from its span drawn alone, so it is shifted by the lengths and height
        // steps since start. These add up even past a span whose box is empty.
        dx += get_DrawSpan(i - 1)->get_Length_C2C();
        dy += get_DrawSpan(i)->get_relative_height();
        const MKT_RangeUV& one = ranges[static_cast<size_t>(i)];
        if (!one.is_empty()) {
            running.add(MKT_Vector2d(one.get_low().x + dx, one.get_low().y + dy));
            running.add(MKT_Vector2d(one.get_high().x + dx, one.get_high().y + dy));
        }
        if (!(width > width_of(running))) break;
        // Copied only after the width test, so range never includes the span that broke the limit.
        range = running;
        ++count;
    }
    return count;
}

// The value is the number after the header plus step times the header's place in the table: with
// step 1000 and headers B, G, the group G12 gives 1012. The last beam that matches decides; if
// none does, the result is 0 and group_name is left as it was.
long CKT_DrawBeams::cal_rank_value(long step, const std::vector<CKT_Beam_RC*>& beams, CString& group_name) {
    static const CKT_DrawBeams_Parameters built_in;
    const CKT_DrawBeams_Parameters* parameters = &built_in;
    // Only the first beam's building is consulted; without it or its controller the built-in
    // parameters serve.
    if (!beams.empty() && beams.front()) {
        auto* building = model_of(beams.front());
        if (CKT_DrawCtl_Beam* control = building ? building->get_DrawCtl_Beam() : nullptr)
            parameters = &control->get_Parameters();
    }
    const CString& heads = parameters->mo_Ordering_Ignored_Head_Characters;
    const CString& tails = parameters->mo_Ordering_Ignored_Tail_delimiter;
    long value = 0, header = 0;
    for (CKT_Beam_RC* beam : beams) {
        if (!beam) continue;
        CString name = beam->get_Group_Name();
        if (name.IsEmpty()) continue;
        int skip = 0;
        while (skip < name.GetLength() && heads.Find(name[skip]) >= 0) ++skip;
        const CString full = name.Mid(skip);
        CString cut = full;
        // Starts at 1, so a delimiter in first place does not cut the name down to nothing. With
        // "-" as a delimiter, G12-3 is ranked as G12, while group_name receives the full G12-3.
        for (int k = 1; k < full.GetLength(); ++k)
            if (tails.Find(full[k]) >= 0) {
                cut = full.Left(k);
                break;
            }
        const std::vector<CString>& headers = parameters->mo_Ordering_Table_Ascending_Header;
        // The search goes on after a match, so a later header can override an earlier one: with G
        // before GB, the name GB3 ends with the header GB and the value 3.
        for (size_t j = 0; j < headers.size(); ++j) {
            if (headers[j].IsEmpty() || cut.Find(headers[j]) != 0) continue;
            std::vector<CString> runs;
            if (parse_string_by_alpha_digit(cut.Mid(headers[j].GetLength()).GetString(), runs) == 0) continue;
            // Resetting to 0 keeps a number read earlier from carrying over to this name.
            if (!text_to_long(runs.front().GetString(), value)) value = 0;
            group_name = full;
            header = static_cast<long>(j);
        }
    }
    return value + step * header;
}
