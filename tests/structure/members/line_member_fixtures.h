#pragma once
// Fixtures of the line-member tests: a one-story building with a channel and
// force files, members filed in the story, archive round trips, report
// capture and golden texts.
#include <memory>
#include <string>
#include <vector>

#include "CArchive.h"
#include "CKT_Building.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CKT_LoadingCombination.h"
#include "CMemFile.h"
#include "CObject.h"
#include "CRecord.h"
#include "CVORN_XAR.h"
#include "CVORN_Error.h"
#include "archive_bytes.h"
#include "file_version_scope.h"
#include "golden.h"
#include "vorn_project_version.h"

namespace m1_test {

// A building with one story "1F" (and its channel).
std::unique_ptr<CKT_Building> one_story_building();

// A force file with the given basic loads, appended to the building's
// channel; the channel owns it.
CKT_ForceFile* add_force_file(CKT_Building& building, const char* name, const std::vector<const char*>& loads);

// A force file of the class an analysis program's reader makes (by class
// name). When that class is not linked in, a stand-in of that name derived
// from the force-file base takes its place, so that dispatch by class can be
// watched. The caller owns it.
CKT_ForceFile* force_file_of_class(const char* name);

// A combination of terms {factor, index, type}.
struct Term {
    double factor;
    long id;
    unsigned char type;
};
CKT_LoadingCombination combination(const std::vector<Term>& terms);

// Forgets the pointer table also when a load throws, and reads archives as
// files of the current version (whose member part ends with the text list).
using xar_scope = vorn_test::file_version_scope;

// Writes the objects with their class tags, in order.
std::string store_objects(const std::vector<const CObject*>& objects);
// Reads back count objects and resolves the pointers between them; the
// caller owns them.
std::vector<CObject*> load_objects(const std::string& bytes, size_t count);

// The texts of the reports captured.
std::vector<std::string> report_texts(const CVORN_Error::Capture& capture);

// Compares text with tests/golden/<name>; with VORN_UPDATE_GOLDEN=1 the
// golden is written instead.
using vorn_test::expect_golden;

}  // namespace m1_test
