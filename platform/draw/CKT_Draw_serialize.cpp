// The drawing's own part of the archive, after the record part:
//   int32 version (1)
//   double start x, start y; int32 current attribute
//   uint32 string count, the strings
//   uint32 number count, the numbers (float)
//   uint32 count count, the counts (int32)
//   uint32 primitive count, per primitive:
//     int32 kind, int32 attribute, pointer id of the marked record,
//     int32 code, int32 flag, int32 text, int32 a, int32 b,
//     int32 first number, int32 first count, 3 doubles,
//     uint32 point count, the points (double x, double y)
// Data pointers of control records are not stored (the owner points the
// dimensions to its style again after a read).
#include <cmath>
#include <cstdint>

#include "CArchive.h"
#include "CKT_Draw.h"
#include "CVORN_XAR.h"

namespace {

[[noreturn]] void refuse(const char* what, long index) {
    CString message;
    message.Format("NG: drawing primitive %ld: %s", index, what);
    throw message;
}

int32_t to32(long v) {
    if (v > INT32_MAX || v < INT32_MIN) throw CString("NG: a drawing number does not fit in the file");
    return static_cast<int32_t>(v);
}

uint32_t count32(size_t n) {
    if (n > 0x7FFFFFFFu) throw CString("NG: too many drawing items to store");
    return static_cast<uint32_t>(n);
}

// How many points each kind must have; -1: at least two.
long points_of(CKT_Draw::Kind kind) {
    switch (kind) {
    case CKT_Draw::KIND_SEG:
    case CKT_Draw::KIND_PLY:
    case CKT_Draw::KIND_GUIDE_PLY:
        return -1;
    case CKT_Draw::KIND_RECT:
        return 4;
    case CKT_Draw::KIND_RECTX:
    case CKT_Draw::KIND_ARROW:
    case CKT_Draw::KIND_HOOP:
    case CKT_Draw::KIND_HOOP_U:
    case CKT_Draw::KIND_TIE:
        return 2;
    case CKT_Draw::KIND_CIRCLE:
    case CKT_Draw::KIND_TEXT:
    case CKT_Draw::KIND_CTL_TEXT:
    case CKT_Draw::KIND_SECTION:
        return 1;
    case CKT_Draw::KIND_CTL:
        return 0;
    default:
        return -2;  // the grid: a + b
    }
}

}  // namespace

void CKT_Draw::Serialize(CArchive& ar) {
    CRecord::Serialize(ar);
    CVORN_XAR& xar = CVORN_XAR::of(ar);
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(kDrawVersion) << mo_Start.x << mo_Start.y << to32(ml_Attribute);
        ar << count32(mo_Strings.size());
        for (const CString& s : mo_Strings) ar << s;
        ar << count32(mo_Numbers.size());
        for (float f : mo_Numbers) ar << f;
        ar << count32(mo_Counts.size());
        for (long c : mo_Counts) ar << to32(c);
        ar << count32(mo_Primitives.size());
        for (size_t i = 0; i < mo_Primitives.size(); ++i) {
            const Primitive& p = mo_Primitives[i];
            // A highlighted primitive is stored with its own attribute.
            long attribute = p.attribute;
            for (const auto& [h, own] : mo_Highlight)
                if (h == i) attribute = own;
            ar << static_cast<int32_t>(p.kind) << to32(attribute);
            xar.write_ptr(ar, p.mark);
            ar << to32(p.code) << static_cast<int32_t>(p.flag) << to32(p.text) << to32(p.a) << to32(p.b)
               << to32(p.first_number) << to32(p.first_np) << p.values[0] << p.values[1] << p.values[2];
            ar << count32(p.points.size());
            for (const MKT_Vector2d& q : p.points) ar << q.x << q.y;
        }
        return;
    }

    try {
        int32_t version = 0;
        ar >> version;
        if (version < 1 || version > kDrawVersion) {
            CString message;
            message.Format("NG: drawing version %d is not known", static_cast<int>(version));
            throw message;
        }
        int32_t attribute = 0;
        ar >> mo_Start.x >> mo_Start.y >> attribute;
        ml_Attribute = attribute;
        mp_Mark = nullptr;
        mo_Highlight.clear();

        uint32_t n = 0;
        ar >> n;
        ar.check_count(n, 1, "drawing texts");  // an empty text is its length byte
        mo_Strings.assign(n, CString());
        for (CString& s : mo_Strings) ar >> s;
        ar >> n;
        ar.check_count(n, 4, "drawing numbers");
        mo_Numbers.assign(n, 0.0f);
        for (float& f : mo_Numbers) ar >> f;
        ar >> n;
        ar.check_count(n, 4, "drawing counts");
        mo_Counts.assign(n, 0);
        for (long& c : mo_Counts) {
            int32_t v = 0;
            ar >> v;
            if (v < 0) throw CString("NG: a negative count in a drawing");
            c = v;
        }
        ar >> n;
        // The smallest primitive: 10 int32, an id of at least 4 bytes, 3
        // doubles and its point count.
        ar.check_count(n, 72, "drawing primitives");
        mo_Primitives.clear();
        // The marks wait in their primitives for records read later: the
        // list is sized once and not moved until the read is over.
        mo_Primitives.resize(n);
        const long strings = static_cast<long>(mo_Strings.size());
        const long numbers = static_cast<long>(mo_Numbers.size());
        const long counts = static_cast<long>(mo_Counts.size());
        for (uint32_t i = 0; i < n; ++i) {
            Primitive& p = mo_Primitives[i];
            const long index = static_cast<long>(i);
            int32_t kind = 0, attr = 0, code = 0, flag = 0, text = 0, a = 0, b = 0, first_number = 0, first_np = 0;
            ar >> kind >> attr;
            const ULONGLONG mark = xar.read_ptr(ar);
            ar >> code >> flag >> text >> a >> b >> first_number >> first_np >> p.values[0] >> p.values[1] >>
                p.values[2];
            if (kind < 0 || kind >= KIND_COUNT) refuse("unknown kind", index);
            if (text < -1 || text >= strings) refuse("text outside the drawing's texts", index);
            if (a < 0 || b < 0) refuse("negative count", index);
            if (first_number < 0 || first_number > numbers || first_np < 0 || first_np > counts)
                refuse("numbers outside the drawing's numbers", index);
            for (double v : p.values)
                if (!std::isfinite(v)) refuse("a number that is not finite", index);
            p.kind = static_cast<Kind>(kind);
            p.attribute = attr;
            p.code = code;
            p.flag = flag;
            p.text = text;
            p.a = a;
            p.b = b;
            p.first_number = first_number;
            p.first_np = first_np;
            if (p.kind == KIND_CTL && code == 15 && first_number + static_cast<long>(b) > numbers)
                refuse("bar polyline past the drawing's numbers", index);
            uint32_t np = 0;
            ar >> np;
            ar.check_count(np, 16, "drawing points");
            const long want = points_of(p.kind);
            const bool fits = want == -1   ? np >= 2
                              : want == -2 ? static_cast<long>(np) == static_cast<long>(a) + b && np > 0
                                           : static_cast<long>(np) == want;
            if (!fits) refuse("wrong number of points for its kind", index);
            p.points.resize(np);
            for (MKT_Vector2d& q : p.points) {
                ar >> q.x >> q.y;
                if (!std::isfinite(q.x) || !std::isfinite(q.y)) refuse("a point that is not finite", index);
            }
            xar.get_pointer(mark, p.mark);
        }
    } catch (...) {
        // Waiting marks point into the list: it keeps its storage (the read's
        // pointer table is dropped with the failed read) but holds nothing.
        for (Primitive& p : mo_Primitives) p = Primitive();
        mo_Primitives.clear();
        mo_Strings.clear();
        mo_Numbers.clear();
        mo_Counts.clear();
        throw;
    }
}
