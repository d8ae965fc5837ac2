/*
 * Replaces the open building with one read from an ETABS text model, then prints the member counts
 * and opens the import's report if it has something to tell. The path is settled first, then
 * consent to replace a model that holds something, and only then does the import run. Every
 * refusal before the import returns without touching the building. After a successful import the
 * current record is cleared before anything else uses the new model.
 */
#include "CCmd3_Import_ETABS_Text.h"

#include <filesystem>
#include <system_error>

#include "CKTUI_FilePath.h"
#include "CKTUI_Manager.h"
#include "KTUI_desktop.h"
#include "CKT_Building.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "etabs_import.h"
#include "typed_path.h"
#include "command_args.h"

namespace {
const vorn::ArgTable kArgs("CCmd3_Import_ETABS_Text", {
    {.name = "path", .type = vorn::ArgType::Path, .help = "the ETABS text model (.e2k) read; a bare text is the path"},
    {.name = "replace", .type = vorn::ArgType::Yes,
     .help = "yes: the model that is open (its design, drawings and bars set by hand) is replaced by the import; "
             "without it a model that is open is not replaced"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_Import_ETABS_Text, CCmd3File)

namespace {

// Walls are held per story, so the total is summed over the floors.
long count_walls(CKT_Building& building) {
    long walls = 0;
    for (CKT_Floor* story : building.get_Floors().get_list()) walls += story->get_Walls().get_count();
    return walls;
}

}  // namespace

long CCmd3_Import_ETABS_Text::DoCmd() { return DoCmd_by_args(nullptr); }

long CCmd3_Import_ETABS_Text::DoCmd_by_args(char* args) {
    CKTUI_FilePath* file = CKTUI_FilePath::find_in(mo_Messenger);
    CString path, refused;
    // A file argument wins over typed text, which is then not searched for a path.
    if (file) path = file->mo_Path;
    else if (!typed_path(*this, args, path, refused)) return file_command_failed(file, refused);
    if (path.IsEmpty()) return file_command_failed(file, "NG: Import_ETABS_Text: 沒有指定檔案");
    // The cast gives null both without a database and with one that is not a CKT_Building.
    auto* building = dynamic_cast<CKT_Building*>(get_database());
    if (!building) return file_command_failed(file, "NG: Import_ETABS_Text: 沒有模型可讀入");
    // The import replaces the whole model: one that holds stories (and with
    // them design, drawings and bars set by hand) is replaced only when the
    // engineer says so, typed (replace=yes) or answered.
    int replace = -1;
    {
        // args is null when the command comes through DoCmd.
        CString text = args ? args : "";
        text.Trim();
        vorn::ArgValues a;
        // Text without "=" is a bare path and has no keys to read. With a file argument the typed
        // replace is not read either, so replace stays -1 and the question is asked. Otherwise 1
        // is a typed yes and 0 a typed no.
        if (!file && text.Find('=') >= 0 && read_arguments(text, a) && a.has("replace")) replace = a.yes("replace");
    }
    // An empty building needs no consent. For one with stories, 1 skips the question, 0 refuses
    // without asking, and -1 asks, with No as the default button.
    if (!building->is_empty() && replace != 1) {
        const long stories = building->get_floor_num_No_Dummy_Base();
        CString question;
        question.Format("已有模型 (%ld 層) 開啟中。\n讀入 %s 會取代整個模型 (設計, 配筋圖, 手動配筋)。\n要取代嗎?",
                        stories, path.GetString());
        // Unanswered (talm without an answer), the model stays.
        if (replace == 0 || AfxMessageBox(question, MB_YESNO | MB_DEFBUTTON2) != IDYES) {
            CString why;
            why.Format("NG: Import_ETABS_Text: 已有模型 (%ld 層) 開啟中, 未讀入, 模型未變更: 讀入會取代整個模型 "
                       "(設計, 配筋圖, 手動配筋); replace=yes 取代之",
                       stories);
            return file_command_failed(file, why);
        }
    }
    std::error_code ec;
    // A relative path is resolved against the current folder before the import, so the output
    // names the full path. The error_code form does not throw on a file system error; the path
    // then stays as given.
    const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path.str()), ec);
    if (!ec) path = absolute.string();

    vorn::etabs::ImportResult result;
    try {
        // The import reports failure by throwing a CString, whose text becomes the command's
        // reason; the current record is left alone in that case.
        result = vorn::etabs::import_text_model_file(path, *building);
    } catch (const CString& reason) {
        return file_command_failed(file, reason);
    }
    // The records the command was started from are gone with the old model.
    CKTUI_Manager::get()->set_current_record(nullptr);

    CString line;
    // Both branches give the same figures, in Chinese with a desktop window and in English without
    // one.
    if (KTUI_has_desktop_window()) {
        line.Format("讀入 ETABS 模型: %s: 基礎以上 %ld 層, 柱 %ld 根, 梁 %ld 根, 斜撐 %ld 根, 牆 %ld 片, 節點 %ld 個\n",
                    path.GetString(), building->get_floor_num_No_Dummy_Base(), building->get_columns(nullptr),
                    building->get_beams(nullptr), building->get_braces(nullptr), count_walls(*building),
                    building->get_JPoints().get_count());
        // Printed even when the number is 0, so the report's place is always shown; the line on
        // bar strengths appears only above 0.
        line.AppendFormat("  未讀入或略去 %ld 項, 見報告: %s\n", result.left_out, result.report_path.GetString());
        if (result.bar_strengths > 0)
            line.AppendFormat("  %ld 個RC斷面之 fy, fys 非全取自其混凝土材料: 各值來源見報告\n", result.bar_strengths);
    } else {
        line.Format("Import_ETABS_Text: %s: %ld stories over the base, %ld columns, %ld beams, %ld braces, %ld walls, "
                    "%ld joints\n",
                    path.GetString(), building->get_floor_num_No_Dummy_Base(), building->get_columns(nullptr),
                    building->get_beams(nullptr), building->get_braces(nullptr), count_walls(*building),
                    building->get_JPoints().get_count());
        // The suffix keeps the grammar right: "1 item", but "0 items" and "3 items".
        line.AppendFormat("  the report lists %ld item%s not read or left out: %s\n", result.left_out,
                          result.left_out == 1 ? "" : "s", result.report_path.GetString());
        if (result.bar_strengths > 0)
            line.AppendFormat("  fy and fys of %ld RC section%s are not all their concrete material's own: the "
                              "report says where each came from\n",
                              result.bar_strengths, result.bar_strengths == 1 ? "" : "s");
    }
    CKTUI_Manager::get()->KTUI_output_strings(line);
    // An import that left nothing out and has no bar strengths to explain does not open the
    // report.
    if (result.left_out > 0 || result.bar_strengths > 0)
        KTUI_invoke_text_editor(result.report_path);
    // Reached only after a completed import; the failing paths return earlier through
    // file_command_failed.
    if (file) file->set_done();
    return KTUI_CMD_FINISHED;
}
