#pragma once
// One way of distributing the joint moments of the story-shear check: its
// name, the description the report prints and a flag.
#include "CString.h"

class CUShear_Algorithm {
public:
    CString mo_Name;
    CString mo_Description;
    long ml_Flag = 1;
};
