#pragma once
// The four printed summaries of the mother file, laid out once as pages of
// cells (vorn::printed_document): the program prints them, a headless run
// writes them as text.
//
// Layout: the unit u is the device's (A4 at 600 dpi headless: 4960 × 7015
// dots, u = 100). The row height h and the widths L (left margin), W0, W1,
// W2 (the three columns) are the profile's "Row_H", "Left_W", "Rect0_W",
// "Rect1_W", "Rect2_W" of the report's section times u; a key missing, 0 or
// less takes its default (2, 2, 10, 14, 10). A page holds N = height ÷ h
// rows: the title and the three headings, then N − 3 body rows and the
// footer (the paint report: N − 1 rows, its last page the footer). A row
// height too large for that is refused.
//
// Weights are printed in tonnes (the lines' kilograms ÷ 1000), lengths in m.
// Groups and rows follow the order in which their key first appears in the
// mother file.
#include <string>
#include <vector>

#include "CString.h"
#include "printed_pages.h"

class CKT_Material_Center;

enum class Material_Report_Kind { PaintArea, Architecture, Material, TotalLength };

struct Material_Report_Kind_Info {
    Material_Report_Kind kind;
    const char* label;       // the dialog's check box
    const char* view_class;  // the report's name and profile section
};
// The four kinds in the dialog's order.
const std::vector<Material_Report_Kind_Info>& material_report_kinds();
// The kind named by its label, its report name or its number (1 to 4);
// false when none is.
bool find_material_report_kind(const CString& name, Material_Report_Kind& kind);
const Material_Report_Kind_Info& material_report_info(Material_Report_Kind kind);

// Sizes in units u.
struct Material_Report_Sizes {
    long row_h = 2, left_w = 2, rect0_w = 10, rect1_w = 14, rect2_w = 10;
};
// The sizes of a kind from its profile section (defaults as above).
Material_Report_Sizes material_report_sizes(Material_Report_Kind kind);

// The page the layout is made for, in device units.
struct Material_Report_Page {
    int width = 4960;
    int height = 7015;
    int unit = 100;
};

struct Material_Report_Date {
    int year = 0, month = 0, day = 0;
};
// Today, local time (a part that cannot be had is 0).
Material_Report_Date material_report_today();

// Lays out the report of the lines. file_name is the mother file's name the
// footers carry. False with the reason in error when the sizes leave no
// room for a row on a page (doc left empty).
bool layout_material_report(Material_Report_Kind kind, const std::vector<const CKT_Material_Center*>& lines,
                            const Material_Report_Sizes& sizes, const Material_Report_Page& page,
                            const CString& file_name, const Material_Report_Date& date,
                            vorn::printed_document& doc, std::string& error);
