// Members deleted by talm on the designed demo ("building.validate.member",
// 4.執行驗證 then 刪除異常桿件): whatever referred to them (the supports of
// the beams they carried, joints, groups, drawn spans) lets go, so that the
// summary of the story runs, the model saves, and the saved file reopens
// with every pointer resolved and saves again to the same text.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "designed_demo.h"
#include "run_process.h"
#include "temp_dir.h"
#include "test_path.h"

namespace delete_members_test {
namespace {

vorn_test::ProcessRun talm(const std::vector<std::string>& args, const vorn_test::TempDir& dir) {
    std::vector<std::string> argv{TALM_EXE, "--profile", dir.file("talm.ini")};
    argv.insert(argv.end(), args.begin(), args.end());
    return vorn_test::run_process(std::move(argv), dir);
}

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The demo with a beam 4.9 cm long beside 2F B1 (B99, from B1's first
// joint along its frame line), which the validation fails.
void write_demo_with_short_beam(const vorn_test::TempDir& dir) {
    std::string s = read(std::string(TALM_DEMO_DIR) + "/demo.e2k");
    const std::string eol = s.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    auto insert_after = [&s, &eol](const std::string& at, const std::string& text) {
        const size_t where = s.find(at + eol);
        ASSERT_NE(where, std::string::npos) << at;
        s.insert(where + at.size() + eol.size(), text + eol);
    };
    insert_after("  POINT \"21\"  20 14 ", "  POINT \"99\"  0.049 0 ");
    insert_after("  LINE  \"B1\"  BEAM  \"1\"  \"4\"  0", "  LINE  \"B99\"  BEAM  \"1\"  \"99\"  0");
    const size_t assign = s.find("  LINEASSIGN  \"B1\"  \"2F\"");
    ASSERT_NE(assign, std::string::npos);
    s.insert(assign, "  LINEASSIGN  \"B99\"  \"2F\"  SECTION \"B30X50\"  ANG  0  MESH \"POINTSANDLINES\"  " + eol);
    std::ofstream(dir.file("short.e2k"), std::ios::binary) << s;
}

struct Case {
    const char* name;
    // The model deleted from: the shared designed demo (numbered, drawn)
    // or the demo with the short beam as imported (no groups, no drawings).
    bool short_beam;
    // Statements before the validation.
    const char* before;
    const char* deleted;  // one member the deletion lists
};

}  // namespace

TEST(TalmDeleteMembers, DeletedBeamsLeaveAModelThatWorksSavesAndReopensWhole) {
    const Case cases[] = {
        // 2F B1's top bars emptied in the span editor (yes to the question
        // of bars short of their need): the girder that carries B18 fails
        // and goes.
        {"designed, numbered and drawn: a girder", false,
         "select 2F B1\nrun CKT_DrawBeams.edit.rebar life=long;ViewMethod=0;\nanswer yes\nset 2.1 Top外=\nanswer yes\n"
         "press 計算\nend\n",
         "  2F B1\n"},
        {"imported, no groups, no drawings: a short beam", true, "", "  2F B99\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vorn_test::TempDir dir;
        std::string model;
        if (c.short_beam) {
            write_demo_with_short_beam(dir);
            const vorn_test::ProcessRun made =
                talm({"--run", "Import_ETABS_Text path=" + dir.file("short.e2k") + ";", "--save", dir.file("short.TALM")},
                     dir);
            ASSERT_EQ(made.status, 0) << made.out << made.err;
            model = dir.file("short.TALM");
        } else {
            model = vorn_test::copy_shared_designed_demo(TALM_EXE, TALM_DEMO_DIR, dir);
        }
        std::ofstream(dir.file("delete.talm"))
            << c.before
            << "select story 2F\nrun building.validate.member\nset beam=1\npress 4.執行驗證\nanswer yes\n"
               "press 刪除異常桿件\nend\nrun Model_Summary beams=2F\nrun Export_VORN_TALM path="
            << dir.file("t1.txt") << ";binary=no;\n";
        const vorn_test::ProcessRun deleted =
            talm({model, "--script", dir.file("delete.talm"), "--save", dir.file("deleted.TALM")}, dir);
        ASSERT_EQ(deleted.status, 0) << deleted.out << deleted.err;
        EXPECT_TRUE(contains(deleted.out, std::string("異常桿件\n") + c.deleted)) << deleted.out;
        // What the deleted member carried rests on nothing there now.
        if (!c.short_beam) {
            EXPECT_TRUE(contains(deleted.out, "\n    B18          beam       B30X50           660.0  none ")) << deleted.out;
            // Said at the deletion: its forces are those of the analysis
            // that had the girder.
            EXPECT_TRUE(contains(deleted.out, "NOTE: 支承已刪除之梁 ")) << deleted.out;
            EXPECT_TRUE(contains(deleted.out, "2F B18 (")) << deleted.out;
            // And again at the design run, which designs it from those forces.
            const vorn_test::ProcessRun design = talm(
                {dir.file("deleted.TALM"), "--run", "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=2F;"}, dir);
            ASSERT_EQ(design.status, 0) << design.out << design.err;
            EXPECT_TRUE(contains(design.out, "NOTE: 一端無支承之梁 1 支, 依原分析模型之內力設計 (其支承如已刪除, "
                                             "請重新分析後再設計): 2F B18 (I端)\n"))
                << design.out;
        }
        const vorn_test::ProcessRun reopened =
            talm({dir.file("deleted.TALM"), "--run", "Model_Summary beams=2F", "--run",
                  "Export_VORN_TALM path=" + dir.file("t2.txt") + ";binary=no;"},
                 dir);
        ASSERT_EQ(reopened.status, 0) << reopened.out << reopened.err;
        for (const std::string* text : {&deleted.err, &deleted.out, &reopened.err, &reopened.out})
            EXPECT_FALSE(contains(*text, "could not be resolved")) << *text;
        const std::string saved = read(dir.file("t1.txt"));
        EXPECT_FALSE(saved.empty());
        EXPECT_EQ(saved, read(dir.file("t2.txt")));
        // The text model file opened (over its analysis model, as written)
        // keeps the deletion (the analysis model
        // under it still has the member): the member is deleted again, said,
        // and the text written from it is the same.
        for (const char* name : {"demo.e2k", "demo.s3d"})
            if (!c.short_beam)
                std::ofstream(dir.file(name), std::ios::binary) << read(std::string(TALM_DEMO_DIR) + "/" + name);
        const vorn_test::ProcessRun text =
            talm({dir.file("t1.txt"), "--run", "Model_Summary check=yes;", "--run",
                  "Export_VORN_TALM path=" + dir.file("t3.txt") + ";binary=no;"},
                 dir);
        ASSERT_EQ(text.status, 0) << text.out << text.err;
        const std::string member = std::string(c.deleted).substr(2, std::string(c.deleted).size() - 3);
        EXPECT_TRUE(contains(text.out, "自分析模型刪除: " + member + "\n")) << text.out;
        EXPECT_TRUE(contains(text.out, "模型檢查: OK")) << text.out;
        EXPECT_EQ(saved, read(dir.file("t3.txt")));
    }
}

}  // namespace delete_members_test

namespace delete_members_test {

// A girder in the middle of a drawn continuous beam deleted (2F B5 of B4-B5-B6,
// drawn with 3F's): its span goes and the drawing keeps B4 and B6, which on 3F
// are not next to each other. The drawings written as TYPE_K and read back
// replacing them tie each span to the beam it names again: every drawing
// replaced, none added, no span left standing for no beam.
TEST(TalmDeleteMembers, DrawingsOfSpansAroundADeletedGirderAreReadBackTiedToTheirBeams) {
    vorn_test::TempDir dir;
    const std::string model = vorn_test::copy_shared_designed_demo(TALM_EXE, TALM_DEMO_DIR, dir);
    std::ofstream(dir.file("delete.talm"))
        << "select 2F B5\nrun CKT_DrawBeams.edit.rebar life=long;ViewMethod=0;\nanswer yes\nset 2.1 Top外=\nanswer yes\n"
           "press 計算\nend\nselect story 2F\nrun building.validate.member\nset beam=1\npress 4.執行驗證\nanswer yes\n"
           "press 刪除異常桿件\nend\nrun Drawing_Dump record=/;form=TYPE_K;file="
        << dir.file("k0.txt") << ";\nrun RC.DrawBeams.Import file=" << dir.file("k0.txt")
        << ";format=simple;existing=replace;\nrun Model_Summary check=yes\nrun Drawing_Dump record=/;form=TYPE_K;file="
        << dir.file("k1.txt") << ";\n";
    const vorn_test::ProcessRun run = talm({model, "--script", dir.file("delete.talm")}, dir);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(contains(run.out, "已刪除1異常桿件\n  2F B5\n")) << run.out;
    EXPECT_TRUE(contains(run.out, "(2~3)<B5> 刪除 (2F B5 已不在模型中)")) << run.out;
    EXPECT_TRUE(contains(run.out, "模型檢查: OK")) << run.out;
    auto heads = [](const std::string& text) {
        std::vector<std::string> out;
        for (size_t at = text.find("F.NO="); at != std::string::npos; at = text.find("F.NO=", at + 1))
            out.push_back(text.substr(at, text.find('\n', at) - at));
        return out;
    };
    const std::vector<std::string> before = heads(read(dir.file("k0.txt")));
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(std::find(before.begin(), before.end(),
                          "F.NO=XX-2 3F         \"(2~3)<B4>\"( 40* 70)          \"(2~3)<B6>\"( 40* 70)") != before.end());
    EXPECT_TRUE(contains(run.out, "取代梁配筋圖 " + std::to_string(before.size()) + " 張")) << run.out;
    EXPECT_EQ(heads(read(dir.file("k1.txt"))), before);
}

}  // namespace delete_members_test

namespace delete_members_test {

// Beams joined into a continuous beam (Assign_BeamGroup, 1.52 B7-B8-B9 named
// GU1 on every story) leave the story's beam list: their drawn spans go when
// the command ends, said, and the model check finds nothing; the sheets made
// again draw GU1. An abort takes the join back and keeps the drawings.
TEST(TalmDeleteMembers, BeamsJoinedIntoAContinuousBeamTakeTheirDrawingsWith) {
    vorn_test::TempDir dir;
    const std::string model = vorn_test::copy_shared_designed_demo(TALM_EXE, TALM_DEMO_DIR, dir);
    const std::string join =
        "select building\nrun Assign_BeamGroup\nset 1.2 群組名稱=GU1\nset 1.51 切換點選多跨合成=1\n"
        "set 1.52 多跨合成:梁名=B7-B8-B9\npress 暫存\n";
    std::ofstream(dir.file("join.talm"))
        << join << "end\nrun Model_Summary check=yes\nrun RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;"
        << "existing=replace;\nrun Model_Summary check=yes\nrun Drawing_Dump record=/;form=TYPE_K;file="
        << dir.file("k.txt") << ";\n";
    const vorn_test::ProcessRun joined = talm({model, "--script", dir.file("join.talm")}, dir);
    ASSERT_EQ(joined.status, 0) << joined.out << joined.err;
    EXPECT_TRUE(contains(joined.out, "串梁之梁跨原有梁配筋圖刪除 (請重新建立梁配筋圖):\n")) << joined.out;
    EXPECT_TRUE(contains(joined.out, "  梁配筋圖 2~3 (2~3)<B7> (2~3)<B8> (2~3)<B9> 已無梁跨, 刪除\n")) << joined.out;
    EXPECT_EQ(count_of(joined.out, "模型檢查: OK\n"), 2u) << joined.out << joined.err;
    const std::string k = read(dir.file("k.txt"));
    EXPECT_TRUE(contains(k, "\"(2~3)GU1\"")) << k.substr(0, 400);
    EXPECT_FALSE(contains(k, "(2~3)<B7>"));

    std::ofstream(dir.file("abort.talm"))
        << join << "abort\nrun Drawing_Dump record=/;form=TYPE_K;file=" << dir.file("k1.txt") << ";\n";
    const vorn_test::ProcessRun aborted = talm({model, "--script", dir.file("abort.talm")}, dir);
    ASSERT_EQ(aborted.status, 0) << aborted.out << aborted.err;
    EXPECT_FALSE(contains(aborted.out, "串梁之梁跨原有梁配筋圖刪除")) << aborted.out;
    EXPECT_TRUE(contains(read(dir.file("k1.txt")), "\"(2~3)<B7>\""));
}

}  // namespace delete_members_test
