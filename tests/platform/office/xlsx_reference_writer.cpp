// The workbook writer the product had before it packed its workbooks
// itself: libxlsxwriter writing the same cells, widths and merged ranges.
// The tests hold the product's workbooks against it part by part.
#include "xlsx_reference_writer.h"

#include <xlsxwriter.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>

namespace xlsx_reference_writer {

// Excel's limits: 1 048 576 rows, 16 384 columns, 32 767 characters a cell.
constexpr long kRows = 1048576;
constexpr long kColumns = 16384;
constexpr size_t kCellChars = 32767;

// The number of characters of a UTF-8 text.
size_t chars(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The width Excel shows for a width the file holds. The writer takes the
// shown width and stores it with the cell padding added (5 pixels of
// 7-pixel characters); a file's width goes back as it came, so that a
// template's columns do not widen at each copy.
double shown_width(double stored) {
    constexpr double pad = 5.0 / 7.0;
    return stored >= 1.0 + pad ? stored - pad : stored * 7.0 / 12.0;
}

std::string where(const CVORN_EXCEL_Sheet& sheet, long row, long column) {
    char cell[64];
    std::snprintf(cell, sizeof cell, " 第%ld列 第%ld欄", row + 1, column + 1);
    return sheet.mo_Name.str() + cell;
}

// One sheet into the book: "" or the reason it cannot be written.
std::string write_sheet(lxw_workbook* book, const CVORN_EXCEL_Sheet& sheet) {
    const std::string name = sheet.mo_Name.str();
    if (workbook_validate_sheet_name(book, name.c_str()) != LXW_NO_ERROR)
        return "工作表名稱不可用: \"" + name + "\"";
    lxw_worksheet* ws = workbook_add_worksheet(book, name.c_str());
    if (!ws) return "工作表無法加入: \"" + name + "\"";

    auto text = [&](long row, long column, const std::string& value) -> std::string {
        if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return where(sheet, row, column) + ": 超出工作表範圍";
        if (chars(value) > kCellChars) return where(sheet, row, column) + ": 文字長於 32767 字";
        const lxw_error rc = worksheet_write_string(ws, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                                    value.c_str(), nullptr);
        return rc == LXW_NO_ERROR ? std::string() : where(sheet, row, column) + ": " + lxw_strerror(rc);
    };

    for (const auto& [column, width] : sheet.mo_Widths) {
        if (column < 0 || column >= kColumns || !std::isfinite(width) || width < 0 || width > 255)
            return sheet.mo_Name.str() + ": 欄寬不可用, 第" + std::to_string(column + 1) + "欄";
        worksheet_set_column(ws, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column), shown_width(width),
                             nullptr);
    }
    // Merged first: a merge writes its first cell, the cells below put the
    // value back.
    for (const vorn::office::XlsxRange& m : sheet.mo_Merged) {
        if (m.first_row < 0 || m.first_column < 0 || m.last_row >= kRows || m.last_column >= kColumns ||
            m.first_row > m.last_row || m.first_column > m.last_column)
            return sheet.mo_Name.str() + ": 合併範圍不可用";
        if (m.first_row == m.last_row && m.first_column == m.last_column) continue;
        const lxw_error rc = worksheet_merge_range(
            ws, static_cast<lxw_row_t>(m.first_row), static_cast<lxw_col_t>(m.first_column),
            static_cast<lxw_row_t>(m.last_row), static_cast<lxw_col_t>(m.last_column), "", nullptr);
        if (rc != LXW_NO_ERROR) return sheet.mo_Name.str() + ": 合併範圍: " + lxw_strerror(rc);
    }
    for (const auto& [at, cell] : sheet.mo_Placed) {
        if (cell.is_number) {
            if (at.first < 0 || at.first >= kRows || at.second < 0 || at.second >= kColumns)
                return where(sheet, at.first, at.second) + ": 超出工作表範圍";
            if (!std::isfinite(cell.number)) return where(sheet, at.first, at.second) + ": 數值不可用";
            worksheet_write_number(ws, static_cast<lxw_row_t>(at.first), static_cast<lxw_col_t>(at.second),
                                   cell.number, nullptr);
        } else if (std::string e = text(at.first, at.second, cell.text); !e.empty()) {
            return e;
        }
    }
    // The table: its header in the first row, its rows under it.
    long row = 0;
    if (!sheet.mo_Header.empty()) {
        for (size_t c = 0; c < sheet.mo_Header.size(); ++c) {
            const CVORN_EXCEL_Field& f = sheet.mo_Header[c];
            if (std::string e = text(0, static_cast<long>(c), f.mo_Text.str()); !e.empty()) return e;
            if (f.ml_Integer > 0 && f.ml_Integer <= 255)
                worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                     static_cast<double>(f.ml_Integer), nullptr);
        }
        row = 1;
    }
    if (!sheet.mo_Cells.empty()) {
        if (sheet.ml_Columns <= 0) return sheet.mo_Name.str() + ": 欄數為 0";
        for (size_t k = 0; k < sheet.mo_Cells.size(); ++k) {
            const long r = row + static_cast<long>(k / static_cast<size_t>(sheet.ml_Columns));
            const long c = static_cast<long>(k % static_cast<size_t>(sheet.ml_Columns));
            if (std::string e = text(r, c, sheet.mo_Cells[k].str()); !e.empty()) return e;
        }
    }
    return {};
}

}  // namespace xlsx_reference_writer

int reference_xlsx_out(const char* output_path, const std::vector<CVORN_EXCEL_Sheet>& sheets,
                    CString* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why.c_str();
        return 0;
    };
    const std::string out = output_path ? output_path : "";
    if (out.empty()) return fail("沒有輸出檔名");
    if (sheets.empty()) return fail(out + ": 沒有工作表");
    std::set<std::string> names;
    for (const CVORN_EXCEL_Sheet& s : sheets)
        if (!names.insert(s.mo_Name.str()).second) return fail(out + ": 工作表重複: " + s.mo_Name.str());

    // Written beside the output (the same file system: the rename is one
    // step), then renamed over it.
    const std::string temp = out + ".part~";
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    lxw_workbook_options options{};
    lxw_workbook* book = workbook_new_opt(temp.c_str(), &options);
    if (!book) return fail(out + ": 無法建立活頁簿");
    for (const CVORN_EXCEL_Sheet& s : sheets) {
        if (std::string e = xlsx_reference_writer::write_sheet(book, s); !e.empty()) {
            // The book is closed to free it; what it wrote goes.
            workbook_close(book);
            std::filesystem::remove(temp, ec);
            return fail(out + ": " + e);
        }
    }
    const lxw_error rc = workbook_close(book);
    if (rc != LXW_NO_ERROR) {
        std::filesystem::remove(temp, ec);
        return fail(out + ": 寫檔失敗: " + lxw_strerror(rc));
    }
    std::filesystem::rename(temp, out, ec);
    if (ec) {
        const std::string why = ec.message();
        std::filesystem::remove(temp, ec);
        return fail(out + ": 寫檔失敗: " + why);
    }
    if (error) error->Empty();
    return 1;
}
