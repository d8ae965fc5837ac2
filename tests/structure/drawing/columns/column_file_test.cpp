// The column drawing block of the text file (DRAWING_FLOORS_COLUMNS >
// COLUMN-PAGE > COLUMN-TABLE > COLUMN-LINE > records): a write, a read into
// a fresh controller and a second write give the same text in every record
// format; a hand-typed block (comments, blank lines, tabs, commas, quoted
// names) reads; each malformed variant fails with its text and context; the
// file version decides whether FORMAT= is read; edited drawings are taken
// over by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CKT_Building.h"
#include "text_model_file.h"
#include "CKT_Building_text_buffer.h"
#include "CKT_DrawColumns_CIRC.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_DrawColumns_Stack.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_RebarTableCtl.h"
#include "MessageService.h"
#include "temp_dir.h"

namespace column_file_test {
namespace {

// Bars and hoops are held by size id and written by their text: a bar added with kBar10 shows up
// in the block as "#10".
const long kBar8 = REBAR_ID("#8");
const long kBar10 = REBAR_ID("#10");
const long kHoop4 = REBAR_ID("#4");

// The controller's block as UTF-8 text.
std::string block_of(CKT_DrawCtl_Column& control, int comments, long format) {
    // The block goes to memory through the same file wrapper that read_into puts on a disk file.
    // UTF-8 is set before anything is written, so the bytes compare directly with the literals in
    // the tests.
    CKT_TextFileBuffer buffer(CString("t"));
    buffer.SetEncoding(vorn::Encoding::utf8);
    CVORN_Ctl_CStdioFile file;
    init_FileCtl(file, &buffer);
    control.write_data(file, comments, format);
    return buffer.bytes();
}

// Reads text into control, with the file's version text; rethrows the
// reader's text.
void read_into(CKT_DrawCtl_Column& control, const std::string& text, const char* version = "") {
    // The reader gets a real file, since Open takes a path. The directory object must live until
    // read_talm has returned.
    vorn_test::TempDir dir;
    const std::string path = dir.file("columns.txt");
    vorn_test::write_bytes(path, text);
    CStdioFile in;
    // A failed ASSERT returns from this function only, which is why it must be void. The caller
    // then goes on with a controller that has read nothing.
    ASSERT_TRUE(in.Open(path.c_str(), CFile::modeRead | CFile::typeText));
    CVORN_Ctl_CStdioFile file;
    init_FileCtl(file, &in);
    file.set_version_text(version);
    control.read_talm(file);
}

// Turns the thrown CString into a return value so that tests can search it. A read that succeeds
// gives "(no error)", which then fails the text search instead of passing unnoticed. The
// controller, perhaps half filled, is dropped here.
CString read_error(const std::string& text, const char* version = "") {
    CKT_DrawCtl_Column control;
    try {
        read_into(control, text, version);
    } catch (const CString& e) {
        return e;
    }
    return CString("(no error)");
}

// Sets one hoop per zone at the spacings s0, s1 and s2. Zone 0 is the joint and zone 2 the middle;
// zone 1 is the one whose text carries the confined length after a comma, as in "2-#4@10,30". A
// drawing of another kind is left as it is.
void hoops(CKT_DrawColumns& d, long size, double s0, double s1, double s2) {
    const double s[3] = {s0, s1, s2};
    for (int z = 0; z < 3; ++z) {
        // get_stirrup is not in the base class, so both casts are tried and the one that fits
        // writes through the returned reference.
        if (auto* r = dynamic_cast<CKT_DrawColumns_RECT*>(&d)) r->get_stirrup(z) = CVORN_Stirrup(1, size, s[z]);
        if (auto* c = dynamic_cast<CKT_DrawColumns_CIRC*>(&d)) c->get_stirrup(z) = CVORN_Stirrup(1, size, s[z]);
    }
}

// Makes a rectangular drawing on the heap and hands it to the caller, who passes it on to a stack.
// With bars at 0 or below, the drawing gets no main bars. The confined length comes out as 80 for
// a 60 x 80 section and as 70 for 50 x 50.
CKT_DrawColumns_RECT* rect(const char* name, long row, double w, double h, long bars, long size) {
    auto* d = new CKT_DrawColumns_RECT;
    d->set_name(name);
    d->set_row(static_cast<short>(row));
    d->set_dimension(w, h);
    if (bars > 0) d->init_rebar(bars, size, 4.0);
    hoops(*d, kHoop4, 10.0, 10.0, 15.0);
    // 40.5, 0.125 and 0.25 are exact in a float, so the stored value carries no rounding of its
    // own into the text.
    d->set_required_area(40.5f);
    d->set_Av_s(0.125f, 0.25f);
    // At least the section's size, as the design lays it out.
    d->set_confined_length(static_cast<float>(std::max({70.0, w, h})));
    return d;
}

// One sheet "p-1" with one table: floor groups "1F~3F" and "4F~5F"; column
// line "C1" with a rectangular drawing in both rows, "C 2" (a name with a
// blank) with a circular one in the first row.
void fill(CKT_DrawCtl_Column& control, bool circular = true) {
    auto* sheet = new CKT_DrawSheet_Column;
    sheet->set_name("p-1");
    auto* table = new CKT_DrawGrid_Column;
    table->set_starting_point(12.5, -40.0);
    // A drawing's row is an index into this list: row 0 is "1F~3F" and row 1 is "4F~5F". The file
    // names the floor group instead of the row, so the reader finds the row by looking the name
    // up.
    table->get_names_FloorGroup() = {"1F~3F", "4F~5F"};
    CKT_DrawColumns_Stack stack;
    stack.set_name("C1");
    stack.add_record(rect("C1", 0, 60, 80, 16, kBar10));
    CKT_DrawColumns_RECT* upper = rect("C1", 1, 50, 50, 12, kBar8);
    upper->get_end_bars().set_ties(1);
    stack.add_record(upper);
    // The first argument is the column line's place in the table, which inq_location later gives
    // back as the column.
    table->add_columns_stack(0, &stack);
    // The table has taken the line over by now. The same local stack carries the next line, so it
    // is emptied first; otherwise "C 2" would start with C1's two drawings.
    stack.reset();
    if (circular) {
        stack.set_name("C 2");
        auto* c = new CKT_DrawColumns_CIRC;
        c->set_name("C 2");
        c->set_row(0);
        c->set_dimension(60.0);
        c->init_rebar(12, kBar8);
        c->set_confined_length(60.0f);
        c->set_required_area(30.25f);
        hoops(*c, kHoop4, 10.0, 10.0, 15.0);
        stack.add_record(c);
        table->add_columns_stack(1, &stack);
        stack.reset();
    }
    sheet->add_record(table);
    control.add_record(sheet);
}

// Gives the controller's own drawings, not copies, so tests edit a model through these pointers.
// They come column line by column line and row by row. After fill, [0] is C1 in "1F~3F", [1] is C1
// in "4F~5F" and [2] is the circular "C 2", present only when circular is true.
std::vector<CKT_DrawColumns*> drawings(CKT_DrawCtl_Column& control) {
    std::vector<CKT_DrawColumns*> out;
    control.get_DrawColumns(out);
    return out;
}

}  // namespace

// ---- round trips ------------------------------------------------------------------------------

TEST(ColumnDrawingFile, WriteReadWriteIsByteIdenticalInEveryFormat) {
    // Format 0 is the standard record over several lines, 1 the simple table line and 2 the
    // extended line.
    for (long format : {0L, 1L, 2L})
        for (int comments : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "format " << format << " comments " << comments);
            CKT_DrawCtl_Column original;
            fill(original);
            // Equal texts alone would not show a value that the writer leaves out, since it would
            // be absent from both. The drawings are therefore also compared as objects further
            // down.
            const std::string first = block_of(original, comments, format);
            CKT_DrawCtl_Column back;
            read_into(back, first);
            EXPECT_EQ(back.ml_Format, format);
            const std::string second = block_of(back, comments, format);
            EXPECT_EQ(first, second);
            // The same cells, names and kinds.
            std::vector<CKT_DrawColumns*> a = drawings(original), b = drawings(back);
            // Must stop the test on a mismatch, because the loop indexes both lists with the same
            // k.
            ASSERT_EQ(a.size(), b.size());
            for (size_t k = 0; k < a.size(); ++k) {
                long ca, ra, cb, rb;
                a[k]->inq_location(ca, ra);
                b[k]->inq_location(cb, rb);
                EXPECT_EQ(ca, cb);
                EXPECT_EQ(ra, rb);
                EXPECT_EQ(a[k]->get_name(), b[k]->get_name());
                // A rectangular drawing read back as a circular one would show here, apart from
                // its values.
                EXPECT_EQ(a[k]->GetRuntimeClass(), b[k]->GetRuntimeClass());
                // The standard record keeps everything; the simple lines the
                // sizes, the bar totals and the hoops.
                EXPECT_EQ(b[k]->is_equal(a[k], 1, format == 0 ? 1 : 0, 1, 1, format == 0 ? 1 : 0), 1);
            }
            auto* table = dynamic_cast<CKT_DrawGrid_Column*>(back.get_DrawSheets()[0]->get_drawings()[0]);
            ASSERT_NE(table, nullptr);
            EXPECT_EQ(table->get_names_ColumnLine(), (std::vector<CString>{"C1", "C 2"}));
            EXPECT_DOUBLE_EQ(table->get_starting_point().x, 12.5);
            // fill gives the table no name, so this one is supplied by the drawing classes
            // themselves.
            EXPECT_EQ(table->get_name(), "柱表-1");
        }
}

TEST(ColumnDrawingFile, StandardRecordKeepsBundlesTiesAndAnEmptyHoopZone) {
    CKT_DrawCtl_Column original;
    fill(original, false);
    auto* d = dynamic_cast<CKT_DrawColumns_RECT*>(drawings(original)[0]);
    // A bundle of two at a corner, a tie mark, no middle-zone hoop.
    d->get_end_bars().get_bundle(0)->add_one(kBar10);
    // The mark on the bundle and the tie count of the side are separate values in the record and
    // are set together here. The hand-typed "2 4 #8 #8/1 #8/1 #8" has the same form: 2 ties, 4
    // bundles, and two bundles marked "/1".
    d->get_side_bars().get_bundle(1)->ml_Tie = 1;
    d->get_side_bars().set_ties(1);
    // A default-made CVORN_Stirrup is the empty hoop for which is_empty() holds.
    d->get_stirrup(2) = CVORN_Stirrup();
    // A confined length set by hand shorter than the 80 cm side.
    d->set_confined_length(60.0f);
    const std::string text = block_of(original, 1, 0);
    // The three searches fix the notation: "+" joins the bars of one bundle, "/1" marks a tie, and
    // "-" stands for a zone without hoops. The "-" keeps the place of the third zone after the
    // confined length of 60.
    EXPECT_NE(text.find(" #10+#10 "), std::string::npos) << text;
    EXPECT_NE(text.find("#10/1"), std::string::npos) << text;
    EXPECT_NE(text.find(",60           -\n"), std::string::npos) << text;
    CKT_DrawCtl_Column back;
    read_into(back, text);
    auto* r = dynamic_cast<CKT_DrawColumns_RECT*>(drawings(back)[0]);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->is_equal(d, 1, 1, 1, 1, 1), 1);
    EXPECT_TRUE(r->get_stirrup(2).is_empty());
    // 60 is shorter than the 80 side but not under 45, so the reader keeps it. The hand-typed 30
    // is under 45 and becomes at least 80.
    EXPECT_FLOAT_EQ(r->get_confined_length(), 60.0f);
    EXPECT_EQ(r->get_side_bars().get_bundle(1)->ml_Tie, 1);
    EXPECT_EQ(block_of(back, 1, 0), text);
}

TEST(ColumnDrawingFile, CircularEmptyHoopZoneReadsBack) {
    CKT_DrawCtl_Column original;
    fill(original);
    auto* c = dynamic_cast<CKT_DrawColumns_CIRC*>(drawings(original)[2]);
    ASSERT_NE(c, nullptr);
    // The empty zone lies between two that have hoops, so a reader that skipped it would move the
    // third hoop into its place.
    c->get_stirrup(1) = CVORN_Stirrup();
    const std::string text = block_of(original, 0, 0);
    CKT_DrawCtl_Column back;
    read_into(back, text);
    EXPECT_EQ(block_of(back, 0, 0), text);
    auto* b = dynamic_cast<CKT_DrawColumns_CIRC*>(drawings(back)[2]);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->get_stirrup(1).is_empty());
}

// Names holding characters the reader splits at, trims or cuts (a form
// feed, a vertical tab, a blank at the end, the comment marker, a section
// head's "$") are written quoted and read back whole.
TEST(ColumnDrawingFile, NamesWithCharactersTheReaderTakesApartReadBackWhole) {
    // The sheet name stands on a line of its own. Without quotes "//" would read as a comment and
    // "$VORN_TALM" as the start of a section.
    for (const char* text_name : {"\f\vpage one \x01", "p//x", "//", "$VORN_TALM", "$x"}) {
        SCOPED_TRACE(text_name);
        CKT_DrawCtl_Column original;
        fill(original, false);
        const CString name(text_name);
        original.get_DrawSheets().front()->set_name(name);
        const std::string text = block_of(original, 0, 0);
        CKT_DrawCtl_Column back;
        read_into(back, text);
        // Stops the test before front() is called on an empty list, which is undefined.
        ASSERT_EQ(back.get_DrawSheets().size(), 1u);
        EXPECT_EQ(back.get_DrawSheets().front()->get_name(), name);
        EXPECT_EQ(block_of(back, 0, 0), text);
    }
}

TEST(ColumnDrawingFile, ExtendedLineLabelsBothDirections) {
    CKT_DrawCtl_Column original;
    fill(original, false);
    const std::string text = block_of(original, 1, 2);
    EXPECT_NE(text.find("15-3,//Y  15-4,//Y  15-3,//X  15-4,//X\n"), std::string::npos);
}

TEST(ColumnDrawingFile, SimpleLineOfTwoBarSizesReadsWithoutBars) {
    CKT_DrawCtl_Column original;
    fill(original, false);
    auto* d = dynamic_cast<CKT_DrawColumns_RECT*>(drawings(original)[0]);
    // One bar of the first end bundle becomes #8 while the others stay #10. A simple line has room
    // for a single size and count, so the writer puts "#3     0" there.
    d->get_end_bars().get_bundle(0)->mo_Bars[0] = kBar8;
    const std::string text = block_of(original, 0, 1);
    EXPECT_NE(text.find("C1 RECT   60.0   80.0    #3     0"), std::string::npos) << text;
    CKT_DrawCtl_Column back;
    read_into(back, text);
    std::map<long, long> counts;
    drawings(back)[0]->inq_rebars(counts);
    // A count of 0 makes no bars on reading, so the total holds no entry for any size. The bars
    // are not kept by this format when sizes are mixed.
    EXPECT_TRUE(counts.empty());
}

// ---- hand-typed files ----------------------------------------------------------------------

namespace {

// Format 0, typed by hand: comments, blank lines, tabs and commas, quoted
// names with blanks.
const char* const kHandSTD =
    "// columns typed by hand\n"
    "$VORN_TALM DRAWING_FLOORS_COLUMNS   // 柱之圖紙控制\n"
    "FORMAT= 0\n"
    "3\n"
    "1.0\t3200.0,2400.0\n"
    "\n"
    "1   // sheets\n"
    "$VORN_TALM COLUMN-PAGE\n"
    "\"page one\"\n"
    "1\n"
    "$VORN_TALM COLUMN-TABLE\n"
    "  10.00,\t20.00\n"
    "2\n"
    "\"1F ~ 3F\"\n"
    "4F~5F\n"
    "1\n"
    "$VORN_TALM COLUMN-LINE\n"
    "\"C 1\"\n"
    "2\n"
    "  \"1F ~ 3F\"   RECT  \"C 1\"\n"
    "  60.0  80.0  40.00 0.1000 0.2000\n"
    "  2 4 #8 #8/1 #8/1 #8   // end bars\n"
    "\n"
    "  0,3,#8,#8,#8\n"
    "      #4@10 2-#4@10,30 #4@15\n"
    "  4F~5F\tRECT\tC1\n"
    "  50 50 20 0 0\n"
    "  0 2 #8 #8\n"
    "  0 2 #8 #8\n"
    "      #4@10 #4@10,60 #4@15\n";

}  // namespace

TEST(ColumnDrawingFile, HandTypedStandardBlockReads) {
    CKT_DrawCtl_Column control;
    read_into(control, kHandSTD);
    // The 3 is the line after FORMAT=. The line after that holds the sheet sizes.
    EXPECT_EQ(control.get_Sheets_Per_Row(), 3);
    ASSERT_EQ(control.get_DrawSheets().size(), 1u);
    EXPECT_EQ(control.get_DrawSheets()[0]->get_name(), "page one");
    std::vector<CKT_DrawColumns*> all = drawings(control);
    ASSERT_EQ(all.size(), 2u);
    auto* d = dynamic_cast<CKT_DrawColumns_RECT*>(all[0]);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->get_name(), "C 1");
    EXPECT_FLOAT_EQ(d->get_dimension_h(), 80.0f);
    // The end-bar line "2 4 #8 #8/1 #8/1 #8" gives 2 ties and 4 bundles. Bundles count from 0, so
    // bundle 1 is the first one marked "/1".
    EXPECT_EQ(d->get_end_bars().inq_bundles(), 4);
    EXPECT_EQ(d->get_end_bars().inq_ties(), 2);
    EXPECT_EQ(d->get_end_bars().get_bundle(1)->ml_Tie, 1);
    // "2-#4@10,30" is two #4 hoops at 10 with a confined length of 30; without the "2-" the number
    // is one.
    EXPECT_EQ(d->get_stirrup(1).ml_Num, 2);
    // A confined length under 45 cm is read as at least the section's size.
    EXPECT_GE(d->get_confined_length(), 80.0f);
    // The second record names its drawing C1 although the line is "C 1". Its row comes from the
    // floor group "4F~5F", the second in the table's list, and its column from the line it stands
    // under.
    long col = 0, row = 0;
    all[1]->inq_location(col, row);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 0);
    // Written again and read, the same text.
    const std::string again = block_of(control, 1, 0);
    CKT_DrawCtl_Column back;
    read_into(back, again);
    // The typed text cannot be the reference, since the writer lays out blanks and comments its
    // own way and the confined length of 30 was raised on reading. Only what the writer made is
    // compared.
    EXPECT_EQ(block_of(back, 1, 0), again);
}

// Two column lines of one name read as typed, the second named in a warning
// with the first; distinct names give none.
TEST(ColumnDrawingFile, TwoColumnLinesOfOneNameAreNamedInAWarning) {
    CKT_DrawCtl_Column written;
    fill(written);
    const std::string text = block_of(written, 0, 0);
    {
        // The braces end this capture before the next one starts, so each collects the reports of
        // its own read only.
        CVORN_Diagnostics::Capture reports;
        CKT_DrawCtl_Column control;
        read_into(control, text);
        EXPECT_TRUE(reports.reports().empty());
    }
    std::string twice = text;
    // Replaces the first match, five characters with the quotes, which is the name in the
    // COLUMN-LINE head. The drawing record below it keeps "C 2", so the warning goes by the line's
    // name.
    twice.replace(twice.find("\"C 2\""), 5, "\"C1\"");
    CVORN_Diagnostics::Capture reports;
    CKT_DrawCtl_Column control;
    read_into(control, twice);
    // The warning drops nothing: all three drawings are still read.
    EXPECT_EQ(drawings(control).size(), 3u);
    ASSERT_EQ(reports.reports().size(), 1u);
    EXPECT_EQ(reports.reports()[0].kind, CVORN_Diagnostics::kWarning);
    EXPECT_EQ(reports.reports()[0].text,
              "柱線名稱重複: C1 (圖紙 p-1, 柱表 1, 柱線序號 2) 與 圖紙 p-1, 柱表 1, 柱線序號 1 同名, 圖上兩者都標為 C1\n");
}

// A tall building's column lines go on over tables of other floor groups
// (sheet after sheet) under their own names: no warning. A table of a floor
// group already drawn that names the line again is warned of.
TEST(ColumnDrawingFile, ALineGoingOnInATableOfOtherFloorGroupsIsNoSecondLine) {
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "a floor group drawn twice" : "the floor groups above");
        CKT_DrawCtl_Column written;
        fill(written, false);
        auto* sheet = new CKT_DrawSheet_Column;
        sheet->set_name("p-2");
        auto* table = new CKT_DrawGrid_Column;
        // The second table has one row. As "6F~7F" it carries C1 on above the first sheet; as
        // "4F~5F" it repeats a group in which C1 is already drawn on sheet p-1.
        table->get_names_FloorGroup() = {shared ? "4F~5F" : "6F~7F"};
        CKT_DrawColumns_Stack stack;
        stack.set_name("C1");
        stack.add_record(rect("C1", 0, 50, 50, 12, kBar8));
        table->add_columns_stack(0, &stack);
        stack.reset();
        sheet->add_record(table);
        written.add_record(sheet);
        CVORN_Diagnostics::Capture reports;
        CKT_DrawCtl_Column control;
        read_into(control, block_of(written, 0, 0));
        // The two cases share their setup and part here: no report at all for other floor groups,
        // exactly one for the shared group.
        if (!shared) {
            EXPECT_TRUE(reports.reports().empty());
            continue;
        }
        ASSERT_EQ(reports.reports().size(), 1u);
        EXPECT_EQ(reports.reports()[0].text,
                  "柱線名稱重複: C1 (圖紙 p-2, 柱表 1, 柱線序號 1) 與 圖紙 p-1, 柱表 1, 柱線序號 1 同名, 圖上兩者都標為 C1\n");
    }
}

TEST(ColumnDrawingFile, MalformedBlocksFailWithTheirTexts) {
    // One defect per case: the first match of from in kHandSTD is replaced by to. Since a bare
    // "1\n" occurs more than once in the block, from takes in enough of the neighbouring lines to
    // hit the right place. The texts are parts of the message in the order they must appear.
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        std::vector<const char*> texts;
    } cases[] = {
        {"sheet without name", "\"page one\"\n1\n$VORN_TALM COLUMN-TABLE", "$VORN_TALM COLUMN-TABLE",
         {" no name of sheet ! sheet=1"}},
        {"unknown floor group", "  4F~5F\tRECT\tC1", "  6F~7F\tRECT\tC1",
         {"NG, 柱之樓群不符", "\n 柱線序號=1", "NG, 柱表=1", " sheet=1"}},
        {"kind in lower case", "  4F~5F\tRECT\tC1", "  4F~5F\trect\tC1", {"NG:柱斷面異常=rect"}},
        {"more drawings than records", "\"C 1\"\n2\n", "\"C 1\"\n3\n", {" NG, CKT_DrawColumns_Stack::read_talm"}},
        {"hoop line cut short", "      #4@10 #4@10,60 #4@15\n", "      #4@10 #4@10\n", {"資料異常: 矩柱箍筋不符"}},
        {"values line cut short", "  50 50 20 0 0\n", "  50 50 20 0\n", {"資料異常: 矩形柱斷面數值: 欄位不足"}},
        {"a value that is no number", "  50 50 20 0 0\n", "  50 5O 20 0 0\n", {"第 2 欄不是數字"}},
        {"bundle count off", "  0 2 #8 #8\n  0 2", "  0 3 #8 #8\n  0 2", {"束數 3 與欄位數 2 不符"}},
        {"bar size unknown", "  0 2 #8 #8\n  0 2", "  0 2 #8 12#8\n  0 2", {"號數不在使用中的鋼筋表: \"12#8\""}},
        {"hoop text unknown", "#4@10 #4@10,60 #4@15", "#4@10 #4@10,60 4-#4", {"資料異常: 矩柱箍筋不符: 4-#4"}},
        {"sheet count not alone", "\n1   // sheets\n", "\n1 2\n", {"幾張柱圖 ?"}},
        {"sheet size line", "1.0\t3200.0,2400.0\n", "1.0\t3200.0\n",
         {"DRAWING_FLOORS_COLUMNS :  data error !\tCKT_DrawCtl_Column::read_talm\n"}},
        {"table count not a number", "\"page one\"\n1\n", "\"page one\"\nx\n", {"幾個柱表 ?"}},
        // Counts past what the bytes left can hold: refused at once, never
        // a billion sheets made one by one.
        {"a billion sheets", "\n1   // sheets\n", "\n1000000000\n", {"幾張柱圖 ? 1000000000: 檔案只剩", "(line 7)"}},
        {"a billion tables", "\"page one\"\n1\n", "\"page one\"\n999999999\n", {"幾個柱表 ? 999999999: 檔案只剩"}},
        {"a billion floor groups", "  10.00,\t20.00\n2\n", "  10.00,\t20.00\n999999999\n", {" 無樓群數 999999999"}},
        {"a billion column lines", "4F~5F\n1\n", "4F~5F\n999999999\n", {" NG, 柱線數目 999999999"}},
        {"a billion drawings", "\"C 1\"\n2\n", "\"C 1\"\n999999999\n", {" NG, 有柱數目 999999999"}},
        // Offsets and sizes that are no numbers, or absurd ones a drawing
        // cannot hold (the sheet came out as its frame alone).
        {"offset nan inf", "  10.00,\t20.00\n", "  nan inf\n", {" 柱表偏移量: 第 1 欄不是數字: \"nan\""}},
        {"offset 1e308", "  10.00,\t20.00\n", "  10.00,\t1e308\n", {" 柱表偏移量: 第 2 欄 1e308 超出"}},
        {"section 1e308 x 1e308", "  50 50 20 0 0\n", "  1e308 1e308 20 0 0\n",
         {"矩形柱斷面數值: 第 1 欄之尺寸 1e308 不在 0 至 10000 cm"}},
        {"section negative", "  50 50 20 0 0\n", "  50 -50 20 0 0\n", {"第 2 欄之尺寸 -50 不在 0 至 10000 cm"}},
        {"sheet width inf", "1.0\t3200.0,2400.0\n", "1.0\tinf,2400.0\n", {"圖紙寬與圖紙高須為 1 以上的數 (cm): inf"}},
        {"sheet height that writes as 0.0", "1.0\t3200.0,2400.0\n", "1.0\t3200.0,0.04\n", {"圖紙寬與圖紙高須為 1 以上的數 (cm): 0.04"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = kHandSTD;
        const size_t at = text.find(c.from);
        // Catches a case whose from no longer matches kHandSTD; replace with npos as its position
        // would throw std::out_of_range.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.from).size(), c.to);
        // Copied into a std::string, because GetString points into a temporary that ends with this
        // statement.
        const std::string e = read_error(text).GetString();
        size_t from = 0;
        for (const char* part : c.texts) {
            const size_t found = e.find(part, from);
            EXPECT_NE(found, std::string::npos) << "'" << part << "' in '" << e << "'";
            if (found != std::string::npos) from = found + std::string(part).size();
        }
    }
}

namespace {

// Format 1 typed by hand in a file newer than 1.4.0.0, so that FORMAT= is
// followed: one rectangular and one circular simple table line, each with
// no joint hoop (spacing 0) but hoops in the other two zones.
const char* const kHandSimple =
    "$VORN_TALM DRAWING_FLOORS_COLUMNS\n"
    "FORMAT= 1\n"
    "5\n"
    "1.0, 3200.0, 2400.0\n"
    "1\n"
    "$VORN_TALM COLUMN-PAGE\n"
    "\"page one\"\n"
    "1\n"
    "$VORN_TALM COLUMN-TABLE\n"
    "   0.00\t 0.00\n"
    "2\n"
    "1F~3F\n"
    "4F~5F\n"
    "2\n"
    "$VORN_TALM COLUMN-LINE\n"
    "\"C1\"\n"
    "1\n"
    "   1F~3F  C1  RECT  60.0  80.0  #10  16  0.0264  40.50  0.0084  #4  0  10  15  2  1\n"
    "$VORN_TALM COLUMN-LINE\n"
    "\"C 2\"\n"
    "1\n"
    "   1F~3F  \"C 2\"  CIRC  60.0   #8  12  0.0215  55.50  0.0196  #4  00  10  15\n";

}  // namespace

TEST(ColumnDrawingFile, HandTypedSimpleLinesWithoutAJointHoopReadBackAsTyped) {
    CKT_DrawCtl_Column first;
    read_into(first, kHandSimple, "1.10.0.0");
    const std::vector<CKT_DrawColumns*> read = drawings(first);
    ASSERT_EQ(read.size(), 2u);
    for (CKT_DrawColumns* d : read) {
        SCOPED_TRACE(d->get_name().GetString());
        // z points at zone 0 and is then indexed up to 2, which relies on the three zones lying
        // next to each other in the drawing.
        const CVORN_Stirrup* z = nullptr;
        if (auto* r = dynamic_cast<CKT_DrawColumns_RECT*>(d)) z = &r->get_stirrup(0);
        if (auto* c = dynamic_cast<CKT_DrawColumns_CIRC*>(d)) z = &c->get_stirrup(0);
        ASSERT_NE(z, nullptr);
        // The rectangular line types the joint spacing as "0" and the circular one as "00"; both
        // must give an empty hoop, not one with spacing 0.
        EXPECT_TRUE(z[0].is_empty());
        EXPECT_DOUBLE_EQ(z[1].md_Spacing, 10.0);
        EXPECT_DOUBLE_EQ(z[2].md_Spacing, 15.0);
    }
    // The block written from it reads to the same block: the zones with
    // hoops keep them though the first has none.
    const std::string written = block_of(first, 0, 1);
    CKT_DrawCtl_Column again;
    read_into(again, written);
    EXPECT_EQ(block_of(again, 0, 1), written);
}

TEST(ColumnDrawingFile, MalformedSimpleLinesFailNamingTheField) {
    // Fields count from 1 and a quoted name is one field. In the circular line "1F~3F" is 1, "C 2"
    // is 2, the bar count 12 is 6, the area 55.50 is 8 and the spacings 00, 10, 15 are 11 to 13.
    // The rectangular line has one more dimension, so its last spacing is 14.
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        const char* text;
    } cases[] = {
        {"circular spacing no number", "#4  00  10  15\n", "#4  00  10 (15\n", "資料異常: 圓柱 QOP: 第 13 欄不是數字: \"(15\""},
        {"circular spacing negative", "#4  00  10  15\n", "#4  00  -10  15\n", "第 12 欄之箍筋間距不可為負"},
        {"circular bar count no number", "#8  12  0.0215", "#8  1x  0.0215", "資料異常: 圓柱 QOP: 第 6 欄不是整數"},
        {"circular bar size unknown", "#8  12  0.0215", "#88  12  0.0215", "圓柱主筋號數不在使用中的鋼筋表: \"#88\""},
        {"circular area no number", "0.0215  55.50", "0.0215  5S.50", "第 8 欄不是數字"},
        {"circular spacing hexadecimal", "#4  00  10  15\n", "#4  00  10  0xF\n", "第 13 欄不是數字: \"0xF\""},
        {"circular bar count as a real", "#8  12  0.0215", "#8  12.0  0.0215", "第 6 欄不是整數"},
        {"rectangular spacing negative", "#4  0  10  15  2  1", "#4  0  10  -15  2  1", "第 14 欄之箍筋間距不可為負"},
        {"rectangular hoop size unknown", "#4  0  10  15  2  1", "#44  0  10  15  2  1", "資料異常: 矩形柱 QOP: #44@10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = kHandSimple;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.from).size(), c.to);
        // The version must be one that follows FORMAT=, or these lines would be read as standard
        // records and fail for another reason.
        const std::string e = read_error(text, "1.10.0.0").GetString();
        EXPECT_NE(e.find(c.text), std::string::npos) << e;
        EXPECT_NE(e.find("line"), std::string::npos) << e;
    }
}

TEST(ColumnDrawingFile, FailingSheetLeavesTheSheetsBeforeIt) {
    std::string text = kHandSTD;
    // Two sheets announced: the second is a copy whose floor group is unknown.
    text.replace(text.find("\n1   // sheets\n"), 14, "\n2\n");
    // Everything from the COLUMN-PAGE head to the end of the block is one whole sheet, so
    // appending it gives a second page.
    std::string page = text.substr(text.find("$VORN_TALM COLUMN-PAGE"));
    // Seven characters are replaced, the two blanks and "4F~5F". The match includes the tab and
    // RECT, so it hits the drawing record and not the table's list of groups, which must stay
    // without "9F~9F".
    page.replace(page.find("  4F~5F\tRECT"), 7, "  9F~9F");
    text += page;
    CKT_DrawCtl_Column control;
    EXPECT_THROW(read_into(control, text), CString);
    // A failed read does not empty the controller: the first sheet stays with its two drawings and
    // the failing second one is not among the sheets. A caller who wants all or nothing must see
    // to that.
    EXPECT_EQ(control.get_DrawSheets().size(), 1u);
    EXPECT_EQ(drawings(control).size(), 2u);
}

// A count of sheets above the pages the block holds is a cut or miscounted
// block: refused, never filled up with empty sheets.
TEST(ColumnDrawingFile, MoreSheetsAnnouncedThanPagesIsRefused) {
    std::string text = kHandSTD;
    // The 14 characters stop before the line's own newline, so a blank line follows the 2; the
    // reader passes over blank lines.
    text.replace(text.find("\n1   // sheets\n"), 14, "\n2\n");
    CKT_DrawCtl_Column control;
    const std::string e = read_error(text).str();
    EXPECT_NE(e.find(" NG, 圖紙張數 2, 只有 1 個 COLUMN-PAGE sheet=2"), std::string::npos) << e;
}

// ---- versions ----------------------------------------------------------------------------

TEST(ColumnDrawingFile, VersionsCompareComponentByComponent) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"1.10.0.0", "1.4.0.0", 1}, {"1.3.0.9", "1.4.0.0", -1}, {"1.4.0.0", "1.4.0.0", 0}, {"1.4", "1.4.0.0", 0},
        {"2.0.0.0", "1.99.9.9", 1}, {"1.4.0.1", "1.4.0.0", 1}, {"", "1.4.0.0", -1},
    };
    for (const Case& c : cases) {
        // Only the sign is checked, so the function may return any negative or positive value.
        const int got = CKT_DrawCtl_Column::compare_version(c.a, c.b);
        EXPECT_EQ(got < 0 ? -1 : got > 0 ? 1 : 0, c.sign) << c.a << " vs " << c.b;
    }
}

TEST(ColumnDrawingFile, TheFileVersionDecidesWhetherFormatIsRead) {
    CKT_DrawCtl_Column original;
    fill(original, false);
    const std::string qop = block_of(original, 1, 1);
    CKT_DrawCtl_Column newer;
    read_into(newer, qop, "1.10.0.0");
    EXPECT_EQ(newer.ml_Format, 1);
    EXPECT_EQ(drawings(newer).size(), 2u);
    EXPECT_EQ(block_of(newer, 1, 1), qop);

    // Before 1.4.0.0 the records are standard whatever FORMAT= says.
    std::string old = kHandSTD;
    // Only the number after FORMAT= changes; the records below stay standard ones, so the outcome
    // shows which format the reader used.
    old.replace(old.find("FORMAT= 0"), 9, "FORMAT= 2");
    CKT_DrawCtl_Column older;
    read_into(older, old, "1.3.0.9");
    // The controller reports the format it used, 0, and not the 2 in the file. A later write that
    // passes on ml_Format therefore gives standard records.
    EXPECT_EQ(older.ml_Format, 0);
    EXPECT_EQ(drawings(older).size(), 2u);
    // Read as of now, the same file is taken for extended lines and fails.
    EXPECT_NE(read_error(old, "1.4.0.0").Find("CKT_DrawColumns_Stack::read_talm"), -1);
}

// ---- taking over edited drawings ---------------------------------------------------------------

namespace {

// A model and an edited copy read back from the model's own text, so the two start equal and
// whatever a test changes in edited is the only difference. run() offers the edited drawings to
// the model and leaves its results in pairs, bundles and report.
struct Takeover {
    CKT_DrawCtl_Column model;
    CKT_DrawCtl_Column edited;
    // Filled two by two: at even places the model's own drawing, at odd places a copy of it as it
    // was before the change. The copies belong to the caller.
    std::vector<CKT_DrawColumns*> pairs;
    std::vector<CBundlePos> bundles;
    CString report;

    Takeover() {
        fill(model);
        // Written in format 0, which keeps everything; a simple line would lose values and the
        // copy would differ before any edit.
        read_into(edited, block_of(model, 0, 0));
        // The message service is one shared object, so answers left by another test are cleared
        // here, and again at the end.
        vorn::MessageService::get().reset();
    }
    ~Takeover() {
        // Deletes the odd entries only. The even ones are still part of the model, which is
        // destroyed after this body has run.
        for (size_t k = 1; k < pairs.size(); k += 2) delete pairs[k];
        vorn::MessageService::get().reset();
    }
    // Returns the number of drawings changed, 0 when nothing differs or the user declines, and -1
    // when no incoming drawing found a partner.
    long run() {
        std::vector<CKT_DrawColumns*> incoming = drawings(edited);
        return model.update_DrawColumns(incoming, 1, 1, 1, 1, 1, nullptr, 1.0, _EditOption::EDIT_LARGER, 0.0,
                                        pairs, bundles, report);
    }
};

}  // namespace

TEST(ColumnDrawingFile, TakeoverByNameCopiesTheChangedDrawingAfterYes) {
    Takeover t;
    auto* x = dynamic_cast<CKT_DrawColumns_RECT*>(drawings(t.edited)[1]);
    x->get_stirrup(2) = CVORN_Stirrup(1, kHoop4, 12.0);
    // The answer is queued before run(), which asks before it changes the model.
    vorn::MessageService::get().push_answer(IDYES);
    EXPECT_EQ(t.run(), 1);
    // Find giving 0 means the report begins with this text, not merely that it contains it.
    EXPECT_EQ(t.report.Find("對位依據: 樓層+柱名\n"), 0);
    EXPECT_NE(t.report.Find("即將異動柱數= 1, 柱名稱如下:\n以下所列樓層為柱下端樓版面:\n------------------------------\n4F~5F-C1, "),
              -1)
        << t.report.GetString();
    ASSERT_EQ(t.pairs.size(), 2u);
    EXPECT_EQ(t.bundles.size(), 1u);
    auto* d = dynamic_cast<CKT_DrawColumns_RECT*>(t.pairs[0]);
    // The model's drawing is changed in place, so pointers to it taken before the takeover remain
    // good.
    ASSERT_EQ(d, drawings(t.model)[1]);
    EXPECT_DOUBLE_EQ(d->get_stirrup(2).md_Spacing, 12.0);
    auto* old = dynamic_cast<CKT_DrawColumns_RECT*>(t.pairs[1]);
    ASSERT_NE(old, nullptr);
    // The copy still has the 15 that fill gave the middle zone, while the model now has 12;
    // undoing the change is possible from the pair.
    EXPECT_DOUBLE_EQ(old->get_stirrup(2).md_Spacing, 15.0);
}

TEST(ColumnDrawingFile, TakeoverWithoutChangesOrDeclinedChangesNothing) {
    {
        // No answer is queued, as equal drawings leave nothing to confirm.
        Takeover t;
        EXPECT_EQ(t.run(), 0);
        EXPECT_NE(t.report.Find("柱配筋相同,無異動"), -1);
        EXPECT_TRUE(t.pairs.empty());
    }
    {
        Takeover t;
        dynamic_cast<CKT_DrawColumns_RECT*>(drawings(t.edited)[0])->get_stirrup(0) = CVORN_Stirrup(1, kHoop4, 8.0);
        vorn::MessageService::get().push_answer(IDNO);
        EXPECT_EQ(t.run(), 0);
        EXPECT_TRUE(t.pairs.empty());
        EXPECT_TRUE(t.bundles.empty());
        // The edited zone 0 has 8, but after the No the model keeps its 10.
        EXPECT_DOUBLE_EQ(dynamic_cast<CKT_DrawColumns_RECT*>(drawings(t.model)[0])->get_stirrup(0).md_Spacing, 10.0);
    }
}

// Rows of column lines the model does not draw are not compared: named;
// and when none pairs, nothing was compared: -1, never "no change".
TEST(ColumnDrawingFile, TakeoverOfRowsThatPairWithNoneComparesNothing) {
    Takeover t;
    auto* table = dynamic_cast<CKT_DrawGrid_Column*>(t.edited.get_DrawSheets()[0]->get_drawings()[0]);
    ASSERT_NE(table, nullptr);
    // Only the line names in the table change, through the reference; the drawings' own names are
    // not touched. Pairing fails all the same, so the key is taken from the table's line name.
    for (CString& name : table->get_names_ColumnLine()) name = "Q" + name;
    EXPECT_EQ(t.run(), -1);
    EXPECT_EQ(t.report.Find("柱配筋相同,無異動"), -1) << t.report.GetString();
    EXPECT_NE(t.report.Find("未比對"), -1) << t.report.GetString();
    EXPECT_NE(t.report.Find("-QC1"), -1) << t.report.GetString();
    EXPECT_TRUE(t.pairs.empty());
}

TEST(ColumnDrawingFile, TakeoverPairsOnlyDrawingsOfTheSameKind) {
    Takeover t;
    // The incoming circular drawing moves to the key of a rectangular one.
    auto* table = dynamic_cast<CKT_DrawGrid_Column*>(t.edited.get_DrawSheets()[0]->get_drawings()[0]);
    // The circular drawing sits in "1F~3F", so its key now equals that of the first rectangular
    // one.
    table->get_names_ColumnLine()[1] = "C1";
    // The changed spacing would count as a difference if the two kinds were paired. The result is
    // 0 and not -1 because the two rectangular drawings still find their equal partners.
    dynamic_cast<CKT_DrawColumns_CIRC*>(drawings(t.edited)[2])->get_stirrup(0) = CVORN_Stirrup(1, kHoop4, 8.0);
    EXPECT_EQ(t.run(), 0);
    EXPECT_NE(t.report.Find("柱配筋相同,無異動"), -1);
}

TEST(ColumnDrawingFile, PartialFilesOfOneLineOrOneDrawingRead) {
    CKT_DrawCtl_Column original;
    fill(original);
    auto* sheet = dynamic_cast<CKT_DrawSheet_Column*>(original.get_DrawSheets()[0]);
    auto* table = dynamic_cast<CKT_DrawGrid_Column*>(sheet->get_drawings()[0]);
    CKT_DrawColumns* upper = drawings(original)[1];
    for (int which : {0, 1}) {
        SCOPED_TRACE(which ? "one drawing" : "one column line");
        CKT_TextFileBuffer buffer(CString("t"));
        buffer.SetEncoding(vorn::Encoding::utf8);
        CVORN_Ctl_CStdioFile file;
        init_FileCtl(file, &buffer);
        // The headers are written from the outside in, controller and then sheet, before the
        // table's part, since the reader expects that nesting.
        original.write_data_header(file, 1, 0, 1);
        sheet->write_data_header(file, 1, 1);
        if (which)
            table->write_data_1_DrawColumn(file, 1, 0, upper);
        else
            table->write_data_1_ColumnLine(file, 1, 0, upper);
        CKT_DrawCtl_Column back;
        read_into(back, buffer.bytes());
        std::vector<CKT_DrawColumns*> read = drawings(back);
        // The line of upper holds both C1 drawings; the single-drawing form writes upper alone.
        ASSERT_EQ(read.size(), which ? 1u : 2u);
        // upper is in the last row of its line, so back() is its counterpart in both forms.
        EXPECT_EQ(read.back()->is_equal(upper, 1, 1, 1, 1, 1), 1);
        long col = 0, row = 0;
        read.back()->inq_location(col, row);
        // Even when it is the only drawing in the file, it keeps row 1: the record is placed by
        // its floor group name, not by its position among the records.
        EXPECT_EQ(row, 1);
        EXPECT_EQ(col, 0);
    }
}

}  // namespace column_file_test
