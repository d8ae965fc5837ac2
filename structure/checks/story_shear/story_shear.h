#pragma once
// The story-shear check ("極限層剪力計算"): for one push direction, each
// chosen frame's pass (its members' probable moments and column shears), the
// story forces and shears of the seismic load, and the report with the
// frames' sections and the ratio check Vp/Ve. The settings are the
// building's (CKT_Building::UShear_get_ctl: the model file keeps them).
#include <vector>

#include "CString.h"
#include "CVORN_UShear_Notes.h"

class CKT_Model;
class CKT_Frame;
class CStdioFile;
class CVORN_Ctl_UShear;
class CVORN_DLG_ProgressCtl_Std;

namespace story_shear {

// What a run comes to: written 1 when it wrote its report, 0 when it
// refused (bad direction, loads or combination: one message box); and its
// notes, the worked examples and the warnings the report carries.
// How the user gives the story forces of a seismic load (nothing else
// fills them), for the report and the run's line.
extern const char* const kStoryForcesHow;

struct Result {
    int written = 0;
    // The stories of the range rated (a story whose seismic shear is 0 is
    // not: the seismic load has no story forces there).
    long rated = 0;
    // The frames whose calculation failed (their reason in the report), and
    // the first one's reason.
    long frames_failed = 0;
    CString first_failure;
    CVORN_UShear_Notes notes;
};

// One push direction (0 +X, 1 +Y, 2 -X, 3 -Y) over the chosen frames under
// the progress dialog; the report goes to file (open for writing). names
// are the columns whose worked example the report shows.
Result run(CKT_Model& building, long direction, std::vector<CKT_Frame*>& frames, std::vector<CString>& names,
           CStdioFile& file);
// The worker; dlg may be null.
Result run_on(CKT_Model& building, CVORN_DLG_ProgressCtl_Std* dlg, long direction, std::vector<CKT_Frame*>& frames,
              std::vector<CString>& names, CStdioFile& file);
// Story forces F and running seismic shears Ve (from the top) of the
// settings' range for the current direction's seismic load: 1.
int story_shears(CKT_Model& building, CVORN_Ctl_UShear& ctl, std::vector<double>& F, std::vector<double>& Ve);
// The frames that take part in a push at angle degrees: within the
// settings' largest angle and valid for the check.
void frames_of_push(CKT_Model& building, double angle, std::vector<CKT_Frame*>& frames);

}  // namespace story_shear
