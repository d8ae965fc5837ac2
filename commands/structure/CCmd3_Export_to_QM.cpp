/*
 * Writes the chosen kinds of model data, for the ticked stories, to text files in a folder.
 * DoCmd_by_args loads the stories and shows the grid, whose rows are bound to the member fields,
 * and DBM starts the export. export_files checks name and folder, copies the fields into the
 * export options, has all texts built, and then writes them as one file or one per kind. Existing
 * files are not overwritten: each text goes to a free path. The switches are read from the profile
 * in the constructor and written back in the destructor.
 */
#include "CCmd3_Export_to_QM.h"

#include <filesystem>
#include <string>

#include "CKTUI_Manager.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "dialog_codes.h"
#include "model_of.h"
#include "qm_export.h"

IMPLEMENT_DYNCREATE(CCmd3_Export_to_QM, CCmd3)

namespace {

constexpr const char* kSection = "CCmd3_Export_to_QM";
// The item flags' keys, in the order of the kinds.
const char* const kItemKeys[6] = {"mb_Material", "mb_Floor", "mb_DrawSheet_Column", "mb_DrawSheet_Beam", "mb_Column",
                                  "mb_Beam"};
const char* const kItemCaptions[6] = {"2.1材料", "2.2樓層", "2.3柱配筋", "2.4梁配筋", "2.5柱位", "2.6梁位"};

// Returns 0, the failure value of export_files, so a check there can refuse and leave in one
// statement.
long refuse(const CString& why) {
    AfxMessageBox(why.GetString(), MB_OK);
    CKTUI_Manager::get()->report_error(why);
    vorn::DialogDriver::refuse_statement(why.str());
    return 0;
}

}  // namespace

CCmd3_Export_to_QM::CCmd3_Export_to_QM() {
    profile_io(0);
    mo_Column_Naming_List = {"依柱群組名稱", "依各柱名稱"};
    mo_Beam_Naming_List = {"依梁群組名稱", "依各梁名稱"};
    if (CKT_Model* building = model_of_database(get_database()))
        mo_Name = vorn::qm::default_name(building->get_model_path());
}

CCmd3_Export_to_QM::~CCmd3_Export_to_QM() { profile_io(1); }

// One table serves both directions, which keeps the keys read and the keys written the same. The
// naming methods, the file name and the folder are not in it and do not outlast the command
// object.
void CCmd3_Export_to_QM::profile_io(int write) {
    struct Key {
        const char* key;
        long* value;
        const char* fallback;
    };
    const Key keys[] = {
        {"mb_Single_File", &mb_Single_File, "1"},
        {kItemKeys[0], &mb_Items[0], "1"},
        {kItemKeys[1], &mb_Items[1], "1"},
        {kItemKeys[2], &mb_Items[2], "1"},
        {kItemKeys[3], &mb_Items[3], "1"},
        {kItemKeys[4], &mb_Items[4], "1"},
        {kItemKeys[5], &mb_Items[5], "1"},
        {"column.group.yes", &mb_Column_Group_Yes, "1"},
        {"column.group.no", &mb_Column_Group_No, "0"},
        {"beam.group.yes", &mb_Beam_Group_Yes, "1"},
        {"beam.group.no", &mb_Beam_Group_No, "0"},
    };
    for (const Key& k : keys) {
        if (write)
            ini_write(kSection, k.key, nullptr, "%ld", *k.value);
        else
            ini_read(kSection, k.key, k.fallback, nullptr, "%ld", k.value);
    }
}

long CCmd3_Export_to_QM::DoCmd() { return DoCmd_by_args(nullptr); }

long CCmd3_Export_to_QM::DoCmd_by_args(char*) {
    set_model_changed(0);
    // Taken before mp_Building is assigned. The default name is tried only on the first start with
    // a model, and only when the constructor found none; a later start leaves the name alone.
    const bool first = mp_Building == nullptr;
    mp_Building = model_of_database(get_database());
    if (!mp_Building) {
        refuse("NG: export.to.qm: 沒有模型 (no model)");
        return KTUI_CMD_FAILED;
    }
    if (first && mo_Name.IsEmpty()) mo_Name = vorn::qm::default_name(mp_Building->get_model_path());
    mo_Stories.clear();
    for (CKT_Floor* story : mp_Building->get_Floors().get_list())
        if (story) mo_Stories.push_back(story);
    // Each start ticks every story again. mo_Ticks runs parallel to mo_Stories, with null stories
    // left out of both, so index i means the same story in each.
    mo_Ticks.assign(mo_Stories.size(), 1);
    mo_Folder = mp_Building->get_filepath();
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_Export_to_QM::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 1);
    dlg_item_Defbutton(kButtonRun, "儲存", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1.選擇匯出樓層");
    dlg_item_folder("1.1位置", "選擇路徑", "", mo_Folder, 1);
    dlg_item_text("1.2檔名", mo_Name, 0, 1);
    dlg_item_buttons("全選 1/t反相 1", 0, 5, &ml_Id_All_Story, &ml_Id_Invert_Story, nullptr);
    // Each checkbox is bound to its element of mo_Ticks, so the vector must not be resized while
    // the grid is open.
    for (size_t i = 0; i < mo_Stories.size(); ++i) dlg_item_checkbox(mo_Stories[i]->get_name(), mo_Ticks[i], 1);
    dlg_item_group("2.選擇匯出項目");
    dlg_item_buttons("全選 1/t反相 1", 0, 5, &ml_Id_All_Item, &ml_Id_Clear_Item, nullptr);
    for (size_t k = 0; k < 6; ++k) dlg_item_checkbox(kItemCaptions[k], mb_Items[k], 1);
    dlg_item_group("3.柱參數");
    dlg_item_combo("3.1柱-命名方法", mo_Column_Naming_List, ml_Column_Naming, 1);
    dlg_item_checkbox("3.2柱-有群組編號, Y", mb_Column_Group_Yes, 1);
    dlg_item_checkbox("3.3柱-無群組編號, N", mb_Column_Group_No, 1);
    dlg_item_group("4.梁參數");
    dlg_item_combo("4.1梁-命名方法", mo_Beam_Naming_List, ml_Beam_Naming, 1);
    dlg_item_checkbox("4.2梁-有群組編號, Y", mb_Beam_Group_Yes, 1);
    dlg_item_checkbox("4.3梁-無群組編號, N", mb_Beam_Group_No, 1);
    dlg_item_group("5.其他參數");
    dlg_item_checkbox("5.1輸出單一檔案", mb_Single_File, 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_Export_to_QM::OnGridNotify(unsigned long long code, long long item) {
    if (code != kGridButtonsItem) return 0;
    const long id = dlg_getItemID(item);
    if (id == ml_Id_All_Story || id == ml_Id_Invert_Story) {
        // The loops here go by reference because dlg_updateControl_Item finds the row by the
        // address of its value; a copy would not match. Inverting turns ticks 1, 0, 1 into 0, 1,
        // 0.
        for (long& tick : mo_Ticks) {
            tick = id == ml_Id_All_Story ? 1 : !tick;
            dlg_updateControl_Item(&tick);
        }
    } else if (id == ml_Id_All_Item || id == ml_Id_Clear_Item) {
        // The second button clears them: it does not invert.
        for (long& flag : mb_Items) {
            flag = id == ml_Id_All_Item ? 1 : 0;
            dlg_updateControl_Item(&flag);
        }
    }
    return 0;
}

// Returns 1 whether or not the export succeeded; export_files has already reported a failure.
long CCmd3_Export_to_QM::DBM() {
    export_files();
    return 1;
}

// Returns 1 when every listed file was written and 0 after a refusal or a failed write. The checks
// run from cheap to costly, and nothing is written until all of them have passed.
int CCmd3_Export_to_QM::export_files() {
    if (!mp_Building) return refuse("NG: export.to.qm: 沒有模型 (no model)");
    const CString why = vorn::qm::check_base_name(mo_Name);
    if (!why.IsEmpty()) return refuse("NG: export.to.qm: 檔名=" + mo_Name + ": " + why);
    // With the error code, is_directory answers false for a path it cannot examine instead of
    // throwing, so the user gets the ordinary refusal.
    std::error_code ec;
    if (mo_Folder.IsEmpty() || !std::filesystem::is_directory(std::filesystem::path(mo_Folder.str()), ec))
        return refuse("NG: export.to.qm: 目錄不存在 (no such folder): " + mo_Folder);

    vorn::qm::Options options;
    for (size_t k = 0; k < 6; ++k) options.kinds[k] = mb_Items[k];
    options.column_naming = ml_Column_Naming;
    options.beam_naming = ml_Beam_Naming;
    options.column_group_yes = mb_Column_Group_Yes;
    options.column_group_no = mb_Column_Group_No;
    options.beam_group_yes = mb_Beam_Group_Yes;
    options.beam_group_no = mb_Beam_Group_No;
    options.stories = mo_Stories;
    options.ticks = mo_Ticks;

    // Every text is built before a file is written: a record that fails
    // leaves no file behind.
    vorn::qm::Texts texts;
    // The export's own exception is caught first because it can name the record that failed;
    // others have only their message to show.
    try {
        texts = vorn::qm::build_texts(*mp_Building, options);
    } catch (const vorn::qm::QmExportError& e) {
        return refuse(CString("輸出錯誤\n") + e.record() + ": " + e.what());
    } catch (const std::exception& e) {
        return refuse(CString("輸出錯誤\n") + e.what());
    }

    // The pairs hold pointers into whole and texts.parts, so both must stay alive and unchanged
    // until the write loop is done.
    std::vector<std::pair<std::string, const std::string*>> files;
    std::string whole;
    if (mb_Single_File) {
        for (const std::string& part : texts.parts) whole += part;
        files.emplace_back(vorn::qm::whole_file_name(mo_Name), &whole);
    } else {
        // A kind whose text is empty gets no file.
        for (int k = 0; k < vorn::qm::kKinds; ++k)
            if (!texts.parts[k].empty())
                files.emplace_back(vorn::qm::kind_file_name(static_cast<vorn::qm::Kind>(k), mo_Name), &texts.parts[k]);
    }

    CString written, failed;
    for (const auto& [name, text] : files) {
        const std::string bytes = vorn::qm::with_crlf(*text);
        std::string path, error;
        bool done = false;
        // A file made by someone else between the look and the write moves
        // this one on to the next number.
        for (int attempt = 0; attempt < 100 && !done; ++attempt) {
            // The free path is looked up again on every attempt, since the one found before may
            // have been taken meanwhile.
            path = vorn::qm::free_path(vorn::qm::join_path(mo_Folder, name));
            bool exists = false;
            done = vorn::qm::write_new_file(path, bytes, error, &exists);
            // Only a file that already exists is worth another attempt. Any other failure, such as
            // a folder without write permission, would repeat, so it ends the loop.
            if (!done && !exists) break;
        }
        if (!done) {
            CString message;
            message.Format("NG: can't open file %s", path.c_str());
            AfxMessageBox(message, MB_OK);
            failed.AppendFormat("  %s: %s\n", path.c_str(), error.c_str());
            // One file that fails does not stop the others; the closing message lists both groups.
            continue;
        }
        written.AppendFormat("  %s\n", path.c_str());
        KTUI_invoke_text_editor(path.c_str(), 0);
    }

    CString message;
    message.Format("輸出完成\n目錄: %s\n", mo_Folder.GetString());
    if (!written.IsEmpty()) message += "已寫入:\n" + written;
    if (!failed.IsEmpty()) {
        // Format replaces the success text begun above, so the written files have to be appended
        // again.
        message.Format("輸出未完成\n目錄: %s\n", mo_Folder.GetString());
        if (!written.IsEmpty()) message += "已寫入:\n" + written;
        message += "無法寫入:\n" + failed;
        // The result is 0 even if some files were written; those stay on disk and are named in the
        // message.
        return refuse(message);
    }
    AfxMessageBox(message, MB_OK);
    CKTUI_Manager::get()->KTUI_output_strings(message);
    return 1;
}
