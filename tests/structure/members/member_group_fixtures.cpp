/*
 * Builds small models for the group tests and turns groups and objects into text or bytes that can
 * be compared. Story sets up a building, and its beam and column helpers make two fresh joints and
 * add a member between them, falling back to a default section when none is given. The archive
 * helpers hand the same scope type to the shared templates, so storing and loading run under one
 * file version. An environment registered at start-up prepares the profile and the column label
 * format.
 */
#include "member_group_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "CArchive.h"
#include "CKT_Database_Channel.h"
#include "CMemFile.h"
#include "CStdioFile.h"
#include "CVORN_XAR.h"
#include "file_version_scope.h"
#include "private_profile.h"
#include "record_archive.h"
#include "temp_dir.h"
#include "vorn_project_version.h"

// The schema number is 0. The runtime class set up here lets an archive create a TGroupBeam by its
// class name on load.
IMPLEMENT_SERIAL(TGroupBeam, CKT_Beam_RC, 0)

int TGroupBeam::inq_extreme_program(long section, double& as_top, double& as_bottom, double& av_s, double& al) {
    // A section outside 0 to 2 returns 0 and leaves the four outputs as the caller had them.
    if (section < 0 || section > 2) return 0;
    as_top = extremes[section][0];
    as_bottom = extremes[section][1];
    av_s = extremes[section][2];
    al = extremes[section][3];
    return 1;
}

void TGroupBeam::set_extremes(double as_top, double as_bottom, double av_s, double al) {
    for (auto& section : extremes) {
        section[0] = as_top;
        section[1] = as_bottom;
        section[2] = av_s;
        section[3] = al;
    }
}

namespace {

// Buildings and the group settings read and write the application profile:
// every test run gets a profile of its own. Columns label themselves with
// their name and group, as the structure library's set-up would let them.
class ProfileEnvironment : public vorn_test::PrivateProfile {
public:
    void SetUp() override {
        vorn_test::PrivateProfile::SetUp();
        // The list is static and outlives a repeated SetUp, so the format goes in only while the
        // list is empty.
        if (CKT_Column::mo_DisplayName_Formats.empty()) CKT_Column::mo_DisplayName_Formats.push_back("%name% %group%");
    }
};

// GoogleTest takes ownership of the environment. Registering it from an initializer puts it in
// place before main runs the tests.
const auto* const profile_environment = ::testing::AddGlobalTestEnvironment(new ProfileEnvironment);

// One archive at a time: a clean pointer table, and the model file version
// of a file written now (the members read their text lists from it).
using xar_scope = vorn_test::file_version_scope;

}  // namespace

namespace m2_test {

Story::Story() : building(vorn_test::model_builder().story("3F", 300).dummy_base().build()) {
    beam_section = vorn_test::add_frame_section_rect(*building, "B40x70", 40, 70);
    column_section = vorn_test::add_frame_section_rect(*building, "C60", 60, 60);
}

CKT_Joint* Story::joint(double x, double y, double z) {
    CString name;
    name.Format("J%d", ++joints);
    return vorn_test::add_joint_at(*building, name, MKT_Vector3d(x, y, z));
}

TGroupBeam* Story::beam(const char* name, double x1, double y1, double x2, double y2, CKT_Frame_Section* section) {
    // The language leaves the order of the two joint calls open, so the J numbers do not tell the
    // i end from the j end.
    return vorn_test::add_line_member<TGroupBeam>(story(), name, joint(x1, y1, 300), joint(x2, y2, 300),
                                                  section ? section : beam_section);
}

CKT_Column_RC* Story::column(const char* name, double x, double y, CKT_Frame_Section* section, double bottom,
                             double top) {
    return vorn_test::add_line_member<CKT_Column_RC>(story(), name, joint(x, y, bottom), joint(x, y, top),
                                                     section ? section : column_section);
}

std::vector<std::string> report_texts(const CVORN_Error::Capture& capture) {
    std::vector<std::string> out;
    for (const auto& r : capture.reports())
        out.push_back(std::string(r.function.GetString()) + ": " + r.text.GetString());
    return out;
}

std::string printed(CKT_Group& group, long index) {
    vorn_test::TempDir dir;
    const std::string path = dir.file("print.txt");
    {
        CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        file.SetEncoding(vorn::Encoding::utf8);
        group.print_out(file, index);
        // Closing comes before read_bytes opens the same path, so text still in the file's buffer
        // is on disk by then.
        file.Close();
    }
    return vorn_test::read_bytes(path);
}

std::string store_objects(const std::vector<const CObject*>& objects) {
    return vorn_test::store_objects<xar_scope>(objects);
}

std::vector<CObject*> load_objects(const std::string& bytes, size_t count) {
    return vorn_test::load_objects<xar_scope>(bytes, count);
}

std::string store_record(CRecord& record) { return vorn_test::store_record<xar_scope>(record); }

void load_record(const std::string& bytes, CRecord& record) {
    try {
        EXPECT_EQ(vorn_test::load_record<xar_scope>(bytes, record), 0u);
    } catch (const CString& e) {
        // A CString thrown by the loader becomes a test failure here, so the checks after the load
        // still run.
        ADD_FAILURE() << "load failed: " << e.GetString();
    }
}

}  // namespace m2_test
