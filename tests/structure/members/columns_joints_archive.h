#pragma once
// Archive round trips of several records at once, so that the pointers
// between them are written as ids and resolved on loading.
#include <memory>
#include <string>
#include <vector>

#include "vorn_project_version.h"
#include "CArchive.h"
#include "CKT_Database_Channel.h"
#include "CMemFile.h"
#include "CRecord.h"
#include "CVORN_XAR.h"
#include "vorn_project_version.h"

#include "file_version_scope.h"
#include "record_archive.h"

namespace m3_test {

// Forgets the pointer table also when a load throws, and reads as from a
// model file of the current version (whose header would set it).
using xar_scope = vorn_test::file_version_scope;

// The objects, each with its class tag, in order.
inline std::string store_objects(const std::vector<const CObject*>& objects) {
    return vorn_test::store_objects<xar_scope>(objects);
}

// Reads back count objects and resolves the pointers between them. The
// caller owns the objects.
inline std::vector<CObject*> load_objects(const std::string& bytes, size_t count) {
    return vorn_test::load_objects<xar_scope>(bytes, count);
}

// Serialize of one record into and out of memory (its own form, no tag).
inline std::string store_record(CRecord& record) { return vorn_test::store_record<xar_scope>(record); }

inline void load_record(const std::string& bytes, CRecord& record) {
    vorn_test::load_record<xar_scope>(bytes, record);
}

}  // namespace m3_test
