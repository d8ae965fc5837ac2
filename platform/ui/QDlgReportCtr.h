#pragma once
// The report grid: a modal table of rows (STaskRecord) whose whole look
// comes from one profile section (report_grid_layout.h). The caller sets the
// section, appends the rows and gives each combo column its choices, then
// runs DoModal. The program shows the table: the desktop a Qt dialog, a
// headless run the statements of its script (DialogDriver). Both act on it
// only through set_cell, press_cell, press_button and select_rows, which
// check what they are given and tell the table what the grid would; the
// rows' variables are written when the table is confirmed (OK) and before an
// extra button's handler runs.
//
// Button ids: IDOK, IDCANCEL, kGridFirstButton + n for extra button n, and
// the ids a subclass gives its own push buttons (add_push_button).
#include <map>
#include <string>
#include <vector>

#include "CString.h"
#include "STaskRecord.h"
#include "afx_types.h"
#include "report_grid_layout.h"
#include "std_function.h"
#include "std_unique_ptr.h"

constexpr long kGridFirstButton = 26010;

struct grid_push_button {
    long id = 0;
    CString caption;
    vorn::grid_rect rect;
};

// A group of radio buttons of a subclass's own: one of its choices is on.
// The table keeps the choice and writes it into its variable with the rows
// (OK). Choice n has the control id first_id + n.
struct grid_radio_group {
    CString caption;
    std::vector<CString> choices;
    long first_id = 0;
    int* value = nullptr;
    int current = 0;
    vorn::grid_rect rect;  // where the group's buttons stand, side by side
};

namespace vorn {

// Told when cells must be shown again or the table has ended; the desktop's
// dialog is one.
class ReportGridObserver {
public:
    virtual ~ReportGridObserver() = default;
    virtual void cells_changed() {}
    virtual void buttons_changed() {}
    virtual void ended(int result) {}
};

}  // namespace vorn

class QDlgReportCtr {
public:
    // The extra buttons' handler, called with (dialog, control id, button index).
    using ButtonHandler = std::function<void(QDlgReportCtr&, long, int)>;
    // Shows a table and returns once it has ended. Null: the script's
    // statements drive it (DialogDriver::serve_table).
    using Presenter = std::function<void(QDlgReportCtr&)>;
    static void set_presenter(Presenter presenter);

    QDlgReportCtr();
    virtual ~QDlgReportCtr();
    QDlgReportCtr(const QDlgReportCtr&) = delete;
    QDlgReportCtr& operator=(const QDlgReportCtr&) = delete;

    // Filled before DoModal.
    void set_section(const char* section) { mo_Section = section ? section : ""; }
    const CString& section() const { return mo_Section; }
    void add_record(std::unique_ptr<STaskRecord> record);
    void set_choices(long column, const std::vector<CString>& choices) { mo_Choices[column] = choices; }
    void set_button_count(int count) { mn_Buttons = count; }
    void set_button_handler(ButtonHandler handler) { m_handler = std::move(handler); }
    // A push button of a subclass's own; its press runs OnCommand.
    void add_push_button(long id, const char* caption, vorn::grid_rect rect);
    void move_push_button(long id, vorn::grid_rect rect);
    // A radio group of a subclass's own; value gives the choice it opens
    // with (kept within the choices).
    void add_radio_group(const char* caption, const std::vector<CString>& choices, long first_id, int& value,
                         vorn::grid_rect rect);

    // Lays the table out, shows it and answers IDOK or IDCANCEL.
    int DoModal();

    // What subclasses extend. OnInitDialog lays the table out from its
    // section (the rows are there by then) and answers FALSE for a table
    // without a section; OnOK writes the rows back and ends with IDOK.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnCommand(long id);
    virtual void OnValueChanged(long row, long column);

    // Acting on the open table; each answers "" or why it was refused.
    std::string set_cell(long row, long column, const std::string& text);
    std::string press_cell(long row, long column);
    std::string press_button(long id);
    void select_rows(const std::vector<long>& rows);
    // Turns on the choice of a radio group named by its caption; the choice
    // is named by its text or its number, 1 for the first.
    std::string set_radio(const std::string& caption, const std::string& choice);
    std::string set_radio(size_t group, int choice);
    const std::vector<grid_radio_group>& radio_groups() const { return m_radios; }
    // Called from OnValueChanged: the value just set is refused for that
    // reason (the subclass has put the cell back); set_cell answers it.
    void refuse(const std::string& why) { m_refusal = why; }
    const std::vector<long>& selected_rows() const { return m_selected; }
    // A cell's value set by the table's own code: no checks, no notification.
    void put_text(long row, long column, const CString& text);
    void put_number(long row, long column, double value);
    void put_index(long row, long column, long index);
    // The window title in place of the layout's (after OnInitDialog).
    void set_title(const CString& title) { m_layout.title = title; }
    // The rows' cells into their variables.
    void write_back();
    // Ends the open table with IDOK or IDCANCEL; nothing once it has ended.
    void end(int result);

    bool is_open() const { return m_open; }
    const vorn::report_grid_layout& layout() const { return m_layout; }
    long row_count() const { return static_cast<long>(mo_Records.size()); }
    long column_count() const { return static_cast<long>(m_layout.columns.size()); }
    STaskRecord* record(long row) const;
    const STaskCell* cell(long row, long column) const;
    // What a cell shows: its text, number in its format, choice or caption,
    // then the mark of its item button ("[1]", "[5]", "[x]" or "[ ]").
    CString cell_text(long row, long column) const;
    // The same without the mark.
    CString value_text(long row, long column) const;
    // The value of a row's first cell when the table opened.
    CString row_name(long row) const;
    // Whether a cell takes typed values (the grid's "AllowEdit" and its own).
    bool cell_editable(long row, long column) const;
    const std::vector<CString>* choices(long column) const;
    // OK, Cancel, the extra buttons, then the subclass's own.
    const std::vector<grid_push_button>& buttons() const { return m_buttons; }
    // The title to name the table by: its title, else its section.
    CString name() const;
    void set_observer(vorn::ReportGridObserver* observer) { m_observer = observer; }

    // The innermost table whose DoModal is running, or null.
    static QDlgReportCtr* open_table();

private:
    void changed();
    std::string check_and_store(STaskCell& cell, long column, const std::string& text) const;

    CString mo_Section;
    int mn_Buttons = 0;
    ButtonHandler m_handler;
    std::vector<std::unique_ptr<STaskRecord>> mo_Records;
    std::map<long, std::vector<CString>> mo_Choices;
    vorn::report_grid_layout m_layout;
    std::vector<grid_push_button> m_buttons;
    std::vector<grid_push_button> m_own_buttons;
    std::vector<grid_radio_group> m_radios;
    std::string m_refusal;
    std::vector<CString> m_row_names;
    std::vector<long> m_selected;
    bool m_open = false;
    int m_result = IDCANCEL;
    vorn::ReportGridObserver* m_observer = nullptr;
};
