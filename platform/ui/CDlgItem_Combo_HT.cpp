#include "CDlgItem_Combo_HT.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <string>

#include "CVORN_DLGx.h"
#include "KTUI_profile.h"
#include "string_helpers.h"
#include "ascii_text.h"

void CDlgItem_Combo_HT::init(const char* title, ...) {
    mo_Title = title ? title : "";
    mo_Texts.clear();
    va_list args;
    va_start(args, title);
    while (const char* text = va_arg(args, const char*)) add(text);
    va_end(args);
}

long CDlgItem_Combo_HT::get_default_index() const {
    if (mo_Texts.empty()) return -1;
    // The hint lines follow the first line, one an entry.
    const std::string title = mo_Title.str();
    size_t at = title.find('\n');
    for (long entry = 0; at != std::string::npos && entry < get_count(); ++entry) {
        const size_t next = title.find('\n', at + 1);
        std::string line(trim_text(title.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1),
                                   " \t\r"));
        const std::string low = lower_ascii(line);
        if (low.size() >= 3 && low.compare(low.size() - 3, 3, "def") == 0) return entry;
        at = next;
    }
    return 0;
}

long CDlgItem_Combo_HT::get_index() const {
    if (ml_Index >= 0 && ml_Index < get_count()) return ml_Index;
    if (ml_Read >= 0 && ml_Read < get_count()) return ml_Read;
    return get_default_index();
}

int CDlgItem_Combo_HT::set_index(long index) {
    if (index < 0 || index >= get_count()) return 0;
    ml_Index = index;
    return 1;
}

CString CDlgItem_Combo_HT::get_text() const {
    const long i = get_index();
    return i >= 0 ? mo_Texts[static_cast<size_t>(i)] : CString();
}

long CDlgItem_Combo_HT::edit_ui(CVORN_DLGx* dlg, int enabled) {
    if (!dlg) return 0;
    // The row edits ml_Index in place: settle it on the entry shown.
    ml_Index = get_index();
    ml_ItemID = dlg->dlg_item_combo(mo_Title, mo_Texts, ml_Index, enabled);
    return ml_ItemID;
}

long CDlgItem_Combo_HT::OnGridNotify(CVORN_DLGx* dlg, unsigned long long code, long long item) {
    if (!dlg || ml_ItemID == 0 || code != 22) return 0;
    return dlg->dlg_getItemID(item) == ml_ItemID ? 1 : 0;
}

void CDlgItem_Combo_HT::profile_io(long io, const char* section, const char* key, const char* file) {
    if (io) {
        if (!mo_Texts.empty()) ini_write(section, key, file, "%ld", get_index());
        return;
    }
    const std::string text(trim_text(ini_read(section, key, "", file).str(), " \t\r"));
    if (text.empty()) return;
    long v = 0;
    if (!text_to_long(text, v) || v < 0) return;
    if (mo_Texts.empty())
        ml_Read = v;
    else
        set_index(v);
}
