#pragma once
// The plane-drawing controller: how each kind of drawn entity looks (35
// entity attributes, indexed by the DRAWING_TALM_ENTITY_ kinds) and how
// members are coloured (by member kind, mode 0, or by group, mode 1, for
// beams, braces and columns). One instance serves the process; the members'
// display attributes read it.
//
// Each entry has its key ("Column_1Line", DRAWING_TALM_ENTITY_ left off),
// its label ("單柱線"), the DXF layer its entities go on (the label until the
// user renames it), its colour number, colour, and line or text settings.
// The plan and frame drawing exports declare the 35 layers in table order.
//
// Text sizes: a text row of the profile gives the character width and
// height as printed, in the drawing unit (cm: 0.25 is 2.5 mm; every text
// 2.5 mm high by default). The table holds them as model cm at kTableScale,
// the scale the views show member names at; a drawing printed at 1:N draws
// them N / kTableScale times that (text_width, text_height).
//
// Settings: the table in the profile section "DrawCtl_Drawing" (one key
// per entry, its full key name, valued
// "layer;r,g,b,a;width;pattern;size1;size2;code", and "text_sizes" =
// "printed"; rows of a profile without that key give model cm at
// kTableScale), the colour modes in "CVORN_Parameters_Drawing" ("%ld",
// default 1). A text row whose sizes are 0 is refused (reported, the entry
// kept). A text entry's font is its key with ".font" ("truetype;name"), the
// big font of all of them "BigFont". The sheet of the plane drawings
// ("md_Sheet_Width", "md_Sheet_Height", "md_dH_FloorName_FrameBottom",
// "%.10g") in "DrawCtl_Drawing"; the member name anchors
// ("mo_StartPoint_ColumnName", "_BeamName", "_BraceName") in
// "CVORN_Parameters_Drawing". A sheet size of 0 or less, or a height
// difference outside -100000 to 100000, is not read (the value kept).
//
// A copy (operator=) takes every setting.
#include <vector>

#include "CTALM_Entity_Attribute.h"
#include "CVORN_Point_Rectangle.h"
#include "CVORN_Unit.h"

class CKT_DrawCtl_Drawing {
public:
    // The entity kinds the members use.
    enum Entity : long {
        SHEET_BOUNDARY = 0,
        COLUMN_1LINE = 1,
        COLUMN_SECTION_UP = 2,
        COLUMN_SECTION = 3,
        COLUMN_3D = 4,
        COLUMN_TEXT = 5,
        COLUMNGROUP_1LINE = 6,
        COLUMNGROUP_SECTION = 7,
        COLUMNGROUP_TEXT = 8,
        BRACE_1LINE = 9,
        BRACE_TEXT = 10,
        BRACEGROUP_1LINE = 11,
        BRACEGROUP_TEXT = 12,
        BEAM_1LINE = 13,
        BEAM_2LINE = 14,
        BEAM_3D = 15,
        BEAM_TEXT = 16,
        BEAM_REBAR = 17,
        BEAMGROUP_1LINE = 18,
        BEAMGROUP_2LINE = 19,
        BEAMGROUP_TEXT = 20,
        GIRDER_1LINE = 21,
        GIRDER_2LINE = 22,
        GIRDER_3D = 23,
        GIRDER_TEXT = 24,
        COLUMN_REBAR = 25,
        TH_BEAM_ELASTIC = 26,
        TH_BEAM_YIELD = 27,
        TH_BEAM_FAILURE = 28,
        WALL_3D = 29,
        WALL_TEXT = 30,
        WALL = 31,
        SLAB = 32,
        GROUND = 33,
        ISOLATOR = 34,
        ENTITY_COUNT = 35,
    };

    CKT_DrawCtl_Drawing();

    // The process-wide instance, made on the first call.
    static CKT_DrawCtl_Drawing* get();
    // Replaces the instance (null clears it); the old one is not freed.
    static void set(CKT_DrawCtl_Drawing* p);

    // Entry i of the table; an index outside it answers entry 0.
    CTALM_Entity_Attribute& get_entity_attribute(long i);
    std::vector<CTALM_Entity_Attribute>& get_array_entity_attribute() { return mo_Entities; }

    // The drawing unit: index 0 "cm" (factor 1), 1 "mm" (0.1), "%.2lf".
    CVORN_Unit& get_unit() { return mo_Unit; }
    // 0 reads the settings from the profile, non-zero writes them. After a
    // read the text sizes and colours of kinds 17 and 25 go to the beam and
    // column rebar texts (CKT_Beam_RC and CKT_Column_RC::mo_String_Rebar).
    // A row that cannot be read leaves its entry as it was.
    void profile_io(long flag);
    // The colour of entry i as 0x00BBGGRR (what the DXF layers take).
    unsigned int get_color(long i);

    // The scale the table's text sizes are at (model cm per printed cm).
    static constexpr double kTableScale = 50.0;
    // The paper plane drawings are printed on: A1 landscape, mm.
    static constexpr double kPaperWidth = 841.0;
    static constexpr double kPaperHeight = 594.0;
    // The printed gap between a text and the lines and texts around it, cm.
    static constexpr double kTextGap = 0.1;
    // The print scale N (1:N) of a plane drawing whose members span width x
    // height cm: the first of the preferred scales (1, 2, 5, 10, 20, 25, 30,
    // 40, 50, 60, 75, 100, 125, 150, 200, 250, 300, 400, 500, 600, 750, 1000,
    // then whole 500s) at which they fit the paper less a 15 mm border and a
    // 15 mm band for the labels outside them on each side. Nothing to draw:
    // kTableScale.
    static double fit_scale(double width, double height);
    // Entry i's character width and height, model cm, printed at 1:scale.
    double text_width(long i, double scale);
    double text_height(long i, double scale);
    // One drawing unit in cm (what the profile's printed sizes are in).
    double paper_unit();

    // Colour modes: 0 by member kind, 1 by group (default 1).
    long ml_Mode_Beam_Color = 1;
    long ml_Mode_Brace_Color = 1;
    long ml_Mode_Column_Color = 1;
    // The names of the colour modes, by mode.
    static const std::vector<CString>& color_mode_names();

    // Where the member name texts stand against their members, in the order
    // column, beam, brace.
    enum Name_Anchor : long { NAME_COLUMN = 0, NAME_BEAM = 1, NAME_BRACE = 2, NAME_ANCHOR_COUNT = 3 };
    CVORN_Point_Rectangle mo_Name_Anchors[NAME_ANCHOR_COUNT] = {
        CVORN_Point_Rectangle(8), CVORN_Point_Rectangle(5), CVORN_Point_Rectangle(4)};

    // The sheet of the plane drawings, cm: its width and height, and the
    // height from a story's name to the bottom of the drawing frame.
    double md_Sheet_Width = 3200.0;
    double md_Sheet_Height = 2400.0;
    double md_dH_FloorName_FrameBottom = 0.0;
    // The bounds of that height difference.
    static constexpr double kMax_dH_FloorName = 100000.0;

private:
    std::vector<CTALM_Entity_Attribute> mo_Entities;
    CVORN_Unit mo_Unit;
};
