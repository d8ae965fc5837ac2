/*
 * Keeps the picked records and their highlight for commands that act on a selection. Records enter
 * through hold, from the messenger's objects, a text of names or clicks; the right button or Enter
 * then calls the virtual apply_selection, and UNDO runs the stored steps, last one first.
 * mo_Highlight and mo_Lit change together in hold and recover, so neither should be touched
 * elsewhere alone.
 */
#include "CCmd3Ele_Select1.h"

#include <map>

#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "KTUI_pick.h"
#include "MessageService.h"
#include "model_of.h"
#include "named_members.h"
#include "string_helpers.h"
#include "string_table.h"
#include "typed_args.h"

IMPLEMENT_DYNAMIC(CCmd3Ele_Select1, CCmd3)

CCmd3Ele_Select1::CCmd3Ele_Select1() { mp_Building = model_of_database(get_database()); }

CCmd3Ele_Select1::~CCmd3Ele_Select1() {
    if (mo_Highlight.empty()) return;
    recover();
    redraw_all_views(1);
}

long CCmd3Ele_Select1::DoCmd_by_args_A(char* args) {
    std::vector<CRecord*> records;
    for (CObject* o : mo_Messenger.mo_Objects)
        if (auto* r = dynamic_cast<CRecord*>(o)) records.push_back(r);
    // The text is read only when the messenger brought no record; objects win over names.
    if (records.empty() && mp_Building) {
        // Each member named is the one acted on: a name that finds no
        // member of its story refuses the run, whatever else was found.
        std::map<CString, CString> table;
        string_2_table(CString(args ? args : ""), table, "=", ";");
        std::vector<CString> entries;
        for (const auto& [key, value] : table)
            if (key.CompareNoCase("members") == 0) string_2_tokens(value, entries, ",");
        CString unknown;
        for (CString entry : entries) {
            entry.Trim();
            if (entry.IsEmpty()) continue;
            std::vector<CRecord*> found;
            // Each name goes to the collector on its own, so that an empty result can be blamed on
            // that entry: two names make two calls.
            const CString one = "members=" + entry + ";";
            collect_named_members(*mp_Building, one.GetString(), true, found);
            if (found.empty()) unknown.AppendFormat("%s%s", unknown.IsEmpty() ? "" : ", ", entry.GetString());
            records.insert(records.end(), found.begin(), found.end());
        }
        if (!unknown.IsEmpty()) {
            vorn::refuse_command("NG: no data", "沒有此構材 (樓層 名稱): " + unknown);
            return 1;
        }
    }
    if (records.empty()) {
        vorn::refuse_command("NG: no data");
        return 1;
    }
    // The old highlight is dropped only once new records are certain, so both refusals above leave
    // it as it was.
    recover();
    for (CRecord* r : records) hold(r);
    return 0;
}

void CCmd3Ele_Select1::hold(CRecord* record) {
    mo_Highlight.push_back(record);
    mo_Lit.add(record, mo_Look.mo_Attribute);
}

void CCmd3Ele_Select1::recover() {
    mo_Lit.restore();
    mo_Highlight.clear();
}

long CCmd3Ele_Select1::LBD(unsigned, double*) {
    CRecord* hit =
        KTUI_pick_first(mp_Building, {RUNTIME_CLASS(CKT_Beam), RUNTIME_CLASS(CKT_Column), RUNTIME_CLASS(CKT_Brace)});
    if (!hit) return 0;
    hold(hit);
    update_dlg(1);
    redraw_all_views(1);
    return KTUI_CMD_STAY;
}

long CCmd3Ele_Select1::RBD(unsigned, double*) {
    // The apply comes before the redraw, so that the views show its result.
    const long done = apply_selection();
    redraw_all_views(1);
    return done;
}

long CCmd3Ele_Select1::KeyDown(unsigned key, unsigned, unsigned) {
    // VK_RETURN.
    if (key != 0x0D) return 0;
    return RBD(0, nullptr);
}

long CCmd3Ele_Select1::DLG() {
    mo_Picked.Format("%lu", static_cast<unsigned long>(mo_Highlight.size()));
    dlg_item_group("0.選取");
    dlg_item_text("選取數", mo_Picked, 0, 0);
    return 1;
}

void CCmd3Ele_Select1::update_dlg(int title) {
    // The text is made anew before the flush, which refreshes the row by the address of mo_Picked.
    mo_Picked.Format("%lu", static_cast<unsigned long>(mo_Highlight.size()));
    dlg_flushControl_Item(&mo_Picked);
    if (title) {
        CString t;
        t.Format("%s, num=%lu", inq_caption().GetString(), static_cast<unsigned long>(mo_Highlight.size()));
        dlg_set_title(t);
    }
}

long CCmd3Ele_Select1::UNDO() {
    if (mo_Undo.empty()) return 0;
    // The step runs while it is still in the list, so an undo function must not call push_undo:
    // the pop below would then remove the new step instead.
    mo_Undo.back()();
    mo_Undo.pop_back();
    return 1;
}
