#pragma once
// One file or folder setting of the program (the template folder, ...): an
// id, a label shown to the user, two free texts, and where the value lives in
// the profile (section and key) with its default.
#include "CString.h"

struct CVORN_FileItem {
    long ml_ID = 0;
    CString mo_Label;
    CString mo_Text1;
    CString mo_Text2;
    CString mo_Section;
    CString mo_Key;
    CString mo_Default;
    CString mo_Value;  // the default until the profile is read

    CVORN_FileItem() = default;
    CVORN_FileItem(long id, const char* label, const char* text1, const char* text2, const char* section,
                   const char* key, const char* default_value)
        : ml_ID(id), mo_Label(label), mo_Text1(text1), mo_Text2(text2), mo_Section(section), mo_Key(key),
          mo_Default(default_value), mo_Value(default_value) {}
};
