#pragma once
// The time-history runs of a building once its data set is read
// (time_history_file.h): the member check of the RC girders along the load
// direction, the joint displacements, the beams that left the elastic state,
// and the clearing of everything the data set brought. The data set is the
// building's (CKT_Building::get_TimeHistory), which also draws the step shown.
#include <vector>

#include "CString.h"

class CKT_Beam_RC;
class CKT_Model;
class CKT_Floor;
class CVORN_DLG_ProgressCtl_Std;

namespace vorn::time_history {

struct Check_Values;

// The member check: every beam of every story (without "Dummy-Base")
// elastic, then the RC girders parallel to the data set's direction (within
// 10°) checked story by story against the story's result file (the database
// folder followed by its force-step entry); withDialog runs it on a worker
// under the progress dialog. 1 when done (the data set's members-checked flag
// set); 0 when a story's text ended it ("NG: %s \n mission aborted !",
// reported and given in failure): every beam's state is then as before the
// run. Rows that run out are warned of, beam by beam (in warnings when
// given), and the run goes on.
int check_member(CKT_Model& building, int withDialog = 1, CString* failure = nullptr,
                 std::vector<CString>* warnings = nullptr);
// One story's part of the member check: its beams (in that order) against the
// result file at path, its table "Beam Forces" read once, the rows grouped
// by beam; answers the number of beams checked. A file that cannot be opened
// checks nothing (0, said as a warning); a file without the table, or with
// text where a number belongs, throws the text naming file and story.
long check_story_members(CKT_Floor& floor, CVORN_DLG_ProgressCtl_Std* dialog, const Check_Values& data,
                         const CString& path, std::vector<CKT_Beam_RC*>& beams);
// The joint displacements of the run: every joint's list sized to two floats
// (UX, UY in cm) a displayed step, filled from the table "Point
// Displacements" of each story's joint file where there is one. 1 when read
// (the joints-read flag set); 0 with the reason when the analysis channel has
// no force file ("NG: no force file") or no joint file held the table: the
// flag then stays clear.
int read_joint(CKT_Model& building, int withDialog = 1, CString* failure = nullptr);
// The RC beams, in story order, whose yield or failure point differs from
// the data set's elastic value.
void inq_status(CKT_Model& building, std::vector<CKT_Beam_RC*>& beams);
// Every story's isolators and every joint's displacements gone, the data set
// emptied and the beams' states back to its elastic value.
void clear(CKT_Model& building);

}  // namespace vorn::time_history
