#include "cnk_merge.h"
#include "string_helpers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vorn::cnk {

namespace {

// A field's text without the blanks at its ends.
std::string_view trimmed(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return std::string_view(s).substr(a, b - a);
}

bool number(const std::string& s, double& v) {
    return text_to_double(trimmed(s), v);
}

bool failed(const std::string& field) { return field.find("CHK#") != std::string::npos; }

// The slice [from, to) of a line; what the line lacks reads as nothing.
std::string slice(const std::string& line, size_t from, size_t to) {
    if (from >= line.size()) return {};
    return line.substr(from, std::min(to, line.size()) - from);
}

std::string formatted(const char* format, const std::vector<std::string>& fields) {
    // Every conversion is "%<width>s": each field right-aligned to its width.
    std::string out;
    const char* p = format;
    size_t k = 0;
    while (*p) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        ++p;
        const size_t width = std::strtoul(p, const_cast<char**>(&p), 10);
        ++p;  // 's'
        const std::string& f = k < fields.size() ? fields[k] : std::string();
        ++k;
        if (f.size() < width) out.append(width - f.size(), ' ');
        out += f;
    }
    return out;
}

class Merger {
public:
    Merger(const std::vector<std::istream*>& in, const std::vector<std::string>& names, std::ostream& out)
        : m_in(in), m_names(names), m_out(out), m_lines(in.size()) {}

    std::string run() {
        try {
            while (read_row()) {
                write(m_lines[0]);
                if (starts(m_lines[0], "  BAY     BEAM")) {
                    beam_table();
                } else if (starts(m_lines[0], " COL   COLUMN ")) {
                    column_table();
                }
            }
        } catch (const std::string& why) {
            return why;
        }
        return {};
    }

private:
    static bool starts(const std::string& line, const char* head) {
        return line.compare(0, std::strlen(head), head) == 0;
    }
    // A section's head row, "    1  40.0 X  70.0" (beams, the X at 12) or
    // "   1  60.0 X  60.0" (columns, at 11): a count and a size before the X
    // and a size after it, each a whole number.
    static bool section_head(const std::string& line, size_t x_at) {
        if (line.size() <= x_at + 1 || line[x_at] != 'X' || line[x_at - 1] != ' ' || line[x_at + 1] != ' ')
            return false;
        std::vector<std::string_view> before, after;
        if (view_2_views(std::string_view(line).substr(0, x_at), before, " \t") != 2 ||
            view_2_views(std::string_view(line).substr(x_at + 1), after, " \t") < 1)
            return false;
        long count = 0;
        double b = 0, h = 0;
        return text_to_long(before[0], count) && text_to_double(before[1], b) && text_to_double(after[0], h);
    }
    static bool beam_section(const std::string& line) { return section_head(line, 12); }
    static bool column_section(const std::string& line) { return section_head(line, 11); }

    [[noreturn]] void refuse(size_t file, const std::string& why) const {
        char at[64];
        std::snprintf(at, sizeof at, " 第%lu列", static_cast<unsigned long>(m_row));
        throw std::string("NG: ") + m_names[file] + at + ": " + why;
    }

    // The next line of every file: false at the end of the first. A file
    // that ends before or after the first is refused.
    bool read_row() {
        ++m_row;
        bool first = static_cast<bool>(std::getline(*m_in[0], m_lines[0]));
        for (size_t k = 1; k < m_in.size(); ++k) {
            const bool got = static_cast<bool>(std::getline(*m_in[k], m_lines[k]));
            if (got != first) {
                if (first) refuse(k, "檔案長度不同: 此檔已結束");
                refuse(k, "檔案長度不同: 比 " + m_names[0] + " 長");
            }
        }
        for (std::string& l : m_lines)
            if (!l.empty() && l.back() == '\r') l.pop_back();
        return first;
    }
    void need_row(const char* what) {
        if (!read_row()) refuse(0, std::string("檔案在") + what + "中結束");
    }
    void write(const std::string& line) { m_out << line << '\n'; }
    void need_length(size_t length, const char* what) const {
        for (size_t k = 0; k < m_lines.size(); ++k)
            if (m_lines[k].size() < length)
                refuse(k, std::string(what) + "長度不足 " + std::to_string(length) + " 字 (欄位不完整)");
    }

    void beam_table() {
        for (int k = 0; k < 2; ++k) {
            need_row("梁表表頭");
            write(m_lines[0]);
        }
        if (!read_row()) return;
        write(m_lines[0]);
        while (beam_section(m_lines[0])) {
            for (int k = 0; k < 5; ++k) {
                need_row("梁設計值");
                merge_beam_value();
            }
            if (!read_row()) return;
            write(m_lines[0]);
        }
    }

    void column_table() {
        for (int k = 0; k < 2; ++k) {
            need_row("柱表表頭");
            write(m_lines[0]);
        }
        while (true) {
            if (!read_row()) return;
            if (!column_section(m_lines[0])) {
                write(m_lines[0]);
                return;
            }
            merge_column_section(true);
            need_row("柱設計值");
            merge_column_section(false);
            for (int k = 0; k < 2; ++k) {
                need_row("柱設計值");
                merge_column_value();
            }
        }
    }

    // label [0,62), key [62,66), value [66,72), check [72,79).
    void merge_column_section(bool from_first) {
        need_length(66, "柱表列");
        std::string key, value, check;
        bool fixed = false, have = false;
        for (size_t k = 0; k < m_lines.size(); ++k) {
            const std::string& l = m_lines[k];
            const std::string fk = slice(l, 62, 66), fv = slice(l, 66, 72), fc = slice(l, 72, 79);
            if (fixed) continue;
            if (from_first && !have) {
                key = fk, value = fv, check = fc, have = true;
                if (failed(fc)) fixed = true;
                continue;
            }
            if (failed(fc)) {
                fixed = true;
                key = fk, value = fv, check = fc;
            } else if (!have || greater(fk, key)) {
                key = fk, value = fv, check = fc;
            }
            have = true;
        }
        write(formatted("%62s%4s%6s%7s", {slice(m_lines[0], 0, 62), key, value, check}));
    }

    // label [0,22), values [22,29), [29,36), [36,43), [43,49), key and check [49,55).
    void merge_column_value() {
        need_length(49, "柱設計值列");
        static const size_t kCuts[6] = {22, 29, 36, 43, 49, 55};
        std::vector<std::string> held;
        bool fixed = false;
        for (const std::string& l : m_lines) {
            if (fixed) break;
            std::vector<std::string> f;
            for (int i = 0; i < 5; ++i) f.push_back(slice(l, kCuts[i], kCuts[i + 1]));
            if (failed(f[4])) {
                held = f;
                fixed = true;
            } else if (held.empty() || greater(f[4], held[4])) {
                held = f;
            }
        }
        held.insert(held.begin(), slice(m_lines[0], 0, 22));
        write(formatted("%22s%7s%7s%7s%6s%6s", held));
    }

    // label [0,27); pairs [27,32)+[32,37), [37,42)+[42,47), [47,52)+[52,57);
    // singles [57,64), [64,71), [71,78).
    void merge_beam_value() {
        need_length(57, "梁設計值列");
        std::string pair[3][2], single[3];
        bool fixed[3] = {false, false, false};
        for (size_t k = 0; k < m_lines.size(); ++k) {
            const std::string& l = m_lines[k];
            for (int p = 0; p < 3; ++p) {
                const std::string a = slice(l, 27 + 10 * p, 32 + 10 * p), b = slice(l, 32 + 10 * p, 37 + 10 * p);
                if (k == 0 || greater(a, pair[p][0])) pair[p][0] = a, pair[p][1] = b;
            }
            for (int s = 0; s < 3; ++s) {
                const std::string v = slice(l, 57 + 7 * s, 64 + 7 * s);
                if (fixed[s]) continue;
                if (failed(v)) {
                    single[s] = v;
                    fixed[s] = true;
                } else if (k == 0 || greater(v, single[s])) {
                    single[s] = v;
                }
            }
        }
        write(formatted("%27s%5s%5s%5s%5s%5s%5s%7s%7s%7s",
                        {slice(m_lines.back(), 0, 27), pair[0][0], pair[0][1], pair[1][0], pair[1][1], pair[2][0],
                         pair[2][1], single[0], single[1], single[2]}));
    }

    const std::vector<std::istream*>& m_in;
    const std::vector<std::string>& m_names;
    std::ostream& m_out;
    std::vector<std::string> m_lines;
    size_t m_row = 0;
};

}  // namespace

bool greater(const std::string& a, const std::string& b) {
    double x = 0.0, y = 0.0;
    if (number(a, x) && number(b, y)) return x > y;
    return a.compare(b) > 0;
}

std::string merge(const std::vector<std::istream*>& inputs, const std::vector<std::string>& names, std::ostream& out) {
    if (inputs.empty()) return "NG: 沒有選擇檔案";
    if (inputs.size() > kMaxFiles)
        return "NG: 最多比對 " + std::to_string(kMaxFiles) + " 個檔案, 選了 " + std::to_string(inputs.size()) + " 個";
    return Merger(inputs, names, out).run();
}

}  // namespace vorn::cnk
