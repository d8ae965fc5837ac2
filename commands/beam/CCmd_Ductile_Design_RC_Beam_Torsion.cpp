#include "CCmd_Ductile_Design_RC_Beam_Torsion.h"
#include "dialog_codes.h"

#include <filesystem>

#include "CKT_Model.h"
#include "text_model_file.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "atomic_write.h"

IMPLEMENT_DYNCREATE(CCmd_Ductile_Design_RC_Beam_Torsion, CCmd3)

namespace {

constexpr const char* kFilter = "Ductile Beam Torsion file (*.inp)|*.inp||";

}  // namespace

long CCmd_Ductile_Design_RC_Beam_Torsion::MBD(unsigned, double*) { return 0; }

long CCmd_Ductile_Design_RC_Beam_Torsion::DLG() {
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "存檔", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("檔案");
    ml_Id_Path = dlg_item_text("Path", mo_Folder, 0, 0);
    ml_Id_File = dlg_item_filebox("File", kDlgFileOpen, mo_Name, kFilter, 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd_Ductile_Design_RC_Beam_Torsion::DoCmd() {
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd_Ductile_Design_RC_Beam_Torsion::OnGridNotify(unsigned long long code, long long item) {
    if (code != kGridValueChanged || dlg_getItemID(item) != ml_Id_File) return 0;
    const std::filesystem::path chosen(mo_Name.GetString());
    CString folder = chosen.parent_path().string().c_str();
    if (!folder.IsEmpty() && folder.Right(1) != "/") folder += "/";
    mo_Folder = folder;
    mo_Title = chosen.stem().string().c_str();
    mb_Ready = Read(mo_Name.GetString());
    dlg_updateControl_Item(&mo_Folder);
    dlg_updateControl_Item(&mo_Name);
    return 0;
}

int CCmd_Ductile_Design_RC_Beam_Torsion::Read(const char* path) {
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText)) {
        AfxMessageBox("開檔失敗");
        return 0;
    }
    try {
        CVORN_Ctl_CStdioFile ctl;
        init_FileCtl(ctl, &file);
        vorn::beam_torsion::read(ctl, mo_Data);
    } catch (const CString& why) {
        file.Close();
        AfxMessageBox(vorn_format("讀檔失敗:file=%s\n  因:%s", path, why.GetString()).c_str());
        return 0;
    }
    file.Close();
    AfxMessageBox("讀取成功");
    return 1;
}

long CCmd_Ductile_Design_RC_Beam_Torsion::CBS() {
    if (!mb_Ready) {
        AfxMessageBox(" data is not ready");
        return 0;
    }
    const CString path = mo_Folder + mo_Title + ".opt";
    const CString text = vorn::beam_torsion::report(mo_Data);
    if (!vorn::write_file_atomically(path.GetString(), std::string(text.GetString()))) {
        AfxMessageBox(vorn_format("存檔失敗:%s", path.GetString()).c_str());
    }
    KTUI_invoke_text_editor(path.GetString(), 0);
    return 1;
}
