/*
 * Holds the material settings of the process in one global object and carries the file name and
 * folder between it and the profile.
 */
#include "CKT_Globals_Material.h"

#include "CVORN_Diagnostics.h"
#include "KTUI_profile.h"

CKT_Globals_Material global_CKT_Globals_Material;

void init_CKT_Globals_Material() {
    global_CKT_Globals_Material.mbReady = 0;
    global_CKT_Globals_Material.moFileName_Base = ini_read("Material_Parameter", "FileName_Base", "*.txt", nullptr);
    global_CKT_Globals_Material.moFilePath_Base = ini_read("Material_Parameter", "FilePath_Base", "", nullptr);
}

void write_CKT_Globals_Material() {
    // The text is an argument of "%s", not the format itself, so a percent sign in a file name
    // stays as it is.
    ini_write("Material_Parameter", "FileName_Base", nullptr, "%s",
              global_CKT_Globals_Material.moFileName_Base.GetString());
    ini_write("Material_Parameter", "FilePath_Base", nullptr, "%s",
              global_CKT_Globals_Material.moFilePath_Base.GetString());
}

int material_basefile_is_ready() {
    if (global_CKT_Globals_Material.mbReady) return 1;
    CVORN_Diagnostics::sink().report("尚無母檔資料,不執行!", CVORN_Diagnostics::kError);
    return 0;
}
