#pragma once
// One basic load of a combination: its name, its index in the force file's
// list of basic loads and the factor it is taken with.
#include "CString.h"

class CArchive;

class CVORN_BasicLoad {
public:
    CVORN_BasicLoad() = default;
    CVORN_BasicLoad(const char* name, long id, double factor) : mo_Name(name), ml_ID(id), md_Factor(factor) {}

    // The name (text), the index (4 bytes) and the factor (8-byte double).
    void Serialize(CArchive& ar);

    CString mo_Name;
    long ml_ID = 0;
    double md_Factor = 0.0;
};
