/*
 * Exports beam drawing sheets to DXF, either together in one file or one file a sheet, from a
 * dialog or from typed arguments. Both ways first run prepare, which collects the sheets and their
 * choices, and both end in do_export, which checks the target files, has write_file produce them
 * and writes a log. The settings are loaded from the profile when the command is constructed and
 * stored when it is destroyed. The list of choices runs in parallel with the list of sheets, and
 * results travel as text in which a leading "NG:" means failure.
 */
#include "CCmd3_DrawBeams_Export_DWG.h"
#include "dialog_codes.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "CDxfOut.h"
#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawSheet_Beam.h"
#include "CMatrix.h"
#include "KTUI_notify.h"
#include "KTUI_profile.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "export_files.h"
#include "string_helpers.h"
#include "typed_args.h"
#include "command_args.h"
#include "binary_model_file.h"

namespace {
// The names DoCmd_by_args asks for. Apart from the sheets, which default to all, an argument left
// out is not the same as one given as zero or no: the code tests has() first and otherwise keeps
// the profile's value.
const vorn::ArgTable kArgs("CCmd3_DrawBeams_Export_DWG", {
    {.name = "file", .type = vorn::ArgType::Path,
     .help = "the DXF file; a bare name lands in the model folder, numbered a sheet a file"},
    {.name = "mode", .type = vorn::ArgType::Int, .help = "0 all sheets in one file, 1 a file a sheet", .lo = 0,
     .hi = 1},
    {.name = "by_block", .type = vorn::ArgType::Yes, .help = "each drawing a block"},
    {.name = "version", .type = vorn::ArgType::Int,
     .help = "the file version: 0, AutoCAD 2000 (AC1015), the one written", .lo = 0, .hi = 0,
     .bad = "NG: version=%s: 0 (AutoCAD 2000 DXF, the one version written)"},
    {.name = "align", .type = vorn::ArgType::Reals, .help = "place the drawings on the point x, y, z", .min_n = 3,
     .max_n = 3, .bad = "NG: 對位點應為 x,y,z: %s"},
    {.name = "sheets", .type = vorn::ArgType::Names, .help = "the beam sheets, by name", .def = "all"},
    {.name = "replace", .type = vorn::ArgType::Yes,
     .help = "write over files that are there (left out: only over the file named by file=)"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_DrawBeams_Export_DWG, CCmd3)

namespace {

// Read and write must use the same section, or the settings stored at the end would not be found
// at the next start.
const char* const kSection = "CCmd3_DrawBeams_Export_DWG";

// 0x00BBGGRR of an entity kind's colour.
unsigned int colour_of(const CTALM_Entity_Attribute& a) {
    // Clamped to 0..1 before scaling, so a stray value cannot spill into the neighbouring colour's
    // bits. The added 0.5 rounds: 0.5 gives 128 and 1.0 gives 255. Red 1, green 0.5, blue 0
    // becomes 0x000080FF.
    auto byte = [](float v) {
        const float c = v < 0 ? 0 : v > 1 ? 1 : v;
        return static_cast<unsigned int>(c * 255.0f + 0.5f);
    };
    return byte(a.mf_Red) | (byte(a.mf_Green) << 8) | (byte(a.mf_Blue) << 16);
}

}  // namespace

// Loading in the constructor puts the last settings in place before typed arguments or the dialog
// change them.
CCmd3_DrawBeams_Export_DWG::CCmd3_DrawBeams_Export_DWG() { profile_io(0); }

// Settings are stored however the command ended, so changes made in the dialog are kept even when
// nothing was exported.
CCmd3_DrawBeams_Export_DWG::~CCmd3_DrawBeams_Export_DWG() { profile_io(1); }

// Non-zero io stores the settings, zero loads them. A number that cannot be read, a version
// outside the list or a file mode other than 0 and 1 falls back to 0, so later code can use these
// values as an index or a choice.
void CCmd3_DrawBeams_Export_DWG::profile_io(long io) {
    if (io) {
        // A file that could not be written is not the one to offer next.
        ini_write(kSection, "FileName", nullptr, "%s",
                  (mb_Export_Failed ? mo_Profile_FileName : mo_FileName).GetString());
        ini_write(kSection, "version", nullptr, "%ld", ml_Version);
        ini_write(kSection, "1File_or_NFiles", nullptr, "%ld", ml_1File_or_NFiles);
        ini_write(kSection, "mb_By_Block", nullptr, "%ld", mb_By_Block);
        ini_write(kSection, "align.mb_LeftDwon", nullptr, "%ld", mb_Align);
        // Three decimals are kept: a coordinate of 1.23456 comes back as 1.235 at the next start.
        ini_write(kSection, "align.mo_Point3d", nullptr, "%.3lf, %.3lf, %.3lf", mo_Align_Point[0], mo_Align_Point[1],
                  mo_Align_Point[2]);
        return;
    }
    // A new installation writes next to the model: "page-beams.dxf" in its
    // folder (the column sheets' default is another name).
    mo_FileName = ini_read(kSection, "FileName", "page-beams.dxf", nullptr);
    // A second copy of the name as loaded. export_files overwrites mo_FileName with the full path
    // it tries, and after a failure this copy is what goes back to the profile.
    mo_Profile_FileName = mo_FileName;
    const long versions = static_cast<long>(CDxfOut::get_FileVersions().size());
    if (ini_read(kSection, "version", "0", nullptr, "%ld", &ml_Version) != 1 || ml_Version < 0 || ml_Version >= versions)
        ml_Version = 0;
    if (ini_read(kSection, "1File_or_NFiles", "0", nullptr, "%ld", &ml_1File_or_NFiles) != 1 ||
        (ml_1File_or_NFiles != 0 && ml_1File_or_NFiles != 1))
        ml_1File_or_NFiles = 0;
    if (ini_read(kSection, "mb_By_Block", "0", nullptr, "%ld", &mb_By_Block) != 1) mb_By_Block = 0;
    if (ini_read(kSection, "align.mb_LeftDwon", "0", nullptr, "%ld", &mb_Align) != 1) mb_Align = 0;
    // Read into a local array first and copied only when all three numbers were found, so a
    // damaged entry cannot leave a point that is half old and half new.
    double p[3] = {0.0, 0.0, 0.0};
    if (ini_read(kSection, "align.mo_Point3d", "0.,0.,0.", nullptr, "%lf,%lf,%lf", &p[0], &p[1], &p[2]) == 3)
        for (int i = 0; i < 3; ++i) mo_Align_Point[i] = p[i];
}

// Must succeed before anything else runs, since the dialog, the typed arguments and the export all
// use the sheets, folder and choices set here. On 0 the reason is in why, and the caller decides
// how to show it.
int CCmd3_DrawBeams_Export_DWG::prepare(CString& why) {
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    mp_Control = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr;
    // Emptied before the first check, so a failed call leaves no sheets from an earlier one.
    mo_Sheets.clear();
    if (!mp_Building || mp_Building->get_Floors().get_list().empty()) {
        why = "無樓層資料";
        return 0;
    }
    if (mp_Control) mp_Control->get_DrawSheets_Beam(mo_Sheets);
    if (!mp_Control || mo_Sheets.empty()) {
        why = "無梁圖設定";
        return 0;
    }
    mo_Size.Format("%.1f x %.1f", mp_Control->get_dimension().x, mp_Control->get_dimension().y);
    mo_Folder = vorn::folder_with_separator(mp_Building->get_filepath());
    mo_Choice.clear();
    for (CKT_DrawSheet_Beam* sheet : mo_Sheets) {
        std::vector<CKT_DrawBeams*> drawings;
        sheet->get_DrawBeams(drawings);
        // One entry a sheet: 1 chosen, 0 not chosen, 2 a sheet without drawings, which can be
        // neither chosen nor exported. Three sheets of which the second is empty start as 1, 2, 1.
        mo_Choice.push_back(drawings.empty() ? 2 : 1);
    }
    return 1;
}

long CCmd3_DrawBeams_Export_DWG::DoCmd() {
    CString why;
    if (!prepare(why)) {
        AfxMessageBox(why.GetString(), MB_OK);
        return KTUI_CMD_FINISHED;
    }
    // An export reads the model, never changes it.
    set_model_changed(0);
    DLG();
    // The command stays alive for its dialog; the export itself starts in CBS.
    return KTUI_CMD_STAY;
}

// Without arguments it becomes the dialog command. Otherwise prepare has to come first, because
// the file argument needs the model folder and the sheet names need the list of choices. Any
// refusal before do_export means that no file was touched.
long CCmd3_DrawBeams_Export_DWG::DoCmd_by_args(char* args) {
    if (!args || !*args) return DoCmd();
    CString why;
    if (!prepare(why)) {
        vorn::refuse_command(why);
        return KTUI_CMD_FAILED;
    }
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        vorn::refuse_command(a.error());
        return KTUI_CMD_FAILED;
    }
    // A path of its own decides its folder; a bare name lands in the model
    // folder (as the column sheets' export takes it).
    if (a.has("file")) vorn::take_file_arg(a.text("file"), mo_Folder, mo_FileName);
    // These flags go to the check on existing files in export_files. mb_Named tells it that the
    // user typed the file name, as opposed to one left over from the profile.
    mb_Typed = true;
    mb_Named = a.has("file");
    // Three states: 1 for a typed yes, 0 for a typed no, -1 when nothing was said. The last must
    // stay apart from no, because a file named by file= may then still be replaced.
    ml_Replace = a.has("replace") ? (a.yes("replace") ? 1 : 0) : -1;
    if (a.has("version")) ml_Version = a.integer("version");
    if (a.has("mode")) ml_1File_or_NFiles = a.integer("mode");
    if (a.has("by_block")) mb_By_Block = a.yes("by_block") ? 1 : 0;
    if (a.has("align")) {
        // Exactly three numbers are certain here, as the argument table sets both the least and
        // the greatest count to 3. Giving a point also switches the alignment on.
        const std::vector<double> p = a.reals("align");
        mb_Align = 1;
        for (int i = 0; i < 3; ++i) mo_Align_Point[i] = p[i];
    }
    const CString sheets = a.text("sheets");
    if (!a.all("sheets")) {
        // Each sheet found strikes its name off the set, so what remains names no sheet and the
        // command is refused. For "B1,B9" with only B1 present, B9 is left and reported. An empty
        // sheet may be named without an error, but it keeps its 2.
        std::set<std::string> names = vorn::typed_name_list(sheets);
        for (size_t i = 0; i < mo_Sheets.size(); ++i) {
            const bool named = names.erase(mo_Sheets[i]->get_name().str()) > 0;
            if (mo_Choice[i] != 2) mo_Choice[i] = named ? 1 : 0;
        }
        if (!names.empty()) {
            vorn::refuse_command(CString(("NG: 沒有圖紙 " + *names.begin()).c_str()));
            return KTUI_CMD_FAILED;
        }
    }
    set_model_changed(0);
    return do_export() ? static_cast<long>(KTUI_CMD_FINISHED) : static_cast<long>(KTUI_CMD_FAILED);
}

long CCmd3_DrawBeams_Export_DWG::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    // After an export the stored name is a full path. The folder has a row of its own, so only the
    // last part is shown: "C:/job/page-beams.dxf" becomes "page-beams.dxf".
    mo_FileName = vorn::file_name_last_part(mo_FileName);
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonRun, "存檔", 1);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 選項");
    dlg_item_text("1.1 Path", mo_Folder, 0, 0);
    dlg_item_filebox("1.2 檔名\nex: a.dwg或a.dxf", kDlgFileSave, mo_FileName, "DXF (*.dxf)|*.dxf|DWG (*.dwg)|*.dwg|All Files (*.*)|*.*||", 1, &mo_Folder);
    dlg_item_combo("1.3 版本", CDxfOut::get_FileVersions(), ml_Version, 1);
    dlg_item_text("1.4 尺寸", mo_Size, 0, 0);
    dlg_item_combo("1.5 共存分存", vorn::export_file_choices(), ml_1File_or_NFiles, 1);
    dlg_item_checkbox("1.6 配筋圖以圖塊輸出", mb_By_Block, 1);
    dlg_item_checkbox("1.7.1 圖紙左下點要對位\ndef=no", mb_Align, 1);
    dlg_item_point("1.7.2 指定對位點\nDWG檔案之圖框左下點座標\ndef=0,0,0", mo_Align_Point, "%.3lf,%.3lf,%.3lf", 0, 1);
    dlg_item_group("2. 指定輸出範圍");
    // The ids of the two buttons are received here; OnGridNotify compares against them to know
    // which one was pressed.
    dlg_item_buttons("全選 1/t反相 1", 0, 2, &ml_Id_All, &ml_Id_Invert, nullptr);
    for (size_t i = 0; i < mo_Sheets.size(); ++i) {
        std::vector<CKT_DrawBeams*> drawings;
        mo_Sheets[i]->get_DrawBeams(drawings);
        CString caption;
        if (mo_Choice[i] == 2)
            caption.Format("%s [%s]", mo_Sheets[i]->get_name().GetString(), "無連續梁");
        else
            caption.Format("%s [%2d]", mo_Sheets[i]->get_name().GetString(), static_cast<int>(drawings.size()));
        // A sheet without drawings is shown but disabled, which keeps its 2 out of the user's
        // reach. The rows are later refreshed by the address of their entry, so mo_Choice must not
        // be resized while the dialog is open.
        dlg_item_checkbox(caption.GetString(), mo_Choice[i], mo_Choice[i] == 2 ? 0 : 1);
    }
    dlg_item_expand();
    dlg_display();
    return 1;
}

// Reacts only to the two selection buttons. The choices are changed in the list first and then
// each checkbox is refreshed from its entry, since the dialog does not follow the list by itself.
long CCmd3_DrawBeams_Export_DWG::OnGridNotify(unsigned long long code, long long item) {
    if (code != kGridButtonsItem) return 0;
    const long id = dlg_getItemID(item);
    if (id != ml_Id_All && id != ml_Id_Invert) return 0;
    vorn::select_all_or_invert(mo_Choice, id == ml_Id_All);
    for (long& c : mo_Choice) dlg_updateControl_Item(&c);
    return 0;
}

// The command ends whether or not the export worked. The outcome is not lost: do_export keeps it
// in mb_Export_Failed, which decides the file name stored at the end.
long CCmd3_DrawBeams_Export_DWG::CBS() {
    do_export();
    CKTUI_Manager::get()->send_notify(KTUI_NOTIFY_END_COMMAND, 0);
    return 1;
}

// Writes the given sheets into one file and returns the path saved, or a text beginning with "NG:"
// that says why not. The caller tells the two apart by that prefix alone, so a new failure text
// has to begin with it too.
CString CCmd3_DrawBeams_Export_DWG::write_file(const std::vector<CKT_DrawSheet_Beam*>& sheets, const CString& path,
                                               int redraw) {
    // The redraw has to come before the misfit check, which would otherwise judge the drawings as
    // they were last laid out.
    if (redraw) mp_Control->update();
    // A drawing whose texts or dimensions found no place clear of its lines
    // at the sheets' scale is not exported as if it were whole: the file is
    // not written (the last one kept) and the drawings are named.
    CString misfits;
    for (CKT_DrawSheet_Beam* sheet : sheets) {
        std::vector<CKT_DrawBeams*> drawings;
        sheet->get_DrawBeams(drawings);
        for (CKT_DrawBeams* drawing : drawings)
            if (drawing->is_annotation_misfit()) misfits += " " + drawing->get_name();
    }
    if (!misfits.IsEmpty()) {
        CString why;
        why.Format("NG: 未寫入 %s: 梁配筋圖%s 的文字或尺寸在 1:%g 找不到不重疊的位置 (各跨見上列 NG)",
                   path.GetString(), misfits.GetString(), mp_Control->get_scale());
        return why;
    }
    CDxfOut out;
    // The drawing is scaled by the inverse of its unit's standard length: a unit of 0.01 gives a
    // scale of 100. A length that is zero, negative or not finite counts as 1, which avoids a
    // division by zero and an infinite scale.
    const double unit = mp_Control->get_unit().to_std(1.0);
    const double s = unit > 0 && std::isfinite(unit) ? 1.0 / unit : 1.0;
    out.md_Scale[0] = out.md_Scale[1] = out.md_Scale[2] = s;
    out.md_Scale[3] = 2.0;
    if (!out.open_file_new()) return "NG: 無法開始繪圖";
    out.set_unit_length(unit > 0 && std::isfinite(unit) ? unit : 1.0);
    // One layer for each entity kind, with its colour, line pattern and width. A kind without a
    // layer name of its own uses its label.
    const std::vector<CTALM_Entity_Attribute>& kinds = mp_Control->get_array_entity_attribute();
    for (const CTALM_Entity_Attribute& a : kinds)
        out.add_layer((a.mo_Layer.IsEmpty() ? a.mo_Label : a.mo_Layer).GetString(), colour_of(a),
                      static_cast<short>(a.mu_LinePattern), a.mu_LineWidth);
    // The bar cut-off dimensions' style ("BeamRebarDim"), its texts in the
    // style whose font is the controller's (txt.shx: "CHINESE").
    const CVORN_DimStyleTableRecord& dim = mp_Control->get_DimStyleTableRecord();
    out.create_DimStyleTableRecord(dim.mo_Name.GetString(), mp_Control->get_DimStyle_Arrow_Type(), dim.md_ArrowSize,
                                   dim.md_TextGap, "CHINESE", dim.md_ExtensionBeyond, dim.md_ExtensionOffset,
                                   mp_Control->get_DimStyle_Arrow_Width(), 0.0, dim.md_TextHeight,
                                   dim.md_OverallScale, dim.md_LinearScale, dim.ml_Decimals, dim.ml_TextAbove);
    for (CKT_DrawSheet_Beam* sheet : sheets) {
        MKT_Vector3d offset(0, 0, 0);
        if (mb_Align) {
            // The offset is the wanted point less the place where the sheet's own origin lands
            // under its transform. With that corner at (100, 0, 0) and the point (10, 20, 0) the
            // offset is (-90, 20, 0).
            CMatrix own;
            sheet->get_transform_this(own);
            const MKT_Vector3d corner = own.map_pt(MKT_Vector3d(0, 0, 0));
            offset = MKT_Vector3d(mo_Align_Point[0] - corner.x, mo_Align_Point[1] - corner.y,
                                  mo_Align_Point[2] - corner.z);
        }
        sheet->export_2_ACAD_contents(out, offset, out.md_Scale, mb_By_Block ? 1 : 0);
    }
    const std::vector<CString>& versions = CDxfOut::get_FileVersions();
    // Checked again at the point of use, so an index outside the list picks the first version
    // instead of reading past the end.
    const CString version = ml_Version >= 0 && ml_Version < static_cast<long>(versions.size())
                                ? versions[static_cast<size_t>(ml_Version)]
                                : versions.front();
    if (!out.save_file(path.GetString(), version.GetString(), "dxf")) return "NG: " + out.get_error();
    // The path comes from the writer and not from the argument, so the log shows where the file
    // was really saved.
    return out.get_saved_path();
}

// Wraps export_files so that each of its exits, early or late, sets the flag the destructor reads.
int CCmd3_DrawBeams_Export_DWG::do_export() {
    mb_Export_Failed = !export_files();
    return mb_Export_Failed ? 0 : 1;
}

// Runs in a fixed order: build the name, check the target files, write, log, report. Returns 1
// only when the log was written and no file failed.
int CCmd3_DrawBeams_Export_DWG::export_files() {
    std::string base, typed_ext;
    if (!vorn::export_file_name(mo_FileName, base, typed_ext)) return 0;
    // The files are DXF whatever the name asked for; a DXF name keeps its
    // extension as typed.
    const std::string ext = vorn::dxf_extension(typed_ext);
    // Kept as the full path from here on; after a successful export this is the name stored in the
    // profile.
    mo_FileName.Format("%s%s%s", mo_Folder.GetString(), base.c_str(), ext.c_str());

    // The files about to be written: one there is replaced only when said.
    {
        // The paths are built just as in the writing loop below, and the two must stay alike or
        // the check would cover other files than those written. All are checked before the first
        // is written, so a refusal never leaves half a set behind.
        std::vector<std::string> paths;
        if (ml_1File_or_NFiles == 1) {
            for (size_t i = 0; i < mo_Sheets.size(); ++i)
                if (mo_Choice[i] == 1) {
                    CString path;
                    // The number is the sheet's place in the list, not a count of the chosen ones.
                    // With the first and third sheets chosen, "page-beams" gives page-beams1.dxf
                    // and page-beams3.dxf, so a sheet keeps its file name when the choice changes.
                    path.Format("%s%s%d%s", mo_Folder.GetString(), base.c_str(), static_cast<int>(i) + 1, ext.c_str());
                    paths.push_back(path.str());
                }
        } else {
            paths.push_back(mo_FileName.str());
        }
        CString why;
        // The first reason found is kept, and the remaining paths are then no longer asked about.
        for (const std::string& path : paths)
            if (why.IsEmpty()) why = refusal_to_write_over(mp_Building, CString(path.c_str()));
        if (!why.IsEmpty() || !vorn::may_replace_files(paths, mb_Typed, static_cast<int>(ml_Replace), mb_Named, why,
                                                         CDxfOut::is_written_here)) {
            vorn::refuse_command(why);
            return 0;
        }
    }
    CString log;
    log.Format("圖紙數目: %lu\n", static_cast<unsigned long>(mo_Sheets.size()));
    log += "配置方式: ";
    log += ml_1File_or_NFiles == 1 ? "分存多檔\n" : "共存一檔\n";
    log += "   NO   NAME                  FILE\n";
    log += CString(std::string(100, '-').c_str()) + "\n";
    CString failures;
    long failed = 0, written_files = 0;
    // Sorts a result from write_file by its prefix. An empty result, which arises when no sheet
    // was chosen for the common file, counts neither as written nor as failed.
    auto note = [&](const CString& result) {
        if (result.Left(3) == "NG:") {
            failures += result + "\n";
            ++failed;
        } else if (!result.IsEmpty()) {
            ++written_files;
        }
    };
    if (ml_1File_or_NFiles == 1) {
        // The drawings are redrawn once, before the first file: nothing
        // changes them between the files of one export.
        int redraw = 1;
        for (size_t i = 0; i < mo_Sheets.size(); ++i) {
            if (mo_Choice[i] != 1) continue;
            CString path;
            path.Format("%s%s%d%s", mo_Folder.GetString(), base.c_str(), static_cast<int>(i) + 1, ext.c_str());
            // A failure here does not stop the loop: the remaining sheets still get their files,
            // and the failures are reported together at the end.
            const CString result = write_file({mo_Sheets[i]}, path, redraw);
            redraw = 0;
            note(result);
            CString name, line;
            mo_Sheets[i]->get_name_display(name);
            line.Format("%5lu   %-20s  %s\n", static_cast<unsigned long>(i), name.GetString(), result.GetString());
            log += line;
        }
    } else {
        CString path;
        path.Format("%s%s%s", mo_Folder.GetString(), base.c_str(), ext.c_str());
        std::vector<CKT_DrawSheet_Beam*> chosen;
        // Remembers each chosen sheet's place in the full list, so the log numbers it as it would
        // with separate files.
        std::vector<size_t> at;
        for (size_t i = 0; i < mo_Sheets.size(); ++i)
            if (mo_Choice[i] == 1) {
                chosen.push_back(mo_Sheets[i]);
                at.push_back(i);
            }
        const CString result = chosen.empty() ? CString() : write_file(chosen, path);
        note(result);
        for (size_t k = 0; k < chosen.size(); ++k) {
            CString name, line;
            chosen[k]->get_name_display(name);
            // The sheets share one file, so its path or error stands on the first row only and the
            // others show dots.
            line.Format("%5lu   %-20s  %s\n", static_cast<unsigned long>(at[k]), name.GetString(),
                        k == 0 ? result.GetString() : "...");
            log += line;
        }
    }
    CString log_path;
    log_path.Format("%stmp-匯出梁配筋圖.log", mo_Folder.GetString());
    // A log that could not be written (said by the writer) fails the export.
    if (!KTUI_invoke_text_editor2(log_path.GetString(), 0, log.GetString(), 0)) return 0;
    // Comes after the log on purpose: the log then also holds the rows of the files that failed,
    // next to those that were written.
    if (failed) {
        CString text;
        text.Format("NG: %ld 個梁配筋圖檔無法寫入\n%s", failed, failures.GetString());
        vorn::refuse_command(text);
        return 0;
    }
    // What was written, in the output pane (talm: its standard output).
    CString done;
    // Counts files, not sheets: five sheets in one common file are reported as 1.
    done.Format("輸出梁配筋圖: DXF 檔 %ld 個: %s\n", written_files, log_path.GetString());
    CKTUI_Manager::get()->KTUI_output_strings(done);
    return 1;
}
