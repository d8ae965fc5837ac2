#pragma once
// The records of one frame-line drawing: two lists of records owned
// elsewhere, both empty when made.
#include <vector>

class CRecord;

class CVORN_Frame_Drawing {
public:
    std::vector<CRecord*> mo_Records1;
    std::vector<CRecord*> mo_Records2;
};
