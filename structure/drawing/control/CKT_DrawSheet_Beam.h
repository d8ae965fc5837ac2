#pragma once
// A sheet of beam drawings (continuous-beam drawings, CKT_DrawBeams): the
// sheet frame, the summary of the spans on it (the span table, by the
// controller's "Summery_Method"), the reading order of its drawings, the
// list of changed spans, its DXF contents and its tree menu.
//
// The span table lists, per floor group or per drawing, the names of the
// drawn spans; its six methods are laid out by span_table
// (CKT_DrawSheet_Beam_tables.h): 0 by name (5 spans a line from update),
// 1 and 2 by place on the sheet (one drawing a line, or the drawings of a
// row with one name together), 3 and 4 the same per frame line, 5 none.
//
// Reading order: rows of drawings that overlap in height, from the top
// down; in a row by the right edge of each drawing, left to right.
//
// DXF: the frame and the summary are written as they are; each drawing
// either directly or (block flag set) as a block "VORN.DrawBeams.<n>"
// inserted once, n the drawing's place among the beam drawings of the
// building (the same in every run of the same model).
#include <vector>

#include "CKT_DrawSheet.h"
#include "CKT_DrawSheet_Beam_tables.h"
#include "MKT_RangeUV.h"
#include "MKT_Vector3d.h"

class CDxfOut;
class CKT_DrawBeams;
class CKT_DrawCtl_Beam;
class CTALM_Entity_Attribute;
class CVORN_DimStyleTableRecord;
class CVORN_Rect_Nesting;

// A key and the records that belong to it (a row of drawings and its box, a
// frame line and its drawings).
template <class K, class T>
struct CVORN_T_Objects {
    K mo_Key{};
    std::vector<T> mo_Objects;
};

class CKT_Model;
class CVORN_Ctl_CStdioFile;

class CKT_DrawSheet_Beam : public CKT_DrawSheet {
    DECLARE_SERIAL(CKT_DrawSheet_Beam)

public:
    CKT_DrawSheet_Beam();

    // A CKT_DrawBeams is appended: 1; anything else: 0, not taken.
    int add_record(CRecord* record) override;
    // The drawings, then the frame at the sheet's place and the span table at
    // the upper-right corner: 1.
    long update() override;
    // The sheet at its place on the grid with its frame, table grid and span
    // table, the drawings as they are (after a model is read).
    void update_frame();
    // "System_PreDestory" goes on to every drawing (1); "update" updates (0).
    long record_notify(const char* what, void* a = nullptr, void* b = nullptr,
                       CVORN_MenuItem* item = nullptr) override;

    // ---- menus ------------------------------------------------------------
    long Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) override;
    long Menuitem_child_append(CRBD_Manager* manager, CRecord* child, std::vector<CVORN_MenuItem>& items) override;
    long Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) override;

    // ---- span table ---------------------------------------------------------
    void create_table_DrawSpan(long method, const char* separator, long per_line, std::vector<CString>& lines) override;
    void create_table_DrawSpan_Alphabetical(std::vector<CKT_DrawBeams*>& drawings, long per_line, const char* separator,
                                            std::vector<CString>& lines);
    void create_table_DrawSpan_location(std::vector<CKT_DrawBeams*>& drawings, int one_per_line, const char* separator,
                                        std::vector<CString>& lines);
    // Rows of drawings by place (see above).
    void create_table_DrawSpan_location_0(std::vector<CKT_DrawBeams*>& drawings,
                                          std::vector<CVORN_T_Objects<MKT_RangeUV, CKT_DrawBeams*>>& rows);
    // Drawings by frame line, groups in reading order (the first argument is
    // not used).
    void group_by_frame(long unused, std::vector<CKT_DrawBeams*>& drawings,
                        std::vector<CVORN_T_Objects<const CRecord*, CKT_DrawBeams*>>& groups);
    // What the table needs of each drawing.
    static void table_drawings(std::vector<CKT_DrawBeams*>& drawings, std::vector<span_table::Drawing>& out);

    // The list of spans as the sheet draws it: its text (the span table's
    // lines by "Summery_Method", five names a line), the point it stands on
    // (the top right corner inside the margins) and its box on the sheet by
    // the summary texts' kind. Text and box are empty when the sheet lists
    // nothing (or has no controller). The layouts keep its box free of
    // drawings with it, and update draws it.
    struct Summary {
        CString text;
        MKT_Vector2d at;
        MKT_RangeUV box;
    };
    Summary get_summary();
    // Whether the box of one of the drawings (texts included, at its place
    // on the sheet) meets the list's box; boxes that only touch do not.
    bool summary_meets_drawings();
    // ---- drawings ------------------------------------------------------------
    // The drawings in list order, appended.
    void get_DrawBeams(std::vector<CKT_DrawBeams*>& out) const;
    // The drawings in reading order, appended.
    void get_DrawBeams_by_location(std::vector<CKT_DrawBeams*>& out);
    // One line per drawing name of the sheet, changed spans marked "**".
    void inq_changed_spans(CString& text);
    // After a read: the frame and the drawings use the controller's entity
    // kinds, and every dimension its dimension style.
    void point_to(std::vector<CTALM_Entity_Attribute>* table, CVORN_DimStyleTableRecord* style);

    // ---- export --------------------------------------------------------------
    // The sheet at its own place moved by origin: frame and span table, then
    // each drawing directly or (block_flag) as its block inserted once.
    void export_2_ACAD_contents(CDxfOut& out, MKT_Vector3d origin, double* scale, int block_flag) override;
    // The name of a drawing's block: "VORN.DrawBeams.<n>", n its place among
    // the building's beam drawings (sheet by sheet), -1 when it is in none.
    static CString block_name(CKT_DrawBeams* drawing);

    // ---- second nesting method ----
    // Slides every continuous-elevation drawing of the sheet up toward the
    // top until its outline comes spacing below the outlines already placed
    // above it (the first ones spacing below a ceiling top_clearance -
    // spacing under the sheet's top edge), pass after pass until a pass
    // moves nothing by more than 0.1. At most kNesting2_Max_Passes passes;
    // when the drawings still move after them, that is reported. Answers the
    // number of passes made (0 without continuous-elevation drawings).
    static constexpr long kNesting2_Max_Passes = 50;
    long do_nesting2_ZEV(double top_clearance, double spacing);
    // The box of the sheet's drawings in sheet coordinates, its upper y the
    // sheet height; an empty sheet gives both corners at (0, H).
    void get_used_area(CVORN_Rect_Nesting& used);
    // beside non-zero: the strip right of the used area (from its right x
    // plus "Indent_Left_Right" to W, 0 to H); else the band below it (from
    // "Indent_Left_Right" to W, 0 up to its bottom less "Indent_Top_Down" for
    // an empty sheet, "Indent_Row_Row" otherwise).
    void cal_free_area(long beside, CVORN_Rect_Nesting& used, CVORN_Rect_Nesting& free);
    // Where a drawing added to the sheet starts: x twice "Indent_Left_Right",
    // y the used bottom less the gap (as cal_free_area) less
    // "Indent_Top_Down". 1.
    int get_new_starting_point(MKT_Vector3d& point);
    // Takes every drawing of other beside this sheet's drawings when other's
    // used area fits the free strip right of them (moved across, heights
    // kept): 1; otherwise nothing moves: 0. The other sheet stays, empty.
    int merge_sheet(CKT_DrawSheet_Beam* other);
    // ---- end of second nesting method ----

    // The owning beam controller, or null.
    CKT_DrawCtl_Beam* get_DrawCtl_Beam() const;

    // ---- table-format grid ----
    // The grid of the table format (format 2) from the controller's table
    // record and the sheet size: xs the 18 column lines from the sheet's
    // left edge, ys the S + 4 row lines from its top edge down (two header
    // bands, the first split in half, then one row per span of the sheet's
    // drawings, S in all). Both lists are replaced; empty without a
    // controller.
    void TableMOLP_cal_grid(std::vector<double>& xs, std::vector<double>& ys);
    // The table's sizes on the sheet, model cm: the format gives its column
    // widths and row heights in paper mm, drawn at the sheets' scale, and a
    // span row is at least two text heights high. widths: the 17 columns;
    // title_upper, title_lower: the two header bands; row: a span row.
    static void TableMOLP_sizes(CKT_DrawCtl_Beam& control, std::vector<double>& widths, double& title_upper,
                                double& title_lower, double& row);
    // How many span rows a sheet's table holds (0 when not one).
    static long TableMOLP_rows_per_sheet(CKT_DrawCtl_Beam& control);
    // The grid lines (layer kind 25) and the header texts (kind 26, the
    // table's texts) on the sheet's frame drawing; the location column
    // names the floor group.
    void TableMOLP_draw_grid(const CString& floor_group_name);
    // ---- end of table-format grid ----

    // ---- text model file ----
    // The sheet's BEAM-PAGE section: its name, the number of its drawings
    // (those on a story), then the drawings, the first with the sheet's
    // comment flag. 1.
    int write_data(CVORN_Ctl_CStdioFile& file, int flag);
    // The next BEAM-PAGE section into the sheet: 1; 0 when no such section
    // comes next. Throws a text naming the line on a missing name or count
    // or a drawing that does not read; the drawings read before stay.
    using CKT_DrawSheet::read_talm;
    int read_talm(CVORN_Ctl_CStdioFile& file, CKT_Model* building);
    // ---- end of text model file ----
};
