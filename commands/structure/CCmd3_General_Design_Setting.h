#pragma once
// CCmd3_General_Design_Setting (reached by class name): one grid for the
// dead-load and live-load names of the building's first force file and the
// bar sizes of the model-wide RC parameter records (CVORN_TALM_Globals: the
// column record, then the four beam records). Every edit takes effect as the
// grid reports it and is counted (DBM_Counter), so that the framework
// offers 計算 (200), 放棄 (201) and 套用 (203) while changes are pending.
//
// What the run started from is kept: the load names of the force file and
// the five global records. 放棄 (UNDO) and abort (ABORT) put them back;
// 計算 (CBS) and 套用 (DBM) take the current values as the new start and
// tell the main window that they were applied. 取消 (202) ends the run and
// leaves what was edited.
//
// The load rows are inactive, with the reason in the group's caption, when
// the building has no stories ("尚未開啟檔案,不需設定"), has no force file or
// its force file lists no basic loads ("NG:無載重資料"). A load text the
// force file refuses (a name that is no basic load) is replaced by the
// file's current text.
#include <vector>

#include "CCmd3.h"
#include "CKT_Parameter_RC_Beam.h"
#include "CKT_Parameter_RC_Column.h"
#include "CString.h"
#include "CVORN_TALM_Globals.h"

class CKT_ForceFile;
class CKT_Model;

class CCmd3_General_Design_Setting : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_General_Design_Setting)
public:
    CCmd3_General_Design_Setting();

    long DoCmd() override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;
    long DBM() override;
    long UNDO() override;
    long ABORT() override;
    long MBD(unsigned flags, double* point) override;
    long DBM_Counter() override;

    // The texts of the load rows.
    const CString& dead_loads() const { return mo_Dead; }
    const CString& live_loads() const { return mo_Live; }

private:
    // What the run started from (or was last applied): the force file's
    // dead and live loads and the five global records.
    struct Start {
        std::vector<long> dead, live;
        CKT_Parameter_RC_Column column;
        CKT_Parameter_RC_Beam beams[CVORN_TALM_Globals::BEAM_RECORD_COUNT];
    };
    void keep_start();
    // Whether the load rows can be edited; else why not in note.
    bool loads_editable(CString* note) const;
    // Takes the current values as the start, counts nothing more and tells
    // the main window.
    long apply();

    CKT_Model* mp_Building = nullptr;
    CKT_ForceFile* mp_ForceFile = nullptr;
    std::vector<CString> mo_Load_Names;  // the force file's basic loads
    CString mo_Dead;
    CString mo_Live;
    long ml_Changes = 0;
    Start mo_Start;
    bool mb_Applied = false;  // something was applied during the run
    long ml_Id_Dead = -1;
    long ml_Id_Live = -1;
};
