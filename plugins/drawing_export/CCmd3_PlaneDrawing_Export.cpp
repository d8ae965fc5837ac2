/*
 * Drives the plan export from a dialog or from typed arguments. Both ways go through prepare(),
 * which collects the stories, one flag per story and the model folder, and end in do_export(),
 * which turns each flagged story into a write job and hands the jobs to write_files. mo_Flags runs
 * parallel to mo_Floors, so the two are refilled together. File name and version live in the
 * profile between runs: read on construction, written back on destruction.
 */
#include "CCmd3_PlaneDrawing_Export.h"
#include "dialog_codes.h"

#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "CDxfOut.h"
#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "CKT_DrawCtl_Drawing.h"
#include "CKT_Floor.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "ascii_text.h"
#include "export_files.h"
#include "plane_drawing_writer.h"
#include "string_helpers.h"
#include "typed_args.h"
#include "command_args.h"

namespace {
// file and version have no default here, so when they are absent the values read from the profile
// stay in force.
const vorn::ArgTable kArgs("CCmd3_PlaneDrawing_Export", {
    {.name = "file", .type = vorn::ArgType::Path, .help = "the file written"},
    {.name = "version", .type = vorn::ArgType::Int, .help = "the file version, by its place in the list (0 the first)"},
    {.name = "stories", .type = vorn::ArgType::Names, .help = "the stories drawn, comma separated", .def = "all"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_PlaneDrawing_Export, CCmd3)

namespace {

const char* const kSection = "CCmd3_PlaneDrawing_Export";

}  // namespace

CCmd3_PlaneDrawing_Export::CCmd3_PlaneDrawing_Export() {
    // Null when the open database is not a CKT_Model; prepare() tests for that before anything
    // else uses it.
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    mp_Drawing = CKT_DrawCtl_Drawing::get();
    profile_io(0);
}

CCmd3_PlaneDrawing_Export::~CCmd3_PlaneDrawing_Export() { profile_io(1); }

// A nonzero io writes the settings, 0 reads them.
void CCmd3_PlaneDrawing_Export::profile_io(long io) {
    if (io) {
        ini_write(kSection, "FileName", nullptr, "%s", mo_FileName.GetString());
        ini_write(kSection, "version", nullptr, "%ld", ml_Version);
        ini_write(kSection, "1File_or_NFiles", nullptr, "%ld", ml_1File_or_NFiles);
        return;
    }
    // A new installation writes "plan<story>.dxf" into the model folder.
    mo_FileName = ini_read(kSection, "FileName", "plan.dxf", nullptr);
    const long versions = static_cast<long>(CDxfOut::get_FileVersions().size());
    // The version is an index into get_FileVersions(). Text that is no number, or an index outside
    // the list, falls back to 0: with five versions 4 is kept and 5 becomes 0.
    if (ini_read(kSection, "version", "4", nullptr, "%ld", &ml_Version) != 1 || ml_Version < 0 || ml_Version >= versions)
        ml_Version = 0;
    ini_read(kSection, "1File_or_NFiles", "0", nullptr, "%ld", &ml_1File_or_NFiles);
    ml_1File_or_NFiles = 1;
}

// Answers 0 when there is no model or no story. Each call chooses all stories again, so a
// selection does not outlast the run.
int CCmd3_PlaneDrawing_Export::prepare() {
    if (!mp_Building) return 0;
    mo_Floors.clear();
    mp_Building->get_FloorVector_No_Dummy_Base(mo_Floors);
    mo_Flags.assign(mo_Floors.size(), 1);
    mo_Folder = vorn::folder_with_separator(mp_Building->get_filepath());
    return mo_Floors.empty() ? 0 : 1;
}

long CCmd3_PlaneDrawing_Export::DoCmd() {
    // Writing files leaves the model as it was.
    set_model_changed(0);
    if (!prepare()) {
        AfxMessageBox("無樓層資料", MB_OK);
        return KTUI_CMD_FINISHED;
    }
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_PlaneDrawing_Export::DoCmd_by_args(char* args) {
    if (!args || !*args) return DoCmd();
    if (!prepare()) {
        vorn::refuse_command("無樓層資料");
        return KTUI_CMD_FAILED;
    }
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        vorn::refuse_command(a.error());
        return KTUI_CMD_FAILED;
    }
    if (a.has("file")) mo_FileName = a.text("file");
    if (a.has("version")) ml_Version = a.integer("version");
    const CString stories = a.text("stories");
    if (!a.all("stories")) {
        // Each story found takes its name out of the set, so what is left over is unknown. With
        // stories 2F and 3F, "2F,9F" gives the flags 1, 0 and leaves 9F, which refuses the command
        // before any file is written.
        std::set<std::string> names = vorn::typed_name_list(stories);
        for (size_t i = 0; i < mo_Floors.size(); ++i) mo_Flags[i] = names.erase(mo_Floors[i]->get_name().str()) ? 1 : 0;
        if (!names.empty()) {
            vorn::refuse_command(CString(("NG: 沒有樓層 " + *names.begin()).c_str()));
            return KTUI_CMD_FAILED;
        }
    }
    set_model_changed(0);
    return do_export() ? static_cast<long>(KTUI_CMD_FINISHED) : static_cast<long>(KTUI_CMD_FAILED);
}

long CCmd3_PlaneDrawing_Export::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    // do_export() leaves a full path in mo_FileName; the folder has its own line in the dialog, so
    // only the last part is shown.
    mo_FileName = vorn::file_name_last_part(mo_FileName);
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "存檔", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("");
    dlg_item_text("Path", mo_Folder, 0, 0);
    dlg_item_filebox("檔名", kDlgFileSave, mo_FileName, "DXF (*.dxf)|*.dxf|DWG (*.dwg)|*.dwg|All Files (*.*)|*.*||", 1, &mo_Folder);
    dlg_item_combo("版本", CDxfOut::get_FileVersions(), ml_Version, 1);
    dlg_item_combo("共存分存", vorn::export_file_choices(), ml_1File_or_NFiles, 0);
    dlg_item_group("哪些樓層");
    dlg_item_buttons("全選 1/t反相 1", 0, 5, &ml_Id_All, &ml_Id_Invert, nullptr);
    // The flags are also the handles OnGridNotify refreshes the boxes by (their addresses), so
    // mo_Flags must not be resized while the dialog is up.
    for (size_t i = 0; i < mo_Floors.size(); ++i)
        dlg_item_checkbox(mo_Floors[i]->get_name().GetString(), mo_Flags[i], 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_PlaneDrawing_Export::OnGridNotify(unsigned long long code, long long item) {
    if (code != kGridButtonsItem) return 0;
    const long id = dlg_getItemID(item);
    if (id != ml_Id_All && id != ml_Id_Invert) return 0;
    vorn::select_all_or_invert(mo_Flags, id == ml_Id_All);
    for (long& f : mo_Flags) dlg_updateControl_Item(&f);
    return 0;
}

long CCmd3_PlaneDrawing_Export::CBS() {
    do_export();
    return 1;
}

// Answers 1 only when every chosen story and the report were written; a refused file name ends it
// before any file.
int CCmd3_PlaneDrawing_Export::do_export() {
    std::string base, typed_ext;
    if (!vorn::export_file_name(mo_FileName, base, typed_ext)) return 0;
    const CString type = lower_ascii(typed_ext) == ".dwg" ? "dwg" : "dxf";
    // The files are DXF whatever the name asked for; a DXF name keeps its
    // extension as typed.
    const std::string ext = vorn::dxf_extension(typed_ext);
    const std::vector<CString>& versions = CDxfOut::get_FileVersions();
    // A typed version is not range checked earlier, so an index off the list, such as -1, takes
    // the last entry here.
    const CString version = ml_Version >= 0 && ml_Version < static_cast<long>(versions.size()) ? versions[static_cast<size_t>(ml_Version)] : versions.back();

    std::vector<plane_drawing::Export_File> files;
    std::set<std::string> taken;
    for (size_t i = 0; i < mo_Floors.size(); ++i) {
        if (!mo_Flags[i]) continue;
        CKT_Floor* story = mo_Floors[i];
        CString path;
        path.Format("%s%s%s%s", mo_Folder.GetString(), CDxfOut::file_name_part(base.c_str()).GetString(),
                    CDxfOut::file_name_part(story->get_name()).GetString(), ext.c_str());
        // Names that differ only in case count as the same: after "planA.dxf", a second
        // "plana.dxf" becomes "plana_2.dxf".
        path = plane_drawing::unique_path(path, taken);
        // The job holds copies of path, version and type, as path ends with this loop pass; story
        // and this need only last until write_files returns. The place i is the story's index
        // among all stories, not among the chosen ones, and sets the blank lines in the report.
        files.push_back({story->get_name(), i, [this, story, path, version, type](CString& written, CString& note) {
                             return plane_drawing::write_story(*story, *mp_Drawing, path, version, type, written, &note);
                         }});
    }
    // Keeps the name without any story part, so the next run does not build on one story's file
    // name.
    mo_FileName.Format("%s%s%s", mo_Folder.GetString(), base.c_str(), ext.c_str());
    CString report_path;
    report_path.Format("%stmp-plane-drawing.txt", mo_Folder.GetString());
    return plane_drawing::write_files("樓層", files, report_path);
}
