#pragma once
// The front end of a conversion of SAFE text output to the S3D text form
// (by class name only): three text files that must lie in one folder, the
// model file's. The model file sets the folder ("Path", kept in the
// profile); a rebar or column file from another folder is refused with
// "檔案路徑必須為<folder>" and its row emptied. "轉換" is enabled once all
// three are set. The conversion itself is not there: "轉換" answers "not
// ready" and fails, so that no script takes it for a conversion. No file
// is read or written, the model is not touched.
#include "CCmd3.h"
#include "CString.h"

class CCmd3Structure_File_SAFE_2_S3D : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_File_SAFE_2_S3D)
public:
    CCmd3Structure_File_SAFE_2_S3D();

    void profile_io(long io) override;
    long CBS() override;
    long DLG() override;
    long DoCmd() override;
    long OnGridNotify(unsigned long long code, long long item) override;

    const CString& get_folder() const { return mo_FilePath; }

private:
    CString mo_FilePath;
    CString mo_File_Model, mo_File_Rebar, mo_File_Column;
    long ml_Id_Path = 0, ml_Id_Model = 0, ml_Id_Rebar = 0, ml_Id_Column = 0, ml_Id_Convert = 0;
};
