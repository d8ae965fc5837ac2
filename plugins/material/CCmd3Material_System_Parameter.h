#pragma once
// The settings of the steel take-off (profile section "Material_Parameter"):
// the steel density, the choices of girder length and paint usage (selection
// 0 of "ml_Cal_by_Paint" takes the 3-side paint area, any other the 4-side;
// an absent choice, three sides, is written only once the user makes one),
// the folder of the section tables (".tbl") and the list of their names. It
// also shows which model and which mother file are current. The settings are
// read when the command starts and written when the user confirms (button
// 200); tables already read stay in use until they are read again. Reached
// by class name.
//
// "更改路徑" asks for a folder (CBrowseForFolder; headless "input <folder>"):
// a folder that lacks one of the listed tables is refused with
// "%s 路徑沒有 %s.tbl!" and the old folder kept. "增加" adds a table by its
// file ("TBL Files (*.tbl)"; "檔案已在佇列中!" when listed), "刪除" removes
// the chosen one.
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CCmd3Material_System_Parameter : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Material_System_Parameter)

public:
    long DoCmd() override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;

    // Reads the settings from the profile.
    void load();
    // Writes them; false when the profile cannot be written (the reason shown).
    bool save();
    // The folder button's work: asks for a folder and takes it when every
    // listed table is there. True when the folder changed.
    bool change_folder();
    // The buttons row's: adds a table by its file, removes the chosen one.
    bool add_table();
    bool remove_table();

    double md_SteelWeight = 7850;
    std::vector<CString> mo_Lengths;
    long ml_Cal_by_Length = 0;
    std::vector<CString> mo_Paints;
    long ml_Cal_by_Paint = -1;  // -1: none chosen
    CString mo_Folder;
    std::vector<CString> mo_Names;
    long ml_Name = 0;
    CString mo_ModelName;
    CString mo_MotherName;

private:
    long ml_Id_Folder = -1, ml_Id_Add = -1, ml_Id_Remove = -1;
};

// The table folder as the take-off reads it: a folder without ":" that is
// not absolute is taken in the program's folder; empty stays empty.
CString material_table_folder(const CString& folder);
