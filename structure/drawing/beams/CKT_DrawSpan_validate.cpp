// A drawn span checked against its design requirements and its floor's
// stirrup limits (validate), and against the office's bar layout rules
// (RebarRule_compare, RebarRule_edit); the comparison of two spans' bars
// the drawing comparison pairs them by (is_greater).
#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>

#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Parameter_RC_Beam.h"
#include "CRebarRule.h"
#include "CTMP_Stirrup_Check.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Error.h"
#include "CVORN_Material_Properties.h"
#include "CVORN_RebarTableCtl.h"

namespace {

// Indexed 0 left, 1 middle, 2 right, in step with mo_Core and md_Limit; the stirrup checks and the
// main bar lines of validate both print from it.
const char* const kNames[3] = {"左", "中", "右"};

}  // namespace

// ---- stirrup checks ---------------------------------------------------------------------------

CTMP_Stirrup_Check::CTMP_Stirrup_Check(CKT_DrawSpan* span, double limit_L, double limit_M, double limit_R)
    : mo_Position_Names{kNames[0], kNames[1], kNames[2]}, mp_Span(span), md_Limit{limit_L, limit_M, limit_R} {}

// The tolerance widens the limit and equality passes: with a limit of 20 and a tolerance of 0.5, a
// spacing of 20.5 passes and 20.6 fails. A position outside 0 to 2 returns 0 without writing a
// line, so a caller counting failures counts it too.
int CTMP_Stirrup_Check::check_spacing(int k, long number, int show_ok, double tolerance) {
    if (k < 0 || k > 2) return 0;
    CString head;
    head.Format("%ld.%s箍筋間距: ", number, mo_Position_Names[k]);
    const double spacing = mo_Stirrup[k].md_Spacing;
    if (spacing > md_Limit[k] + tolerance) {
        mo_Report += head;
        // Both figures are rounded to whole numbers and the limit is printed without the
        // tolerance, so a spacing of 20.6 over a limit of 20 reads 21 > 20.
        mo_Report.AppendFormat("NG,間距太大,實配間距(%.0lf) > 樓層參數間距上限(%.0lf)\n", spacing, md_Limit[k]);
        return 0;
    }
    if (show_ok) mo_Report += head + "OK\n";
    return 1;
}

double CTMP_Stirrup_Check::required_Av_s(const CKT_Beam_Section_Rebar_Core& core) {
    return std::max(core.md_Av_s, core.md_Avtt_s);
}

int CTMP_Stirrup_Check::check_amount(int k, long number, int show_ok, double tolerance) {
    if (k < 0 || k > 2) return 0;
    // Only the requirement comes from the span; the provided steel is read from mo_Stirrup, which
    // the caller has to fill first. Without a span the requirement is 0, which cannot pass below.
    const double required = mp_Span ? required_Av_s(mp_Span->get_rebar().mo_Core[k]) : 0.0;
    const double provided = mo_Stirrup[k].inq_Av_s();
    CString head;
    head.Format("%ld.%s箍筋用量: ", number, mo_Position_Names[k]);
    if (provided < required - tolerance) {
        mo_Report += head;
        mo_Report.AppendFormat("NG, 實用量(%.3lf) < 需求量(%.3lf)\n", provided, required);
        return 0;
    }
    // Reached only when the shortfall test found enough steel. A zero requirement would otherwise
    // pass with any stirrup, so it gets an NG line of its own, whatever show_ok says.
    if (required != 0.0) {
        if (show_ok) mo_Report += head + "OK\n";
        return 1;
    }
    mo_Report += head + "NG, 設計需求量為0\n";
    return 0;
}

// ---- validation -------------------------------------------------------------------------------

long CKT_DrawSpan::validate(CString& report, int main, int amount, int spacing, double tol_main, double tol_amount,
                           double tol_spacing) {
    // Returns the number of NG lines. The text is built locally and added to report only when that
    // number is above 0, so one report can gather several spans in turn and spans without failures
    // leave no heading in it. main, amount and spacing switch the three checks on separately.
    CKT_DrawBeams* drawing = get_DrawBeams();
    auto* sheet = static_cast<CKT_DrawSheet_Beam*>(get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Beam)));
    CString text;
    text.Format("圖紙: %s  配筋: %s  梁跨: %s", sheet ? sheet->get_name().GetString() : "",
                drawing ? drawing->get_name().GetString() : "", get_name().GetString());
    text += ":\n\n";

    // Main bars: the bars' own areas (the record's areas are the design's
    // requirements and stay as they are).
    long ng_main = 0;
    if (main) {
        CString lines;
        for (int p = 0; p < 3; ++p) {
            const CKT_Beam_Section_Rebar_Core& core = mo_Rebar.mo_Core[p];
            for (int face = 0; face < 2; ++face) {
                const double provided = core.mo_Group[face].inq_area();
                const double required = face == 0 ? core.md_As_Top : core.md_As_Bot;
                const char* what = face == 0 ? "主筋上層用量" : "主筋下層用量";
                // The shortfall is tested before the zero requirement, so a face gets at most one
                // line. With 10.0 required and a tolerance of 0.1, 9.95 passes and 9.85 is NG; a
                // requirement of exactly 0 is NG even when bars are there.
                if (required - tol_main > provided) {
                    // The line number is the running count of failures, not the position, so the
                    // printed lines go 1, 2, 3 without gaps.
                    lines.AppendFormat("%ld.%s%s: NG, 實用量(%.3lf) < 需求量(%.3lf)\n", ng_main + 1, kNames[p], what,
                                       provided, required);
                    ++ng_main;
                } else if (required == 0.0) {
                    lines.AppendFormat("%ld.%s%s: NG, 設計需求量為0\n", ng_main + 1, kNames[p], what);
                    ++ng_main;
                }
            }
        }
        if (ng_main > 0) text += lines + "\n";
    }

    // Stirrups, against the limits of the floor of the span's first beam.
    long ng_stirrup = 0;
    std::vector<CKT_Beam_RC*> beams;
    get_Beam_RCs(beams);
    // A span without beams, with a null first beam or without a floor above that beam has no
    // limits to compare with. Both stirrup checks are then skipped and add nothing to the count,
    // so a result of 0 does not by itself show that the stirrups were checked.
    CKT_Floor* floor = beams.empty() || !beams.front()
                           ? nullptr
                           : static_cast<CKT_Floor*>(beams.front()->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    if (floor && (amount || spacing)) {
        const CKT_Parameter_RC_Beam* limits = floor->get_mpParameter_RC_Beam();
        CTMP_Stirrup_Check check(this, limits->get_Stirrup_Max_LR(), limits->get_Stirrup_Max_M(),
                                 limits->get_Stirrup_Max_LR());
        // The stirrups have to be copied in before the loops, as check_amount and check_spacing
        // read them from the record. The required amounts are not copied; check_amount takes them
        // from this span's own cores.
        for (int k = 0; k < 3; ++k) check.mo_Stirrup[k] = mo_Rebar.mo_Core[k].mo_Stirrup;
        // With show_ok 0 only failures write a line, and each failure moves the number on. The
        // amount and spacing loops share the count: after two amount failures the first spacing
        // failure is number 3.
        if (amount)
            for (int k = 0; k < 3; ++k)
                if (!check.check_amount(k, ng_stirrup + 1, 0, tol_amount)) ++ng_stirrup;
        if (spacing)
            for (int k = 0; k < 3; ++k)
                if (!check.check_spacing(k, ng_stirrup + 1, 0, tol_spacing)) ++ng_stirrup;
        if (ng_stirrup > 0) text += check.mo_Report + "\n";
    }

    const long total = ng_main + ng_stirrup;
    if (total > 0) {
        text += CString(std::string(100, '-').c_str());
        text += "\n";
        report += text;
    }
    return total;
}

// ---- rebar rules ------------------------------------------------------------------------------

namespace {

// Exact match on the name the rule reports. The static_casts in RebarRule_compare and
// RebarRule_edit rest on this match, so the literal and the cast type of a branch have to change
// together.
bool is(const CRebarRule* rule, const char* class_name) { return std::string(rule->get_class_name()) == class_name; }

// Bars of one face at a position: each layer's count of its own size.
double face_area(const CKT_DrawSpan& span, int face, int position) {
    return span.get_rebar().mo_Core[position].mo_Group[face].inq_area();
}

// The middle section's bottom area for the beam rules: the record's bars,
// else the outer bottom size times the middle's count.
double middle_bottom_area(const CKT_DrawSpan& span) {
    const double area = span.get_rebar().mo_Core[1].mo_Group[1].inq_area();
    // An area of 0.1 or less counts as no bars in the record and sends the beam rules to the size
    // times count estimate.
    if (area > 0.1) return area;
    return REBAR_AREA(span.get_rebar_id(1, 0)) * static_cast<double>(span.get_rebar(1, 0, 1));
}

// Rule 434 on one face: outer layer n, n - 1, n with at least N bars in the
// middle's inner layers.
bool breaks_434(const CKT_DrawSpan& span, int face, long N) {
    long size = -1, L = 0, M = 0, R = 0;
    span.get_rebars(face, 0, size, L, M, R);
    // With N = 2, an outer layer of 4, 3, 4 and 5 bars in all at the middle leave 5 - 3 = 2 inner
    // bars, so the rule is broken; with 4 in all it is kept. L <= 0 turns an empty layer away.
    if (L <= 0 || L != R || L != M + 1) return false;
    return span.get_rebar6(face, 1) - M >= N;
}

bool tltrb1_applies(CKT_DrawSpan& span, const CRebarRule_DrawSpan_Girder_TLTRB1& rule) {
    // Each minimum has 0.5 of slack, so a width of 59.5 still meets a minimum of 60. Width, depth
    // and clear length all have to reach theirs.
    return span.is_girder() && span.get_width() + 0.5 >= rule.md_Min_Width &&
           span.get_depth() + 0.5 >= rule.md_Min_Depth && span.inq_net_length() + 0.5 >= rule.md_Min_Length;
}

// Asks for no neighbour on either side, where adjustN_applies asks for at least one. Together they
// split the spans that are not girders, so no span falls under both rules.
bool adjust1_applies(const CKT_DrawSpan& span) {
    return !span.is_girder() && !span.get_DrawSpan_in_drawing(0) && !span.get_DrawSpan_in_drawing(1);
}

bool adjustN_applies(const CKT_DrawSpan& span) {
    return !span.is_girder() && (span.get_DrawSpan_in_drawing(0) || span.get_DrawSpan_in_drawing(1));
}

double design_tolerance() { return CVORN_DesignCtl_BeamRC::get()->md_Round_Threshold; }

}  // namespace

// Neighbours follow the drawing's order of spans: side 0 gives the one before, any other value the
// one after. At the two ends the index becomes -1 or n, so get_DrawSpan has to answer null there.
// A span without a drawing, or not found in it, has no neighbour.
CKT_DrawSpan* CKT_DrawSpan::get_DrawSpan_in_drawing(int side) const {
    CKT_DrawBeams* drawing = get_DrawBeams();
    if (!drawing) return nullptr;
    const long n = drawing->get_DrawSpans_Count();
    for (long i = 0; i < n; ++i)
        if (drawing->get_DrawSpan(i) == this) return drawing->get_DrawSpan(side == 0 ? i - 1 : i + 1);
    return nullptr;
}

// Returns 1 when the rule is broken. A 0 means kept, but also a null or inactive rule, one that
// does not apply to this span, or a class without a branch, which is reported as an error. Only
// the deep beam branch writes to report or uses prefix.
int CKT_DrawSpan::RebarRule_compare(const CRebarRule* rule, const char* prefix, CString& report) {
    if (!rule || !rule->mb_Active) return 0;
    const char* pre = prefix ? prefix : "";
    if (is(rule, "CRebarRule_DrawSpan_434")) {
        const long N = static_cast<const CRebarRule_DrawSpan_434*>(rule)->ml_N;
        return breaks_434(*this, 0, N) || breaks_434(*this, 1, N) ? 1 : 0;
    }
    if (is(rule, "CRebarRule_DrawSpan_Girder_EndNegAs_Greater")) {
        if (!is_girder()) return 0;
        // Only the two ends are looked at, with 0.1 of slack: against a bottom area of 20.0 a top
        // area of 19.95 is kept and 19.8 is broken.
        for (int p : {0, 2})
            if (face_area(*this, 0, p) + 0.1 < face_area(*this, 1, p)) return 1;
        return 0;
    }
    if (is(rule, "CRebarRule_DrawSpan_Girder_TLTRB1")) {
        const auto& r = *static_cast<const CRebarRule_DrawSpan_Girder_TLTRB1*>(rule);
        if (!tltrb1_applies(*this, r)) return 0;
        return get_rebar6(0, 0) < r.ml_N || get_rebar6(0, 2) < r.ml_N || get_rebar6(1, 1) < r.ml_N ? 1 : 0;
    }
    if (is(rule, "CRebarRule_DrawSpan_Girder_345")) {
        const auto& r = *static_cast<const CRebarRule_DrawSpan_Girder_345*>(rule);
        if (inq_beam_type() != r.ml_Type) return 0;
        for (int p = 0; p < 3; ++p)
            if (get_rebar6(1, p) < r.ml_N) return 1;
        return 0;
    }
    if (is(rule, "CRebarRule_DrawSpan_Beam_Adjust1")) {
        const auto& r = *static_cast<const CRebarRule_DrawSpan_Beam_Adjust1*>(rule);
        if (!adjust1_applies(*this)) return 0;
        // The middle's bottom area sets the counts for both faces of both ends; the top count also
        // depends on the clear length.
        const double area = middle_bottom_area(*this), tol = design_tolerance();
        const long top = r.compute_02(area, get_rebar_id(0, 0), inq_net_length(), tol);
        const long bottom = r.compute_35(area, get_rebar_id(1, 0), tol);
        for (int p : {0, 2})
            if (get_rebar6(0, p) < top || get_rebar6(1, p) < bottom) return 1;
        return 0;
    }
    if (is(rule, "CRebarRule_DrawSpan_Beam_AdjustN")) {
        const auto& r = *static_cast<const CRebarRule_DrawSpan_Beam_AdjustN*>(rule);
        if (!adjustN_applies(*this)) return 0;
        const double area = middle_bottom_area(*this), tol = design_tolerance();
        // Indexed by face, 0 top and 1 bottom. Unlike in the Adjust1 branch, the top count here
        // does not take the clear length.
        const long need[2] = {r.compute_02(area, get_rebar_id(0, 0), tol), r.compute_35(area, get_rebar_id(1, 0), tol)};
        const CKT_DrawSpan* side[2] = {get_DrawSpan_in_drawing(0), get_DrawSpan_in_drawing(1)};
        for (int face = 0; face < 2; ++face)
            for (int end = 0; end < 2; ++end) {
                const int p = end == 0 ? 0 : 2;
                const long count = get_rebar6(face, p);
                if (count < need[face]) return 1;
                // An end is held against the neighbour's facing end, so the left end (0) looks at
                // the left neighbour's right end (2). Only counts are compared: 4 bars here
                // against 5 there break the rule even when the span's own need is 3.
                if (side[end] && count < side[end]->get_rebar6(face, end == 0 ? 2 : 0)) return 1;
            }
        return 0;
    }
    if (is(rule, "CRebarRule_DrawSpan_Adjust_1Layer_LMR")) {
        const auto& r = *static_cast<const CRebarRule_DrawSpan_Adjust_1Layer_LMR*>(rule);
        for (int face = 0; face < 2; ++face) {
            if (!r.mb_Face[face]) continue;
            for (int layer = 0; layer < kLayers; ++layer) {
                long size = -1, L = 0, M = 0, R = 0;
                get_rebars(face, layer, size, L, M, R);
                // The first layer without bars ends the face; layers beyond it are not looked at.
                if (L + M + R == 0) break;
                if (L == r.ml_Pattern[0] && M == r.ml_Pattern[1] && R == r.ml_Pattern[2]) return 1;
            }
        }
        return 0;
    }
    if (is(rule, "CRebarRule_DeepBeam_Shear_Avv")) {
        const auto& r = *static_cast<const CRebarRule_DeepBeam_Shear_Avv*>(rule);
        CKT_DrawBeams* drawing = get_DrawBeams();
        // The span and its model beams are written before the depth test, so the report names the
        // span even when it is passed over as too shallow.
        report.AppendFormat("%s繪圖跨: %s %s, 對應之模型跨:", pre,
                            drawing ? drawing->get_name_FloorGroup().GetString() : "", get_draw_name(1).GetString());
        std::vector<CKT_Beam_RC*> beams;
        get_Beam_RCs(beams);
        for (size_t i = 0; i < beams.size(); ++i) {
            auto* floor = static_cast<CKT_Floor*>(beams[i]->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
            report.AppendFormat("%s%s %s", i ? "," : "", floor ? floor->get_name().GetString() : "",
                                beams[i]->get_name().GetString());
        }
        report += "\n";
        if (r.md_Depth_Limit > get_depth()) {
            report.AppendFormat("%sh=%.0lf, 非深梁,不計算\n", pre, get_depth());
            return 0;
        }
        static const char* const zones[3] = {"左區", "中區", "右區"};
        int ok = 0;
        for (int k = 0; k < 3; ++k) {
            const CVORN_Stirrup& s = mo_Rebar.mo_Core[k].mo_Stirrup;
            // Both sides of the comparison are halved to stand for one side of the beam. With a
            // ratio of 0.0025, a width of 40 and a spacing of 15, Asv is 0.0025 x 40 x 15 / 2 =
            // 0.75; an Av of 1.6 gives Asb = 0.8 and passes.
            const double asv = r.md_Ratio * get_width() * s.md_Spacing * 0.5;
            const double asb = s.inq_Av() * 0.5;
            const bool pass = asb >= asv;
            if (pass) ++ok;
            CString ratio;
            ratio.Format("%.5lf", r.md_Ratio);
            report.AppendFormat("%s%s每側: Asv=%s x %.0lf x %.0lf/2 = %.4lf 採用: %s  Asb = %.4lf ...%s \n", pre,
                                zones[k], ratio.GetString(), get_width(), s.md_Spacing, asv,
                                s.inq_size(0).GetString(), asb, pass ? "OK" : "NG");
        }
        // One zone short is enough to break the rule, yet the loop goes through all three, so the
        // report shows each zone's result.
        return ok < 3 ? 1 : 0;
    }
    if (is(rule, "CRebarRule_DrawSpan_RebarSizeNG")) {
        for (int face = 0; face < 2; ++face)
            for (int layer = 0; layer < kLayers; ++layer) {
                long sizes[3], counts[3];
                get_rebars_LMR(face, layer, sizes[0], counts[0], sizes[1], counts[1], sizes[2], counts[2]);
                long first = -1;
                for (long size : sizes) {
                    // A position without a size is skipped, so 5, -1, 5 is kept while 5, -1, 6 is
                    // broken. Sizes are compared within one layer only; two layers may differ.
                    if (size < 0) continue;
                    if (first >= 0 && size != first) return 1;
                    first = size;
                }
            }
        return 0;
    }
    CVORN_Error::report("CKT_DrawSpan::RebarRule_compare", __LINE__, "undefined");
    return 0;
}

// Returns 1 when bars were changed, 0 otherwise. The branches repeat the conditions of
// RebarRule_compare, partly through shared helpers, so a change to a rule's condition has to reach
// both methods.
int CKT_DrawSpan::RebarRule_edit(const CRebarRule* rule) {
    if (!rule || !rule->mb_Active) return 0;
    // The per-layer maximum of a size across the span, with the start
    // story's material and the left stirrup.
    auto per_layer = [this](long size) {
        CKT_DrawBeams* drawing = get_DrawBeams();
        CKT_Floor* start = drawing ? drawing->get_floor_start() : nullptr;
        // Without a drawing or a start floor the maximum is worked out with a default material.
        const CVORN_Material_Properties material =
            start ? start->get_Material_Properties() : CVORN_Material_Properties();
        return CVORN_DesignCtl_BeamRC::get()->cal_max_count_longitude_rebar_each_Layer(
            get_width(), material, mo_Rebar.mo_Core[0].mo_Stirrup.ml_Size, size);
    };
    int changed = 0;
    // Raises the bars of a face at a position to count (the face's outer
    // size). Layers of their own sizes are not laid anew in one size: the
    // rule stays broken there and its check names it.
    auto raise = [&](int face, int position, long count) {
        // Bars are only added, never taken away: a request for 3 where 5 lie changes nothing.
        if (count <= get_rebar6(face, position)) return;
        if (mo_Rebar.mo_Core[position].mo_Group[face].has_layer_sizes()) return;
        const long size = get_rebar_id(face, 0);
        if (set_rebar6(face, position, size, count, per_layer(size))) changed = 1;
    };

    if (is(rule, "CRebarRule_DrawSpan_434")) {
        const long N = static_cast<const CRebarRule_DrawSpan_434*>(rule)->ml_N;
        for (int face = 0; face < 2; ++face) {
            if (!breaks_434(*this, face, N)) continue;
            long size = -1, L = 0, M = 0, R = 0;
            get_rebars(face, 0, size, L, M, R);
            // The middle is brought up to the left count, 4, 3, 4 becoming 4, 4, 4, which no
            // longer meets the L = M + 1 that breaks_434 looks for.
            if (set_rebars(face, 0, size, L, L, R)) changed = 1;
        }
        return changed;
    }
    if (is(rule, "CRebarRule_DrawSpan_Girder_EndNegAs_Greater")) {
        if (!is_girder()) return 0;
        const long top_size = get_rebar_id(0, 0);
        const double bar = REBAR_AREA(top_size);
        // The loop below that adds bars until the area suffices could not end with a bar area of
        // 0, so such a size leaves the span as it is.
        if (!(bar > 0.0)) return 0;
        for (int p : {0, 2}) {
            const double bottom = face_area(*this, 1, p);
            if (face_area(*this, 0, p) + 0.1 >= bottom) continue;
            if (mo_Rebar.mo_Core[p].mo_Group[0].has_layer_sizes()) continue;
            // Counting starts from the bars already there. With a bar area of 5.0, a bottom area
            // of 24.0 and 3 bars, 15.1 and 20.1 fall short and 25.1 does not, so the count becomes
            // 5.
            long count = get_rebar6(0, p);
            while (bar * static_cast<double>(count) + 0.1 < bottom) ++count;
            if (set_rebar6(0, p, top_size, count, per_layer(top_size))) changed = 1;
        }
        return changed;
    }
    if (is(rule, "CRebarRule_DrawSpan_Girder_TLTRB1")) {
        const auto& r = *static_cast<const CRebarRule_DrawSpan_Girder_TLTRB1*>(rule);
        if (!tltrb1_applies(*this, r)) return 0;
        raise(0, 0, r.ml_N);
        raise(0, 2, r.ml_N);
        raise(1, 1, r.ml_N);
        return changed;
    }
    if (is(rule, "CRebarRule_DrawSpan_Girder_345")) {
        const auto& r = *static_cast<const CRebarRule_DrawSpan_Girder_345*>(rule);
        if (inq_beam_type() != r.ml_Type) return 0;
        for (int p = 0; p < 3; ++p) raise(1, p, r.ml_N);
        return changed;
    }
    if (is(rule, "CRebarRule_DrawSpan_Beam_Adjust1")) {
        const auto& r = *static_cast<const CRebarRule_DrawSpan_Beam_Adjust1*>(rule);
        if (!adjust1_applies(*this)) return 0;
        const double area = middle_bottom_area(*this), tol = design_tolerance();
        // Both counts are worked out before any bar is raised, so the two ends aim at the same
        // numbers.
        const long top = r.compute_02(area, get_rebar_id(0, 0), inq_net_length(), tol);
        const long bottom = r.compute_35(area, get_rebar_id(1, 0), tol);
        for (int p : {0, 2}) {
            raise(0, p, top);
            raise(1, p, bottom);
        }
        return changed;
    }
    if (is(rule, "CRebarRule_DrawSpan_Beam_AdjustN")) {
        const auto& r = *static_cast<const CRebarRule_DrawSpan_Beam_AdjustN*>(rule);
        if (!adjustN_applies(*this)) return 0;
        const double area = middle_bottom_area(*this), tol = design_tolerance();
        const long need[2] = {r.compute_02(area, get_rebar_id(0, 0), tol), r.compute_35(area, get_rebar_id(1, 0), tol)};
        const CKT_DrawSpan* side[2] = {get_DrawSpan_in_drawing(0), get_DrawSpan_in_drawing(1)};
        for (int face = 0; face < 2; ++face)
            for (int end = 0; end < 2; ++end) {
                long target = need[face];
                // One target covers both tests of the compare branch: with a need of 3 and 5 bars
                // at the neighbour's facing end, this end goes to 5. The neighbour is read as it
                // stands now and is not changed.
                if (side[end]) target = std::max(target, side[end]->get_rebar6(face, end == 0 ? 2 : 0));
                raise(face, end == 0 ? 0 : 2, target);
            }
        return changed;
    }
    if (is(rule, "CRebarRule_DrawSpan_Adjust_1Layer_LMR")) {
        const auto& r = *static_cast<const CRebarRule_DrawSpan_Adjust_1Layer_LMR*>(rule);
        for (int face = 0; face < 2; ++face) {
            if (!r.mb_Face[face]) continue;
            for (int layer = 0; layer < kLayers; ++layer) {
                long size = -1, L = 0, M = 0, R = 0;
                get_rebars(face, layer, size, L, M, R);
                if (L + M + R == 0) break;
                // A layer is rewritten only when all three counts match, and it keeps its size.
                // The search then goes on to the next layer, so several layers can change in one
                // call.
                if (L == r.ml_Pattern[0] && M == r.ml_Pattern[1] && R == r.ml_Pattern[2] &&
                    set_rebars(face, layer, size, r.ml_Replace[0], r.ml_Replace[1], r.ml_Replace[2]))
                    changed = 1;
            }
        }
        return changed;
    }
    if (is(rule, "CRebarRule_DrawSpan_RebarSizeNG")) {
        // Only a note goes out. The bars keep their sizes, so a span that broke this rule still
        // breaks it afterwards.
        CVORN_Diagnostics::sink().report("note: 需另以更改配筋-1改正之", CVORN_Diagnostics::kInfo);
        return 0;
    }
    CVORN_Error::report("CKT_DrawSpan::RebarRule_edit", __LINE__, "undefined");
    return 0;
}

// ---- comparison -------------------------------------------------------------------------------

int CKT_DrawSpan::is_greater(const CKT_DrawSpan* other, long mode, int main, int stirrup, int side) const {
    if (mode != 0 && mode != 2) return 1;
    if (!other) return 1;
    const CVORN_MemberRebar_BeamRC& a = mo_Rebar;
    const CVORN_MemberRebar_BeamRC& b = other->mo_Rebar;
    if (main)
        for (int p = 0; p < 3; ++p)
            for (int face = 0; face < 2; ++face)
                if (a.mo_Core[p].mo_Group[face].inq_area() > b.mo_Core[p].mo_Group[face].inq_area() + 1e-9) return 1;
    if (stirrup)
        for (int p = 0; p < 3; ++p)
            if (a.mo_Core[p].mo_Stirrup.inq_Av_s() > b.mo_Core[p].mo_Stirrup.inq_Av_s() + 1e-12) return 1;
    if (side) {
        // The count is tested before the size is looked up, so a span without side bars gives 0
        // whatever its size field holds.
        const double mine = a.ml_Torsion_Num > 0 ? REBAR_AREA(a.ml_Torsion_Size) * a.ml_Torsion_Num : 0.0;
        const double theirs = b.ml_Torsion_Num > 0 ? REBAR_AREA(b.ml_Torsion_Size) * b.ml_Torsion_Num : 0.0;
        if (mine > theirs + 1e-9) return 1;
    }
    return 0;
}
