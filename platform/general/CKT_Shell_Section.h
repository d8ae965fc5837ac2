#pragma once
// A section of area members (walls): the building keeps them in "Shell
// Sections". Its thickness and material come with the section work; until
// then it is a named record.
#include "CRecord.h"

class CKT_Shell_Section : public CRecord {
    DECLARE_SERIAL(CKT_Shell_Section)

public:
    CKT_Shell_Section() = default;
    ~CKT_Shell_Section() override = default;
};
