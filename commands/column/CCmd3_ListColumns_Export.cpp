#include "CCmd3_ListColumns_Export.h"

#include <cstdlib>
#include <sstream>
#include <string>

#include "CKTUI_Manager.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "KTUI_profile.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "atomic_write.h"
#include "command_args.h"
#include "dialog_codes.h"
#include "drawn_column_places.h"
#include "model_folder.h"
#include "model_of.h"
#include "tick_lists.h"
#include "typed_args.h"
#include "string_helpers.h"

namespace {
const vorn::ArgTable kArgs("CCmd3_ListColumns_Export", {
    {.name = "style", .type = vorn::ArgType::Int, .help = "0 by sheet, 1 by story", .def = "0", .lo = 0, .hi = 1,
     .bad = "NG: ListColumns: style=0|1; dimension=0|1;"},
    {.name = "dimension", .type = vorn::ArgType::Int, .help = "1 adds each drawing's section size", .def = "1",
     .lo = 0, .hi = 1, .bad = "NG: ListColumns: style=0|1; dimension=0|1;"},
    {.name = "sheets", .type = vorn::ArgType::Text, .help = "the column sheets by number (1..), or all",
     .def = "all"},
});

const char* const kSection = "CCmd3_ListColumns_Export";
const char* const kFile = "tmp-sheets-columns.txt";

CString dimension_of(CKT_DrawColumns& d) {
    CString size;
    d.get_dimension("x", size);
    return size;
}

}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_ListColumns_Export, CCmd3)

CCmd3_ListColumns_Export::CCmd3_ListColumns_Export() {
    mp_Building = model_of_database(get_database());
    profile_io(0);
}

CCmd3_ListColumns_Export::~CCmd3_ListColumns_Export() { profile_io(1); }

void CCmd3_ListColumns_Export::profile_io(long io) {
    if (io == 0) {
        long v = 0;
        if (ini_read(kSection, "ml_ID_File_Style", "0", nullptr, "%ld", &v) == 1) ml_ID_File_Style = v == 1 ? 1 : 0;
        if (ini_read(kSection, "mb_Enable_Dimension", "1", nullptr, "%ld", &v) == 1) mb_Enable_Dimension = v ? 1 : 0;
        return;
    }
    ini_write(kSection, "ml_ID_File_Style", nullptr, "%ld", ml_ID_File_Style);
    ini_write(kSection, "mb_Enable_Dimension", nullptr, "%ld", static_cast<long>(mb_Enable_Dimension));
}

int CCmd3_ListColumns_Export::prepare() {
    std::vector<CKT_Floor*> stories;
    if (mp_Building) mp_Building->get_FloorVector_No_Dummy_Base(stories);
    if (stories.empty()) {
        drawn_columns::refuse("無樓層資料！");
        return 0;
    }
    mo_Sheets = drawn_columns::sheets(mp_Building->get_DrawCtl_Column());
    if (mo_Sheets.empty()) {
        drawn_columns::refuse("無柱圖設定！");
        return 0;
    }
    mo_Path = model_folder(*mp_Building);
    // A sheet with drawings starts ticked, an empty one not.
    mo_Flags.resize(mo_Sheets.size());
    for (size_t i = 0; i < mo_Sheets.size(); ++i) mo_Flags[i] = drawn_columns::under(mo_Sheets[i]).empty() ? 0 : 1;
    return 1;
}

long CCmd3_ListColumns_Export::DoCmd() {
    // The list is written to a file; the model stays as it was.
    set_model_changed(0);
    if (!prepare()) return KTUI_CMD_FINISHED;
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_ListColumns_Export::DoCmd_by_args(char* args) {
    if (!args || !*args) return DoCmd();
    if (!prepare()) return KTUI_CMD_FAILED;
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        drawn_columns::refuse(a.error());
        return KTUI_CMD_FAILED;
    }
    ml_ID_File_Style = a.integer("style");
    mb_Enable_Dimension = static_cast<int>(a.integer("dimension"));
    if (!a.all("sheets")) {
        mo_Flags.assign(mo_Sheets.size(), 0);
        std::stringstream in(a.text("sheets").str());
        std::string item;
        while (std::getline(in, item, ',')) {
            const CString text = CString(item.c_str()).Trim();
            if (text.IsEmpty()) continue;
            long n = 0;
            if (!text_to_long(text.GetString(), n) || n < 1 || n > static_cast<long>(mo_Sheets.size())) {
                CString message;
                message.Format("NG: ListColumns: no column sheet %s (1 to %ld)", text.GetString(),
                               static_cast<long>(mo_Sheets.size()));
                drawn_columns::refuse(message);
                return KTUI_CMD_FAILED;
            }
            mo_Flags[static_cast<size_t>(n - 1)] = 1;
        }
    } else {
        mo_Flags.assign(mo_Sheets.size(), 1);
    }
    set_model_changed(0);
    if (!write()) return KTUI_CMD_FAILED;
    CString done;
    done.Format("ListColumns: %s\n", mo_Written.GetString());
    CKTUI_Manager::get()->KTUI_output_strings(done);
    return KTUI_CMD_FINISHED;
}

long CCmd3_ListColumns_Export::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonRun, "存檔", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 檔案");
    dlg_item_text("1.1 Path", mo_Path, 0, 0);
    const std::vector<CString> styles = {CString("1 依圖紙分類, p-1 2FC1(40x50),2FC2(40x60),..."),
                                         CString("2 依樓層分類, 2F  C1(40x50)")};
    dlg_item_combo("1.2 柱編格式", styles, ml_ID_File_Style, 1);
    dlg_item_checkbox("1.3 加註斷面", mb_Enable_Dimension, 1);
    ml_Id_Write = dlg_item_button("write", 1);
    dlg_item_group("2. 選擇圖紙");
    dlg_item_buttons("全選 1/t反相 1", 1, 2, &ml_Id_All, &ml_Id_Invert, nullptr);
    mo_Flags.resize(mo_Sheets.size(), 0);
    for (size_t i = 0; i < mo_Sheets.size(); ++i) {
        const long count = static_cast<long>(drawn_columns::under(mo_Sheets[i]).size());
        CString label;
        if (count > 0) label.Format("%s [%2d]", mo_Sheets[i]->get_name().GetString(), static_cast<int>(count));
        else label.Format("%s [%s]", mo_Sheets[i]->get_name().GetString(), "無柱");
        dlg_item_checkbox(label.GetString(), mo_Flags[i], count > 0 ? 1 : 0);
    }
    dlg_item_expand();
    dlg_display();
    update_write_button();
    return 1;
}

void CCmd3_ListColumns_Export::update_write_button() {
    bool any = false;
    for (int f : mo_Flags) any = any || f;
    if (ml_Id_Write >= 0) dlg_enableControl_Item(ml_Id_Write, any ? 1 : 0);
}

long CCmd3_ListColumns_Export::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (code == kGridButton && id == ml_Id_Write) {
        if (write()) KTUI_invoke_text_editor(mo_Written.GetString(), 0);
    } else if (code == kGridButtonsItem) {
        ticks_button(*this, id, ml_Id_All, ml_Id_Invert, mo_Flags);
    }
    if (code == kGridButton || code == kGridButtonsItem) update_write_button();
    dlg_flushControl_Item();
    return 0;
}

CString CCmd3_ListColumns_Export::sheet_list() const {
    CString text = "柱表:\n";
    text += "圖紙\t\t\t\t\t桿件名稱          \n";
    text += "=============   =================================================================\n";
    for (size_t i = 0; i < mo_Sheets.size(); ++i) {
        if (i >= mo_Flags.size() || !mo_Flags[i]) continue;
        const std::vector<CKT_DrawColumns*> drawings = drawn_columns::under(mo_Sheets[i]);
        const CString name = mo_Sheets[i]->get_name();
        if (drawings.empty()) {
            text.AppendFormat("%s [%s]\n", name.GetString(), "無柱");
            continue;
        }
        text.AppendFormat("%s [%d] \t", name.GetString(), static_cast<int>(drawings.size()));
        for (size_t k = 0; k < drawings.size(); ++k) {
            CKT_DrawColumns& d = *drawings[k];
            text += CKT_DrawColumns_RECT::name_location(d, "%s%s");
            if (mb_Enable_Dimension) text += "(" + dimension_of(d) + ")";
            if (k + 1 == drawings.size()) text += "\n";
            else if ((k + 1) % 5 == 0) text += ", \n\t\t";
            else text += ", ";
        }
    }
    return text;
}

CString CCmd3_ListColumns_Export::story_list() const {
    std::vector<CKT_Floor*> stories;
    mp_Building->get_FloorVector_No_Dummy_Base(stories);
    std::vector<std::vector<CKT_DrawColumns*>> by_story(stories.size() + 1);
    for (CKT_DrawColumns* d : drawn_columns::under(mp_Building->get_DrawCtl_Column())) {
        CKT_Floor* story = d->get_floor_bottom();
        if (!story) story = d->get_floor_start();
        size_t at = stories.size();
        for (size_t k = 0; k < stories.size(); ++k)
            if (stories[k] == story) at = k;
        by_story[at].push_back(d);
    }
    CString text = "柱表:\n";
    text += "           樓層  桿件名稱\n";
    text += "===============  ===================\n";
    for (const std::vector<CKT_DrawColumns*>& list : by_story) {
        if (list.empty()) continue;
        for (CKT_DrawColumns* d : list) {
            CKT_DrawGrid_Column* table = drawn_columns::table_of(d);
            long col = -1, row = -1;
            d->inq_location(col, row);
            if (table && row >= 0 && col >= 0 && row < static_cast<long>(table->get_names_FloorGroup().size()) &&
                col < static_cast<long>(table->get_names_ColumnLine().size()))
                text.AppendFormat("%15s  %s", table->get_names_FloorGroup()[static_cast<size_t>(row)].GetString(),
                                  table->get_names_ColumnLine()[static_cast<size_t>(col)].GetString());
            else
                text += "? FL ? Line";
            if (mb_Enable_Dimension) text.AppendFormat("(%s)", dimension_of(*d).GetString());
            text += "\n";
        }
        text += "\n";
    }
    return text;
}

int CCmd3_ListColumns_Export::write() {
    CString folder = mo_Path;
    if (ml_ID_File_Style == 1 && mp_Building && !mp_Building->get_database_filepath().IsEmpty())
        folder = mp_Building->get_database_filepath();
    const CString path = vorn::folder_with_separator(folder) + kFile;
    const CString text = ml_ID_File_Style == 1 ? story_list() : sheet_list();
    std::string error;
    if (!vorn::write_file_atomically(path.str(), text.str(), &error)) {
        CString why;
        why.Format("存檔失敗:%s", path.GetString());
        drawn_columns::refuse(why, error.c_str());
        return 0;
    }
    mo_Written = path;
    return 1;
}
