// "Drawing_Dump" run by talm as a user runs it: the dump of a drawing record
// found by name or tree path goes to the file; an unknown record, a missing
// argument or a file that cannot be written fails the run (status 1) and
// leaves no file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "run_process.h"
#include "temp_dir.h"
#include "test_path.h"

namespace {

vorn_test::ProcessRun talm(const std::vector<std::string>& runs, const vorn_test::TempDir& dir) {
    std::vector<std::string> argv{TALM_EXE, "--profile", dir.file("talm.ini")};
    for (const std::string& r : runs) {
        argv.push_back("--run");
        argv.push_back(r);
    }
    return vorn_test::run_process(std::move(argv), dir);
}

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DrawingDump, DumpsTheRecordNamedByNameOrPath) {
    vorn_test::TempDir dir;
    const std::string by_name = dir.file("柱 dump.txt"), by_path = dir.file("beams.txt");
    auto r = talm({"Drawing_Dump record=柱配筋圖;file=" + by_name + ";",
                   "Drawing_Dump record=/梁配筋圖;file=" + by_path + ";"},
                  dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read(by_name), "record 柱配筋圖 CKT_DrawCtl_Column\n");
    EXPECT_EQ(read(by_path), "record 梁配筋圖 CKT_DrawCtl_Beam\n");
}

TEST(DrawingDump, RefusalsFailTheRunAndWriteNothing) {
    vorn_test::TempDir dir;
    const std::string out = dir.file("out.txt");
    struct Case {
        std::string run;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"Drawing_Dump record=沒有這張圖;file=" + out + ";", "找不到記錄 沒有這張圖"},
        {"Drawing_Dump record=梁配筋圖/S1;file=" + out + ";", "找不到記錄 S1"},
        {"Drawing_Dump file=" + out + ";", "record="},
        {"Drawing_Dump record=柱配筋圖;file=" + dir.file("no such folder/out.txt") + ";", "寫檔失敗"},
        // A list of no spans is nothing to write.
        {"Drawing_Dump record=柱配筋圖;form=list;file=" + out + ";", "沒有梁配筋跨"},
        {"Drawing_Dump record=梁配筋圖;form=TYPE_K;file=" + out + ";", "沒有梁配筋圖, form=TYPE_K"},
    };
    for (const Case& c : cases) {
        auto r = talm({c.run}, dir);
        EXPECT_EQ(r.status, 1) << c.run;
        EXPECT_NE((r.out + r.err).find(c.message), std::string::npos) << c.run << "\n" << r.out << r.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.run;
    }
    // The last output of a run that gives up is left as it was.
    {
        std::ofstream earlier(out, std::ios::binary);
        earlier << "earlier\n";
    }
    auto r = talm({"Drawing_Dump record=柱配筋圖;form=list;file=" + out + ";"}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(read(out), "earlier\n");
    // A model file is never written over by a dump (a text model file's
    // head is enough to tell one).
    const std::string model = dir.file("model.txt");
    const std::string saved = "$VORN_TALM POSTPROCESSOR FILES\nTYPE= 6\nMODEL= demo.e2k\n";
    {
        std::ofstream file(model, std::ios::binary);
        file << saved;
    }
    r = talm({"Drawing_Dump record=梁配筋圖;file=" + model + ";"}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE((r.out + r.err).find("是模型檔, 不可覆寫"), std::string::npos) << r.out << r.err;
    EXPECT_EQ(read(model), saved);
}

}  // namespace
