#pragma once
// A story force the user gave for one seismic load and one story.
#include "CString.h"

class CArchive;

class CVORN_Seismic_User_Load {
public:
    CVORN_Seismic_User_Load() = default;
    CVORN_Seismic_User_Load(const CString& name1, const CString& story, const CString& name3, double x, double y,
                            double z)
        : mo_Name1(name1), mo_Story(story), mo_Name3(name3), md_Value_X(x), md_Value_Y(y), md_Value_3(z) {}

    // The three texts, then the three values as 8-byte doubles.
    void Serialize(CArchive& ar);

    CString mo_Name1;
    CString mo_Story;  // matched against the story name
    CString mo_Name3;
    double md_Value_X = 0.0;  // component 0, the X pushes
    double md_Value_Y = 0.0;  // component 1, the Y pushes
    double md_Value_3 = 0.0;  // component 2
};
