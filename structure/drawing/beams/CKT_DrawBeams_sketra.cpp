// The SKETRA beam rebar text: a compact numeric description of continuous
// beams, read into continuous-elevation drawings (nothing writes it).
//
// A beam: a head line "spans unused layers"; per span its name, a line
// "B D length level-difference", a line "upper-left-column left-support
// right-support upper-right-column" (the last two only for the last span),
// the bar numbers (2·L: top layers then bottom layers, or 2: one for each
// face), three lines of top counts and three of bottom counts (left,
// middle, right; L each), the stirrup numbers and spacings of the three
// zones, and "side-bar-number count". Bar number n is size id n - 3; a
// negative stirrup number is a double set. Supports: above 0.1 a column of
// that width (depth 400), below -0.1 a girder of the absolute width (the
// span's depth), else none.
//
// Each layer keeps its own bar size: 2·L bar numbers give each layer its
// number ("8 7 8 7": an inner layer of #7 under #8, top and bottom); a
// layer with bars whose number the table lacks is refused, as are stirrup
// spacings of 0 or less. Every refusal names the line.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Exchange.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_Stirrup.h"
#include "ascii_text.h"
#include "string_helpers.h"

namespace {

const char* const kWhere = "CKT_DrawBeams::read_SKETRA";

// The text's lines one after another; blank lines are no data lines.
class Lines {
public:
    explicit Lines(const std::string& text) : m_text(text) {}

    // The next line that is not blank, trimmed; false at the end.
    bool next(std::string& line) {
        while (m_at < m_text.size()) {
            size_t end = m_text.find('\n', m_at);
            if (end == std::string::npos) end = m_text.size();
            line = m_text.substr(m_at, end - m_at);
            m_at = end + 1;
            ++m_number;
            line = std::string(trim_text(line, " \t\r"));
            if (line.empty()) continue;
            m_last = line;
            return true;
        }
        m_number = 0;
        m_last.clear();
        return false;
    }
    // The number (from 1) and the text of the line read last; 0 and "" at
    // the end of the text.
    long number() const { return m_number; }
    const std::string& last() const { return m_last; }
    // The next data line's numbers (separated by blanks, tabs or commas):
    // their count, up to the first field that is no number; -1 at the end.
    long numbers(std::vector<double>& values) {
        values.clear();
        std::string line;
        if (!next(line)) return -1;
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == ',')) ++i;
            const size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != ',') ++i;
            if (i == start) break;
            const std::string field = line.substr(start, i - start);
            double v = 0;
            if (!text_to_double(field, v)) break;
            values.push_back(v);
        }
        return static_cast<long>(values.size());
    }

private:
    const std::string& m_text;
    size_t m_at = 0;
    long m_number = 0;
    std::string m_last;
};

// The line a refusal is about: " (第n行: text)", or " (檔尾)" past the end.
CString where(const Lines& lines) {
    CString text;
    if (lines.number() > 0)
        text.Format(" (第%ld行: %s)", lines.number(), lines.last().c_str());
    else
        text = " (檔尾)";
    return text;
}

[[noreturn]] void fail(const char* format, const CString& span, const Lines& lines) {
    CString text;
    text.Format(format, kWhere, span.GetString());
    throw text + where(lines);
}

// A whole number within [lo, hi], else false.
bool whole(double v, long lo, long hi, long& out) {
    if (v != std::floor(v) || v < static_cast<double>(lo) || v > static_cast<double>(hi)) return false;
    out = static_cast<long>(v);
    return true;
}

// Bar number n as a size id of the active table (n - 3), -1 when the table
// has no such size.
long bar_size(double n) {
    long number = 0;
    if (!whole(n, 3, 1000, number)) return -1;
    const long size = number - 3;
    return REBAR_NAME(size).IsEmpty() || REBAR_AREA(size) <= 0.0 ? -1 : size;
}

void set_support(CVORN_Support& support, double value, double span_depth) {
    if (value > 0.1)
        support.set(CVORN_Support::TYPE_C, nullptr, static_cast<float>(value), 400.0f);
    else if (value < -0.1)
        support.set(CVORN_Support::TYPE_G, nullptr, static_cast<float>(-value), static_cast<float>(span_depth));
    else
        support.set(CVORN_Support::TYPE_X, nullptr, 0.0f, 0.0f);
}

}  // namespace

void CKT_DrawBeams_Exchange::read_SKETRA(const std::string& text, std::vector<std::unique_ptr<CKT_DrawBeams>>& drawings) {
    drawings.clear();
    Lines lines(text);
    std::vector<double> v;
    for (;;) {
        const long head = lines.numbers(v);
        if (head < 0) return;
        long spans = 0, layers = 0;
        if (head != 3) {
            CString t;
            t.Format("NG: %s,首行欄位!=3, 即跨數 ??? 主筋層數", kWhere);
            throw t + where(lines);
        }
        // The record holds kLayers layers a face.
        if (!whole(v[0], 1, 100000, spans) || !whole(v[2], 1, CKT_DrawSpan::kLayers, layers)) {
            CString t;
            t.Format("NG: %s,首行: 跨數 %g 或主筋層數 %g 不合 (跨數至少 1, 層數 1 至 %d)", kWhere, v[0], v[2],
                     CKT_DrawSpan::kLayers);
            throw t + where(lines);
        }
        auto drawing = std::make_unique<CKT_DrawBeams>();
        drawing->set_format_drawing(CKT_DrawBeams::FORMAT_ELEVATION);
        for (long s = 1; s <= spans; ++s) {
            std::string name_line;
            if (!lines.next(name_line)) {
                CString t;
                t.Format("NG: %s,第%ld跨無跨名", kWhere, s);
                throw t + where(lines);
            }
            const CString name(name_line.c_str());
            if (name.CompareNoCase("dummy_beam") == 0) layers = 3;
            auto span = std::make_unique<CKT_DrawSpan>();
            span->set_name(name);
            span->reset_rebar();

            if (lines.numbers(v) != 4) fail("NG: %s, 跨= %s, B D Len Dif =?", name, lines);
            span->set_dimension(v[0], v[1]);
            span->set_Length_C2C(v[2]);
            span->set_relative_height(v[3]);
            const double depth = v[1];

            if (lines.numbers(v) != 4) fail("NG: %s,跨= %s, support=?", name, lines);
            span->set_UpColumn_Width_L(v[0]);
            set_support(span->get_support_LD(), v[1], depth);
            if (s == spans) {
                set_support(drawing->get_support_RD(), v[2], depth);
                drawing->set_UpColumn_Width_R(v[3]);
            }

            const long count = lines.numbers(v);
            if (count < 2 * layers && count != 2) fail("NG: %s,跨= %s,主筋號數", name, lines);
            std::vector<long> sizes[2];
            std::vector<double> bar_numbers[2];
            for (int face = 0; face < 2; ++face)
                for (long j = 0; j < layers; ++j) {
                    const double n = count == 2 && 2 * layers != 2 ? v[static_cast<size_t>(face)]
                                                                    : v[static_cast<size_t>(face * layers + j)];
                    sizes[face].push_back(bar_size(n));
                    bar_numbers[face].push_back(n);
                }
            // The bar line, for the texts of the checks below.
            const CString bar_line = where(lines);
            const auto bad_number = [&](const CString& span, int face, long layer, double n) {
                CString t;
                t.Format("NG: %s,跨= %s,主筋號數: %s第%ld層的號數 %g 不在使用中的鋼筋表內", kWhere, span.GetString(),
                         face == 0 ? "頂層" : "底層", layer + 1, n);
                return t + bar_line;
            };
            long counts[2][3][CKT_DrawSpan::kLayers] = {};
            const char* const count_texts[2] = {"NG: %s,跨= %s,頂層主筋根數", "NG: %s,跨= %s,底層主筋根數"};
            for (int face = 0; face < 2; ++face)
                for (int p = 0; p < 3; ++p) {
                    if (lines.numbers(v) < layers) fail(count_texts[face], name, lines);
                    for (long j = 0; j < layers; ++j)
                        if (!whole(v[static_cast<size_t>(j)], 0, 255, counts[face][p][j])) fail(count_texts[face], name, lines);
                }
            // Each layer with bars needs a size of the table; each layer
            // keeps its own ("8 7 8 7": inner top layer of #7).
            for (int face = 0; face < 2; ++face)
                for (int p = 0; p < 3; ++p)
                    for (long j = 0; j < layers; ++j)
                        if (counts[face][p][j] > 0 && sizes[face][static_cast<size_t>(j)] < 0)
                            throw bad_number(name, face, j, bar_numbers[face][static_cast<size_t>(j)]);
            for (int face = 0; face < 2; ++face)
                for (long j = 0; j < layers; ++j)
                    span->set_rebars(face, static_cast<int>(j), sizes[face][static_cast<size_t>(j)],
                                     counts[face][0][j], counts[face][1][j], counts[face][2][j]);

            if (lines.numbers(v) != 3) fail("NG: %s,跨= %s,箍筋號數", name, lines);
            long stirrup_sizes[3], sets[3];
            for (int p = 0; p < 3; ++p) {
                sets[p] = v[static_cast<size_t>(p)] < 0 ? 2 : 1;
                stirrup_sizes[p] = bar_size(std::fabs(v[static_cast<size_t>(p)]));
                if (stirrup_sizes[p] < 0) fail("NG: %s,跨= %s,箍筋號數", name, lines);
            }
            if (lines.numbers(v) != 3) fail("NG: %s,跨= %s,箍筋間距", name, lines);
            // A zone's stirrups stand at a spacing above 0: one of 0 or less
            // would leave the zone without them.
            for (int p = 0; p < 3; ++p)
                if (!(v[static_cast<size_t>(p)] > 0.0)) fail("NG: %s,跨= %s,箍筋間距須大於 0", name, lines);
            for (int p = 0; p < 3; ++p)
                span->get_rebar().mo_Core[p].mo_Stirrup = CVORN_Stirrup(sets[p], stirrup_sizes[p], v[static_cast<size_t>(p)]);

            if (lines.numbers(v) != 2) fail("NG: %s,跨= %s,腰筋", name, lines);
            long side_count = 0;
            if (!whole(v[1], 0, 255, side_count)) fail("NG: %s,跨= %s,腰筋", name, lines);
            const long side_size = side_count > 0 ? bar_size(v[0]) : -1;
            if (side_count > 0 && side_size < 0) fail("NG: %s,跨= %s,腰筋", name, lines);
            span->get_rebar().ml_Torsion_Size = side_size;
            span->get_rebar().ml_Torsion_Num = side_count;

            // The span keeps its L layers a face, only 2 when L is above 2
            // and no zone has bars in layers 3 to L.
            long kept = layers;
            if (layers > 2) {
                bool inner = false;
                for (int face = 0; face < 2; ++face)
                    for (int p = 0; p < 3; ++p)
                        for (long j = 2; j < layers; ++j) inner = inner || counts[face][p][j] > 0;
                if (!inner) kept = 2;
            }
            for (int face = 0; face < 2; ++face)
                drawing->ml_Text_Layers[face] = std::max(drawing->ml_Text_Layers[face], kept);

            drawing->add_record(span.release());
        }
        CString name;
        name.Format("B-%ld", static_cast<long>(drawings.size()));
        drawing->set_name(name);
        drawings.push_back(std::move(drawing));
    }
}
