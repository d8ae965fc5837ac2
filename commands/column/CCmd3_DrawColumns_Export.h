#pragma once
// "RC.DrawColumns.Export": writes the column sheets of the building as
// drawing files: all chosen sheets into one file, or one file per sheet
// (the sheet's place among the controller's sheets numbers the file; the
// files are made side by side, column_sheet_files.h). The
// layers are the 16 entity kinds of the column drawing controller; the
// contents are what each sheet draws (export_2_ACAD_contents).
//
// Every file is AutoCAD 2000 DXF: a name ending in ".dxf" (any case) is
// written as it is, any other name is written with ".dxf" in place of its
// extension, and the report names the file really written. The default
// file is "page-columns.dxf" in the model folder (the beam sheets' is
// "page-beams.dxf"). A file that is there is written over only when said:
// the dialog asks; typed, replace=yes, or file= naming it; otherwise the
// export is refused naming the file and nothing is written. A file that cannot be started or
// saved gets an NG line in the report, a message, and the command fails.
// The report goes to "tmp-column-drawing.txt" in the model folder, apart
// from the frame drawings' report.
//
// With arguments it runs at once, headless:
//   RC.DrawColumns.Export file=cols.dxf;mode=1;by_block=1;sheets=p-1,p-2;
// file (a bare name lands in the model folder), mode 0 one file / 1 a file
// per sheet, by_block, version, align=1 with point=x,y,z, sheets "all"
// or names, replace=yes|no; each key optional, the stored settings
// otherwise.
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "MKT_Vector3d.h"

class CKT_Model;
class CKT_DrawSheet_Column;

class CCmd3_DrawColumns_Export : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_DrawColumns_Export)

public:
    CCmd3_DrawColumns_Export();
    ~CCmd3_DrawColumns_Export() override;

    void profile_io(long io) override;
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;

    // Writes the chosen sheets: 1 when every file was written, else 0 (the
    // reason reported; the profile then keeps the file name it had).
    int do_export();
    int export_files();

    CString mo_Path;
    CString mo_FileName = "page-columns.dxf";
    CString mo_Profile_FileName = "page-columns.dxf";
    bool mb_Export_Failed = false;
    // Typed: whether file= named the file, and replace= (-1 unsaid, 0 no,
    // 1 yes); see vorn::may_replace_files.
    bool mb_Typed = false, mb_Named = false;
    long ml_Replace = -1;
    long ml_Version = 4;
    long ml_File_Mode = 0;
    int mb_By_Block = 0;
    int mb_Align = 0;
    MKT_Vector3d mo_Align_Point;
    // Per sheet: 0 not chosen, 1 chosen, 2 no tables (never written).
    std::vector<int> mo_Sheet_Flags;

private:
    // Checks the building and its sheets, sets the folder and the flags:
    // 0 with the message shown when there is nothing to write.
    int prepare();
    void sheets(std::vector<CKT_DrawSheet_Column*>& out) const;

    CKT_Model* mp_Building = nullptr;
    CString mo_Size;
    long ml_Id_All = -1, ml_Id_Invert = -1;
};
