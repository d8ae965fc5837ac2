// The small plain records that the structure library exports.
#include <limits>

#include <gtest/gtest.h>

#include "CBundlePos.h"
#include "CKT_Beam_RC.h"
#include "CKT_Column.h"
#include "CKT_DrawColumns.h"
#include "CKT_File_Position.h"
#include "CKT_Nesting_Span.h"
#include "CLocal_Row.h"
#include "CPos_DrawBeams.h"
#include "CVORN_Floor_PlaneDrawing.h"
#include "CVORN_Frame_Joint.h"
#include "CVORN_Isolator.h"
#include "CVORN_Location_DrawColumns.h"
#include "CVORN_StirrupCtl.h"
#include "MessageService.h"
#include "floor_frame_fixtures.h"

namespace {

// Turns a small number into a distinct non-null address, so drawing(1) is 0x1000 and drawing(3) is
// 0x3000. No object lives there: the result may be stored and compared but not dereferenced.
CKT_DrawBeams* drawing(int i) { return reinterpret_cast<CKT_DrawBeams*>(static_cast<intptr_t>(0x1000 * i)); }
// Same device for spans, with span(1) at 0x100 and span(2) at 0x200, and the same ban on
// dereferencing.
CKT_DrawSpan* span(int i) { return reinterpret_cast<CKT_DrawSpan*>(static_cast<intptr_t>(0x100 * i)); }

TEST(PlainRecords, NewRecordsStartEmpty) {
    CLocal_Row row;
    // An empty row holds an inverted range, bottom at the largest double and top at its negative,
    // so the first real height compared by min or max replaces either one.
    EXPECT_EQ(row.bottom, std::numeric_limits<double>::max());
    EXPECT_EQ(row.bottom, 1.7976931348623157e308);
    EXPECT_EQ(row.top, -1.7976931348623157e308);
    EXPECT_TRUE(row.entries.empty());

    CVORN_Frame_Joint joint;
    // The flag starts at 1, so a joint that is merely zeroed does not equal a new one.
    EXPECT_EQ(joint.ml_Flag, 1);
    EXPECT_EQ(joint.mp_Column_Up, nullptr);
    EXPECT_EQ(joint.md_Mp_Sum, 0.0);

    CKT_File_Position position;
    EXPECT_EQ(position.ml_Line, 0);
    EXPECT_EQ(position.ml_Offset, 0);

    CVORN_Floor_PlaneDrawing plane;
    for (const auto& list : plane.mo_Lists) EXPECT_TRUE(list.empty());

    CPos_DrawBeams pos;
    EXPECT_EQ(pos.is_ready(), 0);
    EXPECT_EQ(pos.mo_Point.x, 0.0);
}

TEST(PlainRecords, RowListsItsDrawingsInOrderWithoutClearing) {
    CLocal_Row row;
    for (int i = 1; i <= 3; ++i) {
        CLocal_Row::Entry entry;
        entry.mp_DrawBeams = drawing(i);
        row.entries.push_back(entry);
    }
    // The output list already holds drawing(9), which must stay in front: inq_DrawBeams appends
    // and leaves clearing to its caller.
    std::vector<CKT_DrawBeams*> out{drawing(9)};
    row.inq_DrawBeams(out);
    EXPECT_EQ(out, (std::vector<CKT_DrawBeams*>{drawing(9), drawing(1), drawing(2), drawing(3)}));
}

TEST(PlainRecords, HitsOnTheSameSpanAreEqualWhereverPicked) {
    CPos_DrawBeams a, b;
    // Both hits share span and drawing but differ in point and position, and still compare equal.
    // Changing the span alone then makes them unequal.
    a.mp_DrawSpan = b.mp_DrawSpan = span(1);
    a.mp_DrawBeams = b.mp_DrawBeams = drawing(1);
    a.mo_Point.set(1, 2, 3);
    b.mo_Point.set(40, 50, 60);
    a.md_Position = 0.1;
    b.md_Position = 0.9;
    EXPECT_EQ(a.is_ready(), 1);
    EXPECT_EQ(a.is_equal(b), 1);
    b.mp_DrawSpan = span(2);
    EXPECT_EQ(a.is_equal(b), 0);

    CPos_DrawBeams c = a;
    EXPECT_EQ(c.mo_Point.z, 3.0);
    EXPECT_EQ(c.md_Position, 0.1);
    // reset takes away what is_ready looks for but leaves the picked point, so z is still 3 and a
    // point found in a hit that is not ready means nothing.
    c.reset();
    EXPECT_EQ(c.is_ready(), 0);
    EXPECT_EQ(c.mo_Point.z, 3.0);
}

TEST(PlainRecords, BundleAddresses) {
    // Kind 1 is ready even with both indices at -1. Kind 3 needs both indices to be 0 or more, so
    // {3, 0, 2} passes while {3, -1, 2} and {3, 1, -1} fail. Kinds 0 and 2 are not ready here,
    // although their indices are 0.
    const struct {
        int kind, index1, index2, ready;
    } cases[] = {
        {0, 0, 0, 0}, {1, -1, -1, 1}, {3, 0, 2, 1}, {3, -1, 2, 0}, {3, 1, -1, 0}, {2, 0, 0, 0},
    };
    for (const auto& c : cases) {
        CBundlePos pos;
        pos.ml_Kind = c.kind;
        pos.ml_Index1 = c.index1;
        pos.ml_Index2 = c.index2;
        EXPECT_EQ(pos.is_ready(), c.ready) << c.kind << " " << c.index1 << " " << c.index2;
    }
    CBundlePos a, b;
    a.ml_Kind = b.ml_Kind = 3;
    a.ml_Index1 = b.ml_Index1 = 1;
    a.ml_Index2 = b.ml_Index2 = 4;
    EXPECT_EQ(a.is_equal(b), 1);
    // A circular drawing's bundle never equals another, not even itself.
    a.ml_Kind = b.ml_Kind = 1;
    EXPECT_EQ(a.is_equal(a), 0);
    a.reset();
    EXPECT_EQ(a.ml_Kind, 0);
}

TEST(PlainRecords, NestingSpanStatusesReportWrongSteps) {
    // The message service is shared by the whole process, so it is emptied first; otherwise
    // messages left by an earlier test would spoil the counts below.
    vorn::MessageService::get().reset();
    CKT_Nesting_Span s;
    s.mo_Box_Min.set(100, 0, 0);
    s.mo_Box_Max.set(400, 50, 0);
    // x_inside asks whether the given range holds the whole box, ends included. The box runs from
    // 100 to 400, so 100..400 passes, 101 cuts off its left edge and 399 its right edge.
    EXPECT_TRUE(s.x_inside(100, 400));
    EXPECT_TRUE(s.x_inside(0, 500));
    EXPECT_FALSE(s.x_inside(101, 500));
    EXPECT_FALSE(s.x_inside(0, 399));

    // Engaged and then married is the expected order, so it leaves no message.
    s.set_status_engaged();
    s.set_status_married();
    EXPECT_EQ(s.ml_Status, CKT_Nesting_Span::STATUS_MARRIED);
    EXPECT_TRUE(vorn::MessageService::get().records().empty());

    // Out of turn: reported, and the status is set all the same.
    s.set_status_engaged();
    EXPECT_EQ(s.ml_Status, CKT_Nesting_Span::STATUS_ENGAGED);
    CKT_Nesting_Span free_span;
    free_span.set_status_married();
    EXPECT_EQ(free_span.ml_Status, CKT_Nesting_Span::STATUS_MARRIED);
    auto records = vorn::MessageService::get().records();
    // Two wrong steps give two records in call order: engaging a span already married, then
    // marrying one that was never engaged.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].text, "nesting error");
    EXPECT_EQ(records[1].text, "error:set_status_married");
    vorn::MessageService::get().reset();
}

TEST(PlainRecords, StirrupSwitchesStartOff) {
    CVORN_StirrupCtl ctl;
    for (int bit = 0; bit < 6; ++bit) EXPECT_EQ(ctl.get_bit(bit), 0);
    ctl.set_bit(3, 1);
    ctl.set_bit(40, 1);
    // Bit 3 gives 1 << 3 = 8. Bit 40 must be ignored, neither wrapping round to a lower bit nor
    // changing the word.
    EXPECT_EQ(ctl.get_word(), 8u);
    CVORN_StirrupCtl copy;
    copy = ctl;
    EXPECT_EQ(copy.get_bit(3), 1);
    copy.set_bit(3, 0);
    EXPECT_EQ(copy.get_word(), 0u);
}

TEST(PlainRecords, ColumnDrawingLocationCopies) {
    CVORN_Location_DrawColumns a, b;
    a.md_X_Left = 1;
    a.md_Row_Bottom[5] = 7;
    b = a;
    EXPECT_EQ(b.md_X_Left, 1);
    EXPECT_EQ(b.md_Row_Bottom[5], 7);
}

TEST(InlineMembers, KindsAndNames) {
    CKT_Beam beam;
    EXPECT_EQ(beam.get_type(), MEMBER_BEAM);
    EXPECT_EQ(beam.get_type_name(), "beam");
    EXPECT_EQ(beam.get_b(), 0.0);
    CVORN_Isolator isolator;
    EXPECT_EQ(isolator.get_type(), MEMBER_ISOLATOR);
    EXPECT_EQ(isolator.get_type_name(), "isolator");

    CKT_DrawColumns d;
    EXPECT_EQ(d.get_dimension(), " ");
    // A null argument is answered with -1, which cannot be mistaken for a found size of 0.
    EXPECT_EQ(d.inq_max_rebar(nullptr), -1);
    EXPECT_EQ(d.inq_max_stirrup(nullptr), -1);
    d.set_col(3);
    // A negative row shows that the location is kept signed through the assignment and
    // inq_location.
    d.set_row(-2);
    CKT_DrawColumns e;
    e = d;
    long col = 0, row = 0;
    e.inq_location(col, row);
    EXPECT_EQ(col, 3);
    EXPECT_EQ(row, -2);

    CKT_Beam_RC rc;
    double* covers = rc.get_cover_TBLR();
    EXPECT_EQ(covers[0], 4.0);
    EXPECT_EQ(covers[3], 4.0);
    EXPECT_EQ(rc.get_DrawSpan_front(), nullptr);
}

TEST(InlineMembers, RcBeamArchiveKeepsCoversAndFloorFrameLink) {
    floor_frame_test::frame_model model;
    auto* beam = model.member<CKT_Beam_RC>(*model.upper, "B1", 0, 700, 600, 700);
    // The returned pointer leads into the beam's own covers, so this write changes the beam. 5.5
    // differs from the default 4.0, so finding it after loading proves that it came from the
    // bytes.
    beam->get_cover_TBLR()[1] = 5.5;
    model.frame->add_record(beam);
    ASSERT_NE(beam->get_FloorFrame(), nullptr);

    // The beam alone: its floor frame is not in the bytes, so the link
    // cannot be resolved and stays empty.
    const std::string bytes = floor_frame_test::store(*beam);
    CKT_Beam_RC back;
    {
        // The inner braces end the capture right after the load, so it covers nothing but the
        // errors of the unresolved link.
        CVORN_Error::Capture capture;
        floor_frame_test::load(bytes, back);
    }
    EXPECT_EQ(back.get_cover_TBLR()[1], 5.5);
    EXPECT_EQ(back.get_FloorFrame(), nullptr);
}

}  // namespace
