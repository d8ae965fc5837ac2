#pragma once
// One beam-column joint of a frame line on one story, an element of the
// floor frame's joint list: the column above and the column below the joint,
// the beams left and right of it along the frame line and the two
// transverse beams (all owned by the story; either may be null), the sum of
// the beams' probable moments (kgf·cm), a reserved value, the texts of the
// joint shear check, and a switch (1 when made).
//
// Stored form: the six member pointers as pointer ids, the two doubles and
// the four texts; the switch is not stored.
#include <cstdint>

#include "CString.h"

class CArchive;
class CKT_Beam;
class CKT_Column;

class CVORN_Frame_Joint {
public:
    CVORN_Frame_Joint() = default;

    void Serialize(CArchive& ar);

    CKT_Column* mp_Column_Up = nullptr;
    CKT_Column* mp_Column_Down = nullptr;
    CKT_Beam* mp_Beam_L = nullptr;
    CKT_Beam* mp_Beam_R = nullptr;
    CKT_Beam* mp_Beam_U = nullptr;
    CKT_Beam* mp_Beam_D = nullptr;
    double md_Mp_Sum = 0.0;
    double md_Reserved = 0.0;
    CString mo_Text_Beams;
    CString mo_Text_Column_Up;
    CString mo_Text_Column_Down;
    CString mo_Text_Check;
    int32_t ml_Flag = 1;
};
