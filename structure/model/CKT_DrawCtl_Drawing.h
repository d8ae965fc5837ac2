#pragma once
// The plane-drawing controller: how each kind of drawn entity looks (35
// entity attributes, indexed by the DRAWING_TALM_ENTITY_ kinds) and how
// members are coloured (by member kind, mode 0, or by group, mode 1, for
// beams, braces and columns). One instance serves the process; the members'
// display attributes read it.
//
// Here are the table's defaults and the colour modes; the controller's
// profile, name anchors and dialog come with the drawing work.
#include <vector>

#include "CTALM_Entity_Attribute.h"

class CKT_DrawCtl_Drawing {
public:
    // The entity kinds the members use.
    enum Entity : long {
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
        BEAMGROUP_1LINE = 18,
        BEAMGROUP_2LINE = 19,
        BEAMGROUP_TEXT = 20,
        GIRDER_1LINE = 21,
        GIRDER_2LINE = 22,
        GIRDER_3D = 23,
        GIRDER_TEXT = 24,
        WALL_3D = 29,
        WALL_TEXT = 30,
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

    // Colour modes: 0 by member kind, 1 by group (default 1).
    long ml_Mode_Beam_Color = 1;
    long ml_Mode_Brace_Color = 1;
    long ml_Mode_Column_Color = 1;

private:
    std::vector<CTALM_Entity_Attribute> mo_Entities;
};
