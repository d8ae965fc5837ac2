/*
 * Holds one stirrup or tie set and moves it between memory, the binary archive and a one-line text
 * form. Both readers, Serialize on loading and read_talm_line, parse into locals, pass them
 * through the same check and assign the set's own fields after that, so refused input leaves those
 * fields alone. A bar size is looked up in the active rebar table on the way in, so that table has
 * to be in place before a set with a bar is read. set_from_points works from the kind, axes and
 * direction already in the set.
 */
#include "CVORN_RebarUseSetA.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "CArchive.h"
#include "CVORN_RebarTableCtl.h"
#include "string_helpers.h"

IMPLEMENT_SERIAL(CVORN_RebarUseSetA, CRecord, 0)

namespace {

// The loader accepts this one number, so a change to the order or width of the stored fields needs
// a new one.
constexpr int32_t kVersion = 1;
constexpr const char* kTag = "SETA";
// Tag, kind, zones, value and bar make 5, the plane's three vectors 9, width and direction 2, the
// name 1.
constexpr size_t kFields = 17;

// The shortest text that reads back as the same double.
void append_number(std::string& out, double v) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    // to_chars writes no terminating zero; r.ptr marks the end of the digits.
    out.append(buffer, r.ptr);
}

bool read_long(const CString& text, long& v) {
    const char* s = text.GetString();
    const char* end = s + text.GetLength();
    long x = 0;
    const auto r = std::from_chars(s, end, x);
    // from_chars stops at the first character it cannot use, so "12x" converts with r.ptr at the
    // x, and the end test refuses it. v changes on success only.
    if (r.ec != std::errc() || r.ptr != end || s == end) return false;
    v = x;
    return true;
}

bool read_double(const CString& text, double& v) {
    const char* s = text.GetString();
    const char* end = s + text.GetLength();
    double x = 0.0;
    const auto r = std::from_chars(s, end, x);
    // from_chars also takes "inf" and "nan"; isfinite turns them down.
    if (r.ec != std::errc() || r.ptr != end || s == end || !std::isfinite(x)) return false;
    v = x;
    return true;
}

// Why the values cannot make a set; "" when they can.
std::string check(long kind, long zones, long size, long direction, double width, const MKT_ReferencePlane& plane) {
    if (kind < CVORN_RebarUseSetA::KIND_HOOP || kind > CVORN_RebarUseSetA::KIND_TIE) return "kind must be 0, 1 or 2";
    if (zones < 0 || zones > CVORN_RebarUseSetA::ZONE_ALL) return "zones must be 0 to 7";
    // -1 means no bar and passes without a lookup; a size from 0 up needs a name in the table
    // active now.
    if (size < -1 || (size >= 0 && REBAR_NAME(size).IsEmpty())) return "bar size not in the active rebar table";
    if (direction < 0 || direction > 1) return "direction must be 0 or 1";
    // NaN < 0.0 is false, so the sign test alone would let NaN through.
    if (!std::isfinite(width) || width < 0.0) return "width must be a number not below 0";
    for (const MKT_Vector3d* v : {&plane.get_origin(), &plane.get_xaxis(), &plane.get_yaxis()})
        if (!std::isfinite(v->x) || !std::isfinite(v->y) || !std::isfinite(v->z)) return "plane not a number";
    return "";
}

}  // namespace

CVORN_RebarUseSetA::CVORN_RebarUseSetA(long kind, double width, const char* name, bool vertical)
    : ml_Kind(kind), md_Width(width) {
    set_name(name);
    // Both axes get the same quarter turn, which keeps their cross product on +z. The turned x
    // axis is what is_vertical_tie later recognises.
    if (vertical)
        mo_Plane.set_oxy(MKT_Vector3d(0.0, 0.0, 0.0), MKT_Vector3d(0.0, 1.0, 0.0), MKT_Vector3d(-1.0, 0.0, 0.0));
}

bool CVORN_RebarUseSetA::is_vertical_tie() const {
    // 0.5 lies midway between the y of a level axis (0) and an upright one (1), so small rounding
    // in the axis does not matter; fabs accepts an axis pointing down as well.
    return ml_Kind == KIND_TIE && std::fabs(mo_Plane.get_xaxis().y) > 0.5;
}

// Positions count from the left while the bits fall from 4 to 1: mask 5 (4 + 1) holds at positions
// 0 and 2 but not at 1.
bool CVORN_RebarUseSetA::in_position(int position) const {
    switch (position) {
    case 0: return (ml_Zones & ZONE_LEFT) != 0;
    case 1: return (ml_Zones & ZONE_MIDDLE) != 0;
    case 2: return (ml_Zones & ZONE_RIGHT) != 0;
    default: return false;
    }
}

// With dm = 2.5 and ds = 1.3, c is 1.9. A hoop picked at x = -20 and x = 20 gets width 40 + 3.8 =
// 43.8 and origin x 0; a vertical tie of direction 0 picked at x = -20 gets origin x -18.1. A tie
// uses p1 alone and keeps its width. The other origin coordinates stay as they were.
void CVORN_RebarUseSetA::set_from_points(const MKT_Vector3d& p1, const MKT_Vector3d& p2, double dm, double ds) {
    MKT_Vector3d origin = mo_Plane.get_origin();
    const double c = (dm + ds) / 2.0;
    if (ml_Kind == KIND_TIE) {
        if (is_vertical_tie())
            origin.x = p1.x + (ml_Direction == 0 ? c : -c);
        else
            origin.y = p1.y + (ml_Direction == 0 ? -c : c);
    } else {
        md_Width = std::fabs(p2.x - p1.x) + dm + ds;
        origin.x = (p1.x + p2.x) / 2.0;
    }
    mo_Plane.set_origin(origin);
}

void CVORN_RebarUseSetA::copy(CRecord* other) {
    CRecord::copy(other);
    // The record part is copied from whatever record comes in; the fields below need the source to
    // be a set too.
    auto* set = dynamic_cast<CVORN_RebarUseSetA*>(other);
    if (!set || set == this) return;
    ml_Kind = set->ml_Kind;
    ml_Zones = set->ml_Zones;
    ml_Value = set->ml_Value;
    ml_Size = set->ml_Size;
    mo_Plane = set->mo_Plane;
    md_Width = set->md_Width;
    ml_Direction = set->ml_Direction;
}

bool CVORN_RebarUseSetA::same_as(const CVORN_RebarUseSetA& o) const {
    // Coordinates are compared exactly, without a tolerance, so a difference in the last bit makes
    // two sets differ.
    auto same = [](const MKT_Vector3d& a, const MKT_Vector3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    return get_name() == o.get_name() && ml_Kind == o.ml_Kind && ml_Zones == o.ml_Zones && ml_Value == o.ml_Value &&
           ml_Size == o.ml_Size && md_Width == o.md_Width && ml_Direction == o.ml_Direction &&
           same(mo_Plane.get_origin(), o.mo_Plane.get_origin()) && same(mo_Plane.get_xaxis(), o.mo_Plane.get_xaxis()) &&
           same(mo_Plane.get_yaxis(), o.mo_Plane.get_yaxis());
}

void CVORN_RebarUseSetA::Serialize(CArchive& ar) {
    CRecord::Serialize(ar);
    if (ar.IsStoring()) {
        // long is 4 or 8 bytes depending on the platform; the casts to int32 keep the stored
        // layout the same on both.
        ar << kVersion << static_cast<int32_t>(ml_Kind) << static_cast<int32_t>(ml_Zones)
           << static_cast<int32_t>(ml_Value) << static_cast<int32_t>(ml_Size) << static_cast<int32_t>(ml_Direction);
        mo_Plane.Serialize(ar);
        ar << md_Width;
        return;
    }
    int32_t version = 0, kind = 0, zones = 0, value = 0, size = 0, direction = 0;
    ar >> version;
    // Tested before anything else is read, since the meaning of the bytes that follow depends on
    // the version.
    if (version != kVersion) throw CString("CVORN_RebarUseSetA: unknown version");
    ar >> kind >> zones >> value >> size >> direction;
    MKT_ReferencePlane plane;
    plane.Serialize(ar);
    double width = 0.0;
    ar >> width;
    const std::string why = check(kind, zones, size, direction, width, plane);
    if (!why.empty()) throw CString(("CVORN_RebarUseSetA: " + why).c_str());
    ml_Kind = kind;
    ml_Zones = zones;
    ml_Value = value;
    ml_Size = size;
    ml_Direction = direction;
    mo_Plane = plane;
    md_Width = width;
}

std::string CVORN_RebarUseSetA::inq_talm_line() const {
    std::string out = kTag;
    for (long v : {ml_Kind, ml_Zones, ml_Value}) {
        out += ' ';
        out += std::to_string(v);
    }
    out += ' ';
    // The bar goes out by name, not by its index in the table; read_talm_line turns the name back
    // into an index and "-" into -1.
    const CString bar = REBAR_NAME(ml_Size);
    out += bar.IsEmpty() ? "-" : bar.GetString();
    for (const MKT_Vector3d* v : {&mo_Plane.get_origin(), &mo_Plane.get_xaxis(), &mo_Plane.get_yaxis()})
        for (double d : {v->x, v->y, v->z}) {
            out += ' ';
            append_number(out, d);
        }
    out += ' ';
    append_number(out, md_Width);
    out += ' ';
    out += std::to_string(ml_Direction);
    out += " \"";
    out += get_name().GetString();
    out += '"';
    return out;
}

bool CVORN_RebarUseSetA::is_talm_line(const CString& line) {
    const std::string_view text = line.view();
    // The blank or tab after the tag is required, so "SETAB 1" and a bare "SETA" are not set
    // lines, nor is a line with blanks before the tag.
    return text.size() > 4 && text.substr(0, 4) == std::string_view(kTag) && (text[4] == ' ' || text[4] == '\t');
}

std::string CVORN_RebarUseSetA::read_talm_line(const CString& line) {
    if (!is_talm_line(line)) return "not a set line (SETA ...)";
    // The name is all between the line's first and last quote (it may hold
    // blanks and quotes); the sixteen fields before it are split at blanks.
    const std::string_view text = line.view();
    const size_t open = text.find('"'), close = text.rfind('"');
    // A single quote mark gives close == open. Text after the last quote, even a blank, is refused
    // as well.
    if (open == std::string_view::npos || close == open || close + 1 != text.size())
        return "a set line ends with the set's name in quotes";
    std::vector<CString> f;
    string_2_tokens(CString(text.substr(0, open)).GetString(), f, " \t");
    // Added after the split, so blanks in the name do not raise the field count; it becomes f[16].
    f.emplace_back(text.substr(open + 1, close - open - 1));
    if (f.size() != kFields) return "a set line holds 17 fields";
    long kind = 0, zones = 0, value = 0, size = -1, direction = 0;
    if (!read_long(f[1], kind) || !read_long(f[2], zones) || !read_long(f[3], value) || !read_long(f[15], direction))
        return "kind, zones, value and direction must be whole numbers";
    if (f[4] != "-") {
        size = REBAR_ID(f[4].GetString());
        // Without this test an unknown name would pass check as -1, which means no bar.
        if (size < 0) return "bar size not in the active rebar table";
    }
    double n[10] = {};
    // n[0] to n[8] are the plane from f[5] to f[13], n[9] is the width from f[14].
    for (size_t i = 0; i < 10; ++i)
        if (!read_double(f[5 + i], n[i])) return "plane and width must be numbers";
    MKT_ReferencePlane plane;
    if (!plane.set(MKT_Vector3d(n[0], n[1], n[2]), MKT_Vector3d(n[3], n[4], n[5]), MKT_Vector3d(n[6], n[7], n[8])))
        return "the plane's axes do not span a plane";
    const std::string why = check(kind, zones, size, direction, n[9], plane);
    if (!why.empty()) return why;
    ml_Kind = kind;
    ml_Zones = zones;
    ml_Value = value;
    ml_Size = size;
    ml_Direction = direction;
    mo_Plane = plane;
    md_Width = n[9];
    set_name(f[16].GetString());
    return "";
}
