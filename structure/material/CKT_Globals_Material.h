#pragma once
// The material settings of the process: whether a mother file is loaded
// (mbReady, 0 at every start) and the file name and folder of the current
// one, which Save writes and which the profile keeps between runs (section
// "Material_Parameter", keys "FileName_Base", default "*.txt", and
// "FilePath_Base", default empty; the folder ends with its separator).
#include "CString.h"

class CKT_Globals_Material {
public:
    CKT_Globals_Material() = default;
    CKT_Globals_Material(const CKT_Globals_Material&) = default;
    CKT_Globals_Material& operator=(const CKT_Globals_Material&) = default;
    ~CKT_Globals_Material() = default;

    int mbReady = 0;
    CString moFileName_Base;
    CString moFilePath_Base;
};

extern CKT_Globals_Material global_CKT_Globals_Material;

// mbReady 0, the file name and folder from the profile.
void init_CKT_Globals_Material();
// The file name and folder to the profile.
void write_CKT_Globals_Material();
// 1 when a mother file is loaded; otherwise shows "尚無母檔資料,不執行!"
// and answers 0.
int material_basefile_is_ready();
