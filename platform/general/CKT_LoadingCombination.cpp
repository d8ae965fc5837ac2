/*
 * Keeps the terms of a load combination in three parallel vectors, where one index addresses the
 * factor, id and type of the same term. Terms are added and cleared in all three together, and
 * reading goes through add_data as well, so their lengths stay equal.
 */
#include "CKT_LoadingCombination.h"

#include <cstdint>

#include "CArchive.h"

void CKT_LoadingCombination::add_data(double factor, long id, unsigned char type) {
    mo_Factors.push_back(factor);
    mo_IDs.push_back(id);
    mo_Types.push_back(type);
}

long CKT_LoadingCombination::get_data(double*& factors, long*& ids, unsigned char*& types) {
    factors = mo_Factors.data();
    ids = mo_IDs.data();
    types = mo_Types.data();
    return get_count();
}

int CKT_LoadingCombination::inq_load_factor(unsigned char type, long id, double* factor) const {
    for (size_t i = 0; i < mo_Factors.size(); ++i) {
        // Type and index must both match, because basic load 3 and combination 3 are different
        // terms.
        if (mo_Types[i] != type || mo_IDs[i] != id) continue;
        if (factor) *factor = mo_Factors[i];
        return 1;
    }
    return 0;
}

void CKT_LoadingCombination::empty() {
    mo_Factors.clear();
    mo_IDs.clear();
    mo_Types.clear();
}

void CKT_LoadingCombination::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(mb_Design) << static_cast<int32_t>(mo_Factors.size());
        for (size_t i = 0; i < mo_Factors.size(); ++i)
            ar << mo_Factors[i] << static_cast<int32_t>(mo_IDs[i]) << static_cast<BYTE>(mo_Types[i]);
        return;
    }
    int32_t design = 0, count = 0;
    ar >> design >> count;
    // Checked before the cast below, which would turn -1 into a huge unsigned count. The old terms
    // and design flag are still untouched at this point.
    if (count < 0) throw CString("NG: load combination with a negative term count");
    // A term is a double, an int32 and a byte.
    ar.check_count(static_cast<ULONGLONG>(count), 13, "load combination terms");
    empty();
    mb_Design = design;
    for (int32_t i = 0; i < count; ++i) {
        double factor = 0.0;
        int32_t id = 0;
        BYTE type = 0;
        ar >> factor >> id >> type;
        add_data(factor, id, type);
    }
}
