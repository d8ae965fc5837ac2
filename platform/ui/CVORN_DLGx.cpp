/*
 * Keeps a dialog as a list of rows, where a value row is bound to the caller's variable by an
 * untyped pointer and its kind tells the type behind it. The dlg_item calls append rows after
 * dlg_init, and dlg_display announces them to the observer. A typed text enters through
 * dlg_set_row_value, is checked and stored, is reported to the observer and then reaches the
 * OnGridNotify handler under the manager's guard. The bound variables must outlive their rows. The
 * prompts at the end ask for numbers without any row.
 */
#include "CVORN_DLGx.h"
#include "dialog_codes.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <limits>

#include "CKTUI_Manager.h"
#include "KTUI_command_input.h"
#include "format_check.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "ascii_text.h"
#include "typed_args.h"

namespace {

// Shared by all dialogs and atomic, so that two dialogs built at the same time on different
// threads still get different grid numbers.
std::atomic<long> g_next_grid{1};

// Made on first use and not destroyed at program end, so the order in which static objects start
// and end does not matter to code that sets or uses the namer.
std::function<CString(const CObject*)>& namer() {
    static auto* n = new std::function<CString(const CObject*)>;
    return *n;
}

constexpr std::string_view kBlanks = " \t\r\n";

bool parse_long(std::string_view text, long long& out) {
    std::string_view t = trim_text(text, kBlanks);
    // std::from_chars takes neither a leading plus sign nor blanks, so both are removed before the
    // call.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return false;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    // The whole text must be used up: "12" is taken, "12a" is refused though its first two
    // characters are a number. A number too big for long long is refused through ec.
    return ec == std::errc() && end == t.data() + t.size();
}

bool parse_double(std::string_view text, double& out) {
    std::string_view t = trim_text(text, kBlanks);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return false;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    // std::from_chars also reads "inf" and "nan"; the finite test refuses them, which matters
    // because a NaN would pass the range comparisons made later.
    return ec == std::errc() && end == t.data() + t.size() && std::isfinite(out);
}

// Numbers separated by commas, semicolons or blanks.
bool parse_numbers(std::string_view text, std::vector<double>& out) {
    // Empty text succeeds with an empty list, so a caller that needs a certain count must test the
    // size itself. On failure the numbers read before the bad word remain in out.
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find_first_of(",; \t", i);
        if (j == std::string_view::npos) j = text.size();
        std::string_view word = text.substr(i, j - i);
        // Separators in a row give empty words, which are skipped: "3, 4;;5" gives 3, 4 and 5.
        if (!word.empty()) {
            double d;
            if (!parse_double(word, d)) return false;
            out.push_back(d);
        }
        i = j + 1;
    }
    return true;
}

// Ten significant digits, without trailing zeros: 2.50 gives "2.5" and a third gives
// "0.3333333333". Reading such a text back can therefore differ from the stored double in its last
// digits.
std::string number_text(double v) { return vorn_format("%.10g", v); }

// Bounds count only when lower is below upper. Equal bounds such as 0 and 0, or reversed ones,
// mean that the value has no limits.
bool limited(double lower, double upper) { return lower < upper; }

std::string range_error(const CVORN_DlgRow& r, const std::string& value) {
    return vorn_format("\"%s\": %s is outside [%s, %s]", r.caption.GetString(), value.c_str(),
                       number_text(r.lower).c_str(), number_text(r.upper).c_str());
}

bool word_is_true(std::string_view w, int& flag) {
    std::string t(trim_text(w, kBlanks));
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which the bytes of non-ASCII text can be.
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The comma operator sets flag and then answers true; for an unknown word flag is left
    // untouched.
    if (t == "1" || t == "yes" || t == "true" || t == "on") return flag = 1, true;
    if (t == "0" || t == "no" || t == "false" || t == "off") return flag = 0, true;
    return false;
}

}  // namespace

// The manager is given a pointer to this dialog, which the destructor takes back.
CVORN_DLGx::CVORN_DLGx() : ml_Grid(g_next_grid++) { CKTUI_Manager::get()->add_dialog(this); }

CVORN_DLGx::~CVORN_DLGx() { CKTUI_Manager::get()->remove_dialog(this); }

long CVORN_DLGx::OnGridNotify(unsigned long long, long long) { return 0; }

long CVORN_DLGx::dlg_on_button(long) { return 0; }

// The profile section in which the open groups are remembered. Dialogs that do not override this
// share one section, and so overwrite each other's group states.
CString CVORN_DLGx::dlg_profile_section() const { return "CVORN_DLGx"; }

void CVORN_DLGx::set_record_namer(std::function<CString(const CObject*)> n) { namer() = std::move(n); }

// The name shown for a record: empty for null, else what the installed namer answers, else the
// name of the record's runtime class.
CString CVORN_DLGx::record_name(const CObject* record) {
    if (!record) return CString();
    if (namer()) return namer()(record);
    return record->GetRuntimeClass()->m_lpszClassName;
}

void CVORN_DLGx::dlg_init(int layout, int style, int flag) {
    m_rows.clear();
    // Row ids start again at 1000, so an id kept from an earlier build may now belong to a
    // different row.
    m_next_id = 1000;
    m_current_group = 0;
    ml_Active = 0;
    m_layout[0] = layout;
    m_layout[1] = style;
    m_layout[2] = flag;
}

// Appends a row with the next id, placed in the current group. Use the reference before another
// row is added; dlg_item_buttons copies the id first for that reason.
CVORN_DlgRow& CVORN_DLGx::add_row(DlgRowKind kind, const char* caption, void* var, int enabled) {
    CVORN_DlgRow r;
    r.id = m_next_id++;
    r.kind = kind;
    r.caption = caption ? caption : "";
    r.var = var;
    r.enabled = enabled != 0;
    r.group = m_current_group;
    m_rows.push_back(std::move(r));
    return m_rows.back();
}

// Common to the numeric kinds. The bounds are kept as doubles whatever the type of the variable,
// and are applied when a text is stored, not to the value the variable already has.
long CVORN_DLGx::add_bounded_row(DlgRowKind kind, const char* caption, void* var, double lower, double upper,
                                 int enabled) {
    CVORN_DlgRow& r = add_row(kind, caption, var, enabled);
    r.lower = lower;
    r.upper = upper;
    return r.id;
}

// The id comes from the caller and not from the row counter, because handlers know these buttons
// by fixed ids.
long CVORN_DLGx::dlg_item_Defbutton(long id, const char* caption, int enabled) {
    CVORN_DlgRow r;
    r.id = id;
    r.kind = DlgRowKind::defbutton;
    r.caption = caption ? caption : "";
    r.enabled = enabled != 0;
    // A run, undo or apply button that is added disabled is switched on and off with the pending
    // changes. One that is added enabled stays as it is.
    r.follows_pending = !r.enabled && (id == kButtonRun || id == kButtonUndo || id == kButtonApply);
    m_rows.push_back(std::move(r));
    return id;
}

long CVORN_DLGx::dlg_item_group(const char* caption) {
    // Cleared before the group's own row is added, since that row would otherwise be placed inside
    // the previous group. Groups therefore do not nest; rows added from here on belong to the new
    // one until the next group starts.
    m_current_group = 0;
    CVORN_DlgRow& r = add_row(DlgRowKind::group, caption, nullptr, 1);
    r.expanded = true;
    m_current_group = r.id;
    return r.id;
}

long CVORN_DLGx::dlg_item_text(const char* caption) { return add_row(DlgRowKind::line, caption, nullptr, 1).id; }

long CVORN_DLGx::dlg_item_text(const char* caption, CString& text, int style, int enabled) {
    CVORN_DlgRow& r = add_row(DlgRowKind::text, caption, &text, enabled);
    r.style = style;
    return r.id;
}

long CVORN_DLGx::dlg_item_long(const char* caption, long& value, long lower, long upper, int enabled) {
    return add_bounded_row(DlgRowKind::long_value, caption, &value, lower, upper, enabled);
}

long CVORN_DLGx::dlg_item_int(const char* caption, int& value, int lower, int upper, int enabled) {
    return add_bounded_row(DlgRowKind::int_value, caption, &value, lower, upper, enabled);
}

long CVORN_DLGx::dlg_item_byte(const char* caption, BYTE& value, int lower, int upper, int enabled) {
    return add_bounded_row(DlgRowKind::byte_value, caption, &value, lower, upper, enabled);
}

long CVORN_DLGx::dlg_item_double(const char* caption, double& value, double lower, double upper, int enabled) {
    return add_bounded_row(DlgRowKind::double_value, caption, &value, lower, upper, enabled);
}

long CVORN_DLGx::dlg_item_length(const char* caption, double& value, double lower, double upper, int enabled) {
    return add_bounded_row(DlgRowKind::length, caption, &value, lower, upper, enabled);
}

long CVORN_DLGx::dlg_item_float(const char* caption, float& value, double lower, double upper, int enabled) {
    return add_bounded_row(DlgRowKind::float_value, caption, &value, lower, upper, enabled);
}

long CVORN_DLGx::dlg_item_lengths(const char* caption, std::vector<double>& values, double lower, double upper,
                                  int enabled) {
    return add_bounded_row(DlgRowKind::lengths, caption, &values, lower, upper, enabled);
}

// Binds a table of named numbers. The format is later handed to vorn_format with a single double,
// so it is tested here and replaced when it would ask for anything else.
long CVORN_DLGx::dlg_item_table_S2D(const char* caption, std::map<CString, double>& table, const char* format,
                                    double lower, double upper, int enabled) {
    CVORN_DlgRow& r = add_row(DlgRowKind::table_s2d, caption, &table, enabled);
    r.lower = lower;
    r.upper = upper;
    // One floating conversion and nothing else that converts.
    const std::string f = format ? format : "";
    size_t conversions = 0;
    bool floating = false;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%') continue;
        // A doubled percent sign prints one and takes no argument, so "%.1f%%" still counts as one
        // conversion.
        if (i + 1 < f.size() && f[i + 1] == '%') {
            ++i;
            continue;
        }
        // Skips flags, width, precision and the letter l to reach the conversion letter. In "%.2lf
        // m" that is f, which is accepted. A star is not skipped, so "%*f", which would take a
        // second argument, is refused.
        const size_t end = f.find_first_not_of("-+ #0123456789.l", i + 1);
        ++conversions;
        floating = end != std::string::npos && std::string("fFeEgG").find(f[end]) != std::string::npos;
    }
    // A null format, "%d" and "%f %f" all end up with the default.
    r.format = conversions == 1 && floating ? f.c_str() : "%.3lf";
    return r.id;
}

long CVORN_DLGx::dlg_item_checkbox(const char* caption, int& flag, int enabled) {
    CVORN_DlgRow& r = add_row(DlgRowKind::checkbox, caption, &flag, enabled);
    // The untyped pointer has lost the size of the flag, so style keeps it; reading and storing
    // choose between long and int by this value. The combo rows do the same.
    r.style = sizeof(int);
    return r.id;
}

long CVORN_DLGx::dlg_item_checkbox(const char* caption, long& flag, int enabled) {
    CVORN_DlgRow& r = add_row(DlgRowKind::checkbox, caption, &flag, enabled);
    r.style = sizeof(long);
    return r.id;
}

void CVORN_DLGx::choices_from(CVORN_DlgRow& r, const std::vector<CString>& list) { r.choices = list; }

long CVORN_DLGx::dlg_item_combo(const char* caption, const CStringArray& list, long& index, int enabled) {
    return dlg_item_combo(caption, list.items(), index, enabled);
}

long CVORN_DLGx::dlg_item_combo(const char* caption, const CStringArray& list, int& index, int enabled) {
    return dlg_item_combo(caption, list.items(), index, enabled);
}

long CVORN_DLGx::dlg_item_combo(const char* caption, const std::vector<CString>& list, long& index, int enabled) {
    CVORN_DlgRow& r = add_row(DlgRowKind::combo, caption, &index, enabled);
    r.style = sizeof(long);
    // The row keeps its own copy of the list, so later changes to the caller's list do not reach
    // it. The bound variable holds the zero-based index and not the text.
    choices_from(r, list);
    return r.id;
}

long CVORN_DLGx::dlg_item_combo(const char* caption, const std::vector<CString>& list, int& index, int enabled) {
    CVORN_DlgRow& r = add_row(DlgRowKind::combo, caption, &index, enabled);
    r.style = sizeof(int);
    choices_from(r, list);
    return r.id;
}

long CVORN_DLGx::dlg_item_point(const char* caption, double* xy, const char* format, int flag1, int flag2) {
    CVORN_DlgRow& r = add_row(DlgRowKind::point, caption, xy, 1);
    // The format decides how many numbers the point has: two floating conversions give two, three
    // give three. Any other format is replaced by the two-number default. xy must have room for
    // that many doubles.
    const int n = format_takes(format, "ff") ? 2 : format_takes(format, "fff") ? 3 : -1;
    if (n == 2 || n == 3) {
        r.format = format;
        r.dims = n;
    } else {
        r.format = "%.2lf,%.2lf";
        r.dims = 2;
    }
    r.style = flag1;
    r.enabled = flag2 != 0;
    return r.id;
}

long CVORN_DLGx::dlg_item_filebox(const char* caption, int mode, CString& path, const char* filter, int enabled,
                                  CString* folder) {
    CVORN_DlgRow& r = add_row(DlgRowKind::filebox, caption, &path, enabled);
    r.style = mode;
    r.filter = filter ? filter : "";
    // When a folder variable is given, a path typed into this row is split between the two
    // variables; without one the whole text goes to path.
    r.folder = folder;
    return r.id;
}

CString CVORN_DLGx::dlg_row_folder(long id) const {
    const CVORN_DlgRow* r = dlg_find_row(id);
    return r && r->kind == DlgRowKind::filebox && r->folder ? *r->folder : CString();
}

long CVORN_DLGx::dlg_item_folder(const char* caption, const char* text1, const char* text2, CString& folder,
                                 int enabled) {
    CVORN_DlgRow& r = add_row(DlgRowKind::folder, caption, &folder, enabled);
    r.text1 = text1 ? text1 : "";
    r.text2 = text2 ? text2 : "";
    return r.id;
}

long CVORN_DLGx::dlg_item_colorbox(const char* caption, COLORREF& color, int enabled) {
    return add_row(DlgRowKind::colorbox, caption, &color, enabled).id;
}

long CVORN_DLGx::dlg_item_colorbox(const char* caption, float* rgb, int enabled) {
    CVORN_DlgRow& r = add_row(DlgRowKind::colorbox, caption, rgb, enabled);
    // Marks the variable as three floats of 0 to 1 each, where the other overload binds one
    // COLORREF with parts of 0 to 255.
    r.float_color = true;
    return r.id;
}

long CVORN_DLGx::dlg_item_button(const char* caption, int enabled) {
    return add_row(DlgRowKind::button, caption, nullptr, enabled).id;
}

// Adds one row for the set and below it a row per button. Captions are split at a tab or at the
// two characters "/t", and a last word of 0 or 1 gives the enabled state. "Add 1/tDelete 0" makes
// an enabled "Add" and a disabled "Delete".
long CVORN_DLGx::dlg_item_buttons(const char* captions, int style, int count, ...) {
    std::string all = captions ? captions : "";
    CVORN_DlgRow& row_ref = add_row(DlgRowKind::buttons, captions, nullptr, 1);
    row_ref.style = style;
    const long row_id = row_ref.id;
    std::vector<std::string> pieces;
    size_t i = 0;
    while (i <= all.size()) {
        size_t slash = all.find("/t", i);
        size_t tab = all.find('\t', i);
        // npos is the largest size_t, so the minimum picks the nearer separator even when just one
        // of the two is found.
        size_t j = std::min(slash, tab);
        // Skips two characters for "/t" and one for a tab. With no separator left, next goes past
        // the end, which stops the loop after the last piece.
        size_t next = j == std::string::npos ? all.size() + 1 : j + (j == slash ? 2 : 1);
        if (j == std::string::npos) j = all.size();
        std::string piece(trim_text(std::string_view(all).substr(i, j - i), kBlanks));
        if (!piece.empty()) pieces.push_back(piece);
        i = next;
    }
    va_list ap;
    va_start(ap, count);
    bool more_ids = true;
    for (const std::string& piece : pieces) {
        std::string label = piece;
        int enabled = 1;
        size_t blank = piece.find_last_of(" \t");
        // The digit must be the last character with a blank right before it: "Floor 1" loses its
        // 1, while "Floor1" and "Floor 12" stay whole.
        if (blank != std::string::npos && blank + 2 == piece.size() && (piece.back() == '0' || piece.back() == '1')) {
            enabled = piece.back() - '0';
            label = std::string(trim_text(std::string_view(piece).substr(0, blank), kBlanks));
        }
        CVORN_DlgRow& b = add_row(DlgRowKind::buttons_item, label.c_str(), nullptr, enabled);
        // Ties the button to the row of its set; its own id is the one that notifications carry.
        b.parent = row_id;
        // The loop runs over the captions and not over count, so the caller must pass one long
        // pointer per non-empty caption, or end the list early with a null pointer. After a null
        // no further argument is read.
        if (more_ids) {
            long* id_out = va_arg(ap, long*);
            if (id_out)
                *id_out = b.id;
            else
                more_ids = false;
        }
    }
    va_end(ap);
    return row_id;
}

// Adds a choice among records. The names are taken once, when the row is made, so a record renamed
// later keeps its old text in the list.
long CVORN_DLGx::dlg_item_records_row(const char* caption, const std::vector<CObject*>& records, CObject* chosen,
                                      std::function<void(CObject*)> choose, int flag) {
    CVORN_DlgRow& r = add_row(DlgRowKind::records, caption, nullptr, 1);
    r.style = flag;
    r.objects = records;
    r.chosen = chosen;
    r.choose = std::move(choose);
    // Choices and objects stay parallel, since an index found among the names is used to pick the
    // object.
    for (const CObject* o : records) r.choices.push_back(record_name(o));
    // This row may be added while the dialog is already shown, so the observer is told at once;
    // before that, dlg_display does it.
    if (m_displayed && m_observer) m_observer->layout_changed();
    return r.id;
}

long CVORN_DLGx::dlg_item_expand() {
    for (CVORN_DlgRow& r : m_rows)
        if (r.kind == DlgRowKind::group) r.expanded = true;
    return 1;
}

long CVORN_DLGx::dlg_display() {
    // Done first, so that the buttons already have their proper state when the observer lays out
    // the rows.
    dlg_follow_pending_changes();
    m_displayed = true;
    if (m_observer) m_observer->layout_changed();
    return 1;
}

// Removes the rows but leaves the bound variables alone. The id counter runs on, so rows added
// without a new dlg_init get ids not used before.
void CVORN_DLGx::destroy_XTPDialog() {
    m_rows.clear();
    m_current_group = 0;
    m_displayed = false;
    if (m_observer) m_observer->layout_changed();
}

void CVORN_DLGx::dlg_set_title(const char* title) { mo_Title = title ? title : ""; }

const CVORN_DlgRow* CVORN_DLGx::dlg_find_row(long id) const {
    for (const CVORN_DlgRow& r : m_rows)
        if (r.id == id) return &r;
    return nullptr;
}

// The lookup is shared with the const version; the cast is allowed because this method runs on a
// non-const dialog.
CVORN_DlgRow* CVORN_DLGx::row(long id) { return const_cast<CVORN_DlgRow*>(dlg_find_row(id)); }

// Answers the id itself when a row has it, else -1, so a caller can test whether an item is still
// there.
long CVORN_DLGx::dlg_getItemID(long long item) const {
    const CVORN_DlgRow* r = dlg_find_row(static_cast<long>(item));
    return r ? r->id : -1;
}

// Null means either that there is no such row or that the row has no variable, as with groups,
// buttons and record choices.
void* CVORN_DLGx::dlg_itemget_obj(long id) const {
    const CVORN_DlgRow* r = dlg_find_row(id);
    return r ? r->var : nullptr;
}

void CVORN_DLGx::changed(long id) {
    if (m_observer) m_observer->row_changed(id);
}

void CVORN_DLGx::dlg_itemset_caption(long id, const char* caption) {
    if (CVORN_DlgRow* r = row(id)) {
        r->caption = caption ? caption : "";
        changed(id);
    }
}

CString CVORN_DLGx::dlg_itemget_caption(long id) const {
    const CVORN_DlgRow* r = dlg_find_row(id);
    return r ? r->caption : CString();
}

// Reports the rows bound to this variable, after code has changed it directly. A null is ignored
// here, whereas dlg_flushControl_Item takes it as a request to report all rows. The observer must
// not add or remove rows during the loop.
void CVORN_DLGx::dlg_updateControl_Item(const void* variable) {
    for (const CVORN_DlgRow& r : m_rows)
        if (variable && r.var == variable) changed(r.id);
}

void CVORN_DLGx::dlg_enableControl_Item(long id, int enabled) {
    if (CVORN_DlgRow* r = row(id)) {
        r->enabled = enabled != 0;
        // A state set by hand wins from now on: the button no longer follows the pending changes.
        r->follows_pending = false;
        changed(id);
    }
}

// The number of changes not yet applied. A dialog with buttons that follow it overrides this; with
// the 0 answered here such buttons stay disabled.
long CVORN_DLGx::dlg_pending_changes() { return 0; }

void CVORN_DLGx::dlg_follow_pending_changes() {
    bool any = false;
    for (const CVORN_DlgRow& r : m_rows) any = any || r.follows_pending;
    // Leaves before dlg_pending_changes is called, so a dialog without following buttons does not
    // pay for the count.
    if (!any) return;
    const bool pending = dlg_pending_changes() > 0;
    for (CVORN_DlgRow& r : m_rows)
        if (r.follows_pending && r.enabled != pending) {
            r.enabled = pending;
            changed(r.id);
        }
}

void CVORN_DLGx::dlg_flushControl_Item(const void* variable) {
    for (const CVORN_DlgRow& r : m_rows)
        if (!variable || r.var == variable) changed(r.id);
}

void CVORN_DLGx::dlg_set_activeControl(long id) {
    // Records the active row without notifying the handler, unlike dlg_focus_row. An unknown id
    // leaves the present one.
    if (dlg_find_row(id)) ml_Active = id;
}

int CVORN_DLGx::dlg_itemget_expand(long id) const {
    const CVORN_DlgRow* r = dlg_find_row(id);
    return r && r->kind == DlgRowKind::group && r->expanded ? 1 : 0;
}

// Sets the state from code: the observer is told, but OnGridNotify is not called. dlg_expand_row
// is the way for a user's action, which does call it.
void CVORN_DLGx::dlg_itemset_expand(long id, int expanded) {
    CVORN_DlgRow* r = row(id);
    if (!r || r->kind != DlgRowKind::group) return;
    r->expanded = expanded != 0;
    changed(id);
}

void CVORN_DLGx::dlg_expand_groups_set(int on) { m_expand_memory = on != 0; }

std::vector<bool> CVORN_DLGx::group_states() const {
    std::vector<bool> s;
    for (const CVORN_DlgRow& r : m_rows)
        if (r.kind == DlgRowKind::group) s.push_back(r.expanded);
    return s;
}

// The open state is kept as one digit per group, in group order.
void CVORN_DLGx::dlg_expand_groups_read() {
    // Nothing is read or written until dlg_expand_groups_set has switched the memory on. The group
    // rows must exist before this call, since it sets their state directly.
    if (!m_expand_memory) return;
    CString kept = ini_read(dlg_profile_section(), "dlg.expand.groups", "", nullptr);
    size_t i = 0;
    for (CVORN_DlgRow& r : m_rows) {
        if (r.kind != DlgRowKind::group) continue;
        // Digits are matched by position. With "10" kept and three groups, the first is opened,
        // the second closed and the third keeps its state. Inserting a group therefore shifts the
        // digits of those after it.
        if (i < kept.str().size()) r.expanded = kept.str()[i] != '0';
        ++i;
    }
}

void CVORN_DLGx::dlg_expand_groups_write() {
    if (!m_expand_memory) return;
    std::string kept;
    for (bool open : group_states()) kept += open ? '1' : '0';
    // A dialog without groups writes nothing, so a text kept earlier is not replaced by an empty
    // one.
    if (!kept.empty()) ini_write(dlg_profile_section(), "dlg.expand.groups", nullptr, "%s", kept.c_str());
}

// Reads the variable as it is now, so a value changed by code shows without any call to the row.
// The kind decides the cast, hence a row's kind and variable must agree. Rows without a value, and
// unknown ids, give an empty text.
CString CVORN_DLGx::dlg_row_value_text(long id) const {
    const CVORN_DlgRow* r = dlg_find_row(id);
    if (!r) return CString();
    switch (r->kind) {
        case DlgRowKind::text:
        case DlgRowKind::filebox:
        case DlgRowKind::folder: return *static_cast<const CString*>(r->var);
        case DlgRowKind::long_value: return vorn_format("%ld", *static_cast<const long*>(r->var));
        case DlgRowKind::int_value: return vorn_format("%d", *static_cast<const int*>(r->var));
        case DlgRowKind::byte_value: return vorn_format("%d", *static_cast<const BYTE*>(r->var));
        case DlgRowKind::double_value:
        case DlgRowKind::length: return number_text(*static_cast<const double*>(r->var));
        case DlgRowKind::float_value: return number_text(*static_cast<const float*>(r->var));
        case DlgRowKind::lengths: {
            std::string t;
            // The comma goes before each number but the first: 3 and 4.5 give "3,4.5", which
            // parse_numbers reads back.
            for (double d : *static_cast<const std::vector<double>*>(r->var)) t += (t.empty() ? "" : ",") + number_text(d);
            return t;
        }
        case DlgRowKind::checkbox: {
            long v = r->style == sizeof(long) ? *static_cast<const long*>(r->var) : *static_cast<const int*>(r->var);
            return v ? "1" : "0";
        }
        case DlgRowKind::combo: {
            long i = r->style == sizeof(long) ? *static_cast<const long*>(r->var) : *static_cast<const int*>(r->var);
            // An index outside the list, such as -1 for no choice, gives an empty text instead of
            // an access beyond the choices.
            return i >= 0 && static_cast<size_t>(i) < r->choices.size() ? r->choices[static_cast<size_t>(i)] : CString();
        }
        case DlgRowKind::point: {
            const double* p = static_cast<const double*>(r->var);
            // dims and format were set together in dlg_item_point, so the number of arguments
            // matches the conversions.
            return r->dims == 3 ? vorn_format(r->format, p[0], p[1], p[2]) : vorn_format(r->format, p[0], p[1]);
        }
        case DlgRowKind::colorbox: {
            if (r->float_color) {
                const float* c = static_cast<const float*>(r->var);
                return vorn_format("%s,%s,%s", number_text(c[0]).c_str(), number_text(c[1]).c_str(),
                                   number_text(c[2]).c_str());
            }
            COLORREF c = *static_cast<const COLORREF*>(r->var);
            return vorn_format("%d,%d,%d", GetRValue(c), GetGValue(c), GetBValue(c));
        }
        case DlgRowKind::records: return record_name(r->chosen);
        case DlgRowKind::table_s2d: {
            std::string t;
            // Pairs come out in the order of the map's keys, each closed by a semicolon:
            // "A=1.000;B=2.500;" with the default format.
            for (const auto& [name, value] : *static_cast<const std::map<CString, double>*>(r->var))
                t += name.str() + "=" + vorn_format(r->format, value) + ";";
            return t;
        }
        default: return CString();
    }
}

// Turns a text into the row's value. It answers an empty string on success, else the message for
// the user. Parsing and range tests come before the store, so a refused text leaves the bound
// variable as it was.
std::string CVORN_DLGx::check_and_store(CVORN_DlgRow& r, const std::string& text) {
    const char* cap = r.caption.GetString();
    // lo and hi are the limits of the variable's type and hold even for a row without bounds, so
    // the narrowing casts below cannot lose digits. The row's own bounds come on top of them.
    auto integer = [&](long long lo, long long hi, long long& v) -> std::string {
        if (!parse_long(text, v)) return vorn_format("\"%s\": \"%s\" is not a whole number", cap, text.c_str());
        if (v < lo || v > hi || (limited(r.lower, r.upper) && (v < r.lower || v > r.upper)))
            return limited(r.lower, r.upper) ? range_error(r, text)
                                             : vorn_format("\"%s\": %s is out of range", cap, text.c_str());
        return {};
    };
    auto real = [&](double& v) -> std::string {
        if (!parse_double(text, v)) return vorn_format("\"%s\": \"%s\" is not a number", cap, text.c_str());
        if (limited(r.lower, r.upper) && (v < r.lower || v > r.upper)) return range_error(r, text);
        return {};
    };
    std::string err;
    switch (r.kind) {
        case DlgRowKind::filebox:
            if (r.folder) {
                // A path with a folder of its own: the folder to the
                // folder's row, the name to this one (as a typed file= is
                // taken).
                const CString before = *r.folder;
                vorn::take_file_arg(CString(text.c_str()), *r.folder, *static_cast<CString*>(r.var));
                // The folder usually shows in a row of its own, found by its variable. This row is
                // reported by dlg_set_row_value.
                if (*r.folder != before) dlg_flushControl_Item(r.folder);
                return {};
            }
            *static_cast<CString*>(r.var) = text;
            return {};
        case DlgRowKind::text:
        case DlgRowKind::folder: *static_cast<CString*>(r.var) = text; return {};
        case DlgRowKind::long_value: {
            long long v;
            if (!(err = integer(std::numeric_limits<long>::min(), std::numeric_limits<long>::max(), v)).empty())
                return err;
            *static_cast<long*>(r.var) = static_cast<long>(v);
            return {};
        }
        case DlgRowKind::int_value: {
            long long v;
            if (!(err = integer(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v)).empty())
                return err;
            *static_cast<int*>(r.var) = static_cast<int>(v);
            return {};
        }
        case DlgRowKind::byte_value: {
            long long v;
            // 0 to 255 is enforced whatever bounds the row was given, as a BYTE holds no more.
            if (!(err = integer(0, 255, v)).empty()) return err;
            *static_cast<BYTE*>(r.var) = static_cast<BYTE>(v);
            return {};
        }
        case DlgRowKind::double_value:
        case DlgRowKind::length: {
            double v;
            if (!(err = real(v)).empty()) return err;
            *static_cast<double*>(r.var) = v;
            return {};
        }
        case DlgRowKind::float_value: {
            double v;
            if (!(err = real(v)).empty()) return err;
            // Casting a double beyond the float range is undefined, so 1e39, a valid double, is
            // refused here.
            if (std::fabs(v) > std::numeric_limits<float>::max())
                return vorn_format("\"%s\": %s is out of range", cap, text.c_str());
            *static_cast<float*>(r.var) = static_cast<float>(v);
            return {};
        }
        case DlgRowKind::lengths: {
            // Read into a local list, so that one bad or outlying number leaves the whole bound
            // list unchanged. An empty text is accepted and empties it.
            std::vector<double> values;
            if (!parse_numbers(text, values)) return vorn_format("\"%s\": \"%s\" is not a list of numbers", cap, text.c_str());
            for (double v : values)
                if (limited(r.lower, r.upper) && (v < r.lower || v > r.upper)) return range_error(r, number_text(v));
            *static_cast<std::vector<double>*>(r.var) = values;
            return {};
        }
        case DlgRowKind::table_s2d: {
            // The text replaces the whole table: names it does not mention are gone afterwards.
            // "A=1; B=2.5" leaves exactly two entries.
            std::map<CString, double> table;
            size_t i = 0;
            while (i <= text.size()) {
                size_t j = text.find(';', i);
                if (j == std::string::npos) j = text.size();
                const std::string pair(trim_text(std::string_view(text).substr(i, j - i), kBlanks));
                i = j + 1;
                // Lets the closing semicolon that dlg_row_value_text writes, and doubled ones,
                // pass without an error.
                if (pair.empty()) continue;
                const size_t eq = pair.find('=');
                // A piece without an equals sign gets an empty name, and the test below then
                // refuses it before its value part is looked at.
                const std::string name = eq == std::string::npos ? std::string() : std::string(trim_text(pair.substr(0, eq), kBlanks));
                double v;
                if (name.empty() || !parse_double(trim_text(pair.substr(eq + 1), kBlanks), v))
                    return vorn_format("\"%s\": \"%s\" is not name=value", cap, pair.c_str());
                if (limited(r.lower, r.upper) && (v < r.lower || v > r.upper)) return range_error(r, pair);
                // emplace does not overwrite, so a false answer means the name came earlier in the
                // same text.
                if (!table.emplace(CString(name.c_str()), v).second)
                    return vorn_format("\"%s\": %s is named twice", cap, name.c_str());
            }
            *static_cast<std::map<CString, double>*>(r.var) = std::move(table);
            return {};
        }
        case DlgRowKind::checkbox: {
            int flag;
            if (!word_is_true(text, flag)) return vorn_format("\"%s\": \"%s\" is not 1 or 0", cap, text.c_str());
            if (r.style == sizeof(long))
                *static_cast<long*>(r.var) = flag;
            else
                *static_cast<int*>(r.var) = flag;
            return {};
        }
        case DlgRowKind::combo:
        case DlgRowKind::records: {
            // An exact match is tried first, then one without regard to case, then "#n" as a
            // zero-based index. With choices "RC" and "SRC", "src" gives 1 and "#0" gives 0. A
            // choice whose own text is "#1" wins over the index form.
            std::string_view t = trim_text(text, kBlanks);
            long index = -1;
            // The loop ends at the first match, so of several choices with the same text the later
            // ones can be reached through "#n" alone.
            for (size_t i = 0; i < r.choices.size() && index < 0; ++i)
                if (r.choices[i].view() == t) index = static_cast<long>(i);
            for (size_t i = 0; i < r.choices.size() && index < 0; ++i)
                if (r.choices[i].CompareNoCase(std::string(t).c_str()) == 0) index = static_cast<long>(i);
            long long n;
            if (index < 0 && !t.empty() && t.front() == '#' && parse_long(t.substr(1), n) && n >= 0 &&
                static_cast<size_t>(n) < r.choices.size())
                index = static_cast<long>(n);
            if (index < 0) return vorn_format("\"%s\": no choice \"%s\"", cap, text.c_str());
            if (r.kind == DlgRowKind::records) {
                r.chosen = r.objects[static_cast<size_t>(index)];
                // Runs before the observer and the handler hear of the choice. The row is still
                // read after it returns, so the function must not remove or rebuild this dialog's
                // rows.
                if (r.choose) r.choose(r.chosen);
            } else if (r.style == sizeof(long)) {
                *static_cast<long*>(r.var) = index;
            } else {
                *static_cast<int*>(r.var) = static_cast<int>(index);
            }
            return {};
        }
        case DlgRowKind::point: {
            std::vector<double> values;
            // The count must equal dims exactly, because the copy below writes as many doubles as
            // were typed.
            if (!parse_numbers(text, values) || static_cast<int>(values.size()) != r.dims)
                return vorn_format("\"%s\": \"%s\" is not %d numbers", cap, text.c_str(), r.dims);
            std::copy(values.begin(), values.end(), static_cast<double*>(r.var));
            return {};
        }
        case DlgRowKind::colorbox: {
            std::vector<double> values;
            double top = r.float_color ? 1.0 : 255.0;
            bool ok = parse_numbers(text, values) && values.size() == 3;
            // COLORREF parts must also be whole: "0.5,0,0" is accepted for a float colour and
            // refused for a COLORREF, while "255,128,0" is the other way round.
            for (double v : values) ok = ok && v >= 0 && v <= top && (r.float_color || v == std::floor(v));
            if (!ok)
                return vorn_format("\"%s\": \"%s\" is not a colour r,g,b (each 0 to %s)", cap, text.c_str(),
                                   r.float_color ? "1" : "255");
            if (r.float_color) {
                float* c = static_cast<float*>(r.var);
                for (int i = 0; i < 3; ++i) c[i] = static_cast<float>(values[static_cast<size_t>(i)]);
            } else {
                *static_cast<COLORREF*>(r.var) = RGB(static_cast<int>(values[0]), static_cast<int>(values[1]),
                                                     static_cast<int>(values[2]));
            }
            return {};
        }
        default: return vorn_format("\"%s\" takes no value", cap);
    }
}

long CVORN_DLGx::notify(unsigned long long code, long id) {
    // The handler may rebuild the rows or end the command: nothing of this
    // object is touched after it returns.
    // Inside the guarded call the owner is still there (commands end only
    // when no command code runs).
    // Moving the focus or opening a group gives the dialog nothing.
    if (code != kGridRowChosen && code != kGridGroupExpanded) KTUI_dialog_input(this);
    // The guard gets copies of the code and id. The following buttons are brought up to date after
    // the handler and inside the guard, since the handler may have changed the number of pending
    // changes.
    return CKTUI_Manager::get()->run_guarded("OnGridNotify", [this, code, id] {
        const long answer = OnGridNotify(code, static_cast<long long>(id));
        dlg_follow_pending_changes();
        return answer;
    });
}

// The way in for a value typed by the user or a script. A missing or disabled row and a refused
// text give a message and notify nobody. Otherwise the variable is stored first, so the observer
// and then the handler already see the new value.
std::string CVORN_DLGx::dlg_set_row_value(long id, const std::string& text) {
    CVORN_DlgRow* r = row(id);
    if (!r) return vorn_format("no row %ld", id);
    if (!r->enabled) return vorn_format("\"%s\" is disabled", r->caption.GetString());
    std::string err = check_and_store(*r, text);
    if (!err.empty()) return err;
    // Worked out before the handler runs, because the row may no longer exist once notify returns.
    unsigned long long code = kGridValueChanged;
    if (r->kind == DlgRowKind::checkbox) code = kGridButton;
    if (r->kind == DlgRowKind::combo || r->kind == DlgRowKind::records) code = kGridChoiceChanged;
    changed(id);
    notify(code, id);
    return {};
}

std::string CVORN_DLGx::dlg_press_row(long id) {
    CVORN_DlgRow* r = row(id);
    if (!r) return vorn_format("no row %ld", id);
    if (!r->enabled) return vorn_format("\"%s\" is disabled", r->caption.GetString());
    switch (r->kind) {
        case DlgRowKind::defbutton:
            // Leaving the dialog does not count as input to it; the other fixed buttons do.
            if (id != kButtonLeave) KTUI_dialog_input(this);
            // These buttons reach dlg_on_button and not OnGridNotify, but under the same guard and
            // with the same update of the following buttons afterwards.
            CKTUI_Manager::get()->run_guarded("button", [this, id] {
                const long answer = dlg_on_button(id);
                dlg_follow_pending_changes();
                return answer;
            });
            return {};
        case DlgRowKind::button: notify(kGridButton, id); return {};
        case DlgRowKind::buttons_item: notify(kGridButtonsItem, id); return {};
        // Pressing a group opens it and does not toggle it: a second press finds it open and does
        // nothing.
        case DlgRowKind::group: return dlg_expand_row(id, 1);
        default: return vorn_format("\"%s\" is not a button", r->caption.GetString());
    }
}

std::string CVORN_DLGx::dlg_expand_row(long id, int expanded) {
    CVORN_DlgRow* r = row(id);
    if (!r) return vorn_format("no row %ld", id);
    if (r->kind != DlgRowKind::group) return vorn_format("\"%s\" is not a group", r->caption.GetString());
    const bool open = expanded != 0;
    // No change, no notice: the handler is called for a real opening or closing, so code that
    // repeats the present state does not set it off.
    if (r->expanded == open) return {};
    r->expanded = open;
    changed(id);
    notify(kGridGroupExpanded, id);
    return {};
}

// Passes a request for the row to the handler without touching its value. Unlike setting or
// pressing, it also works on a disabled row.
std::string CVORN_DLGx::dlg_request_row(long id) {
    if (!row(id)) return vorn_format("no row %ld", id);
    notify(kGridRowRequest, id);
    return {};
}

std::string CVORN_DLGx::dlg_focus_row(long id) {
    if (!row(id)) return vorn_format("no row %ld", id);
    // Set before the notice, so the handler finds ml_Active already on the new row.
    ml_Active = id;
    notify(kGridRowChosen, id);
    return {};
}

namespace {

// A prompt's input, refused (and reported) when it is not what was asked.
std::optional<std::vector<double>> prompt_numbers(const char* prompt, const char* title, const std::string& initial,
                                                  double lower, double upper, int min_count, int max_count) {
    std::optional<std::string> in = vorn::MessageService::get().ask_text(prompt, title, initial.c_str());
    // A cancelled prompt ends quietly; a wrong entry below is reported as an error. Both look the
    // same to the caller.
    if (!in) return std::nullopt;
    std::vector<double> values;
    // The count is tested together with the parsing, and the bounds afterwards on each number. One
    // value outside them refuses the entire input.
    bool ok = parse_numbers(*in, values) && static_cast<int>(values.size()) >= min_count &&
              static_cast<int>(values.size()) <= max_count;
    for (double v : values) ok = ok && (!limited(lower, upper) || (v >= lower && v <= upper));
    if (!ok) {
        CKTUI_Manager::get()->report_error(vorn_format("NG: \"%s\" refused for \"%s\"", in->c_str(), prompt ? prompt : ""));
        return std::nullopt;
    }
    return values;
}

}  // namespace

// Offers the present value as the initial text. It answers 1 with value replaced, or 0 with value
// untouched.
int CVORN_DLGx::dlg_get_double(const char* prompt, const char* title, double lower, double upper, double& value) {
    auto v = prompt_numbers(prompt, title, number_text(value), lower, upper, 1, 1);
    if (!v) return 0;
    value = (*v)[0];
    return 1;
}

// Takes the title before the prompt, the reverse of dlg_get_double, and both are plain strings, so
// a swapped call still compiles.
int CVORN_DLGx::dlg_get_long(const char* title, const char* prompt, long lower, long upper, long& value) {
    auto v = prompt_numbers(prompt, title, vorn_format("%ld", value), static_cast<double>(lower),
                            static_cast<double>(upper), 1, 1);
    if (!v) return 0;
    double d = (*v)[0];
    // The input was read as a double, so 2.5 has to be refused here. 9.0e15 lies just under 2^53,
    // up to which a double holds whole numbers exactly.
    if (d != std::floor(d) || std::fabs(d) > 9.0e15) {
        CKTUI_Manager::get()->report_error(vorn_format("NG: \"%s\" is not a whole number", number_text(d).c_str()));
        return 0;
    }
    value = static_cast<long>(d);
    return 1;
}

// With count 0 or more, exactly that many numbers are asked for and the present ones are offered.
// A negative count asks for one to three with an empty start, so values must then have room for
// three. The answer is how many were stored, 0 when none were.
int CVORN_DLGx::dlg_get_lengths(const char* prompt, const char* title, double lower, double upper, double* values,
                                int count) {
    if (!values) return 0;
    int shown = count < 0 ? 0 : count;
    std::string initial;
    for (int i = 0; i < shown; ++i) initial += (i ? "," : "") + number_text(values[i]);
    auto v = prompt_numbers(prompt, title, initial, lower, upper, count < 0 ? 1 : count, count < 0 ? 3 : count);
    if (!v) return 0;
    std::copy(v->begin(), v->end(), values);
    return static_cast<int>(v->size());
}
