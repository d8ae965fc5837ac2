/*
 * Supplies the default behaviour of a command: the mouse, key, timer and idle hooks answer 0, so a
 * derived command overrides just those it needs. Dialog buttons and typed arguments are routed to
 * the same virtual methods that derived commands override. The current record, the database, the
 * caption and the request to end come from or go to CKTUI_Manager.
 */
#include "CCmd.h"
#include "dialog_codes.h"

#include <string>

#include "CKTUI_Manager.h"
#include "MessageService.h"
#include "command_args.h"

IMPLEMENT_DYNAMIC(CCmd, CObject)

CCmd::CCmd() : mp_Start_Record(CKTUI_Manager::get()->get_current_record()) {}

CCmd::~CCmd() = default;

// Any call, even with 0, records that the command has spoken for itself. A later 0 clears the flag
// here but sends the manager nothing.
void CCmd::set_model_changed(int changed) {
    mb_Model_Changed = changed != 0;
    mb_Model_Changed_Told = true;
    if (mb_Model_Changed) CKTUI_Manager::get()->note_model_changed();
}

// A count of zero or below means nothing is pending and leaves what untouched; a count of 3 gives
// "3 項變更尚未確定" and the answer 1.
long CCmd::inq_unsaved_input(CString& what) {
    const long pending = DBM_Counter();
    if (pending <= 0) return 0;
    what.Format("%ld 項變更尚未確定", pending);
    return 1;
}

long CCmd::get_dlg_type() { return dlg_is_displayed() ? 2 : 0; }

void CCmd::profile_io(long) {}

void CCmd::set_KTUI_Messenger(const CKTUI_Messenger& msg) { mo_Messenger = msg; }

long CCmd::try_KTUI_Messenger() { return 0; }

long CCmd::run_KTUI_Messenger_as_args() {
    if (mo_Messenger.mo_Text.IsEmpty() && mo_Messenger.mo_Objects.empty()) {
        MessageBeep(MB_ICONWARNING);
        return 0;
    }
    // DoCmd_by_args wants writable characters, so it gets a local copy, which is gone after the
    // return. With objects but no text it receives an empty string, not null. Its own answer is
    // dropped: the messenger counts as taken.
    std::string args = mo_Messenger.mo_Text.str();
    DoCmd_by_args(args.data());
    return 1;
}

long CCmd::try_DynamicMenu(CObject*, CObject*) { return 0; }

long CCmd::LBD(unsigned, double*) { return 0; }
long CCmd::LBD_is_first(unsigned, double*) { return 0; }
long CCmd::MBD(unsigned, double*) { return 0; }
long CCmd::RBD(unsigned, double*) { return 0; }
long CCmd::LBU(unsigned, double*) { return 0; }
long CCmd::MBU(unsigned, double*) { return 0; }
long CCmd::RBU(unsigned, double*) { return 0; }
long CCmd::MSM(unsigned, double*) { return 0; }

long CCmd::ON_TIMER(unsigned) { return 0; }
long CCmd::ON_APP_IDLE(unsigned) { return 0; }

long CCmd::HELPINFO_inq_simple_txt(CString& text) {
    text = mo_CmdInfo.mo_Help;
    return text.IsEmpty() ? 0 : 1;
}

void CCmd::draw() {}
void CCmd::draw_BackgroundBuffer() {}

void CCmd::redraw(long mode) { call_UIM_CMD(vorn_format("redraw %ld active", mode).c_str()); }

void CCmd::redraw_all_views(long mode) { call_UIM_CMD(vorn_format("redraw %ld all", mode).c_str()); }

long CCmd::KeyDown(unsigned, unsigned, unsigned) { return 0; }

long CCmd::ABORT() { return 1; }
long CCmd::CBS() { return 0; }
long CCmd::DBM() { return 0; }
long CCmd::UNDO() { return 0; }
long CCmd::DLG() { return 0; }

long CCmd::DoCmdUI(int*) { return 0; }

// A command that takes no arguments runs as if started without them.
long CCmd::DoCmd_by_args(char*) { return DoCmd(); }

// A class that overrides neither this nor DoCmd_by_args ends having done nothing.
long CCmd::DoCmd() { return KTUI_CMD_NOTHING; }
long CCmd::DoCmd_switch() { return 0; }
long CCmd::how_to_use() { return 0; }
long CCmd::ECHO() { return 0; }

long CCmd::aux_notify(unsigned short, long) { return 0; }
long CCmd::IPC_OnCopyData(const void*, unsigned long) { return 0; }
long CCmd::move_child(int) { return 0; }
long CCmd::restore_child(int) { return 0; }
long CCmd::OnGridNotify(unsigned long long, long long) { return 0; }
long CCmd::OnNotify_TreeCtrl(long, CObject*) { return 0; }
long CCmd::OnXTPPropertyGrid_VerbClick(int, long, long) { return 0; }
long CCmd::DBM_Counter() { return 0; }

// Leaving goes straight to end_command and does not pass through ABORT. An unknown id answers 0.
long CCmd::dlg_on_button(long id) {
    switch (id) {
        case kButtonRun: return CBS();
        case kButtonUndo: return UNDO();
        case kButtonLeave: end_command(); return 1;
        case kButtonApply: return DBM();
        default: return 0;
    }
}

long CCmd::dlg_pending_changes() { return DBM_Counter(); }

CString CCmd::dlg_profile_section() const { return GetRuntimeClass()->m_lpszClassName; }

CObject* CCmd::get_database() const { return CKTUI_Manager::get()->get_database(); }

long CCmd::inq_status(CString& text) const {
    text = mo_CmdInfo.mo_Name.IsEmpty() ? CString(GetRuntimeClass()->m_lpszClassName) : mo_CmdInfo.mo_Name;
    return 1;
}

// Works on a copy, so the stored info keeps its empty fields. The class is filled in first because
// an empty name falls back on it. Without a fallback text, the class name itself can come back.
CString CCmd::inq_caption(const char* fallback) const {
    CKTUI_CmdInfo info = mo_CmdInfo;
    if (info.mo_Class.IsEmpty()) info.mo_Class = GetRuntimeClass()->m_lpszClassName;
    if (info.mo_Name.IsEmpty()) info.mo_Name = info.mo_Class;
    const CString caption = CKTUI_Manager::get()->command_caption(info);
    // A caption that is the class's own name is none the user knows.
    if (fallback && *fallback && caption.CompareNoCase(info.mo_Class) == 0) return fallback;
    return caption;
}

bool CCmd::read_arguments(const char* args, vorn::ArgValues& values) const {
    CString command;
    inq_status(command);
    // Stands in for a class without a table, so its arguments still go through the same read.
    static const vorn::ArgTable none("", {});
    const vorn::ArgTable* table = vorn::command_arguments(GetRuntimeClass());
    return (table ? *table : none).read(args, values, command.GetString());
}

void CCmd::end_command() { CKTUI_Manager::get()->end_command(this); }
