#pragma once
// "export.to.qm" (匯出QM文字檔 on the building's context menu): the
// building's materials, stories, column and beam rebar drawings, columns and
// beams as text files for QM, in the chosen folder under the chosen base
// name: one file for the whole building ("inp-00-<name>-全棟.txt") or one
// file a kind ("inp-03-<name>-materials.txt", "inp-02-...-floors.txt",
// "inp-05-...-column-rebars.txt", "inp-04-...-beam-rebars.txt",
// "inp-10-...-columns.txt", "inp-09-...-beams.txt"), code page 950 with
// CR LF. A file of that name is never overwritten: the next free "-1",
// "-2" ... name is taken. Each file written is opened in the text editor.
// The model is not changed.
//
// The texts are built in full before any file is written: a record that
// cannot be written ("輸出錯誤", the record named) writes nothing and fails
// the command. The message at the end names the folder, the files written
// and those that could not be; one of those fails the command.
//
// Headless: "run export.to.qm", "set 1.1位置=<folder>", "set 1.2檔名=<name>",
// the story and item boxes, "press 套用".
//
// Profile (section "CCmd3_Export_to_QM"): "mb_Single_File", the six item
// flags and the four group filters; read at construction, written at the
// end. The story ticks and the naming choices are not kept.
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_Floor;
class CKT_Model;

class CCmd3_Export_to_QM : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Export_to_QM)
public:
    CCmd3_Export_to_QM();
    ~CCmd3_Export_to_QM() override;

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long DBM() override;
    long CBS() override { return 1; }
    long ABORT() override { return 0; }
    long OnGridNotify(unsigned long long code, long long item) override;

    void profile_io(int write);

    const CString& get_name_text() const { return mo_Name; }

private:
    // 1 with every file written, 0 after a refusal or a file not written.
    int export_files();

    CKT_Model* mp_Building = nullptr;
    std::vector<CString> mo_Column_Naming_List, mo_Beam_Naming_List;
    long ml_Column_Naming = 0, ml_Beam_Naming = 0;
    long mb_Single_File = 1;
    long mb_Column_Group_Yes = 1, mb_Column_Group_No = 0;
    long mb_Beam_Group_Yes = 1, mb_Beam_Group_No = 0;
    std::vector<CKT_Floor*> mo_Stories;
    std::vector<long> mo_Ticks;
    // The six kinds, then the two the item row's select-all sets.
    long mb_Items[8] = {1, 1, 1, 1, 1, 1, 0, 0};
    CString mo_Folder, mo_Name;
    long ml_Id_All_Story = -1, ml_Id_Invert_Story = -1, ml_Id_All_Item = -1, ml_Id_Clear_Item = -1;
};
