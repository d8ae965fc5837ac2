/*
 * Runs the settings dialog of the steel take-off as a cycle over the member fields: load() fills
 * them from the profile, DLG() shows them, and the buttons change them in memory. Each button that
 * alters the folder or the table list goes through OnGridNotify, which builds the dialog again
 * from the fields. The profile is touched again only when CBS calls save(), so leaving without
 * confirming drops the changes. load() must come before DLG(), because the combos and texts are
 * taken straight from the fields.
 */
#include "CCmd3Material_System_Parameter.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "CBrowseForFolder.h"
#include "CKT_Database_Channel.h"
#include "check_report.h"
#include "CFileDialog.h"
#include "CKTUI_Manager.h"
#include "CKT_Globals_Material.h"
#include "CKT_Model.h"
#include "CKT_Steel_Record.h"
#include "CVORN_FileSystem.h"
#include "DialogDriver.h"
#include "KTUI_notify.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "dialog_codes.h"
#include "typed_args.h"

IMPLEMENT_DYNCREATE(CCmd3Material_System_Parameter, CCmd3)

namespace {

const char* const kSection = "Material_Parameter";

// "<prefix>0", "<prefix>1", ... up to the first missing or empty key.
std::vector<CString> read_list(const char* prefix) {
    // The profile holds no count, so a gap ends the list: with keys 0, 1 and 3 present, key 3 is
    // not read.
    std::vector<CString> list;
    for (int i = 0;; ++i) {
        CString key;
        key.Format("%s%d", prefix, i);
        CString value = ini_read(kSection, key, "", nullptr);
        if (value.IsEmpty()) break;
        list.push_back(value);
    }
    return list;
}

// Whether the file can be opened for reading.
bool readable(const std::string& path) {
    std::error_code ec;
    // Checked before opening because on Linux an ifstream may open a directory without an error.
    // The error_code form keeps a path that cannot be examined from throwing; it just counts as
    // not readable.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

}  // namespace

CString material_table_folder(const CString& folder) {
    // The ":" test covers a drive path such as "C:/tables", which is not absolute by the rules of
    // a system without drive letters. A plain "tables/" becomes the program's folder plus
    // "/tables/".
    if (folder.IsEmpty() || folder.Find(':') >= 0 || std::filesystem::path(folder.str()).is_absolute()) return folder;
    return CVORN_FileSystem::get().inq_EXE_Directory() + "/" + folder;
}

// Fills every setting field, replacing what an earlier run left in this object. mo_Folder receives
// the resolved folder, so a later save() writes that whole path even where the profile held a
// relative one.
void CCmd3Material_System_Parameter::load() {
    ini_read(kSection, "mdSteelWeight", "7850", nullptr, "%lf", &md_SteelWeight);
    ini_read(kSection, "ml_Cal_by_Length", "0", nullptr, "%ld", &ml_Cal_by_Length);
    mo_Lengths = read_list("LengthForum");
    // A paint choice the profile does not hold shows none (its absence means
    // three sides) and stays unwritten until the user makes one.
    ml_Cal_by_Paint = -1;
    // Read as text first, because a numeric read with the default "0" could not tell a missing key
    // from a stored 0.
    if (!ini_read(kSection, "ml_Cal_by_Paint", "", nullptr).Trim().IsEmpty())
        ini_read(kSection, "ml_Cal_by_Paint", "0", nullptr, "%ld", &ml_Cal_by_Paint);
    mo_Paints = read_list("PaintForum");
    mo_Folder = material_table_folder(ini_read(kSection, "SteelFilePath", "", nullptr));
    // The names are cut at "," only: a name with blanks is one item here.
    mo_Names.clear();
    const CString names = ini_read(kSection, "SteelFileNames", "", nullptr);
    size_t at = 0;
    const std::string& text = names.str();
    // Each pass takes the text up to the next comma or the end, then steps one past it. For "A,
    // ,B" the items are "A", a blank one that is dropped, and "B". An empty text makes one pass
    // and adds nothing.
    while (at <= text.size()) {
        const size_t end = std::min(text.find(',', at), text.size());
        CString item = CString(text.substr(at, end - at)).Trim();
        if (!item.IsEmpty()) mo_Names.push_back(item);
        at = end + 1;
    }
    // The selected table is not kept in the profile, so each load starts at the first name.
    ml_Name = 0;
    auto* building = dynamic_cast<CKT_Model*>(get_database());
    if (!building || building->get_Floors().get_count() == 0)
        mo_ModelName = "NONE";
    else {
        // The model the take-off reads: the open building's model file (the
        // one it was opened from), else its analysis model. The profile key
        // is the last word only where the building names neither (nothing
        // of this program writes it).
        CKT_Database_Channel* channel = building->get_database_channel();
        if (!building->get_model_path().IsEmpty())
            mo_ModelName = building->get_model_path();
        else if (channel && !channel->get_filename_model().IsEmpty())
            mo_ModelName = vorn::check_report::model_path(*building);
        else
            mo_ModelName.Format("%s", ini_read("FileOpen", "ModelFileName", "", nullptr).GetString());
    }
    // The base file name can remain set after the mother file was cleared, so mbReady decides
    // whether it is shown.
    mo_MotherName = global_CKT_Globals_Material.mbReady ? global_CKT_Globals_Material.moFileName_Base : CString("NONE");
}

// Returns the stay code so that the command lives on while the dialog is open; CBS ends it after a
// successful save.
long CCmd3Material_System_Parameter::DoCmd() {
    load();
    DLG();
    return KTUI_CMD_STAY;
}

// Builds the whole dialog from the fields. It also serves as the refresh after a button, hence the
// old dialog is destroyed first when one is displayed.
long CCmd3Material_System_Parameter::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_group("按鈕");
    dlg_item_Defbutton(kButtonRun, "確定", 1);
    dlg_item_Defbutton(kButtonLeave, "取消", 1);
    dlg_item_group("鋼構參數");
    dlg_item_double("型鋼比重(kg/M3)", md_SteelWeight, kSteelDensityMin, kSteelDensityMax, 1);
    dlg_item_combo("大梁長度", mo_Lengths, ml_Cal_by_Length, 1);
    dlg_item_combo("油漆用量", mo_Paints, ml_Cal_by_Paint, 1);
    dlg_item_text("型鋼檔案路徑", mo_Folder, 0, 0);
    // The item ids are taken anew on each build, and OnGridNotify compares against them; an id
    // kept from an earlier build must not be used.
    ml_Id_Folder = dlg_item_button("更改路徑", 1);
    dlg_item_combo("型鋼檔案名稱", mo_Names, ml_Name, 1);
    dlg_item_buttons("增加 1/t刪除 1", 0, 2, &ml_Id_Add, &ml_Id_Remove, nullptr);
    dlg_item_group("資料來源");
    dlg_item_text("模型名稱", mo_ModelName, 0, 0);
    dlg_item_text("母檔名稱", mo_MotherName, 0, 0);
    dlg_item_expand();
    dlg_display();
    return 1;
}

// Works on a local choice and assigns mo_Folder only after every listed table proved readable, so
// a cancel or a refusal leaves the field alone. With no tables listed, any chosen folder is taken.
bool CCmd3Material_System_Parameter::change_folder() {
    CBrowseForFolder browser(nullptr, "設定型鋼檔案路徑", mo_Folder.GetString());
    browser.set_flags(browser.get_flags() | BIF_EDITBOX);
    CString chosen;
    // A folder typed without its whole path is the model folder's; it is
    // checked and stored whole, so that every later start finds the same.
    auto* building = dynamic_cast<CKT_Model*>(get_database());
    browser.set_base(building && !building->get_filepath().IsEmpty() ? building->get_filepath().GetString()
                                                                     : std::filesystem::current_path().c_str());
    if (!browser.GetFolder(chosen)) return false;
    // The name is appended directly below, so the folder needs its closing slash: "/data/steel"
    // and table "H" give "/data/steel/H.tbl".
    if (chosen.Right(1) != "/") chosen += "/";
    for (const CString& name : mo_Names) {
        CString path;
        path.Format("%s%s.tbl", chosen.GetString(), name.GetString());
        if (!readable(path.str())) {
            CString why;
            why.Format("%s 路徑沒有 %s.tbl!", chosen.GetString(), name.GetString());
            AfxMessageBox(why, MB_OK | MB_ICONERROR);
            // The folder stays as it was; a script's press fails with why.
            vorn::DialogDriver::refuse_statement(why.str());
            return false;
        }
    }
    mo_Folder = chosen;
    return true;
}

// Adds just the name of the chosen file; its folder is not taken over into mo_Folder. Returns true
// only when the list grew, which tells OnGridNotify to rebuild the dialog.
bool CCmd3Material_System_Parameter::add_table() {
    const CString start = material_table_folder(ini_read(kSection, "SteelFilePath", "", nullptr));
    CFileDialog dialog(TRUE, "tbl", start.GetString(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                       "TBL Files (*.tbl)|*.tbl|All Files (*.*)|*.*||");
    if (dialog.DoModal() != IDOK) return false;
    std::filesystem::path file(dialog.GetPathName().str());
    std::string ext = file.extension().string();
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 have where char is signed.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The list holds names without ".tbl", since change_folder appends it. "H300.TBL" is listed as
    // "H300", while a file with another ending keeps its full name.
    const CString name = (ext == ".tbl" ? file.stem() : file.filename()).string().c_str();
    for (const CString& listed : mo_Names)
        if (listed == name) {
            AfxMessageBox("檔案已在佇列中!", MB_OK);
            return false;
        }
    mo_Names.push_back(name);
    // The new table becomes the selected one, so it shows in the combo after the rebuild.
    ml_Name = static_cast<long>(mo_Names.size() - 1);
    return true;
}

bool CCmd3Material_System_Parameter::remove_table() {
    if (mo_Names.empty()) return false;
    // A selection outside the list falls back to the first entry, which exists because the empty
    // list has already returned.
    const size_t at = ml_Name >= 0 && static_cast<size_t>(ml_Name) < mo_Names.size() ? static_cast<size_t>(ml_Name) : 0;
    mo_Names.erase(mo_Names.begin() + static_cast<long>(at));
    // Keeps the selection inside the shortened list: removing index 2 of three names leaves two,
    // and the selection moves to 1. In the middle of the list the index stays and so points to the
    // following name.
    if (ml_Name >= static_cast<long>(mo_Names.size())) ml_Name = mo_Names.empty() ? 0 : static_cast<long>(mo_Names.size() - 1);
    return true;
}

long CCmd3Material_System_Parameter::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    bool rebuild = false;
    if (code == kGridButton && id == ml_Id_Folder) {
        change_folder();
        // The dialog is rebuilt even when the folder was refused or the choice cancelled, so the
        // row shows mo_Folder as it stands. The other two buttons rebuild only on success.
        rebuild = true;
    } else if (code == kGridButtonsItem && id == ml_Id_Add)
        rebuild = add_table();
    else if (code == kGridButtonsItem && id == ml_Id_Remove)
        rebuild = remove_table();
    if (rebuild) DLG();
    return 0;
}

// Checks the density before anything is written, then writes all settings in one batch. False
// keeps the dialog open through CBS, with the fields unchanged for another try.
bool CCmd3Material_System_Parameter::save() {
    // A density the profile held before the dialog limited it is no steel's.
    if (!(md_SteelWeight >= kSteelDensityMin && md_SteelWeight <= kSteelDensityMax)) {
        CString why;
        why.Format("NG: 設定沒有存入: 型鋼比重(kg/M3) (mdSteelWeight) %g 不在 %.0f 至 %.0f 之間", md_SteelWeight,
                   kSteelDensityMin, kSteelDensityMax);
        vorn::refuse_command(why);
        vorn::DialogDriver::refuse_statement(why.str());
        return false;
    }
    vorn::ProfileBatch batch;
    int ok = ini_write(kSection, "ml_Cal_by_Length", nullptr, "%ld", ml_Cal_by_Length);
    CString key;
    for (size_t i = 0; i < mo_Lengths.size(); ++i) {
        key.Format("LengthForum%d", static_cast<int>(i));
        // The results are joined with &=, which does not short-circuit: the remaining keys are
        // still written after one failed, and the failure is reported once at the end.
        ok &= ini_write(kSection, key, nullptr, "%s", mo_Lengths[i].GetString());
    }
    // -1 means no choice was made; skipping the key keeps it absent, so the next load shows none
    // again.
    if (ml_Cal_by_Paint >= 0) ok &= ini_write(kSection, "ml_Cal_by_Paint", nullptr, "%ld", ml_Cal_by_Paint);
    for (size_t i = 0; i < mo_Paints.size(); ++i) {
        key.Format("PaintForum%d", static_cast<int>(i));
        ok &= ini_write(kSection, key, nullptr, "%s", mo_Paints[i].GetString());
    }
    CString names;
    for (size_t i = 0; i < mo_Names.size(); ++i) names += (i ? "," : "") + mo_Names[i];
    // An empty value is stored by removing the key: reading it gives the
    // empty default again.
    auto text = [&](const char* k, const CString& v) {
        if (v.IsEmpty()) return WritePrivateProfileStringKT(kSection, k, nullptr, nullptr) ? 1 : 0;
        return ini_write(kSection, k, nullptr, "%s", v.GetString());
    };
    ok &= text("SteelFilePath", mo_Folder);
    ok &= text("SteelFileNames", names);
    // Stored with one decimal, so 7850 is written as "7850.0" and finer digits are rounded away.
    ok &= ini_write(kSection, "mdSteelWeight", nullptr, "%.1lf", md_SteelWeight);
    if (!batch.close() || !ok) {
        vorn::refuse_command("NG: 設定沒有存入: 無法寫入設定檔");
        return false;
    }
    return true;
}

long CCmd3Material_System_Parameter::CBS() {
    // Returning before the notification and end_command keeps the command running after a failed
    // save.
    if (!save()) return 0;
    CKTUI_Manager::get()->send_notify(KTUI_NOTIFY_APPLIED, 0);
    end_command();
    return 1;
}
