/*
 * Saves the current building as a binary model file, for a messenger's file entry or for typed
 * "key=value;" arguments. DoCmd_by_args settles the path and the options first, then has the
 * building serialized wholly in memory, and only then passes the bytes to the atomic file writer,
 * so a serialization that throws never touches the target file. The failures it detects leave
 * through fail, which marks the file entry, if there is one, and reports the reason.
 */
#include "CCmd3File_Export_VORN_TALM.h"

#include <exception>
#include <map>
#include <string>

#include "CArchive.h"
#include "CKTUI_FilePath.h"
#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "CMemFile.h"
#include "atomic_write.h"
#include "string_helpers.h"

IMPLEMENT_DYNCREATE(CCmd3File_Export_VORN_TALM, CCmd3File)

namespace {

// The value of a key of the typed argument text; keys compare without
// regard to case.
CString typed_value(const std::map<CString, CString>& table, const char* key) {
    for (const auto& [k, value] : table)
        if (k.CompareNoCase(key) == 0) return value;
    return CString();
}

// The whole binary model file in memory; a CString on failure.
std::string write_binary_model(CKT_Building& building) {
    CMemFile memory;
    // Ids are given from 1 in the order records are met, so one model
    // always gives the same bytes.
    CRecord::XAR_clear();
    try {
        CArchive ar(&memory, CArchive::store);
        building.Serialize_header_write(ar);
        building.Serialize(ar);
        ar.Close();
    } catch (const CString&) {
        // The record ids are static state, so they are cleared on this way out too; otherwise the
        // ids of a half-written model would stay behind.
        CRecord::XAR_clear();
        throw;
    } catch (const std::exception& e) {
        CRecord::XAR_clear();
        // The caller catches CString only, so a standard exception is turned into one here to end
        // in the same failure message.
        throw CString(e.what());
    }
    CRecord::XAR_clear();
    return memory.Detach();
}

}  // namespace

long CCmd3File_Export_VORN_TALM::fail(CKTUI_FilePath* file, const CString& reason) {
    if (file) file->set_failed(reason);
    CKTUI_Manager::get()->report_error(reason);
    return KTUI_CMD_FAILED;
}

long CCmd3File_Export_VORN_TALM::DoCmd() { return DoCmd_by_args(nullptr); }

long CCmd3File_Export_VORN_TALM::DoCmd_by_args(char* args) {
    CKTUI_FilePath* file = CKTUI_FilePath::find_in(mo_Messenger);
    std::map<CString, CString> table;
    string_2_table(args ? args : "", table, "=", ";");
    // A file entry takes precedence: typed "path=" is looked up only without one, and an entry
    // whose path is empty fails instead of falling back to the typed text.
    const CString path = file ? file->mo_Path : typed_value(table, "path");
    if (path.IsEmpty()) return fail(file, "NG: Export_VORN_TALM: 沒有指定檔案");

    CString binary = typed_value(table, "binary");
    if (binary.IsEmpty()) binary = "yes";
    if (binary.CompareNoCase("yes") != 0 && binary.CompareNoCase("no") != 0) {
        CString reason;
        reason.Format("NG: Export_VORN_TALM: binary=%s 不是 yes 或 no", binary.GetString());
        return fail(file, reason);
    }
    if (binary.CompareNoCase("no") == 0)
        return fail(file, "NG: Export_VORN_TALM binary=no: 文字模型檔(VORN_TALM-ASCII)之存檔尚未完成 (not built)");

    // The cast gives null both for no database and for one that is not a building, so one test
    // covers the two.
    auto* building = dynamic_cast<CKT_Building*>(get_database());
    if (!building) return fail(file, "NG: Export_VORN_TALM: 沒有模型可存檔");

    std::string bytes;
    try {
        bytes = write_binary_model(*building);
    } catch (const CString& e) {
        CString reason;
        reason.Format("NG: 存檔失敗 %s\n%s", path.GetString(), e.GetString());
        return fail(file, reason);
    }
    std::string error;
    if (!vorn::write_file_atomically(path.str(), bytes, &error)) {
        CString reason;
        reason.Format("NG: 存檔失敗 %s\n%s", path.GetString(), error.c_str());
        return fail(file, reason);
    }
    if (file) file->set_done();
    return KTUI_CMD_FINISHED;
}
