/*
 * Builds a small two-story model in memory, attaches force files to it and runs user commands on
 * it for the force and rebar tests. The model comes with its unit scales set, so a force file
 * attached afterwards is read in those units. The attach helpers hand a new force file to the
 * building's database channel, while the file helpers copy or edit fixtures in a temporary
 * directory and return the path to read. Commands go through the shared CKTUI_Manager, whose
 * records are cleared before a run, so results are taken from the returned command_result.
 */
#include "forces_fixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "CArchive.h"
#include "CKTUI_FilePath.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile_ETABS6.h"
#include "CKT_ForceFile_ETABS8.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CMemFile.h"
#include "COleDateTime.h"
#include "CRecord.h"
#include "model_builder.h"
#include "private_profile.h"
#include "binary_model_file.h"

VORN_TEST_PRIVATE_PROFILE();

namespace forces_test {

// Heights add up from the base: the 2F level lies at z 400 and the upper one at 400 + 300 = 700,
// which the joints below must match for beams and columns to meet.
fixture_building::fixture_building(const char* upper, bool upper_members) {
    building = vorn_test::model_builder().story(upper, 300).story("2F", 400).dummy_base().build();
    CKT_Building& b = *building;
    auto* section = vorn_test::add_frame_section_rect(b, "S40X60", 40, 60);
    auto* a0 = vorn_test::add_joint_at(b, "a0", MKT_Vector3d(0, 0, 0));
    auto* a1 = vorn_test::add_joint_at(b, "a1", MKT_Vector3d(0, 0, 400));
    auto* a2 = vorn_test::add_joint_at(b, "a2", MKT_Vector3d(0, 0, 700));
    auto* e1 = vorn_test::add_joint_at(b, "e1", MKT_Vector3d(500, 0, 400));
    auto* e2 = vorn_test::add_joint_at(b, "e2", MKT_Vector3d(500, 0, 700));
    // n2 lies 500 along y from a2, so B'1 starts at the same joint as the upper B1 but at a right
    // angle to it.
    auto* n2 = vorn_test::add_joint_at(b, "n2", MKT_Vector3d(0, 500, 700));
    CKT_Floor& low = *b.get_floor("2F");
    CKT_Floor& up = *b.get_floor(upper);
    b1_2f = vorn_test::add_line_member<CKT_Beam_RC>(low, "B1", a1, e1, section);
    c1_2f = vorn_test::add_line_member<CKT_Column_RC>(low, "C1", a0, a1, section);
    // Set before the early return too, so that a building without upper members also has its
    // scales. In that case b1_3f, bq_3f and c1_3f stay null.
    b.set_unit_scale(L, F);
    if (!upper_members) return;
    b1_3f = vorn_test::add_line_member<CKT_Beam_RC>(up, "B1", a2, e2, section);
    bq_3f = vorn_test::add_line_member<CKT_Beam_RC>(up, "B'1", a2, n2, section);
    c1_3f = vorn_test::add_line_member<CKT_Column_RC>(up, "C1", a1, a2, section);
    b.set_unit_scale(L, F);
}

std::string model_bytes(CKT_Building& building) {
    // The header depends on the clock, so a fixed time is needed for two dumps of an unchanged
    // model to be equal byte for byte.
    COleDateTime::set_clock_for_tests([] { return COleDateTime(2026, 12, 12, 9, 30, 15); });
    CMemFile memory;
    CRecord::XAR_clear();
    {
        CArchive ar(&memory, CArchive::store);
        Serialize_header_write(building, ar);
        building.Serialize(ar);
        // Closing flushes what the archive still buffers into the memory file, so it must come
        // before Detach.
        ar.Close();
    }
    CRecord::XAR_clear();
    COleDateTime::set_clock_for_tests({});
    return memory.Detach();
}

std::string fixture(const std::string& name) { return (vorn_test::fixture_dir() / "forces" / name).string(); }

CKT_Beam_RC_Union* union_of_3f_beams(fixture_building& f) {
    // The order is that of the chain: B'1 ends the walk from n2 at a2, where B1 begins. Both
    // pointers need a building with upper members and the default story name.
    std::vector<CKT_Beam*> chain{f.bq_3f, f.b1_3f};
    return f.building->get_floor("3F/../x")->create_1_union_beam(chain);
}

CKT_ForceFile_ETABS8* add_etabs8_file(CKT_Building& building, const char* db, int beams, int columns) {
    auto* file = new CKT_ForceFile_ETABS8;
    CString path = db;
    file->open_mdb_force(path, beams, columns);
    file->add_basic_load("D");
    file->add_basic_load("L");
    // The channel receives the file with its tables open and its loads named; callers use the
    // returned pointer but do not delete it.
    building.get_database_channel()->add_forcefile(file);
    return file;
}

std::string write_etabs6_model(const vorn_test::TempDir& dir, const char* out, const char* cin, const char* cot) {
    vorn_test::write_bytes(dir.file("frame.EKO"), "ETABS 6 model (not read)\n");
    // Whatever the fixture's own name, the copy is called "frame", since the command finds it by
    // the model file's base name.
    if (out) vorn_test::write_bytes(dir.file("frame.OUT"), vorn_test::read_bytes(fixture(out)));
    if (cin) vorn_test::write_bytes(dir.file("frame.CIN"), vorn_test::read_bytes(fixture(cin)));
    if (cot) vorn_test::write_bytes(dir.file("frame.COT"), vorn_test::read_bytes(fixture(cot)));
    return dir.file("frame.EKO");
}

CKT_ForceFile_ETABS6* add_etabs6_file(CKT_Building& building, const std::string& output, CString& error) {
    auto* file = new CKT_ForceFile_ETABS6;
    building.get_database_channel()->add_forcefile(file);
    file->open_file(CKT_ForceFile_ETABS6::CONKER_INPUT, fixture("etabs6.con").c_str());
    // Both files are opened before the CONKER input is read, and that read gets the same scales L
    // and F as the building.
    file->open_file(CKT_ForceFile_ETABS6::FORCE, output.c_str());
    file->read_CONKER_input(L, F, error, building.get_Frame_Sections(), nullptr);
    return file;
}

CKT_ForceFile_ETABS6* add_etabs6_cases(CKT_Building& building, const std::string& output, CString& error) {
    CKT_ForceFile_ETABS6* file = add_etabs6_file(building, output, error);
    building.get_database_channel()->update_forcefile_offsets();
    file->set_load_case_count(3);
    return file;
}

std::string copy_fixture(const vorn_test::TempDir& dir, const std::string& name) {
    const std::string to = dir.file(name);
    vorn_test::write_bytes(to, vorn_test::read_bytes(fixture(name)));
    return to;
}

std::string edited_fixture(const vorn_test::TempDir& dir, const std::string& from, const std::string& start,
                           const std::string& replacement, const std::string& name) {
    std::istringstream in(vorn_test::read_bytes(fixture(from)));
    std::string line, out;
    bool done = false;
    while (std::getline(in, line)) {
        // Only a match at the very start of a line counts. A replacement may hold line breaks,
        // which turns one line into several and moves the numbers of the lines after it.
        if (!done && line.rfind(start, 0) == 0) {
            done = true;
            if (!replacement.empty()) out += replacement + "\n";
            continue;
        }
        out += line + "\n";
    }
    // Without a match the fixture would be written unedited, and the caller would test something
    // other than it meant to.
    EXPECT_TRUE(done) << "no line begins with " << start;
    vorn_test::write_bytes(dir.file(name), out);
    return dir.file(name);
}

namespace {

command_result run(CKT_Building& building, const char* command, CKTUI_FilePath* file, const char* args) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ui->clear_records();
    ui->set_database(&building);
    command_result r;
    CString text = command;
    if (args) text += CString(" ") + args;
    std::vector<CObject*> objects;
    if (file) objects.push_back(file);
    r.status = ui->run_command(text, objects);
    // The manager outlives the building, so it must not keep a pointer to one that the test is
    // about to destroy.
    ui->set_database(nullptr);
    for (const CString& e : ui->errors()) r.errors += e.str() + "\n";
    for (const std::string& o : ui->outputs()) r.output += o;
    return r;
}

}  // namespace

command_result run_with_file(CKT_Building& building, const char* command, const std::string& path, const char* args) {
    CKTUI_FilePath file(path.c_str());
    return run(building, command, &file, args);
}

command_result run_with_args(CKT_Building& building, const char* command, const char* args) {
    return run(building, command, nullptr, args);
}

}  // namespace forces_test
