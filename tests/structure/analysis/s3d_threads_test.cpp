// The members' S3D forces read on several threads answer exactly as on one:
// the same stations and records bit for bit, and on a failure the same
// report, in member order, with every member keeping what it had.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CKTUI_Manager.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile_QUBEX.h"
#include "etabs_import.h"
#include "forces_fixtures.h"
#include "member_force_readers.h"
#include "reading_threads_scope.h"
#include "member_forces_read.h"
#include "test_path.h"

using namespace forces_test;
namespace fs = std::filesystem;

namespace {

using ReadingThreads = vorn_test::reading_threads_scope;

// Every beam's and column's stations and force records, as bytes.
std::vector<std::string> snapshot(CKT_Building& building) {
    std::vector<std::string> out;
    auto take = [&](CKT_Member_Line* m) {
        const std::vector<double>& locs = *m->get_Loc_array();
        std::string s(reinterpret_cast<const char*>(locs.data()), locs.size() * sizeof(double));
        s += '|';
        for (const CVORN_Force& f : m->get_basic_forces()) {
            const int32_t ints[] = {f.ml_Type, f.ml_File, f.ml_Load, f.ml_Loc};
            const double values[] = {f.md_Reserved, f.md_P, f.md_V2, f.md_V3, f.md_T, f.md_M2, f.md_M3};
            s.append(reinterpret_cast<const char*>(ints), sizeof ints);
            s.append(reinterpret_cast<const char*>(values), sizeof values);
        }
        out.push_back(m->get_name().str() + ":" + s);
    };
    for (CKT_Floor* story : building.get_Floors().get_list()) {
        for (CKT_Beam* b : story->get_Beams().get_list()) take(b);
        for (CKT_Column* c : story->get_Columns().get_list()) take(c);
    }
    return out;
}

struct Attached {
    int ok = 0;
    std::string report;
    std::vector<std::string> members;
};

// Attaches the S3D file on `threads` threads (after attaching `before`
// when given, whose forces a failed attach must leave).
Attached attach_on(CKT_Building& building, const std::string& path, const char* threads) {
    ReadingThreads set(threads);
    auto* file = new CKT_ForceFile_QUBEX;
    CString p = path.c_str();
    file->read_Load_Combinations(p);
    CString report;
    Attached a;
    a.ok = member_read_forces_swap(building, {file}, report);
    a.report = report.str();
    a.members = snapshot(building);
    return a;
}

// A copy of the file with the lines beginning with each of `starts`
// replaced by a value of three fields.
std::string broken_copy(const std::string& from, const std::string& to, const std::vector<std::string>& starts) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        for (const std::string& s : starts)
            if (line.compare(0, s.size(), s) == 0) line = s + " = 1 2 3";
        out << line << '\n';
    }
    return to;
}

// A file's index as text: each section's name, then each key with its line
// and value, the way a keyed read finds them.
std::string index_of(const std::string& path, const char* threads) {
    ReadingThreads set(threads);
    CKT_ForceFile_QUBEX file;
    file.open_file(path.c_str());
    std::string out;
    for (long s = 0; s < file.section_count(); ++s) {
        out += "[" + file.section_name(s).str() + "]\n";
        for (long k = 0; k < file.section_key_count(s); ++k) {
            const std::string_view key = file.section_key(s, k);
            const std::string_view* value = file.find_value(s, key);
            out += std::string(key) + " " + std::to_string(file.line_of(s, key)) + " = " +
                   (value ? std::string(*value) : "?") + "\n";
        }
    }
    return out;
}

// The bench generators' synthetic building of 3 stories, 6 x 5 bays: its
// text model file and its S3D file.
bool make_synthetic(const std::string& e2k, const std::string& s3d) {
    const fs::path bench = fs::path(VORN_SOURCE_DIR) / "bench";
    auto run = [&](const char* script, const std::string& to) {
        return std::system(("/usr/bin/python3 '" + (bench / script).string() + "' 3 6 5 > '" + to + "'").c_str()) == 0;
    };
    return run("make_synthetic_e2k.py", e2k) && run("make_synthetic_s3d.py", s3d);
}

}  // namespace

TEST(S3DThreads, ThreadCountFromTheSettingOrTheMembers) {
    {
        ReadingThreads one("1");
        EXPECT_EQ(vorn::forces::reading_threads(100000), 1u);
    }
    {
        ReadingThreads many("4");
        EXPECT_EQ(vorn::forces::reading_threads(3), 4u) << "the setting holds also for a few members";
    }
    {
        ReadingThreads too_many("64");
        EXPECT_EQ(vorn::forces::reading_threads(100000), 8u);
    }
    ReadingThreads unset("");
    EXPECT_EQ(vorn::forces::reading_threads(10), 1u);
    EXPECT_GE(vorn::forces::reading_threads(100000), 1u);
    EXPECT_LE(vorn::forces::reading_threads(100000), 8u);
}

TEST(S3DThreads, FixtureFilesReadAlikeOnOneAndManyThreads) {
    vorn_test::TempDir dir;
    // The file's lines are found in parts, one a thread; the parts of a
    // section, a value and a line number cut anywhere join as one.
    for (const char* name : {"s3d_small.s3d", "s3d_norebar.s3d", "s3d_big5.s3d", "s3d_crlf.s3d"}) {
        const std::string one = index_of(fixture(name), "1");
        EXPECT_NE(one.find(" = "), std::string::npos);
        for (const char* threads : {"2", "3", "5", "8"}) EXPECT_EQ(index_of(fixture(name), threads), one) << name;
    }
    for (const char* name : {"s3d_small.s3d", "s3d_norebar.s3d"}) {
        fixture_building one, many;
        const Attached a = attach_on(*one.building, fixture(name), "1");
        const Attached b = attach_on(*many.building, fixture(name), "3");
        ASSERT_EQ(a.ok, 1) << a.report;
        EXPECT_EQ(b.ok, 1) << b.report;
        EXPECT_EQ(a.members, b.members) << name;
    }
    {
        // A continuous beam reads its own beams, which no story lists.
        fixture_building one, many;
        ASSERT_NE(union_of_3f_beams(one), nullptr);
        ASSERT_NE(union_of_3f_beams(many), nullptr);
        const Attached a = attach_on(*one.building, fixture("s3d_small.s3d"), "1");
        const Attached b = attach_on(*many.building, fixture("s3d_small.s3d"), "3");
        EXPECT_EQ(a.ok, 1) << a.report;
        EXPECT_EQ(a.ok, b.ok);
        EXPECT_EQ(a.report, b.report);
        EXPECT_EQ(a.members, b.members);
    }
    // Two members failing: the same report, each member keeps its forces.
    const std::string bad = broken_copy(fixture("s3d_norebar.s3d"), dir.file("bad.s3d"), {"B'1.L.1", "C1.D.0"});
    fixture_building one, many;
    const Attached a0 = attach_on(*one.building, fixture("s3d_small.s3d"), "1");
    const Attached b0 = attach_on(*many.building, fixture("s3d_small.s3d"), "3");
    const Attached a = attach_on(*one.building, bad, "1");
    const Attached b = attach_on(*many.building, bad, "3");
    EXPECT_EQ(a.ok, 0);
    EXPECT_EQ(b.ok, 0);
    EXPECT_NE(a.report.find("B'1.L.1=?"), std::string::npos) << a.report;
    EXPECT_EQ(a.report, b.report);
    EXPECT_EQ(a.members, a0.members) << "a failed attach leaves the forces as they were";
    EXPECT_EQ(b.members, b0.members);
}

TEST(S3DThreads, SectionsSplitAcrossPartsJoinInFileOrder) {
    // Keys before any section, a section written twice (the second time in
    // other letters), an empty one and a repeated key (the same value): the parts' keys go
    // to their sections in file order, whatever part a head falls in.
    vorn_test::TempDir dir;
    const std::string path = dir.file("runs.s3d");
    {
        std::ofstream out(path, std::ios::binary);
        out << "stray = 0\n[Load Combinations]\nbasic.names = D L\n[BEAM FORCES.1F]\n";
        for (int i = 0; i < 40; ++i) out << "B" << i << ".D.0 = " << i << "\n";
        out << "[Empty]\n[COLUMN FORCES.1F]\nC1.D.0 = 1\n; a note\n[beam forces.1f]\nB40.D.0 = 40\nB0.D.0 = 0\n";
    }
    const std::string one = index_of(path, "1");
    for (const char* threads : {"2", "3", "5", "8"}) EXPECT_EQ(index_of(path, threads), one) << threads;
    ReadingThreads set("5");
    CKT_ForceFile_QUBEX file;
    file.open_file(path.c_str());
    ASSERT_EQ(file.section_count(), 4);
    EXPECT_EQ(file.key_count(), 1 + 40 + 1 + 2);
    const long beams = file.section_index("BEAM FORCES.1F");
    ASSERT_EQ(file.section_key_count(beams), 42);
    EXPECT_EQ(file.section_key(beams, 40), "B40.D.0");
    EXPECT_EQ(file.line_of(beams, "B0.D.0"), 5);
    EXPECT_EQ(file.line_of(beams, "B40.D.0"), 50);
    EXPECT_EQ(file.line_of("COLUMN FORCES.1F", "C1.D.0"), 47);
    EXPECT_EQ(file.section_key_count(file.section_index("Empty")), 0);
    EXPECT_EQ(file.line_of("Load Combinations", "stray"), 0);
}

TEST(S3DThreads, ARepeatedKeyIsReadFromItsFirstCopyInAnyOrder) {
    // "B0.D.0" is written again, the same value in other letters, right
    // after "B2.D.0": read in file order or not, and on one thread or
    // several, its first copy answers. Another value refuses the file,
    // naming both lines.
    vorn_test::TempDir dir;
    const std::string path = dir.file("repeat.s3d");
    {
        std::ofstream out(path, std::ios::binary);
        out << "[Load Combinations]\nbasic.names = D\n[BEAM FORCES.1F]\n";
        for (int i = 0; i < 3; ++i) out << "B" << i << ".D.0 = " << i << "\n";
        out << "b0.d.0 = 0\nB3.D.0 = 3\n";
    }
    std::string other = vorn_test::read_bytes(path);
    other.replace(other.find("b0.d.0 = 0"), 10, "b0.d.0 = 99");
    vorn_test::write_bytes(dir.file("other.s3d"), other);
    for (const char* threads : {"1", "3"}) {
        ReadingThreads set(threads);
        CKT_ForceFile_QUBEX file;
        file.open_file(path.c_str());
        const long beams = file.section_index("BEAM FORCES.1F");
        ASSERT_EQ(file.section_key_count(beams), 5);
        for (long k = 0; k < 5; ++k) {
            const std::string_view* v = file.find_value(beams, file.section_key(beams, k));
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(*v, k == 3 ? "0" : std::to_string(k == 4 ? 3 : k)) << threads << " threads, key " << k;
        }
        ASSERT_NE(file.find_value(beams, "B2.D.0"), nullptr);
        EXPECT_EQ(file.line_of(beams, "B0.D.0"), 4) << "asked for right after the key before its copy";
        EXPECT_EQ(*file.find_value(beams, "B3.D.0"), "3");
        CKT_ForceFile_QUBEX refused;
        try {
            refused.open_file(dir.file("other.s3d").c_str());
            ADD_FAILURE() << "read with a key given twice, " << threads << " threads";
        } catch (const CString& text) {
            EXPECT_NE(text.str().find("lines 4 and 7: [BEAM FORCES.1F]b0.d.0 is given twice with other values"),
                      std::string::npos)
                << text.str();
        }
        EXPECT_FALSE(refused.forcefile_is_ready());
    }
}

TEST(S3DThreads, GeneratedBuildingReadsAlikeOnOneAndManyThreads) {
    vorn_test::TempDir dir;
    const std::string e2k = dir.file("b.e2k"), s3d = dir.file("b.s3d");
    ASSERT_TRUE(make_synthetic(e2k, s3d));
    CKT_Building one, many;
    vorn::etabs::import_text_model_file(CString(e2k.c_str()), one);
    vorn::etabs::import_text_model_file(CString(e2k.c_str()), many);
    const Attached a = attach_on(one, s3d, "1");
    const Attached b = attach_on(many, s3d, "4");
    ASSERT_EQ(a.ok, 1) << a.report;
    EXPECT_EQ(b.ok, 1) << b.report;
    ASSERT_GT(a.members.size(), 200u);
    EXPECT_EQ(a.members, b.members);
    EXPECT_EQ(index_of(s3d, "4"), index_of(s3d, "1"));

    // Failures far apart, in two stories and both kinds of member: the
    // report is the same, in member order.
    const std::string bad = broken_copy(s3d, dir.file("bad.s3d"), {"B7.EQX.4", "C30.LL.2", "B2.DL.0"});
    const Attached a2 = attach_on(one, bad, "1");
    const Attached b2 = attach_on(many, bad, "4");
    EXPECT_EQ(a2.ok, 0);
    EXPECT_EQ(b2.ok, 0);
    EXPECT_NE(a2.report.find("B7.EQX.4=?"), std::string::npos) << a2.report;
    EXPECT_EQ(a2.report, b2.report);
    EXPECT_EQ(a2.members, a.members);
    EXPECT_EQ(b2.members, a.members);
}

TEST(S3DThreads, MemberCheckOfAGeneratedBuildingAnswersAsOnOneThread) {
    // The command checks the force sections on the reading threads: the
    // members the model lacks are still listed beams first, each kind in
    // the file's order, and those the file lacks in the model's.
    vorn_test::TempDir dir;
    const std::string e2k = dir.file("b.e2k"), s3d = dir.file("b.s3d"), renamed = dir.file("renamed.s3d");
    ASSERT_TRUE(make_synthetic(e2k, s3d));
    {
        std::ifstream in(s3d, std::ios::binary);
        std::ofstream out(renamed, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (line.compare(0, 3, "B7.") == 0) line = "B97." + line.substr(3);
            if (line.compare(0, 3, "C3.") == 0) line = "C93." + line.substr(3);
            out << line << '\n';
        }
    }
    std::string errors[2];
    int i = 0;
    for (const char* threads : {"1", "4"}) {
        ReadingThreads set(threads);
        CKT_Building building;
        vorn::etabs::import_text_model_file(CString(e2k.c_str()), building);
        const command_result r = run_with_file(building, "CCmd3_Open_QUBEX_Model", renamed);
        EXPECT_EQ(r.status, KTUI_CMD_FAILED) << threads;
        errors[i++] = r.errors;
    }
    EXPECT_NE(errors[0].find("not in the model: 3F B97, 2F B97, 1F B97, 3F C93, 2F C93, ... (6 in all); "
                             "not in the file: "),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find("(6 in all)", errors[0].find("not in the file")), std::string::npos) << errors[0];
    EXPECT_EQ(errors[1], errors[0]);

    // A story whose column section the file names otherwise: its columns
    // are told apart from the other stories' (checked on the calling
    // thread), in the same words on one thread and four.
    const std::string moved = dir.file("moved.s3d");
    {
        std::ifstream in(s3d, std::ios::binary);
        std::ofstream out(moved, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) out << (line == "[COLUMN FORCES.2F]" ? "[COLUMN FORCES.X2F]" : line) << '\n';
    }
    i = 0;
    for (const char* threads : {"1", "4"}) {
        ReadingThreads set(threads);
        CKT_Building building;
        vorn::etabs::import_text_model_file(CString(e2k.c_str()), building);
        errors[i++] = run_with_file(building, "CCmd3_Open_QUBEX_Model", moved).errors;
    }
    EXPECT_NE(errors[0].find("not in the model: X2F C1, X2F C2,"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("not in the file: 2F C1, 2F C2,"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[1], errors[0]);
}
