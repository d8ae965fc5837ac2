#pragma once
// The parts of the model that one module keeps up and no one else touches:
// the floor-group lists (floor_groups.h) and the report of the last text
// model file read (text_model_file.h).
#include <vector>

#include "CKT_Model.h"

class CKT_Model_Private {
public:
    static std::vector<CVORN_FloorGroup>& floor_groups_beam(CKT_Model& model) { return model.mo_FloorGroups_Beam; }
    static std::vector<CVORN_FloorGroup>& floor_groups_column(CKT_Model& model) { return model.mo_FloorGroups_Column; }
    static CString& talm_report(CKT_Model& model) { return model.mo_Talm_Report; }
    static const CString& talm_report(const CKT_Model& model) { return model.mo_Talm_Report; }
};
