/*
 * Describes one support of a beam as a kind code, two widths and a link to a member, and converts
 * it from text, to text and through an archive. The kinds are the letters X, B, G, C and W, where
 * X stands for none and has no size.
 */
#include "CVORN_Support.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "CArchive.h"
#include "CVORN_XAR.h"
#include "string_helpers.h"

// to_string indexes this text with mu_Type, so the letters must stay in the order of the TYPE_
// values.
const char* const CVORN_Support::mo_Type_Names = "XBGCW";

void CVORN_Support::init(const char* type, const char* width, const char* depth) {
    // A null or unknown type leaves the whole record as it was; "X" clears both widths without
    // looking at the size texts. Case counts here, unlike in string_to_type.
    if (!type) return;
    unsigned char kind = TYPE_X;
    if (std::strcmp(type, "C") == 0)
        kind = TYPE_C;
    else if (std::strcmp(type, "G") == 0)
        kind = TYPE_G;
    else if (std::strcmp(type, "B") == 0)
        kind = TYPE_B;
    else if (std::strcmp(type, "W") == 0)
        kind = TYPE_W;
    else if (std::strcmp(type, "X") == 0) {
        mu_Type = TYPE_X;
        mf_Width1 = mf_Width2 = 0.0f;
        return;
    } else
        return;
    mu_Type = kind;
    // Sizes read whole (a text that is none gives 0).
    double w = 0, d = 0;
    // A size beyond 1e6 either way also becomes 0, so "2000000" gives 0.
    if (!width || !text_to_double(width, w) || std::fabs(w) > 1e6) w = 0;
    if (!depth || !text_to_double(depth, d) || std::fabs(d) > 1e6) d = 0;
    mf_Width1 = static_cast<float>(w);
    mf_Width2 = static_cast<float>(d);
}

unsigned char CVORN_Support::string_to_type(const char* text) {
    CString upper(text ? text : "");
    upper.MakeUpper();
    if (upper == "B") return TYPE_B;
    if (upper == "G") return TYPE_G;
    if (upper == "C") return TYPE_C;
    if (upper == "W") return TYPE_W;
    return TYPE_X;
}

CString CVORN_Support::to_string() const {
    CString text;
    // X prints zeros whatever the widths hold, C with 60 and 80 gives "C   60.00   80.00", and a
    // kind above W gives an empty text.
    if (mu_Type == TYPE_X)
        text.Format("X %7.2f %7.2f", 0.0, 0.0);
    else if (mu_Type <= TYPE_W)
        text.Format("%c %7.2f %7.2f", mo_Type_Names[mu_Type], static_cast<double>(mf_Width1),
                    static_cast<double>(mf_Width2));
    return text;
}

int CVORN_Support::is_equal(const CVORN_Support& other) const {
    // Widths 60 and 60.5 count as equal, 60 and 60.6 do not. Equality does not chain: 60 matches
    // 60.4 and 60.4 matches 60.8, yet 60 and 60.8 differ. The member link is not compared.
    return mu_Type == other.mu_Type && std::fabs(static_cast<double>(mf_Width1) - other.mf_Width1) <= 0.5 &&
                   std::fabs(static_cast<double>(mf_Width2) - other.mf_Width2) <= 0.5
               ? 1
               : 0;
}

void CVORN_Support::Serialize(CArchive& ar) {
    CVORN_XAR& xar = CVORN_XAR::of(ar);
    if (ar.IsStoring()) {
        // The reading half takes the fields in this same order and these types; changing one side
        // alone would misread everything after it.
        ar << static_cast<BYTE>(mu_Type) << mf_Width1 << mf_Width2;
        xar.write_ptr(ar, mp_Member);
        return;
    }
    BYTE type = 0;
    float w1 = 0.0f, w2 = 0.0f;
    ar >> type >> w1 >> w2;
    // A kind this program does not know is read as none.
    set(type > TYPE_W ? static_cast<BYTE>(TYPE_X) : type, nullptr, w1, w2);
    // The link is read even when the kind was replaced by X, which keeps the archive in step for
    // the next object.
    xar.get_pointer(xar.read_ptr(ar), mp_Member);
}
