// The TYPE_K beam rebar text: a plain, column-aligned listing of
// continuous-beam drawings that a user can read and edit, and its reader.
//
// A block per drawing, spans 1 to n, each row a label ("%-10s ") and one
// group of fields per span:
//   F.NO=<frame> <story>     "<span>"(width*depth) per span
//   TOP.req                  required top areas L, M, R
//   TOP1 .. TOPm             bar name, counts L, M, R of each top layer
//   BOTm .. BOT1, BOT.req    the same for the bottom layers
//   STIR, STIR.req           stirrups L, M, R and their required Av/s
//   WEB, WEB.req             side bars ("2x3#4") and the required Al
//   LEVEL                    top-of-beam height differences, right outer span's
//   BM.H.LR                  depths of the outer spans left and right
//   C-CLEN                   left outer length, the spans' lengths, right outer length
//   UCOL.W                   widths of the columns above the supports
//   DCOL.W, DCOL.H           supports: a column positive, a beam, girder or
//                            wall negative (read back as a girder), none 0
// The required quantities (the ".req" rows) are for people to read; they
// are taken back when present, so that a text read and written again is the
// same text: a missing one is no fault, one with a field too many or too
// few is refused with its line.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <map>
#include <string>
#include <vector>

#include "field_limits.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Exchange.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CVORN_Error.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_Stirrup.h"
#include "string_helpers.h"

namespace {

std::string fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char* format, ...) {
    char small[256];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string out;
    if (n < 0) {
        va_end(again);
        return out;
    }
    if (static_cast<size_t>(n) < sizeof small) {
        out.assign(small, static_cast<size_t>(n));
    } else {
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, again);
        out.resize(static_cast<size_t>(n));
    }
    va_end(again);
    return out;
}

std::string label(const char* text) { return fmt("%-10s ", text); }

const char* const kHeaderSeparators = "= \t(*)";

// A frame or story name as the header row writes it: quoted when it is
// empty or would not come back as one token.
std::string header_name(const CString& name) {
    const std::string& s = name.str();
    if (s.empty() || s.find_first_of(kHeaderSeparators) != std::string::npos || s.find('"') != std::string::npos)
        return "\"" + s + "\"";
    return s;
}

// The bar name written for layer `layer` of a face of the span: the layer's
// own size where the span has it, else that of its last layer; a face
// without bars names the size its left (else middle, else right) core
// keeps, else the first size of the active table.
long layer_size(const CKT_DrawSpan& span, int face, int layer) {
    long layers = 0;
    for (int p = 0; p < 3; ++p) layers = std::max<long>(layers, static_cast<long>(span.get_rebars(face, p).size()));
    if (layers > 0) return span.get_rebar_id(face, static_cast<int>(std::min<long>(layer, layers - 1)));
    for (int p = 0; p < 3; ++p) {
        const long size = span.get_rebar().mo_Core[p].mo_Group[face].ml_Size;
        if (size >= 0 && !REBAR_NAME(size).IsEmpty()) return size;
    }
    return 0;
}

long face_layers(const std::vector<CKT_DrawSpan*>& spans, int face) {
    long m = 0;
    for (const CKT_DrawSpan* span : spans)
        for (int p = 0; p < 3; ++p) m = std::max<long>(m, static_cast<long>(span->get_rebars(face, p).size()));
    return m;
}

void write_layer_row(std::string& out, const std::vector<CKT_DrawSpan*>& spans, int face, long layer) {
    out += label(fmt("%s%ld", face == 0 ? "TOP" : "BOT", layer + 1).c_str());
    for (const CKT_DrawSpan* span : spans) {
        out += fmt("%5s ", REBAR_NAME(layer_size(*span, face, static_cast<int>(layer))).GetString());
        for (int p = 0; p < 3; ++p) out += fmt("%8ld", span->get_rebar(face, static_cast<int>(layer), p));
    }
    out += "\n";
}

// Side bars as one token: "2x3#4" (bars per face), "0" without.
std::string side_bar_text(const CVORN_MemberRebar_BeamRC& rebar) {
    CTeam_Rebar bars;
    bars.ml_Size = rebar.ml_Torsion_Size;
    bars.ml_Num = rebar.ml_Torsion_Num;
    const CString text = CKT_DrawBeams::inq_text_torsion(bars, "", 1);
    return text.IsEmpty() ? std::string("0") : text.str();
}

std::string stirrup_text(const CVORN_Stirrup& stirrup) {
    const CString text = stirrup.inq_text();
    return text.IsEmpty() ? std::string("0") : text.str();
}

// Support texts: DCOL.W a column's width, a beam's, girder's or wall's
// width negated, none "0"; DCOL.H the same with the depth.
std::string support_text(const CVORN_Support& support, int depth) {
    const double value = depth ? support.get_depth() : support.get_width();
    switch (support.get_type()) {
        case CVORN_Support::TYPE_C:
            return fmt("%.0f", value);
        case CVORN_Support::TYPE_B:
        case CVORN_Support::TYPE_G:
        case CVORN_Support::TYPE_W:
            return fmt("%.0f", -value);
        default:
            return "0";
    }
}

std::string support_text_right(const CVORN_Support& support, int depth) {
    const double value = depth ? support.get_depth() : support.get_width();
    switch (support.get_type()) {
        case CVORN_Support::TYPE_C:
            return fmt("%6.0f", value);
        case CVORN_Support::TYPE_B:
        case CVORN_Support::TYPE_G:
        case CVORN_Support::TYPE_W:
            return fmt("%6.0f", -value);
        default:
            return fmt("%6s", "0");
    }
}

}  // namespace

void CKT_DrawBeams_Exchange::write_TYPE_K(std::string& out, const std::vector<CKT_DrawBeams*>& drawings) {
    bool first = true;
    for (CKT_DrawBeams* drawing : drawings) {
        if (!drawing) continue;
        if (!first) out += "\n\n";
        first = false;
        CKT_Floor* floor = drawing->get_floor_start();
        CKT_Frame* frame = drawing->get_frame();
        CKT_DrawBeams_Exchange(*drawing).write_TYPE_K_1(out, floor ? floor->get_name() : CString(), frame ? frame->get_name() : CString());
    }
}

void CKT_DrawBeams_Exchange::write_TYPE_K_1(std::string& out, const CString& floor, const CString& frame) const {
    std::vector<CKT_DrawSpan*> spans;
    m_drawing.get_DrawSpans(spans);
    const size_t n = spans.size();

    out += fmt("%-17s", ("F.NO=" + header_name(frame) + " " + header_name(floor)).c_str());
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) out += std::string(6, ' ');
        out += fmt("%24s", fmt(" \"%s\"(%3.0lf*%3.0lf)", spans[i]->get_name().GetString(), spans[i]->get_width(),
                               spans[i]->get_depth())
                               .c_str());
    }
    out += "\n";

    // m rows a face: the most layers of any span and zone, and no fewer
    // than the text the drawing was read from gave.
    const long top = std::max(face_layers(spans, 0), m_drawing.ml_Text_Layers[0]);
    const long bottom = std::max(face_layers(spans, 1), m_drawing.ml_Text_Layers[1]);
    // Each required field keeps a blank before it, however wide its number
    // (one of 10 000 cm2 or more would run into the field before it).
    out += label("TOP.req");
    for (const CKT_DrawSpan* span : spans) {
        out += std::string(6, ' ');
        for (int p = 0; p < 3; ++p) out += fmt(" %7.2lf", span->get_rebar().mo_Core[p].md_As_Top);
    }
    out += "\n";
    for (long j = 0; j < top; ++j) write_layer_row(out, spans, 0, j);
    out += "\n";
    for (long j = bottom - 1; j >= 0; --j) write_layer_row(out, spans, 1, j);
    out += label("BOT.req");
    for (const CKT_DrawSpan* span : spans) {
        out += std::string(6, ' ');
        for (int p = 0; p < 3; ++p) out += fmt(" %7.2lf", span->get_rebar().mo_Core[p].md_As_Bot);
    }
    out += "\n\n";

    out += label("STIR");
    for (const CKT_DrawSpan* span : spans) {
        out += std::string(3, ' ');
        for (int p = 0; p < 3; ++p) out += fmt(" %8s", stirrup_text(span->get_rebar().mo_Core[p].mo_Stirrup).c_str());
    }
    out += "\n";
    out += label("STIR.req");
    for (const CKT_DrawSpan* span : spans) {
        out += std::string(6, ' ');
        for (int p = 0; p < 3; ++p) out += fmt(" %7.4lf", span->get_rebar().mo_Core[p].md_Av_s);
    }
    out += "\n";
    out += label("WEB");
    for (size_t i = 0; i < n; ++i) {
        out += std::string(6, ' ') + fmt("%8s", side_bar_text(spans[i]->get_rebar()).c_str());
        if (i + 1 < n) out += std::string(16, ' ');
    }
    out += "\n";
    out += label("WEB.req");
    for (size_t i = 0; i < n; ++i) {
        out += std::string(6, ' ') + fmt("%8.2lf", spans[i]->get_rebar().md_Al);
        if (i + 1 < n) out += std::string(16, ' ');
    }
    out += "\n";
    out += label("LEVEL");
    for (size_t i = 0; i < n; ++i) {
        out += std::string(6, ' ') + fmt("%8.2f", spans[i]->get_relative_height());
        if (i + 1 < n) out += std::string(16, ' ');
    }
    out += fmt("%8.2f", m_drawing.get_RSpan_Relative_Height()) + "\n";
    out += label("BM.H.LR");
    for (size_t i = 0; i < n; ++i) {
        out += i == 0 ? fmt("%5.0f ", m_drawing.get_LSpan_Depth()) : fmt("%5s ", "");
        out += std::string(24, ' ');
    }
    out += fmt("%6.0f", m_drawing.get_RSpan_Depth()) + "\n";
    out += label("C-CLEN");
    for (size_t i = 0; i < n; ++i) {
        out += i == 0 ? fmt("%5.0f ", m_drawing.get_LSpan_Length()) : std::string(6, ' ');
        out += fmt("%8.0f", spans[i]->get_Length_C2C()) + std::string(16, ' ');
    }
    out += fmt("%6.0f", m_drawing.get_RSpan_Length()) + "\n";
    out += label("UCOL.W");
    for (const CKT_DrawSpan* span : spans) out += fmt("%5.0f ", span->get_UpColumn_Width_L()) + std::string(24, ' ');
    out += fmt("%6.0f", m_drawing.get_UpColumn_Width_R()) + "\n";
    for (int depth = 0; depth < 2; ++depth) {
        out += label(depth ? "DCOL.H" : "DCOL.W");
        for (const CKT_DrawSpan* span : spans)
            out += fmt("%5s ", support_text(span->get_support_LD(), depth).c_str()) + std::string(24, ' ');
        out += support_text_right(m_drawing.get_support_RD(), depth) + "\n";
    }
}

// ---- reading -------------------------------------------------------------------------------

namespace {

// The header row's tokens: split at "= \t(*)", text in double quotes one
// token (an empty pair an empty token), the quotes dropped.
std::vector<CString> header_tokens(const std::string& line) {
    std::vector<CString> tokens;
    std::string token;
    bool have = false, quoted = false;
    for (char c : line) {
        if (quoted) {
            if (c == '"')
                quoted = false;
            else
                token += c;
            continue;
        }
        if (c == '"') {
            quoted = true;
            have = true;
            continue;
        }
        if (std::string_view(kHeaderSeparators).find(c) != std::string_view::npos || c == '\r') {
            if (have) tokens.emplace_back(token.c_str());
            token.clear();
            have = false;
            continue;
        }
        token += c;
        have = true;
    }
    if (have) tokens.emplace_back(token.c_str());
    return tokens;
}

std::vector<CString> blank_tokens(const std::string& line) {
    std::vector<CString> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // The field whole, a NUL in it too: a field cut at a NUL reads
        // as another number.
        if (i > start) tokens.emplace_back(line.substr(start, i - start));
    }
    return tokens;
}

struct Row {
    std::vector<CString> fields;
    long line = 0;
};

// The measures of a block (cm): sizes of beams and supports, lengths and
// heights, each a whole number within what a building has. A size is at
// least 1 cm, so that the text written ("%3.0f") names a size again.
// The measures a block gives, bounded by the table every reader and editor
// of the same field shares.
using Measure = vorn::Field;
constexpr Measure kSpanSize = vorn::Field::beam_size;
constexpr Measure kOuterDepth = vorn::Field::outer_depth;
constexpr Measure kLength = vorn::Field::length;
constexpr Measure kLevel = vorn::Field::level;
constexpr Measure kWidth = vorn::Field::column_size;
constexpr Measure kSupport = vorn::Field::support;

struct Block {
    bool has_header = false;
    std::vector<CString> header;
    long header_line = 0;
    std::string header_text;
    std::map<std::string, Row> rows;
    // The first row label given twice, with the line of each (0 when none).
    std::string twice;
    long twice_lines[2] = {0, 0};
};

// Why a block does not read: the row being read and, for bad bars, a line
// saying what.
struct Block_Failure {
    CString label;
    CString detail;
};

// A field of a measure as its number; a field that is no number, or one
// outside the measure's range, fails the block naming the line, the row
// and the span ("" for the right end).
double measure(const CString& field, const Measure& m, const char* row, long line, const CString& span) {
    double v = 0.0;
    if (text_to_double(field.view(), v) && vorn::within(m, v)) return v;
    CString detail;
    detail.Format("NG: 第%ld行 %s, 跨 %s: %s\n", line, row, span.IsEmpty() ? "(右端)" : span.GetString(),
                  vorn::out_of_bounds(m, field.view()).c_str());
    throw Block_Failure{CString(row), detail};
}

class Block_Reader {
public:
    explicit Block_Reader(const Block& block) : m_block(block) {}

    const Row& row(const char* name, size_t fields) {
        auto it = m_block.rows.find(name);
        if (it != m_block.rows.end()) m_looked_up.insert(it->first);
        if (it == m_block.rows.end() || it->second.fields.size() != fields) throw Block_Failure{CString(name), CString()};
        return it->second;
    }
    const Row* find(const std::string& name) const {
        auto it = m_block.rows.find(name);
        if (it == m_block.rows.end()) return nullptr;
        m_looked_up.insert(it->first);
        return &it->second;
    }
    // The rows no step looked up, by line.
    std::vector<std::pair<long, CString>> rows_not_read() const {
        std::vector<std::pair<long, CString>> out;
        for (const auto& [label, row] : m_block.rows)
            if (!m_looked_up.count(label)) out.emplace_back(row.line, CString(label.c_str()));
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return out;
    }

private:
    const Block& m_block;
    mutable std::set<std::string> m_looked_up;
};

long read_count(const CString& field, const CString& row, const CKT_DrawSpan& span) {
    // A count is a whole integer: "abc", "3x", "1,5", "3e0", "0x3" or a
    // field with a NUL are no count, whatever a part of them would read as.
    long v = -1;
    if (!text_to_long(field.view(), v) || !vorn::within(vorn::Field::bar_count, static_cast<double>(v))) {
        CString detail;
        detail.Format("NG: %s, 跨 %s: %s\n", row.GetString(), span.get_name().GetString(),
                      vorn::out_of_bounds(vorn::Field::bar_count, field.view()).c_str());
        throw Block_Failure{row, detail};
    }
    return static_cast<long>(v);
}

// Answers the number of rows read (TOP1 .. TOPm, up to the first missing).
long read_layers(Block_Reader& reader, const std::vector<CKT_DrawSpan*>& spans, int face) {
    const char* prefix = face == 0 ? "TOP" : "BOT";
    const size_t n = spans.size();
    for (long layer = 0;; ++layer) {
        const std::string name = fmt("%s%ld", prefix, layer + 1);
        const Row* row = reader.find(name);
        if (!row) return layer;
        const CString label(name.c_str());
        if (row->fields.size() != 4 * n) throw Block_Failure{label, CString()};
        for (size_t i = 0; i < n; ++i) {
            CKT_DrawSpan& span = *spans[i];
            const CString& bar = row->fields[4 * i];
            // (A name cut at a NUL would name another bar.)
            const long size = bar.view().find('\0') == std::string_view::npos ? REBAR_ID(bar.GetString()) : -1;
            if (size < 0) {
                CString detail;
                detail.Format("NG: %s, 跨 %s: 鋼筋號數 %s 不在使用中的鋼筋表內\n", name.c_str(),
                              span.get_name().GetString(), bar.GetString());
                throw Block_Failure{label, detail};
            }
            long counts[3];
            for (int p = 0; p < 3; ++p) counts[p] = read_count(row->fields[4 * i + 1 + p], label, span);
            const bool any = counts[0] > 0 || counts[1] > 0 || counts[2] > 0;
            if (layer >= CKT_DrawSpan::kLayers) {
                if (!any) continue;
                CString detail;
                detail.Format("NG: %s, 跨 %s: 鋼筋至多 %d 層\n", name.c_str(), span.get_name().GetString(),
                              CKT_DrawSpan::kLayers);
                throw Block_Failure{label, detail};
            }
            // Each layer keeps its own size (an inner layer of smaller bars).
            span.set_rebars(face, static_cast<int>(layer), size, counts[0], counts[1], counts[2]);
            // A place without bars in any layer keeps the row's size, so
            // that the text written again names the same bar.
            for (int p = 0; p < 3; ++p) {
                CKT_Beam_Rebar_Group& g = span.get_rebar().mo_Core[p].mo_Group[face];
                if (g.inq_count() == 0 && g.ml_Size < 0) g.ml_Size = size;
            }
        }
    }
}

void read_stirrups(Block_Reader& reader, const std::vector<CKT_DrawSpan*>& spans) {
    const Row& row = reader.row("STIR", 3 * spans.size());
    for (size_t i = 0; i < spans.size(); ++i)
        for (int p = 0; p < 3; ++p) {
            const CString& text = row.fields[3 * i + p];
            CVORN_Stirrup& stirrup = spans[i]->get_rebar().mo_Core[p].mo_Stirrup;
            if (text == "0") {
                stirrup.reset();
                continue;
            }
            CVORN_Stirrup read;
            if (text.view().find('\0') != std::string_view::npos || !read.init(text.GetString()) || read.ml_Num > 255) {
                CString detail;
                detail.Format("NG: STIR, 跨 %s: 箍筋 %s 無法讀取\n", spans[i]->get_name().GetString(), text.GetString());
                throw Block_Failure{CString("STIR"), detail};
            }
            stirrup = read;
        }
}

// "2x3#4", "2x3-#4", "3#4" (bars per face) or "0".
void read_side_bars(Block_Reader& reader, const std::vector<CKT_DrawSpan*>& spans) {
    const Row& row = reader.row("WEB", spans.size());
    for (size_t i = 0; i < spans.size(); ++i) {
        CVORN_MemberRebar_BeamRC& rebar = spans[i]->get_rebar();
        std::string text = row.fields[i].str();
        if (text == "0") {
            rebar.ml_Torsion_Size = -1;
            rebar.ml_Torsion_Num = 0;
            continue;
        }
        bool ok = true;
        if (text.size() > 2 && text[0] == '2' && (text[1] == 'x' || text[1] == 'X')) text = text.substr(2);
        const size_t hash = text.find('#');
        std::string digits = hash == std::string::npos ? std::string() : text.substr(0, hash);
        if (!digits.empty() && digits.back() == '-') digits.pop_back();
        long count = -1, size = -1;
        if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos ||
            text.find('\0') != std::string::npos)
            ok = false;
        else {
            size = REBAR_ID(text.substr(hash).c_str());
            ok = text_to_long(digits, count) && count <= 255 && size >= 0;
        }
        if (!ok) {
            CString detail;
            detail.Format("NG: WEB, 跨 %s: 腰筋 %s 無法讀取\n", spans[i]->get_name().GetString(),
                          row.fields[i].GetString());
            throw Block_Failure{CString("WEB"), detail};
        }
        rebar.ml_Torsion_Size = count > 0 ? size : -1;
        rebar.ml_Torsion_Num = count;
    }
}

// The ".req" rows, where present with one field per zone (WEB.req one
// per span); a row of another count of fields, or a field that is no number
// or past its bounds, fails the block naming its line.
void read_required(const Block_Reader& reader, const std::vector<CKT_DrawSpan*>& spans) {
    const size_t n = spans.size();
    auto value = [&](const Row& row, const char* label, size_t at, size_t i, vorn::Field f) {
        return measure(row.fields[at], f, label, row.line, spans[i]->get_name());
    };
    auto counted = [&](const char* label, size_t per_span) -> const Row* {
        const Row* row = reader.find(label);
        if (!row || row->fields.size() == per_span * n) return row;
        CString detail;
        detail.Format("NG: 第%ld行 %s: %lu 個欄位, %lu 跨應為 %lu 個 (每跨 %s)\n", row->line, label,
                      static_cast<unsigned long>(row->fields.size()), static_cast<unsigned long>(n),
                      static_cast<unsigned long>(per_span * n), per_span == 3 ? "左, 中, 右 3 個" : "1 個");
        throw Block_Failure{CString(label), detail};
    };
    using vorn::Field;
    if (const Row* row = counted("TOP.req", 3))
        for (size_t i = 0; i < n; ++i)
            for (int p = 0; p < 3; ++p)
                spans[i]->get_rebar().mo_Core[p].md_As_Top = value(*row, "TOP.req", 3 * i + p, i, Field::steel_area);
    if (const Row* row = counted("BOT.req", 3))
        for (size_t i = 0; i < n; ++i)
            for (int p = 0; p < 3; ++p)
                spans[i]->get_rebar().mo_Core[p].md_As_Bot = value(*row, "BOT.req", 3 * i + p, i, Field::steel_area);
    if (const Row* row = counted("STIR.req", 3))
        for (size_t i = 0; i < n; ++i)
            for (int p = 0; p < 3; ++p)
                spans[i]->get_rebar().mo_Core[p].md_Av_s = value(*row, "STIR.req", 3 * i + p, i, Field::steel_per_cm);
    if (const Row* row = counted("WEB.req", 1))
        for (size_t i = 0; i < n; ++i) spans[i]->get_rebar().md_Al = value(*row, "WEB.req", i, i, Field::steel_area);
}

void set_support(CVORN_Support& support, double value) {
    if (value > 0.001)
        support.set(CVORN_Support::TYPE_C, nullptr, static_cast<float>(value), support.get_depth());
    else if (value < -0.001)
        support.set(CVORN_Support::TYPE_G, nullptr, static_cast<float>(-value), support.get_depth());
    else
        support.set(CVORN_Support::TYPE_X, nullptr, 0.0f, support.get_depth());
}

void set_support_depth(CVORN_Support& support, double value) {
    support.set_depth(std::fabs(value) <= 0.001 ? 0.0 : std::fabs(value));
}

CString block_text(size_t blocks, size_t index, const CString& row, const std::vector<CString>& names) {
    CString text;
    text.Format("%s***** 第%ld-%ld連續梁:", std::string(10, ' ').c_str(), static_cast<long>(blocks),
                static_cast<long>(index));
    text.AppendFormat("辨識字串%s", row.GetString());
    text += "之格式不符, 梁跨名稱為 ";
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) text += ", ";
        text += names[i];
    }
    text += "\n";
    return text;
}

// A row of the steps after the bars that is missing or miscounted.
void report_missing_row(const CString& row) {
    static const std::map<std::string, const char*> steps = {
        {"STIR", "step3_init_stirrup"}, {"WEB", "step4_init_torsion"}, {"LEVEL", "step5_init_level"},
        {"BM.H.LR", "step6_init_LRSpan"}, {"C-CLEN", "step7_init_CC_len"}, {"UCOL.W", "step8_init_UCOL_W"},
        {"DCOL.W", "step9_init_DCOL_W"}, {"DCOL.H", "step10_init_DCOL_H"}};
    auto it = steps.find(row.str());
    if (it == steps.end()) return;
    CString text;
    text.Format("缺各跨%s資料", row.GetString());
    CVORN_Error::report((std::string("CKT_DrawBeams::read_TYPE_K::CMy_Obj::") + it->second).c_str(), __LINE__,
                        text.GetString());
}

}  // namespace

CKT_DrawBeams_Exchange::TypeK_Reading CKT_DrawBeams_Exchange::read_TYPE_K(const std::string& text, std::vector<TypeK_Block>& result) {
    result.clear();
    TypeK_Reading reading;
    // First pass: the lines into blocks of labelled rows.
    std::vector<Block> blocks;
    size_t at = 0;
    long line_number = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        ++line_number;
        if (line.find("F.NO=") != std::string::npos) {
            blocks.emplace_back();
            Block& b = blocks.back();
            std::vector<CString> tokens = header_tokens(line.substr(line.find("F.NO=")));
            if (!tokens.empty()) tokens.erase(tokens.begin());  // the label "F.NO"
            b.has_header = true;
            b.header = std::move(tokens);
            b.header_line = line_number;
            b.header_text = line;
            continue;
        }
        std::vector<CString> tokens = blank_tokens(line);
        if (tokens.empty()) continue;
        // A label alone is a row without fields: a row the block needs
        // then does not read, one it does not know is listed.
        if (blocks.empty()) {  // rows before the first block
            if (reading.stray_line == 0) reading.stray_line = line_number;
            continue;
        }
        Row row;
        row.fields.assign(tokens.begin() + 1, tokens.end());
        row.line = line_number;
        Block& b = blocks.back();
        auto [it, added] = b.rows.try_emplace(tokens.front().str(), std::move(row));
        if (!added && b.twice.empty()) {
            b.twice = it->first;
            b.twice_lines[0] = it->second.line;
            b.twice_lines[1] = line_number;
        }
    }
    reading.headers = static_cast<long>(blocks.size());

    // Second pass, block by block.
    for (size_t k = 0; k < blocks.size(); ++k) {
        const Block& block = blocks[k];
        // A header holding a NUL is no header: a name cut at it would name
        // another frame, story or span.
        if (!block.has_header || block.header.size() < 5 || (block.header.size() - 2) % 3 != 0 ||
            block.header_text.find('\0') != std::string::npos) {
            reading.bad_header_line = block.header_line;
            std::string shown = block.header_text;
            while (!shown.empty() && (shown.back() == '\r' || shown.back() == ' ')) shown.pop_back();
            reading.bad_header = CString(shown.c_str());
            return reading;
        }
        const size_t n = (block.header.size() - 2) / 3;
        auto drawing = std::make_unique<CKT_DrawBeams>();
        drawing->set_format_drawing(CKT_DrawBeams::FORMAT_ELEVATION);
        std::vector<CKT_DrawSpan*> spans;
        std::vector<CString> names;
        for (size_t i = 0; i < n; ++i) {
            auto* span = new CKT_DrawSpan();
            span->set_name(block.header[2 + 3 * i]);
            span->reset_rebar();
            drawing->add_record(span);
            spans.push_back(span);
            names.push_back(span->get_name());
        }
        Block_Reader reader(block);
        try {
            for (size_t i = 0; i < n; ++i)
                spans[i]->set_dimension(
                    measure(block.header[3 + 3 * i], kSpanSize, "F.NO=", block.header_line, names[i]),
                    measure(block.header[4 + 3 * i], kSpanSize, "F.NO=", block.header_line, names[i]));
            if (!block.twice.empty()) {
                CString detail;
                detail.Format("NG: %s 在同一連續梁中出現兩次 (第%ld行, 第%ld行): 缺了一行 F.NO= 表頭?\n",
                              block.twice.c_str(), block.twice_lines[0], block.twice_lines[1]);
                throw Block_Failure{CString(block.twice.c_str()), detail};
            }
            drawing->ml_Text_Layers[0] = read_layers(reader, spans, 0);
            drawing->ml_Text_Layers[1] = read_layers(reader, spans, 1);
            read_stirrups(reader, spans);
            read_side_bars(reader, spans);
            read_required(reader, spans);
            // A field of the row for span i (n: the right end).
            auto field = [&](const Row& row, const char* label, size_t at, size_t i, const Measure& m) {
                return measure(row.fields[at], m, label, row.line, i < n ? names[i] : CString());
            };
            const Row& level = reader.row("LEVEL", n + 1);
            for (size_t i = 0; i < n; ++i) spans[i]->set_relative_height(field(level, "LEVEL", i, i, kLevel));
            drawing->set_relative_height_RSpan(field(level, "LEVEL", n, n, kLevel));
            const Row& outer = reader.row("BM.H.LR", 2);
            const Row& lengths = reader.row("C-CLEN", n + 2);
            drawing->set_LSpan(field(lengths, "C-CLEN", 0, 0, kLength), field(outer, "BM.H.LR", 0, 0, kOuterDepth));
            for (size_t i = 0; i < n; ++i) spans[i]->set_Length_C2C(field(lengths, "C-CLEN", i + 1, i, kLength));
            drawing->set_RSpan(field(lengths, "C-CLEN", n + 1, n, kLength), field(outer, "BM.H.LR", 1, n, kOuterDepth));
            const Row& upper = reader.row("UCOL.W", n + 1);
            for (size_t i = 0; i < n; ++i) spans[i]->set_UpColumn_Width_L(field(upper, "UCOL.W", i, i, kWidth));
            drawing->set_UpColumn_Width_R(field(upper, "UCOL.W", n, n, kWidth));
            const Row& widths = reader.row("DCOL.W", n + 1);
            for (size_t i = 0; i < n; ++i)
                set_support(spans[i]->get_support_LD(), field(widths, "DCOL.W", i, i, kSupport));
            set_support(drawing->get_support_RD(), field(widths, "DCOL.W", n, n, kSupport));
            const Row& depths = reader.row("DCOL.H", n + 1);
            for (size_t i = 0; i < n; ++i)
                set_support_depth(spans[i]->get_support_LD(), field(depths, "DCOL.H", i, i, kSupport));
            set_support_depth(drawing->get_support_RD(), field(depths, "DCOL.H", n, n, kSupport));
        } catch (const Block_Failure& failure) {
            if (failure.detail.IsEmpty()) report_missing_row(failure.label);
            throw block_text(blocks.size(), k, failure.label, names) + failure.detail;
        }
        for (auto& unread : reader.rows_not_read()) reading.unread_rows.push_back(std::move(unread));
        drawing->set_name(CString(fmt("B-%ld", static_cast<long>(result.size())).c_str()));
        result.push_back(TypeK_Block{block.header[0], block.header[1], std::move(drawing)});
    }
    return reading;
}
