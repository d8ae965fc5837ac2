/*
 * Turns the text typed in the rebar rows into bar sizes, counts, hoops and dimensions, and bar
 * sizes back into text. The readers answer 1 or 0 and fill their outputs only on success, so a
 * caller keeps its old values after bad input. They share one splitter and strict number checks.
 */
#include "drawn_column_rebar_rows.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "CKT_DrawColumns_RECT_bars.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_Stirrup.h"
#include "string_helpers.h"

namespace column_rows {

const char* const kEndSideError =
    "NG : 輸入異常之端數x邊數,\n 或尚無主筋 \n 或根數小於2x2 \n正確範例: 3x4  ";
const char* const kCornerError = "NG : 輸入角隅主筋束時,異常字串";
const char* const kInnerError = "NG : 輸入內主筋束時,異常字串";

namespace {

std::vector<std::string> split(const std::string& text, const char* delimiters) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find_first_of(delimiters, pos);
        const std::string part = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        // Empty parts are dropped, so runs of delimiters count as one: "3 x 4" gives "3" and "4".
        if (!part.empty()) out.push_back(part);
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return out;
}

bool whole_number(const std::string& text, long& n) {
    // Digits only, so signs and decimals fail; at most six of them, which keeps the value to
    // 999999 and within a long.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    return text_to_long(text, n);
}

bool positive_number(const std::string& text, double& v) {
    return text_to_double(text, v) && v > 0.0;
}

}  // namespace

CString sizes_text(const std::vector<long>& sizes) {
    CString out;
    for (size_t k = 0; k < sizes.size(); ++k) {
        if (k) out += "+";
        out += REBAR_NAME(sizes[k]);
    }
    return out;
}

CString bundle_text(const CBundle_Rebar& bundle) { return sizes_text(bundle.mo_Bars); }

int read_bundle(const CString& text, CBundle_Rebar& out) {
    const std::string t = CString(text).Trim().str();
    // The splitter would swallow an empty part, so a stray plus at either end or a doubled one is
    // refused beforehand.
    if (t.empty() || t.front() == '+' || t.back() == '+' || t.find("++") != std::string::npos) return 0;
    CBundle_Rebar read;
    for (const std::string& raw : split(t, "+")) {
        const std::string name = CString(raw.c_str()).Trim().str();
        const long size = REBAR_ID(name.c_str());
        // A name must give a valid id and also a bar with a positive area.
        if (size < 0 || !(REBAR_AREA(size) > 0.0)) return 0;
        read.mo_Bars.push_back(size);
    }
    if (read.mo_Bars.empty() || read.mo_Bars.size() > 3) return 0;
    out = read;
    return 1;
}

int read_end_side(const CString& text, long& ends, long& sides) {
    const std::vector<std::string> parts = split(text.str(), ",xX \t");
    long a = 0, b = 0;
    // "3x4" gives 3 and 4; "3x" has one part and "1x4" is below two, so both fail.
    if (parts.size() != 2 || !whole_number(parts[0], a) || !whole_number(parts[1], b) || a < 2 || b < 2) return 0;
    ends = a;
    sides = b;
    return 1;
}

int read_count(const CString& text, long& n) {
    const std::vector<std::string> parts = split(text.str(), " \t");
    long v = 0;
    if (parts.size() != 1 || !whole_number(parts[0], v)) return 0;
    n = v;
    return 1;
}

int read_hoop(const CString& text, CVORN_Stirrup& out) {
    CVORN_Stirrup hoop;
    if (!hoop.init(text.GetString())) return 0;
    out = hoop;
    return 1;
}

int dimension_ok(const CString& text, bool circular) {
    std::string t = text.str();
    // The mark takes three bytes in UTF-8, hence the length replaced: "∮60" becomes " 60" and
    // splits into one part.
    if (circular) {
        // The diameter mark is a separator.
        for (size_t at = t.find("∮"); at != std::string::npos; at = t.find("∮")) t.replace(at, 3, " ");
    }
    const std::vector<std::string> parts = split(t, circular ? " \t" : " xX,\t");
    // A circle needs one number and a rectangle two, so "60x80" passes only when circular is
    // false.
    if (parts.size() != (circular ? 1u : 2u)) return 0;
    for (const std::string& p : parts) {
        double v = 0;
        if (!positive_number(p, v)) return 0;
    }
    return 1;
}

}  // namespace column_rows
