/*
 * Shows one attribute of a table as dialog rows and stores what the user changes. edit_ui builds
 * the rows for the active attribute and keeps their ids together with the address of the caller's
 * active index. OnGridNotify compares an incoming id with those ids, so it depends on the latest
 * edit_ui call and needs the same table. Colour, line type, base point and line width are edited
 * through member copies and written back on notification; the other attribute rows are given the
 * field itself, and nothing is stored for them there.
 */
#include "CTALM_Entity_Attribute_Editor.h"

#include <cfloat>

#include "CKTUI_Manager.h"
#include "CVORN_DLGx.h"
#include "CVORN_Point_Rectangle.h"
#include "DialogDriver.h"
#include "MessageService.h"
#include "dialog_codes.h"

namespace {

// Written as !(v > 0.0) so that NaN gives 0 as well; converting NaN or an out-of-range value to an
// integer would be undefined. The fraction is cut, so 0.5 becomes 127.5 and then 127.
unsigned long byte_of(float f) {
    double v = static_cast<double>(f) * 255.0;
    if (!(v > 0.0)) return 0;
    if (v > 255.0) return 255;
    return static_cast<unsigned long>(v);
}

}  // namespace

// Each part is at most 255, so the three bytes cannot overlap. Red 1, green 0.5 and blue 0 give
// 255 + 127 * 256 = 32767, or 0x7FFF.
unsigned long CTALM_Entity_Attribute_Editor::pack_colour(float red, float green, float blue) {
    return byte_of(red) | (byte_of(green) << 8) | (byte_of(blue) << 16);
}

// The masks drop anything above the third byte. A green byte of 127 comes back as about 0.498, not
// 0.5.
void CTALM_Entity_Attribute_Editor::unpack_colour(unsigned long value, float& red, float& green, float& blue) {
    red = static_cast<float>((value & 0xFF) / 255.0);
    green = static_cast<float>(((value >> 8) & 0xFF) / 255.0);
    blue = static_cast<float>(((value >> 16) & 0xFF) / 255.0);
}

std::vector<CString> CTALM_Entity_Attribute_Editor::line_type_list() {
    std::vector<CString> out{"────"};
    const std::vector<CString>& names = CTALM_Entity_Attribute::line_type_names();
    // Starts at 1 because the drawn line above stands in for CONTINUOUS; the positions still match
    // mu_LinePattern.
    for (size_t i = 1; i < names.size(); ++i) out.push_back(names[i]);
    return out;
}

CString CTALM_Entity_Attribute_Editor::item_text(const CTALM_Entity_Attribute& a,
                                                 const std::vector<CString>& line_types) {
    CString text;
    if (a.ml_Kind == 1) {
        // The pattern is a plain byte that may lie past the list, so it is checked before it is
        // used as an index.
        const CString type = a.mu_LinePattern < line_types.size() ? line_types[a.mu_LinePattern] : CString("?");
        text.Format("%s , %ld, %d, %s", a.mo_Label.GetString(), a.ml_Colour, static_cast<int>(a.mu_LineWidth),
                    type.GetString());
    } else if (a.ml_Kind == 0) {
        text.Format("%s , %ld, %.2f, %.2f", a.mo_Label.GetString(), a.ml_Colour, a.mf_TextSize1, a.mf_TextSize2);
    }
    return text;
}

void CTALM_Entity_Attribute_Editor::edit_ui(CVORN_DLGx& dlg, std::vector<CTALM_Entity_Attribute>& table, long& active,
                                            long base_point_off) {
    // Only the address is kept, so the caller's variable must outlive the notifications that
    // follow.
    mp_Active = &active;
    // All ids are cleared first, because each kind builds only some of the rows; an id left from
    // an earlier build could otherwise match a row of the new one.
    ml_Id_Item = ml_Id_Layer = ml_Id_Colour = ml_Id_Width = ml_Id_Line_Type = ml_Id_Base_Point = ml_Id_Font =
        ml_Id_Text_Width = ml_Id_Text_Height = ml_Id_TrueType = ml_Id_Big_Font = -1;
    ml_Id_Import = ml_Id_Export = -1;
    // With no attribute to show, the file rows are still built, and active is left as it is.
    if (table.empty()) {
        CTALM_Entity_Attribute::edit_ui_array_file_io(dlg, table, ml_Id_Import, ml_Id_Export);
        return;
    }
    if (active < 0 || active >= static_cast<long>(table.size())) active = 0;
    mo_Line_Types = line_type_list();
    mo_Items.clear();
    for (const CTALM_Entity_Attribute& a : table) mo_Items.push_back(item_text(a, mo_Line_Types));
    CTALM_Entity_Attribute& a = table[static_cast<size_t>(active)];
    ml_Colour = static_cast<COLORREF>(pack_colour(a.mf_Red, a.mf_Green, a.mf_Blue));
    // A line type outside the list shows the first; it is stored only when
    // one is chosen.
    ml_Line_Type = a.mu_LinePattern < mo_Line_Types.size() ? a.mu_LinePattern : 0;
    // Placement counts from 1 and the list from 0, so placement 5 selects entry 4. A placement
    // outside the list shows the first entry and is replaced only when the user chooses one.
    ml_Base_Point = a.ml_Placement - 1;
    if (ml_Base_Point < 0 || ml_Base_Point >= static_cast<long>(CVORN_Point_Rectangle::id_names().size()))
        ml_Base_Point = 0;
    ml_Line_Width = a.mu_LineWidth;

    ml_Id_Item = dlg.dlg_item_combo("2.1 項目", mo_Items, active, 1);
    ml_Id_Layer = dlg.dlg_item_text("2.2 圖層\n匯出DWG的圖層名稱", a.mo_Layer, 0, 1);
    ml_Id_Colour = dlg.dlg_item_colorbox("2.3 顏色", ml_Colour, 1);
    if (a.ml_Kind == 1) {
        // The width is kept in a byte.
        ml_Id_Width = dlg.dlg_item_long("2.4 線寬", ml_Line_Width, 0, 255, 1);
        ml_Id_Line_Type = dlg.dlg_item_combo("2.5 線性", mo_Line_Types, ml_Line_Type, 1);
    } else if (a.ml_Kind == 0) {
        ml_Id_Text_Width = dlg.dlg_item_float("2.4 字寬", a.mf_TextSize1, -FLT_MAX, FLT_MAX, 1);
        ml_Id_Text_Height = dlg.dlg_item_float("2.5 字高", a.mf_TextSize2, -FLT_MAX, FLT_MAX, 1);
        // active is at least 0 by now, so the default base_point_off of -1 never disables this
        // row.
        ml_Id_Base_Point = dlg.dlg_item_combo("2.6 基點", CVORN_Point_Rectangle::id_names(), ml_Base_Point,
                                              active == base_point_off ? 0 : 1);
        ml_Id_TrueType = dlg.dlg_item_byte("2.7 TrueType\n0=單線字體,1=TrueType", a.mu_TrueType, 0, 1, 1);
        ml_Id_Font = dlg.dlg_item_text("2.8 字型名稱\nex:txt,romant,VERDANA", a.mo_FontName, 0, 1);
        // This edits the static name, so a change made under one text attribute applies to all of
        // them.
        ml_Id_Big_Font =
            dlg.dlg_item_text("2.9 大字名稱\nex:chineset.shx, china.shx", CTALM_Entity_Attribute::m_BigFileName, 0, 1);
    }
    if (a.mo_Layer.IsEmpty()) a.mo_Layer = a.mo_Label;
    CTALM_Entity_Attribute::edit_ui_array_file_io(dlg, table, ml_Id_Import, ml_Id_Export);
}

CTALM_Entity_Attribute_Editor::Result CTALM_Entity_Attribute_Editor::OnGridNotify(
    CVORN_DLGx& dlg, unsigned long long code, long long item, std::vector<CTALM_Entity_Attribute>& table,
    const CString& path) {
    const long id = dlg.dlg_getItemID(item);
    // Handled before the checks on the table, so that the file buttons are still answered when the
    // table is empty.
    if (code == kGridButtonsItem && (id == ml_Id_Import || id == ml_Id_Export)) {
        if (path.IsEmpty()) {
            // A model never saved has no folder to keep the file in.
            const std::string why = "NG: 匯入/匯出圖元屬性: 模型尚未存檔, 沒有資料夾";
            AfxMessageBox(why.c_str(), MB_OK);
            CKTUI_Manager::get()->report_error(why.c_str());
            vorn::DialogDriver::refuse_statement(why);
            return FILE_DONE;
        }
        // After an import the member copies still hold the former attribute's values until edit_ui
        // runs again.
        return CTALM_Entity_Attribute::OnGridNotify_array_file_io(dlg, code, item, table, path, ml_Id_Import,
                                                                  ml_Id_Export)
                   ? FILE_READ
                   : FILE_DONE;
    }
    // Rows that were not built have the id -1, so a negative id must be turned away before the
    // comparisons below.
    if (id < 0 || !mp_Active || table.empty()) return NOT_MINE;
    // Checked again because the index and the table belong to the caller and may have changed
    // since the rows were built.
    if (*mp_Active < 0 || *mp_Active >= static_cast<long>(table.size())) return NOT_MINE;
    CTALM_Entity_Attribute& a = table[static_cast<size_t>(*mp_Active)];
    if (code == kGridChoiceChanged) {
        if (id == ml_Id_Item) return ITEM_CHOSEN;
        if (id == ml_Id_Line_Type) {
            a.mu_LinePattern = static_cast<BYTE>(ml_Line_Type);
            return LINE_TYPE;
        }
        if (id == ml_Id_Base_Point) {
            // Reverses the shift made in edit_ui: entry 4 is stored as placement 5.
            a.ml_Placement = ml_Base_Point + 1;
            return BASE_POINT;
        }
        return NOT_MINE;
    }
    if (code != kGridValueChanged) return NOT_MINE;
    if (id == ml_Id_Colour) {
        unpack_colour(ml_Colour, a.mf_Red, a.mf_Green, a.mf_Blue);
        return COLOUR;
    }
    if (id == ml_Id_Width) {
        // The row was built with the limits 0 to 255, which is what lets the width fit the byte.
        a.mu_LineWidth = static_cast<BYTE>(ml_Line_Width);
        return VALUE;
    }
    if (id == ml_Id_Font) return FONT;
    if (id == ml_Id_Layer || id == ml_Id_Text_Width || id == ml_Id_Text_Height || id == ml_Id_TrueType ||
        id == ml_Id_Big_Font)
        return VALUE;
    return NOT_MINE;
}
