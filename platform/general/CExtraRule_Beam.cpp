#include "CExtraRule_Beam.h"

#include "CArchive.h"

void CExtraRule_Beam::set_default(int kind) {
    ml_Kind = kind;
    mo_Limits.fill(0);
}

int CExtraRule_Beam::set_data(const std::vector<long>& values) {
    if (values.size() != COUNT) return 0;
    for (size_t i = 0; i < COUNT; ++i) mo_Limits[i] = static_cast<int32_t>(values[i]);
    return 1;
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
