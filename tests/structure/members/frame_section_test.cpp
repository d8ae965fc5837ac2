// Frame sections (rectangle, circle, ellipse) and shell sections: sizes,
// section properties by hand, texts, comparison, outlines and the archive.
#include <cmath>
#include <memory>
#include <numbers>

#include <gtest/gtest.h>

#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Ellipse.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Material.h"
#include "CKT_Polyline.h"
#include "CKT_Shell_Section.h"
#include "columns_joints_archive.h"
#include "temp_dir.h"

namespace {

using m3_test::load_objects;
using m3_test::store_objects;

// One row of the hand-value table. The section is held by its base type, so the loop reaches each
// shape through the same virtual calls. I_x is the value with the depth cubed and I_y the one with
// the width cubed, so exchanged axes show up for the rectangle and the ellipse.
struct PropertyCase {
    const char* what;
    std::shared_ptr<CKT_Frame_Section> section;
    double width, depth, area, I_x, I_y;
};

// Hand values: rectangle b h³/12 = 40·60³/12 = 720,000 and h b³/12 =
// 60·40³/12 = 320,000; circle π r⁴/4 = π·25⁴/4 = 306,796.2; ellipse with full
// axes a = 40, b = 60: π a b³/64 = 424,115.0 and π b a³/64 = 188,495.6.
TEST(FrameSection, SizesAreasAndSecondMomentsMatchHandValues) {
    // The circle is built from its radius but reports full sizes: 25 gives width and depth 50 and
    // area π·25² = 1963.495. The ellipse takes full axes, so its area is π·40·60/4 = 1884.956. A
    // plain base section has no shape and must answer zero everywhere.
    const PropertyCase cases[] = {
        {"rectangle 40x60", std::make_shared<CKT_Frame_Section_Rectangle>(40.0, 60.0), 40, 60, 2400, 720000, 320000},
        {"circle r 25", std::make_shared<CKT_Frame_Section_Circle>(25.0), 50, 50, 1963.495, 306796.2, 306796.2},
        {"ellipse 40x60", std::make_shared<CKT_Frame_Section_Ellipse>(40.0, 60.0), 40, 60, 1884.956, 424115.0,
         188495.6},
        {"no shape", std::make_shared<CKT_Frame_Section>(), 0, 0, 0, 0, 0},
    };
    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(c.section->get_Width(), c.width);
        EXPECT_DOUBLE_EQ(c.section->get_Depth(), c.depth);
        // The tolerances follow the rounding of the table: areas are given to three decimals,
        // second moments to one. The exact circle value 306,796.16 is about 0.04 from its table
        // entry.
        EXPECT_NEAR(c.section->cal_area(), c.area, 1e-3);
        EXPECT_NEAR(c.section->cal_I_x(), c.I_x, 0.1);
        EXPECT_NEAR(c.section->cal_I_y(), c.I_y, 0.1);
    }
}

TEST(FrameSection, EllipseSecondMomentUsesFullAxesNotSemiAxes) {
    // The semi-axis formula π a b³ / 4 taken with full axes is 16 times too large.
    CKT_Frame_Section_Ellipse ellipse(40.0, 60.0);
    // With semi-axes 20 and 30 this is π·20·27,000/4 = 424,115.0, the same as π·40·60³/64 with
    // full axes.
    EXPECT_NEAR(ellipse.cal_I_x(), std::numbers::pi * 20.0 * std::pow(30.0, 3) / 4.0, 1e-6);
    // An ellipse with both full axes 50 is the circle of radius 25. Comparing the two also ties
    // the constructors together, as one takes diameters and the other a radius.
    CKT_Frame_Section_Ellipse round(50.0, 50.0);
    CKT_Frame_Section_Circle circle(25.0);
    EXPECT_NEAR(round.cal_I_x(), circle.cal_I_x(), 1e-6);
}

TEST(FrameSection, ShapeDimensionAndProgramShapeTexts) {
    CKT_Frame_Section_Rectangle rect(40.0, 60.0), odd(40.5, 60.0);
    CKT_Frame_Section_Circle circle(25.0);
    CKT_Frame_Section_Ellipse ellipse(40.0, 60.0);
    CKT_Frame_Section none;
    EXPECT_EQ(rect.get_shape() + rect.get_dimension(), "RECT40x60");
    // Whole sizes are written without decimals, while a fraction is kept.
    EXPECT_EQ(odd.get_dimension(), "40.5x60");
    // The text carries the diameter, not the radius given to the constructor: 25 becomes 50.
    EXPECT_EQ(circle.get_shape() + circle.get_dimension(), "CIRC50");
    EXPECT_EQ(ellipse.get_shape() + ellipse.get_dimension(), "ELLIPSE40x60");
    EXPECT_EQ(none.get_shape() + none.get_dimension(), "");

    EXPECT_EQ(rect.get_name_shape(4), "Rectangular");
    // Of the arguments tried here, only 6 puts "Concrete " before the shape name. A section
    // without shape answers "?" even then.
    EXPECT_EQ(rect.get_name_shape(6), "Concrete Rectangular");
    EXPECT_EQ(circle.get_name_shape(5), "Circle");
    EXPECT_EQ(circle.get_name_shape(6), "Concrete Circle");
    EXPECT_EQ(ellipse.get_name_shape(0), "Ellipse");
    EXPECT_EQ(none.get_name_shape(6), "?");
}

// compare() returns 0 for the same section and 1 for a different one, so a result used as a plain
// condition reads the other way round.
TEST(FrameSection, CompareWithinToleranceSameShapeOnly) {
    CKT_Frame_Section_Rectangle rect(40.0, 60.0);
    CKT_Frame_Section_Rectangle close(40.0, 62.0), far(40.0, 65.0), turned(60.0, 40.0);
    CKT_Frame_Section_Circle circle(25.0), circle_close(26.0);
    CKT_Frame_Section_Ellipse ellipse(40.0, 60.0);
    CKT_Frame_Section none;
    EXPECT_EQ(rect.compare(&close, 2.0), 0);   // a difference of exactly tol is the same
    EXPECT_EQ(rect.compare(&close, 1.9), 1);
    EXPECT_EQ(rect.compare(&far, 2.0), 1);
    EXPECT_EQ(rect.compare(&turned, 2.0), 1);  // b and h are not exchanged
    // Both sections are 40 by 60 and the tolerance exceeds every size, so only the shape can make
    // them differ.
    EXPECT_EQ(rect.compare(&ellipse, 100.0), 1);
    EXPECT_EQ(rect.compare(nullptr, 100.0), 1);
    // The radii are compared, not the diameters: 25 and 26 differ by 1, which a tolerance of 1.0
    // accepts, whereas the diameters 50 and 52 would differ by 2.
    EXPECT_EQ(circle.compare(&circle_close, 1.0), 0);
    EXPECT_EQ(circle.compare(&circle_close, 0.5), 1);
    EXPECT_EQ(ellipse.compare(&rect, 100.0), 1);
    // A section without shape equals nothing, not even itself.
    EXPECT_EQ(none.compare(&none, 100.0), 1);
}

TEST(FrameSection, OutlinesAreClosedAndLieOnTheShape) {
    CKT_Frame_Section_Rectangle rect(40.0, 60.0);
    std::vector<MKT_Vector3d> points;
    ASSERT_EQ(rect.get_outline_points(points), 1);
    // Four corners plus the first one repeated, which closes the outline. The shape is centred on
    // the origin, so the corners lie at ±20 and ±30.
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points.front(), MKT_Vector3d(-20, -30, 0));
    EXPECT_EQ(points[2], MKT_Vector3d(20, 30, 0));
    EXPECT_EQ(points.back(), points.front());

    CKT_Frame_Section_Ellipse ellipse(40.0, 60.0);
    // The vector still holds the rectangle's points, so the call has to replace them. A corner
    // left behind would give 400/400 + 900/900 = 2 in the check below.
    ASSERT_EQ(ellipse.get_outline_points(points), 1);
    EXPECT_EQ(points.back(), points.front());
    // Every point must satisfy the ellipse equation with the squared semi-axes 20² = 400 and 30² =
    // 900.
    for (const MKT_Vector3d& p : points) EXPECT_NEAR(p.x * p.x / 400.0 + p.y * p.y / 900.0, 1.0, 1e-9);

    CKT_Frame_Section_Circle circle(25.0);
    ASSERT_EQ(circle.create_section_curve(), 1);
    auto* curve = dynamic_cast<CKT_Polyline*>(circle.get_section_curve());
    ASSERT_NE(curve, nullptr);
    // 73 points with the last on the first make 72 chords of 5°. Their length is 72·2·25·sin 2.5°
    // = 157.03 against the true 157.08, which is why the next check allows 0.1.
    EXPECT_EQ(curve->get_count(), 73);
    EXPECT_NEAR(curve->inq_length(), 2.0 * std::numbers::pi * 25.0, 0.1);
    EXPECT_EQ(curve->get_mmKnotDisplayable(), 0);
}

TEST(FrameSection, NoOutlineWithoutShapeOrWithoutSize) {
    CKT_Frame_Section none;
    CKT_Frame_Section_Rectangle flat(40.0, 0.0);
    // Comparisons with NaN are false, so a size test written as "size <= 0" alone would let this
    // circle through.
    CKT_Frame_Section_Circle nan_circle(std::nan(""));
    // The list type is spelled out because the three pointers have different types and none could
    // be deduced.
    for (CKT_Frame_Section* s : std::initializer_list<CKT_Frame_Section*>{&none, &flat, &nan_circle}) {
        EXPECT_EQ(s->create_section_curve(), 0);
        EXPECT_EQ(s->get_section_curve(), nullptr);
    }
    // A size that becomes unusable drops the outline built before.
    CKT_Frame_Section_Rectangle rect(40.0, 60.0);
    // An outline has to exist first, otherwise the null check at the end would prove nothing. It
    // is the repeated create_section_curve() after set_size() that is expected to drop it.
    ASSERT_EQ(rect.create_section_curve(), 1);
    rect.set_size(0.0, 60.0);
    EXPECT_EQ(rect.create_section_curve(), 0);
    EXPECT_EQ(rect.get_section_curve(), nullptr);
}

TEST(FrameSection, CopyTakesSizesMaterialRedefinitionAndOutline) {
    CKT_Material material;
    CKT_Frame_Section_Rectangle rect(40.0, 60.0);
    rect.set_name("C40X60");
    rect.set_pMaterial(&material);
    rect.get_ETABS6_Redefinition().set_data("5", 12.5, 13.5);
    rect.create_section_curve();

    // The caller owns what duplicate() returns. It comes back as a CRecord, and the cast checks
    // that the copy kept its concrete type.
    std::unique_ptr<CRecord> copy(rect.duplicate());
    auto* back = dynamic_cast<CKT_Frame_Section_Rectangle*>(copy.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->get_name(), "C40X60");
    EXPECT_EQ(back->get_Depth(), 60.0);
    // The material is shared, not duplicated: both sections point to the same object, which has to
    // outlive them.
    EXPECT_EQ(back->get_pMaterial(), &material);
    EXPECT_EQ(back->get_ETABS6_Redefinition().is_present(), 1);
    ASSERT_NE(back->get_section_curve(), nullptr);
    // The outline, in contrast, is a separate object for each section.
    EXPECT_NE(back->get_section_curve(), rect.get_section_curve());
}

TEST(FrameSection, ArchiveRoundTripKeepsEveryShapeAndItsMaterial) {
    CKT_Material material;
    material.set_name("C280");
    CKT_Frame_Section_Rectangle rect(40.0, 60.0);
    rect.set_name("C1");
    rect.set_pMaterial(&material);
    rect.get_ETABS6_Redefinition().set_data("RR-5-3", 2.85, 2.75);
    CKT_Frame_Section_Circle circle(25.0);
    circle.set_name("C2");
    circle.set_pMaterial(&material);
    CKT_Frame_Section_Ellipse ellipse(30.0, 50.0);
    ellipse.set_name("C3");
    CKT_Shell_Section shell(25.0);
    shell.set_name("W25");

    // The order given here is the order of the indexes in `back` below.
    const std::string bytes = store_objects({&material, &rect, &circle, &ellipse, &shell});
    std::vector<CObject*> back = load_objects(bytes, 5);
    // The loaded objects are owned before the first ASSERT, which leaves the test at once when it
    // fails and would otherwise leak them.
    std::vector<std::unique_ptr<CObject>> owned(back.begin(), back.end());

    auto* m = dynamic_cast<CKT_Material*>(back[0]);
    auto* r = dynamic_cast<CKT_Frame_Section_Rectangle*>(back[1]);
    auto* c = dynamic_cast<CKT_Frame_Section_Circle*>(back[2]);
    auto* e = dynamic_cast<CKT_Frame_Section_Ellipse*>(back[3]);
    auto* s = dynamic_cast<CKT_Shell_Section*>(back[4]);
    ASSERT_TRUE(m && r && c && e && s);
    EXPECT_EQ(r->get_name(), "C1");
    EXPECT_EQ(r->get_Width(), 40.0);
    EXPECT_EQ(r->get_Depth(), 60.0);
    // Pointers are compared, not names: both sections must refer to the one material that was
    // read, not to copies of it.
    EXPECT_EQ(r->get_pMaterial(), m);
    EXPECT_EQ(r->get_ETABS6_Redefinition().get_flags(), 1);
    EXPECT_EQ(r->get_ETABS6_Redefinition().get_text(), "RR-5-3");
    EXPECT_EQ(r->get_ETABS6_Redefinition().get_value2(), 2.75);
    EXPECT_EQ(c->get_radius(), 25.0);
    EXPECT_EQ(c->get_pMaterial(), m);
    EXPECT_EQ(c->get_ETABS6_Redefinition().is_present(), 0);
    EXPECT_EQ(e->get_Width(), 30.0);
    EXPECT_EQ(e->get_Depth(), 50.0);
    EXPECT_EQ(e->get_pMaterial(), nullptr);
    EXPECT_EQ(s->get_Thickness(), 25.0);
    // The outline is not stored: reading builds it.
    EXPECT_NE(r->get_section_curve(), nullptr);
    EXPECT_NE(e->get_section_curve(), nullptr);
}

TEST(FrameSection, SectionsOfAnEarlierVersionReadAndWriteAgainByteForByte) {
    // A material and a section of each shape (rectangle with a redefinition,
    // circle, ellipse without material), as version 2026.12.12.2 wrote them.
    const std::string path = (vorn_test::fixture_dir() / "archives" / "frame_sections-2026.12.12.2.bin").string();
    const std::string bytes = vorn_test::read_bytes(path);
    ASSERT_FALSE(bytes.empty()) << "missing " << path;

    std::vector<CObject*> back = load_objects(bytes, 4);
    std::vector<std::unique_ptr<CObject>> owned(back.begin(), back.end());
    auto* m = dynamic_cast<CKT_Material*>(back[0]);
    auto* r = dynamic_cast<CKT_Frame_Section_Rectangle*>(back[1]);
    auto* c = dynamic_cast<CKT_Frame_Section_Circle*>(back[2]);
    auto* e = dynamic_cast<CKT_Frame_Section_Ellipse*>(back[3]);
    ASSERT_TRUE(m && r && c && e);
    EXPECT_EQ(r->get_name(), "C1");
    EXPECT_EQ(r->get_Width(), 40.0);
    // Sizes such as 62.5, 27.5 and 50.5 are exact in binary, so they can be compared without a
    // tolerance.
    EXPECT_EQ(r->get_Depth(), 62.5);
    EXPECT_EQ(r->get_pMaterial(), m);
    EXPECT_EQ(r->get_ETABS6_Redefinition().get_text(), "RR-5-3");
    EXPECT_EQ(c->get_name(), "C2");
    EXPECT_EQ(c->get_radius(), 27.5);
    EXPECT_EQ(c->get_pMaterial(), m);
    EXPECT_EQ(e->get_name(), "C3");
    EXPECT_EQ(e->get_Width(), 30.0);
    EXPECT_EQ(e->get_Depth(), 50.5);
    EXPECT_EQ(e->get_pMaterial(), nullptr);
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (CKT_Frame_Section* section : {static_cast<CKT_Frame_Section*>(r), static_cast<CKT_Frame_Section*>(c),
                                       static_cast<CKT_Frame_Section*>(e)})
        EXPECT_NE(section->get_section_curve(), nullptr) << section->get_name().str();

    // Equal bytes also catch a field that is read correctly but left out, moved or written in
    // another width, which the value checks above cannot see.
    EXPECT_EQ(store_objects({m, r, c, e}), bytes);
}

TEST(FrameSection, CutArchiveThrowsInsteadOfReadingPastTheEnd) {
    CKT_Frame_Section_Rectangle rect(40.0, 60.0);
    std::string bytes = store_objects({&rect});
    // Four bytes are missing at the end, so the data runs out while the last object is being read.
    // The failure is thrown as a CString.
    bytes.resize(bytes.size() - 4);
    EXPECT_THROW(load_objects(bytes, 1), CString);
}

}  // namespace
