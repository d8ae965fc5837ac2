#include "beam_torsion_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_RebarTableCtl.h"
#include "string_helpers.h"

namespace vorn::beam_torsion {

namespace {

constexpr const char* kBeam = "BEAM-TORSION";
constexpr const char* kLoads = "BEAM-TORSION-BASIC-LOAD";
constexpr const char* kCombinations = "BEAM-TORSION-LOADING-COMBINATION-EQ";

[[noreturn]] void fail(const char* section, const char* field, const CString& text, const char* why) {
    throw CString(vorn_format("%s %s%s: %s", section, field, text.GetString(), why).c_str());
}

// A number of the whole text; anything else names the field.
double number(const char* section, const char* field, const CString& text) {
    CString t = text;
    t.Trim();
    double v = 0.0;
    if (!text_to_double(t.str(), v)) fail(section, field, text, "不是數值 (not a number)");
    return v;
}

double value_after(CVORN_Ctl_CStdioFile& ctl, const char* key, bool required, double fallback = 0.0) {
    CString text;
    if (!ctl.locate_v_after(kBeam, key, text) || text.Trim().IsEmpty()) {
        if (required) fail(kBeam, key, "", "欄位缺少 (missing)");
        return fallback;
    }
    std::vector<CString> parts;
    string_2_tokens(text.GetString(), parts, " ,\t");
    return number(kBeam, key, parts.empty() ? text : parts[0]);
}

// "n-#k" (or "#k", one bar): the count and the bar id of the active table.
void bar_text(const char* field, const CString& text, long& count, long& size) {
    CString t = text;
    t.Trim();
    const int dash = t.Find('-');
    count = 1;
    CString name = t;
    if (dash > 0) {
        const double n = number(kBeam, field, t.Left(dash));
        if (n < 1 || n != std::floor(n)) fail(kBeam, field, text, "支數錯誤 (bad bar count)");
        count = static_cast<long>(n);
        name = t.Mid(dash + 1);
    }
    size = REBAR_ID(name.GetString());
    if (size < 0) fail(kBeam, field, text, "無此鋼筋 (no such bar)");
}

// Layers "4-#8, 2-#8" of one bar size into group g of the core.
void bar_layers(const char* field, const CString& text, CKT_Beam_Rebar_Group& g) {
    std::vector<CString> parts;
    string_2_tokens(text.GetString(), parts, ", \t");
    if (parts.size() > static_cast<size_t>(CKT_Beam_Rebar_Group::kLayers))
        fail(kBeam, field, text, "超過五層 (more than five layers)");
    g = CKT_Beam_Rebar_Group();
    for (size_t k = 0; k < parts.size(); ++k) {
        long count = 0, size = -1;
        bar_text(field, parts[k], count, size);
        if (g.ml_Size >= 0 && size != g.ml_Size) fail(kBeam, field, text, "各層鋼筋號數須相同 (one bar size)");
        g.ml_Size = size;
        g.ml_Num[k] = count;
    }
}

// "#4@15" or "2-#4@15".
CVORN_Stirrup stirrup_text(const CString& text) {
    const int at = text.Find('@');
    if (at <= 0) fail(kBeam, "stir=", text, "須為 #4@15 (expected #4@15)");
    long hoops = 1, size = -1;
    bar_text("stir=", text.Left(at), hoops, size);
    const double s = number(kBeam, "stir=", text.Mid(at + 1));
    if (s <= 0) fail(kBeam, "stir=", text, "間距須大於 0 (spacing must be above 0)");
    return CVORN_Stirrup(hoops, size, s);
}

void check_positive(const char* field, double v) {
    if (!(v > 0)) fail(kBeam, field, vorn_format("%g", v).c_str(), "須大於 0 (must be above 0)");
}

CString rule() { return CString("\t") + CString(std::string(60, '-').c_str()) + "\n"; }

// "%.3lf" of the value without its trailing "0" characters.
CString trimmed(double v) {
    std::string t = vorn_format("%.3lf", v);
    while (!t.empty() && t.back() == '0') t.pop_back();
    return CString(t.c_str());
}

}  // namespace

CString coefficient_text(double value) { return trimmed(value); }

void read(CVORN_Ctl_CStdioFile& ctl, Data& d) {
    d = Data();
    ctl.scan_all_sections();
    CString text;
    ctl.locate_v_after(kBeam, "name=", d.name);
    d.name.Trim();
    d.fyl = value_after(ctl, "Fyl=", true);
    d.fyv = value_after(ctl, "Fyv=", true);
    d.fc = value_after(ctl, "Fc'=", true);
    const double type = value_after(ctl, "type=", false);
    if (type != 0 && type != 1 && type != 2) fail(kBeam, "type=", vorn_format("%g", type).c_str(), "須為 0, 1 或 2");
    d.type = static_cast<long>(type);
    d.B = value_after(ctl, "B=", true);
    d.D = value_after(ctl, "D=", true);
    d.Tf = value_after(ctl, "Tf=", false);
    d.hw = value_after(ctl, "hw=", false);
    d.Bf = value_after(ctl, "Bf=", false);
    d.skin_2_hoop = value_after(ctl, "skin_2_hoop=", true);
    d.dp = value_after(ctl, "dp=", true);
    d.Ast_required = value_after(ctl, "Ast_required=", false);
    if (ctl.locate_v_after(kBeam, "Ast=", text)) bar_layers("Ast=", text, d.bars.mo_Group[0]);
    d.Asb_required = value_after(ctl, "Asb_required=", false);
    if (ctl.locate_v_after(kBeam, "Asb=", text)) bar_layers("Asb=", text, d.bars.mo_Group[1]);
    text.Empty();
    ctl.locate_v_after(kBeam, "stir=", text);
    std::vector<CString> stirrups;
    string_2_tokens(text.GetString(), stirrups, ", \t");
    if (stirrups.size() != 2) throw CString("stir= 欄位 != 2");
    for (int e = 0; e < 2; ++e) d.stir[e] = stirrup_text(stirrups[static_cast<size_t>(e)]);
    if (ctl.locate_v_after(kBeam, "兩側扭力縱向鋼筋E.F=", text) && !text.Trim().IsEmpty())
        bar_text("兩側扭力縱向鋼筋E.F=", text, d.side_count, d.side_size);

    // Values the design divides by.
    for (const auto& [field, v] : {std::pair<const char*, double>{"Fyl=", d.fyl}, {"Fyv=", d.fyv}, {"Fc'=", d.fc},
                                   {"B=", d.B}, {"D=", d.D}})
        check_positive(field, v);
    if (d.type > 0 && (d.Tf < 0 || d.Bf < 0)) check_positive(d.Tf < 0 ? "Tf=" : "Bf=", d.Tf < 0 ? d.Tf : d.Bf);
    if (!(d.dp >= 0 && d.dp < d.D)) fail(kBeam, "dp=", vorn_format("%g", d.dp).c_str(), "須在 0 與 D 之間");
    if (!(d.skin_2_hoop > 0 && 2 * d.skin_2_hoop < std::min(d.B, d.D)))
        fail(kBeam, "skin_2_hoop=", vorn_format("%g", d.skin_2_hoop).c_str(), "須大於 0 且小於 B/2, D/2");

    long n = 0;
    if (!ctl.locate_v_after(kLoads, "n=", n) || n < 0) fail(kLoads, "n=", "", "欄位缺少 (missing)");
    for (long k = 0; k < n; ++k) {
        std::vector<CString> f;
        if (ctl.read_n_fields(f) != 5) throw CString("NG");
        Load l;
        l.name = f[0];
        l.Ti = number(kLoads, vorn_format("%ld: Ti=", k + 1).c_str(), f[1]);
        l.Vi = number(kLoads, vorn_format("%ld: Vi=", k + 1).c_str(), f[2]);
        l.Tj = number(kLoads, vorn_format("%ld: Tj=", k + 1).c_str(), f[3]);
        l.Vj = number(kLoads, vorn_format("%ld: Vj=", k + 1).c_str(), f[4]);
        d.loads.push_back(l);
    }
    n = 0;
    if (!ctl.locate_v_after(kCombinations, "n=", n) || n < 0) fail(kCombinations, "n=", "", "欄位缺少 (missing)");
    for (long k = 0; k < n; ++k) {
        text.Empty();
        if (!ctl.locate_v_after(nullptr, "EQ=", text)) throw CString("NG");
        std::vector<CString> parts;
        string_2_tokens(text.GetString(), parts, ", \t");
        if (parts.size() < 2) throw CString("NG");
        if (parts.size() - 1 > d.loads.size())
            fail(kCombinations, vorn_format("%ld: EQ=", k + 1).c_str(), text, "係數多於基本載重 (more coefficients than loads)");
        Combination c;
        c.name = vorn_format("%ld", k + 1).c_str();
        c.factor = number(kCombinations, vorn_format("%ld: EQ=", k + 1).c_str(), parts[0]);
        for (size_t i = 1; i < parts.size(); ++i)
            c.coefficients.push_back(number(kCombinations, vorn_format("%ld: EQ=", k + 1).c_str(), parts[i]));
        c.coefficients.resize(d.loads.size(), 0.0);
        d.combinations.push_back(c);
    }
    for (const Combination& c : d.combinations) {
        Load r;
        r.name = c.name;
        for (size_t i = 0; i < d.loads.size(); ++i) {
            r.Vi += c.coefficients[i] * d.loads[i].Vi;
            r.Ti += c.coefficients[i] * d.loads[i].Ti;
            r.Vj += c.coefficients[i] * d.loads[i].Vj;
            r.Tj += c.coefficients[i] * d.loads[i].Tj;
        }
        r.Vi *= c.factor;
        r.Ti *= c.factor;
        r.Vj *= c.factor;
        r.Tj *= c.factor;
        d.results.push_back(r);
    }
}

CString report(Data& d) {
    std::string o;
    auto add = [&o](const std::string& s) { o += s; };
    const double psi = d.psi, fc = d.fc, sqfc = std::sqrt(d.fc);
    const double depth = d.D - d.dp;

    // (一)
    add("鋼筋混凝土梁之扭力設計(ACI318-95)\n\n");
    add(vorn_format("梁名:%s\n\n", d.name.GetString()));
    add(std::string(60, '=') + "\n\n");
    add("(一) 已知條件\n");
    add(vorn_format("\tFyl= %10.0lf\t  B = %8.0lf\n", d.fyl, d.B));
    add(vorn_format("\tFyv= %10.0lf\t  D = %8.0lf\n", d.fyv, d.D));
    add(vorn_format("\tFc'= %10.0lf\t  Tf= %8.0lf\n", fc, d.Tf));
    add(vorn_format("\ttype=%ld flange", d.type));
    if (d.type == 2) add("s");
    add(vorn_format("\t  hw= %8.0lf\n", d.hw));
    add(vorn_format("\t%16s  Bf= %8.0lf\n", " ", d.Bf));
    add("\n");

    // (二)
    add("(二) 基本設計資料\n");
    d.Acp = d.B * d.D + d.Bf * d.Tf * d.type;
    d.Pcp = 2 * (d.B + d.D) + 2 * d.Bf * d.type;
    d.Tcr1 = psi * 0.265 * sqfc * d.Acp * d.Acp / d.Pcp;
    d.Tcr4 = 4 * d.Tcr1;
    add(rule().GetString());
    add(vorn_format("\tAcp= %.0lfx%.0lf + (%.0lf x %.0lf) x %ld = %.0lf cm^2\n\n", d.B, d.D, d.Bf, d.Tf, d.type,
                    d.Acp));
    add(vorn_format("\tPcp= 2x(%.0lf+%.0lf) + (%.0lf x %.0lf) x %ld = %.0lf cm\n\n", d.B, d.D, 2.0, d.Bf, d.type,
                    d.Pcp));
    add("\tTu(min) = ψ x .265 * √Fc * (Acp^2/Pcp)\n\n");
    add(vorn_format("\t        = %.2lf  x .265 x √%.0lf * (%.0lf^2/%.0lf) = %.3lf T-M\n\n", psi, fc, d.Acp, d.Pcp,
                    d.Tcr1 / 100000));
    add("\tTu(min) = ψ x 1.06 * √Fc * (Acp^2/Pcp)\n\n");
    add(vorn_format("\t        = %.2lf  x 1.06 x √%.0lf * (%.0lf^2/%.0lf) = %.3lf T-M\n\n", psi, fc, d.Acp, d.Pcp,
                    d.Tcr4 / 100000));

    // (三)
    add("(三) 梁分析後所得之剪力及扭力\n");
    add("\ti-End           T           V   j-End           T           V\n");
    add("\t-----------------------------   -----------------------------\n");
    for (const Load& l : d.loads) {
        add(vorn_format("\t%5s  %10.2lf  %10.2lf", l.name.GetString(), l.Ti / 100000, l.Vi / 1000));
        add(vorn_format("\t%5s  %10.2lf  %10.2lf\n", l.name.GetString(), l.Tj / 100000, l.Vj / 1000));
    }

    // (四)
    add("\n(四) 計算梁設計剪力\n\n");
    add("\t載重組合公式\n");
    add(rule().GetString());
    for (const Combination& c : d.combinations) {
        std::string f;
        const bool scaled = c.factor != 1.0;
        if (scaled) f += vorn_format("%.3lf (", c.factor);
        bool first = true;
        for (size_t i = 0; i < c.coefficients.size(); ++i) {
            const double k = c.coefficients[i];
            if (k == 0) continue;
            if (first) f += trimmed(k).GetString();
            else f += (k < 0 ? " - " : " + ") + std::string(trimmed(std::fabs(k)).GetString());
            f += vorn_format(" x %s", d.loads[i].name.GetString());
            first = false;
        }
        if (scaled) f += ")";
        add(vorn_format("\t%s \n", f.c_str()));
    }
    d.Vu[0] = d.Vu[1] = d.Tu[0] = d.Tu[1] = 0;
    for (const Load& r : d.results) {
        d.Vu[0] = std::max(d.Vu[0], std::fabs(r.Vi));
        d.Tu[0] = std::max(d.Tu[0], std::fabs(r.Ti));
        d.Vu[1] = std::max(d.Vu[1], std::fabs(r.Vj));
        d.Tu[1] = std::max(d.Tu[1], std::fabs(r.Tj));
    }
    add("\n");
    add("\t         i-End                             j-End\n");
    add("\t-----------------------------   -----------------------------\n");
    add(vorn_format("\t   Vu= %.2lf                               Vu = %.2lf\n\n", d.Vu[0] / 1000, d.Vu[1] / 1000));
    for (int e = 0; e < 2; ++e) {
        const double capped = std::min(d.Tu[e], d.Tcr4);
        add(vorn_format(e == 0 ? "\t   Tu= Min(%.2lf, %.2lf) = %.2lf T-M" : "\t   Tu= Min(%.2lf, %.2lf) = %.2lf T-M\n",
                        d.Tu[e] / 100000, d.Tcr4 / 100000, capped / 100000));
        d.Tu[e] = capped;
    }
    add("\t                                                ***依規範4.7.2.2超靜定結構...\n");

    // (五)
    add("\n(五) 檢討混凝土斷面扭矩強度\n\n");
    const double s2 = 2 * d.skin_2_hoop;
    d.Ph = 2 * ((d.B - s2) + (d.D - s2));
    d.Aoh = (d.B - s2) * (d.D - s2);
    const double Vmax = std::max(d.Vu[0], d.Vu[1]), Tmax = std::max(d.Tu[0], d.Tu[1]);
    d.vu = Vmax / (d.B * depth);
    d.tu = Tmax * d.Ph / (1.7 * d.Aoh * d.Aoh);
    auto len = [](double v) { return vorn_format("%.0lf", v); };
    auto str = [](double v) { return vorn_format("%.3lf", v); };
    add(rule().GetString());
    add(vorn_format("\tPh  = (%s - %s + %s - %s) x 2. = %s cm\n\n", len(d.B).c_str(), len(s2).c_str(),
                    len(d.D).c_str(), len(s2).c_str(), len(d.Ph).c_str()));
    add(vorn_format("\tAoh = (%s - %s) x (%s - %s) = %s cm^2\n\n", len(d.B).c_str(), len(s2).c_str(),
                    len(d.D).c_str(), len(s2).c_str(), len(d.Aoh).c_str()));
    add(vorn_format("\tvu  = %s/ (%s x %s) = %s kg/cm^2\n\n", vorn_format("%.2lf x 10^3 ", Vmax / 1000).c_str(),
                    len(depth).c_str(), len(d.B).c_str(), str(d.vu).c_str()));
    add(vorn_format("\ttu  =  %s x %s / (1.7 x %s^2) = %s kg/cm^2\n\n",
                    vorn_format("%.2lf x 10^5 ", Tmax / 100000).c_str(), len(d.Ph).c_str(), len(d.Aoh).c_str(),
                    str(d.tu).c_str()));
    add("\t√(vu^2 + tu^2) ≦ ψ x 2.65 x √Fc\n\n");
    const double combined = std::sqrt(d.vu * d.vu + d.tu * d.tu), limit = psi * 2.65 * sqfc;
    add(vorn_format("\t√(%s^2 + %s^2) = %.2lf kg/cm^2 ---(1)\n\n", str(d.vu).c_str(), str(d.tu).c_str(), combined));
    add(vorn_format("\t %.2lf x 2.65 x √%.0lf = %.2lf kg/cm^2---(2)\n\n", psi, fc, limit));
    add(combined <= limit ? "\t (1) ≦ (2) OK\n\n" : "\t (1) >  (2) NG, 需放大斷面\n\n");

    // (六)
    add("\n(六) 梁剪力筋及扭力閉合箍筋設計\n\n");
    d.Vc = 0.53 * sqfc * d.B * depth;
    const double theta = std::atan(1.0), cot = 1.0 / std::tan(theta);
    d.Ao = 0.85 * d.Aoh;
    for (int e = 0; e < 2; ++e) {
        d.Vs[e] = std::fabs(d.Vu[e]) / psi - d.Vc;
        if (d.Vs[e] < 0) {
            d.Vs[e] = 0;
            d.Av_s[e] = 0;
        } else {
            d.Av_s[e] = d.Vs[e] / (depth * d.fyv);
        }
        d.At_s[e] = d.Tu[e] / (2 * psi * d.Ao * d.fyv * cot);
    }
    add(rule().GetString());
    add("\t剪力箍筋   Av/S = (Vu/ψ-Vc)/(fyv x d)\n");
    add("\t           vc   = 0.53 x  √fc'\n");
    const std::string vc = vorn_format("%.2lf", 0.53 * sqfc);
    add(vorn_format("\t                = 0.53 x  √%.0lf  = %s kg/cm^2\n", fc, vc.c_str()));
    add("\t           Vc   = vc x b x d\n");
    add(vorn_format("\t                = %s x %s x (%s - %s) = %s T\n\n", vc.c_str(), len(d.B).c_str(),
                    len(d.D).c_str(), len(d.dp).c_str(), vorn_format("%.3lf", d.Vc / 1000).c_str()));
    add("\t扭力箍筋   At/S = Tu/(ψx 2 x Ao x fyv x cot(θ) θ=45 deg \n\n");
    add(vorn_format("\t           Ao   = 0.85 x Aoh = %.0lf cm^2\n\n", d.Ao));
    add("\t         i-End                             j-End\n");
    add("\t-----------------------------   -----------------------------\n");
    add(vorn_format("\t   Vs  = %.2lf  T                          Vs = %.0lf T\n", d.Vs[0] / 1000, d.Vs[1] / 1000));
    add(vorn_format("\t   Av/S= %.3lf  cm^2/cm                    Av/S= %.3lf  cm^2/cm\n\n", d.Av_s[0], d.Av_s[1]));
    add(vorn_format("\t   Tn  = %.2lf  T-M                        Tn = %.2lf T-M\n\n", d.Tu[0] / 100000 / psi,
                    d.Tu[1] / 100000 / psi));
    add(vorn_format("\t   At/S= %.3lf  cm^2/cm                    At/S= %.3lf  cm^2/cm\n\n", d.At_s[0], d.At_s[1]));

    // (七)
    add("\n(七) 梁剪力筋及扭力閉合箍筋配置\n\n");
    d.AvtMin = 3.52 * d.B / d.fyv;
    double sum[2];
    for (int e = 0; e < 2; ++e) {
        sum[e] = d.Av_s[e] + 2 * d.At_s[e];
        d.Avt_s[e] = sum[e];
        d.min_governs[e] = 0;
        if (d.AvtMin > d.Avt_s[e]) {
            d.Avt_s[e] = d.AvtMin;
            d.min_governs[e] = 1;
        }
    }
    add(rule().GetString());
    add("\n\t梁剪力筋及扭力閉合箍筋合計\n\n");
    add(vorn_format("\t    Avt/S = Av/S + 2 x At/S ≧ 3.52 x Bw / fyv = %.3lf cm^2/cm\n\n", d.AvtMin));
    add("\t         i-End                             j-End\n");
    add("\t-----------------------------   -----------------------------\n");
    auto end_text = [&](int e) {
        return d.min_governs[e] ? vorn_format("Avt/S = %.3lf ≦ %.3lf", sum[e], d.AvtMin)
                                : vorn_format("require Avt/S = %.3lf", d.Avt_s[e]);
    };
    add(vorn_format("\t%s%s%s\n", end_text(0).c_str(), std::string(16, ' ').c_str(), end_text(1).c_str()));
    if (d.min_governs[0] || d.min_governs[1]) {
        auto least = [&](int e) {
            return d.min_governs[e] ? vorn_format("require Avt/S = %.3lf", d.AvtMin) : std::string();
        };
        add(vorn_format("\t %30s     %30s\n\n", least(0).c_str(), least(1).c_str()));
    }
    add(vorn_format("\tstir = %s %s %s\n", d.stir[0].inq_text().GetString(), std::string(23, ' ').c_str(),
                    d.stir[1].inq_text().GetString()));
    add("\t");
    for (int e = 0; e < 2; ++e) {
        const double provided = d.stir[e].inq_Av_s();
        add(vorn_format("Avt/S= %.3lf", provided));
        add(provided > d.Avt_s[e] ? " ..OK" : " ..NG");
        add(e == 0 ? std::string(20, ' ') : std::string("\n\n"));
    }

    // (八)
    add("\n(八) 梁周邊扭力縱向筋配置\n\n");
    const double a = std::max(d.At_s[0], d.At_s[1]);
    d.Al = a * d.Ph * cot * cot * d.fyv / d.fyl;
    d.Almin = (1.325 * sqfc * d.Acp - a * d.Ph * d.fyv) / d.fyl;
    const double At_limit = 1.76 * d.B / d.fyv;
    add(rule().GetString());
    add("\t  Al=  Avt/S x Ph x cot(θ)^2 fyv/ fyl\n\n");
    add(vorn_format("\t    =  %.3lf x %.0lf x (%.1lf)^2 x %.0lf/%.0lf\n\n", a, d.Ph, cot, d.fyv, d.fyl));
    add(vorn_format("\t    =   %.2lf cm^2\n\n", d.Al));
    add("\t  Almin=  (1.325* √Fc' * Acp - At/S x Ph x Fyv)/Fyl\n\n");
    add(vorn_format("\t       =   1.325 x √%.0lf x %.0lf - %.3lf x %.0lf x %.0lf)/%.0lf\n\n", fc, d.Acp, a, d.Ph,
                    d.fyv, d.fyl));
    add(vorn_format("\t       =   %.2lf  cm^2\n\n", d.Almin));
    add(vorn_format(a >= At_limit ? "\tNOTE: At/S ≧ 1.76 x Bw / fyv = %.3lf cm^2/cm ... OK\n\n"
                                  : "\tNOTE: At/S !≧ 1.76 x Bw / fyv = %.3lf cm^2/cm ... NG\n\n",
                    At_limit));
    d.Al = std::max(d.Al, d.Almin);
    const double q = d.Al / 4;
    add(vorn_format("\tuse Al= %.2lf cm^2 %s (Al/4) = %.2lf cm^2\n\n", d.Al, std::string(20, ' ').c_str(), q));
    add(rule().GetString());
    double top = 0, bottom = 0;
    d.bars.cal_area(top, bottom);
    CString top_text, bottom_text;
    d.bars.inq_text_rebar_more("+", "", 0, &top_text, &bottom_text, nullptr);
    add(vorn_format("\trequire Ast= %.2lf + %.2lf = %.2lf cm^2 \n\n", d.Ast_required, q, d.Ast_required + q));
    add(vorn_format("\tuse     Ast= %s  As=%.2lf cm^2", top_text.GetString(), top));
    add(top > d.Ast_required + q ? " ...OK\n\n" : " ...NG\n\n");
    add(vorn_format("\trequire Asb= %.2lf + %.2lf = %.2lf cm^2 \n\n", d.Asb_required, q, d.Asb_required + q));
    add(vorn_format("\tuse     Asb= %s  As=%.2lf cm^2", bottom_text.GetString(), bottom));
    add(bottom > d.Asb_required + q ? " ...OK\n\n" : " ...NG\n\n");
    add("\t兩側扭力縱向鋼筋E.F\n\n");
    const double side = d.side_size >= 0 ? d.side_count * REBAR_AREA(d.side_size) : 0.0;
    const std::string side_text =
        d.side_size < 0 ? std::string()
        : d.side_count > 1 ? vorn_format("%ld-%s", d.side_count, REBAR_NAME(d.side_size).GetString())
                           : std::string(REBAR_NAME(d.side_size).GetString());
    add(vorn_format("\tuse     %s      As=%.2lf cm^2", side_text.c_str(), side));
    add(vorn_format(side >= q ? " >= Al/4 = %.2lf ...OK\n\n" : " <  Al/4 = %.2lf ...NG\n\n", q));
    add(" 梁扭力設計及筋完成\n\n");
    return CString(o.c_str());
}

}  // namespace vorn::beam_torsion
