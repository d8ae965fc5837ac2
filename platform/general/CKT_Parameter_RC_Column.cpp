#include "CKT_Parameter_RC_Column.h"

#include "CArchive.h"

namespace {
bool in_range(int i, int count) { return i >= 0 && i < count; }
}  // namespace

long CKT_Parameter_RC_Column::get_Rebar(int i) const { return in_range(i, 3) ? ml_Rebar[i] : -1; }

void CKT_Parameter_RC_Column::set_Rebar(int i, long id) {
    if (in_range(i, 3)) ml_Rebar[i] = static_cast<int32_t>(id);
}

long CKT_Parameter_RC_Column::get_Stirrup(int zone) const {
    return in_range(zone, ZONE_COUNT) ? ml_Stirrup[zone] : -1;
}

double CKT_Parameter_RC_Column::get_Spacing(int zone) const {
    return in_range(zone, ZONE_COUNT) ? md_Spacing[zone] : 0.0;
}

void CKT_Parameter_RC_Column::set_Stirrup(int zone, long id) {
    if (in_range(zone, ZONE_COUNT)) ml_Stirrup[zone] = static_cast<int32_t>(id);
}

void CKT_Parameter_RC_Column::set_Spacing(int zone, double spacing) {
    if (in_range(zone, ZONE_COUNT)) md_Spacing[zone] = spacing;
}

void CKT_Parameter_RC_Column::Serialize(CArchive& ar) {
    CKT_Parameter_RC::Serialize(ar);
    if (ar.IsStoring()) {
        for (int32_t id : ml_Rebar) ar << id;
        for (int z = 0; z < ZONE_COUNT; ++z) ar << ml_Stirrup[z] << md_Spacing[z];
        return;
    }
    for (int32_t& id : ml_Rebar) ar >> id;
    for (int z = 0; z < ZONE_COUNT; ++z) ar >> ml_Stirrup[z] >> md_Spacing[z];
}
