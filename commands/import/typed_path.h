#pragma once
// The file an import command is given in its typed arguments.
#include "CString.h"

class CCmd;

// The path typed after the command name: the whole text, trimmed, when it
// holds no "="; else the value of "path=" (the key in any case), the text
// read against the command's argument table: false, with the message in
// error, on a refused item.
bool typed_path(const CCmd& command, const char* args, CString& path, CString& error);
