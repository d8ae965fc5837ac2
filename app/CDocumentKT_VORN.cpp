#include "CDocumentKT_VORN.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "CCmd.h"
#include "CKTUI_FilePath.h"
#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "CVORN_DLG_ProgressCtl_Std.h"
#include "MessageService.h"

namespace {

constexpr const char* kOpenCommand = "Import_VORN_TALM";
constexpr const char* kSaveCommand = "Export_VORN_TALM";
constexpr const char* kSaveOptions = "binary=yes;";
// The title of a document that has no file yet.
constexpr const char* kUntitled = "未命名";

// Commands and the recent-file list get whole paths: a name from the command
// line is taken in the current folder.
std::string absolute_path(const char* path) {
    if (!path || !*path) return {};
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? std::string(path) : full.lexically_normal().string();
}

// Whether two paths name one file: the same file on disk when both exist,
// else the same whole path.
bool same_file(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec)) return true;
    return a == b;
}

// A building for the document, with the settings of the profile, written
// back at once so that the profile holds them from the first run on.
CKT_Building* new_building() {
    auto* building = new CKT_Building;
    building->load_settings();
    building->save_settings();
    return building;
}

// The document lets go of its building: its settings stay in the profile.
void close_building(CKT_Building* building) {
    if (!building) return;
    building->save_settings();
    delete building;
}

}  // namespace

CDocumentKT_VORN::CDocumentKT_VORN() = default;

CDocumentKT_VORN::~CDocumentKT_VORN() {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ui->end_all_commands();
    if (ui->get_database() == mp_Building) {
        ui->set_database(nullptr);
        ui->set_current_record(nullptr);
    }
    close_building(mp_Building);
}

CRecord* CDocumentKT_VORN::get_database() const { return mp_Building; }

CString CDocumentKT_VORN::command_name(const char* text) {
    CString t = text ? text : "";
    t.Trim();
    const int blank = t.FindOneOf(" \t");
    return blank < 0 ? t : t.Left(blank);
}

bool CDocumentKT_VORN::command_available(const char* command) {
    if (!command || !*command) return false;
    if (CKTUI_Manager::get()->find_command(command)) return true;
    const CRuntimeClass* cls = CRuntimeClass::FromName(command);
    return cls && cls->IsDerivedFrom(RUNTIME_CLASS(CCmd));
}

void CDocumentKT_VORN::model_changed() {
    if (on_model_changed) on_model_changed();
}

void CDocumentKT_VORN::SetModifiedFlag(bool modified) {
    if (mb_Modified == modified) return;
    mb_Modified = modified;
    if (on_title_changed) on_title_changed();
}

void CDocumentKT_VORN::SetPathName(const char* path) {
    mo_PathName = path ? path : "";
    if (on_title_changed) on_title_changed();
}

void CDocumentKT_VORN::note_command_changes() {
    const unsigned long count = CKTUI_Manager::get()->model_change_count();
    if (count == ml_SeenChanges) return;
    ml_SeenChanges = count;
    SetModifiedFlag(true);
}

CString CDocumentKT_VORN::GetTitle() const {
    if (mo_PathName.IsEmpty()) return kUntitled;
    return CString(std::filesystem::path(mo_PathName.str()).filename().string());
}

CString CDocumentKT_VORN::model_folder() const {
    const CString& file = mo_PathName.IsEmpty() ? mo_ImportedPath : mo_PathName;
    if (file.IsEmpty()) return CString();
    return CString(std::filesystem::path(file.str()).parent_path().string());
}

BOOL CDocumentKT_VORN::OnNewDocument() {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    // Commands hold on to the building while they run: the building stays
    // while one cannot end (its own code is running).
    ui->end_all_commands();
    if (!ui->active_commands().empty()) {
        AfxMessageBox("NG: 指令執行中,請先結束它", MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    auto* fresh = new_building();
    CKT_Building* old = mp_Building;
    mp_Building = fresh;
    ui->set_database(fresh);
    ui->set_current_record(nullptr);
    close_building(old);
    mo_PathName.Empty();
    mo_ImportedPath.Empty();
    mb_Modified = false;
    ml_SeenChanges = ui->model_change_count();
    model_changed();
    fresh->set_node_focus();
    if (on_title_changed) on_title_changed();
    return TRUE;
}

namespace {

std::atomic<int> g_worker_commands{0};

}  // namespace

bool CDocumentKT_VORN::command_on_worker() { return g_worker_commands.load() > 0; }

long CDocumentKT_VORN::run_long(const CString& text, CKTUI_FilePath& file) {
    // The command runs on a worker of the progress dialog, which shows when
    // the read or write takes more than a moment; the program waits for it.
    long status = KTUI_CMD_FAILED;
    CVORN_DLG_ProgressCtl_Std progress;
    progress.set_title(vorn_format("%s %s", command_name(text).GetString(), file.mo_Path.GetString()).c_str());
    progress.mo_Work = [&] {
        status = CKTUI_Manager::get()->run_command(text, {&file});
        return 0u;
    };
    {
        struct on_worker {
            on_worker() { ++g_worker_commands; }
            ~on_worker() { --g_worker_commands; }
        } scope;
        progress.DoModal();
    }
    if (!progress.failure().empty() && file.reason().IsEmpty()) file.set_failed(progress.failure().c_str());
    return status;
}

BOOL CDocumentKT_VORN::run_file_command(const char* command, const char* options, const char* path,
                                        CString& reason) {
    reason.Empty();
    if (!command_available(command)) {
        reason = vorn_format("指令 \"%s\" 沒有載入 (提供它的模組不在)", command ? command : "");
        return FALSE;
    }
    CKTUI_Manager* ui = CKTUI_Manager::get();
    // Any running command ends here, on this thread, as starting a command
    // from the top level would end it.
    ui->end_all_commands();
    CKTUI_FilePath file(absolute_path(path).c_str());
    // The times the command reports count from its own start, not from
    // whatever the program timed before (the command starts on a worker,
    // inside the file dialog's command, where the manager does not reset
    // the clock).
    KTUI_time_difference(0);
    CString text = command;
    if (options && *options) text += CString(" ") + options;
    const long status = run_long(text, file);
    // The file argument lives only for the call: a command still running
    // must not find it later.
    for (CCmd* cmd : ui->active_commands()) {
        std::vector<CObject*>& objects = cmd->get_KTUI_Messenger().mo_Objects;
        objects.erase(std::remove(objects.begin(), objects.end(), &file), objects.end());
    }
    if (status != KTUI_CMD_FAILED && file.succeeded()) return TRUE;
    if (!file.reason().IsEmpty())
        reason = file.reason();
    else if (status == KTUI_CMD_FAILED && !ui->last_error().IsEmpty())
        reason = ui->last_error();
    else
        reason = vorn_format("指令 \"%s\" 沒有完成", command);
    return FALSE;
}

BOOL CDocumentKT_VORN::read_into_fresh_building(const char* command, const char* path, CString& reason) {
    // A file that is not there is named with the reason before anything runs.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(absolute_path(path), ec);
    if (!std::filesystem::exists(status)) {
        reason = "沒有這個檔案 (no such file)";
        return FALSE;
    }
    if (std::filesystem::is_directory(status)) {
        reason = "這是資料夾,不是檔案 (is a folder)";
        return FALSE;
    }
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ui->end_all_commands();
    if (!ui->active_commands().empty()) {
        reason = "指令執行中,請先結束它 (a command is running)";
        return FALSE;
    }
    // The command reads into a building of its own: the open document, its
    // file and its changed state stay exactly as they were until the read
    // has succeeded.
    auto* fresh = new_building();
    CKT_Building* old = mp_Building;
    ui->set_database(fresh);
    ui->set_current_record(nullptr);
    const BOOL ok = run_file_command(command, "", path, reason);
    ui->end_all_commands();
    if (!ok) {
        ui->set_database(old);
        ui->set_current_record(nullptr);
        delete fresh;
        return FALSE;
    }
    mp_Building = fresh;
    close_building(old);
    ml_SeenChanges = ui->model_change_count();
    model_changed();
    return TRUE;
}

BOOL CDocumentKT_VORN::as_file_operation(const char* verb, const char* path, const std::function<BOOL()>& run) {
    if (!file_operation) return run();
    const CString what = vorn_format("%s %s", verb, path ? path : "");
    return file_operation(what, [&] { return run() != FALSE; }) ? TRUE : FALSE;
}

BOOL CDocumentKT_VORN::OnOpenDocument(const char* path) {
    CString reason;
    if (!as_file_operation("開啟", path, [&] { return read_into_fresh_building(kOpenCommand, path, reason); })) {
        AfxMessageBox(vorn_format("NG: 無法開啟檔案 %s\n%s", path ? path : "", reason.GetString()).c_str(),
                      MB_OK | MB_ICONERROR);
        return FALSE;
    }
    mo_PathName = absolute_path(path);
    mo_ImportedPath.Empty();
    mb_Modified = false;
    if (on_title_changed) on_title_changed();
    if (on_file_used) on_file_used(mo_PathName);
    return TRUE;
}

BOOL CDocumentKT_VORN::OnSaveDocument(const char* path) { return save_as_type(path, kSaveCommand, kSaveOptions); }

BOOL CDocumentKT_VORN::save_as_type(const char* path, const char* command, const char* options) {
    const bool model_file =
        CString(command).CompareNoCase(kSaveCommand) == 0 && CString(options).CompareNoCase(kSaveOptions) == 0;
    if (!model_file && !mo_PathName.IsEmpty() && same_file(absolute_path(path), mo_PathName.str())) {
        AfxMessageBox(vorn_format("NG: 沒有存檔 %s\n這是目前模型的檔案,另存的副本不能蓋過它,請換一個檔名", path ? path : "")
                          .c_str(),
                      MB_OK | MB_ICONERROR);
        return FALSE;
    }
    CString reason;
    if (!as_file_operation("存檔", path, [&] { return run_file_command(command, options, path, reason); })) {
        // Nothing was saved: the document stays marked changed.
        AfxMessageBox(vorn_format("NG: 沒有存檔 %s\n%s", path ? path : "", reason.GetString()).c_str(),
                      MB_OK | MB_ICONERROR);
        return FALSE;
    }
    if (!model_file) return TRUE;
    ml_SeenChanges = CKTUI_Manager::get()->model_change_count();
    mo_PathName = absolute_path(path);
    // The model's file is the one saved to from now on: the reports name it,
    // and it is the file a merge cannot take from.
    if (mp_Building) mp_Building->set_model_path(mo_PathName);
    mo_ImportedPath.Empty();
    mb_Modified = false;
    if (on_title_changed) on_title_changed();
    if (on_file_used) on_file_used(mo_PathName);
    return TRUE;
}

BOOL CDocumentKT_VORN::import_model(const char* path, const char* command) {
    CString reason;
    if (!as_file_operation("讀入", path, [&] { return read_into_fresh_building(command, path, reason); })) {
        AfxMessageBox(vorn_format("NG: 無法讀入 %s\n%s", path ? path : "", reason.GetString()).c_str(),
                      MB_OK | MB_ICONERROR);
        return FALSE;
    }
    mo_PathName.Empty();
    mo_ImportedPath = absolute_path(path);
    mb_Modified = true;
    if (on_title_changed) on_title_changed();
    return TRUE;
}

BOOL CDocumentKT_VORN::DoSave(const char* path, BOOL) {
    if (!path || !*path) return CKTUI_Manager::get()->call_UIM_CMD(KTUI_CMD_FILE_SAVE_AS_DIALOG) > 0 ? TRUE : FALSE;
    return OnSaveDocument(path);
}

BOOL CDocumentKT_VORN::DoFileSave() { return DoSave(mo_PathName); }

bool CDocumentKT_VORN::end_commands() {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    if (ui->active_commands().empty()) return true;
    if (ui->command_code_running()) {
        AfxMessageBox("NG: 指令執行中,請先結束它", MB_OK | MB_ICONWARNING);
        return false;
    }
    const auto held = ui->commands_with_unsaved_input();
    if (!held.empty()) {
        std::string list;
        for (const auto& [cmd, what] : held)
            list += vorn_format("   %s: %s\n", cmd->inq_caption().GetString(), what.GetString());
        const std::string question =
            vorn_format("執行中的指令有尚未套用的輸入:\n%s要放棄這些輸入並結束指令嗎?", list.c_str());
        if (AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) return false;
    }
    ui->end_all_commands();
    note_command_changes();
    return ui->active_commands().empty();
}

// The running commands end first: what they changed counts as a change.
bool CDocumentKT_VORN::SaveModified() {
    if (!end_commands()) return false;
    if (!mb_Modified) return true;
    const std::string question = vorn_format("是否要儲存對 %s 的變更?", GetTitle().GetString());
    switch (AfxMessageBox(question.c_str(), MB_YESNOCANCEL | MB_ICONWARNING)) {
        case IDYES: return DoFileSave() != FALSE;
        case IDNO: return true;
        default: return false;
    }
}
