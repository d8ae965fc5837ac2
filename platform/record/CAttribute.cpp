/*
 * Copies a display attribute and moves its values to and from an archive or a byte buffer. The
 * archive form carries a version and widens or narrows the layer to a fixed size; the byte form
 * has neither. Derived classes extend copy, Serialize and the byte methods by calling these first.
 */
#include "CAttribute.h"

#include <cstdint>

#include "CArchive.h"
#include "record_bytes.h"

IMPLEMENT_SERIAL(CAttribute, CObject, 0)

namespace {
constexpr int32_t kAttributeVersion = 1;
}

CAttribute* CAttribute::duplicate() const {
    // Created through the runtime class, so a derived attribute duplicates as its own type and the
    // virtual copy below fills the derived fields too.
    CObject* obj = GetRuntimeClass()->CreateObject();
    auto* copy = dynamic_cast<CAttribute*>(obj);
    if (!copy) {
        delete obj;
        return nullptr;
    }
    copy->copy(*this);
    return copy;
}

void CAttribute::copy(const CAttribute& other) {
    mu_Flag = other.mu_Flag;
    mf_Red = other.mf_Red;
    mf_Green = other.mf_Green;
    mf_Blue = other.mf_Blue;
    mf_Alpha = other.mf_Alpha;
    mu_LinePattern = other.mu_LinePattern;
    mu_LineWidth = other.mu_LineWidth;
    ml_Layer = other.ml_Layer;
}

void CAttribute::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kAttributeVersion << mu_Flag << mf_Red << mf_Green << mf_Blue << mf_Alpha << mu_LinePattern
           << mu_LineWidth << static_cast<int32_t>(ml_Layer);
        return;
    }
    int32_t version = 0;
    ar >> version;
    // Checked before any field is read, so an unknown version throws with the attribute still
    // unchanged.
    if (version < 1 || version > kAttributeVersion) {
        CString message;
        message.Format("NG: attribute version %d is not known", static_cast<int>(version));
        throw message;
    }
    // Read through an int32_t because the size of long differs between platforms.
    int32_t layer = 0;
    ar >> mu_Flag >> mf_Red >> mf_Green >> mf_Blue >> mf_Alpha >> mu_LinePattern >> mu_LineWidth >> layer;
    ml_Layer = layer;
}

long CAttribute::write_byte(std::vector<unsigned char>& out) const {
    using record_bytes::put;
    return put(out, mu_Flag) + put(out, mf_Red) + put(out, mf_Green) + put(out, mf_Blue) + put(out, mf_Alpha) +
           put(out, mu_LinePattern) + put(out, mu_LineWidth) + put(out, ml_Layer);
}

long CAttribute::read_byte(const unsigned char* data) {
    using record_bytes::get;
    // n is the offset of the next field; no length is passed, so data must hold a whole snapshot.
    long n = 0;
    n += get(data + n, mu_Flag);
    n += get(data + n, mf_Red);
    n += get(data + n, mf_Green);
    n += get(data + n, mf_Blue);
    n += get(data + n, mf_Alpha);
    n += get(data + n, mu_LinePattern);
    n += get(data + n, mu_LineWidth);
    n += get(data + n, ml_Layer);
    return n;
}
