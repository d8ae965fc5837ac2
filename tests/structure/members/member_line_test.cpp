// The line member: ends and geometry, names and info texts, curve, menu,
// notifications, drawing and the stored form.
#include <gtest/gtest.h>

#include <cmath>

#include "CAttribute.h"
#include "CKT_Beam.h"
#include "CKT_Column_RC.h"
#include "CKT_Curve.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Group.h"
#include "CKT_Joint.h"
#include "CKT_Member_Line.h"
#include "CKT_Structure_DisplayOption.h"
#include "CPtrList.h"
#include "CVORN_MenuCtl.h"
#include "CVORN_MenuItem.h"
#include "MessageService.h"
#include "display_sink_scope.h"
#include "line_member_fixtures.h"

using namespace m1_test;

namespace {

// Records the lines and points drawn with the colour and width the owner's
// attribute had at the time.
class recording_sink : public display_sink {
public:
    // A snapshot of one draw call. Points, colour and width are copies, so what the member does to
    // its attribute afterwards does not change a recorded item.
    struct Item {
        std::string kind;
        std::vector<MKT_Vector3d> points;
        float red, green, blue;
        int width;
        double size;
    };
    void draw_points(CRecord& owner, const std::vector<MKT_Vector3d>& points, double size, long) override {
        add("points", owner, points, size);
    }
    // A polyline has no point size, so its item carries 0.
    void draw_polyline(CRecord& owner, const std::vector<MKT_Vector3d>& points) override {
        add("line", owner, points, 0);
    }
    // Text is dropped, which keeps the item counts in the tests to lines and points.
    void draw_text(CRecord&, const CString&, const MKT_ReferencePlane&, double, double, long) override {}
    std::vector<Item> items;

private:
    void add(const char* kind, CRecord& owner, const std::vector<MKT_Vector3d>& points, double size) {
        // The zeros stand for the three colour parts and the width, in the order of the fields;
        // the getters below fill them in.
        Item item{kind, points, 0, 0, 0, 0, size};
        // The colour has to be read during the draw call, because the member puts its own
        // attribute back once its marks are drawn.
        owner.get_color(item.red, item.green, item.blue);
        item.width = owner.get_mmLineWidth();
        items.push_back(item);
    }
};

// The small tolerance absorbs rounding, such as a cosine of 90 degrees that comes out near 6e-17
// instead of 0.
void expect_point(const MKT_Vector3d& p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

// Two joints 300 apart on the z axis. Tests declare them before the member, so the member is
// destroyed first and its end pointers stay valid for as long as it lives.
struct two_joints {
    CKT_Joint i{MKT_Vector3d(0, 0, 0)};
    CKT_Joint j{MKT_Vector3d(0, 0, 300)};
};

}  // namespace

TEST(CKT_Member_Line, ANewMemberHasTheDefaults) {
    CKT_Member_Line m;
    EXPECT_EQ(m.get_Mark_Drawing(), 1);
    EXPECT_EQ(m.inq_FrameDirection(), 1);
    // A null text pointer asks for the method number alone.
    EXPECT_EQ(m.get_design_method(nullptr), 0);
    EXPECT_EQ(m.get_endi(), nullptr);
    EXPECT_EQ(m.get_endj(), nullptr);
    EXPECT_EQ(m.get_curve1(), nullptr);
    EXPECT_EQ(m.inq_c2c_length(), 0.0);
    EXPECT_EQ(m.inq_net_length(), 0.0);
    EXPECT_EQ(m.inq_length(), 0.0);
    EXPECT_EQ(m.get_TreeNodeType(), 16385);
    // A plain line member answers MEMBER_COLUMN as its type, although its type name is still "?".
    EXPECT_EQ(m.get_type(), MEMBER_COLUMN);
    EXPECT_EQ(m.inq_source(), SOURCE_SINGLE);
    EXPECT_EQ(m.get_type_name(), "?");
    EXPECT_EQ(m.inq_forces_ready(), 0);
}

TEST(CKT_Member_Line, EndsOffsetsAndLengths) {
    two_joints j;
    CKT_Member_Line m;
    m.set_endi(&j.i);
    m.set_endj(&j.j);
    EXPECT_EQ(m.get_end(0), &j.i);
    // Index 5 answers with the j joint, so an index beyond 1 is treated as the j end.
    EXPECT_EQ(m.get_end(5), &j.j);
    m.set_endi_translate(MKT_Vector3d(0, 0, 10));
    m.set_endj_translate(MKT_Vector3d(0, 0, -30));
    // The offsets are added to the joint positions: 0 + 10 = 10 at the i end and 300 - 30 = 270 at
    // the j end.
    expect_point(m.get_end_IJ(0), 0, 0, 10);
    expect_point(m.get_end_IJ(1), 0, 0, 270);
    EXPECT_EQ(m.update(), 1);
    // The length runs between the offset ends, not the joints: 270 - 10 = 260. It is asked for
    // after update(), which works it out.
    EXPECT_DOUBLE_EQ(m.inq_c2c_length(), 260.0);
    EXPECT_DOUBLE_EQ(m.inq_length(), 260.0);
    // This switch is static and so shared by all line members. It is set back to 1 below, or later
    // tests would get net lengths from inq_length.
    CKT_Member_Line::set_mbC2CLength(0);
    EXPECT_DOUBLE_EQ(m.inq_length(), 0.0) << "without c-c length the net length answers";
    CKT_Member_Line::set_mbC2CLength(1);

    MKT_Vector3d axis;
    m.cal_axis_IJ(axis);
    expect_point(axis, 0, 0, 1);
    MKT_Vector3d across(1, 0, 0), down(0, 0, -1);
    // A direction at right angles to the axis does not count as reversed; one pointing against the
    // axis does.
    EXPECT_EQ(m.is_reverse(across), 0);
    EXPECT_EQ(m.is_reverse(down), 1);

    EXPECT_EQ(m.add_middle_joint(&j.i), 1);
    // Adding a joint a second time returns 0 and leaves the list at one entry.
    EXPECT_EQ(m.add_middle_joint(&j.i), 0);
    EXPECT_EQ(m.get_middle_joints().size(), 1u);
    // Joint i is both an end and a middle joint here, so one notice has to clear it from both
    // places.
    m.record_notify1(1, &j.i);
    EXPECT_TRUE(m.get_middle_joints().empty());
    EXPECT_EQ(m.get_endi(), nullptr) << "an end joint that goes is forgotten";
}

TEST(CKT_Member_Line, SimilarMembersCompareTheirIEndsOnTheFlaggedCoordinates) {
    // Joint d lies 0.5 away from a in x, 20 in y and 0 in z, so each coordinate gives a different
    // answer for m1 and m3 below.
    CKT_Joint a(MKT_Vector3d(0, 0, 0)), b(MKT_Vector3d(0, 0, 300)), c(MKT_Vector3d(500, 0, 300)),
        d(MKT_Vector3d(0.5, 20, 0));
    CKT_Member_Line m1, m2, m3;
    m1.set_endi(&a);
    m1.set_endj(&b);
    m2.set_endi(&a);
    m2.set_endj(&c);
    m3.set_endi(&d);
    m3.set_endj(&b);
    // The three bits of flags switch x, y and z on in turn. m1 and m2 share joint a but have
    // different j ends, and still match for all eight values, including 0 where no coordinate is
    // compared.
    for (int flags = 0; flags < 8; ++flags)
        EXPECT_EQ(m1.is_similar(&m2, flags & 1, flags & 2, flags & 4, 0.1), 1) << flags;
    // The x difference of 0.5 passes a tolerance of 1.0 and fails one of 0.1. The y difference of
    // 20 fails even 1.0, and the equal z values pass.
    EXPECT_EQ(m1.is_similar(&m3, 1, 0, 0, 1.0), 1);
    EXPECT_EQ(m1.is_similar(&m3, 1, 0, 0, 0.1), 0);
    EXPECT_EQ(m1.is_similar(&m3, 0, 1, 0, 1.0), 0);
    EXPECT_EQ(m1.is_similar(&m3, 0, 0, 1, 0.1), 1);
}

TEST(CKT_Member_Line, ReleasesAreTwoBitsEach) {
    CKT_Member_Line m;
    m.set_release_T(1, 0);
    m.set_release_M2(0, 1);
    m.set_release_M3(1, 1);
    // The i end takes the lower bit of each pair: T at i is 1, M2 at j is 8, and M3 at both ends
    // is 16 + 32.
    EXPECT_EQ(m.get_releases(), 1 | 8 | 16 | 32);
    int i = -1, j = -1;
    m.get_release_M3(i, j);
    // The getters are tested for zero or nonzero, so the caller should not count on an exact 1.
    EXPECT_TRUE(i && j);
    m.get_release_T(i, j);
    EXPECT_TRUE(i && !j);
    // A new call replaces both bits of the pair: the i release set above is cleared while j stays.
    m.set_release_M3(0, 1);
    m.get_release_M3(i, j);
    EXPECT_TRUE(!i && j);
    EXPECT_EQ(m.set_Mark_Drawing(0), 1);
    EXPECT_EQ(m.get_Mark_Drawing(), 0);
}

TEST(CKT_Member_Line, NamesOfMembersInAStory) {
    auto building = one_story_building();
    building->set_name("Tower");
    auto* column = new CKT_Column_RC();
    column->set_name("C1");
    building->get_floor("1F")->add_record(column);
    EXPECT_EQ(column->who_am_I(), "col: 1F C1");
    // An empty or null separator falls back to "-". The call without an argument uses another
    // layout, with a colon and spaces.
    EXPECT_EQ(column->who_am_I(""), "col-1F-C1");
    EXPECT_EQ(column->who_am_I(nullptr), "col-1F-C1");
    EXPECT_EQ(column->who_am_I("/"), "col/1F/C1");
    EXPECT_EQ(column->get_Group_Name(), "");
    EXPECT_EQ(column->get_Group_Name("-"), "C1");  // no group: the name alone
    // The angle brackets show that the member's own name stands in for a missing group; a real
    // group name comes back without them.
    EXPECT_EQ(column->get_GroupName_or_name(), "<C1>");
    EXPECT_EQ(column->get_floor_id(), 0);

    CKT_Member_Line loose;
    // Without a floor and a name the type "?" is followed by two empty parts, which leaves the two
    // spaces.
    EXPECT_EQ(loose.who_am_I(), "?:  ");
    EXPECT_EQ(loose.get_floor_id(), -1);
}

TEST(CKT_Member_Line, InfoTextsByItemWithTheirFormats) {
    auto building = one_story_building();
    building->set_name("Tower");
    building->get_database_channel()->ml_Program = 4;
    CKT_Frame_Section_Rectangle rect(40, 60);
    CKT_Frame_Section_Circle circle(25);
    auto* column = new CKT_Column_RC();
    column->set_name("C1");
    column->set_pFrame_Section(&rect);
    building->get_floor("1F")->add_record(column);
    auto* beam = new CKT_Beam();
    beam->set_name("B1");
    beam->set_pFrame_Section(&rect);
    building->get_floor("1F")->add_record(beam);

    // Pieces are appended in list order, each through its own format. Code 0 gives the building, 1
    // the floor, 2 the kind and 3 the name; code 4 has no value here and shows "?".
    EXPECT_EQ(column->get_info({{0, "%s/"}, {1, "%s/"}, {2, "[%s]"}, {3, "%s"}, {4, "<%s>"}}, 0),
              "Tower/1F/[col]C1<?>");
    EXPECT_EQ(column->get_info({{9, "%s"}, {3, "%s"}}, 0), "C1") << "unknown codes append nothing";
    // A column shows its second stored size first, a beam its first.
    EXPECT_EQ(column->get_info({{3, "%s"}, {5, "%.0lf"}}, 0), "C1,Rectangular60x40");
    // The section text gets a comma in front of it only when something was written before it, as
    // the column's "C1," above shows.
    EXPECT_EQ(beam->get_info({{5, "%.0lf"}}, 0), "Rectangular40x60");
    // Trimming drops the zeros of the decimals; whole numbers keep theirs.
    EXPECT_EQ(column->get_info({{5, "%.2lf"}}, 1), "Rectangular60.x40.");
    EXPECT_EQ(beam->get_info({{5, "%.0lf"}}, 1), "Rectangular40x60");
    // With one decimal 40.0 becomes "40.": trimming takes the zero off but leaves the point.
    EXPECT_EQ(beam->get_info({{1, "%s"}, {5, "%.1lf"}}, 1), "1F,Rectangular40.x60.");
    column->set_pFrame_Section(&circle);
    // A circle is shown by its diameter, 2 x 25 = 50.
    EXPECT_EQ(column->get_info({{5, "%.1lf"}}, 0), "Circle50.0");
}

TEST(CKT_Member_Line, SpineCurveIsTheMembersNamedChild) {
    two_joints j;
    CKT_Member_Line m;
    m.create_member_spine_curve();
    EXPECT_EQ(m.get_curve1(), nullptr) << "no spine without both joints";
    m.set_endi(&j.i);
    m.set_endj(&j.j);
    m.set_endj_translate(MKT_Vector3d(0, 0, -20));
    m.create_member_spine_curve();
    CKT_Curve* curve = m.get_curve1();
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->get_name(), "mline");
    EXPECT_EQ(curve->get_mmKnotDisplayable(), 0);
    EXPECT_EQ(curve->get_father(), &m);
    EXPECT_TRUE(curve->get_Visible_Check_by_Father());
    MKT_Vector3d start, end;
    ASSERT_EQ(curve->inq_end_points(start, end), 1);
    // The spine follows the offset end, 300 - 20 = 280, and not the joint.
    expect_point(end, 0, 0, 280);
    EXPECT_GE(m._$get_fieldid(curve), 1);
    // Calling it again replaces the curve. The new one must be fetched with get_curve1, since the
    // pointer kept above belongs to the curve that was dropped.
    m.create_member_spine_curve();
    EXPECT_NE(m.get_curve1(), nullptr);
    EXPECT_EQ(m._$get_fieldid(curve), -1) << "the previous curve is gone";
    m.set_curve1(nullptr);
    EXPECT_EQ(m.get_curve1(), nullptr);
}

TEST(CKT_Member_Line, MenuItemsDependOnTheMenuLevel) {
    CKT_Member_Line m;
    std::vector<CVORN_MenuItem> items;
    // The menu level is global, so it is saved here and put back at the end for the tests that
    // follow.
    const long saved = CVORN_MenuCtl::get();
    CVORN_MenuCtl::set(0);
    EXPECT_EQ(m.Menuitem_append(nullptr, items), 0);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].mo_Command, "create.point.along.cuve");
    EXPECT_EQ(items[0].mo_Label, "新增點位:沿線定點");
    // Menuitem_append adds to the vector it is given, so the items of level 0 have to be cleared
    // before counting again.
    items.clear();
    CVORN_MenuCtl::set(2);
    m.Menuitem_append(nullptr, items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].mo_Command, "goJoint.I");
    EXPECT_EQ(items[2].mo_Label, "goJoint.J");
    // The item carries the member it was made for, which tells a command handler whose joint to go
    // to.
    EXPECT_EQ(items[2].mp_Record, &m);
    CVORN_MenuCtl::set(saved);
}

TEST(CKT_Member_Line, NotificationsAboutSectionGroupAndDeletion) {
    CKT_Frame_Section_Rectangle rect(40, 40), other(30, 30);
    CKT_Member_Line m;
    m.set_pFrame_Section(&rect);
    CPtrList users;
    // The member answers 1 and puts itself in the list when the section asked about is its own;
    // for another section it answers 0 and the list stays at one entry.
    EXPECT_EQ(m.record_notify("search_frame_section", &rect, &users), 1);
    EXPECT_EQ(m.record_notify("Search_Frame_Section", &other, &users), 0);
    EXPECT_EQ(users.GetCount(), 1);
    // Releasing the section returns 0, while releasing the member's group returns 1, as the group
    // round trip below shows.
    EXPECT_EQ(m.record_notify("ReleasePtr", &rect), 0);
    EXPECT_EQ(m.record_notify("anything"), 0);
    EXPECT_EQ(m.record_notify("System_PreDestory"), 1);
}

TEST(CKT_Member_Line, CopyTakesTheGeometryOfAnotherLineMember) {
    two_joints j;
    CKT_Frame_Section_Rectangle rect(40, 40);
    CKT_Member_Line a, b;
    a.set_name("A");
    a.set_endi(&j.i);
    a.set_endj(&j.j);
    a.set_endi_translate(MKT_Vector3d(1, 2, 3));
    a.set_pFrame_Section(&rect);
    a.set_rotate_degree(30);
    a.set_release_M3(1, 0);
    a.set_Mark_Drawing(0);
    a.add_middle_joint(&j.j);
    b.copy(&a);
    // The copy points at the same joints and section as the source; they are shared and not
    // duplicated.
    EXPECT_EQ(b.get_endi(), &j.i);
    EXPECT_EQ(b.get_endj(), &j.j);
    MKT_Vector3d oi, oj;
    double degrees = 0;
    b.get_translate_rotate(oi, oj, degrees);
    expect_point(oi, 1, 2, 3);
    EXPECT_EQ(degrees, 30);
    EXPECT_EQ(b.get_pFrame_Section(), &rect);
    EXPECT_EQ(b.get_releases(), a.get_releases());
    EXPECT_EQ(b.get_Mark_Drawing(), 0);
    EXPECT_EQ(b.get_middle_joints().size(), 1u);
}

TEST(CKT_Member_Line, EndSidesOfRCColumnsAndTheRefusalOfOtherKinds) {
    // The message service is shared by the whole run, so it is emptied before the counts below and
    // again at the end.
    vorn::MessageService::get().reset();
    CKT_Frame_Section_Rectangle rect(40, 60);
    CKT_Column_RC column;
    column.set_pFrame_Section(&rect);
    column.set_rotate_degree(90);
    MKT_Vector3d e1, e2;
    column.get_End_Side(e1, e2);
    // Turned by 90 degrees, the first side direction (cos, sin) points along y and the second
    // (-sin, cos) along -x. Both have length 1 whatever the 40 x 60 size.
    expect_point(e1, std::cos(M_PI / 2), 1, 0);
    expect_point(e2, -1, std::cos(M_PI / 2), 0);
    EXPECT_TRUE(vorn::MessageService::get().records().empty());

    CKT_Member_Line plain;
    plain.set_pFrame_Section(&rect);
    plain.get_End_Side(e1, e2);
    ASSERT_EQ(vorn::MessageService::get().records().size(), 1u);
    EXPECT_EQ(vorn::MessageService::get().records()[0].text, "type denied: CKT_Member_Line");
    plain.set_pFrame_Section(nullptr);
    plain.get_End_Side(e1, e2);
    // Without a section the outputs still get values: the x and y unit vectors.
    expect_point(e1, 1, 0, 0);
    expect_point(e2, 0, 1, 0);
    EXPECT_EQ(vorn::MessageService::get().records().back().text, "NG: frame section, CKT_Member_Line::get_End_Side");
    vorn::MessageService::get().reset();
}

TEST(CKT_Member_Line, MarksAreDrawnInTheirColoursAndTheOwnAttributeComesBack) {
    two_joints j;
    CKT_Member_Line m;
    m.set_endi(&j.i);
    m.set_endj(&j.j);
    m.set_color(0.2f, 0.3f, 0.4f);
    recording_sink sink;
    display_sink_scope scope(&sink);

    // Each of the two bits switches on one mark, which gives the two items checked below.
    m.set_mmDisplay(4 | 16);
    m.disp_marks();
    ASSERT_EQ(sink.items.size(), 2u);
    EXPECT_EQ(sink.items[0].green, 1.0f);
    EXPECT_EQ(sink.items[0].width, 4);
    // On the 300 long member the first mark covers 30 to 90, or 0.1 to 0.3 of the length, and the
    // second 90 to 210, or 0.3 to 0.7.
    expect_point(sink.items[0].points[0], 0, 0, 30);
    expect_point(sink.items[0].points[1], 0, 0, 90);
    expect_point(sink.items[1].points[0], 0, 0, 90);
    expect_point(sink.items[1].points[1], 0, 0, 210);

    sink.items.clear();
    m.disp_mark_IJ(0.25, 1, 1);
    ASSERT_EQ(sink.items.size(), 2u);
    EXPECT_EQ(sink.items[0].red, 1.0f);
    EXPECT_EQ(sink.items[0].width, 5);
    // Each end mark starts 20 in from its joint and stops at a quarter of the length: 0.25 x 300 =
    // 75 from i, and 300 - 75 = 225 from j.
    expect_point(sink.items[0].points[0], 0, 0, 20);
    expect_point(sink.items[0].points[1], 0, 0, 75);
    expect_point(sink.items[1].points[0], 0, 0, 225);
    expect_point(sink.items[1].points[1], 0, 0, 280);

    float r = 0, g = 0, b = 0;
    m.get_color(r, g, b);
    EXPECT_FLOAT_EQ(r, 0.2f);
    EXPECT_FLOAT_EQ(b, 0.4f);

    sink.items.clear();
    m.create_member_spine_curve();
    m.set_endi_UShear_Plastic_Hinge(1);
    m.disp_ele();
    EXPECT_TRUE(sink.items.empty()) << "hinges are drawn only when the display options show them";
    CKT_Structure_DisplayOption options;
    options.UShear_Plastic_Hinge.on = 1;
    CVORN_DisplayOption* const saved = CVORN_DisplayOption::mp_Active;
    // mp_Active is global and now points at a local object, so it has to be put back before
    // options goes out of scope.
    CVORN_DisplayOption::mp_Active = &options;
    m.disp_ele();
    CVORN_DisplayOption::mp_Active = saved;
    ASSERT_EQ(sink.items.size(), 1u);
    EXPECT_EQ(sink.items[0].kind, "points");
    EXPECT_EQ(sink.items[0].size, 8);
    // The hinge at the i end is a point 30 along the member, a tenth of its 300.
    expect_point(sink.items[0].points[0], 0, 0, 30);
}

TEST(CKT_Member_Line, ArchiveRoundTripResolvesReferencesAndKeepsForces) {
    CKT_Joint ji(MKT_Vector3d(0, 0, 0)), jj(MKT_Vector3d(0, 0, 300)), jm(MKT_Vector3d(0, 0, 150));
    CKT_Frame_Section_Rectangle rect(40, 60);
    CKT_Group group;
    group.set_name("G1");
    CKT_Member_Line m;
    m.set_name("C1");
    m.set_endi(&ji);
    m.set_endj(&jj);
    m.set_endj_translate(MKT_Vector3d(0, 0, -30));
    m.add_middle_joint(&jm);
    m.set_pFrame_Section(&rect);
    m.set_rotate_degree(15);
    m.set_release_T(0, 1);
    m.begin_design(3);
    m.set_Rebar_Status(CKT_Member_Line::REBAR_SHEAR_NG, 1);
    m.set_endj_Mark_Ductile_NG(1);
    m.set_FrameDirection(0);
    m.set_status_text("部分斷面配筋異常");
    m.set_zone_counts(1, 2, 3, 4);
    m.update();
    m.create_member_spine_curve();
    *m.get_Loc_array() = {0, 135, 270};
    m.get_basic_forces().resize(3);
    m.get_basic_forces()[2].md_M3 = 500000;
    // Station index 2 matches the third entry of the station list, 270, which is also the member's
    // length after the -30 offset.
    m.get_basic_forces()[2].ml_Loc = 2;

    // The order of this list fixes the indexes used after loading: the joints are 0 to 2, the
    // section 3 and the member 4.
    const std::string bytes = store_objects({&ji, &jj, &jm, &rect, &m});
    std::vector<CObject*> objects = load_objects(bytes, 5);
    // The member goes before the joints it tells of its going.
    std::vector<std::unique_ptr<CObject>> owned;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) owned.emplace_back(*it);
    auto* rm = dynamic_cast<CKT_Member_Line*>(objects[4]);
    ASSERT_NE(rm, nullptr);
    EXPECT_EQ(rm->get_endi(), objects[0]);
    EXPECT_EQ(rm->get_endj(), objects[1]);
    ASSERT_EQ(rm->get_middle_joints().size(), 1u);
    EXPECT_EQ(rm->get_middle_joints()[0], objects[2]);
    EXPECT_EQ(rm->get_pFrame_Section(), objects[3]);
    EXPECT_EQ(rm->get_mpGroup(), nullptr) << "a group not in the file stays unresolved";
    EXPECT_DOUBLE_EQ(rm->inq_c2c_length(), 270.0);
    EXPECT_EQ(rm->get_rotate_degree(), 15);
    // A T release at the j end alone is the second bit, so the word is 2.
    EXPECT_EQ(rm->get_releases(), 2);
    EXPECT_EQ(rm->get_design_method(nullptr), 3);
    EXPECT_EQ(rm->get_Rebar_Status(CKT_Member_Line::REBAR_SHEAR_NG), 1);
    EXPECT_EQ(rm->get_endj_Mark_Ductile_NG(), 1);
    EXPECT_EQ(rm->inq_FrameDirection(), 0);
    EXPECT_EQ(rm->get_status_text(), "部分斷面配筋異常");
    // The last of the four counts given to set_zone_counts comes back for (1, 2).
    EXPECT_EQ(rm->get_zone_count(1, 2), 4);
    EXPECT_EQ(*rm->get_Loc_array(), (std::vector<double>{0, 135, 270}));
    ASSERT_EQ(rm->get_basic_forces().size(), 3u);
    EXPECT_EQ(rm->get_basic_forces()[2].md_M3, 500000);
    ASSERT_NE(rm->get_curve1(), nullptr);
    // Loading has to restore the parent link as well as the pointer, or the curve would not be the
    // member's child again.
    EXPECT_EQ(rm->get_curve1()->get_father(), rm);
    MKT_Vector3d oi, oj;
    rm->get_ends_IJ_translate(oi, oj);
    expect_point(oj, 0, 0, -30);
}

TEST(CKT_Member_Line, ArchiveRoundTripResolvesTheGroup) {
    CKT_Group group;
    group.set_name("G1");
    // A group is set by the member kinds; the stored form still carries it.
    struct grouped : CKT_Member_Line {
        // The override opens set_group_fields to the test. The struct has no serial class of its
        // own, so it is stored under the CKT_Member_Line tag and read back as that class.
        void set_group(CKT_Group* g, int reversed) override { set_group_fields(g, reversed); }
    } source;
    source.set_group(&group, 1);
    const std::string bytes = store_objects({&group, &source});
    std::vector<CObject*> objects = load_objects(bytes, 2);
    std::unique_ptr<CObject> g(objects[0]);
    // Declared after g, so the loaded member is destroyed before the group it was read with.
    std::unique_ptr<CObject> rm(objects[1]);
    auto* read = dynamic_cast<CKT_Member_Line*>(objects[1]);
    ASSERT_NE(read, nullptr);
    // The pointer must lead to the loaded group, not to the one still alive in this test.
    EXPECT_EQ(read->get_mpGroup(), objects[0]);
    EXPECT_EQ(read->get_mbGroupReverse(), 1);
    EXPECT_EQ(read->get_Group_Name(), "G1");
    EXPECT_EQ(read->get_GroupName_or_name(), "G1");
    EXPECT_EQ(read->record_notify("ReleasePtr", objects[0]), 1);
    EXPECT_EQ(read->get_mpGroup(), nullptr);
    // Tell the group's pointer records nothing of the member before both go.
    EXPECT_EQ(source.record_notify("ReleasePtr", &group), 1);
}
