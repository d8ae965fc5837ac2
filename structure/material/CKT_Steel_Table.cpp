/*
 * Reads the section tables listed in the profile and answers section names from them. Each file
 * names the row class and the prefixes in its head; the reader creates one object of that class
 * per row and lets it parse its own line. A look-up goes through the tables in order and the first
 * answer wins, so the tables must be read beforehand. find_record lends a row that the table keeps
 * owning, while create_record hands a new object to the caller.
 */
#include "CKT_Steel_Table.h"

#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "CVORN_Diagnostics.h"
#include "CVORN_FileSystem.h"
#include "KTUI_profile.h"
#include "input_file.h"
#include "string_helpers.h"
#include "text_codec.h"

IMPLEMENT_DYNCREATE(CKT_Steel_Table, CRecord)
IMPLEMENT_DYNCREATE(CKT_Steel_DataBase, CRecord)

namespace {

// What each head line should look like, shown when it does not.
const char* const kHeadExample[6] = {
    "RH型鋼斷面性質表",
    "物件名稱: CKT_Steel_Record_RH",
    "前置碼:   RH",
    "┌─────┬─────┬─────┬─────┬─────┐",
    "│    H     │    B     │    t1    │    t2    │ 單位質量 │",
    "├─────┼─────┼─────┼─────┼─────┤",
};

const char* const kBottomBorder = "└";

// The text's lines without their line ends.
std::vector<std::string> text_lines(const std::string& text) {
    // Index i holds line i + 1 of the file. "a\r\nb\n" gives "a" and "b": a final line end adds no
    // empty line.
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        at = end + 1;
    }
    return lines;
}

// A line of blanks and box-drawing characters only (U+2500 to U+257F): an
// empty line or a rule between groups of rows, no section.
bool rule_or_blank(const std::string& line) {
    for (size_t i = 0; i < line.size();) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        // The byte is unsigned because isspace is undefined for negative values, which UTF-8 bytes
        // can be as plain char.
        if (std::isspace(c)) {
            ++i;
        } else if (c == 0xE2 && i + 2 < line.size() && (static_cast<unsigned char>(line[i + 1]) == 0x94 ||
                                                         static_cast<unsigned char>(line[i + 1]) == 0x95)) {
            if (line.compare(i, 3, "\xE2\x94\x82") == 0) return false;  // "│" parts cells
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

// The text before the first decimal digit, and the rest; false when the
// name holds no digit.
bool split_prefix(const CString& name, CString& prefix, CString& rest) {
    // "RH400X200X8X13" gives "RH" and "400X200X8X13". A name that starts with a digit gives an
    // empty prefix and still answers true.
    int digit = name.FindOneOf("0123456789");
    if (digit < 0) return false;
    prefix = name.Left(digit);
    rest = name.Mid(digit);
    return true;
}

}  // namespace

CKT_Steel_Table::~CKT_Steel_Table() = default;

void CKT_Steel_Table::empty() { moSteel_Record_List.clear(); }

// Reports a bad line, counted from 1, and drops the rows read so far, so no half table remains.
// Returns 0 for Read to pass on. A head line also gets its example. It uses moFileName, which Read
// sets beforehand.
int CKT_Steel_Table::refuse(int line, const char* detail) {
    CString text;
    text.Format("%s的第%d行格式不正確!\n", moFileName.GetString(), line);
    const bool head = line >= 1 && line <= 6;
    if (head) text.AppendFormat("正確如 \"%s\"", kHeadExample[line - 1]);
    if (detail && *detail) text.AppendFormat("%s%s", head ? "\n" : "", detail);
    moSteel_Record_List.clear();
    CVORN_Diagnostics::sink().report(text, CVORN_Diagnostics::kError);
    return 0;
}

CKT_Steel_Record* CKT_Steel_Table::new_row() const {
    // A section's own row class: the base row has no cells and would take
    // any line as a section without a name.
    const CRuntimeClass* cls = CRuntimeClass::FromName(moClassName);
    if (!cls || !cls->m_pfnCreateObject || !cls->IsDerivedFrom(RUNTIME_CLASS(CKT_Steel_Record)) ||
        cls == RUNTIME_CLASS(CKT_Steel_Record))
        return nullptr;
    // The class name comes from the file, so the cast holds only because of the derivation test
    // above. The caller owns the new row.
    return static_cast<CKT_Steel_Record*>(cls->CreateObject());
}

// Earlier contents are cleared first, so after a failed read the table has no rows. Of the six
// head lines only the second and third are interpreted; the others must be present but may hold
// other text.
int CKT_Steel_Table::Read(const char* path) {
    moSteel_Record_List.clear();
    moClassName.Empty();
    mo_PreFixNames.clear();
    std::string bytes, error;
    if (!vorn::read_input(path ? path : "", vorn::kInputMaxText, bytes, error)) {
        CString text;
        text.Format("此%s型鋼檔不能開啟!", path ? path : "");
        CVORN_Diagnostics::sink().report(text, CVORN_Diagnostics::kError);
        return 0;
    }
    moFileName = path;
    std::string utf8;
    try {
        utf8 = vorn::decode(bytes, vorn::detect_encoding(bytes));
    } catch (const std::exception& e) {
        CString text;
        text.Format("此%s型鋼檔不能開啟!\n%s", path, e.what());
        CVORN_Diagnostics::sink().report(text, CVORN_Diagnostics::kError);
        return 0;
    }
    std::vector<std::string> lines = text_lines(utf8);
    for (int i = 0; i < 6; ++i)
        if (static_cast<int>(lines.size()) <= i) return refuse(i + 1, nullptr);
    // A table is text: a control character other than a tab (a NUL would cut
    // a cell short) is no part of one.
    for (size_t i = 0; i < lines.size(); ++i)
        for (char c : lines[i])
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
                return refuse(static_cast<int>(i) + 1, "含控制字元");

    std::vector<CString> pieces;
    // The line must be exactly a label and a class name, two words.
    if (string_2_tokens(lines[1].c_str(), pieces, " \t") != 2) return refuse(2, nullptr);
    moClassName = pieces[1];
    // A trial row, destroyed at once. It proves the class name here, so the loop below can use
    // new_row without a test.
    if (!std::unique_ptr<CKT_Steel_Record>(new_row())) {
        CString detail;
        detail.Format("無法產生之物件 : %s", moClassName.GetString());
        return refuse(2, detail);
    }
    string_2_tokens(lines[2].c_str(), pieces, " \t,");
    // A table without a prefix could never be looked up.
    if (pieces.size() < 2) return refuse(3, nullptr);
    // The label is skipped. The first prefix names the rows, and any others are further spellings
    // accepted in look-ups.
    mo_PreFixNames.assign(pieces.begin() + 1, pieces.end());

    for (size_t i = 6; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // The bottom border ends the table; text below it is not read as rows.
        if (line.find(kBottomBorder) != std::string::npos) break;
        if (rule_or_blank(line)) continue;
        std::unique_ptr<CKT_Steel_Record> row(new_row());
        CString text(line);
        // The row's own reason goes into the message, and the refused row is destroyed on return.
        if (!row->set_data(mo_PreFixNames.front(), text)) return refuse(static_cast<int>(i) + 1, row->row_error());
        moSteel_Record_List.push_back(std::move(row));
    }
    return 1;
}

// Prefixes match in any letter case, and null counts as an empty prefix.
int CKT_Steel_Table::is_table(const char* prefix) const {
    for (const CString& p : mo_PreFixNames)
        if (p.CompareNoCase(prefix ? prefix : "") == 0) return 1;
    return 0;
}

CKT_Steel_Record* CKT_Steel_Table::find_record(const CString& name) const {
    CString prefix, rest;
    if (!split_prefix(name, prefix, rest) || !is_table(prefix)) return nullptr;
    // Rows are named under the first prefix, so another one is exchanged for it: with prefixes RH
    // and H, "H400X200X8X13" looks for "RH400X200X8X13". The sizes must match as text.
    CString key = mo_PreFixNames.front() + rest;
    for (const auto& row : moSteel_Record_List)
        if (key == row->get_moName()) return row.get();
    return nullptr;
}

// Needs no matching row, only the class and prefixes of the table: the section is computed from
// the sizes in its name. The caller must delete the result.
CKT_Steel_Record* CKT_Steel_Table::create_record(const CString& name) const {
    CString prefix, rest;
    if (!split_prefix(name, prefix, rest) || !is_table(prefix)) return nullptr;
    CKT_Steel_Record* record = new_row();
    if (!record) return nullptr;
    CStringArray pieces;
    pieces.Add(mo_PreFixNames.front());
    std::vector<CString> dims;
    // Either letter case of X parts the sizes here, unlike in find_record.
    string_2_tokens(rest, dims, "Xx");
    for (const CString& d : dims) pieces.Add(d);
    record->set_data(pieces);
    return record;
}

// Index -1 gives all prefixes joined by commas, such as "RH,H"; any other index outside the list
// throws.
CString CKT_Steel_Table::get_moPreFixName(long index) const {
    if (index == -1) {
        CString all;
        for (size_t i = 0; i < mo_PreFixNames.size(); ++i) {
            if (i) all += ",";
            all += mo_PreFixNames[i];
        }
        return all;
    }
    if (index < 0 || index >= static_cast<long>(mo_PreFixNames.size()))
        throw std::invalid_argument("CKT_Steel_Table::get_moPreFixName: no prefix at that index");
    return mo_PreFixNames[static_cast<size_t>(index)];
}

CString steel_table_path(const CString& folder, const CString& name) {
    CString dir = folder;
    // A colon marks a path with a drive letter, which is left alone. Other relative folders start
    // at the program's directory: folder "tables" and name "RH" give "tables/RH.tbl" below it. An
    // empty folder means that directory itself.
    if (dir.Find(':') < 0 && !std::filesystem::path(dir.str()).is_absolute()) {
        CString exe = CVORN_FileSystem::get().inq_EXE_Directory();
        dir = dir.IsEmpty() ? exe : exe + "/" + dir;
    }
    CString path;
    path.Format("%s/%s.tbl", dir.GetString(), name.GetString());
    return path;
}

CKT_Steel_DataBase::~CKT_Steel_DataBase() = default;

void CKT_Steel_DataBase::empty() { moSteel_Table_List.clear(); }

int CKT_Steel_DataBase::read_all_tables() {
    // The density weighs every section made from its name.
    if (const CString why = steel_unit_weight_problem(); !why.IsEmpty()) {
        CVORN_Diagnostics::sink().report(why, CVORN_Diagnostics::kError);
        return 0;
    }
    // Tables already loaded are kept, so a changed profile takes effect only after empty().
    if (!moSteel_Table_List.empty()) return 1;
    CString folder = ini_read("Material_Parameter", "SteelFilePath", "", nullptr);
    CString names = ini_read("Material_Parameter", "SteelFileNames", "", nullptr);
    std::vector<CString> list;
    // With no names listed nothing is read and the answer is still 1; look-ups then find nothing.
    string_2_tokens(names, list, " \t,");
    for (const CString& name : list) {
        moSteel_Table_List.push_back(std::make_unique<CKT_Steel_Table>());
        if (!moSteel_Table_List.back()->Read(steel_table_path(folder, name))) {
            // All tables or none: one bad file drops those before it too, so the next call starts
            // afresh instead of taking a partial list as loaded.
            empty();
            return 0;
        }
    }
    return 1;
}

// The row belongs to its table and is gone after empty().
CKT_Steel_Record* CKT_Steel_DataBase::find_record(const CString& name) const {
    for (const auto& table : moSteel_Table_List)
        if (CKT_Steel_Record* row = table->find_record(name)) return row;
    return nullptr;
}

// The first table that accepts the prefix builds the section, so the order of names in the profile
// decides when two tables share one.
CKT_Steel_Record* CKT_Steel_DataBase::create_record(const CString& name) const {
    for (const auto& table : moSteel_Table_List)
        if (CKT_Steel_Record* row = table->create_record(name)) return row;
    return nullptr;
}
