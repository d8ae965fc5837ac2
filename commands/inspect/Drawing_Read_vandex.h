#pragma once
// The Vandex part of talm's "Drawing_Read": "form=Vandex_columns;file=<xlsx>;"
// reads the column sheet of a Vandex workbook into drawings of its own,
// apart from the model (which it does not touch: the building only names
// the stories), and prints them as the column drawing block's standard
// records (one per drawing, the story as its row label, comments naming
// the fields before the first).
#include <string>

#include "CString.h"

class CKT_Building;

// 1 and the print in out; 0 and why when the workbook does not read (the
// reports of skipped rows go to the diagnostics sink either way).
int drawing_read_vandex_columns(CKT_Building* building, const CString& path, std::string& out, CString& why);
