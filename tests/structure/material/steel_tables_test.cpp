// Steel section tables: the shapes' formulas against hand-worked sections,
// table rows, the reader's refusals and the database of the profile's tables.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CKT_Steel_Record.h"
#include "CKT_Steel_Table.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_FileSystem.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "private_profile.h"
#include "temp_dir.h"
#include "test_path.h"
#include "text_codec.h"

// The tests below write [Material_Parameter] keys through ini_write; SetUp clears that section, so
// the order in which the tests run does not matter.
VORN_TEST_PRIVATE_PROFILE();

namespace {

using vorn_test::TempDir;
using vorn_test::write_bytes;

const char* const kHead =
    "RH型鋼斷面性質表\n"
    "物件名稱: CKT_Steel_Record_RH\n"
    "前置碼:   RH, H\n"
    "┌─────┬─────┬─────┬─────┬─────┬─────┐\n"
    "│ 規格 │    H     │    B     │    t1    │    t2    │ 單位質量 │\n"
    "├─────┼─────┼─────┼─────┼─────┼─────┤\n";

// Gives a test its own folder for table files and its own capture of diagnostics. A test that goes
// through several cases calls fresh() before each, because messages() hands back everything
// captured since the last one.
class SteelTables : public ::testing::Test {
protected:
    void SetUp() override {
        fresh();
        // With a null key the Windows call of this form drops the whole section, so a density or
        // folder written by an earlier test cannot change the weights expected here.
        WritePrivateProfileStringKT("Material_Parameter", nullptr, nullptr, nullptr);
    }
    // The tables report to the diagnostics sink, as errors, and open no box
    // of their own.
    std::vector<CVORN_Diagnostics::Capture::Report> messages() {
        // Checked on each call, so a test that asks for its messages also proves that nothing went
        // to the message service since the last fresh().
        EXPECT_TRUE(vorn::MessageService::get().records().empty());
        auto reports = capture->reports();
        for (const auto& r : reports) EXPECT_EQ(r.kind, CVORN_Diagnostics::kError) << r.text;
        return reports;
    }
    void fresh() {
        // The old capture ends before the new one is constructed, so two captures never overlap.
        capture.reset();
        capture.emplace();
        vorn::MessageService::get().reset();
    }
    std::optional<CVORN_Diagnostics::Capture> capture;
    // Writes the bytes as given, with no conversion, and returns the full path that the reader's
    // messages are compared with. Loops pass one name again and again, so the text of the next
    // case takes the place of the last.
    std::string table(const std::string& name, const std::string& text) {
        std::string path = dir.file(name);
        write_bytes(path, text);
        return path;
    }
    TempDir dir;
};

// A section made from its name by a table of the class and prefix.
std::unique_ptr<CKT_Steel_Record> made(const char* cls, const char* prefix, const char* name, TempDir& dir) {
    // The shortest head that reads: title, class and prefix, then one character for each of the
    // three frame lines. It has no rows, so whatever is made from it comes from the name alone.
    std::string text = std::string("表\n物件名稱: ") + cls + "\n前置碼: " + prefix + "\n┌\n│\n├\n";
    std::string path = dir.file(std::string(cls) + ".tbl");
    write_bytes(path, text);
    CKT_Steel_Table t;
    // An EXPECT, since gtest's fatal ASSERT macros can stand only in functions that return void.
    EXPECT_EQ(t.Read(path.c_str()), 1);
    // The table dies on return while the record lives on with the caller, who owns it. A record
    // made from a name must therefore not lean on its table.
    return std::unique_ptr<CKT_Steel_Record>(t.create_record(CString(name)));
}

// Each shape gets a table of its own class, and the name is the one source of its dimensions. The
// figures over the cases are areas and perimeters worked by hand, so an error in a shape's formula
// shows without trusting another part of the code.
TEST_F(SteelTables, ShapesMadeFromTheirNamesMatchHandWorkedSections) {
    // Area (mm²) × 7850 kg/m³; paint perimeters in mm / 1000.
    struct Case {
        const char* cls;
        const char* prefix;
        const char* name;
        const char* expect_name;
        // Weight is in kg/m: 4533 mm² is 0.004533 m², times 7850 gives 35.58405. paint3 leaves out
        // one flange face and paint4 has it, so for the RH section the two differ by the 150 mm
        // width, 1.037 against 1.187. Box, angle, channel and lipped shapes have the same value in
        // both.
        double weight, paint3, paint4;
    } cases[] = {
        // (300 − 18)·6.5 + 2·150·9 = 4533 mm²; 2(300 − 6.5) + 600 − 150 = 1037
        {"CKT_Steel_Record_RH", "RH", "RH300x150x6.5x9", "RH300X150X6.5X9", 35.58405, 1.037, 1.187},
        // 2(2·300 − 10) + 600 − 300 = 1480
        {"CKT_Steel_Record_H", "H", "H300x300x10x15", "H300X300X10X15", 91.845, 1.480, 1.780},
        // 2(200 − 18)·9 + 2·200·9 = 6876 mm²
        {"CKT_Steel_Record_B", "BOX", "BOX200x200x9", "BOX200X200X9", 53.9766, 0.800, 0.800},
        // (100 − 10)·10 + 100·10 = 1900 mm²
        {"CKT_Steel_Record_L", "L", "L100x100x10", "L100X100X10", 14.915, 0.400, 0.400},
        // (90 − 12)·12 + 150·12 = 2736 mm²
        {"CKT_Steel_Record_AB_L", "AL", "AL150X90X12", "AL150X90X12", 21.4776, 0.480, 0.480},
        // (200 − 22)·7.5 + 2·80·11 = 3095 mm²; 400 + 160 + 2(80 − 7.5) = 705
        {"CKT_Steel_Record_C", "C", "C200x80x7.5x11", "C200X80X7.5X11", 24.29575, 0.705, 0.705},
        // (100 − 6.4)·3.2 + 2·50·3.2 + 2(20 − 3.2)·3.2 = 727.04 mm²;
        // 200 + 100 + 40 + 2(50 − 6.4) + 2(20 − 3.2) = 460.8
        {"CKT_Steel_Record_Rib", "LC", "LC100x50x20x3.2", "LC100X50X20X3.2", 5.707264, 0.4608, 0.4608},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = made(c.cls, c.prefix, c.name, dir);
        ASSERT_TRUE(r);
        EXPECT_STREQ(r->GetRuntimeClass()->m_lpszClassName, c.cls);
        // The name comes back with its x's in upper case, the form that find_record compares with.
        EXPECT_STREQ(r->get_moName(), c.expect_name);
        // A section made from a name has no designation cell, so its standard size equals its
        // name. For a row read from a file the two differ.
        EXPECT_STREQ(r->get_moStandSize(), c.expect_name);
        EXPECT_NEAR(r->get_mdUnitQuanity(), c.weight, 1e-6);
        EXPECT_NEAR(r->get_md3Paint(), c.paint3, 1e-9);
        EXPECT_NEAR(r->get_md4Paint(), c.paint4, 1e-9);
    }
    // The name gives one thickness, 9, after the two sides, and the box takes it for both pairs of
    // walls, Tx and Ty.
    auto box = made("CKT_Steel_Record_B", "BOX", "BOX200x200x9", dir);
    auto* b = dynamic_cast<CKT_Steel_Record_B*>(box.get());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->get_mdH(), 200);
    EXPECT_EQ(b->get_mdB(), 200);
    EXPECT_EQ(b->get_mdTx(), 9);
    EXPECT_EQ(b->get_mdTy(), 9);
}

TEST_F(SteelTables, UnitWeightTakesTheProfilesDensity) {
    // Written before the section is made, since the weight is worked out with the density found in
    // the profile.
    ini_write("Material_Parameter", "mdSteelWeight", nullptr, "%s", "7800");
    auto r = made("CKT_Steel_Record_RH", "RH", "RH300x150x6.5x9", dir);
    // 0.004533 m² times 7800 is 35.3574, against 35.58405 at the usual 7850, far outside the
    // tolerance.
    EXPECT_NEAR(r->get_mdUnitQuanity(), 4533e-6 * 7800, 1e-9);
}

TEST_F(SteelTables, RowsGiveNamesWeightsAndPaintAsWritten) {
    // Three rows of different lengths: six cells without paint, eight with both paint areas, and
    // eight with the first paint cell blank. After them come lines that must not count as rows,
    // the last one well formed but below the closing border.
    std::string path = table("RH.tbl", std::string(kHead) +
                                           "│ RH300x150 │ 300 │ 150 │ 6.5 │ 9 │ 36.7 │\n"
                                           "│ RH300x150 │ 300 │ 150 │ 6.5 │ 9 │ 36.7 │ 1.10 │ 1.25 │\n"
                                           "│ RH350x175 │ 350 │ 175 │ 7 │ 11 │ 49.6 │  │ 1.30 │\n"
                                           "   \n"
                                           "├─────┼─────┤\n"
                                           "└─────┴─────┘\n"
                                           "│ RH999 │ 1 │ 1 │ 1 │ 1 │ 1 │\n");
    CKT_Steel_Table t;
    ASSERT_EQ(t.Read(path.c_str()), 1);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(t.get_moFileName(), path.c_str());
    EXPECT_EQ(t.get_moClassName(), "CKT_Steel_Record_RH");
    const auto& rows = t.get_moSteel_Record_List();
    ASSERT_EQ(rows.size(), 3u);  // the blank line, the rule and what follows the border are no rows
    // The name is built from the prefix and the dimension cells, so it carries the thicknesses
    // that the designation cell RH300x150 leaves out.
    EXPECT_STREQ(rows[0]->get_moName(), "RH300X150X6.5X9");
    // The designation stays as the file has it, lower-case x included.
    EXPECT_STREQ(rows[0]->get_moStandSize(), "RH300x150");
    // The weight cell wins over the formula, which would give 35.58405 for this section.
    EXPECT_DOUBLE_EQ(rows[0]->get_mdUnitQuanity(), 36.7);
    // With no paint cells both areas come from the dimensions, the same 1.037 and 1.187 as for a
    // section made from its name.
    EXPECT_NEAR(rows[0]->get_md3Paint(), 1.037, 1e-12);
    EXPECT_NEAR(rows[0]->get_md4Paint(), 1.187, 1e-12);
    EXPECT_DOUBLE_EQ(rows[1]->get_md3Paint(), 1.10);
    EXPECT_DOUBLE_EQ(rows[1]->get_md4Paint(), 1.25);
    // A blank 3-side cell is computed; the 4-side cell after it stays its own.
    EXPECT_NEAR(rows[2]->get_md3Paint(), (2 * (350 - 7) + 700 - 175) / 1000.0, 1e-12);
    // The cells are filled by position: a blank seventh cell does not move the eighth forward. The
    // computed three-side area is (686 + 700 − 175) / 1000 = 1.211, while 1.30 is taken as
    // written.
    EXPECT_DOUBLE_EQ(rows[2]->get_md4Paint(), 1.30);
    // The thicknesses belong to the RH class and not to the base record, hence the cast.
    auto* rh = dynamic_cast<CKT_Steel_Record_RH*>(rows[2].get());
    ASSERT_TRUE(rh);
    EXPECT_EQ(rh->get_mdT1(), 7);
    EXPECT_EQ(rh->get_mdT2(), 11);
}

TEST_F(SteelTables, CodePage950AndCrLfReadAsUtf8) {
    std::string text = std::string(kHead) + "│ RH300x150 │ 300 │ 150 │ 6.5 │ 9 │ 36.7 │\n";
    std::string crlf;
    // Works byte by byte on UTF-8. That cannot split a character, because the bytes of a
    // multi-byte character are 0x80 or above and never equal a line feed.
    for (char c : text) crlf += (c == '\n') ? std::string("\r\n") : std::string(1, c);
    // The conversion covers the head as well, so the frame characters and the Chinese labels must
    // be recognised from code page 950 too.
    std::string path = table("RH.tbl", vorn::utf8_to_cp950(crlf));
    CKT_Steel_Table t;
    ASSERT_EQ(t.Read(path.c_str()), 1);
    ASSERT_EQ(t.get_moSteel_Record_List().size(), 1u);
    EXPECT_STREQ(t.get_moSteel_Record_List()[0]->get_moName(), "RH300X150X6.5X9");
    // Index -1 asks for the whole list, joined by a comma without the blank that stands in the
    // file: "RH, H" becomes "RH,H".
    EXPECT_EQ(t.get_moPreFixName(-1), "RH,H");
}

TEST_F(SteelTables, ASixLineFileIsATableWithoutRows) {
    std::string path = table("RH.tbl", kHead);
    CKT_Steel_Table t;
    // Having no rows is no error. The B table of the database test and the tables built by made()
    // depend on this.
    EXPECT_EQ(t.Read(path.c_str()), 1);
    EXPECT_TRUE(t.get_moSteel_Record_List().empty());
    EXPECT_TRUE(messages().empty());
}

// Each case breaks one line. The reader must return 0, keep no rows and send one message that
// starts with the path and the line number and goes on to say what was wrong there.
TEST_F(SteelTables, BadFilesAreRefusedNamingFileAndLine) {
    const std::string head(kHead);
    const std::string row = "│ RH300x150 │ 300 │ 150 │ 6.5 │ 9 │ 36.7 │\n";
    // Ends after the prefix line, so the first line found wanting is the fourth, where the top
    // border should be.
    std::string lines3 = "RH型鋼斷面性質表\n物件名稱: CKT_Steel_Record_RH\n前置碼:   RH\n";
    // The text is a std::string so that it can hold a NUL. The last case passes the byte count 58
    // for that reason, since a plain literal would end at the NUL; each of its seven bars takes
    // three bytes in UTF-8. Change the row and the count has to follow.
    struct Case {
        const char* what;
        std::string text;
        // Counted from 1 over the whole file, head included.
        int line;
        const char* detail;  // a further text the message holds
    } cases[] = {
        {"empty file", "", 1, "正確如 \"RH型鋼斷面性質表\""},
        {"head cut after line 3", lines3, 4, "正確如 \"┌"},
        {"line 2 of three pieces", "t\n物件名稱: CKT_Steel_Record_RH x\n前置碼: RH\n┌\n│\n├\n", 2,
         "正確如 \"物件名稱: CKT_Steel_Record_RH\""},
        {"an unknown class", "t\n物件名稱: CKT_Steel_Record_Q\n前置碼: RH\n┌\n│\n├\n", 2,
         "無法產生之物件 : CKT_Steel_Record_Q"},
        {"a class of another kind", "t\n物件名稱: CKT_Steel_Table\n前置碼: RH\n┌\n│\n├\n", 2,
         "無法產生之物件 : CKT_Steel_Table"},
        {"a class that cannot be made", "t\n物件名稱: CRecord\n前置碼: RH\n┌\n│\n├\n", 2,
         "無法產生之物件 : CRecord"},
        // The base row class took every line as a section without a name.
        {"the base row class", "t\n物件名稱: CKT_Steel_Record\n前置碼: RH\n┌\n│\n├\n│ RH300x150 │ 300 │\n", 2,
         "無法產生之物件 : CKT_Steel_Record"},
        {"no prefix", "t\n物件名稱: CKT_Steel_Record_RH\n前置碼:  , \n┌\n│\n├\n", 3, "正確如 \"前置碼:   RH\""},
        {"a cell abc", head + row + "│ RH350x175 │ 350 │ abc │ 7 │ 11 │ 49.6 │\n", 8, "abc"},
        {"paint cell abc", head + row + "│ RH350x175 │ 350 │ 175 │ 7 │ 11 │ 49.6 │ abc │\n", 8, "abc"},
        {"too few cells", head + "│ RH300x150 │ 300 │ 150 │ 6.5 │ 9 │\n", 7, "欄數不足"},
        {"a name cell of blanks", head + "│           │ 300 │ 150 │ 6.5 │ 9 │ 36.7 │\n", 7, "名稱欄空白"},
        {"a blank dimension", head + "│ RH300x150 │ 300 │     │ 6.5 │ 9 │ 36.7 │\n", 7, "第 3 欄空白"},
        // Weights and areas no section has were taken (a total of inf).
        {"a unit weight of 1e308", head + row + "│ RH350x175 │ 350 │ 175 │ 7 │ 11 │ 1e308 │\n", 8, "第 6 欄單位質量 1e308"},
        {"a negative unit weight", head + "│ RH300x150 │ 300 │ 150 │ 6.5 │ 9 │ -91.845 │\n", 7, "第 6 欄單位質量 -91.845"},
        {"a unit weight of 0", head + "│ RH300x150 │ 300 │ 150 │ 6.5 │ 9 │ 0 │\n", 7, "第 6 欄單位質量 0"},
        {"a negative paint area", head + "│ RH300x150 │ 300 │ 150 │ 6.5 │ 9 │ 36.7 │ -1 │\n", 7, "第 7 欄三面油漆面積 -1"},
        {"a negative web", head + "│ RH300x150 │ 300 │ 150 │ -6.5 │ 9 │ 36.7 │\n", 7, "第 4 欄尺寸 -6.5 不可為負"},
        {"a dimension 6.5x", head + "│ RH300x150 │ 300 │ 150 │ 6.5x │ 9 │ 36.7 │\n", 7, "第 4 欄不是數值 : 6.5x"},
        {"a paint area from a huge size", head + "│ RH300x150 │ 3e300 │ 150 │ 6.5 │ 9 │ 36.7 │\n", 7,
         "第 7 欄三面油漆面積 (由尺寸算出)"},
        // A NUL cut the designation short: a row without its name was taken.
        {"a NUL in a name", head + std::string("│ \0RH300x150 │ 300 │ 150 │ 6.5 │ 9 │ 36.7 │\n", 58), 7, "含控制字元"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the message of the case before, so the count of one below is for this file alone.
        fresh();
        std::string path = table("bad.tbl", c.text);
        CKT_Steel_Table t;
        EXPECT_EQ(t.Read(path.c_str()), 0);
        EXPECT_TRUE(t.get_moSteel_Record_List().empty());
        auto shown = messages();
        // Reading stops with one message and does not add more for the lines that follow.
        ASSERT_EQ(shown.size(), 1u);
        std::string expect_head = path + "的第" + std::to_string(c.line) + "行格式不正確!\n";
        // rfind with start 0 can match only at the beginning, so this asks whether the message
        // starts with path and line.
        EXPECT_EQ(shown[0].text.rfind(expect_head, 0), 0u) << shown[0].text;
        EXPECT_NE(shown[0].text.find(c.detail), std::string::npos) << shown[0].text;
    }
}

TEST_F(SteelTables, ACutOrGarbledFileIsRefusedOrReadWhole) {
    const std::string text = std::string(kHead) + "│ RH300x150 │ 300 │ 150 │ 6.5 │ 9 │ 36.7 │ 1.10 │ 1.25 │\n" +
                             "│ RH350x175 │ 350 │ 175 │ 7 │ 11 │ 49.6 │\n└─────┘\n";
    // Cut at every byte: a refusal with its one message, or rows that are
    // whole sections (a cut in the last cells may leave a shorter number).
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        SCOPED_TRACE(cut);
        fresh();
        std::string path = table("cut.tbl", text.substr(0, cut));
        CKT_Steel_Table t;
        int ok = t.Read(path.c_str());
        // Result and message go together: a refusal sends one message, a success sends none.
        EXPECT_EQ(messages().size(), ok ? 0u : 1u);
        for (const auto& row : t.get_moSteel_Record_List()) {
            EXPECT_STRNE(row->get_moStandSize(), "");
            // Both rows of the text begin with RH3, so another beginning would mean a name put
            // together from a damaged row.
            EXPECT_EQ(std::string(row->get_moName()).rfind("RH3", 0), 0u);
        }
    }
    // Bytes that are neither UTF-8 nor code page 950.
    fresh();
    // Ten bytes are "RH", two whole characters of three bytes and two bytes of a third, so the
    // text is already cut inside a character. The byte 0xFF that follows cannot occur in UTF-8.
    std::string path = table("garbled.tbl", std::string(kHead).substr(0, 10) + "\xFF\xFF\xFF\n");
    CKT_Steel_Table t;
    EXPECT_EQ(t.Read(path.c_str()), 0);
    ASSERT_EQ(messages().size(), 1u);
    // A file that cannot be decoded gets the message of a file that cannot be opened, without a
    // line number, since no line could be read from it.
    EXPECT_EQ(messages()[0].text.rfind("此" + path + "型鋼檔不能開啟!", 0), 0u);
}

TEST_F(SteelTables, AMissingFileIsNamed) {
    CKT_Steel_Table t;
    std::string path = dir.file("none.tbl");
    EXPECT_EQ(t.Read(path.c_str()), 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "此" + path + "型鋼檔不能開啟!");
}

TEST_F(SteelTables, LookUpByNameUsesTheFirstPrefixAndCase) {
    std::string path = table("RH.tbl", std::string(kHead) + "│ RH300x150 │ 300 │ 150 │ 6.5 │ 9 │ 36.7 │\n");
    CKT_Steel_Table t;
    ASSERT_EQ(t.Read(path.c_str()), 1);
    // Points into the table's own list, so it is valid only while t lives and keeps its rows. The
    // look-ups below must return this same object, not an equal one.
    const CKT_Steel_Record* row = t.get_moSteel_Record_List()[0].get();
    EXPECT_EQ(t.find_record(CString("rh300X150X6.5X9")), row);  // prefix without regard to case
    EXPECT_EQ(t.find_record(CString("H300X150X6.5X9")), row);   // any prefix, the key under the first
    EXPECT_EQ(t.find_record(CString("RH300x150x6.5x9")), nullptr);  // the rest with regard to case
    EXPECT_EQ(t.find_record(CString("BOX300X150X6.5X9")), nullptr);
    // A prefix without dimensions is no name of a section.
    EXPECT_EQ(t.find_record(CString("RH")), nullptr);
    EXPECT_EQ(t.is_table("rh"), 1);
    // is_table compares the whole prefix, so the first letter of RH is not enough.
    EXPECT_EQ(t.is_table("R"), 0);
    EXPECT_EQ(t.get_moPreFixName(0), "RH");
    EXPECT_EQ(t.get_moPreFixName(1), "H");
    EXPECT_THROW(t.get_moPreFixName(2), std::invalid_argument);
    // Only -1 has the special meaning of the whole list; an index below it is refused like one
    // past the end.
    EXPECT_THROW(t.get_moPreFixName(-2), std::invalid_argument);
    // Made from the name: not the row, not added to the table.
    std::unique_ptr<CKT_Steel_Record> made_row(t.create_record(CString("h300x150x6.5x9")));
    ASSERT_TRUE(made_row);
    EXPECT_STREQ(made_row->get_moName(), "RH300X150X6.5X9");
    // The computed weight, not the 36.7 of the row that has the same name.
    EXPECT_NEAR(made_row->get_mdUnitQuanity(), 35.58405, 1e-9);
    EXPECT_EQ(t.get_moSteel_Record_List().size(), 1u);
    // The prefix fits neither RH nor H, and the answer is a null pointer, not an exception.
    EXPECT_EQ(t.create_record(CString("BOX200x200x9")), nullptr);
}

TEST_F(SteelTables, TheDatabaseReadsTheProfilesTablesOnce) {
    ini_write("Material_Parameter", "SteelFilePath", nullptr, "%s", dir.path().c_str());
    // Comma and blank both separate the names, alone or together. The order in this key is the
    // order of the tables and so the order of the search.
    ini_write("Material_Parameter", "SteelFileNames", nullptr, "%s", "H, RH B");
    table("H.tbl", "H\n物件名稱: CKT_Steel_Record_H\n前置碼: H\n┌\n│\n├\n│ H300x300 │ 300 │ 300 │ 10 │ 15 │ 94 │\n");
    table("RH.tbl", std::string(kHead) + "│ RH300x150 │ 300 │ 150 │ 6.5 │ 9 │ 36.7 │\n");
    table("B.tbl", "B\n物件名稱: CKT_Steel_Record_B\n前置碼: BOX\n┌\n│\n├\n");
    CKT_Steel_DataBase db;
    ASSERT_EQ(db.read_all_tables(), 1);
    const auto& tables = db.get_moSteel_Table_List();
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(tables[0]->get_moFileName(), dir.file("H.tbl").c_str());
    EXPECT_EQ(tables[1]->get_moFileName(), dir.file("RH.tbl").c_str());
    EXPECT_EQ(tables[2]->get_moFileName(), dir.file("B.tbl").c_str());
    // H300X300X10X15 is in the first table; the RH table's prefix H would
    // find its own row only after it.
    EXPECT_DOUBLE_EQ(db.find_record(CString("H300X300X10X15"))->get_mdUnitQuanity(), 94);
    EXPECT_DOUBLE_EQ(db.find_record(CString("H300X150X6.5X9"))->get_mdUnitQuanity(), 36.7);
    // The table with this prefix was read but has no rows, so there is nothing to find. Making the
    // section, as below, needs only the class and the prefix.
    EXPECT_EQ(db.find_record(CString("BOX200X200X9")), nullptr);
    std::unique_ptr<CKT_Steel_Record> box(db.create_record(CString("BOX200x200x9")));
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->get_mdUnitQuanity(), 53.9766, 1e-9);

    // Read once: the files are not looked at again until the list is emptied.
    std::filesystem::remove(dir.file("RH.tbl"));
    EXPECT_EQ(db.read_all_tables(), 1);
    EXPECT_EQ(db.get_moSteel_Table_List().size(), 3u);
    EXPECT_TRUE(messages().empty());

    // A table failing in the middle leaves the database empty.
    db.empty();
    // H.tbl still reads, then RH.tbl is missing. The H table already read must be dropped as well,
    // so that a caller never searches half of the list.
    EXPECT_EQ(db.read_all_tables(), 0);
    EXPECT_TRUE(db.get_moSteel_Table_List().empty());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "此" + dir.file("RH.tbl") + "型鋼檔不能開啟!");
}

// A density no steel has weighed every section made from a name (-7850 a
// negative weight, 1e308 an infinite total): the database refuses it by its
// key and keeps what it read.
TEST_F(SteelTables, TheDatabaseRefusesADensityNoSteelHas) {
    ini_write("Material_Parameter", "SteelFilePath", nullptr, "%s", dir.path().c_str());
    ini_write("Material_Parameter", "SteelFileNames", nullptr, "%s", "RH");
    table("RH.tbl", std::string(kHead) + "│ RH300x150 │ 300 │ 150 │ 6.5 │ 9 │ 36.7 │\n");
    // The limits 7000 and 9000 are themselves taken and 6999 is not. Blanks around the number are
    // allowed, while text and nan are refused.
    const struct {
        const char* value;
        bool taken;
    } cases[] = {{"7850", true}, {" 7000 ", true}, {"9000", true}, {"-7850", false}, {"1e308", false},
                 {"0", false},   {"6999", false},  {"abc", false}, {"nan", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        fresh();
        ini_write("Material_Parameter", "mdSteelWeight", nullptr, "%s", c.value);
        // A new database for each density, because one that already holds its tables would not
        // read again.
        CKT_Steel_DataBase db;
        EXPECT_EQ(db.read_all_tables(), c.taken ? 1 : 0);
        const auto shown = messages();
        if (c.taken) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].text.find("[Material_Parameter] mdSteelWeight="), std::string::npos) << shown[0].text;
        EXPECT_NE(shown[0].text.find("7000 至 9000"), std::string::npos) << shown[0].text;
        // A refused density is not used in part either: the function falls back to 7850. The
        // tolerance 0 asks for exactly that value.
        EXPECT_NEAR(steel_unit_weight(), 7850, 0);
    }
}

TEST_F(SteelTables, TheTableFolderIsTakenFromTheProgramsFolderWhenRelative) {
    CString exe = CVORN_FileSystem::get().inq_EXE_Directory();
    // A relative folder hangs below the program's folder, so the working directory has no part in
    // it.
    EXPECT_EQ(steel_table_path(CString("tables"), CString("H")), exe + "/tables/H.tbl");
    EXPECT_EQ(steel_table_path(CString("/srv/steel"), CString("H")), "/srv/steel/H.tbl");
    // A drive letter makes the folder absolute on every platform. Its backslash is kept, and the
    // file name is joined with a forward slash.
    EXPECT_EQ(steel_table_path(CString("D:\\steel"), CString("H")), "D:\\steel/H.tbl");
}

TEST_F(SteelTables, TheExampleTablesRead) {
    ini_write("Material_Parameter", "SteelFilePath", nullptr, "%s/tables", VORN_TAKEOFF_EXAMPLES);
    ini_write("Material_Parameter", "SteelFileNames", nullptr, "%s", "RH H BOX L");
    CKT_Steel_DataBase db;
    ASSERT_EQ(db.read_all_tables(), 1) << (messages().empty() ? "" : messages()[0].text);
    // Each row's unit weight is its section's at 7850 kg/m³ (the README's).
    for (const auto& t : db.get_moSteel_Table_List())
        for (const auto& row : t->get_moSteel_Record_List()) {
            SCOPED_TRACE(row->get_moName());
            // Makes the section again from the row's own name, so the cells of the file are
            // checked against the formulas.
            std::unique_ptr<CKT_Steel_Record> same(t->create_record(CString(row->get_moName())));
            ASSERT_TRUE(same);
            // Half a unit of the third decimal, the precision of the written weights: 53.9766
            // stands as 53.977, a difference of 0.0004.
            EXPECT_NEAR(row->get_mdUnitQuanity(), same->get_mdUnitQuanity(), 0.0005);
            EXPECT_DOUBLE_EQ(row->get_md3Paint(), same->get_md3Paint());
        }
    EXPECT_NEAR(db.find_record(CString("RH300X150X6.5X9"))->get_mdUnitQuanity(), 35.584, 1e-12);
    EXPECT_NEAR(db.find_record(CString("BOX200X200X9"))->get_mdUnitQuanity(), 53.977, 1e-12);
    // The profile lists no table called BH, so this prefix has to be found among those of the
    // listed tables.
    EXPECT_NE(db.find_record(CString("BH400X400X13X21")), nullptr);
}

}  // namespace
