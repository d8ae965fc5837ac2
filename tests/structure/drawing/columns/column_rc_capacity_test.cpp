// The RC column's capacity surface from the bars of its column drawing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Material.h"
#include "CMemRebar_Column.h"
#include "CVORN_Capacity_Control.h"
#include "CVORN_Capacity_Table.h"
#include "CVORN_Check_BCShear_Column.h"
#include "CVORN_Ctl_Check_BCShear.h"
#include "CVORN_Ctl_UShear.h"
#include "CVORN_RebarTableCtl.h"
#include "column_check.h"
#include "model_builder.h"

namespace column_rc_capacity_test {
namespace {

constexpr double kPi = 3.14159265358979323846;
const long kBar8 = REBAR_ID("#8");
const long kHoop4 = REBAR_ID("#4");

// An RC column whose net length a test sets.
class probe_column : public CKT_Column_RC {
public:
    using CKT_Member_Line::set_net_length;
};

// A 60 x 80 RC column C1 on 1F (cover 4; fc' 280, fy 4200) and its drawing
// on a sheet of the building's column controller.
struct model {
    std::unique_ptr<CKT_Building> building;
    probe_column* column = nullptr;
    CKT_DrawColumns_RECT* drawing = nullptr;
    CKT_Material material;

    explicit model(bool with_drawing = true, double width = 60, double depth = 80) {
        building = vorn_test::model_builder().story("1F", 400).dummy_base().build();
        auto* section = vorn_test::add_frame_section_rect(*building, "C1", width, depth);
        material.set_fc(280);
        material.set_fy(4200);
        section->set_pMaterial(&material);
        CKT_Joint* top = vorn_test::add_joint_at(*building, "J1", MKT_Vector3d(0, 0, 400));
        CKT_Joint* bottom = vorn_test::add_joint_at(*building, "J0", MKT_Vector3d(0, 0, 0));
        CKT_Floor& story = *building->get_floor("1F");
        story.get_Material_Properties().set(CVORN_Material_Properties::COVER_COLUMN, 4.0);
        column = vorn_test::add_line_member<probe_column>(story, "C1", bottom, top, section);
        if (!with_drawing) return;
        auto* sheet = new CKT_DrawSheet_Column;
        sheet->set_name("p-1");
        auto* table = new CKT_DrawGrid_Column;
        sheet->add_record(table);
        drawing = new CKT_DrawColumns_RECT;
        EXPECT_EQ(table->add_record(drawing), 1);
        building->get_DrawCtl_Column()->add_record(sheet);
        drawing->init_data(&story, 1, "C1");
    }
    void bars() {
        drawing->set_dimension(60, 80);
        drawing->get_end_bars().init_rebar(kBar8, 4);
        drawing->get_side_bars().init_rebar(kBar8, 4);
        for (long z = 0; z < 3; ++z) drawing->get_stirrup(z) = CVORN_Stirrup(1, kHoop4, 10);
    }
};

std::string thrown(CKT_Column_RC& column) {
    CVORN_Capacity_Table* table = nullptr;
    try {
        column.PM_Surface_create(table);
    } catch (const CString& text) {
        EXPECT_EQ(table, nullptr);
        return text.str();
    }
    delete table;
    return "";
}

}  // namespace

TEST(ColumnRCCapacity, Angles) {
    const std::vector<double> four = CKT_Column_RC::PM_angles(4);
    ASSERT_EQ(four.size(), 5u);
    const double expect[5] = {0.0, kPi / 8, kPi / 4, 3 * kPi / 8, kPi / 2};
    for (size_t k = 0; k < 5; ++k) EXPECT_NEAR(four[k], expect[k], 1e-12);
    EXPECT_EQ(four.back(), kPi / 2);
    EXPECT_EQ(CKT_Column_RC::PM_angles(1), (std::vector<double>{0.0, kPi / 2}));
    EXPECT_EQ(CKT_Column_RC::PM_angles(0), (std::vector<double>{0.0, kPi / 2}));
}

TEST(ColumnRCCapacity, SurfaceOfTheDrawnBars) {
    model m;
    m.bars();
    CVORN_Capacity_Table* table = nullptr;
    m.column->PM_Surface_create(table);
    ASSERT_NE(table, nullptr);
    std::unique_ptr<CVORN_Capacity_Table> owned(table);
    const CVORN_Capacity_Control& control = CVORN_Capacity_Control::get_control();
    EXPECT_EQ(table->inq_direction_count(), control.ml_Direction_Steps + 1);
    EXPECT_EQ(table->inq_point_count(), control.ml_Curve_Points);
    // Direction 0 (compression along the width) is the drawing's own curve
    // at angle 0, with the story's cover.
    std::vector<MKT_Vector3d> surface, curve;
    table->get_points(0, 0, 1.0, 60, 80, surface);
    m.drawing->cal_PM_curve(0, 280, 4200, 4.0, 0.0, control.ml_Curve_Points, nullptr, &curve);
    ASSERT_EQ(surface.size(), curve.size());
    for (size_t k = 0; k < curve.size(); ++k) {
        EXPECT_NEAR(surface[k].y, curve[k].y, 1e-6 * std::max(1.0, std::fabs(curve[k].y))) << k;
        EXPECT_NEAR(surface[k].z, curve[k].z, 1e-6 * std::max(1.0, std::fabs(curve[k].z))) << k;
    }
    // Drawings follow the section as it stands until the rule says otherwise.
    EXPECT_EQ(m.column->inq_DrawSection_End_Axis(), 0);
}

TEST(ColumnRCCapacity, RefusalsNameTheColumn) {
    model none(false);
    const std::string who = none.column->who_am_I().str();
    EXPECT_EQ(thrown(*none.column), "NG: " + who + ",NG:無柱配筋圖");
    model empty;
    EXPECT_EQ(thrown(*empty.column), "NG: " + who + ",無配筋,無法計算PM surface, ");
    model weak;
    weak.bars();
    weak.material.set_fc(0);
    EXPECT_NE(thrown(*weak.column).find("NG: " + who + ","), std::string::npos);
}

TEST(ColumnRCJointShear, ColumnShearOncePerRecord) {
    model m;
    m.bars();
    CKT_Frame frame;
    CVORN_Ctl_Check_BCShear& ctl = *m.building->Check_BCShear_get_ctl();
    const std::string who = m.column->who_am_I().str();
    // No record in the frame: refused, naming the column.
    try {
        m.column->Check_BCShear_calculate(&frame, ctl);
        ADD_FAILURE() << "no record";
    } catch (const CString& text) {
        EXPECT_NE(text.str().find(who), std::string::npos);
    }
    CVORN_Check_BCShear_Column* record = m.column->Check_BCShear_init_data(&frame);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(m.column->Check_BCShear_get_data(&frame), record);
    // Method 0 needs the end moments of the forces.
    ctl.column.method = 0;
    try {
        m.column->Check_BCShear_calculate(&frame, ctl);
        ADD_FAILURE() << "no forces";
    } catch (const CString& text) {
        EXPECT_EQ(text.str(), "NG: no force, " + who);
    }
    // The done flag stays set after a throw; a fresh record computes once
    // (net length 330 between beams 70 deep, story height 400).
    m.column->set_net_length(330);
    record = m.column->Check_BCShear_init_data(&frame);
    ctl.column.method = 1;
    record->mo_End_J.md_M = 3.0e6;
    record->mo_End_I.md_M = 2.0e6;
    try {
        m.column->Check_BCShear_calculate(&frame, ctl);
    } catch (const CString& text) {
        FAIL() << text.str();
    }
    // Ve over the story height, 400 joint to joint (5.0e6/400 = 12 500 kgf),
    // not the clear 330 (15 152): the smaller shear the joint's Vu keeps.
    ASSERT_DOUBLE_EQ(m.column->inq_c2c_length(), 400.0);
    EXPECT_NEAR(record->md_Ve, 12500.0, 1e-9);
    const CString line = "     Ve = (上端+下端)/h = (3000000 + 2000000)/400 = 12500 kg\n";
    EXPECT_EQ(record->mo_Text, line);
    record->mo_End_J.md_M = 9.0e6;
    m.column->Check_BCShear_calculate(&frame, ctl);
    EXPECT_NEAR(record->md_Ve, 12500.0, 1e-9);
    EXPECT_EQ(record->mo_Text, line);
}

TEST(ColumnRCJointShear, MissingForcesAndDrawings) {
    model m;
    CKT_Frame frame;
    CVORN_Ctl_Check_BCShear& ctl = *m.building->Check_BCShear_get_ctl();
    m.column->Check_BCShear_init_data(&frame);
    try {
        m.column->Check_BCShear_read_forces(&frame, 0, ctl);
        ADD_FAILURE() << "no forces";
    } catch (const CString& text) {
        EXPECT_EQ(text, "NG:no column forces");
    }
    // A drawing without bars: refused unless the story-shear settings let
    // members without bars pass.
    const std::string who = m.column->who_am_I().str();
    ctl.column.method = 1;
    try {
        m.column->Check_BCShear_calculate(&frame, ctl);
        ADD_FAILURE() << "no bars";
    } catch (const CString& text) {
        EXPECT_EQ(text.str(), "無配筋資料,無法計算塑性彎矩, " + who);
    }
    CVORN_Ctl_UShear* ushear = m.building->UShear_get_ctl();
    ASSERT_NE(ushear, nullptr);
    const int allowed = ushear->mb_Allowed_Member_With_Empty_RebarData;
    ushear->mb_Allowed_Member_With_Empty_RebarData = 1;
    CVORN_Check_BCShear_Column* record = m.column->Check_BCShear_init_data(&frame);
    m.column->Check_BCShear_calculate(&frame, ctl);
    EXPECT_EQ(record->md_Ve, 0.0);
    EXPECT_TRUE(record->mo_Text.IsEmpty());
    ushear->mb_Allowed_Member_With_Empty_RebarData = allowed;
}

namespace {

// The ratio of the check's row of one force (the number before its verdict).
double row_ratio(const CString& text) {
    const std::string s = text.str();
    const size_t end = s.find_first_of("ON", s.find(" 150.000"));
    if (end == std::string::npos) return -1;
    const size_t start = s.find_last_not_of(' ', end - 1);
    const size_t begin = s.find_last_of(' ', start);
    return std::stod(s.substr(begin + 1, start - begin));
}

}  // namespace

// The design's bars land on the faces of the drawn section and the check
// reads the drawn bars about the right axis, against hand strain
// compatibility (docs/engineering.md, "Column axes"): 8-#8 on a 40 × 90
// (B × D) column, two bars on each 40 cm face and four on each 90 cm face,
// P 150 t: M2 60 t-m bends over the 40 cm side (hand 1.615, NG), M3 60 t-m
// over the 90 cm depth (0.638); the section turned 90° with its forces
// turned reads the same.
TEST(ColumnRCCapacity, CheckOfTheDesignedBarsAboutTheRightAxis) {
    struct Case {
        double B, D;
        long nx, ny;  // the design's bars on each face along B, along D
        double M2, M3;
        double hand;
        long failing;
    } cases[] = {
        {40, 90, 2, 4, 6.0e6, 0, 1.6146, 1},
        {90, 40, 4, 2, 0, 6.0e6, 1.6146, 1},
        {40, 90, 2, 4, 0, 6.0e6, 0.6383, 0},
        {90, 40, 4, 2, 6.0e6, 0, 0.6383, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.B) + " x " + std::to_string(c.D) + " M2 " + std::to_string(c.M2));
        model m(true, c.B, c.D);
        CMemRebar_Column_RECT rebar;
        rebar.ml_Bar = kBar8;
        rebar.ml_Bars_Edge[0] = c.nx;
        rebar.ml_Bars_Edge[1] = c.ny;
        m.drawing->update_rebar(0, rebar);
        for (long z = 0; z < 3; ++z) m.drawing->get_stirrup(z) = CVORN_Stirrup(1, kHoop4, 10);
        // The drawn faces hold the design's bars: the end faces (along B)
        // nx, the side faces (along D) ny.
        EXPECT_EQ(m.drawing->get_end_bars().inq_bundles(), c.nx);
        EXPECT_EQ(m.drawing->get_side_bars().inq_bundles(), c.ny);
        CVORN_Capacity_Table* table = nullptr;
        m.column->PM_Surface_create(table);
        ASSERT_NE(table, nullptr);
        std::unique_ptr<CVORN_Capacity_Table> owned(table);
        CVORN_ForceID id;
        id.set(1, 0, 0, 0);
        std::vector<CVORN_ForceID> ids{id};
        std::vector<CVORN_Force> forces(1);
        forces[0].md_P = -150000;
        forces[0].md_M2 = c.M2;
        forces[0].md_M3 = c.M3;
        CString text;
        EXPECT_EQ(column_check::check_column(*m.column, m.building->get_floor("1F"), text, m.drawing, table, ids, forces,
                                                  nullptr),
                  c.failing)
            << text.GetString();
        EXPECT_NEAR(row_ratio(text), c.hand, 0.01 * c.hand) << text.GetString();
    }
}

// A rectangle without size: the check says so and names the column.
TEST(ColumnRCCapacity, CheckOfASectionWithoutSize) {
    model m(true, 60, 80);
    m.bars();
    CVORN_Capacity_Table* table = nullptr;
    m.column->PM_Surface_create(table);
    ASSERT_NE(table, nullptr);
    std::unique_ptr<CVORN_Capacity_Table> owned(table);
    static_cast<CKT_Frame_Section_Rectangle*>(m.column->get_pFrame_Section())->set_size(0, 80);
    std::vector<CVORN_ForceID> ids(1);
    std::vector<CVORN_Force> forces(1);
    CString text;
    EXPECT_EQ(column_check::check_column(*m.column, m.building->get_floor("1F"), text, m.drawing, table, ids, forces, nullptr),
              1);
    EXPECT_NE(text.Find("NG: 矩形斷面尺寸不合理 (B=0, D=80), 須為正數, C1, skipped"), -1) << text.GetString();
}

}  // namespace column_rc_capacity_test
