#include "CKT_DrawColumns.h"

IMPLEMENT_SERIAL(CKT_DrawColumns, CKT_Structure, 0)

CKT_DrawColumns& CKT_DrawColumns::operator=(const CKT_DrawColumns& other) {
    if (this == &other) return *this;
    CKT_Structure::operator=(other);
    mi_Col = other.mi_Col;
    mi_Row = other.mi_Row;
    ml_Floor_Count = other.ml_Floor_Count;
    ml_Floor_Start = other.ml_Floor_Start;
    return *this;
}

// The bars of a drawing come with the column drawing work: until then a
// drawing has none.
void CKT_DrawColumns::get_rebar_MS(std::vector<long>& main, std::vector<long>& ties) {
    main.clear();
    ties.clear();
}
