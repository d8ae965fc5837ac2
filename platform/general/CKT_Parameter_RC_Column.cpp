/*
 * Keeps a story's column bar sizes and tie spacings behind index checks, offers sizes as grid rows
 * and stores the whole record. The grid rows are bound to the same arrays that Serialize writes,
 * so a choice made there needs no transfer step.
 */
#include "CKT_Parameter_RC_Column.h"

#include "CArchive.h"
#include "CVORN_DLGx.h"
#include "CVORN_DesignCtl_BeamRC.h"

namespace {
bool in_range(int i, int count) { return i >= 0 && i < count; }
}  // namespace

// The failure value is -1 because 0 is a valid bar id (#3).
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

long CKT_Parameter_RC_Column::edit_ui(CVORN_DLGx* dlg, const char* title) {
    // Without a dialog no rows are added, and the count says so.
    if (!dlg) return 0;
    const CString head = title ? title : "";
    // The column's sizes come from the same active table as the beams'.
    const CVORN_DesignCtl_BeamRC* names = CVORN_DesignCtl_BeamRC::get();
    CStringArray longitude, stirrup;
    names->get_Names_Longitude(longitude, nullptr);
    names->get_Names_Stirrup(stirrup, nullptr);
    // Main bars 2 and 3 and the three spacings get no row; they change through the setters or by
    // loading.
    dlg->dlg_item_combo(head + "主筋", longitude, ml_Rebar[0], 1);
    dlg->dlg_item_combo(head + "箍筋(BC-J)", stirrup, ml_Stirrup[ZONE_JOINT], 1);
    dlg->dlg_item_combo(head + "箍筋(圍束)", stirrup, ml_Stirrup[ZONE_CONFINED], 1);
    dlg->dlg_item_combo(head + "箍筋(中段)", stirrup, ml_Stirrup[ZONE_MIDDLE], 1);
    return 4;
}

long CKT_Parameter_RC_Column::OnGridNotify(CVORN_DLGx*, unsigned long long, long long) { return 0; }

void CKT_Parameter_RC_Column::Serialize(CArchive& ar) {
    CKT_Parameter_RC::Serialize(ar);
    if (ar.IsStoring()) {
        for (int32_t id : ml_Rebar) ar << id;
        // Size and spacing alternate zone by zone, so the zone numbers fix the file order;
        // renumbering them would misread existing files.
        for (int z = 0; z < ZONE_COUNT; ++z) ar << ml_Stirrup[z] << md_Spacing[z];
        return;
    }
    for (int32_t& id : ml_Rebar) ar >> id;
    for (int z = 0; z < ZONE_COUNT; ++z) ar >> ml_Stirrup[z] >> md_Spacing[z];
}
