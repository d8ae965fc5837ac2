#pragma once
// Giving a member's parts the look of an entry of the plane-drawing table.
#include "CKT_String.h"
#include "CRecord.h"
#include "CTALM_Entity_Attribute.h"

// A line or solid part: the entry's colour, line width and line pattern
// (pattern, when not negative, in place of the entry's), layer `layer`;
// with by_father set it is visible only when its member is.
inline void member_attribute_line(CRecord* record, const CTALM_Entity_Attribute& a, long layer, int pattern,
                                  int by_father) {
    if (!record) return;
    // The record's own setters, each a call of its own, do just this.
    if (CAttribute* looks = record->get_attribute()) {
        looks->set_color(a.mf_Red, a.mf_Green, a.mf_Blue);
        looks->set_mmLinePattern(static_cast<BYTE>(pattern >= 0 ? pattern : a.mu_LinePattern));
        looks->set_mmLineWidth(a.mu_LineWidth);
        looks->set_mmLayer(layer);
    }
    if (by_father) record->set_Visible_Check_by_Father(1);
}

// A name label: the entry's colour, its two text sizes (when both are set)
// and its placement code, layer `layer`.
inline void member_attribute_text(CKT_String* label, const CTALM_Entity_Attribute& a, long layer) {
    if (!label) return;
    if (CAttribute* looks = label->get_attribute()) {
        looks->set_color(a.mf_Red, a.mf_Green, a.mf_Blue);
        looks->set_mmLayer(layer);
    }
    if (a.mf_TextSize1 > 0 && a.mf_TextSize2 > 0) label->set_text_size(a.mf_TextSize1, a.mf_TextSize2);
    label->set_placement(a.ml_Placement);
}
