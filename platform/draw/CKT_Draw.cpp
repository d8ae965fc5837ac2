#include "CKT_Draw.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>

#include "CMatrix.h"
#include "CVORN_DimStyleTableRecord.h"
#include "draw_dimension_text.h"
#include "display_sink.h"
#include "draw_text_table.h"
#include "text_codec.h"

IMPLEMENT_SERIAL(CKT_Draw, CRecord, 0)

thread_local int CKT_Draw::mb_DisplayApart = 0;

// ---- state ------------------------------------------------------------------------------

const CTALM_Entity_Attribute* CKT_Draw::inq_entity_attribute(long i) const {
    if (!mp_Attributes || i < 0 || i >= static_cast<long>(mp_Attributes->size())) return nullptr;
    return &(*mp_Attributes)[static_cast<size_t>(i)];
}

CKT_Draw::Primitive& CKT_Draw::add(Kind kind) {
    Primitive& p = mo_Primitives.emplace_back();
    p.kind = kind;
    p.attribute = ml_Attribute;
    p.mark = mp_Mark;
    return p;
}

long CKT_Draw::add_text(const char* text) {
    mo_Strings.emplace_back(text ? text : "");
    return static_cast<long>(mo_Strings.size()) - 1;
}

const char* CKT_Draw::inq_text(const Primitive& p) const {
    if (p.text < 0 || p.text >= static_cast<long>(mo_Strings.size())) return "";
    return mo_Strings[static_cast<size_t>(p.text)].GetString();
}

void CKT_Draw::inq_numbers(const Primitive& p, long& first, long& count) const {
    const long size = static_cast<long>(mo_Numbers.size());
    first = p.first_number < 0 ? 0 : (p.first_number > size ? size : p.first_number);
    count = p.b < 0 ? 0 : p.b;
    if (count > size - first) count = size - first;
}

void CKT_Draw::set_dimension_style(CVORN_DimStyleTableRecord* style) {
    for (Primitive& p : mo_Primitives)
        if (p.kind == KIND_CTL && (p.code == 16 || p.code == 17)) p.data = style;
}

// ---- primitives -------------------------------------------------------------------------

void CKT_Draw::push_seg(double x1, double y1, double x2, double y2) {
    add(KIND_SEG).points = {{x1, y1}, {x2, y2}};
}

void CKT_Draw::push_seg(int n, const double* xy) {
    if (n < 2 || !xy) return;
    Primitive& p = add(KIND_SEG);
    p.points.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) p.points.emplace_back(xy[2 * i], xy[2 * i + 1]);
}

void CKT_Draw::push_seg(int n, std::initializer_list<double> xy) {
    if (n < 0 || xy.size() < 2 * static_cast<size_t>(n)) return;
    push_seg(n, xy.begin());
}

void CKT_Draw::push_ply(int n, const double* xy) {
    if (n < 2 || !xy) return;
    Primitive& p = add(KIND_PLY);
    p.points.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) p.points.emplace_back(xy[2 * i], xy[2 * i + 1]);
}

void CKT_Draw::push_ply(int n, std::initializer_list<double> xy) {
    if (n < 0 || xy.size() < 2 * static_cast<size_t>(n)) return;
    push_ply(n, xy.begin());
}

void CKT_Draw::push_ply(const std::vector<MKT_Vector2d>& points) {
    if (points.size() < 2) return;
    add(KIND_PLY).points = points;
}

void CKT_Draw::push_rect(int kind, double x1, double y1, double x2, double y2) {
    Primitive& p = add(KIND_RECT);
    p.code = kind;
    p.points = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
}

void CKT_Draw::push_rect(int kind, const MKT_Vector2d& p1, const MKT_Vector2d& p2, const MKT_Vector2d& p3, double w,
                         double h) {
    const auto unit = [](double dx, double dy, double fx, double fy) {
        const double l = std::hypot(dx, dy);
        return l > MKT_Vector2d::kZeroLength ? MKT_Vector2d(dx / l, dy / l) : MKT_Vector2d(fx, fy);
    };
    const MKT_Vector2d u = unit(p2.x - p1.x, p2.y - p1.y, 1.0, 0.0);
    const MKT_Vector2d v = unit(p3.x - p1.x, p3.y - p1.y, -u.y, u.x);
    Primitive& p = add(KIND_RECT);
    p.code = kind;
    p.points = {p1,
                {p1.x + u.x * w, p1.y + u.y * w},
                {p1.x + u.x * w + v.x * h, p1.y + u.y * w + v.y * h},
                {p1.x + v.x * h, p1.y + v.y * h}};
}

void CKT_Draw::push_rectx(int flag, double x1, double y1, double x2, double y2) {
    Primitive& p = add(KIND_RECTX);
    p.flag = flag ? 1 : 0;
    p.points = {{x1, y1}, {x2, y2}};
}

void CKT_Draw::push_circle(int kind, double cx, double cy, double r) {
    Primitive& p = add(KIND_CIRCLE);
    p.code = kind;
    p.points = {{cx, cy}};
    p.values[0] = r;
}

void CKT_Draw::push_text(double x, double y, const char* text) {
    const long t = add_text(text);
    Primitive& p = add(KIND_TEXT);
    p.points = {{x, y}};
    p.text = t;
}

void CKT_Draw::push_ctl_text(unsigned code, double x, double y, const char* text) {
    const long t = add_text(text);
    Primitive& p = add(KIND_CTL_TEXT);
    p.code = static_cast<long>(code);
    p.points = {{x, y}};
    p.text = t;
}

void CKT_Draw::push_ctl(unsigned code, long a, long b, void* data) {
    const long numbers = static_cast<long>(mo_Numbers.size());
    const long counts = static_cast<long>(mo_Counts.size());
    Primitive& p = add(KIND_CTL);
    p.code = static_cast<long>(code);
    p.a = a < 0 ? 0 : a;
    p.b = b < 0 ? 0 : b;
    p.data = data;
    if (code == 15) {
        // The items' numbers were appended just before.
        p.first_number = p.b > numbers ? 0 : numbers - p.b;
        p.first_np = counts;
    } else if (code == 2) {
        // A stroke of a points whose coordinates were appended just before.
        const long n = 2 * p.a;
        p.first_number = n > numbers ? 0 : numbers - n;
        p.first_np = counts;
    } else {
        p.first_number = numbers;
        p.first_np = counts;
    }
}

void CKT_Draw::push_guide_ply(long code, const std::vector<MKT_Vector2d>& points, int flag) {
    if (points.size() < 2) return;
    Primitive& p = add(KIND_GUIDE_PLY);
    p.code = code;
    p.flag = flag ? 1 : 0;
    p.points = points;
}

void CKT_Draw::push_arrow1(long code, const MKT_Vector2d& tip, const MKT_Vector2d& tail, double a, double b,
                           double c) {
    Primitive& p = add(KIND_ARROW);
    p.code = code;
    p.points = {tip, tail};
    p.values[0] = a;
    p.values[1] = b;
    p.values[2] = c;
}

void CKT_Draw::push_hoop_ply(long size, double x1, double y1, double x2, double y2, double bend, double hook) {
    Primitive& p = add(KIND_HOOP);
    p.code = size;
    p.points = {{x1, y1}, {x2, y2}};
    p.values[0] = bend;
    p.values[1] = hook;
}

void CKT_Draw::push_hoopU(long size, double x1, double y1, double x2, double y2, double bend, double hook) {
    Primitive& p = add(KIND_HOOP_U);
    p.code = size;
    p.points = {{x1, y1}, {x2, y2}};
    p.values[0] = bend;
    p.values[1] = hook;
}

void CKT_Draw::push_tie(long size, double x1, double y1, double x2, double y2, double a, double b, double c) {
    Primitive& p = add(KIND_TIE);
    p.code = size;
    p.points = {{x1, y1}, {x2, y2}};
    p.values[0] = a;
    p.values[1] = b;
    p.values[2] = c;
}

void CKT_Draw::draw_section(long shape, const char* text, double x, double y, double r) {
    const long t = text && *text ? add_text(text) : -1;
    Primitive& p = add(KIND_SECTION);
    p.code = shape;
    p.points = {{x, y}};
    p.values[0] = r;
    p.text = t;
}

void CKT_Draw::push_grid(int kind, unsigned nx, unsigned ny, const std::vector<double>& xs,
                         const std::vector<double>& ys) {
    const size_t cx = std::min<size_t>(nx, xs.size());
    const size_t cy = std::min<size_t>(ny, ys.size());
    if (cx + cy == 0) return;
    Primitive& p = add(KIND_GRID);
    p.code = kind;
    p.a = static_cast<long>(cx);
    p.b = static_cast<long>(cy);
    p.points.reserve(cx + cy);
    for (size_t i = 0; i < cx; ++i) p.points.emplace_back(xs[i], 0.0);
    for (size_t i = 0; i < cy; ++i) p.points.emplace_back(0.0, ys[i]);
}

// ---- attributes and highlight -----------------------------------------------------------

void CKT_Draw::change_attribute(long from, long to) {
    for (Primitive& p : mo_Primitives)
        if (p.attribute == from) p.attribute = to;
    // A highlighted primitive's own attribute changes too.
    for (auto& h : mo_Highlight)
        if (h.second == from) h.second = to;
}

long CKT_Draw::Mark_Record_highlight_set_new2(CRecord* record, long mode, long attribute, long) {
    Mark_Record_highlight_recover();
    if (!record || mode != 1) return 0;
    for (size_t i = 0; i < mo_Primitives.size(); ++i) {
        Primitive& p = mo_Primitives[i];
        if (p.mark != record) continue;
        mo_Highlight.emplace_back(i, p.attribute);
        p.attribute = attribute;
    }
    return static_cast<long>(mo_Highlight.size());
}

void CKT_Draw::Mark_Record_highlight_recover() {
    for (const auto& [i, own] : mo_Highlight)
        if (i < mo_Primitives.size()) mo_Primitives[i].attribute = own;
    mo_Highlight.clear();
}

// ---- record -----------------------------------------------------------------------------

long CKT_Draw::release_links(const gone_records& gone) {
    long dropped = CRecord::release_links(gone);
    dropped += drop_marks_unless([&gone](const CRecord* mark) { return !is_gone(gone, mark); });
    if (is_gone(gone, mp_Mark)) {
        mp_Mark = nullptr;
        ++dropped;
    }
    return dropped;
}

void CKT_Draw::empty() {
    CRecord::empty();
    mo_Primitives.clear();
    mo_Numbers.clear();
    mo_Counts.clear();
    mo_Strings.clear();
    mo_Highlight.clear();
    ml_Attribute = 0;
    mp_Mark = nullptr;
}

void CKT_Draw::copy_from(const CKT_Draw& other) {
    mo_Primitives = other.mo_Primitives;
    mo_Numbers = other.mo_Numbers;
    mo_Counts = other.mo_Counts;
    mo_Strings = other.mo_Strings;
    // The copy shows the primitives' own attributes.
    for (const auto& [i, own] : other.mo_Highlight)
        if (i < mo_Primitives.size()) mo_Primitives[i].attribute = own;
    mo_Highlight.clear();
    mp_Attributes = other.mp_Attributes;
    mp_Mark = other.mp_Mark;
    ml_Attribute = other.ml_Attribute;
    mo_Start = other.mo_Start;
}

void CKT_Draw::copy(CRecord* other) {
    if (!other || other == this) return;
    CRecord::copy(other);
    if (auto* d = dynamic_cast<CKT_Draw*>(other)) copy_from(*d);
}

CKT_Draw& CKT_Draw::operator=(const CKT_Draw& other) {
    if (this == &other) return *this;
    CRecord::operator=(other);
    copy_from(other);
    return *this;
}

// ---- virtual operations -----------------------------------------------------------------

void CKT_Draw::inq_arrow_size(double& length, double& width) {
    length = 0.3;
    width = 0.1;
}

// ---- display ----------------------------------------------------------------------------

void CKT_Draw::disp_ele() {
    display_sink* sink = get_display_sink();
    if (!sink || mb_DisplayApart) return;
    // Where the view shows the drawing (a pick looks there): from its
    // starting point and those of the drawings that hold it (a column
    // table's), moved with the sheets that hold it.
    CMatrix placed;
    get_transform(placed);
    MKT_Vector2d o = mo_Start;
    for (CRecord* r = get_father(); r; r = r->get_father())
        if (auto* holder = dynamic_cast<CKT_Draw*>(r)) o.set(o.x + holder->mo_Start.x, o.y + holder->mo_Start.y);
    const auto at = [&o, &placed](const MKT_Vector2d& p) {
        return placed.map_pt(MKT_Vector3d(o.x + p.x, o.y + p.y, 0.0));
    };
    std::vector<std::vector<MKT_Vector2d>> lines;
    std::vector<MKT_Vector3d> line;
    std::vector<Dimension_Text> texts;
    for (const Primitive& p : mo_Primitives) {
        sink->mark_primitives(p.mark);
        lines.clear();
        outline(p, lines);
        for (const auto& l : lines) {
            line.clear();
            for (const MKT_Vector2d& q : l) line.push_back(at(q));
            sink->draw_polyline(*this, line);
        }
        if (p.kind == KIND_CTL) {
            texts.clear();
            dimension_texts(*this, p, texts);
            for (const Dimension_Text& t : texts) {
                MKT_ReferencePlane plane;
                const double turn = t.angle * 3.14159265358979323846 / 180.0;
                plane.set(at(t.at), MKT_Vector3d(std::cos(turn), std::sin(turn), 0.0),
                          MKT_Vector3d(-std::sin(turn), std::cos(turn), 0.0));
                sink->draw_text(*this, CString(t.text.c_str()), plane, 0.8 * t.height, t.height, 4);
            }
            continue;
        }
        if (p.kind != KIND_TEXT && p.kind != KIND_CTL_TEXT) continue;
        const CTALM_Entity_Attribute* a = inq_entity_attribute(p.attribute);
        const double w = a && a->mf_TextSize1 > 0 ? a->mf_TextSize1 : 0.25;
        const double h = a && a->mf_TextSize2 > 0 ? a->mf_TextSize2 : 0.25;
        MKT_ReferencePlane plane;
        plane.set_origin(at(p.points[0]));
        sink->draw_text(*this, CString(inq_text(p)), plane, w, h, a ? a->ml_Placement : 1);
    }
    sink->mark_primitives(nullptr);
}

// ---- a table of texts ------------------------------------------------------------------

void push_text_table(CKT_Draw& drawing, double x, double y, const char* text) {
    const CTALM_Entity_Attribute* a = drawing.inq_entity_attribute(drawing.get_attribute());
    const double w = a ? a->mf_TextSize1 : 0.0, h = a ? a->mf_TextSize2 : 0.0;
    const long code = a && a->ml_Placement >= 1 && a->ml_Placement <= 9 ? a->ml_Placement : 1;
    const long column = (code - 1) / 3, row = (code - 1) % 3;
    const CString all(text ? text : "");
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    display_text_box(all, w, h, code, x0, y0, x1, y1);
    // The cells: their line, first display column, width and text; a
    // column of the table is the cells that start at one display column,
    // as wide as its widest.
    struct Cell {
        size_t line;
        long start, width;
        std::string text;
    };
    const std::vector<display_text_line> lines = display_text_lines(all, w, h, code);
    std::vector<Cell> cells;
    std::map<long, long> widest;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string s = lines[i].text.str();
        for (size_t at = 0; at < s.size();) {
            if (s[at] == ' ') {
                ++at;
                continue;
            }
            const size_t end = std::min(s.find(' ', at), s.size());
            Cell c{i, vorn::display_width(std::string_view(s).substr(0, at)), 0, s.substr(at, end - at)};
            c.width = vorn::display_width(c.text);
            widest[c.start] = std::max(widest[c.start], c.width);
            cells.push_back(std::move(c));
            at = end;
        }
    }
    // Each cell at its column's left edge, centre or right edge by the
    // placement, every line starting at the table's left edge.
    for (const Cell& c : cells) {
        const display_text_line& line = lines[c.line];
        const double left = x0 + static_cast<double>(c.start) * w;
        const double right = left + static_cast<double>(widest[c.start]) * w;
        const double px = column == 0 ? left : column == 1 ? (left + right) / 2.0 : right;
        const double py = row == 0 ? line.y0 : row == 1 ? (line.y0 + line.y1) / 2.0 : line.y1;
        drawing.push_text(x + px, y + py, c.text.c_str());
    }
}
