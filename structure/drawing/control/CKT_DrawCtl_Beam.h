#pragma once
// The building's beam drawing controller ("梁配筋圖"): the root of the beam
// drawing sheets. The building creates it, keeps it among its tree children
// and deletes it. The sheets, drawing parameters and their profile settings
// come with the drawing work; until then the controller is a named record
// whose children (its sheets) it stores and drops.
#include "CKT_Structure.h"

class CKT_DrawCtl_Beam : public CKT_Structure {
    DECLARE_SERIAL(CKT_DrawCtl_Beam)

public:
    CKT_DrawCtl_Beam();
    ~CKT_DrawCtl_Beam() override = default;
};
