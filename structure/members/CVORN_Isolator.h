#pragma once
// A base isolator kept in a story's isolator list: it stands between a
// joint of the isolator story (upper) and a joint of the story below
// (lower), drawn as a circular solid of its two display sizes. The time-
// history data file creates them (vorn::time_history::create_isolators)
// and the time-history clear removes them.
//
// Stored form: the record part only; the joints and sizes belong to the
// time-history data read and are made again when the data file is read.
#include "CKT_Member_Line.h"
#include "CKT_Structure.h"

class CKT_Joint;

class CVORN_Isolator : public CKT_Structure {
    DECLARE_SERIAL(CVORN_Isolator)

public:
    CVORN_Isolator() = default;
    ~CVORN_Isolator() override = default;
    // The record part and the five fields.
    CVORN_Isolator& operator=(const CVORN_Isolator& other);

    // The isolator kind of member and its name.
    ENUM_MEMBER get_type() const { return MEMBER_ISOLATOR; }
    CString get_type_name() override { return "isolator"; }

    CKT_Joint* mp_Joint_Lower = nullptr;  // bottom of the isolator
    CKT_Joint* mp_Joint_Upper = nullptr;  // top of the isolator
    double md_Display_Size_1 = 40.0;
    double md_Display_Size_2 = 40.0;
    double md_Height = 0.0;  // upper joint's z minus lower joint's z
};
