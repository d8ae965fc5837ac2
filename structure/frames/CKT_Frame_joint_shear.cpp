// The frame's joint-shear working records of its beams and columns.
#include "CKT_Frame.h"

void CKT_Frame::Check_BCShear_free_data() {
    // The joint lists stay: the run's OK and NG lists point into them; the
    // sites go.
    mo_BCShear_Sites.clear();
    mo_BCShear_Records.clear();
    mb_BCShear_Done = 0;
}
