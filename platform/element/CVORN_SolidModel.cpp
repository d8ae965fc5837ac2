/*
 * Gives solids their common record form and a default inside test.
 */
#include "CVORN_SolidModel.h"

IMPLEMENT_SERIAL(CVORN_SolidModel, CRecord, 0)

int CVORN_SolidModel::pt_is_inside(MKT_Vector3d&) { return 0; }

void CVORN_SolidModel::Serialize(CArchive& ar) { CRecord::Serialize(ar); }
