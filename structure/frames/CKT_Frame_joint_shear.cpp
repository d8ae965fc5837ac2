// The frame's joint-shear working records of its beams and columns.
#include "CKT_Frame.h"
#include "frame_member_records.h"

CVORN_Check_BCShear_Beam* CKT_Frame::Check_BCShear_create_data(CKT_Beam* beam) {
    return vorn::frame_records::fresh(mo_BCShear_Records.beams, beam);
}

CVORN_Check_BCShear_Column* CKT_Frame::Check_BCShear_create_data(CKT_Column* column) {
    return vorn::frame_records::fresh(mo_BCShear_Records.columns, column);
}

CVORN_Check_BCShear_Beam* CKT_Frame::Check_BCShear_get_data(CKT_Beam* beam) {
    return vorn::frame_records::find(mo_BCShear_Records.beams, beam);
}

CVORN_Check_BCShear_Column* CKT_Frame::Check_BCShear_get_data(CKT_Column* column) {
    return vorn::frame_records::find(mo_BCShear_Records.columns, column);
}

void CKT_Frame::Check_BCShear_free_data() {
    // The joint lists stay: the run's OK and NG lists point into them; the
    // sites go.
    mo_BCShear_Sites.clear();
    mo_BCShear_Records.beams.clear();
    mo_BCShear_Records.columns.clear();
    mb_BCShear_Done = 0;
}
