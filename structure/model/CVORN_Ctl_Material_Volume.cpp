/*
 * Keeps the six switches of the concrete take-off, three for beams and three for columns, and
 * moves them between the profile, the dialog and the report text. Both halves have the same
 * structure, so the dialog runs one loop over them, while the profile tells them apart by a key
 * prefix.
 */
#include "CVORN_Ctl_Material_Volume.h"

#include <utility>

#include "CVORN_DLGx.h"
#include "settings_profile.h"

namespace {

const char* const kSection = "CVORN_Ctl_Material_Volume";

const char* deduct(int32_t on) { return on ? "扣除" : "不扣"; }

}  // namespace

void CVORN_Ctl_Material_Volume::profile_io(long io) {
    using vorn_settings::profile_int;
    // The "beam." and "column." prefixes keep equal member names apart within the one section.
    profile_int(kSection, io, "beam.mb_Computing", "1", beam.mb_Computing);
    profile_int(kSection, io, "beam.mb_RemoveSlabT", "1", beam.mb_RemoveSlabT);
    profile_int(kSection, io, "beam.mb_RemoveSlabB", "1", beam.mb_RemoveSlabB);
    profile_int(kSection, io, "column.mb_Computing", "1", column.mb_Computing);
    profile_int(kSection, io, "column.mb_RemoveSlabT", "1", column.mb_RemoveSlabT);
    // The one default of 0: it matches the column initializer in the header, and the two should be
    // changed together.
    profile_int(kSection, io, "column.mb_RemoveSlabB", "0", column.mb_RemoveSlabB);
}

long CVORN_Ctl_Material_Volume::edit_ui(CVORN_DLGx* dlg) {
    if (!dlg) return 0;
    // The pairs hold pointers, so the check boxes are given the members themselves and not copies
    // of the switches.
    for (auto [group, s] : {std::pair{"梁參數", &beam}, std::pair{"柱參數", &column}}) {
        dlg->dlg_item_group(group);
        dlg->dlg_item_checkbox("啟用", s->mb_Computing, 1);
        dlg->dlg_item_checkbox("扣除上版重疊體積", s->mb_RemoveSlabT, 1);
        dlg->dlg_item_checkbox("扣除下版重疊體積", s->mb_RemoveSlabB, 1);
    }
    // Two groups of one heading and three check boxes: 2 * (1 + 3) = 8.
    return 8;
}

void CVORN_Ctl_Material_Volume::get_description(CString& text) {
    const char* const indent = "   ";
    CString line;
    text += "1. 單位: kg/cm2, m3\n\n";
    text += "2. 以ㄇ字型模式,計算各樓桿件體積:\n\n";
    text += "3. 梁體積計算方法:\n";
    line.Format("%s.1 淨跨模型體積\n", indent);
    text += line;
    // With the switch on, this reads "   .2 扣除上版重疊體積"; with it off, 不扣 takes the place of 扣除.
    line.Format("%s.2 %s上版重疊體積\n", indent, deduct(beam.mb_RemoveSlabT));
    text += line;
    line.Format("%s.3 %s下版重疊體積\n", indent, deduct(beam.mb_RemoveSlabB));
    text += line;
    line.Format("%s.4 不扣鋼筋體積\n\n", indent);
    text += line;
    text += "4. 柱體積計算方法:\n";
    line.Format("%s.1 樓版面間之模型體積\n", indent);
    text += line;
    line.Format("%s.2 %s上版重疊體積\n", indent, deduct(column.mb_RemoveSlabT));
    text += line;
    line.Format("%s.3 %s下版重疊體積\n", indent, deduct(column.mb_RemoveSlabB));
    text += line;
    line.Format("%s.4 不扣鋼筋體積\n\n", indent);
    text += line;
}
