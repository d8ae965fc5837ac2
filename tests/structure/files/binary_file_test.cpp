// The binary model file: header layout, round trips, the refusals of a bad
// file, cut files, the pointer-width question and the version fix-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <functional>
#include <random>

#include "CArchive.h"
#include "CKTUI_Manager.h"
#include "debug_log.h"
#include "CKT_Beam.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CMemFile.h"
#include "CStdioFile.h"
#include "CVORN_Error.h"
#include "CVORN_Version.h"
#include "CVORN_XAR.h"
#include "MessageService.h"
#include "binary_file_support.h"
#include "model_builder.h"
#include "temp_dir.h"
#include "vorn_project_version.h"
#include "binary_model_file.h"
#include "floor_groups.h"

using namespace binary_file_test;

namespace {

// Passes load_file's answer through unchanged: the tests below expect 1 for a file that was read
// and 0 for one that was refused. The path is copied into a named CString before it is handed
// over.
int load(CKT_Building& building, const std::string& path) {
    CString p(path);
    return building.load_file(p);
}

// Walks the building's own list in its order, base story included. The sample building therefore
// gives five names here, while the header of its file holds four.
std::vector<std::string> story_names(CKT_Building& building) {
    std::vector<std::string> out;
    for (CKT_Floor* story : building.get_Floors().get_list()) out.push_back(story->get_name().str());
    return out;
}

// The class picks the set of groups, beams or columns; the names come in the order the groups are
// kept, so comparing two results also compares the order.
std::vector<std::string> floor_group_names(CKT_Building& building, const CRuntimeClass* cls) {
    std::vector<std::string> out;
    for (const CVORN_FloorGroup& group : *floorgroup_get(building, cls)) out.push_back(group.get_name().str());
    return out;
}

// Compares the whole function name and ignores line and text, so it tells whether a given function
// reported at all.
bool reported(const CVORN_Error::Capture& errors, const char* function) {
    for (const auto& r : errors.reports())
        if (r.function == function) return true;
    return false;
}

// Reads the header alone from bytes.
int read_header(const std::string& bytes) {
    // The header is read from memory, without load_file and without a building. The file object is
    // declared before the archive that uses it, so it is destroyed after it.
    CMemFile memory(bytes);
    CArchive ar(&memory, CArchive::load);
    CString file_version, program, version, model, force, rebar, name;
    std::vector<CString> stories;
    // The fields read are dropped. Callers look at the answer, the message boxes and the pointer
    // width that reading leaves behind in CVORN_XAR.
    return Serialize_header_read(ar, file_version, program, version, model, force, rebar, name,
                                               stories);
}

// The fixture of all tests here. It puts a do-nothing sink in place of the program output and
// gives the test a folder of its own for the files it writes.
class BinaryFile : public BinaryFileTest {
protected:
    void SetUp() override {
        BinaryFileTest::SetUp();
        CKTUI_Manager::get()->set_output_sink([](const std::string&) {});
        CKTUI_Manager::get()->clear_records();
    }
    void TearDown() override {
        // The sink was set on the shared manager, not on the fixture, so it has to be taken out
        // again or it would stay for the tests that run afterwards.
        CKTUI_Manager::get()->set_output_sink({});
        BinaryFileTest::TearDown();
    }
    // googletest makes a new fixture object for each test, so tests may use the same file name
    // without meeting each other's files.
    vorn_test::TempDir m_dir;
};

}  // namespace

// Two kinds of check are needed. Equal bytes after the second save show that nothing read was
// changed, but a field that saving leaves out would be missing from both files alike; the checks
// of single values that follow catch that. The Chinese file name with a space takes the path
// through load_file as well.
TEST_F(BinaryFile, SavesLoadsAndSavesAgainToTheSameBytes) {
    auto original = sample_building();
    const std::string first = file_bytes(*original);
    const std::string path = m_dir.file("辦公大樓 v1.TALM");
    vorn_test::write_bytes(path, first);

    CVORN_Error::Capture errors;
    CKT_Building loaded;
    ASSERT_EQ(load(loaded, path), 1);
    EXPECT_EQ(errors.count(), 0u);
    EXPECT_EQ(file_bytes(loaded), first);

    EXPECT_EQ(loaded.get_name(), "辦公大樓");
    EXPECT_EQ(story_names(loaded), (std::vector<std::string>{"RF", "3F", "2F", "地下一層", "Dummy-Base"}));
    EXPECT_EQ(loaded.get_Client(), "業主 A");
    EXPECT_EQ(loaded.get_Construction(), "營造 B");
    EXPECT_EQ(loaded.get_Architecture(), "建築師 C");
    EXPECT_EQ(loaded.get_Structural(), "結構技師 D");
    double length = 0, force = 0;
    loaded.get_unit_scale(length, force);
    // Exact comparison is meant: the scales are stored as binary doubles and must come back
    // without rounding.
    EXPECT_EQ(length, 100.0);
    EXPECT_EQ(force, 1000.0);
    EXPECT_EQ(loaded.get_FrameSystem_Done(), 1);
    EXPECT_EQ(loaded.Beam_Limit_Longitude_Rebar_get(), 1);
    EXPECT_EQ(floor_group_names(loaded, RUNTIME_CLASS(CKT_Beam)),
              floor_group_names(*original, RUNTIME_CLASS(CKT_Beam)));
    EXPECT_EQ(floor_group_names(loaded, RUNTIME_CLASS(CKT_Column)),
              floor_group_names(*original, RUNTIME_CLASS(CKT_Column)));
    // The floor groups point at the loaded stories.
    const CVORN_FloorGroup& lowest = floorgroup_get(loaded, RUNTIME_CLASS(CKT_Column))->back();
    // Must stop the test, as back() on an empty list in the next line would be undefined.
    ASSERT_FALSE(lowest.get_floors().empty());
    // Compares pointers, not names: the group has to hold the story object of the loaded building.
    // The last group ends with the lowest story above the base in the list.
    EXPECT_EQ(lowest.get_floors().back(), loaded.get_floor("地下一層"));

    CKT_Database_Channel* channel = loaded.get_database_channel();
    EXPECT_EQ(channel->get_AnalyzingProgram_Name(), "ETABS");
    EXPECT_EQ(channel->get_AnalyzingProgram_Version(), "9.7.4");
    EXPECT_EQ(channel->get_filename_model(), "office.EDB");
    EXPECT_EQ(channel->get_filename_force(), "office.MDB");
    EXPECT_EQ(channel->get_filename_rebar(), "office_rebar.MDB");
    // The expected folder is the one this test opened the file from.
    EXPECT_EQ(channel->get_filepath(), m_dir.path().string());
    EXPECT_EQ(channel->get_FileVersioni().inq_text(), VORN_PROJECT_VERSION);

    // The read's internal name goes to the debug log, not to the output.
    const auto outputs = CKTUI_Manager::get()->outputs();
    EXPECT_EQ(std::find(outputs.begin(), outputs.end(), ",pBuilding->Serialize...completed \r\n"), outputs.end());
    const auto debug = KTUI_debug_lines();
    EXPECT_NE(std::find(debug.begin(), debug.end(), ",pBuilding->Serialize...completed "), debug.end());
}

// Reads the header field by field with byte_reader, so a field added, dropped or moved in the
// writer fails here at the first place that differs. The overridden version texts must live until
// header_bytes has run.
TEST_F(BinaryFile, HeaderHoldsItsFieldsInOrder) {
    version_override name("", "InternalName", "talm");
    version_override product("", "ProductVersion", "2026.12.12.1");
    auto building = sample_building();
    const std::string bytes = header_bytes(*building);
    byte_reader r(bytes);
    // The magic is 19 plain characters with no length in front, hence raw and not text.
    EXPECT_EQ(r.raw(19), "[VORN_TALM.binary]:");
    EXPECT_EQ(r.text(), "talm");
    EXPECT_EQ(r.text(), "2026.12.12.1");
    EXPECT_EQ(r.text(), VORN_PROJECT_VERSION);  // the structure library's file version
    EXPECT_EQ(r.text(), VORN_PROJECT_VERSION);  // the record library's file version
    EXPECT_EQ(r.text(), VORN_PROJECT_VERSION);  // and its product version
    // The time is two fields, a status number and then the days as a double. The clock part is 9 *
    // 3600 + 30 * 60 + 15 = 34215 seconds. The tolerance of 1e-9 day is about 0.09 ms, far below
    // one second, which is about 1.2e-5 day.
    EXPECT_EQ(r.i32(), 0);                      // a valid time
    // 2026-12-12 09:30:15: 46368 days after 1899-12-30, and 34215 s of 86400.
    EXPECT_NEAR(r.f64(), 46368.0 + 34215.0 / 86400.0, 1e-9);
    EXPECT_EQ(r.text(), "Kgf-cm");
    EXPECT_EQ(r.text(), "辦公大樓");
    ASSERT_EQ(r.i32(), 4);  // the base story is not named
    EXPECT_EQ(r.text(), "RF");
    EXPECT_EQ(r.text(), "3F");
    EXPECT_EQ(r.text(), "2F");
    EXPECT_EQ(r.text(), "地下一層");
    EXPECT_EQ(r.text(), "ETABS");
    EXPECT_EQ(r.text(), "9.7.4");
    EXPECT_EQ(r.text(), "office.EDB");
    EXPECT_EQ(r.text(), "office.MDB");
    EXPECT_EQ(r.text(), "office_rebar.MDB");
    // Nothing may follow the last link text: the body starts right at this position.
    EXPECT_EQ(r.position(), bytes.size());
}

TEST_F(BinaryFile, ABuildingWithoutStoriesWritesACountOfZero) {
    CKT_Building building;
    const std::string bytes = header_bytes(building);
    // The model block: unit, name, count 0, then the five empty link texts.
    const std::string tail = std::string("\x06Kgf-cm\x08" "Building", 16) + std::string(4, '\0') + std::string(5, '\0');
    // The tail is 16 + 4 + 5 = 25 bytes: two texts with their length bytes (1 + 6 and 1 + 8), a
    // four-byte count and five zero lengths. Without this check a shorter header would make the
    // unsigned subtraction below wrap around.
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
}

TEST_F(BinaryFile, WithoutTheModelBlockTheHeaderEndsWithTheTime) {
    auto building = sample_building();
    // Set after the building is made and before the header is written, so it changes the form of
    // the header and not the building.
    CRecord::set_Serialize_file_type(0);
    const std::string bytes = header_bytes(*building);
    byte_reader r(bytes);
    r.raw(19);
    // The five texts are the program's name and version and the three library versions; the time's
    // status and value come after them.
    for (int i = 0; i < 5; ++i) r.text();
    r.i32();
    r.f64();
    EXPECT_EQ(r.position(), bytes.size());
}

// Each case makes a file, loads it into a filled building and expects the answer 0, an unchanged
// building and one explanation: either a message box or an error report. A new case needs exactly
// one of box and report_line set.
TEST_F(BinaryFile, RefusedFilesLeaveTheBuildingAsItWasAndSayWhy) {
    // The optional step runs between building the model and writing it, so it can change how the
    // file is written. A null function is skipped and gives the ordinary file.
    auto good_file = [](const std::function<void()>& before) {
        auto building = sample_building();
        if (before) before();
        return file_bytes(*building);
    };
    const std::string good = good_file(nullptr);
    CString newer_structure, newer_record, unreadable;
    // The expected box texts come from the version check itself, so its wording is not repeated
    // here.
    _x_vorn_check_file_version("KTDLL_Structure", "2999.1.1.1", newer_structure);
    _x_vorn_check_file_version("KTDLL_Record", "2999.1.1.1", newer_record);
    _x_vorn_check_file_version("KTDLL_Structure", "abc", unreadable);
    // An empty text would turn the expectation of the case below into "no box", which is not what
    // it is there to show.
    ASSERT_FALSE(newer_structure.IsEmpty());

    struct Case {
        const char* what;
        // A function and not a ready path, so that the file is made inside the loop, after the
        // file type has been set back to 1.
        std::function<std::string()> make;  // answers the path to load
        std::string box;                    // the message shown, if any
        long report_line;                   // the load_file report, 0 for none, -1 at any line
        std::string report_start;
        // The file type in force while the file is loaded; the case without a model block sets 0,
        // the others keep 1.
        int file_type = 1;
    };
    auto file_with = [this](const char* name, const std::string& bytes) {
        const std::string path = m_dir.file(name);
        vorn_test::write_bytes(path, bytes);
        return path;
    };
    const Case cases[] = {
        {"no such file", [this] { return m_dir.file("missing.TALM"); },
         "Control file: 開ASCII檔失敗\n" + m_dir.file("missing.TALM") + ": no such file", 0, ""},
        {"a folder",
         [this] {
             std::filesystem::create_directory(m_dir.path() / "folder.TALM");
             return m_dir.file("folder.TALM");
         },
         "Control file: 開ASCII檔失敗\n" + m_dir.file("folder.TALM") + ": is a folder", 0, ""},
        {"an empty file", [&] { return file_with("empty.TALM", ""); },
         "Control file: 開ASCII檔失敗\n" + m_dir.file("empty.TALM") + ": empty file", 0, ""},
        {"a text model file",
         [&] {
             // Plain text is taken for a text model file and not for a damaged binary one. It is
             // refused because it has no MODEL= entry, so the box speaks of that.
             return file_with("text.TALM", "$VORN_TALM POSTPROCESSOR FILES  // control data\r\n"
                                           "TYPE= 1\r\nFILE VERSION= 2012.1.2.0\r\n"
                                           "$VORN_TALM STORY DATA\r\n1F, 320\r\n");
         },
         "NG: 讀取文字模型檔失敗 " + m_dir.file("text.TALM") + "\nNG: 文字模型檔未指定分析模型 (MODEL=)", 0, ""},
        {"a wrong magic",
         [&] {
             std::string bytes = good;
             // Index 17 is the closing bracket, the last but one of the 19 characters. The 17
             // before it still match, so a check of just the beginning would let this file
             // through.
             bytes[17] = 'Y';
             return file_with("magic.TALM", bytes);
         },
         "", -1, "NGS: " + m_dir.file("magic.TALM") + ": not a VORN_TALM model file"},
        {"a short magic", [&] { return file_with("short.TALM", good.substr(0, 10)); }, "", -1,
         "NGS: " + m_dir.file("short.TALM") + ": not a VORN_TALM model file"},
        {"no model block",
         [&] { return file_with("noblock.TALM", good_file([] { CRecord::set_Serialize_file_type(0); })); }, "", -1,
         "NGS: " + m_dir.file("noblock.TALM") + ": the header of the model file is cut short or not accepted", 0},
        {"a newer structure library",
         [&] {
             // The override ends when this function returns, so the file says 2999.1.1.1 while the
             // load already compares it with the real version of the library.
             version_override v("KTDLL_Structure", "FileVersion", "2999.1.1.1");
             return file_with("newer1.TALM", good_file(nullptr));
         },
         newer_structure.str(), 0, ""},
        {"a newer record library",
         [&] {
             version_override v("KTDLL_Record", "FileVersion", "2999.1.1.1");
             return file_with("newer2.TALM", good_file(nullptr));
         },
         newer_record.str(), 0, ""},
        {"an unreadable file version",
         [&] {
             version_override v("KTDLL_Structure", "FileVersion", "abc");
             return file_with("abc.TALM", good_file(nullptr));
         },
         unreadable.str(), 0, ""},
        {"a body cut short", [&] { return file_with("cut.TALM", good.substr(0, good.size() - 8)); }, "", 145,
         "讀檔失敗:因為"},
        // The plain header's names: a damaged byte that makes a control
        // character is refused, naming the name and the byte.
        {"a damaged building name",
         [&] {
             auto building = sample_building();
             // The sample's own name is Chinese; a plain ASCII name lets a single byte stand for a
             // single character, which makes the byte to damage and the expected message easy to
             // state.
             building->set_name("Building");
             std::string bytes = file_bytes(*building);
             // The first match is the name in the header, which comes before the body. The length
             // byte stays as it was, so the fields after the name are still found; the message
             // shows the damaged character as a question mark and counts bytes from 1.
             bytes[bytes.find("Building")] = '\x18';
             return file_with("name.TALM", bytes);
         },
         "NGS: the header of the model file is damaged: the building name \"?uilding\" holds the control character "
         "0x18 at byte 1",
         0, ""},
        {"a damaged story name",
         [&] {
             std::string bytes = good;
             // Again the first match, the story's entry in the header list and not the story in
             // the body.
             bytes[bytes.find("3F")] = '\x01';
             return file_with("story.TALM", bytes);
         },
         "NGS: the header of the model file is damaged: the story name \"?F\" holds the control character 0x01 at byte 1",
         0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vorn::MessageService::get().reset();
        CRecord::set_Serialize_file_type(1);
        const std::string path = c.make();
        CRecord::set_Serialize_file_type(c.file_type);
        auto building = sample_building();
        // The snapshot is taken with file type 1 so that it holds the whole model, also in the
        // case that loads with type 0. Line by line the order matters: snapshot with 1, load with
        // the case's type, compare with 1 again. Otherwise the bytes would differ because of the
        // type alone.
        CRecord::set_Serialize_file_type(1);
        const std::string before = file_bytes(*building);
        CRecord::set_Serialize_file_type(c.file_type);
        CVORN_Error::Capture errors;
        EXPECT_EQ(load(*building, path), 0);
        CRecord::set_Serialize_file_type(1);
        EXPECT_EQ(file_bytes(*building), before);
        // Compares the whole list, so a second box or an unexpected one fails too.
        EXPECT_EQ(boxes(), c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
        const auto reports = errors.reports();
        if (c.report_line == 0) {
            // The streamed text is evaluated only when the check fails, and then there is a first
            // report to show.
            EXPECT_TRUE(reports.empty()) << reports.front().text.str();
            continue;
        }
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].function, "CKT_Building::load_file");
        // With -1 the line is left open; the text below still has to match.
        if (c.report_line > 0) {
            EXPECT_EQ(reports[0].line, c.report_line);
        }
        // rfind from position 0 can match at the very start alone, so this tests for a prefix and
        // leaves the end of the message free.
        EXPECT_EQ(reports[0].text.str().rfind(c.report_start, 0), 0u) << reports[0].text.str();
    }
}

TEST_F(BinaryFile, AFileCutAnywhereFailsCleanly) {
    auto source = sample_building();
    const std::string good = file_bytes(*source);
    const size_t header = header_bytes(*source).size();
    // Guarantees at least one body byte, so the range of cut places below, from header to size -
    // 1, is not empty.
    ASSERT_LT(header, good.size());
    const std::string path = m_dir.file("cut.TALM");
    auto building = sample_building();
    const std::string before = file_bytes(*building);

    // Cut inside the header: refused, saying why, the building as it was.
    for (size_t cut = 1; cut < header; ++cut) {
        // The cuts begin at 1 because an empty file is refused in another way, with a message box
        // and no report, as the refusal cases show.
        SCOPED_TRACE("header cut at " + std::to_string(cut));
        vorn::MessageService::get().reset();
        vorn_test::write_bytes(path, good.substr(0, cut));
        CVORN_Error::Capture errors;
        EXPECT_EQ(load(*building, path), 0);
        ASSERT_EQ(errors.count(), 1u);
        // With 18 bytes the magic is incomplete and the file is not recognised; with 19 it is
        // complete and the header after it is what is missing.
        const std::string why = cut < 19 ? ": not a VORN_TALM model file" : ": the header of the model file is cut short";
        EXPECT_NE(errors.reports()[0].text.str().find(why), std::string::npos) << errors.reports()[0].text.str();
        EXPECT_TRUE(boxes().empty());
        EXPECT_EQ(file_bytes(*building), before);
    }
    // Cut in the body: the failed read is reported and the model kept.
    std::mt19937 random(20261212);
    // Both bounds are included: a cut at header leaves the whole header and no body, a cut at size
    // - 1 loses one byte. The two ends are listed by hand, so with the 300 drawn places there are
    // 302 loads; a place drawn twice does no harm.
    std::uniform_int_distribution<size_t> place(header, good.size() - 1);
    std::vector<size_t> cuts{header, good.size() - 1};
    for (int i = 0; i < 300; ++i) cuts.push_back(place(random));
    for (size_t cut : cuts) {
        SCOPED_TRACE("body cut at " + std::to_string(cut));
        vorn_test::write_bytes(path, good.substr(0, cut));
        CVORN_Error::Capture errors;
        EXPECT_EQ(load(*building, path), 0);
        // There may be reports from deeper in the read before it, so the number is open and the
        // last one is checked. Its line is the same 145 that the refusal case for a cut body
        // expects of load_file.
        ASSERT_GE(errors.count(), 1u);
        EXPECT_EQ(errors.reports().back().line, 145);
    }
    // Compared once after all the cuts: the same building went through every failed read, so
    // changes left behind by them would show here.
    EXPECT_EQ(file_bytes(*building), before);
    // The building still reads a good file afterwards.
    vorn_test::write_bytes(path, good);
    EXPECT_EQ(load(*building, path), 1);
    EXPECT_EQ(file_bytes(*building), good);
}

TEST_F(BinaryFile, ABinaryFileIsNotRefusedForNotBeingText) {
    auto building = sample_building();
    const std::string good = file_bytes(*building);
    const std::string path = m_dir.file("model.TALM");
    vorn_test::write_bytes(path, good);
    CStdioFile text;
    // A condition of the test and not its subject: if the file could be opened as text, the load
    // below would prove nothing about binary content.
    ASSERT_FALSE(text.Open(path.c_str(), CFile::modeRead)) << "the test needs a file that cannot be read as text";
    CKT_Building loaded;
    EXPECT_EQ(load(loaded, path), 1);

    // Bytes that are neither text nor a model: simply no model file.
    const std::string junk_path = m_dir.file("junk.bin");
    // The length 6 is given because the bytes contain a zero that would end a plain literal. The
    // first 40 bytes of the good file are dropped, the magic among them, while the rest is real
    // model data.
    vorn_test::write_bytes(junk_path, std::string("\xFF\xFE\x80\x81\x00\x01", 6) + good.substr(40));
    CVORN_Error::Capture errors;
    EXPECT_EQ(load(loaded, junk_path), 0);
    EXPECT_TRUE(boxes().empty());
    ASSERT_EQ(errors.count(), 1u);
    EXPECT_EQ(errors.reports()[0].text.str(), "NGS: " + junk_path + ": not a VORN_TALM model file");
}

// The first load replaces a different model, which also has a story RF; the second replaces the
// same model. Adding instead of replacing would show up as extra or doubled names.
TEST_F(BinaryFile, LoadingReplacesTheModelInsteadOfAddingToIt) {
    auto source = sample_building();
    const std::string path = m_dir.file("model.TALM");
    vorn_test::write_bytes(path, file_bytes(*source));
    auto building = vorn_test::model_builder().story("A", 300).story("RF", 300).build();
    building->Beam_Limit_Longitude_Rebar_set(1);
    ASSERT_EQ(load(*building, path), 1);
    ASSERT_EQ(load(*building, path), 1);
    EXPECT_EQ(story_names(*building), story_names(*source));
    EXPECT_EQ(floor_group_names(*building, RUNTIME_CLASS(CKT_Beam)),
              floor_group_names(*source, RUNTIME_CLASS(CKT_Beam)));
}

// The cases stand on both sides of each limit: 2018.4.18.1 and 2018.5.2.1 are asked about,
// 2018.4.18.0 and 2018.5.2.2 are not. The form with commas and blanks counts as the same version,
// and an empty version is not asked about.
TEST_F(BinaryFile, ProgramsOfApril18ToMay2_2018AskForThePointerWidth) {
    const std::string question =
        "請指定檔案格式:這是32位元檔案嗎?"
        "\n說明:因寫出此檔案之程式版本為%s"
        "\n其區間為2018,4,18,1~2018,5,2,1時,需要額外指定為32位元檔案或64位元檔案"
        "\n按是:指定為32位元檔案"
        "\n按否:指定為64位元檔案"
        "\n若指定錯誤導致無法讀檔時,請重新啟動程式";
    struct Case {
        const char* version;
        bool asked;
    } cases[] = {
        {"2018.4.18.0", false}, {"2018.4.18.1", true},  {"2018.4.30.7", true}, {"2018, 5, 2, 1", true},
        {"2018.5.2.1", true},   {"2018.5.2.2", false},  {"", false},
    };
    auto building = sample_building();
    CVORN_XAR& xar = CVORN_XAR::get();
    for (const Case& c : cases) {
        std::string header;
        {
            // Held just while the header is written, so the reader has to decide by the version in
            // the header and not by that of the running program.
            version_override product("", "ProductVersion", c.version);
            header = header_bytes(*building);
        }
        for (int answer : {IDYES, IDNO}) {
            SCOPED_TRACE(std::string(c.version) + (answer == IDYES ? " yes" : " no"));
            vorn::MessageService::get().reset();
            // The answer has to be queued before the header is read, as the question comes up
            // during the read.
            vorn::MessageService::get().push_answer(answer);
            // A width chosen for an earlier file does not stay.
            xar.FileVersioni_set_bits(answer == IDYES ? '@' : ' ', "earlier");
            EXPECT_EQ(read_header(header), 1);
            const auto records = vorn::MessageService::get().records();
            if (!c.asked) {
                EXPECT_TRUE(records.empty());
                // Without a question the width is 8 bytes, whatever was set before the read.
                EXPECT_EQ(xar.inq_pointer_bytes(), 8);
                continue;
            }
            ASSERT_EQ(records.size(), 1u);
            // The question quotes the version text as the header holds it, so "2018, 5, 2, 1"
            // appears with its commas.
            EXPECT_EQ(records[0].text, vorn_format(question.c_str(), c.version));
            // The type also has room for icon and default-button flags; the mask leaves the kind
            // of buttons.
            EXPECT_EQ(records[0].type & MB_TYPEMASK, static_cast<unsigned>(MB_YESNO));
            // Yes means a 32-bit file with pointers of 4 bytes, no a 64-bit one with 8.
            EXPECT_EQ(xar.inq_pointer_bytes(), answer == IDYES ? 4 : 8);
            EXPECT_EQ(xar.inq_bits_name(), answer == IDYES ? "32M" : "64M");
        }
    }
    // Told that the file is a 64-bit one, the whole file reads.
    {
        version_override product("", "ProductVersion", "2018.5.2.1");
        vorn_test::write_bytes(m_dir.file("2018.TALM"), file_bytes(*building));
    }
    vorn::MessageService::get().push_answer(IDNO);
    CKT_Building loaded;
    EXPECT_EQ(load(loaded, m_dir.file("2018.TALM")), 1);
}

// A fix-up makes itself known by an error report under its own name, and that is how the test sees
// whether it ran. The limit is inclusive: 2017.6.6.1 still gets the fix-up, 2017.6.6.2 does not.
TEST_F(BinaryFile, FilesUpTo2017_6_6_1GetTheDrawingFixUps) {
    const char* const beams = "CKT_Building::FileVersion_LE_2017060501_maintain_relationship_CKT_DrawBeams";
    const char* const columns = "CKT_Building::FileVersion_LE_2017060501_maintain_relationship_CKT_DrawColumns";
    struct Case {
        const char* version;
        bool fixed;
    } cases[] = {{"2016.12.31.9", true}, {"2017.6.5.1", true}, {"2017.6.6.1", true}, {"2017.6.6.2", false},
                 {VORN_PROJECT_VERSION, false}};
    auto source = sample_building();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        {
            // Gone before the load, so the version that decides is the one stored in the file.
            version_override file_version("KTDLL_Structure", "FileVersion", c.version);
            vorn_test::write_bytes(m_dir.file("old.TALM"), file_bytes(*source));
        }
        CKT_Building loaded;
        CVORN_Error::Capture errors;
        ASSERT_EQ(load(loaded, m_dir.file("old.TALM")), 1);
        EXPECT_EQ(reported(errors, beams), c.fixed);
        EXPECT_FALSE(reported(errors, columns));  // reading runs the beam fix-up only
        // Removes the reports of the load, so that what is found next comes from the direct call.
        // That call still goes by the version of the file just loaded.
        errors.clear();
        FileVersion_LE_2017060501_maintain_relationship_CKT_DrawColumns(loaded);
        EXPECT_EQ(reported(errors, columns), c.fixed);
    }
}

// The names are noted before both lists are emptied, so the rebuilt groups can be compared with
// them; the fix-up has to derive them from what the building still holds.
TEST_F(BinaryFile, TheFloorGroupFixUpRebuildsBothKinds) {
    auto building = sample_building();
    const auto beams = floor_group_names(*building, RUNTIME_CLASS(CKT_Beam));
    const auto columns = floor_group_names(*building, RUNTIME_CLASS(CKT_Column));
    floorgroup_get(*building, RUNTIME_CLASS(CKT_Beam))->clear();
    floorgroup_get(*building, RUNTIME_CLASS(CKT_Column))->clear();
    FileVersion_LE_2019031101_Maintain_FloorGroup_Simple_Name(*building);
    EXPECT_EQ(floor_group_names(*building, RUNTIME_CLASS(CKT_Beam)), beams);
    EXPECT_EQ(floor_group_names(*building, RUNTIME_CLASS(CKT_Column)), columns);
}

TEST_F(BinaryFile, TheLongitudinalRebarSwitchIsKeptFromOurOwnVersionsOn) {
    auto source = sample_building();  // switch on
    std::string own;
    {
        // The first version that keeps it (later ones add more after it).
        version_override file_version("KTDLL_Structure", "FileVersion", "2026.12.12.1");
        own = file_bytes(*source);
    }
    std::string older;
    {
        // One build older, a version text of the same length.
        version_override file_version("KTDLL_Structure", "FileVersion", "2026.12.11.1");
        older = file_bytes(*source);
    }
    // The switch is the four bytes that files of older versions lack.
    ASSERT_EQ(own.size(), older.size() + 4);
    // The switch is the last field at this version, the number 1 with its lowest byte first.
    EXPECT_EQ(own.substr(own.size() - 4), std::string("\x01\x00\x00\x00", 4));

    CKT_Building loaded;
    vorn_test::write_bytes(m_dir.file("own.TALM"), own);
    vorn_test::write_bytes(m_dir.file("older.TALM"), older);
    ASSERT_EQ(load(loaded, m_dir.file("own.TALM")), 1);
    EXPECT_EQ(loaded.Beam_Limit_Longitude_Rebar_get(), 1);
    // An older file sets the switch of a new building, not the last model's.
    ASSERT_EQ(load(loaded, m_dir.file("older.TALM")), 1);
    EXPECT_EQ(loaded.Beam_Limit_Longitude_Rebar_get(), 0);
}

TEST_F(BinaryFile, ModulesReadFilesOfTheirOwnVersionAndOlder) {
    EXPECT_EQ(_x_vorn_GetVersionInfo("KTDLL_Structure", "FileVersion"), VORN_PROJECT_VERSION);
    EXPECT_EQ(_x_vorn_GetVersionInfo("KTDLL_Record", "FileVersion"), VORN_PROJECT_VERSION);
    CVORN_Version own(VORN_PROJECT_VERSION);
    // Derived from the current version by adding 1 to the last part, so the case stays "just too
    // new" when the project version moves on.
    const CString next = vorn_format("%ld.%ld.%ld.%ld", own.get_part(0), own.get_part(1), own.get_part(2),
                                     own.get_part(3) + 1);
    struct Case {
        // For the last case this points into the text of next, which must therefore outlive the
        // table.
        const char* version;
        int accepted;
    } cases[] = {{VORN_PROJECT_VERSION, 1}, {"2017.6.6.1", 1}, {"2019.3.11.1", 1}, {"1.2.0.0", 1}, {next, 0}};
    for (const char* module : {"KTDLL_Structure", "KTDLL_Record"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(module) + " " + c.version);
            CString message;
            // The check may answer any non-zero number for yes, so both sides are reduced to yes
            // or no. The message is filled just when the version is refused.
            EXPECT_EQ(_x_vorn_check_file_version(module, c.version, message) != 0, c.accepted != 0);
            EXPECT_EQ(message.IsEmpty(), c.accepted != 0);
        }
    }
}

TEST_F(BinaryFile, ABackReferenceWhereAnOwnedObjectBelongsIsRefused) {
    // Every two bytes that name a class before an object are turned into a
    // reference back to an object read before: no owner may take it, the
    // read fails and the open model stays as it was.
    auto source = sample_building();
    const std::string good = file_bytes(*source);
    const size_t header = header_bytes(*source).size();
    const std::string path = m_dir.file("backref.TALM");
    auto building = sample_building();
    const std::string before = file_bytes(*building);
    size_t tried = 0, refused_as_back_reference = 0;
    for (size_t i = header; i + 2 <= good.size(); ++i) {
        // Not every such pair is a class tag: a changed number may still read.
        const unsigned w = static_cast<unsigned char>(good[i]) | static_cast<unsigned char>(good[i + 1]) << 8;
        // In the archive's format a word with the top bit set names a class met before, and 0xFFFF
        // introduces a new class. For example the bytes 05 80 give 0x8005 and are tried; 0xFFFF is
        // left out.
        if (!(w & 0x8000) || w == 0xFFFF) continue;
        for (unsigned index : {2u, 5u}) {
            std::string bytes = good;
            // With the high byte zero the word becomes 2 or 5. The top bit is then clear, which
            // the archive reads as a reference to an object and not as a class.
            bytes[i] = static_cast<char>(index);
            bytes[i + 1] = 0;
            vorn_test::write_bytes(path, bytes);
            CVORN_Error::Capture errors;
            ++tried;
            // The changed pair was an ordinary number and the file still loads, so the building
            // now holds the altered model. The first state is loaded again before the next try, or
            // the comparison below would fail for the wrong reason.
            if (load(*building, path)) {
                vorn_test::write_bytes(path, before);
                ASSERT_EQ(load(*building, path), 1);
                continue;
            }
            // Other refusals are possible too, so those with this text are counted and not
            // required at each place.
            if (errors.count() && errors.reports().back().text.Find("refers back to an object read before") >= 0)
                ++refused_as_back_reference;
            EXPECT_EQ(file_bytes(*building), before) << "at " << i;
        }
    }
    // Keeps the test from passing without having tried anything, for instance if the format
    // changed and no word matched any more.
    EXPECT_GT(tried, 20u);
    EXPECT_GT(refused_as_back_reference, 10u);
}

TEST_F(BinaryFile, ASaveUnderADecimalCommaLocaleEqualsTheSaveUnderC) {
    // The desktop toolkit sets the process locale from the environment.
    auto building = sample_building();
    const std::string in_c = file_bytes(*building);
    // With a null pointer setlocale only asks. The name is copied into a string because the next
    // call may overwrite the buffer it was returned in.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    CString number;
    // Formatted while the comma locale is in force; a conversion that followed the locale would
    // give "1,50".
    number.Format("%.2f", 1.5);
    const std::string in_german = file_bytes(*building);
    // The locale belongs to the whole process, so it is put back before the checks and before
    // other tests run.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(number.str(), "1.50");
    EXPECT_EQ(in_german, in_c);
}

TEST_F(BinaryFile, AFileOfTheFirstVersionLoadsWithItsColumns) {
    // The demo building saved by the program's first version (2026.12.12.1),
    // whose RC columns were stored as plain columns; kept as it was written.
    const std::string path = (vorn_test::fixture_dir() / "model_files" / "demo-2026.12.12.1.TALM").string();
    CKT_Building building;
    CVORN_Error::Capture errors;
    // The last report is looked up just when there is one, as back() on an empty list would be
    // undefined.
    ASSERT_EQ(load(building, path), 1) << (errors.count() ? errors.reports().back().text.str() : "");
    EXPECT_EQ(story_names(building), (std::vector<std::string>{"RF", "4F", "3F", "2F", "Dummy-Base"}));
    long columns = 0;
    for (CKT_Floor* story : building.get_Floors().get_list()) columns += story->get_Columns().get_count();
    EXPECT_EQ(columns, 48);
    EXPECT_EQ(building.get_JPoints().get_count(), 96);
    // The beams get their supports as an import gives them: B1 of 2F spans
    // 740 cm clear between its columns.
    CKT_Beam* b1 = building.get_floor("2F")->get_Beams().search_name("B1");
    ASSERT_NE(b1, nullptr);
    // The length is worked out from the columns and beams that were read, so it is compared within
    // half a millimetre and not exactly.
    EXPECT_NEAR(b1->inq_net_length(), 740.0, 0.05);
    // Saved again it is a file of this version, which reads back the same.
    const std::string again = file_bytes(building);
    const std::string copy = m_dir.file("again.TALM");
    vorn_test::write_bytes(copy, again);
    CKT_Building reread;
    ASSERT_EQ(load(reread, copy), 1);
    const std::string after = file_bytes(reread);
    // The form with both ends stops at the end of the shorter file, so files of different length
    // can be compared. They are equal only if both ends are reached; a failure then prints the
    // sizes and the first differing byte instead of two whole files.
    const auto diff = std::mismatch(after.begin(), after.end(), again.begin(), again.end());
    EXPECT_TRUE(diff.first == after.end() && diff.second == again.end())
        << "sizes " << after.size() << " and " << again.size() << ", first difference at byte "
        << (diff.first - after.begin());
}
