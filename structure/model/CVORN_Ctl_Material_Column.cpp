/*
 * Carries the column splice choice of the rebar take-off between the profile, the dialog and the
 * report text. One index, ml_SpliceType, links them: it is stored as a number, picks the combo
 * entry and selects the name and wording in the report. The constructor fills the shared name
 * list, whose order must stay in step with that index.
 */
#include "CVORN_Ctl_Material_Column.h"

#include <mutex>

#include "CVORN_DLGx.h"
#include "settings_profile.h"

IMPLEMENT_SERIAL(CVORN_Ctl_Material_Column, CVORN_Ctl, 0)

std::vector<CString> CVORN_Ctl_Material_Column::mo_SpliceType_Names;

CVORN_Ctl_Material_Column::CVORN_Ctl_Material_Column() {
    // The list is static and shared, so filling it is kept to one thread at a time.
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    if (mo_SpliceType_Names.empty()) mo_SpliceType_Names = {"不搭接", "每層搭接", "續接器"};
}

void CVORN_Ctl_Material_Column::profile_io(long io) {
    CVORN_Ctl::profile_io(io);
    vorn_settings::profile_int(GetThisClass()->m_lpszClassName, io, "ml_SpliceType", "0", ml_SpliceType);
}

long CVORN_Ctl_Material_Column::edit_ui(CVORN_DLGx* dlg) {
    if (!dlg) return 0;
    dlg->dlg_item_group("2. 柱參數");
    long rows = 1 + CVORN_Ctl::edit_ui(dlg);
    dlg->dlg_item_combo("續接方式", mo_SpliceType_Names, ml_SpliceType, 1);
    return rows + 1;
}

void CVORN_Ctl_Material_Column::copy(CVORN_Ctl* from) {
    CVORN_Ctl::copy(from);
    auto* other = dynamic_cast<CVORN_Ctl_Material_Column*>(from);
    // A null source or one of another class leaves the splice type unchanged.
    if (!other || other == this) return;
    ml_SpliceType = other->ml_SpliceType;
}

void CVORN_Ctl_Material_Column::get_description(CString& text) {
    CString line;
    text += "柱計算方法\n";
    line.Format("  搭接方式: %s\n", vorn_settings::name_of(mo_SpliceType_Names, ml_SpliceType).GetString());
    text += line;
    // An index without a name in the list stops here, so the limits below are printed for types 0
    // to 2 only.
    if (ml_SpliceType < 0 || ml_SpliceType > 2) return;
    text += "  頂層柱尚未考慮彎鉤錨碇\n";
    // The coupler branch has always carried its own wording of this line.
    text += ml_SpliceType == 2 ? "  底層柱柱未考慮支撐梁深度,例如梁上柱與最底層柱\n"
                               : "  底層柱尚未考慮支撐梁深度,例如梁上柱與最底層柱\n";
    text += "  底層柱尚未計入90度彎鉤錨定之長度\n";
    text += "  圓柱:已計入主筋,但剪力筋未計入\n";
}
