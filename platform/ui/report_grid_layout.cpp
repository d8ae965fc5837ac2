/*
 * Turns one profile section into a report_grid_layout and writes the default sections it can be
 * read from. Each read starts from a struct that already holds its defaults and overwrites a field
 * only when the stored text parses, so one bad key costs only that key. Numbers go through
 * read_longs, with small wrappers that add the size checks. The default writer fills in absent
 * keys alone, so it can run ahead of the reader without undoing stored settings. Column and button
 * keys count from 0.
 */
#include "report_grid_layout.h"

#include <string>

#include "KTUI_profile.h"
#include "string_helpers.h"

namespace vorn {

namespace {

// The whole numbers of a value separated by commas; false unless there are
// exactly count of them.
bool read_longs(const char* section, const char* key, long* out, int count) {
    // The view taken below points into value, so value has to stay alive until the parsing ends.
    const CString value = ini_read(section, key, "", nullptr);
    if (value.IsEmpty()) return false;
    std::string_view text = value.view();
    // Room for four numbers, so count may be at most 4. They are gathered here and copied to out
    // only after all have parsed; a failed read leaves the caller's values untouched.
    long read[4] = {0, 0, 0, 0};
    int n = 0;
    while (true) {
        const size_t comma = text.find(',');
        // The count test comes first, so a surplus part ends the read before read[n] is touched:
        // with count 4, a fifth part finds n at 4. When no comma is left, comma is npos and substr
        // takes the whole rest as the last part.
        if (n == count || !text_to_long(text.substr(0, comma), read[n])) return false;
        ++n;
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    // Too few parts end here: "750" read with count 2 leaves the loop with n at 1.
    if (n != count) return false;
    for (int i = 0; i < count; ++i) out[i] = read[i];
    return true;
}

// A failed read leaves value as the caller set it. Negative numbers are accepted too; range checks
// are up to the caller.
void read_long(const char* section, const char* key, long& value) { read_longs(section, key, &value, 1); }

void read_switch(const char* section, const char* key, bool& value) {
    long v = 0;
    // Any number but 0 switches on, so "2" and "-1" count as true.
    if (read_longs(section, key, &v, 1)) value = v != 0;
}

// A size pair or rectangle read whole, and kept only when its sizes are
// above 0.
void read_size(const char* section, const char* key, long& width, long& height) {
    long v[2];
    // Both sizes are taken or neither: "750,0" keeps the width and height already there.
    if (read_longs(section, key, v, 2) && v[0] > 0 && v[1] > 0) {
        width = v[0];
        height = v[1];
    }
}

void read_rect(const char* section, const char* key, grid_rect& rect) {
    long v[4];
    // Only the sizes are checked; x and y may be 0 or negative.
    if (read_longs(section, key, v, 4) && v[2] > 0 && v[3] > 0) rect = {v[0], v[1], v[2], v[3]};
}

void read_point(const char* section, const char* key, long& x, long& y) {
    long v[2];
    if (!read_longs(section, key, v, 2)) return;
    x = v[0];
    y = v[1];
}

// format must hold exactly one %ld, to match the long n.
std::string key_of(const char* format, long n) {
    CString key;
    key.Format(format, n);
    return key.str();
}

// The columns the section names one after the other from the first.
long named_columns(const char* section) {
    // Counting stops at the first missing or empty name, so names at 0, 1 and 3 give 2 columns.
    long n = 0;
    while (!ini_read(section, key_of("Columns%ld_Name", n).c_str(), "", nullptr).IsEmpty()) ++n;
    return n;
}

grid_column_layout read_column(const char* section, long n) {
    grid_column_layout c;
    c.name = ini_read(section, key_of("Columns%ld_Name", n).c_str(), "", nullptr);
    // Keys count from 0 but the shown number from 1: column 0 without a name is titled "1".
    if (c.name.IsEmpty()) c.name.Format("%ld", n + 1);
    // Read into a copy, so that a width of 0 or less can be refused without losing the default in
    // c.width.
    long width = c.width;
    read_long(section, key_of("Columns%ld_Width", n).c_str(), width);
    if (width > 0) c.width = width;
    read_switch(section, key_of("Columns%ld_AutoSize", n).c_str(), c.auto_size);
    read_long(section, key_of("Columns%ld_IconID", n).c_str(), c.icon);
    read_switch(section, key_of("Columns%ld_Sortable", n).c_str(), c.sortable);
    read_switch(section, key_of("Columns%ld_Visible", n).c_str(), c.visible);
    read_switch(section, key_of("Columns%ld_ComboBox_AllowEdit", n).c_str(), c.combo_allow_edit);
    return c;
}

grid_button_layout read_button(const char* section, long n) {
    grid_button_layout b;
    const std::string name_key = key_of("ButtonName%ld", n);
    // The key is its own fallback: without a stored name, button 0 is called "ButtonName0".
    b.name = ini_read(section, name_key.c_str(), name_key.c_str(), nullptr);
    b.rect = {10, 10, 0, 0};
    long v[4];
    // Not read_rect, which would drop the position along with a bad size: "20,30,0,0" puts the
    // button at 20,30 with the standard 75 by 23. One bad size replaces both.
    if (read_longs(section, key_of("ButtonPos%ld", n).c_str(), v, 4)) b.rect = {v[0], v[1], v[2], v[3]};
    if (b.rect.width <= 0 || b.rect.height <= 0) {
        b.rect.width = kDialogButtonWidth;
        b.rect.height = kDialogButtonHeight;
    }
    return b;
}

// One table's defaults as profile text, in the form the read functions parse. The pointers are not
// owned; they point at string literals.
struct default_layout {
    const char* section;  // null: the section of the table being opened
    const char* title;
    const char* size;
    const char* grid;
    const char* ok;
    const char* cancel;
    std::vector<const char*> columns;
};

const std::vector<default_layout>& default_layouts() {
    // Built once, on the first call. A caption's place in the list is the number in its keys, so
    // captions may repeat, as 箍距上限 does.
    static const std::vector<default_layout> layouts = {
        {"SFunctor_ParamColumn", "設定 柱參數", "750,203", "7,37,730,50", "593,115", "673,115",
         {"前置碼", "主筋一", "BC-J箍", "箍距上限", "圍束箍", "箍距上限", "中段箍", "箍距上限"}},
        {"SFunctor_ParamBeam", "設定 梁參數", "750,203", "7,37,730,50", "593,115", "673,115",
         {"前置碼", "上主筋", "下主筋", "肋筋", "腰筋", "箍距上限-LR", "箍距上限-M"}},
        {"SFunctor_ParamSlab", "設定 版參數", "750,203", "7,37,730,50", "593,115", "673,115", {"上版厚", "下版厚"}},
        {nullptr, "樓層參數", "750,353", "7,7,730,270", "593,285", "673,285",
         {"樓名", "樓高", "累高", "骨材粒徑", "梁頂淨保護", "梁底淨保護", "梁左淨保護", "梁右淨保護", "柱淨保護",
          "柱參數", "大梁參數", "小梁參數", "樓版參數"}},
    };
    return layouts;
}

void write_default(const char* section, const default_layout& d) {
    auto put = [section](const std::string& key, const char* value) {
        ini_write_ifndef(nullptr, section, key.c_str(), value);
    };
    put("Title", d.title);
    put("DialogSize", d.size);
    put("ReportCtrlPos", d.grid);
    put("OKButtonPos", d.ok);
    put("CancelButtonPos", d.cancel);
    put("RowHeight", "27");
    put("AllowColumnRemove", "0");
    put("AllowEdit", "1");
    put("EditOnClick", "1");
    put("FocusSubItems", "1");
    put("SelectionEnable", "1");
    put("SetMultipleSelection", "0");
    put("ShowRowFocus", "1");
    put("GridStyle_bVertical", "1");
    put("GridStyle_LineType", "4");
    for (size_t i = 0; i < d.columns.size(); ++i) {
        const long n = static_cast<long>(i);
        put(key_of("Columns%ld_Name", n), d.columns[i]);
        put(key_of("Columns%ld_Width", n), "10");
        put(key_of("Columns%ld_AutoSize", n), "1");
        put(key_of("Columns%ld_IconID", n), "-1");
        put(key_of("Columns%ld_Sortable", n), "0");
        put(key_of("Columns%ld_Visible", n), "1");
    }
}

}  // namespace

report_grid_layout read_report_grid_layout(const char* section, long columns, int buttons) {
    report_grid_layout l;
    const bool has_section = section && *section;
    // Settled before the branch, so both paths below see a count of 0 or more.
    if (columns < 0) columns = has_section ? named_columns(section) : 0;
    if (buttons > kMaxGridButtons) buttons = kMaxGridButtons;
    if (!has_section) {
        // No profile key is read on this path; the fields not set here stay at the struct's
        // defaults.
        for (long n = 0; n < columns; ++n) {
            grid_column_layout c;
            c.name.Format("%ld", n + 1);
            l.columns.push_back(c);
        }
        for (int n = 0; n < buttons; ++n) l.buttons.push_back({CString(key_of("ButtonName%ld", n)), {10, 10, kDialogButtonWidth, kDialogButtonHeight}});
        return l;
    }
    l.title = ini_read(section, "Title", "", nullptr);
    read_size(section, "DialogSize", l.width, l.height);
    read_rect(section, "ReportCtrlPos", l.grid);
    read_point(section, "OKButtonPos", l.ok_x, l.ok_y);
    read_point(section, "CancelButtonPos", l.cancel_x, l.cancel_y);
    read_long(section, "RowHeight", l.row_height);
    read_switch(section, "AllowColumnRemove", l.allow_column_remove);
    read_switch(section, "AllowEdit", l.allow_edit);
    read_switch(section, "EditOnClick", l.edit_on_click);
    read_switch(section, "FocusSubItems", l.focus_sub_items);
    read_switch(section, "SelectionEnable", l.selection_enable);
    read_switch(section, "SetMultipleSelection", l.multiple_selection);
    read_switch(section, "ShowRowFocus", l.show_row_focus);
    read_switch(section, "GridStyle_bVertical", l.vertical_lines);
    read_long(section, "GridStyle_LineType", l.line_type);
    for (long n = 0; n < columns; ++n) l.columns.push_back(read_column(section, n));
    for (int n = 0; n < buttons; ++n) l.buttons.push_back(read_button(section, n));
    return l;
}

void write_report_grid_defaults(const char* section) {
    ProfileBatch batch;
    // The parameter editors' sections first: a table opened in one of them
    // keeps its own layout, not the story table's.
    const default_layout* story = nullptr;
    bool own_is_named = false;
    for (const default_layout& d : default_layouts()) {
        if (!d.section) {
            story = &d;
            // Kept until the loop ends, as only then is it known whether section belongs to one of
            // the parameter editors.
            continue;
        }
        write_default(d.section, d);
        // Without this flag a table opened in SFunctor_ParamSlab would get the story table's
        // columns 2 to 12 after its own two, and named_columns would count 13.
        if (section && CString(d.section).CompareNoCase(section) == 0) own_is_named = true;
    }
    // A null or empty section gets no story table; the editors' sections and WindowRect are still
    // written.
    if (section && *section && !own_is_named && story) write_default(section, *story);
    ini_write_ifndef(nullptr, "QDlgEditParameterRC", "WindowRect", "123,355,0");
}

}  // namespace vorn
