// A drawn span's bar and stirrup texts: the layer texts of a face and the
// three stirrups written and read back, inner layers of a size of their own,
// the refusals (item counts, bars not in the rebar table, counts above 255,
// more than five layers), the edit check of bars short of the required area
// and the stirrup entry check, both answered through the message service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CKT_DrawSpan.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_RebarTableCtl.h"
#include "MessageService.h"

namespace {

long id(const char* name) { return REBAR_ID(name); }

std::vector<long> counts(const CKT_DrawSpan& span, int face, int layer) {
    return {span.get_rebar(face, layer, 0), span.get_rebar(face, layer, 1), span.get_rebar(face, layer, 2)};
}

class SpanTexts : public ::testing::Test {
protected:
    void SetUp() override {
        vorn::MessageService::get().reset();
        control = CVORN_DesignCtl_BeamRC::get();
        saved_check = control->mb_Rebar_Edit_Check;
        saved_threshold = control->md_Round_Threshold;
        control->mb_Rebar_Edit_Check = 0;
    }
    void TearDown() override {
        control->mb_Rebar_Edit_Check = saved_check;
        control->md_Round_Threshold = saved_threshold;
        vorn::MessageService::get().reset();
    }
    CVORN_DesignCtl_BeamRC* control = nullptr;
    int saved_check = 0;
    double saved_threshold = 0.0;
    CKT_DrawSpan span;
};

}  // namespace

TEST_F(SpanTexts, LayerTextsWrittenAndReadBack) {
    ASSERT_EQ(span.init_rebar3(0, 0, 4, "#8, 4"), 1);
    EXPECT_EQ(counts(span, 0, 0), (std::vector<long>{4, 4, 4}));
    EXPECT_EQ(span.get_rebar_id(0, 0), id("#8"));
    ASSERT_EQ(span.init_rebar3(0, 1, 4, "#8,2,4,2, #8,0,3,0"), 1);
    EXPECT_EQ(counts(span, 0, 1), (std::vector<long>{2, 4, 2}));
    EXPECT_EQ(counts(span, 0, 2), (std::vector<long>{0, 3, 0}));
    CString outer, inner;
    span.inq_rebar3_text(0, 0, 0, ", ", outer);
    span.inq_rebar3_text(0, 1, 999, ", ", inner);
    EXPECT_EQ(outer, "#8, 4, 4, 4");
    EXPECT_EQ(inner, "#8, 2, 4, 2, #8, 0, 3, 0");
    // A new outer text keeps the inner layers; a new inner text of one
    // layer replaces both.
    ASSERT_EQ(span.init_rebar3(0, 0, 4, "#8, 5, 4, 5"), 1);
    EXPECT_EQ(counts(span, 0, 2), (std::vector<long>{0, 3, 0}));
    ASSERT_EQ(span.init_rebar3(0, 1, 4, "#8, 2, 0, 2"), 1);
    EXPECT_EQ(counts(span, 0, 1), (std::vector<long>{2, 0, 2}));
    EXPECT_EQ(counts(span, 0, 2), (std::vector<long>{0, 0, 0}));
    // Kind 3: a bar group per position; one item for all three.
    ASSERT_EQ(span.init_rebar3(1, 0, 3, "3-#7"), 1);
    EXPECT_EQ(counts(span, 1, 0), (std::vector<long>{3, 3, 3}));
    ASSERT_EQ(span.init_rebar3(1, 1, 3, "2#7 0 2#7"), 1);
    EXPECT_EQ(counts(span, 1, 1), (std::vector<long>{2, 0, 2}));
    EXPECT_EQ(span.init_rebar(1, 3, 1, "2#7"), 1);
    EXPECT_EQ(span.get_rebar(1, 3, 1), 2);
    EXPECT_EQ(span.init_rebar(1, 3, 1, "2#"), 0);
    // Other kinds change nothing.
    EXPECT_EQ(span.init_rebar3(1, 0, 5, "junk"), 1);
    EXPECT_EQ(counts(span, 1, 0), (std::vector<long>{3, 3, 3}));
}

TEST_F(SpanTexts, RefusedTextsChangeNothing) {
    ASSERT_EQ(span.init_rebar3(0, 0, 4, "#8, 4, 3, 4"), 1);
    ASSERT_EQ(span.init_rebar3(0, 1, 4, "#8, 2, 2, 2, #8, 1, 1, 1"), 1);
    struct Case {
        int first, kind;
        const char* text;
        const char* box;  // what the refusal says: the field, then the rule
    };
    const Case cases[] = {
        {0, 4, "#8, 4, 4", "NG: Top外: 每層四項 (號數, 左, 中, 右) 或兩項 (號數, 根數), 讀到 3 項"},
        {0, 4, "#8", "NG: Top外: 每層四項 (號數, 左, 中, 右) 或兩項 (號數, 根數), 讀到 1 項"},
        {0, 4, "#8,4,4,4, #8,2,2,2", "NG: Top外: 外層只有一層 (號數, 左, 中, 右), 讀到 2 層; 內層在 Top內 編輯"},
        {0, 4, "#99, 4, 4, 4", "NG: Top外: 號數 \"#99\" 不在使用中的鋼筋表"},
        {0, 4, "#8, 300, 4, 4", "NG: Top外: 左根數 \"300\" 不是 0 到 255 的整數"},
        {0, 4, "#8, 4, x, 4", "NG: Top外: 中根數 \"x\" 不是 0 到 255 的整數"},
        {1, 4, "#8,1,1,1, #8,1,1,1, #8,1,1,1, #8,1,1,1, #8,1,1,1", "NG: Top內: 一面至多 5 層主筋 (左 有第 6 層)"},
        {1, 3, "2#8 2#8 2#8 1#8 1#8 1#8 1#8 1#8 1#8 1#8 1#8 1#8 1#8 1#8 1#8",
         "NG: Top內: 一面至多 5 層主筋 (左 有第 6 層)"},
        {1, 3, "2#8 2#8 2#99", "NG: Top內: \"2#99\" 不是 根數#號數 (根數 0 到 255, 號數在使用中的鋼筋表)"},
        {1, 3, "2#8 2#8 300#8", "NG: Top內: \"300#8\" 不是 根數#號數 (根數 0 到 255, 號數在使用中的鋼筋表)"},
        {1, 3, "2#8 2#8", "NG: Top內: 每層三項 (左, 中, 右 各一個 根數#號數), 讀到 2 項"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CVORN_Diagnostics::Capture capture;
        EXPECT_EQ(span.init_rebar3(0, c.first, c.kind, c.text), 0);
        EXPECT_EQ(counts(span, 0, 0), (std::vector<long>{4, 3, 4}));
        EXPECT_EQ(counts(span, 0, 1), (std::vector<long>{2, 2, 2}));
        EXPECT_EQ(counts(span, 0, 2), (std::vector<long>{1, 1, 1}));
        ASSERT_EQ(capture.reports().size(), 1u);
        EXPECT_EQ(capture.reports().front().text, c.box);
    }
    // The bottom face's fields are named as the editor's rows.
    CVORN_Diagnostics::Capture capture;
    EXPECT_EQ(span.init_rebar3(1, 0, 4, "#7, 2, x"), 0);
    ASSERT_EQ(capture.reports().size(), 1u);
    EXPECT_EQ(capture.reports().front().text, "NG: Btm外: 每層四項 (號數, 左, 中, 右) 或兩項 (號數, 根數), 讀到 3 項");
}

TEST_F(SpanTexts, InnerLayersOfASizeOfTheirOwn) {
    // The editor's help example: an inner layer of smaller bars.
    ASSERT_EQ(span.init_rebar3(1, 0, 4, "#7, 2"), 1);
    ASSERT_EQ(span.init_rebar3(1, 1, 4, "#7,2,4,2, #6,0,3,0"), 1);
    CString inner;
    span.inq_rebar3_text(1, 1, 999, ", ", inner);
    EXPECT_EQ(inner, "#7, 2, 4, 2, #6, 0, 3, 0");
    EXPECT_EQ(span.get_rebar_id(1, 2), id("#6"));
    // The middle: 2-#7 + 4-#7 + 3-#6, each layer's bars of its own size.
    const CKT_Beam_Rebar_Group& middle = span.get_rebar().mo_Core[1].mo_Group[1];
    EXPECT_DOUBLE_EQ(middle.inq_area(), 6 * REBAR_AREA(id("#7")) + 3 * REBAR_AREA(id("#6")));
    CString text;
    span.get_rebar(1, -1, 1, "-", text);
    EXPECT_EQ(text, "3-#6 6-#7");
    // A new outer layer of another size keeps the inner layers' sizes.
    ASSERT_EQ(span.init_rebar3(1, 0, 4, "#8, 3"), 1);
    EXPECT_EQ(span.get_rebar_id(1, 0), id("#8"));
    EXPECT_EQ(span.get_rebar_id(1, 1), id("#7"));
    EXPECT_EQ(span.get_rebar_id(1, 2), id("#6"));
    // One layer a size larger than the outer one: taken too.
    ASSERT_EQ(span.init_rebar3(0, 0, 4, "#6, 3"), 1);
    ASSERT_EQ(span.init_rebar3(0, 1, 4, "#7, 2"), 1);
    EXPECT_EQ(span.get_rebar_id(0, 1), id("#7"));
    // One size throughout again: no layer keeps a size of its own.
    ASSERT_EQ(span.init_rebar3(1, 1, 4, "#8, 2"), 1);
    EXPECT_FALSE(span.get_rebar().mo_Core[1].mo_Group[1].has_layer_sizes());
}

TEST_F(SpanTexts, BarsShortOfTheRequiredAreaAreAskedAbout) {
    const double bar = REBAR_AREA(id("#8"));
    span.get_rebar().mo_Core[1].md_As_Bot = 3 * bar + 2.0;  // 3 #8 fall 2.0 cm2 short
    control->mb_Rebar_Edit_Check = 1;
    // Within half a bar of tolerance: taken without a question.
    control->md_Round_Threshold = 0.5;
    ASSERT_EQ(span.init_rebar3(1, 0, 4, "#8, 3"), 1);
    EXPECT_TRUE(vorn::MessageService::get().records().empty());
    // No tolerance: the middle is named and No keeps the bars.
    control->md_Round_Threshold = 0.0;
    vorn::MessageService::get().push_answer(IDNO);
    EXPECT_EQ(span.init_rebar3(1, 0, 4, "#8, 2, 3, 2"), 0);
    EXPECT_EQ(counts(span, 1, 0), (std::vector<long>{3, 3, 3}));
    const auto records = vorn::MessageService::get().records();
    ASSERT_EQ(records.size(), 1u);
    CString line;
    line.Format("警告:\n中主筋實配量(%.3lf) < 需求量(%.3lf)\n是否確定要修改?", 3 * bar, 3 * bar + 2.0);
    EXPECT_EQ(records.front().text, line.str());
    // Unanswered (talm without an answer), the question's default is No.
    EXPECT_EQ(span.init_rebar3(1, 0, 4, "#8, 2, 3, 2"), 0);
    EXPECT_EQ(counts(span, 1, 0), (std::vector<long>{3, 3, 3}));
    vorn::MessageService::get().push_answer(IDYES);
    EXPECT_EQ(span.init_rebar3(1, 0, 4, "#8, 2, 3, 2"), 1);
    EXPECT_EQ(counts(span, 1, 0), (std::vector<long>{2, 3, 2}));
}

TEST_F(SpanTexts, StirrupTexts) {
    // Required Av/s met everywhere so that only the spacing limits speak.
    for (CKT_Beam_Section_Rebar_Core& core : span.get_rebar().mo_Core) core.md_Av_s = 0.01;
    ASSERT_EQ(span.init_stirrup3("#4@12"), 1);
    for (const CKT_Beam_Section_Rebar_Core& core : span.get_rebar().mo_Core)
        EXPECT_TRUE(core.mo_Stirrup == CVORN_Stirrup(1, id("#4"), 12));
    ASSERT_EQ(span.init_stirrup3("#4@12, 15, 12"), 1);
    EXPECT_TRUE(span.get_rebar().mo_Core[1].mo_Stirrup == CVORN_Stirrup(1, id("#4"), 15));
    EXPECT_TRUE(span.get_rebar().mo_Core[2].mo_Stirrup == CVORN_Stirrup(1, id("#4"), 12));
    ASSERT_EQ(span.init_stirrup3("#4@12, 15, 12, 1, 1, 2"), 1);
    EXPECT_EQ(span.get_rebar().mo_Core[2].mo_Stirrup.ml_Num, 2);
    ASSERT_EQ(span.init_stirrup3("#4@12, #5@15, 12, 7, 0, 2"), 1);
    EXPECT_EQ(span.get_rebar().mo_Core[0].mo_Stirrup.ml_Num, 3);
    EXPECT_EQ(span.get_rebar().mo_Core[1].mo_Stirrup.ml_Num, 1);
    EXPECT_EQ(span.get_rebar().mo_Core[1].mo_Stirrup.ml_Size, id("#5"));
    EXPECT_EQ(span.init_stirrup3("#4@12, 15"), 0);
    EXPECT_EQ(span.init_stirrup3("#4@12, x, 15"), 0);
    EXPECT_EQ(span.init_stirrup3("#99@12"), 0);

    ASSERT_EQ(span.init_stirrup3("#4@10, 12.5, 15"), 1);
    EXPECT_EQ(span.inq_text_stirrup(1, ", "), "#4@10, 12.5, 15");
    EXPECT_EQ(span.inq_text_stirrup(3, " "), "#4@10 #4@12.5 #4@15");
    EXPECT_EQ(span.inq_text_stirrup(2, "/"), "#4@10//");

    // Spacing above the limits (30 at the ends without floors): asked, No
    // keeps the stirrups; the report lists every check.
    vorn::MessageService::get().push_answer(IDNO);
    EXPECT_EQ(span.init_stirrup3("#4@35, 20, 35"), 0);
    EXPECT_EQ(span.inq_text_stirrup(1, ", "), "#4@10, 12.5, 15");
    const auto records = vorn::MessageService::get().records();
    ASSERT_EQ(records.size(), 1u);
    const std::string& report = records.front().text;
    EXPECT_EQ(report.find("查核數據\n" + std::string(50, '-') + "\n1.左箍筋間距: NG,間距太大,實配間距(35) > 樓層參數間距上限(30)\n"
                          "2.中箍筋間距: OK\n"),
              0u)
        << report;
    EXPECT_NE(report.find("4.左箍筋用量: OK\n"), std::string::npos);
    EXPECT_NE(report.find("\n是否確定要修改?"), std::string::npos);
    // No item clears the three.
    EXPECT_EQ(span.init_stirrup3(""), 1);
    EXPECT_EQ(span.is_ready_rebar(2), 0);
}
