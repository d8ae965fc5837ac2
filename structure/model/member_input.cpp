/*
 * Checks the names of beams and columns before they enter the model, reports refusals and builds
 * the section row of the input dialogs. The name tests only answer, with a message text or a yes
 * or no; passing a fault on to refuse() is left to the caller.
 */
#include "member_input.h"

#include <cstdint>
#include <cstring>

#include "CCmd.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section.h"
#include "CKT_Model.h"
#include "DialogDriver.h"
#include "MessageService.h"
#include "text_codec.h"

namespace member_input {

void refuse(const CString& text) {
    vorn::MessageService::get().ask(text.GetString(), MB_OK);
    CKTUI_Manager::get()->report_error(text);
    vorn::DialogDriver::refuse_statement(text.str());
}

CString name_fault(const CString& text, const char* what) {
    CString why;
    if (text.IsEmpty()) {
        why.Format("NG: %s不可空白", what);
        return why;
    }
    // Bytes are compared as unsigned: those of UTF-8 Chinese text lie above 0x7F, would be
    // negative where char is signed, and would then count as control characters.
    for (char c : text.str())
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) == 0x7F ||
            std::strchr(",;=|\"'", c)) {
            why.Format("NG: %s不可含分隔字元", what);
            return why;
        }
    // The conversion is run just for its error; the converted text is dropped.
    try {
        vorn::utf8_to_cp950(text.str());
    } catch (const vorn::CodecError&) {
        why.Format("NG: %s無 Big5 字形", what);
        return why;
    }
    return why;
}

bool beam_name_taken(CKT_Floor& story, const CString& name, const CRecord* self) {
    for (CKT_Beam* beam : story.get_Beams().get_list()) {
        // self is compared by address, so a member being edited may keep its own name.
        if (beam != self && beam->get_name() == name) return true;
        if (auto* chain = dynamic_cast<CKT_Beam_RC_Union*>(beam))
            for (CKT_Beam_RC* member : chain->get_members().get_list())
                if (member != self && member->get_name() == name) return true;
    }
    return false;
}

bool column_name_taken(CKT_Floor& story, const CString& name, const CRecord* self) {
    for (CKT_Column* column : story.get_Columns().get_list())
        if (column != self && column->get_name() == name) return true;
    return false;
}

bool next_column_name(CKT_Floor& story, const CString& text, long serial, CString& name, long& next_serial) {
    // The serial row's limits.
    const long low = INT32_MIN, high = INT32_MAX;
    if (serial < low || serial > high) return false;
    for (long n = serial;; ++n) {
        name.Format("%s%ld", text.GetString(), n);
        if (!story.get_column(name)) {
            // With serial 5 and the names of 5 and 6 taken, 7 is used and next_serial becomes 8.
            // At the upper limit it stays put, so it does not leave the row's range.
            next_serial = n == serial ? serial : (n == high ? n : n + 1);
            return true;
        }
        if (n == high) return false;
    }
}

long section_row(CCmd* command, const char* caption, CKT_Model* building, CKT_Frame_Section** chosen,
                 int enabled) {
    CKTUI_Messenger msg(KTUI_MSG_GRID_RECORDS, 2);
    msg.ml_Grid = command->ml_Grid;
    msg.mo_Text = caption;
    msg.ml_Flag = 1;
    if (building)
        for (CKT_Frame_Section* s : building->get_Frame_Sections().get_list()) msg.mo_Objects.push_back(s);
    msg.mp_Current = *chosen;
    // The callback keeps the caller's chosen pointer, so that variable must live as long as the
    // row can call it. An object of another class sets it to null.
    msg.mf_Choose = [chosen](CObject* o) { *chosen = dynamic_cast<CKT_Frame_Section*>(o); };
    CKTUI_Manager::get()->process_message(msg);
    const long id = msg.ml_Code;
    if (!enabled && id >= 0) command->dlg_enableControl_Item(id, 0);
    return id;
}

}  // namespace member_input
