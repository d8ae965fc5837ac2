// The frame's joint-shear working records of its beams and columns.
#include "CKT_Frame.h"

CVORN_Check_BCShear_Beam* CKT_Frame::Check_BCShear_create_data(CKT_Beam* beam) {
    std::unique_ptr<CVORN_Check_BCShear_Beam>& record = mo_BCShear_Records.beams[beam];
    if (!record) record = std::make_unique<CVORN_Check_BCShear_Beam>();
    else record->init();
    return record.get();
}

CVORN_Check_BCShear_Column* CKT_Frame::Check_BCShear_create_data(CKT_Column* column) {
    std::unique_ptr<CVORN_Check_BCShear_Column>& record = mo_BCShear_Records.columns[column];
    if (!record) record = std::make_unique<CVORN_Check_BCShear_Column>();
    else record->init();
    return record.get();
}

CVORN_Check_BCShear_Beam* CKT_Frame::Check_BCShear_get_data(CKT_Beam* beam) {
    auto it = mo_BCShear_Records.beams.find(beam);
    return it == mo_BCShear_Records.beams.end() ? nullptr : it->second.get();
}

CVORN_Check_BCShear_Column* CKT_Frame::Check_BCShear_get_data(CKT_Column* column) {
    auto it = mo_BCShear_Records.columns.find(column);
    return it == mo_BCShear_Records.columns.end() ? nullptr : it->second.get();
}

void CKT_Frame::Check_BCShear_free_data() {
    // The joint lists stay: the run's OK and NG lists point into them; the
    // sites go.
    mo_BCShear_Sites.clear();
    mo_BCShear_Records.beams.clear();
    mo_BCShear_Records.columns.clear();
    mb_BCShear_Done = 0;
}
