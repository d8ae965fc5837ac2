#pragma once
// Archive round trips of records in memory, each through a clean pointer
// table, so that the pointers between records are written as ids and
// resolved once the load is through.
//
// Scope is what holds one archive: the pointer table alone by default; a
// suite whose records read by the model file version passes its own scope
// that sets it as well.
#include <memory>
#include <string>
#include <vector>

#include "CArchive.h"
#include "CMemFile.h"
#include "CObject.h"
#include "CRecord.h"

namespace vorn_test {

// Forgets the pointer table on entry and on leaving, also when a load throws.
struct pointer_table_scope {
    pointer_table_scope() { CRecord::XAR_clear(); }
    ~pointer_table_scope() { CRecord::XAR_clear(); }
    pointer_table_scope(const pointer_table_scope&) = delete;
    pointer_table_scope& operator=(const pointer_table_scope&) = delete;
};

// A record's own Serialize into memory (no class tag).
template <class Scope = pointer_table_scope>
std::string store_record(CRecord& record) {
    Scope table;
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    record.Serialize(ar);
    ar.Close();
    return file.data();
}

// Reads bytes into record and resolves the pointers; answers the bytes
// left unread.
template <class Scope = pointer_table_scope>
ULONGLONG load_record(const std::string& bytes, CRecord& record) {
    Scope table;
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    record.Serialize(ar);
    const ULONGLONG left = ar.bytes_left();
    CRecord::XAR_set_waiting_pointers();
    return left;
}

// The objects, each with its class tag, in order.
template <class Scope = pointer_table_scope>
std::string store_objects(const std::vector<const CObject*>& objects) {
    Scope table;
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    for (const CObject* obj : objects) ar.WriteObject(obj);
    ar.Close();
    return file.data();
}

// Reads back count objects and resolves the pointers between them. The
// caller owns the objects.
template <class Scope = pointer_table_scope>
std::vector<CObject*> load_objects(const std::string& bytes, size_t count) {
    Scope table;
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    std::vector<CObject*> out;
    for (size_t k = 0; k < count; ++k) out.push_back(ar.ReadObject(nullptr));
    CRecord::XAR_set_waiting_pointers();
    return out;
}

// One object with its class tag.
template <class Scope = pointer_table_scope>
std::string store_object(const CObject* object) {
    return store_objects<Scope>({object});
}

// Reads one object that must be a T (another class is refused with a
// CString); its pointers to other objects are left unresolved.
template <class T, class Scope = pointer_table_scope>
std::unique_ptr<T> load_object(const std::string& bytes) {
    Scope table;
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    return std::unique_ptr<T>(static_cast<T*>(ar.ReadObject(RUNTIME_CLASS(T))));
}

}  // namespace vorn_test
