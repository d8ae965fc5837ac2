#pragma once
// The Vandex part of talm's "Drawing_Read": "form=Vandex_columns;file=<xlsx>;"
// reads the column sheet of a Vandex workbook into drawings of its own,
// apart from the model (which it does not touch: the building only names
// the stories), and prints them as a column drawing block in the standard
// records: one sheet, one table with a row per story ("?" where the model
// lacks the story) and a column line per column name, with comments; the
// print reads back with "form=columns" and prints the same.
#include <string>

#include "CString.h"

class CKT_Model;

// 1 and the print in out (code page 950 with cp950, else UTF-8); 0 and why
// when the workbook does not read (the reports of skipped rows go to the
// diagnostics sink either way).
int drawing_read_vandex_columns(CKT_Model* building, const CString& path, std::string& out, CString& why,
                                int cp950 = 0);
