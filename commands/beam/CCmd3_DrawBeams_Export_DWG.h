#pragma once
// The beam drawing sheets to DXF ("RC.DrawBeams.export.DWG"): the chosen
// sheets of the building's beam drawing controller, all into one file or
// one file per sheet, in the model folder; then the log
// "tmp-匯出梁配筋圖.log" there, which opens in the text editor.
//
// Every file is AutoCAD 2000 DXF, whatever version and name were chosen:
// a typed ".dxf" extension is kept as typed (".DXF" too), a ".dwg" or any
// other extension gives the same DXF under the base name with ".dxf". Each file carries the 37
// layers of the beam drawing kinds, the cut-off dimension style, and each
// sheet at its place (or with its lower-left frame corner on the align
// point): the frame, the span table and the drawings, each drawing as a
// block of its own inserted once when "By Block" is on.
//
// DoCmd shows the dialog; "存檔" runs the export. With arguments it runs at
// once, headless:
//   RC.DrawBeams.export.DWG file=page-beams.dxf;sheets=all;mode=0;by_block=1;align=0,0,0;version=4;replace=yes;
// file: a name in the model folder (folders in it are refused); sheets:
// "all" or sheet names separated by ","; mode 0 one file, 1 one file per
// sheet; align: the point the lower-left frame corners go to (none: each
// sheet at its own place). A file that cannot be written gets an NG line in
// the log and a message, and the command fails. The default name is
// "page-beams.dxf" (the column sheets' "page-columns.dxf"). A file that is
// there is written over only when said: the dialog asks; typed, replace=yes,
// or file= naming it; otherwise the export is refused naming the file and
// nothing is written.
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_Model;
class CKT_DrawCtl_Beam;
class CKT_DrawSheet_Beam;

class CCmd3_DrawBeams_Export_DWG : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_DrawBeams_Export_DWG)

public:
    CCmd3_DrawBeams_Export_DWG();
    ~CCmd3_DrawBeams_Export_DWG() override;

    void profile_io(long io) override;
    long DLG() override;
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;

    // Writes the chosen sheets: 1, or 0 when a file was not written (the
    // profile then keeps the file name it had).
    int do_export();
    int export_files();
    // Writes the sheets into one file (path as typed, ".dxf" at its end);
    // the file written, or "NG: ..." with the reason. The controller's
    // drawings are redrawn first unless `redraw` is 0 (they were, for an
    // earlier file of the same export).
    CString write_file(const std::vector<CKT_DrawSheet_Beam*>& sheets, const CString& path, int redraw = 1);

    CString mo_FileName = "page-beams.dxf";
    // The file name the profile held, and whether the last export failed
    // (its name then stays out of the profile).
    CString mo_Profile_FileName = "page-beams.dxf";
    bool mb_Export_Failed = false;
    // Typed: whether file= named the file, and replace= (-1 unsaid, 0 no,
    // 1 yes); see vorn::may_replace_files.
    bool mb_Typed = false, mb_Named = false;
    long ml_Replace = -1;
    long ml_Version = 4;
    long ml_1File_or_NFiles = 0;
    long mb_By_Block = 0;
    long mb_Align = 0;
    double mo_Align_Point[3] = {0.0, 0.0, 0.0};
    // Per sheet of the controller: 0 not chosen, 1 chosen, 2 never (no drawing).
    std::vector<long> mo_Choice;

private:
    // The building, its controller, the sheets and the model folder: 1 when
    // there are stories and sheets, else 0 with the reason in `why`.
    int prepare(CString& why);

    CKT_Model* mp_Building = nullptr;
    CKT_DrawCtl_Beam* mp_Control = nullptr;
    std::vector<CKT_DrawSheet_Beam*> mo_Sheets;
    CString mo_Folder;
    CString mo_Size;
    long ml_Id_All = -1, ml_Id_Invert = -1;
};
