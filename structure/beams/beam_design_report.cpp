/*
 * Turns one finished beam design into the text of its report. beam_report turns away the beams the
 * output options leave out, then picks one of three layouts by the design's method, and each
 * layout appends its blocks to one string in a fixed order, many of them switched by the numbered
 * options of the design control. The blocks read the stored BeamDesign with its input, cases and
 * extremes, and the force files for names and counts. Vc and the torsion section values are not
 * read from the design but worked out again here. Values stay in kgf and cm until they are
 * printed.
 */
#include "beam_design_report.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "CKT_ForceFile.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_ForceID.h"
#include "CVORN_RebarTableCtl.h"
#include "beam_rc_design.h"
#include "vorn_format_to.h"

namespace vorn::beam_design {

namespace {

// The balanced-steel factor of the ductile and the analysis-program
// reports; the non-ductile report takes the design control's.
constexpr double kRhoFactor = 0.75;

// Opens the analysis-program report as well as the text of a failed design. It is passed as a
// format, so it must keep exactly one %s, for the title.
const char* const kBeginFailed =
    "begin of beam = %s  ************************************************************************************\n";
// The headings stand over the fields written by where() and record_row(); a field width changed
// there has to be changed here too.
const char* const kDetailsHeader =
    "     Load   Loc        Vu        Tu        Mu    Ast    Asb      s  Avtt/s    Av/s    At/s  Sv.Max  St.Max\n";
const char* const kDetailsRule =
    "=============================================================||||||||||||||||||||||-----------------------\n";
const char* const kSectionsRule = "=========Left=============Middle==============Right==============\n";

// Returned by value: the .c_str() that callers take from it lasts only to the end of the full
// expression, which covers the vorn_format_to call it is written in.
std::string name_of(const CVORN_ForceID& id, const std::vector<CKT_ForceFile*>& files) {
    return id.inq_name_beam(files).str();
}

// Bar names and torsion section values that several blocks of one report need. The input keeps
// only rebar table ids, so they are looked up once per report and passed along.
struct Names {
    CString top, bottom, stirrup, torsion;
    double Acp = 0, Pcp = 0, Aoh = 0, Ph = 0, Ao = 0;
};

Names names_of(const BeamDesignInput& in) {
    Names n;
    n.top = REBAR_NAME(in.rebar_top);
    n.bottom = REBAR_NAME(in.rebar_bottom);
    n.stirrup = REBAR_NAME(in.stirrup);
    n.torsion = REBAR_NAME(in.torsion);
    // One main-bar size goes into the torsion geometry, the larger of the top and bottom ids. The
    // comparison is between table ids, not diameters.
    cal_torsion_parameters(in.cover_top, std::max(in.rebar_top, in.rebar_bottom), in.stirrup, in.b, in.h, n.Acp, n.Pcp,
                           n.Aoh, n.Ph, n.Ao);
    return n;
}

// The five lines of section, materials and tube shared by the reports.
void parameter_lines(const BeamDesign& d, const Names& n, double rho_factor, std::string& t) {
    const BeamDesignInput& in = d.input;
    // Balanced steel ratio; 6120 is 2.04e6 x 0.003, the input's default Es times its default εcu.
    // For fc' = 280, fy = 4200 and β1 = 0.85: 0.0482 x 6120 / 10320 = 0.0286.
    const double rho_b = 0.85 * in.fc * in.beta1 / in.fy * 6120 / (in.fy + 6120);
    vorn_format_to(t, " fc'=%5.0f  %8s  b =%8.1f     β1=%8.3f    Acp=%8.1f\n", in.fc, "", in.b, in.beta1, n.Acp);
    vorn_format_to(t, " fy =%5.0f  %8s  %8s  h =%8.1f     ρb=%8.3f    Pcp=%8.1f\n", in.fy, n.top.GetString(),
                      n.bottom.GetString(), in.h, rho_b, n.Pcp);
    // As.bal is already cut by the report's factor, while the ρb printed above is not. With ρb =
    // 0.0286, a factor of 0.75, b = 40 and d = 60 it comes to about 51.4 cm².
    vorn_format_to(t, " fys=%5.0f  %8s  d'=%8.1f  As.bal=%8.3f    Aoh=%8.1f\n", in.fys, n.stirrup.GetString(),
                      in.dP_top, rho_b * rho_factor * in.b * in.d, n.Aoh);
    vorn_format_to(t, " fyv=%5.0f  %8s  d =%8.1f  As.min=%8.3f    Ph =%8.1f\n", in.fys, n.torsion.GetString(), in.d,
                      d.As_Min, n.Ph);
    vorn_format_to(t, " fyl=%5.0f  %8s  L =%8.1f      Av=%8.3f    Ao =%8.1f\n", in.fyl, "", in.L, in.Av, n.Ao);
}

// Given as long for the %3ld fields; the %d fields cast it to int, and the two must not be mixed.
long station_count(const BeamDesign& d) { return static_cast<long>(d.input.x.size()); }

// The combination lines: the files' combination text (option 4) or one
// line per file.
void combination_lines(const ReportBeam& beam, const BeamDesign& d, const CVORN_DesignCtl_BeamRC& ctl,
                       const char* end, std::string& t) {
    // The combination text takes the place of the one-line summaries; the two are not printed
    // together.
    if (report_option(ctl, OPT_COMBO_TEXT)) {
        // The combinations designed: those chosen, or all of a file none
        // of whose combinations was chosen.
        CString combos;
        for (CKT_ForceFile* f : beam.files) f->output_combo_eq(has_chosen_combinations(*f) ? 1 : 0, combos);
        vorn_format_to(t, " %s\n", combos.GetString());
        return;
    }
    // end follows each file's line: the ductile report passes a newline to leave a blank line
    // after it, the non-ductile one an empty string.
    for (size_t f = 0; f < beam.files.size(); ++f)
        vorn_format_to(t, " Load Comb =%3ld  Basic Load=%3ld  Locations =%3ld [載重組合%ld-%d]=%s\n%s",
                          beam.files[f]->get_LoadingCombination_EQ_count(), beam.files[f]->get_basic_load_count(),
                          station_count(d), static_cast<long>(beam.files.size()), static_cast<int>(f + 1),
                          beam.files[f]->get_filename().GetString(), end);
}

// The per-file block header of the detail tables.
void file_header(const char* what, const ReportBeam& beam, const BeamDesign& d, size_t f, std::string& t) {
    // The figures in brackets are the file's whole number of combinations by the stations. The
    // detail and Vc tables under this header hold designed cases only, so they can have fewer rows
    // than the product.
    vorn_format_to(t, "%s (% 3ldx%-3d) %s [ForceFile-%d]=%s:\n", what, beam.files[f]->get_LoadingCombination_EQ_count(),
                      static_cast<int>(station_count(d)), beam.title.GetString(), static_cast<int>(f + 1),
                      beam.files[f]->get_filename().GetString());
}

// Calls row(k, first) for each case of file f in order, and done() after
// each combination.
template <class Row, class Done>
void each_case(const BeamDesign& d, size_t f, Row row, Done done) {
    // k counts over the cases of all files, not within file f, because the callers use it to index
    // Rebar_ByForce, which runs in step with the cases.
    const std::vector<BeamCase>& cases = d.input.cases;
    for (size_t k = 0; k < cases.size(); ++k) {
        if (cases[k].file != static_cast<long>(f)) continue;
        // A combination is recognised by comparing neighbours, so its cases must lie together in
        // the list, as the input's file, combination, station order gives them. For combinations
        // 0, 0, 1 of one file, first is true at k = 0 and 2, and done() runs after k = 1 and 2.
        const bool first = k == 0 || cases[k - 1].file != cases[k].file ||
                           cases[k - 1].combination != cases[k].combination;
        row(k, first);
        const bool last = k + 1 == cases.size() || cases[k + 1].file != cases[k].file ||
                          cases[k + 1].combination != cases[k].combination;
        if (last) done();
    }
}

// The name is printed only on a combination's first row; later rows put nine blanks in its place
// (one space and the %8s field) so that the station stays in its column. The station goes from cm
// to m.
void where(const BeamCase& c, bool first, std::string& t) {
    if (first) vorn_format_to(t, " %8s-%5.2f ", c.name.GetString(), c.x / 100);
    else vorn_format_to(t, "         -%5.2f ", c.x / 100);
}

// kgf becomes tf by 1000 and kgf·cm becomes tf-m by 100000, so M = 1250000 prints as 12.500. The
// steel areas, spacings and area-per-length values are printed as stored.
void record_row(double V, double T, double M, const CKT_Beam_Section_Rebar& r, std::string& t) {
    vorn_format_to(t, "%9.3f % 9.3f % 9.3f % 6.2f % 6.2f % 6.2f % 6.4f % 6.4f % 6.4f  % 6.2f  % 6.2f\n", V / 1000,
                   T / 100000, M / 100000, r.md_Ast, r.md_Asb, r.md_s, r.md_Avtt_s, r.md_Av_s, r.md_At_s, r.md_Sv_Max,
                   r.md_St_Max);
}

// Option 8: the section record of every case.
void detail_rows(const ReportBeam& beam, const BeamDesign& d, std::string& t) {
    for (size_t f = 0; f < beam.files.size(); ++f) {
        file_header("斷面設計細項", beam, d, f, t);
        t += kDetailsHeader;
        t += kDetailsRule;
        each_case(
            d, f,
            [&](size_t k, bool first) {
                const BeamCase& c = d.input.cases[k];
                // A case past the end of Rebar_ByForce prints this default record, so each case
                // still has its row with its forces when there are fewer records than cases.
                static const CKT_Beam_Section_Rebar none;
                where(c, first, t);
                record_row(c.Vu, c.Tu, c.Mu, k < d.Rebar_ByForce.size() ? d.Rebar_ByForce[k] : none, t);
            },
            [&] { t += "\n"; });
    }
}

// Option 7: the extremes of every station.
void station_rows(const ReportBeam& beam, const BeamDesign& d, const char* head, std::string& t) {
    t += head;
    t += "Loc   Ast               Asb               Al       s    Avtt/s  =        ( Av/s    +       At/s )\n";
    t += "=============================================||||||||||||||||||||||||||||||||||||||||||||||||||||||||||\n";
    using E = CKT_Beam_Section_Rebar_Extreme;
    // The first column is the station's number counted from 1, not its distance along the beam.
    for (size_t i = 0; i < d.Extreme_Stations.size(); ++i) {
        const E& e = d.Extreme_Stations[i];
        vorn_format_to(t, "%2ld ", static_cast<long>(i + 1));
        // Ast, Asb, Avtt/s, Av/s and At/s each carry the name of their own governing case, since
        // the extremes of one station can come from different cases. Al and s are printed without
        // one.
        vorn_format_to(t, "% 6.2f (%6s)   % 6.2f (%6s)  % 6.2f  % 6.2f  % 8.4f (%6s) %7.4f(%6s) %7.4f(%6s)\n", e.md_Ast,
                          name_of(e.mo_ID[E::ID_AST], beam.files).c_str(), e.md_Asb,
                          name_of(e.mo_ID[E::ID_ASB], beam.files).c_str(), e.md_Al, e.md_s, e.md_Avtt_s,
                          name_of(e.mo_ID[E::ID_AVTT_S], beam.files).c_str(), e.md_Av_s,
                          name_of(e.mo_ID[E::ID_AV_S], beam.files).c_str(), e.md_At_s,
                          name_of(e.mo_ID[E::ID_AT_S], beam.files).c_str());
    }
    t += "\n";
}

// Option 9: Vc of every case; factor(k) scales the Vc used (ductile) and
// marks the full ones.
template <class Factor>
void vc_rows(const ReportBeam& beam, const BeamDesign& d, const CVORN_DesignCtl_BeamRC& ctl, Factor factor,
             bool mark, std::string& t) {
    const BeamDesignInput& in = d.input;
    // The two fixed levels that Vc is compared with. For fc' = 280, b = 40 and d = 60 they are
    // about 21.3 tf and 37.3 tf.
    const double Vc53 = 0.53 * std::sqrt(in.fc) * in.b * in.d, Vc93 = 0.93 * std::sqrt(in.fc) * in.b * in.d;
    for (size_t f = 0; f < beam.files.size(); ++f) {
        file_header("Vc 混凝土剪力計算細項", beam, d, f, t);
        t += "     Load   Loc        Vu        Mu       Ast  Vc.50+175=     Vc.53 +      diff     Vc.93        Vc\n";
        t += "=====================================================================================================\n";
        each_case(
            d, f,
            [&](size_t k, bool first) {
                const BeamCase& c = in.cases[k];
                // Null when the case has no record; As is then taken as 0 and the row is still
                // printed.
                const CKT_Beam_Section_Rebar* r = k < d.Rebar_ByForce.size() ? &d.Rebar_ByForce[k] : nullptr;
                // The steel on the pulled face: a positive Mu pulls the bottom bars, a negative or
                // zero one takes the top bars.
                const double As = r ? (c.Mu > 0 ? r->md_Asb : r->md_Ast) : 0.0;
                // Shear and moment go in by size; their signs tell only the direction.
                const double Vc45 = cal_Vc_by_eq_4_5(in.fc, in.b, in.d, std::fabs(c.Vu), std::fabs(c.Mu), As);
                const double f_k = factor(k);
                // ml_Calculate_Vc picks the detailed equation when it is not 0 and the plain 0.53
                // √fc' b d when it is. Both are printed in any case; the last column shows the one
                // picked after the factor.
                const double used = f_k * (ctl.ml_Calculate_Vc != 0 ? Vc45 : Vc53);
                where(c, first, t);
                // The difference is printed without its sign; the + or - before it tells whether
                // the detailed value lies above or below the plain one.
                vorn_format_to(t, "%9.3f %9.3f %9.3f %9.3f = %9.3f %c %9.3f %9.3f %9.3f", c.Vu / 1000, c.Mu / 100000, As,
                                  Vc45 / 1000, Vc53 / 1000, Vc45 >= Vc53 ? '+' : '-', std::fabs(Vc45 - Vc53) / 1000,
                                  Vc93 / 1000, used / 1000);
                // An exact comparison is enough because the ductile factor returns the literal 1.0
                // where nothing is reduced. A control factor set to exactly 1.0 gets the star as
                // well.
                t += mark && f_k == 1.0 ? " *\n" : "\n";
            },
            [&] { t += "\n"; });
    }
}

// Option 10: the torsion text of every combination of every file and of
// every station; a combination that was not designed says so. With the
// torsion check off, the first header and one line that says so.
void torsion_rows(const ReportBeam& beam, const BeamDesign& d, const CVORN_DesignCtl_BeamRC& ctl, std::string& t) {
    const std::vector<BeamCase>& cases = d.input.cases;
    for (size_t f = 0; f < beam.files.size(); ++f) {
        file_header("RC梁扭力計算細項", beam, d, f, t);
        t += "=====================================================================================================\n";
        if (!ctl.mb_Torsion_Check_4_7_5) {
            t += "不檢討土木401-96 4.7.5\n";
            return;
        }
        CKT_ForceFile* file = beam.files[f];
        const long n = station_count(d);
        // The cases of this file in (combination, station) order.
        size_t k = 0;
        while (k < cases.size() && cases[k].file != static_cast<long>(f)) ++k;
        // Goes through every combination and station of the file while k moves only forward
        // through the sorted cases, as in a merge. If only combination 2 was chosen, k waits at
        // its first case while 0 and 1 are printed as not designed. Cases out of order would be
        // stepped over and shown as not designed.
        for (long c = 0; c < file->get_LoadingCombination_EQ_count(); ++c) {
            const CString name = file->get_moLoadNames_Combination(c);
            for (long j = 0; j < n; ++j) {
                while (k < cases.size() && cases[k].file == static_cast<long>(f) &&
                       (cases[k].combination < c || (cases[k].combination == c && cases[k].station < j)))
                    ++k;
                // k must still be inside this file: the next file's cases follow directly and can
                // have the same combination and station numbers.
                const bool designed = k < cases.size() && cases[k].file == static_cast<long>(f) &&
                                      cases[k].combination == c && cases[k].station == j;
                vorn_format_to(t, " %s-%5.2f========\n", name.GetString(), d.input.x[static_cast<size_t>(j)] / 100);
                // A designed case that has no record prints only its heading and an empty line;
                // the not-designed text is kept for combinations that were not chosen.
                if (!designed)
                    t += "未設計 (此載重組合未選用)";
                else if (k < d.Rebar_ByForce.size())
                    t += d.Rebar_ByForce[k].mo_Message_Torsion.str();
                t += "\n";
            }
        }
    }
}

// The vertical web steel of a deep beam against its stirrups, section by
// section, as the design checked it.
void deep_beam_text(const BeamDesign& d, const CVORN_DesignCtl_BeamRC& ctl, std::string& t) {
    const BeamDesignInput& in = d.input;
    const bool by_span = vorn::beam_rules::is_deep_by_span(in.net_length, in.h);
    // Nothing is printed unless the stirrups were designed and the beam is deep by one of the two
    // tests, its depth against the setting or its span against its depth. A beam with h = 100 and
    // Ln = 390 can be below the depth setting and still count, as 390 <= 400.
    if (!ctl.mb_Design_Stirrup || (in.h < ctl.md_Side_Bar_Depth && !by_span)) return;
    CString text;
    // The check writes its lines to a text of its own, because the heading chosen below has to
    // stand above them in t. What the check returns is not used: the report shows its result but
    // does not fail by it.
    vorn::beam_rules::validate_deep_beam_stirrups(in.b, in.h, ctl.md_Side_Bar_Depth, d.rebar.mo_Core, "  ", &text,
                                                  in.net_length, in.d, d.Stirrup_Type);
    // The span rule gives the heading even when the depth setting is passed too, as it also brings
    // the spacing limit min(d/5, 30).
    if (by_span)
        vorn_format_to(t, "深梁垂直腹筋 (Ln=%.0lf <= 4h=%.0lf, ACI 318-11 11.7): Asv = 0.0025 bw s / 2 <= Asb, s <= min(d/5, 30)\n",
                       in.net_length, 4 * in.h);
    else
        vorn_format_to(t, "深梁垂直腹筋 (梁深=%.0lf >= %.0lf): Asv = 0.0025 bw s / 2 <= Asb\n", in.h, ctl.md_Side_Bar_Depth);
    t += text.str();
}

void side_bars_text(const BeamDesign& d, const CVORN_DesignCtl_BeamRC& ctl, const Names& n, std::string& t) {
    const BeamDesignInput& in = d.input;
    // Worked on as a copy: the fallback below fills it in for printing and leaves the stored
    // design as it was.
    vorn::beam_rules::SideBars s = d.side;
    double deep_depth = 0, spacing = 0;
    // Depth limit and spacing come from the same rule the design settings feed, so stored and
    // reworked side bars are reported against the same limits.
    side_bar_rule(in, ctl, deep_depth, spacing);
    // A bar area of 0 is the sign that the design left the side bars out.
    if (s.bar_area <= 0) {
        // The side bars were not designed: the report still works them out.
        double Al = 0;
        for (int z = 0; z < 3; ++z) Al = std::max(Al, d.Extreme_LMR[z].md_Al);
        // One set of side bars runs along the whole beam, so it is sized for the largest Al of the
        // three sections.
        s = vorn::beam_rules::side_bars(in.b, in.h, in.t1, in.t2, deep_depth, spacing, Al, REBAR_AREA(in.torsion));
    }
    // Begins with a newline so that a blank line parts the side bars from the block before.
    CString text = "\n";
    vorn::beam_rules::side_bars_report(s, in.b, in.h, in.t1, in.t2, deep_depth, spacing, n.torsion.GetString(), text);
    t += text.str();
}

using E = CKT_Beam_Section_Rebar_Extreme;

// The three-section rows Top As, Bot As and Min As.
void bar_rows(const E s[3], const BeamDesign& d, const ReportBeam& beam, std::string& t) {
    auto nm = [&](const E& e, int id) { return name_of(e.mo_ID[id], beam.files); };
    vorn_format_to(t, "Top As % 6.2f (%6s)    % 6.2f (%6s)    % 6.2f (%6s)\n", s[0].md_Ast, nm(s[0], E::ID_AST).c_str(),
                      s[1].md_Ast, nm(s[1], E::ID_AST).c_str(), s[2].md_Ast, nm(s[2], E::ID_AST).c_str());
    vorn_format_to(t, "Bot As % 6.2f (%6s)    % 6.2f (%6s)    % 6.2f (%6s)\n", s[0].md_Asb, nm(s[0], E::ID_ASB).c_str(),
                      s[1].md_Asb, nm(s[1], E::ID_ASB).c_str(), s[2].md_Asb, nm(s[2], E::ID_ASB).c_str());
    // One least steel area holds for the whole beam; it is repeated only to fill the three
    // columns.
    vorn_format_to(t, "Min As % 6.2f    %15.2f    %15.2f\n", d.As_Min, d.As_Min, d.As_Min);
}

void section_rows(const BeamDesign& d, const ReportBeam& beam, std::string& t) {
    const E* s = d.Extreme_LMR;
    bar_rows(s, d, beam, t);
    // The spacing is shown with the name of the case that governs Avtt/s, the demand the stirrups
    // are spaced for.
    auto nm = [&](const E& e) { return name_of(e.mo_ID[E::ID_AVTT_S], beam.files); };
    vorn_format_to(t, "s      % 6.2f (%6s)    % 6.2f (%6s)    % 6.2f (%6s)\n", s[0].md_s, nm(s[0]).c_str(), s[1].md_s,
                      nm(s[1]).c_str(), s[2].md_s, nm(s[2]).c_str());
    vorn_format_to(t, "Avtt/s  % 6.4f    %15.4f    %15.4f\n", s[0].md_Avtt_s, s[1].md_Avtt_s, s[2].md_Avtt_s);
}

// Layout of method 1. Returns 0 after printing the design's message when a check failed, 1 after
// the full report. The side bars and deep-beam blocks at the end have no report option of their
// own.
int non_ductile(const ReportBeam& beam, const BeamDesign& d, const CVORN_DesignCtl_BeamRC& ctl, std::string& t) {
    const BeamDesignInput& in = d.input;
    const Names n = names_of(in);
    // The begin and end lines are printed only when one of these longer blocks is asked for; a
    // short report goes without them.
    const bool frame = report_option(ctl, OPT_PARAMETERS) || report_option(ctl, OPT_DETAILS) ||
                       report_option(ctl, OPT_VC) || report_option(ctl, OPT_DUCTILE_STEPS);
    if (frame) vorn_format_to(t, "begin of beam = %s  \n", beam.title.GetString());
    if (report_option(ctl, OPT_PARAMETERS)) {
        vorn_format_to(t, " 設計參數 %s :\n", beam.title.GetString());
        parameter_lines(d, n, ctl.md_Rho_b_Factor, t);
        vorn_format_to(t, " %19s  Ln=%8.1f ρb factor=%.3f\n", "", in.net_length, ctl.md_Rho_b_Factor);
    }
    combination_lines(beam, d, ctl, "", t);
    // Stops before the tables: after a failed shear or torsion case the remaining cases are not
    // designed, so extremes and records would be incomplete.
    if (d.Fail_Shear > 0 || d.Fail_Torsion > 0 || d.Fail_Moment > 0) {
        vorn_format_to(t, "非耐震設計 %s\n", d.message.GetString());
        return 0;
    }
    if (report_option(ctl, OPT_SECTIONS)) {
        rebar_table(d.rebar, n.top.GetString(), n.bottom.GetString(), beam.title.GetString(), t);
        vorn_format_to(t, "3 斷面極值(非耐震設計) %s :\n", beam.title.GetString());
        t += kSectionsRule;
        section_rows(d, beam, t);
        vorn_format_to(t, "Al     % 6.2f\n", d.Extreme_LMR[0].md_Al);
        t += "\n";
    }
    if (report_option(ctl, OPT_DETAILS)) detail_rows(beam, d, t);
    // The heading is a temporary string; it lives until station_rows returns, so passing its
    // .c_str() holds.
    if (report_option(ctl, OPT_STATIONS))
        station_rows(beam, d,
                     vorn_format(" %2d 斷面極值 (非耐震設計) %s :\n", static_cast<int>(station_count(d)),
                                 beam.title.GetString())
                         .c_str(),
                     t);
    // A non-ductile beam keeps its full Vc at every station, so the factor is 1 throughout and the
    // star that would mark it is turned off.
    if (report_option(ctl, OPT_VC)) vc_rows(beam, d, ctl, [](size_t) { return 1.0; }, false, t);
    if (report_option(ctl, OPT_TORSION)) torsion_rows(beam, d, ctl, t);
    side_bars_text(d, ctl, n, t);
    deep_beam_text(d, ctl, t);
    if (frame) vorn_format_to(t, "end of beam = %s\n\n", beam.title.GetString());
    return 1;
}

std::string dashes() { return std::string(60, '-') + "\n"; }

// The largest |Tu| of each station over the design combinations: the
// torsion the hinge-zone hoops carry with the seismic shear.
std::vector<double> station_torsion(const BeamDesign& d) {
    std::vector<double> T(d.input.x.size(), 0.0);
    // A case whose station is outside x is passed over, which keeps the write inside T. Signs are
    // dropped, since the hoops resist torsion either way: Tu of -300000 and 200000 at one station
    // give 300000.
    for (const BeamCase& c : d.input.cases)
        if (c.station >= 0 && c.station < static_cast<long>(T.size()))
            T[static_cast<size_t>(c.station)] = std::max(T[static_cast<size_t>(c.station)], std::fabs(c.Tu));
    return T;
}

// The geometry seismic_zone places a station by: the hinge zones 2 h from
// the faces of the end columns.
vorn::ductile::SeismicStationsInput hinge_zones_of(const BeamDesignInput& in) {
    vorn::ductile::SeismicStationsInput zone_of;
    zone_of.wI = in.wI;
    zone_of.wJ = in.wJ;
    zone_of.h = in.h;
    zone_of.L = in.L;
    return zone_of;
}

// The hoops of the two hinge zones against the hand rule: the seismic
// record of the zone that needs the most, its Vp, Vc, Tu, Av/s and 2 At/s,
// and the least hoops that the stirrup zones over the hinge zone provide.
void hinge_zone_lines(const BeamDesign& d, std::string& t) {
    const BeamDesignInput& in = d.input;
    // Both lists are empty when no seismic shear design was made, and then there is nothing to
    // compare.
    if (d.Rebar_Vp_CCW.empty() && d.Rebar_Vp_CW.empty()) return;
    const std::vector<double> T = station_torsion(d);
    const vorn::ductile::SeismicStationsInput zone_of = hinge_zones_of(in);
    // The stirrup zone (core) of a station.
    auto core_of = [&](long i) {
        // Zone limits count both ends, and -1 marks a zone that is not set. A station on a shared
        // border goes to the first zone that holds it, left before middle before right.
        for (int z = 0; z < 3; ++z)
            if (d.shear_zone[z][0] >= 0 && i >= d.shear_zone[z][0] && i <= d.shear_zone[z][1]) return z;
        return -1;
    };
    t += "  韌性區箍筋 (Av+2At)/s = (Vp/φ - Vc)/(fyt d) + 2 Tu/(2 φ Ao fyt), Vc = 0 when Ve > Vp/2:\n";
    for (int z : {0, 2}) {
        const CKT_Beam_Section_Rebar* best = nullptr;
        double Vp = 0, Tu = 0;
        const CVORN_Stirrup* weakest = nullptr;
        for (int dir = 0; dir < 2; ++dir) {
            const std::vector<CKT_Beam_Section_Rebar>& r = dir == 0 ? d.Rebar_Vp_CCW : d.Rebar_Vp_CW;
            const std::vector<double>& v = dir == 0 ? d.seismic.Vp_CCW : d.seismic.Vp_CW;
            // Stops at the shortest of the three lists, so a direction whose records or shears are
            // incomplete is read only as far as they go.
            for (size_t i = 0; i < r.size() && i < v.size() && i < in.x.size(); ++i) {
                if (vorn::ductile::seismic_zone(zone_of, in.x[i]) != z) continue;
                // Both sway directions compete for the one governing record. On a tie the first
                // one found stays, CCW before CW.
                if (!best || r[i].md_Avtt_s > best->md_Avtt_s) {
                    best = &r[i];
                    // The shear the station was designed for (its Vp, or
                    // the support's where that is more).
                    Vp = std::max(std::fabs(v[i]), r[i].md_Vu);
                    Tu = i < T.size() ? T[i] : 0.0;
                }
                // The hinge zone and the stirrup zone need not end at the same place. With h = 70
                // the hinge zone reaches 140 cm from the column; if the left stirrup zone stops at
                // 120, the middle stirrups cover the rest and are compared too. The least Av/s of
                // all zones met is the one held against the demand.
                const int c = core_of(static_cast<long>(i));
                if (c < 0) continue;
                const CVORN_Stirrup& st = d.rebar.mo_Core[c].mo_Stirrup;
                if (!weakest || st.inq_Av_s() < weakest->inq_Av_s()) weakest = &st;
            }
        }
        const char* name = z == 0 ? "左端" : "右端";
        // No station fell in this hinge zone; the line puts that down to an end without a column,
        // for which wI or wJ is 0.
        if (!best) {
            vorn_format_to(t, "  %s: 無韌性區 (端部無柱)\n", name);
            continue;
        }
        // With no stirrup zone over the hinge zone the provided steel counts as 0, so any demand
        // above 0 reads NG.
        const double have = weakest ? weakest->inq_Av_s() : 0.0;
        // At/s is the steel of one leg and is doubled to add to Av/s. The factor 1 - 1e-6 lets
        // hoops that just meet the demand pass in spite of rounding.
        vorn_format_to(t, "  %s: Vp=%8.3f tf  Vc=%8.3f tf  Tu=%7.3f tf-m  Av/s=%7.4f + 2At/s=%7.4f = %7.4f;"
                          "  採用 %s =%7.4f ...%s\n",
                          name, std::fabs(Vp) / 1000, best->md_Vc / 1000, Tu / 100000, best->md_Av_s,
                          2 * best->md_At_s, best->md_Avtt_s, weakest ? weakest->inq_text().GetString() : "",
                          have, have >= best->md_Avtt_s * (1 - 1e-6) ? "OK" : "NG");
    }
    t += "\n";
}

// Layout of method 2. Returns 0 with the reason when the design failed, 1 after the full report.
// The blocks follow the design: flexure, the bar rules, the final sections, the seismic shear,
// then Vc and torsion.
int ductile(const ReportBeam& beam, const BeamDesign& d, const CVORN_DesignCtl_BeamRC& ctl, std::string& t) {
    const BeamDesignInput& in = d.input;
    const Names n = names_of(in);
    const char* title = beam.title.GetString();
    t += "\n";
    if (report_option(ctl, OPT_DUCTILE_STEPS)) {
        vorn_format_to(t, "耐震設計步驟 %s :\n", title);
        t += dashes();
        t += "  step 1. 雙筋梁計算主筋量:  所有內力檔案之所有組合載重\n";
        t += "  step 2. 調整主筋量:        規範土木401-100 15.4.2 \n";
        t += "  step 3. 核算seismic shear: 規範土木401-100 15.4.4\n";
        t += "                             規範土木401-100 15.5.5   ... if (Mpr1+Mpr2)/Ln > Vu/2, use Vc= 0\n";
        t += "  step 4. 計算扭力筋:\n";
        t += "  step 5. 完成\n";
        t += "註:\n";
        t += "受一般控制載重時,不加* 例如: Top As  32.11 (   ST_09)      9.17 (   ST_01)     37.05 (   ST_05) \n";
        t += "受耐震設計控制時,加註* 例如: Bot As   9.58 (   ST_13)*    13.82 (   ST_18)     10.73 (   ST_17)*\n";
        t += "\n";
    }
    if (report_option(ctl, OPT_PARAMETERS)) {
        vorn_format_to(t, "設計參數 %s :\n", title);
        t += dashes();
        parameter_lines(d, n, kRhoFactor, t);
        vorn_format_to(t, " %s  Ln=%8.1f\n", std::string(19, ' ').c_str(), in.net_length);
    }
    combination_lines(beam, d, ctl, "\n", t);
    // Shear and torsion failures come first because their reason is always taken from message; a
    // moment failure has two possible sources and is sorted out below.
    if (d.Ductile_Fail_Shear > 0 || d.Ductile_Fail_Torsion > 0) {
        vorn_format_to(t, "%s\n", d.message.GetString());
        return 0;
    }
    if (d.Ductile_Fail_Moment > 0) {
        // A failure of the flexural pass itself is named by the beam's
        // message; a failed 15.4.2.1 check by the ductile message.
        vorn_format_to(t, "%s\n", (d.Ductile_Message.IsEmpty() ? d.message : d.Ductile_Message).GetString());
        return 0;
    }
    if (report_option(ctl, OPT_DETAILS)) {
        // The least-stirrup rules solved for s. With Av = 2.54, fys = 4200, fc' = 280 and b = 40:
        // s1 = 10668 / 133.9 = 79.7 and s2 = 10668 / 140 = 76.2, so 76 is printed. s2 governs
        // while 0.2 √fc' is below 3.5, that is for fc' under about 306.
        const double s1 = in.Av * in.fys / (0.2 * std::sqrt(in.fc) * in.b), s2 = in.Av * in.fys / (3.5 * in.b);
        t += "算剪力箍筋間距上限值 土木401-96a 4.6.6.3 (4-13)\n";
        t += "   Av,min = 0.2 * sqrt(fc) * bw *  s/fyt\n";
        t += "   Av,min = 3.5*bw*s/fyt\n";
        vorn_format_to(t, "   s max=  %.2lf x %.0lf / (0.2x √%.0lf x %.0lf = %.2lf\n", in.Av, in.fys, in.fc, in.b, s1);
        vorn_format_to(t, "   s max=  %.2lf x %.0lf / (3.5x %.0lf) = %.2lf\n", in.Av, in.fys, in.b, s2);
        vorn_format_to(t, " 故s min=  %.0lf\n", std::min(s1, s2));
        detail_rows(beam, d, t);
        t += "\n";
        // The header is printed again because the rows that follow are not load cases but the
        // stations under the seismic shear, one group for each sway direction.
        t += kDetailsHeader;
        t += kDetailsRule;
        const std::vector<double> T = station_torsion(d);
        for (int dir = 0; dir < 2; ++dir) {
            const std::vector<double>& Vp = dir == 0 ? d.seismic.Vp_CCW : d.seismic.Vp_CW;
            const std::vector<CKT_Beam_Section_Rebar>& r = dir == 0 ? d.Rebar_Vp_CCW : d.Rebar_Vp_CW;
            // The sway's name stands on its first row only, as where() does for combinations.
            for (size_t i = 0; i < Vp.size() && i < r.size() && i < in.x.size(); ++i) {
                if (i == 0) vorn_format_to(t, " %8s-%5.2f ", dir == 0 ? "韌性.CCW" : "韌性.CW", in.x[i] / 100);
                else vorn_format_to(t, "         -%5.2f ", in.x[i] / 100);
                // The moment column is 0: these records are designed for the seismic shear and the
                // station's largest torsion, not for a moment.
                record_row(Vp[i], i < T.size() ? T[i] : 0.0, 0, r[i], t);
            }
            t += "\n";
        }
    }
    if (report_option(ctl, OPT_STATIONS))
        station_rows(beam, d,
                     vorn_format("%2d斷面極值 (以雙筋梁算法求得主筋量) %s :\n", static_cast<int>(station_count(d)), title)
                         .c_str(),
                     t);
    // The 15.4.2 bars and the final sections.
    if (report_option(ctl, OPT_BARS_BEFORE_AFTER)) {
        // The same three rows are printed twice, from the extremes kept before the 15.4.2 bar
        // rules and from the final ones, so the change can be read off column by column.
        vorn_format_to(t, "3 斷面主筋量(雙筋梁算法求得) %s :\n", title);
        t += kSectionsRule;
        bar_rows(d.Extreme_Before_Ductile, d, beam, t);
        t += "\n";
        vorn_format_to(t, "3 斷面主筋量(  耐震設計, 依規範 土木401-100 15.4.2 調整主筋量) %s :\n", title);
        t += kSectionsRule;
        bar_rows(d.Extreme_LMR, d, beam, t);
        t += "\n";
    }
    if (report_option(ctl, OPT_SECTIONS)) {
        const E* s = d.Extreme_LMR;
        auto nm = [&](const E& e, int id) { return name_of(e.mo_ID[id], beam.files); };
        // A star marks a value set by the ductile rules: a face whose bars they adjusted, or below
        // in the spacing row an end whose Vc was dropped. The blank keeps the columns in line.
        auto mk = [](int on) { return on ? '*' : ' '; };
        vorn_format_to(t, "3 斷面設計結果(耐震設計完成) %s :\n", title);
        t += "=========Left===============Middle================Right==============\n";
        vorn_format_to(t, "Top As % 6.2f (%8s)%c   % 6.2f (%8s)%c   % 6.2f (%8s)%c\n", s[0].md_Ast,
                          nm(s[0], E::ID_AST).c_str(), mk(d.Ductile_Adjusted_Top[0]), s[1].md_Ast,
                          nm(s[1], E::ID_AST).c_str(), mk(d.Ductile_Adjusted_Top[1]), s[2].md_Ast,
                          nm(s[2], E::ID_AST).c_str(), mk(d.Ductile_Adjusted_Top[2]));
        vorn_format_to(t, "Bot As % 6.2f (%8s)%c   % 6.2f (%8s)%c   % 6.2f (%8s)%c\n", s[0].md_Asb,
                          nm(s[0], E::ID_ASB).c_str(), mk(d.Ductile_Adjusted_Bot[0]), s[1].md_Asb,
                          nm(s[1], E::ID_ASB).c_str(), mk(d.Ductile_Adjusted_Bot[1]), s[2].md_Asb,
                          nm(s[2], E::ID_ASB).c_str(), mk(d.Ductile_Adjusted_Bot[2]));
        vorn_format_to(t, "Min As % 6.2f      %15.2f      %15.2f\n", d.As_Min, d.As_Min, d.As_Min);
        vorn_format_to(t, "s      % 6.2f (%8s)%c   % 6.2f (%8s)    % 6.2f (%8s)%c\n", s[0].md_s,
                          nm(s[0], E::ID_AVTT_S).c_str(), mk(d.seismic.Vc0_CCW_I), s[1].md_s,
                          nm(s[1], E::ID_AVTT_S).c_str(), s[2].md_s, nm(s[2], E::ID_AVTT_S).c_str(),
                          mk(d.seismic.Vc0_CW_J));
        vorn_format_to(t, "Avtt/s  % 6.4f      %15.4f      %15.4f\n", s[0].md_Avtt_s, s[1].md_Avtt_s, s[2].md_Avtt_s);
        vorn_format_to(t, "Al     % 6.2f\n", s[0].md_Al);
        t += "\n";
    }
    if (report_option(ctl, OPT_SEISMIC_SHEAR)) {
        const vorn::ductile::SeismicShear& v = d.seismic;
        vorn_format_to(t, "核算seismic shear (耐震設計) %s :\n", title);
        t += dashes();
        t += "    規範土木401-100 15.4.4\n";
        t += "        土木401-100 15.5.5   ... (Mpr1+Mpr2)/Ln > Vu/2, use Vc = 0 ? \n";
        vorn_format_to(t, "%s\n", vorn_format("Vw,I = %.3f tf", in.Vw_I / 1000).c_str());
        vorn_format_to(t, "%s\n", vorn_format("Vw,J = %.3f tf", in.Vw_J / 1000).c_str());
        const double Ln = in.net_length;
        // Vc is dropped when the moment part of the shear is more than half of the total. With Ve
        // = 12 and Vw = 8, Vu is 20 and 12 > 10, so it is NG; with Ve = 8 and Vw = 12 it is OK.
        // The added note appears when the control's end factor is about 1, with which the Vc table
        // keeps the full value in spite of this verdict.
        auto verdict = [&](double Ve, double Vu) {
            if (Ve > Vu / 2) return std::string("NG, use Vc=0 to design stirrup") + (ctl.md_Vc_End > 0.999 ? "*6.2.1" : "");
            return std::string("OK");
        };
        // Each sway is reported at one end only: CCW with the gravity shear and Vu at I, CW with
        // those at J.
        for (int dir = 0; dir < 2; ++dir) {
            const double M1 = dir == 0 ? v.Mpr1_CCW : v.Mpr1_CW, M2 = dir == 0 ? v.Mpr2_CCW : v.Mpr2_CW;
            const double Ve = (dir == 0 ? v.Shear_Seismic_CCW : v.Shear_Seismic_CW) * 0.001;
            const double Vu = (dir == 0 ? v.Vu_CCW_I : v.Vu_CW_J) * 0.001;
            // Gravity shear is taken by size because the line below prints it as added to the
            // moment part.
            const double Vw = std::fabs(dir == 0 ? in.Vw_I : in.Vw_J) * 0.001;
            t += dir == 0 ? "Direction=  CCW, 地震力自J端->I端\n" : "Direction= CW, 地震力自I端->J端\n";
            t += "   求 Mpr1= ?\n";
            vorn_format_to(t, "   %s\n", vorn_format("Mpr1 = %.0f kgf-cm", M1).c_str());
            t += "   求 Mpr2= ?\n";
            vorn_format_to(t, "   %s\n", vorn_format("Mpr2 = %.0f kgf-cm", M2).c_str());
            // Either format takes the same four numbers in the same order. Moments go to tf-m and
            // Ln to m, so the quotient is in tf: 6000000 and 4000000 kgf·cm over 500 cm give (60 +
            // 40) / 5 = 20.
            vorn_format_to(t, dir == 0 ? "  地震剪力 = (Mpr1+Mpr2)/Ln= (%9.4f +%9.4f)/%6.1f= %7.3f\n"
                                      : "  seismic shear= (Mpr1+Mpr2)/Ln= (%9.4f +%9.4f)/%6.1f= %7.3f\n",
                             M1 * 0.00001, M2 * 0.00001, Ln * 0.01, Ve);
            // The sign stands between Vu/2 and Ve in that order, so Ve > Vu/2 prints as '<'.
            vorn_format_to(t, dir == 0 ? "  設計剪力 Vu1 = (Mpr1+Mpr2)/Ln + Vw= %7.3f + %7.3f = %7.3f, Vu1/2= %-7.3f %c %7.3f %s\n"
                                      : "  設計剪力 Vu2 = (Mpr1+Mpr2)/Ln + Vw= %7.3f + %7.3f = %7.3f, Vu1/2= %-7.3f %c %7.3f %s\n",
                             Ve, Vw, Vu, Vu / 2, Ve > Vu / 2 ? '<' : '>', Ve, verdict(Ve, Vu).c_str());
            t += "\n";
        }
        hinge_zone_lines(d, t);
    }
    if (report_option(ctl, OPT_VC)) {
        const vorn::ductile::SeismicStationsInput zone_of = hinge_zones_of(in);
        t += "計算Vc = ?\n";
        t += "Vc =  0.53√fc'bw d ...[土木 401-100] 4.4.1 (4-3)\n";
        t += "Vc = (0.5√fc'+175 ρw Vud/Mu) bw d ≦ 0.93√fc' bw d ...[土木 401-100] 4.4.2 (4-5)\n";
        vc_rows(
            beam, d, ctl,
            [&](size_t k) {
                // The factor follows the station's place: an end zone looks at its own end's flag
                // and uses md_Vc_End when Vc was dropped there.
                const int zone = vorn::ductile::seismic_zone(zone_of, in.cases[k].x);
                if (zone == 0) return d.seismic.Vc0_CCW_I ? ctl.md_Vc_End : 1.0;
                if (zone == 2) return d.seismic.Vc0_CW_J ? ctl.md_Vc_End : 1.0;
                // Stations between the hinge zones belong to both sways, so one end losing its Vc
                // is enough to bring in md_Vc_Mid.
                return d.seismic.Vc0_CCW_I || d.seismic.Vc0_CW_J ? ctl.md_Vc_Mid : 1.0;
            },
            true, t);
    }
    if (report_option(ctl, OPT_TORSION)) torsion_rows(beam, d, ctl, t);
    if (report_option(ctl, OPT_SECTIONS)) {
        rebar_table(d.rebar, n.top.GetString(), n.bottom.GetString(), title, t);
    }
    side_bars_text(d, ctl, n, t);
    deep_beam_text(d, ctl, t);
    return 1;
}

// Layout of method 3, for steel taken from the analysis program. It has no failure branch, as
// beam_report turns failed designs of this method away before the call.
int from_program(const ReportBeam& beam, const BeamDesign& d, const CVORN_DesignCtl_BeamRC& ctl, std::string& t) {
    const BeamDesignInput& in = d.input;
    const Names n = names_of(in);
    const char* title = beam.title.GetString();
    // Of these options only the parameters have a block in this layout; the others just bring the
    // begin and end lines.
    const bool frame = report_option(ctl, OPT_PARAMETERS) || report_option(ctl, OPT_DETAILS) ||
                       report_option(ctl, OPT_VC) || report_option(ctl, OPT_DUCTILE_STEPS);
    if (frame) {
        vorn_format_to(t, kBeginFailed, title);
        vorn_format_to(t, "設計方法      = 採用%s配筋, ***設計", beam.program_name.GetString());
        // An empty message counts as success. Both formats take one %s, so the message is passed
        // either way.
        vorn_format_to(t, d.message.IsEmpty() ? "成功: %s\n" : "失敗: %s\n", d.message.GetString());
    }
    if (report_option(ctl, OPT_PARAMETERS)) {
        vorn_format_to(t, " 設計參數 %s :\n", title);
        for (size_t f = 0; f < beam.files.size(); ++f)
            vorn_format_to(t, " Load Comb =%3ld  Basic Load=%3ld  Locations =%3ld [ForceFile-%d]=%s\n",
                             beam.files[f]->get_LoadingCombination_EQ_count(), beam.files[f]->get_basic_load_count(),
                             station_count(d), static_cast<int>(f + 1), beam.files[f]->get_filename().GetString());
        parameter_lines(d, n, kRhoFactor, t);
        vorn_format_to(t, " %20s Ln=%8.1f\n", "", in.net_length);
    }
    if (report_option(ctl, OPT_COMBO_TEXT)) {
        CString combos;
        for (CKT_ForceFile* f : beam.files) f->output_combo_eq(has_chosen_combinations(*f) ? 1 : 0, combos);
        vorn_format_to(t, " %s\n", combos.GetString());
    }
    // The bar table has an option of its own here, where the other two layouts print it with the
    // sections.
    if (report_option(ctl, OPT_PROGRAM_BARS)) {
        rebar_table(d.rebar, n.top.GetString(), n.bottom.GetString(), title, t);
    }
    if (report_option(ctl, OPT_SECTIONS)) {
        vorn_format_to(t, "3斷面極值: %s\n", title);
        t += kSectionsRule;
        section_rows(d, beam, t);
        double Al = 0;
        // Only one Al is printed for the beam, so the largest of the three sections is taken.
        for (int z = 0; z < 3; ++z) Al = std::max(Al, d.Extreme_LMR[z].md_Al);
        vorn_format_to(t, "Al     % 6.2f\n", Al);
        t += "\n";
    }
    if (report_option(ctl, OPT_STATIONS)) {
        // Says outright that there are no station extremes rather than printing a heading over an
        // empty table.
        if (d.Extreme_Stations.empty())
            t += " ***無斷面極值資料\n";
        else
            station_rows(beam, d, vorn_format(" %2d 斷面極值 %s :\n", static_cast<int>(station_count(d)), title).c_str(), t);
    }
    side_bars_text(d, ctl, n, t);
    deep_beam_text(d, ctl, t);
    if (frame) vorn_format_to(t, "end of beam = %s\n\n", title);
    return 1;
}

}  // namespace

// Options are numbered from 1 and stored from 0, so option 8 reads o[7]. A number outside the
// stored list counts as off, so a short list leaves the later options out.
bool report_option(const CVORN_DesignCtl_BeamRC& ctl, int option) {
    const std::vector<int>& o = ctl.mo_Output_Option.mb_Options;
    return option >= 1 && option <= static_cast<int>(o.size()) && o[static_cast<size_t>(option - 1)] != 0;
}

void rebar_table(const CVORN_MemberRebar_BeamRC& rebar, const char* top_name, const char* bottom_name,
                 const char* title, CString& out) {
    // Writes into the CString's own string, so the table is added after what out already holds.
    rebar_table(rebar, top_name, bottom_name, title, out.str());
}

void rebar_table(const CVORN_MemberRebar_BeamRC& rebar, const char* top_name, const char* bottom_name,
                 const char* title, std::string& t) {
    vorn_format_to(t, "\n3斷面配筋資料(required): %s\n", title);
    t += "  ==Left===Middle===Right===\n";
    const CKT_Beam_Section_Rebar_Core* c = rebar.mo_Core;
    // As many rows as the section with the most layers has.
    auto layers = [&](int g) {
        // The highest layer with bars in any of the three sections, and at least 1 so that a face
        // without bars still gets a row of zeros. Layers in use of 2, 1 and 3 give three rows; a
        // section without that layer shows 0.
        int n = 0;
        for (int z = 0; z < 3; ++z)
            for (int i = 0; i < CKT_Beam_Rebar_Group::kLayers; ++i)
                if (c[z].mo_Group[g].ml_Num[i] > 0) n = std::max(n, i + 1);
        return std::max(n, 1);
    };
    auto row = [&](int g, int i, const char* name) {
        vorn_format_to(t, "%4ld-%3s %4ld-%3s%4ld-%3s\n", c[0].mo_Group[g].ml_Num[i], name, c[1].mo_Group[g].ml_Num[i],
                       name, c[2].mo_Group[g].ml_Num[i], name);
    };
    // Top layers run from 0 downwards and bottom layers back to 0, so layer 0 stands at the upper
    // and lower edge of the table, as the faces do in a drawn section.
    for (int i = 0; i < layers(0); ++i) row(0, i, top_name);
    t += "\n";
    for (int i = layers(1) - 1; i >= 0; --i) row(1, i, bottom_name);
    for (int z = 0; z < 3; ++z) {
        t += "   ";
        t += c[z].mo_Stirrup.inq_text().str();
    }
    // A size of -1 means no torsion bar was chosen; the test keeps such an id away from the name
    // lookup.
    if (rebar.ml_Torsion_Num > 0 && rebar.ml_Torsion_Size >= 0)
        vorn_format_to(t, "   %ld-%s E.F", rebar.ml_Torsion_Num, REBAR_NAME(rebar.ml_Torsion_Size).GetString());
    t += "\n";
}

int beam_report(const ReportBeam& beam, const BeamDesign* design, const CVORN_DesignCtl_BeamRC& ctl, CString& out) {
    return beam_report(beam, design, ctl, out.str());
}

int beam_report(const ReportBeam& beam, const BeamDesign* design, const CVORN_DesignCtl_BeamRC& ctl,
                std::string& t) {
    // A beam that is filtered out returns 0 and leaves t untouched.
    if (report_option(ctl, OPT_GROUP_ONLY) && !beam.in_group) return 0;
    if (report_option(ctl, OPT_MARKED_ONLY) && !beam.marked) return 0;
    int result = 1;
    // The null test comes first, so design is read only when there is one. Methods 1 and 2 go on
    // even when they failed, since their layouts print the reason themselves; a failed method 3
    // ends here with the short notice.
    if (!design || design->method < 1 || design->method > 3 || (design->method == 3 && design->Fail_Moment > 0)) {
        vorn_format_to(t, kBeginFailed, beam.title.GetString());
        t += "  chk#設計失敗\n";
    } else if (design->method == 2) {
        result = ductile(beam, *design, ctl, t);
    } else if (design->method == 3) {
        result = from_program(beam, *design, ctl, t);
    } else {
        result = non_ductile(beam, *design, ctl, t);
    }
    return result;
}

}  // namespace vorn::beam_design
