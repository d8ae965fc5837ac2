// A drawn span's bars read and laid by face, position and layer: layer
// queries with their pattern and equality codes, totals and size maps, the
// sizes in use, layer-range texts and the writers, on a span outside any
// drawing.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "CKT_DrawSpan.h"
#include "CVORN_RebarTableCtl.h"

namespace {

long id(const char* name) { return REBAR_ID(name); }

// Counts of one face: [position][layer].
void lay(CKT_DrawSpan& span, int face, const char* size, std::vector<std::vector<long>> counts) {
    for (int p = 0; p < 3; ++p) {
        CKT_Beam_Rebar_Group& g = span.get_rebar().mo_Core[p].mo_Group[face];
        g = CKT_Beam_Rebar_Group();
        g.ml_Size = id(size);
        for (size_t k = 0; k < counts[p].size(); ++k) g.ml_Num[k] = counts[p][k];
    }
}

}  // namespace

TEST(SpanBars, LayerQueriesCodesAndTexts) {
    CKT_DrawSpan span;
    // Top: outer layer 4, 3, 4 and an inner layer 2, 0, 2 of #8.
    lay(span, 0, "#8", {{4, 2}, {3}, {4, 2}});
    long size = 0, L = 0, M = 0, R = 0;
    EXPECT_EQ(span.get_rebars(0, 0, size, L, M, R), 7);
    EXPECT_EQ(size, id("#8"));
    EXPECT_EQ(L, 4);
    EXPECT_EQ(M, 3);
    EXPECT_EQ(R, 4);
    EXPECT_EQ(span.get_rebars(0, 1, size, L, M, R), 5);
    EXPECT_EQ(span.get_rebar(0, 1, 1), 0);
    EXPECT_EQ(span.inq_rebars_ABC(0, 0), 13);
    EXPECT_EQ(span.get_rebar6(0, 1), 3);
    EXPECT_EQ(span.get_rebar6(0, 0), 6);
    EXPECT_EQ(span.has_same_rebar_LMR(0, 0), 0);
    // Layer list: the middle has one layer, the ends two.
    EXPECT_EQ(span.get_rebars(0, 1).size(), 1u);
    EXPECT_EQ(span.get_rebars(0, 0), (std::vector<CTeam_Rebar>{{id("#8"), 4}, {id("#8"), 2}}));
    long sL, cL, sM, cM, sR, cR;
    EXPECT_EQ(span.get_rebars_LMR(0, 1, sL, cL, sM, cM, sR, cR), 5);
    EXPECT_EQ(sM, -1);
    EXPECT_EQ(cM, 0);
    EXPECT_EQ(sR, id("#8"));
    // An absent layer reads as size -1, count 0, code 0.
    EXPECT_EQ(span.get_rebars(0, 3, size, L, M, R), 0);
    EXPECT_EQ(size, -1);
    EXPECT_EQ(span.get_rebar_id(1, 0), -1);

    CString text;
    EXPECT_EQ(span.get_rebar(0, -1, 0, "-", text), 1);
    EXPECT_EQ(text, "6-#8");
    EXPECT_EQ(span.get_rebar(0, 1, 0, "-", text), 1);
    EXPECT_EQ(text, "2-#8");
    EXPECT_EQ(span.get_rebar(0, 1, 1, "-", text), 0);
    EXPECT_EQ(text, "0");
    EXPECT_EQ(span.get_rebar_BE(0, 0, 0, 2, "", text), 1);
    EXPECT_EQ(text, "4#8");
    EXPECT_EQ(span.get_rebar_BE(0, 1, 9, 2, "-", text), 1);
    EXPECT_EQ(text, "2-#8");
    // A reversed range is an internal error and gives "0"; an empty list
    // gives "0" at once.
    EXPECT_EQ(span.get_rebar_BE(0, 1, 0, 0, "-", text), 0);
    EXPECT_EQ(text, "0");
    EXPECT_EQ(span.get_rebar_BE(1, 0, 4, 0, "-", text), 0);
    EXPECT_EQ(text, "0");

    // Maps and inq_rebars, both directions.
    lay(span, 1, "#7", {{3}, {5, 2}, {2}});
    std::map<long, long> mL, mM, mR;
    span.get_rebars_LMR(1, mL, mM, mR);
    EXPECT_EQ(mM, (std::map<long, long>{{id("#7"), 7}}));
    EXPECT_EQ(mR, (std::map<long, long>{{id("#7"), 2}}));
    std::vector<long> sizes, lL, lM, lR;
    span.inq_rebars(1, 1, sizes, lL, lM, lR);
    EXPECT_EQ(sizes, (std::vector<long>{id("#7"), id("#7")}));
    EXPECT_EQ(lL, (std::vector<long>{3, 0}));
    EXPECT_EQ(lM, (std::vector<long>{5, 2}));
    EXPECT_EQ(lR, (std::vector<long>{2, 0}));
    span.inq_rebars(1, -1, sizes, lL, lM, lR);
    EXPECT_EQ(lL, (std::vector<long>{2, 0}));
    EXPECT_EQ(lR, (std::vector<long>{3, 0}));

    long top[3], bottom[3];
    const CVORN_Stirrup* stirrups[3];
    span.get_rebar(top, bottom, stirrups);
    EXPECT_EQ(top[0], 6);
    EXPECT_EQ(bottom[1], 7);
    EXPECT_EQ(stirrups[2], &span.get_rebar().mo_Core[2].mo_Stirrup);
}

TEST(SpanBars, EqualityCodes) {
    struct Case {
        std::vector<long> lmr;
        long abc;
        long pattern;
        int same;
    };
    const Case cases[] = {
        {{3, 3, 3}, 10, 7, 1}, {{3, 3, 2}, 11, 7, 0}, {{2, 3, 3}, 12, 7, 0},
        {{4, 3, 4}, 13, 7, 0}, {{1, 2, 3}, 14, 7, 0}, {{0, 2, 0}, 13, 2, 0},
        {{0, 0, 5}, 11, 1, 0}, {{5, 0, 0}, 12, 4, 0}, {{0, 0, 0}, 10, 0, 1},
    };
    for (const Case& c : cases) {
        CKT_DrawSpan span;
        lay(span, 0, "#6", {{c.lmr[0]}, {c.lmr[1]}, {c.lmr[2]}});
        EXPECT_EQ(span.inq_rebars_ABC(0, 0), c.abc) << c.lmr[0] << c.lmr[1] << c.lmr[2];
        EXPECT_EQ(span.get_rebars_LMR(0, 0), c.pattern);
        EXPECT_EQ(span.has_same_rebar_LMR(0, 0), c.same);
    }
    // A layer present only at M takes M's size.
    CKT_DrawSpan span;
    lay(span, 1, "#9", {{}, {3}, {}});
    long size, L, M, R;
    EXPECT_EQ(span.get_rebars(1, 0, size, L, M, R), 2);
    EXPECT_EQ(size, id("#9"));
}

TEST(SpanBars, Writers) {
    CKT_DrawSpan span;
    // 10 bars, 4 a layer, on a list of one entry: 4, 4, 2.
    lay(span, 0, "#8", {{3}, {3}, {3}});
    EXPECT_EQ(span.set_rebar6(0, 1, id("#10"), 10, 4), 1);
    EXPECT_EQ(span.get_rebars(0, 1),
              (std::vector<CTeam_Rebar>{{id("#10"), 4}, {id("#10"), 4}, {id("#10"), 2}}));
    EXPECT_EQ(span.get_rebars(0, 0).size(), 1u);
    // Fewer bars leave the other layers empty; below 1 a layer or more than
    // five layers change nothing.
    EXPECT_EQ(span.set_rebar6(0, 1, id("#10"), 3, 4), 1);
    EXPECT_EQ(span.get_rebars(0, 1), (std::vector<CTeam_Rebar>{{id("#10"), 3}}));
    EXPECT_EQ(span.set_rebar6(0, 1, id("#10"), 3, 0), 0);
    EXPECT_EQ(span.set_rebar6(0, 1, id("#10"), 30, 4), 0);
    EXPECT_EQ(span.get_rebar6(0, 1), 3);

    // set_rebars(1, 2, size, 2, 0, 2): layer 2 at L and R, layer 1 empty.
    lay(span, 1, "#7", {{3}, {3}, {3}});
    EXPECT_EQ(span.set_rebars(1, 2, id("#7"), 2, 0, 2), 1);
    EXPECT_EQ(span.get_rebars(1, 0), (std::vector<CTeam_Rebar>{{id("#7"), 3}, {id("#7"), 0}, {id("#7"), 2}}));
    EXPECT_EQ(span.get_rebars(1, 1).size(), 1u);
    EXPECT_EQ(span.get_rebars_LMR(1, 2), 5);
    EXPECT_EQ(span.set_rebars(1, 5, id("#7"), 1, 1, 1), 0);
    EXPECT_EQ(span.set_rebars(2, 0, id("#7"), 1, 1, 1), 0);
}

TEST(SpanBars, SizesInUseAndReadiness) {
    CKT_DrawSpan span;
    long main = 0, stirrup = 0;
    EXPECT_EQ(span.get_rebar_MS(main, stirrup), 0);
    EXPECT_EQ(main, -1);
    std::vector<long> mains, stirrups, side;
    span.get_rebar_MS(mains, stirrups);
    EXPECT_TRUE(mains.empty());
    EXPECT_TRUE(stirrups.empty());
    EXPECT_EQ(span.is_ready_rebar(1), 0);
    EXPECT_EQ(span.is_ready_rebar(2), 0);
    EXPECT_EQ(span.is_ready_rebar(8), 1);
    EXPECT_EQ(span.is_ready_rebar(4), 0);

    lay(span, 0, "#8", {{4}, {2}, {4}});
    lay(span, 1, "#7", {{}, {4}, {}});
    span.get_rebar().mo_Core[0].mo_Stirrup = CVORN_Stirrup(1, id("#4"), 10);
    span.get_rebar().mo_Core[2].mo_Stirrup = CVORN_Stirrup(1, id("#5"), 10);
    EXPECT_EQ(span.get_rebar_MS(main, stirrup), 1);
    EXPECT_EQ(main, id("#8"));
    EXPECT_EQ(stirrup, id("#5"));
    span.get_rebar_MS(mains, stirrups);
    EXPECT_EQ(stirrups, (std::vector<long>{id("#4"), id("#5")}));
    EXPECT_EQ(mains, (std::vector<long>{id("#8"), id("#7")}));
    // Only positions with a stirrup count: the middle (#7 bottom) has none.
    span.get_rebar_MTS(mains, side, stirrups);
    EXPECT_EQ(mains, (std::vector<long>{id("#8")}));
    EXPECT_TRUE(side.empty());
    span.get_rebar().ml_Torsion_Size = id("#4");
    span.get_rebar().ml_Torsion_Num = 2;
    span.get_rebar_MTS(mains, side, stirrups);
    EXPECT_EQ(side, (std::vector<long>{id("#4")}));
    EXPECT_EQ(span.is_ready_rebar(1), 1);
    EXPECT_EQ(span.is_ready_rebar(2), 1);
    EXPECT_EQ(span.is_ready_rebar(4), 1);
    EXPECT_EQ(span.is_ready_rebar(5), 1);
    EXPECT_EQ(span.is_ready_rebar(3), 0);

    // Outer layer 2, inner layer 3: not ready for kind 8.
    lay(span, 1, "#7", {{2, 3}, {}, {}});
    EXPECT_EQ(span.is_ready_rebar(8), 0);
    lay(span, 1, "#7", {{3, 3}, {}, {}});
    EXPECT_EQ(span.is_ready_rebar(8), 1);
}

TEST(SpanBars, AdjustByLayerAndTableType) {
    CKT_DrawSpan span;
    // Different sizes at L and M: nothing changes.
    lay(span, 0, "#8", {{4}, {}, {4}});
    span.get_rebar().mo_Core[1].mo_Group[0].ml_Size = id("#7");
    span.get_rebar().mo_Core[1].mo_Group[0].ml_Num[0] = 3;
    const CKT_Beam_Rebar_Group before = span.get_rebar().mo_Core[1].mo_Group[0];
    EXPECT_EQ(span.adjust_rebar_by_layer(0), 0);
    EXPECT_TRUE(span.get_rebar().mo_Core[1].mo_Group[0] == before);
    // No bars at all: 0.
    EXPECT_EQ(span.adjust_rebar_by_layer(1), 0);
    // One size: the bars are kept, re-laid in layers.
    lay(span, 0, "#8", {{6, 6}, {4}, {12}});
    EXPECT_EQ(span.adjust_rebar_by_layer(0), 1);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(span.get_rebar_id(0, 0), id("#8"));
        EXPECT_GT(span.get_rebar(0, 0, p), 0);
    }
    EXPECT_EQ(span.get_rebar6(0, 0), 12);
    EXPECT_EQ(span.get_rebar6(0, 1), 4);
    EXPECT_EQ(span.get_rebar6(0, 2), 12);
    // Outside a model there is no RC beam.
    EXPECT_EQ(span.TableMOLP_inq_beam_type(), "?");
}
