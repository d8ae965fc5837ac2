/*
 * Turns a tree of records into indented text by appending to one string the caller owns. Drawings
 * and other records take turns: dump_record hands a drawing to dump_drawing, which writes its
 * header and primitives and then passes its fields back to dump_record one level deeper. Each
 * primitive line is built from the kind, layer and mark, then the numbers its kind calls for, then
 * the text if it has one. Numbers mostly go through hand-written digit loops, with printf left for
 * very large values and control characters.
 */
#include "draw_dump.h"

#include <cmath>
#include <cstdio>

#include "CKT_Draw.h"

namespace vorn::draw {

namespace {

// Indexed by Primitive::kind, so the order must follow the enum. A kind added there without a name
// here would leave a null pointer for dump_primitive to append.
const char* const kKindNames[CKT_Draw::KIND_COUNT] = {
    "seg", "ply", "rectx", "rect", "circle", "text", "ctl_text", "ctl", "guide", "arrow", "hoop", "hoopU", "tie",
    "section", "grid"};

// A whole number, without the printf machinery.
void append_long(long v, std::string& out) {
    // Filled from the end backwards; a 64-bit long needs at most 20 characters with its sign.
    char buf[24];
    char* e = buf + sizeof buf;
    char* p = e;
    // Negated as unsigned, because the smallest long has no positive counterpart.
    unsigned long u = v < 0 ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
    // Runs at least once, so zero comes out as "0".
    do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (v < 0) *--p = '-';
    out.append(p, e);
}

void append_quoted(const char* s, std::string& out) {
    out += '"';
    for (; *s; ++s) {
        const unsigned char c = static_cast<unsigned char>(*s);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            // Written as two characters, so a tab or newline in a text cannot split the
            // primitive's line.
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            // Bytes from 0x80 up pass unchanged, which keeps UTF-8 texts readable.
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

void append_name(const CRecord* r, std::string& out) {
    if (!r) {
        out += '-';
        return;
    }
    const CString& name = r->get_name();
    if (name.IsEmpty()) {
        out += '?';
        return;
    }
    // Names go out as one word: blanks and quotes escaped as in texts.
    bool plain = true;
    // The cast matters: where char is signed, a UTF-8 byte would be negative, compare as below a
    // blank and force quotes on the name.
    for (const char* p = name.GetString(); *p; ++p)
        if (static_cast<unsigned char>(*p) <= ' ' || *p == '"' || *p == '\\' || *p == 0x7F) plain = false;
    if (plain)
        out += name.GetString();
    else
        append_quoted(name.GetString(), out);
}

void append_layer(const CKT_Draw& draw, long attribute, std::string& out) {
    const CTALM_Entity_Attribute* a = draw.inq_entity_attribute(attribute);
    if (a && !a->mo_Key.IsEmpty()) {
        out += a->mo_Key.GetString();
        return;
    }
    out += '#';
    append_long(attribute, out);
}

// A negative depth counts as 0; cast to size_t it would ask for an enormous run of blanks.
void indent(int depth, std::string& out) { out.append(static_cast<size_t>(depth < 0 ? 0 : depth) * 2, ' '); }

}  // namespace

void dump_number(double v, std::string& out) {
    if (!std::isfinite(v)) {
        out += std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf");
        return;
    }
    // Hundredths, rounded half away from zero; beyond what a long holds the
    // printf form.
    const double h = std::round(v * 100.0);
    // The limit stays well inside the range of a long long, so the cast below cannot overflow.
    if (std::fabs(h) > 9.0e17) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f", v);
        out += buf;
        return;
    }
    // The integer also drops a negative zero: -0.004 rounds to -0.0, becomes 0 and prints "0.00".
    // 3.456 becomes 346 and prints "3.46".
    long long n = static_cast<long long>(h);
    // Written backwards into a buffer, appended at once.
    char buf[32];
    char* e = buf + sizeof buf;
    char* p = e;
    const bool negative = n < 0;
    unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    *--p = static_cast<char>('0' + u % 10);
    u /= 10;
    *--p = static_cast<char>('0' + u % 10);
    u /= 10;
    *--p = '.';
    // Two decimals are already in place and at least one digit goes before the point, so 5
    // hundredths print "0.05".
    do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative && n != 0) *--p = '-';
    out.append(p, e);
}

// The index must be below the number of primitives; it is not checked here.
void dump_primitive(const CKT_Draw& draw, size_t index, std::string& out) {
    const CKT_Draw::Primitive& p = draw.get_primitives()[index];
    out += kKindNames[p.kind];
    out += ' ';
    append_layer(draw, p.attribute, out);
    out += ' ';
    append_name(p.mark, out);
    const auto num = [&out](double v) {
        out += ' ';
        dump_number(v, out);
    };
    const auto whole = [&out](long v) {
        out += ' ';
        append_long(v, out);
    };
    const auto points = [&]() {
        for (const MKT_Vector2d& q : p.points) num(q.x), num(q.y);
    };
    switch (p.kind) {
    case CKT_Draw::KIND_SEG:
    case CKT_Draw::KIND_PLY:
    case CKT_Draw::KIND_RECT:
        if (p.kind == CKT_Draw::KIND_RECT) whole(p.code);
        points();
        break;
    case CKT_Draw::KIND_RECTX:
    case CKT_Draw::KIND_GUIDE_PLY:
        if (p.kind == CKT_Draw::KIND_GUIDE_PLY) whole(p.code);
        whole(p.flag);
        points();
        break;
    case CKT_Draw::KIND_CIRCLE:
        whole(p.code);
        points();
        num(p.values[0]);
        break;
    case CKT_Draw::KIND_TEXT:
        points();
        break;
    case CKT_Draw::KIND_CTL_TEXT:
        whole(p.code);
        points();
        break;
    case CKT_Draw::KIND_CTL: {
        whole(p.code);
        whole(p.a);
        whole(p.b);
        long first = 0, count = 0;
        // The numbers lie in an array of the drawing that is reached by position; first and count
        // mark this primitive's run in it.
        draw.inq_numbers(p, first, count);
        out += " numbers";
        const auto& numbers = draw.get_Array_Boundary_Ply_Point();
        for (long i = 0; i < count; ++i) num(numbers[static_cast<size_t>(first + i)]);
        break;
    }
    case CKT_Draw::KIND_ARROW:
    case CKT_Draw::KIND_TIE:
        whole(p.code);
        points();
        num(p.values[0]);
        num(p.values[1]);
        num(p.values[2]);
        break;
    case CKT_Draw::KIND_HOOP:
    case CKT_Draw::KIND_HOOP_U:
        whole(p.code);
        points();
        num(p.values[0]);
        num(p.values[1]);
        break;
    case CKT_Draw::KIND_SECTION:
        whole(p.code);
        points();
        num(p.values[0]);
        break;
    case CKT_Draw::KIND_GRID: {
        whole(p.code);
        out += " x";
        // The first p.a points are vertical lines and give their x, the rest horizontal lines and
        // give their y. With p.a 2 and five points the line has "x", two numbers, "y", three
        // numbers.
        const size_t nx = static_cast<size_t>(p.a);
        for (size_t i = 0; i < p.points.size(); ++i) {
            if (i == nx) out += " y";
            num(i < nx ? p.points[i].x : p.points[i].y);
        }
        // Without horizontal lines the loop never reaches the "y" label, so it is added here and
        // both labels are present in every grid line.
        if (nx >= p.points.size()) out += " y";
        break;
    }
    case CKT_Draw::KIND_COUNT:
        break;
    }
    // A negative text index means no text; an empty text still shows as a pair of quotes.
    if (p.text >= 0) {
        out += ' ';
        append_quoted(draw.inq_text(p), out);
    }
}

void dump_drawing(const CKT_Draw& draw, std::string& out, int depth) {
    indent(depth, out);
    out += "drawing ";
    append_name(&draw, out);
    out += ' ';
    out += const_cast<CKT_Draw&>(draw).GetRuntimeClass()->m_lpszClassName;
    out += " start";
    // The comma expression appends the blank while the argument is evaluated, so it lands before
    // the number.
    dump_number(draw.get_starting_point().x, (out += ' ', out));
    dump_number(draw.get_starting_point().y, (out += ' ', out));
    out += " primitives ";
    append_long(static_cast<long>(draw.get_primitives().size()), out);
    out += '\n';
    const size_t n = draw.get_primitives().size();
    for (size_t i = 0; i < n; ++i) {
        indent(depth + 1, out);
        dump_primitive(draw, i, out);
        out += '\n';
    }
    CKT_Draw& d = const_cast<CKT_Draw&>(draw);
    const long fields = d.get_fieldcount();
    // Null fields are skipped, and so is a field that answers the drawing itself, which would
    // recurse without end. Nothing else stops a loop, so the records below must form a tree.
    for (long i = 0; i < fields; ++i)
        if (CRecord* c = d.get_field(i); c && c != &d) dump_record(*c, out, depth + 1);
}

long dump_record(CRecord& record, std::string& out, int depth) {
    // A drawing counts as one whatever drawings lie beneath it: a record holding two drawings, one
    // with a drawing inside, answers 2.
    if (auto* d = dynamic_cast<CKT_Draw*>(&record)) {
        dump_drawing(*d, out, depth);
        return 1;
    }
    indent(depth, out);
    out += "record ";
    append_name(&record, out);
    out += ' ';
    out += record.GetRuntimeClass()->m_lpszClassName;
    out += '\n';
    long n = 0;
    const long fields = record.get_fieldcount();
    for (long i = 0; i < fields; ++i)
        if (CRecord* c = record.get_field(i); c && c != &record) n += dump_record(*c, out, depth + 1);
    return n;
}

}  // namespace vorn::draw
