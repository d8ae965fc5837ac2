/*
 * Collects drawing entities in memory and writes them as one DXF 2000 file through dxflib. The add
 * methods and process_ele scale coordinates by md_Scale and append an Entity to the current block;
 * its numbers go to one shared vector, its layer and text are held by index.
 * block_open/block_close and dimension_open/dimension_close switch the current block, so calls
 * between a pair land in that block. A name or text that code page 950 cannot hold marks the
 * drawing refused until open_file_new. save_file measures extents, writes header, tables, blocks,
 * entities and objects, then patches the handle seed back into the header.
 */
#include "CDxfOut.h"

#include <dl_dxf.h>
#include <dl_writer_ascii.h>
#include <iconv.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>
#include <initializer_list>
#include <fstream>
#include <set>
#include <unordered_map>

#include "CKT_Brep.h"
#include "CKT_Circle.h"
#include "CKT_Curve_Primary.h"
#include "CKT_Curve.h"
#include "CKT_Point3d.h"
#include "CKT_Polyline.h"
#include "CKT_String.h"
#include "display_sink.h"
#include "CVORN_SolidModel_Extrude.h"
#include "atomic_write.h"

namespace {

// The kind fixes how many numbers an entity owns and in what order. The method that adds it,
// write_entity and Extents::add each rely on that layout, so a change to one kind's numbers has to
// be made in all three places.
enum Kind : uint8_t { POINT, LINE, LWPOLY, POLY3D, CIRCLE, ARC, TEXT, INSERT, DIMENSION, SPLINE };

// One entity: its numbers lie in the writer's number store from `first` on.
struct Entity {
    Kind kind;
    uint8_t flag = 0;     // LWPOLY: closed; TEXT: placement code; DIMENSION: 1 aligned, 2 text placed by
                          // hand; SPLINE: rational
    int layer = 0;        // index into the layer list
    uint32_t count = 0;   // polylines: points; DIMENSION: dimension style index
    // An index and not a pointer, because the number vector moves its memory as it grows. Adding
    // methods take numbers.size() just before they append, so the two steps must stay in that
    // order.
    size_t first = 0;     // first number
    // One field with two meanings: for a TEXT or DIMENSION it indexes Impl::texts, for an INSERT
    // it indexes Impl::blocks. Check the kind before using it.
    int text = -1;        // TEXT, DIMENSION: text index; INSERT: block index
    int block = -1;       // DIMENSION: its anonymous block's index
};

// The numbers of a DIMENSION: the point of the dimension line at the
// second extension line, the text's middle, the two measured points, the
// angle measured along (degrees) and the measured length.
constexpr size_t kDimensionNumbers = 14;

// A layer as it goes into the LAYER table. The colour is 0x00BBGGRR, a non-zero value gives the
// dashed linetype, and the lineweight is in hundredths of a millimetre, where -3 stands for the
// default weight.
struct Layer {
    std::string name;  // code page 950
    unsigned int color = 0xFFFFFF;
    short value = 0;
    int lineweight = -3;
};

// Block 0 holds the model space and has no name. Entities refer to other blocks by their index in
// Impl::blocks, so blocks may be appended but not removed or reordered.
struct Block {
    std::string name;  // code page 950
    double base[3] = {0, 0, 0};
    bool anonymous = false;  // a dimension's
    std::vector<Entity> entities;
};

// A dimension style as the file gives it (sizes in file units).
struct DimStyle {
    // The defaults below matter beyond construction: create_DimStyleTableRecord passes them as
    // fallbacks, so a size that is zero, negative or not finite leaves them in place, unscaled.
    std::string name;  // code page 950
    std::string text_style = "CHINESE";
    double arrow = 0.18, gap = 0.05, beyond = 0.1, offset = 0.1, text = 0.25;
    double overall = 1.0, linear = 1.0;
    int decimals = 0, above = 1;
};

// An axis-parallel box, empty until a point is added.
struct Box {
    // x1 below x0 is the sign of an empty box, and only x is tested. Both corners are set together
    // by the first point, so the y and z values of an empty box mean nothing and must not be read.
    double x0 = 0, y0 = 0, z0 = 0, x1 = -1, y1 = 0, z1 = 0;
    bool empty() const { return x1 < x0; }
    void add(double x, double y, double z) {
        // A single NaN or infinity would spoil the minimum and maximum for good, so such a point
        // is left out of the box as a whole.
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
        if (empty()) {
            x0 = x1 = x, y0 = y1 = y, z0 = z1 = z;
            return;
        }
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
        z0 = std::min(z0, z), z1 = std::max(z1, z);
    }
};

bool is_finite(double v) { return std::isfinite(v); }

// The AutoCAD colour index nearest to an RGB colour (0x00BBGGRR), among the
// seven standard colours and the two greys.
int aci_of(unsigned int color) {
    // Red sits in the low byte: 0x000000FF splits into r 255, g 0, b 0 and gives index 1, while
    // 0x00FF0000 is blue and gives index 5.
    const int r = static_cast<int>(color & 0xFF), g = static_cast<int>((color >> 8) & 0xFF),
              b = static_cast<int>((color >> 16) & 0xFF);
    struct C { int aci, r, g, b; };
    static const C table[] = {{1, 255, 0, 0},   {2, 255, 255, 0}, {3, 0, 255, 0},     {4, 0, 255, 255}, {5, 0, 0, 255},
                              {6, 255, 0, 255}, {7, 255, 255, 255}, {8, 128, 128, 128}, {9, 192, 192, 192}};
    int best = 7;
    long best_d = -1;
    for (const C& c : table) {
        const long d = static_cast<long>(r - c.r) * (r - c.r) + static_cast<long>(g - c.g) * (g - c.g) +
                       static_cast<long>(b - c.b) * (b - c.b);
        // The distance is the squared difference over the three channels. The strict comparison
        // lets the earlier table row win a tie, and the negative start value makes the first row
        // count whatever its distance.
        if (best_d < 0 || d < best_d) {
            best_d = d;
            best = c.aci;
        }
    }
    return best;
}

// The DXF writer of dxflib over a memory buffer that goes to the target
// file a megabyte at a time. Numbers take their shortest exact form.
class BufferWriter : public DL_WriterA {
public:
    // dxflib's own helpers for sections, tables, handles and entities send their groups through
    // the virtual dxfReal, dxfInt, dxfHex and dxfString. Overriding these brings everything into
    // m_buf in the right order, along with the groups written by hand. The extra 4096 bytes leave
    // room for the group that crosses the chunk size before the flush.
    explicit BufferWriter(vorn::AtomicFile& file) : DL_WriterA("", DL_Codes::AC1015), m_file(file) {
        m_buf.reserve(kChunk + 4096);
    }
    void dxfReal(int gc, double value) const override {
        char num[64];
        if (value == 0.0) value = 0.0;  // no "-0"
        // Fixed notation without a precision gives the shortest digits that read back as the same
        // double. A very large or very small value can need more than 64 characters, for example
        // 1e300; to_chars then reports an error and the next line takes the shortest form, which
        // may use an exponent.
        auto r = std::to_chars(num, num + sizeof num, value, std::chars_format::fixed);
        if (r.ec != std::errc()) r = std::to_chars(num, num + sizeof num, value);
        std::string_view s(num, static_cast<size_t>(r.ptr - num));
        code(gc);
        m_buf.append(s);
        // A whole number keeps a ".0", as DXF readers expect of reals.
        bool whole = true;
        for (const char c : s)
            if (c == '.' || c == 'e') {
                whole = false;
                break;
            }
        // 12 is written as "12.0", while "0.5" and "1e+300" stay as they are because a point or an
        // exponent already marks them as reals.
        if (whole) m_buf.append(".0");
        m_buf.push_back('\n');
        maybe_flush();
    }
    void dxfInt(int gc, int value) const override {
        char num[16];
        auto r = std::to_chars(num, num + sizeof num, value);
        code(gc);
        m_buf.append(num, static_cast<size_t>(r.ptr - num));
        m_buf.push_back('\n');
        maybe_flush();
    }
    void dxfHex(int gc, int value) const override {
        char num[16];
        // The cast to unsigned keeps a minus sign out of the handle. to_chars gives lower-case
        // digits, which the loop turns into capitals, so 0x1f becomes "1F".
        auto r = std::to_chars(num, num + sizeof num, static_cast<unsigned>(value), 16);
        code(gc);
        for (char* p = num; p < r.ptr; ++p) m_buf.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(*p))));
        m_buf.push_back('\n');
        maybe_flush();
    }
    void dxfString(int gc, const char* value) const override { dxfString(gc, std::string_view(value)); }
    void dxfString(int gc, const std::string& value) const override { dxfString(gc, std::string_view(value)); }
    // The value is copied byte for byte and ended by a newline. A line break inside it would be
    // read as the start of the next group, so callers with free text replace control characters
    // first.
    void dxfString(int gc, std::string_view value) const {
        code(gc);
        m_buf.append(value);
        m_buf.push_back('\n');
        maybe_flush();
    }
    // Where the next byte goes in the file.
    unsigned long long position() const { return m_written + m_buf.size(); }
    // Flushes the rest and reports the first write failure of the whole run. The dxf methods
    // return nothing, so this is where a failed write comes to light; it has to be called before
    // the file is patched or committed.
    bool finish(std::string* error) const {
        flush();
        if (m_failed && error) *error = m_error;
        return !m_failed;
    }

private:
    static constexpr size_t kChunk = 1 << 20;
    void code(int gc) const {
        char num[16];
        auto r = std::to_chars(num, num + sizeof num, gc);
        const size_t n = static_cast<size_t>(r.ptr - num);
        // Group codes are padded to three columns, so code 5 takes the four bytes of "  5" and its
        // newline. save_file counts on this width when it works out where the handle seed lies.
        if (n < 3) m_buf.append(3 - n, ' ');
        m_buf.append(num, n);
        m_buf.push_back('\n');
    }
    void maybe_flush() const {
        if (m_buf.size() >= kChunk) flush();
    }
    void flush() const {
        if (m_buf.empty()) return;
        // After the first failure nothing more is written and m_error keeps its message. m_written
        // still advances and the buffer is still emptied, so position() stays consistent and
        // memory does not grow.
        if (!m_failed && !m_file.write(m_buf.data(), m_buf.size(), &m_error)) m_failed = true;
        m_written += m_buf.size();
        m_buf.clear();
    }

    vorn::AtomicFile& m_file;
    // Mutable because dxflib declares the overridden output methods const, while each of them has
    // to append here.
    mutable std::string m_buf;
    mutable unsigned long long m_written = 0;
    mutable bool m_failed = false;
    mutable std::string m_error;
};

}  // namespace

struct CDxfOut::Impl {
    std::vector<Layer> layers;
    // The index maps use the caller's UTF-8 names, while the records hold the code page 950 form.
    // Look names up with the UTF-8 text; write out the record's name.
    std::unordered_map<std::string, int> layer_index;  // by UTF-8 name
    std::vector<Block> blocks;                         // 0: model space
    std::unordered_map<std::string, int> block_index;  // by UTF-8 name
    int current = 0;                                   // block being filled
    // The numbers of the entities of all blocks, end to end. An entity owns the run that starts at
    // its first; how long the run is follows from its kind and count.
    std::vector<double> numbers;
    std::vector<std::string> texts;  // code page 950
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    // Set by a layer name that cannot be used and by a name or text that code page 950 cannot
    // hold. One such case blocks save_file for the whole drawing, and only a fresh Impl clears it.
    bool refused = false;
    std::vector<DimStyle> dim_styles;
    std::unordered_map<std::string, int> dim_index;  // by UTF-8 name
    int anonymous = 0;                               // dimension blocks so far
    // The dimension being filled: its entity and numbers, and the block it
    // goes into.
    bool dim_open = false;
    Entity dim_entity{DIMENSION};
    double dim_numbers[kDimensionNumbers] = {};
    int dim_home = 0;

    Impl() {
        // The model space is created at once, so index 0 and the initial value of current are
        // valid before any block is opened.
        blocks.emplace_back();
        cd = iconv_open("CP950", "UTF-8");
    }
    ~Impl() {
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
    // UTF-8 to code page 950; false when a character has no Big5 form.
    bool to_cp950(std::string_view in, std::string& out) {
        out.clear();
        bool ascii = true;
        for (unsigned char c : in)
            if (c >= 0x80) {
                ascii = false;
                break;
            }
        // Pure ASCII is the same in both encodings, so it is copied as it is. Such text therefore
        // still works when the converter could not be opened, and the null check below concerns
        // other text alone.
        if (ascii) {
            out.assign(in);
            return true;
        }
        if (cd == reinterpret_cast<iconv_t>(-1)) return false;
        // Brings the converter back to its initial state, since an earlier call that failed part
        // way may have left state behind.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        out.resize(in.size() * 2 + 8);
        char* src = const_cast<char*>(in.data());
        size_t src_left = in.size();
        char* dst = out.data();
        size_t dst_left = out.size();
        if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1)) return false;
        // The call without input flushes whatever the converter still holds back. Without it the
        // end of a text could be missing.
        if (iconv(cd, nullptr, nullptr, &dst, &dst_left) == static_cast<size_t>(-1)) return false;
        out.resize(out.size() - dst_left);
        return true;
    }
};

namespace {

bool bad_name_char(unsigned char c) {
    // strchr also finds the terminating zero, but a zero byte is already caught by the test for
    // control characters. Bytes from 0x80 up pass, so UTF-8 names with Chinese characters are
    // allowed here and are judged later by the conversion to code page 950.
    return c < 0x20 || c == 0x7F || std::strchr("<>/\\\":;?*|=`", c) != nullptr;
}

// A table's name (kind: what the name is, for the message) in code page 950:
// false when the code page cannot hold it, the file then refused and the
// first error kept.
bool name_in_cp950(CDxfOut::Impl& m, CString& error, const std::string& n, const char* kind, std::string& enc) {
    if (m.to_cp950(n, enc)) return true;
    if (error.IsEmpty()) error.Format("NG: %s \"%s\" 含有 950 字碼頁沒有的字", kind, n.c_str());
    m.refused = true;
    return false;
}

}  // namespace

CDxfOut::CDxfOut() : m(std::make_unique<Impl>()) {}
CDxfOut::~CDxfOut() = default;

const std::vector<CString>& CDxfOut::get_FileVersions() {
    // The one version written (AC1015): a list of others would offer what
    // no save writes.
    static const std::vector<CString> list = {"ACAD 2000"};
    return list;
}

const std::vector<CString>& CDxfOut::get_FileTypes() {
    static const std::vector<CString> list = {"DWG", "DXF"};
    return list;
}

CString CDxfOut::output_path(const CString& path) {
    std::string p = path.str();
    const size_t slash = p.find_last_of("/\\");
    const size_t dot = p.rfind('.');
    // A dot counts as the start of an extension only when it comes after the last slash.
    // "a.b/plan" thus becomes "a.b/plan.dxf", "plan.DWG" becomes "plan.dxf", "plan.v2" becomes
    // "plan.v2.dxf", and "plan.DXF" comes back unchanged.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        std::string ext = p.substr(dot);
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".dxf") return path;
        if (ext == ".dwg") return CString((p.substr(0, dot) + ".dxf").c_str());
    }
    return CString((p + ".dxf").c_str());
}

CString CDxfOut::file_name_part(const CString& name) {
    std::string s = name.str();
    for (char& c : s) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || std::strchr("/\\:*?\"<>|", u)) c = '_';
    }
    // No ".." and no leading dot: the name stays one plain file name.
    for (size_t at = s.find(".."); at != std::string::npos; at = s.find("..", at)) s.replace(at, 2, "__");
    // An empty name becomes "_" and ".a" becomes "_.a". This runs after the replacement of double
    // dots, which can leave a single leading dot only where there was no second one beside it.
    if (s.empty() || s[0] == '.') s.insert(s.begin(), '_');
    return CString(s.c_str());
}

int CDxfOut::open_file_new() {
    // A new Impl drops the layers, blocks, numbers, texts, styles and the refused mark in one
    // step. md_Scale and ml_Units are not touched here, so what was set for them carries over to
    // the new drawing.
    m = std::make_unique<Impl>();
    mo_Error.Empty();
    mo_Saved.Empty();
    ml_Skipped = 0;
    ml_NonFinite = 0;
    return 1;
}

namespace {
// Declared ahead because dimension_open uses it before its definition, which in turn needs
// add_layer.
int layer_of(CDxfOut& out, CDxfOut::Impl& m, const char* name);
}  // namespace

// Turns a pen width into one of the lineweights DXF allows, in hundredths of a millimetre,
// counting 25 per step of width. Width 1 or less gives the default, 2 gives 50, and 9 asks for 225
// and gets the largest, 211.
int CDxfOut::lineweight_of(int width) {
    if (width <= 1) return -3;
    static const int standard[] = {0,  5,  9,  13, 15, 18, 20, 25,  30,  35,  40,  50,
                                   53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    const double want = 25.0 * width;
    int best = standard[0];
    for (int w : standard)
        if (std::fabs(w - want) < std::fabs(best - want)) best = w;
    return best;
}

void CDxfOut::set_unit_length(double cm) {
    // Pairs of a unit's length in centimetres and its $INSUNITS code: millimetre 4, centimetre 5,
    // metre 6, inch 1, foot 2. A length that matches none within a relative 1e-9 leaves the code
    // 0, which means no unit. The coordinates are not changed by this.
    static const std::pair<double, int> units[] = {{0.1, 4}, {1.0, 5}, {100.0, 6}, {2.54, 1}, {30.48, 2}};
    ml_Units = 0;
    for (const auto& [length, code] : units)
        if (std::fabs(cm - length) <= 1e-9 * length) ml_Units = code;
}

int CDxfOut::add_layer(const char* name, unsigned int color, short value, int width) {
    std::string n = name ? name : "";
    bool ok = !n.empty();
    for (unsigned char c : n) ok = ok && !bad_name_char(c);
    // A name that is empty or holds a forbidden character refuses the whole drawing, as entities
    // on that layer would otherwise vanish from the file. mo_Error keeps the first message, so a
    // later one does not hide the cause.
    if (!ok) {
        if (mo_Error.IsEmpty()) mo_Error.Format("NG: 圖層名稱 \"%s\" 不能用於 DXF", n.c_str());
        m->refused = true;
        return 0;
    }
    std::string enc;
    if (!name_in_cp950(*m, mo_Error, n, "圖層名稱", enc)) return 0;
    auto it = m->layer_index.find(n);
    if (it == m->layer_index.end()) {
        m->layer_index.emplace(n, static_cast<int>(m->layers.size()));
        m->layers.push_back(Layer{enc, color, value, lineweight_of(width)});
    } else {
        // Declaring a known layer again replaces its properties but keeps its index, so entities
        // already added to it stay valid and take the new look. This also lets a layer that
        // layer_of created with plain defaults be given its real colour later.
        Layer& l = m->layers[static_cast<size_t>(it->second)];
        l.color = color;
        l.value = value;
        l.lineweight = lineweight_of(width);
    }
    return 1;
}

int CDxfOut::create_DimStyleTableRecord(const char* name, long, double arrow, double gap, const char* text_style,
                                        double d1, double d2, double, double, double text_height, double overall,
                                        double linear, long decimals, long text_above) {
    std::string n = name ? name : "";
    // A name beginning with an asterisk is kept out, as such names belong to the file format
    // itself. Unlike a bad layer name, a bad style name returns 0 without refusing the drawing,
    // unless the reason is a character missing from code page 950.
    bool ok = !n.empty() && n[0] != '*';
    for (unsigned char c : n) ok = ok && !bad_name_char(c);
    std::string enc;
    if (!ok || !name_in_cp950(*m, mo_Error, n, "標註型式名稱", enc)) return 0;
    // Sizes are turned into file units with the x scale, the same factor that add_circle applies
    // to a radius. A scale that is zero, negative or not finite counts as 1 here.
    const double s = is_finite(md_Scale[0]) && md_Scale[0] > 0 ? md_Scale[0] : 1.0;
    // A size that is not a positive number keeps the default.
    auto size = [&](double v, double fallback) { return is_finite(v) && v > 0 ? v * s : fallback; };
    DimStyle d;
    d.name = enc;
    d.text_style = text_style && std::strcmp(text_style, "Standard") == 0 ? "Standard" : "CHINESE";
    d.arrow = size(arrow, d.arrow);
    d.gap = size(gap, d.gap);
    d.beyond = size(d1, d.beyond);
    d.offset = size(d2, d.offset);
    d.text = size(text_height, d.text);
    d.overall = is_finite(overall) && overall > 0 ? overall : 1.0;
    // Divides by the scale so that the displayed length comes out in the caller's units again.
    // With scale 10 a length of 5 is stored as 50, the factor becomes 0.1, and a reader shows 50 *
    // 0.1 = 5.
    d.linear = is_finite(linear) && linear > 0 ? linear / s : 1.0 / s;
    d.decimals = static_cast<int>(std::clamp(decimals, 0L, 8L));
    d.above = text_above ? 1 : 0;
    auto it = m->dim_index.find(n);
    if (it == m->dim_index.end()) {
        m->dim_index.emplace(n, static_cast<int>(m->dim_styles.size()));
        m->dim_styles.push_back(std::move(d));
    } else {
        // A style declared again is replaced in place, so its index and the dimensions that refer
        // to it stay valid.
        m->dim_styles[static_cast<size_t>(it->second)] = std::move(d);
    }
    return 1;
}

int CDxfOut::dim_style_exists(const char* name) const { return name && m->dim_index.count(name) ? 1 : 0; }

// Checks and computes a dimension, then opens an anonymous block for its picture. Lines and texts
// added from now on go into that block until dimension_close, which puts the DIMENSION entity
// itself into the block that was current before.
int CDxfOut::dimension_open(bool aligned, const MKT_Vector3d& p1, const MKT_Vector3d& p2, const MKT_Vector3d& on_line,
                            double angle, const MKT_Vector3d& text_mid, const char* text, const char* style,
                            const char* layer) {
    // There is one slot for an unfinished dimension, so a second one cannot be opened inside it;
    // it is counted as skipped.
    if (m->dim_open) return ++ml_Skipped, 0;
    const int l = layer_of(*this, *m, layer);
    const MKT_Vector3d a(p1.x * md_Scale[0], p1.y * md_Scale[1], p1.z * md_Scale[2]);
    const MKT_Vector3d b(p2.x * md_Scale[0], p2.y * md_Scale[1], p2.z * md_Scale[2]);
    const MKT_Vector3d d(on_line.x * md_Scale[0], on_line.y * md_Scale[1], on_line.z * md_Scale[2]);
    const MKT_Vector3d t(text_mid.x * md_Scale[0], text_mid.y * md_Scale[1], text_mid.z * md_Scale[2]);
    // The dimension line's point at the second extension line, and the
    // measured length along the direction measured.
    double ux = 0, uy = 0, def[3] = {0, 0, d.z}, length = 0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (aligned) {
        const double len = std::hypot(dx, dy);
        // Two coinciding points have no direction; the x axis then stands in, which avoids a
        // division by zero and gives length 0.
        ux = len > 0 ? dx / len : 1.0, uy = len > 0 ? dy / len : 0.0;
        // The signed distance of on_line from the line through both points, measured along the
        // normal (-uy, ux). Adding it to the second point gives the end of the dimension line.
        // With points (0,0) and (4,0) and on_line (1,2) the distance is 2, the end (4,2), the
        // length 4 and the angle 0.
        const double off = (d.x - a.x) * -uy + (d.y - a.y) * ux;
        def[0] = b.x - uy * off, def[1] = b.y + ux * off;
        length = len;
        angle = std::atan2(uy, ux) * 180.0 / std::numbers::pi;
    } else {
        const double r = angle * std::numbers::pi / 180.0;
        ux = std::cos(r), uy = std::sin(r);
        // Projects the second point onto the dimension line, which runs through on_line at the
        // given angle. With angle 0, points (0,0) and (4,3) and on_line (1,5), along is 3, the end
        // is (4,5), and the length is 4, the x distance alone.
        const double along = (b.x - d.x) * ux + (b.y - d.y) * uy;
        def[0] = d.x + ux * along, def[1] = d.y + uy * along;
        length = std::fabs(dx * ux + dy * uy);
    }
    const double v[kDimensionNumbers] = {def[0], def[1], def[2], t.x, t.y, t.z, a.x, a.y, a.z, b.x, b.y, b.z,
                                         angle,  length};
    bool ok = l >= 0;
    bool finite = true;
    for (double x : v) finite = finite && is_finite(x);
    if (!ok || !finite) return drop(!finite);
    std::string enc;
    if (!m->to_cp950(text ? text : "", enc)) {
        if (mo_Error.IsEmpty()) mo_Error.Format("NG: 尺寸標註的文字 \"%s\" 含有 950 字碼頁沒有的字", text);
        m->refused = true;
        return 0;
    }
    // Done after the conversion, which is sound because the second byte of a Big5 character lies
    // at 0x40 or above and so cannot be mistaken for a control character.
    for (char& ch : enc)
        if (static_cast<unsigned char>(ch) < 0x20) ch = ' ';
    const std::string n = style && *style ? style : "Standard";
    int st = -1;
    if (n != "Standard") {
        // A style not declared yet is created on first use. The zero sizes fail the positive test
        // in create_DimStyleTableRecord, so its defaults are kept. "Standard" is left out because
        // save_file writes that one itself.
        if (!m->dim_index.count(n) &&
            !create_DimStyleTableRecord(n.c_str(), 0, 0, 0, "CHINESE", 0, 0, 0, 0, 0))
            return ++ml_Skipped, 0;
        st = m->dim_index.at(n);
    }
    Block blk;
    // The counter moves only after the last early return, so a rejected dimension uses up no
    // number and the blocks run *D1, *D2 and so on. These names are not entered in block_index, so
    // insert_block cannot reach them.
    blk.name = "*D" + std::to_string(++m->anonymous);
    blk.anonymous = true;
    // A text set beyond the extension lines (a measure too short for it)
    // is placed where given: readers that draw the dimension anew keep it.
    const double tl = (t.x - a.x) * ux + (t.y - a.y) * uy;
    const bool text_beyond = length > 0.0 && (tl < 0.0 || tl > length);
    // The style index is stored plus one, so that 0 can stand for "Standard"; dim_style_name
    // undoes this. The start of the numbers is still 0 here and is set in dimension_close. The
    // text and block indices are the present sizes, so both push_back calls must follow.
    m->dim_entity = Entity{DIMENSION, static_cast<uint8_t>((aligned ? 1 : 0) | (text_beyond ? 2 : 0)), l,
                           static_cast<uint32_t>(st + 1), 0,
                           static_cast<int>(m->texts.size()), static_cast<int>(m->blocks.size())};
    m->texts.push_back(std::move(enc));
    std::copy(v, v + kDimensionNumbers, m->dim_numbers);
    m->dim_home = m->current;
    m->dim_open = true;
    m->current = static_cast<int>(m->blocks.size());
    m->blocks.push_back(std::move(blk));
    return 1;
}

int CDxfOut::dimension_close() {
    if (!m->dim_open) return 0;
    m->dim_open = false;
    // Goes back to the block that was being filled, which may be a named block and not the model
    // space. The DIMENSION has to be appended there; in its own picture block it would refer to
    // itself.
    m->current = m->dim_home;
    Entity e = m->dim_entity;
    e.first = m->numbers.size();
    m->numbers.insert(m->numbers.end(), m->dim_numbers, m->dim_numbers + kDimensionNumbers);
    m->blocks[static_cast<size_t>(m->current)].entities.push_back(e);
    return 1;
}

namespace {

// The layer of an entity: its index, declared on first use; -1 when the
// name is empty or cannot be a layer (the entity is then left out).
int layer_of(CDxfOut& out, CDxfOut::Impl& m, const char* name) {
    // An empty name loses only the entity. A name that add_layer rejects also refuses the drawing,
    // so save_file will then write no file at all. A new layer starts white and continuous.
    if (!name || !*name) return -1;
    auto it = m.layer_index.find(name);
    if (it != m.layer_index.end()) return it->second;
    if (!out.add_layer(name, 0xFFFFFF, 0)) return -1;
    return m.layer_index.find(name)->second;
}

}  // namespace

int CDxfOut::add_point(const MKT_Vector3d& p, const char* layer) {
    const double x = p.x * md_Scale[0], y = p.y * md_Scale[1], z = p.z * md_Scale[2];
    const int l = layer_of(*this, *m, layer);
    const bool finite = is_finite(x) && is_finite(y) && is_finite(z);
    // The flag passed to drop tells whether a non-finite number was the cause. save_file refuses a
    // drawing whose count of such entities is above zero.
    if (l < 0 || !finite) return drop(!finite);
    Entity e{POINT, 0, l, 1, m->numbers.size()};
    m->numbers.insert(m->numbers.end(), {x, y, z});
    m->blocks[static_cast<size_t>(m->current)].entities.push_back(e);
    return 1;
}

int CDxfOut::add_line(const MKT_Vector3d& a, const MKT_Vector3d& b, const char* layer) {
    const double v[6] = {a.x * md_Scale[0], a.y * md_Scale[1], a.z * md_Scale[2],
                         b.x * md_Scale[0], b.y * md_Scale[1], b.z * md_Scale[2]};
    const int l = layer_of(*this, *m, layer);
    bool ok = l >= 0;
    bool finite = true;
    for (double d : v) finite = finite && is_finite(d);
    if (!ok || !finite) return drop(!finite);
    Entity e{LINE, 0, l, 2, m->numbers.size()};
    m->numbers.insert(m->numbers.end(), v, v + 6);
    m->blocks[static_cast<size_t>(m->current)].entities.push_back(e);
    return 1;
}

int CDxfOut::add_polyline(const std::vector<MKT_Vector3d>& points, const std::vector<double>* bulges, bool closed,
                          const char* layer) {
    const int l = layer_of(*this, *m, layer);
    // One bulge per point is needed, since the loops below read one for every index. Extra bulges
    // are ignored.
    if (l < 0 || points.size() < 2 || (bulges && bulges->size() < points.size())) return ++ml_Skipped, 0;
    bool flat = true, finite = true, any_bulge = false;
    const double z0 = points.front().z * md_Scale[2];
    for (size_t i = 0; i < points.size(); ++i) {
        const MKT_Vector3d& p = points[i];
        const double x = p.x * md_Scale[0], y = p.y * md_Scale[1], z = p.z * md_Scale[2];
        finite = finite && is_finite(x) && is_finite(y) && is_finite(z);
        // The tolerance grows with the height: about 1e-9 near zero and about 1e-6 at a height of
        // 1000. Points within it all take the first point's z, so the polyline can be written as a
        // flat one.
        flat = flat && std::fabs(z - z0) <= 1e-9 * (1.0 + std::fabs(z0));
        if (bulges) {
            finite = finite && is_finite((*bulges)[i]);
            any_bulge = any_bulge || (*bulges)[i] != 0.0;
        }
    }
    if (!finite) return drop(true);
    // A single straight piece becomes a LINE. A closed pair or one with a bulge stays a polyline,
    // because a LINE can hold neither.
    if (points.size() == 2 && !closed && !any_bulge) return add_line(points[0], points[1], layer);
    Entity e{flat ? LWPOLY : POLY3D, static_cast<uint8_t>(closed ? 1 : 0), l, static_cast<uint32_t>(points.size()),
             m->numbers.size()};
    // A flat polyline stores its height once and then x, y and bulge for each point; a 3-D one has
    // no leading height and stores x, y, z. Three flat points thus take 10 numbers and three 3-D
    // points 9. Readers of the numbers must skip the first one for LWPOLY.
    if (flat) m->numbers.push_back(z0);
    for (size_t i = 0; i < points.size(); ++i) {
        const MKT_Vector3d& p = points[i];
        m->numbers.push_back(p.x * md_Scale[0]);
        m->numbers.push_back(p.y * md_Scale[1]);
        m->numbers.push_back(flat ? (bulges ? (*bulges)[i] : 0.0) : p.z * md_Scale[2]);
    }
    m->blocks[static_cast<size_t>(m->current)].entities.push_back(e);
    return 1;
}

int CDxfOut::add_circle(const MKT_Vector3d& c, double radius, double a0, double a1, const char* layer) {
    const double v[6] = {c.x * md_Scale[0], c.y * md_Scale[1], c.z * md_Scale[2], radius * md_Scale[0], a0, a1};
    const int l = layer_of(*this, *m, layer);
    bool ok = l >= 0 && v[3] > 0;
    bool finite = true;
    for (double d : v) finite = finite && is_finite(d);
    if (!ok || !finite) return drop(!finite);
    // Equal angles ask for a full circle, which stores 4 numbers; otherwise the two angles in
    // degrees follow and make 6. A caller that wants an arc of 360 degrees must therefore pass
    // different values, such as 0 and 360.
    const bool arc = a0 != a1;
    Entity e{arc ? ARC : CIRCLE, 0, l, 1, m->numbers.size()};
    m->numbers.insert(m->numbers.end(), v, v + (arc ? 6 : 4));
    m->blocks[static_cast<size_t>(m->current)].entities.push_back(e);
    return 1;
}

std::vector<double> CDxfOut::canonical_knots(const std::vector<double>& distinct, const std::vector<int>& multiplicity) {
    std::vector<double> knots;
    if (distinct.size() != multiplicity.size()) return knots;
    // Repeats each distinct knot by its multiplicity: values 0 and 1 with multiplicities 4 and 4
    // give eight knots, 0 0 0 0 1 1 1 1. A multiplicity below 1 counts as 1, and lists of
    // different length give an empty result, which add_spline turns down by its knot count.
    for (size_t i = 0; i < distinct.size(); ++i) knots.insert(knots.end(), std::max(1, multiplicity[i]), distinct[i]);
    return knots;
}

int CDxfOut::add_spline(int degree, const std::vector<MKT_Vector3d>& points, const std::vector<double>& weights,
                        const std::vector<double>& knots, const char* layer) {
    const int l = layer_of(*this, *m, layer);
    const size_t n = points.size();
    // A curve of that degree needs one point more than the degree, and the
    // knots the points and the degree and one more.
    bool ok = l >= 0 && degree >= 1 && n >= static_cast<size_t>(degree) + 1 &&
              knots.size() == n + static_cast<size_t>(degree) + 1 && (weights.empty() || weights.size() == n);
    bool finite = true, rational = false;
    // The counts are checked first, because the lines below take the first and last knot and would
    // read an empty vector. A cubic with 4 points must come with 4 + 3 + 1 = 8 knots.
    if (ok) {
        for (size_t i = 0; i < knots.size(); ++i) {
            finite = finite && is_finite(knots[i]);
            if (i > 0 && knots[i] < knots[i - 1]) ok = false;
        }
        // A curve whose knots never grow has no length.
        ok = ok && knots.back() > knots.front();
        for (double w : weights) {
            finite = finite && is_finite(w);
            if (!(w > 0)) ok = false;
            // Weights that all equal 1 describe a plain curve, which is then written without
            // weights.
            rational = rational || w != 1.0;
        }
        for (const MKT_Vector3d& p : points)
            finite = finite && is_finite(p.x * md_Scale[0]) && is_finite(p.y * md_Scale[1]) && is_finite(p.z * md_Scale[2]);
    }
    if (!ok || !finite) return drop(ok && !finite);
    // The numbers: degree, knot count, the points, the weights (one a point,
    // 1 for a plain curve), the knots.
    Entity e{SPLINE, static_cast<uint8_t>(rational ? 1 : 0), l, static_cast<uint32_t>(n), m->numbers.size()};
    // For a cubic with 4 points the numbers are 2 + 12 + 4 + 8 = 26. Weights are stored even for a
    // plain curve, so write_entity finds the knots at the same offset in either case.
    m->numbers.push_back(degree);
    m->numbers.push_back(static_cast<double>(knots.size()));
    for (const MKT_Vector3d& p : points) {
        m->numbers.push_back(p.x * md_Scale[0]);
        m->numbers.push_back(p.y * md_Scale[1]);
        m->numbers.push_back(p.z * md_Scale[2]);
    }
    for (size_t i = 0; i < n; ++i) m->numbers.push_back(weights.empty() ? 1.0 : weights[i]);
    m->numbers.insert(m->numbers.end(), knots.begin(), knots.end());
    m->blocks[static_cast<size_t>(m->current)].entities.push_back(e);
    return 1;
}

int CDxfOut::add_text(const char* text, const MKT_Vector3d& p, double width, double height, double rotation,
                      long placement, const char* layer, const char* what) {
    // The fifth number is the width factor that DXF texts carry, not a width: width 1.6 and height
    // 2 give 0.8. It is taken before scaling, and is 1 when either size is not positive.
    const double v[6] = {p.x * md_Scale[0], p.y * md_Scale[1], p.z * md_Scale[2], height * md_Scale[1],
                         width > 0 && height > 0 ? width / height : 1.0, rotation};
    const int l = layer_of(*this, *m, layer);
    bool ok = l >= 0 && text && *text && v[3] > 0;
    bool finite = true;
    for (double d : v) finite = finite && is_finite(d);
    if (!ok || !finite) return drop(!finite);
    std::string enc;
    if (!m->to_cp950(text, enc)) {
        if (mo_Error.IsEmpty())
            mo_Error.Format("NG: %s 的文字 \"%s\" 含有 950 字碼頁沒有的字", what && *what ? what : "文字", text);
        m->refused = true;
        return 0;
    }
    // A line break or other control character would end the value early.
    for (char& ch : enc)
        if (static_cast<unsigned char>(ch) < 0x20) ch = ' ';
    // A placement outside 1 to 9 becomes 1, left at the bottom. write_entity and Extents both
    // divide the flag minus 1 into column and row, so it must not be 0.
    Entity e{TEXT, static_cast<uint8_t>(placement >= 1 && placement <= 9 ? placement : 1), l, 1, m->numbers.size(),
             static_cast<int>(m->texts.size())};
    m->numbers.insert(m->numbers.end(), v, v + 6);
    m->texts.push_back(std::move(enc));
    m->blocks[static_cast<size_t>(m->current)].entities.push_back(e);
    return 1;
}

int CDxfOut::block_exists(const char* name) const { return name && m->block_index.count(name) ? 1 : 0; }

int CDxfOut::block_open(const char* name, const MKT_Vector3d& base) {
    std::string n = name ? name : "";
    // Blocks cannot be nested and cannot be opened while a dimension is being filled, since both
    // leave current at a value other than 0. A name already used is turned down too, so a
    // definition is not overwritten or continued.
    bool ok = !n.empty() && n[0] != '*' && m->current == 0 && !m->block_index.count(n);
    for (unsigned char c : n) ok = ok && !bad_name_char(c);
    std::string enc;
    if (!ok || !name_in_cp950(*m, mo_Error, n, "圖塊名稱", enc)) return 0;
    Block b;
    b.name = enc;
    // A base coordinate that is not finite becomes 0 instead of failing the block.
    b.base[0] = is_finite(base.x) ? base.x * md_Scale[0] : 0;
    b.base[1] = is_finite(base.y) ? base.y * md_Scale[1] : 0;
    b.base[2] = is_finite(base.z) ? base.z * md_Scale[2] : 0;
    m->block_index.emplace(n, static_cast<int>(m->blocks.size()));
    // Taken before push_back, so it is the index the new block is about to get.
    m->current = static_cast<int>(m->blocks.size());
    m->blocks.push_back(std::move(b));
    return 1;
}

int CDxfOut::block_close() {
    // An open dimension must be closed first; otherwise dimension_close would later return to this
    // block although it had been ended.
    if (m->current == 0 || m->dim_open) return 0;
    m->current = 0;
    return 1;
}

int CDxfOut::insert_block(const char* name, const MKT_Vector3d& p, double sx, double sy, double angle,
                          const char* layer) {
    auto it = name ? m->block_index.find(name) : m->block_index.end();
    const int l = layer_of(*this, *m, layer);
    const double v[6] = {p.x * md_Scale[0], p.y * md_Scale[1], p.z * md_Scale[2], sx, sy, angle};
    // The block must have been opened before it can be inserted, and it cannot directly contain
    // itself. The scales and the angle in degrees are stored as given, because md_Scale already
    // lies in the block's own coordinates.
    bool ok = l >= 0 && it != m->block_index.end() && it->second != m->current;
    bool finite = true;
    for (double d : v) finite = finite && is_finite(d);
    if (!ok || !finite) return drop(!finite);
    Entity e{INSERT, 0, l, 1, m->numbers.size(), it->second};
    m->numbers.insert(m->numbers.end(), v, v + 6);
    m->blocks[static_cast<size_t>(m->current)].entities.push_back(e);
    return 1;
}

long CDxfOut::get_entity_count() const {
    long n = 0;
    // Counts what is stored, not what is seen: entities of block definitions and of dimension
    // pictures are included, and an INSERT counts as one however much its block holds.
    for (const Block& b : m->blocks) n += static_cast<long>(b.entities.size());
    return n;
}

namespace {

// The edges of a solid given as triangles: every side of a triangle except
// those shared by two triangles of one plane (the diagonals of a face).
void brep_edges(const std::vector<MKT_Vector3d>& tri, std::vector<std::pair<MKT_Vector3d, MKT_Vector3d>>& edges) {
    // Six coordinates of a side's two ends, ordered one after the other. The comparison is exact,
    // so two triangles share a side only when their corner coordinates are equal to the last
    // digit.
    struct Key {
        double a[6];
        bool operator<(const Key& o) const { return std::lexicographical_compare(a, a + 6, o.a, o.a + 6); }
    };
    auto normal = [&](size_t t) {
        MKT_Vector3d u = tri[t + 1] - tri[t], v = tri[t + 2] - tri[t];
        MKT_Vector3d n = u.cross(v);
        const double len = n.length();
        // A triangle without area keeps its zero normal. Its product with another normal is then
        // 0, so its sides are treated as real edges and not as diagonals.
        return len > 0 ? n * (1.0 / len) : n;
    };
    std::map<Key, std::vector<size_t>> seen;
    std::vector<Key> order;
    for (size_t t = 0; t + 2 < tri.size(); t += 3)
        for (int s = 0; s < 3; ++s) {
            MKT_Vector3d p = tri[t + s], q = tri[t + (s + 1) % 3];
            Key k{{p.x, p.y, p.z, q.x, q.y, q.z}};
            Key r{{q.x, q.y, q.z, p.x, p.y, p.z}};
            // The smaller of the two directions is the key, because neighbouring triangles usually
            // run through their common side in opposite directions and must still meet in one
            // entry.
            const Key& key = r < k ? r : k;
            auto [it, added] = seen.try_emplace(key);
            // Remembers the order in which sides first appear, so the edges come out in the order
            // of the triangles and not in the sorted order of the map.
            if (added) order.push_back(key);
            it->second.push_back(t);
        }
    for (const Key& k : order) {
        const std::vector<size_t>& faces = seen[k];
        if (faces.size() == 2) {
            const MKT_Vector3d a = normal(faces[0]), b = normal(faces[1]);
            // The absolute value makes triangles with opposite winding count as coplanar too. A
            // box of 12 triangles has 18 different sides; the 6 face diagonals drop out here and
            // 12 edges remain. Sides used once or more than twice are kept.
            if (std::fabs(a.dot(b)) > 1.0 - 1e-9) continue;
        }
        edges.emplace_back(MKT_Vector3d(k.a[0], k.a[1], k.a[2]), MKT_Vector3d(k.a[3], k.a[4], k.a[5]));
    }
}

}  // namespace

long CDxfOut::process_ele(const std::vector<CRecord*>& list, const char* layer) {
    long n = 0;
    for (CRecord* r : list) n += process_ele(r, layer);
    return n;
}

// Chooses the DXF form by the record's runtime type and returns how many entities it counted, 0
// for a null record or one of no known kind. Types with a form of their own come first; what is
// left is tried as a solid and goes out as its edges.
long CDxfOut::process_ele(CRecord* record, const char* layer) {
    if (!record) return 0;
    if (auto* p = dynamic_cast<CKT_Point3d*>(record)) return add_point(p->get_point(), layer);
    if (auto* s = dynamic_cast<CKT_String*>(record)) {
        const MKT_ReferencePlane& plane = s->get_plane();
        const MKT_Vector3d x = plane.get_xaxis();
        // The text's direction is that of its plane's x axis seen from above, in degrees.
        const double rotation = std::atan2(x.y, x.x) * 180.0 / std::numbers::pi;
        CString what;
        what.Format("%s \"%s\"", record->GetRuntimeClass() ? record->GetRuntimeClass()->m_lpszClassName : "文字",
                    record->get_name().GetString());
        const CString& text = s->get_string();
        if (text.Find('\n') < 0)
            return add_text(text.GetString(), plane.get_origin(), s->get_text_width(), s->get_text_height(), rotation,
                            s->get_placement(), layer, what.GetString());
        // A text of several lines: a TEXT a line, where the views draw it,
        // each at the bottom of its line on the side the placement keeps.
        const long placement = s->get_placement() >= 1 && s->get_placement() <= 9 ? s->get_placement() : 1;
        // Columns are 0 left, 1 centre, 2 right. The text goes to x0 plus half the line's width
        // for each column and gets the bottom placement of that column, 1, 4 or 7. A centred text
        // of placement 5 has column 1, so its lines stand at their middle with placement 4.
        const long column = (placement - 1) / 3;
        long written = 0;
        for (const display_text_line& line :
             display_text_lines(text, s->get_text_width(), s->get_text_height(), placement)) {
            if (line.text.IsEmpty()) continue;
            const double x = line.x0 + (line.x1 - line.x0) * static_cast<double>(column) / 2.0;
            const int ok = add_text(line.text.GetString(), plane.map_pt(MKT_Vector3d(x, line.y0, 0.0)),
                                    s->get_text_width(), s->get_text_height(), rotation, 1 + 3 * column, layer,
                                    what.GetString());
            // A refusal dooms the whole save, so the remaining lines are not tried. Otherwise the
            // text counts as one, whatever the number of its lines.
            if (!ok && m->refused) return 0;
            written += ok;
        }
        return written > 0 ? 1 : 0;
    }
    if (auto* pl = dynamic_cast<CKT_Polyline*>(record)) {
        if (pl->get_count() < 2) return 0;
        return add_polyline(pl->inq_data(), nullptr, false, layer);
    }
    if (auto* c = dynamic_cast<CKT_Circle*>(record)) {
        const MKT_ReferencePlane& plane = c->get_plane();
        const MKT_Vector3d z = plane.get_zaxis();
        // The circles and arcs written here lie flat and run counter-clockwise seen from above, so
        // only a plane facing straight up can use them. A tilted one, or one facing down, goes out
        // as a polyline through its display points.
        if (z.z > 1.0 - 1e-9) {
            double a0, a1;
            c->get_angle(a0, a1);
            const MKT_Vector3d x = plane.get_xaxis();
            const double turn = std::atan2(x.y, x.x);
            // A sweep of a full turn is passed as two equal angles, which add_circle takes as a
            // CIRCLE.
            if (a1 - a0 >= 2.0 * std::numbers::pi - 1e-12)
                return add_circle(plane.get_origin(), c->get_radius(), 0, 0, layer);
            // The angles are measured from the plane's x axis, while DXF measures from the
            // drawing's. With an x axis turned by 90 degrees, an arc from 0 to 90 is written as 90
            // to 180. If both angles come out equal, 360 is added so that it remains an arc.
            const double d0 = (a0 + turn) * 180.0 / std::numbers::pi, d1 = (a1 + turn) * 180.0 / std::numbers::pi;
            return add_circle(plane.get_origin(), c->get_radius(), d0, d1 == d0 ? d0 + 360.0 : d1, layer);
        }
        std::vector<MKT_Vector3d> pts;
        c->inq_display_points(pts);
        return pts.size() >= 2 ? add_polyline(pts, nullptr, false, layer) : 0;
    }
    if (auto* sp = dynamic_cast<CKT_Curve_Primary*>(record)) {
        // A B-spline goes out as the SPLINE it is, as the import reads it.
        const IwBSplineCurve* curve = sp->get_pCurve();
        if (!curve) return 0;
        long degree = 0;
        std::vector<MKT_Vector3d> points;
        std::vector<double> weights, knots;
        curve->GetCanonical(degree, points, weights, knots);
        return add_spline(static_cast<int>(degree), points, weights, knots, layer);
    }
    if (auto* cv = dynamic_cast<CKT_Curve*>(record)) {
        std::vector<MKT_Vector3d> pts;
        cv->inq_display_points(pts);
        return pts.size() >= 2 ? add_polyline(pts, nullptr, false, layer) : 0;
    }
    std::vector<std::vector<MKT_Vector3d>> edges;
    if (!solid_edges(record, edges)) return 0;
    long n = 0;
    for (const std::vector<MKT_Vector3d>& e : edges) {
        // A ring comes with its first point repeated at the end. That point is removed and the
        // closed flag set instead, so no piece of zero length is written. An extruded square gives
        // two closed polylines and four lines, 6 entities.
        const bool closed = e.size() > 2 && e.front().x == e.back().x && e.front().y == e.back().y &&
                            e.front().z == e.back().z;
        if (closed) {
            std::vector<MKT_Vector3d> open(e.begin(), e.end() - 1);
            n += add_polyline(open, nullptr, true, layer);
        } else {
            n += add_polyline(e, nullptr, false, layer);
        }
    }
    return n;
}

// Returns 1 when the record is a solid, even if it yields no edges, and 0 when it is something
// else. Edges are appended to out, which is not cleared, and are in the record's own units; the
// scale is applied when they are added as polylines.
int CDxfOut::solid_edges(CRecord* record, std::vector<std::vector<MKT_Vector3d>>& out) {
    if (auto* ex = dynamic_cast<CVORN_SolidModel_Extrude*>(record)) {
        const std::vector<MKT_Vector3d>& outline = ex->get_outline();
        const MKT_ReferencePlane& plane = ex->get_plane();
        const double len = ex->get_length();
        if (outline.size() < 2) return 1;
        // The outline is drawn at both ends of the extrusion and each corner is joined across. The
        // outline's own z is ignored; its x and y are mapped through the plane.
        for (double h : {0.0, len}) {
            std::vector<MKT_Vector3d> ring;
            for (const MKT_Vector3d& p : outline) ring.push_back(plane.map_pt(MKT_Vector3d(p.x, p.y, h)));
            ring.push_back(ring.front());
            out.push_back(std::move(ring));
        }
        for (const MKT_Vector3d& p : outline)
            out.push_back({plane.map_pt(MKT_Vector3d(p.x, p.y, 0)), plane.map_pt(MKT_Vector3d(p.x, p.y, len))});
        return 1;
    }
    if (auto* b = dynamic_cast<CKT_Brep*>(record)) {
        std::vector<std::pair<MKT_Vector3d, MKT_Vector3d>> edges;
        brep_edges(b->inq_triangles(), edges);
        for (const auto& [a, c] : edges) out.push_back({a, c});
        return 1;
    }
    return 0;
}

namespace {

// What the entities and blocks hold, for the entity writer and the extents.
struct Content {
    // References and a raw pointer into Impl, so nothing may be added to the drawing while a
    // Content is in use: a growing vector would leave them pointing at old memory.
    const std::vector<Layer>& layers;
    const std::vector<Block>& blocks;
    const std::vector<std::string>& texts;
    const std::vector<DimStyle>& dims;
    const double* numbers;
};

// The name of a DIMENSION's style.
const std::string& dim_style_name(const Content& c, const Entity& e) {
    static const std::string standard = "Standard";
    // Undoes the plus one of dimension_open: 0 is "Standard", 1 is the first declared style.
    return e.count == 0 ? standard : c.dims[e.count - 1].name;
}

// Writes one entity through dxflib.
void write_entity(DL_Dxf& dxf, BufferWriter& dw, const Entity& e, const Content& c) {
    const double* v = c.numbers + e.first;
    // Colour 256 and width -1 mean by layer, like the linetype, so the look of an entity comes
    // entirely from its layer.
    DL_Attributes attr(c.layers[static_cast<size_t>(e.layer)].name, 256, -1, "BYLAYER", 1.0);
    switch (e.kind) {
    case POINT:
        dxf.writePoint(dw, DL_PointData(v[0], v[1], v[2]), attr);
        break;
    case LINE:
        dxf.writeLine(dw, DL_LineData(v[0], v[1], v[2], v[3], v[4], v[5]), attr);
        break;
    case LWPOLY: {
        dxf.writePolyline(dw, DL_PolylineData(static_cast<int>(e.count), 0, 0, e.flag ? 1 : 0, v[0]), attr);
        for (uint32_t i = 0; i < e.count; ++i) {
            // The height in v[0] comes first, so the points start at the second number. The third
            // number of a point is its bulge.
            const double* p = v + 1 + 3 * i;
            dxf.writeVertex(dw, DL_VertexData(p[0], p[1], 0.0, p[2]));
        }
        dxf.writePolylineEnd(dw);
        break;
    }
    case POLY3D: {
        // dxflib writes only LWPOLYLINE in 2000 files: the 3-D form by hand.
        dw.entity("POLYLINE");
        dw.dxfString(100, "AcDbEntity");
        dw.entityAttributes(attr);
        dw.dxfString(100, "AcDb3dPolyline");
        // Group 66 announces that VERTEX entities follow; they end with SEQEND, without which a
        // reader would not know where the polyline stops. In group 70 the value 8 marks it as 3-D
        // and 1 as closed, and 32 marks each vertex as one of a 3-D polyline.
        dw.dxfInt(66, 1);
        dw.dxfReal(10, 0.0);
        dw.dxfReal(20, 0.0);
        dw.dxfReal(30, 0.0);
        dw.dxfInt(70, 8 | (e.flag ? 1 : 0));
        for (uint32_t i = 0; i < e.count; ++i) {
            const double* p = v + 3 * i;
            dw.entity("VERTEX");
            dw.dxfString(100, "AcDbEntity");
            dw.dxfString(8, attr.getLayer());
            dw.dxfString(100, "AcDbVertex");
            dw.dxfString(100, "AcDb3dPolylineVertex");
            dw.dxfReal(10, p[0]);
            dw.dxfReal(20, p[1]);
            dw.dxfReal(30, p[2]);
            dw.dxfInt(70, 32);
        }
        dw.entity("SEQEND");
        dw.dxfString(100, "AcDbEntity");
        dw.dxfString(8, attr.getLayer());
        break;
    }
    case SPLINE: {
        // Written by hand as the 3-D polyline is: the knots, the weights of
        // a rational curve, then the control points.
        const int degree = static_cast<int>(v[0]);
        const size_t knots = static_cast<size_t>(v[1]);
        const double* points = v + 2;
        const double* weights = points + 3 * e.count;
        const double* knot = weights + e.count;
        bool planar = true;
        // Planar here means that all control points have exactly the same z, so the normal can be
        // given as the z axis.
        for (uint32_t i = 1; i < e.count; ++i) planar = planar && points[3 * i + 2] == points[2];
        dw.entity("SPLINE");
        dw.dxfString(100, "AcDbEntity");
        dw.entityAttributes(attr);
        dw.dxfString(100, "AcDbSpline");
        if (planar) {
            dw.dxfReal(210, 0.0);
            dw.dxfReal(220, 0.0);
            dw.dxfReal(230, 1.0);
        }
        // Bit 8 marks a planar and bit 4 a rational spline, 12 for both. The counts in groups 72,
        // 73 and 74 have to match the knots, control points and fit points that follow; there are
        // no fit points.
        dw.dxfInt(70, (planar ? 8 : 0) | (e.flag ? 4 : 0));
        dw.dxfInt(71, degree);
        dw.dxfInt(72, static_cast<int>(knots));
        dw.dxfInt(73, static_cast<int>(e.count));
        dw.dxfInt(74, 0);
        dw.dxfReal(42, 1e-10);
        dw.dxfReal(43, 1e-10);
        for (size_t i = 0; i < knots; ++i) dw.dxfReal(40, knot[i]);
        if (e.flag)
            for (uint32_t i = 0; i < e.count; ++i) dw.dxfReal(41, weights[i]);
        for (uint32_t i = 0; i < e.count; ++i) {
            dw.dxfReal(10, points[3 * i]);
            dw.dxfReal(20, points[3 * i + 1]);
            dw.dxfReal(30, points[3 * i + 2]);
        }
        break;
    }
    case CIRCLE:
        dxf.writeCircle(dw, DL_CircleData(v[0], v[1], v[2], v[3]), attr);
        break;
    case ARC:
        dxf.writeArc(dw, DL_ArcData(v[0], v[1], v[2], v[3], v[4], v[5]), attr);
        break;
    case TEXT: {
        // Placement 1..9 runs up the columns left, centre, right; DXF
        // takes a horizontal (0 left, 1 centre, 2 right) and a vertical
        // (1 bottom, 2 middle, 3 top) justification.
        const int code = e.flag - 1;
        // Placement 5 gives code 4 and thus horizontal 1 and vertical 2, centre and middle.
        // Placement 9 gives 2 and 3, right and top.
        int h = code / 3, vj = code % 3 + 1;
        if (h == 0 && vj == 1) vj = 0;  // left on the baseline: the plain form
        // dxflib expects a text's angle in radians and converts it itself, while the arc and
        // insert angles are passed on in degrees.
        const double rad = v[5] * std::numbers::pi / 180.0;
        dxf.writeText(dw,
                      DL_TextData(v[0], v[1], v[2], v[0], v[1], v[2], v[3], v[4], 0, h, vj,
                                  c.texts[static_cast<size_t>(e.text)], "CHINESE", rad),
                      attr);
        break;
    }
    case INSERT: {
        const Block& b = c.blocks[static_cast<size_t>(e.text)];
        dxf.writeInsert(dw, DL_InsertData(b.name, v[0], v[1], v[2], v[3], v[4], 1.0, v[5], 1, 1, 0, 0), attr);
        break;
    }
    case DIMENSION: {
        // A rotated (70 = 0) or aligned (1) dimension whose block is its
        // own (+32), the text at its default place, or where it is given
        // (+128) when it stands beyond the extension lines.
        dw.entity("DIMENSION");
        dw.dxfString(100, "AcDbEntity");
        dw.dxfString(8, attr.getLayer());
        dw.dxfString(100, "AcDbDimension");
        dw.dxfString(2, c.blocks[static_cast<size_t>(e.block)].name);
        // Groups 10, 20, 30 hold the end of the dimension line and 11, 21, 31 the text's middle.
        // The measured points follow further down in 13 and 14 with their y and z groups, read
        // from v[6] and v[9].
        for (int k = 0; k < 3; ++k) dw.dxfReal(10 + 10 * k, v[k]);
        for (int k = 0; k < 3; ++k) dw.dxfReal(11 + 10 * k, v[3 + k]);
        dw.dxfInt(70, (e.flag & 1 ? 1 : 0) | 32 | (e.flag & 2 ? 128 : 0));
        dw.dxfString(1, c.texts[static_cast<size_t>(e.text)]);
        dw.dxfReal(42, v[13]);
        dw.dxfString(3, dim_style_name(c, e));
        dw.dxfString(100, "AcDbAlignedDimension");
        for (int k = 0; k < 3; ++k) dw.dxfReal(13 + 10 * k, v[6 + k]);
        for (int k = 0; k < 3; ++k) dw.dxfReal(14 + 10 * k, v[9 + k]);
        // The direction measured; an aligned dimension's is its points'
        // (readers that measure along group 50 get the same length).
        dw.dxfReal(50, v[12]);
        if (!(e.flag & 1)) dw.dxfString(100, "AcDbRotatedDimension");
        break;
    }
    }
}

// The extents of entities (file coordinates): texts by a box of their
// characters (a character of code page 950's two bytes one height wide,
// another 0.8 of it, times the width factor) set by their placement;
// inserts by their block's box turned and scaled; a dimension by its block.
class Extents {
public:
    // One slot per block, sized once and not changed later, so the references that block() returns
    // stay valid during the recursion.
    explicit Extents(const Content& c) : m_c(c), m_block(c.blocks.size()), m_state(c.blocks.size(), 0) {}

    void add(Box& box, const Entity& e) {
        const double* v = m_c.numbers + e.first;
        switch (e.kind) {
        case POINT:
            box.add(v[0], v[1], v[2]);
            break;
        case LINE:
            box.add(v[0], v[1], v[2]);
            box.add(v[3], v[4], v[5]);
            break;
        case LWPOLY:
            for (uint32_t i = 0; i < e.count; ++i) box.add(v[1 + 3 * i], v[2 + 3 * i], v[0]);
            break;
        case POLY3D:
            for (uint32_t i = 0; i < e.count; ++i) box.add(v[3 * i], v[3 * i + 1], v[3 * i + 2]);
            break;
        case SPLINE:
            // The curve lies within the hull of its control points.
            for (uint32_t i = 0; i < e.count; ++i) box.add(v[2 + 3 * i], v[3 + 3 * i], v[4 + 3 * i]);
            break;
        case CIRCLE:
        case ARC:
            // An arc is measured as its full circle, so its box can be larger than the arc but not
            // smaller.
            box.add(v[0] - v[3], v[1] - v[3], v[2]);
            box.add(v[0] + v[3], v[1] + v[3], v[2]);
            break;
        case TEXT: {
            const std::string& t = m_c.texts[static_cast<size_t>(e.text)];
            double chars = 0;
            for (size_t i = 0; i < t.size(); ++i) {
                // In code page 950 a byte from 0x81 up starts a character of two bytes, so the
                // second byte is skipped. One letter and one Chinese character give 0.8 + 1.0 =
                // 1.8 heights.
                if (static_cast<unsigned char>(t[i]) >= 0x81 && i + 1 < t.size()) {
                    chars += 1.0;
                    ++i;
                } else {
                    chars += 0.8;
                }
            }
            const double h = v[3], w = chars * h * v[4];
            const int code = e.flag - 1, col = code / 3, row = code % 3;
            // Moves the box so that the placement's point falls on the text's point: column 1 and
            // row 1, placement 5, shift it left by half its width and down by half its height. The
            // corners are then turned about that point.
            const double x0 = -w * col / 2.0, y0 = -h * row / 2.0;
            const double r = v[5] * std::numbers::pi / 180.0, cs = std::cos(r), sn = std::sin(r);
            for (double dx : {x0, x0 + w})
                for (double dy : {y0, y0 + h}) box.add(v[0] + dx * cs - dy * sn, v[1] + dx * sn + dy * cs, v[2]);
            break;
        }
        case INSERT: {
            const size_t k = static_cast<size_t>(e.text);
            const Box& b = block(k);
            if (b.empty()) break;
            const double* base = m_c.blocks[k].base;
            const double r = v[5] * std::numbers::pi / 180.0, cs = std::cos(r), sn = std::sin(r);
            for (double x : {b.x0, b.x1})
                for (double y : {b.y0, b.y1}) {
                    // Base point off first, then scale, then rotation, then the insertion point. A
                    // corner (2,1) with base 0, scales 2 and angle 90 inserted at (10,0) becomes
                    // (4,2) and lands at (8,4).
                    const double px = (x - base[0]) * v[3], py = (y - base[1]) * v[4];
                    box.add(v[0] + px * cs - py * sn, v[1] + px * sn + py * cs, v[2] + b.z0 - base[2]);
                }
            break;
        }
        case DIMENSION: {
            const Box& b = block(static_cast<size_t>(e.block));
            // The picture block has base 0 and was filled in the coordinates of the block around
            // it, so its box is taken over without a transform.
            if (!b.empty()) {
                box.add(b.x0, b.y0, b.z0);
                box.add(b.x1, b.y1, b.z1);
            }
            break;
        }
        }
    }

private:
    // A block's box, once; a block that (through others) inserts itself
    // counts as empty there.
    const Box& block(size_t k) {
        if (m_state[k] == 0) {
            // Marked before its entities are visited: a path that leads back here finds a state
            // other than 0 and gets the still empty box, which ends the recursion. The box is
            // built in a local and stored once complete.
            m_state[k] = 1;
            Box b;
            for (const Entity& e : m_c.blocks[k].entities) add(b, e);
            m_block[k] = b;
            m_state[k] = 2;
        }
        return m_block[k];
    }

    const Content& m_c;
    std::vector<Box> m_block;
    std::vector<char> m_state;  // 0 not yet, 1 being measured, 2 done
};

// Writes a point as DXF numbers it: y is the x code plus 10 and z plus 20, so 12 stands for 12,
// 22, 32.
void write_point(BufferWriter& dw, int code, double x, double y, double z) {
    dw.dxfReal(code, x);
    dw.dxfReal(code + 10, y);
    dw.dxfReal(code + 20, z);
}

// An object's start: its type, handle and owner (the dictionary that holds
// it; 0 for the root dictionary).
void object_head(BufferWriter& dw, const char* type, int handle, int owner) {
    // Writes a given handle and does not advance dxflib's counter. It is meant for handles that
    // are fixed; objects that need a new one call dw.handle() instead.
    dw.dxfString(0, type);
    dw.dxfHex(5, handle);
    dw.dxfHex(330, owner);
}

// A dictionary: its entries by name and handle.
void dictionary(BufferWriter& dw, int handle, int owner, std::initializer_list<std::pair<const char*, int>> entries,
                bool cloning = true) {
    object_head(dw, "DICTIONARY", handle, owner);
    dw.dxfString(100, "AcDbDictionary");
    if (cloning) dw.dxfInt(280, 0);
    dw.dxfInt(281, 1);
    for (const auto& [name, entry] : entries) {
        dw.dxfString(3, name);
        dw.dxfHex(350, entry);
    }
}

// A layout: plot settings of no device, the layout's tab, limits and the
// block record of its space.
void layout(BufferWriter& dw, int handle, int owner, const char* name, int tab, bool model, int block_record) {
    object_head(dw, "LAYOUT", handle, owner);
    dw.dxfString(100, "AcDbPlotSettings");
    dw.dxfString(1, "");
    dw.dxfString(2, "none_device");
    dw.dxfString(4, "");
    dw.dxfString(6, "");
    for (int code : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 140, 141}) dw.dxfReal(code, 0.0);
    dw.dxfReal(142, 1.0);
    dw.dxfReal(143, 1.0);
    dw.dxfInt(70, model ? 1712 : 688);
    dw.dxfInt(72, 0);
    dw.dxfInt(73, 0);
    dw.dxfInt(74, model ? 0 : 5);
    dw.dxfString(7, "");
    dw.dxfInt(75, model ? 0 : 16);
    dw.dxfReal(147, 1.0);
    dw.dxfReal(148, 0.0);
    dw.dxfReal(149, 0.0);
    dw.dxfString(100, "AcDbLayout");
    dw.dxfString(1, name);
    dw.dxfInt(70, 1);
    dw.dxfInt(71, tab);
    const bool first = tab == 1;  // the first paper layout keeps limits of an A3 sheet
    dw.dxfReal(10, 0.0);
    dw.dxfReal(20, 0.0);
    dw.dxfReal(11, first ? 420.0 : 12.0);
    dw.dxfReal(21, first ? 297.0 : 9.0);
    write_point(dw, 12, 0.0, 0.0, 0.0);
    // A minimum of 1e20 above a maximum of -1e20 is an inverted box, the way to say that this
    // layout has no extents yet.
    write_point(dw, 14, first ? 1e20 : 0.0, first ? 1e20 : 0.0, first ? 1e20 : 0.0);
    write_point(dw, 15, first ? -1e20 : 0.0, first ? -1e20 : 0.0, first ? -1e20 : 0.0);
    dw.dxfReal(146, 0.0);
    write_point(dw, 13, 0.0, 0.0, 0.0);
    write_point(dw, 16, 1.0, 0.0, 0.0);
    write_point(dw, 17, 0.0, 1.0, 0.0);
    dw.dxfInt(76, 0);
    // The second group 330 of the object. The one in the head names the owning dictionary; this
    // one ties the layout to the block record of its space and must match the handle that record
    // is written with.
    dw.dxfHex(330, block_record);
}

// The OBJECTS section: the named-object dictionary and what it holds (groups,
// layouts, the multiline style, plot settings, plot style names and the
// variables), each object naming its owner, as readers that check the
// drawing's database expect. The handles of the layouts' block records are
// the writer's fixed ones (*Model_Space 1F, *Paper_Space 1B, *Paper_Space0
// 23); the variables take the next free handles.
void write_objects(BufferWriter& dw) {
    // Reads the next handle without taking it. The root dictionary has to name the variables'
    // dictionary before that is written, so the three handles are worked out ahead and nothing
    // between here and there may call dw.handle().
    const int vars = static_cast<int>(dw.getNextHandle());
    const int hidetext = vars + 1, dimassoc = vars + 2;
    dw.dxfString(0, "SECTION");
    dw.dxfString(2, "OBJECTS");
    dictionary(dw, 0xC, 0,
               {{"ACAD_GROUP", 0xD}, {"ACAD_LAYOUT", 0x1A}, {"ACAD_MLINESTYLE", 0x17}, {"ACAD_PLOTSETTINGS", 0x19},
                {"ACAD_PLOTSTYLENAME", 0xE}, {"AcDbVariableDictionary", vars}});
    dictionary(dw, 0xD, 0xC, {});
    object_head(dw, "ACDBDICTIONARYWDFLT", 0xE, 0xC);
    dw.dxfString(100, "AcDbDictionary");
    dw.dxfInt(281, 1);
    dw.dxfString(3, "Normal");
    dw.dxfHex(350, 0xF);
    dw.dxfString(100, "AcDbDictionaryWithDefault");
    dw.dxfHex(340, 0xF);
    object_head(dw, "ACDBPLACEHOLDER", 0xF, 0xE);
    dictionary(dw, 0x17, 0xC, {{"Standard", 0x18}});
    object_head(dw, "MLINESTYLE", 0x18, 0x17);
    dw.dxfString(100, "AcDbMlineStyle");
    dw.dxfString(2, "STANDARD");
    dw.dxfInt(70, 0);
    dw.dxfString(3, "");
    dw.dxfInt(62, 256);
    dw.dxfReal(51, 90.0);
    dw.dxfReal(52, 90.0);
    dw.dxfInt(71, 2);
    for (double offset : {0.5, -0.5}) {
        dw.dxfReal(49, offset);
        dw.dxfInt(62, 256);
        dw.dxfString(6, "BYLAYER");
    }
    dictionary(dw, 0x19, 0xC, {});
    dictionary(dw, 0x1A, 0xC, {{"Layout1", 0x1E}, {"Layout2", 0x26}, {"Model", 0x22}}, false);
    layout(dw, 0x1E, 0x1A, "Layout1", 1, false, 0x1B);
    layout(dw, 0x22, 0x1A, "Model", 0, true, 0x1F);
    layout(dw, 0x26, 0x1A, "Layout2", 2, false, 0x23);
    // The variables: their handles taken from the writer, so that the
    // handle seed stays past every handle written.
    dw.dxfString(0, "DICTIONARY");
    // Takes the handle that vars foretold. The loop below then takes vars + 1 and vars + 2, so
    // HIDETEXT must be written before DIMASSOC, as the values "2" and "1" are listed, or the
    // dictionary's entries would point at each other's object.
    dw.handle();
    dw.dxfHex(330, 0xC);
    dw.dxfString(100, "AcDbDictionary");
    dw.dxfInt(281, 1);
    dw.dxfString(3, "DIMASSOC");
    dw.dxfHex(350, dimassoc);
    dw.dxfString(3, "HIDETEXT");
    dw.dxfHex(350, hidetext);
    for (const char* value : {"2", "1"}) {  // HIDETEXT, then DIMASSOC
        dw.dxfString(0, "DICTIONARYVAR");
        dw.handle();
        dw.dxfHex(330, vars);
        dw.dxfString(100, "DictionaryVariables");
        dw.dxfInt(280, 0);
        dw.dxfString(1, value);
    }
    dw.dxfString(0, "ENDSEC");
}

}  // namespace

bool CDxfOut::is_written_here(const std::string& path) {
    // The first group that save_file writes, byte for byte. Code 999 fills the three columns, so
    // no blanks stand before it. A change to that line must be made here too.
    static constexpr std::string_view kHead = "999\nVORN_TALM\n";
    std::ifstream in(path, std::ios::binary);
    std::string head(kHead.size(), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file that is shorter or cannot be opened yields fewer bytes and so gives false.
    return in.gcount() == static_cast<std::streamsize>(kHead.size()) && head == kHead;
}

int CDxfOut::save_file(const char* path, const char* version, const char* type) {
    mo_Saved.Empty();
    // Whatever is still open is closed, the dimension before the block, since block_close does
    // nothing while a dimension is open. Without this the DIMENSION entity would be missing from
    // its block.
    if (m->dim_open) dimension_close();
    if (m->current != 0) block_close();
    if (m->refused) return 0;
    if (!path || !*path) {
        mo_Error = "NG: 沒有指定檔案";
        return 0;
    }
    const CString target = output_path(CString(path));
    // A drawing from which entities were dropped for bad numbers is not saved at all, so that the
    // loss is noticed; the message gives their count.
    if (ml_NonFinite > 0) {
        mo_Error.Format("NG: %s 未寫入: %ld 個圖元的座標或尺寸不是有限數 (not finite), 圖面會缺少它們", target.GetString(),
                        ml_NonFinite);
        return 0;
    }
    vorn::AtomicFile file;
    std::string error;
    if (!file.open(target.str(), &error)) {
        mo_Error.Format("NG: 無法寫入 %s: %s", target.GetString(), error.c_str());
        return 0;
    }
    DL_Dxf dxf;
    BufferWriter dw(file);
    const Content content{m->layers, m->blocks, m->texts, m->dim_styles, m->numbers.data()};

    Box extents;
    {
        // Measured before anything is written, because the header and the viewport near the top of
        // the file need the result. Only the model space is walked; a block counts where it is
        // inserted.
        Extents measure(content);
        for (const Entity& e : m->blocks[0].entities) measure.add(extents, e);
    }
    // An empty drawing gets a single point at the origin, as the raw values of an empty box would
    // give a maximum below the minimum.
    if (extents.empty()) extents.add(0, 0, 0);
    // The dimension style in force: the first declared, else the defaults.
    const DimStyle dim = m->dim_styles.empty() ? DimStyle{"Standard"} : m->dim_styles.front();

    dw.dxfString(999, "VORN_TALM");
    dw.sectionHeader();
    dw.dxfString(9, "$ACADVER");
    dw.dxfString(1, "AC1015");
    dw.dxfString(9, "$DWGCODEPAGE");
    dw.dxfString(3, "ANSI_950");
    dw.dxfString(9, "$HANDSEED");
    // Filled in at the end, when the last handle is known.
    const unsigned long long seed_at = dw.position() + 4;
    dw.dxfString(5, "00000000");
    dw.dxfString(9, "$INSUNITS");
    dw.dxfInt(70, ml_Units);
    dw.dxfString(9, "$MEASUREMENT");
    dw.dxfInt(70, 1);
    dw.dxfString(9, "$EXTMIN");
    write_point(dw, 10, extents.x0, extents.y0, extents.z0);
    dw.dxfString(9, "$EXTMAX");
    write_point(dw, 10, extents.x1, extents.y1, extents.z1);
    dw.dxfString(9, "$LWDISPLAY");
    dw.dxfInt(290, 1);
    dw.dxfString(9, "$PDSIZE");
    dw.dxfReal(40, is_finite(md_Scale[3]) ? md_Scale[3] : 0.0);
    dw.dxfString(9, "$TEXTSTYLE");
    dw.dxfString(7, "CHINESE");
    // The dimension variables of the style in force, for programs that
    // draw dimensions from the header.
    dw.dxfString(9, "$DIMSTYLE");
    dw.dxfString(2, dim.name);
    dw.dxfString(9, "$DIMSCALE");
    dw.dxfReal(40, dim.overall);
    dw.dxfString(9, "$DIMASZ");
    dw.dxfReal(40, dim.arrow);
    dw.dxfString(9, "$DIMEXO");
    dw.dxfReal(40, dim.offset);
    dw.dxfString(9, "$DIMEXE");
    dw.dxfReal(40, dim.beyond);
    dw.dxfString(9, "$DIMTXT");
    dw.dxfReal(40, dim.text);
    dw.dxfString(9, "$DIMGAP");
    dw.dxfReal(40, dim.gap);
    dw.dxfString(9, "$DIMLFAC");
    dw.dxfReal(40, dim.linear);
    dw.dxfString(9, "$DIMDEC");
    dw.dxfInt(70, dim.decimals);
    dw.dxfString(9, "$DIMTAD");
    dw.dxfInt(70, dim.above);
    dw.sectionEnd();

    dw.sectionTables();
    // The active viewport on the extents: centred, as high as they are or
    // as their width on a screen of 16:10, whichever is more, and a margin.
    {
        const double w = extents.x1 - extents.x0, h = extents.y1 - extents.y0, ratio = 1.6;
        // Extents 320 wide and 100 high give 320 / 1.6 = 200, more than the height, and with the
        // margin 210. A drawing without size, such as a single point, gets height 1, as a view of
        // height 0 shows nothing.
        double height = 1.05 * std::max(h, w / ratio);
        if (!(height > 0)) height = 1.0;
        dw.dxfString(0, "TABLE");
        dw.dxfString(2, "VPORT");
        dw.dxfHex(5, 8);
        dw.dxfString(100, "AcDbSymbolTable");
        dw.dxfInt(70, 1);
        dw.dxfString(0, "VPORT");
        dw.handle();
        dw.dxfString(100, "AcDbSymbolTableRecord");
        dw.dxfString(100, "AcDbViewportTableRecord");
        dw.dxfString(2, "*Active");
        dw.dxfInt(70, 0);
        dw.dxfReal(10, 0.0);
        dw.dxfReal(20, 0.0);
        dw.dxfReal(11, 1.0);
        dw.dxfReal(21, 1.0);
        dw.dxfReal(12, (extents.x0 + extents.x1) / 2.0);
        dw.dxfReal(22, (extents.y0 + extents.y1) / 2.0);
        dw.dxfReal(13, 0.0);
        dw.dxfReal(23, 0.0);
        dw.dxfReal(14, 10.0);
        dw.dxfReal(24, 10.0);
        dw.dxfReal(15, 10.0);
        dw.dxfReal(25, 10.0);
        write_point(dw, 16, 0.0, 0.0, 1.0);
        write_point(dw, 17, 0.0, 0.0, 0.0);
        dw.dxfReal(40, height);
        dw.dxfReal(41, ratio);
        dw.dxfReal(42, 50.0);
        dw.dxfReal(43, 0.0);
        dw.dxfReal(44, 0.0);
        dw.dxfReal(50, 0.0);
        dw.dxfReal(51, 0.0);
        for (auto [code, value] : {std::pair{71, 0}, {72, 100}, {73, 1}, {74, 3}, {75, 0}, {76, 0}, {77, 0}, {78, 0}})
            dw.dxfInt(code, value);
        dw.tableEnd();
    }
    dw.tableLinetypes(4);
    dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    // A positive number is a dash and a negative one a gap. Their lengths, 12.7 and 6.35, add up
    // to the pattern length 19.05 given beside them.
    double dashes[2] = {12.7, -6.35};
    dxf.writeLinetype(dw, DL_LinetypeData("DASHED", "Dashed __ __ __", 0, 2, 19.05, dashes));
    dw.tableEnd();
    // One more than the declared layers, for layer "0", which is written first and belongs to
    // every DXF file.
    dw.tableLayers(static_cast<int>(m->layers.size()) + 1);
    dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 7, 0x00FFFFFF, -3, "CONTINUOUS"));
    for (const Layer& l : m->layers) {
        // Swaps red and blue: the layer keeps 0x00BBGGRR, while a DXF true colour is 0x00RRGGBB.
        // Red, 0x0000FF, becomes 0xFF0000. The nearest index colour goes along with it for readers
        // that use that alone.
        const int rgb = static_cast<int>(((l.color & 0xFF) << 16) | (l.color & 0xFF00) | ((l.color >> 16) & 0xFF));
        dxf.writeLayer(dw, DL_LayerData(l.name, 0),
                       DL_Attributes("", aci_of(l.color), rgb, l.lineweight, l.value ? "DASHED" : "CONTINUOUS"));
    }
    dw.tableEnd();
    // Text styles by hand: dxflib keeps a style's font out of group 3 and
    // writes no big font.
    unsigned long style_handle[2] = {0, 0};
    dw.tableStyle(2);
    {
        const char* styles[2][3] = {{"Standard", "txt", ""}, {"CHINESE", "txt.shx", "chineset.shx"}};
        for (int i = 0; i < 2; ++i) {
            dw.dxfString(0, "STYLE");
            // The handle is kept because the dimension styles further down refer to their text
            // style by handle and not by name. The STYLE table must therefore be written before
            // the DIMSTYLE table.
            style_handle[i] = dw.handle();
            dw.dxfString(100, "AcDbSymbolTableRecord");
            dw.dxfString(100, "AcDbTextStyleTableRecord");
            dw.dxfString(2, styles[i][0]);
            dw.dxfInt(70, 0);
            dw.dxfReal(40, 0.0);
            dw.dxfReal(41, 1.0);
            dw.dxfReal(50, 0.0);
            dw.dxfInt(71, 0);
            dw.dxfReal(42, 2.5);
            dw.dxfString(3, styles[i][1]);
            dw.dxfString(4, styles[i][2]);
        }
    }
    dw.tableEnd();
    dxf.writeView(dw);
    dxf.writeUcs(dw);
    dw.tableAppid(1);
    dxf.writeAppid(dw, "ACAD");
    dw.tableEnd();
    // Dimension styles: "Standard" and the declared ones.
    {
        dw.dxfString(0, "TABLE");
        dw.dxfString(2, "DIMSTYLE");
        dw.dxfHex(5, 0xA);
        dw.dxfString(100, "AcDbSymbolTable");
        dw.dxfInt(70, static_cast<int>(m->dim_styles.size()) + 1);
        dw.dxfString(100, "AcDbDimStyleTable");
        dw.dxfInt(71, 0);
        // "Standard" comes first and uses the text style of the same name. It is what a dimension
        // with style index 0 refers to, so it has to exist even when no style was declared.
        std::vector<DimStyle> all{DimStyle{"Standard", "Standard"}};
        all.insert(all.end(), m->dim_styles.begin(), m->dim_styles.end());
        for (const DimStyle& d : all) {
            dw.dxfString(0, "DIMSTYLE");
            // A DIMSTYLE record carries its handle in group 105, unlike other table records, which
            // use group 5.
            dw.handle(105);
            dw.dxfString(100, "AcDbSymbolTableRecord");
            dw.dxfString(100, "AcDbDimStyleTableRecord");
            dw.dxfString(2, d.name);
            dw.dxfInt(70, 0);
            dw.dxfReal(40, d.overall);
            dw.dxfReal(41, d.arrow);
            dw.dxfReal(42, d.offset);
            dw.dxfReal(44, d.beyond);
            dw.dxfReal(140, d.text);
            dw.dxfReal(144, d.linear);
            dw.dxfReal(147, d.gap);
            dw.dxfInt(73, 0);
            dw.dxfInt(74, 0);
            dw.dxfInt(77, d.above);
            dw.dxfInt(271, d.decimals);
            dw.dxfHex(340, static_cast<int>(style_handle[d.text_style == "Standard" ? 0 : 1]));
        }
        dw.tableEnd();
    }
    // Opens the BLOCK_RECORD table with the records of the model and paper spaces and leaves it
    // open; the loop adds one for each further block, and tableEnd closes it. Each block in the
    // BLOCKS section needs its record here.
    dxf.writeBlockRecord(dw);
    for (size_t i = 1; i < m->blocks.size(); ++i) dxf.writeBlockRecord(dw, m->blocks[i].name);
    dw.tableEnd();
    dw.sectionEnd();

    dw.sectionBlocks();
    // The spaces are defined as empty blocks. The entities of the model space go to the ENTITIES
    // section below, which is why the next loop starts at 1.
    for (const char* space : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
        dxf.writeBlock(dw, DL_BlockData(space, 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(dw, space);
    }
    for (size_t i = 1; i < m->blocks.size(); ++i) {
        const Block& b = m->blocks[i];
        // Flag 1 marks a block as anonymous, which tells readers that it belongs to a dimension
        // and is not one a user can insert by name.
        dxf.writeBlock(dw, DL_BlockData(b.name, b.anonymous ? 1 : 0, b.base[0], b.base[1], b.base[2]));
        for (const Entity& e : b.entities) write_entity(dxf, dw, e, content);
        dxf.writeEndBlock(dw, b.name);
    }
    dw.sectionEnd();

    dw.sectionEntities();
    for (const Entity& e : m->blocks[0].entities) write_entity(dxf, dw, e, content);
    dw.sectionEnd();
    write_objects(dw);
    dw.dxfEOF();

    // Must come before the seed is written: up to a megabyte, in a small drawing the whole file,
    // is still in the buffer until now, so the place to patch may not exist in the file yet.
    if (!dw.finish(&error)) {
        mo_Error.Format("NG: 無法寫入 %s: %s", target.GetString(), error.c_str());
        return 0;
    }
    char seed[16];
    // Past every handle taken from the writer, so a program that edits the drawing can go on
    // numbering from here. Eight digits, to cover the placeholder exactly.
    std::snprintf(seed, sizeof seed, "%08lX", dw.getNextHandle() + 1);
    if (!file.write_at(seed_at, seed, 8, &error) || !file.commit(&error)) {
        mo_Error.Format("NG: 無法寫入 %s: %s", target.GetString(), error.c_str());
        return 0;
    }
    // Set after the commit has succeeded and emptied at the start of the call, so a failed save
    // does not leave the name of an earlier file behind.
    mo_Saved = target;
    return 1;
}
