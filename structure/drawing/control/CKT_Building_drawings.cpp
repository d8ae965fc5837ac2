// The building's commands on its drawing controllers, and the drawings'
// upkeep after a text model file is read.
#include <map>
#include <vector>

#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "building_drawings.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawSheet.h"
#include "KTUI_notify.h"
#include "MessageService.h"
#include "string_helpers.h"
#include "string_table.h"

// Empties a drawing controller of its sheets of one class, and after a model file is read restores
// the drawings' links and redraws them. The emptying gathers the matching sheets first, may ask
// the user, deletes them, and relinks and redraws only if something went. The two read steps work
// on the beam controller first, then the column controller.
long DrawCtl_empty(CKT_Model& building, CKT_DrawCtl& control, const CRuntimeClass* sheet_class, const CString& arguments) {
    std::map<CString, CString> keys;
    string_2_table(arguments, keys, "=", ";");
    // The sheets are the controller's own children: hidden ones count too.
    std::vector<CKT_DrawSheet*> all, sheets;
    control.get_DrawSheets(all);
    for (CKT_DrawSheet* sheet : all)
        if (sheet->IsKindOf(sheet_class)) sheets.push_back(sheet);
    // Only the exact value "yes" brings up the question, as in "confirm=yes"; without the key the
    // sheets go unasked. A refusal also returns 1, so the caller cannot tell it from a deletion.
    const auto confirm = keys.find("confirm");
    if (confirm != keys.end() && confirm->second == "yes") {
        CString question;
        question.Format("delete %lu張圖紙 ? (Y/N)", static_cast<unsigned long>(sheets.size()));
        if (vorn::MessageService::get().ask(question, MB_YESNO) != IDYES) return 1;
    }
    long deleted = 0;
    for (CKT_DrawSheet* sheet : sheets) deleted += CRecord::del_record(sheet);
    // The members keep no link to a column drawing that went.
    if (deleted > 0 && &control == building.get_DrawCtl_Column()) building.get_DrawCtl_Column()->relate_plot_2_member();
    if (deleted > 0) {
        control.node_draw_name(nullptr);
        CKTUI_Manager::get()->send_notify(KTUI_NOTIFY_END_COMMAND, 0);
        CKTUI_Manager::get()->call_UIM_CMD("redraw");
    }
    return 1;
}

void read_talm_relate_drawings(CKT_Model& building) {
    CKTUI_Manager::get()->KTUI_output_strings("relate model span to plot pan...");
    building.get_DrawCtl_Beam()->relate_DrawSpan_2_BeamRC();
    building.get_DrawCtl_Column()->relate_plot_2_member();
    KTUI_time_difference(1, " ", "\r\n");
}

void read_talm_update_drawings(CKT_Model& building) {
    {
        // The braces end this object's life right after the beam update, before the column
        // controller is touched.
        DrawCtl_flags_scope off(*building.get_DrawCtl_Beam(), 0, 0);
        building.get_DrawCtl_Beam()->update();
    }
    // Both flags must be 0 before the update below runs; nothing here sets them back.
    building.get_DrawCtl_Column()->set_flag_ReCompute_Boundary(0);
    building.get_DrawCtl_Column()->set_flag_ReCompute_Group_Rebar(0);
    building.get_DrawCtl_Column()->update();
}
