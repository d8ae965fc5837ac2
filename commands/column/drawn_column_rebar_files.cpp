// The file group of the drawn-column rebar editor: "5.1Write" writes the
// drawings of a range as the column drawing block of the text model file in
// one of its three formats, "5.2Read" reads such a file, a text model file or
// a Vandex workbook and takes the edited drawings over in one undo step.
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "CCmd3_DrawColumns_Edit_Rebar.h"
#include "CKTUI_Manager.h"
#include "CKT_Building_text_buffer.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "CStdioFile.h"
#include "CTALM_Building.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "atomic_write.h"
#include "column_drawing_read.h"
#include "text_model_file.h"
#include "typed_args.h"

namespace {

// Indexed by the export format after it is clamped to 0..2, so the order here must follow the
// format numbers.
const char* const kFormatNames[] = {"A 標準型", "B 簡易型", "C 簡易型ES"};

// A part of a file name: no folder separators, no "..", no control
// characters (each becomes "_"); an empty part is "_".
CString file_name_part(const CString& text) {
    // Goes byte by byte and replaces only control bytes, separators and the colon, so bytes above
    // 0x7f in Chinese names pass through unchanged.
    std::string s = text.str();
    std::string out;
    for (unsigned char c : s) out += (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') ? '_' : char(c);
    // Runs after the separators are replaced: "../2F" first becomes ".._2F", then "___2F". The
    // search ends because each replacement takes away two dots.
    for (size_t at = out.find(".."); at != std::string::npos; at = out.find("..")) out.replace(at, 2, "__");
    if (out.empty()) out = "_";
    return CString(out.c_str());
}

}  // namespace

// Checks the selection, then the bar sizes for the simple formats, then builds the text in memory
// and writes it out. Answers 1 when the file was written and 0 after a refusal.
int CCmd3_DrawColumns_Edit_Rebar::export_file() {
    CKT_DrawColumns* drawing = current();
    CKT_DrawGrid_Column* table = drawn_columns::table_of(drawing);
    CKT_DrawSheet_Column* sheet = drawn_columns::sheet_of(drawing);
    long col = -1, row = -1;
    if (drawing) drawing->inq_location(col, row);
    if (!drawing || !table || !sheet || !mp_Control) {
        drawn_columns::refuse("NG: 5.1Write: 無選取之柱配筋圖, 不輸出");
        return 0;
    }
    const std::vector<CString>& groups = table->get_names_FloorGroup();
    const std::vector<CString>& lines = table->get_names_ColumnLine();
    // Row and column index the two name lists for the file name below, so both must lie inside
    // them.
    if (row < 0 || col < 0 || row >= static_cast<long>(groups.size()) || col >= static_cast<long>(lines.size())) {
        drawn_columns::refuse("NG: 5.1Write: 柱表無樓群或柱線, 不輸出");
        return 0;
    }
    CString path;
    path.Format("%stmp-Col-Rebar-%s-%s.txt", vorn::folder_with_separator(mo_Folder).GetString(),
                file_name_part(groups[static_cast<size_t>(row)]).GetString(),
                file_name_part(lines[static_cast<size_t>(col)]).GetString());
    // Choices out of range move to the nearest valid one: a format of 5 becomes 2, a range of -1
    // becomes 0. The format is also used as an index into kFormatNames.
    const long format = std::clamp(ml_Export_Format_ID, 0L, 2L);
    const long range = std::clamp(ml_Export_Range_ID, 0L, 3L);

    // The simple formats hold one bar size per section: checked first.
    if (format != 0) {
        // Collects the same extent that the switch below writes: one drawing, a column line, a
        // sheet or the whole controller. A change to one must be made in the other, or drawings
        // would be written unchecked.
        std::vector<CKT_DrawColumns*> chosen;
        if (range == 0) chosen.push_back(drawing);
        else if (range == 1) table->DrawColumns_get_col(col, chosen);
        else chosen = drawn_columns::under(range == 2 ? static_cast<CRecord*>(sheet) : mp_Control);
        std::vector<CKT_DrawColumns*> refused;
        for (CKT_DrawColumns* d : chosen) {
            std::map<long, long> bars;
            d->inq_rebars(bars);
            // One map entry per bar size, so more than one means mixed sizes. A drawing without
            // bars has no entry and passes.
            if (bars.size() > 1) refused.push_back(d);
        }
        CString text;
        // The same notes open both outcomes: with the refused drawings added they become the
        // refusal, otherwise the notice shown before the file is written.
        text.Format("以[%s]格式修改柱配筋時之注意事項:\n", kFormatNames[format]);
        text += CString(std::string(60, '-').c_str()) + "\n";
        text += "1 限制條件: 每個柱斷面只能有一種主筋號數\n";
        text += "2 可異動項目: 主筋量、箍筋量\n";
        text += "3 不可異動項目: 柱斷面、繫筋量與繫筋位置\n";
        text += "4 主筋太密時,自動轉為束筋";
        text += format == 1 ? "\n" : "，主筋太少時,NG\n";
        text += "5 完成各束主筋後，依規範跳設繫筋與最大相鄰繫筋心距，重算繫筋。\n";
        text += "6. 以[A 標準型]格式時,無以上限制\n";
        text += "\n";
        if (!refused.empty()) {
            text.AppendFormat("待輸出總柱數: %ld, ", static_cast<long>(chosen.size()));
            text.AppendFormat("多種主筋號數之柱數: %ld, 例如: \n", static_cast<long>(refused.size()));
            for (size_t k = 0; k < refused.size(); ++k) {
                text.AppendFormat("%s  ", CKT_DrawColumns_RECT::name_location(*refused[k], "%s-%s").GetString());
                if (k % 10 == 0 && k > 0) text += "\n";
            }
            text += "\n\n...拒絕輸出\n";
            // Nothing is written: no file of that name is made.
            drawn_columns::refuse(text);
            return 0;
        }
        text += "\n\npress OK to output file\n";
        // The box has only an OK button, so the export goes on whatever way it is closed.
        AfxMessageBox(text.GetString(), MB_OK);
    }

    // The writers fill this memory buffer; the path is written only once the whole text is ready,
    // so a refusal above leaves an existing file as it was.
    CKT_TextFileBuffer buffer(path);
    CVORN_Ctl_CStdioFile file;
    init_FileCtl(file, &buffer);
    // The control data must come ahead of the drawing block. The story count leaves out the dummy
    // base.
    if (CKT_Database_Channel* channel = mp_Building->get_database_channel()) {
        std::vector<CKT_Floor*> stories;
        mp_Building->get_FloorVector_No_Dummy_Base(stories);
        channel->write_control_data(file, static_cast<long>(stories.size()));
    }
    const int comments = mb_Export_Comment ? 1 : 0;
    // Ranges 0 to 2 write the controller's header themselves because only part of its content
    // follows, and 0 and 1 the sheet's too. The full range leaves all of it to the controller's
    // write_data.
    switch (range) {
        case 0:
            mp_Control->write_data_header(file, comments, format, 1);
            sheet->write_data_header(file, comments, 1);
            table->write_data_1_DrawColumn(file, comments, format, drawing);
            break;
        case 1:
            mp_Control->write_data_header(file, comments, format, 1);
            sheet->write_data_header(file, comments, 1);
            table->write_data_1_ColumnLine(file, comments, format, drawing);
            break;
        case 2:
            mp_Control->write_data_header(file, comments, format, 1);
            sheet->write_data(file, comments, format);
            break;
        default: mp_Control->write_data(file, comments, format); break;
    }
    std::string error;
    if (!vorn::write_file_atomically(path.str(), buffer.bytes(), &error)) {
        CString why;
        why.Format("開檔失敗: %s", path.GetString());
        drawn_columns::refuse(why, error.c_str());
        return 0;
    }
    KTUI_invoke_text_editor(path.GetString(), 0);
    CString done;
    done.Format("5.1Write: %s\n", path.GetString());
    CKTUI_Manager::get()->KTUI_output_strings(done);
    return 1;
}

// Reads the file into drawings apart from the model, lets the controller merge them, then records
// the undo step, checks sections and saves the report. Answers the number of drawings changed,
// which may be 0, or -1 after a refusal.
long CCmd3_DrawColumns_Edit_Rebar::import_file(const CString& path) {
    if (!mp_Control || !mp_Building) {
        drawn_columns::refuse("NG: 5.2Read: 沒有模型");
        return -1;
    }
    const std::vector<CKT_DrawColumns*> model = drawn_columns::under(mp_Control);
    std::string ext = std::filesystem::path(path.str()).extension().string();
    // Lower-cased so that ".XLSX" and ".xlsx" take the same branch; the cast to unsigned char
    // keeps tolower defined for bytes above 0x7f.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    // Bare pointers only: a workbook's drawings belong to the vector below, a text file's hang
    // under the local controller. Both outlive the branches because the update needs them.
    std::vector<CKT_DrawColumns*> incoming;
    // What holds the incoming drawings until the update is done.
    std::vector<std::unique_ptr<CKT_DrawColumns>> workbook;
    CKT_DrawCtl_Column control;
    std::unique_ptr<CTALM_Building> other;
    if (ext == ".xlsx") {
        ml_CurrentType = 2;
        std::vector<CKT_DrawColumns*> read;
        CString p = path;
        try {
            CKT_DrawColumns::import_Vandex(mp_Building, p, read);
        } catch (const CString& text) {
            // The reader can throw after some drawings were already handed over. They have no
            // owner yet, so they are deleted here, with the name emptied first as in the normal
            // ending.
            for (CKT_DrawColumns* d : read) {
                d->set_name("");
                delete d;
            }
            drawn_columns::refuse(text);
            return -1;
        }
        // Ownership passes to the vector only once the whole workbook has been read.
        for (CKT_DrawColumns* d : read) workbook.emplace_back(d);
        incoming = read;
    } else if (ext == ".talm" || ext == ".txt") {
        ml_CurrentType = ext == ".talm" ? 0 : 1;
        CStdioFile in;
        CString error;
        if (!in.Open(path.GetString(), CFile::modeRead | CFile::typeText, &error)) {
            CString why;
            why.Format("NG: 開檔失敗, file=%s", path.GetString());
            drawn_columns::refuse(why);
            return -1;
        }
        CVORN_Ctl_CStdioFile file;
        init_FileCtl(file, &in);
        try {
            // The scan comes first so that sections can be asked for. The file version is set
            // before any drawing is read, and the rewind brings the reader back to the top after
            // the search.
            file.scan_all_sections();
            if (file.inq_section("POSTPROCESSOR FILES")) {
                CString version;
                file.locate_v_after("POSTPROCESSOR FILES", "FILE VERSION=", version);
                file.set_version_text(version.Trim().GetString());
            }
            file.rewind();
            // The rows name this model's stories: a drawing read starts at
            // the story its row names, where a match by end coordinates
            // looks its column up.
            read_column_drawings(control, file, mp_Building);
        } catch (const CString& text) {
            drawn_columns::refuse(text);
            return -1;
        }
        // The format number comes from the file and must be one of the three that the export
        // writes.
        if (control.ml_Format < 0 || control.ml_Format > 2) {
            CString why;
            why.Format("NG: 5.2Read: FORMAT= %ld 不明 (0, 1 或 2), file=%s", control.ml_Format, path.GetString());
            drawn_columns::refuse(why);
            return -1;
        }
        incoming = drawn_columns::under(&control);
        // Only matching method 1 on a .talm file needs the other model itself; in every other case
        // the pointer stays null and the update is given null.
        if (ml_MatchingMethod == 1 && ext == ".talm") {
            other = std::make_unique<CTALM_Building>();
            if (!other->read_talm(path.GetString())) {
                drawn_columns::refuse("NG: 5.2Read: 無法讀取外來模型", path);
                return -1;
            }
        }
    } else {
        CString why;
        why.Format("NG: 5.2Read: 不讀此類檔案 (.talm, .txt 或 .xlsx), file=%s", path.GetString());
        drawn_columns::refuse(why);
        return -1;
    }

    CString report;
    report.AppendFormat("基本柱數: %6ld, %s\n", static_cast<long>(model.size()),
                        mp_Building->get_database_filepath().GetString());
    report.AppendFormat("外來柱數: %6ld, %s\n", static_cast<long>(incoming.size()), path.GetString());
    std::vector<CKT_DrawColumns*> pairs;
    std::vector<CBundlePos> bundles;
    // The import option "取代" takes the file's items as they stand,
    // "取大值" the envelope of both, "取小值" the one with less steel.
    static constexpr _EditOption::mode kModes[] = {_EditOption::EDIT_REPLACE, _EditOption::EDIT_ENVELOPE,
                                                   _EditOption::EDIT_SMALLER};
    // Clamped to stay inside kModes: an option of 5 would act as 2, EDIT_SMALLER.
    const _EditOption::mode mode = kModes[std::clamp(ml_Import_Option_ID, 0L, 2L)];
    // Besides the count this fills three outputs: the changed drawings with their backups, the
    // bundle positions and lines of the report.
    const long changed = mp_Control->update_DrawColumns(
        incoming, mb_Item_Dimension, mb_Item_Confined_Length, mb_Item_Main, mb_Item_Link, mb_Item_TieNum,
        ext == ".xlsx" ? nullptr : other.get(), md_Tol_Point, mode, md_Tol_RebarArea, pairs, bundles, report);
    // The incoming drawings stand for no member of this model.
    for (auto& d : workbook) d->set_name("");
    // For a workbook these are the same objects as above, so this must run before the vector is
    // cleared; after that, incoming holds dangling pointers and must not be used.
    for (CKT_DrawColumns* d : incoming) d->set_name("");
    workbook.clear();
    if (changed < 0) {
        // Nothing in the file pairs with a drawing: refused with the rows
        // it names (nothing was compared, so nothing is said to be alike).
        drawn_columns::refuse("NG: 5.2Read: " + report);
        return -1;
    }
    report.AppendFormat("\n實際異動柱數: %ld\n", changed);

    std::vector<Undo_Record> records;
    // pairs is flat, a drawing followed by its backup, while bundles has one entry per pair. Four
    // entries give records from 0 and 1, then 2 and 3, with bundles 0 and 1. A pair without a
    // bundle gets an empty one.
    for (size_t k = 0; k + 1 < pairs.size(); k += 2)
        records.push_back({pairs[k], pairs[k + 1], k / 2 < bundles.size() ? bundles[k / 2] : CBundlePos()});
    const bool any = !records.empty();
    // A section read (5.2.2) is its columns' or the read is taken back.
    CString not_theirs;
    // Only drawings whose size this import changed are checked, so a mismatch that stood before
    // does not block it. The first one found is enough to refuse.
    for (const Undo_Record& r : records)
        if (r.drawing && r.backup && not_theirs.IsEmpty() &&
            (r.drawing->get_dimension_w() != r.backup->get_dimension_w() ||
             r.drawing->get_dimension_h() != r.backup->get_dimension_h())) {
            CString size;
            size.Format("%g x %g", r.drawing->get_dimension_w(), r.drawing->get_dimension_h());
            not_theirs = drawn_columns::section_not_its_columns(*r.drawing, size);
        }
    // The step is pushed before the refusal is acted on, because UNDO can take back only what has
    // been pushed.
    if (any) push_step(std::move(records));
    if (!not_theirs.IsEmpty()) {
        UNDO();
        // Mid(4) drops the leading "NG: " of the message, since this text brings its own.
        drawn_columns::refuse("NG: 5.2Read: " + not_theirs.Mid(4) + " (" + path + "), 未異動");
        return -1;
    }

    const CString out = vorn::folder_with_separator(mo_Folder) + "tmp-異動資訊.txt";
    if (!KTUI_invoke_text_editor2(out.GetString(), 0, report.GetString())) {
        // Without its report the import is taken back.
        if (any) UNDO();
        CString why;
        why.Format("NG: 存檔失敗: %s", out.GetString());
        drawn_columns::refuse(why, CKTUI_Manager::get()->last_error());
        return -1;
    }
    CString done;
    done.Format("5.2Read: 實際異動柱數: %ld, %s\n", changed, out.GetString());
    CKTUI_Manager::get()->KTUI_output_strings(done);
    // Reached only when both the section check and the report succeeded. With no records the model
    // is not marked as changed and nothing is redrawn.
    if (any) {
        set_model_changed(1);
        refresh_dialog();
        adjust_view();
        call_UIM_CMD("redraw 1 all");
    }
    return changed;
}
