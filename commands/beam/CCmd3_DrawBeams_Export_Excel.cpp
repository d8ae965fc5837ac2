/*
 * Turns the beams of the stories ticked in a dialog into a workbook plus a text report in the
 * model folder. The constructor loads the format list and last choices from the profile; DoCmd
 * then checks the model, takes the stories and rank flags, and opens the dialog. Pressing the run
 * button leads to CBS, which gathers the ticked stories into mo_Lists and hands them to the writer
 * chosen by the active format row. Each writer settles the output path and template first, then
 * builds its sheets, writes the workbook and finally the report. A refusal shows its reason and
 * leaves the command open unless it came from DoCmd.
 */
#include "CCmd3_DrawBeams_Export_Excel.h"
#include "dialog_codes.h"

#include <string>

#include "CCmd3_TALM_Floor_BeamRC_Export_Compute_Details.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "CVORN_Error.h"
#include "CVORN_FileSystem.h"
#include "DialogDriver.h"
#include "KTUI_notify.h"
#include "KTUI_profile.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "string_helpers.h"
#include "typed_args.h"
#include "xlsx_writer.h"
#include "binary_model_file.h"

IMPLEMENT_DYNCREATE(CCmd3_DrawBeams_Export_Excel, CCmd3)

namespace {

const char* const kSection = "CCmd3_DrawBeams_Export_Excel";
const char* const kReport = "tmp-beam-rebar-excel.txt";

// A refusal: the box, the UI manager's error and, under a script, the
// statement that pressed the button fails.
void refuse(const CString& text) {
    vorn::refuse_command(text);
    vorn::DialogDriver::refuse_statement(text.str());
}

// Maps the second token of a profile row to its Format value; -1 marks an unknown word, and
// profile_io then drops the row.
long format_code(const CString& token) {
    if (token == "k0_MOLP") return CCmd3_DrawBeams_Export_Excel::k0_MOLP;
    if (token == "k1_Vandex") return CCmd3_DrawBeams_Export_Excel::k1_Vandex;
    if (token == "k2_Text0") return CCmd3_DrawBeams_Export_Excel::k2_Text0;
    return -1;
}

}  // namespace

CCmd3_DrawBeams_Export_Excel::CCmd3_DrawBeams_Export_Excel() { profile_io(0); }

// The active row and file name are saved here whenever the command object dies, so they are kept
// after a refused run as well.
CCmd3_DrawBeams_Export_Excel::~CCmd3_DrawBeams_Export_Excel() { profile_io(1); }

// Nonzero io writes, zero reads. Only the active row and the file name are written back; the
// format list and the template folder are read-only here.
void CCmd3_DrawBeams_Export_Excel::profile_io(long io) {
    if (io) {
        ini_write(kSection, "Template.ml_Active_Nth", nullptr, "%ld", ml_Active_Nth);
        ini_write(kSection, "FileName", nullptr, "%s", mo_FileName.GetString());
        return;
    }
    CString folder = CVORN_FileSystem::get().inq_value("files", "path.Template.folder", "");
    // Strips trailing separators but keeps at least one character, so "/" stays "/" while "C:\T\\"
    // becomes "C:\T". template_path puts a separator back when it joins the file name.
    while (!folder.IsEmpty() && (folder.Right(1) == "\\" || folder.Right(1) == "/") && folder.GetLength() > 1)
        folder = folder.Left(folder.GetLength() - 1);
    mo_Template_Folder = folder;
    // The three lists are parallel: one index gives the label, code and template of the same
    // accepted row, so they must be cleared and filled together.
    mo_Labels.clear();
    mo_Codes.clear();
    mo_Templates.clear();
    for (long i = 0; i <= 9; ++i) {
        CString key;
        key.Format("FileType%ld", i);
        const CString row = ini_read(kSection, key.GetString(), "", nullptr);
        std::vector<CString> tokens;
        string_2_tokens(row.GetString(), tokens, " ,");
        // The first empty row ends the list: with FileType0 and FileType2 set but FileType1
        // missing, only FileType0 is read.
        if (tokens.empty()) break;
        // A row needs exactly three tokens, label, code and template, as in
        // "EXCEL1,k0_MOLP,a.xlsx". Any other count is treated like an unknown code: reported and
        // skipped, with reading going on at the next row.
        const long code = tokens.size() == 3 ? format_code(tokens[1]) : -1;
        if (code < 0) {
            CString text;
            text.Format("NG: fail to identify %s=", key.GetString());
            for (size_t k = 0; k < tokens.size(); ++k) text += (k ? "," : "") + tokens[k];
            CVORN_Error::report("CCmd3_DrawBeams_Export_Excel::profile_io", 0, text.GetString());
            continue;
        }
        // Indexes count accepted rows, not FileType numbers: if FileType1 is rejected, FileType2
        // takes index 1.
        mo_Labels.push_back(tokens[0]);
        mo_Codes.push_back(code);
        mo_Templates.push_back(tokens[2]);
    }
    // An unreadable number falls back to the first row. The range is not checked here, since the
    // list may have shrunk since the value was saved; CBS checks it before use.
    if (ini_read(kSection, "Template.ml_Active_Nth", "0", nullptr, "%ld", &ml_Active_Nth) != 1) ml_Active_Nth = 0;
    mo_FileName = ini_read(kSection, "FileName", "my_excel.xls", nullptr);
}

long CCmd3_DrawBeams_Export_Excel::DoCmd() {
    // The cast gives null when the database is not a CKT_Model, which is refused in the same way
    // as a model without stories.
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    set_model_changed(0);
    if (!mp_Building || mp_Building->get_Floors().get_list().empty()) {
        refuse("無樓層資料");
        return KTUI_CMD_FINISHED;
    }
    CKT_DrawCtl_Beam* control = mp_Building->get_DrawCtl_Beam();
    // The sheets are fetched only to refuse a model that has no beam drawings; the export itself
    // works from stories.
    std::vector<CKT_DrawSheet_Beam*> sheets;
    if (control) control->get_DrawSheets_Beam(sheets);
    if (sheets.empty()) {
        refuse("無梁圖");
        return KTUI_CMD_FINISHED;
    }
    mo_Path = vorn::folder_with_separator(mp_Building->get_filepath());
    // The stories without the dummy base, which holds no members.
    mp_Building->get_FloorVector_No_Dummy_Base(mo_Stories);
    mb_Girders = control->get_Rank_Girders();
    mb_Beams = control->get_Rank_Beams();
    DLG();
    return KTUI_CMD_STAY;
}

// Arguments are ignored: the typed command opens the same dialog, whose items a script then sets.
long CCmd3_DrawBeams_Export_Excel::DoCmd_by_args(char*) { return DoCmd(); }

long CCmd3_DrawBeams_Export_Excel::DLG() {
    // An open dialog goes first because its story items are found by their addresses in mo_Marks,
    // which the assign below may move. After that the vector must keep its size while the dialog
    // is up.
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    mo_Marks.assign(mo_Stories.size(), 0);
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonRun, "存檔", 1);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 檔案");
    dlg_item_text("1.1 Path", mo_Path, 0, 0);
    dlg_item_text("1.2 檔名", mo_FileName, 0, 1);
    dlg_item_group("2. 輸出格式");
    dlg_item_combo("2.1 輸出格式\n   1.EXCEL1:依指定樓層,匯出梁配筋,鋼筋符號為D25\n   2.EXCEL2:依指定樓層,匯出梁配筋+全部柱配筋\n   "
                   "3.TEXT:匯出梁配筋文字檔",
                   mo_Labels, ml_Active_Nth, 1);
    dlg_item_checkbox("2.2 大梁,y", mb_Girders, 1);
    dlg_item_checkbox("2.3 小梁,y", mb_Beams, 1);
    dlg_item_group("3. 指定樓層名稱-總數-RC梁-尚未設計");
    dlg_item_buttons("全選 1/t反相 1", 0, 2, &ml_Id_All, &ml_Id_Invert, nullptr);
    for (size_t i = 0; i < mo_Stories.size(); ++i) {
        CKT_Floor* story = mo_Stories[i];
        long rc = 0, designed = 0;
        count_designed_Beam_RC(story, rc, designed);
        // Stories visible in the model start ticked.
        mo_Marks[i] = story->is_visible() ? 1 : 0;
        CString caption;
        // The caption gives the name, all beams, RC beams and RC beams not yet designed: 12 beams,
        // 10 of them RC and 7 designed, read "12 10 3".
        caption.Format("%s, %ld %ld %ld", story->get_name().GetString(), story->get_Beams().get_count(), rc,
                       rc - designed);
        dlg_item_checkbox(caption.GetString(), mo_Marks[i], rc > 0 ? 1 : 0);
    }
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_DrawBeams_Export_Excel::OnGridNotify(unsigned long long code, long long item) {
    if (code == kGridButton || code == kGridValueChanged || code == kGridChoiceChanged) {
        // The two flags are the beam controller's.
        if (CKT_DrawCtl_Beam* control = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr) {
            // Writes the ticks back to the controller as 0 or 1, so they outlast this dialog and
            // DoCmd reads them again next time.
            control->set_Rank_Girders(mb_Girders ? 1 : 0);
            control->set_Rank_Beams(mb_Beams ? 1 : 0);
        }
        return 0;
    }
    if (code != kGridButtonsItem) return 0;
    const long id = dlg_getItemID(item);
    if (id != ml_Id_All && id != ml_Id_Invert) return 0;
    for (size_t i = 0; i < mo_Stories.size(); ++i) {
        // Select-all sets every mark and invert flips each one; a story without beams is then
        // cleared, so neither button can leave it ticked.
        mo_Marks[i] = id == ml_Id_All ? 1 : (mo_Marks[i] ? 0 : 1);
        if (mo_Stories[i]->get_Beams().get_count() == 0) mo_Marks[i] = 0;
        dlg_updateControl_Item(&mo_Marks[i]);
    }
    return 0;
}

// Settles the final path and, when the name changes, fills note with a line for the report; note
// stays empty for a name already ending in .xlsx. Any ".." is refused, even inside a name such as
// "a..b".
bool CCmd3_DrawBeams_Export_Excel::output_path(CString& path, CString& note) {
    const std::string name = mo_FileName.str();
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos ||
        name.find("..") != std::string::npos) {
        CString text;
        text.Format("NG: 檔名不可含目錄或 \"..\": %s", mo_FileName.GetString());
        refuse(text);
        return false;
    }
    CString file = mo_FileName;
    // Only the last dot counts, and case is ignored: "a.b.XLS" becomes "a.b.xlsx", "list.txt"
    // becomes "list.txt.xlsx", and "beams" becomes "beams.xlsx".
    const int dot = file.ReverseFind('.');
    const CString ext = dot >= 0 ? file.Mid(dot) : CString();
    if (ext.CompareNoCase(".xls") == 0) {
        file = file.Left(dot) + ".xlsx";
        note.Format("檔名 %s 以 .xlsx 格式輸出為 %s\n", mo_FileName.GetString(), file.GetString());
    } else if (ext.CompareNoCase(".xlsx") != 0) {
        file += ".xlsx";
        note.Format("檔名 %s 以 .xlsx 格式輸出為 %s\n", mo_FileName.GetString(), file.GetString());
    }
    path = vorn::folder_with_separator(mo_Path) + file;
    // Must follow the extension change, since the file at risk is the one under the final name,
    // not the typed one.
    if (const CString why = refusal_to_write_over(mp_Building, path); !why.IsEmpty()) {
        refuse(why);
        return false;
    }
    return true;
}

bool CCmd3_DrawBeams_Export_Excel::template_path(size_t n, CString& path) {
    if (n >= mo_Templates.size()) {
        CString text;
        text.Format("NG: 輸出格式第%lu列不存在 (設定檔 %s FileType)", static_cast<unsigned long>(n + 1), kSection);
        refuse(text);
        return false;
    }
    // With no template folder in the profile, the row's template text is used as the path
    // unchanged.
    path = mo_Template_Folder.IsEmpty() ? mo_Templates[n] : vorn::folder_with_separator(mo_Template_Folder) + mo_Templates[n];
    return true;
}

// The output pane's line of the workbook written.
void CCmd3_DrawBeams_Export_Excel::said_written(const CString& path, long ng) {
    CString line = "輸出梁配筋圖-EXCEL: " + path;
    // What was left out for NG, counted where the run's last line says it.
    line.AppendFormat(", NG %ld (%s)\n", ng, kReport);
    CKTUI_Manager::get()->KTUI_output_strings(line);
}

// The result becomes the writer's own return value, so CBS ends the command only if the editor
// call succeeded.
int CCmd3_DrawBeams_Export_Excel::write_report(const CString& text) {
    const CString path = vorn::folder_with_separator(mo_Path) + kReport;
    return KTUI_invoke_text_editor2(path.GetString(), 0, text.GetString(), 0) ? 1 : 0;
}

long CCmd3_DrawBeams_Export_Excel::CBS() {
    // Starts from empty lists on each press; otherwise a second run from the same dialog would add
    // its stories to those of the first.
    mo_Lists = vorn::beam_excel::BeamLists{};
    for (size_t i = 0; i < mo_Stories.size(); ++i)
        if (mo_Marks[i]) vorn::beam_excel::collect_story(mo_Stories[i], mo_Lists);
    if (mo_Lists.empty()) {
        refuse("NG: no objects");
        return 0;
    }
    // The negative test comes first because the cast would turn -1 into a huge index. An empty
    // format list is caught here too, as any index is then out of range.
    if (ml_Active_Nth < 0 || static_cast<size_t>(ml_Active_Nth) >= mo_Codes.size()) {
        CString text;
        text.Format("NG: 輸出格式第%ld列不存在", ml_Active_Nth + 1);
        refuse(text);
        return 0;
    }
    int ok = 0;
    try {
        switch (mo_Codes[static_cast<size_t>(ml_Active_Nth)]) {
        case k0_MOLP:
            ok = do_compute_k0_MOLP();
            break;
        case k1_Vandex:
            ok = do_compute_k1_Vandex();
            break;
        default: {
            CString text;
            text.Format("NG: %s 格式無輸出", mo_Labels[static_cast<size_t>(ml_Active_Nth)].GetString());
            refuse(text);
            return 0;
        }
        }
    } catch (const CString& text) {
        // A writer's thrown text is said, not dropped.
        refuse(text);
        return 0;
    }
    if (!ok) return 0;
    // Sent only after a successful run, so after a refusal the user can change the choices and
    // press again.
    CKTUI_Manager::get()->send_notify(KTUI_NOTIFY_END_COMMAND, 0);
    return 1;
}

int CCmd3_DrawBeams_Export_Excel::do_compute_k0_MOLP() {
    CString path, note, template_file;
    if (!output_path(path, note) || !template_path(0, template_file)) return 0;
    vorn::beam_excel::RcbResult rcb = vorn::beam_excel::make_rcb(mo_Lists);
    // Nothing to list: the beams are there but none has a group.
    if (rcb.sheet.mo_Cells.empty() && rcb.ungrouped > 0) {
        const CString text = "NG: 無梁群組, 未輸出 " + path + ": " + vorn::beam_excel::ungrouped_note(rcb.ungrouped);
        write_report(note + text + "\n" + rcb.report);
        refuse(text);
        return 0;
    }
    // A row carries one bar size a zone: a span with two there would be
    // listed with bars it does not have. Nothing is written.
    if (!rcb.two_sizes.empty()) {
        CString text = "NG: 梁跨同一位置有兩種主筋號數, 無法列於一列, 未輸出 " + path + ": ";
        for (size_t k = 0; k < rcb.two_sizes.size(); ++k) text += (k ? "," : "") + rcb.two_sizes[k];
        write_report(note + text + "\n" + rcb.report);
        refuse(text);
        return 0;
    }
    if (rcb.ungrouped > 0)
        CKTUI_Manager::get()->KTUI_output_strings(vorn::beam_excel::ungrouped_note(rcb.ungrouped), "\r\n");
    // Unlike two_sizes above, mixed spans do not stop the export: they are shown in a box and
    // added to the report, and writing goes on.
    if (!rcb.mixed.empty()) {
        CString text;
        text.Format("NG:非單一鋼筋號數梁跨=%ld", static_cast<long>(rcb.mixed.size()));
        for (size_t k = 0; k < rcb.mixed.size(); ++k) text += (k ? "," : "") + rcb.mixed[k];
        AfxMessageBox(text.GetString(), MB_OK);
        rcb.report += text + "\n";
    }
    CString why;
    if (!VORN_EXCEL_out1(template_file.GetString(), path.GetString(), {rcb.sheet}, &why)) {
        refuse("NG: " + why);
        return 0;
    }
    if (!rcb.failed.empty()) CKTUI_Manager::get()->KTUI_output_strings(vorn::beam_excel::failed_note(rcb.failed));
    if (!rcb.ng_rows.empty()) CKTUI_Manager::get()->KTUI_output_strings(vorn::beam_excel::ng_rows_note(rcb.ng_rows));
    said_written(path, rcb.ng);
    return write_report(note + "輸出: " + path + "\n" + rcb.report);
}

// Fills the template's own sheets in memory and then writes them to the output path, so the sheets
// must be read before fill_vandex runs.
int CCmd3_DrawBeams_Export_Excel::do_compute_k1_Vandex() {
    CString path, note, template_file;
    if (!output_path(path, note) || !template_path(1, template_file)) return 0;
    // The template is checked whole before anything is written.
    std::vector<CVORN_EXCEL_Sheet> sheets;
    CString why;
    std::vector<std::string> required;
    for (const char* name : vorn::beam_excel::kVandexBeamSheets) required.emplace_back(name);
    required.emplace_back(vorn::beam_excel::kVandexColumnSheet);
    if (!vorn::beam_excel::read_template(template_file, required, sheets, why)) {
        refuse(why);
        return 0;
    }
    long ng = 0;
    // The beams come from the ticked stories in mo_Lists, while the full mo_Stories is passed for
    // the columns, so unticking a story does not remove its columns.
    const CString report = vorn::beam_excel::fill_vandex(sheets, mo_Lists, mb_Girders != 0, mb_Beams != 0, mo_Stories,
                                                         mp_Building->get_DrawCtl_Column(), &ng);
    if (!VORN_EXCEL_out1(template_file.GetString(), path.GetString(), sheets, &why)) {
        refuse("NG: " + why);
        return 0;
    }
    said_written(path, ng);
    return write_report(note + "輸出: " + path + "\n" + report);
}
