// The ductility settings' part of a column's run: the load-case check, the
// seismic combinations of each direction, the adjustment of a column-end
// force and the report's head and steps.
#include <algorithm>
#include <cmath>
#include <functional>

#include "CDuctile_Column.h"
#include "CKT_ForceFile.h"
#include "CKT_LoadingCombination.h"
#include "CVORN_Code.h"
#include "CVORN_Ctl_Ductile.h"
#include "CVORN_Force.h"
#include "string_helpers.h"

namespace {

// Whether combination c of the file carries basic load `load` with a factor
// that is not 0, directly or through the combinations it nests.
bool carries(CKT_ForceFile& file, long c, long load, int depth) {
    CKT_LoadingCombination* combo =
        c >= 0 && c < file.get_LoadingCombination_EQ_count() ? file.get_LoadingCombination_EQ(c) : nullptr;
    // The top call has depth 0, so nesting is followed through depth 16; the limit ends the
    // recursion when combinations nest each other in a circle.
    if (!combo || depth > 16) return false;
    double* factors = nullptr;
    long* ids = nullptr;
    unsigned char* types = nullptr;
    const long n = combo->get_data(factors, ids, types);
    for (long k = 0; k < n; ++k) {
        // Factors are tested against 0 but not added up: a combination with +1 and -1 of the same
        // load still counts as carrying it.
        if (factors[k] == 0.0) continue;
        if (types[k] == CKT_LoadingCombination::TERM_COMBINATION) {
            if (ids[k] != c && carries(file, ids[k], load, depth + 1)) return true;
        } else if (ids[k] == load) {
            return true;
        }
    }
    return false;
}

double component_or_0(const CVORN_Force* f, int i) { return f ? f->component(i) : 0.0; }

// The magnitude of value with the sign of reference.
double with_sign_of(double value, double reference) {
    return reference < 0.0 ? -std::fabs(value) : std::fabs(value);
}

}  // namespace

// Both limits are exclusive: 9.9 gives 0, 10 gives 10, 80 gives 80, while 80.5 and 99.9 give 90.
// The angle is not folded, so 180 stays 180 and is treated as skew by the adjust methods.
long CVORN_Ctl_Ductile::angle_class(double theta) {
    const double a = std::fabs(theta);
    if (a < 10.0) return 0;
    if (std::fabs(a - 90.0) < 10.0) return 90;
    return static_cast<long>(a);
}

// Under method 1 the factored dead, live and live2 moments replace the combination's own. The
// result is not yet divided by phi; the two adjust methods do that.
double CVORN_Ctl_Ductile::adjust_CEnd_minor_moment(double own, double dead, double live, double live2) {
    if (mo_CEndMinorMoment.ml_Method == 1)
        return dead * mo_CEndMinorMoment.md_Dead + live * mo_CEndMinorMoment.md_Live +
               live2 * mo_CEndMinorMoment.md_Live2;
    return own;
}

namespace {

enum { P = 0, M2 = 4, M3 = 5 };

}  // namespace

// For an aligned column one axis takes the larger of the minimum strength and the combination's
// moment, and the other takes the minor moment divided by phi; a skew column gets the minimum on
// both axes. phi is a divisor and is not tested for 0.
void CVORN_Ctl_Ductile::adjust_CEnd_force(long dir, long angleClass, double b, double c, CVORN_Force* dead,
                                          CVORN_Force* live, CVORN_Force* live2, CVORN_Force& combo,
                                          CVORN_Force& out) {
    const double phi = column.md_fai_inv;
    auto minor = [&](int m) {
        return adjust_CEnd_minor_moment(combo.component(m), component_or_0(dead, m), component_or_0(live, m),
                                        component_or_0(live2, m));
    };
    out = combo;
    const bool x = dir == 0;
    if (angleClass == 0 || angleClass == 90) {
        // The seismic direction governs the 3 axis when the column's 3 axis
        // lies across it: X at 0°, Y at 90°.
        const bool major_3 = (angleClass == 0) == x;
        if (major_3) {
            // X at 0° keeps the combination's sign; Y at 90° takes the
            // magnitude (the rule's table: the section is symmetric).
            const double m3 = std::max(c, std::fabs(combo.md_M3));
            // With c = 50 and M3 = -30, X at 0° gives -50 and Y at 90° gives +50.
            out.md_M3 = x ? with_sign_of(m3, combo.md_M3) : m3;
            out.md_M2 = minor(M2) / phi;
        } else {
            out.md_M3 = minor(M3) / phi;
            out.md_M2 = std::max(b, std::fabs(combo.md_M2));
        }
    } else {
        // Neither axis is aligned, so both are held to their minimum strength and the minor-moment
        // method is not used. The combination's moments are divided by phi before the comparison:
        // M3 = -65 with phi 0.65 gives 100, which beats c = 80, and the sign is dropped.
        out.md_M3 = std::max(c, std::fabs(combo.md_M3) / phi);
        out.md_M2 = std::max(b, std::fabs(combo.md_M2) / phi);
    }
    out.md_P = combo.md_P / phi;
}

// Unlike adjust_CEnd_force, the governing moment is the minimum strength itself, even where the
// combination's own moment is larger; the combination gives it at most a sign.
void CVORN_Ctl_Ductile::adjust_CEnd_force_by_Scale_Beam_Mnp(long dir, long angleClass, double b, double c,
                                                            CVORN_Force* dead, CVORN_Force* live,
                                                            CVORN_Force* live2, CVORN_Force& combo,
                                                            CVORN_Force& out) {
    const double phi = column.md_fai_inv;
    auto minor = [&](int m) {
        return adjust_CEnd_minor_moment(combo.component(m), component_or_0(dead, m), component_or_0(live, m),
                                        component_or_0(live2, m));
    };
    out = combo;
    const bool x = dir == 0;
    if (angleClass == 0 || angleClass == 90) {
        const bool major_3 = (angleClass == 0) == x;
        if (major_3) {
            out.md_M3 = x ? with_sign_of(c, combo.md_M3) : c;
            out.md_M2 = minor(M2) / phi;
        } else {
            out.md_M3 = minor(M3) / phi;
            out.md_M2 = b;
        }
    } else {
        // At a skew angle b and c are divided by phi, which the aligned branches do not do: c = 65
        // with phi 0.65 gives 100.
        out.md_M3 = c / phi;
        out.md_M2 = b / phi;
    }
    out.md_P = combo.md_P / phi;
}

// used collects the indices accepted so far, so a later load is refused when it repeats an earlier
// one. With minor-moment method 1, dead 0, live 0, X 2 and Y 2 give the live and the Y message.
// Under other methods dead and live are not entered, so a seismic load equal to one of them
// passes. The second live load is not tested.
CString CVORN_Ctl_Ductile::check_loads() const {
    CString message;
    std::vector<long> used;
    auto taken = [&](long i) { return std::find(used.begin(), used.end(), i) != used.end(); };
    if (mo_CEndMinorMoment.ml_Method == 1) {
        if (loads.ml_Dead == -1)
            message += "NG: 無dead load\n";
        else
            used.push_back(loads.ml_Dead);
        if (loads.ml_Live == -1 || taken(loads.ml_Live))
            message += "NG: 無live load或重複\n";
        else
            used.push_back(loads.ml_Live);
    }
    if (loads.ml_EQ[0] == -1 || taken(loads.ml_EQ[0]))
        message += "NG: 無EQX或重複\n";
    else
        used.push_back(loads.ml_EQ[0]);
    if (loads.ml_EQ[1] == -1 || taken(loads.ml_EQ[1]))
        message += "NG: 無EQY或重複\n";
    else
        used.push_back(loads.ml_EQ[1]);
    return message;
}

long CVORN_Ctl_Ductile::propose(const CKT_ForceFile& file, const CString& lowest_story, int32_t lowest_story_id) {
    long taken = 0;
    const CKT_ForceFile::Proposed_Loads p = file.propose_loads();
    // Taken before anything is filled in; one earlier choice of any kind, a secondary seismic name
    // included, keeps dead and live as they are.
    const bool never = loads.ml_Dead < 0 && loads.ml_Live < 0 && loads.ml_Live2 < 0 && loads.ml_EQ[0] < 0 &&
                       loads.ml_EQ[1] < 0 && loads.mo_EQ2[0].empty() && loads.mo_EQ2[1].empty();
    if (never) {
        if (p.dead >= 0) loads.ml_Dead = p.dead, ++taken;
        if (p.live >= 0 && p.live != p.dead) loads.ml_Live = p.live, ++taken;
    }
    const long proposed[2] = {p.eqx, p.eqy};
    for (int d = 0; d < 2; ++d) {
        // Read inside the loop so that Y sees an X just taken: when neither is chosen and the file
        // proposes load 2 for both, X gets it and Y stays unchosen.
        const long other = loads.ml_EQ[1 - d];
        if (loads.ml_EQ[d] >= 0 || proposed[d] < 0 || proposed[d] == other) continue;
        if (proposed[d] == loads.ml_Dead || proposed[d] == loads.ml_Live || proposed[d] == loads.ml_Live2) continue;
        loads.ml_EQ[d] = proposed[d];
        ++taken;
    }
    if ((mo_Base_Floor_Name.IsEmpty() || mo_Base_Floor_Name == "?") && !lowest_story.IsEmpty()) {
        mo_Base_Floor_Name = lowest_story;
        ml_Base_Floor = lowest_story_id;
        ++taken;
    }
    return taken;
}

// The principal load's combinations come first, then those of each secondary name in list order.
// Each pass runs in file order but the whole is not sorted: 2 and 5 from the principal load and 1
// and 2 from a name give 2, 5, 1.
void CVORN_Ctl_Ductile::inq_combos(CKT_ForceFile& file, long dir, std::vector<long>& out) const {
    out.clear();
    const long d = dir == 1 ? 1 : 0;
    const long n = file.get_LoadingCombination_EQ_count();
    std::vector<char> taken(static_cast<size_t>(n > 0 ? n : 0), 0);
    auto take = [&](long c) {
        if (c < 0 || c >= n || taken[static_cast<size_t>(c)]) return;
        CKT_LoadingCombination* combo = file.get_LoadingCombination_EQ(c);
        // A combination without terms is left out even when it is named directly.
        if (!combo || combo->get_count() == 0) return;
        taken[static_cast<size_t>(c)] = 1;
        out.push_back(c);
    };
    if (loads.ml_EQ[d] >= 0)
        for (long c = 0; c < n; ++c)
            if (carries(file, c, loads.ml_EQ[d], 0)) take(c);
    for (const CString& name : loads.mo_EQ2[d]) {
        long basic = -1;
        // A basic load is looked for first, so a name shared by a basic load and a combination
        // means the load, and the combinations carrying it are added.
        if (file.inq_basic_load(name, basic)) {
            for (long c = 0; c < n; ++c)
                if (carries(file, c, basic, 0)) take(c);
        } else {
            take(file.inq_combo_nth(name));
        }
    }
}

CString CVORN_Ctl_Ductile::load_name(CKT_ForceFile& file, long index) {
    std::vector<CString>& names = file.get_moLoadNames_Basic();
    if (index < 0 || index >= static_cast<long>(names.size())) return "undefined";
    return names[static_cast<size_t>(index)];
}

CString CVORN_Ctl_Ductile::seismic_names(CKT_ForceFile& file, long dir) const {
    const long d = dir == 1 ? 1 : 0;
    CString out;
    // An index outside the force file's basic loads shows as "undefined", while no choice at all
    // adds nothing, so the result can be empty.
    if (loads.ml_EQ[d] >= 0) out = load_name(file, loads.ml_EQ[d]);
    for (const CString& name : loads.mo_EQ2[d]) {
        if (!out.IsEmpty()) out += ",";
        out += name;
    }
    return out;
}

void CVORN_Ctl_Ductile::write_header(const CString& model_path, const CString& building_name, CKT_ForceFile& file,
                                     bool lead, CString& out) const {
    out.AppendFormat(lead ? "\n檔案名稱: %s\n" : "檔案名稱: %s\n", model_path.GetString());
    out.AppendFormat("\n建物名稱: %s\n", building_name.GetString());
    out.AppendFormat("DEAD Load: %s\n", load_name(file, loads.ml_Dead).GetString());
    out.AppendFormat("LIVE Load: %s\n", load_name(file, loads.ml_Live).GetString());
    // The dead and live lines are written even when not chosen, as "undefined"; the second live
    // load is left out then.
    if (loads.ml_Live2 >= 0) out.AppendFormat("LIVE2 Load: %s\n", load_name(file, loads.ml_Live2).GetString());
    out.AppendFormat("Seismic X: %s\n", seismic_names(file, 0).GetString());
    out.AppendFormat("Seismic Y: %s\n", seismic_names(file, 1).GetString());
}

// The step texts are fixed and not derived from the adjust methods, so a change to those rules has
// to be made here as well.
void CVORN_Ctl_Ductile::write_steps(const CString& indent, CKT_ForceFile& file, CString& out) const {
    const char* in = indent.GetString();
    out += "\n注意事項:\n";
    CVORN_Code* code = CVORN_Code::get();
    out.AppendFormat("設計規範: %s\n", code ? code->get_name().GetString() : "");
    out.AppendFormat("參考文獻: %s\n", "ACI 318-11 21.6.2.2 (強柱弱梁), 21.6.5.1");
    out += "\n相關參數說明:\n";
    const long method = mo_CEndMajorMoment.get_index();
    out.AppendFormat("%s柱端主彎矩算法 = %s\n", in, mo_CEndMajorMoment.get_text().GetString());
    out.AppendFormat("%s梁.彎矩折減係數 = %.3lf\n", in, beam.fai_Mu);
    out.AppendFormat("%s梁主筋強度 = %sfy\n", in, value_2_string(beam.factor_fy, "%.3lf", 0, 0, 0).GetString());
    out.AppendFormat("%s柱主筋強度 = %sfy\n", in, value_2_string(1.0, "%.3lf", 0, 0, 0).GetString());
    out.AppendFormat("%sT形梁之版鋼筋效應係數β=%.3lf\n", in, beam.md_T_Shape_Effect);
    // The rule with the factors in force; ψ or α under 1 asks less than the
    // code's 1.2 ΣMnb, and the line says so.
    const bool below_code = beam.fai_Mu < 1.0 || beam.factor_fy < 1.0;
    // Each factor is tested alone: ψ 0.9 with α 1.25 is marked although their product is 1.125.
    out.AppendFormat("%s柱彎矩強度 Mnc = 1.2 x ψ x ΣMnb(α fy), ψ=%.3lf, α=%.3lf%s\n", in, beam.fai_Mu,
                     beam.factor_fy, below_code ? " (< 規範 1.2 ΣMnb)" : "");
    out.AppendFormat("%s柱強度折減係數φ=%.3lf\n", in, column.md_fai_inv);
    out.AppendFormat("%s地震力基面樓層=%s, (基面樓層柱下端,以及基面以下各樓層柱上下端,柱彎矩放大係數δ=1.0)\n", in,
                     mo_Base_Floor_Name.GetString());
    CString minor;
    if (mo_CEndMinorMoment.ml_Method != 0) {
        const double factors[3] = {mo_CEndMinorMoment.md_Dead, mo_CEndMinorMoment.md_Live,
                                   mo_CEndMinorMoment.md_Live2};
        const long indices[3] = {loads.ml_Dead, loads.ml_Live, loads.ml_Live2};
        for (int k = 0; k < 3; ++k) {
            if (factors[k] == 0.0) continue;  // a NaN is not 0
            // Factors of 0 have been skipped by now; 1.2 and 1.6 with loads D and L give " 1.20 x
            // D+  1.60 x L".
            if (!minor.IsEmpty()) minor += "+ ";
            // A second live load not chosen shows as "undefined".
            minor.AppendFormat(" %.2lf x %s", factors[k], load_name(file, indices[k]).GetString());
        }
    } else if (!CDuctile_CEndMinorMoment::mo_MethodNames.empty()) {
        minor = CDuctile_CEndMinorMoment::mo_MethodNames[0];
    }
    out.AppendFormat("%s如何算次彎矩=%s\n", in, minor.GetString());
    if (method == 0) {
        out += "\n柱最小彎矩強度(強柱弱梁)計算步驟說明::\n";
        out.AppendFormat("%sstep1: 組合載重須區分為2類: EQX類, EQY類\n", in);
        out.AppendFormat("%sstep2: 地震力作用下,彈性分析之梁彎矩 beam.Me\n", in);
        out.AppendFormat("%sstep3: 依實際配筋量,計算之梁塑性彎矩 beam.Mp\n", in);
        out.AppendFormat("%sstep4: beam.Me 加總得Joint Me\n", in);
        out.AppendFormat("%sstep5: beam.Mp 加總得Joint Mp\n", in);
        out.AppendFormat("%sstep6: 計算得柱彎矩放大係數 δ = β(6/5)(beam.Mp/beam.Me)\n", in);
        out.AppendFormat("%sstep7: 地震力作用下,彈性分析之柱彎矩 col.Me\n", in);
        out.AppendFormat("%sstep8: 柱最小彎矩強度(強柱弱梁):column.Mp = col.Me x delta\n", in);
        out.AppendFormat("%sstep9: EQX類組合載重:Mnx=column.Mp,Mny=Mey/φ,Pn=Pe/φ,取代原有組合載重\n", in);
        out.AppendFormat("%sstep10: EQY類組合載重:Mnx=Mex/φ,Mny=column.Mp,Pn=Pe/φ,取代原有組合載重\n", in);
    } else if (method == 1) {
        out += "\n柱最小彎矩強度(強柱弱梁)計算步驟說明::\n";
        out.AppendFormat("%sstep1: 組合載重須區分為2類: EQX類, EQY類\n", in);
        out.AppendFormat("%sstep2: 依該向各組合載重,計算之梁彎矩 beam.Mnb\n", in);
        out.AppendFormat("%sstep3: beam.Mnb 加總得Joint Mnb\n", in);
        out.AppendFormat("%sstep4: 柱最小彎矩強度(強柱弱梁):column.Mnc = (6/5)(beam.Mnb\n", in);
        out.AppendFormat("%sstep4.1: 取Mnc極值=%s\n", in, by_Scale_Beam_Mnp.mb_Mnc_Max ? "yes" : "no");
        out.AppendFormat("%sstep5: EQX類組合載重:Mnx=column.Mnc,Mny=Mey/φ,Pn=Pe/φ,取代原有組合載重\n", in);
        out.AppendFormat("%sstep6: EQY類組合載重:Mnx=Mex/φ,Mny=column.Mnc,Pn=Pe/φ,取代原有組合載重\n", in);
    }
}

// Clears what a run collects but leaves the column list and the output switches, so the texts are
// sized anew on the next request. Pointers to earlier texts are invalid from here on, and plot
// records are dropped from the list without being deleted.
void vorn::ductile::reset_working_lists(CVORN_Ctl_Ductile& ctl) {
    ctl.mo_Joints[0].clear();
    ctl.mo_Joints[1].clear();
    ctl.column.output.mo_Plots.clear();
    ctl.column.output.mo_Texts.clear();
}
