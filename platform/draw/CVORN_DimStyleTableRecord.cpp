/*
 * Writes a dimension style to an archive behind a version number, or reads one back field by field
 * and checks it before the object changes.
 */
#include "CVORN_DimStyleTableRecord.h"

#include <cmath>
#include <cstdint>

#include "CArchive.h"

namespace {
constexpr int32_t kVersion = 1;
}

void CVORN_DimStyleTableRecord::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // Field order and the int32 casts must match the read below, or every later value shifts.
        ar << kVersion << mo_Name << md_TextHeight << md_ArrowSize << md_ExtensionOffset << md_ExtensionBeyond
           << md_TextGap << md_OverallScale << md_LinearScale << static_cast<int32_t>(ml_Decimals)
           << static_cast<int32_t>(ml_TextAbove) << static_cast<int32_t>(ml_Colour) << mo_TextStyle;
        return;
    }
    int32_t version = 0;
    ar >> version;
    if (version < 1 || version > kVersion) {
        CString message;
        message.Format("NG: dimension style version %d is not known", static_cast<int>(version));
        throw message;
    }
    // Reading goes into a local record, so a throw from the checks below leaves this object's
    // style as it was.
    CVORN_DimStyleTableRecord r;
    int32_t decimals = 0, above = 0, colour = 0;
    ar >> r.mo_Name >> r.md_TextHeight >> r.md_ArrowSize >> r.md_ExtensionOffset >> r.md_ExtensionBeyond >>
        r.md_TextGap >> r.md_OverallScale >> r.md_LinearScale >> decimals >> above >> colour >> r.mo_TextStyle;
    // NaN passes v < 0.0 as false, so isfinite must catch it; zero is accepted, even for the
    // scales.
    for (double v : {r.md_TextHeight, r.md_ArrowSize, r.md_ExtensionOffset, r.md_ExtensionBeyond, r.md_TextGap,
                     r.md_OverallScale, r.md_LinearScale})
        if (!std::isfinite(v) || v < 0.0) throw CString("NG: a dimension style size is not a size");
    if (decimals < 0 || decimals > 8) throw CString("NG: dimension style decimals outside 0 .. 8");
    r.ml_Decimals = decimals;
    r.ml_TextAbove = above;
    r.ml_Colour = colour;
    *this = r;
}
