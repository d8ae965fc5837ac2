#pragma once
// The property-grid dialog as a data model: an ordered list of rows, each
// with an item id, a kind, a caption, the address of the variable it edits,
// the accepted limits, its choices and an enabled flag. The program renders
// it as a property grid; talm and the tests answer it through
// vorn::DialogDriver. Both change values through dlg_set_row_value and press
// buttons through dlg_press_row, which check the row's limits and send the
// owner the notification the grid sends (dialog_codes.h names them):
//   2  a row was chosen (focus)
//   3  a value row was changed        20 a check box or a button row
//   7  the user opened or closed a group row
//   9  a request on a row (right      21 a button of a buttons row
//      button)                        22 a choice row's choice changed
// Buttons made with dlg_item_Defbutton go to dlg_on_button instead (a
// command maps 200 to CBS, 201 to UNDO, 202 to ending, 203 to DBM).
// The buttons 200, 201 and 203 made inactive are active while the owner
// has changes pending (dlg_pending_changes above 0: a command's
// DBM_Counter), looked at after each notification, each button and each
// dlg_display; one the owner enables or disables itself
// (dlg_enableControl_Item) is its own from then on.
//
// Item ids: the buttons keep the ids given; every other row and every button
// of a buttons row gets an id from 1000 up, in the order they were added
// (the same ids again after a rebuild). The item handed to OnGridNotify is
// that id, so dlg_getItemID(item) answers it.
//
// Limits of number rows apply when lower < upper; otherwise any value of
// the variable's type is accepted.
#include <map>
#include <string>
#include <vector>

#include "CObject.h"
#include "CString.h"
#include "CStringArray.h"
#include "afx_types.h"
#include "std_function.h"

// What a file row chooses (its style): a file to write, one to read, or
// several to read (their names joined by ";").
enum DlgFileMode : int { kDlgFileSave = 0, kDlgFileOpen = 1, kDlgFileOpenMany = 2 };

enum class DlgRowKind {
    defbutton,   // a dialog button (200 main action, 201 undo, 202 leave, 203 apply)
    group,       // starts a group of rows
    line,        // a line of text, no value
    text,        // an editable text
    long_value,
    int_value,
    byte_value,
    double_value,
    length,
    float_value,
    lengths,     // a list of lengths
    checkbox,
    combo,
    point,       // 2 or 3 coordinates
    filebox,     // a file path
    folder,      // a folder path
    colorbox,    // a colour: COLORREF or three floats 0..1
    button,      // a button row
    buttons,     // a row of buttons; each button is a buttons_item row
    buttons_item,
    records,     // a choice among records
    table_s2d,   // pairs of a name and a number: "name=value;name=value;"
};

struct CVORN_DlgRow {
    long id = 0;
    DlgRowKind kind = DlgRowKind::line;
    CString caption;
    bool enabled = true;
    long group = 0;   // id of the group row it belongs to, 0 before any group
    long parent = 0;  // the buttons row of a buttons_item
    void* var = nullptr;
    double lower = 0, upper = 0;
    std::vector<CString> choices;
    CString format;   // point rows: the display format
    CString filter;   // file rows
    CString* folder = nullptr;  // file rows: the folder the name is in, when the dialog shows it apart
    CString text1, text2;
    int style = 0;
    int dims = 2;          // point rows
    bool float_color = false;
    bool expanded = true;  // group rows
    std::vector<CObject*> objects;                 // records rows
    std::function<void(CObject*)> choose;         // records rows: stores the choice
    CObject* chosen = nullptr;
    // A dialog button 200, 201 or 203 made inactive: it follows the owner's
    // pending changes (CVORN_DLGx::dlg_follow_pending_changes).
    bool follows_pending = false;
};

namespace vorn {

// Told when the rows must be redrawn; the program's grid sets one.
class DialogObserver {
public:
    virtual ~DialogObserver() = default;
    virtual void layout_changed() {}  // rows added or removed, dialog shown or closed
    virtual void row_changed(long id) {}
};

}  // namespace vorn

class CVORN_DLGx {
public:
    CVORN_DLGx();
    virtual ~CVORN_DLGx();
    CVORN_DLGx(const CVORN_DLGx&) = delete;
    CVORN_DLGx& operator=(const CVORN_DLGx&) = delete;

    // The owner's handlers. The item is the row id.
    virtual long OnGridNotify(unsigned long long code, long long item);
    virtual long dlg_on_button(long id);
    // The profile section that keeps the open groups.
    virtual CString dlg_profile_section() const;
    // The number of changes the owner holds that it has not applied; 0 here.
    virtual long dlg_pending_changes();

    // Building the grid.
    void dlg_init(int layout, int style, int flag);
    long dlg_item_Defbutton(long id, const char* caption, int enabled);
    long dlg_item_group(const char* caption);
    long dlg_item_text(const char* caption);
    long dlg_item_text(const char* caption, CString& text, int style, int enabled);
    long dlg_item_long(const char* caption, long& value, long lower, long upper, int enabled);
    long dlg_item_int(const char* caption, int& value, int lower, int upper, int enabled);
    long dlg_item_byte(const char* caption, BYTE& value, int lower, int upper, int enabled);
    long dlg_item_double(const char* caption, double& value, double lower, double upper, int enabled);
    long dlg_item_length(const char* caption, double& value, double lower, double upper, int enabled);
    long dlg_item_float(const char* caption, float& value, double lower, double upper, int enabled);
    long dlg_item_lengths(const char* caption, std::vector<double>& values, double lower, double upper, int enabled);
    long dlg_item_checkbox(const char* caption, int& flag, int enabled);
    long dlg_item_checkbox(const char* caption, long& flag, int enabled);
    long dlg_item_combo(const char* caption, const CStringArray& list, long& index, int enabled);
    long dlg_item_combo(const char* caption, const CStringArray& list, int& index, int enabled);
    long dlg_item_combo(const char* caption, const std::vector<CString>& list, long& index, int enabled);
    long dlg_item_combo(const char* caption, const std::vector<CString>& list, int& index, int enabled);
    // xy points at 2 or 3 coordinates, as many as format has conversions
    // (only floating conversions are accepted; "%.2lf,%.2lf" otherwise);
    // flag1 is kept as the row's style, flag2 enables the row.
    long dlg_item_point(const char* caption, double* xy, const char* format, int flag1, int flag2);
    // A table of names and numbers (a bar size and its length): shown and
    // typed as "name=value;" pairs in the names' order, each value shown
    // with format (a floating conversion; "%.3lf" otherwise) and kept within
    // [lower, upper] when lower < upper. A typed text replaces the whole
    // table; a name twice, an empty name or a value that does not read or
    // lies outside the limits refuses it all.
    long dlg_item_table_S2D(const char* caption, std::map<CString, double>& table, const char* format, double lower,
                            double upper, int enabled);
    // A file row: mode is a DlgFileMode, filter as a file dialog takes it
    // ("Text (*.txt)|*.txt|All Files (*.*)|*.*||"). With folder, the row
    // holds a name in that folder (shown by a row of its own): a value with
    // a folder sets both (the folder ending in a separator), a bare name
    // only the name.
    long dlg_item_filebox(const char* caption, int mode, CString& path, const char* filter, int enabled,
                          CString* folder = nullptr);
    long dlg_item_folder(const char* caption, const char* text1, const char* text2, CString& folder, int enabled);
    long dlg_item_colorbox(const char* caption, COLORREF& color, int enabled);
    long dlg_item_colorbox(const char* caption, float* rgb, int enabled);
    long dlg_item_button(const char* caption, int enabled);
    // Buttons separated by "/t" (or a tab), each "label 1" (enabled) or
    // "label 0" (disabled); then one long* per button that receives its id,
    // ended by a null pointer.
    long dlg_item_buttons(const char* captions, int style, int count, ...);
    // A choice among records; the UI manager adds it for code 129.
    long dlg_item_records_row(const char* caption, const std::vector<CObject*>& records, CObject* chosen,
                              std::function<void(CObject*)> choose, int flag);
    long dlg_item_expand();
    long dlg_display();
    void destroy_XTPDialog();
    void dlg_set_title(const char* title);
    const CString& dlg_get_title() const { return mo_Title; }

    // Rows.
    long dlg_getItemID(long long item) const;
    void* dlg_itemget_obj(long id) const;
    void dlg_itemset_caption(long id, const char* caption);
    CString dlg_itemget_caption(long id) const;
    void dlg_updateControl_Item(const void* variable);
    void dlg_enableControl_Item(long id, int enabled);
    // Every row bound to variable re-reads it; with null, every row.
    void dlg_flushControl_Item(const void* variable = nullptr);
    void dlg_set_activeControl(long id);
    // The inactive-made buttons 200, 201 and 203 that follow the pending
    // changes become active while dlg_pending_changes() is above 0, else
    // inactive.
    void dlg_follow_pending_changes();
    long dlg_get_activeControl() const { return ml_Active; }
    int dlg_itemget_expand(long id) const;
    void dlg_itemset_expand(long id, int expanded);
    // With 1, groups keep their open state in the profile: dlg_expand_groups_read
    // applies the kept state after a build, dlg_expand_groups_write keeps it.
    void dlg_expand_groups_set(int on);
    void dlg_expand_groups_read();
    void dlg_expand_groups_write();

    // Modal prompts, answered through the message service; non-zero when
    // accepted. A value outside [lower, upper] is refused (when lower <
    // upper). dlg_get_lengths with count -1 takes one to three values and
    // answers how many; otherwise it needs exactly count values.
    int dlg_get_double(const char* prompt, const char* title, double lower, double upper, double& value);
    int dlg_get_long(const char* title, const char* prompt, long lower, long upper, long& value);
    int dlg_get_lengths(const char* prompt, const char* title, double lower, double upper, double* values,
                        int count);

    // The model seen by renderers and drivers.
    const std::vector<CVORN_DlgRow>& dlg_rows() const { return m_rows; }
    const CVORN_DlgRow* dlg_find_row(long id) const;
    bool dlg_is_displayed() const { return m_displayed; }
    CString dlg_row_value_text(long id) const;
    // The folder a file row's name is in (dlg_item_filebox's folder), or "".
    CString dlg_row_folder(long id) const;
    // Sets a row from text, checking the value against the row; on success
    // sends the row's notification. Answers "" or the reason for refusing.
    std::string dlg_set_row_value(long id, const std::string& text);
    // Presses a button, button row or button of a buttons row.
    std::string dlg_press_row(long id);
    // Sends code 9 for a row.
    std::string dlg_request_row(long id);
    // The user opened (1) or closed (0) a group row: the group takes the
    // state and, when it changed, the owner gets code 7 for it. A press on
    // a group row opens it. (dlg_itemset_expand, the owner's own, sends
    // nothing.)
    std::string dlg_expand_row(long id, int expanded);
    // Makes the row the active one and sends code 2 for it.
    std::string dlg_focus_row(long id);
    void set_dialog_observer(vorn::DialogObserver* observer) { m_observer = observer; }

    // How record rows name their records (the record library installs one;
    // until then a record is named by its class).
    static void set_record_namer(std::function<CString(const CObject*)> namer);
    static CString record_name(const CObject* record);

    // The grid number: first, as the grid requests carry it.
    long ml_Grid;

private:
    CVORN_DlgRow& add_row(DlgRowKind kind, const char* caption, void* var, int enabled);
    // A value row with its limits; the new row's id.
    long add_bounded_row(DlgRowKind kind, const char* caption, void* var, double lower, double upper, int enabled);
    CVORN_DlgRow* row(long id);
    long notify(unsigned long long code, long id);
    std::string check_and_store(CVORN_DlgRow& r, const std::string& text);
    void changed(long id);
    void choices_from(CVORN_DlgRow& r, const std::vector<CString>& list);
    std::vector<bool> group_states() const;

    std::vector<CVORN_DlgRow> m_rows;
    long m_next_id = 1000;
    long m_current_group = 0;
    CString mo_Title;
    long ml_Active = 0;
    bool m_displayed = false;
    bool m_expand_memory = false;
    int m_layout[3] = {0, 0, 0};
    vorn::DialogObserver* m_observer = nullptr;
};
