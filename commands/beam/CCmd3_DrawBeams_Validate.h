#pragma once
// "RC.DrawBeams.validate": checks the bars of the drawn beam spans against
// what the model requires, sheet by sheet, with three tolerances (main bar
// area, stirrup area, stirrup spacing), and writes the report
// "檢查配筋量-tmp.txt" in the model folder: one line "圖紙<name>: NG = <n>"
// per visible sheet (n its failing spans), a dash line, the failing spans'
// details; optionally the drawings whose spans no longer match the model's
// beams (逆向配筋資訊) and the beams whose analysis program design carries a
// message (off at the start). After a check only the failing drawings are
// shown and their failing spans highlighted. Sheets and floor groups chosen
// in the dialog limit what is shown and checked.
//
// Profile section "CCmd3_DrawBeams_Validate": the three tolerances and the
// four check switches.
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_DrawBeams;
class CKT_DrawCtl_Beam;
class CKT_DrawSheet_Beam;
class CKT_DrawSpan;
class CKT_Floor;
class CKT_Model;
class CVORN_HighlightCtl;

class CCmd3_DrawBeams_Validate : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_DrawBeams_Validate)
public:
    CCmd3_DrawBeams_Validate();
    ~CCmd3_DrawBeams_Validate() override;

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long CBS() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    void profile_io(long io) override;

    static constexpr const char* kSection = "CCmd3_DrawBeams_Validate";
    static constexpr const char* kReportName = "檢查配筋量-tmp.txt";

    // The check of the visible sheets and the report text (steps of a
    // "檢查"); the report is written to report_path(). 1, or 0 when the
    // file could not be written.
    int check_and_report();
    CString report_path() const;
    const CString& report_text() const { return mo_Report; }
    const std::vector<CKT_DrawSpan*>& ng_spans() const { return mo_NG_Spans; }
    const std::vector<CKT_DrawSpan*>& ok_spans() const { return mo_OK_Spans; }

    int mb_Main = 1, mb_Link = 1, mb_Torsion = 1, mb_Group_Reverse = 1;
    int mb_Program = 0;
    double md_ToleranceMain = 0.5, md_ToleranceLink = 0.5, md_ToleranceTorsion = 0.05;

private:
    struct Sheet_Entry {
        CKT_DrawSheet_Beam* sheet = nullptr;
        int visible = 1;
        std::vector<CKT_DrawBeams*> drawings;
    };
    void set_up();
    void program_report(CString& text);
    void show_group(size_t group);
    void show_results();

    CKT_Model* mp_Building = nullptr;
    CKT_DrawCtl_Beam* mp_Ctl = nullptr;
    CVORN_HighlightCtl* mp_Highlight = nullptr;
    // A copy of the building's beam floor groups; the flag is the dialog's.
    struct Group {
        CString name;
        std::vector<CKT_Floor*> floors;
        int flag = 1;
    };
    std::vector<Group> mo_Groups;
    std::vector<Sheet_Entry> mo_Sheets;
    std::vector<CKT_DrawBeams*> mo_All;
    std::vector<CKT_DrawSpan*> mo_NG_Spans, mo_OK_Spans;
    std::vector<CKT_DrawBeams*> mo_NG_Drawings, mo_OK_Drawings;
    int mb_NG_Show = 1, mb_OK_Show = 1;
    CString mo_Report;

    long ml_Id_Check = -1, ml_Id_NG = -1, ml_Id_OK = -1;
    long ml_Id_Sheets_All = -1, ml_Id_Sheets_Invert = -1, ml_Id_Groups_All = -1, ml_Id_Groups_Invert = -1;
    std::vector<long> ml_Id_Sheets, ml_Id_Groups;
};
