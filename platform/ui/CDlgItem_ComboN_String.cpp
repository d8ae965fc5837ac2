#include "CDlgItem_ComboN_String.h"

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <string>

#include "CVORN_DLGx.h"
#include "KTUI_profile.h"
#include "string_helpers.h"

namespace {

// The number of the digits starting at pos (0 when there are none or they
// do not make a number of a sensible size).
long digits_at(const std::string& s, size_t pos) {
    long n = 0;
    size_t i = pos;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
        if (n > 100000) return 0;
        n = n * 10 + (s[i] - '0');
    }
    return i == pos ? 0 : n;
}

// The 1-based default entry the title names, 0 when it names none.
long title_default(const std::string& title) {
    std::string lower = title;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t def = lower.find("def=");
    if (def != std::string::npos) {
        size_t pos = def + 4;
        while (pos < lower.size() && lower[pos] == ' ') ++pos;
        if (long n = digits_at(lower, pos)) return n;
    }
    std::string first = title.substr(0, title.find('\n'));
    while (!first.empty() && (first.back() == ' ' || first.back() == '\r')) first.pop_back();
    size_t comma = first.rfind(',');
    if (comma == std::string::npos || comma + 1 == first.size()) return 0;
    for (size_t i = comma + 1; i < first.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(first[i]))) return 0;
    return digits_at(first, comma + 1);
}

bool parse_whole_number(const CString& text, long& value) {
    return text_to_long(text.GetString(), value);
}

}  // namespace

CDlgItem_ComboN_String::CDlgItem_ComboN_String(const CDlgItem_ComboN_String& other)
    : mo_Title(other.mo_Title),
      mo_Texts(other.mo_Texts),
      mo_Values(other.mo_Values),
      ml_Index(other.ml_Index),
      mb_Pending(other.mb_Pending),
      ml_Pending(other.ml_Pending) {}

CDlgItem_ComboN_String& CDlgItem_ComboN_String::operator=(const CDlgItem_ComboN_String& other) {
    // The row id stays: this item may be shown in a dialog, bound to ml_Index.
    mo_Title = other.mo_Title;
    mo_Texts = other.mo_Texts;
    mo_Values = other.mo_Values;
    ml_Index = other.ml_Index;
    mb_Pending = other.mb_Pending;
    ml_Pending = other.ml_Pending;
    return *this;
}

void CDlgItem_ComboN_String::init(const char* title, ...) {
    mo_Title = title;
    mo_Texts.clear();
    mo_Values.clear();
    va_list args;
    va_start(args, title);
    long value = 0;
    while (const char* text = va_arg(args, const char*)) add(text, value++);
    va_end(args);
}

void CDlgItem_ComboN_String::add(const char* text, long value) {
    mo_Texts.emplace_back(text);
    mo_Values.push_back(value);
    if (mb_Pending && value == ml_Pending) {
        ml_Index = get_count() - 1;
        mb_Pending = false;
    }
}

CString CDlgItem_ComboN_String::get_text(long index) const {
    return index >= 0 && index < get_count() ? mo_Texts[static_cast<size_t>(index)] : CString();
}

long CDlgItem_ComboN_String::get_default_index() const {
    if (mo_Texts.empty()) return -1;
    long n = title_default(mo_Title.str());
    return n >= 1 && n <= get_count() ? n - 1 : 0;
}

long CDlgItem_ComboN_String::get_index() const {
    return ml_Index >= 0 && ml_Index < get_count() ? ml_Index : get_default_index();
}

int CDlgItem_ComboN_String::set_index(long index) {
    if (index < 0 || index >= get_count()) return 0;
    ml_Index = index;
    mb_Pending = false;
    return 1;
}

long CDlgItem_ComboN_String::get_value() const {
    long index = get_index();
    if (index >= 0) return mo_Values[static_cast<size_t>(index)];
    return mb_Pending ? ml_Pending : 0;
}

int CDlgItem_ComboN_String::set_value(long value) {
    if (mo_Texts.empty()) {
        mb_Pending = true;
        ml_Pending = value;
        return 1;
    }
    for (size_t i = 0; i < mo_Values.size(); ++i)
        if (mo_Values[i] == value) return set_index(static_cast<long>(i));
    return 0;
}

long CDlgItem_ComboN_String::edit_ui(CVORN_DLGx* dlg, int enabled) {
    if (!dlg) return 0;
    // The row edits ml_Index in place: settle it on the entry shown.
    ml_Index = get_index();
    ml_ItemID = dlg->dlg_item_combo(mo_Title, mo_Texts, ml_Index, enabled);
    return ml_ItemID;
}

long CDlgItem_ComboN_String::OnGridNotify(CVORN_DLGx* dlg, unsigned long long code, long long item) {
    if (!dlg || ml_ItemID == 0 || code != 22) return 0;
    if (dlg->dlg_getItemID(item) != ml_ItemID) return 0;
    mb_Pending = false;
    return 1;
}

void CDlgItem_ComboN_String::profile_io(long io, const char* section, const char* key, const char* file) {
    if (io) {
        if (mo_Texts.empty() && !mb_Pending) return;  // nothing chosen to keep
        ini_write(section, key, file, "%ld", get_value());
        return;
    }
    long value = 0;
    if (parse_whole_number(ini_read(section, key, "", file), value)) set_value(value);
}
