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

// A span's column: three fields of the widest text of the drawing (at least
// six characters), each after a blank, so that no two fields run together.
size_t field_width(const std::vector<CKT_DrawSpan*>& spans) {
    size_t width = 6;
    for (const CKT_DrawSpan* span : spans)
        for (int z = 0; z < 3; ++z) {
            width = std::max(width, std::string(span->get_rebar().mo_Core[z].mo_Stirrup.inq_text().GetString()).size());
            for (int face = 0; face < 2; ++face)
                for (int layer = 0; layer < CKT_DrawSpan::kLayers; ++layer)
                    width = std::max(width, layer_text(*span, face, layer, z).size());
        }
    return width;
}

// The rows of bars, face and layer, as they stand in the section: the top
// layers from the face in, then the bottom layers from the inside out; a
// third layer's rows only where a span of the drawing has one.
std::vector<std::pair<int, int>> bar_rows(const std::vector<CKT_DrawSpan*>& spans) {
    long layers = 2;
    for (const CKT_DrawSpan* span : spans)
        for (int face = 0; face < 2; ++face) layers = std::max(layers, span->inq_layers(face));
    std::vector<std::pair<int, int>> rows;
    for (int k = 0; k < layers; ++k) rows.emplace_back(0, k);
    for (int k = static_cast<int>(layers) - 1; k >= 0; --k) rows.emplace_back(1, k);
    return rows;
}

std::string fields(const std::string& a, const std::string& b, const std::string& c, size_t w) {
    const int n = static_cast<int>(w);
    return fmt(" %*s %*s %*s", n, a.c_str(), n, b.c_str(), n, c.c_str());
}

std::string span_title(const CKT_DrawSpan& span, size_t w) {
    return fmt("%*s", static_cast<int>(3 * (w + 1)),
               fmt(" \"%s\"(%3.0lf*%3.0lf)", span.get_name().GetString(), span.get_width(), span.get_depth()).c_str());
}

std::string border(size_t spans, char ch, size_t w) {
    std::string line = "+" + std::string(12, ch) + "+";
    for (size_t i = 0; i < spans; ++i) line += std::string(3 * (w + 1), ch) + "+";
    return line + "\n";
}

}  // namespace

void CKT_DrawBeams_Exchange::write_TYPE_K_2(std::string& out, const char* title, long) const {
    std::vector<CKT_DrawSpan*> spans;
    m_drawing.get_DrawSpans(spans);
    const size_t n = spans.size();
    const size_t w = field_width(spans);
    const int column = static_cast<int>(3 * (w + 1));
    auto gap = [n](size_t i) { return i + 1 < n ? std::string("  ") : std::string(); };

    out += title_text(title, spans);
    for (size_t i = 0; i < n; ++i) out += span_title(*spans[i], w) + gap(i);
    out += "\n";
    for (const auto& [face, layer] : bar_rows(spans)) {
        out += fmt("%12s", fmt("%s%d ", face == 0 ? "TOP" : "BOT", layer + 1).c_str());
        for (size_t i = 0; i < n; ++i) {
            out += fields(layer_text(*spans[i], face, layer, 0), layer_text(*spans[i], face, layer, 1),
                          layer_text(*spans[i], face, layer, 2), w);
            out += gap(i);
        }
        out += "\n";
    }
    out += fmt("%12s", "STIR ");
    for (size_t i = 0; i < n; ++i) {
        const CKT_Beam_Section_Rebar_Core* core = spans[i]->get_rebar().mo_Core;
        out += fields(core[0].mo_Stirrup.inq_text().str(), core[1].mo_Stirrup.inq_text().str(),
                      core[2].mo_Stirrup.inq_text().str(), w);
        out += gap(i);
    }
    out += "\n";
    out += fmt("%12s", " WEB ");
    for (size_t i = 0; i < n; ++i) out += fmt("%*s", column, side_text(*spans[i]).c_str()) + gap(i);
    out += "\n\n";
}

void CKT_DrawBeams_Exchange::write_TYPE_K_3(std::string& out, const char* title, long) const {
    std::vector<CKT_DrawSpan*> spans;
    m_drawing.get_DrawSpans(spans);
    const size_t n = spans.size();
    const size_t w = field_width(spans);
    const int column = static_cast<int>(3 * (w + 1)), width = static_cast<int>(w);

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
            out += fmt(" %*.1lf %*.1lf %*.1lf|", width, value(i, 0), width, value(i, 1), width, value(i, 2));
        out += "\n";
    };

    out += border(n, '=', w);
    out += "|" + title_text(title, spans) + "|";
    for (size_t i = 0; i < n; ++i) out += span_title(*spans[i], w) + "|";
    out += "\n";
    out += "|" + std::string(12, ' ') + "|";
    for (size_t i = 0; i < n; ++i) out += fmt("%*s", column, fmt(" L=%.lf", spans[i]->get_Length_C2C()).c_str()) + "|";
    out += "\n";
    out += border(n, '-', w);
    values("Mu T", [&](size_t i, int z) { return Mt[3 * i + z] / 100000.0; });
    values("Mu B", [&](size_t i, int z) { return Mb[3 * i + z] / 100000.0; });
    values("As T", [&](size_t i, int z) { return spans[i]->get_rebar().mo_Core[z].md_As_Top; });
    values("As B", [&](size_t i, int z) { return spans[i]->get_rebar().mo_Core[z].md_As_Bot; });
    out += border(n, '-', w);
    for (const auto& [face, layer] : bar_rows(spans)) {
        out += fmt("|%12s|", fmt("%s%d", face == 0 ? "T" : "B", layer + 1).c_str());
        for (size_t i = 0; i < n; ++i)
            out += fields(layer_text(*spans[i], face, layer, 0), layer_text(*spans[i], face, layer, 1),
                          layer_text(*spans[i], face, layer, 2), w) +
                   "|";
        out += "\n";
    }
    out += border(n, '-', w);
    values("Vu", [&](size_t i, int z) { return V[3 * i + z] / 1000.0; });
    out += fmt("|%12s|", "Stir");
    for (size_t i = 0; i < n; ++i) {
        const CKT_Beam_Section_Rebar_Core* core = spans[i]->get_rebar().mo_Core;
        out += fields(core[0].mo_Stirrup.inq_text().str(), core[1].mo_Stirrup.inq_text().str(),
                      core[2].mo_Stirrup.inq_text().str(), w) +
               "|";
    }
    out += "\n";
    out += fmt("|%12s|", "Tor");
    for (size_t i = 0; i < n; ++i) out += fmt("%*s", column, side_text(*spans[i]).c_str()) + "|";
    out += "\n";
    out += border(n, '=', w);
    out += "\n";
}
