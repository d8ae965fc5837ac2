/*
 * Runs the shear check of the drawn columns on the ticked sheets and writes one text report. Both
 * ways in go through prepare(), which gathers the sheets and sets the folder. The dialog then
 * waits for CBS(), while typed arguments set the ticks and call check() at once. mo_Flags is
 * matched to mo_Sheets by position, so collect() refreshes the two together. check() records the
 * finished path in mo_Written, which its callers print or open.
 */
#include "CCmd3_DrawColumns_Check.h"
#include "dialog_codes.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "CKTUI_Manager.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_Model.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "atomic_write.h"
#include "collect_records.h"
#include "model_of.h"
#include "tick_lists.h"
#include "model_folder.h"
#include "record_rules_guard.h"
#include "string_helpers.h"
#include "typed_args.h"
#include "command_args.h"

namespace {
const vorn::ArgTable kArgs("CCmd3_DrawColumns_Check", {
    {.name = "file", .type = vorn::ArgType::Path, .help = "the report; a bare name lands in the model folder"},
    {.name = "sheets", .type = vorn::ArgType::Text,
     .help = "the column sheets by number (1..), comma separated, or all",
     .def = "all"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_DrawColumns_Check, CCmd3)

namespace {

// The sheet's place among the controller's sheets, from 1, as the drawings
// number it in their details.
long sheet_number(const CKT_DrawSheet_Column* sheet) { return sheet ? sheet->inq_number() : 0; }

}  // namespace

CCmd3_DrawColumns_Check::CCmd3_DrawColumns_Check() { mp_Building = model_of_database(get_database()); }

void CCmd3_DrawColumns_Check::collect() {
    mo_Sheets.clear();
    if (CKT_DrawCtl_Column* control = mp_Building ? mp_Building->get_DrawCtl_Column() : nullptr) {
        record_rules_guard guard(RUNTIME_CLASS(CKT_DrawSheet_Column), SELECT_RECORD_COLLECT, 1);
        // With no building or no controller this is skipped: mo_Sheets stays empty, and prepare()
        // turns that into a refusal.
        collect_records_by_rules_with_root(control, mo_Sheets);
    }
    // Ticks already set are kept by position: flags {0,1} with three sheets become {0,1,1}, and
    // with one sheet {0}. They do not follow a sheet that changes its place in the list.
    mo_Flags.resize(mo_Sheets.size(), 1);
}

int CCmd3_DrawColumns_Check::prepare() {
    collect();
    if (mo_Sheets.empty()) {
        vorn::refuse_command("NG: 無柱圖");
        return 0;
    }
    // mp_Building can be dereferenced here because a sheet was found, and collect() finds sheets
    // only through a building.
    mo_Path = model_folder(*mp_Building);
    return 1;
}

long CCmd3_DrawColumns_Check::DoCmd() {
    if (!prepare()) return KTUI_CMD_FINISHED;
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_DrawColumns_Check::DoCmd_by_args(char* args) {
    // Without arguments the command falls back to the dialog, so the return value is then
    // DoCmd()'s.
    if (!args || !*args) return DoCmd();
    if (!prepare()) return KTUI_CMD_FAILED;
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        vorn::refuse_command(a.error());
        return KTUI_CMD_FAILED;
    }
    // A path of its own decides its folder; a bare name lands in the model
    // folder.
    if (a.has("file")) vorn::take_file_arg(a.text("file"), mo_Path, mo_File);
    // "sheets=" typed with nothing chooses no sheet (not the default, all).
    const bool no_sheets = !a.has("sheets") && a.typed().count("sheets");
    const CString v = no_sheets ? CString() : a.text("sheets");
    if (no_sheets || !a.all("sheets")) {
        // All ticks are cleared before the list is read, so only the sheets named stay on. With
        // four sheets "1,3" gives {1,0,1,0}; a number given twice sets the same tick again, and
        // the gap in "1,,3" is skipped.
        mo_Flags.assign(mo_Sheets.size(), 0);
        std::stringstream in(v.str());
        std::string item;
        while (std::getline(in, item, ',')) {
            const CString text = CString(item.c_str()).Trim();
            if (text.IsEmpty()) continue;
            long n = 0;
            // The range test must come before the index n - 1 below. One bad item ends the command
            // before check() has opened a file.
            if (!text_to_long(text.GetString(), n) || n < 1 || n > static_cast<long>(mo_Sheets.size())) {
                CString message;
                message.Format("NG: CCmd3_DrawColumns_Check: no column sheet %s (1 to %ld)", text.GetString(),
                               static_cast<long>(mo_Sheets.size()));
                vorn::refuse_command(message);
                return KTUI_CMD_FAILED;
            }
            mo_Flags[static_cast<size_t>(n - 1)] = 1;
        }
    }
    set_model_changed(0);
    if (!check()) {
        // check() explains a failed open or write itself but only beeps when no sheet is ticked,
        // so that case gets its message here.
        if (CKTUI_Manager::get()->last_error().IsEmpty())
            CKTUI_Manager::get()->report_error("NG: CCmd3_DrawColumns_Check: no sheet chosen");
        return KTUI_CMD_FAILED;
    }
    CString done;
    done.Format("Column shear check: %s\n", mo_Written.GetString());
    CKTUI_Manager::get()->KTUI_output_strings(done);
    return KTUI_CMD_FINISHED;
}

long CCmd3_DrawColumns_Check::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "存檔", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 一般資訊");
    dlg_item_text("Path", mo_Path, 0, 1);
    dlg_item_filebox("file", kDlgFileSave, mo_File, "Text (*.txt)|*.txt|All Files (*.*)|*.*||", 1, &mo_Path);
    dlg_item_group("2. 選取圖紙");
    dlg_item_buttons("全選 1/t反相 1", 0, 5, &ml_Id_All, &ml_Id_Invert, nullptr);
    // There must be one flag per sheet before the loop, which hands mo_Flags[i] to the row of
    // sheet i.
    mo_Flags.resize(mo_Sheets.size(), 1);
    for (size_t i = 0; i < mo_Sheets.size(); ++i) {
        CString label;
        // The number shown is the position from 1, the same number the "sheets" argument takes.
        label.Format("%ld, %s", static_cast<long>(i) + 1, mo_Sheets[i]->get_name().GetString());
        dlg_item_checkbox(label.GetString(), mo_Flags[i], 1);
    }
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_DrawColumns_Check::OnGridNotify(unsigned long long code, long long item) {
    if (code == kGridButtonsItem) ticks_button(*this, dlg_getItemID(item), ml_Id_All, ml_Id_Invert, mo_Flags);
    // Brings the rows in line with the flags, which the two buttons may have just changed.
    dlg_flushControl_Item();
    return 0;
}

long CCmd3_DrawColumns_Check::CBS() {
    // The editor opens only after a successful check; otherwise mo_Written could still name an
    // earlier report or nothing.
    if (!check()) return 0;
    KTUI_invoke_text_editor(mo_Written.GetString(), 0);
    call_UIM_CMD("redraw 1 all");
    return 1;
}

int CCmd3_DrawColumns_Check::check() {
    // The folder and the name as they stand, the folder ending in its
    // separator.
    const CString path = vorn::folder_with_separator(mo_Path) + mo_File;
    vorn::AtomicFile file;
    std::string error;
    CString failure;
    failure.Format("NG:fail to open file, %s", path.GetString());
    // Opened before any sheet is checked, so an unusable path is refused without doing that work.
    if (!file.open(std::filesystem::path(path.str()), &error)) {
        vorn::refuse_command(failure, error.c_str());
        return 0;
    }

    // The sheets as they are now: the model may have changed while the
    // dialog was open.
    collect();
    // The same two lists and two texts go to each chosen sheet in turn, so the counts and the
    // report cover them all.
    std::vector<CKT_DrawColumns*> passed, failed;
    CString summary, details;
    for (size_t i = 0; i < mo_Sheets.size(); ++i) {
        if (i >= mo_Flags.size() || !mo_Flags[i]) continue;
        CKT_DrawSheet_Column* sheet = mo_Sheets[i];
        summary.AppendFormat("    圖紙%4ld                繫筋      規範      規範      程式\n", sheet_number(sheet));
        summary += "    樓層柱位         柱斷面 方向    (15-3)    (15-4)      分析       MAX     實配 status\n";
        summary += CString(std::string(87, '-').c_str()) + "\n";
        summary += "\n";
        sheet->check_shear(passed, failed, summary, details);
    }
    // Each ticked sheet puts its heading into summary before its check runs, so an empty summary
    // means that no sheet was ticked.
    if (failed.empty() && summary.IsEmpty() && details.IsEmpty()) {
        // Nothing chosen: the report is left empty.
        MessageBeep(MB_ICONWARNING);
        file.commit(&error);
        return 0;
    }

    CString text;
    // The counts head the report but are known only after the last sheet, which is why text is put
    // together after the loop.
    text.Format("checking results: OK = %ld\n", static_cast<long>(passed.size()));
    text.AppendFormat("                  NG = %ld %s\n\n", static_cast<long>(failed.size()), failed.empty() ? "" : " ***");
    if (!failed.empty()) {
        const CString head = "  NO 圖號     樓層柱位     形狀斷面\n";
        text += head;
        text += CString(std::string(36, '-').c_str()) + "\n";
        long number = 0;
        for (CKT_DrawColumns* drawing : failed) {
            // A drawing without a sheet above it gives null here, which sheet_number() prints as
            // 0.
            const auto* sheet =
                static_cast<CKT_DrawSheet_Column*>(drawing->get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Column)));
            const CString where = CKT_DrawColumns_RECT::name_location(*drawing, "%s %s");
            const CString size = drawing->get_dimension();
            // The number is raised before it is printed, so the first failed drawing is NG 1.
            text.AppendFormat("NG%2ld %4ld %12s %12s\n", ++number, sheet_number(sheet), where.GetString(),
                              size.GetString());
        }
    }
    text += "\n\nnote: \n";
    text += " 1.只核算矩形柱\n";
    text += " 2.每一矩形柱核算項目為:\n";
    text += "     a. //Y 圍束區剪力筋\n";
    text += "     b. //Y 中央段剪力筋\n";
    text += "     c. //X 圍束區剪力筋\n";
    text += "     d. //X 中央段剪力筋\n";
    text += " 3.Ash/s單位= cm2/cm\n";
    text += " 4.計算書分為兩部份,即摘要資料與計算細節\n";
    text += "\n\n摘要資料:\n";
    text += summary;
    text += details;

    const std::string bytes = text.str();
    // The commit is tried only after a complete write, and a failure of either gives the same
    // message with its own reason.
    if (!file.write(bytes.data(), bytes.size(), &error) || !file.commit(&error)) {
        vorn::refuse_command(failure, error.c_str());
        return 0;
    }
    // Set only after the commit, so CBS() and DoCmd_by_args() never name a report that failed to
    // be written.
    mo_Written = path;
    return 1;
}
