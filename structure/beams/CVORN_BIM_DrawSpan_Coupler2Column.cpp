/*
 * Holds the settings for couplers at SRC columns, moves them between the profile and a dialog, and
 * tests section names against a list of key texts. The list is a vector in memory but one
 * ";"-joined text in the profile and the dialog, so get_Keys_Text and set_Keys_Text stand between
 * the two forms. The dialog edits a separate copy of that text, which reaches the list only
 * through OnGridNotify.
 */
#include "CVORN_BIM_DrawSpan_Coupler2Column.h"

#include <cstring>
#include <string>

#include "CVORN_DLGx.h"
#include "KTUI_profile.h"

int CVORN_BIM_DrawSpan_Coupler2Column::is_SRC_name(const char* text) const {
    if (!text || !*text) return 0;
    // Keys match anywhere in the name, so "ST" accepts "ST1" and also "XST". An empty key is
    // skipped because strstr finds an empty text in every name.
    for (const CString& key : mo_Keys_Frame_Section)
        if (!key.IsEmpty() && std::strstr(text, key.GetString())) return 1;
    return 0;
}

CString CVORN_BIM_DrawSpan_Coupler2Column::get_Keys_Text() const {
    CString out;
    for (size_t i = 0; i < mo_Keys_Frame_Section.size(); ++i) {
        if (i) out += ";";
        out += mo_Keys_Frame_Section[i];
    }
    return out;
}

void CVORN_BIM_DrawSpan_Coupler2Column::set_Keys_Text(const char* text) {
    // The old list goes first, so a null or empty text leaves no keys and is_SRC_name then answers
    // 0 for every name.
    mo_Keys_Frame_Section.clear();
    const std::string all(text ? text : "");
    size_t at = 0;
    // "SRC;;ST" gives "SRC" from 0 to 3, nothing at 4, then "ST" from 5 to 7; at becomes 8, past
    // the size of 7, and the loop ends. Blanks are kept as part of a key.
    while (at <= all.size()) {
        size_t end = all.find(';', at);
        if (end == std::string::npos) end = all.size();
        if (end > at) mo_Keys_Frame_Section.emplace_back(CString(all.substr(at, end - at).c_str()));
        at = end + 1;
    }
}

long CVORN_BIM_DrawSpan_Coupler2Column::profile_io(long flag, const char* section) {
    const CString own = CString(section) + ".CVORN_BIM_DrawSpan_Coupler2Column";
    const char* s = own.GetString();
    if (flag == 0) {
        // "%ld" fills a long while the member is an int, so the value passes through a local and
        // is taken over only when one field was read.
        long on = mb_Enable;
        if (ini_read(s, "mb_Enable", "1", nullptr, "%ld", &on) == 1) mb_Enable = static_cast<int>(on);
        ini_read(s, "md_Cover", "9.", nullptr, "%lf", &md_Cover);
        ini_read(s, "md_T_Wall", "3.", nullptr, "%lf", &md_T_Wall);
        ini_read(s, "md_T_Reinforce", "1.4", nullptr, "%lf", &md_T_Reinforce);
        float w = static_cast<float>(mo_Coupler_WH.x), h = static_cast<float>(mo_Coupler_WH.y);
        // "%f" needs floats, hence the copies. The count decides what is taken back: with one
        // number read, only the width changes.
        const int n = ini_read(s, "mo_Coupler_WH", "2.5,6.", nullptr, "%f,%f", &w, &h);
        if (n >= 1) mo_Coupler_WH.x = w;
        if (n >= 2) mo_Coupler_WH.y = h;
        set_Keys_Text(ini_read(s, "mo_Keys_Frame_Section", "SRC;ST", nullptr).GetString());
        on = mb_Coupler_Solid;
        if (ini_read(s, "mb_Coupler_Solid", "1", nullptr, "%ld", &on) == 1) mb_Coupler_Solid = static_cast<int>(on);
        return 1;
    }
    // Each result is and-ed in, so one failed write turns the answer to 0 while the remaining keys
    // are still written. Removing the key list does not count.
    int ok = 1;
    ok &= ini_write(s, "mb_Enable", nullptr, "%ld", static_cast<long>(mb_Enable));
    ok &= ini_write(s, "md_Cover", nullptr, "%lf", md_Cover);
    ok &= ini_write(s, "md_T_Wall", nullptr, "%lf", md_T_Wall);
    ok &= ini_write(s, "md_T_Reinforce", nullptr, "%lf", md_T_Reinforce);
    ok &= ini_write(s, "mo_Coupler_WH", nullptr, "%.3lf,%.3lf", mo_Coupler_WH.x, mo_Coupler_WH.y);
    const CString keys = get_Keys_Text();
    // No key at all cannot be written as a profile line: the key is removed
    // so that the next read takes the default list.
    if (keys.IsEmpty())
        WritePrivateProfileStringKT(s, "mo_Keys_Frame_Section", nullptr, nullptr);
    else
        ok &= ini_write(s, "mo_Keys_Frame_Section", nullptr, "%s", keys.GetString());
    ok &= ini_write(s, "mb_Coupler_Solid", nullptr, "%ld", static_cast<long>(mb_Coupler_Solid));
    return ok;
}

void CVORN_BIM_DrawSpan_Coupler2Column::edit_ui(CVORN_DLGx* dlg) {
    if (!dlg) return;
    // The text is rebuilt from the list each time, so the row shows the keys in force and not an
    // earlier edit.
    mo_Keys_Edit = get_Keys_Text();
    dlg->dlg_item_checkbox("8.1 啟動\ndef=N", mb_Enable, 1);
    dlg->dlg_item_double("8.2 鋼柱保護層\nex:9,此值必須>續接器之高", md_Cover, 4.0, 20.0, 1);
    dlg->dlg_item_double("8.3 鋼柱板厚度\nex: 7.0", md_T_Wall, 0.1, 20.0, 1);
    dlg->dlg_item_double("8.4 鋼柱內加勁板板厚度\nex: 1.5", md_T_Reinforce, 0.1, 20.0, 1);
    ml_ID_Keys = dlg->dlg_item_text("8.5 辨識斷面字串\nex:SRC;ST 表示SRC,ST1斷面為SRC柱\nex:always 所有柱一律視同SRC柱", mo_Keys_Edit, 0,
                       1);
    // Only the address of x is passed for a two-number format, so y must directly follow x in
    // MKT_Vector2d.
    dlg->dlg_item_point("8.6 續接器之外直徑,高\nex:3.8,6.0,寬>0,高<鋼柱保護層", &mo_Coupler_WH.x, "%lf, %lf", 0, 1);
    dlg->dlg_item_checkbox("8.7 續接器要填滿\ndef=y", mb_Coupler_Solid, 1);
}

long CVORN_BIM_DrawSpan_Coupler2Column::OnGridNotify(CVORN_DLGx* dlg, unsigned long long code, long long item) {
    // ml_ID_Keys stays 0 until edit_ui has made the row, so earlier notifications are ignored. The
    // code argument plays no part in the choice.
    if (!dlg || ml_ID_Keys == 0 || dlg->dlg_getItemID(item) != ml_ID_Keys) return 0;
    set_Keys_Text(mo_Keys_Edit.GetString());
    return 1;
}
