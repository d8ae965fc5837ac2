#pragma once
// What the two joint-shear commands share: the keys of the settings, the
// frames they may check, the run with its report and marks.
#include <map>
#include <vector>

#include "CString.h"

class CKT_Building;
class CKT_Frame;
class CVORN_Ctl_Check_BCShear;

// direction, method, fai_mu, factor_fy, fai_vn, ratio, eqx, eqy into ctl;
// 0 with why on a bad value.
int bcshear_read_settings(CKT_Building& building, const std::map<CString, CString>& table,
                          CVORN_Ctl_Check_BCShear& ctl, CString& why);
// The frames that reach story indices [top, btm] with two columns and a beam.
void bcshear_candidate_frames(CKT_Building& building, long top, long btm, std::vector<CKT_Frame*>& out);
// The building's run over frames with its settings, the report written to
// path (tmp-Check_BC_Shear.txt in the model folder) and the NG joints
// marked; 0 with why when refused or not written.
int bcshear_run_and_report(CKT_Building& building, std::vector<CKT_Frame*>& frames, CString& path, CString& why);
// Clears every column's joint-shear marks; the number that were set.
long clear_bcshear_marks(CKT_Building& building);
