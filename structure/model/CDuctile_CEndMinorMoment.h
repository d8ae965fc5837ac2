#pragma once
// How an adjusted column-end force takes the moment about the axis the
// seismic direction does not govern: method 0 keeps the combination's own
// value, method 1 uses x Dead + y Live + z Live2.
#include <cstdint>
#include <vector>

#include "CString.h"

class CArchive;

class CDuctile_CEndMinorMoment {
public:
    // The method as 4 bytes, then x, y and z as 8-byte doubles.
    void Serialize(CArchive& ar);

    int32_t ml_Method = 0;
    double md_Dead = 1.0;   // x
    double md_Live = 1.0;   // y
    double md_Live2 = 0.0;  // z

    // The method captions, by method number; filled once by the first
    // ductility settings constructed.
    static std::vector<CString> mo_MethodNames;
};
