#pragma once
// The seismic load of one push axis: a basic load of one force file of the
// building's analysis channel.
#include "CString.h"

class CArchive;

class CVORN_Siesmic_Load {
public:
    // The name (text), the basic load index (4 bytes), the force file index
    // (4 bytes).
    void Serialize(CArchive& ar);

    CString mo_Name;
    long ml_Load = 0;  // basic load index in the force file
    long ml_File = 0;  // force file index in the building's analysis channel
};
