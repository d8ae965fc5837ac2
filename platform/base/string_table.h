#pragma once
// Key/value tables read from texts (the map is kept out of string_helpers.h,
// which most sources include).
#include <map>

#include "CString.h"

// Reads "key=value;key=value" texts (the separators are sets of characters).
// Keys and values are trimmed of blanks; an item without a key separator is a
// key with an empty value; an empty key is skipped; a later item replaces an
// earlier one of the same key. Keys compare exactly. A value written in
// double quotes is taken whole, separators and all, without its quotes
// (path="C:/a;b/model.e2k";): any key can be given a path that holds a
// separator. Returns the number of items read; table is emptied first.
int string_2_table(const char* text, std::map<CString, CString>& table, const char* key_separators,
                   const char* item_separators);
