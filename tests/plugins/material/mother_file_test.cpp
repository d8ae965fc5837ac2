// The mother file as written and read: the generator's and Save's rows by
// hand, code page 950 on disk, both forms read into the same lines, a file
// written, read, saved and read again equal, and the files refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CKT_Material_Center.h"
#include "mother_file.h"
#include "temp_dir.h"
#include "text_codec.h"

namespace mother_file_test {

using vorn_test::TempDir;

// Derives the totals instead of taking them, so a line is consistent by itself: 2 pieces of 6.0 m
// give 12.0 m, and at 35.584 kg/m 427.008 kg. The paint area uses paint3 only; paint4 is just
// stored. The multiple is fixed at 1, and the bolt and nail fields are left untouched.
std::unique_ptr<CKT_Material_Center> line(const char* story, const char* section, double unit_length, int quantity,
                                          double unit_weight, double paint3, double paint4) {
    auto l = std::make_unique<CKT_Material_Center>();
    l->set_moFloor(story);
    l->set_moArchitecture(section);
    l->set_moMaterail("SS400");
    l->set_mnQuanity(quantity);
    l->set_mnMultiple(1);
    l->set_mdUnitLength(unit_length);
    l->set_mdTotalLength(quantity * unit_length);
    l->set_mdUnitWeight(unit_weight);
    l->set_mdTotalWeight(unit_weight * quantity * unit_length);
    l->set_mdPaintArae(paint3 * quantity * unit_length);
    l->set_md3SidePaint(paint3);
    l->set_md4SidePaint(paint4);
    return l;
}

// The writer takes bare pointers and owns nothing through them. The view is valid only while lines
// keeps its elements, so it is made anew inside each call.
std::vector<const CKT_Material_Center*> view(const mother_file::Lines& lines) {
    std::vector<const CKT_Material_Center*> v;
    for (const auto& l : lines) v.push_back(l.get());
    return v;
}

// The first line leaves name, bolts and nails unset, for the blank and zero cells. The second
// fills every cell, with Chinese text in two of them and totals that follow from 3 pieces: 3 × 8 =
// 24 bolts, 3 × 4 = 12 nails.
mother_file::Lines two_lines() {
    mother_file::Lines lines;
    lines.push_back(line("2F", "RH300X150X6.5X9", 6.0, 2, 35.584, 1.037, 1.187));
    auto b = line("屋頂層", "BOX200X200X9", 4.25, 3, 53.977, 0.8, 0.8);
    b->set_moName("柱 C1");
    b->set_moBoltName("M20");
    b->set_mnBoltQuanity(8);
    b->set_mnBoltTotal(24);
    b->set_moNailName("19x100");
    b->set_mnNailQuanity(4);
    b->set_mnNailTotal(12);
    lines.push_back(std::move(b));
    return lines;
}

TEST(MotherFile, RowsAsTheGeneratorAndSaveWriteThem) {
    const mother_file::Lines lines = two_lines();
    std::string generated, saved, why;
    ASSERT_TRUE(mother_file::text_of(mother_file::Form::generated, view(lines), generated, why)) << why;
    ASSERT_TRUE(mother_file::text_of(mother_file::Form::saved, view(lines), saved, why)) << why;
    // 12.0 m × 35.584 = 427.008 kg; 12.0 × 1.037 = 12.444 m².
    const char* row1g =
        "│   1│      2F│              │ RH300X150X6.5X9│   SS400│   6.000│   2│   1│    12.0│ 35.58│     427.0│    12.4│"
        "              │   0│   0│            │     0│     0│   1.0│   1.2│\n";
    // The story takes six columns where Save's cell has four; it is written whole and pushes the
    // bars to the right. In the name cell 柱 counts as two columns, so nine blanks fill it to
    // fourteen. 3 × 4.25 = 12.75 m prints as 12.8, and 12.75 × 53.977 = 688.207 kg as 688.2.
    const char* row2s =
        "│   2│屋頂層│         柱 C1│    BOX200X200X9│   SS400│   4.250│   3│   1│    12.8│ 53.98│     688.2│    10.2│"
        "           M20│   8│  24│      19x100│     4│    12│   0.8│   0.8│\n";
    EXPECT_NE(generated.find(row1g), std::string::npos) << generated;
    EXPECT_NE(saved.find(row2s), std::string::npos) << saved;
    // The closing lines, two blanks before the line feed.
    EXPECT_EQ(generated.substr(generated.rfind('\n', generated.size() - 2) + 1, 27), "└──┴────┴");
    EXPECT_EQ(saved.substr(saved.rfind('\n', saved.size() - 2) + 1, 21), "└──┴──┴");
    EXPECT_EQ(saved.substr(saved.size() - 6), "┘  \n");
    // The heading: four lines, the story cell 8 wide or 4.
    EXPECT_EQ(generated.find("│項次│樓   層 │名          稱│"), generated.find('\n') + 1);
    EXPECT_EQ(saved.find("│項次│樓層│名          稱│"), saved.find('\n') + 1);
}

TEST(MotherFile, WrittenReadSavedAndReadAgainEqual) {
    TempDir dir;
    const mother_file::Lines lines = two_lines();
    const std::string first = dir.file("a.txt"), second = dir.file("b.txt");
    std::string why;
    ASSERT_TRUE(mother_file::write(first, mother_file::Form::generated, view(lines), why)) << why;
    // Code page 950 on disk: "┌" is A2 7A.
    const std::string bytes = vorn_test::read_bytes(first);
    EXPECT_EQ(bytes.substr(0, 2), "\xA2\x7A");
    EXPECT_FALSE(vorn::is_valid_utf8(bytes));

    mother_file::Lines read1, read2;
    ASSERT_TRUE(mother_file::read(first, read1, why)) << why;
    ASSERT_TRUE(mother_file::write(second, mother_file::Form::saved, view(read1), why)) << why;
    ASSERT_TRUE(mother_file::read(second, read2, why)) << why;
    ASSERT_EQ(read1.size(), 2u);
    ASSERT_EQ(read2.size(), 2u);
    // Texts and counts must come back exactly. Decimals are allowed half of the last printed
    // digit: 35.584 kg/m is printed as 35.58, which is 0.004 off and within 0.005.
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const CKT_Material_Center &a = *read1[i], &b = *read2[i], &o = *lines[i];
        for (const auto* l : {&a, &b}) {
            EXPECT_STREQ(l->get_moFloor(), o.get_moFloor());
            EXPECT_STREQ(l->get_moName(), o.get_moName());
            EXPECT_STREQ(l->get_moArchitecture(), o.get_moArchitecture());
            EXPECT_STREQ(l->get_moMaterail(), o.get_moMaterail());
            EXPECT_STREQ(l->get_moBoltName(), o.get_moBoltName());
            EXPECT_STREQ(l->get_moNailName(), o.get_moNailName());
            EXPECT_EQ(l->get_mnQuanity(), o.get_mnQuanity());
            EXPECT_EQ(l->get_mnMultiple(), o.get_mnMultiple());
            EXPECT_EQ(l->get_mnBoltQuanity(), o.get_mnBoltQuanity());
            EXPECT_EQ(l->get_mnBoltTotal(), o.get_mnBoltTotal());
            EXPECT_EQ(l->get_mnNailQuanity(), o.get_mnNailQuanity());
            EXPECT_EQ(l->get_mnNailTotal(), o.get_mnNailTotal());
            // As the row's formats round them.
            EXPECT_NEAR(l->get_mdUnitLength(), o.get_mdUnitLength(), 0.0005);
            EXPECT_NEAR(l->get_mdUnitWeight(), o.get_mdUnitWeight(), 0.005);
            EXPECT_NEAR(l->get_mdTotalWeight(), o.get_mdTotalWeight(), 0.05);
        }
        // Between the two readings even the decimals must be equal: once rounded to the printed
        // digits, a number prints and reads back as itself. The total length and the paint values
        // are compared only here, not with the originals, from which 12.75 m printed as 12.8 would
        // differ.
        EXPECT_EQ(a.get_mdTotalLength(), b.get_mdTotalLength());
        EXPECT_EQ(a.get_mdUnitWeight(), b.get_mdUnitWeight());
        EXPECT_EQ(a.get_mdTotalWeight(), b.get_mdTotalWeight());
        EXPECT_EQ(a.get_mdPaintArae(), b.get_mdPaintArae());
        EXPECT_EQ(a.get_md3SidePaint(), b.get_md3SidePaint());
        EXPECT_EQ(a.get_md4SidePaint(), b.get_md4SidePaint());
    }
    // Saved again, the same bytes.
    const std::string third = dir.file("c.txt");
    ASSERT_TRUE(mother_file::write(third, mother_file::Form::saved, view(read2), why)) << why;
    EXPECT_EQ(vorn_test::read_bytes(third), vorn_test::read_bytes(second));
}

TEST(MotherFile, BlankLinesABlankNameAndUtf8AreRead) {
    TempDir dir;
    const mother_file::Lines lines = two_lines();
    std::string text, why;
    ASSERT_TRUE(mother_file::text_of(mother_file::Form::saved, view(lines), text, why));
    // CRLF, a blank line among the rows and blank lines after the closing one.
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The row follows a CRLF, so the match begins at its line feed, and + 1 gives the first byte
    // of the row; the blank line goes in without splitting a pair.
    const size_t second_row = crlf.find("\n│   2│") + 1;
    crlf.insert(second_row, "   \r\n");
    crlf += "\r\n  \r\n\r\n";
    const std::string path = dir.file("blank.txt");
    // text is written unconverted, so this file is UTF-8, where the writer's own files are code
    // page 950; the reader must cope with both.
    vorn_test::write_bytes(path, crlf);
    mother_file::Lines read;
    ASSERT_TRUE(mother_file::read(path, read, why)) << why;
    ASSERT_EQ(read.size(), 2u);
    EXPECT_STREQ(read[0]->get_moName(), "");
    EXPECT_STREQ(read[0]->get_moArchitecture(), "RH300X150X6.5X9");
    EXPECT_STREQ(read[1]->get_moFloor(), "屋頂層");
    EXPECT_STREQ(read[1]->get_moName(), "柱 C1");
}

TEST(MotherFile, FilesThatAreNoWholeMotherFileAreRefused) {
    TempDir dir;
    const mother_file::Lines lines = two_lines();
    std::string text, why;
    ASSERT_TRUE(mother_file::text_of(mother_file::Form::saved, view(lines), text, why));
    auto nth_line_start = [&](int n) {
        size_t at = 0;
        for (int i = 1; i < n; ++i) at = text.find('\n', at) + 1;
        return at;
    };
    const std::string head = text.substr(0, nth_line_start(5));
    const std::string row1 = text.substr(nth_line_start(5), nth_line_start(6) - nth_line_start(5));
    const std::string closing = text.substr(nth_line_start(7));
    std::string short_row = row1;  // the last cell dropped
    // Erasing from the second last bar up to the last keeps the row closed by a bar, so only the
    // number of cells is wrong: 19.
    const size_t last_bar = short_row.rfind("│");
    const size_t cell = short_row.rfind("│", last_bar - 1);
    short_row.erase(cell, last_bar - cell);
    std::string abc = row1;
    abc.replace(abc.find("   6.000"), 8, "     abc");
    std::string negative = row1;  // the unit weight
    negative.replace(negative.find(" 35.58"), 6, "-91.845");
    std::string huge = row1;
    // 1 followed by 308 zeros is 1e308, still finite in a double, so it is the range check that
    // must refuse it, not an overflow in the conversion.
    huge.replace(huge.find(" 35.58"), 6, std::string("1") + std::string(308, '0'));
    std::string fraction = row1;
    const std::string quantity = "│   2│   1│    12.0│";
    fraction.replace(fraction.find(quantity), quantity.size(), "│ 2.5│   1│    12.0│");
    struct Case {
        const char* what;
        std::string text;
        const char* detail;
    } cases[] = {
        {"three lines", head.substr(0, nth_line_start(4)), "只有 3 行"},
        {"no top border", "x\n" + head.substr(nth_line_start(2)) + row1 + closing, "的第1行不是母檔表頭"},
        {"a row of 19 cells", head + short_row + closing, "的第5行有 19 欄, 應為 20 欄"},
        {"a length abc", head + abc + closing, "的第5行第 6 欄不是數值: abc"},
        {"a quantity 2.5", head + fraction + closing, "的第5行第 7 欄不是整數: 2.5"},
        {"a negative unit weight", head + negative + closing, "的第5行第 10 欄單位重量 -91.845 不在 0 至 1e9 之間"},
        {"a unit weight of 309 digits", head + huge + closing, "的第5行第 10 欄單位重量 1e+308 不在 0 至 1e9 之間"},
        {"no row borders", head + "2F RH300 6.0\n" + closing, "的第5行不是以 │ 分隔的資料列"},
        {"cut before the closing line", head + row1, "沒有母檔的結尾行"},
        {"a row after the closing line", head + closing + row1, "的第6行在母檔的結尾行之後"},
        {"a NUL in a cell", head + std::string("│   1│\0 2F│", 16) + row1.substr(row1.find("│", 8)) + closing,
         "含控制字元"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("bad.txt");
        vorn_test::write_bytes(path, c.text);
        mother_file::Lines read;
        bool opened = false;
        EXPECT_FALSE(mother_file::read(path, read, why, &opened));
        EXPECT_TRUE(opened);
        EXPECT_NE(why.find(path), std::string::npos) << why;
        EXPECT_NE(why.find(c.detail), std::string::npos) << why;
    }
    // A file that is not there is not opened.
    mother_file::Lines read;
    bool opened = true;
    EXPECT_FALSE(mother_file::read(dir.file("none.txt"), read, why, &opened));
    EXPECT_FALSE(opened);
}

TEST(MotherFile, AFileCutAtAnyByteIsRefusedOrReadWhole) {
    TempDir dir;
    const mother_file::Lines lines = two_lines();
    std::string text, why;
    ASSERT_TRUE(mother_file::text_of(mother_file::Form::generated, view(lines), text, why));
    // The cuts are made in the bytes as they are on disk, so some fall in the middle of a two-byte
    // character.
    const std::string bytes = vorn::utf8_to_cp950(text);
    const std::string path = dir.file("cut.txt");
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        vorn_test::write_bytes(path, bytes.substr(0, cut));
        mother_file::Lines read;
        if (!mother_file::read(path, read, why)) continue;
        // Read only once the closing line is there: every row whole.
        SCOPED_TRACE(cut);
        ASSERT_EQ(read.size(), 2u);
        // The nail total is the eighteenth of the twenty cells in the last row, so a row read
        // short would miss it.
        EXPECT_EQ(read[1]->get_mnNailTotal(), 12);
    }
}

// The writer refuses the numbers the reader refuses: what it writes reads.
TEST(MotherFile, NumbersTheReaderRefusesAreNotWritten) {
    TempDir dir;
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        // A plain function pointer; the lambdas capture nothing and so convert to it. Each spoils
        // a single field of a line that is otherwise writable.
        void (*spoil)(CKT_Material_Center&, double);
        double value;
        const char* detail;
    } cases[] = {
        {"a unit weight of 1e308", [](CKT_Material_Center& l, double v) { l.set_mdUnitWeight(v); }, 1e308,
         "第 10 欄單位重量 1e+308"},
        {"a total of inf", [](CKT_Material_Center& l, double v) { l.set_mdTotalWeight(v); }, inf, "第 11 欄總重量 inf"},
        {"negative tonnes", [](CKT_Material_Center& l, double v) { l.set_mdTotalWeight(v); }, -551.1,
         "第 11 欄總重量 -551.1"},
        {"a paint area of NaN", [](CKT_Material_Center& l, double v) { l.set_mdPaintArae(v); },
         std::numeric_limits<double>::quiet_NaN(), "第 12 欄油漆面積 nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mother_file::Lines lines = two_lines();
        // The second line is spoiled, so the reason must count the lines from 1 and add the
        // section, and the good first line must not reach the disk alone.
        c.spoil(*lines[1], c.value);
        std::string why;
        const std::string path = dir.file("x.txt");
        EXPECT_FALSE(mother_file::write(path, mother_file::Form::generated, view(lines), why));
        EXPECT_NE(why.find("第 2 項 (BOX200X200X9)"), std::string::npos) << why;
        EXPECT_NE(why.find(c.detail), std::string::npos) << why;
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST(MotherFile, TextsThatCannotBeReadBackAreNotWritten) {
    TempDir dir;
    // The bar separates cells and the line feed ends a row, so either one inside a name would read
    // back as more cells or another row.
    for (const char* name : {"A│B", "A\nB"}) {
        mother_file::Lines lines = two_lines();
        lines[0]->set_moName(name);
        std::string why;
        const std::string path = dir.file("x.txt");
        EXPECT_FALSE(mother_file::write(path, mother_file::Form::saved, view(lines), why));
        EXPECT_NE(why.find("第 1 項"), std::string::npos) << why;
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    // A text without a code page 950 form.
    mother_file::Lines lines = two_lines();
    // The emoji has no place in code page 950, so no conversion could give it back; writing must
    // fail instead of putting some replacement there.
    lines[1]->set_moName("😀");
    std::string why;
    EXPECT_FALSE(mother_file::write(dir.file("y.txt"), mother_file::Form::saved, view(lines), why));
    EXPECT_FALSE(why.empty());
}

}  // namespace mother_file_test
