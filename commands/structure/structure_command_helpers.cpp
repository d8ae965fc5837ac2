/*
 * Collects records out of an object list, and asks the user interface, by a message carrying the
 * records, for a grid row that picks one.
 */
#include "structure_command_helpers.h"

#include "CKTUI_Manager.h"
#include "CKTUI_Messenger.h"
#include "CVORN_DLGx.h"
#include "MessageService.h"

long pointer_2_objects(const std::vector<CObject*>* objects, std::vector<CRecord*>& out) {
    out.clear();
    if (!objects) return 0;
    for (CObject* o : *objects) {
        auto* record = dynamic_cast<CRecord*>(o);
        if (!record) {
            CString text;
            text.Format("NG: %s", "pointer_2_objects");
            AfxMessageBox(text);
            // The records already taken stay in out: record, record, other, record returns 2.
            break;
        }
        out.push_back(record);
    }
    return static_cast<long>(out.size());
}

long dlg_item_records(CVORN_DLGx* command, const char* caption, const std::vector<CRecord*>& records,
                      CRecord** chosen, int flag) {
    CKTUI_Messenger msg(KTUI_MSG_GRID_RECORDS, 2);
    msg.ml_Grid = command ? command->ml_Grid : -1;
    msg.mo_Text = caption;
    msg.ml_Flag = flag;
    msg.mo_Objects.assign(records.begin(), records.end());
    msg.mp_Current = chosen ? *chosen : nullptr;
    // The callback keeps the pointer chosen, so the variable behind it must outlive the row.
    msg.mf_Choose = [chosen](CObject* o) {
        if (chosen) *chosen = dynamic_cast<CRecord*>(o);
    };
    CKTUI_Manager::get()->process_message(msg);
    return msg.ml_Code;
}
