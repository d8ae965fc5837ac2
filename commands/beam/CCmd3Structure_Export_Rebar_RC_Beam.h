#pragma once
// The beam rebar list ("Export_Rebar"): the nine-line rebar block of every
// RC beam of the chosen stories (vorn::beam_drawings::output_to_rebar), frame line
// by frame line, beam by beam or one beam a group, optionally ordered story
// by story by the prefixes of the beams' group names, written to
// "tmp-rebar.txt" in the model folder and opened in the text editor. The
// output window shows "輸出樓層數: <the chosen stories>".
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_Model;
class CKT_Floor;

class CCmd3Structure_Export_Rebar_RC_Beam : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_Export_Rebar_RC_Beam)

public:
    CCmd3Structure_Export_Rebar_RC_Beam();
    ~CCmd3Structure_Export_Rebar_RC_Beam() override;

    void profile_io(long io) override;
    long DoCmd() override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;

    long ml_Option = 0;
    long mb_Sorting = 1;
    CString mo_Keys = "G,B";
    double md_SC = 0.30, md_XO = 4.50, md_YO = 6.0, md_BT = 0.3, md_STR = 0.25;
    int mi_DIM = 1;
    long mb_Joint_Coord = 0, mb_Space_Warning = 0, mb_Al = 0;
    int mi_As_min = 0;

private:
    void enable_rows();

    CKT_Model* mp_Building = nullptr;
    CString mo_Folder;
    std::vector<CKT_Floor*> mo_Stories;
    std::vector<long> mo_Marks, mo_Enabled;
    long ml_Id_All = -1, ml_Id_Invert = -1, ml_Id_Keys = -1;
};
