#pragma once
// The working planes of a building ("工作平面"): a list of the planes that
// commands place new records on. Each building owns one and shows it among
// its tree children; commands and readers reach it through their building
// (CKT_Building::get_WorkingPlaneCtl), so a building made to read a file
// into leaves every other building's planes alone. The planes themselves
// come with the display work; the list holds and stores what is added to it.
#include "CRecords.h"

class CKT_WorkingPlaneCtl : public CRecords<CRecord*> {
    DECLARE_SERIAL(CKT_WorkingPlaneCtl)

public:
    CKT_WorkingPlaneCtl() = default;
    ~CKT_WorkingPlaneCtl() override = default;
};
