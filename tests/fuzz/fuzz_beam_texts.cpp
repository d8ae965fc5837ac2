// The beam rebar readers: the TYPE_K text, the SKETRA beam text, the xlsx
// workbook reader and the Vandex beam import over it. Whatever the bytes,
// each reads or throws its CString text, and whatever it read writes as
// TYPE_K text (and, for the workbook, every cell reads).
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CKT_Building.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Exchange.h"
#include "CKT_DrawSpan.h"
#include "fuzz_support.h"
#include "model_builder.h"
#include "xlsx_reader.h"

namespace vorn_fuzz {

namespace {

void write_all(const std::vector<std::unique_ptr<CKT_DrawBeams>>& drawings) {
    std::string text;
    for (const auto& d : drawings) {
        CKT_DrawBeams_Exchange(*d).write_TYPE_K_1(text, d->get_name(), "?");
        CKT_DrawBeams_Exchange(*d).write_TYPE_K_2(text, "?", 0);
        CKT_DrawBeams_Exchange(*d).write_TYPE_K_3(text, "?", 0);
    }
}

}  // namespace

int beam_typek(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<CKT_DrawBeams_Exchange::TypeK_Block> blocks;
    // (A bar count that is no whole integer is refused by the reader: its
    // table of bad texts in the tests holds it.)
    bool whole = false;
    try {
        const CKT_DrawBeams_Exchange::TypeK_Reading reading = CKT_DrawBeams_Exchange::read_TYPE_K(text, blocks);
        // Read whole: no block refused, no header that ends the reading,
        // no fields before the first header, no row passed over.
        whole = reading.bad_header_line == 0 && reading.stray_line == 0 && reading.unread_rows.empty();
    } catch (const CString&) {
    }
    // A text read whole has no NUL: a field cut at one would read as
    // another value (a count, a bar, a name).
    if (whole && !blocks.empty())
        fuzz_check(text.find('\0') == std::string::npos, "a TYPE_K text with a NUL read whole");
    std::string out;
    for (const auto& b : blocks) {
        fuzz_check(b.drawing && b.drawing->get_DrawSpans_Count() > 0, "a TYPE_K block read without spans");
        // What an import puts into the model: sizes and lengths a building has.
        std::vector<CKT_DrawSpan*> spans;
        b.drawing->get_DrawSpans(spans);
        for (const CKT_DrawSpan* span : spans)
            fuzz_check(span->get_width() >= 1 && span->get_width() <= 10000 && span->get_depth() >= 1 &&
                           span->get_depth() <= 10000 && span->get_Length_C2C() >= 0 &&
                           span->get_Length_C2C() <= 100000 && std::fabs(span->get_relative_height()) <= 100000,
                       "a TYPE_K span read with a size, length or level no building has");
        CKT_DrawBeams_Exchange(*b.drawing).write_TYPE_K_1(out, b.floor, b.frame);
    }
    // What was written reads again, whole, as the same records: written
    // once more it is the same text.
    std::vector<CKT_DrawBeams_Exchange::TypeK_Block> again;
    try {
        const CKT_DrawBeams_Exchange::TypeK_Reading reading = CKT_DrawBeams_Exchange::read_TYPE_K(out, again);
        fuzz_check(reading.bad_header_line == 0 && reading.stray_line == 0 && reading.unread_rows.empty(),
                   "a TYPE_K text written from what was read does not read whole");
    } catch (const CString&) {
        fuzz_check(false, "a TYPE_K text written from what was read does not read");
    }
    fuzz_check(again.size() == blocks.size(), "a TYPE_K text written from what was read reads other blocks");
    std::string out_again;
    for (const auto& b : again) CKT_DrawBeams_Exchange(*b.drawing).write_TYPE_K_1(out_again, b.floor, b.frame);
    fuzz_check(out_again == out, "a TYPE_K text written from what was read reads as other records");
    return 0;
}

int beam_sketra(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::unique_ptr<CKT_DrawBeams>> drawings;
    try {
        CKT_DrawBeams_Exchange::read_SKETRA(text, drawings);
    } catch (const CString&) {
    }
    write_all(drawings);
    return 0;
}

int xlsx(const uint8_t* data, size_t size) {
    const std::string path = write_scratch(std::string_view(reinterpret_cast<const char*>(data), size), ".xlsx");
    std::string error;
    std::unique_ptr<vorn::office::XlsxBook> book = vorn::office::XlsxBook::open(path, error);
    remove_scratch(path);
    if (!book) {
        fuzz_check(!error.empty(), "a workbook refused without a reason");
        return 0;
    }
    for (const vorn::office::XlsxSheet& sheet : book->sheets()) {
        // Names are one a sheet: the sheet found by its name is this one.
        fuzz_check(book->sheet(sheet.name()) == &sheet, "a sheet not found by its own name");
        for (long r = sheet.first_row(); r <= sheet.last_row() && r < sheet.first_row() + 64; ++r)
            for (long c = 0; c < 16; ++c) (void)sheet.cell(r, c);
        // Every cell held has a place on the sheet and a text.
        for (const auto& [row, columns] : sheet.cells())
            for (const auto& cell : columns) {
                fuzz_check(row >= 0 && row < 1048576 && cell.first >= 0 && cell.first < 16384, "a cell off the sheet");
                (void)sheet.text(row, cell.first).size();
            }
    }
    return 0;
}

int beam_vandex(const uint8_t* data, size_t size) {
    static std::unique_ptr<CKT_Building> building =
        vorn_test::model_builder().story("3F", 300).story("2F", 300).story("1F", 400).dummy_base().build();
    const std::string path = write_scratch(std::string_view(reinterpret_cast<const char*>(data), size), ".xlsx");
    std::vector<std::unique_ptr<CKT_DrawBeams>> drawings;
    try {
        CKT_DrawBeams_Exchange::import_Vandex(building.get(), CString(path.c_str()), drawings);
    } catch (const CString&) {
    }
    remove_scratch(path);
    for (const auto& d : drawings) fuzz_check(d->get_floor_start() != nullptr, "a Vandex drawing without its story");
    write_all(drawings);
    return 0;
}

}  // namespace vorn_fuzz
