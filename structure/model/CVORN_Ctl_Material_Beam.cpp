/*
 * Carries the beam choices of the rebar take-off between the profile, the dialog and the report
 * text. The constructor fills two name lists shared by all objects; edit_ui offers them as combo
 * entries and get_description looks names up by the same index. The order of the names therefore
 * gives the stored numbers their meaning, and reordering them would change what saved settings
 * say.
 */
#include "CVORN_Ctl_Material_Beam.h"

#include <mutex>

#include "CVORN_DLGx.h"
#include "KTUI_profile.h"
#include "settings_profile.h"

IMPLEMENT_SERIAL(CVORN_Ctl_Material_Beam, CVORN_Ctl, 0)

std::vector<CString> CVORN_Ctl_Material_Beam::mo_SpliceType_Names;
std::vector<CString> CVORN_Ctl_Material_Beam::mo_HoopType_Names;

namespace {

// Bars are sold in lengths of about 12 m: splicing every 1200 cm is the
// usual assumption, and lies within what the dialog accepts (800 to 3000).
const char* const kSpliceStepDefault = "1200.";

}  // namespace

CVORN_Ctl_Material_Beam::CVORN_Ctl_Material_Beam() {
    // The name lists are static, so objects made on different threads would otherwise fill them at
    // the same time. The emptiness tests keep later objects from assigning them again.
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    if (mo_SpliceType_Names.empty()) mo_SpliceType_Names = {"不搭接", "每跨搭接", "定距搭接"};
    if (mo_HoopType_Names.empty()) mo_HoopType_Names = {"閉合箍筋", "U型+C型繫筋", "U型+D型繫筋"};
}

void CVORN_Ctl_Material_Beam::profile_io(long io) {
    CVORN_Ctl::profile_io(io);
    const char* section = GetThisClass()->m_lpszClassName;
    vorn_settings::profile_int(section, io, "ml_SpliceType", "0", ml_SpliceType);
    vorn_settings::profile_double(section, io, "md_Spice_Step", kSpliceStepDefault, "%lf", md_Spice_Step);
    vorn_settings::profile_int(section, io, "ml_HoopType", "0", ml_HoopType);
}

long CVORN_Ctl_Material_Beam::edit_ui(CVORN_DLGx* dlg) {
    if (!dlg) return 0;
    dlg->dlg_item_group("1. 梁參數");
    // The 1 stands for the group heading just added; the three items below are added at the
    // return.
    long rows = 1 + CVORN_Ctl::edit_ui(dlg);
    dlg->dlg_item_combo("搭接方式", mo_SpliceType_Names, ml_SpliceType, 1);
    dlg->dlg_item_double("續接分段長度", md_Spice_Step, 800, 3000, 1);
    dlg->dlg_item_combo("箍筋型式", mo_HoopType_Names, ml_HoopType, 1);
    return rows + 3;
}

void CVORN_Ctl_Material_Beam::copy(CVORN_Ctl* from) {
    CVORN_Ctl::copy(from);
    auto* other = dynamic_cast<CVORN_Ctl_Material_Beam*>(from);
    // When the source is of another class, the base part has already been copied and the beam
    // fields keep their values.
    if (!other || other == this) return;
    ml_SpliceType = other->ml_SpliceType;
    md_Spice_Step = other->md_Spice_Step;
    ml_HoopType = other->ml_HoopType;
}

void CVORN_Ctl_Material_Beam::get_description(CString& text) {
    CString line;
    text += "梁計算方法\n";
    line.Format("  箍筋型式: %s\n", vorn_settings::name_of(mo_HoopType_Names, ml_HoopType).GetString());
    text += line;
    line.Format("  搭接方式: %s\n", vorn_settings::name_of(mo_SpliceType_Names, ml_SpliceType).GetString());
    text += line;
    // Type 1 adds nothing here, so its text ends with the splice name.
    if (ml_SpliceType == 0) {
        text += "  梁剪力筋以閉合箍筋算之\n";
        text += "  梁: 主筋已考慮彎鉤長度\n";
    } else if (ml_SpliceType == 2) {
        line.Format("  分段長度: %.0lf\n", md_Spice_Step);
        text += line;
    }
}
