// The edits of a beam drawing the beam commands make: cutting and joining,
// copying a run of spans out, the geometry rows of the rebar editor, and
// the repair and check of the spans' ties to the model's beams.
#include "CKT_DrawBeams_Editor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"

namespace {

// Appends value in format, then separator unless last.
void append_value(CString& text, const char* format, double value, const char* separator, bool last) {
    CString one;
    // A null format falls back to "%g", which prints six significant digits; the check below adds
    // decimals where that loses part of the value.
    one.Format(format ? format : "%g", value);
    // A row shows what typing it back gives: a value the format would round
    // (20.5 under "%.0lf") is shown with the decimals it has, up to six.
    if (std::isfinite(value)) {
        // The text is read back as typing it would be, so the check works for any numeric format
        // without parsing the format itself. The end pointer is only there to satisfy strtod.
        char* end = nullptr;
        const double shown = std::strtod(one.GetString(), &end);
        // The tolerance grows with the value above 1: it is 1e-7 for 0.5 and 2e-4 for 2000.
        const double tolerance = 1e-7 * std::max(1.0, std::fabs(value));
        // The value shown does not change in the loop, so this test only decides whether the loop
        // is entered; the break ends it. With 20.25 under "%.0lf" the text reads 20, one decimal
        // is still 0.05 off, and two decimals give 20.25 and stop. If six decimals are still too
        // few, the six-decimal text stays.
        for (int digits = 1; digits <= 6 && !(std::fabs(shown - value) <= tolerance); ++digits) {
            CString finer;
            finer.Format("%.*f", digits, value);
            one = finer;
            if (std::fabs(std::strtod(finer.GetString(), &end) - value) <= tolerance) break;
        }
    }
    text += one;
    if (!last && separator) text += separator;
}

// n + 1 values, value i checked against span i's length (the last against
// the last span) through ok(value, length).
template <class OK>
bool check_supports(const std::vector<CKT_DrawSpan*>& spans, const std::vector<double>& values, OK ok) {
    // The count is tested before any span is indexed. A drawing without spans is refused even with
    // its one value, because spans.size() - 1 below would wrap around.
    if (values.size() != spans.size() + 1 || spans.empty()) return false;
    // With 3 spans the 4 values are held against spans 0, 1, 2 and 2.
    for (size_t i = 0; i < values.size(); ++i)
        if (!ok(values[i], spans[std::min(i, spans.size() - 1)]->get_Length_C2C())) return false;
    return true;
}

// The forward and reversed group members of the span's model beam over the
// stories.
void group_members_of(const CKT_DrawSpan& span, const std::vector<CKT_Floor*>& floors,
                      std::vector<CKT_Beam_RC*>& forward, std::vector<CKT_Beam_RC*>& reversed) {
    // The caller reuses both lists from span to span, so the last span's members must go first.
    forward.clear();
    reversed.clear();
    for (CKT_Floor* floor : floors) {
        // The beam is looked up by model name on each story; a story that has none by that name
        // adds nothing.
        CKT_Beam* beam = floor->get_beam(span.get_model_name());
        if (!beam) continue;
        std::vector<CKT_Member_Line*> members;
        beam->get_group_members(members);
        // Members that are not reinforced concrete beams are passed over. A member reached from
        // two stories is listed twice, so the lists tell whether a direction occurs, not how many
        // beams have it.
        for (CKT_Member_Line* m : members)
            if (auto* rc = dynamic_cast<CKT_Beam_RC*>(m)) (rc->get_mbGroupReverse() ? reversed : forward).push_back(rc);
    }
}

}  // namespace

// ---- cutting and joining ------------------------------------------------------------------

CKT_DrawBeams* CKT_DrawBeams_Editor::create_sub(long start, long count) {
    auto sub = std::make_unique<CKT_DrawBeams>();
    // This call judges the range, and start is used as an index into the support points only after
    // it has accepted. On refusal the unique_ptr frees the half-made drawing.
    if (!sub->init_data_option(&m_drawing, start, count, 1)) return nullptr;
    sub->set_entity_attributes(m_drawing.get_entity_attributes());
    const MKT_Vector2d& origin = m_drawing.get_starting_point();
    if (start == 0) {
        sub->set_starting_point(origin.x, origin.y);
    } else {
        std::vector<MKT_Vector3d> points;
        m_drawing.cal_support_points(points);
        // The shift is measured between support points of this drawing, from its first support to
        // the one where the copied run begins.
        const double dx = points[static_cast<size_t>(start)].x - points[0].x;
        const double dy = points[static_cast<size_t>(start)].y - points[0].y;
        // The step into the first copied span is taken off the vertical shift: with dy = 30 and a
        // step of 10, the starting point moves by 20 in y.
        sub->set_starting_point(origin.x + dx, origin.y + dy - m_drawing.get_DrawSpan(start)->get_relative_height());
    }
    return sub.release();
}

int CKT_DrawBeams_Editor::split(double position, CKT_DrawBeams*& left, CKT_DrawBeams*& right) {
    // Both outputs are cleared before any test, so every failing return leaves nulls. Drawings the
    // pointers held before are not deleted here.
    left = right = nullptr;
    const long n = m_drawing.get_DrawSpans_Count();
    // NaN and infinity must be turned away before the rounding and the cast to long.
    if (!std::isfinite(position)) return 0;
    // Halves round up: 1.49 cuts at support 1, 1.5 at support 2.
    const double k = std::floor(position + 0.5);
    // The range is compared in double, before the cast, so a huge position cannot overflow long.
    // With 3 spans only supports 1 and 2 pass, which leaves at least one span on each side.
    if (k <= 0.0 || k >= static_cast<double>(n)) return 0;
    const long at = static_cast<long>(k);
    left = create_sub(0, at);
    right = create_sub(at, n - at);
    // The cut is all or nothing: if one half could not be made, the other is deleted too (deleting
    // null does nothing).
    if (!left || !right) {
        delete left;
        delete right;
        left = right = nullptr;
        return 0;
    }
    return 1;
}

int CKT_DrawBeams_Editor::merge(CKT_DrawBeams*& other, CKT_DrawBeams*& result) {
    // The arguments are references to pointers, so other and result must be different variables;
    // clearing result would otherwise clear other as well.
    result = nullptr;
    // The copy stays owned here until release() below, so the early return for a copy of another
    // type frees it.
    std::unique_ptr<CRecord> copy(m_drawing.duplicate());
    auto* merged = dynamic_cast<CKT_DrawBeams*>(copy.get());
    if (!merged) return 0;
    // A null other is no error: the result is then a plain copy of this drawing, and the answer is
    // still 1.
    if (other) {
        for (CKT_DrawSpan* from : other->get_DrawSpans().get_list()) {
            auto* span = new CKT_DrawSpan;
            span->copy(from);
            // A span the list does not take is still owned here and has to be deleted.
            if (!merged->get_DrawSpans().add_record(span)) delete span;
        }
        // The right end (outer span, its step, the column above and the last support) is kept on
        // the drawing, not on a span, so copying the spans does not bring it along. At the joint,
        // the left support of other's first span takes the place of this drawing's old right
        // support.
        merged->set_RSpan(other->get_RSpan_Length(), other->get_RSpan_Depth());
        merged->set_relative_height_RSpan(other->get_RSpan_Relative_Height());
        merged->set_UpColumn_Width_R(other->get_UpColumn_Width_R());
        merged->get_support_RD() = other->get_support_RD();
    }
    const MKT_Vector2d& origin = m_drawing.get_starting_point();
    merged->set_starting_point(origin.x, origin.y);
    copy.release();
    result = merged;
    return 1;
}

void CKT_DrawBeams_Editor::set_to_continuous_beam() {
    m_drawing.set_LSpan(0.0, 0.0);
    m_drawing.set_RSpan(0.0, 0.0);
    m_drawing.set_relative_height_RSpan(0.0);
    m_drawing.set_UpColumn_Width_R(0.0);
    // The start story is kept; only the number of stories is reduced to one.
    m_drawing.set_floor_start(m_drawing.get_floor_start(), 1);
    // Each support is stored as the left support of the span that starts there, so an inner
    // support takes the size of the span on its right. The last support belongs to the drawing and
    // takes the size of the last span.
    auto girder = [](CVORN_Support& support, const CKT_DrawSpan& span) {
        support.set_type(CVORN_Support::TYPE_G);
        support.set_width(span.get_width());
        support.set_depth(span.get_depth());
    };
    if (CKT_DrawSpan* last = m_drawing.get_DrawSpan(m_drawing.get_DrawSpans_Count() - 1))
        girder(m_drawing.get_support_RD(), *last);
    for (CKT_DrawSpan* span : m_drawing.get_DrawSpans().get_list()) {
        span->set_UpColumn_Width_L(0.0);
        girder(span->get_support_LD(), *span);
        span->get_walls_top().clear();
        span->get_walls_btm().clear();
    }
}

void CKT_DrawBeams_Editor::set_independent() {
    // The ties are looked up by this name on the stories, as group_members_of does.
    for (CKT_DrawSpan* span : m_drawing.get_DrawSpans().get_list()) span->set_model_name("NULL");
}

void CKT_DrawBeams_Editor::update_critical(CKT_DrawBeams* other) {
    if (!other) return;
    const long n = std::min(m_drawing.get_DrawSpans_Count(), other->get_DrawSpans_Count());
    // Spans are paired by their place in the drawing, not by name or position: with 3 spans here
    // and 5 in other, the last two of other are not used.
    for (long i = 0; i < n; ++i) m_drawing.get_DrawSpan(i)->update_critical0(other->get_DrawSpan(i));
}

// ---- geometry rows ------------------------------------------------------------------------

int CKT_DrawBeams_Editor::set_span_LR(int side, double length, double depth) {
    // The conditions are written as negated ranges so that NaN, which fails every comparison, is
    // refused too. 0 is accepted, 2000 is not.
    if (!(length >= 0.0 && length < 2000.0) || !(depth >= 0.0 && depth < 2000.0)) return 0;
    if (side == 0)
        m_drawing.set_LSpan(length, depth);
    else
        m_drawing.set_RSpan(length, depth);
    return 1;
}

void CKT_DrawBeams_Editor::get_span_LR(int side, const char* format, const char* separator, CString& text) const {
    text.Empty();
    append_value(text, format, side == 0 ? m_drawing.get_LSpan_Length() : m_drawing.get_RSpan_Length(), separator,
                 false);
    append_value(text, format, side == 0 ? m_drawing.get_LSpan_Depth() : m_drawing.get_RSpan_Depth(), separator, true);
}

int CKT_DrawBeams_Editor::set_spans_CCLength(const std::vector<double>& values) {
    const std::vector<CKT_DrawSpan*>& spans = m_drawing.get_DrawSpans().get_list();
    if (values.size() != spans.size()) return 0;
    // Every value is checked before the first one is stored, so a refused row leaves the drawing
    // as it was. Both limits are themselves refused.
    for (double v : values)
        if (!(v > 20.0 && v < 2000.0)) return 0;
    for (size_t i = 0; i < spans.size(); ++i) spans[i]->set_Length_C2C(values[i]);
    return 1;
}

void CKT_DrawBeams_Editor::get_spans_CCLength(const char* format, const char* separator, CString& text) const {
    text.Empty();
    const std::vector<CKT_DrawSpan*>& spans = m_drawing.get_DrawSpans().get_list();
    for (size_t i = 0; i < spans.size(); ++i)
        append_value(text, format, spans[i]->get_Length_C2C(), separator, i + 1 == spans.size());
}

int CKT_DrawBeams_Editor::set_spans_TopElevation(const std::vector<double>& values) {
    const std::vector<CKT_DrawSpan*>& spans = m_drawing.get_DrawSpans().get_list();
    if (values.size() != spans.size() + 1) return 0;
    // Absolute levels are stored as steps from the span before. For 3 spans, levels 0, 0, -30, -30
    // give the steps 0, 0, -30 and a step of 0 to the right outer span.
    for (size_t i = 0; i < spans.size(); ++i) spans[i]->set_relative_height(i == 0 ? values[0] : values[i] - values[i - 1]);
    const size_t n = spans.size();
    // Without spans, the single value is the step of the right outer span itself.
    m_drawing.set_relative_height_RSpan(n == 0 ? values[0] : values[n] - values[n - 1]);
    return 1;
}

void CKT_DrawBeams_Editor::get_spans_TopElevation(const char* format, const char* separator, CString& text) const {
    text.Empty();
    // The running sum undoes the differences taken in set_spans_TopElevation: steps 0, 0, -30 and
    // a right step of 0 read back as 0, 0, -30, -30.
    double sum = 0.0;
    for (CKT_DrawSpan* span : m_drawing.get_DrawSpans().get_list()) {
        sum += span->get_relative_height();
        append_value(text, format, sum, separator, false);
    }
    append_value(text, format, sum + m_drawing.get_RSpan_Relative_Height(), separator, true);
}

int CKT_DrawBeams_Editor::set_supports_UpColumn_Width(const std::vector<double>& values) {
    const std::vector<CKT_DrawSpan*>& spans = m_drawing.get_DrawSpans().get_list();
    if (!check_supports(spans, values, [](double v, double length) { return v >= -100000.0 && v < length; }))
        return 0;
    // The first n values go to the spans' left ends and the extra one to the drawing's right end;
    // the other support rows are split the same way.
    for (size_t i = 0; i < spans.size(); ++i) spans[i]->set_UpColumn_Width_L(values[i]);
    m_drawing.set_UpColumn_Width_R(values.back());
    return 1;
}

int CKT_DrawBeams_Editor::set_supports_width(const std::vector<double>& values) {
    const std::vector<CKT_DrawSpan*>& spans = m_drawing.get_DrawSpans().get_list();
    // For a span of 600 the width has to stay below 300.
    if (!check_supports(spans, values, [](double v, double length) { return v >= -100000.0 && v < 0.5 * length; }))
        return 0;
    for (size_t i = 0; i < spans.size(); ++i) spans[i]->get_support_LD().set_width(values[i]);
    m_drawing.get_support_RD().set_width(values.back());
    return 1;
}

int CKT_DrawBeams_Editor::set_supports_depth(const std::vector<double>& values) {
    const std::vector<CKT_DrawSpan*>& spans = m_drawing.get_DrawSpans().get_list();
    // Unlike the two width rows, this one accepts a drawing without spans: its single value goes
    // to the right support.
    if (values.size() != spans.size() + 1) return 0;
    for (double v : values)
        if (!(v >= 0.0)) return 0;
    for (size_t i = 0; i < spans.size(); ++i) spans[i]->get_support_LD().set_depth(values[i]);
    m_drawing.get_support_RD().set_depth(values.back());
    return 1;
}

int CKT_DrawBeams_Editor::set_supports_type(const std::vector<CString>& texts) {
    const std::vector<CKT_DrawSpan*>& spans = m_drawing.get_DrawSpans().get_list();
    if (texts.size() != spans.size() + 1) return 0;
    // Only a wrong count is refused here; a text that is no known letter is still stored, as the
    // type string_to_type gives for it.
    for (size_t i = 0; i < spans.size(); ++i) spans[i]->get_support_LD().set_type(CVORN_Support::string_to_type(texts[i]));
    m_drawing.get_support_RD().set_type(CVORN_Support::string_to_type(texts.back()));
    return 1;
}

void CKT_DrawBeams_Editor::get_supports_UpColumn_Width(const char* format, const char* separator, CString& text) const {
    text.Empty();
    for (CKT_DrawSpan* span : m_drawing.get_DrawSpans().get_list())
        append_value(text, format, span->get_UpColumn_Width_L(), separator, false);
    append_value(text, format, m_drawing.get_UpColumn_Width_R(), separator, true);
}

void CKT_DrawBeams_Editor::get_supports_width(const char* format, const char* separator, CString& text) const {
    text.Empty();
    for (CKT_DrawSpan* span : m_drawing.get_DrawSpans().get_list())
        append_value(text, format, span->get_support_LD().get_width(), separator, false);
    append_value(text, format, m_drawing.get_support_RD().get_width(), separator, true);
}

void CKT_DrawBeams_Editor::get_supports_depth(const char* format, const char* separator, CString& text) const {
    text.Empty();
    for (CKT_DrawSpan* span : m_drawing.get_DrawSpans().get_list())
        append_value(text, format, span->get_support_LD().get_depth(), separator, false);
    append_value(text, format, m_drawing.get_support_RD().get_depth(), separator, true);
}

void CKT_DrawBeams_Editor::get_supports_type(const char* format, const char* separator, CString& text) const {
    text.Empty();
    auto letter = [&](const CVORN_Support& support, bool last) {
        CString one;
        // The format here must take a character, not a number as in the other rows, so a numeric
        // format must not be passed on to this one.
        one.Format(format ? format : "%c", support.get_type_letter());
        text += one;
        if (!last && separator) text += separator;
    };
    for (CKT_DrawSpan* span : m_drawing.get_DrawSpans().get_list()) letter(span->get_support_LD(), false);
    letter(m_drawing.get_support_RD(), true);
}

// ---- ties to the model's beams ----------------------------------------------------------------

void CKT_DrawBeams_Editor::relate_DrawSpan_2_BeamRC_remove_bad_pointer() {
    std::vector<CKT_Floor*> floors;
    m_drawing.get_floors(floors);
    // The beams that exist now are gathered from the stories themselves, so a span's own pointers
    // need only be compared, never followed; one of them may point to a beam that is gone.
    std::vector<const CKT_Beam_RC*> known;
    for (CKT_Floor* floor : floors)
        for (CKT_Beam* beam : floor->get_Beams().get_list())
            if (auto* rc = dynamic_cast<CKT_Beam_RC*>(beam)) known.push_back(rc);
    // std::less gives a total order over unrelated pointers, which the built-in < does not
    // promise. The search below must use the same order as this sort.
    std::sort(known.begin(), known.end(), std::less<const CKT_Beam_RC*>());
    for (CKT_DrawSpan* span : m_drawing.get_DrawSpans().get_list()) {
        std::vector<CKT_Beam_RC*> beams = span->inq_beam_RCs();
        std::vector<CKT_Beam_RC*> kept;
        for (CKT_Beam_RC* beam : beams)
            if (std::binary_search(known.begin(), known.end(), beam, std::less<const CKT_Beam_RC*>())) kept.push_back(beam);
        // Filtering can only shorten the list, so equal sizes mean nothing was dropped and the
        // span is left untouched.
        if (kept.size() != beams.size()) span->set_Beam_RCs(kept);
    }
}

long CKT_DrawBeams_Editor::validate_relate_DrawSpan_2_BeamRC(CString& text) {
    std::vector<CKT_Floor*> floors;
    m_drawing.get_floors(floors);
    // The messages name the first story of the run, or an empty name when there are no stories.
    const CString floor_name = floors.empty() ? CString() : floors.front()->get_name();
    long count = 0;
    std::vector<CKT_Beam_RC*> forward, reversed;
    for (CKT_DrawSpan* span : m_drawing.get_DrawSpans().get_list()) {
        group_members_of(*span, floors, forward, reversed);
        // Spans whose members all run forward, or that have no members, give no line.
        if (reversed.empty()) continue;
        // The line break goes in front of a message and only after existing text, so what the
        // caller already had in text is kept and no empty line trails.
        if (!text.IsEmpty()) text += "\n";
        // The first wording is for a group with reversed members only and advises resolving the
        // frame in reverse; the second is for a mix of both directions and advises against reverse
        // numbering for now.
        text.AppendFormat(forward.empty() ? "梁配筋跨%s,%s:全無正向,僅有逆向,建議:將構架逆向解決"
                                          : "梁配筋跨%s,%s:既有正向,又有逆向,建議:暫時不要逆向編號",
                          floor_name.GetString(), span->get_name().GetString());
        ++count;
    }
    return count;
}
