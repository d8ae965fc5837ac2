#pragma once
// What the column commands that change the model (the column input on a
// story, the column edit) share: how they refuse, the rule a column's name
// (or its name text) keeps, the first free name of a name text and serial,
// and the row choosing among the building's frame sections.
#include "CString.h"

class CCmd;
class CKT_Floor;
class CKT_Frame_Section;
class CKT_Model;
class CRecord;

namespace column_model_input {

// Said in a box and in the output; a script's statement fails with it.
void refuse(const CString& text);

// Why a text cannot begin or be a column's name, or "": empty, a blank, a
// control character or one of ,;=|"' in it, or no code page 950 form. what
// names the text in the message ("名稱").
CString name_fault(const CString& text, const char* what);

// Whether a column of the story other than self bears the name.
bool name_taken(CKT_Floor& story, const CString& name, const CRecord* self);

// The first "<text><n>" for n = serial, serial + 1, ... that no column of
// the story bears; next_serial is the serial after it: the serial as it was
// when the first candidate was free, else the number used + 1. False when
// the search would pass the serial's limit.
bool next_name(CKT_Floor& story, const CString& text, long serial, CString& name, long& next_serial);

// A grid row choosing among the building's frame sections; chosen is set
// when the user chooses. Answers the row's id.
long section_row(CCmd* command, const char* caption, CKT_Model* building, CKT_Frame_Section** chosen,
                 int enabled = 1);

}  // namespace column_model_input
