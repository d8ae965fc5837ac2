#pragma once
// The mother file: the steel take-off list as a box-drawn table in code page
// 950. Four heading lines, one row per take-off line, a closing line.
// A row has 20 cells between "│": item number, story, name, section (規格),
// material, unit length (m per piece), quantity (pieces), multiple, total
// length (m), unit weight (kg/m), total weight (kg), paint area (m²), bolt
// kind, bolts per piece, bolts in all, stud kind, studs
// per piece, studs in all, 3-side paint, 4-side paint (m²/m), written
//   "│%4d│%8s│%14s│%16s│%8s│%8.3f│%4d│%4d│%8.1f│%6.2f│%10.1f│%8.1f│%14s│%4d│%4d│%12s│%6d│%6d│%6.1f│%6.1f│"
// by the generator; Save writes the story cell "%4s" under a heading of
// its own. Widths count display columns (a Chinese character two), as the
// code page's bytes did, so the columns line up.
//
// The reader takes both forms, UTF-8 or code page 950 (decided per file),
// LF or CRLF. It refuses, naming the file and the line, a file that is not
// a whole mother file: fewer than four heading lines, a first line that is
// no top border, a row that is not 20 cells between "│", a number cell that
// is no number (a blank one reads 0) or is below 0 or 1e9 and above, no
// closing line ("└", the file cut short), or anything but blank lines after
// it. The writer refuses a line whose numbers the reader would refuse.
#include <string>
#include <vector>

#include "CKT_Material_Center.h"
#include "CString.h"
#include "std_unique_ptr.h"

namespace mother_file {

enum class Form { generated, saved };

using Lines = std::vector<std::unique_ptr<CKT_Material_Center>>;

// The whole file as UTF-8: heading, rows numbered from 1 in the order
// given, closing line. False, with why, when a text cell holds "│" or a
// line break (the row could not be read back as written).
bool text_of(Form form, const std::vector<const CKT_Material_Center*>& lines, std::string& text, std::string& why);

// Writes the file in code page 950, replacing an old one only once the new
// one is whole. False, with why, when a text has no code page 950 form or
// the file cannot be written; the old file is then as it was.
bool write(const std::string& path, Form form, const std::vector<const CKT_Material_Center*>& lines,
           std::string& why);

// Reads the file at path into lines (emptied first). False, with why naming
// the file and, for a bad line, its number; lines then unspecified. opened
// tells whether the file could be opened at all.
bool read(const std::string& path, Lines& lines, std::string& why, bool* opened = nullptr);

}  // namespace mother_file
