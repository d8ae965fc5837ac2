/*
 * Holds the column widths and row heights of the beam table, moves them to and from the profile,
 * and sums them into the space of one span's row. Reading and writing share one table of key,
 * member and default, so both directions cover the same fields. Only the row height is marked as
 * having to be above 0.
 */
#include "CVORN_Format_DrawBeams_TableMOLP.h"

#include <cstring>

#include "KTUI_profile.h"
#include "format_cell_profile.h"

namespace {

// The sizes a cell is drawn with must be above 0; the others (gaps,
// dimension lines, column widths) may be 0.
bool is_cell(const char* key) {
    // A column width may be 0 and then adds nothing to the row, but a row of no height would leave
    // nothing to draw in. The name must match the key in the table below.
    for (const char* cell : {"md_H_DrawSpan"})
        if (std::strcmp(key, cell) == 0) return true;
    return false;
}

}  // namespace

void CVORN_Format_DrawBeams_TableMOLP::cal_span_dimension(double& width, double& height) const {
    // The defaults add up to 60 for name to beam type, 360 for the six bar columns, 24 for side
    // bars and 69 for hoops: 513 in all. md_W_Location and the title heights stay out.
    width = md_W_Name + md_W_B + md_W_H + md_W_BeamType + md_W_TL + md_W_TM + md_W_TR + md_W_BL + md_W_BM + md_W_BR +
            md_W_SideBar + md_W_Hoop_Size + md_W_Hoop_Legs + md_W_Hoop_SL + md_W_Hoop_SM + md_W_Hoop_SR;
    height = md_H_DrawSpan;
}

long CVORN_Format_DrawBeams_TableMOLP::profile_io(long flag, const char* s) {
    // Each row points at a member of this object, so a new field needs one row here, with a
    // default that agrees with the header.
    struct Item {
        const char* key;
        double* value;
        const char* def;
    } items[] = {
        {"md_W_Location", &md_W_Location, "24"},   {"md_W_Name", &md_W_Name, "15"},
        {"md_W_B", &md_W_B, "15"},                 {"md_W_H", &md_W_H, "15"},
        {"md_W_BeamType", &md_W_BeamType, "15"},   {"md_W_TL", &md_W_TL, "60"},
        {"md_W_TM", &md_W_TM, "60"},               {"md_W_TR", &md_W_TR, "60"},
        {"md_W_BL", &md_W_BL, "60"},               {"md_W_BM", &md_W_BM, "60"},
        {"md_W_BR", &md_W_BR, "60"},               {"md_W_SideBar", &md_W_SideBar, "24"},
        {"md_W_Hoop_Size", &md_W_Hoop_Size, "18"}, {"md_W_Hoop_Legs", &md_W_Hoop_Legs, "12"},
        {"md_W_Hoop_SL", &md_W_Hoop_SL, "13"},     {"md_W_Hoop_SM", &md_W_Hoop_SM, "13"},
        {"md_W_Hoop_SR", &md_W_Hoop_SR, "13"},     {"md_H_Title_Upper", &md_H_Title_Upper, "22"},
        {"md_H_Title_Lower", &md_H_Title_Lower, "22"}, {"md_H_DrawSpan", &md_H_DrawSpan, "5"},
    };
    int ok = 1;
    // A failed write does not stop the loop; the other sizes are still stored.
    for (const Item& item : items) {
        if (flag == 0)
            format_cell_profile::read_size(s, item.key, item.def, is_cell(item.key), *item.value);
        else
            ok &= ini_write(s, item.key, nullptr, "%lf", *item.value);
    }
    return ok;
}
