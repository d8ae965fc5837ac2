/*
 * Gives the beams or columns of the model the drawing control's present attributes. DoCmd passes
 * no word and so ends in the refusal; DoCmd_by_args leaves the choice to apply, and redraws the
 * views when a kind was recognised. A missing model counts as 0 members, not as an error.
 */
#include "CCmd0_Structure_New_Attribute.h"

#include <string>
#include <vector>

#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Column.h"
#include "CKT_DrawCtl_Drawing.h"
#include "CKT_Model.h"
#include "MessageService.h"
#include "ascii_text.h"
#include "collect_records.h"
#include "model_of.h"
#include "record_rules_guard.h"

IMPLEMENT_DYNCREATE(CCmd0_Structure_New_Attribute, CCmd0)

namespace {

template <class T>
long apply_to(CKT_Model* building, CKT_DrawCtl_Drawing* ctl) {
    std::vector<T*> members;
    if (building) {
        // The guard stands in the inner block so that its rules cover the collecting and end
        // before the attributes are set.
        record_rules_guard guard(RUNTIME_CLASS(T), 2, 1);
        collect_records_by_rules(building, members);
    }
    for (T* m : members) m->set_member_attribute(ctl);
    return static_cast<long>(members.size());
}

}  // namespace

long CCmd0_Structure_New_Attribute::apply(CObject* database, const char* word) {
    // A null word becomes an empty one and falls through to -1.
    const std::string w = lower_ascii(trim_text(word ? word : ""));
    CKT_Model* building = model_of_database(database);
    CKT_DrawCtl_Drawing* ctl = CKT_DrawCtl_Drawing::get();
    if (w == "beam") return apply_to<CKT_Beam>(building, ctl);
    if (w == "column") return apply_to<CKT_Column>(building, ctl);
    return -1;
}

long CCmd0_Structure_New_Attribute::DoCmd() { return DoCmd_by_args(nullptr); }

long CCmd0_Structure_New_Attribute::DoCmd_by_args(char* args) {
    if (apply(get_database(), args) < 0) {
        AfxMessageBox("error argument", MB_OK);
        CKTUI_Manager::get()->report_error(CString("error argument: new.attr ") + (args ? args : "") +
                                           " (beam or column)");
        return KTUI_CMD_FAILED;
    }
    redraw_all_views(1);
    return KTUI_CMD_NOTHING;
}
