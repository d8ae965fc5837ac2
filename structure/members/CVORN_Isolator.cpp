/*
 * Copies an isolator field by field: both joint pointers are shared with the source, and
 * self-assignment returns before anything is touched.
 */
#include "CVORN_Isolator.h"

IMPLEMENT_SERIAL(CVORN_Isolator, CKT_Structure, 0)

CVORN_Isolator& CVORN_Isolator::operator=(const CVORN_Isolator& other) {
    if (this == &other) return *this;
    CKT_Structure::operator=(other);
    mp_Joint_Lower = other.mp_Joint_Lower;
    mp_Joint_Upper = other.mp_Joint_Upper;
    md_Display_Size_1 = other.md_Display_Size_1;
    md_Display_Size_2 = other.md_Display_Size_2;
    md_Height = other.md_Height;
    return *this;
}
