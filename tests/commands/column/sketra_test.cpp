// The SKETRA exchange file of a small building typed here by hand: three
// stories in two column floor groups (3F; 2F and 1F), two frame lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "CCmd3_Export_SKETRA.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "floor_groups.h"
#include "CKT_Column_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CVORN_Diagnostics.h"
#include "MessageService.h"
#include "golden.h"
#include "model_builder.h"
#include "temp_dir.h"

namespace {

// Builds a three-story building by hand and checks the text the SKETRA export makes of it. The
// constructor fills the stories and frames through joint(), column() and beam(), so members that
// meet at a point share one joint. The command tests reach the building through the UI manager's
// database, which SetUp sets and TearDown clears, and read the written file back from a temporary
// folder. The last test calls create_sketra on a frame directly. Expected strings rest on the beam
// names, positions and bar sizes given in the constructor, so a change there moves them too.
struct SketraBuilding {
    std::unique_ptr<CKT_Building> building;
    CKT_Frame* x1 = nullptr;  // along y = 0
    CKT_Frame* y1 = nullptr;  // along x = 0
    std::map<std::string, CKT_Joint*> joints;

    // Levels: 1F top at 400, 2F at 700, 3F at 1000; the base at 0.
    static double level(const std::string& story) {
        // Any other name, "base" among them, falls through to 0, which gives the 1F columns their
        // foot.
        return story == "3F" ? 1000 : story == "2F" ? 700 : story == "1F" ? 400 : 0;
    }
    static std::string below(const std::string& story) {
        return story == "3F" ? "2F" : story == "2F" ? "1F" : "base";
    }
    CKT_Joint* joint(double x, double y, double z) {
        std::ostringstream name;
        name << x << "," << y << "," << z;
        // The key is the printed coordinates, and the reference lets a new joint be stored in the
        // same slot. The top of C1 on 2F and the foot of C1 on 3F both ask for 0,0,700 and get one
        // joint.
        CKT_Joint*& j = joints[name.str()];
        if (!j) j = vorn_test::add_joint_at(*building, name.str().c_str(), MKT_Vector3d(x, y, z));
        return j;
    }
    CKT_Floor& story(const char* name) { return *building->get_floor(name); }

    CKT_Column* column(const char* story_name, const char* name, double x, double y, const char* group) {
        auto* c = new CKT_Column_RC;
        c->set_name(name);
        story(story_name).add_record(c);
        // A column runs from the level below up to its own story's level: on 2F from 400 to 700.
        c->setup_joints(joint(x, y, level(below(story_name))), joint(x, y, level(story_name)));
        c->CKT_Member_Line::update();
        if (group) c->set_group_name(group);
        return c;
    }
    template <class T = CKT_Beam_RC>
    T* beam(const char* story_name, const char* name, double x1_, double y1_, double x2, double y2,
            CKT_Frame* frame, const char* group = nullptr) {
        // Both ends of a beam lie at the top of its story, where the columns of that story end.
        const double z = level(story_name);
        T* b = vorn_test::add_line_member<T>(story(story_name), name, joint(x1_, y1_, z), joint(x2, y2, z), nullptr);
        if (group) b->set_group_name(group, 0);
        if (frame) frame->add_record(b);
        return b;
    }

    SketraBuilding() {
        building = vorn_test::model_builder()
                       .story("3F", 300)
                       .story("2F", 300)
                       .story("1F", 400)
                       .dummy_base()
                       .floor_group_ids(RUNTIME_CLASS(CKT_Column), {1, 2, 2})
                       .build();
        x1 = new CKT_Frame;
        x1->set_name("X1");
        x1->init_data(MKT_Vector3d(0, 0, 0), MKT_Vector3d(1800, 0, 0));
        building->get_Frames().add_record(x1);
        y1 = new CKT_Frame;
        y1->set_name("Y1");
        y1->init_data(MKT_Vector3d(0, 0, 0), MKT_Vector3d(0, 800, 0));
        building->get_Frames().add_record(y1);

        for (const char* s : {"3F", "2F", "1F"}) {
            column(s, "C1", 0, 0, "C1");
            column(s, "C2", 600, 0, nullptr);
            column(s, "C3", 1200, 0, "CG3");
            column(s, "C4", 0, 800, nullptr);
        }
        // This column stands on 2F only, under the right end of G4.
        column("2F", "C5", 1800, 0, nullptr);
        // 3F: the first span alone, the second drawn right to left.
        beam("3F", "G1", 0, 0, 600, 0, x1, "BG1");
        beam("3F", "G2", 1200, 0, 600, 0, x1);
        // 2F: the second span's ends 5 cm inside, a third span, a beam not
        // marked for drawing.
        beam("2F", "G3", 605, 0, 1195, 0, x1);
        beam("2F", "G4", 1200, 0, 1800, 0, x1);
        beam("2F", "G9", 0, 0, 0, 800, y1)->set_Mark_Drawing(0);
        // 3F on Y1: an RC beam and a steel-like plain beam.
        beam("3F", "B10", 0, 0, 0, 800, y1);
        // It joins the same two joints as B10, so the two differ in type and not in position.
        beam<CKT_Beam>("3F", "B11", 0, 0, 0, 800, y1);
        // 1F is no frame row (only each group's first story is) but is listed.
        beam("1F", "B5", 0, 0, 600, 0, x1, "BG1");

        // These two sizes match the 6,3 in the *C line that OneGroupUsesItsStoriesOnly looks for.
        story("3F").get_mpParameter_RC_Column()->set_Rebar(0, CKT_Parameter_RC::BAR_6);
        story("3F").get_mpParameter_RC_Column()->set_Stirrup(CKT_Parameter_RC_Column::ZONE_CONFINED,
                                                             CKT_Parameter_RC::BAR_3);
        story("1F").get_Material_Properties().set(CVORN_Material_Properties::FYS, 4200);
    }
};

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    // A file that cannot be opened inserts nothing, so a missing file reads as an empty string.
    // Binary mode keeps the line ends as written, which the exact comparisons need.
    s << in.rdbuf();
    return s.str();
}

struct SketraCommand : ::testing::Test {
    vorn_test::TempDir dir;
    SketraBuilding m;
    CVORN_Diagnostics::Capture capture;
    void SetUp() override {
        vorn::MessageService::get().reset();
        m.building->get_database_channel()->set_filepath(dir.path().string().c_str());
        CKTUI_Manager::get()->set_database(m.building.get());
    }
    // The manager was handed a plain pointer, and m is destroyed only after TearDown, so the
    // pointer is cleared while the building still exists.
    void TearDown() override { CKTUI_Manager::get()->set_database(nullptr); }
    long run(const std::string& text) { return CKTUI_Manager::get()->call_UIM_CMD(text.c_str()); }
};

TEST_F(SketraCommand, WritesTheFileOfTheTestBuilding) {
    // With no file argument the name is a.drw.
    ASSERT_EQ(run("CCmd3_Export_SKETRA groups=all;"), KTUI_CMD_FINISHED) << CKTUI_Manager::get()->last_error();
    vorn_test::expect_golden("sketra/a.drw", read_file(dir.path() / "a.drw"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "a.drw.part"));
}

TEST_F(SketraCommand, ExportMarksAreSetAndNothingElseChanges) {
    CKT_Beam* steel = m.story("3F").get_beam("B11");
    CKT_Beam* unmarked = m.story("2F").get_beam("G9");
    // Set to 1 beforehand, so that the 0 expected below shows the export clearing the mark and not
    // merely leaving it alone.
    steel->set_Mark_Export(1);
    const long beams = m.story("2F").get_Beams().get_count();
    ASSERT_EQ(run("CCmd3_Export_SKETRA groups=all;file=b.drw;"), KTUI_CMD_FINISHED);
    EXPECT_EQ(steel->get_Mark_Export(), 0);
    EXPECT_EQ(unmarked->get_Mark_Export(), 0);
    EXPECT_EQ(unmarked->get_Mark_Drawing(), 0);
    EXPECT_EQ(m.story("3F").get_beam("G2")->get_Mark_Export(), 1);
    EXPECT_EQ(m.story("2F").get_Beams().get_count(), beams);
    // The groups of the building keep their drawn flags.
    for (const CVORN_FloorGroup& g : *floorgroup_get(*m.building, RUNTIME_CLASS(CKT_Column)))
        EXPECT_EQ(g.get_drawn(), 1);
}

TEST_F(SketraCommand, OneGroupUsesItsStoriesOnly) {
    ASSERT_EQ(run("CCmd3_Export_SKETRA groups=3F;file=top.drw;"), KTUI_CMD_FINISHED)
        << CKTUI_Manager::get()->last_error();
    const std::string text = read_file(dir.path() / "top.drw");
    // rfind from position 0 can match only at the very start, so this asks whether the text begins
    // with these two lines.
    EXPECT_EQ(text.rfind(" 140     100    1   -1.0000   0    4200  2800\n 1   0  3F\n", 0), 0u) << text;
    EXPECT_NE(text.find("*C  6,3  \n3F  \n"), std::string::npos) << text;
    EXPECT_EQ(text.find("2F "), std::string::npos) << text;
}

TEST_F(SketraCommand, NoGroupOrABadNameWritesNothing) {
    // The temporary stream closes at the end of this statement, so the content is written before
    // the first run. The name is the one used when none is given, so a refusal that came after
    // opening the file would lose "kept".
    std::ofstream(dir.path() / "a.drw") << "kept";
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"groups=;", "未選取樓群"},
        {"groups=all;file=../a.drw;", "路徑"},
        {"groups=all;file=sub/a.drw;", "路徑"},
        {"groups=all;file=sub\\a.drw;", "路徑"},
        {"groups=all;file=..;", ".."},
        {"groups=all;file=a\x01.drw;", "控制字元"},
        {"groups=all;file= ;", "未指定"},
        {"groups=5F;", "no column floor group 5F"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(std::string("CCmd3_Export_SKETRA ") + c.args), KTUI_CMD_FAILED) << c.args;
        EXPECT_NE(CKTUI_Manager::get()->last_error().str().find(c.says), std::string::npos)
            << c.args << ": " << CKTUI_Manager::get()->last_error();
    }
    EXPECT_EQ(read_file(dir.path() / "a.drw"), "kept");
    // The name ../a.drw would land here, one level above the folder.
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "a.drw"));
    size_t files = 0;
    // The count takes in files and folders of any name, so a new sub folder or a leftover partial
    // file would raise it above the one a.drw.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1u);
}

// Span matching and block cutting of one frame line, on the building's own
// operation.
TEST(SketraFrame, SpansMatchWithinTenCentimetresAndBlocksCutWhereNoRowIsShared) {
    SketraBuilding m;
    // 9.9 cm off still matches G1's span (and its name, without a digit,
    // leaves an empty field); 10 cm off opens a span of its own, which
    // shares no row with G1's and so starts a block.
    m.beam("2F", "GA", 9.9, 0, 609.9, 0, m.x1);
    // The vector is copied, so create_sketra works on this copy and not on the building's own.
    std::vector<CVORN_FloorGroup> groups = *floorgroup_get(*m.building, RUNTIME_CLASS(CKT_Column));
    CString text;
    m.x1->create_sketra(groups, text);
    // A row lists the digits of its beams' names by span. 3F has G1 and G2. 2F has GA's empty
    // field, then G3, whose ends at 605 and 1195 are 5 cm off G2's, then G4.
    EXPECT_EQ(text.str(),
              "*B # # # # # # # #\n3F  1 2\n2F   3 4\n");
    SketraBuilding n;
    n.beam("2F", "G7", 10, 0, 610, 0, n.x1);
    std::vector<CVORN_FloorGroup> groups_n = *floorgroup_get(*n.building, RUNTIME_CLASS(CKT_Column));
    CString text_n;
    n.x1->create_sketra(groups_n, text_n);
    // G7 runs from 10 to 610, exactly 10 cm off G1, so the limit itself no longer matches. Only 3F
    // uses G1's span, while the 2F row 7 3 4 ties the other spans together; the cut falls between
    // them, and 3F gets a row in both blocks.
    EXPECT_EQ(text_n.str(),
              "*B # # # # # # # #\n3F  1\n*B # # # # # # # #\n3F  2\n2F  7 3 4\n");
}

}  // namespace
