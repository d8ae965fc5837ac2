#pragma once
// "building.validate.member" (檢查桿件 on the building's and the stories'
// context menus): the beams, and by its switch the columns, of the chosen
// stories checked against the data the analysis program delivered (each
// member's own check: a beam shorter than 5 cm, an RC beam whose drawn main
// bars fall short of the required area). The report "check-tmp.txt" in the
// model folder has a line per story and kind and the NG members with their
// reasons; the NG (abnormal) members are painted in the highlight colour.
//
// It works on its argument objects, or without any on the selection:
// stories switch on only themselves, the building or a member every story.
// With neither it ends with "NG: no object".
//
// Rows: "檢查桿件" writes the analysis program's NG messages ("tmp NG
// message.txt", model folder); "2.樓層" one box a story with "全選" and
// "反相"; "3.選桿件" the kinds; "4.執行驗證" (or 套用) runs the check;
// "刪除異常桿件" deletes the abnormal members after a Yes, every link of
// theirs with them (no undo), and lists them in the output; "5.1 著色"
// paints them, or gives back the colours they had when the run found them.
//
// Profile (section of the class name): "Tol_Dimension", "Tol_Coincidence",
// "mo_Color_Highligh", "mb_Member_Checks" (the kind switches; the column
// switch is off at every start), "mb_Only_NG_Visible" (at the end, after a
// run, the model tree shows only the abnormal members: CRecordTreeView's
// show_only), "mb_Keep_Highlight" (at the end, without it the abnormal
// members get their colours back).
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_Floor;
class CKT_Model;
class CRecord;

class CCmd3_Building_Validate_Member : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Building_Validate_Member)
public:
    CCmd3_Building_Validate_Member();
    ~CCmd3_Building_Validate_Member() override;

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long try_KTUI_Messenger() override;
    long DLG() override;
    long DBM() override;
    long CBS() override { return 1; }
    long ABORT() override { return 0; }
    long OnGridNotify(unsigned long long code, long long item) override;

    // The validation run: 1 with the report written, 0 after a refusal.
    int validate();
    // Deletes the abnormal members after a Yes; their number.
    long delete_abnormal();
    // Paints the abnormal members (on) or gives their colours back.
    void paint(int on);

    const std::vector<long>& kind_switches() const { return mo_Kinds; }
    // The abnormal members of the last run that still live.
    std::vector<CRecord*> abnormal() const;

private:
    void profile_io(int write);
    long start(const std::vector<CRecord*>& records);
    void forget_abnormal();

    struct Abnormal {
        unsigned long long serial;
        float rgb[3];
    };

    CKT_Model* mp_Building = nullptr;
    std::vector<CKT_Floor*> mo_Stories;
    std::vector<int> mo_On;
    std::vector<long> mo_Kinds;
    std::vector<Abnormal> mo_Abnormal;
    double md_Tol_Dimension = 0.1, md_Tol_Coincidence = 0.1;
    unsigned long mo_Color_Highligh = 0;
    long mb_Only_NG_Visible = 1, mb_Keep_Highlight = 1;
    int mb_Paint = 1;
    bool mb_Validated = false;  // a run has found the abnormal members
    long ml_Id_NG = -1, ml_Id_All = -1, ml_Id_Invert = -1, ml_Id_Run = -1, ml_Id_Delete = -1, ml_Id_Paint = -1;
};
