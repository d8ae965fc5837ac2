// The drawing's archive: a round trip keeps every primitive, array, mark and
// the starting point; a drawing cut at any byte, or with a damaged count,
// index or number, reads as the archive's error and leaves nothing behind.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CKT_Draw.h"
#include "CMemFile.h"
#include "CVORN_DimStyleTableRecord.h"
#include "draw_dump.h"
#include "record_archive.h"
#include "text_codec.h"

namespace {

// One of every kind, two marks, texts in Chinese.
void fill(CKT_Draw& d, CRecord* a, CRecord* b) {
    d.set_name("C1 斷面");
    d.set_starting_point(120.5, -30.25);
    d.push_attribute(3);
    d.push_mark_record(a);
    d.push_seg(0, 0, 60, 0);
    d.push_seg(3, {0, 0, 1, 1, 2, 0});
    d.push_ply(std::vector<MKT_Vector2d>{{0, 0}, {5, 5}, {10, 0}});
    d.push_rect(0, 0, 0, 60, 80);
    d.push_rectx(1, 0, 0, 60, 80);
    d.push_circle(0, 30, 40, 5);
    d.push_mark_record(b);
    d.push_attribute(9);
    d.push_text(0, -10, "C1 60x80 主筋 12-#8");
    d.push_ctl_text(2, 0, -20, "箍筋 #4@10");
    d.get_Array_Boundary_Ply_Np().push_back(2);
    for (float f : {0.f, 0.f, 10.f, 0.f}) d.get_Array_Boundary_Ply_Point().push_back(f);
    d.push_ctl(15, 1, 4, nullptr);
    d.push_ctl(16, 0, 6, nullptr);
    for (float f : {0.f, 0.f, 60.f, 0.f, 30.f, -5.f}) d.get_Array_Boundary_Ply_Point().push_back(f);
    d.push_guide_ply(1, {{0, 0}, {-5, -5}}, 1);
    d.push_arrow1(0, {0, 0}, {0, 10}, 0.3, 0.1, 1);
    d.push_mark_record(nullptr);
    d.push_attribute(4);
    d.push_hoop_ply(1, 4, 4, 56, 76, 5.08, 7.62);
    d.push_hoopU(1, 4, 4, 30, 76, 5.08, 7.62);
    d.push_tie(1, 4, 40, 56, 40, 7.62, 7.62, 5.08);
    d.push_attribute(14);
    d.draw_section(0, "", 6.27, 6.27, 1.27);
    d.draw_section(-1, "替", 10, 6.27, 1.27);
    d.push_grid(0, 3, 2, {0, 40, 80}, {0, 25});
}

std::string dump(const CKT_Draw& d) {
    std::string s;
    vorn::draw::dump_drawing(d, s);
    return s;
}

// The drawing after the two mark records, all three stored together.
std::string store_with_marks(CKT_Draw& d, CRecord& a, CRecord& b) {
    return vorn_test::store_objects({&a, &b, &d});
}

TEST(DrawArchive, RoundTripKeepsEverythingAndPointsMarksToTheReadRecords) {
    CRecord a, b;
    a.set_name("2F-C1");
    b.set_name("主筋");
    CKT_Draw d;
    fill(d, &a, &b);
    d.Mark_Record_highlight_set_new2(&a, 1, 15, -1);  // stored with its own attributes
    const std::string bytes = store_with_marks(d, a, b);
    d.Mark_Record_highlight_recover();

    std::vector<CObject*> read = vorn_test::load_objects(bytes, 3);
    ASSERT_EQ(read.size(), 3u);
    auto* ra = dynamic_cast<CRecord*>(read[0]);
    auto* rb = dynamic_cast<CRecord*>(read[1]);
    auto* rd = dynamic_cast<CKT_Draw*>(read[2]);
    ASSERT_TRUE(ra && rb && rd);
    EXPECT_EQ(dump(*rd), dump(d));
    EXPECT_EQ(rd->get_Array_Boundary_Ply_Point(), d.get_Array_Boundary_Ply_Point());
    EXPECT_EQ(rd->get_Array_Boundary_Ply_Np(), d.get_Array_Boundary_Ply_Np());
    EXPECT_EQ(rd->get_primitives()[0].mark, ra);
    EXPECT_EQ(rd->get_primitives()[6].mark, rb);
    EXPECT_EQ(rd->get_primitives().back().mark, nullptr);
    EXPECT_EQ(rd->get_attribute(), 14);
    // Stored again, the same bytes.
    EXPECT_EQ(store_with_marks(*rd, *ra, *rb), bytes);
    for (CObject* o : read) delete o;
}

TEST(DrawArchive, CutAtEveryByteIsTheArchivesErrorAndLeavesTheDrawingEmpty) {
    CKT_Draw d;
    fill(d, nullptr, nullptr);
    const std::string bytes = vorn_test::store_record(d);
    {
        CKT_Draw whole;
        EXPECT_EQ(vorn_test::load_record(bytes, whole), 0u);
        EXPECT_EQ(whole.get_primitives().size(), d.get_primitives().size());
    }
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CKT_Draw part;
        bool refused = false;
        try {
            vorn_test::load_record(bytes.substr(0, cut), part);
        } catch (const CString&) {
            refused = true;
        }
        ASSERT_TRUE(refused) << "cut at " << cut;
        EXPECT_TRUE(part.get_primitives().empty()) << "cut at " << cut;
    }
}

// The offset of the drawing's own part: the record part of a drawing with
// no name is what a plain record of no name stores.
size_t own_part(const std::string&) {
    CRecord plain;
    return vorn_test::store_record(plain).size();
}

std::string put_i32(std::string bytes, size_t at, int32_t v) {
    std::memcpy(&bytes[at], &v, 4);
    return bytes;
}

std::string put_f64(std::string bytes, size_t at, double v) {
    std::memcpy(&bytes[at], &v, 8);
    return bytes;
}

TEST(DrawArchive, DamagedFieldsAreRefused) {
    // One text, no numbers, no counts, one primitive: a text at (1, 2).
    CKT_Draw d;
    d.push_text(1, 2, "t");
    const std::string bytes = vorn_test::store_record(d);
    const size_t own = own_part(bytes);
    // version, start x, y, attribute, 1 text ("t": length byte and byte),
    // numbers 0, counts 0, primitives 1
    const size_t strings = own + 4 + 16 + 4;
    const size_t prim = strings + 4 + 2 + 4 + 4 + 4;
    const size_t id_bytes = 8;
    const size_t text_at = prim + 8 + id_bytes + 8;
    const size_t values_at = prim + 8 + id_bytes + 4 * 7;
    const size_t points_at = values_at + 24;
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"unknown version", put_i32(bytes, own, 2)},
        {"version 0", put_i32(bytes, own, 0)},
        {"huge text count", put_i32(bytes, strings, 0x7FFFFFFF)},
        {"huge primitive count", put_i32(bytes, prim - 4, 1000)},
        {"unknown kind", put_i32(bytes, prim, 15)},
        {"negative kind", put_i32(bytes, prim, -1)},
        {"text index past the texts", put_i32(bytes, text_at, 1)},
        {"text index below -1", put_i32(bytes, text_at, -2)},
        {"negative a", put_i32(bytes, text_at + 4, -1)},
        {"numbers past the array", put_i32(bytes, text_at + 12, 1)},
        {"value not finite", put_f64(bytes, values_at, std::numeric_limits<double>::infinity())},
        {"two points for a text", put_i32(bytes, points_at, 2)},
        {"no point for a text", put_i32(bytes, points_at, 0)},
        {"a point that is not a number", put_f64(bytes, points_at + 4, std::nan(""))},
    };
    {
        CKT_Draw whole;
        ASSERT_EQ(vorn_test::load_record(bytes, whole), 0u);
        std::string text;
        ASSERT_EQ(vorn::draw::dump_record(whole, text), 1);
        EXPECT_EQ(text, "drawing ? CKT_Draw start 0.00 0.00 primitives 1\n  text #0 - 1.00 2.00 \"t\"\n");
    }
    for (const Case& c : cases) {
        CKT_Draw part;
        bool refused = false;
        try {
            vorn_test::load_record(c.bytes, part);
        } catch (const CString&) {
            refused = true;
        }
        EXPECT_TRUE(refused) << c.what;
        EXPECT_TRUE(part.get_primitives().empty()) << c.what;
    }
}

TEST(DrawArchive, BarPolylineCountsMustLieInsideTheArrays) {
    CKT_Draw d;
    d.get_Array_Boundary_Ply_Np().push_back(2);
    for (float f : {0.f, 0.f, 1.f, 1.f}) d.get_Array_Boundary_Ply_Point().push_back(f);
    d.push_ctl(15, 1, 4, nullptr);
    std::string bytes = vorn_test::store_record(d);
    {
        CKT_Draw ok;
        ASSERT_EQ(vorn_test::load_record(bytes, ok), 0u);
    }
    // b (the number count) grows past the four numbers.
    const size_t own = own_part(bytes);
    const size_t prim = own + 4 + 16 + 4 + 4 + (4 + 16) + (4 + 4) + 4;
    const size_t b_at = prim + 8 + 8 + 4 * 4;
    bytes = put_i32(bytes, b_at, 5);
    CKT_Draw bad;
    EXPECT_THROW(vorn_test::load_record(bytes, bad), CString);
}

// The fuzz target's seed: the drawing of every kind as the target reads it.
TEST(DrawArchive, SeedOfTheFuzzTarget) {
    const char* path = std::getenv("VORN_WRITE_DRAWING_SEED");
    if (!path || !*path) GTEST_SKIP() << "VORN_WRITE_DRAWING_SEED names no file";
    CRecord a, b;
    CKT_Draw d;
    fill(d, &a, &b);
    d.push_mark_record(&d);  // a mark the read can resolve: the drawing itself
    d.push_seg(0, 0, 1, 1);
    std::ofstream(path, std::ios::binary) << vorn_test::store_record(d);
}

TEST(DimStyle, RoundTripAndRefusals) {
    CVORN_DimStyleTableRecord s;
    s.mo_Name = "梁筋";
    s.md_TextHeight = 0.3;
    s.ml_Decimals = 1;
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        s.Serialize(ar);
    }
    const std::string bytes = out.data();
    CVORN_DimStyleTableRecord r;
    {
        CMemFile in(bytes);
        CArchive ar(&in, CArchive::load);
        r.Serialize(ar);
    }
    EXPECT_EQ(r, s);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CVORN_DimStyleTableRecord p;
        CMemFile in(bytes.substr(0, cut));
        CArchive ar(&in, CArchive::load);
        EXPECT_THROW(p.Serialize(ar), CString) << cut;
        EXPECT_EQ(p, CVORN_DimStyleTableRecord()) << cut;
    }
    std::string negative = bytes;
    const double minus = -1.0;
    std::memcpy(&negative[4 + 1 + 4], &minus, 8);  // after the version and the name (a length byte, 4 bytes of Big5)
    CVORN_DimStyleTableRecord p;
    CMemFile in(negative);
    CArchive ar(&in, CArchive::load);
    EXPECT_THROW(p.Serialize(ar), CString);
}

}  // namespace
