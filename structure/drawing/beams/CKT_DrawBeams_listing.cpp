// Two fixed-width listings of a continuous-beam drawing for the text
// report of all sheets: the short listing of each span's bars, stirrups and
// side bars, and the boxed table that adds the design forces (moments in
// t-m as kgf-cm / 100000, shears in t as kgf / 1000) and the required
// areas. Nothing reads them back.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Exchange.h"
#include "CVORN_RebarTableCtl.h"

namespace {

std::string fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < sizeof buffer) return std::string(buffer, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n) + 1, '\0');
    va_start(args, format);
    std::vsnprintf(out.data(), out.size(), format, args);
    va_end(args);
    out.resize(static_cast<size_t>(n));
    return out;
}

// The text of layer `layer` of a face at a zone: "4#8"; "" where the zone
// has no bars in that layer.
std::string layer_text(const CKT_DrawSpan& span, int face, int layer, int zone) {
    const std::vector<CTeam_Rebar> list = span.get_rebars(face, zone);
    if (static_cast<size_t>(layer) >= list.size() || list[static_cast<size_t>(layer)].is_empty()) return std::string();
    const CTeam_Rebar& bars = list[static_cast<size_t>(layer)];
    return fmt("%ld%s", bars.ml_Num, REBAR_NAME(bars.ml_Size).GetString());
}

std::string side_text(const CKT_DrawSpan& span) {
    CTeam_Rebar bars;
    bars.ml_Size = span.get_rebar().ml_Torsion_Size;
    bars.ml_Num = span.get_rebar().ml_Torsion_Num;
    return CKT_DrawBeams::inq_text_torsion(bars, "", 1).str();
}

// "%s %s" of the title and the first span's floor group, filled to 12.
std::string title_text(const char* title, const std::vector<CKT_DrawSpan*>& spans) {
    const CString group = spans.empty() ? CString() : spans.front()->get_name_FloorGroup();
    std::string text = fmt("%s %s", title ? title : "", group.GetString());
    if (text.size() < 12) text.append(12 - text.size(), ' ');
    return text;
}

std::string span_title(const CKT_DrawSpan& span) {
    return fmt("%21s", fmt(" \"%s\"(%3.0lf*%3.0lf)", span.get_name().GetString(), span.get_width(), span.get_depth())
                           .c_str());
}

std::string border(size_t spans, char ch) {
    std::string line = "+" + std::string(12, ch) + "+";
    for (size_t i = 0; i < spans; ++i) line += std::string(21, ch) + "+";
    return line + "\n";
}

}  // namespace

void CKT_DrawBeams_Exchange::write_TYPE_K_2(std::string& out, const char* title, long) const {
    std::vector<CKT_DrawSpan*> spans;
    m_drawing.get_DrawSpans(spans);
    const size_t n = spans.size();
    auto gap = [n](size_t i) { return i + 1 < n ? std::string("  ") : std::string(); };

    out += title_text(title, spans);
    for (size_t i = 0; i < n; ++i) out += span_title(*spans[i]) + gap(i);
    out += "\n";
    const int rows[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // face, layer
    for (const auto& row : rows) {
        out += fmt("%12s", fmt("%s%d ", row[0] == 0 ? "TOP" : "BOT", row[1] + 1).c_str());
        for (size_t i = 0; i < n; ++i) {
            for (int z = 0; z < 3; ++z) out += fmt("%7s", layer_text(*spans[i], row[0], row[1], z).c_str());
            out += gap(i);
        }
        out += "\n";
    }
    out += fmt("%12s", "STIR ");
    for (size_t i = 0; i < n; ++i) {
        for (int z = 0; z < 3; ++z)
            out += fmt("%7s", spans[i]->get_rebar().mo_Core[z].mo_Stirrup.inq_text().GetString());
        out += gap(i);
    }
    out += "\n";
    out += fmt("%12s", " WEB ");
    for (size_t i = 0; i < n; ++i) out += fmt("%21s", side_text(*spans[i]).c_str()) + gap(i);
    out += "\n\n";
}

void CKT_DrawBeams_Exchange::write_TYPE_K_3(std::string& out, const char* title, long) const {
    std::vector<CKT_DrawSpan*> spans;
    m_drawing.get_DrawSpans(spans);
    const size_t n = spans.size();

    // Per span and zone: the most negative moment, the largest moment and
    // the largest shear of its related beams (left and right exchanged for
    // a beam that runs against the drawing).
    std::vector<double> Mt(3 * n, 0.0), Mb(3 * n, 0.0), V(3 * n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        std::vector<CKT_Beam_RC*> beams;
        spans[i]->get_Beam_RCs(beams);
        for (CKT_Beam_RC* beam : beams) {
            double top[3], bottom[3], shear[3];
            CString message;
            if (!beam || !beam->inq_forces(top, bottom, shear, message)) continue;
            if (beam->inq_FrameDirection() == 0) {
                std::swap(top[0], top[2]);
                std::swap(bottom[0], bottom[2]);
                std::swap(shear[0], shear[2]);
            }
            for (int z = 0; z < 3; ++z) {
                Mt[3 * i + z] = std::min(Mt[3 * i + z], top[z]);
                Mb[3 * i + z] = std::max(Mb[3 * i + z], bottom[z]);
                V[3 * i + z] = std::max(V[3 * i + z], shear[z]);
            }
        }
    }
    auto values = [&](const char* name, auto value) {
        out += fmt("|%12s|", name);
        for (size_t i = 0; i < n; ++i)
            out += fmt(" %6.1lf %6.1lf %6.1lf|", value(i, 0), value(i, 1), value(i, 2));
        out += "\n";
    };

    out += border(n, '=');
    out += "|" + title_text(title, spans) + "|";
    for (size_t i = 0; i < n; ++i) out += span_title(*spans[i]) + "|";
    out += "\n";
    out += "|" + std::string(12, ' ') + "|";
    for (size_t i = 0; i < n; ++i) out += fmt("%21s", fmt(" L=%.lf", spans[i]->get_Length_C2C()).c_str()) + "|";
    out += "\n";
    out += border(n, '-');
    values("Mu T", [&](size_t i, int z) { return Mt[3 * i + z] / 100000.0; });
    values("Mu B", [&](size_t i, int z) { return Mb[3 * i + z] / 100000.0; });
    values("As T", [&](size_t i, int z) { return spans[i]->get_rebar().mo_Core[z].md_As_Top; });
    values("As B", [&](size_t i, int z) { return spans[i]->get_rebar().mo_Core[z].md_As_Bot; });
    out += border(n, '-');
    const int rows[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const auto& row : rows) {
        out += fmt("|%12s|", fmt("%s%d", row[0] == 0 ? "T" : "B", row[1] + 1).c_str());
        for (size_t i = 0; i < n; ++i) {
            for (int z = 0; z < 3; ++z) out += fmt("%7s", layer_text(*spans[i], row[0], row[1], z).c_str());
            out += "|";
        }
        out += "\n";
    }
    out += border(n, '-');
    values("Vu", [&](size_t i, int z) { return V[3 * i + z] / 1000.0; });
    out += fmt("|%12s|", "Stir");
    for (size_t i = 0; i < n; ++i) {
        for (int z = 0; z < 3; ++z)
            out += fmt("%7s", spans[i]->get_rebar().mo_Core[z].mo_Stirrup.inq_text().GetString());
        out += "|";
    }
    out += "\n";
    out += fmt("|%12s|", "Tor");
    for (size_t i = 0; i < n; ++i) out += fmt("%21s", side_text(*spans[i]).c_str()) + "|";
    out += "\n";
    out += border(n, '=');
    out += "\n";
}
