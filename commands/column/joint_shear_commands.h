#pragma once
// What the two joint-shear commands share: the keys of the settings, the
// frames they may check, the run with its report and marks.
#include <map>
#include <vector>

#include "CString.h"
#include "command_args.h"

class CCmd3;
class CKT_Model;
class CKT_Frame;
class CVORN_Ctl_Check_BCShear;

// The arguments of the settings both commands take: direction, method,
// fai_mu, factor_fy, fai_vn, ratio, eqx, eqy.
std::vector<vorn::ArgSpec> bcshear_setting_args();
// Those settings, as read against the table, into ctl (the seismic loads
// not typed as the first force file's load types propose them); 0 with why
// on a load the force file does not hold.
int bcshear_read_settings(CKT_Model& building, const vorn::ArgValues& typed, CVORN_Ctl_Check_BCShear& ctl,
                          CString& why);
// The building's run over frames with its settings, the report written to
// path (tmp-Check_BC_Shear.txt in the model folder) and the NG joints
// marked; 0 with why when refused or not written, and when no joint could
// be checked (the report, written, says why for each frame); -1 when the run
// reported nothing: the file is left empty, nothing to open or mark. With
// use_progress the run goes to a worker under the progress dialog.
int bcshear_run_and_report(CKT_Model& building, std::vector<CKT_Frame*>& frames, CString& path, CString& why,
                           int use_progress = 0);
// Clears every column's joint-shear marks; the number that were set.
long clear_bcshear_marks(CKT_Model& building);
// The story names, the building's story range brought into them first.
void bcshear_clamp_range(CKT_Model& building, std::vector<CString>& names);
// The dialog rows both commands show: group 1 (file, direction; the caller
// adds its own rows after them) and group 2 (the factors and the method,
// the ids of the method and the lower-column share rows answered).
void bcshear_dialog_options(CCmd3& cmd, CVORN_Ctl_Check_BCShear& work, CString& path, CString& name);
void bcshear_dialog_factors(CCmd3& cmd, CVORN_Ctl_Check_BCShear& work, long& id_method, long& id_ratio);
// The "移除警告標記" button: the marks cleared, a beep when none was set.
void bcshear_clear_marks_button(CCmd3& cmd, CKT_Model* building);
// "clear_marks=Y" typed: the marks cleared, their number in the output, the
// model changed when any was set; what the command returns then.
long bcshear_clear_marks_typed(CCmd3& cmd, CKT_Model& building);
