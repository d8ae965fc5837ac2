#pragma once
// The user's story forces as a text file of our own, read for the story-shear
// settings: one force a line, "load story Fx Fy", the forces in tf, the
// fields separated by blanks, tabs or commas, lines ending in LF or CR LF
// (a UTF-8 byte-order mark at the start is skipped). Blank lines and lines
// whose first mark is "#" are skipped. Example:
//
//   # load  story  Fx(tf)  Fy(tf)
//   EQX     RF     30.5    0
//   EQX     2F     18.0    0
//   EQY     RF     0       30.5
//
// The whole file is checked before anything is taken: an unknown load
// (not a basic load of the force file) or story, a line without exactly
// four fields, a value that is not a finite number (in tf, or once turned
// into kgf), a carriage return inside a line (CR-only line ends), or the
// same load and story twice are refused with the line's number.
#include <string>
#include <vector>

#include "CString.h"

class CVORN_Auto_Seismic_User_Loads;

struct Story_Force {
    CString load;
    CString story;
    double fx = 0.0;  // kgf
    double fy = 0.0;  // kgf
};

// Reads the text: true with the forces in file order (converted to kgf), or
// false with the reason (naming the line) in error.
bool read_story_forces(const std::string& text, const std::vector<CString>& loads,
                       const std::vector<CString>& stories, std::vector<Story_Force>& forces, CString& error);

// Enters the forces: each load named in forces loses the entries it had,
// then gets the new ones in order (add_load). Loads not named keep theirs.
void enter_story_forces(const std::vector<Story_Force>& forces, CVORN_Auto_Seismic_User_Loads& loads);
