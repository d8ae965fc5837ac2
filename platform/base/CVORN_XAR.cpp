#include "CVORN_XAR.h"

#include "CVORN_Error.h"
#include "CVORN_ReadContext.h"

CVORN_XAR& CVORN_XAR::get() {
    static CVORN_XAR table;
    return table;
}

CVORN_XAR& CVORN_XAR::of(const CArchive& ar) {
    const CVORN_ReadContext* context = ar.GetReadContext();
    return context && context->mp_PointerTable ? *context->mp_PointerTable : get();
}

ULONGLONG CVORN_XAR::id_of(const CObject* obj) {
    if (!obj) return 0;
    if (obj->m_pointer_tag.serial == m_serial) return obj->m_pointer_tag.index;
    if (m_next_id > UINT32_MAX) throw CString("NG: too many records to store");
    obj->m_pointer_tag.serial = m_serial;
    obj->m_pointer_tag.index = static_cast<uint32_t>(m_next_id);
    return m_next_id++;
}

CObject* CVORN_XAR::loaded(ULONGLONG id) const {
    if (id < m_loaded_dense.size()) return m_loaded_dense[id];
    auto it = m_loaded.find(id);
    return it == m_loaded.end() ? nullptr : it->second;
}

void CVORN_XAR::write_ptr(CArchive& ar, const CObject* obj) {
    ar << static_cast<unsigned long long>(id_of(obj));
}

ULONGLONG CVORN_XAR::read_ptr(CArchive& ar) {
    if (ml_PointerBytes == 4) {
        uint32_t id = 0;
        ar >> id;
        return id;
    }
    unsigned long long id = 0;
    ar >> id;
    return id;
}

long CVORN_XAR::read_ptrs(CArchive& ar, std::vector<ULONGLONG>& ids) {
    ids.clear();
    int32_t count = 0;
    ar >> count;
    if (count < 0) {
        CString e;
        e.Format("NG: pointer list count %d is negative", count);
        throw e;
    }
    ar.check_count(static_cast<ULONGLONG>(count), static_cast<ULONGLONG>(ml_PointerBytes), "pointer");
    ids.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) ids.push_back(read_ptr(ar));
    return count;
}

void CVORN_XAR::add_object(ULONGLONG id, CObject* obj) {
    if (id == 0 || !obj) return;
    // Ids are dense from 1 in files we write: a table indexed by id serves
    // them; an id far beyond the objects seen so far goes to the map.
    if (id < m_loaded_dense.size() + kDenseSlack) {
        if (id >= m_loaded_dense.size()) m_loaded_dense.resize(static_cast<size_t>(id) + 1, nullptr);
        CObject*& slot = m_loaded_dense[id];
        if (!slot || slot == obj) {
            slot = obj;
            return;
        }
    } else {
        auto [it, added] = m_loaded.try_emplace(id, obj);
        if (added || it->second == obj) return;
    }
    CString e;
    e.Format("NG: damaged file: two objects carry the pointer id %llu", static_cast<unsigned long long>(id));
    throw e;
}

int CVORN_XAR::resolve_now(ULONGLONG id, void* slot, bool (*assign)(void*, CObject*)) {
    if (id == 0) {
        assign(slot, nullptr);
        return 1;
    }
    CObject* target = loaded(id);
    if (!target) {
        assign(slot, nullptr);
        m_waiting.push_back({id, slot, assign});
        return 0;
    }
    if (assign(slot, target)) return 1;
    ++ml_Missed;
    CString text;
    text.Format("NGS: pointer id %llu names an object of another class", static_cast<unsigned long long>(id));
    CVORN_Error::report("CVORN_XAR::get_pointer", __LINE__, text);
    return 0;
}

long CVORN_XAR::XAR_set_waiting_pointers() {
    long filled = 0;
    long missed = 0;
    for (const Waiting& w : m_waiting) {
        CObject* target = loaded(w.id);
        if (target && w.assign(w.slot, target)) {
            ++filled;
        } else {
            ++missed;
        }
    }
    m_waiting.clear();
    ml_Missed += missed;
    if (missed > 0) {
        CString text;
        text.Format("NGS: %ld pointers could not be resolved and are left empty", missed);
        CVORN_Error::report("CVORN_XAR::XAR_set_waiting_pointers", __LINE__, text);
    }
    return filled;
}

long CVORN_XAR::inq_missed_pointers() const { return ml_Missed + static_cast<long>(m_waiting.size()); }

void CVORN_XAR::XAR_clear() {
    // A new serial forgets every id given before, without visiting them.
    if (++m_serial == 0) ++m_serial;
    m_next_id = 1;
    m_loaded_dense.clear();
    m_loaded.clear();
    m_waiting.clear();
    ml_Missed = 0;
}

int CVORN_XAR::FileVersioni_set_bits(char bits, const CString& name) {
    if (bits != ' ' && bits != '@') {
        CString text;
        text.Format("NGS: unknown pointer width %d (%s)", static_cast<int>(static_cast<unsigned char>(bits)),
                    name.GetString());
        CVORN_Error::report("CVORN_XAR::FileVersioni_set_bits", __LINE__, text);
        return 0;
    }
    ml_PointerBytes = bits == ' ' ? 4 : 8;
    mo_BitsName = name;
    return 1;
}
