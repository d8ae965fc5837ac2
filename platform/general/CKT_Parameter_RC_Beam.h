#pragma once
// RC design parameters of a story's girders or of its other beams: the
// prefix code of their names, the stirrup spacing limits at the two ends
// ("上限LR") and in the middle ("上限M") in cm, the stirrup end zones and
// the limits on the longitudinal bars. Bar sizes come with the beam design
// work.
//
// Stored form: the prefix code, the end and middle spacing limits as
// doubles, the end zones, the bar limits.
#include "CExtraRule_Beam.h"
#include "CKT_Parameter_RC.h"
#include "CStirrup_Beam.h"

class CKT_Parameter_RC_Beam : public CKT_Parameter_RC {
public:
    double get_Stirrup_Max_LR() const { return md_Stirrup_Max_LR; }
    double get_Stirrup_Max_M() const { return md_Stirrup_Max_M; }
    void set_Stirrup_Max_LR(double s) { md_Stirrup_Max_LR = s; }
    void set_Stirrup_Max_M(double s) { md_Stirrup_Max_M = s; }

    void Serialize(CArchive& ar) override;

    CStirrup_Beam stirrup;
    CExtraRule_Beam mo_ExtraRule;

private:
    double md_Stirrup_Max_LR = 20.0;
    double md_Stirrup_Max_M = 15.0;
};
