#pragma once
// The time-history data file (".this") of a building: written from and read
// into the building's data set (CKT_Building::get_TimeHistory), with the
// member states of its RC beams, the ground grid and the isolators.
#include "CString.h"

class CKT_Model;

namespace vorn::time_history {

// The data file name in the model folder (get_database_filepath followed by
// name), profile-style. Reading takes the whole file, and the ground-motion
// file it names, into a fresh data set; only when all of it was read does it
// replace the building's data set, set the RC beams' member states (the
// elastic id where a row gives none), lay out the ground grid and make the
// isolators anew. A failure throws a CString (the file's section, key, row)
// and leaves data set, beams and isolators as they were. Saving writes the
// whole file at once through a temporary file; throws a CString when it
// cannot.
void save_data(CKT_Model& building, const CString& name);
void read_data(CKT_Model& building, const CString& name);
// The ground grid over the building's joints at the ground story's level.
void calculate_ground(CKT_Model& building);
// The isolators between the isolator story and the story below it; the
// isolator lists of all stories are emptied first. Answers their number.
long create_isolators(CKT_Model& building);

}  // namespace vorn::time_history
