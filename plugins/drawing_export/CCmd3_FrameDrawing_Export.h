#pragma once
// "FrameDrawing_Export": writes the elevation of every frame line of the
// building (or only the marked ones) into a DXF file of its own in the
// model folder, named prefix + frame name (made safe for a file name) +
// ".dxf", then writes the report "tmp-frame-drawing.txt" there and opens it.
// Every version and type choice writes AutoCAD 2000 DXF.
//
// DoCmd shows the settings dialog; its "write" row runs the export. With
// arguments the export runs at once, headless:
//   FrameDrawing_Export type=DXF;version=4;prefix=fm-;marked=0;
// (each key optional, the stored settings otherwise). A file that cannot
// be written gets an NG line in the report and a message, and the command
// fails.
#include "CCmd3.h"
#include "CString.h"

class CKT_Model;
class CKT_DrawCtl_Drawing;

class CCmd3_FrameDrawing_Export : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_FrameDrawing_Export)

public:
    CCmd3_FrameDrawing_Export();
    ~CCmd3_FrameDrawing_Export() override;

    void profile_io(long io) override;
    long DLG() override;
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long OnGridNotify(unsigned long long code, long long item) override;

    // Runs the export: 1 when every file was written, else 0 (the reason
    // reported).
    int do_export();

    long ml_Version = 4;
    CString mo_FileName_Head = "fm-";
    long ml_FileType_ID = 0;
    long mb_nFrame_1File = 0;
    long mb_RedFrame_Only = 0;

private:
    CKT_Model* mp_Building = nullptr;
    CKT_DrawCtl_Drawing* mp_Drawing = nullptr;
    CString mo_Folder;
    long ml_Id_Write = -1;
};
