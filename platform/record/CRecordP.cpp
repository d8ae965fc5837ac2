/*
 * Implements a record that points at another record without owning it. The target can be dropped
 * by a string notification, by a coded notification or by a sweep over records that have gone. The
 * link is stored in two forms: the archive writes a pointer id through CVORN_XAR, while the
 * in-memory snapshot writes the target's serial and looks it up among live records on reading. In
 * both, the base record's data comes first.
 */
#include "CRecordP.h"

#include <cstdint>

#include "CArchive.h"
#include "CVORN_XAR.h"
#include "record_bytes.h"

IMPLEMENT_SERIAL(CRecordP, CRecord, 0)

namespace {
constexpr int32_t kRecordPVersion = 1;
}

CRecordP* CRecordP::find_objP(CRecord* list, const CRecord* target) {
    if (!list || !target) return nullptr;
    const long n = list->get_fieldcount();
    for (long i = 0; i < n; ++i) {
        auto* p = dynamic_cast<CRecordP*>(list->get_field(i));
        // A record may list itself among its fields; the p != list test keeps the list from being
        // returned as its own item.
        if (p && p != list && p->mp_Obj == target) return p;
    }
    return nullptr;
}

void CRecordP::get_name_display(CString& out) {
    if (mp_Obj)
        mp_Obj->get_name_display(out);
    else
        CRecord::get_name_display(out);
}

void CRecordP::copy(CRecord* other) {
    CRecord::copy(other);
    if (auto* p = dynamic_cast<CRecordP*>(other)) mp_Obj = p->mp_Obj;
}

long CRecordP::record_notify(const char* what, void* p, void*, CVORN_MenuItem*) {
    // p is only compared as an address, never dereferenced.
    if (what && CString(what).CompareNoCase("ReleasePtr") == 0 && p && p == mp_Obj) {
        mp_Obj = nullptr;
        return 1;
    }
    return 0;
}

long CRecordP::release_links(const gone_records& gone) {
    long dropped = CRecord::release_links(gone);
    if (!is_gone(gone, mp_Obj)) return dropped;
    mp_Obj = nullptr;
    return dropped + 1;
}

long CRecordP::record_notify1(long code, CRecord* r) {
    if (code == 1 && r && r == mp_Obj) {
        mp_Obj = nullptr;
        return 1;
    }
    return 0;
}

void CRecordP::Serialize(CArchive& ar) {
    CRecord::Serialize(ar);
    CVORN_XAR& xar = CVORN_XAR::of(ar);
    if (ar.IsStoring()) {
        ar << kRecordPVersion;
        xar.write_ptr(ar, mp_Obj);
        return;
    }
    int32_t version = 0;
    ar >> version;
    // Only version 1 passes. The base part has already been loaded when this throws, so the record
    // is then half read.
    if (version < 1 || version > kRecordPVersion) {
        CString message;
        message.Format("NG: reference record version %d is not known", static_cast<int>(version));
        throw message;
    }
    // Cleared first so that the former target does not linger while the id awaits resolving.
    mp_Obj = nullptr;
    xar.get_pointer(xar.read_ptr(ar), mp_Obj);
}

// The target goes by serial, so a target deleted since the snapshot restores
// as no target rather than as a stale address.
long CRecordP::write_byte(std::vector<unsigned char>& out) {
    const ULONGLONG serial = mp_Obj ? mp_Obj->get_serial() : 0;
    return CRecord::write_byte(out) + record_bytes::put(out, serial);
}

long CRecordP::read_byte(const unsigned char* data) {
    // The length of the base part is the offset at which the serial starts.
    long n = CRecord::read_byte(data);
    ULONGLONG serial = 0;
    n += record_bytes::get(data + n, serial);
    mp_Obj = serial ? CRecord::find_live(serial) : nullptr;
    return n;
}
