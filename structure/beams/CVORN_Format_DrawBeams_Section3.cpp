/*
 * Holds the cell sizes of the three-section drawing, moves them to and from the profile, and works
 * out the sheet space of one span. A single table ties each profile key to its member and default,
 * and the same loop reads or writes it. is_cell picks the sizes for which the reader is told that
 * 0 is not acceptable.
 */
#include "CVORN_Format_DrawBeams_Section3.h"

#include <cstring>

#include "KTUI_profile.h"
#include "format_cell_profile.h"

namespace {

// The sizes a cell is drawn with must be above 0; the others (gaps,
// dimension lines, column widths) may be 0.
bool is_cell(const char* key) {
    // These names must equal the keys in the table of profile_io; a key renamed in one place only
    // would lose its above-0 rule.
    for (const char* cell : {"md_H_Cell_Name", "md_H_Cell_Else", "md_W_Section", "md_H_Section"})
        if (std::strcmp(key, cell) == 0) return true;
    return false;
}

}  // namespace

void CVORN_Format_DrawBeams_Section3::cal_span_dimension(double& width, double& height) const {
    // With the defaults this is 3 * 120 = 360 wide and 150 + 35 + 8 * 30 = 425 high.
    width = 3.0 * md_W_Section;
    height = md_H_Section + md_H_Cell_Name + 8.0 * md_H_Cell_Else;
}

long CVORN_Format_DrawBeams_Section3::profile_io(long flag, const char* s) {
    // On a write these replace whatever the two members held, so 10 and 15 are what gets stored.
    md_W_Slab_1_Side = 10.0;
    md_W_Slab_Thickness = 15.0;
    struct Item {
        const char* key;
        double* value;
        const char* def;
    } items[] = {
        {"md_H_Cell_Name", &md_H_Cell_Name, "35"},
        {"md_H_Cell_Else", &md_H_Cell_Else, "30"},
        {"md_W_Section", &md_W_Section, "120"},
        {"md_H_Section", &md_H_Section, "150"},
        {"md_H_Dimension_Width_Line", &md_H_Dimension_Width_Line, "8"},
        {"md_H_Dimension_Width_Foot", &md_H_Dimension_Width_Foot, "8"},
        {"md_H_Section_Indent_Top", &md_H_Section_Indent_Top, "50"},
        {"md_W_Dimension_Depth_Line", &md_W_Dimension_Depth_Line, "8"},
        {"md_W_Dimension_Depth_Foot", &md_W_Dimension_Depth_Foot, "8"},
        {"md_W_Slab_1_Side", &md_W_Slab_1_Side, "10"},
        {"md_W_Slab_Thickness", &md_W_Slab_Thickness, "15"},
    };
    int ok = 1;
    for (const Item& item : items) {
        if (flag == 0)
            format_cell_profile::read_size(s, item.key, item.def, is_cell(item.key), *item.value);
        else
            ok &= ini_write(s, item.key, nullptr, "%lf", *item.value);
    }
    // Reading never touches ok, so it answers 1.
    return ok;
}
