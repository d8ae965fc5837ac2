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

// One zip entry, kept as the numbers and bytes that zip_of writes out. deflate_part, text_part and
// stored_part make them, book_parts gives the two that describe a workbook, and each test adds or
// replaces parts before zip_of joins them and open_zip hands the file to the reader. Size and
// checksum are kept apart from the bytes, so a case can spoil one and leave the others true. The
// tests then look for a message naming the fault, or compare addresses to see that content is
// shared.
struct Part {
    std::string name;
    std::string packed;  // raw deflate
    uint32_t size = 0;   // unpacked
    uint32_t crc = 0;
    bool stored = false;  // packed holds the bytes as they are
};

// Deflates what fill gives, piece by piece (fill answers false when done):
// a part of hundreds of megabytes is never held whole.
Part deflate_part(const std::string& name, const std::function<bool(std::string&)>& fill) {
    Part p;
    p.name = name;
    z_stream z{};
    // Negative window bits give raw deflate without the zlib header and trailer, which is the form
    // a zip entry holds.
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string piece;
    char out[1 << 16];
    bool more = true;
    uLong crc = crc32(0, nullptr, 0);
    uint64_t size = 0;
    while (more) {
        piece.clear();
        // fill may add bytes in the same call that answers false, so the last piece is counted and
        // compressed like the others before the loop ends.
        more = fill(piece);
        // The checksum and the size are those of the unpacked bytes, carried on from piece to
        // piece, as a zip entry states them.
        crc = crc32(crc, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(piece.size()));
        size += piece.size();
        z.next_in = reinterpret_cast<Bytef*>(piece.data());
        z.avail_in = static_cast<uInt>(piece.size());
        int rc = Z_OK;
        // A full output buffer means deflate may have more to give, so it is called again until it
        // leaves room; by then it has used the whole piece, which the next round clears. After the
        // last piece, room alone isn't enough: the loop goes on to Z_STREAM_END, or the stream
        // would be cut short.
        do {
            z.next_out = reinterpret_cast<Bytef*>(out);
            z.avail_out = sizeof out;
            rc = deflate(&z, more ? Z_NO_FLUSH : Z_FINISH);
            p.packed.append(out, sizeof out - z.avail_out);
        } while (z.avail_out == 0 || (!more && rc != Z_STREAM_END));
    }
    deflateEnd(&z);
    // Counted in 64 bits and narrowed to the 32 a zip entry has; the largest part built here, some
    // 250 MB, fits.
    p.size = static_cast<uint32_t>(size);
    p.crc = static_cast<uint32_t>(crc);
    return p;
}

Part text_part(const std::string& name, const std::string& text) {
    bool given = false;
    // Answers false at the first call, so the whole text is one piece and goes in with Z_FINISH.
    return deflate_part(name, [&](std::string& piece) {
        if (!given) piece = text;
        given = true;
        return false;
    });
}

// A part stored as it is, its entry stating the size given.
Part stored_part(const std::string& name, const std::string& text, uint32_t stated) {
    Part p;
    p.name = name;
    p.packed = text;
    p.size = stated;
    // Taken over the true bytes whatever size is stated, so in a part with a false size the size
    // is the only thing wrong.
    p.crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
    p.stored = true;
    return p;
}

void put16(std::string& s, uint32_t v) {
    // Low byte first, as zip numbers are laid out: put32 of 0x04034b50 gives the bytes 50 4B 03
    // 04, which begin with the letters PK.
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// The zip of the parts (deflated entries), as an xlsx writer lays it out.
std::string zip_of(const std::vector<Part>& parts) {
    // Entries go to zip and their directory records to directory in the same pass; the directory
    // is put behind the last entry at the end.
    std::string zip, directory;
    for (const Part& p : parts) {
        // Taken before the entry's header is written, because the directory record has to point at
        // the start of that header.
        const uint32_t offset = static_cast<uint32_t>(zip.size());
        put32(zip, 0x04034b50);
        // Method 8 is deflate and 0 is stored. The flags are 0, so a reader takes checksum and
        // sizes from this header and looks for none behind the data.
        put16(zip, 20), put16(zip, 0), put16(zip, p.stored ? 0 : 8), put16(zip, 0), put16(zip, 0);
        put32(zip, p.crc), put32(zip, static_cast<uint32_t>(p.packed.size())), put32(zip, p.size);
        put16(zip, static_cast<uint32_t>(p.name.size())), put16(zip, 0);
        zip += p.name + p.packed;
        put32(directory, 0x02014b50);
        put16(directory, 20), put16(directory, 20), put16(directory, 0), put16(directory, p.stored ? 0 : 8);
        put16(directory, 0), put16(directory, 0);
        put32(directory, p.crc), put32(directory, static_cast<uint32_t>(p.packed.size())), put32(directory, p.size);
        put16(directory, static_cast<uint32_t>(p.name.size()));
        put16(directory, 0), put16(directory, 0), put16(directory, 0), put16(directory, 0);
        put32(directory, 0), put32(directory, offset);
        directory += p.name;
    }
    // Where the directory starts; it has to be read before the directory is appended, since the
    // end record states this place.
    const uint32_t at = static_cast<uint32_t>(zip.size());
    zip += directory;
    put32(zip, 0x06054b50);
    put16(zip, 0), put16(zip, 0);
    // Written twice, as the entries on this disk and the entries in all, which are the same for a
    // zip in one piece.
    put16(zip, static_cast<uint32_t>(parts.size())), put16(zip, static_cast<uint32_t>(parts.size()));
    put32(zip, static_cast<uint32_t>(directory.size())), put32(zip, at);
    put16(zip, 0);
    return zip;
}

// A workbook of the given sheets, all showing the part sheet_part; named
// S1, S2, ... or all "S" (same_name).
std::vector<Part> book_parts(size_t sheets, const std::string& sheet_part = "xl/worksheets/sheet1.xml",
                             bool same_name = false) {
    // The result holds the workbook at index 0 and its relationships at 1, and cases replace them
    // by those indexes. The sheet part isn't among them: the caller adds it, or leaves it out to
    // test that.
    std::string workbook = "<workbook><sheets>", rels = "<Relationships>";
    for (size_t k = 1; k <= sheets; ++k) {
        const std::string n = std::to_string(k);
        workbook += "<sheet name=\"S" + (same_name ? std::string() : n) + "\" r:id=\"rId" + n + "\" xmlns:r=\"r\"/>";
        // Targets are relative to the workbook's folder, so the leading "xl/" is cut:
        // xl/worksheets/sheet1.xml becomes worksheets/sheet1.xml. A sheet_part must therefore
        // begin with those three characters.
        rels += "<Relationship Id=\"rId" + n + "\" Target=\"" + sheet_part.substr(3) + "\"/>";
    }
    workbook += "</sheets></workbook>";
    rels += "</Relationships>";
    return {text_part("xl/workbook.xml", workbook), text_part("xl/_rels/workbook.xml.rels", rels)};
}

// The cells run down column A as A1, A2 and so on, though all stand in the one row element
// numbered 1; CellsOfOneSharedStringShareItsText finds the last at row index 4999, so the cell's
// own reference decides its place. Each shows shared string 0. With 0 cells the result is a sheet
// with one empty row.
std::string sheet_of_shared_cells(int cells) {
    std::string xml = "<worksheet><sheetData><row r=\"1\">";
    for (int k = 1; k <= cells; ++k) xml += "<c r=\"A" + std::to_string(k) + "\" t=\"s\"><v>0</v></c>";
    return xml + "</row></sheetData></worksheet>";
}

struct Opened {
    // Null when the workbook was refused; error then says why.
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
        // A function and not a ready vector, so that the large parts are compressed only when
        // their case is run.
        std::function<std::vector<Part>()> parts;
        const char* says;
    } cases[] = {
        {"shared strings that do not parse",
         [&] {
             auto p = book_parts(1);
             // The closing tag is cut off before its bracket, but the zip around it is sound, so
             // the fault has to be found by the XML reading and not by the unpacking.
             p.push_back(text_part("xl/sharedStrings.xml", "<sst><si><t>G1</t></si"));
             p.push_back(text_part("xl/worksheets/sheet1.xml", sheet_of_shared_cells(1)));
             return p;
         },
         "damaged shared strings part xl/sharedStrings.xml"},
        {"shared strings whose packed bytes are damaged",
         [&] {
             auto p = book_parts(1);
             Part s = text_part("xl/sharedStrings.xml", strings);
             // The low three bits of a deflate stream's first byte hold the last-block flag and
             // the block type. 0xFF sets the type to 3, which deflate reserves, so inflating fails
             // at the first block. Size and checksum still state the true text.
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
             // Each call gives 1 MB of one letter. The opening tags go before the first, the
             // closing ones after the 200th, when ++pieces reaches 200 and the test against 200
             // fails. A run of one byte deflates about a thousand to one, far past the 256 the
             // reader allows.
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
                 // Pseudo-random letters, so that the text packs less than 2 to 1 and the ratio
                 // limit can't answer before the length limit does. The product wraps at 32 bits,
                 // which unsigned arithmetic defines, and the letter comes from the high bits
                 // because the low ones of such a generator repeat after few steps. The 200000
                 // letters exceed the 32767 allowed; the message counts strings from 1, while
                 // cells count them from 0.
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
             // A part counts once for every sheet that names it: 400 times 250 MB is the 100000 MB
             // of the message. The blanks also pack far past 256 to 1, yet the message expected is
             // the one about the total.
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
    // 30000 letters stay under the 32767 a cell holds, so the string is accepted, and are long
    // enough for a copy in each cell to matter: 5000 times 30000 is 150 MB.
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
    // A place with no cell reads as empty text and is no error.
    EXPECT_EQ(sheet->text(0, 1), "");
}

// A sheet part of the rows given (each the XML inside <sheetData>).
std::string sheet_xml(const std::string& rows) { return "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"; }

// Three shared strings (numbers 0 to 2) and one sheet S1 of the rows given.
std::vector<Part> book_of_rows(const std::string& rows) {
    auto p = book_parts(1);
    p.push_back(text_part("xl/sharedStrings.xml", "<sst><si><t>G1</t></si><si><t>TOP1</t></si><si><t>#8</t></si></sst>"));
    // The rows go in as raw XML, so a case can also put elements other than rows there, as the
    // column width cases do with col.
    p.push_back(text_part("xl/worksheets/sheet1.xml", sheet_xml(rows)));
    return p;
}

// What the workbook declares or names that is not there is refused, naming
// the sheet and cell (or the part): never a cell read empty, a sheet left
// unread or read empty.
TEST(XlsxHostile, ReferencesToWhatIsNotThereAreRefusedNamingSheetAndCell) {
    // A prologue that declares an entity e pointing at a local file. The message expected speaks
    // of the declaration, so the part has to be refused for having a document type, whatever e
    // would give.
    const std::string entity =
        "<?xml version=\"1.0\"?><!DOCTYPE sst [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>";
    // Shared strings count from 0: with three held, 2 is the last that exists and 3 the first
    // refused. The number must read whole, so 1x is refused and not taken as 1. A cell without a
    // reference is named by the place worked out for it: the second cell of the first row is B1.
    struct Case {
        const char* what;
        std::function<std::vector<Part>()> parts;
        const char* says;
    } cases[] = {
        {"shared string 3 of 3",
         [] { return book_of_rows("<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"C2\" t=\"s\"><v>3</v></c></row>"); },
         "sheet \"S1\", cell C2: shared string \"3\" is not among the 3 the workbook holds"},
        {"shared string -1",
         [] { return book_of_rows("<row r=\"1\"><c r=\"B1\" t=\"s\"><v>-1</v></c></row>"); },
         "sheet \"S1\", cell B1: shared string \"-1\" is not among the 3"},
        {"shared string 99999",
         [] { return book_of_rows("<row r=\"1\"><c r=\"D1\" t=\"s\"><v>99999</v></c></row>"); },
         "sheet \"S1\", cell D1: shared string \"99999\""},
        {"a shared string of a cell without its reference",
         [] { return book_of_rows("<row><c t=\"s\"><v>0</v></c><c t=\"s\"><v>1x</v></c></row>"); },
         "sheet \"S1\", cell B1: shared string \"1x\""},
        {"an external entity in the shared strings",
         [&] {
             auto p = book_parts(1);
             p.push_back(text_part("xl/sharedStrings.xml", entity + "<sst><si><t>&e;</t></si></sst>"));
             p.push_back(text_part("xl/worksheets/sheet1.xml", sheet_of_shared_cells(1)));
             return p;
         },
         "xl/sharedStrings.xml: declares a document type"},
        {"an external entity in a sheet",
         [&] {
             auto p = book_parts(1);
             p.push_back(text_part("xl/worksheets/sheet1.xml",
                                   entity + "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>&e;</t></is></c></row>"
                                            "</sheetData></worksheet>"));
             return p;
         },
         "xl/worksheets/sheet1.xml: declares a document type"},
        // Numbers of the sheet read whole: never a part of the text.
        {"a column width of 12x",
         [] { return book_of_rows("<col min=\"1\" max=\"3\" width=\"12x\"/><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"); },
         "sheet \"S1\": column width min=\"1\" max=\"3\" width=\"12x\" does not read"},
        {"a column range from 0x1",
         [] { return book_of_rows("<col min=\"0x1\" max=\"3\" width=\"12\"/><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"); },
         "sheet \"S1\": column width min=\"0x1\""},
        {"a row number of 2.0", [] { return book_of_rows("<row r=\"2.0\"><c><v>1</v></c></row>"); },
         "sheet \"S1\": row \"2.0\" does not read"},
        {"a cell reference that does not read",
         [] { return book_of_rows("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"1B\"><v>2</v></c></row>"); },
         "sheet \"S1\": cell reference \"1B\" does not read (after cell A1)"},
        {"two sheets of one name",
         [] {
             // Both sheets are called S and name the same part, which is added below, so the
             // repeated name is the only fault.
             auto p = book_parts(2, "xl/worksheets/sheet1.xml", true);
             p.push_back(text_part("xl/worksheets/sheet1.xml", sheet_of_shared_cells(0)));
             return p;
         },
         "xl/workbook.xml: names two sheets \"S\""},
        {"a sheet whose part is not in the archive",
         [] {
             auto p = book_parts(1);
             // Written by hand because book_parts points every sheet at one part. Here S2 gets its
             // own target, sheet2.xml, for which no part is added, while S1 is complete; one
             // missing part has to refuse the whole book.
             p[0] = text_part("xl/workbook.xml", "<workbook><sheets><sheet name=\"S1\" r:id=\"rId1\" xmlns:r=\"r\"/>"
                                                 "<sheet name=\"S2\" r:id=\"rId2\" xmlns:r=\"r\"/></sheets></workbook>");
             p[1] = text_part("xl/_rels/workbook.xml.rels",
                              "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
                              "<Relationship Id=\"rId2\" Target=\"worksheets/sheet2.xml\"/></Relationships>");
             p.push_back(text_part("xl/worksheets/sheet1.xml", sheet_of_shared_cells(0)));
             return p;
         },
         "damaged workbook: the part xl/worksheets/sheet2.xml of sheet \"S2\" is not in the archive"},
        {"a sheet that names no part",
         [] {
             auto p = book_parts(1);
             // The relationships parse but are empty, so the rId1 that the workbook gives for S1
             // leads nowhere.
             p[1] = text_part("xl/_rels/workbook.xml.rels", "<Relationships/>");
             return p;
         },
         "damaged workbook: sheet \"S1\" names no part"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Opened o = open_zip(zip_of(c.parts()));
        EXPECT_EQ(o.book, nullptr);
        EXPECT_NE(o.error.find(c.says), std::string::npos) << o.error;
    }
}

// A stored part is checked against the size its entry states, and every
// sheet that names a part counts its size again: 1500 sheets over one
// stored part stating 0 bytes once took memory without end.
TEST(XlsxHostile, StoredPartsAreHeldToTheirStatedSize) {
    std::string rows;
    for (int k = 1; k <= 4000; ++k) rows += "<row r=\"" + std::to_string(k) + "\"><c r=\"A" + std::to_string(k) + "\"><v>1234567890</v></c></row>";
    const std::string sheet = sheet_xml(rows);  // some 200 KB
    // Keeps the last case meaningful: 4000 uses of 150000 bytes are 600 million, still above the
    // 512 MB limit. Were the sheet much smaller, the total would pass and that case would fail for
    // the wrong reason.
    ASSERT_GT(sheet.size(), 150000u);
    const struct {
        const char* what;
        uint32_t stated;
        const char* says;
    } cases[] = {
        {"stating 0 bytes", 0, "xl/worksheets/sheet1.xml: damaged zip entry: a stored part of "},
        {"stating fewer bytes", 100, "damaged zip entry: a stored part of "},
        {"stating its size, 4000 uses", static_cast<uint32_t>(sheet.size()),
         "the workbook's parts unpack to "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With a false size the total can't help: 1500 times 0 is 0, and 1500 times 100 is only
        // 150000 bytes, so the stated size has to be compared with the stored bytes. With the true
        // size of some 210 KB that comparison passes, and 4000 uses come to over 800 MB, which the
        // total refuses.
        auto p = book_parts(c.stated == sheet.size() ? 4000 : 1500);
        p.push_back(stored_part("xl/worksheets/sheet1.xml", sheet, c.stated));
        const Opened o = open_zip(zip_of(p));
        EXPECT_EQ(o.book, nullptr);
        EXPECT_NE(o.error.find(c.says), std::string::npos) << o.error;
    }
    // Stored whole and true, it reads.
    auto p = book_parts(2);
    // Two uses of some 210 KB are far below the limit, which shows that a part isn't refused
    // merely for being stored.
    p.push_back(stored_part("xl/worksheets/sheet1.xml", sheet, static_cast<uint32_t>(sheet.size())));
    const Opened o = open_zip(zip_of(p));
    ASSERT_NE(o.book, nullptr) << o.error;
    EXPECT_EQ(o.book->sheet("S2")->cell(3999, 0), "1234567890");
}

// Cells and rows without their optional reference take the place after the
// one before; phonetic runs are no part of a cell's text.
TEST(XlsxHostile, CellsWithoutTheirReferenceFollowTheOneBefore) {
    // A row without a number follows the one before it, so the row after number 5 is 6, and a cell
    // without a reference follows C2 as D2. In the third row only the text 4#8 counts, not the
    // phonetic run beside it.
    const Opened o = open_zip(zip_of(book_of_rows(
        "<row><c t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c><c><v>12.5</v></c></row>"  // row 1: A B C
        "<row><c r=\"C2\" t=\"s\"><v>2</v></c><c t=\"str\"><v>x</v></c></row>"         // row 2: C D
        "<row r=\"5\"><c t=\"inlineStr\"><is><t>4#8</t><rPh><t>ヨミ</t></rPh></is></c></row>"  // row 5: A
        "<row><c r=\"B6\"><v>7</v></c></row>")));                                          // row 6: B
    ASSERT_NE(o.book, nullptr) << o.error;
    const vorn::office::XlsxSheet& s = *o.book->sheet("S1");
    // Places count from 0, so B6 is row 5, column 1. Only the two cells without a type attribute
    // are numbers; shared, inline and str cells are text.
    const struct {
        long row, column;
        const char* text;
        bool number;
    } cells[] = {{0, 0, "G1", false}, {0, 1, "TOP1", false}, {0, 2, "12.5", true}, {1, 2, "#8", false},
                 {1, 3, "x", false},  {4, 0, "4#8", false},  {5, 1, "7", true}};
    for (const auto& c : cells) {
        EXPECT_EQ(s.cell(c.row, c.column), c.text) << c.row << "," << c.column;
        EXPECT_EQ(s.is_number(c.row, c.column), c.number) << c.row << "," << c.column;
    }
    // Every cell held is counted against the list above, so a cell placed where none was written
    // would show, which the checks of the listed places alone can't find.
    size_t count = 0;
    for (const auto& row : s.cells()) count += row.second.size();
    EXPECT_EQ(count, std::size(cells));
    EXPECT_EQ(s.first_row(), 0);
    EXPECT_EQ(s.last_row(), 5);
}

// A small book of repeated cells takes what its distinct content takes:
// sheets naming one part share what it holds (read once), and cells of one
// text share that text.
TEST(XlsxHostile, RepeatedContentIsHeldOnce) {
    std::string rows;
    // Inline text, so there is no shared string table to share from: the reader itself has to find
    // that the 2000 texts are equal.
    for (int k = 0; k < 2000; ++k) rows += "<row><c t=\"inlineStr\"><is><t>2-#4@10</t></is></c><c><v>60</v></c></row>";
    // Each use of the part counts towards the 512 MB limit, so the numbers are chosen to stay
    // below it: 2000 rows of 71 bytes are some 142 KB, and 1000 sheets of that some 142 MB.
    auto p = book_parts(1000);
    p.push_back(text_part("xl/worksheets/sheet1.xml", sheet_xml(rows)));
    const std::string zip = zip_of(p);
    EXPECT_LT(zip.size(), 200000u);
    const Opened o = open_zip(zip);
    ASSERT_NE(o.book, nullptr) << o.error;
    ASSERT_EQ(o.book->sheets().size(), 1000u);
    const vorn::office::XlsxSheet& first = o.book->sheets().front();
    const vorn::office::XlsxSheet& last = o.book->sheets().back();
    // Addresses are compared, not contents: both sheets must give the very same cells, where equal
    // copies would fail.
    EXPECT_EQ(&first.cells(), &last.cells());
    EXPECT_EQ(last.cell(1999, 0), "2-#4@10");
    // Here the sharing goes across rows as well: the first row's text in the first sheet is the
    // same object as the last row's in the last sheet. The next check asks the same of the number
    // cells.
    EXPECT_EQ(&first.text(0, 0), &last.text(1999, 0));
    EXPECT_EQ(&first.text(0, 1), &first.text(1999, 1));
    // A number cell that shares its text is still known as a number.
    EXPECT_TRUE(last.is_number(1999, 1));
}

}  // namespace
