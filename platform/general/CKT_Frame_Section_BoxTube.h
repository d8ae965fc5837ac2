#pragma once
// A steel box (tube) section: flanges B x tf top and bottom, webs tw at
// both sides, D deep overall, in cm.
#include "CKT_Frame_Section_Plated.h"

class CKT_Frame_Section_BoxTube : public CKT_Frame_Section_Plated {
    DECLARE_SERIAL(CKT_Frame_Section_BoxTube)

public:
    using CKT_Frame_Section_Plated::CKT_Frame_Section_Plated;
    CKT_Frame_Section_BoxTube() = default;
    ~CKT_Frame_Section_BoxTube() override = default;

    // 2 B tf + 2 (D - 2 tf) tw
    double cal_area() const override;
    // (B D³ - (B - 2 tw)(D - 2 tf)³) / 12 and (D B³ - (D - 2 tf)(B - 2 tw)³) / 12
    double cal_I_x() const override;
    double cal_I_y() const override;
    // "BOX"
    CString get_shape() const override { return "BOX"; }
    // "Box/Tube", with "Steel " in front for ETABS 2013.
    CString get_name_shape(long program) const override;
};
