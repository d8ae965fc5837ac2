// The rectangular column's section exchange text and the column drawings
// read from a Vandex workbook (tests/fixtures/vandex, made with openpyxl by
// make_vandex.py there).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "CKT_Building.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_Floor.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Error.h"
#include "CVORN_RebarTableCtl.h"
#include "model_builder.h"
#include "temp_dir.h"
#include "test_path.h"
#include "xlsx_reader.h"
#include "xlsx_writer.h"

namespace {

// Two kinds of test share these helpers. The first builds a drawing in memory, exports it and
// compares the text piece by piece; the second sends a workbook, stored or written during the
// test, through import_Vandex and checks both the drawings it yields and the diagnostics it
// leaves. The Vandex fixture ties the second kind together: it holds the building whose stories
// the rows name, owns the drawings and captures the reports. Reports number rows and columns from
// 1 while the sheet calls count from 0, so index (4, 1) is named 第5列 第2欄.
const long kBar8 = REBAR_ID("#8");
const long kHoop4 = REBAR_ID("#4");

std::string fixture(const char* name) {
    return (std::filesystem::path(VORN_FIXTURES_DIR) / "vandex" / name).string();
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Passing through float gives the expected text the digits of a single-precision coordinate.
// Formatting the double directly can differ in the six decimals: 1000.1 prints as 1000.100000, but
// as 1000.099976 after the float.
std::string num(double v) {
    CString s;
    s.Format("%lf", static_cast<double>(static_cast<float>(v)));
    return s.str();
}

// A free drawing b x h with count #8 bars on nEnd x nSide faces and #4 hoops.
std::unique_ptr<CKT_DrawColumns_RECT> section(double b, double h, long count, long nEnd, long nSide) {
    auto d = std::make_unique<CKT_DrawColumns_RECT>();
    d->set_name("C1");
    d->set_dimension(b, h);
    // Stirrup 2 alone gets spacing 15, so the exported shear.Middle can be told from shear.BC and
    // shear.Confined, which both show 10.
    for (long z = 0; z < 3; ++z) d->get_stirrup(z) = CVORN_Stirrup(1, kHoop4, z == 2 ? 15 : 10);
    // Corner bars lie on two faces, so the count must be 2 * (nEnd + nSide) - 4: 4 for 2 x 2 and
    // 10 for 5 x 2. The 4.0 is the distance from the concrete face to the outside of the hoop,
    // which the expected coordinates add again.
    d->init_rebar(count, nEnd, nSide, kBar8, 4.0);
    return d;
}

TEST(ColumnExchangeText, CornerBarsOnlyGiveFourBundlesOneHoopNoTie) {
    auto d = section(60, 60, 4, 2, 2);
    CString text = "before\n";
    d->list_2_string(text);
    const std::string t = text.str();
    // rfind from position 0 can match only at the start, so this checks that the text already in
    // the string is kept, that the export is appended to it, and the order of the header lines.
    EXPECT_EQ(t.rfind("before\nclass=CVORN_MemberBlock_Column;\nname=C1;\nfloors=;\nfloors.ETABS=0;\nshape=RECT;\n"
                      "section.material=;\ndx=60.000000;\ndy=60.000000;\n"
                      "mp_Analysis_Rebar=\n{class=CVORN_Analysis_Rebar_Column_RECT;\nlongitude=4-#8;\n"
                      "longitude.bundles=4;\n",
                      0),
              0u)
        << t;
    // Counterclockwise from the bottom-left corner: inset = hoop + bar / 2 + 4.
    const double c = 30.0 - (REBAR_DIAMETER(kHoop4) + REBAR_DIAMETER(kBar8) / 2.0 + 4.0);
    EXPECT_TRUE(has(t, "bundle.0.np=1;\nbundle.0.pt.0=#8, " + num(-c) + ", " + num(-c) + ", 0.000000;\n")) << t;
    EXPECT_TRUE(has(t, "bundle.1.pt.0=#8, " + num(c) + ", " + num(-c) + ", 0.000000;\n")) << t;
    EXPECT_TRUE(has(t, "bundle.2.pt.0=#8, " + num(c) + ", " + num(c) + ", 0.000000;\n")) << t;
    EXPECT_TRUE(has(t, "bundle.3.pt.0=#8, " + num(-c) + ", " + num(c) + ", 0.000000;\n")) << t;
    EXPECT_TRUE(has(t, "shear.BC=#4@10;\nshear.Confined=#4@10;\nshear.Middle=#4@15;\nshear.hoop.num=1;\n")) << t;
    CString hoop;
    // The hoop is measured between its bar centrelines: 4 cm comes off at both sides, which makes
    // the 8, and half a hoop diameter at both sides, which makes one whole diameter.
    const double w = 60.0 - REBAR_DIAMETER(kHoop4) - 8.0;
    hoop.Format("shear.hoop.0={class=CVORN_RebarUseX;plane=0.000000, 0.000000, 0.000000, "
                "1.000000, 0.000000, 0.000000, 0.000000, 1.000000, 0.000000;"
                "mp_RebarModel={class=CVORN_RebarModel_Hoop;id=#4;w=%.6lf;h=%.6lf;};};\n",
                w, w);
    EXPECT_TRUE(has(t, hoop.str())) << t;
    // Checking the end of the text shows that nothing follows the closing brace and blank line.
    // The size test comes first because the unsigned subtraction would wrap on a shorter text and
    // make substr throw.
    const std::string tail = "shear.tie.num=0;\n};\n\n";
    EXPECT_TRUE(t.size() > tail.size() && t.substr(t.size() - tail.size()) == tail) << t;
}

TEST(ColumnExchangeText, EverySecondTieIsWrittenTheOtherWay) {
    // Five end bundles, three of them tied: ties (1,8,-1), (2,7,1), (3,6,1);
    // the second written as (7,2,-1).
    auto d = section(100, 40, 10, 5, 2);
    // Bundles 0 and 4 are the corners, so 1 to 3 are the inner ones of the bottom row. With the
    // top row numbered back from the right, bundle i faces 9 - i, which gives the pairs 1-8, 2-7
    // and 3-6.
    for (long i = 1; i <= 3; ++i) d->get_end_bars().mo_Bundles[static_cast<size_t>(i)].ml_Tie = 1;
    std::vector<std::vector<CRebarPt>> bundles;
    std::vector<CKT_Rebar_Tie> ties;
    d->inq_bundle_coordination(bundles, ties);
    // Must stop the test on failure, as bundles 1 and 8 are indexed below.
    ASSERT_EQ(bundles.size(), 10u);
    CString text;
    d->list_2_string(text);
    EXPECT_TRUE(has(text.str(), "shear.tie.num=3;\nshear.tie.0=1,8,-1;\nshear.tie.1=7,2,-1;\nshear.tie.2=3,6,1;\n"))
        << text;
    // Bottom row left to right, top row right to left: bundle 8 lies above 1.
    EXPECT_FLOAT_EQ(bundles[8][0].mf_X, bundles[1][0].mf_X);
    // Coordinates are taken from the section's centre, so facing bundles share X and have opposite
    // Y.
    EXPECT_FLOAT_EQ(bundles[8][0].mf_Y, -bundles[1][0].mf_Y);
}

TEST(ColumnExchangeText, InnerHoopsPairMarkedBundlesAndATieThereIsReported) {
    auto d = section(100, 40, 10, 5, 2);
    // A reference, not a copy: the change to b[3] further down has to reach the drawing before its
    // second export.
    auto& b = d->get_end_bars().mo_Bundles;
    // Two bundles marked 2 close one inner hoop between them, and the 0 on bundle 2 leaves it
    // untied. The outer hoop is number 0, so the inner one appears as shear.hoop.1 and the count
    // is 2.
    b[1].ml_Tie = 2;
    b[2].ml_Tie = 0;
    b[3].ml_Tie = 2;
    {
        CString text;
        CVORN_Error::Capture errors;
        d->export_hoops_2_QM(text);
        EXPECT_EQ(errors.count(), 0u);
        EXPECT_TRUE(has(text.str(), "shear.hoop.num=2;\n")) << text;
        EXPECT_TRUE(has(text.str(), "shear.hoop.1={class=CVORN_RebarUseX;plane=")) << text;
    }
    // Bundle 1 still carries its 2 but has no partner now. The export drops the inner hoop, keeps
    // the outer one and raises a single error instead of writing half a pair.
    b[3].ml_Tie = 1;
    CString text;
    CVORN_Error::Capture errors;
    d->export_hoops_2_QM(text);
    EXPECT_TRUE(has(text.str(), "shear.hoop.num=1;\n")) << text;
    ASSERT_EQ(errors.count(), 1u);
    EXPECT_EQ(errors.reports()[0].text, "NGS");
    EXPECT_EQ(errors.reports()[0].function, "CKT_DrawColumns_RECT::export_hoops_2_QM");
}

// Each test gets a new building, an empty drawing list and a capture that is open before the test
// body runs, so reports() covers everything read() caused.
struct Vandex : ::testing::Test {
    std::unique_ptr<CKT_Building> building =
        vorn_test::model_builder().story("3F", 300).story("2F", 300).story("1F", 400).dummy_base().build();
    // The import hands over raw pointers that this fixture owns. A test that empties the list
    // itself must delete them first.
    std::vector<CKT_DrawColumns*> out;
    CVORN_Diagnostics::Capture capture;
    // The destructor body runs before the members are destroyed, so the drawings go while the
    // building's floors, which their start story may point to, still exist.
    ~Vandex() override {
        for (CKT_DrawColumns* d : out) delete d;
    }
    // A refused workbook leaves here as a thrown CString; the tests of refusal catch it
    // themselves.
    void read(const std::string& path) {
        CString p = path.c_str();
        CKT_DrawColumns::import_Vandex(building.get(), p, out);
    }
    std::string reports() const {
        std::string all;
        for (const auto& r : capture.reports()) all += r.text + "\n";
        return all;
    }
};

TEST_F(Vandex, RowsMakeDrawingsAndSkippedRowsAreNamed) {
    read(fixture("columns.xlsx"));
    ASSERT_EQ(out.size(), 4u) << reports();
    const char* names[] = {"C1", "C2", "C5", "C6"};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(out[i]->get_name(), names[i]);
    auto* c1 = dynamic_cast<CKT_DrawColumns_RECT*>(out[0]);
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(c1->get_floor_start(), building->get_floor("3F"));
    EXPECT_EQ(c1->get_dimension_w(), 60.0);
    EXPECT_EQ(c1->get_dimension_h(), 80.0);
    std::map<long, long> bars;
    c1->inq_rebars(bars);
    EXPECT_EQ(bars, (std::map<long, long>{{kBar8, 12}}));
    EXPECT_EQ(c1->get_end_bars().inq_bundles(), 4);
    EXPECT_EQ(c1->get_side_bars().inq_bundles(), 4);
    // One end-hoop cell fills both stirrups 0 and 1, and the middle-hoop cell fills stirrup 2.
    EXPECT_EQ(c1->get_stirrup(0).inq_text(), "#4@10");
    EXPECT_EQ(c1->get_stirrup(1).inq_text(), "#4@10");
    EXPECT_EQ(c1->get_stirrup(2).inq_text(), "#4@15");
    EXPECT_EQ(c1->get_end_bars().inq_ties(), 2);
    EXPECT_EQ(c1->get_end_bars().inq_tie_used(), 2);
    // "12 - #8" reads as "12#8".
    std::map<long, long> c2;
    out[1]->inq_rebars(c2);
    EXPECT_EQ(c2, (std::map<long, long>{{kBar8, 12}}));
    EXPECT_EQ(dynamic_cast<CKT_DrawColumns_RECT*>(out[1])->get_stirrup(0).inq_text(), "2-#4@10");
    // A story the building does not know: no start story.
    EXPECT_EQ(out[2]->get_floor_start(), nullptr);
    EXPECT_EQ(out[3]->get_dimension_w(), 40.5);

    const std::string r = reports();
    EXPECT_TRUE(has(r, "第5列 第2欄(柱名) \"3F,C1\": 與第3列同樓層同柱名而內容不同, 略過此列")) << r;
    EXPECT_TRUE(has(r, "第6列 第3欄(寬) \"0.5\": 小於 1 cm")) << r;
    EXPECT_TRUE(has(r, "第7列 第5欄(主筋) \"8 #\": 無法讀取主筋")) << r;
    EXPECT_TRUE(has(r, "第8列 第1欄(樓層) \"\": 未填")) << r;
    EXPECT_TRUE(has(r, "NG: 柱: 略過 4 列, 讀入 4 列")) << r;
    // Four skipped rows and the summary line make five. C5, whose story is unknown, is therefore
    // read without a report of its own.
    EXPECT_EQ(capture.reports().size(), 5u) << r;
}

// The writer gives every column of a group a row under the group's name: a
// row that says the same again is the group's (one drawing, nothing said,
// not "NG" over a good workbook); one that differs in any cell after the
// name (a column edited in the workbook) is named and counted.
TEST_F(Vandex, RepeatedRowsAreTheGroupOrNamed) {
    const struct {
        const char* what;
        // Counted from 0, so 2 is the width that a report would call 第3欄.
        int column;  // the cell changed in the last row, -1 none
        const char* value;
    } cases[] = {{"the same again", -1, ""}, {"the width", 2, "70"}, {"the bars", 4, "16#8"},
                 {"the middle hoops", 8, "#4@12"}, {"the end ties", 10, "1"}};
    for (const auto& c : cases) {
        CVORN_EXCEL_Sheet sheet("柱", 11);
        const char* const row[] = {"3F", "C1", "60", "80", "12#8", "4", "4", "#4@10", "#4@15", "2", "2"};
        sheet.set_text(0, 0, "Vandex 柱配筋表");
        // Data starts at index 2, below the title and the heading row, which is left blank here.
        // All three rows begin equal, so the middle one is a plain repeat in every case.
        for (long r = 2; r < 5; ++r)
            for (long k = 0; k < 11; ++k) sheet.set_text(r, k, row[k]);
        if (c.column >= 0) sheet.set_text(4, c.column, c.value);
        vorn_test::TempDir dir;
        const std::string path = dir.file("repeat.xlsx");
        CString why;
        ASSERT_EQ(VORN_EXCEL_out1(nullptr, path.c_str(), {sheet}, &why), 1) << why;
        // The list holds raw pointers, so the previous case's drawings are freed before it is
        // cleared; those of the last case are left to the fixture.
        for (CKT_DrawColumns* d : out) delete d;
        out.clear();
        // A capture for this case alone, since the first case must find no report and the later
        // ones must not see each other's.
        CVORN_Diagnostics::Capture seen;
        CString p(path.c_str());
        CKT_DrawColumns::import_Vandex(building.get(), p, out);
        std::string r;
        for (const auto& report : seen.reports()) r += report.text + "\n";
        ASSERT_EQ(out.size(), 1u) << c.what << ": " << r;
        // The first row decides: the width stays 60 even where the last row says 70.
        EXPECT_EQ(dynamic_cast<CKT_DrawColumns_RECT*>(out[0])->get_dimension_w(), 60.0) << c.what;
        if (c.column < 0) {
            EXPECT_TRUE(r.empty()) << c.what << ": " << r;
        } else {
            EXPECT_TRUE(has(r, "第5列 第2欄(柱名) \"3F,C1\": 與第3列同樓層同柱名而內容不同")) << c.what << ": " << r;
            // Of three rows one is read and one skipped. The equal repeat is counted in neither
            // number.
            EXPECT_TRUE(has(r, "NG: 柱: 略過 1 列, 讀入 1 列")) << c.what << ": " << r;
        }
    }
}

TEST_F(Vandex, AMissingSheetOrSheetPartIsRefused) {
    try {
        read(fixture("no-sheet.xlsx"));
        // Reached only if the import returns normally, so a missing throw fails the test instead
        // of passing unnoticed.
        ADD_FAILURE() << "a workbook without its sheet read";
    } catch (const CString& text) {
        EXPECT_EQ(text, CString("NG: no such sheet=柱"));
    }
    EXPECT_TRUE(out.empty());
    // A sheet the workbook lists whose part the archive lacks: a damaged
    // workbook, whichever sheet it is.
    try {
        read(fixture("missing.xlsx"));
        ADD_FAILURE() << "a workbook without a sheet's part read";
    } catch (const CString& text) {
        EXPECT_TRUE(has(text.str(), "damaged workbook: sheet \"柱2\" names no part")) << text;
    }
    // The refusal comes before a drawing is handed over, although the damaged sheet is 柱2 and not
    // the 柱 that the import reads.
    EXPECT_TRUE(out.empty());
}

// Sizes and counts are decimal numbers, sizes not negative: a row that
// breaks that is named and skipped, never read as its absolute value or as
// the number a hexadecimal or other C text spells; the skipped rows are
// counted.
TEST_F(Vandex, SizesAndCountsAreDecimalNumbers) {
    CVORN_EXCEL_Sheet sheet("柱", 11);
    const std::vector<std::vector<std::string>> rows = {
        {"Vandex 柱配筋表"},
        {"樓層", "柱名", "寬", "深", "主筋", "端面根數", "側面根數", "端部箍筋", "中段箍筋", "側面繫筋", "端面繫筋"},
        {"3F", "C1", "60", "80", "12#8", "4", "4", "#4@10", "#4@15", "2", "2"},
        {"3F", "C2", "-30", "60", "12#8", "4", "4", "#4@10", "#4@15", "0", "0"},
        {"3F", "C3", "0x1p5", "60", "12#8", "4", "4", "#4@10", "#4@15", "0", "0"},
        {"3F", "C4", "60", "inf", "12#8", "4", "4", "#4@10", "#4@15", "0", "0"},
        {"3F", "C5", "60", "60", "12#8", "0x4", "4", "#4@10", "#4@15", "0", "0"},
        {"3F", "C6", "60", "60", "12#8", "4", "4", "#4@10", "#4@15", "-1", "0"},
        {"3F", "C7", "5e1", "60", "12#8", "4", "4", "#4@10", "#4@15", "", ""},
        // Past the bound every reader of a column's size keeps.
        {"3F", "C8", "1e30", "1e30", "12#8", "4", "4", "#4@10", "#4@15", "", ""},
        {"3F", "C9", "60", "10001", "12#8", "4", "4", "#4@10", "#4@15", "", ""},
    };
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].empty()) sheet.set_text(static_cast<long>(r), static_cast<long>(c), rows[r][c]);
    vorn_test::TempDir dir;
    const std::string path = dir.file("hostile.xlsx");
    CString why;
    ASSERT_EQ(VORN_EXCEL_out1(nullptr, path.c_str(), {sheet}, &why), 1) << why;
    read(path);
    // Of nine data rows only C1 and C7 pass; the other seven are the ones the summary counts as
    // skipped.
    ASSERT_EQ(out.size(), 2u) << reports();
    EXPECT_EQ(out[0]->get_name(), "C1");
    EXPECT_EQ(out[1]->get_name(), "C7");
    // An exponent is still decimal notation: 5e1 is read as 50.
    EXPECT_EQ(out[1]->get_dimension_w(), 50.0);
    const std::string r = reports();
    EXPECT_TRUE(has(r, "第4列 第3欄(寬) \"-30\": 尺寸為負")) << r;
    // A C number parser would take 0x1p5 as 32, a believable width, so the text itself has to be
    // refused and not just the value range.
    EXPECT_TRUE(has(r, "第5列 第3欄(寬) \"0x1p5\": 不是十進位數字")) << r;
    EXPECT_TRUE(has(r, "第6列 第4欄(深) \"inf\": 不是十進位數字")) << r;
    EXPECT_TRUE(has(r, "第7列 第6欄(端面根數) \"0x4\": 不是 0 以上的整數")) << r;
    EXPECT_TRUE(has(r, "第8列 第10欄(側面繫筋數) \"-1\": 不是 0 以上的整數")) << r;
    EXPECT_TRUE(has(r, "第10列 第3欄(寬) \"1e30\": 柱寬深 1e30 不在 1 至 10000 之間")) << r;
    // 10001 is the first whole number past the upper bound of 10000.
    EXPECT_TRUE(has(r, "第11列 第4欄(深) \"10001\": 柱寬深 10001 不在 1 至 10000 之間")) << r;
    EXPECT_TRUE(has(r, "NG: 柱: 略過 7 列, 讀入 2 列")) << r;
}

TEST_F(Vandex, AFileThatIsNoWorkbookThrows) {
    vorn_test::TempDir dir;
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // import opens the file.
    std::ofstream(dir.file("text.xlsx")) << "not a workbook";
    for (const std::string& path : {dir.file("none.xlsx"), dir.file("text.xlsx")}) {
        try {
            read(path);
            ADD_FAILURE() << path;
        } catch (const CString& text) {
            // A file that is there is no missing file: the real reason.
            const std::string head = path == dir.file("none.xlsx") ? "NG: no such file= " + path
                                                                   : "NG: cannot read the workbook " + path + ": ";
            EXPECT_EQ(text.str().rfind(head, 0), 0u) << text;
        }
    }
    EXPECT_TRUE(out.empty());
}

TEST(XlsxReader, ACutWorkbookNeverCrashes) {
    std::ifstream in(fixture("columns.xlsx"), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string whole = s.str();
    vorn_test::TempDir dir;
    const std::string path = dir.file("cut.xlsx");
    // Prefixes of 0, 61, 122 and so on bytes, each shorter than the whole file. The first is an
    // empty file.
    for (size_t cut = 0; cut < whole.size(); cut += 61) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, cut);
        std::string why;
        auto book = vorn::office::XlsxBook::open(path, why);
        // A cut file is not required to fail, only to give a reason when it does.
        if (!book) {
            EXPECT_FALSE(why.empty()) << cut;
        }
    }
    // The uncut file must open, which shows that the refusals above come from the cutting and not
    // from the workbook.
    std::string why;
    auto book = vorn::office::XlsxBook::open(fixture("columns.xlsx"), why);
    ASSERT_TRUE(book) << why;
    const vorn::office::XlsxSheet* sheet = book->sheet("柱");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->first_row(), 0);
    EXPECT_EQ(sheet->last_row(), 10);
    EXPECT_EQ(sheet->cell(1, 10), "端面繫筋");
    // The reader returns the cell as typed; taking "12 - #8" as 12#8 is done later by the import.
    EXPECT_EQ(sheet->cell(3, 4), "12 - #8");
    EXPECT_EQ(sheet->cell(10, 2), "40.5");
}

}  // namespace

#include "Drawing_Read_vandex.h"

namespace {

TEST_F(Vandex, DrawingReadPrintsTheRowsAsColumnRecords) {
    std::string text;
    CString why;
    ASSERT_EQ(drawing_read_vandex_columns(building.get(), fixture("columns.xlsx").c_str(), text, why), 1) << why;
    // One standard record per drawing, the story as the row label; the
    // model gains no drawing.
    for (const char* name : {"C1", "C2", "C5", "C6"}) EXPECT_TRUE(has(text, std::string("RECT ") + "      " + name)) << text;
    EXPECT_TRUE(has(text, "//")) << text;
    EXPECT_TRUE(has(text, "3F   RECT")) << text;
    // C5's story is not in the building, so its record is labelled with a question mark in place
    // of a story.
    EXPECT_TRUE(has(text, "?   RECT")) << text;
    EXPECT_EQ(drawing_read_vandex_columns(building.get(), "/no/such.xlsx", text, why), 0);
    EXPECT_EQ(why.str().rfind("NG: no such file= /no/such.xlsx", 0), 0u) << why;
    // Every row skipped: nothing read, the run fails.
    CVORN_EXCEL_Sheet sheet("柱", 11);
    const char* const row[] = {"3F", "C1", "-30", "60", "12#8", "4", "4", "#4@10", "#4@15", "0", "0"};
    sheet.set_text(0, 0, "Vandex 柱配筋表");
    for (long c = 0; c < 11; ++c) sheet.set_text(2, c, row[c]);
    vorn_test::TempDir dir;
    const std::string path = dir.file("skipped.xlsx");
    ASSERT_EQ(VORN_EXCEL_out1(nullptr, path.c_str(), {sheet}, &why), 1) << why;
    // Skipped rows alone do not fail a run: the fixture workbook above has four and still returns
    // 1. The result is 0 here because the only row has a negative width and nothing is left.
    EXPECT_EQ(drawing_read_vandex_columns(building.get(), path.c_str(), text, why), 0);
    EXPECT_NE(why.Find("柱 沒有讀入任何一列"), -1) << why;
}

}  // namespace

namespace {

// The workbook gives no confined length: each drawing takes the larger
// section size, at least 45 cm, on 5 cm steps (as a drawing read without its
// length does), never 0.
TEST_F(Vandex, DrawingsTakeTheConfinedLengthOfTheirSection) {
    read(fixture("columns.xlsx"));
    ASSERT_EQ(out.size(), 4u) << reports();
    const struct {
        const char* name;
        // C1 is 60 x 80, so its depth decides and 80 is already on a step. C6 is 40.5 wide and
        // ends at the 45 minimum.
        double length;  // by hand: max(45, b, h), up to a 5 cm step
    } cases[] = {{"C1", 80.0}, {"C2", 50.0}, {"C5", 45.0}, {"C6", 45.0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(out[i]->get_name(), cases[i].name);
        EXPECT_DOUBLE_EQ(out[i]->get_confined_length(), cases[i].length) << cases[i].name;
    }
}

}  // namespace
