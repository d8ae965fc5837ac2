/*
 * Runs a beam's list of design cases through the section design routines and condenses the outcome
 * in two steps: from case to station, then from station to the three sections. Each record sits at
 * the index of its case, which lets the shear pass pick up the flexural steel of the same case
 * from the flexure pass's records. Flexure therefore runs first when the detailed Vc is wanted.
 * The two passes treat failure differently: flexure counts it and goes on, shear and torsion
 * return at once. Governing values carry the identity of the case that produced them.
 */
#include "beam_flexure_pass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "beam_rc_design.h"

namespace vorn::beam_design {

// Clears the result first, so one object can serve several runs. The return value equals
// out.failures, and the extremes are still built from the cases that passed, so a nonzero return
// goes with filled but incomplete stations and sections.
long design_flexure(const FlexureInput& in, FlexureResult& out) {
    out = FlexureResult();
    if (in.stations <= 0) {
        out.failures = 1;
        out.message = "no force data !";
        return out.failures;
    }
    out.records.resize(in.cases.size());
    out.stations.resize(static_cast<size_t>(in.stations));
    std::string failed;
    for (size_t k = 0; k < in.cases.size(); ++k) {
        const FlexureCase& c = in.cases[k];
        // A null pointer in place of As_min tells the section design that no least steel is given,
        // which differs from passing a least steel of 0.
        if (!design_moment_beam_RC_section_rectangle(in.fy, in.fc, in.beta1, in.c_d_max, in.b, in.d, in.dP_top,
                                                     in.dP_bot, c.Mu, in.use_As_min ? &in.As_min : nullptr,
                                                     out.records[k])) {
            ++out.failures;
            // Indices are stored from 0 and printed from 1: file 0, station 4 reads "file 1 ...
            // station 5". The text is appended, so one message collects the failures in case
            // order.
            failed += vorn_format("***failure in moment design   file %ld  %s  station %ld (x = %.1f cm): Mu = %.0f %s\n",
                                  c.file + 1, c.name.GetString(), c.station + 1, c.x, c.Mu,
                                  out.records[k].mo_Message.GetString());
            continue;
        }
        // A case with a station outside the range keeps its record but takes no part in the
        // extremes; the test also guards the index below.
        if (c.station < 0 || c.station >= in.stations) continue;
        CKT_Beam_Section_Rebar_Extreme& e = out.stations[static_cast<size_t>(c.station)];
        const CKT_Beam_Section_Rebar& r = out.records[k];
        // Top and bottom steel are compared separately, so one station can name two different
        // governing cases. The strict comparison leaves the earlier case in place on a tie.
        if (r.md_Ast > e.md_Ast) {
            e.md_Ast = r.md_Ast;
            e.mo_ID[CKT_Beam_Section_Rebar_Extreme::ID_AST].set(1, c.file, c.combination, c.station);
        }
        if (r.md_Asb > e.md_Asb) {
            e.md_Asb = r.md_Asb;
            e.mo_ID[CKT_Beam_Section_Rebar_Extreme::ID_ASB].set(1, c.file, c.combination, c.station);
        }
    }
    out.message = failed.c_str();
    for (int z = 0; z < 3; ++z) {
        CKT_Beam_Section_Rebar_Extreme& s = out.sections[z];
        s.reset();
        for (int face = 0; face < 2; ++face) {
            const long* zone = face == 0 ? in.top_zone[z] : in.bottom_zone[z];
            // Skips a zone marked −1 as well as one whose last station lies before its first; that
            // face of the section then keeps what reset() gave it.
            if (zone[0] < 0 || zone[1] < zone[0]) continue;
            // The zone is clipped to the stations that exist: with 10 stations, a zone of 8 to 12
            // reads only 8 and 9.
            for (long i = zone[0]; i <= zone[1] && i < in.stations; ++i) {
                const CKT_Beam_Section_Rebar_Extreme& e = out.stations[static_cast<size_t>(i)];
                const int id = face == 0 ? CKT_Beam_Section_Rebar_Extreme::ID_AST : CKT_Beam_Section_Rebar_Extreme::ID_ASB;
                double& mine = face == 0 ? s.md_Ast : s.md_Asb;
                const double theirs = face == 0 ? e.md_Ast : e.md_Asb;
                if (theirs > mine) {
                    mine = theirs;
                    // The identity is copied with the area, so the section still names the file,
                    // combination and station of the original case.
                    s.mo_ID[id] = e.mo_ID[id];
                }
            }
        }
    }
    return out.failures;
}

// Works in two stages: all cases are designed first, and only then are the extremes gathered.
// After a return of 0 out.stations is empty and the sections are not evaluated, so the result must
// be checked before they are read. Without stations both failure counts stay 0 and only the return
// value and the message tell of it.
int design_shear_torsion(const ShearInput& in, ShearResult& out) {
    out = ShearResult();
    if (in.stations <= 0) {
        out.message = "no force data !";
        return 0;
    }
    // For example fc = 280, b = 40 and d = 60 give 0.53 × 16.73 × 2400, about 21,280. It is
    // computed once because it does not depend on the case.
    const double Vc0 = 0.53 * std::sqrt(in.fc) * in.b * in.d;
    out.records.resize(in.cases.size());
    for (size_t k = 0; k < in.cases.size(); ++k) {
        const ShearCase& c = in.cases[k];
        CKT_Beam_Section_Rebar& r = out.records[k];
        double Vc = Vc0;
        if (in.detailed_Vc) {
            double As = 0;
            // The sign of Mu picks the tension face: bottom steel above 0, top steel at 0 or
            // below. This relies on the flexural records having the same order as the cases; where
            // there is no record, As stays 0.
            if (in.flexure && k < in.flexure->size()) As = c.Mu > 0 ? (*in.flexure)[k].md_Asb : (*in.flexure)[k].md_Ast;
            Vc = cal_Vc_by_eq_4_5(in.fc, in.b, in.d, std::fabs(c.Vu), std::fabs(c.Mu), As);
        }
        const std::string where = vorn_format("file %ld  %s  station %ld (x = %.1f cm)", c.file + 1, c.name.GetString(),
                                              c.station + 1, c.x);
        // Vc0 goes along with Vc, so the routine gets the simple value even when the detailed one
        // is in use. The torsion design below writes into the same record r.
        if (!design_shear_beam_RC_section_rectangle(in.fys, in.fc, in.b, in.d, in.Av, in.phi_v, c.Vu, Vc, Vc0, r)) {
            ++out.fail_shear;
            out.message = vorn_format("***failure in shear design   %s :\n%s\n", where.c_str(), r.mo_Message.GetString()).c_str();
            return 0;
        }
        if (!design_torsion_beam_RC_section_rectangle(in.fys, in.Av, in.fyl, in.fc, in.b, in.h, in.d, in.Acp, in.Pcp,
                                                      in.Aoh, in.Ph, in.Ao, c.Tu, r)) {
            ++out.fail_torsion;
            out.message = vorn_format("***failure in torsion design   %s :\n%s\n", where.c_str(),
                                      r.mo_Message_Torsion.GetString())
                              .c_str();
            return 0;
        }
        // The smallest limit governs. With Sv,max = 30, Av = 2.5, Avtt/s = 0.2 and St,max = 15, s
        // falls from 30 to 12.5 and stays there.
        double s = r.md_Sv_Max;
        // The threshold keeps a demand of practically nothing from being used as a divisor.
        if (std::fabs(r.md_Avtt_s) > 1e-5) s = std::min(s, in.Av / r.md_Avtt_s);
        // The torsion limit counts only where the case needs torsion stirrups.
        if (r.md_At_s > 0) s = std::min(s, r.md_St_Max);
        r.md_s = s;
    }
    // Station extremes; ties keep the first case.
    out.stations.resize(static_cast<size_t>(in.stations));
    // Minima need a real first value: the flag makes a station's first case set the three
    // spacings, so the record's initial values cannot win the comparison.
    std::vector<bool> seen(out.stations.size(), false);
    for (size_t k = 0; k < in.cases.size(); ++k) {
        const ShearCase& c = in.cases[k];
        if (c.station < 0 || c.station >= in.stations) continue;
        const CKT_Beam_Section_Rebar& r = out.records[k];
        CKT_Beam_Section_Rebar_Extreme& e = out.stations[static_cast<size_t>(c.station)];
        if (!seen[static_cast<size_t>(c.station)]) {
            e.md_s = r.md_s;
            e.md_Sv_Max = r.md_Sv_Max;
            e.md_St_Max = r.md_St_Max;
            seen[static_cast<size_t>(c.station)] = true;
        }
        e.md_Al = std::max(e.md_Al, r.md_Al);
        e.md_s = std::min(e.md_s, r.md_s);
        e.md_Sv_Max = std::min(e.md_Sv_Max, r.md_Sv_Max);
        e.md_St_Max = std::min(e.md_St_Max, r.md_St_Max);
        // Member pointers let one loop handle the three ratios. They apply to the case record and
        // the station extreme alike because the extreme type derives from the record type.
        const struct {
            double CKT_Beam_Section_Rebar::* v;
            int id;
        } items[] = {{&CKT_Beam_Section_Rebar::md_Av_s, CKT_Beam_Section_Rebar_Extreme::ID_AV_S},
                     {&CKT_Beam_Section_Rebar::md_At_s, CKT_Beam_Section_Rebar_Extreme::ID_AT_S},
                     {&CKT_Beam_Section_Rebar::md_Avtt_s, CKT_Beam_Section_Rebar_Extreme::ID_AVTT_S}};
        for (const auto& it : items) {
            if (r.*it.v > e.*it.v) {
                e.*it.v = r.*it.v;
                e.mo_ID[it.id].set(1, c.file, c.combination, c.station);
            }
        }
        e.md_Av = in.Av;
    }
    // Zone extremes.
    for (int z = 0; z < 3; ++z) {
        CKT_Beam_Section_Rebar_Extreme& s = out.sections[z];
        s.reset();
        const long* zone = in.zone[z];
        if (zone[0] < 0 || zone[1] < 0 || zone[0] > zone[1]) continue;
        // As with seen above, the first station of the zone sets s and the later ones can only
        // lower it.
        bool first = true;
        for (long i = zone[0]; i <= zone[1] && i < in.stations; ++i) {
            const CKT_Beam_Section_Rebar_Extreme& e = out.stations[static_cast<size_t>(i)];
            // Of the spacings only s is carried to the zone; Sv,max, St,max and Av remain at
            // station level.
            s.md_Al = std::max(s.md_Al, e.md_Al);
            s.md_s = first ? e.md_s : std::min(s.md_s, e.md_s);
            first = false;
            for (int id : {CKT_Beam_Section_Rebar_Extreme::ID_AV_S, CKT_Beam_Section_Rebar_Extreme::ID_AT_S,
                           CKT_Beam_Section_Rebar_Extreme::ID_AVTT_S}) {
                double& mine = id == CKT_Beam_Section_Rebar_Extreme::ID_AV_S   ? s.md_Av_s
                               : id == CKT_Beam_Section_Rebar_Extreme::ID_AT_S ? s.md_At_s
                                                                               : s.md_Avtt_s;
                const double theirs = id == CKT_Beam_Section_Rebar_Extreme::ID_AV_S   ? e.md_Av_s
                                      : id == CKT_Beam_Section_Rebar_Extreme::ID_AT_S ? e.md_At_s
                                                                                      : e.md_Avtt_s;
                if (theirs > mine) {
                    mine = theirs;
                    s.mo_ID[id] = e.mo_ID[id];
                }
            }
        }
    }
    return 1;
}

}  // namespace vorn::beam_design
