// The rectangular drawn column in a building: bars from the perimeter rule,
// bars and hoops taken from the members' design results, comparisons,
// copies, its stored form, and the drawing of a section with its bad input
// (no design result, no size, bars no face holds).
#include <algorithm>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CArchive.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Parameter_RC_Column.h"
#include "CMemRebar_Column.h"
#include "CVORN_Material_Properties.h"
#include "CVORN_RebarTableCtl.h"
#include "archive_bytes.h"
#include "model_builder.h"
#include "CStrCtl.h"
#include "text_codec.h"

namespace column_rect_test {
namespace {

const long kBar8 = REBAR_ID("#8");
const long kBar10 = REBAR_ID("#10");
const long kHoop4 = REBAR_ID("#4");

// An RC column whose design result a test sets.
class probe_column : public CKT_Column_RC {
public:
    using CKT_Member_Line::set_rebar_column;
};

// A 60 x 80 RC column C1 on 2F and 1F (cover 4) and a column drawing of it
// over both stories on a sheet of the building's column controller.
struct model {
    std::unique_ptr<CKT_Building> building;
    probe_column* column[2] = {};
    CKT_DrawColumns_RECT* drawing = nullptr;

    model() {
        building = vorn_test::model_builder().story("2F", 320).story("1F", 400).dummy_base().build();
        auto* section = vorn_test::add_frame_section_rect(*building, "C60X80", 60, 80);
        const double levels[] = {720, 400, 0};
        CKT_Joint* joints[3];
        for (int k = 0; k < 3; ++k)
            joints[k] = vorn_test::add_joint_at(*building, ("J" + std::to_string(k)).c_str(),
                                                MKT_Vector3d(0, 0, levels[k]));
        const char* names[2] = {"2F", "1F"};
        for (int s = 0; s < 2; ++s) {
            CKT_Floor& story = *building->get_floor(names[s]);
            story.get_Material_Properties().set(CVORN_Material_Properties::COVER_COLUMN, 4.0);
            column[s] = vorn_test::add_line_member<probe_column>(story, "C1", joints[s + 1], joints[s], section);
        }
        auto* sheet = new CKT_DrawSheet_Column;
        sheet->set_name("p-1");
        // A column sheet holds tables; the drawings stand in a table.
        auto* table = new CKT_DrawGrid_Column;
        sheet->add_record(table);
        drawing = new CKT_DrawColumns_RECT;
        EXPECT_EQ(table->add_record(drawing), 1);
        building->get_DrawCtl_Column()->add_record(sheet);
        drawing->init_data(building->get_floor("2F"), 2, "C1");
    }

    // A design result of bars of size along b and h, with hoops of the
    // given legs (∥ b, ∥ h) when legs are given.
    static CMemRebar_Column_RECT* result(long bar, long along_b, long along_h, double as, long legs_b = 0,
                                         long legs_h = 0) {
        auto* r = new CMemRebar_Column_RECT;
        r->ml_Bar = bar;
        r->ml_Bars_Edge[0] = along_b;
        r->ml_Bars_Edge[1] = along_h;
        r->md_As_Required = as;
        r->md_Av_s_Required[0] = 0.2;
        r->md_Av_s_Required[1] = 0.3;
        for (int z = 0; z < 3; ++z) {
            r->mo_Stirrup_Text[z] = z == 2 ? "#4@15" : "#4@10";
            r->md_Stirrup_Spacing[z] = z == 2 ? 15 : 10;
        }
        if (legs_b) {
            r->mo_Checks.hoops = true;
            r->mo_Checks.hoop.bar = kHoop4;
            r->mo_Checks.hoop.legs[0] = legs_b;
            r->mo_Checks.hoop.legs[1] = legs_h;
        }
        return r;
    }

    // Runs the drawing update with both columns marked changed.
    long update() {
        std::vector<CKT_Member_Line*> changed{column[0], column[1]};
        std::vector<CKT_Group_Column*> groups;
        CKT_DrawCtl_Column* ctl = building->get_DrawCtl_Column();
        ctl->set_changed_members(&changed, &groups);
        const long answer = drawing->update();
        ctl->set_changed_members(nullptr, nullptr);
        return answer;
    }
};

std::vector<long> bars_per_bundle(const CEdge_Rebar& edge) {
    std::vector<long> out;
    for (const CBundle_Rebar& b : edge.mo_Bundles) out.push_back(b.inq_count());
    return out;
}

long primitives_of(const CKT_Draw& draw, CKT_Draw::Kind kind) {
    long n = 0;
    for (const CKT_Draw::Primitive& p : draw.get_primitives()) n += p.kind == kind ? 1 : 0;
    return n;
}

long bar_count(CKT_DrawColumns_RECT& d) {
    std::map<long, long> counts;
    d.inq_rebars(counts);
    long n = 0;
    for (const auto& [size, count] : counts) n += count;
    return n;
}

}  // namespace

TEST(ColumnRectDrawing, SizesFromTheFirstMember) {
    model m;
    EXPECT_DOUBLE_EQ(m.drawing->get_dimension_w(), 60.0);
    EXPECT_DOUBLE_EQ(m.drawing->get_dimension_h(), 80.0);
    EXPECT_DOUBLE_EQ(m.drawing->inq_section_area(), 4800.0);
    EXPECT_EQ(m.drawing->get_dimension(), CString("RECT 60x80"));
    CString text;
    m.drawing->get_dimension("x", text);
    EXPECT_EQ(text, CString("60x80"));
    EXPECT_EQ(m.drawing->set_dimension(" x", CString("50 x 70")), 1);
    EXPECT_DOUBLE_EQ(m.drawing->get_dimension_h(), 70.0);
    EXPECT_EQ(m.drawing->set_dimension(" x", CString("50 x 70 x 2")), 0);
    EXPECT_EQ(m.drawing->set_dimension(" x", CString("-5 x 70")), 0);
    EXPECT_EQ(m.drawing->set_dimension(-1.0, 3.0), 0);
    EXPECT_DOUBLE_EQ(m.drawing->get_dimension_w(), 50.0);
}

// The perimeter rule: the given counts kept at their total, one bar fewer
// refused, more bars shared like the faces' lengths, bundles where the
// faces are crowded, and refused with the line's name where no face holds
// them. A refusal leaves the bars as they were.
TEST(ColumnRectDrawing, InitRebarByThePerimeterRule) {
    model m;
    CKT_DrawColumns_RECT& d = *m.drawing;
    d.init_rebar(16, 4, 6, kBar8, 4.0);
    EXPECT_EQ(d.get_end_bars().inq_bundles(), 4);
    EXPECT_EQ(d.get_side_bars().inq_bundles(), 6);
    EXPECT_EQ(bar_count(d), 16);
    EXPECT_EQ(d.get_end_bars().inq_ties(), 1);
    EXPECT_EQ(d.get_side_bars().inq_ties(), 2);

    try {
        d.init_rebar(15, 4, 6, kBar8, 4.0);
        ADD_FAILURE() << "too few bars taken";
    } catch (const CString& text) {
        EXPECT_EQ(text, CString("NG: 總根數不足, (#8 總數, 端數, 邊數)= (15, 4, 6)"));
    }
    EXPECT_EQ(bar_count(d), 16);

    d.init_rebar(10, kBar8, 4.0);
    EXPECT_EQ(d.get_end_bars().inq_bundles(), 3);
    EXPECT_EQ(d.get_side_bars().inq_bundles(), 4);

    d.init_rebar(28, kBar10, 4.0);
    EXPECT_EQ(bars_per_bundle(d.get_end_bars()), (std::vector<long>{1, 2, 1, 2, 1}));
    EXPECT_EQ(d.get_side_bars().inq_bundles(), 9);
    EXPECT_EQ(bar_count(d), 28);

    for (long total : {36L, 13L}) {
        try {
            d.init_rebar(total, kBar10, 4.0);
            ADD_FAILURE() << total << " bars taken";
        } catch (const CString& text) {
            EXPECT_NE(text.Find("C1"), -1) << text.GetString();
        }
        EXPECT_EQ(bar_count(d), 28);
    }
}

// Bars and hoops from the design results of the members: the larger of
// each, the ties the design's legs ask for, the confined length of the
// first member; the section drawn with one symbol per bar.
TEST(ColumnRectDrawing, UpdateFromTheDesignResults) {
    model m;
    m.column[0]->set_rebar_column(model::result(kBar8, 4, 6, 70.0, 4, 3));
    m.column[1]->set_rebar_column(model::result(kBar8, 4, 5, 60.0, 3, 3));
    EXPECT_EQ(m.update(), 1);
    CKT_DrawColumns_RECT& d = *m.drawing;
    EXPECT_TRUE(d.inq_update_note().IsEmpty()) << d.inq_update_note().GetString();
    EXPECT_EQ(d.get_end_bars().inq_bundles(), 4);
    EXPECT_EQ(d.get_side_bars().inq_bundles(), 6);
    EXPECT_EQ(d.get_end_bars().inq_ties(), 1);   // legs ∥ h 3: one tie
    EXPECT_EQ(d.get_side_bars().inq_ties(), 2);  // legs ∥ b 4: two ties
    EXPECT_FLOAT_EQ(d.get_required_area(), 70.0f);
    // The shear steel by the drawn faces: along the width the design's V3
    // (0.3), along the depth its V2 (0.2) (Column_Axes).
    EXPECT_FLOAT_EQ(d.get_Av_s(0), 0.3f);
    EXPECT_FLOAT_EQ(d.get_Av_s(1), 0.2f);
    EXPECT_EQ(d.get_stirrup(0).inq_text(), CString("#4@10"));
    EXPECT_EQ(d.get_stirrup(2).inq_text(), CString("#4@15"));
    EXPECT_FLOAT_EQ(d.get_confined_length(), static_cast<float>(m.column[0]->cal_confined_length()));
    EXPECT_EQ(primitives_of(d, CKT_Draw::KIND_SECTION) - 1, bar_count(d));  // and the bar text's symbol
    EXPECT_EQ(bar_count(d), 16);

    // Two legs ∥ h more: the confined-zone Av/s of the end bars counts the
    // tie; the hoop counts of the detail pictures.
    EXPECT_NEAR(d.inq_Av_s(1, 1), 2 * 1.267 / 10 + 1.267 / 10, 1e-9);
    EXPECT_NEAR(d.inq_Av_s(1, 0), 2 * 1.267 / 10 + 2 * 1.267 / 10, 1e-9);
    long n = 0, side = 0, end = 0;
    d.stirrup_inq_num(1, n, side, end);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(side, 2);
    EXPECT_EQ(end, 1);

    CString info;
    d.get_info(" ", nullptr, "T", info);
    EXPECT_EQ(info, CString("60x80 16-#8  0.01689  81.07  0.01458  70.00 T  #4@10 #4@10 #4@15"));

    std::vector<long> main, hoops;
    d.get_rebar_MS(main, hoops);
    EXPECT_EQ(main, (std::vector<long>{kBar8}));
    EXPECT_EQ(hoops, (std::vector<long>{kHoop4, kHoop4, kHoop4}));

    // A second design with more bars: the drawing follows.
    m.column[0]->set_rebar_column(model::result(kBar8, 5, 7, 90.0, 4, 3));
    EXPECT_EQ(m.update(), 1);
    EXPECT_EQ(bar_count(d), 20);
    EXPECT_FLOAT_EQ(d.get_required_area(), 90.0f);
}

TEST(ColumnRectDrawing, BadInputDrawsEmptyWithTheLineNamed) {
    {  // No design results.
        model m;
        EXPECT_EQ(m.update(), 1);
        EXPECT_EQ(bar_count(*m.drawing), 0);
        EXPECT_NE(m.drawing->inq_update_note().Find("C1"), -1);
        EXPECT_EQ(primitives_of(*m.drawing, CKT_Draw::KIND_SECTION), 0);
        EXPECT_EQ(primitives_of(*m.drawing, CKT_Draw::KIND_RECT), 1);
    }
    {  // Nothing changed: nothing taken.
        model m;
        m.column[0]->set_rebar_column(model::result(kBar8, 4, 6, 70.0));
        EXPECT_EQ(m.drawing->update_rebar(), 0);
        EXPECT_EQ(bar_count(*m.drawing), 0);
    }
    {  // A section of no size: nothing drawn, no NaN.
        model m;
        m.drawing->set_dimension(0.0, 80.0);
        EXPECT_EQ(m.drawing->update_drawing(), 1);
        EXPECT_TRUE(m.drawing->get_primitives().empty());
        EXPECT_NE(m.drawing->inq_update_note().Find("C1"), -1);
    }
    {  // More bars than the faces hold: drawn without bars, the line named.
        model m;
        m.column[0]->set_rebar_column(model::result(kBar10, 8, 14, 300.0));
        EXPECT_EQ(m.update(), 1);
        EXPECT_NE(m.drawing->inq_update_note().Find("C1"), -1);
        EXPECT_EQ(bar_count(*m.drawing), 0);
        EXPECT_FLOAT_EQ(m.drawing->get_required_area(), 300.0f);
        for (const CKT_Draw::Primitive& p : m.drawing->get_primitives())
            for (const MKT_Vector2d& q : p.points) EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
    }
}

// The audit of the drawn section on each member it stands for, and its NG on
// the sheet: a text "NG" and the reason the print shows. 16-#8 (81.07 cm2)
// serves a column laid 4 x 6 #8 for 70 cm2, not one that requires 90; a
// member laid more than the faces hold leaves the section bare; a failed
// design is named; a member not designed leaves it bare and unchecked.
TEST(ColumnRectDrawing, AuditMarksTheSectionNgOnTheSheet) {
    struct Case {
        const char* what;
        long bar, along_b, along_h;
        double as;
        bool failed;
        const char* ng;  // a part of the reason; null when OK
    };
    const Case cases[] = {
        {"designed, drawn with its bars", kBar8, 4, 6, 70.0, false, nullptr},
        {"bars the faces cannot hold: bare section", kBar10, 8, 14, 300.0, false, "無配筋"},
        {"drawn bars under the required area", kBar8, 4, 6, 90.0, false, "主筋 81.07 < 90.00"},
        {"design failed", kBar8, 4, 6, 70.0, true, "設計失敗"},
        // No design (bar 0): no bars drawn and no need to check them on.
        {"not designed: bare section", 0, 0, 0, 0.0, false, "無配筋 (柱未設計, 未檢核)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model m;
        if (c.bar > 0) m.column[0]->set_rebar_column(model::result(c.bar, c.along_b, c.along_h, c.as, 3, 4));
        if (c.failed) {
            m.column[0]->set_design_result(1);
            m.column[0]->set_status_text("柱設計失敗:\n2F C1, 因為主筋排不下: 需 239.51cm2");
        }
        EXPECT_EQ(m.update(), 1);
        const CString ng = m.drawing->audit_members();
        const std::vector<CString>& texts = m.drawing->get_Array_String();
        const bool marked =
            std::any_of(texts.begin(), texts.end(), [](const CString& t) { return t.Left(3) == "NG "; });
        if (!c.ng) {
            EXPECT_TRUE(ng.IsEmpty()) << ng.GetString();
            EXPECT_FALSE(marked);
            continue;
        }
        EXPECT_NE(ng.Find(c.ng), -1) << ng.GetString();
        EXPECT_NE(ng.Find("C1"), -1) << ng.GetString();
        EXPECT_TRUE(marked);
        // "NG" and its reason stand clear of the section (its outline is
        // the first rectangle) and inside the cell.
        const std::vector<CKT_Draw::Primitive>& prims = m.drawing->get_primitives();
        const auto outline = std::find_if(prims.begin(), prims.end(),
                                          [](const CKT_Draw::Primitive& p) { return p.kind == CKT_Draw::KIND_RECT; });
        ASSERT_NE(outline, prims.end());
        const CTALM_Entity_Attribute& a =
            m.building->get_DrawCtl_Column()->get_entity_attribute(COLUMN_TALM_ENTITY_Text_Rebar);
        bool in_block = false;
        size_t lines = 0;
        for (const CKT_Draw::Primitive& p : prims) {
            if (p.kind != CKT_Draw::KIND_TEXT) continue;
            const CString& text = texts[static_cast<size_t>(p.text)];
            in_block = in_block || text.Left(3) == "NG ";
            if (!in_block) continue;
            ++lines;
            // The text's box from its point and its attribute's alignment.
            const double n = vorn::display_width(text.str());
            const MKT_Vector2d low = CStrCtl::convert_pt(a.mf_TextSize1, a.mf_TextSize2, n, a.ml_Placement,
                                                         p.points[0].x, p.points[0].y, 1);
            const double x0 = low.x, x1 = low.x + n * a.mf_TextSize1, y0 = low.y, y1 = low.y + a.mf_TextSize2;
            const bool apart = x1 <= outline->points[0].x || x0 >= outline->points[2].x ||
                               y1 <= outline->points[0].y || y0 >= outline->points[2].y;
            EXPECT_TRUE(apart) << text.GetString() << " at " << x0 << ", " << y0;
            // The cell runs from 0 to twice the section's centre.
            EXPECT_GE(x0, 0.0) << text.GetString();
            EXPECT_LE(x1, outline->points[0].x + outline->points[2].x) << text.GetString();
        }
        EXPECT_GE(lines, 1u);
    }
}

// The hoop check of the drawing (柱圖剪力筋核算), as the design: 60 × 80,
// cover 4, fc' 280, fyh 2800, 4 #8 along b and 6 along h, legs 4 ∥ b and
// 3 ∥ h. Confined zone #4 @ 5: Ash/s (15-3) = 0.3 bc 0.1 (4800/3744 - 1)
// = 0.44000 across b (bc 52), 0.60923 across h (bc 72); (15-4) 0.09 bc 0.1
// = 0.46800, 0.64800; provided 3 × 1.267 / 5 = 0.76020 and 4 × 1.267 / 5
// = 1.01360; the design's Av/s 0.2 (V2, on the legs ∥ h: //Y) and 0.3
// (V3, legs ∥ b: //X). Middle zone #4 @ 15: no Ash (21.6.4.5), the
// design's middle Av/s 0.10 (V2, //Y) and 0.12 (V3, //X), provided 0.25340
// and 0.33787; the ductile spacing limit min(6 × 2.54, 15, 53.46 / 2) = 15.
TEST(ColumnRectDrawing, HoopCheckOfTheConfinedAndTheMiddleZone) {
    model m;
    for (int s = 0; s < 2; ++s) {
        CVORN_Material_Properties& p = m.building->get_floor(s == 0 ? "2F" : "1F")->get_Material_Properties();
        p.set(CVORN_Material_Properties::FC, 280.0);
        p.set(CVORN_Material_Properties::FYS, 2800.0);
        CMemRebar_Column_RECT* r = model::result(kBar8, 4, 6, 70.0, 4, 3);
        r->mo_Checks.shear = true;
        r->mo_Checks.ductile = true;
        r->mo_Checks.av_s_middle[0] = 0.10;
        r->mo_Checks.av_s_middle[1] = 0.12;
        m.column[s]->set_rebar_column(r);
    }
    ASSERT_EQ(m.update(), 1);
    CKT_DrawColumns_RECT& d = *m.drawing;
    d.get_stirrup(1) = CVORN_Stirrup(1, kHoop4, 5.0);
    d.get_stirrup(2) = CVORN_Stirrup(1, kHoop4, 15.0);
    CString summary, detail;
    EXPECT_EQ(d.check_shear(summary, detail), 1) << summary.GetString() << detail.GetString();
    const std::string sum = summary.str(), det = detail.str();
    EXPECT_NE(sum.find("  //Y   0.44000   0.46800   0.20000   0.46800  0.76020 OK\n"), std::string::npos) << sum;
    EXPECT_NE(sum.find("  //X   0.60923   0.64800   0.30000   0.64800  1.01360 OK\n"), std::string::npos) << sum;
    EXPECT_NE(sum.find(std::string(52, ' ') + "   0.10000   0.10000  0.25340 OK\n"), std::string::npos) << sum;
    EXPECT_NE(sum.find(std::string(52, ' ') + "   0.12000   0.12000  0.33787 OK\n"), std::string::npos) << sum;
    EXPECT_NE(det.find("bc = 60.0 - 4.00x2 = 52.00"), std::string::npos) << det;
    EXPECT_NE(det.find("s = 15.0 <= 間距上限 15.0 = min(6db, 15cm, d/2) ...OK"), std::string::npos) << det;

    // The middle zone's hoops past the spacing limit, or short of its shear.
    d.get_stirrup(2) = CVORN_Stirrup(1, kHoop4, 20.0);
    summary.Empty();
    detail.Empty();
    EXPECT_EQ(d.check_shear(summary, detail), 0);
    EXPECT_NE(detail.str().find("s = 20.0 > 間距上限 15.0"), std::string::npos) << detail.GetString();
    for (int s = 0; s < 2; ++s) m.column[s]->ColumnBrace_get_rebar()->mo_Checks.av_s_middle[0] = 0.3;
    d.get_stirrup(2) = CVORN_Stirrup(1, kHoop4, 15.0);
    summary.Empty();
    detail.Empty();
    EXPECT_EQ(d.check_shear(summary, detail), 0);
    EXPECT_NE(summary.str().find("   0.30000   0.30000  0.25340 NG***"), std::string::npos) << summary.GetString();

    // A member whose design failed fails the drawing with the reason.
    for (int s = 0; s < 2; ++s) m.column[s]->ColumnBrace_get_rebar()->mo_Checks.av_s_middle[0] = 0.10;
    m.column[1]->set_design_result(1);
    m.column[1]->set_status_text("柱設計失敗:\n1F C1, 因為NG: 圍束箍筋不足");
    summary.Empty();
    detail.Empty();
    EXPECT_EQ(d.check_shear(summary, detail), 0);
    EXPECT_NE(summary.str().find("設計失敗: 柱設計失敗: 1F C1, 因為NG: 圍束箍筋不足 NG***"), std::string::npos)
        << summary.GetString();

    // A section with no core inside its cover (a hand-edited 0 x 0) holds
    // no hoops: not checked, so never OK.
    m.column[1]->set_design_result(0);
    m.column[1]->set_status_text("");
    for (const double size : {0.0, 8.0}) {
        SCOPED_TRACE(size);
        d.set_dimension(size, size);
        summary.Empty();
        detail.Empty();
        EXPECT_EQ(d.check_shear(summary, detail), 0);
        EXPECT_NE(summary.str().find("斷面無核心"), std::string::npos) << summary.GetString();
        EXPECT_EQ(summary.str().find("OK"), std::string::npos) << summary.GetString();
    }
}

// The hoop check in both zones against d/4 where the design's Vs exceeds
// 1.06 √fc' bw d (11.4.5.3): the 60 × 80 drawing above, V3 (along b = 60,
// d = 60 − (4 + 1.27 + 1.27) = 53.46) with bw 80, d 53.46 in the design:
// 1.06 √280 · 80 · 53.46 = 75 860 kgf; Vs 80 t exceeds it: d/4 = 13.365 in
// both zones (the middle zone's ductile 15 and the confined zone's d/2 =
// 26.73 no longer govern); Vs 70 t keeps them.
TEST(ColumnRectDrawing, HoopCheckHalvesTheSpacingLimitUnderHeavyShear) {
    struct Case {
        double vs;
        bool ok;
        const char* confined;
        const char* middle;
    } cases[] = {
        {80000, false, "s = 15.0 > 剪力間距上限 13.3",
         "s = 15.0 > 間距上限 13.4 = min(6db, 15cm, d/2; Vs > 1.06√fc' bw d: d/4) ...NG***"},
        {70000, true, "s = 15.0 <= 剪力間距上限 26.73 = d/2 (11.4.5.1) ...OK",
         "s = 15.0 <= 間距上限 15.0 = min(6db, 15cm, d/2) ...OK"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.vs);
        model m;
        for (int s = 0; s < 2; ++s) {
            CVORN_Material_Properties& p = m.building->get_floor(s == 0 ? "2F" : "1F")->get_Material_Properties();
            p.set(CVORN_Material_Properties::FC, 280.0);
            p.set(CVORN_Material_Properties::FYS, 2800.0);
            CMemRebar_Column_RECT* r = model::result(kBar8, 4, 6, 70.0, 4, 3);
            r->md_Av_s_Required[0] = r->md_Av_s_Required[1] = 0.1;
            Column_Design_Checks& c = r->mo_Checks;
            c.shear = true;
            c.ductile = true;
            c.av_s_middle[0] = c.av_s_middle[1] = 0.1;
            c.bw[1] = 80.0;
            c.d[1] = 53.46;
            c.need[1].Vs = c.vs_middle[1] = k.vs;
            m.column[s]->set_rebar_column(r);
        }
        ASSERT_EQ(m.update(), 1);
        CKT_DrawColumns_RECT& d = *m.drawing;
        d.get_stirrup(1) = CVORN_Stirrup(1, kHoop4, 15.0);
        d.get_stirrup(2) = CVORN_Stirrup(1, kHoop4, 15.0);
        CString summary, detail;
        d.check_shear(summary, detail);
        const std::string det = detail.str();
        EXPECT_NE(det.find(k.confined), std::string::npos) << det;
        EXPECT_NE(det.find(k.middle), std::string::npos) << det;
        if (!k.ok) {
            EXPECT_NE(det.find(" = d/4 (Vs > 1.06√fc' bw d, 11.4.5.3) ...NG***"), std::string::npos) << det;
            EXPECT_EQ(d.check_shear(summary, detail), 0);
        }
    }
}

// The hoop recompute of the drawn column (the rebar editor's "2.10重算繫筋"):
// the 60 × 80 drawing of the hoop check above set by hand to #3 @ 30 / #3 @
// 40, far short. Recomputed by the design's rules from the bars drawn (4 on
// the 60 cm faces, 6 on the 80 cm faces, a crosstie at every bar) and the
// design's shear (Av/s 0.3 along the width, 0.2 along the depth; middle
// 0.12 and 0.10, ductile): the story's #4; legs ∥ 60 (6): need max(0.3,
// Ash/s across 72 = 0.648) → s ≤ 6 · 1.267/0.648 = 11.73; legs ∥ 80 (4):
// max(0.2, 0.468) → s ≤ 10.83; hx 15.64, so = 15: #4 @ 10. Middle: within
// min(6 db, 15 cm) = 15 and the shear (6 · 1.267/0.12 = 63): #4 @ 15.
TEST(ColumnRectDrawing, HoopRecomputeFromTheDrawnBarsByTheDesignsRules) {
    auto build = [](model& m) {
        for (int s = 0; s < 2; ++s) {
            CKT_Floor& story = *m.building->get_floor(s == 0 ? "2F" : "1F");
            story.get_Material_Properties().set(CVORN_Material_Properties::FC, 280.0);
            story.get_Material_Properties().set(CVORN_Material_Properties::FYS, 2800.0);
            story.get_mpParameter_RC_Column()->set_Stirrup(1, kHoop4);
            CMemRebar_Column_RECT* r = model::result(kBar8, 4, 6, 70.0, 4, 3);
            r->mo_Checks.shear = true;
            r->mo_Checks.ductile = true;
            r->mo_Checks.av_s_middle[0] = 0.10;
            r->mo_Checks.av_s_middle[1] = 0.12;
            m.column[s]->set_rebar_column(r);
        }
        EXPECT_EQ(m.update(), 1);
        m.drawing->get_stirrup(0) = CVORN_Stirrup(1, REBAR_ID("#3"), 30.0);
        m.drawing->get_stirrup(1) = CVORN_Stirrup(1, REBAR_ID("#3"), 30.0);
        m.drawing->get_stirrup(2) = CVORN_Stirrup(1, REBAR_ID("#3"), 40.0);
    };
    struct Case {
        const char* what;
        int keep, legal, maximum;
        int ok;
        const char* bc;
        const char* middle;
        const char* text;
    } cases[] = {
        {"all switches", 1, 1, 1, 1, "#4@10", "#4@15", "圍束 #3@30 -> #4@10, 中段 #3@40 -> #4@15, BC #3@30 -> #4@10"},
        {"BC kept apart", 0, 1, 1, 1, "#3@30", "#4@15", "圍束 #3@30 -> #4@10, 中段 #3@40 -> #4@15"},
        {"2.9.2 off: the short middle zone stays", 1, 0, 1, 0, "#4@10", "#3@40",
         "NG: 圍束 #3@30 -> #4@10, 中段 #3@40 -> #3@40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model m;
        build(m);
        CKT_DrawColumns_RECT& d = *m.drawing;
        CString text;
        EXPECT_EQ(d.redesign_tie_confined(c.keep, c.legal, c.maximum, &text), c.ok) << text.GetString();
        EXPECT_EQ(d.get_stirrup(1).inq_text(), CString("#4@10"));
        EXPECT_EQ(d.get_stirrup(0).inq_text(), CString(c.bc));
        EXPECT_EQ(d.get_stirrup(2).inq_text(), CString(c.middle));
        EXPECT_EQ(text.Find(c.text), 0) << text.GetString();
        if (!c.ok) EXPECT_NE(text.Find("2.9.2 未勾選"), -1) << text.GetString();
        // The ties stand at the legs: the confined zone now meets its check.
        EXPECT_NEAR(d.inq_Av_s(1, 0), 6 * 1.267 / 10.0, 1e-3);
        EXPECT_NEAR(d.inq_Av_s(1, 1), 4 * 1.267 / 10.0, 1e-3);
        if (c.ok) {
            CString summary, detail;
            EXPECT_EQ(d.check_shear(summary, detail), 1) << summary.GetString() << detail.GetString();
        }
    }
    {  // 2.9.3: a middle zone closer than it needs opens up only when asked.
        for (int maximum : {0, 1}) {
            model m;
            build(m);
            m.drawing->get_stirrup(2) = CVORN_Stirrup(1, kHoop4, 12.0);
            CString text;
            EXPECT_EQ(m.drawing->redesign_tie_confined(1, 1, maximum, &text), 1) << text.GetString();
            EXPECT_EQ(m.drawing->get_stirrup(2).inq_text(), CString(maximum ? "#4@15" : "#4@12"));
        }
    }
    {  // Nothing to recompute: NG with the reason, never OK.
        CKT_DrawColumns_RECT alone;
        alone.set_dimension(60.0, 80.0);
        CString text;
        EXPECT_EQ(alone.redesign_tie_confined(1, 1, 1, &text), 0);
        EXPECT_EQ(text.Find("NG: "), 0) << text.GetString();
        CKT_DrawColumns plain;
        text.Empty();
        EXPECT_EQ(plain.redesign_tie_confined(1, 1, 1, &text), 0);
        EXPECT_EQ(text.Find("NG: "), 0) << text.GetString();
    }
}

TEST(ColumnRectDrawing, CompareCopyAndEdit) {
    model m;
    CKT_DrawColumns_RECT& d = *m.drawing;
    d.init_rebar(16, 4, 6, kBar8, 4.0);
    d.get_stirrup(1) = CVORN_Stirrup(1, kHoop4, 10);
    d.set_confined_length(80.0f);
    CKT_DrawColumns_RECT other;
    other.copy(&d);
    EXPECT_EQ(other.is_equal(&d, 1, 1, 1, 1, 1), 1);
    struct Case {
        const char* what;
        double w;
        float lo;
        int dims, conf;
        int equal;
    } cases[] = {
        {"half a centimetre wider", 60.5, 80.0f, 1, 0, 1},
        {"0.6 wider", 60.6, 80.0f, 1, 0, 0},
        {"0.6 wider, sizes not compared", 60.6, 80.0f, 0, 1, 1},
        {"confined length 0.5 longer", 60.0, 80.5f, 0, 1, 1},
        {"confined length 0.6 longer", 60.0, 80.6f, 0, 1, 0},
    };
    for (const Case& c : cases) {
        other.copy(&d);
        other.set_dimension(c.w, 80.0);
        other.set_confined_length(c.lo);
        EXPECT_EQ(other.is_equal(&d, c.dims, c.conf, 0, 0, 0), c.equal) << c.what;
    }
    other.copy(&d);
    other.get_side_bars().set_ties(3);
    EXPECT_EQ(other.is_equal(&d, 1, 1, 1, 1, 0), 1);
    EXPECT_EQ(other.is_equal(&d, 0, 0, 0, 0, 1), 0);
    other.get_stirrup(1).md_Spacing = 12;
    EXPECT_EQ(other.is_equal(&d, 0, 0, 0, 1, 0), 0);
    CKT_DrawColumns plain;
    EXPECT_EQ(d.is_equal(&plain, 0, 0, 0, 0, 0), 0);

    // Taking items: sizes and the confined length; bars only when larger.
    CKT_DrawColumns_RECT small;
    small.set_dimension(50, 50);
    small.init_rebar(10, kBar8, 4.0);
    small.edit_items(&d, _EditOption::EDIT_LARGER, 0.0, 1, 1, 1, 1, 0);
    EXPECT_EQ(bar_count(small), 16);
    EXPECT_DOUBLE_EQ(small.get_dimension_w(), 60.0);
    EXPECT_FLOAT_EQ(small.get_confined_length(), 80.0f);
    EXPECT_EQ(small.get_stirrup(1).inq_text(), CString("#4@10"));
    CKT_DrawColumns_RECT big;
    big.copy(&d);
    big.edit_items(&small, _EditOption::EDIT_SMALLER, 0.0, 0, 0, 1, 0, 0);
    EXPECT_EQ(bar_count(big), 16);
}

TEST(ColumnRectDrawing, NoBarsAndReadiness) {
    CKT_DrawColumns_RECT d;
    long smallest = 0;
    EXPECT_EQ(d.inq_max_rebar(&smallest), -1);
    EXPECT_EQ(d.inq_max_stirrup(nullptr), -1);
    EXPECT_EQ(d.is_ready_rebar(1), 0);
    EXPECT_EQ(d.inq_bundle_max_num(), 0);
    d.set_dimension(60, 80);
    d.init_rebar(16, 4, 6, kBar8, 4.0);
    EXPECT_EQ(d.is_ready_rebar(1), 1);
    EXPECT_EQ(d.inq_max_rebar(&smallest), kBar8);
    EXPECT_EQ(smallest, kBar8);
}

TEST(ColumnRectDrawing, StoredFormRoundTrip) {
    CKT_DrawColumns_RECT d;
    d.set_dimension(60, 80);
    d.init_rebar(28, kBar10, 4.0);
    d.set_Av_s(0.25f, 0.5f);
    for (int z = 0; z < 3; ++z) d.get_stirrup(z) = CVORN_Stirrup(1, kHoop4, 10.0 + z);
    const std::string bytes = vorn_test::store(d);
    CKT_DrawColumns_RECT back;
    vorn_test::load(back, bytes);
    EXPECT_EQ(back.is_equal(&d, 1, 1, 1, 1, 1), 1);
    EXPECT_FLOAT_EQ(back.get_Av_s(1), 0.5f);
    EXPECT_EQ(back.get_end_bars(), d.get_end_bars());
}

}  // namespace column_rect_test
