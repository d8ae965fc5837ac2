#pragma once
// A column table on a column sheet: one table column per column line (its
// name in the header cell), one table row per floor group (its label in the
// label column on the left), and in each filled cell the drawn column of
// that line in that group. Each floor group takes six sub-rows, top to
// bottom: section shape, main bars, joint hoops, confined-zone hoops,
// middle-zone hoops, section size.
//
// The table computes its grid from its drawings' sizes and the column
// drawing parameters, draws the grid, the labels, the marks of empty cells
// and a summary of its column lines, and tells each drawing the cell it
// draws in (get_location). Coordinates are relative to the table's starting
// point, its offset on the sheet; the bottom grid line is y = 0.
//
// Cells are addressed (column, row) everywhere: column = the column line's
// index, row = the floor group's index.
#include <vector>

#include "CKT_Draw.h"
#include "CKT_DrawColumns.h"
#include "CRecords.h"
#include "CString.h"
#include "CVORN_Location_DrawColumns.h"
#include "MKT_Vector2d.h"
#include "MKT_Vector3d.h"

class CDxfOut;

class CKT_DrawColumns_Stack;
class CKT_DrawCtl_Column;
class CMatrix;
class CStringArray;
class CVORN_FloorGroup;
class CVORN_Ctl_CStdioFile;
class CKT_Model;
struct Column_Table_Sizes;

// The printed width of a text of an entity kind, model cm: its longest line
// counted in half-width characters (a Chinese character counts two), each
// the kind's text width.
double column_text_width(const char* text, const CTALM_Entity_Attribute& kind);
// The width a cell of the given width must have for the texts and bar
// symbols of the drawing in it (drawn relative to the cell's left edge) to
// keep the gap from both side lines: the width itself when they do; else
// wider by twice what they lack on the worse side (a centred text needs it
// on both).
double column_width_for_texts(const CKT_Draw& drawing, double width, double gap);
// The clear distance of a table's summary of column lines from the table's
// outline, model cm: a line of the summary's text high, never less than the
// table's gap of a text from its lines.
double summary_offset(const Column_Table_Sizes& sizes, const CTALM_Entity_Attribute& summary_kind);


class CKT_DrawGrid_Column : public CKT_Draw {
    DECLARE_SERIAL(CKT_DrawGrid_Column)

public:
    // Sub-rows per floor group.
    static constexpr long kLinesPerGroup = 6;

    CKT_DrawGrid_Column();
    ~CKT_DrawGrid_Column() override;

    // The drawing part, the lines per group, the drawings, the floor-group
    // and column-line names, the x and y lines.
    void Serialize(CArchive& ar) override;
    // A CKT_DrawColumns is appended: 1; anything else: 0, not taken.
    int add_record(CRecord* record) override;
    // The drawing part, the lines per group, the floor-group and
    // column-line names and the x and y lines of other (a table); the
    // column drawings stay this table's own.
    void copy(CRecord* other) override;
    // Rebuilds the grid, the labels and every drawing: 1. Rows are at least
    // as high as their texts with a gap above and below, the label column
    // and every column at least as wide as their texts with a gap on each
    // side (sizes of the parameters on paper, drawn at the controller's
    // scale).
    long update() override;
    // Moves the column lines from first on (their names and drawings) to
    // the end of other, keeping their order; other's rows must be this
    // table's. Neither table is updated. The number of lines moved.
    long move_columns(long first, CKT_DrawGrid_Column& other);
    // The width of the label column: its least width on the sheet, or its
    // longest floor-group label or row title with a gap on each side.
    double inq_label_width() const;
    // The primitives go and every drawing is deleted.
    void empty() override;
    // "System_PreDestory" (any case) goes on to every drawing of the table,
    // visible or not. 0.
    long record_notify(const char* what, void* p = nullptr, void* q = nullptr,
                       CVORN_MenuItem* item = nullptr) override;
    // blocks 0: the table's primitives, then each drawing's, through matrix
    // moved to the table's place. blocks non-zero: the table's primitives,
    // then a block "<table name>-<n>" holding one block per drawing
    // "<drawing name> <group label>-<m>", each inserted once at the origin
    // (n and m count up for the life of the program). 1.
    int create_ACAD_entities(CDxfOut& out, double* origin, int blocks, CMatrix* matrix) override;

    // ---- contents ----------------------------------------------------------
    // Appends the stack's name to the column lines and takes its drawings
    // over (the stack is left empty), each placed in table column col.
    void add_columns_stack(long col, CKT_DrawColumns_Stack* stack);
    CKT_DrawColumns* get_DrawColumns(long col, long row) const;
    // Clears v, appends the drawings of that column (row) in list order and
    // answers their number.
    long DrawColumns_get_col(long col, std::vector<CKT_DrawColumns*>& v) const;
    long DrawColumns_get_row(long row, std::vector<CKT_DrawColumns*>& v) const;
    // Widest (tallest) drawing of that column (row); 0 without drawings.
    double DrawColumn_get_col_width(long col) const;
    double DrawColumn_get_row_height(long row) const;
    // w sized to the column lines, h to the floor groups (kept entries keep
    // their values, new ones 0), then raised to each drawing's size.
    void DrawColumn_get_wh(std::vector<double>& w, std::vector<double>& h) const;
    void get_names(CStringArray& lines, CStringArray& groups) const;
    std::vector<CString>& get_names_FloorGroup() { return mo_Names_FloorGroup; }
    std::vector<CString>& get_names_ColumnLine() { return mo_Names_ColumnLine; }
    CRecords<CKT_DrawColumns*>& DrawColumns_get() { return mo_DrawColumns; }
    const std::vector<double>& get_x_lines() const { return mo_X; }
    const std::vector<double>& get_y_lines() const { return mo_Y; }
    long get_lines_per_FloorGroup() const { return ml_Lines_Per_FloorGroup; }

    // ---- cells -------------------------------------------------------------
    // The cell (col, row) by the grid of the last update; a cell outside the
    // grid answers zeros.
    CVORN_Location_DrawColumns get_location(int col, int row) const;
    // a = (x left, y bottom), b = (x right, y top).
    void get_location_cell(int col, int row, MKT_Vector2d& a, MKT_Vector2d& b) const;
    // The same corners with z = 0 through the table's transform.
    void get_rect(int col, int row, MKT_Vector3d& a, MKT_Vector3d& b);

    // ---- drawing -----------------------------------------------------------
    // With groups: the row labels become their column titles, one row per
    // group. With null: each row's label is rebuilt from the stories of its
    // drawings ("?~?" for a row without any), the row count kept.
    void update_labels_FloorGroup(std::vector<CVORN_FloorGroup>* groups);
    // One stroke with attribute across every empty cell.
    void draw_mark_on_empty_cell(unsigned attribute);
    // The column lines of each floor group, per_line names a line, names
    // padded into columns (lengths in bytes of the stored text).
    void create_table_DrawSpan(long method, const char* separator, long per_line, std::vector<CString>& out) const;

    // The column controller above the table, or null.
    CKT_DrawCtl_Column* get_DrawCtl_Column() const;

    // ---- the column drawing block of the text file ----
    // The COLUMN-TABLE section: starting point, floor-group labels, then each
    // column line (COLUMN-LINE: its quoted name, its drawings' records in
    // format). 1.
    int write_data(CVORN_Ctl_CStdioFile& file, int comments, long format);
    // The table with only the drawing's column line (all its drawings), or
    // only the drawing itself. 1.
    int write_data_1_ColumnLine(CVORN_Ctl_CStdioFile& file, int comments, long format, CKT_DrawColumns* drawing);
    int write_data_1_DrawColumn(CVORN_Ctl_CStdioFile& file, int comments, long format, CKT_DrawColumns* drawing);
    // Reads the next COLUMN-TABLE section into the table: 1; 0, the table
    // unchanged, when the next section is none. Throws a text naming the
    // column line, its drawings deleted.
    int read_talm(CVORN_Ctl_CStdioFile& file, long format, CKT_Model* building);

private:
    // The x lines (label column, then the columns' widths) and the y lines
    // (header, then the six rows of each floor group whose tallest drawing
    // is h[r] high), the bottom line at 0.
    void set_lines(const Column_Table_Sizes& sizes, double label_w, const std::vector<double>& widths,
                   const std::vector<double>& h);
    // The table head of the text block with count column lines.
    void write_data_head(CVORN_Ctl_CStdioFile& file, int comments, long count);
    // One column line's block: its name and its drawings (header with the
    // first when header is set).
    void write_data_line(CVORN_Ctl_CStdioFile& file, int comments, long format, const CString& name,
                         const std::vector<CKT_DrawColumns*>& drawings, int quoted, int header);

    std::vector<CString> mo_Names_FloorGroup;
    std::vector<CString> mo_Names_ColumnLine;
    CRecords<CKT_DrawColumns*> mo_DrawColumns;
    long ml_Lines_Per_FloorGroup = kLinesPerGroup;
    std::vector<double> mo_X;
    std::vector<double> mo_Y;
};
