/*
 * Fills, clears and archives one redefinition record; storing and loading must go through the four
 * fields in the same order.
 */
#include "CVORN_ETABS6_Redefinition.h"

#include "CArchive.h"

void CVORN_ETABS6_Redefinition::set_data(const char* text, double value1, double value2) {
    ml_Flags |= FLAG_PRESENT;
    // A null text becomes an empty string, and the record still counts as present.
    mo_Text = text ? text : "";
    md_Value1 = value1;
    md_Value2 = value2;
}

void CVORN_ETABS6_Redefinition::reset() { *this = CVORN_ETABS6_Redefinition(); }

void CVORN_ETABS6_Redefinition::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << ml_Flags << mo_Text << md_Value1 << md_Value2;
        return;
    }
    ar >> ml_Flags >> mo_Text >> md_Value1 >> md_Value2;
}
