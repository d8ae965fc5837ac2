/*
 * Reads story parameters from a text file into the model and writes the current ones out to a
 * report. The panel's two row buttons lead to read_file and write_current, which go through the
 * same list of blocks. The state shared between calls is mo_Snapshots: the first read fills it
 * with copies of the old values, UNDO puts them back, and CBS drops them to keep the new ones. The
 * undo button is enabled while snapshots are held.
 */
#include "CCmd3_Floors_Parameters_Txt.h"
#include "dialog_codes.h"

#include "CFileDialog.h"
#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "text_model_file.h"
#include "CKT_Floor.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "replacing_file.h"
#include "file_open_prompt.h"

IMPLEMENT_DYNCREATE(CCmd3_Floors_Parameters_Txt, CCmd3)

namespace {

const char* const kReportName = "tmp-floor-parm.txt";
// Reading and writing both go through these titles, so a report written here carries the titles
// that read_file asks for.
const char* const kBlocks[] = {"STORY MATERIAL DATA GENERAL", "STORY MATERIAL DATA SLAB", "STORY MATERIAL DATA GIRDER",
                               "STORY MATERIAL DATA BEAM", "STORY MATERIAL DATA COLUMN"};

}  // namespace

CKT_Model* CCmd3_Floors_Parameters_Txt::building() { return dynamic_cast<CKT_Model*>(get_database()); }

long CCmd3_Floors_Parameters_Txt::DoCmd() { return DoCmd_by_args(nullptr); }

// The arguments are not read: the panel opens and its buttons do the work.
long CCmd3_Floors_Parameters_Txt::DoCmd_by_args(char*) {
    DLG();
    return 0;
}

long CCmd3_Floors_Parameters_Txt::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    // Enabled at once when snapshots are still held, so rebuilding the panel after a read keeps
    // the way back open.
    ml_Id_Undo = dlg_item_Defbutton(kButtonUndo, "放棄", mo_Snapshots.empty() ? 0 : 1);
    dlg_item_Defbutton(kButtonRun, "確定", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 樓層參數");
    dlg_item_buttons("1.1讀檔更新 1/t1.2顯示現值 1", 0, 5, &ml_Id_Read, &ml_Id_Write, nullptr);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_Floors_Parameters_Txt::OnGridNotify(unsigned long long code, long long item) {
    if (code != kGridButtonsItem) return 0;
    const long id = dlg_getItemID(item);
    if (id == ml_Id_Read) read_file();
    if (id == ml_Id_Write) write_current();
    return 0;
}

void CCmd3_Floors_Parameters_Txt::read_file() {
    CKT_Model* b = building();
    if (!b) return;
    CFileDialog dialog(TRUE, "txt", nullptr, OFN_FILEMUSTEXIST,
                       "Files (*.inp;*.txt)|*.inp;*.txt|All Files (*.*)|*.*||");
    if (dialog.DoModal() != IDOK) return;
    const CString path = dialog.GetPathName();
    CStdioFile file;
    CString failed;
    if (!open_file_or_say(file, path, CFile::modeRead | CFile::typeText, "開檔失敗: ", &failed)) {
        CKTUI_Manager::get()->KTUI_output_strings(failed, nullptr, nullptr, nullptr, nullptr);
        return;
    }
    CVORN_Ctl_CStdioFile ctl;
    init_FileCtl(ctl, &file);
    try {
        // The scan comes before the snapshots: if it throws, none are taken and no block has been
        // read into the stories.
        ctl.scan_all_sections();
        // Only the first read since the last confirm or undo takes snapshots; a second file
        // changes the stories further, but the copies stay those from before the first. Each
        // snapshot also holds a plain pointer to its story, which must stay alive until the undo
        // or the confirm.
        if (mo_Snapshots.empty()) {
            std::vector<CKT_Floor*> floors;
            b->get_FloorVector_No_Dummy_Base(floors);
            for (CKT_Floor* f : floors)
                mo_Snapshots.push_back({f, f->get_Material_Properties(), *f->get_mpParameter_RC_Slab(),
                                        *f->get_mpParameter_RC_Girder(), *f->get_mpParameter_RC_Beam(),
                                        *f->get_mpParameter_RC_Column()});
        }
        // Enabled before the blocks are read: if the third block throws, the values of the first
        // two are already in the model and can still be taken back.
        dlg_enableControl_Item(ml_Id_Undo, 1);
        for (const char* block : kBlocks) read_talm_floor_parm(*b, ctl, block);
    } catch (const CString& e) {
        CString text;
        text.Format("讀檔失敗:file=%s\n\t原因:%s", path.GetString(), e.GetString());
        AfxMessageBox(text, MB_OK);
    }
    file.Close();
    AfxMessageBox("讀檔完成", MB_OK);
}

void CCmd3_Floors_Parameters_Txt::write_current() {
    CKT_Model* b = building();
    if (!b) return;
    CString path;
    // Nothing is put between the two parts, so the model's path must end with its separator.
    path.Format("%s%s", b->get_filepath().GetString(), kReportName);
    // The file is replaced whole once written, never left in pieces.
    vorn::ReplacingFile file;
    std::string error;
    if (!file.open(path.str(), &error)) {
        AfxMessageBox(CString(("開檔失敗: " + error).c_str()), MB_OK);
        return;
    }
    file.SetCRLF(true);
    CVORN_Ctl_CStdioFile ctl;
    init_FileCtl(ctl, &file);
    try {
        for (const char* block : kBlocks) {
            write_talm_floor_parm(*b, ctl, block);
            file.WriteString("\n");
        }
        // Closing belongs inside the try, so that a failure in it also reaches Abort and the
        // editor is not opened.
        file.Close();
    } catch (const CString& e) {
        // A name without a code page 950 form, or a file that could not be
        // written: said, the old file kept.
        file.Abort();
        AfxMessageBox(e, MB_OK);
        return;
    }
    KTUI_invoke_text_editor(path, 0);
}

// The values read are already in the model, so confirming means only dropping the copies. UNDO
// then returns 0, and the next read takes new snapshots.
long CCmd3_Floors_Parameters_Txt::CBS() {
    mo_Snapshots.clear();
    dlg_enableControl_Item(ml_Id_Undo, 0);
    return 1;
}

long CCmd3_Floors_Parameters_Txt::DBM() { return 1; }

// Assigns the copies into the stories' own parameter objects, which stay where they are. All reads
// go back in one step: after three files, one call restores the values before the first, and a
// second call returns 0.
long CCmd3_Floors_Parameters_Txt::UNDO() {
    if (mo_Snapshots.empty()) return 0;
    for (const Snapshot& s : mo_Snapshots) {
        s.story->get_Material_Properties() = s.material;
        *s.story->get_mpParameter_RC_Slab() = s.slab;
        *s.story->get_mpParameter_RC_Girder() = s.girder;
        *s.story->get_mpParameter_RC_Beam() = s.beam;
        *s.story->get_mpParameter_RC_Column() = s.column;
    }
    mo_Snapshots.clear();
    dlg_enableControl_Item(ml_Id_Undo, 0);
    return 1;
}

// UNDO empties the list, so the body runs at most once; the result tells whether anything was
// taken back.
long CCmd3_Floors_Parameters_Txt::ABORT() {
    long undone = 0;
    while (UNDO()) undone = 1;
    return undone;
}

long CCmd3_Floors_Parameters_Txt::MBD(unsigned, double*) { return UNDO() ? 1 : 0; }

// Counts the stories held, not the reads: 12 stories changed by three files still give 12.
long CCmd3_Floors_Parameters_Txt::DBM_Counter() { return static_cast<long>(mo_Snapshots.size()); }
