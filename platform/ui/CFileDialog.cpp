#include "CFileDialog.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "DialogDriver.h"
#include "MessageService.h"

namespace {

std::mutex g_mutex;
CFileDialog::Handler g_handler;

}  // namespace

CFileDialog::CFileDialog(BOOL open, const char* default_ext, const char* file_name, DWORD flags, const char* filter)
    : m_flags(flags) {
    m_request.open = open != FALSE;
    m_request.multiple = (flags & OFN_ALLOWMULTISELECT) != 0;
    m_request.default_ext = default_ext ? default_ext : "";
    m_request.file_name = file_name ? file_name : "";
    m_request.filter = filter ? filter : "";
}

void CFileDialog::set_handler(Handler handler) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_handler = std::move(handler);
}

int CFileDialog::DoModal() {
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        handler = g_handler;
    }
    m_request.title = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : "";
    m_request.initial_folder = m_ofn.lpstrInitialDir ? m_ofn.lpstrInitialDir : "";
    std::optional<std::string> chosen;
    if (handler)
        chosen = handler(m_request);
    else {
        // The prompt names the kind of file: the filter's first description.
        const char* kind = m_request.open ? "開啟檔案" : "儲存檔案";
        const std::string prompt =
            std::string(kind) + ": " + m_request.filter.substr(0, m_request.filter.find('|'));
        const std::string title = m_request.title.empty() ? std::string(kind) : m_request.title;
        chosen = vorn::MessageService::get().ask_text(prompt.c_str(), title.c_str(), m_request.file_name.c_str());
    }
    if (!chosen || chosen->empty()) return IDCANCEL;
    std::vector<std::string> parts;
    if (m_request.multiple) {
        size_t at = 0;
        while (at <= chosen->size()) {
            const size_t end = std::min(chosen->find(';', at), chosen->size());
            std::string part = chosen->substr(at, end - at);
            const size_t first = part.find_first_not_of(" \t");
            const size_t last = part.find_last_not_of(" \t");
            if (first != std::string::npos) parts.push_back(part.substr(first, last - first + 1));
            at = end + 1;
        }
        if (parts.empty()) return IDCANCEL;
    } else {
        parts.push_back(*chosen);
    }
    std::vector<CString> paths;
    for (const std::string& part : parts) {
        std::filesystem::path path(part);
        if (path.is_relative() && !m_request.initial_folder.empty())
            path = std::filesystem::path(m_request.initial_folder) / path;
        if (!m_request.default_ext.empty() && !path.has_extension()) path += "." + m_request.default_ext;
        std::error_code ec;
        if ((m_flags & OFN_FILEMUSTEXIST) && !std::filesystem::is_regular_file(path, ec)) {
            // A folder, FIFO or device is there but is no file to read.
            const bool there = std::filesystem::exists(path, ec);
            const std::string why = (there ? "NG: 不是一般檔案: " : "NG: 檔案不存在: ") + path.string();
            AfxMessageBox(why.c_str(), MB_OK);
            // A script's path that the dialog refuses fails the statement
            // that asked for it, whatever the command does next.
            if (!handler) vorn::DialogDriver::refuse_statement(why);
            return IDCANCEL;
        }
        paths.push_back(path.string().c_str());
    }
    mo_Paths = std::move(paths);
    return IDOK;
}

void CFileDialog::refuse_multiple_path(const std::string& path) {
    AfxMessageBox(("NG: 路徑含有 \";\", 不能多選: " + path).c_str(), MB_OK);
}
