// Beam attributes by beam group: the working file of a kind, reads that take
// a kind's section or refuse the file (nothing changes), clears, UNDO of the
// last read or clear and abort of them all, and the kind kept in the profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "CCmd3_Edit_Parameters_by_Beam.h"
#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_Group_Beam.h"
#include "CVORN_Attribute_by_GroupBeam.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "model_builder.h"
#include "private_profile.h"
#include "temp_dir.h"

// Script statements run the edit command on a small building in a temporary folder, and each test
// then compares the building's store, the working file on disk and the message boxes with what the
// input should give. The command, its database and the boxes live in process-wide singletons, so a
// fixture points them at its own building and detaches them when it goes. An input or answer
// statement has to run before the press that uses it up.
VORN_TEST_PRIVATE_PROFILE();

using A = CVORN_Attribute_by_GroupBeam;

namespace {

// Binary mode keeps the bytes as written. A file that cannot be opened gives "", so a missing
// working file shows up as a failed contains check.
std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// group= counts the type= blocks and line= the range lines under one type. Here one type has one
// line, which gives G1 the same bars on 2F and 3F.
const char* const kBars2F3F =
    "$VORN_TALM REBAR SIZE BY GROUPBEAM\n"
    "group= 1\n"
    "type= RC #6 #6 #6 #3 #4\n"
    "line= 1\n"
    "   2F  3F  G1\n";

// Two types, hence group= 2. The first names two groups on one line and carries a trailing remark,
// which must not end up in the bars read back.
const char* const kBars4F =
    "$VORN_TALM REBAR SIZE BY GROUPBEAM\n"
    "group= 2\n"
    "type= RC #8 #8 #7 #4 #4   // the roof's\n"
    "line= 1\n"
    "   4F  4F  G1 G2\n"
    "type= RC #7 #7 #7 #4 #4\n"
    "line= 1\n"
    "   1F  1F  G2\n";

// Stories 4F to 1F over the base, each with beam groups G1 and G2.
struct by_beam_fixture {
    vorn_test::TempDir dir;
    std::unique_ptr<CKT_Building> building;
    vorn::DialogDriver script;

    by_beam_fixture() {
        vorn_test::model_builder mb;
        for (const char* s : {"4F", "3F", "2F", "1F"}) mb.story(s, 300);
        building = mb.dummy_base().build();
        for (CKT_Floor* f : building->get_Floors().get_list()) {
            // The base gets no beam groups, so only 1F to 4F can be named in a file's lines.
            if (f->is_dummy_base()) continue;
            for (const char* name : {"G1", "G2"}) {
                auto* g = new CKT_Group_Beam;
                g->set_name(name);
                f->add_record(g);
            }
        }
        // The trailing slash makes the path a folder, the same one that is set as report folder
        // below.
        building->get_database_channel()->set_filepath(CString((dir.path().string() + "/").c_str()));
        CKTUI_Manager::get()->set_database(building.get());
        CKTUI_Manager::get()->set_report_folder(dir.path().string());
        CKTUI_Manager::get()->clear_records();
        vorn::MessageService::get().reset();
    }
    // The commands end and the manager lets go of the database here, before the members are
    // destroyed. The building therefore outlives everything that points to it, and the folder,
    // declared first, goes last.
    ~by_beam_fixture() {
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(nullptr);
        vorn::MessageService::get().reset();
    }
    CCmd3_Edit_Parameters_by_Beam* start() {
        // EXPECT is used because gtest's ASSERT macros cannot return from a function with a
        // result. The cast gives nullptr when another command or none is active, so callers assert
        // on the pointer.
        EXPECT_NE(CKTUI_Manager::get()->run_command("CCmd3_Edit_Parameters_by_Beam", {}), KTUI_CMD_FAILED);
        return dynamic_cast<CCmd3_Edit_Parameters_by_Beam*>(CKTUI_Manager::get()->active_command());
    }
    std::string file(const char* name, const std::string& text) {
        const std::string path = dir.file(name);
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before the path is handed to a read.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // A script's read of a file: "" or why the statement failed.
    std::string read(const std::string& path) {
        // The path is queued first; the press of Read then takes it as the answer to its file
        // prompt.
        EXPECT_EQ(script.run_line("input " + path), "");
        return script.run_line("press Read");
    }
    A& store() { return building->get_Attribute_by_GroupBeam(); }
    // Returned by value, so a copy taken before a step can be compared with the store after it.
    std::vector<CString> raw(long kind) { return store().inq_RawData(kind); }
    // Fixed to the working file of the bar size kind; the other kinds write files of their own.
    std::string working() { return read_text(dir.file("tmp-設計-鋼筋號數.txt")); }
    // The bar sizes the store gives group G1 (or G2) of a story: "#6 #6 #6 #3 #4" or "".
    std::string bars(const char* story, const char* group) {
        auto* g = dynamic_cast<CKT_Group_Beam*>(
            building->get_floor(story)->floorgroup_search_group(RUNTIME_CLASS(CKT_Beam), group));
        long index = 0;
        CVORN_Attribute_by_GroupBeam::Index* ids = store().inq_group_IDs(A::REBAR_SIZE);
        // An unknown group and a group without stored bars both give "". The count comes before
        // the [] below, which on a map would add an entry for a missing key.
        if (!g || !ids->count(g)) return "";
        index = (*ids)[g];
        std::string line = store().type_2_string(A::REBAR_SIZE, index).str();
        // Cuts the 9 characters of "type= RC " from the front and one character from the end, so
        // "type= RC #6 #6 #6 #3 #4" plus its last character gives "#6 #6 #6 #3 #4".
        return line.substr(9, line.size() - 10);
    }
};

}  // namespace

TEST(BeamAttributesByBeam, ReadTakesTheKindsSectionAndUndoTakesItBack) {
    by_beam_fixture f;
    auto* cmd = f.start();
    ASSERT_NE(cmd, nullptr);
    // The working file of the kind at the start: its heading, nothing stored.
    EXPECT_TRUE(contains(f.working(), "REBAR SIZE BY GROUPBEAM")) << f.working();
    ASSERT_EQ(f.read(f.file("bars.txt", kBars2F3F)), "");
    EXPECT_EQ(f.bars("2F", "G1"), "#6 #6 #6 #3 #4");
    EXPECT_EQ(f.bars("3F", "G1"), "#6 #6 #6 #3 #4");
    EXPECT_EQ(f.bars("4F", "G1"), "");
    EXPECT_EQ(cmd->mo_Notes, "OK");
    std::string working = f.working();
    EXPECT_TRUE(contains(working, "   2F  3F  G1")) << working;
    EXPECT_TRUE(contains(working, "*****注意事項*****\nOK")) << working;
    // A second read replaces the first.
    ASSERT_EQ(f.read(f.file("roof.txt", kBars4F)), "");
    // Empty because a read replaces the whole kind: 2F is not in the second file, and nothing is
    // merged from the first.
    EXPECT_EQ(f.bars("2F", "G1"), "");
    EXPECT_EQ(f.bars("4F", "G2"), "#8 #8 #7 #4 #4");
    EXPECT_EQ(f.bars("1F", "G2"), "#7 #7 #7 #4 #4");
    // UNDO takes back the reads one by one, down to the empty kind.
    ASSERT_EQ(f.script.run_line("press UNDO"), "");
    EXPECT_EQ(f.bars("2F", "G1"), "#6 #6 #6 #3 #4");
    EXPECT_EQ(f.bars("4F", "G2"), "");
    ASSERT_EQ(f.script.run_line("press UNDO"), "");
    EXPECT_TRUE(f.store().is_empty(A::REBAR_SIZE));
    EXPECT_EQ(cmd->UNDO(), 0) << "nothing left to take back";
}

TEST(BeamAttributesByBeam, RefusedFilesChangeNothing) {
    // Count messages quote the number the file declares, not the one found: group= 1 over two
    // types says "group=1 ?". In the last case 2F to 3F and 3F to 3F overlap, so G1 of 3F is given
    // twice.
    struct Case {
        const char* name;
        std::string text;
        const char* said;
    } cases[] = {
        {"no section", "$VORN_TALM PLOTTYPE BY GROUPBEAM\ngroup= 0\n", "NG: 無 REBAR SIZE BY GROUPBEAM 段落"},
        {"group= too many", "$VORN_TALM REBAR SIZE BY GROUPBEAM\ngroup= 2\ntype= RC #6 #6 #6 #3 #4\nline= 1\n 2F 2F G1\n",
         "NG: group=2 ?"},
        {"group= too few",
         "$VORN_TALM REBAR SIZE BY GROUPBEAM\ngroup= 1\ntype= RC #6 #6 #6 #3 #4\nline= 1\n 2F 2F G1\n"
         "type= RC #7 #7 #7 #3 #4\nline= 1\n 1F 1F G1\n",
         "NG: group=1 ?"},
        {"line= too few", "$VORN_TALM REBAR SIZE BY GROUPBEAM\ngroup= 1\ntype= RC #6 #6 #6 #3 #4\nline= 1\n 2F 2F G1\n 1F 1F G1\n",
         "NG: line=1 ?"},
        {"line= too many", "$VORN_TALM REBAR SIZE BY GROUPBEAM\ngroup= 1\ntype= RC #6 #6 #6 #3 #4\nline= 3\n 2F 2F G1\n 1F 1F G1\n",
         "NG: line=3 ?"},
        {"unknown floor", "$VORN_TALM REBAR SIZE BY GROUPBEAM\ngroup= 1\ntype= RC #6 #6 #6 #3 #4\nline= 1\n 9F 2F G1\n",
         "NG: 起始樓層=9F ?"},
        {"unknown group", "$VORN_TALM REBAR SIZE BY GROUPBEAM\ngroup= 1\ntype= RC #6 #6 #6 #3 #4\nline= 1\n 2F 3F G9\n",
         "NG: 查無群組名稱"},
        {"bar size not in the table", "$VORN_TALM REBAR SIZE BY GROUPBEAM\ngroup= 1\ntype= RC #6 #6 #66 #3 #4\nline= 1\n 2F 3F G1\n",
         "NG: 鋼筋號數=#66 ?"},
        {"a group twice", "$VORN_TALM REBAR SIZE BY GROUPBEAM\ngroup= 1\ntype= RC #6 #6 #6 #3 #4\nline= 2\n 2F 3F G1\n 3F 3F G1\n",
         "NG: 梁編號重複"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so the good read below is the one step UNDO can take back.
        by_beam_fixture f;
        ASSERT_NE(f.start(), nullptr);
        ASSERT_EQ(f.read(f.file("bars.txt", kBars2F3F)), "");
        const std::vector<CString> before = f.raw(A::REBAR_SIZE);
        // Counted after the good read, so the search further down sees only boxes raised by the
        // refused one.
        const size_t boxes = vorn::MessageService::get().records().size();
        const std::string error = f.read(f.file("bad.txt", c.text));
        // A file without the kind's section is said, no failure of the
        // script; lines that fail the check fail the statement.
        if (std::string(c.name) == "no section")
            EXPECT_EQ(error, "");
        else
            EXPECT_TRUE(contains(error, c.said)) << error;
        EXPECT_EQ(f.raw(A::REBAR_SIZE), before);
        EXPECT_EQ(f.bars("2F", "G1"), "#6 #6 #6 #3 #4");
        EXPECT_EQ(f.bars("3F", "G1"), "#6 #6 #6 #3 #4");
        // Said in a box; the check's reason at the end of the working file.
        const auto& records = vorn::MessageService::get().records();
        EXPECT_TRUE(std::any_of(records.begin() + static_cast<long>(boxes), records.end(), [&](const auto& r) {
            return r.kind == vorn::MessageRecord::box && contains(r.text, c.said);
        }));
        if (std::string(c.name) != "no section") {
            const std::string working = f.working();
            EXPECT_TRUE(contains(working, c.said)) << working;
            EXPECT_TRUE(contains(working, "如何排除? 修改原稿,重新讀入")) << working;
            // The working file shows the lines still stored, from the good read, together with the
            // reason for the refusal.
            EXPECT_TRUE(contains(working, "   2F  3F  G1")) << "the stored lines shown: " << working;
        }
        // The refused read is no step of UNDO: one UNDO empties the kind.
        ASSERT_EQ(f.script.run_line("press UNDO"), "");
        EXPECT_TRUE(f.store().is_empty(A::REBAR_SIZE));
    }
}

TEST(BeamAttributesByBeam, ClearIsAskedAndAbortTakesBackTheRun) {
    by_beam_fixture f;
    // Data stored before the run stays after abort; the run's reads and
    // clears are taken back.
    {
        auto* cmd = f.start();
        ASSERT_NE(cmd, nullptr);
        ASSERT_EQ(f.read(f.file("bars.txt", kBars2F3F)), "");
        // Ending the command, unlike ABORT, keeps its read in the store. The inner scope also
        // stops the old command pointer from being used after this.
        CKTUI_Manager::get()->end_all_commands();
    }
    const std::vector<CString> kept = f.raw(A::REBAR_SIZE);
    auto* cmd = f.start();
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->mo_Notes, "OK") << "the stored kind is checked at the start";
    // The answer is queued ahead of the press that asks. With no, the question is still recorded
    // and the store stays as it was.
    ASSERT_EQ(f.script.run_line("answer no"), "");
    ASSERT_EQ(f.script.run_line("press 清空"), "");
    EXPECT_EQ(vorn::MessageService::get().records().back().text, "資料類別: 設計-鋼筋號數\n要清空嗎?");
    EXPECT_EQ(f.raw(A::REBAR_SIZE), kept);
    ASSERT_EQ(f.script.run_line("answer yes"), "");
    ASSERT_EQ(f.script.run_line("press 清空"), "");
    EXPECT_TRUE(f.store().is_empty(A::REBAR_SIZE));
    ASSERT_EQ(f.read(f.file("roof.txt", kBars4F)), "");
    EXPECT_EQ(f.bars("4F", "G1"), "#8 #8 #7 #4 #4");
    // One abort takes back both the clear and the read after it: the bars of 4F disappear and
    // those of 2F, stored by the earlier run, return.
    EXPECT_EQ(cmd->ABORT(), 1);
    EXPECT_EQ(f.raw(A::REBAR_SIZE), kept);
    EXPECT_EQ(f.bars("2F", "G1"), "#6 #6 #6 #3 #4");
    EXPECT_EQ(f.bars("4F", "G1"), "");
}

TEST(BeamAttributesByBeam, KindsHaveTheirWorkingFilesAndTheChoiceIsKept) {
    by_beam_fixture f;
    ASSERT_NE(f.start(), nullptr);
    struct Case {
        const char* choice;
        const char* file;
        const char* section;
    } cases[] = {
        {"設計-懸臂梁主筋要直通", "tmp-設計-懸臂梁主筋要直通.txt", "CANTILEVER COPY BY GROUPBEAM"},
        {"繪圖-大小梁分類", "tmp-繪圖-大小梁分類.txt", "PLOTTYPE BY GROUPBEAM"},
        {"繪圖-左右端主筋要錨錠", "tmp-繪圖-左右端主筋要錨錠.txt", "REBAR ANCHOR IJ BY GROUPBEAM"},
        {"設計-鋼筋號數", "tmp-設計-鋼筋號數.txt", "REBAR SIZE BY GROUPBEAM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        // Each choice is followed by Sample, which must write a file named after that choice, with
        // the section heading a read of the kind looks for.
        ASSERT_EQ(f.script.run_line(std::string("set 設定種類=") + c.choice), "");
        ASSERT_EQ(f.script.run_line("press Sample"), "");
        const std::string text = read_text(f.dir.file(c.file));
        EXPECT_TRUE(contains(text, std::string("$VORN_TALM ") + c.section)) << text;
        EXPECT_TRUE(contains(text, "範例資料")) << text;
    }
    // The anchorage read from its own sample's form.
    ASSERT_EQ(f.script.run_line("set 設定種類=繪圖-左右端主筋要錨錠"), "");
    ASSERT_EQ(f.read(f.file("anchor.txt", "$VORN_TALM REBAR ANCHOR IJ BY GROUPBEAM\ngroup= 1\ntype= 0A\nline= 1\n 3F 3F G2\n")),
              "");
    EXPECT_FALSE(f.store().is_empty(A::ANCHOR));
    CKTUI_Manager::get()->end_all_commands();
    // The profile holds the choice's own number, not its place in the cases above, where the
    // anchorage is at index 2. A new command then starts on that kind without being told.
    EXPECT_EQ(ini_read("CCmd3_Edit_Parameters_by_Beam", "ml_Combo_ID").str(), "3");
    auto* again = f.start();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->ml_Choice, 3);
}
