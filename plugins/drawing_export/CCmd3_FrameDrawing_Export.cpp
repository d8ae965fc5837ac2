/*
 * Writes the elevation of each chosen frame to a file of its own, with a report at the end. The
 * dialog's write row and the typed form both end in do_export, which works from the member
 * settings and mo_Folder, so both entry points fill these first: profile_io(0) loads the stored
 * settings, and typed keys then override them. The settings go back to the profile when the
 * command object is destroyed.
 */
#include "CCmd3_FrameDrawing_Export.h"
#include "dialog_codes.h"

#include <cstdlib>
#include <map>
#include <vector>

#include "CDxfOut.h"
#include "CKTUI_Manager.h"
#include "CKT_DrawCtl_Drawing.h"
#include "CKT_Frame.h"
#include "CKT_Model.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "model_folder.h"
#include "model_of.h"
#include "plane_drawing_writer.h"
#include "string_helpers.h"
#include "typed_args.h"
#include "command_args.h"

namespace {
// The keys the typed form accepts, with their limits. DoCmd_by_args asks for them by these same
// names, so a key renamed here must be renamed there too.
const vorn::ArgTable kArgs("CCmd3_FrameDrawing_Export", {
    {.name = "type", .type = vorn::ArgType::Choice, .help = "the file type", .choices = "DWG|DXF"},
    {.name = "version", .type = vorn::ArgType::Int,
     .help = "the file version: 0, AutoCAD 2000 (AC1015), the one written", .lo = 0, .hi = 0,
     .bad = "NG: version=%s: 0 (AutoCAD 2000 DXF, the one version written)"},
    {.name = "prefix", .type = vorn::ArgType::Text, .help = "the files' names begin with it"},
    {.name = "marked", .type = vorn::ArgType::Yes, .help = "only the frames marked NG"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_FrameDrawing_Export, CCmd3)

namespace {
const char* const kSection = "CCmd3_FrameDrawing_Export";
}

CCmd3_FrameDrawing_Export::CCmd3_FrameDrawing_Export() {
    mp_Building = model_of_database(get_database());
    mp_Drawing = CKT_DrawCtl_Drawing::get();
}

// Whatever the members hold at the end is stored, so values given as typed arguments become the
// settings the next run starts from.
CCmd3_FrameDrawing_Export::~CCmd3_FrameDrawing_Export() { profile_io(1); }

void CCmd3_FrameDrawing_Export::profile_io(long io) {
    if (io) {
        ini_write(kSection, "version", nullptr, "%ld", ml_Version);
        ini_write(kSection, "mo_FileName_Head", nullptr, "%s", mo_FileName_Head.GetString());
        ini_write(kSection, "ml_FileType_ID", nullptr, "%ld", ml_FileType_ID);
        ini_write(kSection, "mb_nFrame_1File", nullptr, "%ld", mb_nFrame_1File);
        ini_write(kSection, "mb_RedFrame_Only", nullptr, "%ld", mb_RedFrame_Only);
        return;
    }
    const long versions = static_cast<long>(CDxfOut::get_FileVersions().size());
    // The result is the number of values converted, so anything but 1 means the text was no
    // number. The range test keeps ml_Version usable as an index into the version list.
    if (ini_read(kSection, "version", "4", nullptr, "%ld", &ml_Version) != 1 || ml_Version < 0 || ml_Version >= versions)
        ml_Version = 4;
    mo_FileName_Head = ini_read(kSection, "mo_FileName_Head", "fm-", nullptr);
    if (ini_read(kSection, "ml_FileType_ID", "0", nullptr, "%ld", &ml_FileType_ID) != 1) ml_FileType_ID = 0;
    if (ini_read(kSection, "mb_nFrame_1File", "0", nullptr, "%ld", &mb_nFrame_1File) != 1) mb_nFrame_1File = 0;
    if (ini_read(kSection, "mb_RedFrame_Only", "0", nullptr, "%ld", &mb_RedFrame_Only) != 1) mb_RedFrame_Only = 0;
}

long CCmd3_FrameDrawing_Export::DoCmd() {
    // Writing files leaves the model as it was.
    set_model_changed(0);
    if (!mp_Building || !mp_Building->check_if_ready()) return KTUI_CMD_FINISHED;
    mo_Folder = model_folder(*mp_Building);
    profile_io(0);
    DLG();
    // The command stays active after this returns, since the export starts later, from
    // OnGridNotify.
    return KTUI_CMD_STAY;
}

long CCmd3_FrameDrawing_Export::DoCmd_by_args(char* args) {
    if (!args || !*args) return DoCmd();
    if (!mp_Building || !mp_Building->check_if_ready()) {
        vorn::refuse_command("NG: FrameDrawing_Export: 沒有模型");
        return KTUI_CMD_FAILED;
    }
    mo_Folder = model_folder(*mp_Building);
    // The stored settings have to be loaded before the typed keys are applied; the other way round
    // they would overwrite what was typed.
    profile_io(0);
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        vorn::refuse_command(a.error());
        return KTUI_CMD_FAILED;
    }
    // 0 stands for DWG and 1 for DXF, the same numbers do_export turns into the file extension.
    if (a.has("type")) ml_FileType_ID = a.text("type").CompareNoCase("DWG") == 0 ? 0 : 1;
    if (a.has("version")) ml_Version = a.integer("version");
    // "prefix=" typed empty clears the names' head.
    for (const auto& [key, value] : a.typed())
        if (key.CompareNoCase("prefix") == 0) mo_FileName_Head = value;
    if (a.has("marked")) mb_RedFrame_Only = a.yes("marked");
    set_model_changed(0);
    return do_export() ? static_cast<long>(KTUI_CMD_FINISHED) : static_cast<long>(KTUI_CMD_FAILED);
}

long CCmd3_FrameDrawing_Export::DLG() {
    // A dialog still on display is taken down first, so that the rows below are built into a new
    // one.
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "存檔", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("");
    dlg_item_text("1.1 Path", mo_Folder, 0, 0);
    dlg_item_text("1.2 檔名之起始字串", mo_FileName_Head, 0, 1);
    dlg_item_combo("1.3 檔案類型", CDxfOut::get_FileTypes(), ml_FileType_ID, 1);
    dlg_item_combo("1.4 版本", CDxfOut::get_FileVersions(), ml_Version, 1);
    // do_export makes one file for each frame and does not look at this setting, so a stored 1 is
    // put back to 0 before the row shows it.
    mb_nFrame_1File = 0;
    dlg_item_checkbox("1.5 共存一檔", mb_nFrame_1File, 0);
    dlg_item_checkbox("1.6 只限紅框\nyes=僅輸出有紅框者,no=全部", mb_RedFrame_Only, 1);
    // The row's id is kept because OnGridNotify knows the button only by comparing ids.
    ml_Id_Write = dlg_item_button("write", 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_FrameDrawing_Export::OnGridNotify(unsigned long long code, long long item) {
    // The result can be dropped here, as do_export puts up its own refusals; the dialog stays open
    // either way.
    if (code == kGridButton && dlg_getItemID(item) == ml_Id_Write) do_export();
    return 0;
}

int CCmd3_FrameDrawing_Export::do_export() {
    if (!mp_Building) return 0;
    // Every frame line, hidden ones too, in the collection's order.
    std::vector<CKT_Frame*> frames;
    CRecords<CKT_Frame*>& all = mp_Building->get_Frames();
    // Null entries are passed over. With mb_RedFrame_Only set, a frame is taken only when
    // get_mmVisible is not 0.
    for (long i = 0; i < all.get_count(); ++i)
        if (CKT_Frame* f = all.get_at(i))
            if (!mb_RedFrame_Only || f->get_mmVisible()) frames.push_back(f);
    // Refused before any path is built, so a run with nothing to write leaves no report either.
    if (frames.empty()) {
        vorn::refuse_command("NG: no frame is visible");
        return 0;
    }
    const std::vector<CString>& versions = CDxfOut::get_FileVersions();
    // Typed arguments can give only 0 or 1, but profile_io takes any stored number, so the type is
    // checked again here.
    if (ml_FileType_ID != 0 && ml_FileType_ID != 1) {
        vorn::refuse_command("NG: 必須為 *.DXF 或 *.DWG");
        return 0;
    }
    // An index outside the list falls back to the last version, which needs the list to hold at
    // least one entry.
    const CString version = ml_Version >= 0 && ml_Version < static_cast<long>(versions.size()) ? versions[static_cast<size_t>(ml_Version)] : versions.back();
    const CString type = ml_FileType_ID == 0 ? "dwg" : "dxf";

    std::vector<plane_drawing::Export_File> files;
    // One set for the whole run, declared outside the loop so that unique_path can tell apart
    // frames whose names come out alike.
    std::set<std::string> taken;
    for (size_t i = 0; i < frames.size(); ++i) {
        CKT_Frame* frame = frames[i];
        CString path;
        // No separator is put after the folder, so mo_Folder must already end with one. Prefix
        // "fm-", frame "A" and type 1 give "fm-A.dxf" in that folder, if file_name_part leaves
        // both texts as they are.
        path.Format("%s%s%s.%s", mo_Folder.GetString(), CDxfOut::file_name_part(mo_FileName_Head).GetString(),
                    CDxfOut::file_name_part(frame->get_name()).GetString(), type.GetString());
        path = plane_drawing::unique_path(path, taken);
        // Nothing is written in this loop; each entry carries a function for write_files to call.
        // path is local to one pass, so it is captured by value: a reference would dangle by the
        // time the function runs.
        files.push_back({frame->get_name(), i, [this, frame, path, version, type](CString& written, CString& note) {
                             return plane_drawing::write_frame(*frame, *mp_Drawing, path, version, type, written, &note);
                         }});
    }
    CString report_path;
    report_path.Format("%stmp-frame-drawing.txt", mo_Folder.GetString());
    return plane_drawing::write_files("構架", files, report_path);
}
