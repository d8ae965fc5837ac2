#pragma once
// The picture of a rectangular column section in its table cell: outline,
// bars as section symbols, outer hoop, cross ties and inner hoops, the three
// hoop-zone texts and the size text. The values come from the drawing, its
// controller and its table; draw_rect_section only draws them, so that the
// geometry can be checked apart from the tables.
#include "std_function.h"

#include "CStrCtl.h"
#include "CString.h"
#include "CVORN_Stirrup.h"

class CEdge_Rebar;
class CKT_Draw;
class CKT_DrawColumns;
struct Column_Table_Sizes;

// The cell of a drawing in its column table (drawing coordinates): x0, x1
// the left and right edges; y[0] the bottom, y[1] the top and y[2] .. y[7]
// the lower edges of the six rows: section shape, bars, joint-zone hoops,
// confined-zone hoops, middle-zone hoops, section size (y[7] = y[0]).
struct Column_Cell {
    double x0 = 0.0, x1 = 0.0;
    double y[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};

// The row heights of a column table cell, top down: section shape (at least
// twice the Y indent plus the section depth), bars, the three hoop zones,
// section size; the width at least the column-line width and the section
// width plus the X indents. A drawing outside a table draws in this cell.
Column_Cell column_cell_alone(double width, double depth, const Column_Table_Sizes& sizes);

// Where a drawing's table puts it: the column table registers the function
// that finds a drawing's cell (true when the drawing stands in a table).
// Without one, or when it answers false, the drawing draws in a cell of its
// own (column_cell_alone).
using Column_Cell_Locator = std::function<bool(const CKT_DrawColumns&, Column_Cell&)>;
Column_Cell_Locator& column_cell_locator();

struct Rect_Section_Picture {
    double B = 0.0, H = 0.0;           // width (x) and depth (y), cm
    const CEdge_Rebar* end = nullptr;  // bundles along the width
    const CEdge_Rebar* side = nullptr; // bundles along the depth
    const CVORN_Stirrup* hoops = nullptr;  // [3]: joint, confined, middle
    double Lo = 0.0;                   // confined length, cm
    double R = 1.0;                    // cm to the display unit
    CString unit_name = "cm";
    // The drawing parameters.
    long type_stirrup = 0;
    double diameter_scale = 1.0;
    double hoop_clear = 0.0;
    double tie_extent = 0.75;
    long section_position = 0;
    double y_indent = 0.5;
    int title_each_cell = 0;
    int conf_len_in_cell = 1;
    int three_details = 0;
    CString titles[3];
    CString formats[3];
    CString title_conf_len;
    Column_Cell cell;
    // Text width, height and alignment of the joint-zone text kind.
    double w = 0.3, h = 0.4;
    long align = 2;
    // The bar text of the bars row at (x, y): the base's; may be empty.
    std::function<void(double x, double y)> bar_text;
    // The hoop detail pictures after the first line of zone k's text.
    std::function<void(double x, double y, CString& line, long zone, CString* suffix)> details;
};

// Draws into draw (which the caller has emptied and given its attributes and
// starting point (x0, y0)): the steps of the rectangular section. 1.
int draw_rect_section(CKT_Draw& draw, const Rect_Section_Picture& in);

// The confined-length text format and a hoop-zone format, each checked
// against the values it is given: a format that does not take them falls
// back to the default ("圍束長%.0lf%unit.len%," and "%s"); so does an empty
// zone format, which would leave the zone without its hoops.
CString column_conf_len_format(const CString& format);
CString column_zone_format(const CString& format);
// The confined-length text put after the confined zone's hoop text: the
// format (checked as above, "%unit.len%" the unit's name) with the length,
// a blank in front and no comma or blank at its end.
CString column_conf_len_text(const CString& format, const CString& unit, double length);

// ---- section exchange text ----
// The offset (ox, oy) of bar `bar` of a bundle of `bars` bars from the
// bundle's point (bar 0 lies on it), r the drawn bar radius. kind: 0 the end
// bars' first bundle, 1 their last, 2 their inner ones, 3 the side bars. A
// fourth bar has no place of its own and lies on the bundle's point.
void rect_bundle_offset(int kind, long bar, long bars, double r, double& ox, double& oy);
