// The story-shear working records of a frame line: one record per beam and
// per column that the frame's pass meets, and the members' ways to them.
#include "CKT_Beam.h"
#include "CKT_Column.h"
#include "CKT_Frame.h"

void CKT_Frame::UShear_get_direction(MKT_Vector3d& out) const { out = mo_U * md_UShear_Sign; }

CVORN_UShear_Beam* CKT_Frame::UShear_create_data(CKT_Beam* beam) {
    std::unique_ptr<CVORN_UShear_Beam>& record = mo_UShear_Records.beams[beam];
    if (!record)
        record = std::make_unique<CVORN_UShear_Beam>();
    else
        record->init();
    return record.get();
}

CVORN_UShear_Column* CKT_Frame::UShear_create_data(CKT_Column* column) {
    std::unique_ptr<CVORN_UShear_Column>& record = mo_UShear_Records.columns[column];
    if (!record)
        record = std::make_unique<CVORN_UShear_Column>();
    else
        record->init();
    return record.get();
}

CVORN_UShear_Beam* CKT_Frame::UShear_get_data(CKT_Beam* beam) {
    auto it = mo_UShear_Records.beams.find(beam);
    return it == mo_UShear_Records.beams.end() ? nullptr : it->second.get();
}

CVORN_UShear_Column* CKT_Frame::UShear_get_data(CKT_Column* column) {
    auto it = mo_UShear_Records.columns.find(column);
    return it == mo_UShear_Records.columns.end() ? nullptr : it->second.get();
}

void CKT_Frame::UShear_free_data() {
    mo_UShear_Records.beams.clear();
    mo_UShear_Records.columns.clear();
    mb_UShear_Done = 0;
}

CVORN_UShear_Beam* CKT_Beam::UShear_init_data(CKT_Frame* frame) {
    return frame ? frame->UShear_create_data(this) : nullptr;
}

CVORN_UShear_Beam* CKT_Beam::UShear_get_data(CKT_Frame* frame) {
    return frame ? frame->UShear_get_data(this) : nullptr;
}

CVORN_UShear_BEnd* CKT_Beam::UShear_get_end(CKT_Frame* frame, const MKT_Vector3d& dir, long side) {
    CVORN_UShear_Beam* record = UShear_get_data(frame);
    if (!record) return nullptr;
    MKT_Vector3d axis;
    cal_axis_IJ(axis);
    const bool against = axis.dot(dir) < 0.0;
    // The left beam meets the joint with its far end along the frame, the
    // right beam with its near end.
    const bool j_end = side == 1 ? !against : against;
    return j_end ? &record->mo_End_J : &record->mo_End_I;
}

CVORN_UShear_Column* CKT_Column::UShear_init_data(CKT_Frame* frame) {
    return frame ? frame->UShear_create_data(this) : nullptr;
}

CVORN_UShear_Column* CKT_Column::UShear_get_data(CKT_Frame* frame) {
    return frame ? frame->UShear_get_data(this) : nullptr;
}
