#pragma once
// A scope for archive round trips of model records: a clean pointer table
// on entry and on leaving (also when a load throws). The archives carry no
// read context, so they are read as files of the current version.
#include "CRecord.h"
#include "CVORN_XAR.h"

namespace vorn_test {

struct file_version_scope {
    file_version_scope() { CRecord::XAR_clear(); }
    ~file_version_scope() { CRecord::XAR_clear(); }
    file_version_scope(const file_version_scope&) = delete;
    file_version_scope& operator=(const file_version_scope&) = delete;
};

}  // namespace vorn_test
