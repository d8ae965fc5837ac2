#include "beam_section_file.h"
#include "field_limits.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "CVORN_Code.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_RebarTableCtl.h"
#include "beam_rc_design.h"
#include "string_helpers.h"

namespace vorn::beam {

namespace {

const char* const kFields[13] = {"fc", "fy", "fys", "fyt", "b", "h", "cover", "主筋", "箍筋", "腰筋",
                                 "Mu", "Vu", "Tu"};

[[noreturn]] void format_error(long nth) {
    CString text;
    text.Format("%s: read name, nth=%ld", kSection, nth);
    throw text;
}

double number(const SectionInput& s, int field, const CString& text) {
    const char* p = text.GetString();
    double v = 0.0;
    if (!text_to_double(text.str(), v)) {
        CString why;
        why.Format("%s: %s=%s 不是數字", s.name.GetString(), kFields[field], p);
        throw why;
    }
    return v;
}

CString range_error(const SectionInput& s, const char* field, double v, double lo, double hi) {
    CString why;
    if (v < lo || v > hi) why.Format("%s: %s=%g 不在 %g~%g", s.name.GetString(), field, v, lo, hi);
    return why;
}

}  // namespace

void read_sections(CVORN_Ctl_CStdioFile& file, std::vector<SectionInput>& sections) {
    sections.clear();
    file.scan_all_sections();
    file.rewind();
    file.locate_section_next(kSection);
    CString line;
    while (file.read_string(line)) {
        const long nth = static_cast<long>(sections.size());
        std::vector<CString> tokens;
        string_2_tokens(line.GetString(), tokens, "=", 0);
        if (tokens.size() != 2) format_error(nth);
        SectionInput s;
        s.name = tokens[1];
        s.name.Trim();
        std::vector<CString> f;
        if (file.read_n_fields(f) != 13) format_error(nth);
        double* values[] = {&s.fc, &s.fy, &s.fys, &s.fyt, &s.b, &s.h, &s.cover};
        for (int i = 0; i < 7; ++i) *values[i] = number(s, i, f[static_cast<size_t>(i)]);
        long* bars[] = {&s.main, &s.stirrup, &s.waist};
        for (int i = 0; i < 3; ++i) {
            *bars[i] = REBAR_ID(f[static_cast<size_t>(7 + i)].GetString());
            if (*bars[i] < 0) format_error(nth);
        }
        s.Mu = number(s, 10, f[10]);
        s.Vu = number(s, 11, f[11]);
        s.Tu = number(s, 12, f[12]);
        const CString why = validate(s);
        if (!why.IsEmpty()) throw why;
        sections.push_back(s);
    }
}

CString validate(const SectionInput& s) {
    CString why = range_error(s, "fc", s.fc, 140, 420);
    if (why.IsEmpty()) why = range_error(s, "fy", s.fy, 2800, 4200);
    if (why.IsEmpty()) why = range_error(s, "fys", s.fys, 2800, 4200);
    if (why.IsEmpty() && !(s.fyt > 0)) why.Format("%s: fyt=%g 須大於 0", s.name.GetString(), s.fyt);
    if (why.IsEmpty() && !(s.b > 0)) why.Format("%s: b=%g 須大於 0", s.name.GetString(), s.b);
    if (why.IsEmpty() && !(s.h > 0)) why.Format("%s: h=%g 須大於 0", s.name.GetString(), s.h);
    // Past the bounds every reader of the same fields keeps.
    using vorn::Field;
    using vorn::field_limit;
    if (why.IsEmpty()) why = range_error(s, "fyt", s.fyt, 0, field_limit(Field::fy).high);
    if (why.IsEmpty()) why = range_error(s, "b", s.b, 0, field_limit(Field::beam_size).high);
    if (why.IsEmpty()) why = range_error(s, "h", s.h, 0, field_limit(Field::beam_size).high);
    if (why.IsEmpty() && (s.cover < 0 || 2 * s.cover >= std::min(s.b, s.h)))
        why.Format("%s: cover=%g 須在 0 與斷面一半 (%g) 之間", s.name.GetString(), s.cover, std::min(s.b, s.h) / 2);
    if (why.IsEmpty()) {
        const double d = s.h - cal_dP(s.cover, s.main, s.stirrup);
        if (!(d > 0)) why.Format("%s: h=%g 小於 cover+箍筋+主筋/2, 有效深度 d=%g", s.name.GetString(), s.h, d);
    }
    return why;
}

void design(const SectionInput& s, SectionResult& r) {
    const CVORN_DesignCtl_BeamRC* ctl = CVORN_DesignCtl_BeamRC::get();
    const double beta1 = beam_RC_cal_beta1(s.fc);
    const double Ab = REBAR_AREA(s.stirrup);
    const double dP = s.cover + REBAR_DIAMETER(s.stirrup) + 0.5 * REBAR_DIAMETER(s.main);
    const double d = s.h - dP;
    r.flexure.reset();
    r.flexure_ok = design_moment_beam_RC_section_rectangle(s.fy, s.fc, beta1, ctl->md_Flexure_c_d_Max, s.b, d, dP, dP,
                                                           s.Mu, nullptr, r.flexure);
    r.check = r.flexure.mo_Message;
    const double Vc0 = 0.53 * std::sqrt(s.fc) * s.b * d;
    double Vc = Vc0;
    if (ctl->ml_Calculate_Vc != 0)
        Vc = cal_Vc_by_eq_4_5(s.fc, s.b, d, std::fabs(s.Vu), std::fabs(s.Mu), s.Mu > 0 ? r.flexure.md_Asb
                                                                                         : r.flexure.md_Ast);
    // The stirrups are of the stirrup steel: fys, not the main bars' fy.
    r.shear.reset();
    r.shear_ok = design_shear_beam_RC_section_rectangle(s.fys, s.fc, s.b, d, 2 * Ab, CVORN_Code::get()->md_Phi_Shear,
                                                        s.Vu, Vc, Vc0, r.shear);
    r.status = r.shear.mo_Message;
    r.S = 0;
    if (r.shear_ok) r.S = r.shear.md_Av_s > 0 ? std::min(2 * Ab / r.shear.md_Av_s, r.shear.md_Sv_Max) : r.shear.md_Sv_Max;
}

CString format_results(const char* input_path, const std::vector<SectionInput>& sections,
                       const std::vector<SectionResult>& results) {
    CString out;
    out.Format("input file: %s\n", input_path);
    out.AppendFormat("梁斷面數=%ld\n", static_cast<long>(sections.size()));
    const long n = static_cast<long>(sections.size());
    for (long i = 0; i < n && i < static_cast<long>(results.size()); ++i) {
        const SectionInput& s = sections[static_cast<size_t>(i)];
        const SectionResult& r = results[static_cast<size_t>(i)];
        if (i > 0) out += "\n";
        out.AppendFormat("[%ld-%ld name= %s]\n", n, i + 1, s.name.GetString());
        out += "      fc    fy   fys   fyt     b     h cover  主筋  箍筋  腰筋          Mu          Vu            Tu\n";
        out.AppendFormat("  %6.0f%6.0f%6.0f%6.0f%6.0f%6.0f%6.0f", s.fc, s.fy, s.fys, s.fyt, s.b, s.h, s.cover);
        out.AppendFormat("%6s%6s%6s", REBAR_NAME(s.main).GetString(), REBAR_NAME(s.stirrup).GetString(),
                         REBAR_NAME(s.waist).GetString());
        out.AppendFormat("%14.0lf%10.0lf%14.0lf\n", s.Mu, s.Vu, s.Tu);
        out += "主筋:\n";
        if (r.flexure_ok) {
            out.AppendFormat("  As Top= %8.2lf\n", r.flexure.md_Ast);
            // The two parts belong to the tension steel; bottom bars in
            // compression are one part.
            const double p0 = s.Mu > 0 ? r.flexure.md_As_Parts[0] : r.flexure.md_Asb;
            const double p1 = s.Mu > 0 ? r.flexure.md_As_Parts[1] : 0.0;
            out.AppendFormat("  As Btm= %8.2lf = (%8.2lf+%8.2lf)\n", r.flexure.md_Asb, p0, p1);
        } else {
            out += "  As Top=       NG\n  As Btm=       NG\n";
        }
        out.AppendFormat("  check: %s\n", r.check.GetString());
        out += "箍筋:\n";
        if (r.shear_ok) {
            out.AppendFormat("  S   = %.1lf\n", r.S);
            out.AppendFormat("  Av/S= %.5lf\n", r.shear.md_Av_s);
        } else {
            out += "  S   = NG\n  Av/S= NG\n";
        }
        out.AppendFormat("  status: %s\n", r.status.GetString());
    }
    return out;
}

CString sample_text() {
    CString out;
    out.Format("$VORN_TALM %s\n", kSection);
    out += "//    fc    fy   fys   fyt     b     h cover  主筋  箍筋  腰筋            Mu        Vu            Tu\n";
    const char* const lines[] = {
        "name= 2FL B12",
        "    350. 4200. 2800. 2800.   40.   70.    4.    #8    #4    #5     12300000.    30000.            0.",
        "name= 3FL B12",
        "    350. 4200. 2800. 2800.   40.   70.    4.    #8    #4    #5     13300000.    30000.            0.",
        "name= 4FL B12",
        "    350. 4200. 2800. 2800.   40.   70.    4.    #8    #4    #5     14300000.    30000.            0.",
    };
    for (const char* l : lines) {
        out += l;
        out += "\n";
    }
    return out;
}

CString result_path(const char* input_path) {
    std::filesystem::path p(input_path ? input_path : "");
    p.replace_extension();
    return CString((p.string() + "-out.txt").c_str());
}

}  // namespace vorn::beam
