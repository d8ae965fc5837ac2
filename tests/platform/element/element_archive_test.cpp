/*
 * Builds one sample each of the point, polyline, circle and text kinds, stores them to bytes,
 * loads them back and compares both the fields and the bytes. The sample builders feed the
 * round-trip, truncation and duplicate tests, so a value changed in a builder must also change in
 * the expectations. The refusal tests overwrite parts of a stored record at offsets counted from
 * its end, which ties them to the order and width of the last fields of each kind. Refused input
 * is expected to surface as a thrown CString.
 */
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "CAttribute_Obj.h"
#include "CKT_Circle.h"
#include "CKT_Point3d.h"
#include "CKT_Polyline.h"
#include "CKT_String.h"
#include "element_test_util.h"

namespace {

using element_test::load_object;
using element_test::store_object;

// Gives the record part something to carry, so a record whose own fields
// were written out of step with the record part shows up.
void fill_record_part(CRecord& r, const char* name) {
    // Only the name varies between samples. The code, colour and line width are repeated as
    // literals in expect_record_part, so the two functions must change together.
    r.set_name(name);
    r.set_code(17);
    // Quarters are exact in a float, which lets the check after loading use plain equality.
    r.set_color(0.25f, 0.5f, 0.75f);
    r.set_mmLineWidth(3);
}

void expect_record_part(CRecord& r, const char* name) {
    EXPECT_EQ(r.get_name(), CString(name));
    EXPECT_EQ(r.get_code(), 17);
    // The starting zeros differ from all three expected parts, so a get_color that wrote nothing
    // would fail below.
    float red = 0, green = 0, blue = 0;
    r.get_color(red, green, blue);
    EXPECT_EQ(red, 0.25f);
    EXPECT_EQ(green, 0.5f);
    EXPECT_EQ(blue, 0.75f);
    EXPECT_EQ(r.get_mmLineWidth(), 3);
}

std::unique_ptr<CKT_Point3d> sample_point() {
    // All three coordinates are exact binary fractions, so they can be compared with == after
    // loading.
    auto p = std::make_unique<CKT_Point3d>(MKT_Vector3d(1.5, -2.25, 300.125));
    fill_record_part(*p, "P1");
    p->set_point_size(7.5f);
    p->set_point_display(2);
    return p;
}

std::unique_ptr<CKT_Polyline> sample_polyline() {
    auto p = std::make_unique<CKT_Polyline>();
    fill_record_part(*p, "mline");
    // The leading 3 keeps the z of each point; with 2 the z of 5 would be laid down to 0.
    p->init(3, {{0, 0, 0}, {100, 0, 5}, {100, 250.5, 5}});
    // A new polyline has this flag at 1, as the empty one in the round-trip test shows, so 0
    // proves that the stored value is really read back.
    p->set_mmKnotDisplayable(0);
    return p;
}

std::unique_ptr<CKT_Circle> sample_circle() {
    auto c = std::make_unique<CKT_Circle>();
    fill_record_part(*c, "marker");
    c->init(MKT_ReferencePlane({10, 20, 30}, {0, 1, 0}, {0, 0, 1}), 16.0);
    // The angles need a call of their own because init takes only the plane and the radius. They
    // must rise and span no more than one turn.
    c->set_angle(0.5, 2.0);
    return c;
}

std::unique_ptr<CKT_String> sample_string() {
    auto s = std::make_unique<CKT_String>();
    // The name is outside ASCII too, so both the record part and the text itself carry multi-byte
    // characters through the archive.
    fill_record_part(*s, "名稱");
    s->set_string("B1 主梁 40x70");
    s->set_text_size(20, 30);
    s->set_placement(8);
    // The value needs more than 16 bits: cut to a short it would come back as 0x2345.
    s->set_mmOption(0x00012345u);
    // The axes are given with length sqrt(2), not 1, so the round trip compares the loaded x axis
    // with the source object's own instead of a literal.
    s->set_plane(MKT_ReferencePlane({-5, 6, 7}, {1, 1, 0}, {-1, 1, 0}));
    return s;
}

TEST(ElementArchive, PointRoundTrip) {
    auto p = sample_point();
    const std::string bytes = store_object(p.get());
    auto back = load_object<CKT_Point3d>(bytes);
    ASSERT_TRUE(back);
    expect_record_part(*back, "P1");
    EXPECT_EQ(back->get_point(), MKT_Vector3d(1.5, -2.25, 300.125));
    EXPECT_EQ(back->get_point_size(), 7.5f);
    EXPECT_EQ(back->get_point_display(), 2);
    // Storing the loaded object again also covers stored fields that have no check of their own
    // above: one lost or altered on the way makes the bytes differ.
    EXPECT_EQ(store_object(back.get()), bytes);
}

TEST(ElementArchive, PolylineRoundTrip) {
    auto p = sample_polyline();
    const std::string bytes = store_object(p.get());
    auto back = load_object<CKT_Polyline>(bytes);
    ASSERT_TRUE(back);
    expect_record_part(*back, "mline");
    EXPECT_EQ(back->inq_data(), p->inq_data());
    EXPECT_EQ(back->get_mmKnotDisplayable(), 0);
    EXPECT_EQ(store_object(back.get()), bytes);

    // With no points the count is 0 and no coordinates follow it, and loading must accept that as
    // a valid polyline, not as a cut record.
    CKT_Polyline empty;
    auto empty_back = load_object<CKT_Polyline>(store_object(&empty));
    ASSERT_TRUE(empty_back);
    EXPECT_EQ(empty_back->get_count(), 0);
    EXPECT_EQ(empty_back->get_mmKnotDisplayable(), 1);
}

TEST(ElementArchive, CircleRoundTrip) {
    auto c = sample_circle();
    const std::string bytes = store_object(c.get());
    auto back = load_object<CKT_Circle>(bytes);
    ASSERT_TRUE(back);
    expect_record_part(*back, "marker");
    EXPECT_EQ(back->get_center(), MKT_Vector3d(10, 20, 30));
    EXPECT_EQ(back->get_radius(), 16.0);
    EXPECT_EQ(back->get_plane().get_xaxis(), MKT_Vector3d(0, 1, 0));
    EXPECT_EQ(back->get_plane().get_yaxis(), MKT_Vector3d(0, 0, 1));
    double start = 0, end = 0;
    back->get_angle(start, end);
    EXPECT_EQ(start, 0.5);
    EXPECT_EQ(end, 2.0);
    EXPECT_EQ(store_object(back.get()), bytes);
}

TEST(ElementArchive, StringRoundTripKeepsChineseTextAndLabelAttribute) {
    auto s = sample_string();
    // The value sits on the attribute object, not on the text, so it must be set before storing to
    // show that the attribute travels with its owner.
    dynamic_cast<CAttribute_Obj*>(s->get_attribute())->set_2drv(1);
    const std::string bytes = store_object(s.get());
    auto back = load_object<CKT_String>(bytes);
    ASSERT_TRUE(back);
    expect_record_part(*back, "名稱");
    EXPECT_EQ(back->get_string(), CString("B1 主梁 40x70"));
    EXPECT_EQ(back->get_text_width(), 20);
    EXPECT_EQ(back->get_text_height(), 30);
    EXPECT_EQ(back->get_placement(), 8);
    EXPECT_EQ(back->get_mmOption(), 0x00012345u);
    EXPECT_EQ(back->get_position(), MKT_Vector3d(-5, 6, 7));
    EXPECT_EQ(back->get_plane().get_xaxis(), s->get_plane().get_xaxis());
    // The cast gives null both for a missing attribute and for one of another type, so the assert
    // below covers the two cases.
    auto* attribute = dynamic_cast<CAttribute_Obj*>(back->get_attribute());
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(attribute->get_2drv(), 1);
    EXPECT_EQ(store_object(back.get()), bytes);
}

// Every cut of a stored record must be refused with the archive's text: no
// crash, no half-read record handed out.
TEST(ElementArchive, EveryTruncationIsRefused) {
    // Each sample object is a temporary that lives until the end of the full expression, so the
    // raw pointer stays valid while store_object runs.
    const std::vector<std::pair<const char*, std::function<std::string()>>> samples = {
        {"point", [] { return store_object(sample_point().get()); }},
        {"polyline", [] { return store_object(sample_polyline().get()); }},
        {"circle", [] { return store_object(sample_circle().get()); }},
        {"string", [] { return store_object(sample_string().get()); }},
    };
    for (const auto& [what, make] : samples) {
        const std::string bytes = make();
        // The cuts run from the empty string up to one byte short of the whole; the whole record
        // is left out because it loads.
        for (size_t n = 0; n < bytes.size(); ++n) {
            EXPECT_THROW(load_object<CRecord>(bytes.substr(0, n)), CString) << what << " cut at " << n;
        }
    }
}

// Offset of the last n bytes of a stored record: its own fields sit at the end.
size_t from_end(const std::string& bytes, size_t n) { return bytes.size() - n; }

template <class T>
void put(std::string& bytes, size_t at, T value) {
    // The type of the argument decides how many bytes are overwritten, so callers pass int32_t for
    // 4-byte fields and double for 8-byte ones. Copying bytes also works at offsets that are not
    // aligned for T.
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

TEST(ElementArchive, ImpossibleValuesAreRefused) {
    // Polyline: a count far beyond the bytes left is refused before anything
    // is allocated, and so is a negative one.
    CKT_Polyline one_point;
    // A single point makes the tail easy to locate: a 4-byte count, then three doubles (24 bytes),
    // so the count starts 28 bytes before the end.
    one_point.init(3, {{1, 2, 3}});
    const std::string polyline = store_object(&one_point);
    const size_t count_at = from_end(polyline, 4 + 24);
    // With 24 bytes left after the count, 2 points would need 48, so even an excess of one must be
    // noticed. The largest count would ask for about 51 GB.
    for (int32_t bad : {int32_t{-1}, int32_t{2}, int32_t{0x7FFFFFFF}}) {
        std::string bytes = polyline;
        put(bytes, count_at, bad);
        EXPECT_THROW(load_object<CKT_Polyline>(bytes), CString) << bad;
    }

    // Circle: radius, then the two angles, are the last 24 bytes.
    CKT_Circle circle;
    circle.init(MKT_Vector3d(0, 0, 0), 5.0);
    const std::string stored_circle = store_object(&circle);
    // In turn: a zero radius, a negative radius, an arc whose ends coincide, one spanning 7
    // radians (a full turn is about 6.283), and one that runs backwards.
    const struct {
        double radius, start, end;
    } bad_circles[] = {{0.0, 0.0, 1.0}, {-5.0, 0.0, 1.0}, {5.0, 1.0, 1.0}, {5.0, 0.0, 7.0}, {5.0, 2.0, 1.0}};
    for (const auto& c : bad_circles) {
        std::string bytes = stored_circle;
        put(bytes, from_end(bytes, 24), c.radius);
        put(bytes, from_end(bytes, 16), c.start);
        put(bytes, from_end(bytes, 8), c.end);
        EXPECT_THROW(load_object<CKT_Circle>(bytes), CString) << c.radius << " " << c.start << " " << c.end;
    }

    // String: after the text come width, height, placement, options and the
    // 72-byte plane.
    CKT_String text;
    text.set_string("A");
    const std::string stored_text = store_object(&text);
    // Placement starts 80 bytes before the end. Width and height are doubles in front of it, so
    // height starts at 88.
    const size_t placement_at = from_end(stored_text, 72 + 4 + 4);
    const size_t height_at = placement_at - 8;
    // Valid codes are 1 to 9, so 0 and 10 sit just outside either end.
    for (int32_t code : {0, 10, -1}) {
        std::string bytes = stored_text;
        put(bytes, placement_at, code);
        EXPECT_THROW(load_object<CKT_String>(bytes), CString) << code;
    }
    for (double size : {0.0, -3.0}) {
        std::string bytes = stored_text;
        put(bytes, height_at, size);
        EXPECT_THROW(load_object<CKT_String>(bytes), CString) << size;
    }
}

TEST(ElementArchive, DuplicatesAreEqualAndIndependent) {
    auto point = sample_point();
    // The caller owns what duplicate returns, so the pointer goes straight into a unique_ptr.
    std::unique_ptr<CRecord> point_copy(point->duplicate());
    auto polyline = sample_polyline();
    std::unique_ptr<CRecord> polyline_copy(polyline->duplicate());
    auto circle = sample_circle();
    std::unique_ptr<CRecord> circle_copy(circle->duplicate());
    auto text = sample_string();
    std::unique_ptr<CRecord> text_copy(text->duplicate());

    // A duplicate stores the same bytes as its original...
    EXPECT_EQ(store_object(point_copy.get()), store_object(point.get()));
    EXPECT_EQ(store_object(polyline_copy.get()), store_object(polyline.get()));
    EXPECT_EQ(store_object(circle_copy.get()), store_object(circle.get()));
    EXPECT_EQ(store_object(text_copy.get()), store_object(text.get()));

    // ...and owns its data.
    point->set_point(0, 0, 0);
    // This replaces three points by two, so a point list shared with the copy would show a count
    // of 2 below.
    polyline->init_line({0, 0, 0}, {1, 1, 1});
    circle->init(MKT_Vector3d(0, 0, 0), 1.0);
    text->set_string("x");
    EXPECT_EQ(static_cast<CKT_Point3d*>(point_copy.get())->get_point(), MKT_Vector3d(1.5, -2.25, 300.125));
    EXPECT_EQ(static_cast<CKT_Polyline*>(polyline_copy.get())->get_count(), 3);
    EXPECT_EQ(static_cast<CKT_Circle*>(circle_copy.get())->get_radius(), 16.0);
    EXPECT_EQ(static_cast<CKT_String*>(text_copy.get())->get_string(), CString("B1 主梁 40x70"));
}

TEST(ElementArchive, CopyFromAnotherKindTakesTheRecordPartOnly) {
    auto point = sample_point();
    CKT_Polyline polyline;
    polyline.init_line({1, 1, 1}, {2, 2, 2});
    polyline.copy(point.get());
    expect_record_part(polyline, "P1");
    EXPECT_EQ(polyline.inq_data(), (std::vector<MKT_Vector3d>{{1, 1, 1}, {2, 2, 2}}));

    CKT_Point3d target(MKT_Vector3d(9, 9, 9));
    // Now the other way round: the polyline has coordinates to offer, yet the point must keep its
    // own.
    target.copy(&polyline);
    EXPECT_EQ(target.get_point(), MKT_Vector3d(9, 9, 9));
}

}  // namespace
