/*
 * Moves a rule of twelve bar limits between value lists, text and archive; read_data splits the
 * text and lets set_data check every value before storing one, so a refused list never leaves a
 * half-changed rule.
 */
#include "CExtraRule_Beam.h"

#include <limits>

#include "CArchive.h"
#include "string_helpers.h"

void CExtraRule_Beam::set_default(int kind) {
    ml_Kind = kind;
    mo_Limits.fill(0);
}

int CExtraRule_Beam::set_data(const std::vector<long>& values) {
    if (values.size() != COUNT) return 0;
    // Bar counts: a negative one, or one the stored form cannot hold, makes
    // the whole rule unusable.
    for (long v : values)
        if (v < 0 || v > std::numeric_limits<int32_t>::max()) return 0;
    for (size_t i = 0; i < COUNT; ++i) mo_Limits[i] = static_cast<int32_t>(values[i]);
    return 1;
}

void CExtraRule_Beam::write_data(CString& out) const {
    for (size_t i = 0; i < COUNT; ++i) {
        if (i) out += ", ";
        out.AppendFormat("%d", mo_Limits[i]);
    }
}

int CExtraRule_Beam::read_data(const char* text, int default_kind) {
    std::vector<long> values;
    // The text "2, 2, 2" gives three values, so the default of default_kind is set; twelve good
    // values return 1 and leave ml_Kind as it was.
    if (string_2_tokens(text ? text : "", values, " ,\t") == COUNT && set_data(values)) return 1;
    set_default(default_kind);
    return 0;
}

void CExtraRule_Beam::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << ml_Kind;
        for (int32_t v : mo_Limits) ar << v;
        return;
    }
    ar >> ml_Kind;
    for (int32_t& v : mo_Limits) ar >> v;
}
