// Structure points, which can show their names, and the connectivity records
// that list the points of a member.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAttribute_Obj.h"
#include "CKT_Connectivity.h"
#include "CKT_Connectivity_Beam.h"
#include "CKT_Connectivity_Brace.h"
#include "CKT_Connectivity_Column.h"
#include "CKT_Connectivity_Wall.h"
#include "CKT_String.h"
#include "CKT_StructurePoint3d.h"
#include "display_sink_scope.h"
#include "record_archive.h"

namespace {

using vorn_test::store_object;

// What a view would be asked to draw.
struct drawn_text {
    // Only the address is kept. A test that looks into the owner needs the drawn record to be
    // still alive.
    CRecord* owner;
    CString text;
    MKT_ReferencePlane plane;
    double width, height;
    long placement;
};

// Stands in for a view: it draws nothing and keeps the points and texts it is given, in call
// order, for the test to check. Outlines are dropped, as no test here looks at them.
class recording_sink : public display_sink {
public:
    std::vector<std::vector<MKT_Vector3d>> markers;
    std::vector<drawn_text> texts;

    void draw_points(CRecord&, const std::vector<MKT_Vector3d>& points, double, long) override {
        markers.push_back(points);
    }
    void draw_polyline(CRecord&, const std::vector<MKT_Vector3d>&) override {}
    void draw_text(CRecord& owner, const CString& text, const MKT_ReferencePlane& plane, double width,
                   double height, long placement) override {
        // Text and plane are stored by value, so a label that is later moved and renamed does not
        // change the entries already recorded.
        texts.push_back({&owner, text, plane, width, height, placement});
    }
};

// The name switch is class-wide: every test leaves it as it found it.
class display_name_scope {
public:
    // The old value is read in the initializer, before the body sets the new one. The other order
    // would save the new value and restore nothing.
    explicit display_name_scope(int on) : m_previous(CKT_StructurePoint3d::get_display_name()) {
        CKT_StructurePoint3d::set_display_name(on);
    }
    // Runs on every way out of the test, including the early return of a failed ASSERT.
    ~display_name_scope() { CKT_StructurePoint3d::set_display_name(m_previous); }

private:
    int m_previous;
};

// The caller owns the point. The connectivity tests pass on plain pointers from get(), so the
// returned owner has to stay in scope while a record's list is in use.
std::unique_ptr<CKT_StructurePoint3d> make_point(const char* name, const MKT_Vector3d& at) {
    auto p = std::make_unique<CKT_StructurePoint3d>();
    p->set_name(name);
    p->set_point(at);
    return p;
}

// ---- structure points -------------------------------------------------------

TEST(StructurePoint, ShowsItsNameAsAFlatLabelAtThePoint) {
    // Read before the scope below sets the switch, so it checks the starting value. It holds in
    // any test order because the other test that changes the switch does so through a scope.
    EXPECT_EQ(CKT_StructurePoint3d::get_display_name(), 1);  // on at start
    display_name_scope names(1);
    recording_sink sink;
    // Declared after the sink and therefore destroyed before it, so the sink outlives the scope
    // that refers to it.
    display_sink_scope scope(&sink);
    auto p = make_point("P12", {100, 200, 300});
    p->disp_ele();

    ASSERT_EQ(sink.markers.size(), 1u);
    EXPECT_EQ(sink.markers[0], (std::vector<MKT_Vector3d>{{100, 200, 300}}));
    ASSERT_EQ(sink.texts.size(), 1u);
    // A copy, because the second draw further down appends to the same vector, which may move its
    // elements and leave a reference dangling.
    const drawn_text label = sink.texts[0];
    EXPECT_EQ(label.text, CString("P12"));
    EXPECT_EQ(label.plane.get_origin(), MKT_Vector3d(100, 200, 300));
    EXPECT_EQ(label.width, 30.0);
    EXPECT_EQ(label.height, 30.0);
    EXPECT_EQ(label.placement, 1);

    // The text is drawn in the name of a label record and not of the point, so the owner is cast
    // to the label's class.
    auto* text = dynamic_cast<CKT_String*>(label.owner);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->get_mmOption() & 0x000F0000u, 0x00010000u);  // bit 16 set, 17 .. 19 clear
    auto* attribute = dynamic_cast<CAttribute_Obj*>(text->get_attribute());
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(attribute->get_2drv(), 1);

    // The label is shared: the next point moves it and gives it its name.
    auto q = make_point("Q", {-1, 0, 0});
    // Drawing the second point adds one more text with the same owner address, which shows that no
    // label is made per point.
    q->disp_ele();
    ASSERT_EQ(sink.texts.size(), 2u);
    EXPECT_EQ(sink.texts[1].owner, label.owner);
    EXPECT_EQ(sink.texts[1].text, CString("Q"));
    EXPECT_EQ(sink.texts[1].plane.get_origin(), MKT_Vector3d(-1, 0, 0));
}

// The marker must still be drawn once, so the switch affects only the label and not the point.
TEST(StructurePoint, WithNamesOffDrawsThePointAlone) {
    display_name_scope names(0);
    EXPECT_EQ(CKT_StructurePoint3d::get_display_name(), 0);
    recording_sink sink;
    display_sink_scope scope(&sink);
    auto p = make_point("P1", {1, 2, 3});
    p->disp_ele();
    EXPECT_EQ(sink.markers.size(), 1u);
    EXPECT_TRUE(sink.texts.empty());
}

TEST(StructurePoint, CopyTakesThePointPartOfAnotherPoint) {
    CKT_Point3d source(MKT_Vector3d(4, 5, 6));
    source.set_name("S");
    source.set_point_size(9);
    source.set_color(1, 0, 0);
    auto p = make_point("P", {0, 0, 0});
    // The point is green and the source red, so the green component tells afterwards whose
    // attribute is in use: 1 for its own, 0 for the source's.
    p->set_color(0, 1, 0);
    p->copy(&source);
    EXPECT_EQ(p->get_point(), MKT_Vector3d(4, 5, 6));
    EXPECT_EQ(p->get_name(), CString("S"));
    EXPECT_EQ(p->get_point_size(), 9.0f);
    float red, green, blue;
    p->get_color(red, green, blue);  // the attribute is not part of the point
    EXPECT_EQ(green, 1.0f);

    // A record that is not a point, and then a null pointer, must both leave the target alone. The
    // name stays "S" and not "C", and the position stays (4, 5, 6).
    CKT_Connectivity not_a_point;
    not_a_point.set_name("C");
    p->copy(&not_a_point);
    EXPECT_EQ(p->get_name(), CString("S"));
    p->copy(nullptr);
    EXPECT_EQ(p->get_point(), MKT_Vector3d(4, 5, 6));
}

TEST(StructurePoint, ArchiveKeepsClassAndPoint) {
    auto p = make_point("P7", {1.25, -2.5, 3.75});
    // Loaded through the base class, so the concrete class has to come from the archive and not
    // from the template argument. The coordinates are exact in binary and can be compared with ==.
    auto back = vorn_test::load_object<CRecord>(store_object(p.get()));
    auto* point = dynamic_cast<CKT_StructurePoint3d*>(back.get());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->get_name(), CString("P7"));
    EXPECT_EQ(point->get_point(), MKT_Vector3d(1.25, -2.5, 3.75));
}

// ---- connectivity -----------------------------------------------------------

TEST(Connectivity, SetPointsReplacesTheWholeList) {
    auto a = make_point("A", {0, 0, 0});
    auto b = make_point("B", {1, 0, 0});
    auto c = make_point("C", {2, 0, 0});
    auto d = make_point("D", {3, 0, 0});
    CKT_Connectivity_Beam beam;
    // Four points, so that the two-point call below has something to remove: the ends are first A
    // and D, and afterwards the list is exactly C, B.
    beam.get_points() = {a.get(), b.get(), c.get(), d.get()};
    EXPECT_EQ(beam.get_from(), a.get());
    EXPECT_EQ(beam.get_to(), d.get());

    // The points are given against their order in the old list, which shows that from and to are
    // taken as passed and not sorted.
    beam.set_points(c.get(), b.get());
    EXPECT_EQ(beam.get_points(), (std::vector<CKT_StructurePoint3d*>{c.get(), b.get()}));
    CKT_StructurePoint3d* from = nullptr;
    CKT_StructurePoint3d* to = nullptr;
    beam.get_points(from, to);
    EXPECT_EQ(from, c.get());
    EXPECT_EQ(to, b.get());
}

TEST(Connectivity, EmptyAndSinglePointLists) {
    CKT_Connectivity empty;
    EXPECT_EQ(empty.get_from(), nullptr);
    EXPECT_EQ(empty.get_to(), nullptr);
    auto a = make_point("A", {0, 0, 0});
    // Both pointers start out non-null. Finding null afterwards proves that the call writes its
    // outputs for an empty list instead of leaving them untouched.
    CKT_StructurePoint3d* from = a.get();
    CKT_StructurePoint3d* to = a.get();
    empty.get_points(from, to);
    EXPECT_EQ(from, nullptr);
    EXPECT_EQ(to, nullptr);

    // With one point in the list the first and the last are the same, so both ends give it.
    CKT_Connectivity single;
    single.get_points().push_back(a.get());
    EXPECT_EQ(single.get_from(), a.get());
    EXPECT_EQ(single.get_to(), a.get());
}

TEST(Connectivity, ReadBackFromTheModelFileHasNoPoints) {
    auto a = make_point("A", {0, 0, 0});
    auto b = make_point("B", {0, 0, 350});
    // Filled in a lambda with emplace_back because a braced initializer list would have to copy
    // the unique_ptr elements, which cannot be copied.
    const std::vector<std::pair<std::unique_ptr<CKT_Connectivity>, const CRuntimeClass*>> kinds = [] {
        std::vector<std::pair<std::unique_ptr<CKT_Connectivity>, const CRuntimeClass*>> v;
        v.emplace_back(std::make_unique<CKT_Connectivity>(), RUNTIME_CLASS(CKT_Connectivity));
        v.emplace_back(std::make_unique<CKT_Connectivity_Beam>(), RUNTIME_CLASS(CKT_Connectivity_Beam));
        v.emplace_back(std::make_unique<CKT_Connectivity_Brace>(), RUNTIME_CLASS(CKT_Connectivity_Brace));
        v.emplace_back(std::make_unique<CKT_Connectivity_Column>(), RUNTIME_CLASS(CKT_Connectivity_Column));
        v.emplace_back(std::make_unique<CKT_Connectivity_Wall>(), RUNTIME_CLASS(CKT_Connectivity_Wall));
        return v;
    }();
    for (const auto& [record, cls] : kinds) {
        SCOPED_TRACE(cls->m_lpszClassName);
        record->set_name("C1");
        // Stored before the points are set, with the name already in place, so the points are the
        // only difference between the two stored forms.
        const std::string without_points = store_object(record.get());
        record->set_points(a.get(), b.get());
        const std::string bytes = store_object(record.get());
        EXPECT_EQ(bytes, without_points);  // the points are not written

        auto back = vorn_test::load_object<CRecord>(bytes);
        ASSERT_NE(back, nullptr);
        // Runtime class objects are compared by address. A derived record that came back as a
        // plain CKT_Connectivity would fail here.
        EXPECT_EQ(back->GetRuntimeClass(), cls);
        auto* connectivity = dynamic_cast<CKT_Connectivity*>(back.get());
        ASSERT_NE(connectivity, nullptr);
        EXPECT_EQ(connectivity->get_name(), CString("C1"));
        EXPECT_TRUE(connectivity->get_points().empty());
        EXPECT_EQ(connectivity->get_from(), nullptr);
    }
}

TEST(Connectivity, AssignmentCopiesNameAndPointsButNotTheAttribute) {
    auto a = make_point("A", {0, 0, 0});
    auto b = make_point("B", {1, 0, 0});
    CKT_Connectivity_Column source;
    source.set_name("C3");
    source.set_points(a.get(), b.get());
    source.set_color(1, 0, 0);
    CKT_Connectivity_Column target;
    // The address is kept to show that the assignment does not replace the target's attribute
    // object. The colour check below shows that its contents are not overwritten either.
    CAttribute* own = target.get_attribute();
    target = source;
    EXPECT_EQ(target.get_name(), CString("C3"));
    EXPECT_EQ(target.get_points(), source.get_points());
    EXPECT_EQ(target.get_attribute(), own);
    float red, green, blue;
    target.get_color(red, green, blue);
    // The target was never coloured and its green component is 1 from the start. The source's red
    // would have made it 0.
    EXPECT_EQ(green, 1.0f);
}

TEST(Connectivity, EveryClassIsCreatableByName) {
    for (const char* name : {"CKT_StructurePoint3d", "CKT_Connectivity", "CKT_Connectivity_Beam",
                             "CKT_Connectivity_Brace", "CKT_Connectivity_Column", "CKT_Connectivity_Wall"}) {
        // The factory hands back a new object through the base pointer, and the unique_ptr deletes
        // it. Creation by name is checked separately from the archive, for each class in the list.
        std::unique_ptr<CObject> obj(CRuntimeClass::CreateObject(name));
        ASSERT_NE(obj, nullptr) << name;
        EXPECT_STREQ(obj->GetRuntimeClass()->m_lpszClassName, name);
        EXPECT_EQ(obj->GetRuntimeClass()->m_wSchema, 0u);
    }
    CKT_Connectivity_Wall wall;
    // The kinds of member share their base at run time too, so code that asks for a connectivity
    // or a structure record also accepts a wall.
    EXPECT_TRUE(wall.IsKindOf(RUNTIME_CLASS(CKT_Connectivity)));
    EXPECT_TRUE(wall.IsKindOf(RUNTIME_CLASS(CKT_Structure)));
    CKT_StructurePoint3d point;
    EXPECT_TRUE(point.IsKindOf(RUNTIME_CLASS(CKT_Point3d)));
}

}  // namespace
