/*
 * Tries the open once; on failure the message box and *shown get the same text, and on success
 * *shown is left untouched.
 */
#include "file_open_prompt.h"

#include "MessageService.h"

bool open_file_or_say(CFile& file, const char* path, UINT flags, const char* lead, CString* shown) {
    if (file.Open(path, flags)) return true;
    const CString text = CString(lead) + path;
    AfxMessageBox(text, MB_OK);
    if (shown) *shown = text;
    return false;
}
