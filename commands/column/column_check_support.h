#pragma once
// What the column check commands share: the NG marks of columns and the
// stories chosen by a typed selection.
#include <vector>

#include "CString.h"

class CKT_Model;
class CKT_Floor;

// The building's columns (every kind, hidden ones too).
void column_check_columns(CKT_Model& building, std::vector<class CKT_Column*>& out);
// Clears mark `which` of every column of the building: how many had it.
long column_check_clear_marks(CKT_Model& building, int which);

// The stories of a typed selection: "all" every story (without the dummy
// base) that holds RC columns, else the building's own selection text
// ("2F, 4F~3F"), in the building's story order.
std::vector<CKT_Floor*> column_check_stories(CKT_Model& building, const CString& selection);

// The switch "use ProgressCtl" of a check command in the profile: key
// "mb_UseProgressCtl" ("%ld", default "1") of section; write 0 reads it
// (any number but 0 is on), else writes it.
void column_check_progress_io(const char* section, long write, int& flag);
