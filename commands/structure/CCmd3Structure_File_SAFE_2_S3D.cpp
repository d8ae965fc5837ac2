/*
 * Lays out a dialog that collects three text file names from one common folder and switches its
 * convert button on once all three are set. The folder comes from the profile at construction and
 * is replaced whenever the model row changes. OnGridNotify carries the logic: the model path is
 * split into folder and bare name, and the other two paths are held against that folder before
 * being cut to names as well. So after an accepted change the members hold names alone, and
 * mo_FilePath is needed to rebuild a full path.
 */
#include "CCmd3Structure_File_SAFE_2_S3D.h"

#include <filesystem>

#include "CKTUI_Manager.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "dialog_codes.h"

IMPLEMENT_DYNCREATE(CCmd3Structure_File_SAFE_2_S3D, CCmd3)

namespace {

const char* const kSection = "CCmd3Structure_File_SAFE_2_S3D";
const char* const kFilter = "配筋文字檔 Files (*.txt)|*.txt||";

// The result carries no closing separator: "C:/job/a.txt" gives "C:/job". A bare name such as
// "a.txt" has no parent and gives an empty string.
CString folder_of(const CString& path) {
    return CString(std::filesystem::path(path.str()).parent_path().string().c_str());
}

CString name_of(const CString& path) {
    return CString(std::filesystem::path(path.str()).filename().string().c_str());
}

}  // namespace

CCmd3Structure_File_SAFE_2_S3D::CCmd3Structure_File_SAFE_2_S3D() {
    // Only the folder is remembered between runs. The three file names start empty, so the convert
    // button is disabled at the first layout.
    mo_FilePath = ini_read(kSection, "mo_FilePath", "", nullptr);
}

void CCmd3Structure_File_SAFE_2_S3D::profile_io(long io) {
    if (io)
        ini_write(kSection, "mo_FilePath", nullptr, "%s", mo_FilePath.GetString());
    else
        mo_FilePath = ini_read(kSection, "mo_FilePath", "", nullptr);
}

long CCmd3Structure_File_SAFE_2_S3D::CBS() { return 1; }

long CCmd3Structure_File_SAFE_2_S3D::DoCmd() {
    DLG();
    return 0;
}

long CCmd3Structure_File_SAFE_2_S3D::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "開檔", 0);
    dlg_item_Defbutton(kButtonLeave, "取消", 1);
    dlg_item_group("檔案");
    // The ids returned by this layout are what OnGridNotify compares with, so they are stored anew
    // each time the dialog is built.
    ml_Id_Path = dlg_item_text("Path", mo_FilePath, 0, 0);
    ml_Id_Model = dlg_item_filebox("model", kDlgFileOpen, mo_File_Model, kFilter, 1);
    ml_Id_Rebar = dlg_item_filebox("rebar", kDlgFileOpen, mo_File_Rebar, kFilter, 1);
    ml_Id_Column = dlg_item_filebox("column", kDlgFileOpen, mo_File_Column, kFilter, 1);
    const bool ready = !mo_File_Model.IsEmpty() && !mo_File_Rebar.IsEmpty() && !mo_File_Column.IsEmpty();
    ml_Id_Convert = dlg_item_button("轉換", ready ? 1 : 0);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3Structure_File_SAFE_2_S3D::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (code == kGridValueChanged) {
        if (id == ml_Id_Model) {
            // The folder has to be taken first, because the next line cuts the path down to its
            // file name and the folder would be lost.
            mo_FilePath = folder_of(mo_File_Model);
            mo_File_Model = name_of(mo_File_Model);
            dlg_flushControl_Item(&mo_FilePath);
        } else if (id == ml_Id_Rebar || id == ml_Id_Column) {
            CString& file = id == ml_Id_Rebar ? mo_File_Rebar : mo_File_Column;
            // An emptied row is not refused: it goes to the else branch and stays empty.
            if (!file.IsEmpty() && folder_of(file) != mo_FilePath) {
                CString text;
                text.Format("檔案路徑必須為%s", mo_FilePath.GetString());
                file.Empty();
                dlg_flushControl_Item(&file);
                AfxMessageBox(text, MB_OK);
                CKTUI_Manager::get()->report_error(text);
                vorn::DialogDriver::refuse_statement(text.str());
            } else {
                file = name_of(file);
            }
        }
        // Tested after the branches above, since a refusal there may just have emptied a file and
        // the button must then go off.
        if (id == ml_Id_Model || id == ml_Id_Rebar || id == ml_Id_Column) {
            const bool ready = !mo_File_Model.IsEmpty() && !mo_File_Rebar.IsEmpty() && !mo_File_Column.IsEmpty();
            dlg_enableControl_Item(ml_Id_Convert, ready ? 1 : 0);
        }
        dlg_flushControl_Item(dlg_itemget_obj(id));
        return 0;
    }
    if (code == kGridButton && id == ml_Id_Convert) {
        // The conversion is not built: said, and the press fails.
        AfxMessageBox("not ready", MB_OK);
        CKTUI_Manager::get()->report_error("not ready");
        vorn::DialogDriver::refuse_statement("not ready");
    }
    return 0;
}
