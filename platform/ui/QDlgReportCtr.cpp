/*
 * Runs a modal grid of rows: the layout is read from the profile, the table is shown by the
 * installed presenter or driven by the script, and DoModal answers with how it ended. Edits change
 * the cells held here; write_back copies cells and radio choices into the caller's variables, on
 * OK and before an extra button's handler. Whoever shows the table acts through set_cell,
 * press_cell, press_button, set_radio and select_rows, and learns of changes through the observer.
 * Running tables sit on a shared stack, so nested ones resolve to the innermost.
 */
#include "QDlgReportCtr.h"

#include <algorithm>

#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "SFunctor.h"
#include "string_helpers.h"

namespace {

// Allocated on first use and never deleted, so it is ready whatever the order of static
// initialisation and still valid while other statics are destroyed.
QDlgReportCtr::Presenter& presenter() {
    static auto* p = new QDlgReportCtr::Presenter;
    return *p;
}

// The tables whose DoModal runs, the innermost last.
std::vector<QDlgReportCtr*>& open_tables() {
    static auto* tables = new std::vector<QDlgReportCtr*>;
    return *tables;
}

// "%g" keeps limits short in messages: 0.5 gives "0.5", where std::to_string would give
// "0.500000". It rounds to six significant digits.
std::string number_text(double v) { return vorn_format("%g", v); }

}  // namespace

void QDlgReportCtr::set_presenter(Presenter p) { presenter() = std::move(p); }

QDlgReportCtr* QDlgReportCtr::open_table() { return open_tables().empty() ? nullptr : open_tables().back(); }

QDlgReportCtr::QDlgReportCtr() = default;

// DoModal's guard normally has taken the table off the stack already; this keeps open_table from
// answering a destroyed one.
QDlgReportCtr::~QDlgReportCtr() {
    auto& tables = open_tables();
    tables.erase(std::remove(tables.begin(), tables.end(), this), tables.end());
}

// Takes ownership. Null is dropped here, which lets the loops over mo_Records dereference each
// entry unchecked.
void QDlgReportCtr::add_record(std::unique_ptr<STaskRecord> record) {
    if (record) mo_Records.push_back(std::move(record));
}

void QDlgReportCtr::add_push_button(long id, const char* caption, vorn::grid_rect rect) {
    // Kept in two lists: OnInitDialog rebuilds m_buttons and appends m_own_buttons to it, while
    // the direct push below makes a button added after that call appear too.
    m_own_buttons.push_back({id, caption ? caption : "", rect});
    m_buttons.push_back(m_own_buttons.back());
    if (m_observer) m_observer->buttons_changed();
}

void QDlgReportCtr::move_push_button(long id, vorn::grid_rect rect) {
    // Both copies must move together, or the next OnInitDialog would bring back the old place from
    // m_own_buttons.
    for (auto* list : {&m_own_buttons, &m_buttons})
        for (grid_push_button& b : *list)
            if (b.id == id) b.rect = rect;
    if (m_observer) m_observer->buttons_changed();
}

void QDlgReportCtr::add_radio_group(const char* caption, const std::vector<CString>& choices, long first_id,
                                    int& value, vorn::grid_rect rect) {
    grid_radio_group g;
    g.caption = caption ? caption : "";
    g.choices = choices;
    g.first_id = first_id;
    // The address of the caller's variable is kept, so that variable must outlive the last
    // write_back.
    g.value = &value;
    // An opening value outside the choices falls back to the first: with three choices, 3 opens at
    // 0. The variable itself stays as it was until write_back.
    g.current = value >= 0 && value < static_cast<int>(choices.size()) ? value : 0;
    g.rect = rect;
    m_radios.push_back(std::move(g));
    if (m_observer) m_observer->buttons_changed();
}

// Group and choice count from 0 here, but the messages count from 1 as a script does.
std::string QDlgReportCtr::set_radio(size_t group, int choice) {
    if (group >= m_radios.size()) return vorn_format("no radio group %zu", group + 1);
    grid_radio_group& g = m_radios[group];
    if (choice < 0 || choice >= static_cast<int>(g.choices.size()))
        return vorn_format("\"%s\" has no choice %d", g.caption.GetString(), choice + 1);
    g.current = choice;
    changed();
    return {};
}

std::string QDlgReportCtr::set_radio(const std::string& caption, const std::string& choice) {
    for (size_t n = 0; n < m_radios.size(); ++n) {
        const grid_radio_group& g = m_radios[n];
        // The first group whose caption matches, exactly or ignoring case, decides the outcome: a
        // bad choice there is refused without trying later groups.
        if (g.caption.view() != caption && g.caption.CompareNoCase(caption.c_str()) != 0) continue;
        // Texts are compared before numbers, so a choice whose text is "2" wins over the second
        // choice. Otherwise "2" becomes index 1.
        for (size_t i = 0; i < g.choices.size(); ++i)
            if (g.choices[i].view() == choice) return set_radio(n, static_cast<int>(i));
        long number = 0;
        if (text_to_long(choice, number) && number >= 1 && number <= static_cast<long>(g.choices.size()))
            return set_radio(n, static_cast<int>(number - 1));
        std::string offered;
        for (const CString& c : g.choices) offered += (offered.empty() ? "" : ", ") + c.str();
        return "\"" + caption + "\": \"" + choice + "\" is not one of the choices (" + offered + ")";
    }
    return "no radio group \"" + caption + "\"";
}

BOOL QDlgReportCtr::OnInitDialog() {
    const bool configured = !mo_Section.IsEmpty();
    // A section without a title has never been laid out: the plug-in's
    // default layouts go into the profile once, and the user's changes
    // stay from then on.
    if (configured && ini_read(mo_Section, "Title", "", nullptr).IsEmpty())
        vorn::write_report_grid_defaults(mo_Section);
    long columns = 0;
    // The widest row sets the number of columns to read; without any columns the reader is given
    // -1 instead.
    for (const auto& r : mo_Records) columns = std::max(columns, r->size());
    const int extra = std::max(0, std::min(mn_Buttons, vorn::kMaxGridButtons));
    m_layout = vorn::read_report_grid_layout(configured ? mo_Section.GetString() : nullptr,
                                             columns > 0 ? columns : -1, extra);
    const auto& l = m_layout;
    // Started afresh on each opening, so buttons from an earlier run do not pile up. The order is
    // OK, Cancel, extras, then the subclass's own.
    m_buttons = {
        {IDOK, "OK", {l.ok_x, l.ok_y, vorn::kDialogButtonWidth, vorn::kDialogButtonHeight}},
        {IDCANCEL, "Cancel", {l.cancel_x, l.cancel_y, vorn::kDialogButtonWidth, vorn::kDialogButtonHeight}},
    };
    // Ids follow the position: the third extra button gets 26010 + 2 = 26012, and press_button
    // subtracts the base again to give its handler index 2.
    for (size_t n = 0; n < l.buttons.size(); ++n)
        m_buttons.push_back({kGridFirstButton + static_cast<long>(n), l.buttons[n].name, l.buttons[n].rect});
    m_buttons.insert(m_buttons.end(), m_own_buttons.begin(), m_own_buttons.end());
    return configured ? TRUE : FALSE;
}

int QDlgReportCtr::DoModal() {
    // A table already running is left alone; the second call just answers IDCANCEL.
    if (m_open) return IDCANCEL;
    OnInitDialog();
    // Names are taken after OnInitDialog, which a subclass may extend, and then stay fixed, so a
    // script can still name a row by its opening value once the first cell has been edited.
    m_row_names.clear();
    for (long r = 0; r < row_count(); ++r) m_row_names.push_back(value_text(r, 0));
    m_selected.clear();
    // Cancel is the result until end() sets another. The return at the bottom reads m_result
    // before the guard's destructor runs, so this line is what makes a presenter that left the
    // table open answer IDCANCEL.
    m_result = IDCANCEL;
    m_open = true;
    open_tables().push_back(this);
    struct closing {
        QDlgReportCtr* table;
        ~closing() {
            auto& tables = open_tables();
            tables.erase(std::remove(tables.begin(), tables.end(), table), tables.end());
            // A presenter that returned, or threw, with the table still open
            // cancelled it.
            if (table->m_open) {
                table->m_open = false;
                table->m_result = IDCANCEL;
            }
        }
    } guard{this};
    if (presenter())
        presenter()(*this);
    else
        vorn::DialogDriver::serve_table(*this);
    return m_result;
}

// The variables are written before the table ends, so an observer told of the end already finds
// them filled. An override that does not call this base version keeps the table open.
void QDlgReportCtr::OnOK() {
    write_back();
    end(IDOK);
}

// Skips write_back, so edits stay in the cells. Values already written for an extra button's
// handler are not taken back.
void QDlgReportCtr::OnCancel() { end(IDCANCEL); }

void QDlgReportCtr::OnCommand(long) {}

void QDlgReportCtr::OnValueChanged(long, long) {}

// Only the first call counts. m_open is cleared before the observer is told, so an observer that
// calls end() again returns at once.
void QDlgReportCtr::end(int result) {
    if (!m_open) return;
    m_result = result;
    m_open = false;
    if (m_observer) m_observer->ended(result);
}

void QDlgReportCtr::write_back() {
    for (const auto& r : mo_Records) r->write_values();
    for (const grid_radio_group& g : m_radios)
        if (g.value) *g.value = g.current;
}

STaskRecord* QDlgReportCtr::record(long row) const {
    return row >= 0 && row < row_count() ? mo_Records[static_cast<size_t>(row)].get() : nullptr;
}

const STaskCell* QDlgReportCtr::cell(long row, long column) const {
    const STaskRecord* r = record(row);
    return r ? r->cell(column) : nullptr;
}

const std::vector<CString>* QDlgReportCtr::choices(long column) const {
    auto found = mo_Choices.find(column);
    return found == mo_Choices.end() ? nullptr : &found->second;
}

CString QDlgReportCtr::name() const { return m_layout.title.IsEmpty() ? mo_Section : m_layout.title; }

// A row added after the opening has no stored name and is named by its present first cell.
CString QDlgReportCtr::row_name(long row) const {
    if (row >= 0 && row < static_cast<long>(m_row_names.size())) return m_row_names[static_cast<size_t>(row)];
    return value_text(row, 0);
}

CString QDlgReportCtr::value_text(long row, long column) const {
    const STaskCell* c = cell(row, column);
    if (!c) return {};
    switch (c->kind) {
        case STaskCellKind::text:
        case STaskCellKind::button: return c->text;
        case STaskCellKind::number: return vorn_format(c->format, c->number);
        case STaskCellKind::combo: {
            const std::vector<CString>* list = choices(column);
            // An index outside the list, or a column without choices, shows as empty text.
            if (list && c->index >= 0 && c->index < static_cast<long>(list->size()))
                return (*list)[static_cast<size_t>(c->index)];
            return {};
        }
    }
    return {};
}

CString QDlgReportCtr::cell_text(long row, long column) const {
    const STaskCell* c = cell(row, column);
    if (!c) return {};
    CString text = value_text(row, column);
    // The space goes in only after some text: "Steel" in state 1 shows "Steel [1]", an empty cell
    // just "[1]".
    const char* gap = text.IsEmpty() ? "" : " ";
    switch (c->item_button) {
        case STaskItemButton::none: break;
        case STaskItemButton::states: text.AppendFormat("%s[%d]", gap, c->state); break;
        case STaskItemButton::icons: text.AppendFormat("%s[%d]", gap, c->icon); break;
        case STaskItemButton::check: text.AppendFormat("%s%s", gap, c->checked ? "[x]" : "[ ]"); break;
    }
    return text;
}

bool QDlgReportCtr::cell_editable(long row, long column) const {
    const STaskCell* c = cell(row, column);
    if (!c || c->kind == STaskCellKind::button || !c->editable || !m_layout.allow_edit) return false;
    // A column beyond those in the layout has no visibility setting and counts as visible; the
    // test also keeps the index within the vector.
    return column >= column_count() || m_layout.columns[static_cast<size_t>(column)].visible;
}

// Stores only a value that passes, so a refused text leaves the cell as it was. The answer is
// empty on success, else the reason.
std::string QDlgReportCtr::check_and_store(STaskCell& c, long column, const std::string& text) const {
    switch (c.kind) {
        case STaskCellKind::text: c.text = text; return {};
        case STaskCellKind::number: {
            double v = 0;
            if (!text_to_double(text, v)) return "\"" + text + "\" is not a number";
            // Limits apply only when lower is below upper, and both ends are allowed: with 0 and
            // 10, 10 passes and 10.5 is refused; with 0 and 0 any number passes.
            if (c.lower < c.upper && (v < c.lower || v > c.upper))
                return text + " is outside [" + number_text(c.lower) + ", " + number_text(c.upper) + "]";
            c.number = v;
            return {};
        }
        case STaskCellKind::combo: {
            const std::vector<CString>* list = choices(column);
            if (list) {
                // Exact matches are tried over the whole list first. With choices "a" and "A",
                // typing "A" picks index 1; a single pass ignoring case would stop at 0.
                for (size_t i = 0; i < list->size(); ++i)
                    if ((*list)[i].view() == text) {
                        c.index = static_cast<long>(i);
                        return {};
                    }
                for (size_t i = 0; i < list->size(); ++i)
                    if ((*list)[i].CompareNoCase(text.c_str()) == 0) {
                        c.index = static_cast<long>(i);
                        return {};
                    }
            }
            std::string offered;
            if (list)
                for (const CString& s : *list) offered += (offered.empty() ? "" : ", ") + s.str();
            return "\"" + text + "\" is not one of the choices (" + offered + ")";
        }
        case STaskCellKind::button: return "a button cell takes no value: press it";
    }
    return {};
}

namespace {

// How a message names a cell: as a script names it.
std::string cell_label(const QDlgReportCtr& t, long row, long column) {
    // A column outside the layout is named by its number counted from 1, so index 3 gives "4".
    std::string caption = column >= 0 && column < t.column_count()
                              ? t.layout().columns[static_cast<size_t>(column)].name.str()
                              : std::to_string(column + 1);
    return "\"" + t.row_name(row).str() + "|" + caption + "\"";
}

}  // namespace

std::string QDlgReportCtr::set_cell(long row, long column, const std::string& text) {
    STaskCell* c = record(row) ? record(row)->cell(column) : nullptr;
    if (!c) return vorn_format("no cell in row %ld, column %ld", row + 1, column + 1);
    if (!cell_editable(row, column)) return cell_label(*this, row, column) + " cannot be edited";
    std::string error = check_and_store(*c, column, text);
    if (!error.empty()) return cell_label(*this, row, column) + ": " + error;
    // With several rows selected, the value goes to the same column of each.
    const bool spread = m_layout.multiple_selection &&
                        std::find(m_selected.begin(), m_selected.end(), row) != m_selected.end();
    for (long other : spread ? m_selected : std::vector<long>{}) {
        STaskCell* o = other == row || !record(other) ? nullptr : record(other)->cell(column);
        // Cells of another kind are passed over because the copied text, number and index mean
        // something only to the same kind; locked and hidden cells are passed over too.
        if (!o || o->kind != c->kind || !cell_editable(other, column)) continue;
        o->text = c->text;
        o->number = c->number;
        o->index = c->index;
    }
    // Emptied first so that a reason left by an earlier refuse() is not reported for this edit.
    // OnValueChanged runs once, for the edited row, not for the rows the value was spread to.
    m_refusal.clear();
    OnValueChanged(row, column);
    // Sent on a refusal too, since the subclass may have put the old value back and the display
    // must follow.
    changed();
    std::string refused;
    refused.swap(m_refusal);
    if (!refused.empty()) return cell_label(*this, row, column) + ": " + refused;
    return {};
}

std::string QDlgReportCtr::press_cell(long row, long column) {
    STaskCell* c = record(row) ? record(row)->cell(column) : nullptr;
    if (!c) return vorn_format("no cell in row %ld, column %ld", row + 1, column + 1);
    // Looks at the cell's own flag, not cell_editable, so a grid that forbids typing can still
    // have its buttons pressed.
    if (!c->editable) return cell_label(*this, row, column) + " cannot be pressed";
    if (c->kind == STaskCellKind::button) {
        // This copy keeps the functor alive while it runs, even if the run replaces or removes the
        // cell that holds it.
        std::shared_ptr<SFunctor> functor = c->functor;
        if (!functor) return cell_label(*this, row, column) + " cannot be pressed";
        const int accepted = functor->RunFunction();
        // The run may have changed the rows, so the cell is looked up again instead of using the
        // old pointer; if it is gone there is nothing left to update.
        c = record(row) ? record(row)->cell(column) : nullptr;
        if (!c) return {};
        c->text = functor->GetCaption();
        // What was confirmed goes to the buttons of the same column in the
        // other selected rows.
        const bool spread = accepted && m_layout.multiple_selection &&
                            std::find(m_selected.begin(), m_selected.end(), row) != m_selected.end();
        if (spread) {
            CStringArray data;
            functor->GetData(data);
            for (long other : m_selected) {
                STaskCell* o = other == row || !record(other) ? nullptr : record(other)->cell(column);
                // A cell sharing the very same functor is skipped, as it already holds the data.
                if (!o || o->kind != STaskCellKind::button || !o->functor || o->functor == functor) continue;
                o->functor->SetData(data);
                o->text = c->text;
            }
        }
        changed();
        return {};
    }
    switch (c->item_button) {
        case STaskItemButton::none: return cell_label(*this, row, column) + " has no button";
        case STaskItemButton::states:
            // Steps 0, 1, 2 and back to 0, with the icon following the state.
            c->state = (c->state + 1) % 3;
            c->icon = c->state;
            break;
        case STaskItemButton::icons: {
            static constexpr COLORREF kColours[3] = {0, 0xFF0000, 255};
            // Steps 4, 5, 6 and back to 4; any other icon starts at 4. That range keeps the colour
            // index below within 0 to 2: icon 4 becomes 5 and takes kColours[1].
            c->icon = c->icon >= 4 && c->icon < 6 ? c->icon + 1 : 4;
            c->text_colour = kColours[c->icon - 4];
            break;
        }
        case STaskItemButton::check: c->checked = !c->checked; break;
    }
    changed();
    return {};
}

std::string QDlgReportCtr::press_button(long id) {
    // Only ids in the present button list are accepted, so an id that belongs to no button never
    // reaches OnCommand.
    auto found = std::find_if(m_buttons.begin(), m_buttons.end(), [id](const grid_push_button& b) { return b.id == id; });
    if (found == m_buttons.end()) return vorn_format("no button %ld", id);
    const long extras = static_cast<long>(m_layout.buttons.size());
    if (id == IDOK) {
        OnOK();
    } else if (id == IDCANCEL) {
        OnCancel();
    } else if (id >= kGridFirstButton && id < kGridFirstButton + extras) {
        if (m_handler) {
            // The handler works with the caller's variables, so they must hold the current cells
            // first. Without a handler nothing is written.
            write_back();
            m_handler(*this, id, static_cast<int>(id - kGridFirstButton));
        }
    } else {
        OnCommand(id);
    }
    changed();
    return {};
}

void QDlgReportCtr::select_rows(const std::vector<long>& rows) {
    m_selected.clear();
    if (!m_layout.selection_enable) return;
    // Rows that do not exist and repeats are dropped, and the given order is kept.
    for (long r : rows)
        if (record(r) && std::find(m_selected.begin(), m_selected.end(), r) == m_selected.end()) m_selected.push_back(r);
    // Single selection keeps the last valid row: 2, 5, 3 leaves 3.
    if (!m_layout.multiple_selection && m_selected.size() > 1) m_selected.erase(m_selected.begin(), m_selected.end() - 1);
}

// Like put_number and put_index, it sets its one field whatever the cell's kind and does not run
// OnValueChanged, so that hook can call it without recursing. A missing cell is ignored.
void QDlgReportCtr::put_text(long row, long column, const CString& text) {
    STaskCell* c = record(row) ? record(row)->cell(column) : nullptr;
    if (!c) return;
    c->text = text;
    changed();
}

void QDlgReportCtr::put_number(long row, long column, double value) {
    STaskCell* c = record(row) ? record(row)->cell(column) : nullptr;
    if (!c) return;
    c->number = value;
    changed();
}

void QDlgReportCtr::put_index(long row, long column, long index) {
    STaskCell* c = record(row) ? record(row)->cell(column) : nullptr;
    if (!c) return;
    c->index = index;
    changed();
}

void QDlgReportCtr::changed() {
    if (m_observer) m_observer->cells_changed();
}
