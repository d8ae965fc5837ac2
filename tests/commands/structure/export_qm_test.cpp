// The export to QM ("export.to.qm"): the material table's gap fill and its
// conflict reports, the default base name, the file names and the numbered
// names, and the command driven by script statements as talm drives it on
// a two-story frame: one file a kind, the whole building in one file, CR LF
// and code page 950, and the refusals that write nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CKTUI_Manager.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Material.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Error.h"
#include "DialogDriver.h"
#include "MessageService.h"
#include "model_builder.h"
#include "private_profile.h"
#include "qm_export.h"
#include "s3d_forces.h"
#include "small_buildings.h"
#include "temp_dir.h"
#include "test_plugins.h"
#include "text_codec.h"

// Checks the QM export at two levels: the vorn::qm functions for tables, names and files are
// called directly, and the whole command is run through DialogDriver scripts. The ExportQm fixture
// builds a fresh building for each test, hands it to the shared CKTUI_Manager and uses one
// temporary folder as both model folder and target. Results are judged by the text a script
// returns and by the bytes and names of the files left in that folder. A command stays open
// between scripts, so later presses in a test work with the settings made before them.
VORN_TEST_PRIVATE_PROFILE();

namespace {

using namespace vorn::qm;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Pairs the two lists by index, so column must be at least as long as beam. Row 0 is named "#3":
// rows_of({2800, 4200}, {0, 4200}) gives #3 with 2800 and 0, then #4 with 4200 and 4200.
std::vector<RebarRow> rows_of(const std::vector<double>& beam, const std::vector<double>& column) {
    std::vector<RebarRow> rows;
    for (size_t i = 0; i < beam.size(); ++i) {
        CString name;
        name.Format("#%d", static_cast<int>(i + 3));
        rows.push_back(RebarRow{name, beam[i], column[i]});
    }
    return rows;
}

// ---- the material table ----------------------------------------------------------------------

TEST(QmMaterialTable, GapsTakeTheNextUsedSizeAndTheLastOneAfterIt) {
    // A strength of 0 in given stands for a size that is not used; filled is the same column after
    // fill_gaps.
    struct Case {
        const char* what;
        std::vector<double> given, filled;
    };
    const Case cases[] = {
        // Sizes 4 and 6 used: rows 1-3 take the 4th's value, 5 the 6th's,
        // later rows the 6th's.
        {"4th and 6th", {0, 0, 0, 2800, 0, 4200, 0, 0}, {2800, 2800, 2800, 2800, 4200, 4200, 4200, 4200}},
        {"none used", {0, 0, 0}, {0, 0, 0}},
        {"only the first", {4200, 0, 0}, {4200, 4200, 4200}},
        {"only the last", {0, 0, 2800}, {2800, 2800, 2800}},
        {"all used", {2800, 4200, 2800}, {2800, 4200, 2800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each column of the table is filled on its own.
        const std::vector<double> unused(c.given.size(), 0.0);
        // The values go into one column while the other stays zero, so a fill that took its value
        // from the wrong column would show up in the zero checks below.
        std::vector<RebarRow> beams = rows_of(c.given, unused), columns = rows_of(unused, c.given);
        fill_gaps(beams);
        fill_gaps(columns);
        for (size_t i = 0; i < c.given.size(); ++i) {
            EXPECT_EQ(beams[i].fy_beam, c.filled[i]) << "row " << i + 1;
            EXPECT_EQ(beams[i].fy_column, 0.0) << "row " << i + 1;
            EXPECT_EQ(columns[i].fy_column, c.filled[i]) << "row " << i + 1;
            EXPECT_EQ(columns[i].fy_beam, 0.0) << "row " << i + 1;
        }
    }
}

// Row 1 goes 0, 4200, 4200, 2800, 4200 for the beams. Only a change from one nonzero strength to
// another is a conflict, and the second such change on that row adds no report. Row 2 goes 0,
// 4200, 2800 for the columns and gives the other report, which makes two in all.
TEST(QmMaterialTable, OneSizeAtTwoStrengthsIsSaidOnceAndKeepsTheLater) {
    RebarTable table;
    table.rows = rows_of({0, 0, 0}, {0, 0, 0});
    table.material = "C280";
    // The capture has to exist before the first setter runs, since the reports are read back from
    // it.
    CVORN_Diagnostics::Capture capture;
    table.set_beam_fy({1}, 4200);
    table.set_beam_fy({1}, 4200);  // the same again: nothing to say
    EXPECT_EQ(capture.reports().size(), 0u);
    table.set_beam_fys({1, 7, -1}, 2800);  // ids outside the table are passed over
    table.set_beam_fy({1}, 4200);          // the same size again: said once
    table.set_column_fy({2}, 4200);
    table.set_column_fys({2}, 2800);
    const auto reports = capture.reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].kind, CVORN_Diagnostics::kWarning);
    EXPECT_EQ(reports[0].text, "QM 材料 C280: 梁筋 " + std::string(table.rows[1].name.GetString()) +
                                   " 有兩種強度 4200 與 2800 kgf/cm2 (主筋與箍筋), 檔案只能記一種: 取 2800");
    EXPECT_NE(reports[1].text.find("柱筋"), std::string::npos) << reports[1].text;
    // The last call wins even where no report was made for it: the beam row ends at 4200, although
    // its one report says 2800 was taken.
    EXPECT_EQ(table.rows[1].fy_beam, 4200);
    EXPECT_EQ(table.rows[2].fy_column, 2800);
}

// The row for #3 shows where slab and wall come from: with beam 2800 and column 0 they are
// expected to be 0, so they follow the column. #4 could not tell, as both its strengths are 4200.
// The 0 also shows that material_record prints the rows as given; filling gaps is a separate step.
TEST(QmMaterialTable, RecordLayout) {
    CKT_Material material;
    material.set_name("C280");
    material.set_fc(280);
    const CString text = material_record(material, rows_of({2800, 4200}, {0, 4200}));
    const std::string dashes(60, '-');
    CString expected;
    // Name and weight are taken from the material itself, so this test fixes their place in the
    // record and the eight decimals, not their values.
    expected.Format("class= CKT_Material_RC;\nname= %s;\nWeight= %.8lf;\nConcFc= 280.000;\n\nline.fy=2;\n"
                    "   Rebar     beam        column       slab       wall;\n%s;\n"
                    "      #3=   2800.000      0.000      0.000      0.000;\n"
                    "      #4=   4200.000   4200.000   4200.000   4200.000;\n\n",
                    material.get_name_output().GetString(), material.get_Weight(), dashes.c_str());
    EXPECT_EQ(text, expected);
}

// ---- names and files -------------------------------------------------------------------------

TEST(QmNames, DefaultNameDropsTheFolderAndOneModelExtension) {
    // Both kinds of slash end the folder part, and the extension is matched without regard to
    // case. An extension that is not a model's stays, as in "Farm.e2k", and only the last one
    // goes: "x.talm.talm" becomes "x.talm".
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\work\\Tower.talm", "Tower"}, {"/work/Tower.Trovane", "Tower"}, {"Farm.talm", "Farm"},
        {"/work/Farm.TALM", "Farm"},       {"Farm.e2k", "Farm.e2k"},         {"x.talm.talm", "x.talm"},
        {"", ""},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(default_name(path), name) << path;
}

// An empty result means the name is accepted; otherwise it holds the reason. Single dots and an
// empty name pass, while ".." is refused even inside a name such as "x..y".
TEST(QmNames, BaseNamesWithSeparatorsOrDotDotAreRefused) {
    for (const char* good : {"demo", "大樓-A", "a.b", ""}) EXPECT_TRUE(check_base_name(good).IsEmpty()) << good;
    for (const char* bad : {"a/b", "a\\b", "..", "x..y", "../up"}) EXPECT_FALSE(check_base_name(bad).IsEmpty()) << bad;
}

// Trailing separators of either kind are replaced by a single "/". The root folder is the edge
// case: "/" must give "/f.txt", neither "//f.txt" nor a relative "f.txt".
TEST(QmNames, FolderAndFileJoinWithOneSeparator) {
    EXPECT_EQ(join_path("/tmp/out", "f.txt"), "/tmp/out/f.txt");
    EXPECT_EQ(join_path("/tmp/out/", "f.txt"), "/tmp/out/f.txt");
    EXPECT_EQ(join_path("/tmp/out//", "f.txt"), "/tmp/out/f.txt");
    EXPECT_EQ(join_path("C:\\out\\", "f.txt"), "C:\\out/f.txt");
    EXPECT_EQ(join_path("/", "f.txt"), "/f.txt");
    EXPECT_EQ(kind_file_name(kBeamRebars, "A"), "inp-04-A-beam-rebars.txt");
    EXPECT_EQ(whole_file_name("demo"), "inp-00-demo-全棟.txt");
}

// Two guards work together here. free_path picks a name: the plain one, then "-1", then "-2" as
// each is taken. write_new_file still refuses a path that exists, for a caller that did not ask
// free_path first.
TEST(QmNames, AnExistingFileIsNeverOverwritten) {
    vorn_test::TempDir dir;
    const std::string path = dir.file("inp-02-A-floors.txt");
    std::string error;
    ASSERT_TRUE(write_new_file(free_path(path), "first", error)) << error;
    ASSERT_EQ(free_path(path), dir.file("inp-02-A-floors-1.txt"));
    ASSERT_TRUE(write_new_file(free_path(path), "second", error)) << error;
    EXPECT_EQ(free_path(path), dir.file("inp-02-A-floors-2.txt"));
    bool exists = false;
    // The taken path is passed directly, without free_path. The exists flag lets a caller tell a
    // taken name from other write failures, and the first file's bytes must be unchanged.
    EXPECT_FALSE(write_new_file(path, "third", error, &exists));
    EXPECT_TRUE(exists);
    EXPECT_EQ(vorn_test::read_bytes(path), "first");
    EXPECT_EQ(vorn_test::read_bytes(dir.file("inp-02-A-floors-1.txt")), "second");
    EXPECT_EQ(with_crlf("a\nb\n\n"), "a\r\nb\r\n\r\n");
}

// ---- the command -----------------------------------------------------------------------------

class ExportQm : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vorn_test::load_command_plugins({"KTDLL_Structure_Cmd.DLL"}); }
    // The model is complete, with its sections, frame and folder, before the manager gets it.
    // Records and messages are cleared last, so that nothing from the set-up or an earlier test is
    // taken for the command's own output.
    void SetUp() override {
        m_building = vorn_test::model_builder().story("3F", 300).story("2F", 400).dummy_base().build();
        CKT_Building& b = *m_building;
        CKT_Material* concrete = vorn_test::add_material(b, "C280", 280, 4200, 2800);
        auto* columns = vorn_test::add_frame_section_rect(b, "C50X50", 50, 50);
        auto* beams = vorn_test::add_frame_section_rect(b, "G40X60", 40, 60);
        columns->set_pMaterial(concrete);
        beams->set_pMaterial(concrete);
        vorn_test::add_two_story_frame(b, columns, beams, true);
        vorn_test::use_model_folder(b, m_dir);
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->set_database(m_building.get());
        ui->set_output_sink([](const std::string&) {});
        ui->clear_records();
        vorn::MessageService::get().reset();
    }
    // The manager outlives the fixture and holds a plain pointer to the building. Commands are
    // ended while the building is still attached, then the pointer is cleared, before m_building
    // is destroyed.
    void TearDown() override {
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->end_all_commands();
        ui->set_database(nullptr);
        ui->set_output_sink({});
        vorn::MessageService::get().reset();
    }
    std::string run(const std::string& script) { return m_driver.run_script(script); }
    // Opens the command, sets folder and base name A, then runs the statements in more as part of
    // the same script. They come last, so they can replace what was set here: "set 1.2檔名=../up"
    // overrides A.
    std::string start(const std::string& more = "") {
        return run("run export.to.qm\nset 1.1位置=" + m_dir.path().string() + "\nset 1.2檔名=A\n" + more);
    }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(m_dir.path()))
            if (e.path().extension() == ".txt") names.push_back(e.path().filename().string());
        // directory_iterator gives no fixed order, so the names are sorted to be comparable with a
        // literal list.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string file(const std::string& name) { return vorn_test::read_bytes(m_dir.file(name)); }

    vorn_test::TempDir m_dir;
    std::unique_ptr<CKT_Building> m_building;
    vorn::DialogDriver m_driver;
};

TEST_F(ExportQm, OneFileAKindThenNumberedNamesThenTheWholeBuilding) {
    ASSERT_EQ(start("set 5.1輸出單一檔案=0\nset 3.1柱-命名方法=依各柱名稱\nset 3.3柱-無群組編號, N=1\n"
                    "set 4.3梁-無群組編號, N=1\npress 套用"),
              "");
    // No drawings: the rebar texts hold their header only, and are written.
    EXPECT_EQ(files(), (std::vector<std::string>{"inp-02-A-floors.txt", "inp-03-A-materials.txt",
                                                 "inp-04-A-beam-rebars.txt", "inp-05-A-column-rebars.txt",
                                                 "inp-09-A-beams.txt", "inp-10-A-columns.txt"}));
    const std::string header = "unit.len=cm;\r\nunit.wt=kg;\r\nunit.ang=rad;\r\n\r\n";
    const std::string floors = file("inp-02-A-floors.txt");
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with the header.
    EXPECT_EQ(floors.rfind(header, 0), 0u) << floors;
    EXPECT_TRUE(contains(floors, "class=CKT_Floor;\r\nname=3F;\r\n")) << floors;
    EXPECT_TRUE(contains(floors, "material= C280;\r\n\r\n")) << floors;
    // Every "\n" is CR LF.
    for (const std::string& name : files()) {
        const std::string text = file(name);
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') {
                ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << name << " at " << i;
            }
    }
    // A header a story before its records; column naming 1 writes the
    // columns' own class.
    const std::string columns = file("inp-10-A-columns.txt");
    EXPECT_TRUE(contains(columns, header + "class=CKT_Column_RC;\r\nname=C1;\r\nfloor.top=3F;\r\n")) << columns;
    EXPECT_TRUE(contains(columns, "class=CKT_Polyline;\r\nnp=5;\r\n")) << columns;
    const std::string beams = file("inp-09-A-beams.txt");
    EXPECT_TRUE(contains(beams, header + "class=CKT_Beam;\r\nname=")) << beams;
    EXPECT_FALSE(contains(beams, "type0=")) << beams;  // naming 0, by group name
    EXPECT_TRUE(contains(file("inp-03-A-materials.txt"), "class= CKT_Material_RC;\r\nname= C280;\r\n"));

    // Again: nothing overwritten, the "-1" names.
    std::filesystem::remove(m_dir.file("inp-03-A-materials.txt"));
    // The name is chosen for each file by itself: the floors file exists and gets "-1", while the
    // materials file was just removed and gets its plain name back.
    ASSERT_EQ(run("press 套用"), "");
    EXPECT_TRUE(std::filesystem::exists(m_dir.file("inp-02-A-floors-1.txt")));
    EXPECT_TRUE(std::filesystem::exists(m_dir.file("inp-03-A-materials.txt")));
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("inp-03-A-materials-1.txt")));
    EXPECT_EQ(file("inp-02-A-floors-1.txt"), floors);

    // One file: the six parts in their order.
    ASSERT_EQ(run("set 5.1輸出單一檔案=1\npress 套用"), "");
    const std::string whole = file("inp-00-A-全棟.txt");
    // Four of the six parts are searched for; the two rebar texts have no records in this model
    // whose place could be compared.
    const size_t m = whole.find("class= CKT_Material_RC;"), f = whole.find("class=CKT_Floor;"),
                 c = whole.find("class=CKT_Column_RC;"), b = whole.find("class=CKT_Beam;");
    EXPECT_TRUE(m < f && f < c && c < b) << whole;
}

TEST_F(ExportQm, StoryTicksAndItemFlagsChooseWhatIsWritten) {
    // 全選 has to come before "set 2F=0", or it would tick 2F again. With the other five items off,
    // the floors file is the only one left to write.
    ASSERT_EQ(start("set 5.1輸出單一檔案=0\npress 全選\nset 2F=0\nset 2.1材料=0\nset 2.3柱配筋=0\n"
                    "set 2.4梁配筋=0\nset 2.5柱位=0\nset 2.6梁位=0\npress 套用"),
              "");
    EXPECT_EQ(files(), std::vector<std::string>{"inp-02-A-floors.txt"});
    const std::string floors = file("inp-02-A-floors.txt");
    EXPECT_TRUE(contains(floors, "name=3F;")) << floors;
    EXPECT_FALSE(contains(floors, "name=2F;")) << floors;
    // No story ticked (反相 after 全選): no stories text, no file.
    ASSERT_EQ(run("press 全選\npress 反相\npress 套用"), "");
    // 反相 alone would have turned "3F only" into "2F only", hence the 全選 before it. The one file is
    // that of the first press; another export would have added a "-1" file.
    EXPECT_EQ(files().size(), 1u);
}

TEST_F(ExportQm, RefusalsNameWhatIsWrongAndWriteNothing) {
    // A story name without a code page 950 form.
    CKT_Floor* story = m_building->get_floor("2F");
    story->set_name("2F\xF0\x9F\x98\x80");
    const std::string why = start("press 套用");
    EXPECT_TRUE(contains(why, "輸出錯誤")) << why;
    EXPECT_TRUE(contains(why, "CKT_Floor 2F")) << why;
    EXPECT_TRUE(files().empty());
    // Closes the refused command, so that the next case starts from a new one.
    run("end");

    // The name is restored first, so that the cases below can fail only for their own reason.
    story->set_name("2F");
    const std::string folder = m_dir.file("missing");
    // start is not used, because it would set the existing folder.
    std::string refused = run("run export.to.qm\nset 1.1位置=" + folder + "\npress 套用");
    EXPECT_TRUE(contains(refused, "目錄不存在")) << refused;
    EXPECT_TRUE(contains(refused, folder)) << refused;
    refused = start("set 1.2檔名=../up\npress 套用");
    EXPECT_TRUE(contains(refused, "../up")) << refused;
    EXPECT_TRUE(files().empty());
}

TEST_F(ExportQm, AFileThatCannotBeWrittenFailsTheCommandAndIsNamed) {
    // A name too long for the file system: the file cannot be made.
    const std::string name(250, 'x');
    // The base name passes the name check, as it has no separator or "..", so the failure comes
    // from the writing. "inp-00-", 250 letters and "-全棟.txt" make 264 characters, above the usual
    // limit of 255 for one file name.
    const std::string why = start("set 1.2檔名=" + name + "\nset 5.1輸出單一檔案=1\npress 套用");
    EXPECT_TRUE(contains(why, "無法寫入")) << why;
    EXPECT_TRUE(contains(why, "inp-00-" + name)) << why;
    EXPECT_TRUE(files().empty());
}

}  // namespace
