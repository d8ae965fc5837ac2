#pragma once
// The plan drawing export (reached by its class name): the structural plan
// of each chosen story into a DXF file of its own, named from the typed
// file name with the story's name (made safe for a file name) before the
// extension, in the model folder; then the report "tmp-plane-drawing.txt"
// there. A typed ".dxf" extension is kept as typed (".DXF" too), any other
// (".dwg" or none included) becomes ".dxf", and every version writes
// AutoCAD 2000 DXF.
//
// DoCmd shows the dialog; "存檔" runs the export. With arguments it runs at
// once, headless:
//   CCmd3_PlaneDrawing_Export file=plan.dxf;stories=all;version=4;
// stories: "all" or story names separated by ","; file: a name in the
// model folder (folders in it are refused). A file that cannot be written
// gets an NG line in the report and a message, and the command fails.
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_Model;
class CKT_DrawCtl_Drawing;
class CKT_Floor;

class CCmd3_PlaneDrawing_Export : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_PlaneDrawing_Export)

public:
    CCmd3_PlaneDrawing_Export();
    ~CCmd3_PlaneDrawing_Export() override;

    void profile_io(long io) override;
    long DLG() override;
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;

    int do_export();

    CString mo_FileName = "d:\\page.dwg";
    long ml_Version = 4;
    long ml_1File_or_NFiles = 1;

private:
    int prepare();

    CKT_Model* mp_Building = nullptr;
    CKT_DrawCtl_Drawing* mp_Drawing = nullptr;
    CString mo_Folder;
    std::vector<CKT_Floor*> mo_Floors;
    std::vector<long> mo_Flags;
    long ml_Id_All = -1, ml_Id_Invert = -1;
};
