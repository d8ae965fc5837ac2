#pragma once
// The building's column drawing controller ("柱配筋圖"): the root of the
// column drawing sheets. The building creates it, keeps it among its tree
// children and deletes it. The sheets, the drawing parameters and their
// profile settings come with the drawing work; what is here are the
// settings the stories and floor groups read for their titles:
//
//   - the length unit of the drawings: "cm" (1.0) and "mm" (0.1), cm current;
//   - the floor-group title style, 0 to 3: 0 to 2 title a floor group by the
//     labels of its stories, 3 by slab elevations;
//   - four title formats: the range format with two labels ("%s~%s"), the
//     top format ("ABOVE EL%.0lf", one elevation, for a group that reaches
//     the top story), the between format ("EL %.0lf~EL %.0lf", two
//     elevations) and the bottom format ("BELOW EL%.0lf", one elevation, for
//     a group that reaches the lowest story).
//
// The values are those a new profile gives.
//
// The sheets (CKT_DrawSheet_Column) hold the column drawings; every RC
// column and brace points to at most one drawing (its plot),
// relate_plot_2_member sets those links again.
#include <vector>

#include "CKT_DrawCtl.h"
#include "CString.h"
#include "CVORN_Unit.h"

class CKT_DrawColumns;

class CKT_DrawCtl_Column : public CKT_DrawCtl {
    DECLARE_SERIAL(CKT_DrawCtl_Column)

public:
    enum { FORMAT_RANGE = 0, FORMAT_TOP = 1, FORMAT_TO = 2, FORMAT_BOTTOM = 3, FORMAT_COUNT = 4 };

    CKT_DrawCtl_Column();
    ~CKT_DrawCtl_Column() override;

    // Deletes every sheet; the RC columns and braces drop their links to
    // the drawings first.
    void empty() override;
    // Updates every column sheet under the recompute switches: 1.
    long update() override;
    // Clears the plot link of every RC column and every brace of the
    // building's stories (the base story left out), then points the members
    // of each column drawing, in order, to it: a member that several
    // drawings name ends with the last of them.
    void relate_plot_2_member();
    // Every column drawing under the controller, sheet by sheet.
    void get_DrawColumns(std::vector<CKT_DrawColumns*>& out) const;

    const CVORN_Unit& get_unit() const { return mo_Unit; }
    CVORN_Unit& get_unit() { return mo_Unit; }

    long get_FloorGroup_Style() const { return ml_FloorGroup_Style; }
    // Styles outside 0 .. 3 are kept: the floor groups then give no title.
    void set_FloorGroup_Style(long style) { ml_FloorGroup_Style = style; }

    // Title format i (FORMAT_RANGE .. FORMAT_BOTTOM); empty for any other i.
    CString get_FloorGroup_Format(int i) const;
    void set_FloorGroup_Format(int i, const char* format);

    // Updating a column drawing after a design first clears its bars (1), or
    // keeps bars larger than the design's (0); the design commands set it
    // for their run and set it back to 1 when they end (not stored).
    int mb_Rebar_Reset = 1;

private:
    // The plot link of every RC column and every brace of the building's
    // stories (the base story left out) cleared.
    void clear_plot_links();

    CVORN_Unit mo_Unit;
    long ml_FloorGroup_Style = 0;
    CString mo_FloorGroup_Formats[FORMAT_COUNT];
};
