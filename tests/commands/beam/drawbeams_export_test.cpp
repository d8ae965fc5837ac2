// "RC.DrawBeams.export.DWG" run by talm on a binary model file with two beam
// sheets and three drawings, as a user's script runs it: the DXF read back
// by ezdxf (37 layers, one block per drawing inserted once, each sheet frame
// at its grid place, the span table), the log, the name rules (any
// extension gives ".dxf", one file per sheet numbered by sheet place, each
// the file its sheet gives alone), and a fresh profile that holds the drawing settings' defaults afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CVORN_Error.h"
#include "binary_file_support.h"
#include "model_builder.h"
#include "temp_dir.h"
#include "test_path.h"

using namespace binary_file_test;

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool exists(const std::string& path) { return std::ifstream(path).good(); }

// The model file: stories 2F and 1F with RC beams B1, B2; sheet "p-1" with
// two drawings (B1 B2 over both stories, and a drawing tied to no model
// beam), sheet "p-2" with one drawing of B1.
// scale, when given, is the drawings' scale (1:scale on A1).
std::string model_file(double scale = 0.0) {
    auto building = vorn_test::model_builder().story("2F", 320).story("1F", 400).dummy_base().build();
    auto* girder = vorn_test::add_frame_section_rect(*building, "G40X70", 40, 70);
    std::map<std::string, CKT_Joint*> joints;
    auto joint = [&](double x, double z) {
        const std::string name = std::to_string(int(x)) + "-" + std::to_string(int(z));
        CKT_Joint*& j = joints[name];
        if (!j) j = vorn_test::add_joint_at(*building, name.c_str(), MKT_Vector3d(x, 0, z));
        return j;
    };
    const double levels[] = {720, 400};
    for (int s = 0; s < 2; ++s)
        for (int b = 0; b < 2; ++b)
            vorn_test::add_line_member<CKT_Beam_RC>(*building->get_floor(s == 0 ? "2F" : "1F"),
                                                    b == 0 ? "B1" : "B2", joint(600.0 * b, levels[s]),
                                                    joint(600.0 * (b + 1), levels[s]), girder);
    auto drawing = [&](std::vector<const char*> names, long stories, double x, double y) {
        auto* d = new CKT_DrawBeams;
        d->set_floor_start(building->get_floor("2F"), stories);
        d->set_starting_point(x, y);
        for (const char* n : names) {
            auto* span = new CKT_DrawSpan;
            span->set_model_name(n);
            span->set_name(n);
            span->set_Length_C2C(600);
            span->set_dimension(40, 70);
            d->add_record(span);
        }
        return d;
    };
    auto* p1 = new CKT_DrawSheet_Beam;
    p1->set_name("p-1");
    p1->add_record(drawing({"B1", "B2"}, 2, 100, 1800));
    p1->add_record(drawing({"nil"}, 1, 100, 600));
    auto* p2 = new CKT_DrawSheet_Beam;
    p2->set_name("p-2");
    p2->add_record(drawing({"B1"}, 1, 100, 1800));
    building->get_DrawCtl_Beam()->add_record(p1);
    building->get_DrawCtl_Beam()->add_record(p2);
    building->get_DrawCtl_Beam()->relate_DrawSpan_2_BeamRC();
    if (scale > 0.0) {
        // Five short spans whose names cannot all stand beside each other
        // at that scale.
        CKT_DrawBeams* shorts = drawing({"n1", "n2", "n3", "n4", "n5"}, 1, 100, 600);
        for (long i = 0; i < 5; ++i) shorts->get_DrawSpan(i)->set_Length_C2C(60);
        p2->add_record(shorts);
        building->get_DrawCtl_Beam()->set_scale_paper(scale, 841, 594);
    }
    return file_bytes(*building);
}

class DrawBeamsExport : public BinaryFileTest {
protected:
    void SetUp() override {
        BinaryFileTest::SetUp();
        CKTUI_Manager::get()->set_output_sink([](const std::string&) {});
        m_dir = std::make_unique<vorn_test::TempDir>();
        std::ofstream(path("model.TALM"), std::ios::binary) << model_file();
    }
    void TearDown() override {
        // VORN_KEEP_EXPORT=<folder> keeps the files written, to look at them.
        if (const char* keep = std::getenv("VORN_KEEP_EXPORT"))
            std::filesystem::copy(m_dir->path(), keep,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        m_dir.reset();
        CKTUI_Manager::get()->set_output_sink(nullptr);
        BinaryFileTest::TearDown();
    }
    std::string path(const std::string& name) const { return m_dir->file(name); }
    // talm on the model with the export's arguments; its exit status.
    int talm(const std::string& arguments) {
        const std::string cmd = "cd '" + m_dir->path().string() + "' && VORN_TALM_PROFILE='" + path("profile.ini") +
                                "' XDG_DATA_HOME='" + path("data") + "' '" + std::string(VORN_TALM) + "' model.TALM --run " +
                                "'RC.DrawBeams.export.DWG " + arguments + "' > out.txt 2>&1";
        return WEXITSTATUS(std::system(cmd.c_str()));
    }
    int check_dxf(const std::string& file, const std::string& rest) {
        const std::string cmd = "/usr/bin/python3 '" + std::string(VORN_DXF_CHECK) + "' '" + path(file) + "' " + rest;
        return WEXITSTATUS(std::system(cmd.c_str()));
    }
    std::unique_ptr<vorn_test::TempDir> m_dir;
    CVORN_Error::Capture m_quiet;
};

}  // namespace

TEST_F(DrawBeamsExport, OneFileByBlockCarriesLayersBlocksFramesAndSpanTables) {
    ASSERT_EQ(talm("file=page.dwg;sheets=all;mode=0;by_block=1;"), 0) << slurp(path("out.txt"));
    // A ".dwg" name gives DXF under ".dxf"; there is no DWG.
    EXPECT_FALSE(exists(path("page.dwg")));
    // Profile defaults: sheets A1 at 1:50 (4205 x 2970), gaps 5, sheet 0's
    // top-left at (0, 50), 5 per row; from there the sheets would lie on the
    // plan (its lowest joints on y = 0), so they hang a tenth of a sheet
    // (297) below it: p-1 at (0, -3267), p-2 at (4210, -3267).
    EXPECT_EQ(check_dxf("page.dxf", "3 0,-3267,4205,-297 4210,-3267,8415,-297 --text 'B1' ':'"), 0);
    const std::string log = slurp(path("tmp-匯出梁配筋圖.log"));
    EXPECT_NE(log.find("圖紙數目: 2\n配置方式: 共存一檔\n   NO   NAME                  FILE\n"), std::string::npos)
        << log;
    // The first sheet's line names the file, the others "...".
    const size_t first = log.find("    0   "), second = log.find("\n    1   ");
    ASSERT_NE(first, std::string::npos) << log;
    ASSERT_NE(second, std::string::npos) << log;
    // A sheet's name as it is, no comma after it.
    EXPECT_NE(log.substr(first, second - first).find(" p-1 "), std::string::npos) << log;
    EXPECT_EQ(log.find("p-1,"), std::string::npos) << log;
    EXPECT_NE(log.substr(first, second - first).find("page.dxf"), std::string::npos) << log;
    EXPECT_NE(log.substr(second).find(" p-2 "), std::string::npos) << log;
    EXPECT_NE(log.substr(second).find("  ...\n"), std::string::npos) << log;
    // The export says what it wrote.
    const std::string said = slurp(path("out.txt"));
    const size_t line = said.find("輸出梁配筋圖: DXF 檔 1 個: ");
    ASSERT_NE(line, std::string::npos) << said;
    EXPECT_EQ(said.find("tmp-匯出梁配筋圖.log\n", line), said.find('\n', line) - std::strlen("tmp-匯出梁配筋圖.log"))
        << said;
    // The settings of the drawings are in the fresh profile after the run.
    const std::string profile = slurp(path("profile.ini"));
    EXPECT_NE(profile.find("[DrawCtl_Beam]"), std::string::npos);
    EXPECT_NE(profile.find("BEAM_TALM_ENTITY_Steel_Column_Reinforce_Plate"), std::string::npos);
    EXPECT_NE(profile.find("[DrawBeams Parameters]"), std::string::npos);
    EXPECT_NE(profile.find("[CCmd3_DrawBeams_Export_DWG]"), std::string::npos);
}

TEST_F(DrawBeamsExport, OneFilePerSheetNumberedBySheetPlaceWithoutBlocks) {
    ASSERT_EQ(talm("file=sheet;sheets=p-2;mode=1;by_block=0;"), 0) << slurp(path("out.txt"));
    EXPECT_FALSE(exists(path("sheet1.dxf")));
    ASSERT_TRUE(exists(path("sheet2.dxf")));
    // Without blocks the drawings are written directly; the sheet stands at
    // its own grid place.
    EXPECT_EQ(check_dxf("sheet2.dxf", "0 4210,-3267,8415,-297"), 0);
    // A file named with a folder of its own is written there, not in the
    // model's folder.
    std::filesystem::create_directories(path("elsewhere"));
    ASSERT_EQ(talm("file=" + path("elsewhere/mine.dxf") + ";sheets=p-2;mode=1;by_block=0;"), 0) << slurp(path("out.txt"));
    EXPECT_TRUE(exists(path("elsewhere/mine2.dxf")));
    EXPECT_FALSE(exists(path("mine2.dxf")));
}

// The drawings are redrawn once for all the files of an export: each file
// is the one its sheet gives exported alone, byte for byte.
TEST_F(DrawBeamsExport, EachFileOfAPerSheetExportIsTheFileOfItsSheetAlone) {
    ASSERT_EQ(talm("file=all;sheets=all;mode=1;by_block=1;"), 0) << slurp(path("out.txt"));
    ASSERT_EQ(talm("file=one;sheets=p-1;mode=1;by_block=1;"), 0) << slurp(path("out.txt"));
    ASSERT_EQ(talm("file=two;sheets=p-2;mode=1;by_block=1;"), 0) << slurp(path("out.txt"));
    const std::string all1 = slurp(path("all1.dxf")), all2 = slurp(path("all2.dxf"));
    ASSERT_FALSE(all1.empty());
    ASSERT_FALSE(all2.empty());
    EXPECT_NE(all1, all2);
    EXPECT_TRUE(all1 == slurp(path("one1.dxf")));
    EXPECT_TRUE(all2 == slurp(path("two2.dxf")));
}

TEST_F(DrawBeamsExport, AlignedSheetsPutTheirFrameCornerOnThePoint) {
    ASSERT_EQ(talm("file=a.DXF;sheets=all;mode=1;align=10,20,0;"), 0) << slurp(path("out.txt"));
    EXPECT_EQ(check_dxf("a1.DXF", "0 10,20,4215,2990"), 0);
    EXPECT_EQ(check_dxf("a2.DXF", "0 10,20,4215,2990"), 0);
}

TEST_F(DrawBeamsExport, RefusalsFailTheCommand) {
    EXPECT_NE(talm("file=page.dxf;sheets=p-9;"), 0);
    EXPECT_NE(slurp(path("out.txt")).find("沒有圖紙 p-9"), std::string::npos) << slurp(path("out.txt"));
    EXPECT_FALSE(exists(path("page.dxf")));
}

// The default name is the beam sheets' own; a DXF this program wrote is
// made again, any other file there is written over only with replace=yes
// (file= naming it is not enough); replace=no keeps even ours, and the
// file stays as it was.
TEST_F(DrawBeamsExport, AFileThereIsWrittenOverOnlyWhenSaid) {
    ASSERT_EQ(talm("sheets=all;mode=0;"), 0) << slurp(path("out.txt"));
    ASSERT_TRUE(exists(path("page-beams.dxf")));
    ASSERT_EQ(talm("sheets=all;mode=0;"), 0) << slurp(path("out.txt"));
    const std::string ours = slurp(path("page-beams.dxf"));
    EXPECT_NE(talm("sheets=all;mode=0;replace=no;"), 0);
    EXPECT_EQ(slurp(path("page-beams.dxf")), ours);
    std::ofstream(path("page-beams.dxf"), std::ios::binary) << "kept";
    EXPECT_NE(talm("sheets=all;mode=0;"), 0);
    EXPECT_NE(slurp(path("out.txt")).find("檔案已存在"), std::string::npos) << slurp(path("out.txt"));
    EXPECT_NE(talm("file=page-beams.dxf;sheets=all;mode=0;"), 0);
    EXPECT_NE(slurp(path("out.txt")).find("replace=yes"), std::string::npos) << slurp(path("out.txt"));
    EXPECT_NE(talm("file=page-beams.dxf;sheets=all;mode=0;replace=no;"), 0);
    EXPECT_EQ(slurp(path("page-beams.dxf")), "kept");
    ASSERT_EQ(talm("sheets=all;mode=0;replace=yes;"), 0) << slurp(path("out.txt"));
    EXPECT_NE(slurp(path("page-beams.dxf")), "kept");
}

// Drawings whose texts find no place at the sheets' scale are not written
// as if they were whole: the export fails naming them, the last file kept.
TEST_F(DrawBeamsExport, DrawingsWhoseTextsFindNoPlaceFailTheExport) {
    std::ofstream(path("model.TALM"), std::ios::binary) << model_file(500);
    std::ofstream(path("page.dxf"), std::ios::binary) << "kept";
    EXPECT_NE(talm("file=page.dxf;sheets=all;mode=0;replace=yes;"), 0);
    const std::string out = slurp(path("out.txt"));
    EXPECT_NE(out.find("NG: 未寫入 "), std::string::npos) << out;
    EXPECT_NE(out.find("找不到不重疊的位置"), std::string::npos) << out;
    EXPECT_EQ(slurp(path("page.dxf")), "kept");
}

// An export that fails (its folder is not there) keeps its file name out of
// the profile: the name offered next is the last one written.
TEST_F(DrawBeamsExport, AFailedExportLeavesTheProfilesFileName) {
    ASSERT_EQ(talm("file=first.dxf;sheets=all;mode=0;"), 0) << slurp(path("out.txt"));
    const std::string kept = slurp(path("profile.ini"));
    ASSERT_NE(kept.find("first.dxf"), std::string::npos) << kept;
    EXPECT_NE(talm("file=" + path("no-such-folder/second.dxf") + ";sheets=all;mode=0;"), 0);
    const std::string now = slurp(path("profile.ini"));
    EXPECT_EQ(now.find("second"), std::string::npos) << now;
    EXPECT_NE(now.find("first.dxf"), std::string::npos) << now;
}
