// The per-story beam design settings: stirrup end zones of chosen stories,
// the amplification file written and read back, the bar limits, and the
// refusals; what was written survives a save and a load.
#include <gtest/gtest.h>

#include "CCmd.h"
#include "CCmd3_Edit_Parameters_Design_Beam_by_Floor.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "beam_bar_limits.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CVORN_Error.h"
#include "DialogDriver.h"
#include "MKT_Vector3d.h"
#include "MessageService.h"
#include "binary_file_support.h"
#include "model_builder.h"
#include "temp_dir.h"

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Stories 4F (no beams), 3F, 2F, 1F with one RC beam each.
struct floor_fixture {
    // Declared first, so it is destroyed last: the folder outlives the building and the driver,
    // and the file path and report folder set in the constructor both lead into it.
    vorn_test::TempDir dir;
    // Stories are given from the top down, and the command's rows keep that order: mo_Rows[0] is
    // 4F and mo_Rows[3] is 1F, which the tests index directly.
    std::unique_ptr<CKT_Building> building = vorn_test::model_builder()
                                                 .story("4F", 300)
                                                 .story("3F", 300)
                                                 .story("2F", 300)
                                                 .story("1F", 400)
                                                 .dummy_base()
                                                 .build();
    vorn::DialogDriver driver;
    floor_fixture() {
        auto* section = vorn_test::add_frame_section_rect(*building, "B40X70", 40, 70);
        const char* names[] = {"3F", "2F", "1F"};
        for (int k = 0; k < 3; ++k) {
            // Puts each beam at the top of its story, summed from the heights above: 1F at 400, 2F
            // at 700, 3F at 1000. A changed story height has to be followed here.
            const double z = 1000 - 300 * k;
            // Joint names carry the story ("a3F", "b3F") to stay distinct within the building,
            // while the beam is B1 on each story.
            auto* a = vorn_test::add_joint_at(*building, (std::string("a") + names[k]).c_str(), MKT_Vector3d(0, 0, z));
            auto* b = vorn_test::add_joint_at(*building, (std::string("b") + names[k]).c_str(), MKT_Vector3d(800, 0, z));
            vorn_test::add_line_member<CKT_Beam_RC>(*building->get_floor(names[k]), "B1", a, b, section);
        }
        building->get_database_channel()->set_filepath(CString((dir.path().string() + "/").c_str()));
        CKTUI_Manager::get()->set_database(building.get());
        CKTUI_Manager::get()->set_report_folder(dir.path().string());
        // The message service is shared by the whole process, so boxes left by an earlier test
        // would otherwise be seen by last_box().
        vorn::MessageService::get().reset();
    }
    // The order matters: commands end while their building is still set, then the manager drops
    // its raw pointer before the members, the building among them, are destroyed.
    ~floor_fixture() {
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(nullptr);
        vorn::MessageService::get().reset();
    }
    // A result of 0 means the command stays active and waits for input. The cast gives null when
    // something else, or nothing, is active, so callers assert on the pointer before using it.
    CCmd3_Edit_Parameters_Design_Beam_by_Floor* start() {
        EXPECT_EQ(CKTUI_Manager::get()->run_command("CCmd3_Edit_Parameters_Design_Beam_by_Floor", {}), 0);
        return dynamic_cast<CCmd3_Edit_Parameters_Design_Beam_by_Floor*>(CKTUI_Manager::get()->active_command());
    }
    // Reads the girder record; beam_ln() reads the separate beam record of the same story. The
    // building is a parameter so that a reloaded copy can be read in the same way.
    double girder_h(CKT_Building& b, const char* story) {
        return b.get_floor(story)->get_mpParameter_RC_Girder()->stirrup.md_End_Range_Factor_H;
    }
    double beam_ln(CKT_Building& b, const char* story) {
        return b.get_floor(story)->get_mpParameter_RC_Beam()->stirrup.md_End_Range_Factor_Ln;
    }
    // Rows whose captions begin with blanks, which the driver's statements drop.
    std::string set_exact(const char* caption, const char* value) {
        CCmd* cmd = CKTUI_Manager::get()->active_command();
        // The whole caption must match, blanks and line breaks included, and the first match is
        // used. The result is the command's own answer: empty when the value is taken, a text when
        // it is refused.
        for (const CVORN_DlgRow& row : cmd->dlg_rows())
            if (row.caption.str() == caption) return cmd->dlg_set_row_value(row.id, value);
        return "no row";
    }
    // Boxes pile up in the records, so the loop runs through them all and keeps the text of the
    // latest. Empty when there was no box since the last reset.
    std::string last_box() const {
        std::string out;
        for (const auto& r : vorn::MessageService::get().records())
            if (r.kind == vorn::MessageRecord::box) out = r.text;
        return out;
    }
};

}  // namespace

TEST(BeamParametersByFloor, TwoStoriesChangedOthersUntouchedAndKeptInTheFile) {
    floor_fixture f;
    auto* cmd = f.start();
    ASSERT_NE(cmd, nullptr);
    // The story without beams is listed but cannot be chosen; the first story
    // with beams is chosen.
    const std::string rows = f.driver.show();
    EXPECT_TRUE(contains(rows, "3F ***")) << rows;
    EXPECT_NE(f.driver.set("4F", "1"), "");
    EXPECT_EQ(cmd->mo_Rows[0].checked, 0) << "a story without beams is never chosen";
    // Several stories: single-story mode off, then 2F chosen as well.
    ASSERT_EQ(f.driver.set("1.1.1 單樓作業", "0"), "");
    ASSERT_EQ(f.driver.set("2F", "1"), "");
    // The two captions feed different records: the H factor goes to the girders, the Ln factor to
    // the beams. The checks after the save read each from its own record.
    ASSERT_EQ(f.set_exact(" 大梁端部範圍(2) >= ? H", "1.5"), "");
    ASSERT_EQ(f.set_exact(" 小梁端部範圍(.25) >= ? Ln", "0.4"), "");
    // The refused 0.6 must leave the accepted 0.4 in place; the save below writes 0.4.
    EXPECT_NE(f.set_exact(" 小梁端部範圍(.25) >= ? Ln", "0.6"), "") << "outside 0..0.5";
    // Nothing reaches the model before the save.
    const double h0 = f.girder_h(*f.building, "1F");
    EXPECT_EQ(f.girder_h(*f.building, "3F"), h0);
    // The answer is queued before the press, because the save puts up its question while press()
    // is still running.
    f.driver.run_line("answer yes");
    ASSERT_EQ(f.driver.press("存檔"), "");
    EXPECT_EQ(f.last_box(), "Confirm to change data");
    for (const char* s : {"3F", "2F"}) {
        EXPECT_EQ(f.girder_h(*f.building, s), 1.5) << s;
        EXPECT_EQ(f.beam_ln(*f.building, s), 0.4) << s;
    }
    EXPECT_EQ(f.girder_h(*f.building, "1F"), h0);
    EXPECT_EQ(f.beam_ln(*f.building, "1F"), 0.25);
    EXPECT_EQ(f.girder_h(*f.building, "4F"), h0);
    // A second save with nothing new says so.
    ASSERT_EQ(f.driver.press("存檔"), "");
    EXPECT_EQ(f.last_box(), "Nothing changed");
    CKTUI_Manager::get()->end_all_commands();

    // Goes through a file into a second building, so the values checked below can only come from
    // what was stored, not from the model in memory.
    vorn_test::write_bytes(f.dir.file("floors.TALM"), binary_file_test::file_bytes(*f.building));
    CKT_Building loaded;
    CString path(f.dir.file("floors.TALM"));
    ASSERT_EQ(loaded.load_file(path), 1);
    EXPECT_EQ(f.girder_h(loaded, "3F"), 1.5);
    EXPECT_EQ(f.beam_ln(loaded, "2F"), 0.4);
    EXPECT_EQ(f.girder_h(loaded, "1F"), h0);
}

TEST(BeamParametersByFloor, TheWallSettingsReachBothRecordsOfEveryChosenStory) {
    floor_fixture f;
    auto* cmd = f.start();
    ASSERT_NE(cmd, nullptr);
    ASSERT_EQ(f.driver.set("1.1.1 單樓作業", "0"), "");
    // 3F is already chosen from the start, so the choice is now 3F and 1F with 2F between them
    // left out. With single-story mode still on, this click would have dropped 3F.
    ASSERT_EQ(f.driver.set("1F", "1"), "");
    ASSERT_EQ(f.driver.set("2.1 要考慮牆效應", "1"), "");
    ASSERT_EQ(f.set_exact("2.2 主筋ld誤差\ndef=0.cm", "7.5"), "");
    // The refused 11 leaves 7.5 standing, which is the value expected in both records below.
    EXPECT_NE(f.set_exact("2.2 主筋ld誤差\ndef=0.cm", "11"), "") << "outside -10..10";
    f.driver.run_line("answer yes");
    ASSERT_EQ(f.driver.press("存檔"), "");
    EXPECT_EQ(f.last_box(), "Confirm to change data");
    CKTUI_Manager::get()->end_all_commands();
    const CWalledBeam on{1, 7.5};
    for (const char* s : {"3F", "1F"}) {
        EXPECT_EQ(f.building->get_floor(s)->get_mpParameter_RC_Girder()->walled, on) << s;
        EXPECT_EQ(f.building->get_floor(s)->get_mpParameter_RC_Beam()->walled, on) << s;
    }
    for (const char* s : {"4F", "2F"}) {
        EXPECT_EQ(f.building->get_floor(s)->get_mpParameter_RC_Girder()->walled, CWalledBeam()) << s;
        EXPECT_EQ(f.building->get_floor(s)->get_mpParameter_RC_Beam()->walled, CWalledBeam()) << s;
    }
    // Kept in the model file.
    vorn_test::write_bytes(f.dir.file("walls.TALM"), binary_file_test::file_bytes(*f.building));
    CKT_Building loaded;
    CString path(f.dir.file("walls.TALM"));
    ASSERT_EQ(loaded.load_file(path), 1);
    EXPECT_EQ(loaded.get_floor("1F")->get_mpParameter_RC_Beam()->walled, on);
    EXPECT_TRUE(loaded.get_floor("3F")->is_WalledBeam());
    EXPECT_FALSE(loaded.get_floor("2F")->is_WalledBeam());
}

TEST(BeamParametersByFloor, SingleStoryModeAndARefusedSave) {
    floor_fixture f;
    auto* cmd = f.start();
    ASSERT_NE(cmd, nullptr);
    ASSERT_EQ(f.driver.set("1.1.1 單樓作業", "0"), "");
    ASSERT_EQ(f.driver.press("全選"), "");
    // Row 0, the story without beams, is left out of the sum: choosing all means the three stories
    // that have beams.
    EXPECT_EQ(cmd->mo_Rows[1].checked + cmd->mo_Rows[2].checked + cmd->mo_Rows[3].checked, 3);
    // Single-story mode keeps the first chosen story only.
    ASSERT_EQ(f.driver.set("1.1.1 單樓作業", "1"), "");
    EXPECT_EQ(cmd->mo_Rows[1].checked, 1);
    EXPECT_EQ(cmd->mo_Rows[2].checked + cmd->mo_Rows[3].checked, 0);
    // A click on a story leaves exactly that story chosen.
    ASSERT_EQ(f.driver.set("1F", "1"), "");
    EXPECT_EQ(cmd->mo_Rows[1].checked + cmd->mo_Rows[2].checked, 0);
    EXPECT_EQ(cmd->mo_Rows[3].checked, 1);
    const double h0 = f.girder_h(*f.building, "1F");
    ASSERT_EQ(f.set_exact(" 大梁端部範圍(2) >= ? H", "1.25"), "");
    f.driver.run_line("answer no");
    ASSERT_EQ(f.driver.press("存檔"), "");
    EXPECT_EQ(f.last_box(), "Confirm to change data");
    EXPECT_EQ(f.girder_h(*f.building, "1F"), h0) << "No keeps the model";
    EXPECT_EQ(cmd->mo_Rows[3].girder.stirrup.md_End_Range_Factor_H, 1.25) << "the rows stay as edited";
    // A building without stories with beams has nothing to do.
    CKTUI_Manager::get()->end_all_commands();
    std::unique_ptr<CKT_Building> bare = vorn_test::model_builder().story("2F", 300).dummy_base().build();
    CKTUI_Manager::get()->set_database(bare.get());
    // With nothing to work on, the command finishes at once instead of returning 0 and staying
    // active as it does in start().
    EXPECT_EQ(CKTUI_Manager::get()->run_command("CCmd3_Edit_Parameters_Design_Beam_by_Floor", {}),
              KTUI_CMD_FINISHED);
    EXPECT_EQ(f.last_box(), "No floor to process");
    // The bare building is destroyed at the end of this test body, before the fixture's destructor
    // runs, so the manager must not be left pointing at it.
    CKTUI_Manager::get()->set_database(f.building.get());
}

TEST(BeamParametersByFloor, AmplificationFileRoundTripAndItsRefusals) {
    floor_fixture f;
    auto* cmd = f.start();
    ASSERT_NE(cmd, nullptr);
    // Set straight in the model, at the first and the last of the ten factors, so that a shift or
    // a cut at either end of the written line would show.
    f.building->get_floor("2F")->get_Amplify_Rebar_Beam_RC().set(0, 1.25);
    f.building->get_floor("1F")->get_Amplify_Rebar_Beam_RC().set(9, 1.5);
    ASSERT_EQ(f.driver.press("檢視現值"), "");
    const std::string file = f.dir.file("tmp-梁配筋放大.txt");
    std::string text = vorn_test::read_bytes(file);
    // The comment line first (in the model files' code page), then the
    // section, the count and each story with its factors.
    EXPECT_EQ(text.rfind("//", 0), 0u) << text;
    EXPECT_TRUE(contains(text, "\n$VORN_TALM CVORN_Amplify_Rebar_Beam_RC\nfloor.num= 4\n          4F\n"
                               "             1, 1, 1, 1, 1, 1, 1, 1, 1, 1\n"))
        << text;
    EXPECT_TRUE(contains(text, "          2F\n             1.25, 1, 1, 1, 1, 1, 1, 1, 1, 1\n")) << text;
    // Back to ones, then the file read restores the stories' factors.
    for (CKT_Floor* s : {f.building->get_floor("2F"), f.building->get_floor("1F")})
        s->get_Amplify_Rebar_Beam_RC().reset();
    // The file name is queued ahead of the press that asks for it, like the yes and no answers.
    f.driver.run_line("input " + file);
    ASSERT_EQ(f.driver.press("Read"), "");
    // All four stories in the file are counted as changed, including 4F and 3F, whose factors were
    // 1 before and after.
    EXPECT_EQ(f.last_box(), "讀取 梁配筋放大資料: Normally completed\n4 floors are changed: \n 4F 3F\n 2F 1F\n");
    EXPECT_EQ(f.building->get_floor("2F")->get_Amplify_Rebar_Beam_RC().get(0), 1.25);
    EXPECT_EQ(f.building->get_floor("1F")->get_Amplify_Rebar_Beam_RC().get(9), 1.5);
    EXPECT_EQ(f.building->get_floor("3F")->get_Amplify_Rebar_Beam_RC().get(0), 1.0);

    // A file naming a story the building lacks changes nothing.
    const struct {
        const char* body;
        const char* box;
    } bad[] = {
        {"floor.num= 2\n 2F\n 2,2,2,2,2,2,2,2,2,2\n 9F\n 2,2,2,2,2,2,2,2,2,2\n",
         "讀取 梁配筋放大資料: NG\nCVORN_Amplify_Rebar_Beam_RC: no such floor= 9F, aborted !"},
        {"floor.num= 0\n", "No data"},
    };
    for (const auto& c : bad) {
        const std::string path = f.dir.file("bad.txt");
        vorn_test::write_bytes(path, std::string("$VORN_TALM CVORN_Amplify_Rebar_Beam_RC\n") + c.body);
        EXPECT_EQ(cmd->read_amplify(CString(path.c_str())), 0) << c.body;
        EXPECT_EQ(f.last_box(), c.box);
        EXPECT_EQ(f.building->get_floor("2F")->get_Amplify_Rebar_Beam_RC().get(0), 1.25) << c.body;
    }
    // A line of values that is not ten numbers stops the reading.
    vorn_test::write_bytes(f.dir.file("short.txt"),
                           "$VORN_TALM CVORN_Amplify_Rebar_Beam_RC\nfloor.num= 1\n 2F\n 2,2,2\n");
    EXPECT_EQ(cmd->read_amplify(CString(f.dir.file("short.txt").c_str())), 0);
    // Only the start of the box is compared: rfind with position 0 matches at the beginning or not
    // at all.
    EXPECT_EQ(f.last_box().rfind("讀取 梁配筋放大資料: NG\n", 0), 0u) << f.last_box();
    EXPECT_EQ(f.building->get_floor("2F")->get_Amplify_Rebar_Beam_RC().get(0), 1.25);

    // Clearing asks first.
    f.driver.run_line("answer no");
    ASSERT_EQ(f.driver.press("清空"), "");
    EXPECT_EQ(f.last_box(), "梁配筋放大\n要清空嗎?");
    EXPECT_EQ(f.building->get_floor("2F")->get_Amplify_Rebar_Beam_RC().get(0), 1.25);
    f.driver.run_line("answer yes");
    ASSERT_EQ(f.driver.press("清空"), "");
    EXPECT_EQ(f.building->get_floor("2F")->get_Amplify_Rebar_Beam_RC().get(0), 1.0);
}

TEST(BeamParametersByFloor, LimitFileReadStillAsksOnSave) {
    floor_fixture f;
    auto* cmd = f.start();
    ASSERT_NE(cmd, nullptr);
    CString list;
    // The listing is also the format read_limits() accepts, so the test edits a real listing
    // instead of composing a file by hand.
    Beam_Limit_Longitude_Rebar_list(*f.building, list);
    std::string text = list.str();
    const std::string key = "2F.limit.girder=";
    const size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos) << text;
    // Replaces what lies between the "=" and the next ";", leaving both in place: the length is
    // the position of ";" less the start of the key and less the key's length.
    text.replace(at + key.size(), text.find(';', at) - at - key.size(), "3,3,3,3,3,3,3,3,3,3,3,3");
    vorn_test::write_bytes(f.dir.file("limits.txt"), text);
    EXPECT_EQ(cmd->read_limits(CString(f.dir.file("limits.txt").c_str())), 1);
    // Listed again before any save: reading the file has already changed the model, unlike edits
    // made in the rows.
    CString after;
    Beam_Limit_Longitude_Rebar_list(*f.building, after);
    EXPECT_TRUE(contains(after.str(), "2F.limit.girder=3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3;")) << after.str();
    // The switch is a row edit, so it waits for the save, which still asks for confirmation
    // although the limits themselves are already in the model.
    ASSERT_EQ(f.driver.set("限制梁主筋根數", "1"), "");
    f.driver.run_line("answer yes");
    ASSERT_EQ(f.driver.press("存檔"), "");
    EXPECT_EQ(f.last_box(), "Confirm to change data");
    EXPECT_EQ(f.building->Beam_Limit_Longitude_Rebar_get(), 1);
}
