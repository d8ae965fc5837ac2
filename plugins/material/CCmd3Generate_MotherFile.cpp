/*
 * Turns the open building into a mother file on disk and in memory. The checks and the user's
 * answers come before take_off runs, so a declined command computes no lines. The new lines stay
 * in a local result until the write succeeds, and only then move into global_Material_Center_List.
 */
#include "CCmd3Generate_MotherFile.h"

#include <cstdlib>
#include <filesystem>

#include "CFileDialog.h"
#include "CKTUI_Manager.h"
#include "CKT_Database_Channel.h"
#include "CKT_Globals_Material.h"
#include "CKT_Model.h"
#include "KTUI_profile.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "material_cmd_globals.h"
#include "mother_file.h"
#include "mother_file_commands.h"
#include "take_off_lines.h"
#include "typed_args.h"

IMPLEMENT_DYNCREATE(CCmd3Generate_MotherFile, CCmd3)

namespace {

// The model file's name without its extension: the name the dialog offers.
CString offered_name(CKT_Model& model) {
    // Without a channel the offered name is empty. stem() drops only the last extension, so a
    // model file tower.v2.dat is offered as tower.v2.
    CKT_Database_Channel* channel = model.get_database_channel();
    if (!channel) return CString();
    return std::filesystem::path(channel->get_filename_model().str()).stem().string().c_str();
}

// Profile "Material_Parameter", "ml_Cal_by_Paint": 0 (or absent) paints
// three sides, else four.
int paint_four_sides() {
    // A long, to match the %ld it is read with. Any nonzero value counts: 2 or -1 also gives 1.
    long paint = 0;
    ini_read("Material_Parameter", "ml_Cal_by_Paint", "0", nullptr, "%ld", &paint);
    return paint != 0 ? 1 : 0;
}

}  // namespace

long CCmd3Generate_MotherFile::DoCmd() {
    // Only the colour of members without length changes.
    set_model_changed(0);
    auto* model = dynamic_cast<CKT_Model*>(get_database());
    if (!model || model->get_floor_num_No_Dummy_Base() == 0) {
        vorn::refuse_command("尚無Model資料,不執行!");
        return KTUI_CMD_FINISHED;
    }
    if (!mother_file::tables_ready("CCmd3Generate_MotherFile")) return KTUI_CMD_FAILED;

    const CString name = offered_name(*model);
    const CString folder = mother_file::dialog_folder();
    CFileDialog dialog(FALSE, "txt", name, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, mother_file::kFilter);
    dialog.m_ofn.lpstrTitle = "產生母檔";
    dialog.m_ofn.lpstrInitialDir = folder.GetString();
    if (dialog.DoModal() != IDOK) return KTUI_CMD_FINISHED;
    // The dialog's overwrite prompt covers a file on disk; this question concerns the mother file
    // in memory and is put only when mbReady is set.
    if (global_CKT_Globals_Material.mbReady && AfxMessageBox("已有母檔,是否覆蓋 ?", MB_YESNO) != IDYES)
        return KTUI_CMD_FINISHED;

    TakeOff result;
    take_off(*model, global_Steel_DataBase, paint_four_sides(), result);
    CKTUI_Manager* ui = CKTUI_Manager::get();
    for (const CString& text : result.outputs) ui->KTUI_output_strings(text);

    // With ec, absolute() reports a failure instead of throwing, and the path is then used as the
    // dialog gave it.
    std::error_code ec;
    std::string path = std::filesystem::absolute(dialog.GetPathName().str(), ec).string();
    if (ec) path = dialog.GetPathName().str();
    // Borrowed pointers: result.lines owns the objects, so they must stay alive through the write.
    std::vector<const CKT_Material_Center*> lines;
    for (const auto& l : result.lines) lines.push_back(l.get());
    std::string why;
    if (!mother_file::write(path, mother_file::Form::generated, lines, why)) {
        mother_file::refuse(CString("存檔失敗:") + path.c_str(), why);
        return KTUI_CMD_FAILED;
    }
    global_Material_Center_List = std::move(result.lines);
    mother_file::make_current(path);
    KTUI_invoke_text_editor(path.c_str(), 0);
    return KTUI_CMD_NOTHING;
}
