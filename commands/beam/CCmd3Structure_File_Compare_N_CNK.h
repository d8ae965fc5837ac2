#pragma once
// The governing merge of ETABS 6 concrete design files (started by class
// name): up to 20 .CNK files of one folder, chosen together with the
// select button, merged into one file of the same folder (see cnk_merge.h).
// The output is written under a temporary name and renamed when whole: a
// refused merge (files of different length, a short table row) leaves no
// output. The folder, the names and the output name are kept in the
// profile section "ETabs6" after a completed run.
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CCmd3Structure_File_Compare_N_CNK : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_File_Compare_N_CNK)

public:
    CCmd3Structure_File_Compare_N_CNK();

    long DoCmd() override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;

    // Sorts names by length, then by text ("a2" before "a10").
    static void sort_names(std::vector<CString>& names);

    CString mo_Folder;
    std::vector<CString> mo_Names;
    CString mo_Save;

private:
    void profile_io(long io) override;

    long ml_Id_Select = -1, ml_Id_Save = -1;
    std::vector<CString> mo_Shown;
};
