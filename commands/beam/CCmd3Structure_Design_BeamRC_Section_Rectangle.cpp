#include "CCmd3Structure_Design_BeamRC_Section_Rectangle.h"
#include "dialog_codes.h"

#include "CFileDialog.h"
#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "model_of.h"
#include "text_model_file.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "atomic_write.h"
#include "beam_section_file.h"
#include "file_open_prompt.h"

IMPLEMENT_DYNCREATE(CCmd3Structure_Design_BeamRC_Section_Rectangle, CCmd3)

long CCmd3Structure_Design_BeamRC_Section_Rectangle::MBD(unsigned, double*) { return 0; }

long CCmd3Structure_Design_BeamRC_Section_Rectangle::CBS() { return 1; }

long CCmd3Structure_Design_BeamRC_Section_Rectangle::DLG() {
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "開檔", 0);
    dlg_item_Defbutton(kButtonLeave, "取消", 1);
    dlg_item_group("讀檔設計");
    dlg_item_buttons("Sample 1/tRead 1", 0, 2, &ml_Id_Sample, &ml_Id_Read, nullptr);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3Structure_Design_BeamRC_Section_Rectangle::DoCmd() {
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3Structure_Design_BeamRC_Section_Rectangle::OnGridNotify(unsigned long long code, long long item) {
    if (code != kGridButtonsItem) return 0;
    const long id = dlg_getItemID(item);
    if (id == ml_Id_Sample) {
        write_sample();
    } else if (id == ml_Id_Read) {
        CFileDialog dialog(TRUE, "txt", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                           "RC Beam Input(*beam*.txt)|*beam*.txt|");
        if (dialog.DoModal() == IDOK) read_and_design(dialog.GetPathName().GetString());
    }
    return 0;
}

CString CCmd3Structure_Design_BeamRC_Section_Rectangle::model_folder() {
    auto* building = model_of_database(get_database());
    if (building) return building->get_database_filepath();
    // Without a model: the folder reports go to.
    std::string folder = CKTUI_Manager::get()->report_folder();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return CString(folder.c_str());
}

int CCmd3Structure_Design_BeamRC_Section_Rectangle::write_sample() {
    CString path;
    path.Format("%ssample-beam.txt", model_folder().GetString());
    if (!vorn::write_file_atomically(path.GetString(), vorn::beam::sample_text().str())) {
        CString text;
        text.Format("NG to open %s", path.GetString());
        AfxMessageBox(text.GetString());
        return 0;
    }
    KTUI_invoke_text_editor(path.GetString(), 0);
    return 1;
}

int CCmd3Structure_Design_BeamRC_Section_Rectangle::read_and_design(const char* path) {
    CStdioFile file;
    if (!open_file_or_say(file, path, CFile::modeRead | CFile::typeText, "NG: 開檔失敗, file=")) return 0;
    std::vector<vorn::beam::SectionInput> sections;
    try {
        CVORN_Ctl_CStdioFile ctl;
        init_FileCtl(ctl, &file);
        vorn::beam::read_sections(ctl, sections);
    } catch (const CString& why) {
        file.Close();
        CString text;
        text.Format("讀取 %s資料: NG\n%s, aborted !", vorn::beam::kSection, why.GetString());
        AfxMessageBox(text.GetString());
        return 0;
    }
    file.Close();
    std::vector<vorn::beam::SectionResult> results(sections.size());
    for (size_t i = 0; i < sections.size(); ++i) vorn::beam::design(sections[i], results[i]);
    const CString out = vorn::beam::format_results(path, sections, results);
    return KTUI_invoke_text_editor2(vorn::beam::result_path(path).GetString(), 0, out.GetString(), 0) ? 1 : 0;
}
