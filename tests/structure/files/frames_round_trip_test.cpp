// Frame lines in the model file: the whole frame line of this version (its
// title, eye points, name label, direction arrow, degree and the shear runs'
// flags) and the shorter form of the earlier versions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "CArchive.h"
#include "CKT_Beam_RC.h"
#include "CKT_Column_RC.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CMemFile.h"
#include "CVORN_Error.h"
#include "MessageService.h"
#include "binary_file_support.h"
#include "model_builder.h"
#include "temp_dir.h"
#include "frame_system.h"

using namespace binary_file_test;

namespace {

constexpr double kTol = 1e-9;

void expect_point(const MKT_Vector3d& p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, kTol);
    EXPECT_NEAR(p.y, y, kTol);
    EXPECT_NEAR(p.z, z, kTol);
}

std::vector<MKT_Vector3d> arrow_points(CKT_Frame& frame) {
    std::vector<MKT_Vector3d> points;
    frame.get_Label_Arrow().inq_display_points(points);
    return points;
}

class FramesRoundTrip : public QuietBinaryFileTest {
protected:
    // Columns C1 (x 0) and C2 (x 800) of 2F with beam B1 between them along
    // x, and beam B2 from C2 600 cm along y; the frame system built (lines
    // "XX-1" and "YY-1") and a story-shear run at 30 degrees. The fixture
    // frames-2026.12.12.3.TALM is this model as version 2026.12.12.3 saved
    // it.
    std::unique_ptr<CKT_Building> building_with_frames() {
        auto building = sample_building();
        auto* column_section = vorn_test::add_frame_section_rect(*building, "C60X60", 60, 60);
        auto* beam_section = vorn_test::add_frame_section_rect(*building, "B40X70", 40, 70);
        CKT_Floor* story = building->get_floor("2F");
        auto joint = [&](const char* name, double x, double y, double z) {
            return vorn_test::add_joint_at(*building, name, MKT_Vector3d(x, y, z));
        };
        CKT_Joint* a0 = joint("1", 0, 0, 400);
        CKT_Joint* b0 = joint("2", 800, 0, 400);
        CKT_Joint* a1 = joint("3", 0, 0, 720);
        CKT_Joint* b1 = joint("4", 800, 0, 720);
        CKT_Joint* c1 = joint("5", 800, 600, 720);
        vorn_test::add_line_member<CKT_Column_RC>(*story, "C1", a0, a1, column_section);
        vorn_test::add_line_member<CKT_Column_RC>(*story, "C2", b0, b1, column_section);
        auto* x_beam = vorn_test::add_line_member<CKT_Beam_RC>(*story, "B1", a1, b1, beam_section);
        auto* y_beam = vorn_test::add_line_member<CKT_Beam_RC>(*story, "B2", b1, c1, beam_section);
        a1->add_beam_by_IEndPt(x_beam);
        b1->add_beam_by_JEndPt(x_beam);
        b1->add_beam_by_IEndPt(y_beam);
        c1->add_beam_by_JEndPt(y_beam);
        CVORN_Error::Capture quiet;  // the beams have no frame line yet
        x_beam->update();
        y_beam->update();
        std::vector<CKT_Frame*> frames;
        EXPECT_EQ(frame_system_update(*building, frames), 1);
        for (CKT_Frame* frame : building->get_Frames().get_list()) frame->UShear_calculate_degree(std::numbers::pi / 6);
        return building;
    }

    std::unique_ptr<CKT_Building> load(const std::string& bytes) {
        vorn_test::write_bytes(m_dir.file("frames.TALM"), bytes);
        auto building = std::make_unique<CKT_Building>();
        CVORN_Error::Capture errors;
        CString path(m_dir.file("frames.TALM"));
        EXPECT_EQ(building->load_file(path), 1) << (errors.count() ? errors.reports().back().text.str() : "");
        return building;
    }

    vorn_test::TempDir m_dir;
};

CKT_Frame* frame_of(CKT_Building& building, const char* name) {
    CKT_Frame* frame = building.get_Frames().search_name(name);
    EXPECT_NE(frame, nullptr) << name;
    return frame;
}

}  // namespace

TEST_F(FramesRoundTrip, AFileOfVersion3LoadsItsFrameLinesAndRebuildsWhatItLacks) {
    const std::string path = (vorn_test::fixture_dir() / "model_files" / "frames-2026.12.12.3.TALM").string();
    auto building = load(vorn_test::read_bytes(path));
    ASSERT_EQ(building->get_Frames().get_count(), 2);
    struct Expected {
        const char* name;
        double start_x, stop_y;     // start (x, 0, 0), stop (800, y, 720)
        double wx, wy, degree;      // W and the plane normal's direction
        double angle;               // to the story-shear run at 30 degrees
        const char* member;         // the beam of its 2F floor frame
    } cases[] = {{"XX-1", 0, 0, 0, -1, -90, 30, "B1"}, {"YY-1", 800, 600, 1, 0, 0, 60, "B2"}};
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.name);
        CKT_Frame* frame = frame_of(*building, c.name);
        ASSERT_NE(frame, nullptr);
        expect_point(frame->get_start(), c.start_x, 0, 0);
        expect_point(frame->get_end(), 800, c.stop_y, 720);
        MKT_Vector3d u, v, w, eye_from, eye_to, up;
        frame->get_UVW(&u, &v, &w);
        expect_point(w, c.wx, c.wy, 0);
        EXPECT_NEAR(frame->get_Degree_PlaneNormal(), c.degree, kTol);
        // The eye stands 1000 cm off the plane, looking at the start point.
        frame->get_viewing(eye_from, eye_to, up);
        expect_point(eye_from, c.start_x + 1000 * c.wx, 1000 * c.wy, 0);
        expect_point(eye_to, c.start_x, 0, 0);
        expect_point(up, 0, 0, 1);
        double sign = 0, angle = 0;
        frame->UShear_get_params(sign, angle);
        EXPECT_EQ(sign, 1.0);
        EXPECT_NEAR(angle, c.angle, 1e-9);
        EXPECT_EQ(frame->UShear_get_done(), 0);
        EXPECT_EQ(frame->BCShear_get_done(), 0);
        // The labels are rebuilt with the default parameters: the name ends
        // 450 cm behind the start, the arrow's head is 200 cm behind it.
        EXPECT_EQ(frame->get_Label_Name().get_string().str(), c.name);
        expect_point(frame->get_Label_Name().get_position(), c.start_x - 450 * -c.wy, -450 * c.wx, 0);
        ASSERT_EQ(arrow_points(*frame).size(), 5u);
        expect_point(arrow_points(*frame)[1], c.start_x - 200 * -c.wy, -200 * c.wx, 0);
        EXPECT_EQ(frame->get_Title().get_text_height(), 30.0);
        CKT_FloorFrame* floor_frame = frame->get_floor_frame(building->get_floor("2F")->get_fieldid());
        ASSERT_NE(floor_frame, nullptr);
        std::vector<CKT_Beam*> beams;
        frame->get_beams(beams);
        ASSERT_EQ(beams.size(), 1u);
        EXPECT_EQ(beams[0], building->get_member("2F", MEMBER_BEAM, c.member));
    }
    // Saved again it is a file of this version, which reads back the same.
    const std::string again = file_bytes(*building);
    EXPECT_TRUE(file_bytes(*load(again)) == again);
}

TEST_F(FramesRoundTrip, AFileOfVersion3IsStillWrittenAsThatVersionWroteIt) {
    // Read and saved again under that version's header, the fixture comes
    // out byte for byte: the earlier form is kept whole.
    const std::string path = (vorn_test::fixture_dir() / "model_files" / "frames-2026.12.12.3.TALM").string();
    const std::string fixture = vorn_test::read_bytes(path);
    auto building = load(fixture);
    ASSERT_TRUE(building);
    std::string written;
    {
        version_override file("KTDLL_Structure", "FileVersion", "2026.12.12.3");
        version_override record_file("KTDLL_Record", "FileVersion", "2026.12.12.3");
        version_override record_product("KTDLL_Record", "ProductVersion", "2026.12.12.3");
        written = file_bytes(*building);
    }
    const auto diff = std::mismatch(written.begin(), written.end(), fixture.begin(), fixture.end());
    EXPECT_TRUE(written == fixture) << "sizes " << written.size() << " and " << fixture.size()
                                    << ", first difference at byte " << (diff.first - written.begin());
}

TEST_F(FramesRoundTrip, ASaveAndALoadKeepTheWholeFrameLine) {
    auto building = building_with_frames();
    // Labels placed by other parameters than the defaults that a load would
    // rebuild them with, a title and the flags of the shear runs.
    CKT_Parameters_Frame parameters = CKT_Frame::get_parameters();
    parameters.md_Str_Start = -300;
    parameters.md_Arrow_End = -100;
    parameters.md_Arrow_W = 30;
    update_frame_label(*building, &parameters);
    CKT_Frame* xx = frame_of(*building, "XX-1");
    CKT_Frame* yy = frame_of(*building, "YY-1");
    ASSERT_TRUE(xx && yy);
    xx->get_Title().set_string("A 軸立面");
    xx->UShear_set_done(1);
    yy->BCShear_set_done(1);

    const std::string saved = file_bytes(*building);
    auto loaded = load(saved);
    EXPECT_TRUE(file_bytes(*loaded) == saved);
    for (CKT_Frame* source : {xx, yy}) {
        SCOPED_TRACE(source->get_name().str());
        CKT_Frame* frame = frame_of(*loaded, source->get_name());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->get_Title().get_string(), source->get_Title().get_string());
        MKT_Vector3d from[3], to[3];
        source->get_viewing(from[0], from[1], from[2]);
        frame->get_viewing(to[0], to[1], to[2]);
        for (int k = 0; k < 3; ++k) expect_point(to[k], from[k].x, from[k].y, from[k].z);
        EXPECT_EQ(frame->get_Degree_PlaneNormal(), source->get_Degree_PlaneNormal());
        EXPECT_EQ(frame->UShear_get_done(), source->UShear_get_done());
        EXPECT_EQ(frame->BCShear_get_done(), source->BCShear_get_done());
        EXPECT_EQ(frame->get_Label_Name().get_string(), source->get_name());
        const MKT_Vector3d& at = source->get_Label_Name().get_position();
        expect_point(frame->get_Label_Name().get_position(), at.x, at.y, at.z);
        const std::vector<MKT_Vector3d> arrow = arrow_points(*source), read = arrow_points(*frame);
        ASSERT_EQ(read.size(), arrow.size());
        for (size_t k = 0; k < arrow.size(); ++k) expect_point(read[k], arrow[k].x, arrow[k].y, arrow[k].z);
    }
    // XX-1 kept its own placement: the label ends 300 cm behind x 0, the
    // arrow's head is 100 cm behind it with a head 30 cm wide.
    expect_point(frame_of(*loaded, "XX-1")->get_Label_Name().get_position(), -300, 0, 0);
    const std::vector<MKT_Vector3d> arrow = arrow_points(*frame_of(*loaded, "XX-1"));
    ASSERT_EQ(arrow.size(), 5u);
    expect_point(arrow[1], -100, 0, 0);
    EXPECT_NEAR(arrow[2].distance(arrow[3]), 30.0, kTol);
}

TEST_F(FramesRoundTrip, TheFrameRecordKeepsItsFieldsInTheirOrder) {
    auto building = building_with_frames();
    CKT_Frame* frame = frame_of(*building, "XX-1");
    ASSERT_NE(frame, nullptr);
    frame->UShear_set_done(1);
    auto bytes = [](auto&& write) {
        CMemFile memory;
        CRecord::XAR_clear();
        {
            CArchive ar(&memory, CArchive::store);
            write(ar);
            ar.Close();
        }
        CRecord::XAR_clear();
        return memory.Detach();
    };
    const std::string whole = bytes([&](CArchive& ar) { frame->Serialize(ar); });
    const std::string expected = bytes([&](CArchive& ar) {
        frame->CKT_Structure::Serialize(ar);
        frame->get_Title().Serialize(ar);
        MKT_Vector3d points[7];
        points[0] = frame->get_start();
        points[1] = frame->get_end();
        frame->get_viewing(points[2], points[3], points[5]);
        frame->get_UVW(&points[4], &points[5], &points[6]);
        for (MKT_Vector3d& p : points) p.Serialize(ar);
        frame->get_FloorFrames().Serialize(ar);
        frame->get_Label_Name().Serialize(ar);
        frame->get_Label_Arrow().Serialize(ar);
        double sign = 0, angle = 0;
        frame->UShear_get_params(sign, angle);
        ar << frame->get_Degree_PlaneNormal() << BYTE(1) << BYTE(0) << sign << angle;
    });
    EXPECT_TRUE(whole == expected) << "sizes " << whole.size() << " and " << expected.size();
}

TEST_F(FramesRoundTrip, AFileCutInsideAFrameLineIsRefusedAndTheModelKept) {
    auto source = building_with_frames();
    const std::string good = file_bytes(*source);
    // The frame lines' records run from their class name on; cuts every 11
    // bytes (a prime, so they fall at every offset of the 8-byte fields)
    // through them and the rest of the file. Read cut short, the members
    // never learn of their floor frames while the floor frames already
    // point at them: the model thrown away must not touch them once gone.
    const size_t first = good.find("CKT_Frame\x01");
    ASSERT_NE(first, std::string::npos);
    auto building = building_with_frames();
    const std::string before = file_bytes(*building);
    const std::string path = m_dir.file("cut.TALM");
    size_t tried = 0;
    for (size_t cut = first; cut < good.size(); cut += 11, ++tried) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        vorn_test::write_bytes(path, good.substr(0, cut));
        CVORN_Error::Capture errors;
        CString p(path);
        ASSERT_EQ(building->load_file(p), 0);
        ASSERT_GE(errors.count(), 1u);
        EXPECT_NE(errors.reports().back().text.Find("讀檔失敗"), -1) << errors.reports().back().text.str();
    }
    EXPECT_GT(tried, 200u);
    EXPECT_TRUE(file_bytes(*building) == before);
}
