// Beam drawings, drawn spans and their supports as records: starting values,
// the editing calls with their range checks, the support widths a span's
// clear length takes, and their stored forms (the span's older forms by
// file version, the drawing tree in the binary model file, a file cut inside
// the tree).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CArchive.h"
#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Editor.h"
#include "CKT_DrawBeams_Layout.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CMemFile.h"
#include "MKT_RangeUV.h"
#include "CMatrix.h"
#include "CTMP_Support.h"
#include "CVORN_Error.h"
#include "CVORN_ReadContext.h"
#include "CVORN_Support.h"
#include "CVORN_Version.h"
#include "binary_file_support.h"
#include "model_builder.h"
#include "string_helpers.h"
#include "temp_dir.h"

using namespace binary_file_test;

namespace {

// A drawing of spans of the given centre-to-centre lengths, outside any
// building.
std::unique_ptr<CKT_DrawBeams> drawing_of(const std::vector<double>& lengths) {
    // Spans are made with new and handed over through add_record, which answers 1 when it takes
    // one; nothing here deletes them. Only the length is set, so width, depth and the 99.9 upper
    // column keep their starting values in tests built on this.
    auto drawing = std::make_unique<CKT_DrawBeams>();
    for (double length : lengths) {
        auto* span = new CKT_DrawSpan;
        span->set_Length_C2C(length);
        EXPECT_EQ(drawing->add_record(span), 1);
    }
    return drawing;
}

// The result is compared with == against literal lists, so the tests use lengths such as 600 and
// 20.5 that binary floating point holds exactly.
std::vector<double> lengths_of(const CKT_DrawBeams& drawing) {
    std::vector<double> out;
    for (long i = 0; i < drawing.get_DrawSpans_Count(); ++i) out.push_back(drawing.get_DrawSpan(i)->get_Length_C2C());
    return out;
}

}  // namespace

// ---- supports -------------------------------------------------------------------------------

TEST(Support, TextsKindsAndLikeness) {
    // The text is the kind's letter, then width and depth in eight columns with two decimals. A
    // new support is X with both at zero.
    CVORN_Support support;
    EXPECT_EQ(support.to_string(), "X    0.00    0.00");
    support.init("C", "60", "50");
    EXPECT_EQ(support.get_type(), CVORN_Support::TYPE_C);
    EXPECT_EQ(support.to_string(), "C   60.00   50.00");
    // Exact letters only; a lower-case one changes nothing.
    support.init("c", "10", "10");
    EXPECT_EQ(support.to_string(), "C   60.00   50.00");
    // Kind X drops the sizes passed with it: 10 and 10 go in, 0.00 and 0.00 come out.
    support.init("X", "10", "10");
    EXPECT_EQ(support.to_string(), "X    0.00    0.00");
    support.init("W", "25.5", "300");
    EXPECT_EQ(support.to_string(), "W   25.50  300.00");

    // Unlike init, string_to_type takes a letter in either case, so "c" is 3 here while init("c")
    // changed nothing above. The text must be exactly one letter: "CC" and the empty text give 0,
    // the same as X and unknown letters.
    const struct {
        const char* text;
        unsigned char kind;
    } letters[] = {{"B", 1}, {"g", 2}, {"c", 3}, {"W", 4}, {"X", 0}, {"Z", 0}, {"", 0}, {"CC", 0}};
    for (const auto& row : letters) EXPECT_EQ(CVORN_Support::string_to_type(row.text), row.kind) << row.text;

    // Likeness needs the same kind and sizes within a tolerance. A difference of 0.5 in both width
    // and depth still passes, 0.6 in the width alone fails, and equal sizes do not help once the
    // kinds differ.
    CVORN_Support a, b;
    a.init("G", "40", "70");
    b.init("G", "40.5", "69.5");
    EXPECT_EQ(a.is_equal(b), 1);
    b.init("G", "40.6", "70");
    EXPECT_EQ(a.is_equal(b), 0);
    b.init("B", "40", "70");
    EXPECT_EQ(a.is_equal(b), 0);
}

TEST(Support, WorkingSupportWidthAndCouplerLevels) {
    // Levels from both sides are merged, sorted upward and thinned by the tolerance. The left list
    // is given in falling order on purpose, and the right one's 10.2 lies only 0.2 from 10.0,
    // inside the 0.5, so 10.0 stands for both.
    CTMP_Support support;
    support.mo_Levels_L = {30.0, 10.0};
    support.mo_Levels_R = {10.2};
    std::vector<double> levels;
    support.inq_positions(0.5, levels);
    EXPECT_EQ(levels, (std::vector<double>{10.0, 30.0}));

    // The width is the largest of the candidates. The upper corners span 25 - (-30) = 55, which
    // beats the column above (50), the support (40) and the lower corners (20 + 20 = 40). Raising
    // the support to 70 then makes it the winner.
    support.md_W_UpColumn = 50.0;
    support.md_W_Support = 40.0;
    support.mo_Corner_UL = {-30.0f, 0.0f};
    support.mo_Corner_LL = {-20.0f, 0.0f};
    support.mo_Corner_UR = {25.0f, 0.0f};
    support.mo_Corner_LR = {20.0f, 0.0f};
    EXPECT_DOUBLE_EQ(support.cal_width(), 55.0);
    support.md_W_Support = 70.0;
    EXPECT_DOUBLE_EQ(support.cal_width(), 70.0);
}

// ---- new records ------------------------------------------------------------------------------

TEST(DrawBeams, NewDrawingAndSpanHoldTheirStartingValues) {
    // A drawing on its own has a floor count of 1 but no start story and no building, so it has a
    // count and still no range.
    CKT_DrawBeams drawing;
    EXPECT_EQ(drawing.get_floor_count(), 1);
    EXPECT_EQ(drawing.get_format_drawing(), 0);
    EXPECT_EQ(drawing.get_DrawSpans_Count(), 0);
    EXPECT_FLOAT_EQ(drawing.get_UpColumn_Width_R(), 99.9f);
    EXPECT_EQ(drawing.has_left_span(), 0);
    EXPECT_EQ(drawing.has_right_span(), 0);
    EXPECT_EQ(drawing.get_support_RD().get_type(), CVORN_Support::TYPE_X);
    EXPECT_EQ(drawing.get_DrawSpans().get_name(), "梁跨");
    EXPECT_EQ(drawing.get_DrawSpan(-1), nullptr);
    EXPECT_EQ(drawing.get_DrawSpan(0), nullptr);
    // Both start at 0 so that the -1 read back shows get_floor_range writes its outputs even when
    // it answers 0.
    long first = 0, last = 0;
    EXPECT_EQ(drawing.get_floor_range(first, last), 0);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
    EXPECT_EQ(drawing.get_building(), nullptr);

    // These starting sizes are relied on further down: the comparison test writes 66.6 + 0.4
    // against a span left at its starting width.
    CKT_DrawSpan span;
    EXPECT_EQ(span.get_model_name(), "nil");
    EXPECT_FLOAT_EQ(span.get_width(), 66.6f);
    EXPECT_FLOAT_EQ(span.get_depth(), 88.8f);
    EXPECT_FLOAT_EQ(span.get_Length_C2C(), 88.8f);
    EXPECT_EQ(span.get_relative_height(), 0.0);
    EXPECT_FLOAT_EQ(span.get_UpColumn_Width_L(), 99.9f);
    EXPECT_EQ(span.get_support_LD().get_type(), CVORN_Support::TYPE_X);
    EXPECT_TRUE(span.inq_beam_RCs().empty());
    // 2 is the answer for a span no model beam is tied to. The model file test gets 0 from a span
    // whose beams were found.
    EXPECT_EQ(span.inq_source(), 2);
    EXPECT_EQ(span.is_from_model(), 0);
    EXPECT_EQ(span.get_rebar().get_name(), "配筋");
    EXPECT_EQ(span.get_rebar().get_father(), &span);
    // Outside a drawing the clear length is the whole length.
    EXPECT_FLOAT_EQ(span.inq_net_length(), 88.8f);

    // Index 1 equals the count of a one-span drawing, so it is the first index past the end and
    // gives null, as -1 does.
    auto one = drawing_of({600});
    EXPECT_EQ(one->get_DrawSpan(1), nullptr);
    ASSERT_NE(one->get_DrawSpan(0), nullptr);
    EXPECT_EQ(one->get_DrawSpan(0)->get_DrawBeams(), one.get());
    // Only spans are taken.
    CKT_DrawBeams other;
    // The refused record is a local object, so it must not end up in the drawing's list;
    // add_record answers 0 and it stays with its own scope.
    EXPECT_EQ(one->add_record(&other), 0);
    EXPECT_EQ(one->record_notify("system_predestory"), 1);
    EXPECT_EQ(one->record_notify("ReleasePtr"), 0);
}

TEST(DrawBeams, SpanSizesFromText) {
    // The first argument is a set of separator characters, not a pattern: any one of blank, comma,
    // x, X or tab splits the text.
    CKT_DrawSpan span;
    EXPECT_EQ(span.set_dimension(" ,xX\t", "40x60"), 1);
    CString text;
    span.get_dimension("x", text);
    EXPECT_EQ(text, "40x60");
    // A run of separators counts as one, so " , " between the numbers still gives two values and
    // not empty ones in between.
    EXPECT_EQ(span.set_dimension(" ,xX\t", "45 , 65"), 1);
    span.get_dimension(", ", text);
    EXPECT_EQ(text, "45, 65");
    // Refused are texts with one or three numbers, a zero or negative size, and text that is no
    // number. The sizes must stay at 45 and 65 from the last accepted call, so "40 -5" may not
    // leave 40 behind as the width.
    for (const char* bad : {"40", "40 60 70", "0 60", "40 -5", "", "a b"}) {
        EXPECT_EQ(span.set_dimension(" ,xX\t", bad), 0) << bad;
        EXPECT_DOUBLE_EQ(span.get_width(), 45.0) << bad;
        EXPECT_DOUBLE_EQ(span.get_depth(), 65.0) << bad;
    }
}

// ---- editing ----------------------------------------------------------------------------------

TEST(DrawBeams, EditingChecksCountAndRangeBeforeChangingAnything) {
    // Lengths above 20 and below 2000, one a span.
    const struct {
        std::vector<double> values;
        // The expected answer of the call; it also decides below whether the new or the old
        // lengths should be found.
        int ok;
    } lengths[] = {
        {{20.0, 600.0}, 0},  {{600.0, 2000.0}, 0}, {{20.5, 1999.0}, 1}, {{600.0}, 0},
        {{600.0, 600.0, 600.0}, 0}, {{-1.0, 600.0}, 0},
    };
    // A fresh drawing for every row, so what one row wrote cannot pass for the result of the next.
    for (const auto& row : lengths) {
        auto drawing = drawing_of({500, 700});
        EXPECT_EQ(CKT_DrawBeams_Editor(*drawing).set_spans_CCLength(row.values), row.ok) << row.values.front();
        // For {600, 2000} the first value is good and the second is not. Finding 500 still in the
        // first span shows that the whole list is checked before anything is written.
        EXPECT_EQ(lengths_of(*drawing), row.ok ? row.values : (std::vector<double>{500, 700}));
    }

    // Support widths below half the span's length; the last against the last span.
    const struct {
        // Two spans have three supports: the left one of each span and the drawing's own at the
        // right end. The limits are 600 / 2 = 300 for the first and 400 / 2 = 200 for the last,
        // both excluded. Negative widths are taken down to -100000, that value included.
        std::vector<double> values;
        int ok;
    } widths[] = {
        {{299.9, 0.0, 0.0}, 1}, {{300.0, 0.0, 0.0}, 0}, {{0.0, 0.0, 199.9}, 1},
        {{0.0, 0.0, 200.0}, 0}, {{0.0, 299.9}, 0},      {{-100000.0, 0.0, 0.0}, 1},
        {{-100000.5, 0.0, 0.0}, 0},
    };
    for (const auto& row : widths) {
        auto drawing = drawing_of({600, 400});
        EXPECT_EQ(CKT_DrawBeams_Editor(*drawing).set_supports_width(row.values), row.ok) << row.values.front() << " " << row.values.back();
        // A refused row must read back as three zeros, the widths the supports of a new drawing
        // start with.
        std::vector<double> got;
        drawing->get_supports_width(got);
        // Widths are kept as 4-byte floats.
        std::vector<double> want{0, 0, 0};
        // The cast matters for 299.9: its nearest 4-byte float is a slightly different number, so
        // comparing with the 8-byte literal would fail though the value was stored correctly.
        if (row.ok)
            for (size_t i = 0; i < 3; ++i) want[i] = static_cast<float>(row.values[i]);
        EXPECT_EQ(got, want);
    }

    // Upper column widths below the span's whole length.
    {
        // 599.9 passes where half the length would be the limit for a support. A width equal to
        // the span's length is refused, at the first span (600) and at the right end of the last
        // (400).
        auto drawing = drawing_of({600, 400});
        EXPECT_EQ(CKT_DrawBeams_Editor(*drawing).set_supports_UpColumn_Width({599.9, 60, 399.9}), 1);
        EXPECT_EQ(CKT_DrawBeams_Editor(*drawing).set_supports_UpColumn_Width({600, 60, 60}), 0);
        EXPECT_EQ(CKT_DrawBeams_Editor(*drawing).set_supports_UpColumn_Width({60, 60, 400}), 0);
        CString text;
        // Read after the two refused calls, the text still shows the first call's values. The
        // format is applied to each value and the second text goes between them.
        CKT_DrawBeams_Editor(*drawing).get_supports_UpColumn_Width("%.1lf", ", ", text);
        EXPECT_EQ(text, "599.9, 60.0, 399.9");
    }

    // Depths none negative; kinds by letter, any case, anything else X.
    {
        // A depth of zero is allowed, and the list must hold one more value than there are spans.
        // The two refused lists leave 0, 70, 80 in place.
        auto drawing = drawing_of({600, 400});
        EXPECT_EQ(CKT_DrawBeams_Editor(*drawing).set_supports_depth({0, 70, 80}), 1);
        EXPECT_EQ(CKT_DrawBeams_Editor(*drawing).set_supports_depth({0, -0.1, 80}), 0);
        EXPECT_EQ(CKT_DrawBeams_Editor(*drawing).set_supports_depth({0, 70}), 0);
        CString text;
        CKT_DrawBeams_Editor(*drawing).get_supports_depth("%.0lf", ", ", text);
        EXPECT_EQ(text, "0, 70, 80");
        // The editor is wider than init on a support: it takes lower-case letters, and an unknown
        // one such as Z becomes X without refusing the list.
        EXPECT_EQ(CKT_DrawBeams_Editor(*drawing).set_supports_type({"c", "Z", "g"}), 1);
        CKT_DrawBeams_Editor(*drawing).get_supports_type("%c", ", ", text);
        EXPECT_EQ(text, "C, X, G");
        // Only a wrong count is refused here. The kinds read back next are still those of the call
        // before, joined this time with nothing between them.
        EXPECT_EQ(CKT_DrawBeams_Editor(*drawing).set_supports_type({"B", "W"}), 0);
        CKT_DrawBeams_Editor(*drawing).get_supports_type("%c", "", text);
        EXPECT_EQ(text, "CXG");
    }

    // Outer spans in [0, 2000).
    {
        // The first argument picks the side, 0 for left and 1 for right; then come length and
        // depth. Both values are checked, so a bad depth refuses a good length.
        auto drawing = drawing_of({600});
        EXPECT_EQ(CKT_DrawBeams_Editor(*drawing).set_span_LR(0, 0.0, 0.0), 1);
        EXPECT_EQ(CKT_DrawBeams_Editor(*drawing).set_span_LR(0, 2000.0, 50.0), 0);
        EXPECT_EQ(CKT_DrawBeams_Editor(*drawing).set_span_LR(1, 500.0, 2000.0), 0);
        EXPECT_EQ(CKT_DrawBeams_Editor(*drawing).set_span_LR(1, 500.0, -1.0), 0);
        // The two refused calls for the right side must not have left their length of 500 behind,
        // as that would count as a span.
        EXPECT_EQ(drawing->has_right_span(), 0);
        EXPECT_EQ(CKT_DrawBeams_Editor(*drawing).set_span_LR(1, 1999.0, 60.0), 1);
        EXPECT_EQ(drawing->has_right_span(), 1);
        // The left side was accepted with length 0 at the start, and a length of 0 means there is
        // no outer span. Further down 0.11 is already enough for one.
        EXPECT_EQ(drawing->has_left_span(), 0);
        CString text;
        CKT_DrawBeams_Editor(*drawing).get_span_LR(1, "%.0lf", ", ", text);
        EXPECT_EQ(text, "1999, 60");
        // Just above zero: the smallest length tried that makes has_left_span answer 1.
        EXPECT_EQ(CKT_DrawBeams_Editor(*drawing).set_span_LR(0, 0.11, 60.0), 1);
        EXPECT_EQ(drawing->has_left_span(), 1);
    }
}

// A geometry row shows what typing it back gives: whole numbers as the row's
// format has them, a length the format would round (20.5 as "20", which is
// refused: a span is longer than 20) with its decimals.
TEST(DrawBeams, GeometryRowsShowValuesThatReadBack) {
    // Every row is read with the whole-number format "%.0lf". Only lengths that are whole follow
    // it; 612.25 would turn into 612 and so keeps its decimals. 100 / 3 shows as 33.33333, seven
    // digits in total.
    const struct {
        std::vector<double> lengths;
        const char* shown;
    } rows[] = {
        {{600, 400}, "600, 400"},
        {{20.5, 600}, "20.5, 600"},
        {{612.25, 399.75}, "612.25, 399.75"},
        {{100.0 / 3.0, 600}, "33.33333, 600"},
    };
    for (const auto& row : rows) {
        // Starts from other lengths, so a call that changed nothing could not show the row's text.
        auto drawing = drawing_of({500, 700});
        ASSERT_EQ(CKT_DrawBeams_Editor(*drawing).set_spans_CCLength(row.lengths), 1) << row.shown;
        CString text;
        CKT_DrawBeams_Editor(*drawing).get_spans_CCLength("%.0lf", ", ", text);
        EXPECT_EQ(text, row.shown);
        // Typed back as shown, it is taken.
        std::vector<double> typed;
        // Split at blanks, commas and tabs, as a typed row would be, so the ", " written between
        // the values does not get in the way.
        string_2_tokens(text.GetString(), typed, " ,\t");
        EXPECT_EQ(CKT_DrawBeams_Editor(*drawing).set_spans_CCLength(typed), 1) << row.shown;
    }
}

// Tops are given for two spans plus the right outer span, three values in all, and kept as steps
// from the one before: 0, 10 - 0 = 10, 30 - 10 = 20. The last step is the drawing's, not a span's.
// Reading back adds the steps up again.
TEST(DrawBeams, TopElevationsBecomeHeightDifferencesAndBack) {
    auto drawing = drawing_of({600, 400});
    EXPECT_EQ(CKT_DrawBeams_Editor(*drawing).set_spans_TopElevation({0, 10, 30}), 1);
    EXPECT_DOUBLE_EQ(drawing->get_DrawSpan(0)->get_relative_height(), 0.0);
    EXPECT_DOUBLE_EQ(drawing->get_DrawSpan(1)->get_relative_height(), 10.0);
    EXPECT_DOUBLE_EQ(drawing->get_RSpan_Relative_Height(), 20.0);
    CString text;
    CKT_DrawBeams_Editor(*drawing).get_spans_TopElevation("%.0lf", ", ", text);
    EXPECT_EQ(text, "0, 10, 30");
    // Lengths and tops are separate values of a span, so editing the tops must leave 600 and 400
    // alone.
    CKT_DrawBeams_Editor(*drawing).get_spans_CCLength("%.0lf", ", ", text);
    EXPECT_EQ(text, "600, 400");
    EXPECT_EQ(CKT_DrawBeams_Editor(*drawing).set_spans_TopElevation({0, 10}), 0);
    // Kept as the steps 5, -15 and 40, whose running sums are 5, -10 and 30. The first step counts
    // from zero, so the first top is stored as it is.
    EXPECT_EQ(CKT_DrawBeams_Editor(*drawing).set_spans_TopElevation({5, -10, 30}), 1);
    CKT_DrawBeams_Editor(*drawing).get_spans_TopElevation("%.0lf", ",", text);
    EXPECT_EQ(text, "5,-10,30");

    // Support points: x the running lengths, y the running tops.
    std::vector<MKT_Vector3d> points;
    // Two spans give three points. The last one closes span 1 and therefore repeats its top of
    // -10; the right outer span's 30 does not enter. Its x is 600 + 400 = 1000.
    drawing->cal_support_points(points);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_DOUBLE_EQ(points[0].x, 0.0);
    EXPECT_DOUBLE_EQ(points[0].y, 5.0);
    EXPECT_DOUBLE_EQ(points[1].x, 600.0);
    EXPECT_DOUBLE_EQ(points[1].y, -10.0);
    EXPECT_DOUBLE_EQ(points[2].x, 1000.0);
    EXPECT_DOUBLE_EQ(points[2].y, -10.0);
}

// Effective widths by support kind, and the clear length they leave; by hand:
// span 0 (600): left column above 50 under a girder 40 wide -> 50; right:
// span 1's column above 30, column support 60 -> 60; clear 600 - 55 = 545.
// Span 1 (400): left 60; right: drawing's column above 45, beam support 80
// -> 80; clear 400 - 70 = 330.
TEST(DrawBeams, SupportWidthsByKindGiveTheClearLength) {
    auto drawing = drawing_of({600, 400});
    CKT_DrawSpan* s0 = drawing->get_DrawSpan(0);
    CKT_DrawSpan* s1 = drawing->get_DrawSpan(1);
    // A span stores only the support and upper column at its left end. Its right end is read from
    // the next span, or from the drawing for the last span, so what is set on s1 below also
    // shortens s0.
    s0->set_UpColumn_Width_L(50);
    s0->get_support_LD().init("G", "40", "70");
    s1->set_UpColumn_Width_L(30);
    s1->get_support_LD().init("C", "60", "60");
    drawing->set_UpColumn_Width_R(45);
    drawing->get_support_RD().init("B", "80", "60");
    double left = 0, right = 0;
    // Only s0 is passed: the drawing finds the next span itself and fills both widths.
    drawing->inq_support_width(s0, left, right);
    EXPECT_DOUBLE_EQ(left, 50.0);
    EXPECT_DOUBLE_EQ(right, 60.0);
    EXPECT_DOUBLE_EQ(drawing->inq_net_length(s0), 545.0);
    // Asked of the span, the clear length goes through its drawing, which is where the right end
    // at 80 wide comes from.
    EXPECT_DOUBLE_EQ(s1->inq_net_length(), 330.0);
    // A wall takes its own width, none keeps the column above.
    drawing->get_support_RD().init("W", "20", "0");
    // 400 - (60 + 20) / 2 = 360. The column above is still 45 wide and would give a smaller result
    // if the larger of the two were taken, as it is for the other kinds.
    EXPECT_DOUBLE_EQ(s1->inq_net_length(), 360.0);
    drawing->get_support_RD().init("X", "", "");
    // With kind X the 45 of the column above counts: 400 - 52.5 = 347.5.
    EXPECT_DOUBLE_EQ(s1->inq_net_length(), 400.0 - 0.5 * (60.0 + 45.0));

    // Addresses are compared because these calls return the stored support itself, not a copy.
    // Changing a span's right support therefore changes the left support of the span after it.
    EXPECT_EQ(&drawing->get_right_support(s0), &s1->get_support_LD());
    EXPECT_EQ(&drawing->get_right_support(s1), &drawing->get_support_RD());
    EXPECT_EQ(&drawing->get_support_down(s1, 0), &s1->get_support_LD());
    // The list runs from left to right and ends with the drawing's own support, so it is one
    // longer than the number of spans.
    std::vector<CVORN_Support*> supports;
    drawing->get_support_down(supports);
    EXPECT_EQ(supports, (std::vector<CVORN_Support*>{&s0->get_support_LD(), &s1->get_support_LD(),
                                                       &drawing->get_support_RD()}));
    // A span under a column is a girder, as is one whose right end sits on one.
    EXPECT_EQ(s1->is_girder(), 1);
    EXPECT_EQ(s0->is_girder(), 1);
    // This one support is the left end of s1 and the right end of s0. Once it is a beam, s0 is
    // left with the girder under its left end, and resting on a girder does not make a span one.
    s1->get_support_LD().init("B", "30", "60");
    EXPECT_EQ(s0->is_girder(), 0);
    EXPECT_EQ(s0->inq_beam_type(), 1);
}

TEST(DrawBeams, SpansCompareBySizesSupportsAndBars) {
    auto a = drawing_of({600});
    auto b = drawing_of({600});
    CKT_DrawSpan* x = a->get_DrawSpan(0);
    CKT_DrawSpan* y = b->get_DrawSpan(0);
    y->set_dimension(66.6 + 0.4, 88.8);
    EXPECT_EQ(x->is_equal(y, 0), 1);
    y->set_dimension(66.6 + 0.6, 88.8);
    EXPECT_EQ(x->is_equal(y, 0), 0);
    EXPECT_EQ(x->is_equal(y, 1), 1);
    y->set_dimension(66.6, 88.8);
    // Two last spans: the drawings' right ends count.
    b->get_support_RD().init("C", "60", "60");
    EXPECT_EQ(x->is_equal(y, 2), 0);
    // Back to kind X, so that the bars set next are the only difference left between the two
    // spans.
    b->get_support_RD().reset();
    // One group of bars in one of the two spans is enough to make them differ under mode 0, and to
    // turn is_ready_rebar(1) to 1 for that drawing alone.
    y->get_rebar().mo_Core[1].mo_Group[1].ml_Size = 6;
    y->get_rebar().mo_Core[1].mo_Group[1].ml_Num[0] = 3;
    EXPECT_EQ(x->is_equal(y, 0), 0);
    EXPECT_EQ(a->is_ready_rebar(1), 0);
    EXPECT_EQ(b->is_ready_rebar(1), 1);
    long top = 0, bottom = 0;
    // The highest filled slot of ml_Num is what counts, not the number in it. Group 0 has slot 1
    // filled, which makes 2 at the top though slot 0 was not set here; group 1 has 3 in slot 0,
    // which makes 1 at the bottom.
    y->get_rebar().mo_Core[2].mo_Group[0].ml_Num[1] = 2;
    b->get_MaxLayerNum(top, bottom);
    EXPECT_EQ(top, 2);
    EXPECT_EQ(bottom, 1);
}

// The group is the story in front of the first span's name, in the letters it was written with
// ("3fl"), and "?F" when that name has none or there are no spans. The story is cut from every
// name, even one unlike the group's ("4FL G3"), and outer blanks go too.
TEST(DrawBeams, ListNamesOfDrawingsNotFromTheModelComeFromTheSpanNames) {
    const struct {
        std::vector<const char*> spans;
        const char* group;
        std::vector<const char*> names;
    } rows[] = {
        {{" 3F B1 ", "3F B2"}, "3F", {"B1", "B2"}},
        {{"3flG1", "G2", "4FL G3"}, "3fl", {"G1", "G2", "G3"}},
        {{"G5", "3F B1"}, "?F", {"G5", "B1"}},
        {{}, "?F", {}},
    };
    for (const auto& row : rows) {
        CKT_DrawBeams drawing;
        // The span names are the only source here, since no span is tied to a beam of a model.
        for (const char* name : row.spans) {
            auto* span = new CKT_DrawSpan;
            span->set_name(name);
            drawing.add_record(span);
        }
        CString group;
        std::vector<CString> names;
        drawing.floorgroup_inq(group, names);
        EXPECT_EQ(group, row.group);
        // The counts must agree before the loop below indexes the expected names.
        ASSERT_EQ(names.size(), row.names.size());
        for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], row.names[i]);
    }
}

TEST(DrawBeams, CopyTakesTheDrawingAndEachSpanButNotTheLinks) {
    auto source = drawing_of({600, 400, 300});
    source->set_format_drawing(3);
    // Side 0 is the left outer span and side 1 the right; both get lengths and depths of their
    // own, so a mix-up of the sides would show.
    CKT_DrawBeams_Editor(*source).set_span_LR(0, 500, 60);
    CKT_DrawBeams_Editor(*source).set_span_LR(1, 450, 55);
    source->set_relative_height_RSpan(-15);
    source->set_UpColumn_Width_R(70);
    source->get_support_RD().init("C", "70", "70");
    CKT_DrawSpan* s = source->get_DrawSpan(1);
    s->set_model_name("B7");
    s->set_dimension(40, 70);
    s->set_relative_height(12);
    s->set_rebar_end(1, 1);
    s->get_support_LD().init("G", "35", "65");
    // Set on the source only to show that it stays behind: the copied span is expected to have no
    // walls.
    s->get_walls_top() = {10, 200};

    // Starts with four spans, one more than the source, so copy has to drop the old ones and not
    // just overwrite the first three.
    auto target = drawing_of({100, 100, 100, 100});
    target->copy(source.get());
    EXPECT_EQ(target->get_DrawSpans_Count(), 3);
    EXPECT_EQ(target->get_format_drawing(), 3);
    EXPECT_DOUBLE_EQ(target->get_LSpan_Length(), 500);
    EXPECT_DOUBLE_EQ(target->get_RSpan_Depth(), 55);
    EXPECT_DOUBLE_EQ(target->get_RSpan_Relative_Height(), -15);
    EXPECT_TRUE(target->get_support_RD().is_equal(source->get_support_RD()));
    EXPECT_EQ(lengths_of(*target), (std::vector<double>{600, 400, 300}));
    CKT_DrawSpan* t = target->get_DrawSpan(1);
    EXPECT_EQ(t->get_model_name(), "B7");
    // Mode 0 compares sizes, supports and bars together, so the support G 35 by 65 needs no check
    // of its own.
    EXPECT_EQ(t->is_equal(s, 0), 1);
    EXPECT_EQ(t->get_rebar_end(1), 1);
    // Walls, planes and related beams are the span's own.
    EXPECT_TRUE(t->get_walls_top().empty());
}

// ---- stored forms -------------------------------------------------------------------------------

namespace {

// A span with every stored field set apart from its neighbours'.
void fill_span(CKT_DrawSpan& span) {
    // Fractions such as 612.5, -12.25 and 150.5 are exact in 4-byte and 8-byte floats alike, so
    // expect_span can compare for equality whatever width they were stored in.
    span.set_name("3FB7");
    span.set_model_name("Q9 西");
    span.set_dimension(40, 75);
    span.set_Length_C2C(612.5);
    span.set_relative_height(-12.25);
    span.set_UpColumn_Width_L(55);
    span.get_support_LD().init("W", "25", "300");
    span.get_walls_top() = {0.0f, 150.5f};
    span.get_walls_btm() = {20.0f, 300.0f, 400.0f, 612.5f};
    span.get_rebar().mo_Core[0].mo_Group[0].ml_Size = 8;
    span.get_rebar().mo_Core[0].mo_Group[0].ml_Num[0] = 5;
    span.get_rebar().mo_Core[0].mo_Group[0].ml_Num[1] = 2;
    span.get_rebar().ml_Torsion_Size = 4;
    span.get_rebar().ml_Torsion_Num = 2;
    span.set_rebar_end(0, 1);
    // Only two of the planes are changed. The first longitudinal one must stay as a new plane is,
    // because planes_at finds the block by searching for the bytes of an untouched plane.
    span.LCS_set_longitudial(1, 0, MKT_ReferencePlane(MKT_Vector3d(1234.5, 2, 3), MKT_Vector3d(1, 0, 0),
                                                       MKT_Vector3d(0, 1, 0)));
    span.LCS_set_cross(2, MKT_ReferencePlane(MKT_Vector3d(-7, 8, 9), MKT_Vector3d(0, 1, 0), MKT_Vector3d(0, 0, 1)));
}

// Pass false for planes when the file form read has none: the two origins then stay at 0, and all
// other fields must still match fill_span.
void expect_span(CKT_DrawSpan& span, bool planes) {
    EXPECT_EQ(span.get_name(), "3FB7");
    EXPECT_EQ(span.get_model_name(), "Q9 西");
    EXPECT_DOUBLE_EQ(span.get_width(), 40);
    EXPECT_DOUBLE_EQ(span.get_depth(), 75);
    EXPECT_DOUBLE_EQ(span.get_Length_C2C(), 612.5);
    EXPECT_DOUBLE_EQ(span.get_relative_height(), -12.25);
    EXPECT_DOUBLE_EQ(span.get_UpColumn_Width_L(), 55);
    EXPECT_EQ(span.get_support_LD().to_string(), "W   25.00  300.00");
    EXPECT_EQ(span.get_walls_top(), (std::vector<float>{0.0f, 150.5f}));
    EXPECT_EQ(span.get_walls_btm(), (std::vector<float>{20.0f, 300.0f, 400.0f, 612.5f}));
    EXPECT_EQ(span.get_rebar().mo_Core[0].mo_Group[0].ml_Num[1], 2);
    EXPECT_EQ(span.get_rebar().ml_Torsion_Num, 2);
    EXPECT_EQ(span.get_rebar_end(0), 1);
    // End 0 was set and end 1 was not, so a read that swapped or merged the two would fail here.
    EXPECT_EQ(span.get_rebar_end(1), 0);
    EXPECT_EQ(span.get_rebar().get_name(), "配筋");
    EXPECT_DOUBLE_EQ(span.LCS_get_longitudial(1, 0).get_origin().x, planes ? 1234.5 : 0.0);
    EXPECT_DOUBLE_EQ(span.LCS_get_cross(2).get_origin().z, planes ? 9.0 : 0.0);
}

std::string stored(CKT_DrawSpan& span) {
    // XAR_clear belongs to the class, not to one archive, so what it clears is shared between
    // archives. It is called before and after, so this save neither sees earlier ones nor leaves
    // anything to the next.
    CRecord::XAR_clear();
    CMemFile file;
    {
        // The archive is closed inside this block, so what it still holds has reached the memory
        // file before its bytes are taken.
        CArchive ar(&file, CArchive::store);
        span.Serialize(ar);
        ar.Close();
    }
    CRecord::XAR_clear();
    return file.data();
}

// Reads bytes as a file of that version would hold them; the bytes left.
ULONGLONG load_as(const std::string& bytes, const char* version, CKT_DrawSpan& span) {
    CRecord::XAR_clear();
    // The version comes from this context and not from the bytes, which lets the same span be read
    // as any file version. The archive gets only its address, so it is declared first and outlives
    // the archive.
    CVORN_ReadContext context{CVORN_Version(version)};
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    ar.SetReadContext(&context);
    span.Serialize(ar);
    // Taken right after the span is read. 0 means the form matched the bytes exactly; a field too
    // few would leave some over.
    const ULONGLONG left = ar.bytes_left();
    // Stored pointers wait until the records are read and are set in this step. It has to come
    // before the clear, which drops the shared state of the read.
    CRecord::XAR_set_waiting_pointers();
    CRecord::XAR_clear();
    return left;
}

// The seven planes' 504 bytes begin with the first longitudinal plane.
size_t planes_at(const std::string& bytes) {
    // A new plane is stored by itself to get its bytes, and the first place they occur in the
    // span's bytes is taken as the start of the block.
    MKT_ReferencePlane plane;
    CRecord::XAR_clear();
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        plane.Serialize(ar);
        ar.Close();
    }
    const size_t at = bytes.find(file.data());
    EXPECT_NE(at, std::string::npos);
    return at;
}

}  // namespace

// Older forms are made by cutting the present one. Seven planes of 72 bytes are 504, and the
// list's count behind them takes 4 more, so a form without both is 508 bytes shorter.
TEST(DrawBeams, SpanFormsOfOlderFilesByTheirVersion) {
    CKT_DrawSpan span;
    fill_span(span);
    const std::string now = stored(span);
    const size_t planes = planes_at(now);
    const size_t list = planes + 7 * 72;
    // An unlinked span stores an empty pointer list: a count of 0.
    ASSERT_EQ(now.substr(list, 4), std::string(4, '\0'));
    // The 4 bytes of the count are removed and whatever follows them is joined on, since the list
    // need not be the last field.
    const std::string without_list = now.substr(0, list) + now.substr(list + 4);
    const std::string without_both = now.substr(0, planes) + now.substr(list + 4);

    const struct {
        // The versions sit close to the changes: planes are read at 2017.2.25.1 but not at
        // 2017.2.24.9, the pointer list at 2017.4.2.1 but not at 2017.3.1.1. Moving either limit
        // past its neighbour makes a row fail.
        const char* version;
        const std::string* bytes;
        bool planes;
    } fixtures[] = {
        {"2017.4.2.1", &now, true},
        {"2026.12.12.6", &now, true},
        {"2017.3.1.1", &without_list, true},
        {"2017.2.25.1", &without_list, true},
        {"2017.2.24.9", &without_both, false},
        {"2016.1.1.1", &without_both, false},
    };
    for (const auto& f : fixtures) {
        SCOPED_TRACE(f.version);
        CKT_DrawSpan read;
        // Reading the wrong form would leave bytes over or run past the end, so 0 left is checked
        // before the fields.
        EXPECT_EQ(load_as(*f.bytes, f.version, read), 0u);
        expect_span(read, f.planes);
        EXPECT_TRUE(read.inq_beam_RCs().empty());
    }
    // The program's own files before the drawing tree kept the record part only.
    // The model name, "Q9 西" in code page 950 behind its one-byte length,
    // follows the record part.
    const std::string record_part = now.substr(0, now.find("Q9") - 1);
    CKT_DrawSpan read;
    // One step below the 2026.12.12.6 in the table, which reads the full form. The short form thus
    // depends on a limit between these two, although both are later than the 2017 versions.
    EXPECT_EQ(load_as(record_part, "2026.12.12.5", read), 0u);
    EXPECT_EQ(read.get_name(), "3FB7");
    // With no model name in the bytes the span keeps its starting one.
    EXPECT_EQ(read.get_model_name(), "nil");
}

namespace {

// Stories 2F and 1F over the base, RC beams B1 and B2 on each, columns C1
// under their left ends; a beam sheet with one drawing of both beams from 2F
// over both stories, and a layout on it holding working supports.
struct drawn_model {
    // Members are destroyed in reverse order, so with the building first the layout goes before
    // the tree its drawing hangs in. The two plain pointers below point into that tree and are not
    // deleted here.
    std::unique_ptr<CKT_Building> building;
    CKT_DrawBeams* drawing = nullptr;
    CKT_Column_RC* column = nullptr;
    std::optional<CKT_DrawBeams_Layout> layout;

    drawn_model() {
        building = vorn_test::model_builder().story("2F", 320).story("1F", 400).dummy_base().build();
        auto* section = vorn_test::add_frame_section_rect(*building, "B40X70", 40, 70);
        auto* col = vorn_test::add_frame_section_rect(*building, "C60", 60, 60);
        // Top of 2F, top of 1F and base: 400 + 320 = 720, 400 and 0. Story s takes its beams from
        // levels[s] and the foot of its column from levels[s + 1].
        const double levels[] = {720, 400, 0};
        for (int s = 0; s < 2; ++s) {
            CKT_Floor& story = *building->get_floor(s == 0 ? "2F" : "1F");
            std::vector<CKT_Joint*> joints;
            // Joints at x = 0, 600 and 1200 carry the two beams end to end, with the middle one
            // shared.
            for (int k = 0; k < 3; ++k) {
                const std::string name = std::to_string(s) + "-" + std::to_string(k);
                joints.push_back(vorn_test::add_joint_at(*building, name.c_str(), MKT_Vector3d(600.0 * k, 0, levels[s])));
            }
            const std::string low = std::to_string(s) + "-low";
            // The column runs from this joint up to the left end of B1. The story number in the
            // names keeps the joints of the two stories apart.
            CKT_Joint* base = vorn_test::add_joint_at(*building, low.c_str(), MKT_Vector3d(0, 0, levels[s + 1]));
            vorn_test::add_line_member<CKT_Beam_RC>(story, "B1", joints[0], joints[1], section);
            vorn_test::add_line_member<CKT_Beam_RC>(story, "B2", joints[1], joints[2], section);
            auto* c = vorn_test::add_line_member<CKT_Column_RC>(story, "C1", base, joints[0], col);
            // The 2F column is kept so that a support can be linked to it. Both stories have a
            // column named C1, which the test after loading has to tell apart.
            if (s == 0) column = c;
        }
        auto* sheet = new CKT_DrawSheet_Beam;
        sheet->set_name("p-1");
        drawing = new CKT_DrawBeams;
        drawing->set_name("2F~1F B1 B2");
        drawing->set_floor_start(building->get_floor("2F"), 2);
        drawing->set_format_drawing(1);
        drawing->set_starting_point(100, 250);
        CKT_DrawBeams_Editor(*drawing).set_span_LR(0, 450, 55);
        CKT_DrawBeams_Editor(*drawing).set_span_LR(1, 520, 65);
        drawing->set_relative_height_RSpan(-20);
        drawing->set_UpColumn_Width_R(45);
        drawing->get_support_RD().init("C", "60", "60");
        // Gives the file a pointer from the drawing into the model, which must find the matching
        // column of the loaded building.
        drawing->get_support_RD().set_member(column);
        for (const char* name : {"B1", "B2"}) {
            auto* span = new CKT_DrawSpan;
            // fill_span sets a model name of its own, so the beam's name has to be written after
            // it. The name 3FB7 stays the same for both spans.
            fill_span(*span);
            span->set_model_name(name);
            drawing->add_record(span);
        }
        EXPECT_EQ(sheet->add_record(drawing), 1);
        building->get_DrawCtl_Beam()->add_record(sheet);
        // Spans are tied to beams by model name and story, so this comes after the names, the
        // start story and the place in the building's tree are set.
        building->get_DrawCtl_Beam()->relate_DrawSpan_2_BeamRC();
        layout.emplace(*drawing);
        // Three working supports are put in so that the layout is not empty when the file is
        // written; a layout on the loaded drawing must have none.
        layout->mo_Supports_2D.resize(3);
    }
};

// Null when the building has no drawing, so a caller has to check before using it.
CKT_DrawBeams* first_drawing(CKT_Building& building) {
    std::vector<CKT_DrawBeams*> drawings;
    building.get_DrawCtl_Beam()->get_DrawBeams(drawings);
    return drawings.empty() ? nullptr : drawings.front();
}

}  // namespace

TEST(DrawBeams, TheBinaryModelFileCarriesTheDrawingTree) {
    // Saving, loading and saving again must give the same bytes, which also covers stored fields
    // not checked one by one below.
    drawn_model m;
    const std::string first = file_bytes(*m.building);
    CKT_Building loaded;
    load_bytes(first, loaded);
    // Compared inside EXPECT_TRUE so that a failure does not print two whole binary files.
    EXPECT_TRUE(file_bytes(loaded) == first);

    CKT_DrawBeams* drawing = first_drawing(loaded);
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->get_name(), "2F~1F B1 B2");
    // Must be the story object of the loaded building, not merely one of the same name.
    EXPECT_EQ(drawing->get_floor_start(), loaded.get_floor("2F"));
    EXPECT_EQ(drawing->get_floor_count(), 2);
    EXPECT_EQ(drawing->get_floor_bottom(), loaded.get_floor("1F"));
    long low = 0, high = 0;
    EXPECT_EQ(drawing->get_floor_range(low, high), 1);
    // Two stories next to each other in the list, so their indices differ by 1.
    EXPECT_EQ(high - low, 1);
    EXPECT_EQ(drawing->get_format_drawing(), 1);
    EXPECT_DOUBLE_EQ(drawing->get_starting_point().x, 100);
    EXPECT_DOUBLE_EQ(drawing->get_LSpan_Length(), 450);
    EXPECT_DOUBLE_EQ(drawing->get_LSpan_Depth(), 55);
    EXPECT_DOUBLE_EQ(drawing->get_RSpan_Length(), 520);
    EXPECT_DOUBLE_EQ(drawing->get_RSpan_Depth(), 65);
    EXPECT_DOUBLE_EQ(drawing->get_RSpan_Relative_Height(), -20);
    EXPECT_DOUBLE_EQ(drawing->get_UpColumn_Width_R(), 45);
    EXPECT_EQ(drawing->get_support_RD().to_string(), "C   60.00   60.00");
    CRecord* member = drawing->get_support_RD().get_member();
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->get_name(), "C1");
    // The name C1 alone would also fit the column of 1F; the story above it shows that the link
    // went to the right one.
    EXPECT_EQ(member->get_ancestor(RUNTIME_CLASS(CKT_Floor)), loaded.get_floor("2F"));
    EXPECT_TRUE(CKT_DrawBeams_Layout(*drawing).mo_Supports_2D.empty());
    ASSERT_EQ(drawing->get_DrawSpans_Count(), 2);
    for (long i = 0; i < 2; ++i) {
        CKT_DrawSpan* span = drawing->get_DrawSpan(i);
        EXPECT_EQ(span->get_DrawBeams(), drawing);
        // expect_span looks for the model name fill_span gives, so that name is put in for the
        // check and the real one put back. It has to be back before the beams are looked up, as
        // they are found by name.
        CString model_name = span->get_model_name();
        span->set_model_name("Q9 西");
        expect_span(*span, true);
        span->set_model_name(model_name);
        // Each span draws its beam of both stories again.
        std::vector<CKT_Beam_RC*> beams;
        span->get_Beam_RCs(beams);
        EXPECT_EQ(span->inq_beam_RCs(), beams);
        EXPECT_EQ(beams.size(), 2u);
    }
    EXPECT_EQ(drawing->get_DrawSpan(1)->get_model_name(), "B2");
    // Tied to the model by name: the start story's beam names the span.
    CKT_DrawSpan* b2 = drawing->get_DrawSpan(1);
    EXPECT_EQ(b2->inq_source(), 0);
    EXPECT_EQ(b2->is_from_model(), 1);
    EXPECT_EQ(drawing->is_from_model(), 1);
    EXPECT_EQ(b2->get_draw_name(0), "<B2>");
    // The sizes are the span's own 40 by 75, not the 40 by 70 of the beam's section in the model.
    EXPECT_EQ(b2->get_draw_name(1), "<B2>(40x75)");
    EXPECT_EQ(b2->get_group_name(), "");
    EXPECT_EQ(b2->is_top_span(), 1);
    EXPECT_EQ(b2->get_beam_RC(), loaded.get_floor("2F")->get_beam("B2"));
    // Gives one beam for each span, taken from the start story, where get_Beam_RCs gives those of
    // both stories for one span.
    std::vector<CKT_Beam_RC*> per_span;
    EXPECT_EQ(drawing->get_beams(per_span), 2);
    EXPECT_EQ(per_span[0], loaded.get_floor("2F")->get_beam("B1"));
    // No story has a beam B9, so the tie is lost at once and the span is drawn under its own name,
    // without brackets. The drawing then no longer counts as from the model, although B1 is still
    // tied.
    b2->set_model_name("B9");
    EXPECT_EQ(b2->inq_source(), 2);
    EXPECT_EQ(b2->get_draw_name(0), "3FB7");
    EXPECT_EQ(drawing->is_from_model(), 0);
    // Side 1 is the neighbour on the right and side 0 the one on the left.
    EXPECT_EQ(drawing->get_DrawSpan(0)->get_DrawSpan_LR(1), drawing->get_DrawSpan(1));
    EXPECT_EQ(drawing->get_DrawSpan(1)->get_DrawSpan_LR(0), drawing->get_DrawSpan(0));
}

// Where a sheet lies and its frame follow its place in the list and the
// controller's grid; they are not stored, so a model read gives every sheet
// its place again (the sheets overlapped at the origin, frameless, and a
// drawing dragged onto the second sheet went to none).
TEST(DrawBeams, SheetsOfAModelReadLieOnTheGridWithTheirFrames) {
    drawn_model m;
    // A second sheet is needed because the first place on the grid could be mistaken for a sheet
    // left at the origin.
    auto* second = new CKT_DrawSheet_Beam;
    second->set_name("p-2");
    m.building->get_DrawCtl_Beam()->add_record(second);
    CKT_Building loaded;
    load_bytes(file_bytes(*m.building), loaded);
    CKT_DrawCtl_Beam* control = loaded.get_DrawCtl_Beam();
    std::vector<CKT_DrawSheet_Beam*> sheets;
    control->get_DrawSheets_Beam(sheets);
    ASSERT_EQ(sheets.size(), 2u);
    for (CKT_DrawSheet_Beam* sheet : sheets) {
        double x = 0, y = 0;
        // The expected place is computed by the controller for the sheet's position in the list,
        // then compared with where the sheet's own transform puts its corner.
        control->cal_sheet_location(sheet, x, y);
        CMatrix placed;
        sheet->get_transform(placed);
        const MKT_Vector3d corner = placed.map_pt(MKT_Vector3d(0, 0, 0));
        EXPECT_DOUBLE_EQ(corner.x, x) << sheet->get_name();
        EXPECT_DOUBLE_EQ(corner.y, y) << sheet->get_name();
        MKT_RangeUV frame;
        // Asserted because the frame is used on the next line; a sheet without a frame has no box
        // to give.
        ASSERT_TRUE(sheet->get_rect().Mark_inq_bounding_box(0, nullptr, frame)) << sheet->get_name();
        EXPECT_DOUBLE_EQ(frame.get_high().x - frame.get_low().x, control->get_dimension().x);
    }
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    control->cal_sheet_location(sheets[0], x0, y0);
    control->cal_sheet_location(sheets[1], x1, y1);
    // Strictly greater than one sheet width, so the sheets do not overlap and a gap is left
    // between them.
    EXPECT_GT(x1, x0 + control->get_dimension().x);
}

TEST(DrawBeams, AModelFileCutInsideTheDrawingTreeIsRefused) {
    drawn_model m;
    const std::string bytes = file_bytes(*m.building);
    // The tree runs from the sheet's name to the column controller's.
    const size_t from = bytes.find("p-1");
    ASSERT_NE(from, std::string::npos);
    // Looks at no more than 4000 bytes from the sheet's name, or up to the end of a shorter file.
    const size_t to = std::min(bytes.size(), from + 4000);
    vorn_test::TempDir dir;
    const std::string path = dir.file("cut.TALM");
    size_t refused = 0, tried = 0;
    // 13 shares no factor with field sizes of 2, 4 or 8 bytes, so the cuts drift through the
    // fields instead of meeting only their borders. A full window gives 308 cuts.
    for (size_t cut = from; cut < to; cut += 13) {
        vorn_test::write_bytes(path, bytes.substr(0, cut));
        // Made anew for every cut, so the reports counted are those of this load alone. The
        // building is new as well, so nothing of an earlier load is left in it.
        CVORN_Error::Capture errors;
        CKT_Building building;
        CString file(path.c_str());
        ++tried;
        if (building.load_file(file) == 0) {
            ++refused;
            // A refusal has to come with a report. This asserts because the next line reads the
            // first one.
            ASSERT_GT(errors.count(), 0u);
            EXPECT_NE(errors.reports()[0].text.str().find("讀檔失敗"), std::string::npos);
        }
    }
    // Compared once at the end, so one cut that is accepted does not keep the others from being
    // tried.
    EXPECT_EQ(refused, tried);

    // The model-file fuzz target's seeds: the drawing tree whole and cut.
    if (const char* folder = std::getenv("VORN_WRITE_DRAWING_TREE_SEEDS")) {
        // Written only when the environment variable names a folder; an ordinary run leaves
        // nothing outside its temporary one. The cut seed ends 600 bytes behind the start of the
        // sheet's name.
        vorn_test::write_bytes(std::string(folder) + "/drawing_tree.TALM", bytes);
        vorn_test::write_bytes(std::string(folder) + "/drawing-tree-cut.TALM", bytes.substr(0, from + 600));
    }
}

// A drawing's stories: from its start story down the building's list, as
// many as its count, cut at the list's end; none once the start story is
// gone from the building.
TEST(DrawBeams, StoriesRunDownTheBuildingFromTheStartStory) {
    auto building = vorn_test::model_builder().story("4F", 320).story("3F", 320).story("2F", 320).story("1F", 400)
                        .dummy_base().build();
    // The names are read from the building because its list goes on below 1F with the base, and a
    // drawing with a large count runs into those stories too.
    const std::vector<std::string> all = [&] {
        std::vector<std::string> names;
        for (CKT_Floor* f : building->get_Floors().get_list()) names.push_back(f->get_name().str());
        return names;
    }();
    // The cases below use fixed indices and step to all.begin() + 3, so the list's length and its
    // order from the top down are made sure of first.
    ASSERT_GE(all.size(), 4u);
    ASSERT_EQ(all[1], "3F");
    struct Case {
        const char* start;
        short count;
        std::vector<std::string> stories;
        // Index of the start story in the building's list, or -1 when the drawing has no story.
        long first;
    } cases[] = {
        {"4F", 1, {"4F"}, 0},
        {"3F", 2, {"3F", "2F"}, 1},
        {"2F", 2, {"2F", "1F"}, 2},
        // Past the last story: cut at the list's end.
        {"1F", 40, std::vector<std::string>(all.begin() + 3, all.end()), 3},
        {"3F", 0, {}, -1},
    };
    auto* sheet = new CKT_DrawSheet_Beam;
    building->get_DrawCtl_Beam()->add_record(sheet);
    for (const Case& c : cases) {
        auto* drawing = new CKT_DrawBeams;
        // On the sheet the drawing is part of the building's tree and can reach the list it walks;
        // outside a tree its get_building is null.
        sheet->add_record(drawing);
        drawing->set_floor_start(building->get_floor(c.start), c.count);
        std::vector<CKT_Floor*> floors;
        EXPECT_EQ(drawing->get_floors(floors), static_cast<long>(c.stories.size())) << c.start << " " << c.count;
        std::vector<std::string> names;
        for (CKT_Floor* f : floors) names.push_back(f->get_name().str());
        EXPECT_EQ(names, c.stories) << c.start << " " << c.count;
        // With a count of 0 the start story is set and still there, yet the drawing has no first
        // story.
        EXPECT_EQ(drawing->get_floor_first(), floors.empty() ? nullptr : floors.front()) << c.start << " " << c.count;
        long first = 0, last = 0;
        // first and last begin at 0, so the -1 expected for a count of 0 has to be written by the
        // call.
        drawing->get_floor_range(first, last);
        EXPECT_EQ(first, c.first) << c.start << " " << c.count;
    }
    // The start story deleted: the drawing walks no story.
    auto* drawing = new CKT_DrawBeams;
    sheet->add_record(drawing);
    // Set while the story still exists, so the drawing holds a start that is then taken away. It
    // must not slide on to 2F, which moves up into the deleted story's place in the list.
    drawing->set_floor_start(building->get_floor("3F"), 2);
    CRecord::del_record(building->get_floor("3F"));
    std::vector<CKT_Floor*> floors;
    EXPECT_EQ(drawing->get_floors(floors), 0);
    EXPECT_TRUE(floors.empty());
    EXPECT_EQ(drawing->get_floor_first(), nullptr);
}
