#include "CCmd3Structure_File_Compare_Rebar.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "CFileDialog.h"
#include "CKTUI_Manager.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Exchange.h"
#include "CKT_DrawSpan.h"
#include "DialogDriver.h"
#include "KTUI_notify.h"
#include "KTUI_profile.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "dialog_codes.h"
#include "input_file.h"
#include "replacing_file.h"
#include "text_codec.h"

IMPLEMENT_DYNCREATE(CCmd3Structure_File_Compare_Rebar, CCmd3)

namespace {

const char* const kSection = "CCmd3Structure_File_Compare_Rebar";

// Reads one TYPE_K file into its blocks: "" when it read, else the lines
// for the message (naming the file).
CString read_file(const CString& path, std::vector<CKT_DrawBeams_Exchange::TypeK_Block>& blocks, bool& opened) {
    blocks.clear();
    opened = false;
    CString why;
    std::string bytes, error;
    if (!vorn::read_input(path.str(), vorn::kInputMaxText, bytes, error)) {
        why.Format("NG: 開檔失敗, file=%s\n", path.GetString());
        return why;
    }
    opened = true;
    std::string text;
    try {
        text = vorn::decode(bytes, vorn::detect_encoding(bytes));
    } catch (const vorn::CodecError& e) {
        why.Format("NG: file=%s: %s\n", path.GetString(), e.what());
        return why;
    }
    try {
        const CKT_DrawBeams_Exchange::TypeK_Reading reading = CKT_DrawBeams_Exchange::read_TYPE_K(text, blocks);
        // A header that does not read ends the reading: the beams after it
        // would be missing from the comparison.
        if (reading.bad_header_line > 0) {
            why.Format("NG: file=%s: 第%ld行的 F.NO= 表頭格式不符: %s\n", path.GetString(), reading.bad_header_line,
                       reading.bad_header.GetString());
            blocks.clear();
        }
    } catch (const CString& message) {
        why.Format("NG: file=%s:\n%s\n", path.GetString(), message.GetString());
        blocks.clear();
    }
    return why;
}

}  // namespace

CCmd3Structure_File_Compare_Rebar::CCmd3Structure_File_Compare_Rebar() { profile_io(0); }

void CCmd3Structure_File_Compare_Rebar::profile_io(long io) {
    // Written under "Path", read under "path": the profile's keys compare
    // without regard to case.
    if (io)
        ini_write(kSection, "Path", nullptr, "%s", mo_Folder.GetString());
    else
        mo_Folder = ini_read(kSection, "path", "", nullptr);
}

long CCmd3Structure_File_Compare_Rebar::CBS() { return 0; }

long CCmd3Structure_File_Compare_Rebar::DoCmd() {
    // Compares rebar files with each other; the model stays as it was.
    set_model_changed(0);
    DLG();
    return 0;
}

long CCmd3Structure_File_Compare_Rebar::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonRun, "計算", 0);
    dlg_item_Defbutton(kButtonLeave, "放棄", 1);
    CString caption;
    caption.Format("比對%ld個檔案", static_cast<long>(mo_Files.size()));
    dlg_item_group(caption);
    ml_Id_Choose = dlg_item_button("選配筋檔案", 1);
    dlg_item_text("指定路徑", mo_Folder, 0, 1);
    for (size_t i = 0; i < mo_Files.size(); ++i) {
        caption.Format("讀檔-%d", static_cast<int>(i + 1));
        dlg_item_text(caption, mo_Files[i], 0, 1);
    }
    caption.Format("Compute %ld", mo_Files.size() > 1 ? 1L : 0L);
    dlg_item_buttons(caption, 0, 1, &ml_Id_Compute, nullptr);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3Structure_File_Compare_Rebar::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (code == kGridButton && id == ml_Id_Choose) choose_files();
    if (code == kGridButtonsItem && id == ml_Id_Compute) {
        run_compare();
        profile_io(1);
        CKTUI_Manager::get()->post_notify(KTUI_NOTIFY_END_COMMAND, 0);
    }
    return 0;
}

void CCmd3Structure_File_Compare_Rebar::choose_files() {
    CFileDialog dialog(TRUE, "TXT", join(mo_Folder, "*.txt").GetString(),
                       OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_OVERWRITEPROMPT, mo_Filter.GetString());
    if (dialog.DoModal() != IDOK) return;
    // The files are kept by name in one folder (the report goes there too):
    // a file from another folder than the first's is refused by its name,
    // rather than a file of the same name in the first folder compared.
    std::vector<CString> files;
    std::filesystem::path folder;
    for (const CString& path : dialog.GetPathNames()) {
        const std::filesystem::path p(path.str());
        if (files.empty()) folder = p.parent_path();
        if (p.parent_path() != folder) {
            CString text;
            text.Format("NG: 配筋檔案須在同一資料夾 %s: %s", folder.string().c_str(), path.GetString());
            AfxMessageBox(text, MB_OK);
            CKTUI_Manager::get()->report_error(text);
            vorn::DialogDriver::refuse_statement(text.str());
            return;
        }
        files.emplace_back(p.filename().string().c_str());
    }
    mo_Folder = CString(folder.string().c_str());
    mo_Files = std::move(files);
    // Byte order: "B..." before "a...".
    std::sort(mo_Files.begin(), mo_Files.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    DLG();
}

void CCmd3Structure_File_Compare_Rebar::run_compare() {
    CString message, report;
    if (compare(mo_Folder, mo_Files, message, report)) {
        AfxMessageBox(message, MB_OK);
        CKTUI_Manager::get()->KTUI_output_strings(message);
        KTUI_invoke_text_editor(report, 0);
        return;
    }
    AfxMessageBox(message, MB_OK);
    CKTUI_Manager::get()->report_error(message);
    vorn::DialogDriver::refuse_statement(message.str());
}

CString CCmd3Structure_File_Compare_Rebar::join(const CString& folder, const CString& name) {
    if (folder.IsEmpty()) return name;
    const char last = folder[folder.GetLength() - 1];
    if (last == '/' || last == '\\') return folder + name;
    return folder + "/" + name;
}

int CCmd3Structure_File_Compare_Rebar::compare(const CString& folder, const std::vector<CString>& names_in,
                                               CString& message, CString& report) {
    message.Empty();
    report.Empty();
    std::vector<CString> names = names_in;
    if (names.empty()) {
        message = "NG: 未選配筋檔案\n";
        return 0;
    }
    if (static_cast<long>(names.size()) > kMaxFiles) {
        message.AppendFormat("最大允許檔案數目= %ld\n", kMaxFiles);
        names.resize(kMaxFiles);
    }
    // Every file read, the failures said; any text thrown ends the
    // comparison once all are read.
    std::vector<std::vector<CKT_DrawBeams_Exchange::TypeK_Block>> files(names.size());
    bool damaged = false;
    for (size_t k = 0; k < names.size(); ++k) {
        bool opened = false;
        const CString why = read_file(join(folder, names[k]), files[k], opened);
        message += why;
        if (!why.IsEmpty() && opened) damaged = true;
    }
    if (damaged) return 0;

    const size_t n = files[0].size();
    if (n == 0) {
        message.AppendFormat("no data in file %s\n", join(folder, names[0]).GetString());
        return 0;
    }
    message += folder + "\n";
    message += "No  FileName    連續梁數目\n";
    message += CString(std::string(60, '-').c_str()) + "\n";
    bool counts_differ = false;
    for (size_t k = 0; k < names.size(); ++k) {
        message.AppendFormat("%5ld %s  %ld", static_cast<long>(k + 1), names[k].GetString(),
                             static_cast<long>(files[k].size()));
        if (files[k].size() != n) {
            message += " *** NG";
            counts_differ = true;
        }
        message += "\n";
    }
    message += "\n";
    if (counts_differ) return 0;
    for (size_t j = 0; j < n; ++j)
        for (size_t k = 1; k < names.size(); ++k)
            if (files[k][j].drawing->get_DrawSpans_Count() != files[0][j].drawing->get_DrawSpans_Count()) {
                message.AppendFormat("第%ld檔案之第%ld連續樑跨數異常\n", static_cast<long>(k + 1),
                                     static_cast<long>(j + 1));
                return 0;
            }

    // The spans of every file in one line, beam after beam.
    std::vector<std::vector<CKT_DrawSpan*>> spans(names.size());
    for (size_t k = 0; k < names.size(); ++k)
        for (const CKT_DrawBeams_Exchange::TypeK_Block& block : files[k]) block.drawing->get_DrawSpans(spans[k]);
    std::vector<long> differ(spans[0].size(), 0);
    for (size_t i = 0; i < spans[0].size(); ++i)
        for (size_t k = 1; k < names.size(); ++k) {
            // The first span takes the envelope of both; when it already
            // held more than file k, only file k's span would change, so
            // that one is asked too: a difference either way counts.
            const int first_changed = spans[0][i]->update_critical0(spans[k][i]);
            const int other_changed = spans[k][i]->update_critical0(spans[0][i]);
            if (first_changed || other_changed) ++differ[i];
        }

    std::string text;
    for (size_t j = 0; j < n; ++j) {
        if (j) text += "\n\n";
        CKT_DrawBeams_Exchange(*files[0][j].drawing).write_TYPE_K_1(text, files[0][j].floor, files[0][j].frame);
    }
    text += "差異分析:\n";
    size_t at = 0;
    for (size_t j = 0; j < n; ++j) {
        const CKT_DrawBeams_Exchange::TypeK_Block& block = files[0][j];
        const long count = block.drawing->get_DrawSpans_Count();
        CString line;
        line.Format("%s %s span=%lu\n", block.floor.GetString(), block.frame.GetString(),
                    static_cast<unsigned long>(count));
        text += line.str();
        for (long s = 0; s < count; ++s, ++at) {
            double width = 0, depth = 0;
            spans[0][at]->get_dimension(width, depth);
            line.Format(" \"%s\"(%3.0lf*%3.0lf) %s\n", spans[0][at]->get_draw_name(0).GetString(), width, depth,
                        differ[at] ? "!=" : "=");
            text += line.str();
        }
    }

    const CString path = join(folder, kReportName);
    vorn::ReplacingFile file;
    std::string error;
    if (!file.open(path.str(), &error)) {
        message.AppendFormat("fail to open file for writing = %s\n", path.GetString());
        return 0;
    }
    file.SetCRLF(true);
    try {
        file.WriteString(text.c_str());
        file.Close();
    } catch (const CString& e) {
        // A name without a code page 950 form, or a full disk: the old
        // report stays, and this comparison wrote none.
        file.Abort();
        message.AppendFormat("fail to open file for writing = %s\n%s\n", path.GetString(), e.GetString());
        return 0;
    }
    message += "讀檔完成 !\n比對完成!\n輸出完成 !";
    report = path;
    return 1;
}
