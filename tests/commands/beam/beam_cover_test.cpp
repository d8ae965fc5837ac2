// The stirrup cover command: the beams picked by name get the covers, bad
// picks and bad numbers change nothing, the middle button takes an apply
// back, and the covers survive a save and a load.
#include <gtest/gtest.h>

#include "CCmd.h"
#include "CCmd3_Beam_RC_Set_Cover.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Column_RC.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "MKT_Vector3d.h"
#include "MessageService.h"
#include "binary_file_support.h"
#include "model_builder.h"
#include "temp_dir.h"

namespace {

struct cover_fixture {
    std::unique_ptr<CKT_Building> building = binary_file_test::sample_building();
    cover_fixture() {
        auto* section = vorn_test::add_frame_section_rect(*building, "B40X70", 40, 70);
        CKT_Floor* story = building->get_floor("2F");
        auto j = [&](const char* n, double x, double z) {
            return vorn_test::add_joint_at(*building, n, MKT_Vector3d(x, 0, z));
        };
        auto* a = j("1", 0, 400);
        auto* b = j("2", 800, 400);
        auto* c = j("3", 1600, 400);
        vorn_test::add_line_member<CKT_Beam_RC>(*story, "B1", a, b, section);
        vorn_test::add_line_member<CKT_Beam_RC>(*story, "B2", b, c, section);
        vorn_test::add_line_member<CKT_Beam_RC>(*story, "B3", a, c, section);
        vorn_test::add_line_member<CKT_Column_RC>(*story, "C1", a, j("4", 0, 720), section);
        beam("B3")->set_cover_TBLR(4.005, 4, 4, 4);
        CKTUI_Manager::get()->set_database(building.get());
        vorn::MessageService::get().reset();
    }
    ~cover_fixture() {
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(nullptr);
        vorn::MessageService::get().reset();
    }
    CKT_Beam_RC* beam(const char* name) { return dynamic_cast<CKT_Beam_RC*>(building->get_floor("2F")->get_beam(name)); }
    std::vector<double> cover(const char* name) {
        const double* c = beam(name)->get_cover_TBLR();
        return {c[0], c[1], c[2], c[3]};
    }
    long run(const std::string& text) { return CKTUI_Manager::get()->call_UIM_CMD(text.c_str()); }
    std::string last_box() const {
        std::string out;
        for (const auto& r : vorn::MessageService::get().records())
            if (r.kind == vorn::MessageRecord::box) out = r.text;
        return out;
    }
};

const std::vector<double> kDefault = {4, 4, 4, 4};

}  // namespace

TEST(BeamCover, NamedBeamsGetTheCoversAndTheMiddleButtonTakesThemBack) {
    cover_fixture f;
    const unsigned long changes = CKTUI_Manager::get()->model_change_count();
    ASSERT_EQ(f.run("CCmd3_Beam_RC_Set_Cover members=2F B1, 2F B2; cover=5,6,4.5,4.5;"), KTUI_CMD_STAY);
    EXPECT_EQ(f.last_box(), "要異動2梁的保護層嗎");
    EXPECT_EQ(f.cover("B1"), (std::vector<double>{5, 6, 4.5, 4.5}));
    EXPECT_EQ(f.cover("B2"), (std::vector<double>{5, 6, 4.5, 4.5}));
    EXPECT_EQ(f.cover("B3")[0], 4.005);
    // The table: B3 (4.005) groups with nothing now; listed by bottom cover.
    auto* cmd = dynamic_cast<CCmd3_Beam_RC_Set_Cover*>(CKTUI_Manager::get()->active_command());
    ASSERT_NE(cmd, nullptr);
    ASSERT_EQ(cmd->mo_Table.mo_Groups.size(), 2u);
    EXPECT_EQ(cmd->mo_Table.caption(0), "A: 4.005,4,4,4,num=1");
    EXPECT_EQ(cmd->mo_Table.caption(1), "B: 5,6,4.5,4.5,num=2");
    EXPECT_EQ(cmd->MBD(0, nullptr), 1);
    EXPECT_EQ(f.cover("B1"), kDefault);
    EXPECT_EQ(cmd->MBD(0, nullptr), 0) << "nothing left to take back";
    CKTUI_Manager::get()->end_all_commands();
    EXPECT_GT(CKTUI_Manager::get()->model_change_count(), changes) << "the model is marked changed";
}

TEST(BeamCover, CoversWithinTheToleranceShareAGroup) {
    cover_fixture f;
    f.beam("B2")->set_cover_TBLR(4.02, 4, 4, 4);
    ASSERT_EQ(f.run("CCmd3_Beam_RC_Set_Cover members=2F B1;"), KTUI_CMD_STAY);
    auto* cmd = dynamic_cast<CCmd3_Beam_RC_Set_Cover*>(CKTUI_Manager::get()->active_command());
    ASSERT_NE(cmd, nullptr);
    ASSERT_EQ(cmd->mo_Table.mo_Groups.size(), 2u);
    EXPECT_EQ(cmd->mo_Table.caption(0), "A: 4,4,4,4,num=2");
    EXPECT_EQ(cmd->mo_Table.caption(1), "B: 4.02,4,4,4,num=1");
    EXPECT_EQ(f.cover("B1"), kDefault) << "no cover given: nothing applied";
}

TEST(BeamCover, RefusedInputsChangeNothing) {
    const struct {
        const char* args;
        const char* box;
    } cases[] = {
        {"members=2F B9, 9F B1;", "NG: no data"},
        {"members=2F C1, 2F B1; cover=5,5,5,5;", "NG: 非RC梁"},
        {"members=2F B1; cover=5,5,5;", "NG: 梁箍淨保護層,依序為上下左右: 需4個0到100的數值"},
        {"members=2F B1; cover=5,5,5,abc;", "NG: 梁箍淨保護層,依序為上下左右: 需4個0到100的數值"},
        {"members=2F B1; cover=5,5,5,101;", "NG: 梁箍淨保護層,依序為上下左右: 需4個0到100的數值"},
        {"members=2F B1; cover=-1,5,5,5;", "NG: 梁箍淨保護層,依序為上下左右: 需4個0到100的數值"},
        {"members=2F B1; cover=nan,5,5,5;", "NG: 梁箍淨保護層,依序為上下左右: 需4個0到100的數值"},
    };
    for (const auto& c : cases) {
        cover_fixture f;
        EXPECT_EQ(f.run(std::string("CCmd3_Beam_RC_Set_Cover ") + c.args), KTUI_CMD_NOTHING) << c.args;
        EXPECT_EQ(f.last_box(), c.box) << c.args;
        EXPECT_EQ(f.cover("B1"), kDefault) << c.args;
        EXPECT_EQ(f.cover("B2"), kDefault) << c.args;
    }
    // Answering No leaves the beams as they were.
    cover_fixture f;
    vorn::MessageService::get().push_answer(IDNO);
    ASSERT_EQ(f.run("CCmd3_Beam_RC_Set_Cover members=2F B1; cover=5,5,5,5;"), KTUI_CMD_STAY);
    EXPECT_EQ(f.cover("B1"), kDefault);
}

TEST(BeamCover, CoversSurviveASaveAndALoad) {
    cover_fixture f;
    ASSERT_EQ(f.run("CCmd3_Beam_RC_Set_Cover members=2F B1, 2F B2; cover=5,6,4.5,3.5;"), KTUI_CMD_STAY);
    CKTUI_Manager::get()->end_all_commands();
    vorn_test::TempDir dir;
    vorn_test::write_bytes(dir.file("cover.TALM"), binary_file_test::file_bytes(*f.building));
    CKT_Building loaded;
    CString path(dir.file("cover.TALM"));
    ASSERT_EQ(loaded.load_file(path), 1);
    for (const char* name : {"B1", "B2"}) {
        auto* beam = dynamic_cast<CKT_Beam_RC*>(loaded.get_floor("2F")->get_beam(name));
        ASSERT_NE(beam, nullptr);
        const double* c = beam->get_cover_TBLR();
        EXPECT_EQ(std::vector<double>(c, c + 4), (std::vector<double>{5, 6, 4.5, 3.5})) << name;
    }
    auto* b3 = dynamic_cast<CKT_Beam_RC*>(loaded.get_floor("2F")->get_beam("B3"));
    EXPECT_EQ(b3->get_cover_TBLR()[0], 4.005);
}
