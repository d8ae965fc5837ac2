// The beam rebar records: stirrups, section cores, the member rebar and the
// stored and text forms of each.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CArchive.h"
#include "CKT_Beam_Section_Rebar.h"
#include "CMemFile.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_XAR.h"
#include "archive_bytes.h"

namespace beam_rebar_records_test {

namespace {

long bar(const char* name) { return REBAR_ID(name); }

CKT_Beam_Section_Rebar_Core core(long top, long bottom, long hoops, double s) {
    CKT_Beam_Section_Rebar_Core c;
    c.mo_Group[0].ml_Size = bar("#8");
    c.mo_Group[0].set_count(top);
    c.mo_Group[1].ml_Size = bar("#8");
    c.mo_Group[1].set_count(bottom);
    c.mo_Stirrup = CVORN_Stirrup(hoops, bar("#4"), s);
    c.cal_area(c.md_As_Top, c.md_As_Bot);
    return c;
}

TEST(BeamRebar, StirrupTextAndArea) {
    CVORN_Stirrup one(1, bar("#4"), 15), two(2, bar("#4"), 12.5);
    EXPECT_EQ(one.inq_text(), "#4@15");
    EXPECT_EQ(two.inq_text(), "2-#4@12.5");
    EXPECT_EQ(CVORN_Stirrup().inq_text(), "");
    EXPECT_EQ(two.inq_size(0), "#4");
    EXPECT_EQ(two.inq_size(1), "4");
    EXPECT_NEAR(one.inq_Av(), 2.534, 1e-9);
    EXPECT_NEAR(two.inq_Av(), 5.068, 1e-9);
    // update raises to the one with more steel per cm; update2 makes both so.
    CVORN_Stirrup a(1, bar("#4"), 10), b(1, bar("#5"), 20);
    a.update(b);
    EXPECT_EQ(a.ml_Size, bar("#4"));  // 0.2534 > 0.1986
    b.update2(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(b.md_Spacing, 10.0);
}

TEST(BeamRebar, BarCountsFromAreas) {
    CVORN_DesignCtl_BeamRC::reset_all();
    CKT_Beam_Section_Rebar_Core c;
    // #8 is 5.067 cm²: 15.2 → 3 (0.0002 over, below 0.05), 15.6 → 4, 0 → the
    // least outer count 2. The core keeps the areas asked for.
    c.cal_longitude_num(bar("#8"), 15.2, bar("#8"), 15.6);
    EXPECT_EQ(c.mo_Group[0].inq_count(), 3);
    EXPECT_EQ(c.mo_Group[1].inq_count(), 4);
    EXPECT_NEAR(c.md_As_Top, 15.2, 1e-9);
    EXPECT_NEAR(c.md_As_Bot, 15.6, 1e-9);
    c.cal_longitude_num(bar("#8"), 0.0, bar("#8"), 1.0);
    EXPECT_EQ(c.mo_Group[0].inq_count(), 2);
    EXPECT_EQ(c.mo_Group[1].inq_count(), 2);
    c.cal_longitude_num(-1, 10.0, 99, 10.0);
    EXPECT_EQ(c.mo_Group[0].inq_count(), 0);
    EXPECT_EQ(c.mo_Group[1].inq_count(), 0);
    EXPECT_EQ(CVORN_DesignCtl::cal_rebar_count(10.0, 0.0), 0);
    EXPECT_EQ(CVORN_DesignCtl::cal_rebar_count(-1.0, 5.0), 0);
}

TEST(BeamRebar, LayersTopAtLeastBottomAndLimits) {
    CKT_Beam_Section_Rebar_Core c = core(3, 9, 1, 15);
    ASSERT_EQ(c.cal_longitude_rebar_multi_layerTB(1, 4), 1);
    EXPECT_EQ(c.inq_text_rebar_summary(1, ",", "-"), "4-#8,4-#8,1-#8");
    EXPECT_EQ(c.cal_longitude_rebar_multi_layerTB(1, 1), 0);  // nine bars do not fit five layers of one
    EXPECT_EQ(c.cal_longitude_rebar_multi_layerTB(1, 0), 0);
    // Raising or limiting bars leaves the areas the section asks for.
    c.md_As_Top = 14.0;
    c.md_As_Bot = 44.0;
    c.cal_longitude_Top_GE_Btm();
    EXPECT_EQ(c.mo_Group[0].inq_count(), 9);
    EXPECT_EQ(c.md_As_Top, 14.0);
    c.Beam_Limit_Longitude_Rebar_adjust(0, 6, 10, 0);
    EXPECT_EQ(c.mo_Group[0].inq_count(), 6);
    EXPECT_EQ(c.mo_Group[1].inq_count(), 10);
    EXPECT_EQ(c.md_As_Top, 14.0);
    EXPECT_EQ(c.md_As_Bot, 44.0);
    CString top, bottom;
    c.inq_text_rebar_more("\n", "", 0, &top, nullptr, nullptr);
    EXPECT_EQ(top, "6-#8");
    EXPECT_TRUE(bottom.IsEmpty());
}

TEST(BeamRebar, CentroidsOfTheBars) {
    // Top: 4 + 1 #8 over a #4 stirrup, cover 4: 6.54 and 6.54 + 2.54 + 2.5;
    // (4 · 6.54 + 11.58) / 5 = 7.548. Bottom: 3 #8 in one layer, cover 5
    // and an offset of 1: 8.54.
    CKT_Beam_Section_Rebar_Core c = core(5, 3, 1, 15);
    ASSERT_EQ(c.cal_longitude_rebar_multi_layerTB(0, 4), 1);
    double top = 0, bottom = 0;
    c.cal_rebar_center(60, 4, 5, top, bottom, 0, 1);
    EXPECT_NEAR(top, 7.548, 1e-9);
    EXPECT_NEAR(bottom, 8.54, 1e-9);
}

TEST(BeamRebar, EqualMaxAndCriticals) {
    CKT_Beam_Section_Rebar_Core cores[3] = {core(5, 3, 1, 10), core(2, 4, 1, 20), core(3, 3, 2, 15)};
    CKT_Beam_Section_Rebar_Core::set_equal_max(0, 3, cores);
    for (const auto& c : cores) {
        EXPECT_EQ(c.mo_Group[0].inq_count(), 5);
        EXPECT_EQ(c.mo_Group[1].inq_count(), 4);
    }
    EXPECT_FALSE(cores[0].is_equal(cores[1], 1));
    CKT_Beam_Section_Rebar_Core::set_equal_max(1, 3, cores);
    EXPECT_TRUE(cores[0].is_equal(cores[2], 1));
    // 2-#4@15 carries 5.068 / 15 = 0.338 cm²/cm, more than #4@10 (0.253).
    EXPECT_EQ(cores[1].mo_Stirrup.inq_text(), "2-#4@15");
}

TEST(BeamRebar, StirrupFromSpacing) {
    CVORN_DesignCtl_BeamRC::reset_all();
    CKT_Beam_Section_Rebar_Core c;
    ASSERT_EQ(c.cal_stirrup_from_distance(bar("#4"), 1, 17.8, nullptr, 1), 1);
    EXPECT_EQ(c.mo_Stirrup.inq_text(), "#4@17");
    const double end = 12.0;
    ASSERT_EQ(c.cal_stirrup_from_distance(bar("#4"), 1, 17.8, &end, 1), 1);
    EXPECT_EQ(c.mo_Stirrup.inq_text(), "#4@12");
    // A spacing below 10 cm for one hoop takes a second hoop.
    ASSERT_EQ(c.cal_stirrup_from_distance(bar("#4"), 1, 7.5, nullptr, 1), 1);
    EXPECT_EQ(c.mo_Stirrup.inq_text(), "2-#4@15");
    EXPECT_EQ(c.cal_stirrup_from_distance(bar("#4"), 1, 0.0, nullptr, 1), 0);
    EXPECT_EQ(c.mo_Stirrup.inq_text(), "2-#4@15");
}

TEST(BeamRebar, SectionRecordsArchiveAndReadBack) {
    CKT_Beam_Section_Rebar_Extreme e;
    e.md_Ast = 1.5;
    e.md_Asb = 2.5;
    e.md_Sv_Max = 27;
    e.md_Av_s = 0.08;
    e.md_Al = 9.75;
    e.md_As_Parts[1] = 6.05;
    e.mo_Message = "OK 雙筋";
    e.mo_Message_Torsion = "OK";
    e.mo_ID[CKT_Beam_Section_Rebar_Extreme::ID_ASB].set(1, 0, 3, 7);
    CKT_Beam_Section_Rebar_Extreme back;
    vorn_test::load(back, vorn_test::store(e));
    EXPECT_EQ(back.md_Asb, 2.5);
    EXPECT_EQ(back.md_Al, 9.75);
    EXPECT_EQ(back.md_As_Parts[1], 6.05);
    EXPECT_EQ(back.mo_Message, "OK 雙筋");
    EXPECT_EQ(back.mo_ID[1].ml_Load, 3);
    EXPECT_EQ(back.mo_ID[1].ml_Loc, 7);
    back.reset();
    EXPECT_EQ(back.md_Asb, 0.0);
    EXPECT_EQ(back.mo_ID[1].ml_Load, 0);
    // A damaged version is refused with a text, not read as values.
    std::string bytes = vorn_test::store(e);
    bytes[0] = 9;
    EXPECT_THROW(vorn_test::load(back, bytes), CString);
}

void sample_member(CVORN_MemberRebar_BeamRC& m) {
    m.mo_Core[0] = core(5, 3, 1, 10);
    m.mo_Core[1] = core(3, 4, 1, 15);
    m.mo_Core[2] = core(6, 3, 2, 12.5);
    m.mo_Core[1].md_Avtt_s = 0.123;
    m.mo_Core[2].md_At_s = 0.04;
    m.ml_Torsion_Size = bar("#5");
    m.ml_Torsion_Num = 2;
    m.md_Al = 7.25;
}

TEST(BeamRebar, MemberRebarArchivesAndReadsBack) {
    CVORN_MemberRebar_BeamRC m;
    sample_member(m);
    CMemFile file;
    CVORN_XAR::get().XAR_clear();
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&m);
    }
    CVORN_XAR::get().XAR_clear();
    CMemFile in(file.data());
    CArchive ar(&in, CArchive::load);
    CObject* o = ar.ReadObject(RUNTIME_CLASS(CVORN_MemberRebar_BeamRC));
    CVORN_XAR::get().XAR_set_waiting_pointers();
    CVORN_XAR::get().XAR_clear();
    auto* back = dynamic_cast<CVORN_MemberRebar_BeamRC*>(o);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->inq_talm_text(), m.inq_talm_text());
    delete back;
}

// A group whose inner layer holds smaller bars: 2-#7 outside, 3-#6 inside.
// Area by hand from the bar table: 2 x 3.871 + 3 x 2.865 = 16.337 cm2.
// The inner layer's centre, cover 4 over a #4 stirrup: 4 + 1.27 + 2.22 / 2
// + 2.22 / 2 + 2.5 + 1.91 / 2 = 10.945 cm from the face (all #7: 6.38 +
// 2.22 + 2.5 = 11.1).
TEST(BeamRebar, InnerLayerOfItsOwnSize) {
    CKT_Beam_Section_Rebar_Core c = core(0, 0, 1, 15);
    CKT_Beam_Rebar_Group& g = c.mo_Group[1];
    g.ml_Size = bar("#7");
    g.ml_Num[0] = 2;
    g.ml_Num[1] = 3;
    g.set_size_of(1, bar("#6"));
    EXPECT_TRUE(g.has_layer_sizes());
    EXPECT_EQ(g.size_of(0), bar("#7"));
    EXPECT_EQ(g.size_of(1), bar("#6"));
    EXPECT_NEAR(g.inq_area(), 16.337, 1e-9);
    EXPECT_NEAR(c.layer_centre(1, 1, 4), 10.945, 1e-9);
    // The bars' centroid weighs each layer by its area: (7.742 x 6.38 +
    // 8.595 x 10.945) / 16.337 = 8.78168 cm.
    double top = 0, bottom = 0;
    c.cal_rebar_center(60, 4, 4, top, bottom);
    EXPECT_NEAR(bottom, (7.742 * 6.38 + 8.595 * 10.945) / 16.337, 1e-9);
    EXPECT_EQ(c.inq_text_rebar_summary(1, ",", "-"), "2-#7,3-#6");
    // The same bars of one size differ; the outer size set again keeps the
    // inner layer's.
    CKT_Beam_Rebar_Group one = g;
    one.clear_layer_sizes();
    EXPECT_FALSE(one == g);
    EXPECT_NEAR(one.inq_area(), 5 * 3.871, 1e-9);
    g.set_size_of(0, bar("#8"));
    EXPECT_EQ(g.size_of(1), bar("#6"));
    g.set_size_of(0, bar("#7"));
    // Layers of their own are not spread again.
    EXPECT_EQ(c.cal_longitude_rebar_multi_layerTB(1, 1), 0);
    EXPECT_EQ(g.ml_Num[0], 2);

    // Stored: version 2 with the layers' sizes, read back alike; a core of
    // one size a group stays in version 1, the form older files hold.
    CKT_Beam_Section_Rebar_Core back;
    const std::string two = vorn_test::store(c);
    ASSERT_GE(two.size(), 4u);
    EXPECT_EQ(two[0], 2);
    vorn_test::load(back, two);
    EXPECT_TRUE(back.mo_Group[1] == g);
    EXPECT_NEAR(back.mo_Group[1].inq_area(), 16.337, 1e-9);
    CKT_Beam_Section_Rebar_Core plain = core(5, 3, 1, 10);
    const std::string single = vorn_test::store(plain);
    EXPECT_EQ(single[0], 1);
    EXPECT_EQ(two.size(), single.size() + 2 * 5 * 4);
    vorn_test::load(back, single);
    EXPECT_FALSE(back.mo_Group[0].has_layer_sizes());
    EXPECT_EQ(back.mo_Group[0].size_of(1), bar("#8"));

    // Text form: the inner layer's count with its size, "3:#6"; read back.
    CVORN_MemberRebar_BeamRC m;
    sample_member(m);
    m.mo_Core[1] = c;
    const CString text = m.inq_talm_text();
    std::vector<CString> lines;
    for (int start = 0; start < text.GetLength();) {
        const int end = text.Find('\n', start);
        lines.push_back(text.Mid(start, end - start));
        start = end + 1;
    }
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], "B  #8 3 0 0 0 0  #7 2 3:#6 0 0 0  #8 3 0 0 0 0");
    CVORN_MemberRebar_BeamRC read;
    ASSERT_EQ(read.read_talm_lines(lines), 1);
    EXPECT_EQ(read.inq_talm_text(), text);
    EXPECT_TRUE(read.mo_Core[1].mo_Group[1] == g);
    // An unknown size after the colon, or one on the outer layer, is no text.
    for (const char* bad : {"3:#99", "3:", "3:#6:#6"}) {
        std::vector<CString> broken = lines;
        broken[1].Replace("3:#6", bad);
        EXPECT_EQ(read.read_talm_lines(broken), 0) << bad;
    }
    std::vector<CString> outer = lines;
    outer[1].Replace("#7 2 3:#6", "#7 2:#6 3");
    EXPECT_EQ(read.read_talm_lines(outer), 0);
}

// The text form's numbers as printf's "%.17g" writes them: whole numbers
// (zeros most of all, negative zero too), fractions, and numbers big enough
// for an exponent.
TEST(BeamRebar, MemberRebarTextNumbersAsPrintfDoes) {
    const double values[] = {0.0, -0.0, 12.0, -3.0, 1e14, 0.1, 2.675, -1e15, 1e17, 123456789.125, 1e-7, 0.3};
    CVORN_MemberRebar_BeamRC m;
    for (size_t k = 0; k < 3; ++k) {
        CKT_Beam_Section_Rebar_Core& c = m.mo_Core[k];
        c.md_As_Top = values[4 * k];
        c.md_As_Bot = values[4 * k + 1];
        c.md_Avtt_s = values[4 * k + 2];
        c.md_Av_s = values[4 * k + 3];
        c.md_At_s = values[(4 * k + 5) % 12];
    }
    m.md_Al = -0.0;
    m.mo_Core[1].mo_Group[0].ml_Num[0] = -12;  // counts as "%ld" writes them
    m.mo_Core[1].mo_Group[0].ml_Num[1] = 1234567890123L;
    auto g = [](double v) {
        char b[64];
        std::snprintf(b, sizeof b, "%.17g", v);
        return std::string(b);
    };
    std::string a = "A", r = "R";
    for (const CKT_Beam_Section_Rebar_Core& c : m.mo_Core) {
        a += "  " + g(c.md_As_Top) + " " + g(c.md_As_Bot) + " " + g(c.md_Avtt_s);
        r += "  " + g(c.md_Av_s) + " " + g(c.md_At_s);
    }
    const std::string text = m.inq_talm_text().str();
    EXPECT_NE(text.find("\n" + a + "\n" + r + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nA  0 -0 12  100000000000000 0.10000000000000001 2.6749999999999998  1e+17 "
                        "123456789.125 9.9999999999999995e-08\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" -0\n"), std::string::npos) << text;  // the W row's Al
    EXPECT_NE(text.find(" -12 1234567890123 0"), std::string::npos) << text;
}

TEST(BeamRebar, MemberRebarTextForm) {
    CVORN_MemberRebar_BeamRC m;
    sample_member(m);
    const CString text = m.inq_talm_text();
    std::vector<CString> lines;
    for (int start = 0; start < text.GetLength();) {
        const int end = text.Find('\n', start);
        lines.push_back(text.Mid(start, end - start));
        start = end + 1;
    }
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "T  #8 5 0 0 0 0  #8 3 0 0 0 0  #8 6 0 0 0 0");
    EXPECT_EQ(lines[5], "W  #5 2 7.25");
    CVORN_MemberRebar_BeamRC back;
    ASSERT_EQ(back.read_talm_lines(lines), 1);
    EXPECT_EQ(back.inq_talm_text(), text);
    // A short or long line, an unknown bar or a wrong tag leaves the record
    // as it was.
    const struct {
        size_t line;
        const char* text;
    } bad[] = {{0, "T  #8 5 0 0 0 0  #8 3 0 0 0 0  #8 6 0 0 0"},
               {0, "T  #8 5 0 0 0 0  #8 3 0 0 0 0  #8 6 0 0 0 0 0"},
               {5, "W,\"#5\",2,7.25,1"},
               {1, "B  #88 5 0 0 0 0  #8 3 0 0 0 0  #8 6 0 0 0 0"},
               {2, "X  1 #4 10  1 #4 15  2 #4 12.5"},
               {5, "W  #5 2 abc"}};
    for (const auto& b : bad) {
        std::vector<CString> broken = lines;
        broken[b.line] = b.text;
        CVORN_MemberRebar_BeamRC r;
        sample_member(r);
        EXPECT_EQ(r.read_talm_lines(broken), 0) << b.text;
        EXPECT_EQ(r.inq_talm_text(), text);
    }
    // Fields as the reader takes them: commas for blanks, a quoted bar name,
    // a '+' sign; a value that is no finite number is refused.
    std::vector<CString> other = lines;
    other[5] = "W,\"#5\",+2,7.25";
    CVORN_MemberRebar_BeamRC r;
    ASSERT_EQ(r.read_talm_lines(other), 1);
    EXPECT_EQ(r.inq_talm_text(), text);
    for (const char* w : {"W  #5 2 inf", "W  #5 2 1e999", "W  #5 2.5 7.25", "W  #5 -1 7.25"}) {
        other[5] = w;
        EXPECT_EQ(r.read_talm_lines(other), 0) << w;
        EXPECT_EQ(r.inq_talm_text(), text) << w;
    }
}

// Members' rows read one after another answer as each read alone: a row the
// same as an earlier one, after it, after a row in error, or after the same
// row in error; a row of the same values written otherwise.
TEST(BeamRebar, MemberRowsReadInTurnAsAlone) {
    CVORN_MemberRebar_BeamRC m;
    sample_member(m);
    const std::string text = m.inq_talm_text().str();
    std::vector<std::string> rows;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        rows.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    ASSERT_EQ(rows.size(), 6u);
    // Each member: the sample's rows with some replaced (row, text).
    const std::vector<std::vector<std::pair<size_t, std::string>>> members = {
        {},
        {},
        {{0, "T  #7 5 0 0 0 0  #8 3 0 0 0 0  #8 6 0 0 0 0"}, {5, "W  #5 3 7.5"}},
        {{0, "T  #7 5 0 0 0 0  #8 3 0 0 0 0  #8 6 0 0 0 0"}},
        {{3, "A  1 2 3  4 5 6  7 8 x"}},
        {{3, "A  1 2 3  4 5 6  7 8 x"}},
        {{3, "A  1 2 3  4 5 6  7 8 9"}, {4, "R  0.050000000000000003 2  3 4  5 6"}},
        {{5, "W,\"#5\",+2,7.25"}},
        {{5, "W,\"#5\",+2,\"\""}},
        {{3, "A  1 2 3  4 5 6  7 8 0.050000000000000003"}},
        {{3, "A  1 2 3  4 5 6  7 8 0.0500000000000000031"}},
        {{3, "A  0.0500000000000000031 2 3  4 5 6  7 8 0.050000000000000003000000001"}},
        {{3, "A  0.050000000000000003000000001 2 3  4 5 6  7 8 0.0500000000000000031"}},
        {{2, "S  1 #4 10  1 #4 15  2 #4"}, {5, "W  #5 2 7.25"}},
        {{1, "B  #88 5 0 0 0 0  #8 3 0 0 0 0  #8 6 0 0 0 0"}},
        {},
        {{4, "R  0.050000000000000003 2  3 4  5 6"}},
        // Bar names in quotes, then the same names plain in the next rows.
        {{0, "T,\"#8\",5,0,0,0,0,\"#7\",3,0,0,0,0,\"#8\",6,0,0,0,0"}},
        {{0, "T  \"#8\" 5 0 0 0 0  #8 3 0 0 0 0  #8 6 0 0 0 0"}, {1, "B  #8 5 0 0 0 0  #8 3 0 0 0 0  #8 6 0 0 0 0"}},
        // Separators of every kind, a field too many or too few, a quote
        // after the last field, a tag not its own.
        {{3, "\tA,1 2\t3 ,4 5 6  7 8 9  "}, {4, "  R 1 2 3 4 5 6"}},
        {{4, "R  1 2  3 4  5 6 7"}},
        {{4, "R  1 2  3 4  5"}},
        {{5, "W  #5 2 7.25 \"\""}},
        {{5, "W  #5 2 7.25\""}},
        {{5, "W  #5 2 \"7.25\""}},
        {{5, "A  #5 2 7.25"}},
        {{5, "W"}},
        {{5, ""}},
    };
    CVORN_MemberRebar_BeamRC::Rows_Reader reader;
    for (size_t k = 0; k < members.size(); ++k) {
        std::vector<std::string> own = rows;
        for (const auto& [row, replaced] : members[k]) own[row] = replaced;
        const std::string_view views[6] = {own[0], own[1], own[2], own[3], own[4], own[5]};
        CVORN_MemberRebar_BeamRC::Values alone, in_turn;
        const int expected = CVORN_MemberRebar_BeamRC::parse_talm_rows(views, alone);
        ASSERT_EQ(reader.parse(views, in_turn), expected) << "member " << k;
        if (!expected) continue;
        CVORN_MemberRebar_BeamRC a, b;
        a.take(alone);
        b.take(in_turn);
        EXPECT_EQ(b.inq_talm_text(), a.inq_talm_text()) << "member " << k;
    }
}

// Many members of many different figures, long ones among them: each reads
// in turn as alone.
TEST(BeamRebar, MemberRowsOfManyFiguresReadInTurnAsAlone) {
    std::vector<std::string> figures;
    for (int k = 0; k < 2500; ++k) {
        char text[40];
        std::snprintf(text, sizeof text, k % 2 ? "%.17g" : "%.3f", 0.01 * k + 1.0 / (k + 3));
        figures.push_back(text);
    }
    figures.push_back("0.0500000000000000030000000001");
    std::mt19937 pick(7);
    CVORN_MemberRebar_BeamRC::Rows_Reader reader;
    for (int member = 0; member < 3000; ++member) {
        auto any = [&] { return figures[pick() % figures.size()]; };
        const std::string a = "A  " + any() + " " + any() + " " + any() + "  1 2 3  4 5 " + any();
        const std::string w = "W  #5 2 " + any();
        const std::string_view rows[6] = {"T  #8 5 0 0 0 0  #8 3 0 0 0 0  #8 6 0 0 0 0",
                                          "B  #8 5 0 0 0 0  #8 3 0 0 0 0  #8 6 0 0 0 0",
                                          "S  1 #4 10  1 #4 15  2 #4 12.5",
                                          a,
                                          "R  0 0  0 0  0 0",
                                          w};
        CVORN_MemberRebar_BeamRC::Values alone, in_turn;
        ASSERT_EQ(CVORN_MemberRebar_BeamRC::parse_talm_rows(rows, alone), 1);
        ASSERT_EQ(reader.parse(rows, in_turn), 1);
        for (int c = 0; c < 3; ++c) {
            ASSERT_EQ(in_turn.cores[c].md_As_Top, alone.cores[c].md_As_Top) << a;
            ASSERT_EQ(in_turn.cores[c].md_As_Bot, alone.cores[c].md_As_Bot) << a;
            ASSERT_EQ(in_turn.cores[c].md_Avtt_s, alone.cores[c].md_Avtt_s) << a;
        }
        ASSERT_EQ(in_turn.al, alone.al) << w;
    }
}

// Members read whole by a rows reader: the values kept for each are the
// values its rows give alone, byte for byte, and stay so while the reader
// reads on. A table of members that repeat, differ in one row or in one
// character, have the same text cut into rows elsewhere, fail (and then
// come again, or after a member that read), then some thousands of members
// of a few hundred kinds, so that the kept members are replaced.
TEST(BeamRebar, MembersReadWholeKeepTheValuesTheirRowsGiveAlone) {
    using Values = CVORN_MemberRebar_BeamRC::Values;
    using Rows = std::vector<std::string>;
    const Rows plain = {"T  #8 5 0 0 0 0  #8 3 0 0 0 0  #8 6 0 0 0 0",
                        "B  #8 5 0 0 0 0  #8 3 0 0 0 0  #8 6 0 0 0 0",
                        "S  1 #4 10  1 #4 15  2 #4 12.5",
                        "A  1 2 3  4 5 6  7 8 9",
                        "R  0 0  0 0  0 0",
                        "W  #5 2 7.25"};
    auto with = [&plain](std::initializer_list<std::pair<size_t, std::string>> edits) {
        Rows rows = plain;
        for (const auto& [row, text] : edits) rows[row] = text;
        return rows;
    };
    std::vector<Rows> members = {
        plain,
        plain,
        with({{5, "W  #5 2 7.26"}}),
        plain,
        with({{5, "W  #5 2 7.25 "}}),
        // The same characters, cut into rows elsewhere: they do not read.
        with({{3, "A  1 2 3  4 5 6  7 8 9R"}, {4, "  0 0  0 0  0 0"}}),
        with({{3, "A  1 2 3  4 5 6  7 8 9"}, {4, "R  0 0  0 0  0 0"}}),
        // Rows in error, once alone, then again, then the plain rows.
        with({{2, "S  1 #4 10  1 #4 15  2 #4"}}),
        with({{2, "S  1 #4 10  1 #4 15  2 #4"}}),
        with({{0, "T  #8 5 0 0 0 0  #8 3 0 0 0 0  #99 6 0 0 0 0"}}),
        plain,
        with({{5, "W,\"#5\",+2,7.25"}}),
        with({{5, "W,\"#5\",+2,7.25"}}),
        with({{5, "W,\"#5\",+2,\"\""}}),
        with({{0, ""}, {1, ""}}),
        with({{0, ""}, {1, ""}}),
        // Rows read into by a member in error before it read wrong: the next
        // member of other rows takes none of it.
        with({{3, "A  11 12 13  14 15 16  17 18 19"}, {5, "W  #5 2"}}),
        with({{4, "R  0.5 0  0 0  0 0"}}),
    };
    std::mt19937 pick(11);
    for (int k = 0; k < 4000; ++k) {
        const int kind = static_cast<int>(pick() % 300);
        members.push_back(with({{3, "A  " + std::to_string(kind % 17) + " 2 3  4 5 6  7 8 " + std::to_string(kind)},
                                {0, "T  #8 " + std::to_string(kind % 9) + " 0 0 0 0  #8 3 0 0 0 0  #8 6 0 0 0 0"}}));
    }
    CVORN_MemberRebar_BeamRC::Rows_Reader reader;
    std::vector<std::pair<const Values*, Values>> kept;
    for (size_t k = 0; k < members.size(); ++k) {
        const Rows& rows = members[k];
        const std::string_view views[6] = {rows[0], rows[1], rows[2], rows[3], rows[4], rows[5]};
        auto alone = std::make_unique<Values>();
        const int reads = CVORN_MemberRebar_BeamRC::parse_talm_rows(views, *alone);
        const Values* read = reader.read(views);
        ASSERT_EQ(read != nullptr, reads == 1) << "member " << k;
        if (!read) continue;
        ASSERT_EQ(std::memcmp(static_cast<const void*>(read), static_cast<const void*>(alone.get()), sizeof(Values)), 0)
            << "member " << k;
        kept.emplace_back(read, *alone);
    }
    for (size_t k = 0; k < kept.size(); ++k)
        ASSERT_EQ(std::memcmp(static_cast<const void*>(kept[k].first), static_cast<const void*>(&kept[k].second),
                              sizeof(Values)),
                  0)
            << "kept " << k;
}

// A member's rebar values may be made without clearing them first, and
// the rows reader's values are compared byte for byte, so every field
// must start from its own initializer. Made over memory filled with two
// different bytes, the values come out byte for byte the same only if no
// field is left as the memory was. A field added without an initializer
// fails here; so does one that leaves padding, which the comparison would
// then have to pass over.
TEST(BeamRebar, MemberRebarValuesStartTheSameOverAnyMemory) {
    using Values = CVORN_MemberRebar_BeamRC::Values;
    alignas(Values) unsigned char zeros[sizeof(Values)], ones[sizeof(Values)];
    std::memset(zeros, 0x00, sizeof zeros);
    std::memset(ones, 0xFF, sizeof ones);
    Values* a = ::new (static_cast<void*>(zeros)) Values;
    Values* b = ::new (static_cast<void*>(ones)) Values;
    EXPECT_EQ(std::memcmp(zeros, ones, sizeof(Values)), 0);
    // And they are the values a cleared record starts from.
    const Values cleared{};
    EXPECT_EQ(a->torsion_size, cleared.torsion_size);
    EXPECT_EQ(a->al, cleared.al);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(a->cores[k].mo_Group[0] == cleared.cores[k].mo_Group[0]);
        EXPECT_TRUE(a->cores[k].mo_Stirrup == cleared.cores[k].mo_Stirrup);
        EXPECT_EQ(a->cores[k].md_As_Top, cleared.cores[k].md_As_Top);
    }
    a->~Values();
    b->~Values();
}

TEST(BeamRebar, MemberRebarOperations) {
    CVORN_MemberRebar_BeamRC m;
    sample_member(m);
    EXPECT_EQ(m.is_empty(), 0);
    m.reverse();
    EXPECT_EQ(m.mo_Core[0].mo_Group[0].inq_count(), 6);
    EXPECT_EQ(m.mo_Core[2].mo_Group[0].inq_count(), 5);
    // Layers made equal: the largest outer layer (6) is the width of each.
    m.mo_Core[0].cal_longitude_rebar_multi_layerTB(0, 4);
    m.set_rebar_layers_equal(0);
    EXPECT_EQ(m.mo_Core[0].mo_Group[0].ml_Num[0], 5);
    CVORN_MemberRebar_BeamRC env;
    CVORN_MemberRebar_BeamRC::update_criticalx(env, m, 1, 0);
    EXPECT_EQ(env.mo_Core[0].mo_Group[0].inq_count(), 5);  // reversed: m's right is env's left
    EXPECT_EQ(env.md_Al, 7.25);
    m.reset_data();
    EXPECT_EQ(m.is_empty(), 1);
}

}  // namespace

}  // namespace beam_rebar_records_test
