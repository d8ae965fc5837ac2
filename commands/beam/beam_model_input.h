#pragma once
// What the beam commands that change the model (the beam input on a story,
// the beam edit) share: how they refuse, the rule a beam's name (or a name
// prefix) keeps, and the row choosing among the building's frame sections.
#include "CString.h"

class CCmd;
class CKT_Floor;
class CKT_Frame_Section;
class CKT_Model;
class CRecord;

namespace beam_model_input {

// Said in a box and in the output; a script's statement fails with it.
void refuse(const CString& text);

// Why a text cannot begin or be a beam's name, or "": empty, a blank, a
// control character or one of ,;=|"' in it, or no code page 950 form. what
// names the text in the message ("名稱字首", "名稱").
CString name_fault(const CString& text, const char* what);

// Whether a beam of the story other than self bears the name: the story's
// beams and the members of its continuous beams (they come back to the
// story when their chain is taken apart).
bool name_taken(CKT_Floor& story, const CString& name, const CRecord* self);

// A grid row choosing among the building's frame sections; chosen is set
// when the user chooses. Answers the row's id.
long section_row(CCmd* command, const char* caption, CKT_Model* building, CKT_Frame_Section** chosen,
                 int enabled = 1);

}  // namespace beam_model_input
