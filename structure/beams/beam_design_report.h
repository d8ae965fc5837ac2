#pragma once
// The calculation report of an RC beam's design, as appended to the
// calculation file of a design run: non-ductile (method 1) and ductile
// (method 2), with the report options of the design control (thirteen
// switches, numbered from 1 below), and the table of the chosen bars that
// both share. Texts are those the engineers read; units as the design
// (cm, cm², kgf), forces of the per-combination rows in tf and tf·m,
// stations in m.
#include <string>
#include <vector>

#include "CString.h"
#include "beam_design.h"

class CKT_ForceFile;
class CVORN_DesignCtl_BeamRC;

namespace vorn::beam_design {

// What the report needs beyond the design.
struct ReportBeam {
    CString title;  // "<story> <beam>"
    std::vector<CKT_ForceFile*> files;
    bool in_group = false, marked = false;
    CString program_name;  // the analysis program (method 3)
};

// Report options, numbered as the design control's list (1..13).
enum ReportOption : int {
    OPT_GROUP_ONLY = 1,
    OPT_MARKED_ONLY,
    OPT_PARAMETERS,
    OPT_COMBO_TEXT,
    OPT_PROGRAM_BARS,
    OPT_SECTIONS,
    OPT_STATIONS,
    OPT_DETAILS,
    OPT_VC,
    OPT_TORSION,
    OPT_DUCTILE_STEPS,
    OPT_SEISMIC_SHEAR,
    OPT_BARS_BEFORE_AFTER
};
bool report_option(const CVORN_DesignCtl_BeamRC& ctl, int option);

// Appends the report of the design (null: the beam has no design) to out:
// 1 when written; 0 when options 1 or 2 leave the beam out, or its design
// failed (the report then ends with the reason).
int beam_report(const ReportBeam& beam, const BeamDesign* design, const CVORN_DesignCtl_BeamRC& ctl, CString& out);
int beam_report(const ReportBeam& beam, const BeamDesign* design, const CVORN_DesignCtl_BeamRC& ctl,
                std::string& out);

// The table of the bars chosen for the three sections.
void rebar_table(const CVORN_MemberRebar_BeamRC& rebar, const char* top_name, const char* bottom_name,
                 const char* title, CString& out);
void rebar_table(const CVORN_MemberRebar_BeamRC& rebar, const char* top_name, const char* bottom_name,
                 const char* title, std::string& out);

}  // namespace vorn::beam_design
