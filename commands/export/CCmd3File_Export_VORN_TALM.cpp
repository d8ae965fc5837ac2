#include "CCmd3File_Export_VORN_TALM.h"

#include <exception>
#include <filesystem>
#include <map>
#include <new>
#include <string>

#include "CArchive.h"
#include "CKTUI_FilePath.h"
#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "binary_model_file.h"
#include "text_model_file.h"
#include "atomic_write.h"
#include "export_files.h"
#include "string_helpers.h"
#include "typed_args.h"
#include "command_args.h"

namespace {
const vorn::ArgTable kArgs("CCmd3File_Export_VORN_TALM", {
    {.name = "path", .type = vorn::ArgType::Path, .help = "the model file written (a file handed over comes first)"},
    {.name = "binary", .type = vorn::ArgType::Choice, .help = "yes the binary model file, no the text one",
     .def = "yes", .choices = "yes|no", .bad = "NG: Export_VORN_TALM: binary=%s 不是 yes 或 no"},
    {.name = "replace", .type = vorn::ArgType::Yes,
     .help = "yes: an existing file that is no model file is written over; without it the engineer is asked "
             "(no the default); the files the model reads are never written over"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3File_Export_VORN_TALM, CCmd3File)

namespace {

// The new content of a file, written through an archive as it comes.
class AtomicCFile : public CFile {
public:
    explicit AtomicCFile(vorn::AtomicFile& file) : m_file(file) {}
    void Write(const void* buf, UINT count) override {
        std::string error;
        if (!m_file.write(buf, count, &error)) throw CString(error);
        m_length += count;
    }
    void Flush() override {}
    void Close() override {}
    void Abort() override {}
    ULONGLONG GetPosition() const override { return m_length; }
    ULONGLONG GetLength() const override { return m_length; }
    bool IsOpen() const override { return m_file.is_open(); }

private:
    vorn::AtomicFile& m_file;
    ULONGLONG m_length = 0;
};

// Writes the binary model file to path through a temporary file that
// replaces it only when complete; a CString on failure, the old file kept.
void write_binary_model(CKT_Model& building, const CString& path) {
    vorn::AtomicFile target;
    std::string error;
    if (!target.open(path.str(), &error)) throw CString(error);
    AtomicCFile file(target);
    // Ids are given from 1 in the order records are met, so one model
    // always gives the same bytes.
    CRecord::XAR_clear();
    try {
        write_binary_model_file(building, file);
    } catch (const CString&) {
        CRecord::XAR_clear();
        throw;
    } catch (const std::exception& e) {
        CRecord::XAR_clear();
        throw CString(e.what());
    }
    CRecord::XAR_clear();
    if (!target.commit(&error)) throw CString(error);
}

}  // namespace

long CCmd3File_Export_VORN_TALM::DoCmd() { return DoCmd_by_args(nullptr); }

long CCmd3File_Export_VORN_TALM::DoCmd_by_args(char* args) {
    CKTUI_FilePath* file = CKTUI_FilePath::find_in(mo_Messenger);
    vorn::ArgValues a;
    if (!read_arguments(args, a)) return file_command_failed(file, a.error());
    const CString path = file ? file->mo_Path : a.text("path");
    if (path.IsEmpty()) return file_command_failed(file, "NG: Export_VORN_TALM: 沒有指定檔案");
    const CString binary = a.text("binary");
    auto* building = dynamic_cast<CKT_Model*>(get_database());
    if (!building) return file_command_failed(file, "NG: Export_VORN_TALM: 沒有模型可存檔");

    // The file the model reads (its analysis model, its force file) is
    // never written over, another file that is not a model file only when
    // the engineer says so.
    {
        CString why;
        const int replace = a.has("replace") ? (a.yes("replace") ? 1 : 0) : -1;
        std::error_code error;
        // Only a regular file is looked into: a FIFO would hold the read.
        const bool ours = std::filesystem::is_regular_file(path.str(), error) && is_model_file_of_ours(path);
        if (!vorn::may_write_over(path.str(), model_read_files(*building), ours, replace, why))
            return file_command_failed(file, why);
    }
    try {
        if (binary.CompareNoCase("no") == 0)
            write_talm_file(*building, path);
        else
            write_binary_model(*building, path);
    } catch (const CString& e) {
        CString reason;
        reason.Format("NG: 存檔失敗 %s\n%s", path.GetString(), e.GetString());
        return file_command_failed(file, reason);
    } catch (const std::bad_alloc&) {
        // A model too big for the memory left: the save fails, the old
        // file kept (the new one is written aside and never put in place).
        CString reason;
        reason.Format("NG: 存檔失敗 %s\n記憶體不足 (out of memory): the file is not written, the old one is kept",
                      path.GetString());
        return file_command_failed(file, reason);
    } catch (const std::exception& e) {
        // A thread that could not start: the save fails as any other, the
        // old file kept.
        CString reason;
        reason.Format("NG: 存檔失敗 %s\n%s", path.GetString(), e.what());
        return file_command_failed(file, reason);
    }
    if (file) file->set_done();
    return KTUI_CMD_FINISHED;
}
