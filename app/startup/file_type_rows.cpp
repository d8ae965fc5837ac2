/*
 * Supplies the built-in rows of file types for opening and saving, and turns rows kept in the
 * profile into file_type values. read_file_types walks the numbered keys of a section and hands
 * each text to the open or the save parser; both split it with split_columns and turn down a row
 * with a wrong number of columns or an empty one.
 */
#include "file_type_rows.h"

#include "KTUI_profile.h"

namespace vorn::startup {
namespace {

// The result has at least one column: "a,,b" gives three with the middle one empty, and an empty
// text gives a single empty one. Trimming drops the blanks that line the rows up.
std::vector<CString> split_columns(const CString& text) {
    std::vector<CString> columns;
    int start = 0;
    const std::string& s = text.str();
    for (;;) {
        size_t comma = s.find(',', static_cast<size_t>(start));
        CString column =
            comma == std::string::npos ? text.Mid(start) : text.Mid(start, static_cast<int>(comma) - start);
        column.Trim();
        columns.push_back(column);
        if (comma == std::string::npos) break;
        start = static_cast<int>(comma) + 1;
    }
    return columns;
}

bool any_empty(const std::vector<CString>& columns) {
    for (const CString& c : columns)
        if (c.IsEmpty()) return true;
    return false;
}

}  // namespace

const std::vector<file_type_text>& file_open_rows() {
    static const std::vector<file_type_text> rows = {
        {"FileType1", "VORN_TALM,     TALM, Import_VORN_TALM,    1"},
        {"FileType2", "ETABS2013,     MDB,  Open_ETABS2013_Model,1"},
        {"FileType3", "ETABS9,        MDB,  Open_ETABS9_Model,   1"},
        {"FileType4", "ETABS8,        MDB,  Open_ETABS8_Model,   1"},
        {"FileType5", "ETABS7,        MDB,  Open_ETABS7_Model,   1"},
        {"FileType6", "ETABS6,        EKO,  Open_ETABS6_Model,   1"},
        {"FileType7", "PUBLIC,        S3D,  Open_QUBEX_Model,    1"},
        {"FileType8", "SAFE12,        mdb,  Open_SAFE12_Model,   1"},
        {"FileType9", "SAP2000-try,   mdb,  Open_SAP2000_Model,  1"},
    };
    return rows;
}

const std::vector<file_type_text>& file_save_rows() {
    static const std::vector<file_type_text> rows = {
        {"FileType1", "VORN_TALM-BINARY,    TALM,         Export_VORN_TALM    yes"},
        {"FileType2", "VORN_TALM-ASCII,     TALM,         Export_VORN_TALM    no"},
        {"FileType3", "結構平面圖,            DXF,          DXFO_2D_Plane_XOY"},
    };
    return rows;
}

std::optional<file_type> parse_file_open_row(const CString& text) {
    std::vector<CString> c = split_columns(text);
    if (c.size() != 4 || any_empty(c)) return std::nullopt;
    return file_type{c[0], c[1], c[2], c[3]};
}

std::optional<file_type> parse_file_save_row(const CString& text) {
    std::vector<CString> c = split_columns(text);
    if (c.size() != 3 || any_empty(c)) return std::nullopt;
    file_type t{c[0], c[1], c[2], CString()};
    // The third column may carry a flag after the command: "Export_VORN_TALM    yes" has its first
    // blank at index 16, so the command is what stands before it and the options become
    // "binary=yes;". Without a blank the options stay empty.
    int blank = t.command.FindOneOf(" \t");
    if (blank >= 0) {
        CString flag = t.command.Mid(blank);
        flag.Trim();
        t.command = t.command.Left(blank);
        if (flag.CompareNoCase("yes") == 0)
            t.options = "binary=yes;";
        else if (flag.CompareNoCase("no") == 0)
            t.options = "binary=no;";
        else
            return std::nullopt;
    }
    return t;
}

std::vector<file_type> read_file_types(const char* section) {
    const bool save = CString(section).CompareNoCase(kFileSaveSection) == 0;
    std::vector<file_type> types;
    for (int i = 1;; ++i) {
        CString key;
        key.Format("FileType%d", i);
        // The marker comes back as the default for an absent key, which ends the list; a row that
        // does not parse is only skipped, so the ones after it are still read.
        const char* missing = "\x01";
        CString text = ini_read(section, key, missing, nullptr);
        if (text == missing) break;
        auto t = save ? parse_file_save_row(text) : parse_file_open_row(text);
        if (t) types.push_back(*t);
    }
    return types;
}

}  // namespace vorn::startup
