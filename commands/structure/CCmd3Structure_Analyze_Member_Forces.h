#pragma once
// The governing beam of each frame section: over the beams of the chosen
// stories, every force file, every load combination and every force
// station, the beam with the largest |M3| and the beam with the largest |V2|
// of each section, one report line a section ("force.txt" in the "Path"
// folder, the model's at the start), opened in the text editor. Moments are
// written in tf-m, shears in tf. Started by class name; nothing is kept in
// the profile.
//
// Each beam's forces are read once a run; a force file is asked only for
// the combinations it has; a section whose beams have no force station gets
// "<section> <n> 無內力站" instead of its extremes. A report that cannot be
// written is said and the run fails.
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_Floor;
class CKT_Model;

class CCmd3Structure_Analyze_Member_Forces : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_Analyze_Member_Forces)
public:
    CCmd3Structure_Analyze_Member_Forces();

    long DoCmd() override;
    long DLG() override;
    long CBS() override;
    long OnGridNotify(unsigned long long code, long long item) override;

    // The report over the stories switched on (one switch a story).
    static CString report_text(CKT_Model& building, const std::vector<CKT_Floor*>& stories,
                               const std::vector<int>& on, bool& refused);

private:
    CKT_Model* mp_Building = nullptr;
    std::vector<CKT_Floor*> mo_Stories;
    std::vector<long> mo_Beams, mo_Beams_RC;
    std::vector<int> mo_On;
    CString mo_Path, mo_File;
    long ml_Id_All = -1, ml_Id_Invert = -1, ml_Id_File = -1;
};
