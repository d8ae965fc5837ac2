/*
 * Turns side bar text, a count followed by # and the size, into a size id and count, and writes
 * them back as text. Both directions use the active rebar table.
 */
#include <cerrno>
#include <cstdlib>
#include <string>

#include "CKT_DrawSpan.h"
#include "CVORN_RebarTableCtl.h"
#include "string_helpers.h"

namespace {

std::string trimmed(const char* text) {
    std::string s = text ? text : "";
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    const size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// A whole count of digits only, 0 to 255; -1 otherwise.
long read_count(const std::string& digits) {
    // Three digits at most, so the conversion stays small; 255 is taken and 256 gives -1.
    if (digits.empty() || digits.size() > 3) return -1;
    for (char c : digits)
        if (c < '0' || c > '9') return -1;
    long n = -1;
    return text_to_long(digits, n) && n <= 255 ? n : -1;
}

}  // namespace

// Returns 1 when the text is understood. The fields are written only then, so a rejected text
// leaves the old bars in place.
int CTeam_Rebar::init_data(const char* text) {
    const std::string s = trimmed(text);
    if (s.empty()) return 0;
    const size_t hash = s.find('#');
    if (hash == std::string::npos) {
        // "0" alone: no side bars; any other bare number names no bar.
        if (read_count(s) != 0) return 0;
        ml_Size = -1;
        ml_Num = 0;
        return 1;
    }
    const long count = read_count(s.substr(0, hash));
    if (count < 0) return 0;
    const CVORN_RebarTable* table = CVORN_RebarTableCtl::get()->get_active_table();
    const long size = table ? table->find_id(s.substr(hash).c_str()) : -1;
    if (size < 0) return 0;
    // A zero count is stored just like a bare "0", but its size still has to be in the table.
    if (count == 0) {
        ml_Size = -1;
        ml_Num = 0;
    } else {
        ml_Size = size;
        ml_Num = count;
    }
    return 1;
}

CString CTeam_Rebar::inq_text0(const char* prefix, int) const {
    CString text;
    // No bars are written as "0", which init_data reads back as none.
    if (is_empty() || ml_Size < 0) return CString("0");
    const CVORN_RebarTable* table = CVORN_RebarTableCtl::get()->get_active_table();
    const CVORN_Rebar* bar = table ? table->get_bar(ml_Size) : nullptr;
    text.Format("%ld%s%s", ml_Num, prefix ? prefix : "", bar ? bar->name.GetString() : "?");
    return text;
}
