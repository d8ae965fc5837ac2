// Beam drawings redrawn side by side give the drawings of one thread: a small
// designed building (2 stories, 3 x 2 bays, its beam drawings read from a
// drawing block), every drawing dumped after a redraw on one thread and on
// four. Run under ThreadSanitizer too (tests/tsan).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CFile.h"
#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile_QUBEX.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "draw_dump.h"
#include "text_model_file.h"
#include "vorn_project_version.h"
#include "etabs_import.h"
#include "member_forces_read.h"
#include "temp_dir.h"

namespace {

std::string fixture(const char* name) { return (vorn_test::fixture_dir() / "beam_drawings/threads" / name).string(); }

struct drawn_building {
    // The import writes its notes beside the model: a copy in a folder of
    // the test's own.
    vorn_test::TempDir dir;
    CKT_Building building;
    std::vector<CKT_DrawBeams*> drawings;

    std::string fixture(const char* name) const {
        const std::string copy = dir.file(name);
        vorn_test::write_bytes(copy, vorn_test::read_bytes(::fixture(name)));
        return copy;
    }

    drawn_building() {
        vorn::etabs::import_text_model_file(CString(fixture("b.e2k").c_str()), building);
        auto* forces = new CKT_ForceFile_QUBEX;
        CString path(fixture("b.s3d").c_str());
        forces->read_Load_Combinations(path);
        CString report;
        EXPECT_TRUE(member_read_forces_swap(building, {forces}, report, [] {})) << report.str();
        for (CKT_Floor* story : building.get_Floors().get_list())
            for (CKT_Beam* b : story->get_Beams().get_list())
                if (auto* beam = dynamic_cast<CKT_Beam_RC*>(b)) {
                    CString text;
                    beam->design(1, text);
                    if (beam->is_girder()) beam->design(2, text);
                }
        CStdioFile in;
        EXPECT_TRUE(in.Open(fixture("block.txt").c_str(), CFile::modeRead | CFile::typeText));
        CVORN_Ctl_CStdioFile file;
        init_FileCtl(file, &in);
        file.set_version_text(VORN_PROJECT_VERSION);
        file.scan_all_sections();
        CString notes;
        building.get_DrawCtl_Beam()->read_talm(file, notes);
        building.get_DrawCtl_Beam()->relate_DrawSpan_2_BeamRC();
        building.get_DrawCtl_Beam()->get_DrawBeams(drawings);
    }

    std::vector<std::string> dumps() const {
        std::vector<std::string> out;
        for (CKT_DrawBeams* d : drawings) {
            out.emplace_back();
            vorn::draw::dump_drawing(*d, out.back());
        }
        return out;
    }
};

}  // namespace

TEST(DrawBeamsThreads, DrawingsRedrawnSideBySideAreThoseOfOneThread) {
    drawn_building one, four;
    ASSERT_GE(one.drawings.size(), 8u);
    ASSERT_EQ(four.drawings.size(), one.drawings.size());
    // Twice: the second redraw starts from the drawings the first left.
    for (int round = 0; round < 2; ++round) {
        CKT_DrawBeams::update_drawings(one.drawings, 1);
        CKT_DrawBeams::update_drawings(four.drawings, 4);
        const std::vector<std::string> a = one.dumps(), b = four.dumps();
        for (size_t k = 0; k < a.size(); ++k) {
            EXPECT_GT(a[k].size(), 200u) << round << " " << k;
            EXPECT_EQ(b[k], a[k]) << round << " " << k;
        }
    }
}
