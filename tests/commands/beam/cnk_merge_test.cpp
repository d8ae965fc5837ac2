// The governing merge of CNK design files on small synthetic files: the
// larger value wins (as a number: 9.5 under 10.2), a "CHK#" wins over any
// value, equal keys keep the first file's fields, the lines outside the
// tables come from the first file; files of different length, a table row
// too short for its fields and 21 files are refused with file and line.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cnk_merge.h"
#include "CCmd3Structure_File_Compare_N_CNK.h"

namespace {

std::string pad(const std::string& s, size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// A beam value line: label, pairs P1..P3 (two fields each), singles S1..S3.
std::string beam_value(const std::string& label, const std::vector<std::string>& pairs,
                       const std::vector<std::string>& singles) {
    std::string l = pad(label, 27);
    for (const std::string& p : pairs) l += pad(p, 5);
    for (const std::string& s : singles) l += pad(s, 7);
    return l;
}

std::string column_section(long n, const std::string& key, const std::string& value, const std::string& check) {
    char head[32];
    std::snprintf(head, sizeof head, "%4ld %5.1f X %5.1f", n, 60.0, 60.0);
    return std::string(head) + std::string(62 - std::string(head).size(), ' ') + pad(key, 4) + pad(value, 6) +
           pad(check, 7);
}

std::string column_value(const std::string& label, const std::vector<std::string>& v, const std::string& last) {
    return pad(label, 22) + pad(v[0], 7) + pad(v[1], 7) + pad(v[2], 7) + pad(v[3], 6) + pad(last, 6);
}

struct Cnk {
    std::vector<std::string> lines;
    std::string text() const {
        std::string t;
        for (const std::string& l : lines) t += l + "\n";
        return t;
    }
};

// One file: a title, the beam table (one section, five rows), the column
// table (one section: two rows of the section layout, two value rows), an
// end line. v varies the values by file.
Cnk file(const std::vector<std::string>& b1, const std::vector<std::string>& s1, const std::string& col_key,
         const std::string& col_check, const std::string& last) {
    Cnk f;
    f.lines = {"ETABS v6 CONCRETE DESIGN", "  BAY     BEAM   header one", "  header two", "  header three",
               "    1  40.0 X  70.0"};
    f.lines.push_back(beam_value("  LEFT", b1, s1));
    for (int k = 0; k < 4; ++k)
        f.lines.push_back(beam_value("  ROW" + std::to_string(k), {"1", "2", "3", "4", "5", "6"}, {"1.0", "2.0", "3.0"}));
    f.lines.push_back(" END OF BEAMS");
    f.lines.push_back(" COL   COLUMN header one");
    f.lines.push_back("  header two");
    f.lines.push_back("  header three");
    f.lines.push_back(column_section(1, col_key, "0.85", col_check));
    f.lines.push_back(column_section(2, col_key, "0.80", ""));
    f.lines.push_back(column_value("  TOP", {"1.1", "2.2", "3.3", "4.4"}, last));
    f.lines.push_back(column_value("  BOT", {"1.0", "2.0", "3.0", "4.0"}, "2"));
    f.lines.push_back(" END OF COLUMNS");
    return f;
}

std::string run(const std::vector<Cnk>& files, std::string& out) {
    std::vector<std::istringstream> streams;
    streams.reserve(files.size());
    std::vector<std::istream*> inputs;
    std::vector<std::string> names;
    for (size_t k = 0; k < files.size(); ++k) {
        streams.emplace_back(files[k].text());
        names.push_back("f" + std::to_string(k + 1) + ".CNK");
    }
    for (auto& s : streams) inputs.push_back(&s);
    std::ostringstream o;
    const std::string why = vorn::cnk::merge(inputs, names, o);
    out = o.str();
    return why;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

}  // namespace

TEST(CnkMerge, GoverningValuesFieldByField) {
    // P1's first member: 12 > 9 (numbers, not text); P2's: equal, the first
    // file's pair stays; S1: "CHK#" of the second file wins over 30.0; S2:
    // the largest; S3: equal, first kept.
    const Cnk a = file({"9", "a1", "7", "a2", "3", "a3"}, {"30.0", "1.5", "2.0"}, "10", "", "3");
    const Cnk b = file({"12", "b1", "7", "b2", "2", "b3"}, {"CHK#", "9.5", "2.0"}, "9", "", "10");
    const Cnk c = file({"10", "c1", "6", "c2", "4", "c3"}, {"40.0", "10.2", "2.0"}, "11", "", "CHK#");
    std::string out;
    ASSERT_EQ(run({a, b, c}, out), "");
    const std::vector<std::string> got = lines_of(out);
    ASSERT_EQ(got.size(), a.lines.size());
    EXPECT_EQ(got[0], a.lines[0]);
    EXPECT_EQ(got[4], a.lines[4]);  // the section line as the first file has it
    EXPECT_EQ(got[5], beam_value("  LEFT", {"12", "b1", "7", "a2", "4", "c3"}, {"CHK#", "10.2", "2.0"}));
    // Column section rows: the larger key (11 of the third file).
    EXPECT_EQ(got[14], column_section(1, "11", "0.85", ""));
    EXPECT_EQ(got[15], column_section(2, "11", "0.80", ""));
    // Column value rows: "CHK#" in the last field wins the whole row.
    EXPECT_EQ(got[16], column_value("  TOP", {"1.1", "2.2", "3.3", "4.4"}, "CHK#"));
    EXPECT_EQ(got[17], column_value("  BOT", {"1.0", "2.0", "3.0", "4.0"}, "2"));
    EXPECT_EQ(got.back(), " END OF COLUMNS");
}

TEST(CnkMerge, CheckFlagOfAColumnSectionStopsLaterFiles) {
    const Cnk a = file({"1", "x", "1", "x", "1", "x"}, {"1.0", "1.0", "1.0"}, " 5", "CHK#", "1");
    const Cnk b = file({"1", "x", "1", "x", "1", "x"}, {"1.0", "1.0", "1.0"}, "99", "", "1");
    std::string out;
    ASSERT_EQ(run({a, b}, out), "");
    EXPECT_EQ(lines_of(out)[14], column_section(1, "5", "0.85", "CHK#"));
}

TEST(CnkMerge, OneFileRepeatsItsLines) {
    const Cnk a = file({"1", "x", "2", "y", "3", "z"}, {"1.0", "2.0", "3.0"}, "10", "", "3");
    std::string out;
    ASSERT_EQ(run({a}, out), "");
    EXPECT_EQ(out, a.text());
}

TEST(CnkMerge, RefusedInputsNameFileAndLine) {
    const Cnk a = file({"1", "x", "2", "y", "3", "z"}, {"1.0", "2.0", "3.0"}, "10", "", "3");
    Cnk shorter = a;
    shorter.lines.pop_back();
    Cnk longer = a;
    longer.lines.push_back("more");
    Cnk cut = a;
    cut.lines[6] = cut.lines[6].substr(0, 40);  // a beam row that ends inside P2
    struct Case {
        const char* what;
        std::vector<Cnk> files;
        const char* said;
    };
    const Case cases[] = {
        {"a file shorter", {a, shorter}, "f2.CNK 第19列"},
        {"a file longer", {a, a, longer}, "f3.CNK 第20列"},
        {"a short table row", {a, cut}, "f2.CNK 第7列"},
        {"21 files", std::vector<Cnk>(21, a), "最多比對 20 個檔案, 選了 21 個"},
        {"none", {}, "沒有選擇檔案"},
    };
    for (const Case& c : cases) {
        std::string out;
        const std::string why = run(c.files, out);
        EXPECT_NE(why.find(c.said), std::string::npos) << c.what << ": " << why;
        EXPECT_EQ(why.rfind("NG: ", 0), 0u) << c.what;
    }
}

TEST(CnkMerge, NumbersAsNumbersTextAsText) {
    EXPECT_TRUE(vorn::cnk::greater(" 10.2", "  9.5"));
    EXPECT_FALSE(vorn::cnk::greater("  9.5", " 10.2"));
    EXPECT_FALSE(vorn::cnk::greater("  7", "7"));
    EXPECT_TRUE(vorn::cnk::greater("b", "a"));
    EXPECT_TRUE(vorn::cnk::greater("x", ""));
}

TEST(CnkMerge, NamesSortByLengthThenText) {
    std::vector<CString> names = {"a10.CNK", "b2.CNK", "a2.CNK", "a1.CNK"};
    CCmd3Structure_File_Compare_N_CNK::sort_names(names);
    EXPECT_EQ(names, (std::vector<CString>{"a1.CNK", "a2.CNK", "b2.CNK", "a10.CNK"}));
}
