/*
 * Counts the end bars that the two beam rules ask for and words each rule as a line of text. Both
 * beam rules pass their own ratios to one shared count, so rounding and the two-bar minimum are
 * the same for single and continuous spans. The descriptions are built from the rules' current
 * values and appended to the caller's text.
 */
#include "CRebarRule.h"

#include <algorithm>
#include <cmath>

#include "CVORN_RebarTableCtl.h"

long RebarRule_end_count(double ratio, double area, long size, double tolerance) {
    const double bar = REBAR_AREA(size);
    // The negated comparison also catches a NaN bar area; returning here keeps the division below
    // from seeing zero.
    if (!(bar > 0.0) || !std::isfinite(area) || !(area > 0.0) || !std::isfinite(ratio)) return 0;
    const double t = std::isfinite(tolerance) ? tolerance : 0.0;
    // Ratio 0.35, area 40 and a 5 cm² bar give 2.8: tolerance 0.1 rounds up to 3 bars, 0.8 leaves
    // 2. The 1e-9 stops floating-point noise just above a whole number from adding a bar.
    const double n = std::ceil(ratio * area / bar - t - 1e-9);
    // The minimum applies once there is steel to carry, so even a ratio of 0 gives 2 bars.
    return std::max(2L, static_cast<long>(n));
}

void CRebarRule::inq_description(CString& text) const { text += get_class_name(); }

void CRebarRule_DrawSpan_434::inq_description(CString& text) const {
    text.AppendFormat("外層 n, n-1, n 且中央內層 >= %ld 支: 外層中央改為 n", ml_N);
}

void CRebarRule_DrawSpan_Girder_EndNegAs_Greater::inq_description(CString& text) const {
    text += "大梁端部上層鋼筋量 >= 下層鋼筋量 - 0.1";
}

void CRebarRule_DrawSpan_Girder_TLTRB1::inq_description(CString& text) const {
    text.AppendFormat("大梁 Ln>=%.0lf, b>=%.0lf, h>=%.0lf: 左上, 右上, 中下 >= %ld 支", md_Min_Length, md_Min_Width,
                      md_Min_Depth, ml_N);
}

void CRebarRule_DrawSpan_Girder_345::inq_description(CString& text) const {
    text.AppendFormat("%s下層鋼筋 >= %ld 支", ml_Type == 0 ? "大梁" : "小梁", ml_N);
}

long CRebarRule_DrawSpan_Beam_Adjust1::compute_02(double area, long size, double Ln, double tolerance) const {
    // Ln only decides whether bars are asked for; it does not enter the count.
    if (!std::isfinite(Ln) || Ln <= 0.0) return 0;
    return RebarRule_end_count(md_Ratio_Top, area, size, tolerance);
}

long CRebarRule_DrawSpan_Beam_Adjust1::compute_35(double area, long size, double tolerance) const {
    return RebarRule_end_count(md_Ratio_Bottom, area, size, tolerance);
}

void CRebarRule_DrawSpan_Beam_Adjust1::inq_description(CString& text) const {
    text.AppendFormat("單跨小梁端部: 上層 >= %.2lf As中下, 下層 >= %.2lf As中下", md_Ratio_Top, md_Ratio_Bottom);
}

// This is the span's own count; the neighbour's bars are not compared here.
long CRebarRule_DrawSpan_Beam_AdjustN::compute_02(double area, long size, double tolerance) const {
    return RebarRule_end_count(md_Ratio_Top, area, size, tolerance);
}

long CRebarRule_DrawSpan_Beam_AdjustN::compute_35(double area, long size, double tolerance) const {
    return RebarRule_end_count(md_Ratio_Bottom, area, size, tolerance);
}

void CRebarRule_DrawSpan_Beam_AdjustN::inq_description(CString& text) const {
    text.AppendFormat("連續小梁端部: 上層 >= %.2lf As中下, 下層 >= %.2lf As中下, 且不少於相鄰跨", md_Ratio_Top,
                      md_Ratio_Bottom);
}

void CRebarRule_DrawSpan_Adjust_1Layer_LMR::inq_description(CString& text) const {
    // With the default values this appends "上層下層 2,3,2 -> 3,3,3"; a face switched off drops its
    // word.
    text.AppendFormat("%s%s %ld,%ld,%ld -> %ld,%ld,%ld", mb_Face[0] ? "上層" : "", mb_Face[1] ? "下層" : "",
                      ml_Pattern[0], ml_Pattern[1], ml_Pattern[2], ml_Replace[0], ml_Replace[1], ml_Replace[2]);
}

void CRebarRule_DeepBeam_Shear_Avv::inq_description(CString& text) const {
    text.AppendFormat("深梁 h>=%.0lf: 每側 Asb >= %.5lf x b x s / 2", md_Depth_Limit, md_Ratio);
}

void CRebarRule_DrawSpan_RebarSizeNG::inq_description(CString& text) const { text += "同層鋼筋左中右號數相同"; }
