#pragma once
// The rebar of the drawn beams of chosen stories to a workbook
// ("RC.DrawBeams.export.EXCEL"), in the format of the active row of the
// profile's format list:
//   k0_MOLP   the sheet "RCB": a header row, then one row per beam group
//             and story (its first beam's first drawn span);
//   k1_Vandex the template workbook's sheets with the beam blocks on
//             "大梁配筋", "小梁配筋", "地梁配筋" and every story's columns on "柱";
//   k2_Text0  offered, no writer: refused.
// The workbook is always .xlsx: a name ending in ".xls" is written as
// ".xlsx" (the report says so). The file lands in the model folder, as
// does the report "tmp-beam-rebar-excel.txt". Headless, the
// dialog is driven: set "1.2 檔名", "2.1 輸出格式", the story boxes, press 存檔.
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "beam_rebar_excel.h"

class CKT_Model;
class CKT_Floor;

class CCmd3_DrawBeams_Export_Excel : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_DrawBeams_Export_Excel)

public:
    enum Format { k0_MOLP = 0, k1_Vandex = 1, k2_Text0 = 2 };

    CCmd3_DrawBeams_Export_Excel();
    ~CCmd3_DrawBeams_Export_Excel() override;

    void profile_io(long io) override;
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;

    // The writers: 1 written, 0 refused (the reason said).
    int do_compute_k0_MOLP();
    int do_compute_k1_Vandex();

    CString mo_Template_Folder;
    std::vector<CString> mo_Labels, mo_Templates;
    std::vector<long> mo_Codes;
    long ml_Active_Nth = 0;
    CString mo_FileName = "my_excel.xls";

private:
    // The output's full path from the folder and the typed name, ".xls"
    // made ".xlsx"; false (refused) for a name with folder parts or none.
    bool output_path(CString& path, CString& note);
    // The template of accepted row n; false (refused) when there is none.
    bool template_path(size_t n, CString& path);
    // Writes the report into the model folder and opens it.
    void said_written(const CString& path, long ng);
    int write_report(const CString& text);

    CKT_Model* mp_Building = nullptr;
    CString mo_Path;
    std::vector<CKT_Floor*> mo_Stories;
    std::vector<long> mo_Marks;
    long mb_Girders = 1, mb_Beams = 1;
    vorn::beam_excel::BeamLists mo_Lists;
    long ml_Id_All = -1, ml_Id_Invert = -1;
};
