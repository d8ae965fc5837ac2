/*
 * Holds the one shared set of factors and direction switches for the strong-column check, and
 * carries it between the settings profile and the dialog rows that edit it.
 */
#include "CTALM_Ctl_Check_sColumn_wBeam.h"

#include "CVORN_DLGx.h"
#include "settings_profile.h"

namespace {

// Saved settings are found by this section name; changing it makes existing profiles fall back to
// the defaults.
const char* const kSection = "CTALM_Ctl_Check_sColumn_wBeam";

}  // namespace

CTALM_Ctl_Check_sColumn_wBeam* CTALM_Ctl_Check_sColumn_wBeam::get() {
    static CTALM_Ctl_Check_sColumn_wBeam instance;
    return &instance;
}

// The default strings switch both frame directions on, although the members themselves start at 0.
void CTALM_Ctl_Check_sColumn_wBeam::profile_io(long write) {
    using vorn_settings::profile_double;
    using vorn_settings::profile_int;
    // ψ 1.0: a fresh profile rates ΣMnc against the code's 1.2 ΣMnb.
    profile_double(kSection, write, "beam.fai_Mu", "1.0", "%lf", beam.fai_Mu);
    profile_double(kSection, write, "beam.factor_fy", "1.0", "%lf", beam.factor_fy);
    profile_double(kSection, write, "beam.md_T_Shape_Effect", "1.", "%.3lf", beam.md_T_Shape_Effect);
    profile_double(kSection, write, "column.fai_Mu", "1.0", "%lf", column.fai_Mu);
    profile_double(kSection, write, "column.factor_fy", "1.0", "%lf", column.factor_fy);
    profile_int(kSection, write, "mo_Frame_Dirs[0]", "1", mo_Frame_Dirs[0]);
    profile_int(kSection, write, "mo_Frame_Dirs[1]", "1", mo_Frame_Dirs[1]);
}

// The rows are bound to the members themselves, so there is no separate step to apply them.
long CTALM_Ctl_Check_sColumn_wBeam::edit_ui(CVORN_DLGx* dlg) {
    if (!dlg) return 0;
    dlg->dlg_item_group("1. 參數");
    dlg->dlg_item_double("1.1 梁.折減係數-梁彎矩 (1.)", beam.fai_Mu, 0.5, 2, 1);
    dlg->dlg_item_double("1.2 梁.放大係數-主筋fy (1.)", beam.factor_fy, 1, 2, 1);
    dlg->dlg_item_double("1.3 T形梁版筋負彎矩效應,>= 1.(1.)", beam.md_T_Shape_Effect, 1, 2, 1);
    dlg->dlg_item_double("1.4 柱.折減係數-梁彎矩 (1.)", column.fai_Mu, 0.5, 2, 1);
    dlg->dlg_item_double("1.5 柱.放大係數-主筋fy (1.)", column.factor_fy, 1, 2, 1);
    dlg->dlg_item_checkbox("1.6 構架正向", mo_Frame_Dirs[0], 1);
    dlg->dlg_item_checkbox("1.7 構架逆向", mo_Frame_Dirs[1], 1);
    // One group heading, five factors and two check boxes; adjust it when a row is added or
    // removed.
    return 8;
}
