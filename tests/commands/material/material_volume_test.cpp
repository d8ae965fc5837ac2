// The concrete volume per strength ("CCmd3_Material_Volume") on a small
// building typed here: the strengths found among the materials, the members
// of each strength, the switches and the report's tables, hand-checked; its
// refusals leave no file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CCmd3_Material_Volume.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Material.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "model_builder.h"
#include "private_profile.h"
#include "temp_dir.h"

// Runs the concrete volume command on a two-story building and compares its text report with
// volumes worked out by hand. volume_fixture builds the model and hands it to the UI manager,
// run() types a command line, report() reads the file back, and story_line() picks one story's
// figures out of a strength's table. The manager, its output sink and the message service are
// shared by the whole process, so the fixture's destructor puts them back. Switches saved in the
// profile carry over from one run to the next, which the first test relies on and then clears.
VORN_TEST_PRIVATE_PROFILE();

namespace {

CKT_Material* add_material(CKT_Building& building, const char* name, double fc) {
    auto* m = new CKT_Material;
    m->set_name(name);
    m->set_fc(fc);
    building.get_Materials().add_record(m);
    return m;
}

// Stories 3F (320 cm) and 2F (400 cm); materials of fc' 0, 280, 350 and
// 280.05 in that order and one of 210 the building does not list; on each story a
// 60 x 60 column of 280.05, a 50 x 50 column of 350 and a 30 x 50 beam of
// 210.
struct volume_fixture {
    vorn_test::TempDir dir;
    // The B30X50 section points to this material, which only the fixture owns. Members are
    // destroyed in reverse order, so its place before building makes it outlive the sections that
    // refer to it.
    std::unique_ptr<CKT_Material> c210;
    std::unique_ptr<CKT_Building> building;
    volume_fixture() {
        building = vorn_test::model_builder().story("3F", 320).story("2F", 400).dummy_base().build();
        add_material(*building, "STEEL", 0);
        add_material(*building, "C280", 280);
        CKT_Material* c350 = add_material(*building, "C350", 350);
        CKT_Material* c280b = add_material(*building, "C280B", 280.05);
        // A material the building does not list.
        c210 = std::make_unique<CKT_Material>();
        c210->set_name("C210");
        c210->set_fc(210);
        auto* c60 = vorn_test::add_frame_section_rect(*building, "C60X60", 60, 60);
        c60->set_pMaterial(c280b);
        auto* c50 = vorn_test::add_frame_section_rect(*building, "C50X50", 50, 50);
        c50->set_pMaterial(c350);
        auto* b30 = vorn_test::add_frame_section_rect(*building, "B30X50", 30, 50);
        b30->set_pMaterial(c210.get());
        // The heights follow the stories: 2F spans 0 to 400 and 3F 400 to 720, which is 320. The
        // column lengths in the report come from these joints.
        const struct {
            const char* story;
            double bottom, top;
        } stories[] = {{"2F", 0, 400}, {"3F", 400, 720}};
        for (const auto& s : stories) {
            CKT_Floor& story = *building->get_floor(s.story);
            const std::string n = s.story;
            // Joints are made anew for each story, so the top of 2F and the foot of 3F are two
            // joints at the same point, told apart by the story prefix in their names.
            auto* a0 = vorn_test::add_joint_at(*building, (n + "a0").c_str(), MKT_Vector3d(0, 0, s.bottom));
            auto* a1 = vorn_test::add_joint_at(*building, (n + "a1").c_str(), MKT_Vector3d(0, 0, s.top));
            auto* b0 = vorn_test::add_joint_at(*building, (n + "b0").c_str(), MKT_Vector3d(600, 0, s.bottom));
            auto* b1 = vorn_test::add_joint_at(*building, (n + "b1").c_str(), MKT_Vector3d(600, 0, s.top));
            vorn_test::add_line_member<CKT_Column_RC>(story, "C1", a0, a1, c60);
            vorn_test::add_line_member<CKT_Column_RC>(story, "C2", b0, b1, c50);
            vorn_test::add_line_member<CKT_Beam_RC>(story, "B1", a1, b1, b30);
        }
        building->get_database_channel()->set_filepath((dir.path().string() + "/").c_str());
        CKTUI_Manager::get()->set_database(building.get());
        // An empty sink swallows what the commands print.
        CKTUI_Manager::get()->set_output_sink([](const std::string&) {});
        vorn::MessageService::get().reset();
    }
    ~volume_fixture() {
        // Commands are ended first, while the building is still set, because a test can leave one
        // active, as RefusalsWriteNothing does. The database pointer is cleared before the
        // members, and the building with them, are destroyed.
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(nullptr);
        CKTUI_Manager::get()->set_output_sink(nullptr);
        vorn::MessageService::get().reset();
    }
    long run(const std::string& args) {
        // Without arguments the bare name is sent, which leaves the command active as a dialog and
        // returns KTUI_CMD_STAY.
        const std::string text = args.empty() ? "CCmd3_Material_Volume" : "CCmd3_Material_Volume " + args;
        return CKTUI_Manager::get()->call_UIM_CMD(text.c_str());
    }
    std::string report() const {
        // A missing file gives an empty string here, not an error.
        std::ifstream in(dir.file("tmp-material-volume.txt"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// The story line of a strength's table: its beam and column volumes.
bool story_line(const std::string& text, const std::string& heading, const char* story, double& beams,
                double& columns) {
    size_t at = text.find(heading);
    if (at == std::string::npos) return false;
    char key[32];
    // Story names are set right-aligned in 20 columns, so 3F becomes 18 spaces, the name and a
    // space. The padding keeps the search from stopping at a story name elsewhere in the text.
    std::snprintf(key, sizeof key, "%20s ", story);
    at = text.find(key, at);
    // The story name is skipped by %*s, which does not count, so 2 means that both volumes were
    // read.
    return at != std::string::npos && std::sscanf(text.c_str() + at, "%*s %lf %lf", &beams, &columns) == 2;
}

}  // namespace

TEST(MaterialVolume, StrengthsAndTables) {
    volume_fixture f;
    // Of the listed 0, 280, 350 and 280.05, the 0 is left out and 280.05 falls in with 280. The
    // 210 is missing because only the building's own materials are looked through, although its
    // beams use it.
    EXPECT_EQ(material_volume_strengths(*f.building), (std::vector<double>{280, 350}));
    ASSERT_EQ(f.run("stories=all;details=1;column_top=0;column_bottom=0;"), KTUI_CMD_FINISHED)
        << CKTUI_Manager::get()->last_error();
    const std::string text = f.report();
    // The report must begin with this heading and a rule of 59 dashes.
    EXPECT_EQ(text.rfind("計算說明:\n" + std::string(59, '-') + "\n", 0), 0u) << text.substr(0, 200);
    // Hand figures, no deduction: 2F 0.6 x 0.6 x 4.0 = 1.440 and 0.5 x 0.5 x
    // 4.0 = 1.000 m³; 3F 0.6 x 0.6 x 3.2 = 1.152 and 0.5 x 0.5 x 3.2 = 0.800.
    // The 210 beams are in no table.
    EXPECT_NE(text.find("全棟數量:              fc'kg/cm2      合計,m3\n" + std::string(59, '-') + "\n" +
                        std::string(20, ' ') + "     280.000        2.592\n" + std::string(20, ' ') +
                        "     350.000        1.800\n\n"),
              std::string::npos)
        << text;
    const struct {
        const char* heading;
        const char* story;
        double columns;
    } rows[] = {{"分樓數量: fc'=  280.00000", "3F", 1.152},
                {"分樓數量: fc'=  280.00000", "2F", 1.440},
                {"分樓數量: fc'=  350.00000", "3F", 0.800},
                {"分樓數量: fc'=  350.00000", "2F", 1.000}};
    for (const auto& r : rows) {
        // Starting from -1 keeps a figure that was never read apart from a real 0.
        double beams = -1, columns = -1;
        ASSERT_TRUE(story_line(text, r.heading, r.story, beams, columns)) << r.heading << " " << r.story;
        EXPECT_EQ(beams, 0.0);
        EXPECT_NEAR(columns, r.columns, 5e-4) << r.heading << " " << r.story;
    }
    // This is the sum line of the 280 table: beams 0, columns 1.152 + 1.440 = 2.592, and both
    // together.
    EXPECT_NE(text.find(std::string(21, ' ') + "       0.000        2.592        2.592 m3\n"), std::string::npos);
    EXPECT_NE(text.find("桿件細項: fc'=  350.00000 kg/cm2\n"), std::string::npos);
    // The 2F column C2 has its full 4.00 m, as nothing is taken off at top or bottom, and 50 x 50
    // cm is 0.25 m², so the product is 1.000.
    EXPECT_NE(text.find("                  C2: L x A=       4.00 x    0.25000 =      1.000\n"), std::string::npos)
        << text;
    // The 210 beams are missing from the member details as well as from the tables.
    EXPECT_EQ(text.find("B1:"), std::string::npos);

    // Columns off: every column volume 0; details off: the report ends
    // after the tables. The switches typed are saved with the command.
    ASSERT_EQ(f.run("columns=0;details=0;"), KTUI_CMD_FINISHED);
    const std::string off = f.report();
    EXPECT_EQ(off.find("桿件細項"), std::string::npos);
    // The strength keeps its line in the totals, with 0, when no member is counted.
    EXPECT_NE(off.find(std::string(20, ' ') + "     280.000        0.000\n"), std::string::npos) << off;
    // The two switches are kept in different sections: the column switch under
    // CVORN_Ctl_Material_Volume, the details switch under the command's own name.
    EXPECT_EQ(ini_read("CVORN_Ctl_Material_Volume", "column.mb_Computing"), "0");
    EXPECT_EQ(ini_read("CCmd3_Material_Volume", "mb_Output_Details"), "0");
    // The next run offers them again.
    ASSERT_EQ(f.run("stories=2F;"), KTUI_CMD_FINISHED);
    const std::string again = f.report();
    // Details were not typed this time, so their absence comes from the saved 0.
    EXPECT_EQ(again.find("桿件細項"), std::string::npos);
    EXPECT_EQ(again.find("                  3F "), std::string::npos);
    // The saved zeros would outlast the fixture and could change a later run, so both sections are
    // cleared. A null key stands for the whole section, as in the Win32 profile call.
    WritePrivateProfileStringKT("CVORN_Ctl_Material_Volume", nullptr, nullptr, nullptr);
    WritePrivateProfileStringKT("CCmd3_Material_Volume", nullptr, nullptr, nullptr);
}

TEST(MaterialVolume, RefusalsWriteNothing) {
    volume_fixture f;
    const struct {
        const char* args;
        const char* said;
    } cases[] = {
        {"stories=9F;", "no story 9F"},
        {"details=maybe;", "details"},
        {"file=no/such/folder/v.txt;", "v.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(f.run(c.args), KTUI_CMD_FAILED) << c.args;
        // Each message must name the offending story, switch or file, so a refusal for some other
        // reason does not pass.
        EXPECT_NE(CKTUI_Manager::get()->last_error().str().find(c.said), std::string::npos)
            << c.args << ": " << CKTUI_Manager::get()->last_error();
    }
    // None of the refused runs may have created the file under its usual name.
    EXPECT_FALSE(std::filesystem::exists(f.dir.file("tmp-material-volume.txt")));
    // The dialog: no story chosen, or no name.
    ASSERT_EQ(f.run(""), KTUI_CMD_STAY);
    auto* cmd = dynamic_cast<CCmd3_Material_Volume*>(CKTUI_Manager::get()->active_command());
    // The lines below use the pointer, so the test has to stop here if the active command is of
    // another type.
    ASSERT_NE(cmd, nullptr);
    // With every switch at 0 no story is chosen, and calculate refuses before it gets to the name.
    for (int& s : cmd->mo_Switches) s = 0;
    CString report;
    EXPECT_FALSE(cmd->calculate(report));
    EXPECT_EQ(CKTUI_Manager::get()->last_error(), "無樓層!");
    // All stories are chosen again at the same count, so that the next refusal comes from the name
    // alone.
    cmd->mo_Switches.assign(cmd->mo_Switches.size(), 1);
    // A name of blanks counts as no name.
    cmd->mo_Name = "  ";
    EXPECT_FALSE(cmd->calculate(report));
    EXPECT_EQ(CKTUI_Manager::get()->last_error(), "請輸入 計算檔 檔名!");
    EXPECT_FALSE(std::filesystem::exists(f.dir.file("tmp-material-volume.txt")));
}
