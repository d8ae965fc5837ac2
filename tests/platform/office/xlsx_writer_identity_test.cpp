// The workbooks VORN_EXCEL_out1 packs are libxlsxwriter's byte for byte:
// for a table of workbooks (the rebar workbooks' kinds of sheets, texts
// that need escaping or keeping whole, numbers, widths, merged ranges,
// empty sheets, a workbook of numbers alone) both write the same parts in
// the same order, each deflated to the same bytes; only the document's
// time may differ, when the two writes fall in different seconds. Sheet
// names Excel refuses are refused by both.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "xlsx_reference_writer.h"
#include "xlsx_writer.h"

using vorn::office::XlsxRange;

namespace xlsx_writer_identity_test {

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

uint32_t get16(const std::string& d, size_t at) {
    return static_cast<uint8_t>(d[at]) | static_cast<uint32_t>(static_cast<uint8_t>(d[at + 1])) << 8;
}

uint32_t get32(const std::string& d, size_t at) { return get16(d, at) | get16(d, at + 2) << 16; }

struct Part {
    std::string name;
    std::string header;  // the central directory entry, offset left out
    std::string packed;
    std::string text;
};

// The parts of a zip file in the order of its central directory.
std::vector<Part> parts(const std::string& zip) {
    std::vector<Part> out;
    const size_t end = zip.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos || end + 22 > zip.size()) {
        ADD_FAILURE() << "no end of the central directory";
        return out;
    }
    const uint32_t n = get16(zip, end + 10);
    size_t at = get32(zip, end + 16);
    for (uint32_t k = 0; k < n && at + 46 <= zip.size(); ++k) {
        Part p;
        const uint32_t name = get16(zip, at + 28), extra = get16(zip, at + 30), comment = get16(zip, at + 32);
        const uint32_t size = get32(zip, at + 20), full = get32(zip, at + 24), local = get32(zip, at + 42);
        p.name = zip.substr(at + 46, name);
        p.header = zip.substr(at, 42) + zip.substr(at + 46, name + extra + comment);
        const size_t data = local + 30 + get16(zip, local + 26) + get16(zip, local + 28);
        p.packed = zip.substr(data, size);
        p.text.resize(full);
        z_stream z{};
        inflateInit2(&z, -MAX_WBITS);
        z.next_in = reinterpret_cast<Bytef*>(p.packed.data());
        z.avail_in = static_cast<uInt>(p.packed.size());
        z.next_out = reinterpret_cast<Bytef*>(p.text.data());
        z.avail_out = static_cast<uInt>(p.text.size());
        EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END) << p.name;
        inflateEnd(&z);
        out.push_back(std::move(p));
        at += 46 + name + extra + comment;
    }
    return out;
}

std::string without_time(const std::string& core) {
    return std::regex_replace(core, std::regex("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ"), "TIME");
}

// Both writers on the sheets; the parts compared.
void expect_same(const std::string& what, const std::vector<CVORN_EXCEL_Sheet>& sheets) {
    vorn_test::TempDir dir;
    const std::string ours = dir.file("ours.xlsx"), theirs = dir.file("theirs.xlsx");
    CString why;
    ASSERT_EQ(reference_xlsx_out(theirs.c_str(), sheets, &why), 1) << what << ": " << why.GetString();
    ASSERT_EQ(VORN_EXCEL_out1("", ours.c_str(), sheets, &why), 1) << what << ": " << why.GetString();
    const std::string a = slurp(ours), b = slurp(theirs);
    const std::vector<Part> pa = parts(a), pb = parts(b);
    ASSERT_EQ(pa.size(), pb.size()) << what;
    // The content types, three relationships and properties, workbook,
    // theme, styles and the sheets.
    ASSERT_GE(pa.size(), 8 + sheets.size()) << what;
    bool same_time = true;
    for (size_t k = 0; k < pa.size(); ++k) {
        ASSERT_EQ(pa[k].name, pb[k].name) << what;
        if (pa[k].name == "docProps/core.xml") {
            EXPECT_EQ(without_time(pa[k].text), without_time(pb[k].text)) << what;
            same_time = pa[k].text == pb[k].text;
            continue;
        }
        EXPECT_EQ(pa[k].text, pb[k].text) << what << ": " << pa[k].name;
        EXPECT_EQ(pa[k].packed, pb[k].packed) << what << ": " << pa[k].name;
        EXPECT_EQ(pa[k].header.substr(0, 42), pb[k].header.substr(0, 42)) << what << ": " << pa[k].name;
    }
    if (same_time) {
        EXPECT_EQ(a, b) << what;
    }
}

// A beam sheet as the Vandex workbook fills it: the template's two title
// rows (a merged title, widths as a reader gives them), then a block of
// four rows a beam.
CVORN_EXCEL_Sheet beam_sheet(const char* name, int beams) {
    CVORN_EXCEL_Sheet s(name, 0);
    s.set_text(0, 0, std::string(name) + "表");
    s.set_text(1, 0, "樓層");
    s.set_text(1, 1, "編號");
    s.set_number(1, 2, 40);
    s.set_width(0, 12.7109375);
    s.set_width(1, 9.140625);
    s.set_width(4, 15.5);
    s.merge({0, 0, 0, 3});
    const char* labels[4] = {"上層 第一排", "上層 第二排", "下層 第一排", "下層 第二排"};
    for (int b = 0; b < beams; ++b) {
        const long r = 2 + 4 * b;
        s.set_text(r, 0, std::to_string(b % 10 + 1) + "F");
        s.set_text(r, 1, "G" + std::to_string(b % 23));
        s.set_text(r, 2, "40.0");
        s.set_text(r, 3, "70.0");
        for (int k = 0; k < 4; ++k) {
            s.set_text(r + k, 4, labels[k]);
            for (int z = 0; z < 3; ++z) s.set_text(r + k, 5 + z, std::to_string(2 + (b + k + z) % 5) + "-#8");
        }
    }
    return s;
}

}  // namespace

TEST(XlsxWriterIdentity, EachPartAsLibxlsxwriterWritesIt) {
    // The RCB sheet: a header of widths over rows of texts, some empty.
    CVORN_EXCEL_Sheet rcb("RCB", 5);
    const char* titles[5] = {"#", "(CM)", "", "ENDI", "寬 & 深"};
    const long widths[5] = {8, 6, 0, 300, 6};
    for (int c = 0; c < 5; ++c) rcb.mo_Header.emplace_back(titles[c], widths[c]);
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 5; ++c) rcb.mo_Cells.push_back(c == 2 && r % 3 == 0 ? "" : std::to_string(r * c).c_str());

    // Texts to escape or keep whole, a NUL, the longest text a cell holds.
    CVORN_EXCEL_Sheet texts("a&b \"c\" <d>", 0);
    const std::string cases[] = {" lead", "trail ", "\ttab", "tab\t", "\rcr", "cr\r", "line\nfeed", "\x01" "ctl\x1f",
                                 "\x7f", "_x0041_", "&<>\"'", "柱 C1", "\v", "a", std::string("nul\0after", 9),
                                 std::string(32767, 'x'), "a"};
    long row = 0;
    for (const std::string& t : cases) {
        texts.set_text(row, row % 3, t);
        ++row;
    }
    texts.set_text(row, 0, "");
    texts.set_text(row + 1, 5, std::string("\0", 1));

    // Numbers, widths of every kind, merges of every kind, rows in blocks of
    // 16 with gaps, a header over placed cells.
    CVORN_EXCEL_Sheet numbers("Numbers", 2);
    const double values[] = {0.0, -0.0, 1e20, 1e-7, 1.0 / 3.0, -12.5, 123456789012345678.0, 62.5, 7};
    long r = 0;
    for (double v : values) numbers.set_number(r, r % 4, v), r += 7;
    const double sheet_widths[] = {0.0, 0.3, 1.0, 1.0 + 5.0 / 7.0, 8.43 + 5.0 / 7.0, 9.140625, 255.0, 20.0};
    for (long c = 0; c < 8; ++c) numbers.set_width(c * 2, sheet_widths[c]);
    numbers.merge({3, 3, 3, 3});
    numbers.merge({70, 1, 72, 4});
    numbers.merge({2, 0, 5, 0});
    numbers.mo_Header.emplace_back("head", 12);
    numbers.mo_Header.emplace_back("", 20);
    numbers.set_text(0, 0, "placed under the header");
    numbers.mo_Cells = {"x", "y", "", "z"};

    CVORN_EXCEL_Sheet only_numbers("n", 0);
    only_numbers.set_number(5, 5, 2);
    only_numbers.set_number(40, 0, -1);
    CVORN_EXCEL_Sheet merge_only("合併", 0);
    merge_only.merge({7, 1, 9, 2});

    struct Book {
        const char* what;
        std::vector<CVORN_EXCEL_Sheet> sheets;
    } books[] = {
        {"the four sheets of the Vandex workbook",
         {beam_sheet("大梁配筋", 150), beam_sheet("小梁配筋", 60), beam_sheet("地梁配筋", 0), beam_sheet("柱", 3)}},
        {"the RCB sheet", {rcb}},
        {"texts", {texts}},
        {"numbers, widths and merges", {numbers}},
        {"numbers alone and an empty sheet", {only_numbers, CVORN_EXCEL_Sheet("empty", 0), merge_only}},
        {"twelve sheets", {}},
    };
    for (int k = 0; k < 12; ++k) books[5].sheets.push_back(beam_sheet(("S" + std::to_string(k)).c_str(), k));
    for (const Book& b : books) expect_same(b.what, b.sheets);
}

TEST(XlsxWriterIdentity, SheetNamesExcelRefusesAreRefusedByBoth) {
    vorn_test::TempDir dir;
    const std::string path = dir.file("book.xlsx");
    const std::vector<std::vector<std::string>> cases = {
        {"'x"}, {"x'"}, {std::string(32, 'a')}, {"a[b"}, {"a?b"}, {"a*b"}, {"Sheet", "sheet"},
    };
    for (const auto& names : cases) {
        std::vector<CVORN_EXCEL_Sheet> sheets;
        for (const std::string& n : names) sheets.emplace_back(n.c_str(), 0);
        CString ours, theirs;
        EXPECT_EQ(VORN_EXCEL_out1("", path.c_str(), sheets, &ours), 0) << names.back();
        EXPECT_EQ(reference_xlsx_out(path.c_str(), sheets, &theirs), 0) << names.back();
        EXPECT_NE(ours.Find("工作表名稱不可用"), -1) << ours.GetString();
        EXPECT_EQ(ours.str(), theirs.str()) << names.back();
        EXPECT_FALSE(std::filesystem::exists(path)) << names.back();
    }
    // The longest name Excel takes, in characters.
    expect_same("a name of 31 characters", {CVORN_EXCEL_Sheet(std::string(31, 'a').c_str(), 0)});
    const std::string cjk31 = [] {
        std::string s;
        for (int k = 0; k < 31; ++k) s += "柱";
        return s;
    }();
    expect_same("a name of 31 Chinese characters", {CVORN_EXCEL_Sheet(cjk31.c_str(), 0)});
    // An empty name: refused here (the library would write a sheet no one
    // can name).
    CString why;
    EXPECT_EQ(VORN_EXCEL_out1("", path.c_str(), {CVORN_EXCEL_Sheet("", 0)}, &why), 0);
    EXPECT_NE(why.Find("工作表名稱不可用"), -1) << why.GetString();
}

}  // namespace xlsx_writer_identity_test
