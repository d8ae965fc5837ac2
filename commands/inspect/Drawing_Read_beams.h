#pragma once
// The beam part of talm's "Drawing_Read": "form=TYPE_K|SKETRA|Vandex;
// path=<file>;" reads a TYPE_K text, a SKETRA beam rebar text or a Vandex
// beam workbook into free drawings of their own, apart from the model
// (which it does not touch: the building only names the stories), and
// prints them as TYPE_K text.
#include <string>

#include "CString.h"

class CKT_Model;

// Whether form is one of the beam forms.
bool drawing_read_is_beam_form(const CString& form);
// 1 and the print in out; 0 and why when the file does not read, is no
// text of lines (empty, NUL bytes as UTF-16 has, CR-only line ends), reads
// no drawing or names a story the building lacks (nothing is printed then).
// note: what a TYPE_K text held that was not read (its first header that
// does not read, and the blocks from it on; rows before any header), ""
// when everything was read.
int drawing_read_beams(CKT_Model* building, const CString& form, const CString& path, std::string& out,
                       CString& why, CString& note);
