#pragma once
// The base of every command. A command is created by class name per run; it
// is its own dialog (CVORN_DLGx) and reacts to the dialog's notifications
// and to mouse, keyboard, timer and idle events. Answers of DoCmd and
// DoCmd_by_args: 0 or 2, the command stays active with its dialog; 4, it has
// finished; 6, it ends having done nothing (or after its one step).
#include "CKTUI_CmdInfo.h"
#include "CKTUI_Messenger.h"
#include "CObject.h"
#include "CString.h"
#include "CVORN_DLGx.h"

namespace vorn {
class ArgValues;
}

enum : long { KTUI_CMD_STAY = 2, KTUI_CMD_FINISHED = 4, KTUI_CMD_NOTHING = 6 };

class CCmd : public CVORN_DLGx, public CObject {
    DECLARE_DYNAMIC(CCmd)
public:
    CCmd();
    ~CCmd() override;

    // 2 when the dialog is shown as a property grid, else 0.
    virtual long get_dlg_type();
    // 0 reads the command's settings, 1 writes them.
    virtual void profile_io(long io);
    virtual void set_KTUI_Messenger(const CKTUI_Messenger& msg);
    // Offers the messenger to a command that is already running; 1 when it
    // took it.
    virtual long try_KTUI_Messenger();
    // record is a CRecord, item a CVORN_MenuItem.
    virtual long try_DynamicMenu(CObject* record, CObject* item);

    // Mouse events: key flags and the world point (three doubles).
    virtual long LBD(unsigned flags, double* point);
    virtual long LBD_is_first(unsigned flags, double* point);
    virtual long MBD(unsigned flags, double* point);
    virtual long RBD(unsigned flags, double* point);
    virtual long LBU(unsigned flags, double* point);
    virtual long MBU(unsigned flags, double* point);
    virtual long RBU(unsigned flags, double* point);
    virtual long MSM(unsigned flags, double* point);

    virtual long ON_TIMER(unsigned id);
    virtual long ON_APP_IDLE(unsigned count);
    virtual long HELPINFO_inq_simple_txt(CString& text);
    virtual void draw();
    virtual void draw_BackgroundBuffer();
    // Ask the views to redraw: "redraw <mode> active" and "redraw <mode> all".
    virtual void redraw(long mode);
    virtual void redraw_all_views(long mode);
    virtual long KeyDown(unsigned key, unsigned repeat, unsigned flags);

    virtual long ABORT();
    virtual long CBS();
    virtual long DBM();
    virtual long UNDO();
    virtual long DLG();

    virtual long DoCmdUI(int* state);
    virtual long DoCmd_by_args(char* args);
    virtual long DoCmd();
    virtual long DoCmd_switch();
    virtual long how_to_use();
    virtual long ECHO();

    virtual long aux_notify(unsigned short code, long value);
    virtual long IPC_OnCopyData(const void* data, unsigned long size);
    virtual long move_child(int index);
    virtual long restore_child(int index);
    long OnGridNotify(unsigned long long code, long long item) override;
    virtual long OnNotify_TreeCtrl(long code, CObject* record);
    virtual long OnXTPPropertyGrid_VerbClick(int verb, long x, long y);
    virtual long DBM_Counter();

    // Buttons 200 CBS, 201 UNDO, 202 ends the command, 203 DBM (dialog_codes.h).
    long dlg_on_button(long id) override;
    CString dlg_profile_section() const override;
    // DBM_Counter: the buttons 200, 201 and 203 a command makes inactive are
    // active while it counts changes.
    long dlg_pending_changes() override;

    // The record the command was started from and the model root.
    CObject* get_start_record() const { return mp_Start_Record; }
    CObject* get_database() const;
    CKTUI_Messenger& get_KTUI_Messenger() { return mo_Messenger; }
    const CKTUI_CmdInfo* inq_CmdInfo() const { return &mo_CmdInfo; }
    void set_CmdInfo(const CKTUI_CmdInfo& info) { mo_CmdInfo = info; }
    // The command's name as it was started.
    long inq_status(CString& text) const;
    // The command's name as the user knows it (its menu caption; the UI
    // manager's command_caption), for titles and messages; fallback when
    // neither a menu nor a registration names it.
    CString inq_caption(const char* fallback = nullptr) const;

    // Whether the command changed the model: the program marks the document
    // changed when a command that says so ends. A command that only looks
    // (lists, inquiries, view settings) clears it; the default is set, so a
    // command that says nothing never loses the user's work.
    // Setting it while the command runs tells the program at once (the
    // document is marked changed then, not only when the command ends).
    void set_model_changed(int changed);
    int inq_model_changed() const { return mb_Model_Changed ? 1 : 0; }
    // Whether the command has said so itself (else the default holds).
    bool model_changed_told() const { return mb_Model_Changed_Told; }

    // Whether the command holds input the user has not confirmed yet; what
    // says which. Before the model is replaced or the program closes, the
    // user is asked whether to let it go. By default the changes DBM_Counter
    // counts as pending.
    virtual long inq_unsaved_input(CString& what);

    // Reads typed arguments ("key=value;") against the table the command's
    // class declares (command_args.h), else its nearest base class; a class
    // with neither takes none.
    // False, with the message in values.error(), on a refused item.
    bool read_arguments(const char* args, vorn::ArgValues& values) const;

    // Asks the UI manager to end this command.
    void end_command();
    bool end_requested() const { return mb_End_Requested; }
    void set_end_requested() { mb_End_Requested = true; }

protected:
    // The usual answer to an offered messenger: runs its text as the
    // command's arguments and takes it (1); with neither text nor objects,
    // beeps and leaves it (0).
    long run_KTUI_Messenger_as_args();

    CKTUI_Messenger mo_Messenger;

private:
    CObject* mp_Start_Record;
    CKTUI_CmdInfo mo_CmdInfo;
    bool mb_End_Requested = false;
    bool mb_Model_Changed = true;
    bool mb_Model_Changed_Told = false;
};
