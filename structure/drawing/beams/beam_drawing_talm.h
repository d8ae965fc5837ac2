#pragma once
// What the readers and writers of the beam drawing block of the text model
// file (controller, sheets, drawings, spans) share: names written as one
// field, numbers read strictly, and the support text "C   60.00   50.00".
#include <vector>

#include "CString.h"
#include "CVORN_Support.h"

class CKT_DrawBeams;
class CRecord;
class CVORN_Ctl_CStdioFile;

namespace beam_drawing_talm {

// A name as one field: in double quotes when it is empty or holds a blank,
// a comma or a tab, as it stands otherwise.
CString field(const CString& name);
// A field as a number; a field that is none throws, naming the line.
double number(CVORN_Ctl_CStdioFile& file, const CString& text);
long whole(CVORN_Ctl_CStdioFile& file, const CString& text);
// The support's text: its kind's letter and width and depth in "%7.2f"
// (kind none with zeros).
CString support_text(const CVORN_Support& support);
// The three fields of a support into support (CVORN_Support::init): a kind
// letter other than C, G, B, W or X (exact case), or a negative width or
// depth, throws reader's text naming the line; support unchanged then.
void read_support(CVORN_Ctl_CStdioFile& file, const char* reader, const CString& letter, const CString& width,
                  const CString& depth, CVORN_Support& support);

// The beam drawings below the record (a sheet), in tree order; a drawing's
// own fields are not searched.
void drawings_below(CRecord* record, std::vector<CKT_DrawBeams*>& out);

}  // namespace beam_drawing_talm
