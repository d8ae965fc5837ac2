/*
 * Turns the stored beam settings of one kind at a time into a text file for the editor, and takes
 * an edited file back into the building's store. ml_Choice picks the kind and, through kind_of,
 * decides what check, read, clear and write_working act on. check leaves its verdict in mo_Notes,
 * and write_working appends those notes to the file. read and clear push the old data onto the
 * store's stack and an entry onto mo_Undo; the two must stay in step, because undo_last relies on
 * both. store() gives null without a filled model, and the methods that touch the data stop there.
 */
#include "CCmd3_Edit_Parameters_by_Beam.h"

#include "CFileDialog.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_Model.h"
#include "CStdioFile.h"
#include "CVORN_Attribute_by_GroupBeam.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "collect_records.h"
#include "dialog_codes.h"
#include "file_open_prompt.h"
#include "record_rules_guard.h"
#include "replacing_file.h"
#include "text_model_file.h"

IMPLEMENT_DYNCREATE(CCmd3_Edit_Parameters_by_Beam, CCmd3)

namespace {

const char* const kSection = "CCmd3_Edit_Parameters_by_Beam";
const char* const kKey = "ml_Combo_ID";
// Runs index for index with kKinds. The captions also name the working files, so changing one
// makes the command write to a different file.
const char* const kCaptions[4] = {"設計-鋼筋號數", "設計-懸臂梁主筋要直通", "繪圖-大小梁分類", "繪圖-左右端主筋要錨錠"};
const long kKinds[4] = {CVORN_Attribute_by_GroupBeam::REBAR_SIZE, CVORN_Attribute_by_GroupBeam::CANTILEVER,
                        CVORN_Attribute_by_GroupBeam::PLOTTYPE, CVORN_Attribute_by_GroupBeam::ANCHOR};
const char* const kHint = "\n如何排除? 修改原稿,重新讀入";

long read_choice() {
    long choice = 0;
    // A missing, unreadable or out-of-range entry becomes choice 0, so a stored 4 gives 0.
    // working_path indexes kCaptions with the choice without a further test.
    if (ini_read(kSection, kKey, "0", nullptr, "%ld", &choice) != 1 || choice < 0 || choice > 3) choice = 0;
    return choice;
}

// Said in a box and in the output; a script's statement fails with it.
void refuse(const CString& text, bool box = true) {
    if (box) AfxMessageBox(text, MB_OK);
    CKTUI_Manager::get()->report_error(text);
    vorn::DialogDriver::refuse_statement(text.str());
}

}  // namespace

// An index outside 0 to 3 gives -1 instead of reading past kKinds; 2 gives PLOTTYPE.
long CCmd3_Edit_Parameters_by_Beam::kind_of(long choice) { return choice >= 0 && choice < 4 ? kKinds[choice] : -1; }

CCmd3_Edit_Parameters_by_Beam::CCmd3_Edit_Parameters_by_Beam() {
    mo_Captions.assign(std::begin(kCaptions), std::end(kCaptions));
    // Both start equal, so that the first change of the list switches off the display of the kind
    // chosen until then.
    ml_Choice = ml_Previous = read_choice();
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    // Without a filled model the rest is skipped; store() then gives null and DoCmd ends the
    // command.
    if (!mp_Building || mp_Building->is_empty()) return;
    mo_Folder = mp_Building->get_database_filepath();
    // The beams show their group names while the groups are being named.
    CKT_Beam::set_DisplayName_Format_ID(5);
    std::vector<CKT_Beam*> beams;
    {
        // The guard lives only inside these braces, so it covers the collecting and not the naming
        // below.
        record_rules_guard guard(RUNTIME_CLASS(CKT_Beam), 2, 1);
        collect_records_by_rules(mp_Building, beams);
    }
    for (CKT_Beam* beam : beams) beam->update_DisplayName();
    // check has to come before write_working, since it sets the notes that go into the file. The
    // editor is thus called before DoCmd builds the dialog.
    check();
    write_working(0, 1, 1, mo_Notes);
}

CCmd3_Edit_Parameters_by_Beam::~CCmd3_Edit_Parameters_by_Beam() {
    if (CVORN_Attribute_by_GroupBeam* s = store()) {
        // The copies kept for undo serve this run alone: mo_Undo, which says how to use them, goes
        // away with the command.
        s->empty_stack();
        s->set_display(kind_of(ml_Choice), 0);
        redraw_all_views(1);
    }
    ini_write(kSection, kKey, nullptr, "%ld", ml_Choice);
}

CVORN_Attribute_by_GroupBeam* CCmd3_Edit_Parameters_by_Beam::store() const {
    return mp_Building && !mp_Building->is_empty() ? &mp_Building->get_Attribute_by_GroupBeam() : nullptr;
}

void CCmd3_Edit_Parameters_by_Beam::profile_io(long io) {
    // 1 saves and 0 loads; another value does nothing.
    if (io == 1)
        ini_write(kSection, kKey, nullptr, "%ld", ml_Choice);
    else if (io == 0)
        ml_Choice = read_choice();
}

CString CCmd3_Edit_Parameters_by_Beam::working_path() const {
    CString path;
    // Folder and name are joined without a separator, so mo_Folder must end in one. Choice 0 gives
    // "tmp-設計-鋼筋號數.txt" there.
    path.Format("%stmp-%s.txt", mo_Folder.GetString(), kCaptions[ml_Choice]);
    return path;
}

long CCmd3_Edit_Parameters_by_Beam::DoCmd() {
    if (!store()) {
        AfxMessageBox("no data", MB_OK);
        return KTUI_CMD_FINISHED;
    }
    DLG();
    redraw_all_views(1);
    return KTUI_CMD_STAY;
}

long CCmd3_Edit_Parameters_by_Beam::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonUndo, "UNDO", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("檔案編輯");
    // The list edits ml_Choice itself, so the old choice is gone by the time the change is
    // reported; ml_Previous keeps it.
    ml_Id_Choice = dlg_item_combo("設定種類", mo_Captions, ml_Choice, 1);
    dlg_item_buttons("Sample 1/t原稿 1", 0, 2, &ml_Id_Sample, &ml_Id_Raw, nullptr);
    dlg_item_buttons("Read 1/tCheck 1", 0, 2, &ml_Id_Read, &ml_Id_Check, nullptr);
    dlg_item_buttons("清空 1", 0, 1, &ml_Id_Clear, nullptr);
    dlg_item_expand();
    dlg_display();
    return 1;
}

void CCmd3_Edit_Parameters_by_Beam::check() {
    mo_Notes.Empty();
    CVORN_Attribute_by_GroupBeam* s = store();
    const long kind = kind_of(ml_Choice);
    // With nothing stored the notes stay empty, which read counts as accepted, and the display is
    // left alone.
    if (!s || s->is_empty(kind)) return;
    CVORN_Ctl_CStdioFile writer;
    // No file is attached: the writer is passed because validate asks for one, and the verdict
    // comes back as a thrown text or none.
    init_FileCtl(writer, nullptr);
    try {
        s->validate(kind, writer);
        mo_Notes = "OK";
    } catch (const CString& why) {
        // The notes get the reason with the hint, for the working file; the box shows the reason
        // alone.
        mo_Notes = why + kHint;
        AfxMessageBox(why, MB_OK);
    }
    // Runs after a failed check as well, so the display is switched on for lines that did not pass
    // too.
    s->set_display(kind, 1);
    redraw_all_views(1);
}

// The callers' flags are 1,0,0 for the sample, 0,1,0 for the stored lines and 0,1,1 for the stored
// lines with the result of a check.
void CCmd3_Edit_Parameters_by_Beam::write_working(int sample, int raw, int verify, const CString& notes) {
    CVORN_Attribute_by_GroupBeam* s = store();
    if (!s) return;
    const CString path = working_path();
    vorn::ReplacingFile file;
    std::string error;
    if (!file.open(path.str(), &error)) {
        CString text;
        text.Format("開檔失敗: %s", path.GetString());
        refuse(text);
        return;
    }
    file.SetEncoding(vorn::Encoding::utf8);
    try {
        CVORN_Ctl_CStdioFile writer;
        init_FileCtl(writer, &file);
        s->write_talm(kind_of(ml_Choice), writer, sample, raw, verify);
        // Inside the try, so that a failure here also ends in Abort and no half-written text takes
        // the file's place.
        if (!notes.IsEmpty()) file.WriteString("\n*****注意事項*****\n" + notes);
        file.Close();
    } catch (const CString& why) {
        // The old file is kept.
        file.Abort();
        refuse(why);
        return;
    }
    // Reached only after Close, so the editor is given the finished text.
    KTUI_invoke_text_editor(path, 0);
}

void CCmd3_Edit_Parameters_by_Beam::changed(long kind) {
    if (kind != CVORN_Attribute_by_GroupBeam::ANCHOR) return;
    // mp_Building is used without a test here: the callers have already got a store from it.
    if (CKT_DrawCtl_Beam* drawings = mp_Building->get_DrawCtl_Beam()) drawings->update();
    redraw_all_views(1);
}

// Works in three stages: parse into a scratch store, swap the lines into the real one with an undo
// entry, then let check judge them there. A failed check is taken back through that same entry, so
// it leaves no extra step on the undo list.
int CCmd3_Edit_Parameters_by_Beam::read(const CString& path) {
    CVORN_Attribute_by_GroupBeam* s = store();
    if (!s) return 0;
    const long kind = kind_of(ml_Choice);
    CStdioFile file;
    CString failed;
    if (!open_file_or_say(file, path, CFile::modeRead | CFile::typeText, "NG: 開檔失敗, file=", &failed)) {
        refuse(failed, false);
        return 0;
    }
    // The section goes into a scratch store first: a file without it, or
    // one that cannot be read, leaves the kind as it was.
    CVORN_Attribute_by_GroupBeam scratch;
    scratch.set_owner(mp_Building);
    CString why;
    bool found = false;
    try {
        CVORN_Ctl_CStdioFile reader;
        init_FileCtl(reader, &file);
        // The scan goes over the file first; the rewind brings the reader back before the section
        // is looked up.
        reader.scan_all_sections();
        reader.rewind();
        found = reader.inq_section(CVORN_Attribute_by_GroupBeam::inq_section(kind, "")) != 0;
        if (found) scratch.read_talm(kind, reader);
    } catch (const CString& e) {
        // Kept rather than reported here, so that the file is closed before the message comes up.
        why = e;
    }
    file.Close();
    if (!why.IsEmpty()) {
        CString text;
        text.Format("%s\nfile=%s", why.GetString(), path.GetString());
        refuse(text);
        return 0;
    }
    if (!found) {
        // A file of other kinds only: said, and the kind stays as it is.
        CString text;
        text.Format("NG: 無 %s 段落\nfile=%s", CVORN_Attribute_by_GroupBeam::inq_section(kind, "").GetString(),
                    path.GetString());
        AfxMessageBox(text, MB_OK);
        return 0;
    }
    // The kind takes the lines read and is checked; lines that fail the
    // check give the kind back as it was.
    const bool kept = !s->is_empty(kind);
    s->push_back(kind);
    mo_Undo.emplace_back(kind, kept);
    s->empty(kind);
    s->inq_RawData(kind) = scratch.inq_RawData(kind);
    check();
    // Empty notes count as success: a section that yields no lines leaves the kind empty, and
    // check then returns without a verdict.
    const bool refused = !mo_Notes.IsEmpty() && mo_Notes != "OK";
    if (refused) {
        // A copy, because the Format below writes into mo_Notes itself.
        const CString reason = mo_Notes;
        undo_last();
        mo_Notes.Format("讀入失敗, 資料未變更: file=%s\n%s", path.GetString(), reason.GetString());
        CString text;
        text.Format("NG: %s: %s", path.GetString(), reason.GetString());
        // The check's box has said it.
        refuse(text, false);
    } else {
        changed(kind);
    }
    // After a refusal the file shows the former lines again, with the reason in its notes.
    write_working(0, 1, 1, mo_Notes);
    return refused ? 0 : 1;
}

void CCmd3_Edit_Parameters_by_Beam::clear() {
    CVORN_Attribute_by_GroupBeam* s = store();
    if (!s) return;
    const long kind = kind_of(ml_Choice);
    const bool kept = !s->is_empty(kind);
    // Same order as in read: copy to the store's stack, note it in mo_Undo, then empty.
    s->push_back(kind);
    mo_Undo.emplace_back(kind, kept);
    s->empty(kind);
    s->set_display(kind, 1);
    changed(kind);
}

// The store's pop_back takes no kind, so the right data comes back only if steps are undone
// strictly newest first. Reading into an empty kind and then clearing it leaves (kind, false) and
// (kind, true): the first undo pops the lines that were read, the second empties the kind.
int CCmd3_Edit_Parameters_by_Beam::undo_last() {
    CVORN_Attribute_by_GroupBeam* s = store();
    if (!s || mo_Undo.empty()) return 0;
    const auto [kind, kept] = mo_Undo.back();
    mo_Undo.pop_back();
    // The store kept no copy of a kind that was empty: it is emptied again.
    if (kept)
        s->pop_back();
    else
        s->empty(kind);
    s->set_display(kind, 1);
    return 1;
}

long CCmd3_Edit_Parameters_by_Beam::OnGridNotify(unsigned long long code, long long item) {
    CVORN_Attribute_by_GroupBeam* s = store();
    if (!s) return 0;
    const long id = dlg_getItemID(item);
    if (code == kGridChoiceChanged && id == ml_Id_Choice) {
        // The old kind goes off first, then check judges the new one and shows it if it holds
        // lines. ml_Previous moves on afterwards, because the first step needs its old value.
        s->set_display(kind_of(ml_Previous), 0);
        check();
        ml_Previous = ml_Choice;
        redraw_all_views(1);
        return 0;
    }
    // The sample button is accepted under either code, the buttons further down only under
    // kGridButtonsItem.
    if ((code == kGridButton || code == kGridButtonsItem) && id == ml_Id_Sample) {
        write_working(1, 0, 0, "");
        return 0;
    }
    if (code != kGridButtonsItem) return 0;
    if (id == ml_Id_Raw) {
        write_working(0, 1, 0, "");
    } else if (id == ml_Id_Read) {
        CFileDialog dialog(TRUE, "txt", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                           "RC Beam Files (*.dat;*.inp;*.txt)|*.dat;*.inp;*.txt|All Files (*.*)|*.*||");
        // The result can be dropped, since read gives its own messages.
        if (dialog.DoModal() == IDOK) read(dialog.GetPathName());
    } else if (id == ml_Id_Check) {
        check();
        write_working(0, 1, 1, mo_Notes);
    } else if (id == ml_Id_Clear) {
        CString text;
        text.Format("資料類別: %s\n要清空嗎?", kCaptions[ml_Choice]);
        if (AfxMessageBox(text, MB_YESNO) == IDYES) clear();
    }
    return 0;
}

long CCmd3_Edit_Parameters_by_Beam::CBS() { return 1; }

long CCmd3_Edit_Parameters_by_Beam::UNDO() {
    if (mo_Undo.empty()) {
        AfxMessageBox("UNDO: 無可復原的讀入或清空", MB_OK);
        return 0;
    }
    // Taken before undo_last drops the entry.
    const long kind = mo_Undo.back().first;
    undo_last();
    changed(kind);
    // The step may belong to a kind other than the chosen one. Clear REBAR_SIZE, switch to ANCHOR
    // and undo: REBAR_SIZE is restored, while the notes and working file of ANCHOR stay as they
    // are.
    if (kind == kind_of(ml_Choice)) {
        check();
        write_working(0, 1, 1, mo_Notes);
    }
    return 1;
}

long CCmd3_Edit_Parameters_by_Beam::ABORT() {
    bool anchors = false;
    long undone = 0;
    while (!mo_Undo.empty()) {
        // Only noted here, so that the drawings are updated once after the loop, however many
        // anchorage steps are undone.
        anchors = anchors || mo_Undo.back().first == CVORN_Attribute_by_GroupBeam::ANCHOR;
        undone += undo_last();
    }
    if (anchors) changed(CVORN_Attribute_by_GroupBeam::ANCHOR);
    return undone > 0;
}
