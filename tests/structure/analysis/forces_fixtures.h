#pragma once
// The building the force fixtures describe (tests/fixtures/forces): stories
// "3F/../x" (300 cm) and "2F" (400 cm) over the base; 2F holds beam B1 and
// column C1, 3F/../x beams B1 and B'1 and column C1; beams 500 cm long, RC
// kinds. Unit scales of TONF and M: length 100, force 1000.
#include <memory>
#include <string>

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CString.h"
#include "temp_dir.h"

class CKT_Beam_RC_Union;
class CKT_ForceFile_ETABS6;
class CKT_ForceFile_ETABS8;

namespace forces_test {

constexpr double L = 100.0;
constexpr double F = 1000.0;

// Token t (1 M3, 2 V2, 3 M2, 4 V3, 5 P, 6 T) of member m, load k, station j
// of the S3D fixtures.
inline double value(int m, int k, int j, int t) { return m * 1000 + (k + 1) * 100 + (j + 1) * 10 + t; }

struct fixture_building {
    std::unique_ptr<CKT_Building> building;
    CKT_Beam_RC* b1_2f = nullptr;
    CKT_Beam_RC* b1_3f = nullptr;
    CKT_Beam_RC* bq_3f = nullptr;  // B'1
    CKT_Column_RC* c1_2f = nullptr;
    CKT_Column_RC* c1_3f = nullptr;
    // upper_members 0: the upper story stays empty.
    explicit fixture_building(const char* upper = "3F/../x", bool upper_members = true);
};

// The path of a fixture in the source tree, and a copy of it in dir (the
// commands write their reports beside the file).
std::string fixture(const std::string& name);
std::string copy_fixture(const vorn_test::TempDir& dir, const std::string& name);
// A fixture's text with one line replaced (the first line beginning with
// `start`; an empty replacement removes it), written to dir under name.
std::string edited_fixture(const vorn_test::TempDir& dir, const std::string& from, const std::string& start,
                           const std::string& replacement, const std::string& name);

// B'1 and B1 of story 3F/../x joined in one continuous beam (B'1 runs from
// a2 away from B1: the chain n2 - a2 - e2 runs B'1 backwards, then B1
// forwards); null when refused.
CKT_Beam_RC_Union* union_of_3f_beams(fixture_building& f);

// An ETABS 6 force file added to the building: the fixture's CONKER input
// ("etabs6.con") read (its errors in error) and the force output opened.
CKT_ForceFile_ETABS6* add_etabs6_file(CKT_Building& building, const std::string& output, CString& error);
// add_etabs6_file, then the force files' offsets updated and the three load
// cases of the fixture outputs set.
CKT_ForceFile_ETABS6* add_etabs6_cases(CKT_Building& building, const std::string& output, CString& error);

// An ETABS 8 force file on the (memory) database db, its beam and column
// tables opened as asked, with basic loads D and L, added to the building.
CKT_ForceFile_ETABS8* add_etabs8_file(CKT_Building& building, const char* db, int beams, int columns);

// The files of an ETABS 6 model in dir as the command finds them beside the
// model file "frame.EKO" (not read): "frame.OUT", "frame.CIN" and
// "frame.COT" copied from the named fixtures, each left out when null.
// Answers the model file's path.
std::string write_etabs6_model(const vorn_test::TempDir& dir, const char* out, const char* cin = nullptr,
                               const char* cot = nullptr);

// The building as the binary model file holds it (a fixed clock in the
// header), to compare the model before and after a refused attach.
std::string model_bytes(CKT_Building& building);

// Runs a command on the building with the path as the program's file
// argument; the status, and the errors and outputs it left.
struct command_result {
    long status = 0;
    std::string errors;
    std::string output;
};
command_result run_with_file(CKT_Building& building, const char* command, const std::string& path,
                             const char* args = nullptr);
command_result run_with_args(CKT_Building& building, const char* command, const char* args);

}  // namespace forces_test
