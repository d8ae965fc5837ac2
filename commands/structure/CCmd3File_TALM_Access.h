#pragma once
// "TALM.access": takes story parameters, floor groups, group names, drawing
// marks and rebar drawings from another model file into the open building.
// The other file is read into a building of the command's own; the user
// ticks what to take and how member ends are matched (in plan or in space,
// within a tolerance); the merge writes "tmp-merge.txt" beside the model with
// what matched and what did not.
//
// Drawings merged beside drawings of the same members already there would
// draw them twice: the desktop asks whether the merged ones replace them or
// go beside them; typed, "existing=replace|add" says it ("TALM.access
// existing=replace;" opens the dialog so; "TALM.access file=<model>;
// existing=replace;" merges every item at once), and without it the merge
// is refused, nothing changed.
//
// Profile section "CCmd3File_TALM_Access": "mo_Method_PointMatch", "md_Tol"
// (default 4 cm), "mo_Items" (twelve flags joined by ";"; missing ones ticked).
#include <vector>

#include "CCmd3File.h"
#include "CDlgItem_ComboN_String.h"
#include "CTALM_Building2.h"
#include "std_unique_ptr.h"

class CKT_Building;

class CCmd3File_TALM_Access : public CCmd3File {
    DECLARE_DYNCREATE(CCmd3File_TALM_Access)
public:
    enum { ITEM_COUNT = 12 };
    CCmd3File_TALM_Access();
    ~CCmd3File_TALM_Access() override;

    void profile_io(long io) override;
    long CBS() override;
    long DLG() override;
    long DoCmd_by_args(char* args) override;
    long DoCmd() override;
    long OnGridNotify(unsigned long long code, long long item) override;

    // Reads the other model file (the file row's path) into the source.
    void load_source();

    std::vector<long> mo_Items = std::vector<long>(ITEM_COUNT, 1);
    double md_Tol = 4.0;
    CString mo_Source_Path;

private:
    CDlgItem_ComboN_String mo_Method;
    CString mo_Folder;
    CString mo_File;
    CTALM_Building2 mo_Pair;
    std::unique_ptr<CKT_Building> mp_Source;
    long ml_Id_File = 0;
    long ml_Id_All = 0;
    long ml_Id_Invert = 0;
    // What becomes of drawings of the same members: 0 ask (refused when
    // typed), 1 replace, 2 add; as typed, for every run of the dialog.
    long ml_Existing = 0;
    bool mb_Typed = false;
    // Merges the ticked items; false (why says it) when refused before any change.
    bool merge(CString& why);
};
