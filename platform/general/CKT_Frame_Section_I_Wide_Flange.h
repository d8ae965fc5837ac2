#pragma once
// A steel I (wide flange) section: two flanges B x tf, a web tw between
// them, D deep overall, in cm.
#include "CKT_Frame_Section_Plated.h"

class CKT_Frame_Section_I_Wide_Flange : public CKT_Frame_Section_Plated {
    DECLARE_SERIAL(CKT_Frame_Section_I_Wide_Flange)

public:
    using CKT_Frame_Section_Plated::CKT_Frame_Section_Plated;
    CKT_Frame_Section_I_Wide_Flange() = default;
    ~CKT_Frame_Section_I_Wide_Flange() override = default;

    // 2 B tf + (D - 2 tf) tw
    double cal_area() const override;
    // (B D³ - (B - tw)(D - 2 tf)³) / 12 and (2 tf B³ + (D - 2 tf) tw³) / 12
    double cal_I_x() const override;
    double cal_I_y() const override;
    // "I"
    CString get_shape() const override { return "I"; }
    // "I/Wide Flange", with "Steel " in front for ETABS 2013.
    CString get_name_shape(long program) const override;
};
