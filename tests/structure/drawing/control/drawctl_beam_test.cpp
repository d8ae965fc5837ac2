// The beam drawing controller and its sheets: the 37 entity kinds and the
// dimension style, the changed-member sets, new sheets, the searches for
// drawn spans and drawings, the sheet's update (frame at its grid place,
// span table), its reading order, changed spans, menu and DXF contents.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CDxfOut.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Group_Beam.h"
#include "CMatrix.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Error.h"
#include "KTUI_profile.h"
#include "CVORN_MenuItem.h"
#include "binary_file_support.h"
#include "model_builder.h"
#include "temp_dir.h"

using namespace binary_file_test;

namespace {

// Stories 2F and 1F, on each RC beams B1, B2, B3 of 600 cm in a row; on 2F
// the group G1 of B1 and B2.
struct model {
    std::unique_ptr<CKT_Building> building;
    CKT_Beam_RC* beam[2][3] = {};
    CKT_Group_Beam* group = nullptr;

    model() {
        building = vorn_test::model_builder().story("2F", 320).story("1F", 400).dummy_base().build();
        auto* girder = vorn_test::add_frame_section_rect(*building, "G40X70", 40, 70);
        const double levels[] = {720, 400};
        std::map<std::string, CKT_Joint*> joints;
        auto joint = [&](double x, double z) {
            const std::string name = std::to_string(int(x)) + "-" + std::to_string(int(z));
            CKT_Joint*& j = joints[name];
            if (!j) j = vorn_test::add_joint_at(*building, name.c_str(), MKT_Vector3d(x, 0, z));
            return j;
        };
        for (int s = 0; s < 2; ++s) {
            CKT_Floor& story = *building->get_floor(s == 0 ? "2F" : "1F");
            for (int b = 0; b < 3; ++b) {
                const std::string name = "B" + std::to_string(b + 1);
                beam[s][b] = vorn_test::add_line_member<CKT_Beam_RC>(story, name.c_str(), joint(600.0 * b, levels[s]),
                                                                     joint(600.0 * (b + 1), levels[s]), girder);
            }
        }
        group = new CKT_Group_Beam;
        group->set_name("G1");
        EXPECT_TRUE(building->get_floor("2F")->add_record(group));
        beam[0][0]->set_group(group, 0);
        beam[0][1]->set_group(group, 1);
    }
    CKT_DrawCtl_Beam& control() { return *building->get_DrawCtl_Beam(); }

    // A drawing from 2F over `stories` stories with one span per model name
    // (600 cm, 70 deep), at (x, y) on its sheet.
    CKT_DrawBeams* drawing(std::vector<const char*> spans, long stories = 2, double x = 0, double y = 0) {
        auto* d = new CKT_DrawBeams;
        d->set_floor_start(building->get_floor("2F"), stories);
        d->set_starting_point(x, y);
        for (const char* name : spans) {
            auto* span = new CKT_DrawSpan;
            span->set_model_name(name);
            span->set_name(name);
            span->set_Length_C2C(600);
            span->set_dimension(40, 70);
            EXPECT_EQ(d->add_record(span), 1);
        }
        return d;
    }
    CKT_DrawSheet_Beam* sheet(const char* name, std::vector<CKT_DrawBeams*> drawings) {
        auto* s = new CKT_DrawSheet_Beam;
        s->set_name(name);
        for (CKT_DrawBeams* d : drawings) EXPECT_EQ(s->add_record(d), 1);
        control().add_record(s);
        return s;
    }
};

class DrawCtlBeam : public BinaryFileTest {
protected:
    void SetUp() override {
        BinaryFileTest::SetUp();
        CKTUI_Manager::get()->set_output_sink([](const std::string&) {});
    }
    void TearDown() override {
        CKTUI_Manager::get()->set_output_sink(nullptr);
        BinaryFileTest::TearDown();
    }
    CVORN_Error::Capture m_quiet;
};

}  // namespace

// ---- entity kinds and dimension style ----------------------------------------------------

TEST_F(DrawCtlBeam, InitGivesThirtySevenKindsAndTheControllersPlace) {
    CKT_DrawCtl_Beam control;
    const std::vector<CTALM_Entity_Attribute>& kinds = control.get_array_entity_attribute();
    ASSERT_EQ(kinds.size(), 37u);
    EXPECT_EQ(control.get_name(), "梁配筋圖");
    EXPECT_DOUBLE_EQ(control.Starting_Point_LT.x, 0.0);
    EXPECT_DOUBLE_EQ(control.Starting_Point_LT.y, -50.0);
    struct Row {
        size_t i;
        const char* key;
        const char* label;
        long kind, colour;
        float r, g, b;
        int width, pattern;
        float t1, t2;
        long code;
    };
    const Row rows[] = {
        {0, "BEAM_TALM_ENTITY_Sheet_Boundary", "圖框", 1, 4, 0, 0.75f, 0.75f, 1, 1, 0, 0, 0},
        {5, "BEAM_TALM_ENTITY_Rebar_Line", "主筋線", 1, 1, 0.9f, 0.4f, 0, 2, 0, 0, 0, 0},
        // Text sizes in model cm: paper cm times 50.
        {8, "BEAM_TALM_ENTITY_Rebar_Dimension_Text", "主筋尺寸標註-字串", 0, 7, 1, 1, 0, 0, 0, 10.0f, 12.5f, 4},
        {17, "BEAM_TALM_ENTITY_Text_Summary", "摘要資訊", 0, 5, 0, 1, 1, 0, 0, 20.0f, 25.0f, 9},
        {20, "BEAM_TALM_ENTITY_Section3_Span_Name", "3斷面-梁跨名", 0, 7, 0, 1, 1, 0, 0, 20.0f, 25.0f, 5},
        {32, "BEAM_TALM_ENTITY_Boundary_Girder_Inner", "邊界線-梁支撐內線", 1, 4, 1, 1, 0, 1, 2, 0, 0, 0},
        {36, "BEAM_TALM_ENTITY_Steel_Column_Reinforce_Plate", "鋼柱加勁版", 1, 7, 1, 1, 1, 1, 2, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.i);
        const CTALM_Entity_Attribute& a = kinds[r.i];
        EXPECT_EQ(a.mo_Key, r.key);
        EXPECT_EQ(a.mo_Label, r.label);
        EXPECT_EQ(a.mo_Layer, r.label);
        EXPECT_EQ(a.ml_Kind, r.kind);
        EXPECT_EQ(a.ml_Colour, r.colour);
        EXPECT_FLOAT_EQ(a.mf_Red, r.r);
        EXPECT_FLOAT_EQ(a.mf_Green, r.g);
        EXPECT_FLOAT_EQ(a.mf_Blue, r.b);
        if (r.kind == 1) {
            EXPECT_EQ(a.mu_LineWidth, r.width);
            EXPECT_EQ(a.mu_LinePattern, r.pattern);
        } else {
            EXPECT_FLOAT_EQ(a.mf_TextSize1, r.t1);
            EXPECT_FLOAT_EQ(a.mf_TextSize2, r.t2);
            EXPECT_EQ(a.ml_Code1, r.code);
            EXPECT_EQ(a.ml_Code2, 0);
        }
    }
}

// The profile a controller writes gives its own table back: every line
// pattern of the defaults (0, 1 and 2) included. (Pattern 2 was read as 0, so
// the supports' inner lines and the steel columns' inner lines drew dashed on
// a first run and continuous on every run after it.)
TEST_F(DrawCtlBeam, TheDefaultTablesReadBackFromTheProfileTheyWrite) {
    auto round_trip = [](CKT_DrawCtl& written, CKT_DrawCtl& read, std::set<int>& patterns) {
        SCOPED_TRACE(written.get_name().GetString());
        const std::vector<CTALM_Entity_Attribute> defaults = written.get_array_entity_attribute();
        ASSERT_EQ(written.profile_io(1), 1);
        for (CTALM_Entity_Attribute& a : read.get_array_entity_attribute()) a.mu_LinePattern = a.mu_LineWidth = 9;
        read.profile_io(0);
        const std::vector<CTALM_Entity_Attribute>& back = read.get_array_entity_attribute();
        ASSERT_EQ(back.size(), defaults.size());
        for (size_t i = 0; i < defaults.size(); ++i) {
            if (defaults[i].ml_Kind != 1) continue;
            SCOPED_TRACE(defaults[i].mo_Key.GetString());
            EXPECT_EQ(back[i].mu_LinePattern, defaults[i].mu_LinePattern);
            EXPECT_EQ(back[i].mu_LineWidth, defaults[i].mu_LineWidth);
            patterns.insert(defaults[i].mu_LinePattern);
        }
    };
    std::set<int> patterns;
    CKT_DrawCtl_Beam beams, beams_read;
    round_trip(beams, beams_read, patterns);
    EXPECT_EQ(patterns, (std::set<int>{0, 1, 2}));
    CKT_DrawCtl_Column columns, columns_read;
    round_trip(columns, columns_read, patterns);
}

TEST_F(DrawCtlBeam, DimensionStyleFollowsKindsParametersAndUnit) {
    CKT_DrawCtl_Beam control;
    control.profile_io(0);  // an empty profile: the profile defaults
    const CVORN_DimStyleTableRecord& dim = control.get_DimStyleTableRecord();
    EXPECT_EQ(dim.mo_Name, "BeamRebarDim");
    EXPECT_EQ(control.get_DimStyle_Font(), "txt.shx");
    EXPECT_DOUBLE_EQ(dim.md_ArrowSize, 0.2);
    EXPECT_DOUBLE_EQ(control.get_DimStyle_Arrow_Width(), 0.035);
    EXPECT_DOUBLE_EQ(dim.md_ExtensionBeyond, 0.2);  // half of 0.4
    EXPECT_DOUBLE_EQ(dim.md_ExtensionOffset, 0.1);
    // Paper sizes drawn at the sheets' scale.
    EXPECT_DOUBLE_EQ(dim.md_OverallScale, 50.0);
    EXPECT_FLOAT_EQ(static_cast<float>(dim.md_TextHeight), 0.25f);  // kind 8's height on paper
    EXPECT_DOUBLE_EQ(dim.md_LinearScale, 1.0);
    EXPECT_EQ(control.get_DimStyle_Text().mo_Key, "BEAM_TALM_ENTITY_Rebar_Dimension_Text");
    EXPECT_EQ(control.get_DimStyle_Line().mo_Key, "BEAM_TALM_ENTITY_Rebar_Dimension_Line");
    // Drawings in mm: the lengths read ten times the cm.
    ASSERT_TRUE(control.get_unit().set_current(1));
    control.update();
    EXPECT_DOUBLE_EQ(control.get_DimStyleTableRecord().md_LinearScale, 10.0);
}

// ---- scale and paper -----------------------------------------------------------------------

// Annotation is given on paper and drawn N times larger; settings that
// cannot be drawn are refused by name and the ones in force kept.
TEST_F(DrawCtlBeam, ScaleAndPaperMakeTheSheetAndTheTextSizes) {
    CKT_DrawCtl_Beam control;
    CTALM_Entity_Attribute& text = control.get_entity_attribute(7);
    EXPECT_FLOAT_EQ(text.mf_TextSize2, 12.5f);  // 2.5 mm at 1:50
    CString error;
    ASSERT_EQ(control.set_scale_paper(100.0, 594.0, 420.0, &error), 1);  // A2 at 1:100
    EXPECT_DOUBLE_EQ(control.get_dimension().x, 5940.0);
    EXPECT_DOUBLE_EQ(control.get_dimension().y, 4200.0);
    EXPECT_FLOAT_EQ(text.mf_TextSize2, 25.0f);
    double w = 0.0, h = 0.0;
    control.get_paper(w, h);
    EXPECT_DOUBLE_EQ(w, 594.0);
    EXPECT_DOUBLE_EQ(h, 420.0);

    struct Bad {
        double scale, w, h;
        const char* names;
    };
    const Bad bad[] = {
        {0.0, 841.0, 594.0, "比例尺"},  {-50.0, 841.0, 594.0, "比例尺"}, {1001.0, 841.0, 594.0, "比例尺"},
        {50.0, 0.0, 594.0, "圖紙尺寸"}, {50.0, 841.0, 50.0, "圖紙尺寸"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.scale);
        EXPECT_EQ(control.set_scale_paper(b.scale, b.w, b.h, &error), 0);
        EXPECT_NE(error.Find(b.names), -1) << error.GetString();
        EXPECT_DOUBLE_EQ(control.get_scale(), 100.0);
        EXPECT_DOUBLE_EQ(control.get_dimension().x, 5940.0);
        EXPECT_FLOAT_EQ(text.mf_TextSize2, 25.0f);
    }

    // The profile keeps paper sizes: written at 1:100, read back the same.
    ASSERT_EQ(control.profile_io(1), 1);
    EXPECT_NE(ini_read("DrawCtl_Beam", "BEAM_TALM_ENTITY_Rebar_Text", "", nullptr).Find("0.200000,0.250000"), -1);
    CKT_DrawCtl_Beam back;
    back.profile_io(0);
    EXPECT_DOUBLE_EQ(back.get_scale(), 100.0);
    EXPECT_FLOAT_EQ(back.get_entity_attribute(7).mf_TextSize2, 25.0f);

    // A profile with a scale past 1:1000 and a text 0 high: both named,
    // both kept as they were.
    ASSERT_EQ(ini_write("DrawCtl_Beam", "scale", nullptr, "%s", "5000"), 1);
    ASSERT_EQ(ini_write("DrawCtl_Beam", "BEAM_TALM_ENTITY_Rebar_Text", nullptr, "%s",
                        "1,1,0,1,7,0.2,0,2,0,,主筋文字"), 1);
    std::vector<CVORN_Diagnostics::Capture::Report> records;
    {
        CVORN_Diagnostics::Capture capture;
        back.profile_io(0);
        records = capture.reports();
    }
    EXPECT_DOUBLE_EQ(back.get_scale(), 100.0);
    EXPECT_FLOAT_EQ(back.get_entity_attribute(7).mf_TextSize2, 25.0f);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_NE(records[0].text.find("BEAM_TALM_ENTITY_Rebar_Text"), std::string::npos);
    EXPECT_NE(records[1].text.find("比例尺"), std::string::npos);

    // A profile of the version before the scale: its text sizes were model
    // lengths drawn one to one (a splice label 2.4 high), never paper sizes;
    // they are not taken, the colours and layers are.
    CKT_DrawCtl_Beam legacy;
    const std::vector<CTALM_Entity_Attribute> defaults = legacy.get_array_entity_attribute();
    ASSERT_EQ(ini_write("DrawCtl_Beam", "scale", nullptr, "%s", ""), 1);
    ASSERT_EQ(ini_write("DrawCtl_Beam", "BEAM_TALM_ENTITY_Splice_Text", nullptr, "%s",
                        "0,1,1,1,7,3.0,2.4,5,0,,OldSplice"), 1);
    legacy.profile_io(0);
    EXPECT_FLOAT_EQ(legacy.get_entity_attribute(28).mf_TextSize2, defaults[28].mf_TextSize2);
    EXPECT_FLOAT_EQ(legacy.get_entity_attribute(28).mf_TextSize2, 12.5f);
    EXPECT_EQ(legacy.get_entity_attribute(28).mo_Layer, "OldSplice");
    // Said once: the section now holds its scale and paper sizes.
    EXPECT_EQ(ini_read("DrawCtl_Beam", "scale", "", nullptr), "50");
    EXPECT_NE(ini_read("DrawCtl_Beam", "BEAM_TALM_ENTITY_Splice_Text", "", nullptr).Find("0.200000,0.250000"), -1);
}

// ---- changed members ----------------------------------------------------------------------

TEST_F(DrawCtlBeam, ChangedMembersByFlagAndByList) {
    model m;
    CKT_DrawCtl_Beam& c = m.control();
    CKT_Group_Beam other;
    EXPECT_EQ(c.member_is_changed(m.beam[0][0]), 0);
    EXPECT_EQ(c.member_is_changed(m.group), 0);
    std::vector<CKT_Beam_RC*> beams = {m.beam[0][1]};
    std::vector<CKT_Group_Beam*> groups = {m.group};
    c.set_changed_members(&beams, &groups);
    EXPECT_EQ(c.member_is_changed(m.beam[0][0]), 0);
    EXPECT_EQ(c.member_is_changed(m.beam[0][1]), 1);
    EXPECT_EQ(c.member_is_changed(m.group), 1);
    EXPECT_EQ(c.member_is_changed(&other), 0);
    beams.push_back(m.beam[1][2]);  // the caller's list grows
    EXPECT_EQ(c.member_is_changed(m.beam[1][2]), 1);
    c.set_changed_members(nullptr, &groups);
    EXPECT_EQ(c.member_is_changed(m.beam[0][1]), 0);
    c.set_changed_members(1);
    EXPECT_EQ(c.member_is_changed(m.beam[0][0]), 1);
    EXPECT_EQ(c.member_is_changed(&other), 1);
}

TEST_F(DrawCtlBeam, ChangedSpansAreReportedOnlyWhenTheRebarIsKept) {
    model m;
    // B1 is drawn under its group's name G1, B3 (no group) as "<B3>".
    CKT_DrawBeams* d = m.drawing({"B1", "B3"});
    m.sheet("p-1", {d});
    d->get_DrawSpan(1)->mark_set(1, 1);
    CString text = "old";
    m.control().inq_changed_spans(text);
    EXPECT_EQ(text, "");
    m.control().mb_Rebar_Reset = 0;
    m.control().inq_changed_spans(text);
    std::vector<CString> names;
    const std::string expected = "\n繪圖跨之配筋量是否改變 ? \n   ** 表示該繪圖跨之配筋量已經改變\nsheet: p-1\n" +
                                 std::string(40, '-') + "\n";
    EXPECT_EQ(text.str().substr(0, expected.size()), expected);
    EXPECT_NE(text.str().find("?F: G1,<B3>**\n"), std::string::npos) << text.str();
}

// ---- sheets ----------------------------------------------------------------------------------

TEST_F(DrawCtlBeam, NewSheetsAreNamedAfterTheCountWithThePrefix) {
    model m;
    for (int i = 0; i < 3; ++i) m.sheet("x", {});
    CKT_DrawSheet_Beam* s = m.control().create_new_sheet("p");
    EXPECT_EQ(s->get_name(), "p-4");
    m.control().set_PageName_Prefix("A-");
    EXPECT_EQ(m.control().create_new_sheet("")->get_name(), "A--5");
    std::vector<CKT_DrawSheet_Beam*> sheets;
    m.control().get_DrawSheets_Beam(sheets);
    EXPECT_EQ(sheets.size(), 5u);
}

TEST_F(DrawCtlBeam, SheetUpdateDrawsTheFrameAtItsGridPlaceAndTheSpanTable) {
    model m;
    CKT_DrawCtl_Beam& c = m.control();
    c.profile_io(0);
    c.set_sheet_data(3200, 2400);
    c.Starting_Point_LT.set(0, 50);
    c.mo_Clear_Distance.set(5, 5);
    std::vector<CKT_DrawSheet_Beam*> sheets;
    for (int i = 0; i < 7; ++i) sheets.push_back(m.sheet("s", {}));
    CKT_DrawSheet_Beam* last = m.sheet("p", {m.drawing({"B1", "B3"}, 1, 100, 1000)});
    c.update();

    // Sheet 7, 5 per row: column 2, row 1. The grid from (0, 50) would lie
    // on the plan (the beams stand on y = 0), so its first row hangs a tenth
    // of a sheet below it: top at -240.
    CMatrix place;
    ASSERT_TRUE(last->get_transform_this(place));
    const MKT_Vector3d corner = place.map_pt(MKT_Vector3d(0, 0, 0));
    EXPECT_DOUBLE_EQ(corner.x, 6410);
    EXPECT_DOUBLE_EQ(corner.y, -240 - 2405 - 2400);

    // An empty sheet: the outline only.
    const std::vector<CKT_Draw::Primitive>& empty = sheets[0]->get_rect().get_primitives();
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].kind, CKT_Draw::KIND_RECT);
    EXPECT_EQ(empty[0].attribute, 0);
    EXPECT_DOUBLE_EQ(empty[0].points[2].x, 3200);
    EXPECT_DOUBLE_EQ(empty[0].points[2].y, 2400);

    // With a drawing: the span table at the upper-right corner, inside the
    // margins (1 cm on paper, 50 cm at 1:50) clear of the frame's lines, one
    // text a cell: "?F: G1, <B3>" is 12 columns of 20, the block's right
    // edge on the margin, each cell right-aligned (code 9) at its own end.
    // The model has no beam floor groups: "?F"; B1 shows its group's name.
    const CKT_Draw& frame = last->get_rect();
    ASSERT_EQ(frame.get_primitives().size(), 4u);
    const std::vector<std::pair<std::string, double>> cells = {
        {"?F:", 3150 - 240 + 3 * 20}, {"G1,", 3150 - 240 + 7 * 20}, {"<B3>", 3150}};
    for (size_t i = 0; i < cells.size(); ++i) {
        const CKT_Draw::Primitive& text = frame.get_primitives()[i + 1];
        EXPECT_EQ(text.kind, CKT_Draw::KIND_TEXT);
        EXPECT_EQ(text.attribute, 17);
        EXPECT_STREQ(frame.inq_text(text), cells[i].first.c_str());
        EXPECT_DOUBLE_EQ(text.points[0].x, cells[i].second) << cells[i].first;
        EXPECT_DOUBLE_EQ(text.points[0].y, 2400 - 50) << cells[i].first;
    }

    // Method 5 shows no table.
    c.get_Parameters().Summery_Method = 5;
    c.update();
    EXPECT_EQ(last->get_rect().get_primitives().size(), 1u);
}

// Both sheet grids start from (0, 50) on a fresh profile: there they would
// lie on the plan and on each other. The plan here reaches down to y = -800.
TEST_F(DrawCtlBeam, BeamAndColumnSheetsKeepOffThePlanAndOffEachOther) {
    model m;
    vorn_test::add_joint_at(*m.building, "S", MKT_Vector3d(300, -800, 0));
    CKT_DrawCtl_Beam& beams = m.control();
    CKT_DrawCtl_Column& columns = *m.building->get_DrawCtl_Column();
    for (CKT_DrawCtl* c : {static_cast<CKT_DrawCtl*>(&beams), static_cast<CKT_DrawCtl*>(&columns)}) {
        c->set_sheet_data(3200, 2400);
        c->set_Sheets_Per_Row(5);
        c->Starting_Point_LT.set(0, 50);
        c->mo_Clear_Distance.set(5, 5);
    }
    const auto corner = [](CKT_DrawSheet* sheet) {
        CMatrix place;
        EXPECT_TRUE(sheet->get_transform_this(place));
        const MKT_Vector3d p = place.map_pt(MKT_Vector3d(0, 0, 0));
        return std::make_pair(p.x, p.y);
    };
    // The column sheets made first hang a tenth of a sheet (240) below the plan.
    std::vector<CKT_DrawSheet*> column_sheets;
    for (int i = 0; i < 2; ++i) {
        column_sheets.push_back(new CKT_DrawSheet_Column);
        columns.add_record(column_sheets.back());
        columns.cal_sheet_location(column_sheets.back());
    }
    EXPECT_EQ(corner(column_sheets[0]), std::make_pair(0.0, -1040.0 - 2400));
    EXPECT_EQ(corner(column_sheets[1]), std::make_pair(3205.0, -1040.0 - 2400));

    // Seven beam sheets take that place, two rows of up to five (16020 wide);
    // the column sheets move to stand a tenth of a sheet (320) right of them.
    std::vector<CKT_DrawSheet_Beam*> beam_sheets;
    for (int i = 0; i < 7; ++i) beam_sheets.push_back(m.sheet("s", {}));
    for (CKT_DrawSheet_Beam* sheet : beam_sheets) beams.cal_sheet_location(sheet);
    EXPECT_EQ(corner(beam_sheets[0]), std::make_pair(0.0, -1040.0 - 2400));
    EXPECT_EQ(corner(beam_sheets[6]), std::make_pair(3205.0, -1040.0 - 2405 - 2400));
    EXPECT_EQ(corner(column_sheets[0]), std::make_pair(16340.0, -1040.0 - 2400));
    EXPECT_EQ(corner(column_sheets[1]), std::make_pair(16340.0 + 3205, -1040.0 - 2400));
    // No sheet lies on another or within the plan's reach.
    std::vector<CKT_DrawSheet*> all(column_sheets);
    all.insert(all.end(), beam_sheets.begin(), beam_sheets.end());
    for (size_t i = 0; i < all.size(); ++i) {
        const auto [xi, yi] = corner(all[i]);
        EXPECT_LE(yi + 2400, -800.0) << i;
        for (size_t k = i + 1; k < all.size(); ++k) {
            const auto [xk, yk] = corner(all[k]);
            EXPECT_FALSE(xi < xk + 3200 && xk < xi + 3200 && yi < yk + 2400 && yk < yi + 2400) << i << " " << k;
        }
    }
    // A place of the user's own that lies on nothing is kept as it is.
    columns.Starting_Point_LT.set(-20000, 50);
    columns.cal_sheet_location(column_sheets[0]);
    EXPECT_EQ(corner(column_sheets[0]), std::make_pair(-20000.0, 50.0 - 2400));
    // A controller outside a building stands at its starting point.
    CKT_DrawCtl_Beam alone;
    alone.Starting_Point_LT.set(0, 50);
    EXPECT_DOUBLE_EQ(alone.inq_grid_corner(3).y, 50.0);
}

TEST_F(DrawCtlBeam, DrawingsInReadingOrder) {
    model m;
    // Two rows: the upper holds b (right) and a (left), the lower c.
    CKT_DrawBeams* a = m.drawing({"B1"}, 1, 0, 1000);
    CKT_DrawBeams* b = m.drawing({"B2"}, 1, 1000, 1020);
    CKT_DrawBeams* c = m.drawing({"B3"}, 1, 500, 200);
    CKT_DrawSheet_Beam* s = m.sheet("p", {c, b, a});
    std::vector<CKT_DrawBeams*> order;
    s->get_DrawBeams_by_location(order);
    EXPECT_EQ(order, (std::vector<CKT_DrawBeams*>{a, b, c}));
}

TEST_F(DrawCtlBeam, SheetMenuAsData) {
    model m;
    CKT_DrawSheet_Beam* s = m.sheet("p-1", {});
    std::vector<CVORN_MenuItem> items;
    EXPECT_EQ(s->Menuitem_append(nullptr, items), 0);
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items.front().mo_Label, "p-1");
    const CVORN_MenuItem* tail = &items[items.size() - 3];
    const char* expected[3][3] = {{"del", "del2", "dlg.LineWidth=yes;"},
                                  {"重排配筋圖-1 改變梁跨間距", "RC.DrawSheet_Beam.ReNesting1", ""},
                                  {"重排配筋圖-2 依據繪圖參數", "RC.DrawSheet_Beam.ReNesting2", ""}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tail[i].mo_Label, expected[i][0]);
        EXPECT_EQ(tail[i].mo_Command, expected[i][1]);
        EXPECT_EQ(tail[i].mo_Arguments, expected[i][2]);
        EXPECT_EQ(tail[i].mu_State, 0u);
        EXPECT_EQ(tail[i].mu_Shown, 1u);
        EXPECT_EQ(tail[i].mp_Record, nullptr);
    }
}

TEST_F(DrawCtlBeam, ExportWritesEachDrawingAsOneBlockOrDirectly) {
    model m;
    CKT_DrawBeams* d1 = m.drawing({"B1"}, 1);
    CKT_DrawBeams* d2 = m.drawing({"B2"}, 1);
    CKT_DrawSheet_Beam* s1 = m.sheet("p-1", {d1});
    CKT_DrawSheet_Beam* s2 = m.sheet("p-2", {d2});
    m.control().update();
    EXPECT_EQ(CKT_DrawSheet_Beam::block_name(d1), "VORN.DrawBeams.0x0");
    EXPECT_EQ(CKT_DrawSheet_Beam::block_name(d2), "VORN.DrawBeams.0x1");
    CDxfOut blocks;
    ASSERT_TRUE(blocks.open_file_new());
    s1->export_2_ACAD_contents(blocks, MKT_Vector3d(0, 0, 0), blocks.md_Scale, 1);
    s2->export_2_ACAD_contents(blocks, MKT_Vector3d(0, 0, 0), blocks.md_Scale, 1);
    s1->export_2_ACAD_contents(blocks, MKT_Vector3d(0, 0, 0), blocks.md_Scale, 1);
    EXPECT_TRUE(blocks.block_exists("VORN.DrawBeams.0x0"));
    EXPECT_TRUE(blocks.block_exists("VORN.DrawBeams.0x1"));
    CDxfOut direct;
    ASSERT_TRUE(direct.open_file_new());
    s1->export_2_ACAD_contents(direct, MKT_Vector3d(0, 0, 0), direct.md_Scale, 0);
    EXPECT_FALSE(direct.block_exists("VORN.DrawBeams.0x0"));
}

// ---- searches ----------------------------------------------------------------------------------

TEST_F(DrawCtlBeam, StepsThroughTheSpanOrderAcrossDrawings) {
    model m;
    CKT_DrawBeams* d1 = m.drawing({"B1", "B2"});
    CKT_DrawBeams* d2 = m.drawing({"B3"});
    m.sheet("p-1", {d1});
    m.sheet("p-2", {d2});
    CKT_DrawCtl_Beam& c = m.control();
    CKT_DrawSpan* s0 = d1->get_DrawSpan(0);
    CKT_DrawSpan* s1 = d1->get_DrawSpan(1);
    CKT_DrawSpan* s2 = d2->get_DrawSpan(0);
    EXPECT_EQ(c.search_DrawSpan(s1, 0), s1);
    EXPECT_EQ(c.search_DrawSpan(s0, 1), s1);
    EXPECT_EQ(c.search_DrawSpan(s1, 1), s2);
    EXPECT_EQ(c.search_DrawSpan(s2, -1), s1);
    EXPECT_EQ(c.search_DrawSpan(s0, 2), s2);
    EXPECT_EQ(c.search_DrawSpan(s2, 1), nullptr);
    EXPECT_EQ(c.search_DrawSpan(s0, -1), nullptr);
    CKT_DrawSpan loose;
    EXPECT_EQ(c.search_DrawSpan(&loose, 1), nullptr);
    // A drawing added later is found: the index follows the drawings.
    CKT_DrawBeams* d3 = m.drawing({"B1"});
    m.sheet("p-3", {d3});
    EXPECT_EQ(c.search_DrawSpan(s2, 1), d3->get_DrawSpan(0));
    std::vector<CKT_DrawSpan*> all;
    EXPECT_EQ(c.search_DrawSpan(all), 4);
    EXPECT_EQ(c.search_DrawSpan(60, 80, all), 4);
    EXPECT_EQ(c.search_DrawSpan(80, 90, all), 0);
}

TEST_F(DrawCtlBeam, SpansOfABeamAndOfItsGroup) {
    model m;
    CKT_DrawBeams* d1 = m.drawing({"B1", "B2", "B3"});
    CKT_DrawBeams* d2 = m.drawing({"B1"}, 1);
    CKT_DrawBeams* d3 = m.drawing({"B1"}, 1);
    d3->set_floor_start(m.building->get_floor("1F"), 1);  // another story
    m.sheet("p-1", {d1, d2, d3});
    CKT_DrawCtl_Beam& c = m.control();
    std::vector<CKT_DrawSpan*> out;
    // B1 of 2F: the group G1 is B1 and B2; the last span of B1 is d2's.
    EXPECT_EQ(c.search_DrawSpan(m.beam[0][0], out), d2->get_DrawSpan(0));
    EXPECT_EQ(out, (std::vector<CKT_DrawSpan*>{d1->get_DrawSpan(0), d1->get_DrawSpan(1), d2->get_DrawSpan(0)}));
    // B3 of 2F has no group.
    EXPECT_EQ(c.search_DrawSpan(m.beam[0][2], out), d1->get_DrawSpan(2));
    EXPECT_TRUE(out.empty());
    // B1 of 1F: d1 covers 1F too, and d3 stands on 1F alone.
    EXPECT_EQ(c.search_direct_DrawSpans(m.beam[1][0], out), 2);
    EXPECT_EQ(out, (std::vector<CKT_DrawSpan*>{d1->get_DrawSpan(0), d3->get_DrawSpan(0)}));

    std::vector<CKT_DrawBeams*> related;
    EXPECT_EQ(c.search_related_DrawBeams(m.building->get_floor("1F"), related), 2);
    EXPECT_EQ(related, (std::vector<CKT_DrawBeams*>{d1, d3}));
    std::vector<CRecord*> of_group;
    EXPECT_EQ(c.search_related_DrawBeams(m.group, of_group), 2);
    std::vector<CKT_DrawSpan*> spans;
    CString name = "B3", group = "G1";
    EXPECT_EQ(c.search_related_DrawSpan(m.building->get_floor("2F"), name, group, spans), 4);
}

TEST_F(DrawCtlBeam, ContinuationAcrossDrawingsWithoutModelBeams) {
    struct Case {
        double outer;
        bool found;
    };
    for (const Case& k : {Case{600.0, true}, Case{601.0, true}, Case{601.5, false}}) {
        SCOPED_TRACE(k.outer);
        model m;
        CKT_DrawBeams* d1 = m.drawing({"nil"}, 1);
        CKT_DrawBeams* d2 = m.drawing({"nil"}, 1);
        d1->set_RSpan(k.outer, 70);
        d2->set_LSpan(600, 70);
        m.sheet("p-1", {d1, d2});
        CKT_DrawSpan* left = d1->get_DrawSpan(0);
        CKT_DrawSpan* right = d2->get_DrawSpan(0);
        EXPECT_EQ(m.control().search_DrawSpan_NoModel(left, 1), k.found ? right : nullptr);
        d2->set_RSpan(600, 70);
        d1->set_LSpan(k.outer, 70);
        EXPECT_EQ(m.control().search_DrawSpan_NoModel(right, -1), k.found ? left : nullptr);
    }
}

// ---- binary model file -------------------------------------------------------------------------

TEST_F(DrawCtlBeam, LoadedDrawingsUseTheControllersKindsAndDimensionStyle) {
    model m;
    m.sheet("p-1", {m.drawing({"B1"})});
    const std::string bytes = file_bytes(*m.building);
    CKT_Building loaded;
    load_bytes(bytes, loaded);
    CKT_DrawCtl_Beam& c = *loaded.get_DrawCtl_Beam();
    std::vector<CKT_DrawBeams*> drawings;
    c.get_DrawBeams(drawings);
    ASSERT_EQ(drawings.size(), 1u);
    EXPECT_EQ(drawings[0]->get_entity_attributes(), &c.get_array_entity_attribute());
    std::vector<CKT_DrawSheet_Beam*> sheets;
    c.get_DrawSheets_Beam(sheets);
    EXPECT_EQ(sheets[0]->get_rect().get_entity_attributes(), &c.get_array_entity_attribute());
}
