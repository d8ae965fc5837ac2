/*
 * Lets the user pick several input files of one folder and merges them into one output file there.
 * OnGridNotify splits the chosen paths into a common folder and bare names, sorts the names and
 * rebuilds the dialog; CBS joins them again, opens the inputs and hands them to the merge in that
 * sorted order. The folder is thus shared by inputs and output, and changing it moves both. The
 * last settings are loaded on construction but saved only at the end of a successful run.
 */
#include "CCmd3Structure_File_Compare_N_CNK.h"
#include "dialog_codes.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "CFileDialog.h"
#include "CKTUI_Manager.h"
#include "DialogDriver.h"
#include "KTUI_notify.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "atomic_write.h"
#include "cnk_merge.h"
#include "typed_args.h"

IMPLEMENT_DYNCREATE(CCmd3Structure_File_Compare_N_CNK, CCmd3)

namespace {

const char* const kSection = "ETabs6";
const char* const kFilter = "ETabs6 Files (*.CNK)|*.CNK|All Files (*.*)|*.*||";

// A refusal: the box, the UI manager's error and, under a script, the
// statement that pressed the button fails.
void refuse(const CString& text) {
    vorn::refuse_command(text);
    vorn::DialogDriver::refuse_statement(text.str());
}

// The part after the last folder separator.
CString last_part(const CString& path) {
    const std::string s = path.str();
    const size_t cut = s.find_last_of("/\\");
    return CString((cut == std::string::npos ? s : s.substr(cut + 1)).c_str());
}

// The path up to and including its last separator ("" without one).
CString folder_part(const CString& path) {
    const std::string s = path.str();
    const size_t cut = s.find_last_of("/\\");
    return CString(cut == std::string::npos ? "" : s.substr(0, cut + 1).c_str());
}

}  // namespace

CCmd3Structure_File_Compare_N_CNK::CCmd3Structure_File_Compare_N_CNK() {
    set_model_changed(0);
    profile_io(0);
}

void CCmd3Structure_File_Compare_N_CNK::profile_io(long io) {
    if (io) {
        ini_write(kSection, "Path", nullptr, "%s", mo_Folder.GetString());
        // The count bounds the reading, so OpenN entries left from a longer earlier list are
        // ignored.
        ini_write(kSection, "Count", nullptr, "%d", static_cast<int>(mo_Names.size()));
        for (size_t k = 0; k < mo_Names.size(); ++k) {
            CString key;
            key.Format("Open%d", static_cast<int>(k));
            ini_write(kSection, key.GetString(), nullptr, "%s", mo_Names[k].GetString());
        }
        ini_write(kSection, "Save", nullptr, "%s", mo_Save.GetString());
        return;
    }
    mo_Folder = ini_read(kSection, "Path", "", nullptr);
    int count = 0;
    if (ini_read(kSection, "Count", "0", nullptr, "%d", &count) != 1 || count < 0) count = 0;
    mo_Names.clear();
    for (int k = 0; k < count; ++k) {
        CString key;
        key.Format("Open%d", k);
        const CString name = ini_read(kSection, key.GetString(), "", nullptr);
        // The first empty name ends the list: with Count 3 and an empty Open1, only Open0 is
        // taken.
        if (name.IsEmpty()) break;
        mo_Names.push_back(name);
    }
    mo_Save = ini_read(kSection, "Save", "", nullptr);
}

// Names of equal length are compared byte by byte, so upper case goes before lower: "B1" comes
// before "a1". The result is both the order of the dialog rows and the order in which CBS passes
// the files to the merge.
void CCmd3Structure_File_Compare_N_CNK::sort_names(std::vector<CString>& names) {
    std::stable_sort(names.begin(), names.end(), [](const CString& a, const CString& b) {
        if (a.GetLength() != b.GetLength()) return a.GetLength() < b.GetLength();
        return a.str() < b.str();
    });
}

long CCmd3Structure_File_Compare_N_CNK::DoCmd() {
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3Structure_File_Compare_N_CNK::DLG() {
    // Rebuilt from scratch, since the number of file rows depends on how many names are chosen.
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonLeave, "放棄", 1);
    dlg_item_group("檔案");
    ml_Id_Select = dlg_item_button("選ETABS6檔案,按<Ctl>多選", 1);
    dlg_item_text("路徑", mo_Folder, 0, 0);
    // The rows show these bare copies, which are members so that they outlast this method while
    // the dialog is up; mo_Names itself is left as it is.
    mo_Shown.clear();
    for (const CString& name : mo_Names) mo_Shown.push_back(last_part(name));
    for (size_t k = 0; k < mo_Shown.size(); ++k) {
        CString caption;
        caption.Format("讀檔-%d", static_cast<int>(k) + 1);
        dlg_item_text(caption.GetString(), mo_Shown[k], 0, 0);
    }
    ml_Id_Save = dlg_item_filebox("存檔", kDlgFileSave, mo_Save, kFilter, 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3Structure_File_Compare_N_CNK::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (code == kGridButton && id == ml_Id_Select) {
        CString initial = mo_Folder + "*.cnk";
        CFileDialog dialog(TRUE, "CNK", initial.GetString(),
                           OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST, kFilter);
        // Cancelling, or an empty selection, leaves the earlier folder and names untouched.
        if (dialog.DoModal() != IDOK) return 0;
        const std::vector<CString>& paths = dialog.GetPathNames();
        if (paths.empty()) return 0;
        mo_Folder = folder_part(paths.front());
        mo_Names.clear();
        for (const CString& p : paths) {
            // Only one folder is stored, so a file from another one could not be found again by
            // its bare name. The whole selection is then dropped rather than shortened: the dialog
            // comes back without file rows, with the folder of the first path.
            if (folder_part(p) != mo_Folder) {
                CString text;
                text.Format("NG: 檔案須在同一目錄 %s: %s", mo_Folder.GetString(), p.GetString());
                refuse(text);
                mo_Names.clear();
                break;
            }
            mo_Names.push_back(last_part(p));
        }
        sort_names(mo_Names);
        DLG();
        return 0;
    }
    if (code == kGridValueChanged && id == ml_Id_Save) {
        // The output goes to the folder of the inputs, so a folder picked in the save box is cut
        // off: "/x/out.cnk" becomes "out.cnk". The flush shows the shortened name in the row.
        mo_Save = last_part(mo_Save);
        dlg_flushControl_Item(&mo_Save);
    }
    return 0;
}

long CCmd3Structure_File_Compare_N_CNK::CBS() {
    if (mo_Names.empty()) {
        refuse("NG: 沒有選擇檔案");
        return 0;
    }
    if (mo_Names.size() > vorn::cnk::kMaxFiles) {
        CString text;
        text.Format("NG: 最多比對 %d 個檔案, 選了 %d 個", static_cast<int>(vorn::cnk::kMaxFiles),
                    static_cast<int>(mo_Names.size()));
        refuse(text);
        return 0;
    }
    // Cut again because the name may come straight from the profile, without a change event. "."
    // and ".." are refused since they name folders.
    const CString save = last_part(mo_Save);
    if (save.IsEmpty() || save == "." || save == "..") {
        refuse("NG: 沒有指定存檔檔名");
        return 0;
    }
    // files owns the streams while inputs holds bare pointers to them, so files must live until
    // the merge is over. Moving a unique_ptr into the vector does not move the stream, so the
    // pointers stay valid as it grows.
    std::vector<std::unique_ptr<std::ifstream>> files;
    std::vector<std::istream*> inputs;
    std::vector<std::string> names;
    const CString out_path = mo_Folder + save;
    for (const CString& name : mo_Names) {
        const CString path = mo_Folder + name;
        // Checked for each input before it is opened, so a run that would replace one of its own
        // sources stops before anything is written.
        if (path == out_path) {
            refuse("NG: 存檔不可為讀檔之一: " + out_path);
            return 0;
        }
        auto in = std::make_unique<std::ifstream>(path.str(), std::ios::binary);
        if (!*in) {
            refuse("no such file to read = " + path);
            return 0;
        }
        inputs.push_back(in.get());
        names.push_back(name.str());
        files.push_back(std::move(in));
    }
    // Merged in memory, then through the atomic writer as every file we
    // write: the old file stays until the new one is whole on disk, a link
    // is written through, a device or FIFO refused.
    std::ostringstream merged;
    std::string why = vorn::cnk::merge(inputs, names, merged);
    // The write is tried only if the merge gave no reason against it; either failure ends in the
    // same refusal below, and the settings are not saved.
    if (why.empty() && !vorn::write_file_atomically(out_path.str(), merged.str(), &why))
        why = "NG: 寫檔失敗: " + why;
    if (!why.empty()) {
        refuse(CString(why.c_str()));
        return 0;
    }
    AfxMessageBox("讀檔完成 !\n比對完成!\n輸出完成 !", MB_OK);
    profile_io(1);
    CKTUI_Manager::get()->send_notify(KTUI_NOTIFY_END_COMMAND, 0);
    return 1;
}
