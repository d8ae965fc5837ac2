#pragma once
// The open and save file dialogs. The program installs a handler that shows
// its own dialog; without one (talm, tests) the path is the next text queued
// for prompts (a script's "input <path>"; "input-cancel" or nothing queued
// cancels), recorded as a prompt titled "開啟檔案" or "儲存檔案" that names the
// filter's first description ("開啟檔案: RC Beam Input(*beam*.txt)").
//
// A path without an extension takes the default extension. With
// OFN_FILEMUSTEXIST a path that names no file is refused with a message box
// ("NG: 檔案不存在: <path>") and the dialog answers IDCANCEL.
//
// With OFN_ALLOWMULTISELECT the dialog takes several files: the handler
// answers them joined by ";" (a headless "input a.txt;b.txt"), blanks
// around each and empty parts left out, each taking the default extension
// and checked as above; GetPathNames gives them in the order chosen. A path
// holding ";" cannot be told apart from two paths: a handler that finds one
// among the files chosen refuses it with its name (refuse_multiple_path).
#include <optional>
#include <string>
#include <vector>

#include "CString.h"
#include "afx_types.h"
#include "std_function.h"

constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

class CFileDialog {
public:
    // open TRUE for an open dialog, FALSE for a save dialog; filter as MFC
    // writes it: "RC Beam Input(*beam*.txt)|*beam*.txt|".
    CFileDialog(BOOL open, const char* default_ext = nullptr, const char* file_name = nullptr, DWORD flags = 0,
                const char* filter = nullptr);

    // IDOK with the path chosen, or IDCANCEL.
    int DoModal();
    // The first path chosen.
    CString GetPathName() const { return mo_Paths.empty() ? CString() : mo_Paths.front(); }
    // Every path chosen (one without OFN_ALLOWMULTISELECT).
    const std::vector<CString>& GetPathNames() const { return mo_Paths; }

    // The dialog's title and the folder it opens in, as MFC's m_ofn names
    // them; null for the defaults ("開啟檔案" or "儲存檔案", the current
    // folder). Set before DoModal. A relative path chosen in a dialog that
    // opens in a folder names a file of that folder.
    struct {
        const char* lpstrTitle = nullptr;
        const char* lpstrInitialDir = nullptr;
    } m_ofn;

    struct Request {
        bool open = true;
        bool multiple = false;  // OFN_ALLOWMULTISELECT: several paths joined by ";"
        std::string default_ext, file_name, filter;
        std::string title, initial_folder;  // empty for the defaults
    };
    // The box of a path that holds ";" among several chosen: "NG: 路徑含有
    // \";\", 不能多選: <path>"; the dialog then answers IDCANCEL.
    static void refuse_multiple_path(const std::string& path);
    using Handler = std::function<std::optional<std::string>(const Request&)>;
    // Null restores the headless behaviour.
    static void set_handler(Handler handler);

private:
    Request m_request;
    DWORD m_flags;
    std::vector<CString> mo_Paths;
};
