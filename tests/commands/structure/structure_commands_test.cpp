// The structure command plug-in loaded into the test's process and driven
// by script statements, as talm drives it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CCmd.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Column_RC.h"
#include "CKT_Column_RC_Union.h"
#include "CKT_Database_Channel.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Group_Beam.h"
#include "CKT_Group_Column.h"
#include "CVORN_Attribute_by_GroupBeam.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "DialogDriver.h"
#include "MessageService.h"
#include "model_builder.h"
#include "private_profile.h"
#include "binary_file_support.h"
#include "structure_command_helpers.h"
#include "temp_dir.h"
#include "test_plugins.h"
#include "text_codec.h"
#include "text_model_file.h"

VORN_TEST_PRIVATE_PROFILE();

namespace {

// The tests share one loaded plug-in but not a building. The small default building has stories
// without members; merge tests replace it with a framed one. A dialog opened by one run() stays
// open for the next, so a test can look at the model between two steps of the same command.
class StructureCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        vorn_test::load_command_plugins({"KTDLL_Structure_Cmd.DLL"});
    }
    void SetUp() override {
        // Top down: 2F, then 1F, then the base story.
        m_building = vorn_test::model_builder().story("2F", 320).story("1F", 400).dummy_base().build();
        // The commands write their reports beside the model, so this path makes tmp-merge.txt,
        // COMBO-EQ.txt and the others land in the test's own folder.
        m_building->get_database_channel()->set_filepath(m_dir.path().string().c_str());
        CKTUI_Manager* ui = CKTUI_Manager::get();
        // A plain pointer: a test that assigns another building to m_building destroys this one
        // and has to call set_database and set_filepath again before it runs a script.
        ui->set_database(m_building.get());
        // Printed output is dropped; these tests read dialogs through m_driver.show() and results
        // from the model or from files.
        ui->set_output_sink([](const std::string&) {});
        vorn::MessageService::get().reset();
    }
    void TearDown() override {
        CKTUI_Manager* ui = CKTUI_Manager::get();
        // Several tests finish with a dialog still open, so the commands have to end while the
        // building is alive and attached.
        ui->end_all_commands();
        ui->set_database(nullptr);
        ui->set_output_sink({});
        vorn::MessageService::get().reset();
    }
    // Line numbers in an error count from the start of the script passed to this call, not from
    // the first statement given to the dialog.
    std::string run(const std::string& script) { return m_driver.run_script(script); }
    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const auto& r : vorn::MessageService::get().records())
            if (r.kind == vorn::MessageRecord::box) out.push_back(r.text);
        return out;
    }
    // The story has to exist, as the lookup is dereferenced. A story that nobody changed gives
    // 280.
    double fc(const char* story) {
        return m_building->get_floor(story)->get_Material_Properties().get(CVORN_Material_Properties::FC);
    }

    vorn_test::TempDir m_dir;
    std::unique_ptr<CKT_Building> m_building;
    vorn::DialogDriver m_driver;
};

}  // namespace

TEST_F(StructureCommands, ModuleRegistersItsTableAndToolbar) {
    CKTUI_Member* module = CKTUI_Manager::get()->find_member("CKTUI_Member_Structure_Cmd");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->get_menu_name(), "Structure");
    std::vector<CKTUI_CmdInfo> mine;
    // The manager lists the commands of every module, so the plug-in's own are picked out by the
    // module name.
    for (const CKTUI_CmdInfo& c : CKTUI_Manager::get()->registered_commands())
        if (c.mo_Module == "CKTUI_Member_Structure_Cmd") mine.push_back(c);
    // Asserted and not just expected, because the checks below index up to 25 and would read past
    // the end of a shorter list.
    ASSERT_EQ(mine.size(), 26u);
    // The index stored with each command has to equal its place in the table, so a command
    // inserted in the middle shifts all that follow it.
    for (size_t i = 0; i < mine.size(); ++i) EXPECT_EQ(mine[i].ml_Index, static_cast<long>(i));
    EXPECT_EQ(mine[10].mo_Name, "TALM.access");
    EXPECT_EQ(mine[10].mo_Help, "File_TALM_Access.htm");
    EXPECT_EQ(mine[15].mo_Class, "CCmd3_Floors_Parameters_Txt");
    EXPECT_EQ(mine[19].mo_Help, "RC_Beam_File_Compare_Rebar.htm");
    // The force listing and the combination switches: their classes are the
    // plug-in's own.
    EXPECT_EQ(mine[24].mo_Name, "talm.read.forces");
    EXPECT_EQ(mine[24].mo_Class, "CCmd3Structure_Read_Member_Forces");
    EXPECT_EQ(mine[25].mo_Name, "talm.set.loading.case");
    EXPECT_EQ(mine[25].mo_Class, "CCmd3Structure_Set_Loading_Case");
    ASSERT_EQ(module->get_toolbars().size(), 1u);
    const CVORN_ToolBar& bar = module->get_toolbars()[0];
    EXPECT_EQ(bar.mo_Name, "Display");
    ASSERT_EQ(bar.mo_CmdIDs.size(), 8u);
    for (size_t i : {0u, 2u, 3u, 4u}) EXPECT_EQ(bar.mo_CmdIDs[i], 0);
    EXPECT_NE(bar.mo_CmdIDs[1], 0);

    // A class no loaded library holds answers that it is not available.
    EXPECT_EQ(CKTUI_Manager::get()->call_UIM_CMD("floor.column.input"), KTUI_CMD_FAILED);
    EXPECT_NE(CKTUI_Manager::get()->last_error().str().find("not available in this build"), std::string::npos)
        << CKTUI_Manager::get()->last_error().str();
}

TEST_F(StructureCommands, MemberInputByPickingIsBuiltAndItsApplyOffersNoType) {
    // Registered names reach the plug-in's classes, not stand-ins; without
    // a pick 套用 cannot be pressed, and the dialogs leave by 取消.
    for (const char* name : {"InputColumn", "InputBeam"}) {
        SCOPED_TRACE(name);
        // The command stays active after this run, so the presses below go to its dialog.
        ASSERT_EQ(run(std::string("run ") + name), "");
        CCmd* cmd = CKTUI_Manager::get()->active_command();
        ASSERT_NE(cmd, nullptr);
        EXPECT_STRNE(cmd->GetRuntimeClass()->m_lpszClassName, "CCmd3_Not_Available");
        EXPECT_NE(run("press 儲存").find("disabled"), std::string::npos);
        EXPECT_NE(run("press 套用"), "");
        ASSERT_EQ(run("press 取消"), "");
        // The command has to be gone before the second name is started.
        EXPECT_EQ(CKTUI_Manager::get()->active_command(), nullptr);
    }
}

TEST_F(StructureCommands, FloorParametersGoOutAndComeBackAndReadsUndoTogether) {
    ASSERT_EQ(run("run TALM.floors.parameters.txt\npress 1.2顯示現值"), "");
    const std::filesystem::path shown = m_dir.path() / "tmp-floor-parm.txt";
    // The file is written in code page 950 and is converted so that it can be searched with the
    // UTF-8 literals of this test.
    std::string text = vorn::cp950_to_utf8(vorn_test::read_bytes(shown.string()));
    for (const char* block : {"GENERAL", "SLAB", "GIRDER", "BEAM", "COLUMN"})
        EXPECT_NE(text.find(std::string("$VORN_TALM STORY MATERIAL DATA ") + block), std::string::npos) << block;
    EXPECT_NE(text.find("\r\n"), std::string::npos);  // CR LF line ends

    // The values read back unchanged leave the stories as they were; an
    // edited value is taken.
    const std::string edited = m_dir.file("edited.txt");
    // The first line that gives 1F the value 280.0 is the one edited; the check further down shows
    // that it holds the concrete strength.
    const size_t at = text.find("   1F           280.0");
    ASSERT_NE(at, std::string::npos) << text;
    // The 21 characters are 3 blanks, the name, 11 blanks and the number. The replacement has the
    // same length, so the columns of the line stay where they were.
    text.replace(at, 21, "   1F           350.0");
    vorn_test::write_bytes(edited, text);
    // The input statement supplies the path which the button then asks for.
    ASSERT_EQ(run("input " + edited + "\npress 1.1讀檔更新"), "");
    EXPECT_EQ(fc("1F"), 350.0);
    EXPECT_EQ(fc("2F"), 280.0);
    // Changed in the model behind the dialog. The second read brings 280 back, so a read takes the
    // values of every story in the file, not only the edited one.
    m_building->get_floor("2F")->get_Material_Properties().set(CVORN_Material_Properties::FC, 420.0);
    ASSERT_EQ(run("input " + edited + "\npress 1.1讀檔更新"), "");
    EXPECT_EQ(fc("2F"), 280.0);
    // Both reads undo together, to the values before the first.
    ASSERT_EQ(run("press 201"), "");
    EXPECT_EQ(fc("1F"), 280.0);

    // A story the model does not have stops the reading with the reason.
    vorn::MessageService::get().reset();
    std::string bad = text;
    // Only the name changes, five characters for five, so the line stays well formed and the
    // unknown story is the sole reason for the failure.
    bad.replace(bad.find("   2F           280.0"), 5, "   9F");
    vorn_test::write_bytes(edited, bad);
    // The read that failed fails its statement.
    EXPECT_EQ(run("input " + edited + "\npress 1.1讀檔更新"),
              "line 2: 讀檔失敗:file=" + edited + " \t原因:no such floor=9F");
    const auto shown_boxes = boxes();
    // The failure is followed by the usual closing box, so two are expected. The box breaks its
    // text over two lines, where the statement's error has a blank.
    ASSERT_EQ(shown_boxes.size(), 2u);
    EXPECT_EQ(shown_boxes[0], "讀檔失敗:file=" + edited + "\n\t原因:no such floor=9F");
    EXPECT_EQ(shown_boxes[1], "讀檔完成");
}

namespace {

// Stories top down, each with columns at the given plan points (x, in cm
// along one line) and a beam over the first two.
std::unique_ptr<CKT_Building> framed(const std::vector<std::string>& stories, const std::vector<double>& xs,
                                     bool designed) {
    // At least two plan points are needed, since the beam runs between the first two column heads.
    // With "designed" set, members and stories also carry the data a merge is meant to bring over;
    // without it they have only geometry, so whatever appears later came from the merge.
    vorn_test::model_builder mb;
    for (const std::string& s : stories) mb.story(s, 300);
    auto b = mb.dummy_base().build();
    auto* sec = vorn_test::add_frame_section_rect(*b, "C60", 60, 60);
    const long n = static_cast<long>(stories.size());
    for (long k = 0; k < n; ++k) {
        CKT_Floor& story = *b->get_floor(k);
        // Story 0 is the top one. With two stories, k = 0 spans 300 to 600 and k = 1 spans 0 to
        // 300, so stories of equal name share their elevations between a two-story and a
        // three-story frame.
        const double top = 300.0 * static_cast<double>(n - k), bottom = top - 300.0;
        std::vector<CKT_Joint*> tops;
        for (size_t c = 0; c < xs.size(); ++c) {
            // The joints are called, for example, 2F-1a at the foot and 2F-1b at the head of the
            // second column on 2F. The continuous beam test looks the heads up by these names.
            const std::string name = story.get_name().str() + "-" + std::to_string(c);
            CKT_Joint* lo = vorn_test::add_joint_at(*b, (name + "a").c_str(), MKT_Vector3d(xs[c], 0, bottom));
            CKT_Joint* hi = vorn_test::add_joint_at(*b, (name + "b").c_str(), MKT_Vector3d(xs[c], 0, top));
            tops.push_back(hi);
            auto* col = vorn_test::add_line_member<CKT_Column_RC>(story, ("C" + std::to_string(c + 1)).c_str(), lo,
                                                                  hi, sec);
            if (designed) col->set_group_name("CX");
        }
        // The beam lies at the top of its story and runs from the first column towards the second,
        // the direction which "reversed" refers to.
        auto* beam = vorn_test::add_line_member<CKT_Beam_RC>(story, "B1", tops[0], tops[1], sec);
        if (designed) {
            // The beam group, reversed on 2F; the merge makes it where the
            // open model lacks it.
            auto* group = new CKT_Group_Beam;
            group->set_name("G1");
            story.add_record(group);
            // Only 2F is reversed, so a merge that lost the direction or gave every story the same
            // one would be noticed.
            beam->set_group(group, story.get_name() == "2F" ? 1 : 0);
            beam->set_Mark_Drawing(0);
            // The strength 420, prefix G and column group 3 are values the tests look for in the
            // open model after a merge.
            story.get_Material_Properties().set(CVORN_Material_Properties::FC, 420.0);
            story.get_mpParameter_RC_Girder()->set_prevfix("G");
            story.floorgroup_set_id(RUNTIME_CLASS(CKT_Column), CVORN_FloorGroupID(3, 0));
        }
    }
    return b;
}

}  // namespace

TEST_F(StructureCommands, AMergeMatchesMembersByTheirEndsAndStoriesByName) {
    // The source has a story the open model lacks and a column more on each
    // story; its stories stand in another order of names.
    auto source = framed({"3F", "2F", "1F"}, {0, 600, 1200}, true);
    // Attributes are given as raw text lines and then validated into data before the model is
    // saved. The last line names the group by its stories and its own name.
    CVORN_Attribute_by_GroupBeam& attributes = source->get_Attribute_by_GroupBeam();
    attributes.inq_RawData(CVORN_Attribute_by_GroupBeam::PLOTTYPE) = {"group= 1", "type= girder", "line= 1",
                                                                      "2F 1F G1"};
    validate_GroupBeam_Attributes(*source, nullptr);
    // The merge reads a model file, so the source is saved in the binary format under a name of
    // its own.
    const std::string path = m_dir.file("other.TALM");
    vorn_test::write_bytes(path, binary_file_test::file_bytes(*source));
    // Undesigned and without 3F. 2F is the second story of the source but the first one here, so
    // matching by position would pair the wrong stories.
    m_building = framed({"2F", "1F"}, {0, 600}, false);
    m_building->get_database_channel()->set_filepath(m_dir.path().string().c_str());
    CKTUI_Manager::get()->set_database(m_building.get());

    // Choosing the file only sets it; pressing 開檔 performs the merge and writes the report.
    ASSERT_EQ(run("run TALM.access\nset 選檔案=" + path + "\npress 開檔"), "");
    EXPECT_EQ(boxes(), std::vector<std::string>{"OK: 已經讀取外檔資訊"});
    // The default building and the undesigned frame have 280, so 420 can only come from the
    // source.
    EXPECT_EQ(fc("1F"), 420.0);
    EXPECT_EQ(fc("2F"), 420.0);
    EXPECT_EQ(m_building->get_floor("2F")->get_mpParameter_RC_Girder()->get_prevfix(), "G");
    EXPECT_EQ(m_building->get_floor("1F")->floorgroup_get_id(RUNTIME_CLASS(CKT_Column)).get_group(), 3);
    for (const char* s : {"2F", "1F"}) {
        CKT_Floor* story = m_building->get_floor(s);
        EXPECT_EQ(story->get_column("C1")->get_Group_Name(), "CX") << s;
        EXPECT_EQ(story->get_column("C2")->get_Group_Name(), "CX") << s;
        EXPECT_EQ(story->get_beam("B1")->get_Mark_Drawing(), 0) << s;
        CKT_Group_Beam* group = nullptr;
        int reverse = -1;
        // Both variables are filled by reference; they start as null and -1 so that a call which
        // wrote nothing would be seen.
        story->get_beam("B1")->get_group(group, reverse);
        ASSERT_NE(group, nullptr) << s;
        EXPECT_EQ(group->get_name(), "G1") << s;
        EXPECT_EQ(reverse, CString(s) == "2F" ? 1 : 0) << s;
        // The group did not exist in the open model. It has to be created once per story, without
        // a second copy.
        EXPECT_EQ(story->get_Group_Beams()->get_count(), 1) << s;
    }
    // The attributes came over with the group names.
    int girder = -1;
    // The attribute is asked for with the open model's own group object, which proves that it was
    // attached to the new group and not left with the source's. The type "girder" reads back as 1.
    auto* g1 = dynamic_cast<CKT_Group_Beam*>(
        m_building->get_floor("1F")->floorgroup_search_group(RUNTIME_CLASS(CKT_Beam), "G1"));
    EXPECT_EQ(m_building->get_Attribute_by_GroupBeam().inq_data(CVORN_Attribute_by_GroupBeam::PLOTTYPE, g1, girder), 1);
    EXPECT_EQ(girder, 1);
    const std::string report = vorn_test::read_bytes(m_dir.file("tmp-merge.txt"));
    // One beam and two columns on each of the two shared stories give 2 and 4.
    EXPECT_NE(report.find("  外檔名稱: " + path + "\n  匹配梁數:     2\n  匹配柱數:     4\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("  未匹配樓層:     1\n    3F\n"), std::string::npos) << report;
    // Only the shared stories are listed here. The three columns of 3F are covered by the
    // unmatched story and not counted again.
    EXPECT_NE(report.find("  未匹配柱:     2\n    2F C3\n    1F C3\n"), std::string::npos) << report;
    const std::string done = "異動完成 !";
    // The report has to end with exactly these words, without a line break after them.
    EXPECT_EQ(report.substr(report.size() - done.size()), done);
}

// Source columns without group names are matched by story and name: the
// drawings' column supports follow them, and the open model's own group
// names stay.
TEST_F(StructureCommands, AMergeMatchesColumnsWithoutGroupNamesByStoryAndName) {
    // The roles are turned round: the source has no group names and the open model has CX on its
    // columns.
    auto source = framed({"2F", "1F"}, {0, 600, 1200}, false);
    const std::string path = m_dir.file("other.TALM");
    vorn_test::write_bytes(path, binary_file_test::file_bytes(*source));
    m_building = framed({"2F", "1F"}, {0, 600}, true);
    m_building->get_database_channel()->set_filepath(m_dir.path().string().c_str());
    CKTUI_Manager::get()->set_database(m_building.get());

    ASSERT_EQ(run("run TALM.access\nset 選檔案=" + path + "\npress 開檔"), "");
    const std::string report = vorn_test::read_bytes(m_dir.file("tmp-merge.txt"));
    // Two columns on each of two stories; C3 exists in the source only and finds no partner.
    EXPECT_NE(report.find("  匹配柱數:     4\n"), std::string::npos) << report;
    for (const char* s : {"2F", "1F"})
        EXPECT_EQ(m_building->get_floor(s)->get_column("C1")->get_Group_Name(), "CX") << s;
}

TEST_F(StructureCommands, AMergeRefusesTheOpenFileAndAFileThatIsNoModel) {
    const std::string own = m_dir.file("Own.TALM");
    vorn_test::write_bytes(own, binary_file_test::file_bytes(*m_building));
    CString p(own.c_str());
    // Loading makes this file the open one, which the refusal is compared with. The call wants a
    // CString it can refer to, hence the variable p.
    ASSERT_EQ(m_building->load_file(p), 1);
    std::string upper = own;
    // The last 8 characters are "Own.TALM", of which the first three are replaced. The same file
    // in other letter case still has to be recognised.
    upper.replace(upper.size() - 8, 3, "OWN");
    // In the dialog the refusal is only a box; the statement itself succeeds, and the dialog stays
    // open for the next choice.
    ASSERT_EQ(run("run TALM.access\nset 選檔案=" + upper), "");
    const std::string bad = m_dir.file("bad.TALM");
    vorn_test::write_bytes(bad, "not a model");
    ASSERT_EQ(run("set 選檔案=" + bad + "\npress 開檔"), "");
    const auto shown = boxes();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0], "NG: 相同檔案無法提取");
    // Counted from the end, because choosing the file may add boxes of its own before the two that
    // the button produces.
    EXPECT_EQ(shown[shown.size() - 2], "NG: 無法讀取外檔資訊");
    EXPECT_EQ(shown.back(), "NG: no file");
    // Typed with its path written otherwise (as talm is given it, relative
    // to the folder worked in): the same file, refused; nothing merged.
    const std::string dotted = (m_dir.path() / "." / "Own.TALM").string();
    // The open dialog is ended first, then the command is started with the file as an argument.
    // Given this way, the refusal comes back as the script's error.
    EXPECT_NE(run("end\nrun TALM.access file=" + dotted + ";").find("NG: 相同檔案無法提取"), std::string::npos);
    std::error_code error;
    // The report is written by a merge, so its absence shows that none took place. The error code
    // form of exists() does not throw.
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("tmp-merge.txt"), error));
}

// A source beam over two beams of the open model: they become one continuous
// beam, which takes the source beam's group.
TEST_F(StructureCommands, AMergeJoinsTheBeamsUnderOneSourceBeamIntoAContinuousBeam) {
    auto source = framed({"2F", "1F"}, {0, 1200}, true);
    const std::string path = m_dir.file("other.TALM");
    vorn_test::write_bytes(path, binary_file_test::file_bytes(*source));
    // The middle column splits the 1200 span of the source beam. B1 covers 0 to 600, and the loop
    // below adds B2 for the rest.
    m_building = framed({"2F", "1F"}, {0, 600, 1200}, false);
    for (const char* s : {"2F", "1F"}) {
        CKT_Floor* story = m_building->get_floor(s);
        const std::string j1 = std::string(s) + "-1b", j2 = std::string(s) + "-2b";
        // B2 is drawn from the far end back to the middle, against B1, so that the joined beam has
        // to record a direction for each part.
        vorn_test::add_line_member<CKT_Beam_RC>(*story, "B2", m_building->get_JPoints().search_name(j2.c_str()),
                                                m_building->get_JPoints().search_name(j1.c_str()),
                                                story->get_beam("B1")->get_pFrame_Section());
    }
    m_building->get_database_channel()->set_filepath(m_dir.path().string().c_str());
    CKTUI_Manager::get()->set_database(m_building.get());

    ASSERT_EQ(run("run TALM.access\nset 選檔案=" + path + "\npress 開檔"), "");
    EXPECT_EQ(boxes(), std::vector<std::string>{"OK: 已經讀取外檔資訊"});
    for (const char* s : {"2F", "1F"}) {
        CKT_Floor* story = m_building->get_floor(s);
        // The two parts no longer count as beams of the story; the continuous beam has taken their
        // place.
        ASSERT_EQ(story->get_Beams().get_count(), 1) << s;
        auto* u = dynamic_cast<CKT_Beam_RC_Union*>(story->get_beam("B1-B2"));
        ASSERT_NE(u, nullptr) << s;
        std::vector<long> dirs;
        u->inq_directions(dirs);
        // B1 runs with the continuous beam and B2 against it.
        EXPECT_EQ(dirs, (std::vector<long>{1, -1})) << s;
        CKT_Group_Beam* group = nullptr;
        int reverse = -1;
        u->get_group(group, reverse);
        ASSERT_NE(group, nullptr) << s;
        EXPECT_EQ(group->get_name(), "G1") << s;
        // The group's direction belongs to the whole beam, so it comes from the source and is
        // independent of how B2 was drawn.
        EXPECT_EQ(reverse, CString(s) == "2F" ? 1 : 0) << s;
    }
    const std::string report = vorn_test::read_bytes(m_dir.file("tmp-merge.txt"));
    EXPECT_NE(report.find("  匹配梁數:     2\n"), std::string::npos) << report;
    // The heading for unmatched beams is left out when there are none, so its absence is the
    // check.
    EXPECT_EQ(report.find("未匹配梁"), std::string::npos) << report;
}

TEST_F(StructureCommands, SharedHelpersTakeRecordsFindTheBuildingAndOfferAChoice) {
    // Argument objects: records up to the first that is not one.
    CKT_Floor* story = m_building->get_floor("2F");
    CCmd not_a_record;
    std::vector<CObject*> objects = {story, &not_a_record, m_building.get()};
    // Filled beforehand with another record to show that the result replaces the contents and is
    // not added to them.
    std::vector<CRecord*> records = {m_building.get()};
    // The story is taken, the command stops the walk, and the building behind it is no longer
    // looked at, which gives a count of 1.
    EXPECT_EQ(pointer_2_objects(&objects, records), 1);
    EXPECT_EQ(records, std::vector<CRecord*>{story});
    EXPECT_EQ(boxes(), std::vector<std::string>{"NG: pointer_2_objects"});
    std::vector<CObject*> only_other = {&not_a_record};
    // With nothing valid in front, the count is 0 and the earlier contents are still cleared.
    EXPECT_EQ(pointer_2_objects(&only_other, records), 0);
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(pointer_2_objects(nullptr, records), 0);

    // The building from itself and from one of its stories; none from a
    // record outside any building.
    CKT_Building* found = nullptr;
    find_ancestor(m_building.get(), found);
    EXPECT_EQ(found, m_building.get());
    find_ancestor(story, found);
    EXPECT_EQ(found, m_building.get());
    CKT_Floor loose;
    // The pointer still holds the building from the call before, so a null here proves that a
    // failed search overwrites it.
    find_ancestor(&loose, found);
    EXPECT_EQ(found, nullptr);

    // A choice row among the stories writes the chosen one back.
    CVORN_DLGx grid;
    grid.dlg_init(2, 0, 1);
    // The row gets the address of this variable and writes the choice into it, so it is a CRecord
    // pointer even though it holds a story.
    CRecord* chosen = story;
    std::vector<CRecord*> stories(m_building->get_Floors().get_list().begin(), m_building->get_Floors().get_list().end());
    const long id = dlg_item_records(&grid, "樓層", stories, &chosen, 1);
    ASSERT_NE(grid.dlg_find_row(id), nullptr);
    // This driver is bound to the grid itself, so no command and no open dialog are needed.
    vorn::DialogDriver on_grid(&grid);
    EXPECT_EQ(on_grid.set("樓層", "1F"), "");
    EXPECT_EQ(chosen, m_building->get_floor("1F"));
    // Without a grid there is no row to make, and -1 takes the place of its id.
    EXPECT_EQ(dlg_item_records(nullptr, "樓層", stories, &chosen, 1), -1);
}

// A source column over two or three columns of the open model, one above
// the other: they become one stacked column, which takes the source
// column's group and is its match.
TEST_F(StructureCommands, AMergeJoinsTheColumnsUnderOneSourceColumnIntoAStackedColumn) {
    auto source = framed({"2F", "1F"}, {0, 600}, true);
    const std::string path = m_dir.file("other.TALM");
    vorn_test::write_bytes(path, binary_file_test::file_bytes(*source));
    m_building = framed({"2F", "1F"}, {0, 600}, false);
    // For each story: into how many pieces C1 is cut, and the name expected for the stacked
    // column, which joins the names of the pieces from the bottom up.
    struct Split {
        const char* story;
        int pieces;
        const char* stacked;
    } splits[] = {{"2F", 2, "C1-C1A"}, {"1F", 3, "C1-C1A-C1B"}};
    for (const Split& s : splits) {
        CKT_Floor* story = m_building->get_floor(s.story);
        CKT_Column* whole = story->get_column("C1");
        CKT_Joint* foot = whole->get_endi();
        CKT_Joint* head = whole->get_endj();
        CKT_Frame_Section* sec = whole->get_pFrame_Section();
        // The joints and the section are fetched first, because they can no longer be asked of the
        // column once it is deleted.
        CRecord::del_record(whole);
        // On 2F the foot is at 300 and the step 150, which puts the joint between the pieces at
        // 450. On 1F the step is 100 and the joints are at 100 and 200.
        const double bottom = foot->get_point().z, step = 300.0 / s.pieces;
        const char* names[] = {"C1", "C1A", "C1B"};
        for (int k = 0; k < s.pieces; ++k) {
            // The last piece ends at the old head, so the stack has the same two ends as the
            // source column, and those ends are what the merge compares.
            CKT_Joint* top = head;
            if (k + 1 < s.pieces) {
                const std::string j = std::string(s.story) + "-m" + std::to_string(k);
                // C1 stands at the first plan point, x = 0, so the new joints lie on its axis.
                top = vorn_test::add_joint_at(*m_building, j.c_str(), MKT_Vector3d(0, 0, bottom + step * (k + 1)));
            }
            vorn_test::add_line_member<CKT_Column_RC>(*story, names[k], foot, top, sec);
            // Each piece starts at the joint where the one below it ended, which makes the pieces
            // one unbroken line.
            foot = top;
        }
    }
    m_building->get_database_channel()->set_filepath(m_dir.path().string().c_str());
    CKTUI_Manager::get()->set_database(m_building.get());

    ASSERT_EQ(run("run TALM.access\nset 選檔案=" + path + "\npress 開檔"), "");
    EXPECT_EQ(boxes(), std::vector<std::string>{"OK: 已經讀取外檔資訊"});
    for (const Split& s : splits) {
        CKT_Floor* story = m_building->get_floor(s.story);
        // The stacked column counts once, beside C2, which was never cut.
        EXPECT_EQ(story->get_Columns().get_count(), 2) << s.story;
        auto* u = dynamic_cast<CKT_Column_RC_Union*>(story->get_column(s.stacked));
        ASSERT_NE(u, nullptr) << s.story;
        EXPECT_EQ(u->get_columns().get_count(), s.pieces) << s.story;
        EXPECT_EQ(u->get_Group_Name(), "CX") << s.story;
        EXPECT_EQ(story->get_column("C2")->get_Group_Name(), "CX") << s.story;
    }
    const std::string report = vorn_test::read_bytes(m_dir.file("tmp-merge.txt"));
    // A stacked column is one match however many pieces it has: two per story, four in all.
    EXPECT_NE(report.find("  匹配柱數:     4\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("未匹配柱"), std::string::npos) << report;
}

// ---- Forces and checks: the combination switches and the force listing ----

namespace {

// Force file 0 of the test building: loads D, L, W; C1 (off), C2 (on), C3
// (on, nesting C1).
CKT_ForceFile* add_force_file(CKT_Building& building) {
    // The pointer is returned so that tests can read switches and equations directly, without
    // going through the dialog.
    auto* file = new CKT_ForceFile;
    file->set_filename("model.s3d");
    // The order fixes the indexes used by the terms below: D is 0, L is 1 and W is 2.
    for (const char* load : {"D", "L", "W"}) file->add_basic_load(load);
    CKT_LoadingCombination c1, c2, c3;
    c1.add_data(1.4, 0, CKT_LoadingCombination::TERM_BASIC);
    c2.add_data(1.2, 0, CKT_LoadingCombination::TERM_BASIC);
    c2.add_data(1.6, 1, CKT_LoadingCombination::TERM_BASIC);
    // For this kind of term the index counts combinations, not loads, so 0 means C1 and the
    // equation reads 0.5*[C1] + 1*W.
    c3.add_data(0.5, 0, CKT_LoadingCombination::TERM_COMBINATION);
    c3.add_data(1.0, 2, CKT_LoadingCombination::TERM_BASIC);
    // C1 is left at its initial switch, which the tests find to be off.
    c2.mb_Design = c3.mb_Design = 1;
    file->add_LoadingCombination_EQ("C1", c1);
    file->add_LoadingCombination_EQ("C2", c2);
    file->add_LoadingCombination_EQ("C3", c3);
    building.get_database_channel()->add_forcefile(file);
    return file;
}

// One entry per combination in file order, 1 for on and 0 for off.
std::vector<int> switches(CKT_ForceFile& file) {
    std::vector<int> out;
    for (long n = 0; n < file.get_LoadingCombination_EQ_count(); ++n)
        out.push_back(file.get_LoadingCombination_EQ(n)->mb_Design);
    return out;
}

std::string file_text(const std::filesystem::path& path) {
    // Binary mode keeps the line ends as they were written. A file that cannot be opened gives an
    // empty text, so a comparison fails instead of the test throwing.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST_F(StructureCommands, CombinationSwitchesWithoutForcesRefuseTheRun) {
    EXPECT_EQ(run("run talm.set.loading.case"), "line 1: No Force file!");
    EXPECT_EQ(run("run talm.read.forces"), "line 1: No Force file!");
}

TEST_F(StructureCommands, CombinationSwitchesInvertAbortAndWriteTheEquations) {
    CKT_ForceFile* file = add_force_file(*m_building);
    ASSERT_EQ(run("run talm.set.loading.case"), "");
    // Each row shows its number, the equation and, after the last equals sign, the switch.
    const std::string rows = m_driver.show();
    EXPECT_NE(rows.find("1 C1 = 1.4*D = 0\n2 C2 = 1.2*D + 1.6*L = 1\n3 C3 = 0.5*[C1] + 1*W = 1\n"), std::string::npos)
        << rows;
    ASSERT_EQ(run("press 反相"), "");
    // The file's own switches change at once, without waiting for the dialog to be confirmed.
    EXPECT_EQ(switches(*file), (std::vector<int>{1, 0, 0}));
    ASSERT_EQ(run("press 反相"), "");
    EXPECT_EQ(switches(*file), (std::vector<int>{0, 1, 1})) << "inverted twice: as it was";
    // The box is addressed by its whole caption, in quotes because the caption itself contains
    // blanks and an equals sign. With C2 off as well, only C3 is left for the second file.
    ASSERT_EQ(run("set \"2 C2 = 1.2*D + 1.6*L\"=0\npress 1.1匯出全部公式\npress 1.2匯出勾選公式"), "");
    EXPECT_EQ(file_text(m_dir.path() / "COMBO-EQ-All.txt"), "C1 = 1.4*D\nC2 = 1.2*D + 1.6*L\nC3 = 0.5*[C1] + 1*W\n");
    // C3 is written although the C1 it nests is off: the switch decides which lines are written,
    // not what they may refer to.
    EXPECT_EQ(file_text(m_dir.path() / "COMBO-EQ-Enable.txt"), "C3 = 0.5*[C1] + 1*W\n");
    // Abort: the switches the command started with.
    ASSERT_EQ(run("press 全選\nabort"), "");
    // This undoes both the selection of all and the change to C2 made before the export.
    EXPECT_EQ(switches(*file), (std::vector<int>{0, 1, 1}));
    // 開檔 (the main action) makes the switches then the state to go back to.
    ASSERT_EQ(run("run talm.set.loading.case\npress 全選\npress 開檔\npress 反相\nabort"), "");
    EXPECT_EQ(switches(*file), (std::vector<int>{1, 1, 1}));
}

TEST_F(StructureCommands, EquationsReadFromAFileRebuildTheBoxesOrAreRefusedWithTheLine) {
    CKT_ForceFile* file = add_force_file(*m_building);
    const std::filesystem::path good = m_dir.path() / "three.txt", bad = m_dir.path() / "bad.txt";
    // Lines with and without ";", a blank line, two on one line.
    std::ofstream(good) << "C2 = 1.3*D;\n\n   \nN1 = 1*L\nN2 = 2*[N1]; \n";
    // The first line is valid and the second names a load that the file does not have, so this
    // checks that a file is taken whole or not at all. Each temporary stream is closed at the end
    // of its statement, before the command reads the file.
    std::ofstream(bad) << "C2 = 1.3*D\nN1 = 1*Q\n";
    ASSERT_EQ(run("run talm.set.loading.case"), "");
    const std::string refused = run("input " + bad.string() + "\npress 1.3讀檔更新公式");
    EXPECT_NE(refused.find("no basic load Q: \"N1 = 1*Q\""), std::string::npos) << refused;
    EXPECT_EQ(file->get_LoadingCombination_EQ_count(), 3) << "equations unchanged";
    EXPECT_EQ(file->inq_equation_string(1), "C2 = 1.2*D + 1.6*L");
    ASSERT_EQ(run("input " + good.string() + "\npress 1.3讀檔更新公式"), "");
    // Blank lines add nothing, and the two equations on the last line count separately. C1 and C3
    // are not in the file and are gone, so the list is replaced and not merged.
    ASSERT_EQ(file->get_LoadingCombination_EQ_count(), 3);
    EXPECT_EQ(file->inq_equation_string(0), "C2 = 1.3*D");
    EXPECT_EQ(switches(*file), (std::vector<int>{1, 1, 1})) << "C2 kept its switch, the new ones are on";
    // The dialog shows the new list, and its boxes edit it.
    const std::string rows = m_driver.show();
    EXPECT_NE(rows.find("1 C2 = 1.3*D = 1\n2 N1 = 1*L = 1\n3 N2 = 2*[N1] = 1\n"), std::string::npos) << rows;
    EXPECT_EQ(rows.find("C1"), std::string::npos) << rows;
    ASSERT_EQ(run("set \"3 N2 = 2*[N1]\"=0"), "");
    // The box rebuilt for N2 has to reach the third equation of the new list.
    EXPECT_EQ(switches(*file), (std::vector<int>{1, 1, 0}));
    // Abort gives the old equations back whole.
    ASSERT_EQ(run("abort"), "");
    // The abort restores the equations themselves, including C1, which the read had removed, and
    // not only the switches.
    EXPECT_EQ(file->inq_equation_string(0), "C1 = 1.4*D");
    EXPECT_EQ(switches(*file), (std::vector<int>{0, 1, 1}));
    // A file that is not there is refused.
    ASSERT_EQ(run("run talm.set.loading.case"), "");
    // Any error will do; what matters is that the three equations are still there afterwards.
    EXPECT_NE(run("input " + (m_dir.path() / "none.txt").string() + "\npress 1.3讀檔更新公式"), "");
    EXPECT_EQ(file->get_LoadingCombination_EQ_count(), 3);
}

TEST_F(StructureCommands, ForceListingSwitchesComeFromAFreshProfileAndStay) {
    add_force_file(*m_building);
    ASSERT_EQ(run("run talm.read.forces"), "");
    // The switches are kept in the profile, so these are the defaults only because no earlier test
    // in this file gets as far as changing them.
    const std::string fresh = m_driver.show();
    EXPECT_NE(fresh.find("1.3 Basic = 1\n1.4 Combo = 1\n"), std::string::npos) << fresh;
    EXPECT_NE(fresh.find("1.6 Combo-EQ = 0\n"), std::string::npos) << fresh;
    // Without a member the listing is refused and nothing is written.
    EXPECT_EQ(run("press 3.1匯出內力"), "line 1: 點選桿件 或輸入名稱");
    // The first command is ended, so the values shown by the second can only come from what was
    // stored.
    ASSERT_EQ(run("set 1.3 Basic=0\nset 1.6 Combo-EQ=1\nend"), "");
    ASSERT_EQ(run("run talm.read.forces"), "");
    const std::string kept = m_driver.show();
    EXPECT_NE(kept.find("1.3 Basic = 0\n1.4 Combo = 1\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("1.6 Combo-EQ = 1\n"), std::string::npos) << kept;
    // The equations beside the model.
    ASSERT_EQ(run("press 3.2匯出公式"), "");
    // Exporting equations needs no member. C1 is off and left out, while C3 still refers to it by
    // name.
    EXPECT_EQ(file_text(m_dir.path() / "COMBO-EQ.txt"), "C2 = 1.2*D + 1.6*L\nC3 = 0.5*[C1] + 1*W\n");
}
