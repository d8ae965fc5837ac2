// The base of the model records: its own attribute, the record part in the
// archive, entity attributes and the two drawing helpers.
#include <gtest/gtest.h>

#include "CArchive.h"
#include "CAttribute_Obj.h"
#include "CKT_Structure.h"
#include "CMemFile.h"
#include "CTALM_Entity_Attribute.h"
#include "CVORN_XAR.h"
#include "record_archive.h"

namespace {

// Reads the colour back through the record's out parameters and compares with the tolerance of
// EXPECT_FLOAT_EQ, a few units in the last place, instead of bit for bit.
void expect_color(CRecord& r, float red, float green, float blue) {
    float a, b, c;
    r.get_color(a, b, c);
    EXPECT_FLOAT_EQ(a, red);
    EXPECT_FLOAT_EQ(b, green);
    EXPECT_FLOAT_EQ(c, blue);
}

TEST(Structure, EveryModelRecordOwnsAnObjectAttribute) {
    CKT_Structure s;
    EXPECT_NE(dynamic_cast<CAttribute_Obj*>(s.get_attribute()), nullptr);
    CKT_Structure t;
    // Were the attribute shared, colouring one record would colour the other.
    EXPECT_NE(s.get_attribute(), t.get_attribute());
}

TEST(Structure, AssignmentKeepsTheTargetsOwnAttribute) {
    CKT_Structure a, b;
    a.set_name("A");
    a.set_color(0.1f, 0.2f, 0.3f);
    b.set_color(0.7f, 0.8f, 0.9f);
    // Checking the address as well as the colour covers both ways to go wrong: the pointer being
    // copied, and the source's values being written into the target's object.
    CAttribute* own = b.get_attribute();
    b = a;
    EXPECT_EQ(b.get_name(), "A");
    EXPECT_EQ(b.get_attribute(), own);
    expect_color(b, 0.7f, 0.8f, 0.9f);
}

TEST(Structure, MemberAttributeSetsColourPatternAndWidth) {
    CKT_Structure s;
    CTALM_Entity_Attribute a;
    a.mf_Red = 0.25f;
    a.mf_Green = 0.5f;
    a.mf_Blue = 1.0f;
    a.mu_LinePattern = 2;
    a.mu_LineWidth = 4;
    s.set_member_attribute(a);
    expect_color(s, 0.25f, 0.5f, 1.0f);
    EXPECT_EQ(s.get_mmLinePattern(), 2);
    EXPECT_EQ(s.get_mmLineWidth(), 4);
}

TEST(Structure, TheArchiveCarriesExactlyTheRecordPart) {
    CKT_Structure s;
    s.set_name("S");
    s.set_color(0.5f, 0.5f, 0.25f);
    const std::string bytes = vorn_test::store_record(s);

    // A plain record reads all of it back and nothing is left over.
    CMemFile in(bytes);
    // The base class does the reading here, so bytes added by CKT_Structure would be left over and
    // show in the count.
    CRecord plain;
    {
        CArchive ar(&in, CArchive::load);
        plain.Serialize(ar);
        EXPECT_EQ(ar.bytes_left(), 0u);
    }
    EXPECT_EQ(plain.get_name(), "S");
    expect_color(plain, 0.5f, 0.5f, 0.25f);
    // Emptied between the two loads, so the second one does not start with entries the first has
    // left in the table.
    CVORN_XAR::get().XAR_clear();

    CMemFile in2(bytes);
    CKT_Structure back;
    {
        CArchive ar(&in2, CArchive::load);
        back.Serialize(ar);
    }
    EXPECT_EQ(back.get_name(), "S");
    EXPECT_NE(dynamic_cast<CAttribute_Obj*>(back.get_attribute()), nullptr);
    CVORN_XAR::get().XAR_clear();
}

TEST(Structure, ColorCycleTable) {
    struct Case {
        long index, count;
        float r, g, b;
    };
    // The remainder picks the colour: 7 with 3 leaves 1 and expects the same green as index 1. In
    // C++ -1 % 3 is -1, which expects the plain grey, as does remainder 6 of 7.
    const Case cases[] = {
        {0, 3, 1.0f, 0.6f, 0.6f}, {1, 3, 0.6f, 1.0f, 0.6f}, {2, 3, 0.6f, 0.6f, 1.0f},
        {7, 3, 0.6f, 1.0f, 0.6f}, {-1, 3, 0.6f, 0.6f, 0.6f}, {3, 7, 0.6f, 1.0f, 1.0f},
        {4, 7, 1.0f, 0.6f, 1.0f}, {5, 7, 1.0f, 1.0f, 0.6f}, {6, 7, 0.6f, 0.6f, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " % " << c.count);
        CRecord r;
        set_color_cycle(c.index, c.count, &r);
        expect_color(r, c.r, c.g, c.b);
    }
}

TEST(Structure, DrawRectAppendsTheClosedOutline) {
    // The 9 already in the vector must stay in front, which tells appending from overwriting.
    std::vector<float> v{9.0f};
    draw_rect(0, 0, 2, 1, v);
    // After the 9 come five x, y pairs: (0,0), (2,0), (2,1), (0,1) and (0,0) again, which closes
    // the outline.
    const std::vector<float> expected{9, 0, 0, 2, 0, 2, 1, 0, 1, 0, 0};
    EXPECT_EQ(v, expected);
}

}  // namespace
