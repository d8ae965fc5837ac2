#include "CDxfIN.h"


#include <algorithm>
#include <cmath>
#include <cstring>
#include <charconv>
#include <iterator>
#include <map>
#include <numbers>
#include <sstream>
#include <string_view>

#include <unistd.h>

#include "input_file.h"
#include "ascii_text.h"
#include "text_codec.h"

namespace {

// The RGB (0x00BBGGRR) of the first AutoCAD colour indices; others white.
uint32_t rgb_of_aci(int aci) {
    static const uint32_t table[10] = {0xFFFFFF, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00,
                                       0xFF0000, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
    return aci >= 0 && aci < 10 ? table[aci] : 0xFFFFFF;
}

constexpr std::string_view kBlanks = " \t\r";

// A file holds so many entities and coordinates at most: a file past them
// is refused (a damaged count cannot make it take all memory, and nothing
// is cut).
constexpr size_t kMaxElements = 20'000'000;
constexpr size_t kMaxCoords = 64'000'000;

// And the elements it makes take so much memory at most: 2 GB, or a
// quarter of the machine's memory when that is less (a file of small
// entities, points, is far more in memory than on disk).
size_t memory_budget() {
    size_t budget = size_t(2) << 30;
    const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && page > 0) budget = std::min(budget, static_cast<size_t>(pages) / 4 * static_cast<size_t>(page));
    return budget;
}

// The bytes an element takes besides its lists and texts: the object and
// its heap block.
constexpr size_t kElementBytes = sizeof(CDxf_Element) + 32;

// The counts an entity gives before its lists: each must be the number of
// items that follow in the entity, else the file is refused (a count that
// disagrees with its list means a damaged or hand-edited entity whose
// points cannot be trusted).
struct ListCount {
    const char* entity;
    int code;       // the count's group
    int item_code;  // the group that starts each item
    const char* what;
};
constexpr ListCount kListCounts[] = {
    {"LWPOLYLINE", 90, 10, "vertices"}, {"SPLINE", 72, 40, "knots"},     {"SPLINE", 73, 10, "control points"},
    {"SPLINE", 74, 11, "fit points"},   {"LEADER", 76, 10, "vertices"},
};

// Groups whose value is a real number.
bool is_real_group(long long code) {
    return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
           (code >= 1010 && code <= 1059);
}

bool whole_number(std::string_view s, long long& v) {
    s = trim_text(s, kBlanks);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}


// The drawing's groups, one code line and one value line each; the line
// of the last value read (1 for the first line).
class Groups {
public:
    explicit Groups(std::string_view text) : m_text(text) {}
    // false at the end of the text; a code line that is no whole number
    // leaves `bad_code` set.
    bool next(int& code, std::string_view& value, bool& bad_code, std::string_view& code_text) {
        if (!line(code_text)) return false;
        bad_code = !parse_code(trim(code_text), code);
        if (bad_code) return true;
        if (!line(value)) {
            // A code without its value: the drawing is cut short.
            value = {};
            return false;
        }
        value = trim(value);
        return true;
    }
    long line_number() const { return m_line; }

private:
    // Blanks, tabs and carriage returns off both ends (a plain scan: most
    // lines have none).
    static std::string_view trim(std::string_view s) {
        size_t a = 0, b = s.size();
        while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
        while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
        return s.substr(a, b - a);
    }
    static bool parse_code(std::string_view s, int& code) {
        const bool minus = !s.empty() && s.front() == '-';
        if (minus) s.remove_prefix(1);
        if (s.empty() || s.size() > 6) return false;
        int v = 0;
        for (char c : s) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        code = minus ? -v : v;
        return true;
    }
    bool line(std::string_view& out) {
        const size_t n = m_text.size();
        if (m_pos >= n) return false;
        const char* p = m_text.data();
        size_t end = m_pos;
        // Lines are short: a plain scan beats a library call a line.
        while (end < n && p[end] != '\n') ++end;
        out = m_text.substr(m_pos, end - m_pos);
        m_pos = end + 1;
        ++m_line;
        return true;
    }
    std::string_view m_text;
    size_t m_pos = 0;
    long m_line = 0;
};

// The value of a real group; false when it holds no finite number.
bool real_of(std::string_view s, double& v) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty() && std::isfinite(v);
}

// The value of an integer group the reader takes (the read refuses one that
// is no whole number first, integer_taken).
long long whole_of(std::string_view s) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    long long v = 0;
    return whole_number(s, v) ? v : 0;
}

// The integer groups an entity's reading takes: the colour and the flags.
bool integer_taken(int code) { return code == 62 || (code >= 70 && code <= 73); }

// One entity's groups, gathered until the next group 0: the first value of
// each single group, and the lists of the repeated ones.
struct Entity {
    std::string_view kind, layer = "0", name2, name3;
    std::string text1, text3;
    int color = 256;
    long long i70 = 0, i71 = 0, i72 = 0, i73 = 0;
    double p10[3] = {0, 0, 0}, p11[3] = {0, 0, 0};
    double r38 = 0, r40 = 0, r41 = 1, r42 = 2.0 * std::numbers::pi, r50 = 0, r51 = 0;
    bool has11 = false, has41 = false, has42 = false, has50 = false;
    std::vector<double> x10, y20, z30, v40, v41;
    // The list counts the entity declares (kListCounts), and its groups 10,
    // 11 and 40.
    struct Declared {
        const ListCount* rule;
        long long count;
        long line;
    };
    std::vector<Declared> declared;
    long items[3] = {0, 0, 0};

    void reset(std::string_view k) {
        kind = k;
        declared.clear();
        items[0] = items[1] = items[2] = 0;
        layer = "0";
        name2 = name3 = {};
        text1.clear();
        text3.clear();
        color = 256;
        i70 = i71 = i72 = i73 = 0;
        for (double& v : p10) v = 0;
        for (double& v : p11) v = 0;
        r38 = r40 = r50 = r51 = 0;
        r41 = 1;
        r42 = 2.0 * std::numbers::pi;
        has11 = has41 = has42 = has50 = false;
        x10.clear();
        y20.clear();
        z30.clear();
        v40.clear();
        v41.clear();
    }
    // A group of the entity; r is the value of a real group.
    void take(int code, std::string_view v, double r) {
        switch (code) {
            case 1: text1.assign(v); break;
            case 2: name2 = v; break;
            case 3: text3.append(v); if (name3.empty()) name3 = v; break;
            case 8: layer = v; break;
            case 10: x10.push_back(p10[0] = r); break;
            case 20: y20.push_back(p10[1] = r); break;
            case 30: z30.push_back(p10[2] = r); break;
            case 11: p11[0] = r; has11 = true; break;
            case 21: p11[1] = r; break;
            case 31: p11[2] = r; break;
            case 38: r38 = r; break;
            case 40: v40.push_back(r40 = r); break;
            case 41: v41.push_back(r41 = r); has41 = true; break;
            case 42: r42 = r; has42 = true; break;
            case 50: r50 = r; has50 = true; break;
            case 51: r51 = r; break;
            case 62: color = static_cast<int>(whole_of(v)); break;
            case 70: i70 = whole_of(v); break;
            case 71: i71 = whole_of(v); break;
            case 72: i72 = whole_of(v); break;
            case 73: i73 = whole_of(v); break;
            default: break;
        }
    }
    // The first values of 10/20/30 as the entity's point.
    double x() const { return x10.empty() ? 0 : x10[0]; }
    double y() const { return y20.empty() ? 0 : y20[0]; }
    double z() const { return z30.empty() ? 0 : z30[0]; }
};

class Reader {
public:
    explicit Reader(std::vector<CDxf_Element*>& out) : m_out(out) {}

    // Reads every group; the entities become elements in file order. false,
    // with the reason naming the line, for a drawing refused (ImportDxfFile).
    bool read(std::string_view text, std::string& error) {
        Groups groups(text);
        int code = 0;
        std::string_view value, code_text;
        bool open = false, bad_code = false, at_eof = false;
        std::string_view header_var;
        auto line = [&]() { return "line " + std::to_string(groups.line_number()) + ": "; };
        while (groups.next(code, value, bad_code, code_text)) {
            if (bad_code) {
                error = line() + "\"" + std::string(trim_text(code_text, kBlanks)).substr(0, 40) +
                        "\" where a group code stands: not a DXF drawing";
                return false;
            }
            // A NUL ends a text where the file goes on: a value is whole or
            // the drawing is refused.
            if (value.find('\0') != std::string_view::npos) {
                error = line() + "group " + std::to_string(code) + " holds a NUL byte";
                return false;
            }
            double real = 0;
            if (is_real_group(code) && !real_of(value, real)) {
                error = line() + "group " + std::to_string(code) + " holds \"" + std::string(value).substr(0, 40) +
                        "\", not a finite number";
                return false;
            }
            if (code == 0) {
                if (open && !finish(m_e, error)) return false;
                if (value == std::string_view("EOF")) {
                    at_eof = true;
                    break;
                }
                // A section begun inside another: the one before lost its
                // ENDSEC (and what it held would run on into this one).
                if (value == std::string_view("SECTION") && m_section != Section::None) {
                    error = "line " + std::to_string(m_section_line) + ": a section without its ENDSEC";
                    return false;
                }
                m_e.reset(value);
                m_entity_line = groups.line_number();
                open = true;
                continue;
            }
            if (!open) continue;
            // The SECTION's name is its first group 2; a later one is a
            // header variable's value.
            if (code == 2 && m_e.kind == std::string_view("SECTION") && m_section == Section::None) {
                m_section_line = m_entity_line;
                m_section = section_of(value);
                m_sections = true;
            }
            if (m_section == Section::Header && m_e.kind == std::string_view("SECTION")) {
                // The header's variables: group 9 names the one the next
                // groups give.
                if (code == 9) header_var = value;
                if (code == 3 && header_var == std::string_view("$DWGCODEPAGE"))
                    m_cp950 = upper_ascii(std::string(value)).find("950") != std::string::npos;
                continue;
            }
            // A colour or a flag is a whole number, never a part of the text.
            if (long long whole = 0; integer_taken(code) && !whole_number(value, whole)) {
                error = line() + "group " + std::to_string(code) + " holds \"" + std::string(value).substr(0, 40) +
                        "\", not a whole number";
                return false;
            }
            count(m_e, code, value, groups.line_number());
            m_e.take(code, value, real);
        }
        if (!at_eof) {
            // A drawing cut anywhere loses its closing group: what was read
            // of it would pass for the whole drawing.
            error = line() + "the drawing ends without its closing \"EOF\" (cut short)";
            return false;
        }
        if (!m_sections) {
            error = line() + "\"EOF\" before any section: no drawing";
            return false;
        }
        if (m_block_line > 0) {
            error = "line " + std::to_string(m_block_line) + ": BLOCK without its ENDBLK";
            return false;
        }
        if (m_section != Section::None) {
            error = "line " + std::to_string(m_section_line) + ": a section without its ENDSEC";
            return false;
        }
        if (m_poly) {
            error = unended_poly();
            return false;
        }
        return true;
    }

private:
    enum class Section { None, Header, Tables, Blocks, Entities, Other };
    static Section section_of(std::string_view n) {
        return n == std::string_view("HEADER")     ? Section::Header
               : n == std::string_view("TABLES")   ? Section::Tables
               : n == std::string_view("BLOCKS")   ? Section::Blocks
               : n == std::string_view("ENTITIES") ? Section::Entities
                                                   : Section::Other;
    }

    // The list counts and items of an entity's group.
    static void count(Entity& e, int code, std::string_view value, long line) {
        if (code == 10) ++e.items[0];
        if (code == 11) ++e.items[1];
        if (code == 40) ++e.items[2];
        if (code != 72 && code != 73 && code != 74 && code != 76 && code != 90) return;
        for (const ListCount& rule : kListCounts) {
            if (code != rule.code || e.kind != std::string_view(rule.entity)) continue;
            long long n = 0;
            if (!whole_number(value, n)) n = -1;
            e.declared.push_back({&rule, n, line});
        }
    }

    bool finish(const Entity& e, std::string& error) {
        if (m_section == Section::None && e.kind != std::string_view("SECTION")) {
            error = "line " + std::to_string(m_entity_line) + ": " + std::string(e.kind).substr(0, 40) +
                    " outside any section";
            return false;
        }
        for (const Entity::Declared& d : e.declared) {
            const int slot = d.rule->item_code == 10 ? 0 : d.rule->item_code == 11 ? 1 : 2;
            if (d.count == e.items[slot]) continue;
            error = "line " + std::to_string(d.line) + ": " + d.rule->entity + " gives " + std::to_string(d.count) +
                    " " + d.rule->what + " (group " + std::to_string(d.rule->code) + "), " +
                    std::to_string(e.items[slot]) + " follow";
            return false;
        }
        convert(e);
        if (m_fail.empty()) return true;
        error = m_fail;
        return false;
    }

    // A POLYLINE whose vertices no SEQEND ends: its closing is lost.
    std::string unended_poly() const {
        return "line " + std::to_string(m_poly_line) + ": POLYLINE without its SEQEND (its vertices' end left out)";
    }
    void fail(const std::string& why) {
        if (m_fail.empty()) m_fail = "line " + std::to_string(m_entity_line) + ": " + why;
    }

    void convert(const Entity& e) {
        const std::string_view k = e.kind;
        if (k == std::string_view("SECTION")) return;
        if (k == std::string_view("ENDSEC")) {
            if (m_block_line > 0 && m_fail.empty())
                m_fail = "line " + std::to_string(m_block_line) + ": BLOCK without its ENDBLK";
            if (m_poly) m_fail = unended_poly();
            m_poly = nullptr;
            m_section = Section::None;
            return;
        }
        if (m_section == Section::Tables) {
            if (k == std::string_view("LAYER") && !e.name2.empty())
                m_layer_color[std::string(e.name2)] = rgb_of_aci(e.color < 0 ? -e.color : e.color);
            return;
        }
        if (m_section != Section::Blocks && m_section != Section::Entities) return;
        if (k == std::string_view("VERTEX")) {
            if (!m_poly) return fail("VERTEX without its POLYLINE");
            push(m_poly, e.x(), e.y(), e.z());
            ++m_poly->ml_PointCount;
            return;
        }
        if (k == std::string_view("SEQEND")) {
            if (!m_poly) return fail("SEQEND without its POLYLINE");
            end_poly();
            return;
        }
        if (m_poly) {
            m_fail = unended_poly();
            return;
        }
        if (k == std::string_view("POINT")) {
            if (CDxf_Element* el = make("Point3d", e)) push(el, e.x(), e.y(), e.z());
        } else if (k == std::string_view("LINE")) {
            if (CDxf_Element* el = make("Ployline", e)) {
                push(el, e.x(), e.y(), e.z());
                push(el, e.p11[0], e.p11[1], e.p11[2]);
                el->ml_PointCount = 2;
            }
        } else if (k == std::string_view("LWPOLYLINE")) {
            if (CDxf_Element* el = make("Ployline", e)) {
                const size_t n = std::min(e.x10.size(), e.y20.size());
                for (size_t i = 0; i < n; ++i) push(el, e.x10[i], e.y20[i], e.r38);
                el->ml_PointCount = static_cast<long>(el->mo_Coords.size() / 3);
                if ((e.i70 & 1) && el->ml_PointCount > 0) close_ring(el);
            }
        } else if (k == std::string_view("POLYLINE")) {
            m_poly = make("Ployline", e);
            m_poly_closed = (e.i70 & 1) != 0;
            m_poly_line = m_entity_line;
        } else if (k == std::string_view("ARC")) {
            add_arc(e);
        } else if (k == std::string_view("CIRCLE")) {
            if (CDxf_Element* el = make("Circle", e)) {
                push(el, e.x(), e.y(), e.z());
                el->md_Radius = e.r40;
            }
        } else if (k == std::string_view("ELLIPSE")) {
            add_ellipse(e);
        } else if (k == std::string_view("SPLINE")) {
            add_spline(e);
        } else if (k == std::string_view("TEXT")) {
            add_text(e);
        } else if (k == std::string_view("MTEXT")) {
            add_mtext(e);
        } else if (k == std::string_view("BLOCK")) {
            // A block inside another: the one before lost its ENDBLK.
            if (m_block_line > 0) return fail("BLOCK inside the BLOCK of line " + std::to_string(m_block_line) +
                                              ", which has no ENDBLK");
            m_block_line = m_entity_line;
            const std::string_view name = e.name2.empty() ? e.name3 : e.name2;
            // The model and paper space blocks hold no definition of ours.
            m_space_block = !name.empty() && name[0] == '*';
            if (m_space_block) return;
            if (CDxf_Element* el = make("Block", e)) el->mo_Text = decode(std::string(name)).c_str();
        } else if (k == std::string_view("ENDBLK")) {
            if (m_block_line == 0) return fail("ENDBLK without its BLOCK");
            m_block_line = 0;
            if (!m_space_block) make("EndBlock", e);
            m_space_block = false;
        }
    }

    void add_arc(const Entity& e) {
        CDxf_Element* el = make("Circle", e);
        if (!el) return;
        const double a0 = e.r50 * std::numbers::pi / 180.0, a1 = e.r51 * std::numbers::pi / 180.0;
        const double cx = e.x(), cy = e.y(), cz = e.z(), r = e.r40;
        push(el, cx, cy, cz);
        push(el, cx + r * std::cos(a0), cy + r * std::sin(a0), cz);
        push(el, cx + r * std::cos(a1), cy + r * std::sin(a1), cz);
        el->md_Radius = r;
        el->md_Angle = 2.0 * std::numbers::pi;
        el->mn_Flag = 1;
    }

    void add_ellipse(const Entity& e) {
        CDxf_Element* el = make("Ellipse", e);
        if (!el) return;
        const double mx = e.p11[0], my = e.p11[1], mz = e.p11[2];
        const double major = std::hypot(mx, my, mz), minor = major * e.r40;
        const double rot = std::atan2(my, mx);
        const double cx = e.x(), cy = e.y(), cz = e.z();
        auto at = [&](double t, double& x, double& y) {
            const double lx = major * std::cos(t), ly = minor * std::sin(t);
            x = cx + lx * std::cos(rot) - ly * std::sin(rot);
            y = cy + lx * std::sin(rot) + ly * std::cos(rot);
        };
        double x0, y0, x1, y1;
        at(e.has41 ? e.r41 : 0.0, x0, y0);
        at(e.has42 ? e.r42 : 2.0 * std::numbers::pi, x1, y1);
        push(el, cx, cy, cz);
        push(el, x0, y0, cz);
        push(el, x1, y1, cz);
        el->md_Size1 = major;
        el->md_Size2 = minor;
        el->md_Rotation = rot;
    }

    void add_spline(const Entity& e) {
        // A spline given by its fit points alone would need the curve
        // through them worked out: the file is refused, never read without it.
        if (e.x10.empty() && e.items[1] > 0)
            return fail("SPLINE given by fit points only (" + std::to_string(e.items[1]) +
                        "), no control points: not read");
        CDxf_Element* el = make("Spline", e);
        if (!el) return;
        // A degree past any sound one is kept in range (the import refuses
        // it), never carried over the limit of a long.
        el->ml_Order = static_cast<long>(std::clamp<long long>(e.i71, -1000000, 1000000)) + 1;
        const size_t n = std::min({e.x10.size(), e.y20.size(), e.z30.size()});
        for (size_t i = 0; i < n; ++i) push(el, e.x10[i], e.y20[i], e.z30[i]);
        el->ml_PointCount = static_cast<long>(el->mo_Coords.size() / 3);
        // Distinct knot values and how often each repeats.
        std::vector<double> values, mult;
        for (double k : e.v40) {
            if (!values.empty() && k == values.back()) {
                mult.back() += 1;
            } else {
                values.push_back(k);
                mult.push_back(1);
            }
        }
        bool rational = false;
        for (double w : e.v41) rational = rational || w != 1.0;
        el->mo_Coords.insert(el->mo_Coords.end(), values.begin(), values.end());
        el->mo_Coords.insert(el->mo_Coords.end(), mult.begin(), mult.end());
        if (rational) el->mo_Coords.insert(el->mo_Coords.end(), e.v41.begin(), e.v41.end());
        el->ml_KnotCount = static_cast<long>(values.size());
        el->ml_WeightCount = rational ? static_cast<long>(e.v41.size()) : 0;
    }

    void add_text(const Entity& e) {
        CDxf_Element* el = make("String", e);
        if (!el) return;
        const bool aligned = (e.i72 != 0 || e.i73 != 0) && e.has11;
        if (aligned)
            push(el, e.p11[0], e.p11[1], e.p11[2]);
        else
            push(el, e.x(), e.y(), e.z());
        el->mo_Text = decode(e.text1).c_str();
        el->md_Size1 = e.r40;
        el->md_Size2 = e.r40 * (e.has41 ? e.r41 : 1.0);
        el->md_Rotation = e.r50 * std::numbers::pi / 180.0;
        long long h = e.i72, v = e.i73;
        if (h < 0 || h > 2) h = 0;
        if (v < 1 || v > 3) v = 1;
        el->mn_Flag = static_cast<int16_t>(h * 3 + v);
    }

    void add_mtext(const Entity& e) {
        CDxf_Element* el = make("String", e);
        if (!el) return;
        push(el, e.x(), e.y(), e.z());
        // The text comes in chunks of group 3 before its last part, group 1.
        el->mo_Text = decode(e.text3 + e.text1).c_str();
        el->md_Size1 = e.r40;
        el->md_Size2 = e.r40;
        el->md_Rotation = e.has50 ? e.r50 * std::numbers::pi / 180.0
                          : e.has11 ? std::atan2(e.p11[1], e.p11[0])
                                    : 0.0;
        // Attachment 1..9 runs along the rows top-left to bottom-right.
        const int a = e.i71 >= 1 && e.i71 <= 9 ? static_cast<int>(e.i71) - 1 : 6;
        el->mn_Flag = static_cast<int16_t>((a % 3) * 3 + (3 - a / 3));
    }

    void close_ring(CDxf_Element* el) {
        const double first[3] = {el->mo_Coords[0], el->mo_Coords[1], el->mo_Coords[2]};
        push(el, first[0], first[1], first[2]);
        ++el->ml_PointCount;
    }

    void end_poly() {
        if (m_poly && m_poly_closed && m_poly->mo_Coords.size() >= 3) close_ring(m_poly);
        m_poly = nullptr;
    }

    CDxf_Element* make(const char* kind, const Entity& e) {
        if (m_out.size() >= kMaxElements) {
            fail("more than " + std::to_string(kMaxElements) + " entities, past what the reader takes");
            return nullptr;
        }
        if (!take_bytes(kElementBytes + e.layer.size() + std::strlen(kind) + e.text1.size() + e.text3.size()))
            return nullptr;
        auto* el = new CDxf_Element;
        el->mo_Kind = kind;
        const std::string layer(e.layer);
        el->mo_Layer = decode(layer).c_str();
        if (e.color == 256) {
            auto it = m_layer_color.find(layer);
            el->mu_Color = it == m_layer_color.end() ? 0xFFFFFF : it->second;
        } else {
            el->mu_Color = rgb_of_aci(e.color);
        }
        m_out.push_back(el);
        return el;
    }
    void push(CDxf_Element* e, double x, double y, double z) {
        if (m_coords >= kMaxCoords) {
            fail("more than " + std::to_string(kMaxCoords / 3) + " points, past what the reader takes");
            return;
        }
        // A list grows by half again: counted so.
        if (!take_bytes(3 * sizeof(double) * 3 / 2)) return;
        m_coords += 3;
        e->mo_Coords.insert(e->mo_Coords.end(), {x, y, z});
    }
    // Counts bytes the elements take; false (the file refused) past the
    // budget.
    bool take_bytes(size_t bytes) {
        m_bytes += bytes;
        if (m_bytes <= m_budget) return true;
        if (!m_over) {
            m_over = true;
            fail("the drawing takes more than " + std::to_string(m_budget >> 20) +
                 " MB of memory, past what the reader takes");
        }
        return false;
    }
    std::string decode(const std::string& s) const {
        if (vorn::is_ascii(s)) return s;
        if (!m_cp950 && vorn::is_valid_utf8(s)) return s;
        try {
            return vorn::cp950_to_utf8(s);
        } catch (const std::exception&) {
            // Bytes no code page explains: kept only where they are UTF-8.
            std::string out;
            for (unsigned char c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
            return out;
        }
    }

    std::vector<CDxf_Element*>& m_out;
    Entity m_e;
    Section m_section = Section::None;
    std::map<std::string, uint32_t> m_layer_color;
    CDxf_Element* m_poly = nullptr;
    bool m_poly_closed = false;
    long m_poly_line = 0;
    long m_entity_line = 0;  // the line of the entity's group 0 value
    bool m_sections = false;
    std::string m_fail;  // why the drawing is refused, with its line
    size_t m_coords = 0;
    size_t m_bytes = 0;
    const size_t m_budget = memory_budget();
    bool m_over = false;
    bool m_cp950 = false;
    bool m_space_block = false;
    long m_block_line = 0;    // where the BLOCK not yet ended starts (0: none)
    long m_section_line = 0;  // where the section being read starts
};
}  // namespace

int CDxfIN::ImportDxfStream(std::istream& in, std::vector<CDxf_Element*>& out) {
    mo_Error.clear();
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        mo_Error = "cannot read the drawing";
        return 0;
    }
    return import_text(text, out);
}

int CDxfIN::import_text(const std::string& text, std::vector<CDxf_Element*>& out) {
    std::vector<CDxf_Element*> read;
    Reader reader(read);
    if (!reader.read(text, mo_Error)) {
        for (CDxf_Element* e : read) delete e;
        return 0;
    }
    if (out.empty())
        out.swap(read);
    else
        out.insert(out.end(), read.begin(), read.end());
    return 1;
}

int CDxfIN::ImportDxfFile(const char* path, std::vector<CDxf_Element*>& out) {
    mo_Error.clear();
    std::string text;
    if (!path || !vorn::read_input(path, vorn::kInputMaxDrawing, text, mo_Error)) return 0;
    if (!import_text(text, out)) {
        mo_Error = std::string(path) + ": " + mo_Error;
        return 0;
    }
    return 1;
}
