// The text model file: written from a building, read back over a building of
// the same analysis model, written again byte for byte; its error texts per
// section; cut files, line ends and encodings.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "CAttribute.h"
#include "CAttribute_Obj.h"
#include "CExtraRule_Beam.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Building.h"
#include "floor_groups.h"
#include "frame_system.h"
#include "text_model_file.h"
#include "CKT_Building_text_buffer.h"
#include "CKT_Building_text_threads.h"
#include "CKT_Column_RC.h"
#include "CKT_Column_RC_Union.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Group_Beam.h"
#include "CKT_Frame_Section.h"
#include "CKT_Group_Column.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_Ctl_UShear.h"
#include "CVORN_Error.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "CTALM_Building.h"
#include "MessageService.h"
#include "atomic_write.h"
#include "binary_file_support.h"
#include "model_builder.h"
#include "parameter_row_fields.h"
#include "record_bytes.h"
#include "string_helpers.h"
#include "temp_dir.h"
#include "text_codec.h"
#include "text_model.h"

using namespace binary_file_test;

namespace {

// Two stories over the base, two columns and a beam on each; designed adds
// the values a fresh analysis model does not hold.
std::unique_ptr<CKT_Building> two_story_building(bool designed, const std::string& top = "2F") {
    auto b = vorn_test::model_builder().story(top, 320).story("1F", 400).dummy_base().build();
    CKT_Database_Channel* ch = b->get_database_channel();
    ch->set_program_id(6);
    ch->set_AnalyzingProgram_Name("ETABS");
    ch->set_filename_model("model.e2k");
    auto* sec = vorn_test::add_frame_section_rect(*b, "C60", 60, 60);
    const double levels[] = {0, 400, 720};
    CKT_Joint* j[3][2];
    for (int k = 0; k < 3; ++k)
        for (int x = 0; x < 2; ++x) {
            const std::string name = std::to_string(x + 1) + "-" + std::to_string(k);
            j[k][x] = vorn_test::add_joint_at(*b, name.c_str(), MKT_Vector3d(600.0 * x, 0, levels[k]));
        }
    for (int s = 0; s < 2; ++s) {
        CKT_Floor& story = *b->get_floor(static_cast<long>(1 - s));
        const int k = s + 1;
        auto* c1 = vorn_test::add_line_member<CKT_Column_RC>(story, "C1", j[k - 1][0], j[k][0], sec);
        auto* c2 = vorn_test::add_line_member<CKT_Column_RC>(story, "C2", j[k - 1][1], j[k][1], sec);
        auto* beam = vorn_test::add_line_member<CKT_Beam_RC>(story, "B1", j[k][0], j[k][1], sec);
        if (!designed) continue;
        auto* group = new CKT_Group_Column;
        group->set_name("CA");
        story.add_record(group);
        c1->set_group(group, 0);
        c2->set_group(group, 0);
        // A beam group: forward on 1F, reversed on 2F.
        auto* beams = new CKT_Group_Beam;
        beams->set_name("GB");
        story.add_record(beams);
        beam->set_group(beams, s);
        c1->set_endi_translate(MKT_Vector3d(1.25, 0, -2.5));
        c2->set_rotate_degree(90);
        beam->set_Mark_Drawing(0);
        beam->set_endj_UShear_Plastic_Hinge(1);
        if (CVORN_MemberRebar_BeamRC* r = beam->get_MemberRebar()) {
            r->mo_Core[1].mo_Group[1].ml_Size = 4;
            r->mo_Core[1].mo_Group[1].ml_Num[0] = 3;
            r->ml_Torsion_Size = 1;
            r->ml_Torsion_Num = 2;
        }
        story.get_Material_Properties().set(CVORN_Material_Properties::FC, 350.0 - 70.0 * s);
        story.get_Material_Properties().set(CVORN_Material_Properties::COVER_COLUMN, 5.0);
        CKT_Parameter_RC_Beam* g = story.get_mpParameter_RC_Girder();
        g->set_prevfix(s ? "G" : "RG");
        g->set_Rebar(1, 3);
        g->set_Stirrup_Max_M(12.5);
        g->stirrup.md_End_Range_Factor_H = 2.0;
        g->mo_ExtraRule.set_data({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        story.get_mpParameter_RC_Beam()->set_prevfix("b");
        story.get_mpParameter_RC_Slab()->set_Thickness(15);
        story.get_mpParameter_RC_Slab()->set_Thickness_Lower(12);
        story.get_mpParameter_RC_Column()->set_Spacing(CKT_Parameter_RC_Column::ZONE_MIDDLE, 12.5);
        story.floorgroup_set_id(RUNTIME_CLASS(CKT_Column), CVORN_FloorGroupID(1, 0));
    }
    if (designed) {
        // The floor groups as a read leaves them: named after the prefixes.
        floorgroup_update(*b, RUNTIME_CLASS(CKT_Beam));
        floorgroup_update(*b, RUNTIME_CLASS(CKT_Column));
        b->Beam_Limit_Longitude_Rebar_set(1);
        CVORN_Ctl_UShear* u = b->UShear_get_ctl();
        u->ml_Floor_Start = 0;
        u->ml_Floor_End = 1;
        u->mo_Seismic_Loads[1].ml_Load = 3;
        u->mo_Dead.ml_ID = 1;
        u->mo_Dead.md_Factor = 1.2;
        u->mo_Live.ml_ID = 2;
        u->mo_Live.md_Factor = 1.6;
    }
    return b;
}

// The file write_talm writes, as its bytes (code page 950).
std::string talm_bytes(CKT_Building& b, const vorn_test::TempDir& dir) {
    const std::string path = dir.file("out.txt");
    write_talm_file(b, path.c_str());
    return vorn_test::read_bytes(path);
}

// Reads bytes as a text model file over target; the thrown report, empty on
// success.
std::string read_over(CKT_Building& target, const std::string& bytes, const vorn_test::TempDir& dir) {
    const std::string path = dir.file("in.txt");
    vorn_test::write_bytes(path, bytes);
    return vorn_test::read_text_model_over(target, path);
}

std::string utf8(const std::string& cp950) { return vorn::cp950_to_utf8(cp950); }

// Replaces the first line that starts with from by to.
std::string replace_line(const std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find("\n" + from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at == std::string::npos) return text;
    const size_t end = text.find('\n', at + 1);
    return text.substr(0, at + 1) + to + text.substr(end);
}

class TextFile : public BinaryFileTest {
protected:
    // The small buildings here have no frame lines of their own: the check
    // of the frame system while reading has its own test.
    void SetUp() override {
        BinaryFileTest::SetUp();
        m_check = CKT_Frame::get_parameters().ml_Check_Member_Line;
        CKT_Frame::get_parameters().ml_Check_Member_Line = 0;
        m_folder = CKTUI_Manager::get()->report_folder();
        CKTUI_Manager::get()->set_report_folder(m_dir.path().string());
    }
    void TearDown() override {
        CKT_Frame::get_parameters().ml_Check_Member_Line = m_check;
        CKTUI_Manager::get()->set_report_folder(m_folder);
        BinaryFileTest::TearDown();
    }
    // A fresh building with text read onto it: the read reports nothing and
    // the building writes the same text back.
    std::unique_ptr<CKT_Building> read_back_fresh(const std::string& text) {
        auto fresh = two_story_building(false);
        EXPECT_EQ(read_over(*fresh, text, m_dir), "");
        EXPECT_EQ(talm_bytes(*fresh, m_dir), text);
        return fresh;
    }
    vorn_test::TempDir m_dir;
    int32_t m_check = 1;
    std::string m_folder;
};

}  // namespace

TEST_F(TextFile, ReadBackOntoItsAnalysisModelWritesTheSameFileAndBinary) {
    auto designed = two_story_building(true);
    const std::string first = talm_bytes(*designed, m_dir);
    const std::string text = utf8(first);
    // Sections in the order of the full file.
    const char* order[] = {"$VORN_TALM POSTPROCESSOR FILES", "$VORN_TALM STORY DATA",
                           "$VORN_TALM STORY MATERIAL DATA GENERAL", "$VORN_TALM STORY MATERIAL DATA GIRDER",
                           "$VORN_TALM STORY MATERIAL DATA SLAB", "$VORN_TALM STORY MATERIAL DATA BEAM",
                           "$VORN_TALM STORY MATERIAL DATA COLUMN", "$VORN_TALM MEMBER TRANSFORM",
                           "$VORN_TALM MEMBER REBAR", "$VORN_TALM FLOOR_GROUP_BEAM", "$VORN_TALM BEAM GROUP",
                           "$VORN_TALM FLOOR_GROUP_COLUMN", "$VORN_TALM COLUMN GROUP", "$VORN_TALM USHEAR",
                           "$VORN_TALM FRAME"};
    size_t at = 0;
    for (const char* s : order) {
        const size_t found = text.find(s, at);
        ASSERT_NE(found, std::string::npos) << s;
        at = found;
    }
    // Hand-checked lines.
    EXPECT_NE(text.find("\n   2F           320.0     720.0\n"), std::string::npos);
    EXPECT_NE(text.find("\n   1F           350.0   4200.0   2800.0   2800.0     4.00     4.00     5.00\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n   1F       RG      #7      #6      #7      #4      #4     20.00    12.50   \n"),
              std::string::npos);
    EXPECT_NE(text.find("\n2F.limit.girder=1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12;\n"), std::string::npos);
    EXPECT_NE(text.find("\n    2  // number of members"), std::string::npos);  // two RC beams
    EXPECT_NE(text.find("\n    6  // number of members"), std::string::npos);  // six line members
    EXPECT_NE(text.find("\n       2F   0       C1     1.25     0.00    -2.50"), std::string::npos);
    EXPECT_NE(text.find("\nDead.factor= 1.20000\n"), std::string::npos);

    auto fresh = two_story_building(false);
    CRecord::set_Serialize_file_type(1);
    // Reading ends with the building's update pass: the model compared with
    // is an updated one too, as every imported model is.
    designed->update();
    const std::string binary_before = file_bytes(*designed);
    EXPECT_EQ(read_over(*fresh, first, m_dir), "");
    EXPECT_EQ(talm_bytes(*fresh, m_dir), first);
    EXPECT_EQ(fresh->get_floor("1F")->get_Group_Columns()->get_count(), 1);
    EXPECT_TRUE(file_bytes(*fresh) == binary_before);
    // The beams are back in their groups, the right way round.
    for (const char* name : {"1F", "2F"}) {
        CKT_Floor* story = fresh->get_floor(name);
        ASSERT_EQ(story->get_Group_Beams()->get_count(), 1) << name;
        CKT_Group_Beam* group = nullptr;
        int reverse = -1;
        story->get_beam("B1")->get_group(group, reverse);
        EXPECT_EQ(group, story->get_Group_Beams()->search_name("GB")) << name;
        EXPECT_EQ(reverse, CString(name) == "2F" ? 1 : 0) << name;
    }

    // A section read twice does not double the column or beam groups.
    EXPECT_EQ(read_over(*fresh, first, m_dir), "");
    EXPECT_EQ(fresh->get_floor("1F")->get_Group_Columns()->get_count(), 1);
    EXPECT_EQ(fresh->get_floor("2F")->get_Group_Beams()->get_count(), 1);
    EXPECT_EQ(talm_bytes(*fresh, m_dir), first);
}

// The transform rows' numbers as printf's "%8.2f" writes them: whole numbers,
// negative zero, halves that round to even, values that round up or away
// from a carry, and numbers too big for a whole-number shortcut.
// Stories whose column floor-group ids are all unset: with column groups
// numbered on them, the building has the one floor group of every story the
// numbering made, and opened from its text it has it again (its drawings'
// table rows name it); without column groups it has none, as before. Column
// groups with no floor group at all (the floor groups a merge took from a
// file without them) come back with none, the text read and written again
// identical and the binary saved from it the binary saved before.
TEST_F(TextFile, ColumnFloorGroupOfEveryStoryComesBackWhereColumnsAreNumbered) {
    const struct {
        const char* name;
        bool numbered;
        size_t groups;
    } cases[] = {{"numbered", true, 1}, {"not numbered", false, 0}, {"numbered, no floor group", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto designed = two_story_building(true);
        for (const char* name : {"1F", "2F"}) {
            CKT_Floor* story = designed->get_floor(name);
            story->floorgroup_set_id(RUNTIME_CLASS(CKT_Column), CVORN_FloorGroupID());
            if (!c.numbered) story->get_Group_Columns()->del_all_records();
        }
        if (c.numbered) ASSERT_GT(designed->get_floor("1F")->get_Group_Columns()->get_count(), 0);
        std::vector<CVORN_FloorGroup>* groups = floorgroup_get(*designed, RUNTIME_CLASS(CKT_Column));
        ASSERT_NE(groups, nullptr);
        if (c.groups)
            floorgroup_update(*designed, RUNTIME_CLASS(CKT_Column));
        else
            groups->clear();
        ASSERT_EQ(groups->size(), c.groups);
        const std::string first = talm_bytes(*designed, m_dir);
        CRecord::set_Serialize_file_type(1);
        designed->update();
        const std::string binary_before = file_bytes(*designed);

        auto fresh = two_story_building(false);
        EXPECT_EQ(read_over(*fresh, first, m_dir), "");
        std::vector<CVORN_FloorGroup>* read = floorgroup_get(*fresh, RUNTIME_CLASS(CKT_Column));
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->size(), c.groups);
        if (c.groups) EXPECT_EQ(read->front().get_floors().size(), 2u);
        EXPECT_EQ(talm_bytes(*fresh, m_dir), first);
        EXPECT_TRUE(file_bytes(*fresh) == binary_before);
    }
}

// A text written before the building could say it has no column floor group
// (no such line) opens with the floor group of every story where columns are
// numbered, as it always did; a line whose value is no whole number is
// refused.
TEST_F(TextFile, NoColumnFloorGroupLineAbsentOrBad) {
    auto designed = two_story_building(true);
    for (const char* name : {"1F", "2F"})
        designed->get_floor(name)->floorgroup_set_id(RUNTIME_CLASS(CKT_Column), CVORN_FloorGroupID());
    floorgroup_get(*designed, RUNTIME_CLASS(CKT_Column))->clear();
    const std::string text = talm_bytes(*designed, m_dir);
    const size_t at = text.find("NONE= 1");
    ASSERT_NE(at, std::string::npos);
    const size_t end = text.find('\n', at);

    std::string older = text;
    older.erase(at, end + 1 - at);
    auto fresh = two_story_building(false);
    EXPECT_EQ(read_over(*fresh, older, m_dir), "");
    ASSERT_EQ(floorgroup_get(*fresh, RUNTIME_CLASS(CKT_Column))->size(), 1u);

    std::string bad = text;
    bad.replace(at, 7, "NONE= x");
    auto refused = two_story_building(false);
    EXPECT_NE(read_over(*refused, bad, m_dir), "");
}

// A member's section changed in the program (2F C1 from C60 to C40) comes
// back from the text over the analysis model's; a file without the member
// sections (written before they were kept) leaves the analysis model's; a
// row naming a section the model lacks is listed and the read is
// incomplete.
TEST_F(TextFile, MemberSectionsChangedInTheProgramComeBackFromText) {
    auto with_c40 = [](std::unique_ptr<CKT_Building> b) {
        vorn_test::add_frame_section_rect(*b, "C40", 40, 40);
        return b;
    };
    auto section_of = [](CKT_Building& b, const char* story) {
        CKT_Member_Line* m = b.get_floor(story)->get_column("C1");
        return m && m->get_pFrame_Section() ? std::string(m->get_pFrame_Section()->get_name().GetString()) : "";
    };
    auto designed = with_c40(two_story_building(true));
    designed->get_floor("2F")->get_column("C1")->set_pFrame_Section(
        designed->get_Frame_Sections().search_name("C40"));
    const std::string text = talm_bytes(*designed, m_dir);
    ASSERT_NE(text.find("\n$VORN_TALM MEMBER SECTION"), std::string::npos);
    EXPECT_NE(text.find("\n       2F   0       C1  C40\n"), std::string::npos);

    auto fresh = with_c40(two_story_building(false));
    EXPECT_EQ(read_over(*fresh, text, m_dir), "");
    EXPECT_EQ(section_of(*fresh, "2F"), "C40");
    EXPECT_EQ(section_of(*fresh, "1F"), "C60");
    EXPECT_EQ(talm_bytes(*fresh, m_dir), text);

    // Without the section: the analysis model's.
    const size_t at = text.find("$VORN_TALM MEMBER SECTION");
    const std::string older = text.substr(0, at) + text.substr(text.find("$VORN_TALM", at + 1));
    auto old_file = with_c40(two_story_building(false));
    EXPECT_EQ(read_over(*old_file, older, m_dir), "");
    EXPECT_EQ(section_of(*old_file, "2F"), "C60");

    // A section the model does not have.
    std::string bad = text;
    bad.replace(bad.find("       2F   0       C1  C40"), 27, "       2F   0       C1  C99");
    auto lacking = with_c40(two_story_building(false));
    EXPECT_EQ(read_over(*lacking, bad, m_dir), "");
    const std::string listed = inq_talm_report(*lacking).str();
    EXPECT_NE(listed.find("MEMBER SECTION: the record at line "), std::string::npos) << listed;
    EXPECT_NE(listed.find("skipped: 斷面 C99 不在模型中"), std::string::npos) << listed;
    EXPECT_NE(listed.find("NG: the model read is incomplete: 1 records skipped"), std::string::npos) << listed;
}

TEST_F(TextFile, TransformRowsWriteTheirNumbersAsPrintfDoes) {
    auto b = two_story_building(false);
    const double offsets[][7] = {
        {0.0, -0.0, 12.0, -3.0, 90.0, 45.5, 1e15},
        {0.125, -0.125, 2.675, -2.675, 0.005, 99999.996, 1234567.891},
        {-0.004, 1e-300, 5e15 + 1.0, -123456789012.0, 0.375, 1.005, 180.0},
    };
    CKT_Floor* story = b->get_floor("1F");
    CKT_Member_Line* members[] = {story->get_column("C1"), story->get_column("C2"), story->get_beam("B1")};
    for (int k = 0; k < 3; ++k) {
        const double* v = offsets[k];
        members[k]->set_endi_translate(MKT_Vector3d(v[0], v[1], v[2]));
        members[k]->set_endj_translate(MKT_Vector3d(v[3], v[4], v[5]));
        members[k]->set_rotate_degree(v[6]);
    }
    const std::string text = utf8(talm_bytes(*b, m_dir));
    const char* names[] = {"C1", "C2", "B1"};
    for (int k = 0; k < 3; ++k) {
        CKT_Member_Line* m = members[k];
        MKT_Vector3d oi, oj, pi, pj;
        double degrees = 0;
        m->get_translate_rotate(oi, oj, degrees);
        m->get_ends_IJ(pi, pj);
        char row[512];
        std::snprintf(row, sizeof row,
                      "\n %8s %3d %8s %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f  %3d %2d %2d\n"
                      " %21s %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f\n",
                      "1F", static_cast<int>(m->get_type()), names[k], oi.x, oi.y, oi.z, oj.x, oj.y, oj.z, degrees,
                      static_cast<int>(m->get_Mark_Drawing()), static_cast<int>(m->get_endi_UShear_Plastic_Hinge()),
                      static_cast<int>(m->get_endj_UShear_Plastic_Hinge()), "", pi.x, pi.y, pi.z, pj.x, pj.y, pj.z);
        EXPECT_NE(text.find(row), std::string::npos) << row;
    }
    // Hand-checked: ties go to even, a carry runs through the whole number.
    EXPECT_NE(text.find("     0.12    -0.12     2.67    -2.67     0.01 100000.00 1234567.89"), std::string::npos);
    EXPECT_NE(text.find("     0.00    -0.00    12.00    -3.00    90.00    45.50 1000000000000000.00"),
              std::string::npos);
}

// Stories are formatted on several threads and written in order: the file is
// the same whatever the number of threads, a story name of Chinese
// characters and designed areas included.
TEST_F(TextFile, AnyNumberOfThreadsWritesTheSameBytes) {
    auto b = two_story_building(true, "屋頂");
    CKT_Beam_RC* beam = dynamic_cast<CKT_Beam_RC*>(b->get_floor("1F")->get_beam("B1"));
    ASSERT_NE(beam, nullptr);
    ASSERT_NE(beam->get_MemberRebar(), nullptr);
    beam->get_MemberRebar()->mo_Core[0].md_As_Top = 11.613;
    beam->get_MemberRebar()->mo_Core[2].md_Av_s = 0.1 / 3.0;
    beam->set_name("B 1");  // quoted in its rows
    // Frames, formatted on the threads too: only the first carries comments.
    for (const char* name : {"F1", "軸 A", "F3"}) {
        auto* frame = new CKT_Frame;
        frame->set_name(name);
        ASSERT_EQ(frame->init_data(MKT_Vector3d(0, 0, 0), MKT_Vector3d(600, 0, 0)), 1);
        ASSERT_EQ(b->add_record(frame), 1);
        for (CKT_Floor* f : b->get_Floors().get_list())
            if (!f->is_dummy_base()) frame->add_record(f->get_column("C1"));
    }
    const int kept = text_write_threads();
    set_text_write_threads(1);
    const std::string one = talm_bytes(*b, m_dir);
    for (int threads : {2, 3, 16}) {
        set_text_write_threads(threads);
        EXPECT_EQ(talm_bytes(*b, m_dir), one) << threads;
    }
    set_text_write_threads(kept);
    const std::string text = utf8(one);
    EXPECT_NE(text.find("\nA  11.613 0 0  0 0 0  0 0 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nR  0 0  0 0  0.033333333333333333 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n     屋頂   0       C1"), std::string::npos) << text;
    EXPECT_NE(text.find("\n       1F   1    \"B 1\"     0.00"), std::string::npos) << text;  // transform
    EXPECT_NE(text.find("\n       1F   1    \"B 1\"\nT  "), std::string::npos) << text;      // rebar
    const std::string frames = text.substr(text.find("$VORN_TALM FRAME"));
    const size_t first = frames.find("\nF1  // name\n"), second = frames.find("\n\"軸 A\"\n"),
                 third = frames.find("\nF3\n");
    ASSERT_NE(third, std::string::npos) << frames;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_NE(frames.find("\n屋頂  // floor\n"), std::string::npos) << frames;
}

// The blocks of a section come out in order whatever the thread that formats
// them; a failing block stops the rest, and the error of the earliest failed
// block is the one thrown, after the blocks before it were written.
TEST(TextFileThreads, BlocksAreWrittenInOrderAndTheEarliestErrorIsThrown) {
    const int kept = text_write_threads();
    for (int threads : {1, 2, 3, 16}) {
        set_text_write_threads(threads);
        std::string written;
        format_blocks_in_order(
            40, [](size_t i, std::string& text) { text = std::to_string(i) + ","; },
            [&](size_t, std::string& text) { written += text; });
        std::string expected;
        for (int i = 0; i < 40; ++i) expected += std::to_string(i) + ",";
        EXPECT_EQ(written, expected) << threads;

        written.clear();
        std::string thrown;
        try {
            format_blocks_in_order(
                40,
                [](size_t i, std::string& text) {
                    if (i == 7 || i == 9) throw std::runtime_error("block " + std::to_string(i));
                    text = std::to_string(i) + ",";
                },
                [&](size_t, std::string& text) { written += text; });
        } catch (const std::runtime_error& e) {
            thrown = e.what();
        }
        EXPECT_EQ(thrown, "block 7") << threads;
        EXPECT_EQ(written, "0,1,2,3,4,5,6,") << threads;

        // A block's message boxes are shown by the calling thread, in block
        // order, before the block is written.
        vorn::MessageService::get().reset();
        written.clear();
        format_blocks_in_order(
            20,
            [](size_t i, std::string& text) {
                if (i % 3 == 0) AfxMessageBox(("block " + std::to_string(i)).c_str(), MB_OK);
                text = std::to_string(i) + ",";
            },
            [&](size_t i, std::string& text) {
                const std::vector<vorn::MessageRecord> asked = vorn::MessageService::get().records();
                EXPECT_EQ(asked.size(), i / 3 + 1) << threads << " block " << i;
                if (!asked.empty()) {
                    EXPECT_EQ(asked.back().text, "block " + std::to_string(i / 3 * 3)) << threads;
                }
                written += text;
            });
        EXPECT_EQ(vorn::MessageService::get().records().size(), 7u) << threads;

        // An error in writing stops the formatting threads too.
        try {
            format_blocks_in_order(
                40, [](size_t, std::string& text) { text = "x"; },
                [](size_t i, std::string&) {
                    if (i == 3) throw CString("disk full");
                });
            ADD_FAILURE() << "no error";
        } catch (const CString& e) {
            EXPECT_EQ(e, "disk full");
        }
    }
    set_text_write_threads(kept);
}

// Streamed to a file a few bytes at a time, the content is the one kept in
// memory: counts written back into parts already on disk, over the edge of
// what is on disk and what is not, and rows of code page 950 characters
// among ASCII converted by their runs.
TEST_F(TextFile, StreamedContentIsTheContentKeptInMemory) {
    auto write = [](CStdioFile& f) {
        f.WriteString("xxxxx  // number of members\n");
        f.WriteString("   屋頂   C1 A  12.5\n");
        for (int i = 0; i < 20; ++i) f.WriteString("row of ASCII only\n");
        f.WriteString("軸A 軸B\n");
        const ULONGLONG end = f.GetPosition();
        f.Seek(0, CFile::begin);
        f.WriteString("   22");
        f.Seek(20, CFile::begin);  // "members\n   屋頂" spans several chunks
        f.WriteString("MEMBERS\n   柱頂");
        f.Seek(static_cast<LONGLONG>(end), CFile::begin);
        f.WriteString("end\n");
    };
    CKT_TextFileBuffer memory("memory");
    write(memory);
    const std::string expected = memory.bytes();
    EXPECT_EQ(utf8(expected).rfind("   22  // number of MEMBERS\n   柱頂   C1 A  12.5\n", 0), 0u) << utf8(expected);

    for (size_t chunk : {size_t{1}, size_t{7}, size_t{64}, size_t{1} << 20}) {
        const std::string path = m_dir.file("streamed.txt");
        vorn::AtomicFile target;
        std::string error;
        ASSERT_TRUE(target.open(path, &error)) << error;
        CKT_TextFileBuffer streamed(path.c_str());
        streamed.stream_to(&target, chunk);
        write(streamed);
        EXPECT_EQ(streamed.GetLength(), expected.size()) << chunk;
        streamed.finish();
        ASSERT_TRUE(target.commit(&error)) << error;
        EXPECT_EQ(vorn_test::read_bytes(path), expected) << chunk;
    }
}

TEST_F(TextFile, EachSectionSaysWhatIsWrongWithALine) {
    auto designed = two_story_building(true);
    const std::string good = utf8(talm_bytes(*designed, m_dir));
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> edit;
        std::string expected;  // the report ends with it
        // The member sections read on: the read report lists the record.
        bool reads_on = false;
    };
    // The number of a section's line that starts with head.
    auto line_no = [&good](const char* section, const std::string& head) {
        const size_t at = good.find("\n" + head, good.find(section)) + 1;
        return std::to_string(std::count(good.begin(), good.begin() + static_cast<long>(at), '\n') + 1);
    };
    const Case cases[] = {
        {"general line of 7 fields",
         [](const std::string& t) { return replace_line(t, "   1F           350.0", "   1F 1 2 3 4 5 6"); },
         "欄位不足8,  table=STORY MATERIAL DATA GENERAL"},
        {"girder line of 8 fields",
         [](const std::string& t) { return replace_line(t, "   1F       RG", "   1F  RG #7 #6 #7 #4 #4 20"); },
         "欄位不是9,  table=STORY MATERIAL DATA GIRDER"},
        {"slab line of 2 fields", [](const std::string& t) { return replace_line(t, "   2F       15.00", "   2F 15"); },
         "欄位不是3,  table=STORY MATERIAL DATA SLAB"},
        {"beam line of 8 fields",
         [](const std::string& t) { return replace_line(t, "   2F       b ", "   2F  b #7 #7 #7 #4 #4 20"); },
         "欄位不足9,  table=STORY MATERIAL DATA BEAM"},
        {"column line of 10 fields",
         [](const std::string& t) {
             return replace_line(t, "   1F       \"\"      #8", "   1F  x #8 #8 #8 #4 10 #4 10 #4");
         },
         "欄位不足11,  table=STORY MATERIAL DATA COLUMN"},
        {"beam floor groups out of order",
         [](const std::string& t) {
             const size_t at = t.find("FLOOR_GROUP_BEAM");
             std::string s = t;
             s.replace(s.find("   2F", at), 5, "   1F");
             return s;
         },
         "... error reading:  floor name error\n"},
        {"column floor groups out of order",
         [](const std::string& t) {
             const size_t at = t.find("FLOOR_GROUP_COLUMN");
             std::string s = t;
             s.replace(s.find("   2F", at), 5, "   1F");
             return s;
         },
         "... NG reading:  floor name error\n"},
        {"no beam floor groups",
         [](const std::string& t) {
             std::string s = t;
             s.replace(s.find("$VORN_TALM FLOOR_GROUP_BEAM"), 27, "$VORN_TALM SOMETHING_ELSE");
             return s;
         },
         "\r\n   FLOOR_GROUP_BEAM :  no data found !"},
        {"member transform line of 12 fields",
         [](const std::string& t) {
             return replace_line(t, "       2F   0       C2", "       2F   0       C2  0 0 0 0 0 0 90 1 0");
         },
         "... error reading: MEMBER TRANSFORM: the record at line " + line_no("MEMBER TRANSFORM", "       2F   0       C2") +
             " skipped: need= 13, yours=12",
         true},
        {"member rebar header of 2 fields",
         [](const std::string& t) {
             const size_t at = t.find("MEMBER REBAR");
             std::string s = t;
             s.replace(s.find("       2F   1       B1", at), 21, "       2F   B1");
             return s;
         },
         "... error reading: MEMBER REBAR: the record at line " + line_no("MEMBER REBAR", "       2F   1       B1") +
             " skipped: need= 3, yours=2",
         true},
        {"story-shear range of one field",
         [](const std::string& t) { return replace_line(t, "    0     1", "    0"); }, "UShear 計算範圍之欄位不符"},
        {"story-shear direction of four fields",
         [](const std::string& t) { return replace_line(t, "    X ", "    X  0 0 9"); }, "UShear 欄位不符"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVORN_Error::Capture errors;
        auto fresh = two_story_building(false);
        const std::string report = read_over(*fresh, c.edit(good), m_dir);
        if (c.reads_on) {
            EXPECT_EQ(report, "");
            const std::string listed = inq_talm_report(*fresh).str();
            EXPECT_NE(listed.find(c.expected), std::string::npos) << listed;
            EXPECT_NE(listed.find("\r\n   NG: the model read is incomplete: 1 records skipped"), std::string::npos)
                << listed;
            continue;
        }
        ASSERT_GE(report.size(), c.expected.size()) << report;
        EXPECT_EQ(report.substr(report.size() - c.expected.size()), c.expected) << report;
    }
}

// A story's material and heights past the bounds the story editor keeps are
// refused naming the line, the story and the field; a row read ahead names
// its own line.
TEST_F(TextFile, StoryValuesPastTheirBoundsAreRefusedNamingLineAndField) {
    auto designed = two_story_building(true);
    const std::string good = utf8(talm_bytes(*designed, m_dir));
    const std::string general = "   1F           350.0   4200.0   2800.0   2800.0     4.00     4.00     5.00";
    auto line_no = [&good](const std::string& head) {
        const size_t at = good.find("\n" + head) + 1;
        return std::to_string(std::count(good.begin(), good.begin() + static_cast<long>(at), '\n') + 1);
    };
    struct Case {
        const char* what;
        std::string from, to;
        std::string expected;  // in the report
        std::string line;      // the line named
    } cases[] = {
        {"fc' -1e308", general, "   1F  -1e308   4200.0   2800.0   2800.0     4.00     4.00     5.00",
         "NG: STORY MATERIAL DATA GENERAL 1F: fc': fc' -1e308 不在 100 至 1400 之間", line_no(general)},
        {"fy 0.0", general, "   1F  350.0   0.0   2800.0   2800.0     4.00     4.00     5.00",
         "NG: STORY MATERIAL DATA GENERAL 1F: fy: fy 0.0 不在 1000 至 10000 之間", line_no(general)},
        {"fyl 1e308", general, "   1F  350.0   4200.0   2800.0   1e308     4.00     4.00     5.00",
         "NG: STORY MATERIAL DATA GENERAL 1F: fyl: fy 1e308 不在 1000 至 10000 之間", line_no(general)},
        {"top cover -50", general, "   1F  350.0   4200.0   2800.0   2800.0     -50.00     4.00     5.00",
         "NG: STORY MATERIAL DATA GENERAL 1F: 上淨護: 淨保護層 -50.00 不在 0 至 100 之間", line_no(general)},
        {"a NaN", general, "   1F  350.0   4200.0   nan   2800.0     4.00     4.00     5.00",
         "NG: STORY MATERIAL DATA GENERAL 1F: fys: fy nan 不在",
         line_no(general)},
        {"a story height of nan", "   2F           320.0", "   2F           nan     720.0", "NG: STORY DATA 2F: 樓高 nan 不在",
         line_no("   2F           320.0")},
        {"a story height of -5.0", "   2F           320.0", "   2F           -5.0     720.0",
         "NG: STORY DATA 2F: 樓高 -5.0 不在 0 至 100000 之間", line_no("   2F           320.0")},
        {"a story height of 1e308", "   2F           320.0", "   2F           1e308     720.0",
         "NG: STORY DATA 2F: 樓高 1e308 不在 0 至 100000 之間", line_no("   2F           320.0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVORN_Error::Capture errors;
        auto fresh = two_story_building(false);
        const std::string report = read_over(*fresh, replace_line(good, c.from, c.to), m_dir);
        EXPECT_NE(report.find(c.expected), std::string::npos) << report;
        EXPECT_NE(report.find(", line " + c.line + ")"), std::string::npos) << report;
        // Nothing of the row was taken.
        EXPECT_EQ(fresh->get_floor("1F")->get_Material_Properties().get_fc(), 280.0);
    }
}

// A member record that does not read, or a member section the file lacks,
// does not stop the reading: the record is skipped and listed with its line,
// the records after it and the sections after it are read, and the read
// report says at its end that the model read is incomplete.
TEST_F(TextFile, DamagedMemberRecordsAreSkippedAndTheRestIsRead) {
    auto designed = two_story_building(true);
    const std::string good = utf8(talm_bytes(*designed, m_dir));
    const size_t transform = good.find("$VORN_TALM MEMBER TRANSFORM"), rebar = good.find("$VORN_TALM MEMBER REBAR");
    // The line at (its start) and its number.
    auto line_of = [&good](const std::string& head, size_t from) { return good.find("\n" + head, from) + 1; };
    auto number = [&good](size_t at) { return std::to_string(std::count(good.begin(), good.begin() + at, '\n') + 1); };
    auto without_line = [](const std::string& t, size_t at) { return t.substr(0, at) + t.substr(t.find('\n', at) + 1); };
    const size_t c1 = line_of("       2F   0       C1", transform);
    const size_t c1_xyz = good.find('\n', c1) + 1;
    const size_t b1 = line_of("       2F   1       B1", rebar);
    const size_t b1_stirrups = line_of("S", b1);
    std::string short_head = good;
    short_head.replace(b1, 21, "       2F   B1");
    // The stirrup row with a field that is no number ("15x").
    std::string bad_stirrups = good;
    bad_stirrups.insert(good.find_last_not_of("\r ", good.find('\n', b1_stirrups) - 1) + 1, "x");
    struct Case {
        const char* what;
        std::string text;
        std::string listed;  // in the read report
        const char* last;    // the report's last line
        bool transform_read, rebar_read;  // whether 2F C1 and 2F B1 got theirs
        std::string also = {};            // also in the read report
    } cases[] = {
        {"a transform row of 12 fields", replace_line(good, "       2F   0       C1", "       2F   0       C1 0 0 0 0 0 0 0 1 0"),
         "... error reading: MEMBER TRANSFORM: the record at line " + number(c1) + " skipped: need= 13, yours=12",
         "1 records skipped, 0 sections not read", false, true},
        {"coordinates of 5 fields", replace_line(good, good.substr(c1_xyz, 40), "  1.25 0 397.5 0 0"),
         "... error reading: MEMBER TRANSFORM: the record at line " + number(c1) + " skipped: need= 6, yours=5",
         "1 records skipped, 0 sections not read", false, true},
        {"coordinates left out", without_line(good, c1_xyz),
         "... error reading: MEMBER TRANSFORM: the record at line " + number(c1) + " skipped: need= 6, yours=13",
         "1 records skipped, 0 sections not read", false, true},
        {"no transform section",
         std::string(good).replace(transform, 27, "$VORN_TALM MEMBER TRANSFORX"), "\r\n   MEMBER TRANSFORM :  no data found !",
         "0 records skipped, 1 sections not read", false, true},
        {"a rebar head of 2 fields", short_head,
         "... error reading: MEMBER REBAR: the record at line " + number(b1) + " skipped: need= 3, yours=2",
         "1 records skipped, 0 sections not read", true, false},
        {"a rebar row left out", without_line(good, b1_stirrups),
         "... error reading: MEMBER REBAR: the record at line " + number(b1) + " skipped: NG: B1: member rebar rows",
         "1 records skipped, 0 sections not read", true,
         false},
        // The row in error is named at its own line, not at its member's.
        {"a rebar row field no number", bad_stirrups,
         "... error reading: MEMBER REBAR: the record at line " + number(b1) +
             " skipped: NG: B1: member rebar rows: row S does not read: \"S ",
         "1 records skipped, 0 sections not read", true, false, ", line " + number(b1_stirrups) + ")"},
        {"no rebar section", std::string(good).replace(rebar, 23, "$VORN_TALM MEMBER REBAX"),
         "\r\n   MEMBER REBAR :  no data found !", "0 records skipped, 1 sections not read", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVORN_Error::Capture errors;
        auto fresh = two_story_building(false);
        EXPECT_EQ(read_over(*fresh, vorn::utf8_to_cp950(c.text), m_dir), "");
        const std::string report = inq_talm_report(*fresh).str();
        EXPECT_NE(report.find(c.listed), std::string::npos) << report;
        EXPECT_NE(report.find(c.also), std::string::npos) << report;
        const std::string last = std::string("\r\n   NG: the model read is incomplete: ") + c.last + ", each listed above";
        ASSERT_GE(report.size(), last.size()) << report;
        EXPECT_EQ(report.substr(report.size() - last.size()), last) << report;
        // The records around the damaged one are read, and the sections
        // after it.
        CKT_Floor* top = fresh->get_floor("2F");
        CKT_Floor* low = fresh->get_floor("1F");
        const bool no_transform = std::string(c.what) == "no transform section";
        const bool no_rebar = std::string(c.what) == "no rebar section";
        EXPECT_EQ(top->get_column("C2")->get_rotate_degree(), no_transform ? 0.0 : 90.0);
        MKT_Vector3d oi, oj;
        top->get_column("C1")->get_ends_IJ_translate(oi, oj);
        EXPECT_EQ(oi.x, c.transform_read ? 1.25 : 0.0);
        low->get_column("C1")->get_ends_IJ_translate(oi, oj);
        EXPECT_EQ(oi.x, no_transform ? 0.0 : 1.25);
        EXPECT_EQ(top->get_beam("B1")->get_MemberRebar()->ml_Torsion_Num, c.rebar_read ? 2 : 0);
        EXPECT_EQ(low->get_beam("B1")->get_MemberRebar()->ml_Torsion_Num, no_rebar ? 0 : 2);
        EXPECT_EQ(low->get_Group_Columns()->get_count(), 1);
        EXPECT_EQ(fresh->UShear_get_ctl()->mo_Live.md_Factor, 1.6);
    }
}

TEST_F(TextFile, AFileCutAtAnyLineFailsWithAReportOrReadsWhatItHas) {
    auto designed = two_story_building(true);
    const std::string good = talm_bytes(*designed, m_dir);
    size_t lines = 0;
    for (size_t at = good.find('\n'); at != std::string::npos; at = good.find('\n', at + 1)) {
        ++lines;
        CVORN_Error::Capture errors;
        auto fresh = two_story_building(false);
        const std::string report = read_over(*fresh, good.substr(0, at + 1), m_dir);
        // Read without a word only when nothing was lost: the rest of the
        // file held nothing but empty sections.
        if (report.empty()) {
            EXPECT_EQ(talm_bytes(*fresh, m_dir), good) << "cut after line " << lines;
        }
    }
    EXPECT_GT(lines, 50u);
}

TEST_F(TextFile, DamagedBytesGiveAReportNeverACrash) {
    auto designed = two_story_building(true);
    const std::string good = talm_bytes(*designed, m_dir);
    std::mt19937 random(22);
    const char replacements[] = {'9', '-', ' ', '\n', ',', '"', 'x', '\0', '\xA4'};
    for (int run = 0; run < 200; ++run) {
        std::string bad = good;
        for (int k = 0; k < 3; ++k)
            bad[random() % bad.size()] = replacements[random() % sizeof(replacements)];
        auto fresh = two_story_building(false);
        CVORN_Error::Capture errors;
        read_over(*fresh, bad, m_dir);  // any report; the sanitizers watch the rest
        vorn::MessageService::get().reset();
        CTALM_Building plain;
        plain.read_talm(m_dir.file("in.txt").c_str());
        // The floor-parameter reader on the same bytes.
        CStdioFile text;
        if (!text.Open(m_dir.file("in.txt").c_str(), CFile::modeRead | CFile::typeText)) continue;
        CVORN_Ctl_CStdioFile ctl;
        init_FileCtl(ctl, &text);
        for (const char* section : {"STORY MATERIAL DATA GENERAL", "STORY MATERIAL DATA SLAB",
                                    "STORY MATERIAL DATA GIRDER", "STORY MATERIAL DATA BEAM",
                                    "STORY MATERIAL DATA COLUMN"}) {
            try {
                ctl.scan_all_sections();
                read_talm_floor_parm(*fresh, ctl, section);
            } catch (const CString&) {
            }
        }
    }
}

TEST_F(TextFile, LineEndsAndEncodingsReadAlike) {
    auto designed = two_story_building(true, "屋頂層");
    const std::string cp950 = talm_bytes(*designed, m_dir);
    ASSERT_FALSE(vorn::is_valid_utf8(cp950));  // Big5 bytes, not UTF-8
    std::string crlf;
    for (char ch : cp950) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    for (const std::string& bytes : {cp950, crlf, utf8(cp950)}) {
        auto fresh = two_story_building(false, "屋頂層");
        EXPECT_EQ(read_over(*fresh, bytes, m_dir), "");
        EXPECT_EQ(talm_bytes(*fresh, m_dir), cp950);
    }

    // Other programs read it as code page 950.
    const std::string path = m_dir.file("model.txt");
    vorn_test::write_bytes(path, cp950);
    if (std::system("command -v iconv >/dev/null 2>&1") == 0) {
        const std::string command = "iconv -f CP950 -t UTF-8 '" + path + "' > '" + m_dir.file("decoded.txt") + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(vorn_test::read_bytes(m_dir.file("decoded.txt")), utf8(cp950));
    }
}

TEST_F(TextFile, ALongStoryNameWidensEveryColumn) {
    auto b = two_story_building(true, "ROOF-12345");  // 10 bytes
    const std::string text = utf8(talm_bytes(*b, m_dir));
    EXPECT_NE(text.find("\n   ROOF-12345     320.0     720.0\n"), std::string::npos);
    EXPECT_NE(text.find("\n   1F" + std::string(13, ' ') + "400.0     400.0\n"), std::string::npos);
    EXPECT_NE(text.find("\n   1F" + std::string(9, ' ') + "RG"), std::string::npos) << text;
    EXPECT_NE(text.find("\n// 樓名" + std::string(10, ' ') + "HEIGHT ELEVATION"), std::string::npos);
}

TEST_F(TextFile, ACharacterWithoutABig5FormIsRefusedBeforeAnythingIsWritten) {
    auto b = two_story_building(true, "2F\xF0\x9F\x8F\xA2");  // an emoji
    const std::string path = m_dir.file("kept.txt");
    vorn_test::write_bytes(path, "the model saved before");
    try {
        write_talm_file(*b, path.c_str());
        ADD_FAILURE() << "written";
    } catch (const CString& e) {
        EXPECT_NE(e.str().find("樓層"), std::string::npos) << e.str();
    }
    EXPECT_EQ(vorn_test::read_bytes(path), "the model saved before");

    // Members of both stories without one, checked on any number of
    // threads: the first story's (the top one: stories are listed from the
    // top) is the one told, as on one thread.
    auto members = two_story_building(true);
    members->get_floor("1F")->get_beam("B1")->set_name("B1\xF0\x9F\x8F\xA2");
    members->get_floor("2F")->get_beam("B1")->set_name("B2\xF0\x9F\x8F\xA2");
    const int kept = text_write_threads();
    for (int threads : {1, 16}) {
        set_text_write_threads(threads);
        try {
            write_talm_file(*members, path.c_str());
            ADD_FAILURE() << "written";
        } catch (const CString& e) {
            EXPECT_EQ(e.str().rfind("NG: 桿件 2F: B2", 0), 0u) << e.str();
        }
    }
    set_text_write_threads(kept);
    EXPECT_EQ(vorn_test::read_bytes(path), "the model saved before");
}

// The names in a folder, sorted.
std::vector<std::string> folder_names(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A file that cannot be written whole (here: beyond the size a process may
// write) fails midway through the streaming with the system's word, and the
// old file stays as it was, with nothing left beside it. Run in a child
// process, whose file size limit does not reach the other tests.
TEST_F(TextFile, AStreamedSaveThatCannotFinishKeepsTheOldFile) {
    const std::filesystem::path dir = m_dir.path() / "limited";
    std::filesystem::create_directory(dir);
    const std::string path = (dir / "model.txt").string();
    vorn_test::write_bytes(path, "the model saved before");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit = {100, 100};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        vorn::AtomicFile target;
        std::string error;
        if (!target.open(path, &error)) ::_exit(3);
        CKT_TextFileBuffer streamed(path.c_str());
        streamed.stream_to(&target, 16);
        try {
            streamed.WriteString("xxxxx  // count\n");
            for (int i = 0; i < 40; ++i) streamed.WriteString("a row of the file\n");
            streamed.Seek(0, CFile::begin);
            streamed.WriteString("   40");
            streamed.finish();
            ::_exit(4);  // written past the limit
        } catch (const CString& e) {
            ::_exit(e.str().find("cannot write " + path) == 0 ? 0 : 5);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(vorn_test::read_bytes(path), "the model saved before");
    EXPECT_EQ(folder_names(dir), std::vector<std::string>{"model.txt"});
}

TEST_F(TextFile, ASaveReplacesTheFileWholeOrNotAtAll) {
    const std::filesystem::path dir = m_dir.path() / "models";
    std::filesystem::create_directory(dir);
    const std::string path = (dir / "model.txt").string();
    const std::string part = path + ".part";  // the user's own file of that name
    vorn_test::write_bytes(path, "the model saved before");
    vorn_test::write_bytes(part, "the user's notes");
    const std::vector<std::string> names = {"model.txt", "model.txt.part"};

    // A name without a Big5 form: refused, the old file and the folder as they were.
    auto refused = two_story_building(true, "2F\xF0\x9F\x8F\xA2");
    EXPECT_THROW(write_talm_file(*refused, path.c_str()), CString);
    EXPECT_EQ(vorn_test::read_bytes(path), "the model saved before");
    EXPECT_EQ(vorn_test::read_bytes(part), "the user's notes");
    EXPECT_EQ(folder_names(dir), names);

    // A folder that cannot be written to (root writes anywhere: not checked then).
    if (::geteuid() != 0) {
        auto good = two_story_building(true);
        std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        try {
            write_talm_file(*good, path.c_str());
            ADD_FAILURE() << "written";
        } catch (const CString& e) {
            EXPECT_EQ(e.str().rfind("NG: 開檔失敗 " + path + "\n", 0), 0u) << e.str();
        }
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
        EXPECT_EQ(vorn_test::read_bytes(path), "the model saved before");
        EXPECT_EQ(folder_names(dir), names);
    }

    // An old file its owner made read-only is not replaced, whoever saves.
    {
        auto good = two_story_building(true);
        std::filesystem::permissions(path, std::filesystem::perms::owner_read);
        try {
            write_talm_file(*good, path.c_str());
            ADD_FAILURE() << "written";
        } catch (const CString& e) {
            EXPECT_NE(e.str().find("read-only"), std::string::npos) << e.str();
        }
        std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        EXPECT_EQ(vorn_test::read_bytes(path), "the model saved before");
        EXPECT_EQ(folder_names(dir), names);
    }

    // A good save replaces the file and leaves the user's ".part" file alone.
    auto good = two_story_building(true);
    write_talm_file(*good, path.c_str());
    EXPECT_EQ(vorn_test::read_bytes(path), talm_bytes(*good, m_dir));
    EXPECT_EQ(vorn_test::read_bytes(part), "the user's notes");
    EXPECT_EQ(folder_names(dir), names);
}

TEST_F(TextFile, ColumnDrawingsAreReadAndUnknownSectionsListedAsNotRead) {
    auto designed = two_story_building(true);
    const std::string good = talm_bytes(*designed, m_dir);
    // The column drawings' block follows the column groups.
    EXPECT_NE(good.find("$VORN_TALM DRAWING_FLOORS_COLUMNS"), std::string::npos);
    const std::string with_unknown = good + "$VORN_TALM SOMETHING NEW  // x\n1\n";
    auto fresh = two_story_building(false);
    EXPECT_EQ(read_over(*fresh, with_unknown, m_dir), "");
    const std::string report = inq_talm_report(*fresh).str();
    // The beam drawings' block, written with the beam groups, is read.
    EXPECT_NE(report.find("\r\n   $VORN_TALM DRAWING_FLOORS_BEAMS :  completed !"), std::string::npos) << report;
    EXPECT_NE(report.find("\r\n   $VORN_TALM DRAWING_FLOORS_COLUMN :  completed !"), std::string::npos) << report;
    EXPECT_EQ(report.find("not read in this build"), std::string::npos) << report;
    EXPECT_NE(report.find("\r\n   USHEAR :  completed !"), std::string::npos);
    EXPECT_NE(report.find("\r\n   $VORN_TALM SOMETHING NEW :  unknown section, not read !"), std::string::npos)
        << report;
}

TEST_F(TextFile, NoFloorsWritesNothing) {
    CKT_Building empty;
    CStdioFile file;
    const std::string path = m_dir.file("empty.txt");
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    empty.write_talm(file, 0);
    file.Close();
    EXPECT_EQ(vorn_test::read_bytes(path), "");
    EXPECT_EQ(boxes(), std::vector<std::string>{"無樓層，存檔失敗"});
}

TEST_F(TextFile, AnotherModelsFileReadsAsPlainRecords) {
    auto designed = two_story_building(true);
    const std::string good = talm_bytes(*designed, m_dir);
    const std::string path = m_dir.file("other.txt");
    vorn_test::write_bytes(path, good);
    CTALM_Building other;
    ASSERT_EQ(other.read_talm(path.c_str()), 1);
    std::vector<CString> names;
    other.get_floor_names(names);
    EXPECT_EQ(names, (std::vector<CString>{"2F", "1F"}));
    EXPECT_EQ(other.get_floors()[1].mo_Material.get(CVORN_Material_Properties::FC), 350.0);
    EXPECT_EQ(other.get_floors()[0].mo_Girder.get_prevfix(), "G");
    EXPECT_EQ(other.get_floors()[1].mo_FloorGroup_Column.get_group(), 1);
    CTALM_Column* c1 = other.inq_column("1F", "C1");
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(c1->mo_Group, "CA");
    EXPECT_EQ(c1->mo_J.z, 400.0);
    EXPECT_EQ(c1->mo_I.x, 1.25);  // the end as offset
    CTALM_Beam* b1 = other.inq_beam("2F", "B1");
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(b1->mu_Flags & 1u, 0u);
    EXPECT_EQ(other.inq_member(1, "2F", "C1"), nullptr);

    // Refusals, each in a message box.
    struct Case {
        std::string bytes;
        std::string box;
    } cases[] = {
        {replace_line(good, "FILE VERSION=", "FILE VERSION= 1.2.9.9"), "NG:TALM檔案版本編號低, yours=1.2.9.9 < 1.3.0.0"},
        {replace_line(good, "FLOOR_NUM=", "FLOOR_NUM= 999999999999"), "NG: FLOOR_NUM= 999999999999 ?"},
        {[&good] {
             std::string t = good;
             t[t.find("       1F   0       C2") + 21] = '1';  // a second 1F C1
             return t;
         }(),
         "NG: meet repeated column=1F-C1"},
    };
    for (const Case& c : cases) {
        vorn::MessageService::get().reset();
        vorn_test::write_bytes(path, c.bytes);
        CTALM_Building refused;
        EXPECT_EQ(refused.read_talm(path.c_str()), 0);
        EXPECT_EQ(boxes(), std::vector<std::string>{c.box});
    }
}

// Program id 0 names no analysis program: a building of stories alone is
// written in the drawing-only form. A building that holds an analysis model
// under id 0 (a force file attached leaves the id 0) is written whole and
// read back whole.
TEST_F(TextFile, TheDrawingOnlyFormHoldsTheStoriesAndTheirMaterials) {
    {
        auto whole = two_story_building(true);
        whole->get_database_channel()->set_program_id(0);
        const std::string first = talm_bytes(*whole, m_dir);
        EXPECT_NE(first.find("\nTYPE= 0\n"), std::string::npos);
        EXPECT_NE(first.find("$VORN_TALM MEMBER REBAR"), std::string::npos);
        EXPECT_NE(first.find("$VORN_TALM FRAME"), std::string::npos);
        auto fresh = two_story_building(false);
        fresh->get_database_channel()->set_program_id(0);
        EXPECT_EQ(read_over(*fresh, first, m_dir), "");
        EXPECT_EQ(fresh->get_database_channel()->get_program_id(), 0);
        EXPECT_EQ(talm_bytes(*fresh, m_dir), first);
    }
    auto b = vorn_test::model_builder().story("2F", 320).story("1F", 400).dummy_base().build();
    b->get_floor("1F")->get_Material_Properties().set(CVORN_Material_Properties::FC, 350.0);
    for (const char* name : {"1F", "2F"})
        b->get_floor(name)->get_Material_Properties().set(CVORN_Material_Properties::COVER_COLUMN, 5.0);
    b->get_database_channel()->set_program_id(0);
    const std::string text = utf8(talm_bytes(*b, m_dir));
    EXPECT_EQ(text.find("$VORN_TALM STORY DATA"), std::string::npos);
    EXPECT_EQ(text.find("$VORN_TALM MEMBER TRANSFORM"), std::string::npos);
    // All seven values with one decimal.
    EXPECT_NE(text.find("\n   1F           350.0   4200.0   2800.0   2800.0      4.0      4.0      5.0\n"),
              std::string::npos)
        << text;
    CKT_Building stories;
    EXPECT_EQ(read_over(stories, vorn::utf8_to_cp950(text), m_dir), "");
    ASSERT_EQ(stories.get_Floors().get_count(), 2);
    EXPECT_EQ(stories.get_floor(1L)->get_name(), "1F");
    EXPECT_EQ(stories.get_floor("1F")->get_Material_Properties().get(CVORN_Material_Properties::FC), 350.0);
    EXPECT_EQ(stories.get_floor("2F")->get_Material_Properties().get(CVORN_Material_Properties::COVER_COLUMN), 5.0);
}

TEST_F(TextFile, FrameLinesComeBackWithTheirMembers) {
    auto designed = two_story_building(true);
    auto* frame = new CKT_Frame;
    frame->set_name("F 1");  // a name with a blank
    ASSERT_EQ(frame->init_data(MKT_Vector3d(0, 0, 0), MKT_Vector3d(600, 0, 0)), 1);
    ASSERT_EQ(designed->add_record(frame), 1);
    for (CKT_Floor* f : designed->get_Floors().get_list()) {
        if (f->is_dummy_base()) continue;
        for (const char* c : {"C1", "C2"}) frame->add_record(f->get_column(c));
        frame->add_record(f->get_beam("B1"));
    }
    ASSERT_EQ(frame->get_FloorFrames().get_count(), 2);
    const std::string first = talm_bytes(*designed, m_dir);

    // The frame's block, line by line (worked by hand: U = +x, W = U x V =
    // -y, the eye 1000 cm along W, the normal at -90 degrees).
    const std::string text = utf8(first);
    const std::string block = std::string("\"F 1\"  // name\n") +
                              "        0.00000         0.00000         0.00000 // moPt_Start\n"
                              "      600.00000         0.00000         0.00000 // moPt_Stop\n"
                              "        0.00000     -1000.00000         0.00000 // moEyeFrom\n"
                              "        0.00000         0.00000         0.00000 // moEyeTo\n"
                              "        1.00000         0.00000         0.00000 // mo_Uaxis\n"
                              "        0.00000         0.00000         1.00000 // mo_Vaxis\n"
                              "        0.00000        -1.00000         0.00000 // mo_Waxis\n"
                              "      -90.00000" + std::string(31, ' ') + "// md_Degree_PlaneNormal\n"
                              "   2 //...樓層數\n";
    const size_t block_at = text.find(block);
    ASSERT_NE(block_at, std::string::npos) << text.substr(text.find("$VORN_TALM FRAME"));
    // Only the first floor frame carries comments.
    const std::string floors = text.substr(block_at + block.size());
    EXPECT_EQ(floors.rfind("2F  // floor\n", 0), 0u) << floors;
    EXPECT_NE(floors.find("\n1F\n"), std::string::npos) << floors;

    auto fresh = two_story_building(false);
    EXPECT_EQ(read_over(*fresh, first, m_dir), "");
    ASSERT_EQ(fresh->get_Frames().get_count(), 1);
    EXPECT_EQ(talm_bytes(*fresh, m_dir), first);
    // A frame read from the file gets its label and arrow.
    CKT_Frame* read = fresh->get_Frames().get_list().front();
    EXPECT_EQ(read->get_Label_Name().get_string(), "F 1");

    // The stored axes and degree are taken as they stand.
    std::string edited = text;
    const std::string degree_line = "      -90.00000" + std::string(31, ' ') + "// md_Degree_PlaneNormal\n";
    edited.replace(edited.find(degree_line), degree_line.size(), "      -89.50000\n");
    auto kept = two_story_building(false);
    EXPECT_EQ(read_over(*kept, vorn::utf8_to_cp950(edited), m_dir), "");
    ASSERT_EQ(kept->get_Frames().get_count(), 1);
    EXPECT_EQ(kept->get_Frames().get_list().front()->get_Degree_PlaneNormal(), -89.5);

    // The one-line form of earlier files still reads; its axes follow from
    // the ends, and the file is written again in the block form.
    std::string one_line = text;
    one_line.replace(block_at, block.size(), "\"F 1\" 0 0 0 600 0 0 2\n");
    auto older = two_story_building(false);
    EXPECT_EQ(read_over(*older, vorn::utf8_to_cp950(one_line), m_dir), "");
    ASSERT_EQ(older->get_Frames().get_count(), 1);
    EXPECT_EQ(older->get_Frames().get_list().front()->get_FloorFrames().get_count(), 2);
    EXPECT_EQ(talm_bytes(*older, m_dir), first);

    // A vector line short of a number fails with the line named.
    std::string short_line = text;
    const std::string stop = "      600.00000         0.00000         0.00000 // moPt_Stop\n";
    short_line.replace(short_line.find(stop), stop.size(), "      600.00000         0.00000\n");
    auto broken = two_story_building(false);
    const std::string why = read_over(*broken, vorn::utf8_to_cp950(short_line), m_dir);
    EXPECT_NE(why.find("moPt_Stop"), std::string::npos) << why;

    // A second frame of the same name is refused.
    std::string twice = utf8(first);
    const size_t at = twice.find("$VORN_TALM FRAME");
    const size_t count = twice.find('\n', at) + 1;
    const size_t body = twice.find('\n', count) + 1;
    const std::string frames = twice.substr(body, twice.find("$VORN_TALM", body) - body);
    twice.replace(count, body - count, "2  // two\n");
    twice.insert(twice.find("$VORN_TALM", body + 0), frames);
    auto again = two_story_building(false);
    const std::string report = read_over(*again, vorn::utf8_to_cp950(twice), m_dir);
    EXPECT_NE(report.find("構架名稱重複"), std::string::npos) << report;
}

// Frames come back in file order with their members in line order; a block
// that does not fit fails the reading with its text, after the frames before
// it are made.
TEST_F(TextFile, SeveralFrameLinesReadInFileOrder) {
    auto designed = two_story_building(true);
    const char* const lines[][3] = {{"F1", "C1", "C2"}, {"F2", "C2", "C1"}, {"F3", "C1", nullptr}};
    for (const auto& l : lines) {
        auto* frame = new CKT_Frame;
        frame->set_name(l[0]);
        ASSERT_EQ(frame->init_data(MKT_Vector3d(0, 0, 0), MKT_Vector3d(600, 0, 0)), 1);
        ASSERT_EQ(designed->add_record(frame), 1);
        for (CKT_Floor* f : designed->get_Floors().get_list()) {
            if (f->is_dummy_base()) continue;
            for (int k = 1; k < 3; ++k)
                if (l[k]) frame->add_record(f->get_column(l[k]));
        }
    }
    const std::string first = talm_bytes(*designed, m_dir);
    // The second frame's lower floor frame names a story the building lacks.
    std::string bad = utf8(first);
    const size_t f2 = bad.find("\nF2");
    ASSERT_NE(f2, std::string::npos);
    const size_t lower = bad.find("\n1F\n", f2);
    ASSERT_NE(lower, std::string::npos);
    bad.replace(lower, 4, "\n9F\n");
    const std::string bad_bytes = vorn::utf8_to_cp950(bad);
    auto fresh = read_back_fresh(first);
    ASSERT_EQ(fresh->get_Frames().get_count(), 3);
    std::vector<CKT_Column*> columns;
    fresh->get_Frames().get_at(2)->get_columns(columns);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0], fresh->get_floor("2F")->get_column("C1"));
    EXPECT_EQ(columns[1], fresh->get_floor("1F")->get_column("C1"));
    // Read again over the frames read: they go while the names are
    // looked up, and the same frames come back.
    EXPECT_EQ(read_over(*fresh, first, m_dir), "");
    EXPECT_EQ(talm_bytes(*fresh, m_dir), first);
    EXPECT_EQ(fresh->get_Frames().get_count(), 3);
    // A failing read over them: they go all the same, the frames before
    // the bad one are made, and a good read then brings them all back.
    EXPECT_NE(read_over(*fresh, bad_bytes, m_dir).find("no such floor=9F"), std::string::npos);
    ASSERT_EQ(fresh->get_Frames().get_count(), 1);
    EXPECT_EQ(read_over(*fresh, first, m_dir), "");
    EXPECT_EQ(talm_bytes(*fresh, m_dir), first);

    auto broken = two_story_building(false);
    const std::string why = read_over(*broken, bad_bytes, m_dir);
    EXPECT_NE(why.find("key= FRAME"), std::string::npos) << why;
    EXPECT_NE(why.find("no such floor=9F"), std::string::npos) << why;
    ASSERT_EQ(broken->get_Frames().get_count(), 1);
    EXPECT_EQ(broken->get_Frames().get_at(0)->get_name(), "F1");
}

// Enough floor frames for the frame section to be read at once: the frames
// come back the same, and a block that does not fit, late in the section,
// fails the reading with the text and the line that reading it in file order
// gives, the frames before it made.
TEST_F(TextFile, ManyFrameLinesReadAtOnceOrFailAtTheLineInError) {
    auto designed = two_story_building(true);
    constexpr int kFrames = 40;  // 80 floor frames
    for (int i = 1; i <= kFrames; ++i) {
        auto* frame = new CKT_Frame;
        frame->set_name(("F" + std::to_string(i)).c_str());
        ASSERT_EQ(frame->init_data(MKT_Vector3d(0, 0, 0), MKT_Vector3d(600, 0, 0)), 1);
        ASSERT_EQ(designed->add_record(frame), 1);
        for (CKT_Floor* f : designed->get_Floors().get_list()) {
            if (f->is_dummy_base()) continue;
            frame->add_record(f->get_column(i % 2 ? "C1" : "C2"));
            if (i == kFrames) frame->add_record(f->get_beam("B1"));
        }
    }
    const std::string first = talm_bytes(*designed, m_dir);
    const std::string text = utf8(first);
    // The 35th frame's block: its name line, then nine lines of head, then
    // the floor frames (2F first).
    const size_t block = text.find("\nF35\n") + 1;
    ASSERT_NE(block, std::string::npos + 1);
    auto line_at = [&](size_t from, int n) {
        size_t at = from;
        for (int k = 0; k < n; ++k) at = text.find('\n', at) + 1;
        return at;
    };
    auto line_number = [&](size_t at) { return 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'); };
    const size_t degree = line_at(block, 8), story = line_at(block, 10), columns = line_at(block, 11);
    const size_t start = line_at(block, 1), eye_to = line_at(block, 4), w_axis = line_at(block, 7);
    const size_t floors = line_at(block, 9), beams = line_at(block, 12), braces = line_at(block, 13),
                 walls = line_at(block, 14);
    ASSERT_EQ(text.compare(story, 3, "2F\n"), 0) << text.substr(block, 400);
    struct Case {
        size_t at;
        std::string line;  // in place of the line at `at`
        const char* why;
        int span = 1;  // the lines it stands for
    };
    const Case cases[] = {
        {story, "9F", "no such floor=9F"},
        {story, " , ", "no such floor= (file"},  // a line of separators names no story
        {columns, "   2 C1", "柱數不符: 2F"},
        {beams, "   1", "梁數不符: 2F"},
        {braces, "   none", "斜撐數不符: 2F"},
        {walls, "   1 W1 W2", "wall數不符: 2F"},
        {degree, "   -90.0 deg", ""},  // the degree's first field alone counts
        {degree, "   minus ninety", "NG: not a number: \"minus\""},
        {start, "   0.0 0.0", "NG: FRAME moPt_Start: need= 3, yours=2"},
        {w_axis, "   0.0 0.0 1.0 0.0", "NG: FRAME mo_Waxis: need= 3, yours=4"},
        // Every field of a point is a number before the count is checked.
        {eye_to, "   0.0 up 1.0 0.0", "NG: not a number: \"up\""},
        {floors, "   two", "NG: not a whole number: \"two\""},
        {floors, "   -1", "NG: FRAME: 樓層數=-1"},
        // The one-line form of earlier files: the name, the ends and the
        // floor-frame count; the first field that is no number is named.
        {block, "F35 0 0 0 600 0 0 2", "", 10},
        {block, "F35 0 0 0 east west 0 2", "NG: not a number: east (file"},
        {block, "F35 0 0 0 600 0 0 2.5", "NG: not an integer: 2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string bad = text;
        bad.replace(c.at, line_at(c.at, c.span) - 1 - c.at, c.line);
        const std::string bad_bytes = vorn::utf8_to_cp950(bad);
        auto fresh = read_back_fresh(first);
        const std::string why = read_over(*fresh, bad_bytes, m_dir);
        if (!*c.why) {
            EXPECT_EQ(why, "");
            EXPECT_EQ(fresh->get_Frames().get_count(), kFrames);
        } else {
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
            EXPECT_NE(why.find("line " + std::to_string(line_number(c.at)) + ")"), std::string::npos) << why;
            EXPECT_EQ(fresh->get_Frames().get_count(), 34);
        }
    }
    // A count of frames beyond the section's blocks: the frames there are
    // made, and the reading fails where the next block's name should be.
    std::string more = text;
    const size_t count = line_at(text.find("$VORN_TALM FRAME"), 1);
    more.replace(count, text.find(' ', count) - count, std::to_string(kFrames + 1));
    auto fresh = two_story_building(false);
    const std::string why = read_over(*fresh, vorn::utf8_to_cp950(more), m_dir);
    EXPECT_NE(why.find("NG: FRAME: 沒有構架名稱"), std::string::npos) << why;
    EXPECT_EQ(fresh->get_Frames().get_count(), kFrames);
}

namespace {

// Three frame lines over the two stories: F1 with C1, C2 and B1, F2 with
// C2 and C1, F3 with C1 alone; each 1F column sits in two or three floor
// frames.
void add_three_frame_lines(CKT_Building& b) {
    const char* const lines[][4] = {{"F1", "C1", "C2", "B1"}, {"F2", "C2", "C1", nullptr}, {"F3", "C1", nullptr, nullptr}};
    for (const auto& l : lines) {
        auto* frame = new CKT_Frame;
        frame->set_name(l[0]);
        ASSERT_EQ(frame->init_data(MKT_Vector3d(0, 0, 0), MKT_Vector3d(600, 0, 0)), 1);
        ASSERT_EQ(b.add_record(frame), 1);
        for (CKT_Floor* f : b.get_Floors().get_list()) {
            if (f->is_dummy_base()) continue;
            for (int k = 1; k < 3; ++k)
                if (l[k]) frame->add_record(f->get_column(l[k]));
            if (l[3]) frame->add_record(f->get_beam(l[3]));
        }
    }
}

CKT_FloorFrame* floor_frame_of(CKT_Building& b, long frame, const char* story) {
    return b.get_Frames().get_at(frame)->inq_floor_frame(b.get_floor(story));
}

}  // namespace

// A frame section read back over the frame lines it was written from keeps
// their floor frames; whatever they carry beyond the file (joints, extents,
// marks, flags, colours, a column's floor frames in another order, ...)
// the model comes out byte for byte as when the frame lines are cleared
// first and every floor frame is made anew. A
// file that gives other frame lines makes them anew.
// A kept floor frame's attribute is compared field by field with a fresh
// one: the common fields and the 2-D switch, all that a model record's
// attribute stores. A field added to what it stores must be compared there
// too (structure/analysis/CKT_Frame_keep.cpp), and this fails until it is.
TEST(FrameKeep, AModelRecordsAttributeStoresTheCommonFieldsAndTheTwoDSwitchOnly) {
    CAttribute common;
    CAttribute_Obj record;
    record.set_2drv(1);
    std::vector<unsigned char> common_bytes, record_bytes_written, switch_bytes;
    common.write_byte(common_bytes);
    record.write_byte(record_bytes_written);
    record_bytes::put(switch_bytes, record.get_2drv());
    ASSERT_EQ(record_bytes_written.size(), common_bytes.size() + switch_bytes.size());
    EXPECT_TRUE(std::equal(switch_bytes.begin(), switch_bytes.end(),
                           record_bytes_written.end() - static_cast<long>(switch_bytes.size())));
}

TEST_F(TextFile, FrameLinesReadBackOverThemselvesComeOutAsMadeAnew) {
    CRecord::set_Serialize_file_type(1);
    auto designed = two_story_building(true);
    add_three_frame_lines(*designed);
    const std::string first = talm_bytes(*designed, m_dir);
    const std::string text = utf8(first);
    using Change = std::function<void(CKT_Building&)>;
    const std::pair<const char*, Change> changes[] = {
        {"nothing", [](CKT_Building&) {}},
        {"joints",
         [](CKT_Building& b) {
             CVORN_Frame_Joint joint;
             joint.mp_Column_Down = b.get_floor("1F")->get_column("C1");
             floor_frame_of(b, 0, "1F")->get_joints().push_back(joint);
         }},
        {"nesting data and extents", [](CKT_Building& b) { floor_frame_of(b, 0, "2F")->prepare_nesting_data(0, 50.0); }},
        {"floor frame marks, flags, colour",
         [](CKT_Building& b) {
             CKT_FloorFrame* ff = floor_frame_of(b, 1, "1F");
             ff->mark_set(3, 1);
             ff->set_mmHitable(0);
             ff->set_code(7);
             ff->set_color(0.5f, 0.25f, 0.0f);
         }},
        {"floor frame story and name",
         [](CKT_Building& b) {
             CKT_FloorFrame* ff = floor_frame_of(b, 2, "1F");
             ff->set_mpFloor(b.get_floor("2F"));
             ff->set_name("X");
         }},
        {"list flags", [](CKT_Building& b) { floor_frame_of(b, 0, "1F")->get_BeamPs().set_mmErasable(0); }},
        {"floor frame 2-D switch",
         [](CKT_Building& b) {
             static_cast<CAttribute_Obj*>(floor_frame_of(b, 2, "2F")->get_attribute())->set_2drv(1);
         }},
        {"list colour", [](CKT_Building& b) { floor_frame_of(b, 0, "2F")->get_ColumnPs().set_color(0.5f, 0.5f, 0.5f); }},
        {"list layer", [](CKT_Building& b) { floor_frame_of(b, 1, "1F")->get_BeamPs().set_mmLayer(3); }},
        {"reference marks",
         [](CKT_Building& b) {
             CRecordP* p = floor_frame_of(b, 0, "2F")->get_ColumnPs().get_at(1);
             p->mark_set(1, 1);
             p->set_mmDisplay(3);
             p->set_TreeNodeType(5);
         }},
        {"reference colour", [](CKT_Building& b) { floor_frame_of(b, 1, "2F")->get_ColumnPs().get_at(0)->set_color(0, 0, 1); }},
        {"reference name", [](CKT_Building& b) { floor_frame_of(b, 0, "1F")->get_BeamPs().get_at(0)->set_name("B9"); }},
        {"column's floor frames out of order",
         [](CKT_Building& b) {
             CKT_Column* c1 = b.get_floor("1F")->get_column("C1");
             CKT_FloorFrame* ff = floor_frame_of(b, 0, "1F");
             ASSERT_EQ(c1->get_FloorFrames().front(), ff);
             c1->del_pointer(ff);
             c1->set_pointer(ff);
         }},
        {"every column's floor frames in reverse",
         [](CKT_Building& b) {
             size_t turned = 0;
             for (CKT_Floor* story : b.get_Floors().get_list())
                 for (CKT_Column* c : story->get_Columns().get_list()) {
                     const std::vector<CKT_FloorFrame*> list = c->get_FloorFrames();
                     if (list.size() < 2) continue;
                     for (CKT_FloorFrame* ff : list) c->del_pointer(ff);
                     for (auto it = list.rbegin(); it != list.rend(); ++it) c->set_pointer(*it);
                     ++turned;
                 }
             ASSERT_GT(turned, 1u);
         }},
        {"frame line state",
         [](CKT_Building& b) {
             b.get_Frames().get_at(1)->UShear_set_done(1);
             b.get_Frames().get_at(1)->mark_set(2, 1);
         }},
    };
    // Other files: a member less, another story, another frame name, frames
    // in another order, a frame name twice (fails after the first two).
    const size_t f2 = text.find("\nF2");
    const size_t f3 = text.find("\nF3");
    ASSERT_NE(f2, std::string::npos);
    ASSERT_NE(f3, std::string::npos);
    std::string one_member = text;
    const size_t c2c1 = one_member.find("   2 C1 C2", f2);
    ASSERT_NE(c2c1, std::string::npos);
    one_member.replace(c2c1, 10, "   1 C2   ");
    std::string other_story = text;
    const size_t lower = other_story.find("\n1F\n", f3);
    ASSERT_NE(lower, std::string::npos);
    other_story.replace(lower, 4, "\n2F\n");
    std::string renamed = text;
    renamed.replace(f3, 3, "\nF9");
    std::string twice = text;
    twice.replace(f3, 3, "\nF1");
    const std::string swapped = text.substr(0, f2) + text.substr(f3, text.find("\n$", f3) - f3) +
                                text.substr(f2, f3 - f2) + text.substr(text.find("\n$", f3));
    const std::string files[] = {first, vorn::utf8_to_cp950(one_member), vorn::utf8_to_cp950(other_story),
                                 vorn::utf8_to_cp950(renamed), vorn::utf8_to_cp950(swapped),
                                 vorn::utf8_to_cp950(twice)};

    auto once = two_story_building(false);
    ASSERT_EQ(read_over(*once, first, m_dir), "");
    const std::string made = file_bytes(*once);
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        auto kept = two_story_building(false);
        auto cleared = two_story_building(false);
        for (CKT_Building* b : {kept.get(), cleared.get()}) {
            ASSERT_EQ(read_over(*b, first, m_dir), "");
            change(*b);
        }
        frame_system_clear(*cleared);
        EXPECT_EQ(read_over(*kept, first, m_dir), "");
        EXPECT_EQ(read_over(*cleared, first, m_dir), "");
        EXPECT_TRUE(file_bytes(*kept) == file_bytes(*cleared));
        EXPECT_TRUE(file_bytes(*kept) == made);
        EXPECT_EQ(talm_bytes(*kept, m_dir), first);
    }
    for (size_t i = 1; i < std::size(files); ++i) {
        SCOPED_TRACE(i);
        auto over = two_story_building(false);
        auto cleared = two_story_building(false);
        auto alone = two_story_building(false);
        ASSERT_EQ(read_over(*over, first, m_dir), "");
        ASSERT_EQ(read_over(*cleared, first, m_dir), "");
        frame_system_clear(*cleared);
        const std::string why = read_over(*over, files[i], m_dir);
        EXPECT_EQ(why, read_over(*cleared, files[i], m_dir));
        EXPECT_EQ(why, read_over(*alone, files[i], m_dir));
        EXPECT_EQ(why.find("構架名稱重複") != std::string::npos, i == 5) << why;
        EXPECT_TRUE(file_bytes(*over) == file_bytes(*cleared));
        // A read that fails leaves the sections after the frames as they were.
        if (why.empty()) {
            EXPECT_TRUE(file_bytes(*over) == file_bytes(*alone));
        }
        // And back: the first file's frame lines again.
        EXPECT_EQ(read_over(*over, first, m_dir), "");
        EXPECT_TRUE(file_bytes(*over) == made);
    }
}

// The frame lines an engineer's analysis model builds read back from a file
// written with the same lines: kept or cleared first, the same model.
TEST_F(TextFile, FrameLinesOfTheFrameBuilderReadBackOverItsOwnComeOutAsMadeAnew) {
    CRecord::set_Serialize_file_type(1);
    auto built = [] {
        auto b = two_story_building(false);
        std::vector<CKT_Frame*> frames;
        frame_system_update(*b, frames);
        return b;
    };
    auto designed = two_story_building(true);
    std::vector<CKT_Frame*> frames;
    frame_system_update(*designed, frames);
    ASSERT_GT(designed->get_Frames().get_count(), 0);
    const std::string framed = talm_bytes(*designed, m_dir);
    auto kept = built();
    auto cleared = built();
    frame_system_clear(*cleared);
    EXPECT_EQ(read_over(*kept, framed, m_dir), "");
    EXPECT_EQ(read_over(*cleared, framed, m_dir), "");
    EXPECT_TRUE(file_bytes(*kept) == file_bytes(*cleared));
    EXPECT_EQ(talm_bytes(*kept, m_dir), framed);
}

TEST_F(TextFile, MembersOutsideTheFileFrameLinesAreOfferedANewFrameSystem) {
    CKT_Frame::get_parameters().ml_Check_Member_Line = 1;
    auto designed = two_story_building(true);
    const std::string frameless = talm_bytes(*designed, m_dir);
    std::vector<CKT_Frame*> frames;
    frame_system_update(*designed, frames);
    ASSERT_EQ(designed->get_Frames().get_count(), 1);
    const std::string framed = talm_bytes(*designed, m_dir);
    vorn::MessageService::get().reset();

    // Every member on a frame line: no question.
    auto fresh = two_story_building(false);
    EXPECT_EQ(read_over(*fresh, framed, m_dir), "");
    EXPECT_TRUE(boxes().empty());

    // Six members outside: the engineer says No, the frame lines stay as read.
    const std::string head = "檢查構架與桿件關係: 發現尚未歸屬構架的桿件數= 6";
    const std::string question = head + "\n\tyes:要立即重建構架系統(建議)\n\tno :稍後處理";
    vorn::MessageService::get().push_answer(IDNO);
    EXPECT_EQ(read_over(*fresh, frameless, m_dir), "");
    EXPECT_EQ(boxes(), std::vector<std::string>{question});
    EXPECT_EQ(fresh->get_Frames().get_count(), 0);
    EXPECT_EQ(inq_talm_report(*fresh).str().rfind(question + "\n\t尚未歸屬桿件,無新增構架\r\n   ", 0), 0u)
        << inq_talm_report(*fresh).str();
    const std::string detail = vorn_test::read_bytes(m_dir.file("tmp-no-frame-member.txt"));
    EXPECT_EQ(detail.rfind(head + ",細節如下\n" + std::string(60, '-') + "\n", 0), 0u) << detail;

    // Yes: the frame system is built again from the members.
    vorn::MessageService::get().reset();
    vorn::MessageService::get().push_answer(IDYES);
    EXPECT_EQ(read_over(*fresh, frameless, m_dir), "");
    EXPECT_EQ(fresh->get_Frames().get_count(), 1);
    EXPECT_NE(inq_talm_report(*fresh).str().find(question + "\n\t已歸屬桿件, count of frames: 1"), std::string::npos)
        << inq_talm_report(*fresh).str();
    EXPECT_EQ(talm_bytes(*fresh, m_dir), framed);

    // The check switched off: no question however many members are outside.
    CKT_Frame::get_parameters().ml_Check_Member_Line = 0;
    vorn::MessageService::get().reset();
    auto other = two_story_building(false);
    EXPECT_EQ(read_over(*other, frameless, m_dir), "");
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(other->get_Frames().get_count(), 0);
}

namespace {

// Two more beams on each story, B2 from 2-k to 3-k and B3 from 4-k back to
// 3-k: the analysis model of a continuous beam B2-B3. Under 4-k two columns
// one above the other, C3 from the story's foot to M-k and C3A from M-k to
// 4-k: the analysis model of a stacked column C3-C3A.
void add_chain(CKT_Building& b) {
    auto* sec = vorn_test::add_frame_section_rect(b, "B40X70", 40, 70);
    CKT_Joint* foot = vorn_test::add_joint_at(b, "4-0", MKT_Vector3d(1800, 0, 0));
    for (int k = 1; k <= 2; ++k) {
        CKT_Floor& story = *b.get_floor(static_cast<long>(2 - k));
        const double z = k == 1 ? 400 : 720;
        const std::string j2 = "2-" + std::to_string(k), j3 = "3-" + std::to_string(k), j4 = "4-" + std::to_string(k);
        const std::string mid = "M-" + std::to_string(k);
        CKT_Joint* p3 = vorn_test::add_joint_at(b, j3.c_str(), MKT_Vector3d(1200, 0, z));
        CKT_Joint* p4 = vorn_test::add_joint_at(b, j4.c_str(), MKT_Vector3d(1800, 0, z));
        CKT_Joint* pm = vorn_test::add_joint_at(b, mid.c_str(), MKT_Vector3d(1800, 0, z - 150));
        vorn_test::add_line_member<CKT_Beam_RC>(story, "B2", b.get_JPoints().search_name(j2.c_str()), p3, sec);
        vorn_test::add_line_member<CKT_Beam_RC>(story, "B3", p4, p3, sec);
        vorn_test::add_line_member<CKT_Column_RC>(story, "C3", foot, pm, sec);
        vorn_test::add_line_member<CKT_Column_RC>(story, "C3A", pm, p4, sec);
        foot = p4;
    }
}

MKT_Vector3d offset_i(const CKT_Member_Line& m) {
    MKT_Vector3d oi, oj;
    m.get_ends_IJ_translate(oi, oj);
    return oi;
}

}  // namespace

// Continuous beams and stacked columns are written as their own records
// followed by their members' (offsets, marks, rebar); read over the analysis
// model of single members they are made again from their names, whether a
// group names them or not, and the file is written again byte for byte.
TEST_F(TextFile, ContinuousBeamsAndStackedColumnsComeBackWholeWithTheirOwnRebar) {
    auto designed = two_story_building(true);
    add_chain(*designed);
    // The whole line is a frame line: the unions stand on it in place of
    // their members.
    auto* frame = new CKT_Frame;
    frame->set_name("F1");
    ASSERT_EQ(frame->init_data(MKT_Vector3d(0, 0, 0), MKT_Vector3d(1800, 0, 0)), 1);
    ASSERT_EQ(designed->add_record(frame), 1);
    for (const char* name : {"1F", "2F"}) {
        CKT_Floor* story = designed->get_floor(name);
        for (const char* c : {"C1", "C2", "C3", "C3A"}) frame->add_record(story->get_column(c));
        for (const char* b : {"B1", "B2", "B3"}) frame->add_record(story->get_beam(b));
    }
    for (const char* name : {"1F", "2F"}) {
        CKT_Floor* story = designed->get_floor(name);
        auto* b3 = dynamic_cast<CKT_Beam_RC*>(story->get_beam("B3"));
        ASSERT_NE(b3, nullptr);
        b3->set_endi_translate(MKT_Vector3d(0, 0, -7.5));
        b3->get_MemberRebar()->mo_Core[0].mo_Group[0].ml_Num[0] = 5;
        story->get_column("C3A")->set_rotate_degree(90);
        std::vector<CKT_Beam*> chain{story->get_beam("B2"), b3};
        auto* u = story->create_1_union_beam(chain);
        ASSERT_NE(u, nullptr);
        // The continuous beam's own bars, which its members do not give.
        u->get_MemberRebar()->mo_Core[2].mo_Group[0].ml_Num[1] = 7;
        u->set_Mark_Drawing(0);
        CString stack = "C3-C3A";
        CString report;
        ASSERT_EQ(story->can_create_1_union_column(stack, report), 1) << report;
        CKT_Column_RC_Union* c = story->create_1_union_column(stack);
        ASSERT_NE(c, nullptr);
        if (CString(name) == "1F") {
            auto* group = new CKT_Group_Beam;
            group->set_name("GU");
            story->add_record(group);
            u->set_group(group, 0);
            c->set_group(story->get_Group_Columns()->search_name("CA"), 0);
        }
    }
    const std::string first = talm_bytes(*designed, m_dir);
    const std::string text = utf8(first);
    // Each union's record comes before its members' records.
    for (const char* story : {"1F", "2F"}) {
        const std::string s = story;
        const size_t u = text.find("\n       " + s + "   1    B2-B3     0.00"),
                     b2 = text.find("\n       " + s + "   1       B2     0.00");
        EXPECT_LT(u, b2) << s;
        EXPECT_NE(b2, std::string::npos) << s;
        EXPECT_LT(text.find("\n       " + s + "   0   C3-C3A"), text.find("\n       " + s + "   0       C3 ")) << s;
        EXPECT_NE(text.find("\n       " + s + "   1       B3     0.00     0.00    -7.50"), std::string::npos) << s;
    }
    // RC beams: B1, B2-B3, B2, B3 on each story.
    EXPECT_NE(text.find("\n    8  // number of members"), std::string::npos);

    // Kept as the binary file keeps them.
    CKT_Building loaded;
    {
        vorn_test::write_bytes(m_dir.file("designed.TALM"), file_bytes(*designed));
        CVORN_Error::Capture errors;
        CString path(m_dir.file("designed.TALM"));
        ASSERT_EQ(loaded.load_file(path), 1);
    }

    auto fresh = two_story_building(false);
    add_chain(*fresh);
    EXPECT_EQ(read_over(*fresh, first, m_dir), "");
    EXPECT_EQ(talm_bytes(*fresh, m_dir), first);

    for (const char* name : {"1F", "2F"}) {
        CKT_Floor* story = fresh->get_floor(name);
        auto* u = dynamic_cast<CKT_Beam_RC_Union*>(story->get_beam("B2-B3"));
        ASSERT_NE(u, nullptr) << name;
        EXPECT_EQ(story->get_Beams().get_count(), 2) << name;
        ASSERT_EQ(fresh->get_Frames().get_count(), 1);
        EXPECT_EQ(u->get_frame(), fresh->get_Frames().get_list().front()) << name;
        const auto& members = u->get_members().get_list();
        ASSERT_EQ(members.size(), 2u) << name;
        EXPECT_EQ(members[0]->get_name().str(), "B2");
        EXPECT_EQ(members[1]->get_name().str(), "B3");
        const std::string j3 = std::string(name) == "1F" ? "3-1" : "3-2";
        EXPECT_EQ(members[1]->get_endj(), fresh->get_JPoints().search_name(j3.c_str())) << name;
        EXPECT_EQ(members[1]->get_pFrame_Section(), fresh->get_Frame_Sections().search_name("B40X70"));
        EXPECT_EQ(offset_i(*members[1]).z, -7.5) << name;
        EXPECT_EQ(members[1]->get_MemberRebar()->mo_Core[0].mo_Group[0].ml_Num[0], 5) << name;
        EXPECT_EQ(u->get_Mark_Drawing(), 0) << name;
        EXPECT_EQ(u->get_MemberRebar()->mo_Core[2].mo_Group[0].ml_Num[1], 7) << name;
        auto* kept = dynamic_cast<CKT_Beam_RC_Union*>(loaded.get_floor(name)->get_beam("B2-B3"));
        ASSERT_NE(kept, nullptr) << name;
        EXPECT_EQ(u->get_MemberRebar()->inq_talm_text(), kept->get_MemberRebar()->inq_talm_text()) << name;

        auto* c = dynamic_cast<CKT_Column_RC_Union*>(story->get_column("C3-C3A"));
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(story->get_Columns().get_count(), 3) << name;
        const auto& stack = c->get_columns().get_list();
        ASSERT_EQ(stack.size(), 2u) << name;
        EXPECT_EQ(stack[0]->get_name().str(), "C3");
        EXPECT_EQ(stack[1]->get_name().str(), "C3A");
        EXPECT_EQ(stack[1]->get_rotate_degree(), 90) << name;
        std::vector<CKT_FloorFrame*> on_line;
        c->inq_FloorFrames(on_line);
        EXPECT_EQ(on_line.size(), 1u) << name;
        std::vector<CKT_FloorFrame*> member_on_line;
        stack[0]->inq_FloorFrames(member_on_line);
        EXPECT_TRUE(member_on_line.empty()) << name;

        CKT_Group_Beam* group = nullptr;
        int reverse = -1;
        u->get_group(group, reverse);
        const bool grouped = std::string(name) == "1F";
        EXPECT_EQ(group, grouped ? story->get_Group_Beams()->search_name("GU") : nullptr) << name;
        EXPECT_EQ(c->get_Group_Name(), grouped ? "CA" : "") << name;
    }

    // Read again over the unions: found, not made twice; members still read.
    EXPECT_EQ(read_over(*fresh, first, m_dir), "");
    EXPECT_EQ(fresh->get_floor("1F")->get_Beams().get_count(), 2);
    EXPECT_EQ(fresh->get_floor("1F")->get_Columns().get_count(), 3);
    EXPECT_EQ(talm_bytes(*fresh, m_dir), first);
    // The frame line read back over itself (its floor frames kept) comes out
    // as when it is cleared first and made anew.
    {
        CRecord::set_Serialize_file_type(1);
        auto cleared = two_story_building(false);
        add_chain(*cleared);
        ASSERT_EQ(read_over(*cleared, first, m_dir), "");
        frame_system_clear(*cleared);
        ASSERT_EQ(read_over(*cleared, first, m_dir), "");
        EXPECT_TRUE(file_bytes(*fresh) == file_bytes(*cleared));
    }

    // A file of an earlier writer lists the unions' members only: the
    // unions that a group row names come back from it, the others as their
    // members.
    std::string older = first;
    auto drop_rows = [&older](const std::string& head, int lines) {
        const size_t at = older.find("\n" + head);
        ASSERT_NE(at, std::string::npos) << head;
        size_t end = at;
        for (int k = 0; k < lines; ++k) end = older.find('\n', end + 1);
        older.erase(at, end - at);
    };
    for (const char* story : {"1F", "2F"}) {
        const std::string s = story;
        drop_rows("       " + s + "   0   C3-C3A", 2);
        drop_rows("       " + s + "   1    B2-B3", 2);  // the transform record
        drop_rows("       " + s + "   1    B2-B3", 7);  // the rebar record
    }
    const size_t transform = older.find(" // number of members");
    ASSERT_NE(transform, std::string::npos);
    // The count: the five characters before "  //".
    char count[32];
    std::snprintf(count, sizeof count, "%5ld", std::stol(older.substr(transform - 6, 5)) - 4);
    older.replace(transform - 6, 5, count);
    older.replace(older.find("    8  // number of members"), 5, "    6");
    auto earlier = two_story_building(false);
    add_chain(*earlier);
    EXPECT_EQ(read_over(*earlier, older, m_dir), "");
    CKT_Floor* f1 = earlier->get_floor("1F");
    CKT_Floor* f2 = earlier->get_floor("2F");
    ASSERT_NE(dynamic_cast<CKT_Beam_RC_Union*>(f1->get_beam("B2-B3")), nullptr);
    auto* c = dynamic_cast<CKT_Column_RC_Union*>(f1->get_column("C3-C3A"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->get_Group_Name(), "CA");
    EXPECT_NE(f2->get_beam("B3"), nullptr);
    EXPECT_NE(f2->get_column("C3A"), nullptr);
    EXPECT_EQ(offset_i(*f2->get_beam("B3")).z, -7.5);
}

namespace {

// The designed two stories with a continuous beam B2-B3 and a stacked column
// C3-C3A on each story, B3 offset and with bars of its own.
std::unique_ptr<CKT_Building> chained_building() {
    auto b = two_story_building(true);
    add_chain(*b);
    for (const char* name : {"1F", "2F"}) {
        CKT_Floor* story = b->get_floor(name);
        auto* b3 = dynamic_cast<CKT_Beam_RC*>(story->get_beam("B3"));
        b3->set_endi_translate(MKT_Vector3d(0, 0, -7.5));
        b3->get_MemberRebar()->mo_Core[0].mo_Group[0].ml_Num[0] = 5;
        std::vector<CKT_Beam*> chain{story->get_beam("B2"), b3};
        story->create_1_union_beam(chain)->get_MemberRebar()->mo_Core[2].mo_Group[0].ml_Num[1] = 7;
        CString stack = "C3-C3A";
        story->create_1_union_column(stack)->set_rotate_degree(90);
    }
    return b;
}

// The number of the line of text that starts at `at` (counted from 1).
long line_at(const std::string& text, size_t at) {
    return static_cast<long>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n')) + 1;
}

}  // namespace

// The member transform and rebar rows are read ahead and taken in file
// order: a file with faults reports the earliest of them, as reading row by
// row does.
TEST_F(TextFile, MemberRowsReportTheFirstErrorAsRowByRow) {
    auto designed = chained_building();
    const std::string good = utf8(talm_bytes(*designed, m_dir));
    const std::string in = m_dir.file("in.txt");
    // The row of a member in a section: its transform row or rebar head line.
    auto row_of = [&good](const char* section, const std::string& head) {
        const size_t at = good.find("\n" + head, good.find(section));
        EXPECT_NE(at, std::string::npos) << head;
        return at + 1;
    };
    auto edit_field = [](std::string& t, size_t row, int field, const std::string& to) {
        // Fields split at blanks; the row's own text only.
        size_t p = row;
        for (int k = 0; k <= field; ++k) {
            while (t[p] == ' ') ++p;
            if (k < field)
                while (t[p] != ' ' && t[p] != '\n') ++p;
        }
        size_t end = p;
        while (t[end] != ' ' && t[end] != '\n') ++end;
        t.replace(p, end - p, to);
    };
    const char* T = "MEMBER TRANSFORM";
    const char* R = "MEMBER REBAR";
    const size_t c2 = row_of(T, "       2F   0       C2");
    const size_t b1 = row_of(T, "       2F   1       B1");
    const size_t rb = row_of(R, "       2F   1       B1");
    auto where = [&](size_t at, int below) {
        return " (file " + in + ", line " + std::to_string(line_at(good, at) + below) + ")";
    };
    // A record that does not read is skipped and listed in the read report,
    // the rest read on.
    struct Case {
        const char* what;
        std::function<void(std::string&)> edit;
        std::string expected;  // the read report lists it; empty: nothing skipped
    } cases[] = {
        {"no fault", [](std::string&) {}, ""},
        {"a name in quotes", [&](std::string& t) { edit_field(t, c2, 2, "\"C2\""); }, ""},
        {"a member the model lacks",
         [&](std::string& t) { edit_field(t, b1, 2, "B9"); }, ""},
        // Found by no story: the section is read row by row from its start.
        {"a rebar member of a kind no story lists", [&](std::string& t) { edit_field(t, rb, 1, "7"); }, ""},
        {"a rotation that is no number", [&](std::string& t) { edit_field(t, b1, 9, "x"); },
         "... error reading: MEMBER TRANSFORM: the record at line " + std::to_string(line_at(good, b1)) +
             " skipped: NG: not a number: x" + where(b1, 0)},
        {"a short row before a bad number",
         [&](std::string& t) {
             edit_field(t, b1, 9, "x");
             edit_field(t, c2, 12, "");
         },
         "... error reading: MEMBER TRANSFORM: the record at line " + std::to_string(line_at(good, c2)) +
             " skipped: need= 13, yours=12"},
        {"a kind that is no number after a quoted name",
         [&](std::string& t) {
             edit_field(t, b1, 1, "k");
             edit_field(t, c2, 2, "\"C2\"");
         },
         "... error reading: MEMBER TRANSFORM: the record at line " + std::to_string(line_at(good, b1)) +
             " skipped: NG: not an integer: k" + where(b1, 0)},
        {"a rebar row with an unknown bar",
         [&](std::string& t) { edit_field(t, rb + (good.find('\n', rb) - rb) + 1, 1, "#99"); },
         "... error reading: MEMBER REBAR: the record at line " + std::to_string(line_at(good, rb)) +
             " skipped: NG: B1: member rebar rows: row T does not read: \"T  #99 0 0 0 0 0  - 0 0 0 0 0  - 0 0 0 0 0\"" +
             where(rb, 1)},
        {"more rebar members counted than the section holds",
         [&](std::string& t) {
             const size_t count = t.find(" // number of members", t.find(R)) - 6;
             t.replace(count, 5, "   99");
         },
         "records missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = good;
        c.edit(text);
        const std::string bytes = vorn::utf8_to_cp950(text);
        CVORN_Error::Capture errors;
        auto fresh = two_story_building(false);
        add_chain(*fresh);
        EXPECT_EQ(read_over(*fresh, bytes, m_dir), "");
        const std::string report = inq_talm_report(*fresh).str();
        if (c.expected.empty()) {
            EXPECT_EQ(report.find("skipped"), std::string::npos) << report;
        } else {
            EXPECT_NE(report.find(c.expected), std::string::npos) << report;
            EXPECT_NE(report.find("\r\n   NG: the model read is incomplete: "), std::string::npos) << report;
        }
        if (std::string(c.what) == "no fault") {
            EXPECT_EQ(utf8(talm_bytes(*fresh, m_dir)), good);
        }
    }
}

namespace {

// 600 more RC beams on 1F, apart from the rest; designed gives each rebar
// of its own.
std::unique_ptr<CKT_Building> many_beams_building(bool designed) {
    auto b = two_story_building(designed);
    auto* sec = vorn_test::add_frame_section_rect(*b, "B30X60", 30, 60);
    CKT_Floor& story = *b->get_floor("1F");
    for (int n = 0; n < 600; ++n) {
        const std::string i = "P" + std::to_string(n) + "I", j = "P" + std::to_string(n) + "J";
        const double y = 1000.0 + 100.0 * n;
        CKT_Joint* pi = vorn_test::add_joint_at(*b, i.c_str(), MKT_Vector3d(0, y, 400));
        CKT_Joint* pj = vorn_test::add_joint_at(*b, j.c_str(), MKT_Vector3d(500, y, 400));
        const std::string name = "B" + std::to_string(100 + n);
        auto* beam = vorn_test::add_line_member<CKT_Beam_RC>(story, name.c_str(), pi, pj, sec);
        if (!designed) continue;
        CVORN_MemberRebar_BeamRC* r = beam->get_MemberRebar();
        if (!r) continue;
        r->ml_Torsion_Num = n % 7 + 1;
        r->mo_Core[0].mo_Group[0].ml_Num[0] = n % 5 + 1;
        r->mo_Core[2].mo_Group[1].ml_Num[1] = n % 3 + 1;
        beam->set_rotate_degree(0.5 * n);
        beam->set_endi_translate(MKT_Vector3d(0, 0, -0.25 * (n % 9)));
    }
    return b;
}

}  // namespace

// The transform and rebar rows of many members are taken at once: the model
// read is the one written, and a member named twice takes the rows named
// last, as a row-by-row reading gives it.
TEST_F(TextFile, ManyMembersRowsReadAsWritten) {
    CVORN_Error::Capture errors;
    auto designed = many_beams_building(true);
    ASSERT_NE(designed->get_floor("1F")->get_beam("B650")->get_MemberRebar(), nullptr);
    const std::string first = talm_bytes(*designed, m_dir);
    const CString b650 = designed->get_floor("1F")->get_beam("B650")->get_MemberRebar()->inq_talm_text();
    const CString b101 = designed->get_floor("1F")->get_beam("B101")->get_MemberRebar()->inq_talm_text();
    ASSERT_NE(b650, b101);
    // B650's rows named B101 as well: B101 is named twice, its later rows win.
    std::string twice = utf8(first);
    const size_t section = twice.find("MEMBER REBAR");
    ASSERT_NE(section, std::string::npos);
    const size_t head = twice.find("    B650\n", section);
    ASSERT_NE(head, std::string::npos);
    twice.replace(head, 9, "    B101\n");
    const size_t transform = twice.find("MEMBER TRANSFORM");
    ASSERT_NE(transform, std::string::npos);
    const size_t row = twice.find("    B650 ", transform);
    ASSERT_LT(row, section);
    twice.replace(row, 9, "    B101 ");
    const std::string twice_bytes = vorn::utf8_to_cp950(twice);
    {
        auto fresh = many_beams_building(false);
        EXPECT_EQ(read_over(*fresh, first, m_dir), "");
        EXPECT_EQ(talm_bytes(*fresh, m_dir), first);

        auto other = many_beams_building(false);
        EXPECT_EQ(read_over(*other, twice_bytes, m_dir), "");
        EXPECT_EQ(other->get_floor("1F")->get_beam("B101")->get_MemberRebar()->inq_talm_text(), b650);
        EXPECT_EQ(other->get_floor("1F")->get_beam("B650")->get_MemberRebar()->inq_talm_text(),
                  CVORN_MemberRebar_BeamRC().inq_talm_text());
        EXPECT_EQ(other->get_floor("1F")->get_beam("B101")->get_rotate_degree(), 0.5 * 550);
        EXPECT_EQ(other->get_floor("1F")->get_beam("B650")->get_rotate_degree(), 0.0);
    }
}

// A member deleted from the model stays deleted when the text is laid over
// the analysis model that still holds it: the rows list every member, and
// the ones they leave out go (each named in the report). A file without
// that mark (written before it) and a file naming a member twice delete
// nothing.
TEST_F(TextFile, DeletedMembersStayDeletedOverTheAnalysisModel) {
    CVORN_Error::Capture errors;
    auto deleted = many_beams_building(false);
    for (const char* name : {"B101", "B650"}) CRecord::del_record(deleted->get_floor("1F")->get_beam(name));
    const std::string written = talm_bytes(*deleted, m_dir);
    const std::string mark = "MEMBER TRANSFORM COMPLETE";
    ASSERT_NE(written.find(mark), std::string::npos);
    {
        auto fresh = many_beams_building(false);
        EXPECT_EQ(read_over(*fresh, written, m_dir), "");
        EXPECT_EQ(fresh->get_floor("1F")->get_beam("B101"), nullptr);
        EXPECT_EQ(fresh->get_floor("1F")->get_beam("B650"), nullptr);
        EXPECT_NE(fresh->get_floor("1F")->get_beam("B102"), nullptr);
        const std::string report = inq_talm_report(*fresh).str();
        EXPECT_NE(report.find("1F B101"), std::string::npos) << report;
        EXPECT_NE(report.find("1F B650"), std::string::npos) << report;
        EXPECT_EQ(talm_bytes(*fresh, m_dir), written);
    }
    // Without the mark: the file of an older writer.
    std::string older = written;
    older.replace(older.find(mark), mark.size(), "SOME OTHER SECTION");
    {
        auto fresh = many_beams_building(false);
        read_over(*fresh, older, m_dir);
        EXPECT_NE(fresh->get_floor("1F")->get_beam("B101"), nullptr);
        EXPECT_NE(fresh->get_floor("1F")->get_beam("B650"), nullptr);
    }
    // B102 named twice (B103's row renamed): nothing is deleted.
    std::string twice = written;
    const size_t transform = twice.find("MEMBER TRANSFORM");
    const size_t row = twice.find("    B103 ", transform);
    ASSERT_NE(row, std::string::npos);
    twice.replace(row, 9, "    B102 ");
    {
        auto fresh = many_beams_building(false);
        EXPECT_EQ(read_over(*fresh, twice, m_dir), "");
        EXPECT_NE(fresh->get_floor("1F")->get_beam("B101"), nullptr);
        EXPECT_NE(fresh->get_floor("1F")->get_beam("B103"), nullptr);
    }
}

// Rows naming members the model does not hold, spread over the sections:
// each reported once, in file order, and every other member takes its rows.
TEST_F(TextFile, RowsOfMembersNotInTheModelAreReportedInFileOrder) {
    CVORN_Error::Capture errors;
    auto designed = many_beams_building(true);
    const std::string first = utf8(talm_bytes(*designed, m_dir));
    const CString b102 = designed->get_floor("1F")->get_beam("B102")->get_MemberRebar()->inq_talm_text();
    std::string renamed = first;
    const size_t rebar = renamed.find("MEMBER REBAR");
    ASSERT_NE(rebar, std::string::npos);
    // The story a row names: its first field.
    auto story_of = [&](size_t at) {
        const size_t start = renamed.find_first_not_of(' ', renamed.rfind('\n', at) + 1);
        return renamed.substr(start, renamed.find(' ', start) - start);
    };
    std::vector<std::string> expected;
    std::string b400_story;
    for (const char* name : {"B105", "B400", "B698"}) {
        const std::string head = std::string("    ") + name + "\n";
        const size_t at = renamed.find(head, rebar);
        ASSERT_NE(at, std::string::npos) << name;
        renamed.replace(at, head.size(), std::string("    X") + name + "\n");
        expected.push_back("MEMBER REBAR: " + story_of(at) + " X" + name + " 不在分析模型中");
        if (std::string(name) == "B400") b400_story = story_of(at);
    }
    const size_t row = renamed.find("    B109 ", renamed.find("MEMBER TRANSFORM"));
    ASSERT_LT(row, rebar);
    renamed.replace(row, 9, "    XB109 ");
    const std::string transform_line = "MEMBER TRANSFORM: " + story_of(row) + " 1 XB109 不在分析模型中";
    const std::string bytes = vorn::utf8_to_cp950(renamed);
    {
        auto fresh = many_beams_building(false);
        EXPECT_EQ(read_over(*fresh, bytes, m_dir), "");
        const std::string report = inq_talm_report(*fresh).str();
        size_t from = 0;
        for (const std::string& line : expected) {
            const size_t at = report.find(line, from);
            EXPECT_NE(at, std::string::npos) << line << "\n" << report;
            if (at != std::string::npos) from = at + line.size();
            EXPECT_EQ(report.find(line, from), std::string::npos) << line;  // once
        }
        EXPECT_NE(report.find(transform_line), std::string::npos) << report;
        EXPECT_EQ(fresh->get_floor("1F")->get_beam("B102")->get_MemberRebar()->inq_talm_text(), b102);
        EXPECT_EQ(fresh->get_floor(b400_story.c_str())->get_beam("B400")->get_MemberRebar()->inq_talm_text(),
                  CVORN_MemberRebar_BeamRC().inq_talm_text());
    }
}

// Transform rows alike after the member's name are taken again from the row
// before, and rebar head lines are split by their first fields only: runs of
// alike rows, rows that differ only in a flag, a figure spelled otherwise,
// extra blanks, read as the same file read row by row (its first member's
// name in quotes in both sections).
TEST_F(TextFile, AlikeTransformRowsReadAsRowByRow) {
    CVORN_Error::Capture errors;
    auto designed = many_beams_building(true);
    for (int n = 0; n < 600; ++n) {
        CKT_Beam* beam = designed->get_floor("1F")->get_beam(("B" + std::to_string(100 + n)).c_str());
        ASSERT_NE(beam, nullptr);
        beam->set_rotate_degree(0.5 * (n / 4 % 3));
        beam->set_endi_translate(MKT_Vector3d(0, 0, -1.5 * (n / 7 % 2)));
        beam->set_Mark_Drawing(n / 2 % 2);
        beam->set_endi_UShear_Plastic_Hinge(n / 3 % 2);
        beam->set_endj_UShear_Plastic_Hinge(n / 5 % 2);
    }
    std::string text = utf8(talm_bytes(*designed, m_dir));
    // The rows of a section after its header, up to the next section.
    auto rows_of = [&text](const char* section) {
        size_t at = text.find('\n', text.find(section)) + 1;
        at = text.find('\n', at) + 1;  // the count line
        while (text.compare(text.find_first_not_of(' ', at), 2, "//") == 0) at = text.find('\n', at) + 1;
        return std::pair(at, text.find("\n$", at));
    };
    // Spelled otherwise in a few transform rows: the same values.
    const auto [from, to] = rows_of("MEMBER TRANSFORM");
    int edits = 0;
    for (size_t at = text.find("    0.50 ", from); at < to && edits < 40; at = text.find("    0.50 ", at + 9), ++edits) {
        if (edits % 3 == 0) text.replace(at, 9, "     0.5 ");
        if (edits % 3 == 1) text.replace(at, 9, "   0.50  ");
    }
    ASSERT_GT(edits, 10);
    // The same file read row by row from its first row on.
    std::string by_rows = text;
    for (const char* section : {"MEMBER REBAR", "MEMBER TRANSFORM"}) {
        const size_t row = rows_of(section).first;
        const std::string head = by_rows.substr(row, by_rows.find('\n', row) - row);
        std::istringstream fields(head);
        std::string story, kind, name;
        fields >> story >> kind >> name;
        const size_t at = by_rows.find(" " + name, row) + 1;
        ASSERT_LT(at, by_rows.find('\n', row)) << head;
        by_rows.replace(at, name.size(), "\"" + name + "\"");
    }
    const std::string plain_bytes = vorn::utf8_to_cp950(text), row_bytes = vorn::utf8_to_cp950(by_rows);
    std::string alone;
    {
        auto fresh = many_beams_building(false);
        EXPECT_EQ(read_over(*fresh, row_bytes, m_dir), "");
        alone = file_bytes(*fresh);
        EXPECT_EQ(fresh->get_floor("1F")->get_beam("B105")->get_endi_UShear_Plastic_Hinge(), 1);
        EXPECT_EQ(fresh->get_floor("1F")->get_beam("B105")->get_endj_UShear_Plastic_Hinge(), 1);
        EXPECT_EQ(fresh->get_floor("1F")->get_beam("B106")->get_Mark_Drawing(), 1);
        EXPECT_EQ(fresh->get_floor("1F")->get_beam("B104")->get_rotate_degree(), 0.5);
    }
    {
        auto fresh = many_beams_building(false);
        EXPECT_EQ(read_over(*fresh, plain_bytes, m_dir), "");
        EXPECT_TRUE(file_bytes(*fresh) == alone);
    }
}

// Members whose rebar rows are the same text share the values read from
// them: 600 beams of 105 kinds of rows, among them a beam named twice with
// rows of another kind, a member the model lacks with the rows of a kind
// that others have, rows that differ from others by a blank only, a bar name
// in quotes and rows ending in CR LF, read as the same file read row by row
// (its first member's name in quotes).
TEST_F(TextFile, MembersOfTheSameRebarRowsReadAsRowByRow) {
    CVORN_Error::Capture errors;
    auto designed = many_beams_building(true);
    std::string text = utf8(talm_bytes(*designed, m_dir));
    const size_t section = text.find("MEMBER REBAR");
    ASSERT_NE(section, std::string::npos);
    // A member's head line in the section, by its name.
    auto head_of = [&text, section](const std::string& name) {
        const size_t at = text.find("    " + name + "\n", section);
        EXPECT_NE(at, std::string::npos) << name;
        return at;
    };
    // The k-th of a member's six rows (0: its head line).
    auto row_of = [&text](size_t head, int k) {
        size_t at = text.rfind('\n', head) + 1;
        for (int i = 0; i < k; ++i) at = text.find('\n', at) + 1;
        return at;
    };
    text.replace(head_of("B650"), 9, "    B101\n");
    text.replace(head_of("B105"), 9, "   XB105\n");
    for (const char* name : {"B200", "B305"}) {
        const size_t w = row_of(head_of(name), 6);
        text.insert(text.find(' ', w), " ");
    }
    {
        // The top bars' name: the field after the row's tag.
        const size_t bar = text.find_first_not_of(' ', text.find(' ', row_of(head_of("B410"), 1)));
        text.insert(text.find(' ', bar), "\"");
        text.insert(bar, "\"");
    }
    for (const char* name : {"B120", "B121", "B122"}) {
        const size_t head = head_of(name);
        for (int k = 6; k >= 0; --k) text.insert(text.find('\n', row_of(head, k)), "\r");
    }
    std::string by_rows = text;
    {
        const size_t row = by_rows.find('\n', by_rows.find('\n', section) + 1) + 1;
        size_t head = row;
        while (by_rows.compare(by_rows.find_first_not_of(' ', head), 2, "//") == 0) head = by_rows.find('\n', head) + 1;
        const size_t name = by_rows.find_last_of(' ', by_rows.find('\n', head)) + 1;
        by_rows.insert(by_rows.find('\n', head), "\"");
        by_rows.insert(name, "\"");
    }
    const std::string plain_bytes = vorn::utf8_to_cp950(text), row_bytes = vorn::utf8_to_cp950(by_rows);
    std::string alone, alone_report;
    {
        auto fresh = many_beams_building(false);
        EXPECT_EQ(read_over(*fresh, row_bytes, m_dir), "");
        alone = file_bytes(*fresh);
        alone_report = inq_talm_report(*fresh).str();
        EXPECT_NE(alone_report.find("XB105 不在分析模型中"), std::string::npos) << alone_report;
        EXPECT_EQ(fresh->get_floor("1F")->get_beam("B101")->get_MemberRebar()->inq_talm_text(),
                  designed->get_floor("1F")->get_beam("B650")->get_MemberRebar()->inq_talm_text());
        for (const char* name : {"B120", "B200", "B410"})
            EXPECT_EQ(fresh->get_floor("1F")->get_beam(name)->get_MemberRebar()->inq_talm_text(),
                      designed->get_floor("1F")->get_beam(name)->get_MemberRebar()->inq_talm_text())
                << name;
    }
    {
        auto fresh = many_beams_building(false);
        EXPECT_EQ(read_over(*fresh, plain_bytes, m_dir), "");
        EXPECT_EQ(inq_talm_report(*fresh).str(), alone_report);
        EXPECT_TRUE(file_bytes(*fresh) == alone);
    }
}

// A story's limit rule read from awkward texts comes out as the plain reading
// gives it: the text found after the key, split at the file's separators and
// ";" into whole numbers, taken when all twelve are, else the default.
TEST_F(TextFile, RuleTextsReadAsThePlainSplitReadsThem) {
    const char* const texts[] = {
        "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12;",
        "1,2,3,4,5,6,7,8,9,10,11,12",
        "\t1\t2 3  4,5 ,6, 7;8;9;;10,,11 12 ;",
        "-1, +2, 03, 4, 5, 6, 7, 8, 9, 10, 11, 12;",
        "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12  // kept from an older file",
        "\"1\", 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12;",
        "\"1, 2\", 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13;",
        "\"\", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12;",
        "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11;",
        "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13;",
        "1, 2, x, 4, 5, 6, 7, 8, 9, 10, 11, 12;",
        "1.5, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12;",
        "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 99999999999999999999;",
        ";",
        "",
    };
    for (const char* top : {"2F", "屋突%s"}) {
        auto designed = two_story_building(true, top);
        const std::string good = utf8(talm_bytes(*designed, m_dir));
        const std::string key = std::string(top) + ".limit.girder=";
        for (const char* text : texts)
            for (bool crlf : {false, true}) {
                SCOPED_TRACE(std::string(top) + " [" + text + "]" + (crlf ? " CRLF" : ""));
                std::string bytes = replace_line(good, key, key + text);
                if (crlf) {
                    std::string lines;
                    for (char ch : bytes) lines += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
                    bytes = lines;
                }
                // The plain reading of the same bytes.
                vorn_test::write_bytes(m_dir.file("in.txt"), bytes);
                CExtraRule_Beam expected;
                {
                    CStdioFile in;
                    ASSERT_TRUE(in.Open(m_dir.file("in.txt").c_str(), CFile::modeRead | CFile::typeText));
                    CVORN_Ctl_CStdioFile ctl;
                    init_FileCtl(ctl, &in);
                    ctl.scan_all_sections();
                    ctl.locate_section_next("STORY MATERIAL DATA GIRDER");
                    CString found;
                    ASSERT_EQ(ctl.locate_v_after(nullptr, key.c_str(), found), 1);
                    std::vector<long> values;
                    string_2_tokens(found, values, ctl.inq_separators() + ";");
                    if (!expected.set_data(values) || values.size() != CExtraRule_Beam::COUNT)
                        expected.set_default(CExtraRule_Beam::KIND_GIRDER);
                }
                auto fresh = two_story_building(false, top);
                CVORN_Error::Capture errors;
                read_over(*fresh, bytes, m_dir);
                EXPECT_EQ(fresh->get_floor(top)->get_mpParameter_RC_Girder()->mo_ExtraRule, expected);
                // The other story's rule is read as written.
                EXPECT_EQ(fresh->get_floor("1F")->get_mpParameter_RC_Girder()->mo_ExtraRule,
                          designed->get_floor("1F")->get_mpParameter_RC_Girder()->mo_ExtraRule);
            }
    }
}

// A story parameter row's fields found in place are the fields the whole
// split gives: rows with the empty code "" where the writer puts it and
// wherever else, other quotes, blanks, tabs, commas, CR, NUL, wrong counts.
TEST(ParameterRowFields, AreTheFieldsOfTheWholeSplit) {
    std::vector<std::string> rows = {
        "   40F      \"\"      #7      #7      #7      #4      #4     20.00    10.00   ",
        "   40F          280.0   4200.0   2800.0   2800.0     4.00     4.00     4.00",
        "\"\" #7 #7",
        "1F \"\"",
        "1F,\"\",#7,,#4\t20",
        "1F\t\"\"\t#7\r",
        "1F \"\"x #7",
        "1F x\"\" #7",
        "1F \"\"\"\" #7",
        "1F \"\" #7 \"\"",
        "1F \"G 1\" #7",
        "1F \" \" #7",
        "1F \"\" #7 \"a",
        "1F \"",
        "\"",
        "\"\"",
        "",
        "   ",
        "1F \"\" #7 x\"y\" z",
        std::string("1F \"\" #7\0 #8", 12),
        std::string("1F\0 \"\" #7", 10),
        "屋頂層 \"\" #7 #7 12.5",
        "1F \"\" #7 #7 #7 #4 #4 20.00 10.00 extra",
    };
    std::mt19937 random(18);
    const char pieces[] = {' ', ' ', '\t', ',', '"', '"', 'a', '1', '#', '\r', '.'};
    for (int k = 0; k < 400; ++k) {
        std::string row;
        const size_t length = random() % 14;
        for (size_t i = 0; i < length; ++i) row += pieces[random() % sizeof(pieces)];
        rows.push_back(row);
    }
    for (const char* separators : {" ,\t", " \t", ","}) {
        for (const std::string& text : rows) {
            SCOPED_TRACE(std::string("[") + text + "] at [" + separators + "]");
            const CString line{std::string_view(text)};
            std::vector<CString> whole;
            const int expected = string_2_tokens(line.GetString(), whole, separators);
            std::vector<std::string_view> fields;
            std::vector<CString> held;
            ASSERT_EQ(vorn::split_parameter_row(line, separators, fields, held), expected);
            ASSERT_EQ(fields.size(), whole.size());
            for (size_t i = 0; i < whole.size(); ++i) EXPECT_EQ(fields[i], whole[i].view()) << i;
        }
    }
}
