// The xlsx writer read back by the project's reader: texts stay texts and
// numbers numbers, column widths and merged ranges come back, the table of
// a header and rows lands from the first row; a sheet the writer refuses
// leaves the file that was there as it was and no temporary file behind.
// The template of examples/templates (written by openpyxl) gives its title
// rows' kinds, widths and merged range.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "temp_dir.h"
#include "test_path.h"
#include "xlsx_reader.h"
#include "xlsx_writer.h"

using vorn::office::XlsxBook;
using vorn::office::XlsxRange;

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(XlsxWriter, CellsWidthsAndMergesReadBack) {
    vorn_test::TempDir dir;
    const std::string path = dir.file("book.xlsx");
    CVORN_EXCEL_Sheet a("柱", 0);
    a.set_text(0, 0, "柱表");
    a.set_number(0, 10, 1.0);
    a.set_number(2, 2, 62.5);
    a.set_text(2, 3, "62.5");  // a text that reads as a number stays a text
    a.set_text(3, 0, "");      // an empty text is no cell
    a.set_width(1, 12.0);
    a.merge(XlsxRange{0, 0, 0, 3});
    CVORN_EXCEL_Sheet t("RCB", 3);
    t.mo_Header = {{"#", 4}, {"", 6}, {"ENDI", 2}};
    t.mo_Cells = {"2FG1", "D25", "4", "RFG2", "", "3"};
    CString why;
    ASSERT_EQ(VORN_EXCEL_out1("", path.c_str(), {a, t}, &why), 1) << why.GetString();
    EXPECT_FALSE(std::filesystem::exists(path + ".part~"));

    std::string error;
    auto book = XlsxBook::open(path, error);
    ASSERT_TRUE(book) << error;
    ASSERT_EQ(book->sheets().size(), 2u);
    const auto* s = book->sheet("柱");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->cell(0, 0), "柱表");
    EXPECT_FALSE(s->is_number(0, 0));
    EXPECT_TRUE(s->is_number(0, 10));
    EXPECT_EQ(s->cell(0, 10), "1");
    EXPECT_TRUE(s->is_number(2, 2));
    EXPECT_EQ(s->cell(2, 2), "62.5");
    EXPECT_FALSE(s->is_number(2, 3));
    EXPECT_EQ(s->cell(2, 3), "62.5");
    EXPECT_EQ(s->cells().count(3), 0u);
    ASSERT_EQ(s->column_widths().count(1), 1u);
    EXPECT_NEAR(s->column_widths().at(1), 12.0, 1.0 / 14);  // as the file held it: a copy keeps it
    ASSERT_EQ(s->merged().size(), 1u);
    EXPECT_EQ(s->merged()[0], (XlsxRange{0, 0, 0, 3}));

    const auto* r = book->sheet("RCB");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->cell(0, 0), "#");
    EXPECT_EQ(r->cell(0, 1), "");
    EXPECT_EQ(r->cell(0, 2), "ENDI");
    EXPECT_EQ(r->cell(1, 0), "2FG1");
    EXPECT_EQ(r->cell(2, 0), "RFG2");
    EXPECT_EQ(r->cell(2, 2), "3");
    EXPECT_FALSE(r->is_number(2, 2));  // every table cell a text
    ASSERT_EQ(r->column_widths().count(1), 1u);
    // A header's integer is the width shown: the file holds it with the
    // cell padding (5 pixels of 7-pixel characters).
    EXPECT_NEAR(r->column_widths().at(1), 6.0 + 5.0 / 7, 1.0 / 14);
}

TEST(XlsxWriter, RefusalKeepsTheOldFile) {
    vorn_test::TempDir dir;
    const std::string path = dir.file("book.xlsx");
    {
        std::ofstream(path) << "the old file";
    }
    struct Case {
        const char* what;
        std::vector<CVORN_EXCEL_Sheet> sheets;
        const char* said;
    };
    CVORN_EXCEL_Sheet bad_name("a/b:c", 0);
    CVORN_EXCEL_Sheet long_text("ok", 0);
    long_text.set_text(0, 0, std::string(40000, 'x'));
    CVORN_EXCEL_Sheet far("ok", 0);
    far.set_text(2000000, 0, "x");
    CVORN_EXCEL_Sheet twice("同名", 0);
    const Case cases[] = {
        {"a sheet name Excel refuses", {bad_name}, "a/b:c"},
        {"a text longer than a cell holds", {long_text}, "32767"},
        {"a row beyond the sheet", {far}, "超出工作表範圍"},
        {"two sheets of one name", {twice, twice}, "工作表重複"},
        {"no sheet", {}, "沒有工作表"},
    };
    for (const Case& c : cases) {
        CString why;
        EXPECT_EQ(VORN_EXCEL_out1("", path.c_str(), c.sheets, &why), 0) << c.what;
        EXPECT_NE(why.Find(c.said), -1) << c.what << ": " << why.GetString();
        EXPECT_EQ(slurp(path), "the old file") << c.what;
        EXPECT_FALSE(std::filesystem::exists(path + ".part~")) << c.what;
    }
    CString why;
    EXPECT_EQ(VORN_EXCEL_out1("", dir.file("no/such/folder/x.xlsx").c_str(), {CVORN_EXCEL_Sheet("a", 0)}, &why), 0);
    EXPECT_FALSE(why.IsEmpty());
}

// The workbook goes through the atomic writer: a link to the output is
// written through (the link stays, its file gets the workbook), a FIFO or a
// device is refused by name and left as it was.
TEST(XlsxWriter, WritesThroughALinkAndRefusesADeviceOrFifo) {
    vorn_test::TempDir dir;
    const std::string target = dir.file("kept.xlsx"), link = dir.file("demo.xlsx");
    std::ofstream(target) << "the old file";
    std::filesystem::create_symlink(target, link);
    CVORN_EXCEL_Sheet sheet("柱", 0);
    sheet.set_text(0, 0, "C1");
    CString why;
    ASSERT_EQ(VORN_EXCEL_out1("", link.c_str(), {sheet}, &why), 1) << why.GetString();
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    std::string error;
    auto book = XlsxBook::open(target, error);
    ASSERT_TRUE(book) << error;
    EXPECT_EQ(book->sheet("柱")->cell(0, 0), "C1");

    const std::string fifo = dir.file("fifo.xlsx");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/null")}) {
        EXPECT_EQ(VORN_EXCEL_out1("", path.c_str(), {sheet}, &why), 0) << path;
        EXPECT_NE(why.Find(path.c_str()), -1) << why.GetString();
        EXPECT_NE(why.Find("not a file"), -1) << why.GetString();
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

#ifdef VORN_TEMPLATES_DIR
TEST(XlsxReader, OpenpyxlTemplateGivesKindsWidthsAndMerges) {
    std::string error;
    auto book = XlsxBook::open(std::string(VORN_TEMPLATES_DIR) + "/VORN_TALM_template_beam_rebar1.xlsx", error);
    ASSERT_TRUE(book) << error;
    for (const char* name : {"大梁配筋", "小梁配筋", "地梁配筋", "柱"}) {
        const auto* s = book->sheet(name);
        ASSERT_TRUE(s) << name;
        EXPECT_EQ(s->first_row(), 0) << name;
        EXPECT_EQ(s->cell(0, 0), std::string(name) + "表");
        EXPECT_EQ(s->cell(1, 0), "樓層");
        EXPECT_FALSE(s->is_number(1, 0));
        ASSERT_EQ(s->merged().size(), 1u) << name;
        EXPECT_EQ(s->merged()[0], (XlsxRange{0, 0, 0, 3}));
        ASSERT_EQ(s->column_widths().count(1), 1u) << name;
        EXPECT_DOUBLE_EQ(s->column_widths().at(1), 12.0);
    }
    const auto* c = book->sheet("柱");
    EXPECT_TRUE(c->is_number(0, 10));
    EXPECT_EQ(c->cell(0, 10), "1");
}
#endif
