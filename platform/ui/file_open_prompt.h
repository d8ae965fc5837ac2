#pragma once
// Opening a file a command reads or writes, saying so when it cannot.
#include "CFile.h"

// Opens file at path with flags. When it cannot, shows "<lead><path>" in a
// message box (MB_OK) and answers false; the text shown goes to *shown when
// given, for a command that also puts it in the output pane.
bool open_file_or_say(CFile& file, const char* path, UINT flags, const char* lead, CString* shown = nullptr);
