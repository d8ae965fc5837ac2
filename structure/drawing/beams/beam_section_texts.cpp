/*
 * Builds the short texts of side bars and stirrups for beam sections. The caller gets the scale
 * from unit_factor and passes it to stirrup, which converts the spacing and shortens it with
 * trimmed.
 */
#include "beam_section_texts.h"

#include "CVORN_RebarTableCtl.h"

namespace beam_section_texts {

double unit_factor(double cm_per_unit) { return cm_per_unit > 0.0 ? 1.0 / cm_per_unit : 1.0; }

CString side_bars(long per_face, long size, const char* separator, long style) {
    CString text;
    if (per_face <= 0 || size < 0) return text;
    const CString name = REBAR_NAME(size);
    if (style == 1)
        text.Format("2x%ld%s%s", per_face, separator ? separator : "", name.GetString());
    else
        text.Format("%ld%s%s E.F.", per_face, separator ? separator : "", name.GetString());
    return text;
}

CString trimmed(double value) {
    CString text;
    text.Format("%.3f", value);
    // The fixed three decimals guarantee a point, which stops the stripping before the whole part:
    // 150.000 becomes 150. and then 150.
    std::string s = text.GetString();
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s.empty() || s == "-") s = "0";
    return CString(s.c_str());
}

CString stirrup(long sets, long size, double spacing, const char* connecting, double unit) {
    CString text;
    if (sets != 1) text.Format("%ld%s", sets, connecting ? connecting : "");
    // 99 and negative sizes both stand for no bar, so REBAR_NAME is not asked for them.
    if (size == 99 || size < 0) {
        text += "0";
        return text;
    }
    text += REBAR_NAME(size);
    text += "@";
    // With 0.1 cm per unit the factor is 10, so a spacing of 15 cm reads 150.
    text += trimmed(spacing * unit);
    return text;
}

}  // namespace beam_section_texts
