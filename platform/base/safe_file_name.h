#pragma once
// File names made from model names. Stories, members and buildings are
// named in the model file, which may come from anyone: a name as part of a
// file name keeps the file in the folder it is written to and is a name
// every file system holds.
#include "CString.h"

// name as one part of a file name: folder separators, the characters file
// systems refuse (: * ? " < > |) and control characters each become "_",
// every ".." becomes "_"; an empty name or "." becomes "_". Other bytes
// (Chinese names in UTF-8 among them) stay as they are.
CString safe_file_name(const CString& name);

// A file name from a printf format with two "%s" (the format is ours, the
// two names the model's): "BM_%s_%s.TXT" with "2F" and "B1" gives
// "BM_2F_B1.TXT"; each name goes through safe_file_name first.
CString safe_file_name(const char* format, const CString& first, const CString& second);
