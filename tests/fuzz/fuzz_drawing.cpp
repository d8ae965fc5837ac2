// A stored drawing (CKT_Draw's own Serialize, over its own pointer table):
// whatever the bytes, the read throws the archive's CString (or the codec's
// error for a text) or gives a drawing whose every primitive dumps, outlines
// and stores again, and reads back to the same dump.
#include <string>

#include "CArchive.h"
#include "CKT_Draw.h"
#include "CMemFile.h"
#include "CVORN_ReadContext.h"
#include "CVORN_XAR.h"
#include "draw_dump.h"
#include "fuzz_support.h"
#include "text_codec.h"

namespace vorn_fuzz {

namespace {

// Reads bytes into d through a pointer table of the read's own; false when
// the read refused them.
bool read_drawing(const std::string& bytes, CKT_Draw& d) {
    CVORN_XAR pointers;
    CVORN_ReadContext context;
    context.mp_PointerTable = &pointers;
    try {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        ar.SetReadContext(&context);
        d.Serialize(ar);
    } catch (const CString&) {
        fuzz_check(d.get_primitives().empty(), "a refused drawing keeps primitives");
        return false;
    } catch (const vorn::CodecError&) {
        return false;
    }
    pointers.XAR_set_waiting_pointers();
    return true;
}

}  // namespace

int drawing(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CKT_Draw d;
    if (!read_drawing(bytes, d)) return 0;
    std::string text;
    vorn::draw::dump_record(d, text);
    std::vector<std::vector<MKT_Vector2d>> lines;
    for (const CKT_Draw::Primitive& p : d.get_primitives()) d.outline(p, lines);
    MKT_RangeUV range;
    d.Mark_inq_bounding_box(0, nullptr, range);

    // Stored again and read back: the same drawing.
    std::string again;
    {
        CVORN_XAR pointers;
        CVORN_ReadContext context;
        context.mp_PointerTable = &pointers;
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        ar.SetReadContext(&context);
        try {
            d.Serialize(ar);
            ar.Close();
        } catch (const CString&) {
            return 0;  // a name or text that code page 950 cannot hold
        } catch (const vorn::CodecError&) {
            return 0;
        }
        again = file.data();
    }
    CKT_Draw r;
    fuzz_check(read_drawing(again, r), "a stored drawing does not read back");
    std::string text2;
    vorn::draw::dump_record(r, text2);
    fuzz_check(text == text2, "a drawing reads back different");
    return 0;
}

}  // namespace vorn_fuzz
