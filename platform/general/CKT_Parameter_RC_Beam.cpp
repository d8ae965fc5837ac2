/*
 * Edits and stores the bar and stirrup parameters of a story's beams and derives the end-zone
 * length from them. The grid rows work directly on the members that Serialize writes, so no step
 * copies values between the two. Serialize keeps one fixed sequence whose last part, the
 * walled-beam settings, depends on the file version.
 */
#include "CKT_Parameter_RC_Beam.h"

#include <algorithm>
#include <cmath>

#include "CArchive.h"
#include "CKT_Database_Channel.h"
#include "CVORN_DLGx.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_Version.h"
#include "beam_end_zone.h"
#include "vorn_project_version.h"

namespace {

// Model files carry the walled-beam settings from this version on.
const CVORN_Version kVersion_Walled_Beam(2026, 12, 12, 3);

// The version of the model file being written: the one its header carries.
CVORN_Version written_version() {
    CVORN_Version written;
    // Without a readable version under this key, the program's own project version decides what is
    // written.
    if (!written.GetVersionInfo("KTDLL_Structure", "FileVersion")) written.init(VORN_PROJECT_VERSION);
    return written;
}

}  // namespace

CKT_Parameter_RC_Beam::CKT_Parameter_RC_Beam() { mo_ExtraRule.set_default(CExtraRule_Beam::KIND_BEAM); }

long CKT_Parameter_RC_Beam::get_Rebar(int i) const { return i >= 0 && i < 3 ? ml_Rebar[i] : -1; }

void CKT_Parameter_RC_Beam::set_Rebar(int i, long id) {
    if (i >= 0 && i < 3) ml_Rebar[i] = static_cast<int32_t>(id);
}

long CKT_Parameter_RC_Beam::edit_ui(CVORN_DLGx* dlg, const char* title) {
    if (!dlg) return 0;
    const CString head = title ? title : "";
    const CVORN_DesignCtl_BeamRC* names = CVORN_DesignCtl_BeamRC::get();
    CStringArray longitude, stirrup, torsion;
    names->get_Names_Longitude(longitude, nullptr);
    names->get_Names_Stirrup(stirrup, nullptr);
    names->get_Names_Torsion(torsion, nullptr);
    // The row gets the member itself, so the record must outlive the grid; the third main bar has
    // no row.
    dlg->dlg_item_combo(head + "上層主筋", longitude, ml_Rebar[0], 1);
    dlg->dlg_item_combo(head + "下層主筋", longitude, ml_Rebar[1], 1);
    dlg->dlg_item_combo(head + "箍筋", stirrup, ml_Stirrup, 1);
    dlg->dlg_item_combo(head + "腰筋", torsion, ml_Tor, 1);
    return 4;
}

long CKT_Parameter_RC_Beam::OnGridNotify(CVORN_DLGx*, unsigned long long, long long) { return 0; }

void CKT_Parameter_RC_Beam::Serialize(CArchive& ar) {
    CKT_Parameter_RC::Serialize(ar);
    // Reading and writing share this list, so its order is part of the file format.
    int32_t* ids[] = {&ml_Rebar[0], &ml_Rebar[1], &ml_Rebar[2], &ml_Stirrup, &ml_Tor};
    if (ar.IsStoring()) {
        for (int32_t* id : ids) ar << *id;
        ar << md_Stirrup_Max_LR << md_Stirrup_Max_M;
    } else {
        for (int32_t* id : ids) ar >> *id;
        ar >> md_Stirrup_Max_LR >> md_Stirrup_Max_M;
    }
    stirrup.Serialize(ar);
    mo_ExtraRule.Serialize(ar);
    if (ar.IsStoring()) {
        // This test must match the one for reading, or the reader would take the following data
        // out of step.
        if (written_version() >= kVersion_Walled_Beam) walled.Serialize(ar);
    } else if (CKT_Database_Channel::FileVersioni(ar) >= kVersion_Walled_Beam) {
        walled.Serialize(ar);
    } else {
        // An older file has nothing to read here; the reset clears settings the record may have
        // held before loading.
        walled = CWalledBeam();
    }
}

// With the default factors 0 and 0.25, depth 60 and Ln 600 give 150 cm, below the cap of 300.
double CKT_Parameter_RC_Beam::cal_stirrup_EndLen(double depth, double Ln) const {
    return vorn::stirrup_zones::end_zone_length(stirrup.md_End_Range_Factor_H, stirrup.md_End_Range_Factor_Ln, depth,
                                                Ln);
}
