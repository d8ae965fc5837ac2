// Beam drawings built from a story and beam names, redrawn by format, tied
// to their RC beams, cut, joined, lent and copied; picks, extents and the
// ordering value of a run of beams.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Editor.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Group_Beam.h"
#include "CMatrix.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Error.h"
#include "MKT_RangeUV.h"
#include "binary_file_support.h"
#include "model_builder.h"
#include "small_buildings.h"

namespace {

// The shared line of beams (2F and 1F, B1 to B3 over C1 to C4). On 2F, B2
// and B3 form the group G2 with B3 running against it; B1 is in the group
// cB12-3.
struct beam_line : vorn_test::beam_line {
    // The groups are created with new and never deleted here; add_record hands them to the upper
    // floor. The second argument of set_group is the direction within the group: 0 runs with it, 1
    // against it.
    beam_line() {
        auto* g1 = new CKT_Group_Beam;
        g1->set_name("cB12-3");
        upper->add_record(g1);
        beams[0][0]->set_group(g1, 0);
        auto* g2 = new CKT_Group_Beam;
        g2->set_name("G2");
        upper->add_record(g2);
        beams[0][1]->set_group(g2, 0);
        // B3 is the one reversed member. The relation tests depend on this 1: it makes a span
        // named after B2 hold one forward and one reversed beam.
        beams[0][2]->set_group(g2, 1);
    }
};

// A drawing of three spans outside any building: lengths 500, 600, 700,
// depths 50, 60, 70, heights 0, -10, 5, upper column widths 40, 50, 60 and
// 80 at the right, supports C, G, B and W, outer spans 450 x 45 and 550 x
// 55 (the right one 12 above the last span).
std::unique_ptr<CKT_DrawBeams> three_spans() {
    auto drawing = std::make_unique<CKT_DrawBeams>();
    const double lengths[] = {500, 600, 700}, depths[] = {50, 60, 70}, heights[] = {0, -10, 5}, ups[] = {40, 50, 60};
    const char* kinds[] = {"C", "G", "B"};
    for (int i = 0; i < 3; ++i) {
        auto* span = new CKT_DrawSpan;
        span->set_name(("S" + std::to_string(i)).c_str());
        span->set_Length_C2C(lengths[i]);
        // Widths come out as 30, 31 and 32, so each span has its own section and a value taken
        // from the wrong neighbour shows up in a check.
        span->set_dimension(30 + i, depths[i]);
        // Each height is measured from the span before it, so tops add up along the run: S0 at 0,
        // S1 at -10, S2 at -10 + 5 = -5.
        span->set_relative_height(heights[i]);
        span->set_UpColumn_Width_L(ups[i]);
        span->get_support_LD().init(kinds[i], "30", "60");
        drawing->add_record(span);
    }
    CKT_DrawBeams_Editor(*drawing).set_span_LR(0, 450, 45);
    CKT_DrawBeams_Editor(*drawing).set_span_LR(1, 550, 55);
    drawing->set_relative_height_RSpan(12);
    drawing->set_UpColumn_Width_R(80);
    drawing->get_support_RD().init("W", "25", "300");
    drawing->set_starting_point(100, 200);
    return drawing;
}

// Lists the span names in drawing order, so one comparison checks the number of spans, their order
// and their identity.
std::vector<std::string> names_of(const CKT_DrawBeams& drawing) {
    std::vector<std::string> out;
    for (long i = 0; i < drawing.get_DrawSpans_Count(); ++i) out.push_back(drawing.get_DrawSpan(i)->get_name().GetString());
    return out;
}

}  // namespace

// ---- building and updating ----------------------------------------------------------------

TEST(DrawBeamsEdit, InitDataNamesTheSpansRelatesThemAndTakesTheControllersFormat) {
    beam_line m;
    CKT_DrawBeams drawing;
    // The run names the beams of the top story only; with a floor count of 2, init_data finds the
    // matching beams of the story below by itself.
    std::vector<CKT_Beam_RC*> run = {m.beams[0][0], m.beams[0][1]};
    EXPECT_EQ(drawing.init_data(10, 20, m.upper, 2, run), 1);
    ASSERT_EQ(drawing.get_DrawSpans_Count(), 2);
    EXPECT_EQ(drawing.get_floor_start(), m.upper);
    EXPECT_EQ(drawing.get_floor_count(), 2);
    EXPECT_DOUBLE_EQ(drawing.get_starting_point().x, 10);
    EXPECT_DOUBLE_EQ(drawing.get_starting_point().y, 20);
    EXPECT_EQ(drawing.get_format_drawing(), 0);
    // A span's full name is this label for stories and group followed by its own draw name, while
    // the model name stays the bare beam name.
    const CString label = drawing.get_name_FloorGroup();
    for (long i = 0; i < 2; ++i) {
        CKT_DrawSpan* span = drawing.get_DrawSpan(i);
        EXPECT_EQ(span->get_model_name(), i == 0 ? "B1" : "B2");
        EXPECT_EQ(span->get_name(), label + span->get_draw_name(0));
    }
    // B1's group holds B1 alone on 2F; on 1F B1 has no group: the beam itself.
    const std::vector<CKT_Beam_RC*> related = drawing.get_DrawSpan(0)->inq_beam_RCs();
    // The order matters in this comparison: the beam of the starting floor comes first, then the
    // one of the floor below.
    EXPECT_EQ(related, (std::vector<CKT_Beam_RC*>{m.beams[0][0], m.beams[1][0]}));
    // Changed members and both switches are as they were.
    EXPECT_EQ(m.control().get_changed_members(), 0);
    EXPECT_EQ(m.control().mb_ReCompute_Boundary, 1);
    EXPECT_EQ(m.control().mb_ReCompute_Group_Rebar, 1);
    // The name of the drawing follows its spans.
    EXPECT_NE(drawing.get_name().Find("B1"), -1);

    // The one-name form, in the format the controller has now.
    m.control().get_Parameters().mo_Format_Drawing.set_value(CKT_DrawBeams_Parameters::FORMAT_SECTION3);
    // The switch was 1 before the first init_data, so that run could not tell a restored value
    // from one simply set to 1. Starting from 0 makes the later check prove that the old value
    // comes back.
    m.control().mb_ReCompute_Boundary = 0;
    // The capture has to exist before init_data runs, because that call also draws and would
    // report during it.
    CVORN_Diagnostics::Capture said;
    CKT_DrawBeams one;
    EXPECT_EQ(one.init_data(0, 0, m.upper, 1, "B3"), 1);
    // The format was set through the constant of the parameters class and is read back against
    // that of the drawing class, so the two must keep the same value.
    EXPECT_EQ(one.get_format_drawing(), CKT_DrawBeams::FORMAT_SECTION3);
    EXPECT_EQ(one.get_DrawSpans_Count(), 1);
    EXPECT_EQ(m.control().mb_ReCompute_Boundary, 0);
    // Drawn in that format: the three-section table, nothing reported.
    EXPECT_TRUE(said.reports().empty());
    EXPECT_FALSE(one.get_primitives().empty());
}

TEST(DrawBeamsEdit, AnUnknownFormatIsReportedAndDrawsNothing) {
    beam_line m;
    CKT_DrawBeams drawing;
    drawing.init_data(0, 0, m.upper, 1, "B1");
    // A primitive is planted so that the empty list at the end proves update() cleared the old
    // drawing, not merely that nothing was ever drawn.
    drawing.push_seg(0, 0, 10, 10);
    drawing.set_format_drawing(7);
    // Capturing starts after init_data, so the count of one belongs to update() alone.
    CVORN_Error::Capture errors;
    // An unknown format still returns 1; the failure shows in the error report and not in the
    // result.
    EXPECT_EQ(drawing.update(), 1);
    ASSERT_EQ(errors.count(), 1u);
    EXPECT_EQ(errors.reports()[0].function, "CKT_DrawBeams::update");
    // The reported line is compared as a plain number, so changing what update() passes there
    // means changing this value too.
    EXPECT_EQ(errors.reports()[0].line, 740);
    EXPECT_TRUE(drawing.get_primitives().empty());
}

// Without a building, update() clears the primitives and returns 1 like the unknown format does,
// but reports no error.
TEST(DrawBeamsEdit, ADrawingOutsideABuildingUpdatesToNothing) {
    auto drawing = three_spans();
    drawing->push_seg(0, 0, 10, 10);
    CVORN_Error::Capture errors;
    EXPECT_EQ(drawing->update(), 1);
    EXPECT_TRUE(drawing->get_primitives().empty());
    EXPECT_EQ(errors.count(), 0u);
}

TEST(DrawBeamsEdit, UpdateCriticalPairsSpansUpToTheShorterDrawing) {
    auto mine = three_spans();
    CKT_DrawBeams other;
    // The other drawing has four spans against three, so the last one has no partner and must be
    // neither copied nor added.
    for (int i = 0; i < 4; ++i) {
        auto* span = new CKT_DrawSpan;
        // Every core gets the same bars, so the check on one core below does not depend on how the
        // cores are matched. The spans of three_spans() are given no bars, so a count of 4 can
        // come only from this drawing.
        for (CKT_Beam_Section_Rebar_Core& core : span->get_rebar().mo_Core) {
            core.mo_Group[0].ml_Size = 8;
            core.mo_Group[0].set_count(4);
        }
        other.add_record(span);
    }
    CKT_DrawBeams_Editor(*mine).update_critical(&other);
    ASSERT_EQ(mine->get_DrawSpans_Count(), 3);
    for (long i = 0; i < 3; ++i) {
        const CKT_Beam_Rebar_Group& top = mine->get_DrawSpan(i)->get_rebar().mo_Core[1].mo_Group[0];
        EXPECT_EQ(top.inq_count(), 4) << i;
    }
    // A null drawing has to be accepted; there is no result to compare, so the test is that the
    // call returns.
    CKT_DrawBeams_Editor(*mine).update_critical(nullptr);
}

// ---- relations ------------------------------------------------------------------------

TEST(DrawBeamsEdit, ForwardMembersComeFirstAndReversedOnesAreReported) {
    beam_line m;
    CKT_DrawBeams drawing;
    drawing.init_data(0, 0, m.upper, 1, std::vector<CString>{"B1", "B2"});
    // The name B2 brings in the whole group G2, hence two beams in one span: B2 runs forward and
    // leads, B3 is reversed and follows.
    EXPECT_EQ(drawing.get_DrawSpan(1)->inq_beam_RCs(), (std::vector<CKT_Beam_RC*>{m.beams[0][1], m.beams[0][2]}));
    CString text;
    EXPECT_EQ(CKT_DrawBeams_Editor(drawing).validate_relate_DrawSpan_2_BeamRC(text), 1);
    // The text was empty before the call, so the message starts without a line break. It names the
    // floor and the span, and the mixed case has its own wording.
    EXPECT_EQ(text, CString("梁配筋跨") + m.upper->get_name() + "," + drawing.get_DrawSpan(1)->get_name() +
                        ":既有正向,又有逆向,建議:暫時不要逆向編號");

    // A span of the reversed beam alone: only reversed members.
    CKT_DrawBeams reversed;
    // Taking B2 out leaves B3 as the only member of G2 on this floor, so the span built next has a
    // reversed beam and no forward one.
    m.beams[0][1]->set_group(nullptr, 0);
    reversed.init_data(0, 0, m.upper, 1, "B3");
    // Text already present must survive: the message is added after it on a new line.
    text = "before";
    EXPECT_EQ(CKT_DrawBeams_Editor(reversed).validate_relate_DrawSpan_2_BeamRC(text), 1);
    EXPECT_EQ(text, CString("before\n梁配筋跨") + m.upper->get_name() + "," + reversed.get_DrawSpan(0)->get_name() +
                        ":全無正向,僅有逆向,建議:將構架逆向解決");

    // A beam that is no beam of the run's stories goes; the others keep
    // their order.
    CKT_DrawBeams two;
    two.init_data(0, 0, m.upper, 1, "B1");
    CKT_DrawSpan* span = two.get_DrawSpan(0);
    // The drawing covers one story from 2F, so the 1F beam put first here is outside the run and
    // is dropped. B2 stays although the drawing was built from B1: the story decides, not the
    // name.
    span->set_Beam_RCs({m.beams[1][2], m.beams[0][0], m.beams[0][1]});
    CKT_DrawBeams_Editor(two).relate_DrawSpan_2_BeamRC_remove_bad_pointer();
    EXPECT_EQ(span->inq_beam_RCs(), (std::vector<CKT_Beam_RC*>{m.beams[0][0], m.beams[0][1]}));
}

TEST(DrawBeamsEdit, ContinuousBeamAndIndependentSpans) {
    auto drawing = three_spans();
    // Walls are put on one span so that the later check for empty walls proves they are removed.
    drawing->get_DrawSpan(1)->get_walls_top() = {10, 20};
    CKT_DrawBeams_Editor(*drawing).set_to_continuous_beam();
    EXPECT_EQ(drawing->has_left_span(), 0);
    EXPECT_EQ(drawing->has_right_span(), 0);
    EXPECT_DOUBLE_EQ(drawing->get_RSpan_Relative_Height(), 0);
    EXPECT_DOUBLE_EQ(drawing->get_UpColumn_Width_R(), 0);
    // The right end takes the section of the last span: width 30 + 2 = 32 and depth 70, in place
    // of the W support set before.
    EXPECT_EQ(drawing->get_support_RD().to_string(), "G   32.00   70.00");
    for (long i = 0; i < 3; ++i) {
        CKT_DrawSpan* span = drawing->get_DrawSpan(i);
        EXPECT_EQ(span->get_support_LD().get_type(), CVORN_Support::TYPE_G);
        // Each left support becomes a girder with the section of the span to its right, so support
        // 1 is 31 x 60.
        EXPECT_DOUBLE_EQ(span->get_support_LD().get_width(), span->get_width());
        EXPECT_DOUBLE_EQ(span->get_support_LD().get_depth(), span->get_depth());
        EXPECT_DOUBLE_EQ(span->get_UpColumn_Width_L(), 0);
        EXPECT_TRUE(span->get_walls_top().empty());
    }
    CKT_DrawBeams_Editor(*drawing).set_independent();
    // After set_independent() no span refers to a beam name of the model any more; the marker is
    // the text NULL and not an empty name.
    for (long i = 0; i < 3; ++i) EXPECT_EQ(drawing->get_DrawSpan(i)->get_model_name(), "NULL");
}

// ---- cutting, joining, lending ----------------------------------------------------------

TEST(DrawBeamsEdit, SplitAtAnInnerSupportOnly) {
    auto drawing = three_spans();
    const struct {
        // The whole part is the span and the fraction tells which end is nearer, so the cut falls
        // on the closest support: 0.9 and 1.1 both mean support 1, giving 1 and 2 spans. 0.1 and
        // 2.9 mean the outer supports 0 and 3, where one side would have no span.
        double position;
        int result;
        long left, right;
    } cases[] = {{0.1, 0, 0, 0}, {2.9, 0, 0, 0}, {-3.0, 0, 0, 0}, {7.5, 0, 0, 0},
                 {0.9, 1, 1, 2}, {1.1, 1, 1, 2}, {1.9, 1, 2, 1}, {2.1, 1, 2, 1}};
    for (const auto& c : cases) {
        // Both pointers start out non-null so that the null checks prove a refused split resets
        // them.
        CKT_DrawBeams* left = drawing.get();
        CKT_DrawBeams* right = drawing.get();
        EXPECT_EQ(CKT_DrawBeams_Editor(*drawing).split(c.position, left, right), c.result) << c.position;
        // A successful split hands both new drawings to the caller, who has to free them.
        std::unique_ptr<CKT_DrawBeams> l(left), r(right);
        if (!c.result) {
            EXPECT_EQ(left, nullptr);
            EXPECT_EQ(right, nullptr);
            continue;
        }
        ASSERT_TRUE(left && right);
        EXPECT_EQ(left->get_DrawSpans_Count(), c.left) << c.position;
        EXPECT_EQ(right->get_DrawSpans_Count(), c.right) << c.position;
    }
    // The halves hold copies, so the drawing still has its three spans after four successful cuts.
    EXPECT_EQ(drawing->get_DrawSpans_Count(), 3);
}

TEST(DrawBeamsEdit, ASubDrawingTakesItsEndsFromTheNeighbours) {
    auto drawing = three_spans();
    // The arguments are the first span and a count, not a first and last index. These calls fail
    // for a negative start, for 2 + 2 reaching past three spans, and for a count of zero.
    EXPECT_EQ(CKT_DrawBeams_Editor(*drawing).create_sub(-1, 1), nullptr);
    EXPECT_EQ(CKT_DrawBeams_Editor(*drawing).create_sub(2, 2), nullptr);
    EXPECT_EQ(CKT_DrawBeams_Editor(*drawing).create_sub(0, 0), nullptr);

    std::unique_ptr<CKT_DrawBeams> middle(CKT_DrawBeams_Editor(*drawing).create_sub(1, 1));
    ASSERT_TRUE(middle);
    ASSERT_EQ(middle->get_DrawSpans_Count(), 1);
    EXPECT_EQ(names_of(*middle), (std::vector<std::string>{"S1"}));
    EXPECT_NE(middle->get_DrawSpan(0), drawing->get_DrawSpan(1));  // a copy
    // The spans cut away on either side become the outer spans: S0 gives 500 x 50 on the left, S2
    // gives 700 x 70 on the right.
    EXPECT_DOUBLE_EQ(middle->get_LSpan_Length(), 500);
    EXPECT_DOUBLE_EQ(middle->get_LSpan_Depth(), 50);
    EXPECT_DOUBLE_EQ(middle->get_RSpan_Length(), 700);
    EXPECT_DOUBLE_EQ(middle->get_RSpan_Depth(), 70);
    EXPECT_DOUBLE_EQ(middle->get_RSpan_Relative_Height(), 5);
    // The right end is what S2 had at its left: its upper column width of 60 and its support of
    // type B.
    EXPECT_DOUBLE_EQ(middle->get_UpColumn_Width_R(), 60);
    EXPECT_EQ(middle->get_support_RD().get_type(), CVORN_Support::TYPE_B);
    // Moved by support 1's offset from support 0 (500, -10), less span 1's
    // own height difference in y.
    EXPECT_DOUBLE_EQ(middle->get_starting_point().x, 600);
    // In numbers: x is 100 + 500 = 600; y is 200 - 10 + 10 = 200. S1 keeps its own height of -10,
    // so moving the start down as well would count that drop twice.
    EXPECT_DOUBLE_EQ(middle->get_starting_point().y, 200);

    std::unique_ptr<CKT_DrawBeams> whole(CKT_DrawBeams_Editor(*drawing).create_sub(0, 3));
    ASSERT_TRUE(whole);
    // A sub-drawing that reaches an end of the source has no neighbour there and takes over the
    // source's own outer span, support and column width.
    EXPECT_DOUBLE_EQ(whole->get_LSpan_Length(), 450);
    EXPECT_DOUBLE_EQ(whole->get_RSpan_Length(), 550);
    EXPECT_DOUBLE_EQ(whole->get_RSpan_Depth(), 55);
    EXPECT_DOUBLE_EQ(whole->get_RSpan_Relative_Height(), 12);
    EXPECT_DOUBLE_EQ(whole->get_UpColumn_Width_R(), 80);
    EXPECT_EQ(whole->get_support_RD().to_string(), "W   25.00  300.00");
    EXPECT_DOUBLE_EQ(whole->get_starting_point().x, 100);
    EXPECT_DOUBLE_EQ(whole->get_starting_point().y, 200);
}

TEST(DrawBeamsEdit, MergeJoinsCopiesAndLeavesBothInputs) {
    auto drawing = three_spans();
    CKT_DrawBeams* left = nullptr;
    CKT_DrawBeams* right = nullptr;
    // Position 1.1 cuts at support 1, leaving S0 on the left and S1 with S2 on the right.
    ASSERT_EQ(CKT_DrawBeams_Editor(*drawing).split(1.1, left, right), 1);
    std::unique_ptr<CKT_DrawBeams> l(left), r(right);
    CKT_DrawBeams* result = nullptr;
    EXPECT_EQ(CKT_DrawBeams_Editor(*l).merge(right, result), 1);
    std::unique_ptr<CKT_DrawBeams> joined(result);
    ASSERT_TRUE(joined);
    EXPECT_EQ(names_of(*joined), (std::vector<std::string>{"S0", "S1", "S2"}));
    EXPECT_EQ(l->get_DrawSpans_Count(), 1);
    EXPECT_EQ(r->get_DrawSpans_Count(), 2);
    // The right end of the result comes from the right-hand drawing, and its starting point from
    // the left-hand one.
    EXPECT_DOUBLE_EQ(joined->get_RSpan_Length(), 550);
    EXPECT_DOUBLE_EQ(joined->get_RSpan_Relative_Height(), 12);
    EXPECT_EQ(joined->get_support_RD().to_string(), "W   25.00  300.00");
    EXPECT_DOUBLE_EQ(joined->get_starting_point().x, 100);
    // The left part still shows S1, 600 long, as its right outer span, so merge() did not alter
    // the drawing it was called on.
    EXPECT_DOUBLE_EQ(l->get_RSpan_Length(), 600);
    // Every span and support as in the drawing split.
    CString a, b;
    CKT_DrawBeams_Editor(*joined).get_supports_type("%c", ",", a);
    CKT_DrawBeams_Editor(*drawing).get_supports_type("%c", ",", b);
    EXPECT_EQ(a, b);
    CKT_DrawBeams_Editor(*joined).get_spans_TopElevation("%.0lf", ",", a);
    CKT_DrawBeams_Editor(*drawing).get_spans_TopElevation("%.0lf", ",", b);
    EXPECT_EQ(a, b);
}

TEST(DrawBeamsEdit, ALoanAlwaysGivesTheSpansBack) {
    auto source = three_spans();
    CKT_DrawSpan* lent = source->get_DrawSpan(1);
    {
        // The borrower must be declared before the loan. Locals are destroyed in reverse order, so
        // the loan returns the spans before the borrower is destroyed and could delete spans that
        // belong to the source.
        CKT_DrawBeams borrower;
        CKT_DrawSpan_Loan loan(borrower, *source, 1, 1);
        ASSERT_TRUE(loan.is_lent());
        EXPECT_EQ(borrower.get_DrawSpan(0), lent);
        // While lent, the span's parent is the borrower, and the same object is used, not a copy.
        // Code that asks a span for its drawing gets the borrower until the loan ends.
        EXPECT_EQ(lent->get_DrawBeams(), &borrower);
        EXPECT_DOUBLE_EQ(borrower.get_LSpan_Length(), 500);
    }
    EXPECT_EQ(lent->get_DrawBeams(), source.get());
    // An early exit by a throw gives them back as well; the borrower then
    // goes without its spans (freed once, by their source).
    try {
        CKT_DrawBeams borrower;
        CKT_DrawSpan_Loan loan(borrower, *source, 0, 3);
        EXPECT_EQ(borrower.get_DrawSpans_Count(), 3);
        throw std::runtime_error("early exit");
    } catch (const std::runtime_error&) {
    }
    ASSERT_EQ(source->get_DrawSpans_Count(), 3);
    for (long i = 0; i < 3; ++i) EXPECT_EQ(source->get_DrawSpan(i)->get_DrawBeams(), source.get());
    {
        CKT_DrawBeams borrower;
        // Two spans from index 2 would need a fourth span, so nothing is lent, not even the one
        // span that exists.
        CKT_DrawSpan_Loan loan(borrower, *source, 2, 2);
        EXPECT_FALSE(loan.is_lent());
        EXPECT_EQ(borrower.get_DrawSpans_Count(), 0);
    }
    CKT_DrawBeams other;
    // Start 3 lies past the last span, and the next call asks for zero spans; both are refused
    // with 0 and move nothing.
    EXPECT_EQ(other.init_data_return(source.get(), 3, 1), 0);
    EXPECT_EQ(other.init_data_borrow(source.get(), 1, 0), 0);

    // The boxes of the spans lend each span to a drawing of its own.
    std::vector<MKT_RangeUV> ranges;
    source->cal_boundingbox(ranges);
    EXPECT_EQ(ranges.size(), 3u);
    for (long i = 0; i < 3; ++i) EXPECT_EQ(source->get_DrawSpan(i)->get_DrawBeams(), source.get());
}

TEST(DrawBeamsEdit, CopyMatchesTheSpanCount) {
    auto source = three_spans();
    CKT_DrawBeams target;
    // Five spans must shrink to three here, while the second target grows from none to three.
    for (int i = 0; i < 5; ++i) target.add_record(new CKT_DrawSpan);
    target.copy(source.get());
    EXPECT_EQ(names_of(target), names_of(*source));
    CKT_DrawBeams grow;
    grow.copy(source.get());
    EXPECT_EQ(names_of(grow), names_of(*source));
}

// ---- hit tests, extents, ordering -------------------------------------------------------

TEST(DrawBeamsHitest, NameSearchesStayOnTheRunsStories) {
    beam_line m;
    CKT_DrawBeams drawing;
    drawing.init_data(0, 0, m.upper, 1, std::vector<CString>{"B1", "B2", "B3"});
    EXPECT_EQ(drawing.hitest_direct_DrawSpan(m.upper, "B2"), drawing.get_DrawSpan(1));
    EXPECT_EQ(drawing.hitest_direct_DrawSpan(m.upper, "B9"), nullptr);
    // The run covers one story, so the same beam name asked for on 1F finds nothing.
    EXPECT_EQ(drawing.hitest_direct_DrawSpan(m.lower, "B2"), nullptr);

    std::vector<CKT_DrawSpan*> spans;
    const CString& group = m.beams[0][1]->get_mpGroup()->get_name();
    // Two answers come from one call: the returned span matches the beam name, and the list gets
    // every span of the group, here those of B2 and B3.
    EXPECT_EQ(drawing.hitest_DrawSpan(m.upper, "B2", group, spans), drawing.get_DrawSpan(1));
    EXPECT_EQ(spans, (std::vector<CKT_DrawSpan*>{drawing.get_DrawSpan(1), drawing.get_DrawSpan(2)}));
    EXPECT_EQ(drawing.hitest_DrawSpan(m.upper, "", group, spans), nullptr);
    // The list holds two spans and not four, so each search refills it instead of adding to it.
    EXPECT_EQ(spans.size(), 2u);
    // The null entry makes sure the list is not empty by chance: a search on a floor outside the
    // run must clear it even though it finds nothing.
    spans.push_back(nullptr);
    EXPECT_EQ(drawing.hitest_DrawSpan(m.lower, "B2", group, spans), nullptr);
    EXPECT_TRUE(spans.empty());
}

TEST(DrawBeamsHitest, APickTakesTheNearestSpanCentre) {
    auto drawing = three_spans();
    const MKT_Vector3d eye(0, 0, 1);
    CPos_DrawBeams pos;
    // Span centres at (250, -25), (800, -40) and (1450, -40) in the
    // drawing's own coordinates, drawn from its starting point (100, 200);
    // (625, 167.5) lies as far from the first two.
    const struct {
        // Centres use the summed heights: S2 is at -5 - 35 = -40. A pick at the centre's x or
        // right of it gives .9, left of it .1, so x = 350 (250 in the drawing) gives 0.9. The tie
        // at 625 goes to the earlier span, and 3100, far past the end, still picks the last one.
        double x, y;
        long span;
        double position;
    } cases[] = {{200, 200, 0, 0.1},  {350, 200, 0, 0.9},   {625, 167.5, 0, 0.9},
                 {626, 200, 1, 1.1},  {900, 160, 1, 1.9},   {3100, 200, 2, 2.9}};
    for (const auto& c : cases) {
        const MKT_Vector3d point(c.x, c.y, 0);
        ASSERT_EQ(drawing->hitest_nearest_DrawSpan(&point, &eye, pos), 1) << c.x;
        EXPECT_EQ(pos.mp_DrawSpan, drawing->get_DrawSpan(c.span)) << c.x;
        EXPECT_EQ(pos.mp_DrawBeams, drawing.get());
        EXPECT_DOUBLE_EQ(pos.md_Position, c.position) << c.x;
        EXPECT_EQ(pos.is_ready(), 1);
    }
    // No point and no pick source: no pick.
    EXPECT_EQ(drawing->hitest_nearest_DrawSpan(nullptr, &eye, pos), 0);
    // The position was filled by the picks above, so a failed pick must reset it; otherwise a
    // caller would act on the old span.
    EXPECT_EQ(pos.is_ready(), 0);
    CKT_DrawBeams empty;
    const MKT_Vector3d point(0, 0, 0);
    EXPECT_EQ(empty.hitest_nearest_DrawSpan(&point, &eye, pos), 0);
    EXPECT_EQ(pos.mp_DrawSpan, nullptr);
}

TEST(DrawBeamsHitest, BrokerGivesTheDrawingOrAMarkedBeamOfThePickedSpan) {
    beam_line m;
    CKT_DrawBeams drawing;
    // B2 is named first so that the first span holds the two beams of G2, which gives the broker a
    // choice to make.
    drawing.init_data(0, 0, m.upper, 1, std::vector<CString>{"B2", "B1"});
    EXPECT_EQ(drawing.broker_obj("CKT_DrawBeams"), &drawing);
    EXPECT_EQ(drawing.broker_obj("CKT_Floor"), nullptr);
    // No pick: the first span; of its beams B2, B3 the first with the mark.
    EXPECT_EQ(drawing.broker_obj("CKT_Beam_RC"), m.beams[0][1]);
    m.beams[0][1]->set_Mark_Drawing(0);
    m.beams[0][2]->set_Mark_Drawing(0);
    // With the mark taken off both beams the answer is B3, the last in the list, and not null.
    // Null comes only once the span has no beams, or the drawing no spans.
    EXPECT_EQ(drawing.broker_obj("CKT_Beam_RC"), m.beams[0][2]);
    drawing.get_DrawSpan(0)->set_Beam_RCs({});
    EXPECT_EQ(drawing.broker_obj("CKT_Beam_RC"), nullptr);
    CKT_DrawBeams empty;
    EXPECT_EQ(empty.broker_obj("CKT_Beam_RC"), nullptr);
}

TEST(DrawBeamsHitest, ExtentOfLinesMovedByTheFirstSupport) {
    auto drawing = three_spans();
    MKT_RangeUV range;
    EXPECT_EQ(drawing->cal_boundingbox(range), 0);
    EXPECT_TRUE(range.is_empty());
    // The extent is raised by the first span's height. That height is 0 in three_spans(), so it is
    // set to 15 to make the shift visible.
    drawing->get_DrawSpan(0)->set_relative_height(15);
    drawing->push_seg(0, -70, 1800, 0);
    drawing->push_ply(3, {10, 5, 20, 30, 40, -80});
    // The text at 5000 and the circle at -400 lie far outside the lines; the expected box ignores
    // both, and ignores the starting point (100, 200) as well.
    drawing->push_text(5000, 5000, "far");
    drawing->push_circle(0, -400, 0, 5);
    EXPECT_EQ(drawing->cal_boundingbox(range), 1);
    EXPECT_DOUBLE_EQ(range.get_low().x, 0);
    EXPECT_DOUBLE_EQ(range.get_low().y, -80 + 15);
    EXPECT_DOUBLE_EQ(range.get_high().x, 1800);
    EXPECT_DOUBLE_EQ(range.get_high().y, 30 + 15);
}

TEST(DrawBeamsHitest, NestingCountsTheSpansThatFitTheWidth) {
    auto drawing = three_spans();  // lengths 500, 600, 700; heights 0, -10, 5
    // Each box is relative to its own span's start and reaches 20 past both ends, so boxes of
    // neighbouring spans overlap once they are placed in the run.
    const std::vector<MKT_RangeUV> ranges = {MKT_RangeUV(MKT_Vector2d(-20, -60), MKT_Vector2d(520, 10)),
                                             MKT_RangeUV(MKT_Vector2d(-20, -70), MKT_Vector2d(620, 10)),
                                             MKT_RangeUV(MKT_Vector2d(-20, -80), MKT_Vector2d(720, 10))};
    MKT_RangeUV range;
    const struct {
        long start;
        // The joined box must be strictly narrower than the width. S0 alone spans -20 to 520, or
        // 540, so 540 fits none and 540.5 fits one. S1's box moves by 500 and ends at 1120, making
        // 1140 for two; S2's moves by 1100 and ends at 1820.
        double width;
        long count;
        double high_x;
    } cases[] = {{0, 540, 0, 0},   {0, 540.5, 1, 520}, {0, 1140, 1, 520}, {0, 1140.5, 2, 1120},
                 {0, 1e6, 3, 1820}, {1, 1e6, 2, 1320}, {2, 1e6, 1, 720},   {3, 1e6, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(drawing->nesting_hitest(c.start, ranges, c.width, range), c.count) << c.start << " " << c.width;
        if (c.count) { EXPECT_DOUBLE_EQ(range.get_high().x, c.high_x) << c.start << " " << c.width; }
    }
    // The box of spans 0 and 1: span 1 lies 10 lower.
    drawing->nesting_hitest(0, ranges, 1200, range);
    // S1's low edge of -70 drops by its height of -10 to -80, below S0's -60. The width of 1200
    // admits two spans but not the third.
    EXPECT_DOUBLE_EQ(range.get_low().y, -80);
}

TEST(DrawBeamsHitest, RankValueFromTheGroupNames) {
    beam_line m;
    m.control().get_Parameters().mo_Ordering_Table_Ascending_Header = {"G", "B"};
    CString name;
    // The rank is the header's index in the table times the first argument, plus the number after
    // the header. In cB12-3 the header B has index 1, giving 1 * 1000 + 12 = 1012; the leading c
    // and the -3 do not count.
    EXPECT_EQ(CKT_DrawBeams::cal_rank_value(1000, {m.beams[0][0]}, name), 1012);
    EXPECT_EQ(name, "B12-3");
    name = "none";
    // G has index 0, so G2 ranks 0 * 1000 + 2 = 2, ahead of every B.
    EXPECT_EQ(CKT_DrawBeams::cal_rank_value(1000, {m.beams[0][1]}, name), 2);
    EXPECT_EQ(name, "G2");
    // The last beam that matches decides; beams without a group are passed.
    EXPECT_EQ(CKT_DrawBeams::cal_rank_value(1000, {m.beams[0][0], m.beams[1][0], m.beams[0][2]}, name), 2);
    name = "none";
    // Without any group the rank is 0 and the name is left as the caller set it, so a caller must
    // give it a value beforehand.
    EXPECT_EQ(CKT_DrawBeams::cal_rank_value(1000, {m.beams[1][0]}, name), 0);
    EXPECT_EQ(name, "none");
    EXPECT_EQ(CKT_DrawBeams::cal_rank_value(1000, {}, name), 0);
    // The parameters' own headers (B first) outside a building's drawings.
    m.control().get_Parameters().mo_Ordering_Table_Ascending_Header = {"B", "G", "b"};
    // With the headers swapped, the same groups change places: B12-3 now ranks 0 * 1000 + 12 and
    // G2 ranks 1 * 1000 + 2.
    EXPECT_EQ(CKT_DrawBeams::cal_rank_value(1000, {m.beams[0][0]}, name), 12);
    EXPECT_EQ(CKT_DrawBeams::cal_rank_value(1000, {m.beams[0][1]}, name), 1002);
}

TEST(DrawBeamsHitest, ThePickOfADrawingAwayFromTheOriginTakesTheSpanUnderTheCursor) {
    // The drawing starts at (1300, 200) on a sheet placed at (5000, 3000):
    // more than a span away from where its own coordinates would put it.
    auto* sheet = new CKT_DrawSheet_Beam;
    std::unique_ptr<CRecord> owner(sheet);
    sheet->set_transform(CMatrix::translation(MKT_Vector3d(5000, 3000, 0)));
    // The drawing is released because the sheet takes it over; the sheet itself is freed through
    // the CRecord pointer.
    CKT_DrawBeams* drawing = three_spans().release();
    sheet->add_record(drawing);
    drawing->set_starting_point(1300, 200);
    const MKT_Vector3d eye(0, 0, 1);
    CPos_DrawBeams pos;
    // Each span's middle and its quarter points, on its top and bottom
    // faces: spans of 500, 600 and 700 from x = 6300, tops at 3200, 3190
    // and 3195, depths 50, 60 and 70.
    const struct {
        // The x values follow from 5000 + 1300 = 6300: S1 begins at 6800 with its middle at 7100,
        // S2 begins at 7400 with its middle at 7750. The points are sheet coordinates, so the pick
        // has to account for the sheet's transform and the starting point together.
        double x, y;
        long span;
        double position;
    } cases[] = {{6550, 3175, 0, 0.9},  {6425, 3200, 0, 0.1},  {6675, 3150, 0, 0.9},
                 {7100, 3160, 1, 1.9},  {6950, 3190, 1, 1.1},  {7250, 3130, 1, 1.9},
                 {7750, 3160, 2, 2.9},  {7575, 3195, 2, 2.1},  {7925, 3125, 2, 2.9}};
    for (const auto& c : cases) {
        const MKT_Vector3d point(c.x, c.y, 0);
        ASSERT_EQ(drawing->hitest_nearest_DrawSpan(&point, &eye, pos), 1) << c.x;
        EXPECT_EQ(pos.mp_DrawSpan, drawing->get_DrawSpan(c.span)) << c.x;
        EXPECT_DOUBLE_EQ(pos.md_Position, c.position) << c.x;
    }
    // The centre handed back is where the span is drawn.
    const MKT_Vector3d middle(7100, 3160, 0);
    ASSERT_EQ(drawing->hitest_nearest_DrawSpan(&middle, &eye, pos), 1);
    // The returned point is in the same coordinates as the cursor: 6800 + 300 = 7100 across, and
    // the top at 3190 less half of 60 gives 3160.
    EXPECT_DOUBLE_EQ(pos.mo_Point.x, 7100);
    EXPECT_DOUBLE_EQ(pos.mo_Point.y, 3160);
}
