// The step drawing of a time-history run on a small building: each beam in
// the looks of its state at the step shown (elastic, yield, failure), an
// elastic beam still elastic at the run's last step, columns and isolators
// by the display switches, the ground by its own switch, and the building
// drawing the step in place of the model only while the step is shown.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawCtl_Drawing.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Joint.h"
#include "CKT_Structure_DisplayOption.h"
#include "CTALM_Entity_Attribute.h"
#include "CVORN_Isolator.h"
#include "CVORN_TimeHistory.h"
#include "display_sink_scope.h"
#include "model_builder.h"
#include "time_history_file.h"
#include "time_history_runs.h"

namespace {

struct drawn_line {
    unsigned long long serial;
    float rgb[3];
    int width;
    std::vector<MKT_Vector3d> points;
};

// Records each line and each set of faces with the looks of the record
// that drew it.
class looks_sink : public display_sink {
public:
    void draw_points(CRecord&, const std::vector<MKT_Vector3d>&, double, long) override {}
    void draw_polyline(CRecord& owner, const std::vector<MKT_Vector3d>& points) override {
        drawn_line d{owner.get_serial(), {}, owner.get_mmLineWidth(), points};
        owner.get_color(d.rgb[0], d.rgb[1], d.rgb[2]);
        lines.push_back(d);
    }
    void draw_text(CRecord&, const CString&, const MKT_ReferencePlane&, double, double, long) override {}
    void draw_triangles(CRecord& owner, const std::vector<MKT_Vector3d>& triangles) override {
        drawn_line d{owner.get_serial(), {}, owner.get_mmLineWidth(), triangles};
        owner.get_color(d.rgb[0], d.rgb[1], d.rgb[2]);
        faces.push_back(d);
    }
    std::vector<const drawn_line*> of(const CRecord& record) const {
        std::vector<const drawn_line*> out;
        for (const drawn_line& d : lines)
            if (d.serial == record.get_serial()) out.push_back(&d);
        return out;
    }
    std::vector<drawn_line> lines, faces;
};

bool same_looks(const drawn_line& d, const CTALM_Entity_Attribute& a) {
    return std::fabs(d.rgb[0] - a.mf_Red) < 1e-6 && std::fabs(d.rgb[1] - a.mf_Green) < 1e-6 &&
           std::fabs(d.rgb[2] - a.mf_Blue) < 1e-6 && d.width == a.mu_LineWidth;
}

// Active display options for one scope.
struct options_scope {
    CKT_Structure_DisplayOption options;
    CVORN_DisplayOption* previous = CVORN_DisplayOption::mp_Active;
    options_scope() {
        options.mbBeam_Line = 1;
        options.mbColumn_Line = 1;
        CVORN_DisplayOption::mp_Active = &options;
    }
    ~options_scope() { CVORN_DisplayOption::mp_Active = previous; }
};

// A story at 300 over the dummy base: one girder B1 on two columns, one beam B2,
// an isolator under column C1; a run of 120 steps read with its joints.
struct step_building {
    step_building() {
        building = vorn_test::model_builder().story("2F", 300).dummy_base().build();
        story = building->get_floor("2F");
        auto* section = vorn_test::add_frame_section_rect(*building, "B30X50", 30, 50);
        auto* column_section = vorn_test::add_frame_section_rect(*building, "C50X50", 50, 50);
        CKT_Joint* a = vorn_test::add_joint_at(*building, "1", MKT_Vector3d(0, 0, 300));
        CKT_Joint* b = vorn_test::add_joint_at(*building, "2", MKT_Vector3d(600, 0, 300));
        CKT_Joint* c = vorn_test::add_joint_at(*building, "3", MKT_Vector3d(600, 500, 300));
        CKT_Joint* a0 = vorn_test::add_joint_at(*building, "1-0", MKT_Vector3d(0, 0, 0));
        CKT_Joint* b0 = vorn_test::add_joint_at(*building, "2-0", MKT_Vector3d(600, 0, 0));
        column = vorn_test::add_line_member<CKT_Column_RC>(*story, "C1", a0, a, column_section);
        vorn_test::add_line_member<CKT_Column_RC>(*story, "C2", b0, b, column_section);
        girder = vorn_test::add_line_member<CKT_Beam_RC>(*story, "B1", a, b, section);
        beam = vorn_test::add_line_member<CKT_Beam_RC>(*story, "B2", b, c, section);
        isolator = new CVORN_Isolator;
        isolator->set_name("1-0");
        isolator->mp_Joint_Lower = vorn_test::add_joint_at(*building, "1-00", MKT_Vector3d(0, 0, -60));
        isolator->mp_Joint_Upper = a0;
        isolator->md_Height = 60;
        story->add_record(isolator);
        CVORN_TimeHistory& data = *building->get_TimeHistory();
        data.mo_Steps.resize(120);
        data.ml_NP_End = 120;
        data.mb_Files_Read = 1;
        data.mb_Joints_Read = 1;
        girder->TimeHistory_set_status(10, 20);
        beam->TimeHistory_set_status(120, 120);  // elastic: the elastic id
    }
    std::unique_ptr<CKT_Building> building;
    CKT_Floor* story = nullptr;
    CKT_Column_RC* column = nullptr;
    CKT_Beam_RC *girder = nullptr, *beam = nullptr;
    CVORN_Isolator* isolator = nullptr;
};

const CTALM_Entity_Attribute& looks(long kind) { return CKT_DrawCtl_Drawing::get()->get_entity_attribute(kind); }

}  // namespace

TEST(TimeHistoryDisplay, EachBeamIsDrawnInTheLooksOfItsStateAtTheStepShown) {
    step_building m;
    options_scope scope;
    using D = CKT_DrawCtl_Drawing;
    // B1 yields at 10 and fails at 20; B2 never leaves the elastic state,
    // also not at the last step 120 (its status steps are the elastic id).
    struct Case {
        long step, girder, beam;
    } cases[] = {{1, D::TH_BEAM_ELASTIC, D::TH_BEAM_ELASTIC}, {9, D::TH_BEAM_ELASTIC, D::TH_BEAM_ELASTIC},
                 {10, D::TH_BEAM_YIELD, D::TH_BEAM_ELASTIC},   {19, D::TH_BEAM_YIELD, D::TH_BEAM_ELASTIC},
                 {20, D::TH_BEAM_FAILURE, D::TH_BEAM_ELASTIC}, {120, D::TH_BEAM_FAILURE, D::TH_BEAM_ELASTIC}};
    CVORN_TimeHistory& data = *m.building->get_TimeHistory();
    for (const Case& c : cases) {
        data.set_current_step(c.step);
        looks_sink sink;
        {
            display_sink_scope installed(&sink);
            EXPECT_EQ(m.story->TimeHistory_disp_record(&data, nullptr), 1);
        }
        for (auto [record, kind] : {std::pair{m.girder, c.girder}, std::pair{m.beam, c.beam}}) {
            const auto drawn = sink.of(*record);
            ASSERT_EQ(drawn.size(), 1u) << c.step;
            EXPECT_TRUE(same_looks(*drawn[0], looks(kind))) << "step " << c.step << " " << record->get_name().str();
            // From its I joint to its J joint.
            EXPECT_EQ(drawn[0]->points.size(), 2u);
        }
        // The columns in the column looks; the beams' own attributes are back.
        const auto column = sink.of(*m.column);
        ASSERT_EQ(column.size(), 1u);
        EXPECT_TRUE(same_looks(*column[0], looks(D::COLUMN_1LINE)));
    }
    float r = 0, g = 0, b = 0;
    m.girder->get_color(r, g, b);
    EXPECT_FALSE(r == 1.0f && g == 0.0f && b == 0.0f && m.girder->get_mmLineWidth() == 4);
}

TEST(TimeHistoryDisplay, SwitchesChooseLinesSolidsIsolatorsAndTheGround) {
    step_building m;
    options_scope scope;
    CVORN_TimeHistory& data = *m.building->get_TimeHistory();
    data.set_current_step(15);
    data.mo_Ground.mo_Story = "2F";
    vorn::time_history::calculate_ground(*m.building);
    auto draw = [&] {
        looks_sink sink;
        display_sink_scope installed(&sink);
        data.mb_Step_Shown = 1;
        m.building->disp_record();
        data.mb_Step_Shown = 0;
        return sink;
    };
    // Lines only: no isolator, no ground, no faces.
    looks_sink lines = draw();
    EXPECT_TRUE(lines.of(*m.isolator).empty());
    EXPECT_TRUE(lines.of(data.mo_Ground).empty());
    EXPECT_TRUE(lines.faces.empty());
    // Isolator lines from the lower joint to the upper one, in the isolator
    // looks; the ground's grid lines with its switch.
    scope.options.mbIsolator_Line = 1;
    scope.options.mbGround_Grid = 1;
    looks_sink more = draw();
    const auto isolator = more.of(*m.isolator);
    ASSERT_EQ(isolator.size(), 1u);
    EXPECT_TRUE(same_looks(*isolator[0], looks(CKT_DrawCtl_Drawing::ISOLATOR)));
    EXPECT_DOUBLE_EQ(isolator[0]->points[0].z, -60.0);
    EXPECT_DOUBLE_EQ(isolator[0]->points[1].z, 0.0);
    EXPECT_EQ(more.of(data.mo_Ground).size(),
              static_cast<size_t>(data.mo_Ground.ml_NX + 1 + data.mo_Ground.ml_NY + 1));
    // Solids: the beams' bodies in their state's looks, the isolator a body
    // of its own; no line then.
    scope.options.mbBeam_Line = scope.options.mbColumn_Line = scope.options.mbIsolator_Line = 0;
    scope.options.mbGround_Grid = 0;
    scope.options.mbBeam_3D = 1;
    scope.options.mbIsolator_3D = 1;
    looks_sink solids = draw();
    EXPECT_TRUE(solids.lines.empty());
    int yielded = 0, isolators = 0;
    for (const drawn_line& f : solids.faces) {
        if (same_looks(f, looks(CKT_DrawCtl_Drawing::TH_BEAM_YIELD))) ++yielded;
        if (same_looks(f, looks(CKT_DrawCtl_Drawing::ISOLATOR))) ++isolators;
    }
    EXPECT_EQ(yielded, m.girder->SolidModel_get() ? 1 : 0);
    EXPECT_EQ(isolators, 1);
}

TEST(TimeHistoryDisplay, TheBuildingDrawsTheStepOnlyWhileItIsShownAndTheJointsAreRead) {
    step_building m;
    options_scope scope;
    scope.options.mo_Floor[CKT_Structure_DisplayOption::Geometry] = 1;
    CVORN_TimeHistory& data = *m.building->get_TimeHistory();
    data.set_current_step(25);
    auto failed_lines = [&] {
        looks_sink sink;
        display_sink_scope installed(&sink);
        m.building->disp_record();
        int n = 0;
        for (const drawn_line& d : sink.lines)
            if (same_looks(d, looks(CKT_DrawCtl_Drawing::TH_BEAM_FAILURE)) && d.serial == m.girder->get_serial()) ++n;
        return std::pair{n, sink.lines.size()};
    };
    // The model as always: the girder's axis is its own curve, not the beam.
    EXPECT_EQ(failed_lines().first, 0);
    data.mb_Step_Shown = 1;
    EXPECT_EQ(failed_lines().first, 1);
    // Before the joints are read there is no step to draw: the model as always.
    data.mb_Joints_Read = 0;
    EXPECT_EQ(failed_lines().first, 0);
    // A read of a data set, or the clear, ends the showing.
    data.mb_Joints_Read = 1;
    vorn::time_history::clear(*m.building);
    EXPECT_EQ(data.mb_Step_Shown, 0);
}
