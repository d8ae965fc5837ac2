#pragma once
// The column redefinition that the input of the ETABS 6 concrete design
// post-processor gives a frame section: a text and two values (areas in
// cm², already converted from the file's units by the reader). Bit 0 of the
// flags marks the record as present; a section without a redefinition line
// keeps flags 0 and the RC column design then takes no redefinition.
//
// Stored form: the flags as int32, the text as an archive string, the two
// values as doubles.
#include <cstdint>

#include "CString.h"

class CArchive;

class CVORN_ETABS6_Redefinition {
public:
    enum : int32_t { FLAG_PRESENT = 0x1 };

    // Stores the line's data and marks the record present.
    void set_data(const char* text, double value1, double value2);
    // Back to no redefinition: flags 0, empty text, values 0.
    void reset();

    int is_present() const { return (ml_Flags & FLAG_PRESENT) != 0 ? 1 : 0; }
    int32_t get_flags() const { return ml_Flags; }
    const CString& get_text() const { return mo_Text; }
    double get_value1() const { return md_Value1; }
    double get_value2() const { return md_Value2; }

    void Serialize(CArchive& ar);

private:
    int32_t ml_Flags = 0;
    CString mo_Text;
    double md_Value1 = 0.0;
    double md_Value2 = 0.0;
};
