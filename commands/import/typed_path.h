#pragma once
// The file an import command is given in its typed arguments.
#include "CString.h"

// The path typed after the command name: the value of "path=" (the key in
// any case), else the whole text, trimmed.
CString typed_path(const char* args);
