// The column drawing block of the text file, its two upper levels: the
// controller's section DRAWING_FLOORS_COLUMNS (record format, sheets per
// row; scale, sheet width and height; number of sheets) and one COLUMN-PAGE
// section per sheet (its name, the number of its tables). The tables, column
// lines and drawings write and read their own lines
// (CKT_DrawGrid_Column_talm.cpp and the drawings' record files).
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CStdioFile.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "column_drawing_read.h"
#include "column_talm_text.h"
#include "string_helpers.h"

CString talm_quoted(const CString& name);

namespace {

const char* const kSection = "DRAWING_FLOORS_COLUMNS";

void write(CVORN_Ctl_CStdioFile& file, const CString& text) { file.get_file()->WriteString(text.GetString()); }

// The least bytes of the file a sheet ("COLUMN-PAGE", its name and table
// count) and a table ("COLUMN-TABLE", offset, counts) take.
constexpr size_t kLeastSheet = 16, kLeastTable = 20;

}  // namespace

// ---- version texts ------------------------------------------------------------------------------

int CKT_DrawCtl_Column::compare_version(const char* a, const char* b) {
    const char* p = a ? a : "";
    const char* q = b ? b : "";
    while (*p || *q) {
        // One part each: its digits as a number (none: 0), up to the next dot.
        unsigned long x = 0, y = 0;
        while (*p == ' ') ++p;
        while (*q == ' ') ++q;
        while (*p >= '0' && *p <= '9') x = x * 10 + static_cast<unsigned long>(*p++ - '0');
        while (*q >= '0' && *q <= '9') y = y * 10 + static_cast<unsigned long>(*q++ - '0');
        if (x != y) return x < y ? -1 : 1;
        while (*p && *p != '.') ++p;
        while (*q && *q != '.') ++q;
        if (*p == '.') ++p;
        if (*q == '.') ++q;
    }
    return 0;
}

// ---- controller ---------------------------------------------------------------------------------

int CKT_DrawCtl_Column::write_data_header(CVORN_Ctl_CStdioFile& file, int comments, long format, long sheets) {
    const char* c = file.inq_comment().GetString();
    CString text("\n");
    text.AppendFormat("%sDRAWING_FLOORS_COLUMNS", file.inq_prefix().GetString());
    if (comments) text.AppendFormat("  \t%s 柱之圖紙控制", c);
    text.AppendFormat("\nFORMAT= %ld\n", format);
    text.AppendFormat("%d", get_Sheets_Per_Row());
    if (comments) text.AppendFormat("  \t\t%s ...每列圖紙之張數", c);
    double width = 0.0, height = 0.0;
    get_dimension(width, height);
    text.AppendFormat("\n%s\t%.1f\t%.1f", scale_text().GetString(), width, height);
    if (comments) text.AppendFormat("  %s ...比例尺 圖紙寬\t圖紙高", c);
    text.AppendFormat("\n%ld", sheets);
    if (comments) text.AppendFormat("  \t\t%s ...圖紙張數", c);
    text += "\n";
    write(file, text);
    return 1;
}

int CKT_DrawCtl_Column::write_data(CVORN_Ctl_CStdioFile& file, int comments, long format) {
    std::vector<CKT_DrawSheet_Column*> sheets;
    for (CKT_DrawSheet* sheet : get_DrawSheets())
        if (auto* s = dynamic_cast<CKT_DrawSheet_Column*>(sheet)) sheets.push_back(s);
    write_data_header(file, comments, format, static_cast<long>(sheets.size()));
    for (CKT_DrawSheet_Column* sheet : sheets) sheet->write_data(file, comments, format);
    return 1;
}

namespace {

// Two column lines of one name would be drawn under one label: the file is
// kept as it stands (the user's names), and the second is named in a
// warning with the first, by sheet, table and line number. A tall
// building's tables each hold some of the floor groups: a line of one name
// in tables of other floor groups is the same column line further up, no
// second line.
void warn_column_lines_named_twice(CKT_DrawCtl_Column& control) {
    struct Seen {
        CString where;
        std::set<std::string> groups;
    };
    std::map<std::string, std::vector<Seen>> first;
    CString warning;
    for (CKT_DrawSheet* sheet : control.get_DrawSheets()) {
        long table_number = 0;
        for (CRecord* r : sheet->get_drawings()) {
            auto* table = dynamic_cast<CKT_DrawGrid_Column*>(r);
            if (!table) continue;
            ++table_number;
            std::set<std::string> groups;
            for (const CString& group : table->get_names_FloorGroup()) groups.insert(group.str());
            const std::vector<CString>& names = table->get_names_ColumnLine();
            for (size_t i = 0; i < names.size(); ++i) {
                if (names[i].IsEmpty()) continue;
                CString where;
                where.Format("圖紙 %s, 柱表 %ld, 柱線序號 %zu", sheet->get_name().GetString(), table_number, i + 1);
                std::vector<Seen>& seen = first[names[i].str()];
                const Seen* same = nullptr;
                for (const Seen& earlier : seen) {
                    const bool shared = groups.empty() || earlier.groups.empty() ||
                                        std::any_of(groups.begin(), groups.end(),
                                                    [&earlier](const std::string& g) { return earlier.groups.count(g) != 0; });
                    if (shared) {
                        same = &earlier;
                        break;
                    }
                }
                if (same)
                    warning.AppendFormat("柱線名稱重複: %s (%s) 與 %s 同名, 圖上兩者都標為 %s\n", names[i].GetString(),
                                         where.GetString(), same->where.GetString(), names[i].GetString());
                else
                    seen.push_back({where, groups});
            }
        }
    }
    if (!warning.IsEmpty()) CVORN_Diagnostics::sink().report(warning, CVORN_Diagnostics::kWarning);
}

}  // namespace

int read_column_drawings(CKT_DrawCtl_Column& control, CVORN_Ctl_CStdioFile& file, CKT_Model* model) {
    return control.read_talm_of(file, model);
}

int CKT_DrawCtl_Column::read_talm(CVORN_Ctl_CStdioFile& file) { return read_talm_of(file, nullptr); }

int CKT_DrawCtl_Column::read_talm_of(CVORN_Ctl_CStdioFile& file, CKT_Model* stories_of) {
    file.locate_section_next(kSection);
    // Files before 1.4.0.0 hold standard records only (and no FORMAT= of
    // their own). A file without a version (a hand-made one) says its format.
    const CString& version = file.inq_version_text();
    long format = 0;
    if (!file.locate_v_after(nullptr, "FORMAT=", format)) format = 0;
    // An older file's FORMAT= line (if any) is passed over, not followed.
    if (!version.IsEmpty() && compare_version(version.GetString(), "1.4.0.0") < 0) format = 0;
    ml_Format = format;

    long per_row = 0;
    if (!file.read_1_field(per_row) || per_row < 1)
        file.throw_error("%s :  data error ! 每列圖紙之張數須為 1 以上", kSection);
    std::vector<CString> f;
    if (file.read_n_fields(f) != 3) {
        CString text;
        text.Format("%s :  data error !\t%s\n", kSection, "CKT_DrawCtl_Column::read_talm");
        throw text;
    }
    double size[2] = {0.0, 0.0};
    for (int k = 0; k < 2; ++k) {
        const char* s = f[static_cast<size_t>(k + 1)].GetString();
        // At least 1 cm: the sides are written to a tenth, and a side that
        // would be written as 0.0 could not be read back.
        if (!text_to_double(s, size[k]) || !(size[k] >= 1.0) || !(size[k] <= column_talm::kMaxOffset))
            file.throw_error("%s :  data error ! 圖紙寬與圖紙高須為 1 以上的數 (cm): %s", kSection, s);
    }
    const long n = column_talm::count(file, "幾張柱圖 ?", kLeastSheet);
    set_Sheets_Per_Row(per_row);
    set_sheet_of_file(f[0], size[0], size[1]);

    CKT_Model* building = get_building();
    if (!building) building = stories_of;
    for (long i = 1; i <= n; ++i) {
        auto sheet = std::make_unique<CKT_DrawSheet_Column>();
        try {
            // A page short is a cut or miscounted block: no empty sheet
            // stands in for it.
            if (!sheet->read_talm(file, format, building)) {
                CString text;
                text.Format(" NG, 圖紙張數 %ld, 只有 %ld 個 COLUMN-PAGE", n, i - 1);
                throw text;
            }
        } catch (CString& text) {
            text.AppendFormat(" sheet=%ld", i);
            throw;
        }
        if (sheet->get_name().IsEmpty()) {
            CString name;
            name.Format("p-%d", static_cast<int>(i));
            sheet->set_name(name);
        }
        CKT_DrawSheet_Column* kept = sheet.release();
        add_record(kept);
        cal_sheet_location(kept);
    }
    attach_entity_attributes();
    warn_column_lines_named_twice(*this);
    return 1;
}



// ---- sheet --------------------------------------------------------------------------------------

int CKT_DrawSheet_Column::write_data_header(CVORN_Ctl_CStdioFile& file, int comments, long tables) {
    const char* c = file.inq_comment().GetString();
    CString text("\n");
    text.AppendFormat("%sCOLUMN-PAGE\n", file.inq_prefix().GetString());
    text += get_name().IsEmpty() ? CString("nil") : talm_quoted(get_name());
    if (comments) text.AppendFormat("   %s... 圖紙名稱", c);
    text.AppendFormat("\n%ld", tables);
    if (comments) text.AppendFormat("  \t\t%s ...柱表數目", c);
    text += "\n";
    write(file, text);
    return 1;
}

int CKT_DrawSheet_Column::write_data(CVORN_Ctl_CStdioFile& file, int comments, long format) {
    std::vector<CKT_DrawGrid_Column*> tables;
    for (CRecord* r : get_drawings())
        if (auto* t = dynamic_cast<CKT_DrawGrid_Column*>(r)) tables.push_back(t);
    write_data_header(file, comments, static_cast<long>(tables.size()));
    for (CKT_DrawGrid_Column* table : tables) table->write_data(file, comments, format);
    return 1;
}

int CKT_DrawSheet_Column::read_talm(CVORN_Ctl_CStdioFile& file, long format, CKT_Model* building) {
    try {
        file.locate_section_next0("COLUMN-PAGE");
    } catch (const CString&) {
        return 0;
    }
    CString name;
    if (!file.read_1_field(name)) throw CString(" no name of sheet !");
    set_name(name);
    const long n = column_talm::count(file, "幾個柱表 ?", kLeastTable);
    for (long j = 1; j <= n; ++j) {
        auto table = std::make_unique<CKT_DrawGrid_Column>();
        try {
            if (!table->read_talm(file, format, building)) {
                CString text;
                text.Format(" NG, 柱表數目 %ld, 只有 %ld 個 COLUMN-TABLE", n, j - 1);
                throw text;
            }
        } catch (CString& text) {
            text.AppendFormat("NG, 柱表=%ld", j);
            // The tables read before it go with the sheet.
            throw;
        }
        CString table_name;
        table_name.Format("柱表-%d", static_cast<int>(j));
        table->set_name(table_name);
        add_record(table.release());
    }
    return 1;
}
