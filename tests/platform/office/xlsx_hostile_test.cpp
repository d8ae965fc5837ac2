// Hostile workbooks, each built here as a zip: damaged parts fail the read
// naming the part; one huge shared string, parts packed a thousand to one
// and many sheets over one large part are refused without unpacking them;
// cells of one shared string share its text.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "xlsx_reader.h"

namespace {

struct Part {
    std::string name;
    std::string packed;  // raw deflate
    uint32_t size = 0;   // unpacked
    uint32_t crc = 0;
};

// Deflates what fill gives, piece by piece (fill answers false when done):
// a part of hundreds of megabytes is never held whole.
Part deflate_part(const std::string& name, const std::function<bool(std::string&)>& fill) {
    Part p;
    p.name = name;
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string piece;
    char out[1 << 16];
    bool more = true;
    uLong crc = crc32(0, nullptr, 0);
    uint64_t size = 0;
    while (more) {
        piece.clear();
        more = fill(piece);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(piece.size()));
        size += piece.size();
        z.next_in = reinterpret_cast<Bytef*>(piece.data());
        z.avail_in = static_cast<uInt>(piece.size());
        int rc = Z_OK;
        do {
            z.next_out = reinterpret_cast<Bytef*>(out);
            z.avail_out = sizeof out;
            rc = deflate(&z, more ? Z_NO_FLUSH : Z_FINISH);
            p.packed.append(out, sizeof out - z.avail_out);
        } while (z.avail_out == 0 || (!more && rc != Z_STREAM_END));
    }
    deflateEnd(&z);
    p.size = static_cast<uint32_t>(size);
    p.crc = static_cast<uint32_t>(crc);
    return p;
}

Part text_part(const std::string& name, const std::string& text) {
    bool given = false;
    return deflate_part(name, [&](std::string& piece) {
        if (!given) piece = text;
        given = true;
        return false;
    });
}

void put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// The zip of the parts (deflated entries), as an xlsx writer lays it out.
std::string zip_of(const std::vector<Part>& parts) {
    std::string zip, directory;
    for (const Part& p : parts) {
        const uint32_t offset = static_cast<uint32_t>(zip.size());
        put32(zip, 0x04034b50);
        put16(zip, 20), put16(zip, 0), put16(zip, 8), put16(zip, 0), put16(zip, 0);
        put32(zip, p.crc), put32(zip, static_cast<uint32_t>(p.packed.size())), put32(zip, p.size);
        put16(zip, static_cast<uint32_t>(p.name.size())), put16(zip, 0);
        zip += p.name + p.packed;
        put32(directory, 0x02014b50);
        put16(directory, 20), put16(directory, 20), put16(directory, 0), put16(directory, 8);
        put16(directory, 0), put16(directory, 0);
        put32(directory, p.crc), put32(directory, static_cast<uint32_t>(p.packed.size())), put32(directory, p.size);
        put16(directory, static_cast<uint32_t>(p.name.size()));
        put16(directory, 0), put16(directory, 0), put16(directory, 0), put16(directory, 0);
        put32(directory, 0), put32(directory, offset);
        directory += p.name;
    }
    const uint32_t at = static_cast<uint32_t>(zip.size());
    zip += directory;
    put32(zip, 0x06054b50);
    put16(zip, 0), put16(zip, 0);
    put16(zip, static_cast<uint32_t>(parts.size())), put16(zip, static_cast<uint32_t>(parts.size()));
    put32(zip, static_cast<uint32_t>(directory.size())), put32(zip, at);
    put16(zip, 0);
    return zip;
}

// A workbook of the given sheets, all showing the part sheet_part.
std::vector<Part> book_parts(size_t sheets, const std::string& sheet_part = "xl/worksheets/sheet1.xml") {
    std::string workbook = "<workbook><sheets>", rels = "<Relationships>";
    for (size_t k = 1; k <= sheets; ++k) {
        const std::string n = std::to_string(k);
        workbook += "<sheet name=\"S" + n + "\" r:id=\"rId" + n + "\" xmlns:r=\"r\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Target=\"" + sheet_part.substr(3) + "\"/>";
    }
    workbook += "</sheets></workbook>";
    rels += "</Relationships>";
    return {text_part("xl/workbook.xml", workbook), text_part("xl/_rels/workbook.xml.rels", rels)};
}

std::string sheet_of_shared_cells(int cells) {
    std::string xml = "<worksheet><sheetData><row r=\"1\">";
    for (int k = 1; k <= cells; ++k) xml += "<c r=\"A" + std::to_string(k) + "\" t=\"s\"><v>0</v></c>";
    return xml + "</row></sheetData></worksheet>";
}

struct Opened {
    std::unique_ptr<vorn::office::XlsxBook> book;
    std::string error;
};

Opened open_zip(const std::string& zip) {
    vorn_test::TempDir dir;
    const std::string path = dir.file("book.xlsx");
    vorn_test::write_bytes(path, zip);
    Opened o;
    o.book = vorn::office::XlsxBook::open(path, o.error);
    return o;
}

TEST(XlsxHostile, DamagedOrOversizedPartsAreRefusedByName) {
    const std::string strings = "<sst><si><t>G1</t></si></sst>";
    struct Case {
        const char* what;
        std::function<std::vector<Part>()> parts;
        const char* says;
    } cases[] = {
        {"shared strings that do not parse",
         [&] {
             auto p = book_parts(1);
             p.push_back(text_part("xl/sharedStrings.xml", "<sst><si><t>G1</t></si"));
             p.push_back(text_part("xl/worksheets/sheet1.xml", sheet_of_shared_cells(1)));
             return p;
         },
         "damaged shared strings part xl/sharedStrings.xml"},
        {"shared strings whose packed bytes are damaged",
         [&] {
             auto p = book_parts(1);
             Part s = text_part("xl/sharedStrings.xml", strings);
             s.packed[0] = static_cast<char>(0xFF);
             p.push_back(s);
             p.push_back(text_part("xl/worksheets/sheet1.xml", sheet_of_shared_cells(1)));
             return p;
         },
         "xl/sharedStrings.xml: damaged zip data"},
        {"relationships that do not parse",
         [&] {
             auto p = book_parts(1);
             p[1] = text_part("xl/_rels/workbook.xml.rels", "<Relationships><Relationship");
             return p;
         },
         "damaged part xl/_rels/workbook.xml.rels"},
        {"a sheet whose packed bytes are damaged",
         [&] {
             auto p = book_parts(1);
             Part s = text_part("xl/worksheets/sheet1.xml", sheet_of_shared_cells(1));
             s.packed[0] = static_cast<char>(0xFF);
             p.push_back(s);
             return p;
         },
         "xl/worksheets/sheet1.xml: damaged zip data"},
        {"one shared string of 200 MB in a 200 KB file",
         [&] {
             auto p = book_parts(1);
             int pieces = 0;
             p.push_back(deflate_part("xl/sharedStrings.xml", [&](std::string& piece) {
                 if (pieces == 0) piece = "<sst><si><t>";
                 piece.append(size_t{1} << 20, 'A');
                 if (++pieces < 200) return true;
                 piece += "</t></si></sst>";
                 return false;
             }));
             p.push_back(text_part("xl/worksheets/sheet1.xml", sheet_of_shared_cells(2000)));
             return p;
         },
         "xl/sharedStrings.xml: packed more than 256 to 1"},
        {"a shared string longer than a cell holds, packed as text packs",
         [&] {
             auto p = book_parts(1);
             std::string s = "<sst><si><t>";
             uint32_t x = 1;
             for (int k = 0; k < 200000; ++k) {
                 x = x * 1103515245u + 12345u;
                 s += static_cast<char>('a' + (x >> 16) % 26);
             }
             p.push_back(text_part("xl/sharedStrings.xml", s + "</t></si></sst>"));
             p.push_back(text_part("xl/worksheets/sheet1.xml", sheet_of_shared_cells(1)));
             return p;
         },
         "xl/sharedStrings.xml: string 1 is longer than the 32767 characters a cell holds"},
        {"400 sheets over one part of 250 MB",
         [&] {
             auto p = book_parts(400);
             int pieces = 0;
             p.push_back(deflate_part("xl/worksheets/sheet1.xml", [&](std::string& piece) {
                 if (pieces == 0) piece = "<worksheet><sheetData>";
                 piece.append(size_t{1} << 20, ' ');
                 if (++pieces < 250) return true;
                 piece += "</sheetData></worksheet>";
                 return false;
             }));
             return p;
         },
         "the workbook's parts unpack to 100000 MB, more than the 512 MB this reader takes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Opened o = open_zip(zip_of(c.parts()));
        EXPECT_EQ(o.book, nullptr);
        EXPECT_NE(o.error.find(c.says), std::string::npos) << o.error;
    }
}

TEST(XlsxHostile, CellsOfOneSharedStringShareItsText) {
    auto p = book_parts(1);
    p.push_back(text_part("xl/sharedStrings.xml", "<sst><si><t>" + std::string(30000, 'B') + "</t></si></sst>"));
    p.push_back(text_part("xl/worksheets/sheet1.xml", sheet_of_shared_cells(5000)));
    const Opened o = open_zip(zip_of(p));
    ASSERT_NE(o.book, nullptr) << o.error;
    const vorn::office::XlsxSheet* sheet = o.book->sheet("S1");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->text(0, 0).size(), 30000u);
    // One text for every cell: 5000 cells do not hold 150 MB.
    EXPECT_EQ(&sheet->text(0, 0), &sheet->text(4999, 0));
    EXPECT_EQ(sheet->cell(4999, 0), std::string(30000, 'B'));
    EXPECT_EQ(sheet->text(0, 1), "");
}

}  // namespace
