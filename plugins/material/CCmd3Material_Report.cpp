/*
 * Lays out a summary of the mother file in memory and sends it to the printer or into a text file.
 * In the dialog, OnGridNotify changes the choice and CBS prints it; with arguments, DoCmd_by_args
 * makes the choice and either calls CBS or writes the text itself. Both ways go through choose,
 * which sets mo_Kind, and then layout, which reads it.
 */
#include "CCmd3Material_Report.h"

#include <filesystem>

#include "CKTUI_Manager.h"
#include "KTUI_notify.h"
#include "CKT_Globals_Material.h"
#include "CKT_Model.h"
#include "atomic_write.h"
#include "command_args.h"
#include "dialog_codes.h"
#include "material_center_list.h"
#include "model_folder.h"
#include "typed_args.h"
#include "binary_model_file.h"

IMPLEMENT_DYNCREATE(CCmd3Material_Report, CCmd3)

namespace {

const vorn::ArgTable kArgs("CCmd3Material_Report", {
    {.name = "kind", .type = vorn::ArgType::Text, .help = "the report: its label, its name or 1 to 4", .def = "1"},
    {.name = "file", .type = vorn::ArgType::Path, .help = "the pages as text: a path, or a name in the model folder"},
});

}  // namespace

// Keeps mo_Kind and the check marks in step: index 2 leaves mb_Choice at 0, 0, 1, 0. An index past
// the list changes nothing. The list may hold no more than four kinds, the size of mb_Choice and
// ml_Id_Choice.
void CCmd3Material_Report::choose(size_t index) {
    const auto& kinds = material_report_kinds();
    if (index >= kinds.size()) return;
    mo_Kind = kinds[index].kind;
    for (size_t k = 0; k < kinds.size(); ++k) mb_Choice[k] = k == index ? 1 : 0;
}

long CCmd3Material_Report::DoCmd() {
    if (!material_basefile_is_ready()) return KTUI_CMD_FINISHED;
    choose(0);
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3Material_Report::DLG() {
    // A dialog still on screen is destroyed before its items are built anew.
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_group("按鈕");
    dlg_item_Defbutton(kButtonRun, "確定", 1);
    dlg_item_Defbutton(kButtonLeave, "取消", 1);
    dlg_item_group("報表型式");
    const auto& kinds = material_report_kinds();
    // The ids are kept so that OnGridNotify can tell which box was pressed.
    for (size_t k = 0; k < kinds.size(); ++k) ml_Id_Choice[k] = dlg_item_checkbox(kinds[k].label, mb_Choice[k], 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3Material_Report::OnGridNotify(unsigned long long code, long long item) {
    if (code != kGridButton) return 0;
    const long id = dlg_getItemID(item);
    for (size_t k = 0; k < 4; ++k) {
        if (id != ml_Id_Choice[k]) continue;
        // The boxes act as one choice: the one pressed is on, even when
        // pressed again.
        choose(k);
        dlg_flushControl_Item();
    }
    return 0;
}

// On failure the reason has already been shown here, so callers only return their own failure
// value.
bool CCmd3Material_Report::layout(const Material_Report_Page& page, vorn::printed_document& doc) {
    std::string error;
    if (!layout_material_report(mo_Kind, material_center_lines(), material_report_sizes(mo_Kind), page,
                                global_CKT_Globals_Material.moFileName_Base, material_report_today(), doc, error)) {
        vorn::refuse_command(error.c_str());
        return false;
    }
    return true;
}

long CCmd3Material_Report::CBS() {
    vorn::printed_document doc;
    if (!layout(Material_Report_Page{}, doc)) return 0;
    // Three outcomes: negative is a failure, 0 a cancelled print dialog, positive printed pages.
    // Only the last one ends the command and returns 1.
    const int printed = vorn::print_document(doc);
    if (printed < 0) {
        vorn::refuse_command(vorn::has_print_handler() ? "NG: 報表沒有印出" : "NG: 沒有印表機, 報表沒有印出");
        return 0;
    }
    if (printed == 0) return 0;  // the print dialog was cancelled: the choice stays
    CKTUI_Manager::get()->send_notify(KTUI_NOTIFY_APPLIED, 0);
    end_command();
    return 1;
}

long CCmd3Material_Report::DoCmd_by_args(char* args) {
    if (!args || !*args) return DoCmd();
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        vorn::refuse_command(a.error());
        return KTUI_CMD_FAILED;
    }
    if (!global_CKT_Globals_Material.mbReady) {
        vorn::refuse_command("尚無母檔資料,不執行!");
        return KTUI_CMD_FAILED;
    }
    Material_Report_Kind kind;
    if (!find_material_report_kind(a.text("kind"), kind)) {
        vorn::refuse_command("NG: CCmd3Material_Report: no report " + a.text("kind"));
        return KTUI_CMD_FAILED;
    }
    // The lookup yields a kind but choose takes a position, so the list is searched for it.
    for (size_t k = 0; k < material_report_kinds().size(); ++k)
        if (material_report_kinds()[k].kind == kind) choose(k);
    // CBS also returns 0 when the print dialog is cancelled, so a cancelled print counts as failed
    // here.
    if (!a.has("file")) {
        // To the printer (the desktop program's print dialog).
        if (CBS()) return KTUI_CMD_FINISHED;
        return KTUI_CMD_FAILED;
    }

    CString folder, name;
    vorn::take_file_arg(a.text("file"), folder, name);
    if (name.Trim().IsEmpty()) {
        vorn::refuse_command("NG: CCmd3Material_Report: file= names no file");
        return KTUI_CMD_FAILED;
    }
    // A bare name goes into the model's folder; with no model the folder stays empty and the path
    // is the name alone. The two are joined without a separator, so the folder has to end in one.
    if (folder.IsEmpty())
        if (auto* building = dynamic_cast<CKT_Model*>(get_database())) folder = model_folder(*building);
    const CString path = folder + name;
    vorn::printed_document doc;
    // Laid out before the file is touched, so a report that cannot be laid out leaves an existing
    // file as it was.
    if (!layout(Material_Report_Page{}, doc)) return KTUI_CMD_FAILED;
    if (const CString refused = refusal_to_write_over(dynamic_cast<CKT_Model*>(get_database()), path);
        !refused.IsEmpty()) {
        vorn::refuse_command(refused);
        return KTUI_CMD_FAILED;
    }
    std::string why;
    if (!vorn::write_file_atomically(path.str(), vorn::printed_pages_text(doc), &why)) {
        CString text;
        text.Format("開檔失敗:%s", path.GetString());
        vorn::refuse_command(text, why.c_str());
        return KTUI_CMD_FAILED;
    }
    CString done;
    // The page count is a size_t, while %d takes an int, hence the cast.
    done.Format("Material report: %s, %d pages\n", path.GetString(), static_cast<int>(doc.pages.size()));
    CKTUI_Manager::get()->KTUI_output_strings(done);
    return KTUI_CMD_FINISHED;
}
