#pragma once
// A scope for archive round trips of model records: a clean pointer table
// on entry and on leaving (also when a load throws), and archives read as
// files of the current version, whose header would set it; the version
// before is back on leaving.
#include "CKT_Database_Channel.h"
#include "CRecord.h"
#include "CVORN_Version.h"
#include "CVORN_XAR.h"
#include "vorn_project_version.h"

namespace vorn_test {

struct file_version_scope {
    file_version_scope() : saved(CKT_Database_Channel::mo_FileVersioni) {
        CRecord::XAR_clear();
        CKT_Database_Channel::mo_FileVersioni = CVORN_Version(VORN_PROJECT_VERSION);
    }
    ~file_version_scope() {
        CRecord::XAR_clear();
        CKT_Database_Channel::mo_FileVersioni = saved;
    }
    file_version_scope(const file_version_scope&) = delete;
    file_version_scope& operator=(const file_version_scope&) = delete;
    CVORN_Version saved;
};

}  // namespace vorn_test
