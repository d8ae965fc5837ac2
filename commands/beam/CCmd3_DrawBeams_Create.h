#pragma once
// "RC.DrawBeams.Create": a continuous-beam rebar drawing of beams named
// (名稱, words separated by blanks or commas) or picked on the story of the
// first chosen floor group, one drawing per chosen floor group whose story
// has the first name, placed on the chosen sheet from the starting point
// down. The beams must follow each other (a common joint); an included
// angle under 135 degrees asks first. The named beams are shown blue and
// cannot be picked again while they are named; they get their own look back
// when the names change, after each 儲存, at the middle button and however
// the command ends.
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "CVORN_FloorGroup.h"
#include "MKT_Vector3d.h"

class CAttribute;
class CKT_Beam;
class CKT_Floor;
class CKT_Model;

class CCmd3_DrawBeams_Create : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_DrawBeams_Create)

public:
    CCmd3_DrawBeams_Create();
    ~CCmd3_DrawBeams_Create() override;

    long DoCmd() override;
    long DoCmd_by_args(char*) override { return DoCmd(); }
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long LBD(unsigned flags, double* point) override;
    long MBD(unsigned flags, double* point) override;
    long ABORT() override;
    long CBS() override;

    // The names of the text: words split at commas and blanks, empty ones
    // left out, each name once at its first place.
    static std::vector<CString> parse_names(const CString& text);
    // Highlights the named beams of the working story (the name check box
    // for names not found or not numbered).
    void apply_names();
    // Every highlighted beam gets its own look back.
    void restore_highlight();
    // The representative story of the first chosen group, or null.
    CKT_Floor* working_floor() const;

    CString mo_Names;
    long ml_Display = 5;
    CStringArray mo_Display_Choices;
    std::vector<CVORN_FloorGroup> mo_FloorGroups;
    std::vector<int> mo_Group_Checked;
    std::vector<long> mo_Group_Count;
    std::vector<long> mo_Group_Id;
    int mb_Single_Floor = 1;
    std::vector<CString> mo_Sheet_Names;
    long ml_Sheet = 0;
    MKT_Vector3d mo_Start;

    struct lit {
        CKT_Beam* beam;
        unsigned long long serial;
        CAttribute* own;
        int hitable;
    };
    std::vector<lit> mo_Lit;

private:
    void show_floors();
    void set_pair_state();
    void take_sheet_start();
    CKT_Model* mp_Building = nullptr;
    long ml_Id_All = -1, ml_Id_Invert = -1, ml_Id_Single = -1, ml_Id_Display = -1, ml_Id_Sheet = -1,
         ml_Id_New_Sheet = -1, ml_Id_Names = -1;
};
