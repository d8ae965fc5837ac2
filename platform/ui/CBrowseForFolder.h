#pragma once
// The folder prompt: the user picks a folder of the file system. The program
// installs a handler that shows its own folder dialog; without one (talm,
// tests) the folder is the next text queued for prompts (a script's
// "input <folder>"; "input-cancel" or nothing queued chooses nothing),
// recorded as a prompt titled "選擇資料夾" whose text is the browser's title.
//
// Only a folder that exists is chosen: a text that names no folder is
// refused with a message box ("NG: 資料夾不存在: <path>") and nothing is
// chosen.
#include <optional>
#include <string>

#include "CString.h"
#include "afx_types.h"
#include "std_function.h"

constexpr DWORD BIF_RETURNONLYFSDIRS = 0x0001;
constexpr DWORD BIF_STATUSTEXT = 0x0004;
constexpr DWORD BIF_EDITBOX = 0x0010;

class CBrowseForFolder {
public:
    // owner is the window the browser belongs to (null: the main window);
    // title the text above the tree; initial the folder selected when it
    // opens. The browse root is always the desktop.
    CBrowseForFolder(void* owner = nullptr, const char* title = nullptr, const char* initial = nullptr,
                     DWORD flags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT);

    void set_flags(DWORD flags) { m_request.flags = flags; }
    DWORD get_flags() const { return m_request.flags; }
    int get_image() const { return m_image; }

    // The folder a folder typed without its whole path lies in (the
    // working folder when none is set): it is found there and answered
    // whole.
    void set_base(const char* base) { m_base = base ? base : ""; }

    // true with the chosen folder's path in folder; false when nothing was
    // chosen (folder left as it was).
    bool GetFolder(CString& folder);

    struct Request {
        void* owner = nullptr;
        std::string title, initial;
        DWORD flags = 0;
    };
    using Handler = std::function<std::optional<std::string>(const Request&)>;
    // Null restores the headless behaviour.
    static void set_handler(Handler handler);

private:
    Request m_request;
    std::string m_base;
    int m_image = 0;
};
