#include "CDxfIN.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <cmath>
#include <charconv>
#include <iterator>
#include <map>
#include <numbers>
#include <sstream>
#include <string_view>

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

// A file holds so many entities at most before the reader stops taking
// more: a damaged count cannot make it take all memory.
constexpr size_t kMaxElements = 20'000'000;
constexpr size_t kMaxCoords = 64'000'000;

class Reader : public DL_CreationAdapter {
public:
    explicit Reader(std::vector<CDxf_Element*>& out) : m_out(out) {}

    void setVariableString(const std::string& key, const std::string& value, int) override {
        if (key == "$DWGCODEPAGE") {
            m_cp950 = upper_ascii(value).find("950") != std::string::npos;
        }
    }
    void addLayer(const DL_LayerData& data) override {
        const int aci = attributes.getColor();
        m_layer_color[data.name] = rgb_of_aci(aci < 0 ? -aci : aci);
    }
    void addPoint(const DL_PointData& d) override {
        CDxf_Element* e = make("Point3d");
        if (e) push(e, d.x, d.y, d.z);
    }
    void addLine(const DL_LineData& d) override {
        CDxf_Element* e = make("Ployline");
        if (!e) return;
        push(e, d.x1, d.y1, d.z1);
        push(e, d.x2, d.y2, d.z2);
        e->ml_PointCount = 2;
    }
    void addArc(const DL_ArcData& d) override {
        CDxf_Element* e = make("Circle");
        if (!e) return;
        const double a0 = d.angle1 * std::numbers::pi / 180.0, a1 = d.angle2 * std::numbers::pi / 180.0;
        push(e, d.cx, d.cy, d.cz);
        push(e, d.cx + d.radius * std::cos(a0), d.cy + d.radius * std::sin(a0), d.cz);
        push(e, d.cx + d.radius * std::cos(a1), d.cy + d.radius * std::sin(a1), d.cz);
        e->md_Radius = d.radius;
        e->md_Angle = 2.0 * std::numbers::pi;
        e->mn_Flag = 1;
    }
    void addCircle(const DL_CircleData& d) override {
        CDxf_Element* e = make("Circle");
        if (!e) return;
        push(e, d.cx, d.cy, d.cz);
        e->md_Radius = d.radius;
    }
    void addEllipse(const DL_EllipseData& d) override {
        CDxf_Element* e = make("Ellipse");
        if (!e) return;
        const double major = std::hypot(d.mx, d.my, d.mz), minor = major * d.ratio;
        const double rot = std::atan2(d.my, d.mx);
        auto at = [&](double t, double& x, double& y) {
            const double lx = major * std::cos(t), ly = minor * std::sin(t);
            x = d.cx + lx * std::cos(rot) - ly * std::sin(rot);
            y = d.cy + lx * std::sin(rot) + ly * std::cos(rot);
        };
        double x0, y0, x1, y1;
        at(d.angle1, x0, y0);
        at(d.angle2, x1, y1);
        push(e, d.cx, d.cy, d.cz);
        push(e, x0, y0, d.cz);
        push(e, x1, y1, d.cz);
        e->md_Size1 = major;
        e->md_Size2 = minor;
        e->md_Rotation = rot;
    }
    void addPolyline(const DL_PolylineData& d) override {
        m_poly = make("Ployline");
        m_poly_closed = (d.flags & 1) != 0;
    }
    void addVertex(const DL_VertexData& d) override {
        if (!m_poly) return;
        push(m_poly, d.x, d.y, d.z);
        ++m_poly->ml_PointCount;
    }
    void addSpline(const DL_SplineData& d) override {
        end_spline();
        m_spline = make("Spline");
        if (m_spline) m_spline->ml_Order = static_cast<long>(d.degree) + 1;
        m_knots.clear();
        m_weights.clear();
    }
    void addControlPoint(const DL_ControlPointData& d) override {
        if (!m_spline) return;
        push(m_spline, d.x, d.y, d.z);
        ++m_spline->ml_PointCount;
        if (m_weights.size() < kMaxCoords) m_weights.push_back(d.w);
    }
    void addKnot(const DL_KnotData& d) override {
        if (m_spline && m_knots.size() < kMaxCoords) m_knots.push_back(d.k);
    }
    void addText(const DL_TextData& d) override {
        CDxf_Element* e = make("String");
        if (!e) return;
        const bool aligned = d.hJustification != 0 || d.vJustification != 0;
        push(e, aligned ? d.apx : d.ipx, aligned ? d.apy : d.ipy, aligned ? d.apz : d.ipz);
        e->mo_Text = decode(d.text).c_str();
        e->md_Size1 = d.height;
        e->md_Size2 = d.height * d.xScaleFactor;
        e->md_Rotation = d.angle;
        int h = d.hJustification, v = d.vJustification;
        if (h < 0 || h > 2) h = 0;
        if (v < 1 || v > 3) v = 1;
        e->mn_Flag = static_cast<int16_t>(h * 3 + v);
    }
    void addMText(const DL_MTextData& d) override {
        CDxf_Element* e = make("String");
        if (!e) return;
        push(e, d.ipx, d.ipy, d.ipz);
        e->mo_Text = decode(d.text).c_str();
        e->md_Size1 = d.height;
        e->md_Size2 = d.height;
        e->md_Rotation = d.angle;
        // Attachment 1..9 runs along the rows top-left to bottom-right.
        const int a = d.attachmentPoint >= 1 && d.attachmentPoint <= 9 ? d.attachmentPoint - 1 : 6;
        e->mn_Flag = static_cast<int16_t>((a % 3) * 3 + (3 - a / 3));
    }
    void addBlock(const DL_BlockData& d) override {
        // The model and paper space blocks hold no definition of ours.
        m_space_block = !d.name.empty() && d.name[0] == '*';
        if (m_space_block) return;
        CDxf_Element* e = make("Block");
        if (e) e->mo_Text = decode(d.name).c_str();
    }
    void endBlock() override {
        if (!m_space_block) make("EndBlock");
        m_space_block = false;
    }
    void endEntity() override {
        if (m_poly && m_poly_closed && m_poly->mo_Coords.size() >= 3) {
            const std::vector<double> first(m_poly->mo_Coords.begin(), m_poly->mo_Coords.begin() + 3);
            push(m_poly, first[0], first[1], first[2]);
            ++m_poly->ml_PointCount;
        }
        m_poly = nullptr;
        end_spline();
    }
    void endSequence() override { endEntity(); }
    void finish() { endEntity(); }

private:
    CDxf_Element* make(const char* kind) {
        if (m_out.size() >= kMaxElements) return nullptr;
        if (std::string(kind) != "Ployline") {
            // Another entity ends a polyline whose end the file left out.
            m_poly = nullptr;
        }
        auto* e = new CDxf_Element;
        e->mo_Kind = kind;
        e->mo_Layer = decode(attributes.getLayer()).c_str();
        const int aci = attributes.getColor();
        if (aci == 256) {
            auto it = m_layer_color.find(attributes.getLayer());
            e->mu_Color = it == m_layer_color.end() ? 0xFFFFFF : it->second;
        } else {
            e->mu_Color = rgb_of_aci(aci);
        }
        m_out.push_back(e);
        return e;
    }
    void push(CDxf_Element* e, double x, double y, double z) {
        if (m_coords >= kMaxCoords) return;
        m_coords += 3;
        e->mo_Coords.insert(e->mo_Coords.end(), {x, y, z});
    }
    void end_spline() {
        if (!m_spline) return;
        // Distinct knot values and how often each repeats.
        std::vector<double> values, mult;
        for (double k : m_knots) {
            if (!values.empty() && k == values.back()) {
                mult.back() += 1;
            } else {
                values.push_back(k);
                mult.push_back(1);
            }
        }
        bool rational = false;
        for (double w : m_weights) rational = rational || w != 1.0;
        for (double v : values) m_spline->mo_Coords.push_back(v);
        for (double v : mult) m_spline->mo_Coords.push_back(v);
        if (rational)
            for (double w : m_weights) m_spline->mo_Coords.push_back(w);
        m_spline->ml_KnotCount = static_cast<long>(values.size());
        m_spline->ml_WeightCount = rational ? static_cast<long>(m_weights.size()) : 0;
        m_spline = nullptr;
        m_knots.clear();
        m_weights.clear();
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
    std::map<std::string, uint32_t> m_layer_color;
    CDxf_Element* m_poly = nullptr;
    bool m_poly_closed = false;
    CDxf_Element* m_spline = nullptr;
    std::vector<double> m_knots, m_weights;
    size_t m_coords = 0;
    bool m_cp950 = false;
    bool m_space_block = false;
};

}  // namespace

namespace {

// The counts an entity gives before its lists, which the DXF library takes
// as the size of an array it allocates and fills: each must be the number
// of items that follow in the entity, else the file is refused (a count of
// 2 147 483 647 would take gigabytes; a count too small would drop items).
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

constexpr std::string_view kBlanks = " \t\r";

// The longest line the DXF library reads whole.
constexpr size_t kMaxLine = DL_DXF_MAXLINE;

// Groups whose value is a real number.
bool is_real_group(long long code) {
    return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
           (code >= 1010 && code <= 1059);
}

bool finite_number(std::string_view s) {
    s = trim_text(s, kBlanks);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty() && std::isfinite(v);
}

bool whole_number(std::string_view s, long long& v) {
    s = trim_text(s, kBlanks);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// Refuses before the library reads anything: a list count that is not the
// number of items following it, a value longer than the library's line, a
// real group that holds no finite number (NaN coordinates would pass into
// the model), and a drawing without its closing EOF (cut short). The
// reason names the line.
bool check_list_counts(std::string_view text, std::string& error) {
    struct Declared {
        const ListCount* rule;
        long long count;
        long line;
    };
    std::string_view entity;
    std::vector<Declared> declared;
    long items[3] = {0, 0, 0};  // groups 10, 11 and 40 in the entity
    auto item_slot = [](int code) { return code == 10 ? 0 : code == 11 ? 1 : code == 40 ? 2 : -1; };
    auto finish = [&]() {
        for (const Declared& d : declared) {
            const long found = items[item_slot(d.rule->item_code)];
            if (d.count == found) continue;
            error = "line " + std::to_string(d.line) + ": " + d.rule->entity + " gives " + std::to_string(d.count) +
                    " " + d.rule->what + " (group " + std::to_string(d.rule->code) + "), " + std::to_string(found) +
                    " follow";
            return false;
        }
        declared.clear();
        items[0] = items[1] = items[2] = 0;
        return true;
    };
    size_t pos = 0;
    long line = 0;
    auto next = [&](std::string_view& out) {
        if (pos >= text.size()) return false;
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        out = text.substr(pos, end - pos);
        pos = end + 1;
        ++line;
        return true;
    };
    std::string_view code_text, value;
    bool at_eof = false;
    while (!at_eof && next(code_text)) {
        long long code = 0;
        if (!whole_number(code_text, code)) {
            error = "line " + std::to_string(line) + ": \"" + std::string(trim_text(code_text, kBlanks)).substr(0, 40) +
                    "\" where a group code stands: not a DXF drawing";
            return false;
        }
        if (!next(value)) break;
        if (value.size() > kMaxLine) {
            error = "line " + std::to_string(line) + ": a value of " + std::to_string(value.size()) +
                    " characters, longer than the " + std::to_string(kMaxLine) + " a DXF line holds";
            return false;
        }
        if (is_real_group(code) && !finite_number(value)) {
            error = "line " + std::to_string(line) + ": group " + std::to_string(code) + " holds \"" +
                    std::string(trim_text(value, kBlanks)).substr(0, 40) + "\", not a finite number";
            return false;
        }
        if (code == 0) {
            if (!finish()) return false;
            entity = trim_text(value, kBlanks);
            at_eof = entity == std::string_view("EOF");
            continue;
        }
        if (const int slot = item_slot(static_cast<int>(code)); slot >= 0) ++items[slot];
        for (const ListCount& rule : kListCounts) {
            if (code != rule.code || entity != std::string_view(rule.entity)) continue;
            long long count = 0;
            if (!whole_number(value, count)) count = -1;
            declared.push_back({&rule, count, line});
        }
    }
    if (!finish()) return false;
    if (!at_eof) {
        // A drawing cut anywhere loses its closing group: what was read of
        // it would pass for the whole drawing.
        error = "line " + std::to_string(line) + ": the drawing ends without its closing \"EOF\" (cut short)";
        return false;
    }
    return true;
}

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
    if (!check_list_counts(text, mo_Error)) return 0;
    std::istringstream in(text);
    Reader reader(out);
    DL_Dxf dxf;
    bool ok = false;
    try {
        ok = dxf.in(in, &reader);
    } catch (const std::exception&) {
        ok = false;
    }
    reader.finish();
    if (!ok && mo_Error.empty()) mo_Error = "not a DXF drawing";
    return ok ? 1 : 0;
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
