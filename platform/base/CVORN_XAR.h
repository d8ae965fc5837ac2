#pragma once
// The pointer table of the binary model file. Records refer to one another;
// in the file each such pointer is an 8-byte id. Storing gives every object
// an id on first sight (1, 2, 3 ... in the order they are met, so the same
// model always writes the same bytes); each record writes its own id with its
// data and its pointers as the ids of their targets.
//
// Loading: a record reads its own id and announces itself (add_object); a
// pointer field reads its id (read_ptr, read_ptrs) and asks get_pointer to
// fill it. A target read before is filled at once; any other slot waits, and
// XAR_set_waiting_pointers fills the waiting slots once the whole file is
// read. An id that never arrives, or that names an object of another class
// than the field holds, leaves the slot null and counts as missed: a bad file
// loses a link, it never gets a wrong one.
//
// Slots are remembered by address: a waiting slot must stay where it is until
// XAR_set_waiting_pointers (size a vector of pointers before asking for its
// slots, and keep the owning record alive).
//
// A read of a file has a table of its own, which its read context names
// (CVORN_ReadContext): reads on several threads each fill their own. Saves,
// snapshots and copies - archives without a table of their own - share the
// process table (get), one at a time.
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "CArchive.h"
#include "CObject.h"
#include "CString.h"

class CVORN_XAR {
public:
    CVORN_XAR() = default;
    CVORN_XAR(const CVORN_XAR&) = delete;
    CVORN_XAR& operator=(const CVORN_XAR&) = delete;

    // The process table, for the archives without a table of their own.
    static CVORN_XAR& get();
    // The table of the read ar belongs to: its read context's, else the
    // process table.
    static CVORN_XAR& of(const CArchive& ar);

    // ---- storing ----------------------------------------------------------
    // The id of an object in the file being written; 0 for null.
    ULONGLONG id_of(const CObject* obj);
    void write_ptr(CArchive& ar, const CObject* obj);
    // A pointer list: the count as int32, then the ids.
    template <class T>
    void write_ptrs(CArchive& ar, const std::vector<T*>& list);

    // ---- loading ----------------------------------------------------------
    // One id as the file holds it (4 or 8 bytes, see FileVersioni_set_bits).
    ULONGLONG read_ptr(CArchive& ar);
    // A pointer list as write_ptrs writes it. The count is checked against
    // what the archive still holds before anything is allocated; a negative
    // or impossible count throws a CString. Returns the count.
    long read_ptrs(CArchive& ar, std::vector<ULONGLONG>& ids);
    // The object read from the file with this id. A second, different object
    // with an id already taken means a damaged file and throws a CString.
    void add_object(ULONGLONG id, CObject* obj);
    // Fills slot with the object of that id: 1 when done now (id 0 gives
    // null), 0 when the slot waits for its object or cannot be filled.
    template <class T>
    int get_pointer(ULONGLONG id, T*& slot);
    // Fills every waiting slot whose object has arrived; the others stay null
    // and count as missed (one report names how many). Returns the number of
    // slots filled.
    long XAR_set_waiting_pointers();
    // Slots not filled: those still waiting, plus those given up as missed.
    long inq_missed_pointers() const;

    // Forgets the objects, ids and waiting slots of the last load or save.
    // The pointer width stays: it belongs to the file whose header set it.
    void XAR_clear();

    // Width of the ids in the file being read, told by its header: bits ' '
    // (32) for files of 32-bit programs, whose ids are 4 bytes, '@' (64) for
    // 8-byte ids. name labels the choice ("32M", "64M"). Other bits are
    // refused (reported, answer 0) and the width stays. Files are always
    // written with 8-byte ids.
    int FileVersioni_set_bits(char bits, const CString& name);
    int inq_pointer_bytes() const { return ml_PointerBytes; }
    const CString& inq_bits_name() const { return mo_BitsName; }

private:

    struct Waiting {
        ULONGLONG id;
        void* slot;
        bool (*assign)(void* slot, CObject* obj);  // false when obj is of another class
    };

    template <class T>
    static bool assign_slot(void* slot, CObject* obj) {
        T* p = obj ? dynamic_cast<T*>(obj) : nullptr;
        *static_cast<T**>(slot) = p;
        return p != nullptr || obj == nullptr;
    }
    int resolve_now(ULONGLONG id, void* slot, bool (*assign)(void*, CObject*));

    // The object read with this id, null when none.
    CObject* loaded(ULONGLONG id) const;

    static constexpr ULONGLONG kDenseSlack = 1u << 16;
    // Storing: objects carry their ids (m_pointer_tag) under this serial.
    uint32_t m_serial = 1;
    ULONGLONG m_next_id = 1;
    // Loading: ids below the table's size, then the rest.
    std::vector<CObject*> m_loaded_dense;
    std::unordered_map<ULONGLONG, CObject*> m_loaded;
    std::vector<Waiting> m_waiting;
    long ml_Missed = 0;
    int ml_PointerBytes = 8;
    CString mo_BitsName = "64M";
};

template <class T>
void CVORN_XAR::write_ptrs(CArchive& ar, const std::vector<T*>& list) {
    static_assert(std::is_base_of_v<CObject, T>, "pointer lists hold records");
    if (list.size() > 0x7FFFFFFFu) throw CString("NG: pointer list too long to store");
    ar << static_cast<int32_t>(list.size());
    for (const T* p : list) write_ptr(ar, p);
}

template <class T>
int CVORN_XAR::get_pointer(ULONGLONG id, T*& slot) {
    static_assert(std::is_base_of_v<CObject, T>, "pointer fields hold records");
    return resolve_now(id, &slot, &assign_slot<T>);
}
