// The group-beam attributes: their text language (the editing samples
// validate, bad rows give their messages), lookups, undo, and both model
// files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CKT_Beam.h"
#include "CKT_Building.h"
#include "text_model_file.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_Group_Beam.h"
#include "CStdioFile.h"
#include "CVORN_Attribute_by_GroupBeam.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_Error.h"
#include "CVORN_RebarTableCtl.h"
#include "binary_file_support.h"
#include "model_builder.h"
#include "temp_dir.h"
#include "text_codec.h"

using namespace binary_file_test;
using A = CVORN_Attribute_by_GroupBeam;

namespace {

// Stories 9F down to 3F, each with the beam groups the samples name.
std::unique_ptr<CKT_Building> sample_stories() {
    // The groups are made by hand on each of the seven stories and hold no beams. The dummy base
    // gets none. Stories below 3F are absent on purpose of the tests: rows naming 2F or 1F must
    // fail.
    vorn_test::model_builder mb;
    for (int s = 9; s >= 3; --s) mb.story(std::to_string(s) + "F", 300);
    auto b = mb.dummy_base().build();
    for (CKT_Floor* f : b->get_Floors().get_list()) {
        if (f->is_dummy_base()) continue;
        for (const char* name : {"b28", "b29", "b30", "G3", "G4", "G5", "G6", "G12", "G15"}) {
            auto* g = new CKT_Group_Beam;
            g->set_name(name);
            f->add_record(g);
        }
    }
    return b;
}

// Binds an unbound control with the model file's rules.
CVORN_Ctl_CStdioFile rules() {
    // With no file bound, the control carries only the settings init_FileCtl gives it, which is
    // enough to validate rows already in memory.
    CVORN_Ctl_CStdioFile ctl;
    init_FileCtl(ctl, nullptr);
    return ctl;
}

// Validates rows as the kind's raw lines: the thrown text, empty on success.
std::string validate_rows(CKT_Building& b, long type, const std::vector<CString>& rows) {
    // The kind is emptied first, so several calls on one building do not see each other's groups.
    // Only a thrown CString becomes text; any other exception leaves the function.
    A& a = b.get_Attribute_by_GroupBeam();
    a.empty(type);
    a.inq_RawData(type) = rows;
    CVORN_Ctl_CStdioFile ctl = rules();
    try {
        a.validate(type, ctl);
    } catch (const CString& e) {
        return e.str();
    }
    return "";
}

// "story:group" of each group in the kind's index order.
std::vector<std::string> named(A& a, long type) {
    // The order of get_groups is kept, not sorted, so tests can check it. Each group must lie in a
    // floor, as the ancestor is used without a null check.
    std::vector<CKT_Group_Beam*> groups;
    a.get_groups(type, groups);
    std::vector<std::string> out;
    for (CKT_Group_Beam* g : groups)
        out.push_back(g->get_ancestor(RUNTIME_CLASS(CKT_Floor))->get_name().str() + ":" + g->get_name().str());
    return out;
}

class Attributes : public BinaryFileTest {
protected:
    vorn_test::TempDir m_dir;
};

}  // namespace

TEST_F(Attributes, TheEditingSamplesValidate) {
    auto b = sample_stories();
    A& a = b->get_Attribute_by_GroupBeam();
    // For each kind, the number of values per group and the number of groups its sample must give
    // once validated.
    struct Case {
        long type;
        long values;
        size_t groups;
    } cases[] = {{A::REBAR_SIZE, 2, 15}, {A::PLOTTYPE, 2, 13}, {A::ANCHOR, 2, 4}, {A::CANTILEVER, 2, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The editing file of the kind with its sample, read back as the
        // editing command reads it.
        const std::string path = m_dir.file("edit.txt");
        {
            CStdioFile out;
            ASSERT_TRUE(out.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText));
            CVORN_Ctl_CStdioFile ctl;
            init_FileCtl(ctl, &out);
            a.write_talm(c.type, ctl, 1, 0, 0);
            // The file is closed here so that its text is complete before the same path is opened
            // again for reading.
            out.Close();
        }
        CStdioFile in;
        ASSERT_TRUE(in.Open(path.c_str(), CFile::modeRead | CFile::typeText));
        CVORN_Ctl_CStdioFile ctl;
        init_FileCtl(ctl, &in);
        // The sections are scanned before read_talm is asked for the one of this kind; the same
        // control then supplies the rules for validate.
        ctl.scan_all_sections();
        a.read_talm(c.type, ctl);
        ASSERT_NO_THROW(a.validate(c.type, ctl));
        EXPECT_EQ(a.inq_value_count(c.type), c.values);
        EXPECT_EQ(a.inq_group_IDs(c.type)->size(), c.groups);
    }
    // Hand-checked values of the samples.
    CKT_Group_Beam* b28_8F = dynamic_cast<CKT_Group_Beam*>(
        b->get_floor("8F")->floorgroup_search_group(RUNTIME_CLASS(CKT_Beam), "b28"));
    CKT_Parameter_RC_Beam p;
    // The kinds are kept side by side, so the results of the passes above are still there to look
    // up. A return of 1 means that the group has a value of this kind.
    ASSERT_EQ(a.inq_data(A::REBAR_SIZE, b28_8F, p), 1);
    EXPECT_EQ(REBAR_NAME(p.get_Rebar(0)), "#7");
    EXPECT_EQ(REBAR_NAME(p.get_Stirrup()), "#4");
    EXPECT_EQ(REBAR_NAME(p.get_Tor()), "#6");
    // Starting at -1, a value no check below expects, shows a lookup that reports success without
    // writing its result.
    int on = -1;
    EXPECT_EQ(a.inq_data(A::PLOTTYPE, b28_8F, on), 1);
    EXPECT_EQ(on, 1);  // girder
    CKT_Group_Beam* g12_5F = dynamic_cast<CKT_Group_Beam*>(
        b->get_floor("5F")->floorgroup_search_group(RUNTIME_CLASS(CKT_Beam), "G12"));
    // The extra index picks the end of the beam: for "0A", index 0 reads the "0" and gives 0,
    // index 1 reads the "A" and gives 1.
    EXPECT_EQ(a.inq_data(A::ANCHOR, g12_5F, 0L, on), 1);
    EXPECT_EQ(on, 0);  // "0A": the J end only
    EXPECT_EQ(a.inq_data(A::ANCHOR, g12_5F, 1L, on), 1);
    EXPECT_EQ(on, 1);

    // The validated listing.
    const CString listed = a.inq_talm_text(A::ANCHOR, "$VORN_TALM ", "//", 0, 0, 1);
    EXPECT_EQ(listed.str(),
              "$VORN_TALM REBAR ANCHOR IJ BY GROUPBEAM       //...設定繪圖-LR端主筋要錨錠\n"
              "//\n// ****** 驗證資料****** :\ngroup= 2\ntype= 0A\n   5F G12\n   3F G12\ntype= A0\n   5F G15\n   3F G15\n");
}

TEST_F(Attributes, BadRowsSayWhatIsWrong) {
    auto b = sample_stories();
    // Each case spoils one thing in rows that would otherwise pass: a missing bar size, no group
    // names, an unknown start or end story, an unknown group, a line count above the rows that
    // follow, a huge group count, and one group under two types. For "5F 6F b99" the message names
    // 6F, the upper story, although the row starts with 5F.
    struct Case {
        long type;
        std::vector<CString> rows;
        std::string message;
    } cases[] = {
        {A::REBAR_SIZE, {"group= 1", "type= RC #7 #7 #7 #4", "line= 1", "5F 6F b28"},
         "該行必須有6個鋼筋號數, ex: RC #7 #7 #7 #4 #6"},
        {A::PLOTTYPE, {"group= 1", "type= girder", "line= 1", "5F 6F"},
         "NG: 資料不足,只有起迄樓層,沒有梁跨, \ninput:5F 6F"},
        {A::PLOTTYPE, {"group= 1", "type= girder", "line= 1", "2F 6F b28"}, "NG: 起始樓層=2F ?, \ninput:2F 6F b28"},
        {A::PLOTTYPE, {"group= 1", "type= girder", "line= 1", "5F 1F b28"}, "NG: 終止樓層=1F ?, \ninput:5F 1F b28"},
        {A::PLOTTYPE, {"group= 1", "type= girder", "line= 1", "5F 6F b99"},
         "NG: 查無群組名稱, 樓層=6F, 群組名稱=b99, \n原稿:5F 6F b99"},
        {A::PLOTTYPE, {"group= 1", "type= girder", "line= 2", "5F 6F b28"}, "NG: line=2 ?"},
        {A::PLOTTYPE, {"group= 1000000000", "type= girder", "line= 1", "5F 6F b28"}, "NG: group=1000000000 ?"},
        {A::ANCHOR, {"group= 2", "type= A0", "line= 1", "5F 5F G12", "type= AA", "line= 1", "5F 5F G12"},
         "NG: 梁編號重複 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string got = validate_rows(*b, c.type, c.rows);
        // Only the beginning is compared, so a table entry may leave out the rest of a message. A
        // text shorter than the entry fails as well, and the full text is printed.
        EXPECT_EQ(got.substr(0, c.message.size()), c.message) << got;
    }
}

TEST_F(Attributes, ACantileverRowNamingAnotherBeamFails) {
    auto b = sample_stories();
    // A beam with no neighbour in its frame line is no cantilever.
    CKT_Floor* story = b->get_floor("5F");
    // The groups of sample_stories are empty, and a cantilever row for them passes, as the undo
    // test shows. This test therefore has to put a real beam into b28.
    auto* beam = new CKT_Beam;
    beam->set_name("B7");
    story->add_record(beam);
    auto* g = dynamic_cast<CKT_Group_Beam*>(story->floorgroup_search_group(RUNTIME_CLASS(CKT_Beam), "b28"));
    ASSERT_NE(g, nullptr);
    g->push_beam(beam, 1);
    const std::string got = validate_rows(*b, A::CANTILEVER, {"group= 1", "type= yes", "line= 1", "5F 5F b28"});
    // The beam describes itself here, after it was added to its story, so the expected text
    // follows its place in the model and not a fixed wording.
    const std::string expected = "NG: " + beam->who_am_I().str() + " 非懸臂梁, \ninput:5F 5F b28";
    EXPECT_EQ(got, expected);
    // A kind whose rows fail keeps no groups, not even part of them.
    EXPECT_TRUE(b->get_Attribute_by_GroupBeam().inq_group_IDs(A::CANTILEVER)->empty());
    // The other kinds take the same group.
    EXPECT_EQ(validate_rows(*b, A::PLOTTYPE, {"group= 1", "type= beam", "line= 1", "5F 5F b28"}), "");
}

TEST_F(Attributes, StoriesGivenEitherWayRoundNameTheSameGroups) {
    auto b = sample_stories();
    A& a = b->get_Attribute_by_GroupBeam();
    // Three stories with two groups each give six entries, listed from 6F down whichever story the
    // row names first.
    ASSERT_EQ(validate_rows(*b, A::PLOTTYPE, {"group= 1", "type= beam", "line= 1", "4F 6F G3 G4"}), "");
    // This is a copy of the names, as the next validate_rows empties the kind.
    const auto forward = named(a, A::PLOTTYPE);
    ASSERT_EQ(validate_rows(*b, A::PLOTTYPE, {"group= 1", "type= beam", "line= 1", "6F 4F G3 G4"}), "");
    EXPECT_EQ(named(a, A::PLOTTYPE), forward);
    EXPECT_EQ(forward, (std::vector<std::string>{"6F:G3", "6F:G4", "5F:G3", "5F:G4", "4F:G3", "4F:G4"}));
}

TEST_F(Attributes, GroupsKeepTheOrderTheyWereGivenIn) {
    // Lists and the written text follow the rows, not where the groups lie
    // in memory: a model written, read and written again gives the same text.
    auto b = sample_stories();
    A& a = b->get_Attribute_by_GroupBeam();
    ASSERT_EQ(validate_rows(*b, A::PLOTTYPE, {"group= 1", "type= beam", "line= 2", "5F 5F G6 b28 G12", "4F 4F G3 b30 G15 b29"}),
              "");
    EXPECT_EQ(named(a, A::PLOTTYPE),
              (std::vector<std::string>{"5F:G6", "5F:b28", "5F:G12", "4F:G3", "4F:b30", "4F:G15", "4F:b29"}));
    // The listing must give each story's groups in the order of its row. Sorting by name would put
    // G12 before G6.
    const std::string text = a.inq_talm_text(A::PLOTTYPE, "$", "//", 0, 0, 1).str();
    EXPECT_NE(text.find("   5F G6 b28 G12\n   4F G3 b30 G15 b29\n"), std::string::npos) << text;
    // Emptied, the kind lists nothing and takes new rows afresh.
    ASSERT_EQ(validate_rows(*b, A::PLOTTYPE, {"group= 1", "type= beam", "line= 1", "3F 3F G5"}), "");
    EXPECT_EQ(named(a, A::PLOTTYPE), std::vector<std::string>{"3F:G5"});
}

TEST_F(Attributes, UndoRestoresAKindAsItWas) {
    auto b = sample_stories();
    A& a = b->get_Attribute_by_GroupBeam();
    ASSERT_EQ(validate_rows(*b, A::CANTILEVER, {"group= 1", "type= yes", "line= 1", "5F 5F b28"}), "");
    // Saves the kind's present state on the undo stack. An empty kind adds nothing, so the stack
    // holds one entry after both calls.
    a.push_back(A::CANTILEVER);
    a.push_back(A::PLOTTYPE);  // empty: not pushed
    EXPECT_EQ(a.inq_stack_size(), 1);
    // The new rows cover 3F to 9F with one group each, seven in all, so the state differs clearly
    // from the single group that was saved.
    ASSERT_EQ(validate_rows(*b, A::CANTILEVER, {"group= 1", "type= no", "line= 1", "3F 9F b29"}), "");
    EXPECT_EQ(a.inq_group_IDs(A::CANTILEVER)->size(), 7u);
    // No kind is given: the saved entry itself tells which one to restore.
    a.pop_back();
    EXPECT_EQ(a.inq_stack_size(), 0);
    EXPECT_EQ(named(a, A::CANTILEVER), std::vector<std::string>{"5F:b28"});
    CString value;
    // The index is keyed by the group, so its first key is the one restored group, b28 on 5F.
    EXPECT_EQ(a.inq_data(A::CANTILEVER, a.inq_group_IDs(A::CANTILEVER)->begin()->first, value), 1);
    EXPECT_EQ(value, "yes");
}

TEST_F(Attributes, BothModelFilesKeepThem) {
    auto b = sample_stories();
    // The odd blanks and the trailing remark are there to show that the raw rows are kept as
    // typed, while validation takes only the stories and the group from them.
    const std::vector<CString> rows = {"group= 1", "type= AA", "line= 1", "   3F  4F  G12  // both ends"};
    ASSERT_EQ(validate_rows(*b, A::ANCHOR, rows), "");

    // Binary: stored from this version on, validated again when read.
    const std::string path = m_dir.file("m.TALM");
    vorn_test::write_bytes(path, file_bytes(*b));
    CKT_Building loaded;
    CString p(path.c_str());
    ASSERT_EQ(loaded.load_file(p), 1);
    EXPECT_EQ(loaded.get_Attribute_by_GroupBeam().inq_RawData(A::ANCHOR), rows);
    EXPECT_EQ(named(loaded.get_Attribute_by_GroupBeam(), A::ANCHOR), (std::vector<std::string>{"4F:G12", "3F:G12"}));
    // Equal bytes are possible because the test environment fixes the time of writing.
    EXPECT_EQ(file_bytes(loaded), file_bytes(*b));

    // A file of the version before carries none.
    {
        // The older version holds only while the file is written. The scope ends before the load,
        // so the reader runs under the current version and has to go by what the file says.
        version_override older("KTDLL_Structure", "FileVersion", "2026.12.12.1");
        vorn_test::write_bytes(path, file_bytes(*b));
    }
    CKT_Building old;
    ASSERT_EQ(old.load_file(p), 1);
    EXPECT_TRUE(old.get_Attribute_by_GroupBeam().is_empty(A::ANCHOR));

    // Text: the four sections last, the kinds without lines as "group= 0".
    CKT_Database_Channel* ch = b->get_database_channel();
    ch->set_program_id(6);
    const std::string text_path = m_dir.file("m.txt");
    write_talm_file(*b, text_path.c_str());
    // The text file is in CP950 and the literals here are in UTF-8, so it is converted before
    // comparing.
    const std::string text = vorn::cp950_to_utf8(vorn_test::read_bytes(text_path));
    const std::string tail =
        "$VORN_TALM REBAR SIZE BY GROUPBEAM\ngroup= 0\n$VORN_TALM PLOTTYPE BY GROUPBEAM\ngroup= 0\n"
        "$VORN_TALM REBAR ANCHOR IJ BY GROUPBEAM\ngroup= 1\ntype= AA\nline= 1\n   3F  4F  G12  // both ends\n"
        "$VORN_TALM CANTILEVER COPY BY GROUPBEAM\ngroup= 0\n";
    // Without this check a shorter text would make the start position below wrap around, and
    // substr would throw instead of the test failing with a message.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}
