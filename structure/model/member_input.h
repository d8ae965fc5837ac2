#pragma once
// What the commands that put members into the model or edit them (the beam
// and column input on a story, the beam and column edit) share: how they
// refuse, the rule a member's name (or its name text) keeps, whether a name
// is taken on a story, the first free name of a name text and serial, and the
// row choosing among the building's frame sections.
#include "CString.h"

class CCmd;
class CKT_Floor;
class CKT_Frame_Section;
class CKT_Model;
class CRecord;

namespace member_input {

// Said in a box and in the output; a script's statement fails with it.
void refuse(const CString& text);

// Why a text cannot begin or be a member's name, or "": empty, a blank, a
// control character or one of ,;=|"' in it, or no code page 950 form. what
// names the text in the message ("名稱字首", "名稱").
CString name_fault(const CString& text, const char* what);

// Whether a beam of the story other than self bears the name: the story's
// beams and the members of its continuous beams (they come back to the
// story when their chain is taken apart).
bool beam_name_taken(CKT_Floor& story, const CString& name, const CRecord* self);
// Whether a column of the story other than self bears the name.
bool column_name_taken(CKT_Floor& story, const CString& name, const CRecord* self);

// The first "<text><n>" for n = serial, serial + 1, ... that no column of
// the story bears; next_serial is the serial after it: the serial as it was
// when the first candidate was free, else the number used + 1. False when
// the search would pass the serial's limit.
bool next_column_name(CKT_Floor& story, const CString& text, long serial, CString& name, long& next_serial);

// A grid row choosing among the building's frame sections; chosen is set
// when the user chooses. Answers the row's id.
long section_row(CCmd* command, const char* caption, CKT_Model* building, CKT_Frame_Section** chosen,
                 int enabled = 1);

}  // namespace member_input
