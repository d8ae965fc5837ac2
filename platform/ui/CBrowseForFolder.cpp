/*
 * Asks for one folder, through the installed handler or else the message service's text prompt,
 * and hands back only a path that is a directory on disk. The constructor packs the question into
 * a request that GetFolder draws on. The handler is shared by the whole program under a mutex.
 */
#include "CBrowseForFolder.h"

#include <filesystem>
#include <mutex>

#include "DialogDriver.h"
#include "MessageService.h"

namespace {

std::mutex g_mutex;
CBrowseForFolder::Handler g_handler;

}  // namespace

CBrowseForFolder::CBrowseForFolder(void* owner, const char* title, const char* initial, DWORD flags) {
    m_request.owner = owner;
    m_request.title = title ? title : "";
    m_request.initial = initial ? initial : "";
    m_request.flags = flags;
}

void CBrowseForFolder::set_handler(Handler handler) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_handler = std::move(handler);
}

bool CBrowseForFolder::GetFolder(CString& folder) {
    // Copied under the lock and called outside it, so an open dialog does not block set_handler.
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        handler = g_handler;
    }
    std::optional<std::string> chosen;
    if (handler)
        chosen = handler(m_request);
    else
        chosen = vorn::MessageService::get().ask_text(m_request.title.c_str(), "選擇資料夾", m_request.initial.c_str());
    if (!chosen || chosen->empty()) return false;
    // With base /work/a, the answer ../b becomes /work/b; an absolute answer skips this.
    if (!m_base.empty() && std::filesystem::path(*chosen).is_relative())
        chosen = (std::filesystem::path(m_base) / *chosen).lexically_normal().string();
    // With an error code the test does not throw: a path that cannot be examined is refused too.
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::path(*chosen), ec)) {
        const std::string why = "NG: 資料夾不存在: " + *chosen;
        AfxMessageBox(why.c_str(), MB_OK);
        // A script's folder that the dialog refuses fails the statement that
        // asked for it, whatever the command does next.
        if (!handler) vorn::DialogDriver::refuse_statement(why);
        return false;
    }
    folder = chosen->c_str();
    return true;
}
