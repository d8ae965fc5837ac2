/*
 * Writes the column drawing sheets of a model to DXF files, either together in one file or one
 * file per sheet, from a dialog or from typed arguments. The constructor loads the settings from
 * the profile and the destructor stores them again. Both entries go through prepare, which must
 * run first because it fills the folder, the size text and the flag of each sheet. The dialog or
 * the arguments then change those members, and do_export hands them to export_files. There the
 * target files are checked before the first one is written, and a text report is made at the end.
 */
#include "CCmd3_DrawColumns_Export.h"
#include "dialog_codes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "CDxfOut.h"
#include "CKTUI_Manager.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_Model.h"
#include "CMatrix.h"
#include "KTUI_notify.h"
#include "KTUI_profile.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "ascii_text.h"
#include "column_sheet_files.h"
#include "export_files.h"
#include "model_folder.h"
#include "model_of.h"
#include "tick_lists.h"
#include "string_helpers.h"
#include "typed_args.h"
#include "command_args.h"
#include "binary_model_file.h"

namespace {
// The default "all" of sheets lets DoCmd_by_args read that argument without asking has() first, as
// it does for the others. The limits here belong with the code that uses the values: point must
// give three numbers because p[0] to p[2] are indexed, and mode is compared with 0.
const vorn::ArgTable kArgs("CCmd3_DrawColumns_Export", {
    {.name = "file", .type = vorn::ArgType::Path,
     .help = "the DXF file; a bare name lands in the model folder, numbered a sheet a file"},
    {.name = "mode", .type = vorn::ArgType::Int, .help = "0 all sheets in one file, 1 a file a sheet", .lo = 0,
     .hi = 1},
    {.name = "by_block", .type = vorn::ArgType::Yes, .help = "each drawing a block"},
    {.name = "version", .type = vorn::ArgType::Int,
     .help = "the file version: 0, AutoCAD 2000 (AC1015), the one written", .lo = 0, .hi = 0,
     .bad = "NG: version=%s: 0 (AutoCAD 2000 DXF, the one version written)"},
    {.name = "align", .type = vorn::ArgType::Yes, .help = "place the drawings on the point"},
    {.name = "point", .type = vorn::ArgType::Reals, .help = "the point: x, y, z", .min_n = 3, .max_n = 3},
    {.name = "sheets", .type = vorn::ArgType::Names, .help = "the column sheets, by name", .def = "all"},
    {.name = "replace", .type = vorn::ArgType::Yes,
     .help = "write over files that are there (left out: only over the file named by file=)"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_DrawColumns_Export, CCmd3)

namespace {

const char* const kSection = "CCmd3_DrawColumns_Export";

}  // namespace

// The settings are loaded here, before prepare or the dialog, so an argument that is left out
// keeps the value of the last run.
CCmd3_DrawColumns_Export::CCmd3_DrawColumns_Export() {
    mp_Building = model_of_database(get_database());
    profile_io(0);
}

CCmd3_DrawColumns_Export::~CCmd3_DrawColumns_Export() { profile_io(1); }

// A nonzero io writes the settings and zero reads them. The key strings are what ties the two
// halves together, so a key changed in one half must be changed in the other, odd spelling
// included.
void CCmd3_DrawColumns_Export::profile_io(long io) {
    if (io) {
        // A file that could not be written is not the one to offer next.
        ini_write(kSection, "FileName", nullptr, "%s",
                  (mb_Export_Failed ? mo_Profile_FileName : mo_FileName).GetString());
        ini_write(kSection, "version", nullptr, "%ld", ml_Version);
        ini_write(kSection, "1File_or_NFiles", nullptr, "%ld", ml_File_Mode);
        ini_write(kSection, "mb_By_Block", nullptr, "%ld", static_cast<long>(mb_By_Block));
        ini_write(kSection, "align.mb_LeftDwon", nullptr, "%ld", static_cast<long>(mb_Align));
        // The point is stored as one text with three decimals, so a coordinate of 12.34567 comes
        // back as 12.346 in the next run.
        CString point;
        point.Format("%.3lf,%.3lf,%.3lf", mo_Align_Point.x, mo_Align_Point.y, mo_Align_Point.z);
        ini_write(kSection, "align.mo_Point3d", nullptr, "%s", point.GetString());
        return;
    }
    mo_FileName = ini_read(kSection, "FileName", "page-columns.dxf", nullptr);
    // Keeps the name as loaded, so that a failed export can store this one again in place of the
    // name that could not be written.
    mo_Profile_FileName = mo_FileName;
    const long versions = static_cast<long>(CDxfOut::get_FileVersions().size());
    // The version is an index into get_FileVersions. An unreadable, negative or too large value
    // falls back to 0, so the index fits the list the combo shows.
    if (ini_read(kSection, "version", "0", nullptr, "%ld", &ml_Version) != 1 || ml_Version < 0 || ml_Version >= versions)
        ml_Version = 0;
    if (ini_read(kSection, "1File_or_NFiles", "0", nullptr, "%ld", &ml_File_Mode) != 1) ml_File_Mode = 0;
    ini_read(kSection, "mb_By_Block", "0", nullptr, "%d", &mb_By_Block);
    ini_read(kSection, "align.mb_LeftDwon", "0", nullptr, "%d", &mb_Align);
    // The point is taken over only when all three numbers were read; a text such as "5,6" gives
    // two and leaves mo_Align_Point as it was.
    double x = 0, y = 0, z = 0;
    if (ini_read(kSection, "align.mo_Point3d", "0.,0.,0.", nullptr, "%lf,%lf,%lf", &x, &y, &z) == 3)
        mo_Align_Point = MKT_Vector3d(x, y, z);
}

// Collects the column sheets in the order the control gives them, skipping sheets of other kinds.
// That order matters: mo_Sheet_Flags, the names matched in DoCmd_by_args and the file numbers all
// use the position in this list. Without a model or a control the list comes back empty.
void CCmd3_DrawColumns_Export::sheets(std::vector<CKT_DrawSheet_Column*>& out) const {
    out.clear();
    CKT_DrawCtl_Column* control = mp_Building ? mp_Building->get_DrawCtl_Column() : nullptr;
    if (!control) return;
    std::vector<CKT_DrawSheet*> all;
    control->get_DrawSheets(all);
    for (CKT_DrawSheet* s : all)
        if (auto* sheet = dynamic_cast<CKT_DrawSheet_Column*>(s)) out.push_back(sheet);
}

// Checks that there are floors and column sheets, then fills what both entries need. It answers 0
// after telling the user why, and nothing may be exported then.
int CCmd3_DrawColumns_Export::prepare() {
    if (!mp_Building || mp_Building->get_Floors().get_count() == 0) {
        vorn::refuse_command("無樓層資料");
        return 0;
    }
    std::vector<CKT_DrawSheet_Column*> list;
    sheets(list);
    if (list.empty()) {
        vorn::refuse_command("無柱圖設定");
        return 0;
    }
    mo_Path = model_folder(*mp_Building);
    // The control can be used without a null check here, since the list was not empty and sheets()
    // finds nothing when there is no control.
    double w = 0, h = 0;
    mp_Building->get_DrawCtl_Column()->get_dimension(w, h);
    mo_Size.Format("%.1f x %.1f", w, h);
    // A flag is 1 for a sheet to export, 0 for one left out and 2 for a sheet without tables. The
    // value 2 must survive later choices; export_files takes only sheets whose flag is exactly 1.
    mo_Sheet_Flags.assign(list.size(), 1);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->get_DrawList_count() == 0) mo_Sheet_Flags[i] = 2;
    return 1;
}

long CCmd3_DrawColumns_Export::DoCmd() {
    // Writing files leaves the model as it was.
    set_model_changed(0);
    if (!prepare()) return KTUI_CMD_NOTHING;
    DLG();
    return KTUI_CMD_STAY;
}

// Empty arguments open the dialog instead. Otherwise prepare runs before the arguments are read,
// because it sets the model folder and the default flags, which file and sheets then override.
long CCmd3_DrawColumns_Export::DoCmd_by_args(char* args) {
    if (!args || !*args) return DoCmd();
    if (!prepare()) return KTUI_CMD_FAILED;
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        vorn::refuse_command(a.error());
        return KTUI_CMD_FAILED;
    }
    // A path of its own decides its folder; a bare name lands in the model
    // folder.
    if (a.has("file")) vorn::take_file_arg(a.text("file"), mo_Path, mo_FileName);
    // These three go to may_replace_files, which decides about files already there. ml_Replace has
    // three states: 1 for yes, 0 for no and -1 when the argument was left out, so "not said" stays
    // distinct from a spoken no.
    mb_Typed = true;
    mb_Named = a.has("file");
    ml_Replace = a.has("replace") ? (a.yes("replace") ? 1 : 0) : -1;
    if (a.has("mode")) ml_File_Mode = a.integer("mode");
    if (a.has("by_block")) mb_By_Block = a.yes("by_block");
    if (a.has("version")) {
        ml_Version = a.integer("version");
        if (ml_Version < 0 || ml_Version >= static_cast<long>(CDxfOut::get_FileVersions().size())) ml_Version = 0;
    }
    if (a.has("align")) mb_Align = a.yes("align");
    if (a.has("point")) {
        const std::vector<double> p = a.reals("point");
        mo_Align_Point = MKT_Vector3d(p[0], p[1], p[2]);
    }
    const CString v = a.text("sheets");
    if (!a.all("sheets")) {
        std::vector<CKT_DrawSheet_Column*> list;
        sheets(list);
        // The names are gathered in list order, so chosen[i] speaks for the sheet of
        // mo_Sheet_Flags[i]. An unknown name refuses the whole command before a flag is touched.
        std::vector<CString> names;
        for (CKT_DrawSheet_Column* sheet : list) names.push_back(sheet->get_name());
        std::vector<int> chosen;
        CString missing;
        if (!ticks_named(v, names, chosen, missing, ",")) {
            vorn::refuse_command("NG: RC.DrawColumns.Export: no column sheet " + missing);
            return KTUI_CMD_FAILED;
        }
        // An empty sheet stays out (2).
        for (size_t i = 0; i < list.size() && i < mo_Sheet_Flags.size(); ++i)
            if (mo_Sheet_Flags[i] != 2) mo_Sheet_Flags[i] = chosen[i];
    }
    set_model_changed(0);
    return do_export() ? static_cast<long>(KTUI_CMD_FINISHED) : static_cast<long>(KTUI_CMD_FAILED);
}

// Builds the dialog from the current members. One already on display is destroyed first, so a
// repeated call does not build over the old items.
long CCmd3_DrawColumns_Export::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "存檔", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 選項");
    dlg_item_text("1.1 Path", mo_Path, 0, 1);
    // Only the bare name stays in the file box, whichever slash was used. With "D:/x/a.dxf" the
    // last slash is at 4 and Mid(5) gives "a.dxf"; without a slash both searches give -1 and the
    // name is left alone.
    const int cut = std::max(mo_FileName.ReverseFind('\\'), mo_FileName.ReverseFind('/'));
    if (cut >= 0) mo_FileName = mo_FileName.Mid(cut + 1);
    dlg_item_filebox("1.2 檔名", kDlgFileSave, mo_FileName, "DXF (*.dxf)|*.dxf|DWG (*.dwg)|*.dwg|All Files (*.*)|*.*||", 1, &mo_Path);
    dlg_item_combo("1.3 版本", CDxfOut::get_FileVersions(), ml_Version, 1);
    dlg_item_text("1.4 尺寸", mo_Size, 0, 0);
    static const std::vector<CString> kModes{"共存一檔", "分存多檔"};
    dlg_item_combo("1.5 共存分存", kModes, ml_File_Mode, 1);
    dlg_item_checkbox("1.6 配筋圖以圖塊輸出", mb_By_Block, 1);
    dlg_item_checkbox("1.7.1 圖紙左下點要對位\ndef=no", mb_Align, 1);
    dlg_item_point("1.7.2 指定對位點\nDWG檔案之圖框左下點座標\ndef=0,0,0", &mo_Align_Point.x, "%.3lf,%.3lf,%.3lf", 1, 1);
    dlg_item_group("哪幾張圖");
    // Every sheet chosen, or the choice turned over, above the sheets.
    dlg_item_buttons("全選 1/t反相 1", 1, 5, &ml_Id_All, &ml_Id_Invert, nullptr);
    std::vector<CKT_DrawSheet_Column*> list;
    sheets(list);
    // Resizing keeps the choices already made when the dialog is built again; only added entries
    // start at 1.
    mo_Sheet_Flags.resize(list.size(), 1);
    for (size_t i = 0; i < list.size(); ++i) {
        CString label;
        const long tables = list[i]->get_DrawList_count();
        if (tables > 0) {
            label.Format("%s [%2d]", list[i]->get_name().GetString(), static_cast<int>(tables));
            dlg_item_checkbox(label.GetString(), mo_Sheet_Flags[i], 1);
        } else {
            mo_Sheet_Flags[i] = 2;
            label.Format("%s [%s]", list[i]->get_name().GetString(), "無柱");
            // An empty sheet gets a variable of its own, so the box shows as not ticked while its
            // flag stays 2. It is static and therefore still exists after DLG has returned.
            static int unchecked = 0;
            dlg_item_checkbox(label.GetString(), unchecked, 0);
        }
    }
    dlg_item_expand();
    dlg_display();
    return 1;
}

// Handles the two buttons above the sheet list and ignores other items. Flags of 1, 0, 2 become 1,
// 1, 2 with the first button and 0, 1, 2 with the second, since an empty sheet is passed over.
long CCmd3_DrawColumns_Export::OnGridNotify(unsigned long long code, long long item) {
    if (code != kGridButtonsItem) return 0;
    const long id = dlg_getItemID(item);
    if (id != ml_Id_All && id != ml_Id_Invert) return 0;
    for (int& f : mo_Sheet_Flags)
        if (f != 2) f = id == ml_Id_All ? 1 : !f;
    dlg_flushControl_Item();
    return 0;
}

// The answer is 1 whether or not the export worked; the outcome stays in mb_Export_Failed, which
// decides the file name that profile_io stores.
long CCmd3_DrawColumns_Export::CBS() {
    do_export();
    return 1;
}

int CCmd3_DrawColumns_Export::do_export() {
    mb_Export_Failed = !export_files();
    return mb_Export_Failed ? 0 : 1;
}

// Answers 1 only when each file and the report were written. With several files one failure does
// not stop the others, so files may have been written even when the answer is 0.
int CCmd3_DrawColumns_Export::export_files() {
    CKT_DrawCtl_Column* control = mp_Building ? mp_Building->get_DrawCtl_Column() : nullptr;
    if (!control) return 0;
    std::vector<CKT_DrawSheet_Column*> list;
    sheets(list);
    const std::vector<CString>& versions = CDxfOut::get_FileVersions();
    const CString version = ml_Version >= 0 && ml_Version < static_cast<long>(versions.size())
                                ? versions[static_cast<size_t>(ml_Version)]
                                : versions.front();
    // The name as given, in the folder; its extension decides the type.
    const std::filesystem::path full = std::filesystem::path(mo_Path.str()) / mo_FileName.str();
    const std::string typed_ext = full.extension().string();
    // Any extension other than .dxf, in either case, counts as "dwg" here; the stored name is
    // changed further down for that type.
    const CString type = lower_ascii(typed_ext) == ".dxf" ? "dxf" : "dwg";
    // A DXF name keeps its extension as typed.
    const std::string ext = vorn::dxf_extension(typed_ext);
    const std::string stem = (full.parent_path() / full.stem()).string();

    // The sheets' frames and places in model space are not stored with the
    // model: both are made again before the sheets are written. The tables
    // are written as drawn (the sheet creation and the designs draw them).
    for (CKT_DrawSheet* sheet : control->get_DrawSheets())
        if (auto* columns = dynamic_cast<CKT_DrawSheet_Column*>(sheet)) columns->update_frame();
    Column_Sheet_DXF how;
    how.version = version;
    how.type = type;
    how.by_block = mb_By_Block;
    how.align = mb_Align != 0;
    how.point = mo_Align_Point;

    // The files about to be written: one there is replaced only when said.
    {
        // The paths must be built exactly as in the writing code below, or the check would look at
        // other files than those written. The number is the sheet's place in the whole list: with
        // sheets 1 and 3 chosen, "plan.dxf" gives plan1.dxf and plan3.dxf, so a sheet's number
        // does not depend on which others are chosen.
        std::vector<std::string> paths;
        for (size_t i = 0; i < list.size(); ++i) {
            if (i >= mo_Sheet_Flags.size() || mo_Sheet_Flags[i] != 1) continue;
            CString path;
            if (ml_File_Mode == 0)
                path.Format("%s%s", stem.c_str(), ext.c_str());
            else
                path.Format("%s%d%s", stem.c_str(), static_cast<int>(i) + 1, ext.c_str());
            paths.push_back(path.str());
            if (ml_File_Mode == 0) break;
        }
        // Holds the first reason found. When it is filled, may_replace_files is not called at all;
        // otherwise that call gets it to fill in its own reason for the message.
        CString why;
        for (const std::string& path : paths)
            if (why.IsEmpty()) why = refusal_to_write_over(mp_Building, CString(path.c_str()));
        if (!why.IsEmpty() || !vorn::may_replace_files(paths, mb_Typed, static_cast<int>(ml_Replace), mb_Named, why,
                                                         CDxfOut::is_written_here)) {
            vorn::refuse_command(why);
            return 0;
        }
    }
    CString report = "      檔名\n";
    report += CString(std::string(60, '-').c_str()) + "\n";
    CString failures;
    long failed = 0, written_files = 0;
    // An empty error means success. Either way one line goes into the report, and the errors are
    // also gathered for the message at the end.
    auto note = [&](const CString& error, const CString& line_ok, const CString& line_ng) {
        if (error.IsEmpty()) {
            report += line_ok;
            ++written_files;
        } else {
            report += line_ng;
            failures += error + "\n";
            ++failed;
        }
    };
    if (ml_File_Mode == 0) {
        std::vector<CKT_DrawSheet_Column*> chosen;
        for (size_t i = 0; i < list.size(); ++i)
            if (i < mo_Sheet_Flags.size() && mo_Sheet_Flags[i] == 1) chosen.push_back(list[i]);
        CString path;
        path.Format("%s%s", stem.c_str(), ext.c_str());
        CString written;
        const CString error = write_column_sheets_dxf(*control, chosen, path, how, written);
        CString ok, ng;
        ok.Format("%s\n", written.GetString());
        ng.Format("%s -> %s\n", path.GetString(), error.GetString());
        note(error, ok, ng);
    } else {
        // The files are made side by side; the report lists them in order.
        std::vector<Column_Sheet_File> files;
        // Remembers the list position of each entry in files, since skipped sheets make the two
        // indexes differ. The vector is filled completely before the writer gets it, because a
        // reference such as f may be invalid after the next emplace_back.
        std::vector<size_t> places;
        for (size_t i = 0; i < list.size(); ++i) {
            if (i >= mo_Sheet_Flags.size() || mo_Sheet_Flags[i] != 1) continue;
            Column_Sheet_File& f = files.emplace_back();
            f.sheet = list[i];
            f.path.Format("%s%d%s", stem.c_str(), static_cast<int>(i) + 1, ext.c_str());
            places.push_back(i);
        }
        write_column_sheet_files(*control, files, how);
        for (size_t k = 0; k < files.size(); ++k) {
            const size_t i = places[k];
            // A blank line sets off groups of five by list position, so it comes before the sixth
            // and eleventh sheets, and only if that sheet is exported.
            if (i > 0 && i % 5 == 0) report += "\n";
            CString ok, ng;
            ok.Format("%10s -> %s\n", list[i]->get_name().GetString(), files[k].written.GetString());
            ng.Format("%10s -> %s\n", list[i]->get_name().GetString(), files[k].error.GetString());
            note(files[k].error, ok, ng);
        }
    }
    if (type == "dwg") {
        // The stored name says what was written.
        mo_FileName = CString(full.stem().string().c_str()) + ".dxf";
    }
    report += "註: 一律寫 AutoCAD 2000 (AC1015) DXF 檔, 文字為 950 字碼頁; 其他副檔名也寫 DXF, 檔名為 .dxf\n";
    CString report_path;
    report_path.Format("%stmp-column-drawing.txt", mo_Path.GetString());
    // A report that could not be written (said by the writer) fails the export.
    const bool reported = KTUI_invoke_text_editor2(report_path.GetString(), 0, report.GetString()) != 0;
    // The notice goes out before the results are judged, so it is sent after failed writes too,
    // but not when the export was refused earlier.
    CKTUI_Manager::get()->send_notify(KTUI_NOTIFY_END_COMMAND, 0);
    if (!reported) return 0;
    if (failed) {
        CString text;
        text.Format("NG: %ld 個柱圖檔無法寫入\n%s", failed, failures.GetString());
        vorn::refuse_command(text);
        return 0;
    }
    // What was written, in the output pane (talm: its standard output).
    CString done;
    done.Format("輸出柱配筋圖: DXF 檔 %ld 個: %s\n", written_files, report_path.GetString());
    CKTUI_Manager::get()->KTUI_output_strings(done);
    return 1;
}
