// The column drawing block of the text file, its lower levels: a column
// table (COLUMN-TABLE: starting point, floor-group labels, column lines)
// and a column line (COLUMN-LINE: its name, its drawings' records).
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "CKT_DrawColumns.h"
#include "CKT_DrawColumns_CIRC.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_DrawColumns_Stack.h"
#include "CKT_DrawGrid_Column.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "column_talm_text.h"

// Writes a column table as a text section and reads it back. The head goes out first, ending with
// the number of column lines, then one COLUMN-LINE block for each, whose drawings write their own
// records. Reading takes the same order, so both sides must change together. The table's read_talm
// parses the head, then lets a fresh stack read each line and takes over its drawings. Floor-group
// labels tie the levels: a drawing's first field must equal one, whose index becomes its row.
CString talm_quoted(const CString& name);

namespace {

void write(CVORN_Ctl_CStdioFile& file, const CString& text) { file.get_file()->WriteString(text.GetString()); }

// The least bytes of the file a floor-group label, a column line
// ("COLUMN-LINE", its name and count) and a drawing's first line take.
constexpr size_t kLeastLabel = 2, kLeastLine = 16, kLeastDrawing = 8;

}  // namespace

// ---- writing ------------------------------------------------------------------------------------

void CKT_DrawGrid_Column::write_data_head(CVORN_Ctl_CStdioFile& file, int comments, long count) {
    const char* c = file.inq_comment().GetString();
    write(file, "\n");
    file.write_section(0, "COLUMN-TABLE");
    CString text;
    const MKT_Vector2d& at = get_starting_point();
    text.Format("%8.2lf   %8.2lf", at.x, at.y);
    if (comments) text.AppendFormat(" \t%s 柱表偏移量", c);
    text.AppendFormat("\n%d", static_cast<int>(mo_Names_FloorGroup.size()));
    if (comments) text.AppendFormat("  \t%s 樓群數目", c);
    text += "\n";
    for (const CString& label : mo_Names_FloorGroup) text += talm_quoted(label) + "\n";
    text.AppendFormat("%ld", count);
    if (comments) text.AppendFormat("  \t%s 柱線數目", c);
    text += "\n";
    write(file, text);
}

// The block's order is what the stack's read_talm expects: name, count, records. With quoted set
// the name gets its quotes whatever it holds, otherwise talm_quoted decides.
void CKT_DrawGrid_Column::write_data_line(CVORN_Ctl_CStdioFile& file, int comments, long format, const CString& name,
                                          const std::vector<CKT_DrawColumns*>& drawings, int quoted, int header) {
    const char* c = file.inq_comment().GetString();
    file.write_section(0, "COLUMN-LINE");
    CString text;
    if (quoted)
        text.Format("%c%s%c", '"', name.GetString(), '"');
    else
        text = talm_quoted(name);
    if (comments) {
        text.AppendFormat("\t%s  柱線名稱, 尾字為x時,為分析編號,ex: C10x\n", c);
        text.AppendFormat("\t%s            尾字無x時,為群組編號,ex: C10 ", c);
    }
    text.AppendFormat("\n%d", static_cast<int>(drawings.size()));
    if (comments) text.AppendFormat("  \t%s 有柱數", c);
    text += "\n";
    write(file, text);
    bool first = true;
    for (CKT_DrawColumns* drawing : drawings) {
        drawing->write_data(file, mo_Names_FloorGroup, first && header ? 1 : 0, format);
        first = false;
    }
}

int CKT_DrawGrid_Column::write_data(CVORN_Ctl_CStdioFile& file, int comments, long format) {
    const long lines = static_cast<long>(mo_Names_ColumnLine.size());
    write_data_head(file, comments, lines);
    std::vector<CKT_DrawColumns*> drawings;
    // A column line without drawings is still written, with a count of 0: the head has announced
    // this many blocks, and a block's position gives its column on reading.
    for (long col = 0; col < lines; ++col) {
        DrawColumns_get_col(col, drawings);
        write_data_line(file, comments, format, mo_Names_ColumnLine[static_cast<size_t>(col)], drawings, 1, comments);
    }
    return 1;
}

// The head still lists every floor group, so that the drawings' labels find their rows on reading.
// A null drawing means column 0; a column past the names is written under an empty name.
int CKT_DrawGrid_Column::write_data_1_ColumnLine(CVORN_Ctl_CStdioFile& file, int comments, long format,
                                                 CKT_DrawColumns* drawing) {
    long col = 0, row = 0;
    if (drawing) drawing->inq_location(col, row);
    write_data_head(file, comments, 1);
    std::vector<CKT_DrawColumns*> drawings;
    DrawColumns_get_col(col, drawings);
    const CString name =
        col >= 0 && static_cast<size_t>(col) < mo_Names_ColumnLine.size() ? mo_Names_ColumnLine[col] : CString();
    write_data_line(file, comments, format, name, drawings, 0, comments);
    return 1;
}

int CKT_DrawGrid_Column::write_data_1_DrawColumn(CVORN_Ctl_CStdioFile& file, int comments, long format,
                                                 CKT_DrawColumns* drawing) {
    long col = 0, row = 0;
    if (drawing) drawing->inq_location(col, row);
    write_data_head(file, comments, 1);
    std::vector<CKT_DrawColumns*> drawings;
    // A null drawing leaves the list empty: the block then has column 0's name and a count of 0.
    if (drawing) drawings.push_back(drawing);
    const CString name =
        col >= 0 && static_cast<size_t>(col) < mo_Names_ColumnLine.size() ? mo_Names_ColumnLine[col] : CString();
    write_data_line(file, comments, format, name, drawings, 0, comments);
    return 1;
}

// ---- reading ------------------------------------------------------------------------------------

int CKT_DrawGrid_Column::read_talm(CVORN_Ctl_CStdioFile& file, long format, CKT_Model* building) {
    try {
        file.locate_section_next0("COLUMN-TABLE");
    } catch (const CString&) {
        return 0;
    }
    std::vector<CString> f;
    if (file.read_n_fields(f) < 2) throw CString(" no name of sheet !");
    double at[2] = {0.0, 0.0};
    for (size_t k = 0; k < 2; ++k) at[k] = column_talm::offset(file, f[k], " 柱表偏移量", k);
    const long groups = column_talm::count(file, " 無樓群數", kLeastLabel);
    // Labels are collected aside, so that an error in the head leaves the table as it was.
    std::vector<CString> labels;
    for (long k = 0; k < groups; ++k) {
        CString label;
        if (!file.read_1_field(label)) throw CString(" no name of sheet !");
        labels.push_back(label);
    }
    const long lines = column_talm::count(file, " NG, 柱線數目", kLeastLine);
    // The table changes from here on, and an error in a later column line keeps the lines added
    // before it. Names are appended while drawings are placed at columns counted from 0, so the
    // table must hold no column lines at the start.
    set_starting_point(at[0], at[1]);
    mo_Names_FloorGroup = labels;
    for (long i = 0; i < lines; ++i) {
        CKT_DrawColumns_Stack stack;
        try {
            stack.read_talm(file, format, i, mo_Names_FloorGroup, building);
        } catch (CString& text) {
            // The drawings read so far still belong to the stack and go with it. The bare throw
            // passes on the same text object, so the appended number reaches the caller: a failure
            // at i = 2 reports 3.
            stack.empty();
            text.AppendFormat("\n 柱線序號=%ld", i + 1);
            throw;
        }
        add_columns_stack(i, &stack);
        stack.reset();
    }
    return 1;
}

int CKT_DrawColumns_Stack::read_talm(CVORN_Ctl_CStdioFile& file, long format, long line, std::vector<CString>& labels,
                                     CKT_Model* building) {
    file.locate_section_next0("COLUMN-LINE");
    std::vector<CString> f;
    if (file.read_n_fields(f) != 1) throw CString("資料不合理: 柱線名稱=?");
    set_name(f[0]);
    // With 800 bytes left, a count of 100 passes at 8 bytes a drawing and 101 is refused.
    const long n = column_talm::count(file, " NG, 有柱數目", kLeastDrawing);
    for (long k = 0; k < n; ++k) {
        std::vector<CString> first;
        const size_t got = static_cast<size_t>(file.read_n_fields(first));
        // Format 0 needs exactly three fields, the section kind second; formats 1 and 2 need at
        // least five, the kind third. Any other format ends in the throw below. This check
        // guarantees that the fields used further down exist.
        const bool fits = (format == 0 && got == 3) || ((format == 1 || format == 2) && got > 4);
        if (!fits) {
            CString text;
            text.Format(" NG, %s", "CKT_DrawColumns_Stack::read_talm");
            if (got == 0)
                text.AppendFormat(" (有柱數 %ld, 只有 %ld 柱)", n, k);
            else
                text.AppendFormat(" (FORMAT= %ld, 第 %ld 柱之首行有 %d 欄, line %ld)", format, k + 1,
                                  static_cast<int>(got), file.inq_line_last_read());
            throw text;
        }
        // The match is exact and the first of equal labels wins: with labels 3F, 2F, 1F, a record
        // of 2F gets row 1.
        long row = -1;
        for (size_t r = 0; r < labels.size(); ++r)
            if (labels[r] == first[0]) {
                row = static_cast<long>(r);
                break;
            }
        if (row < 0) {
            CString text;
            text.Format("NG, 柱之樓群不符 (%s, line %ld)", first[0].GetString(), file.inq_line_last_read());
            throw text;
        }
        const CString& kind = first[format == 0 ? 1 : 2];
        CKT_DrawColumns* drawing = nullptr;
        if (kind == "RECT")
            drawing = new CKT_DrawColumns_RECT;
        else if (kind == "CIRC")
            drawing = new CKT_DrawColumns_CIRC;
        else {
            CString text;
            text.Format("NG:柱斷面異常=%s, %s", kind.GetString(), "CKT_DrawColumns_Stack::read_talm");
            throw text;
        }
        drawing->set_row(static_cast<short>(row));
        drawing->set_col(static_cast<short>(line));
        // The stack takes the drawing before its record is read: if that read throws, the caller's
        // stack.empty() still reaches it.
        add_record(drawing);
        // The record's first line is already consumed, so its fields are handed on.
        drawing->read_talm(file, format, first, building);
    }
    return 1;
}
