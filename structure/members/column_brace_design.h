#pragma once
// The design steps that RC columns and RC braces share: main bars from
// forces through the column design library (ties from the analysis
// program), and the take-over of the analysis program's section rebar.
#include <vector>

#include "CString.h"
#include "column_design_run.h"

class CKT_Material;
class CKT_Member_Line;
class CKT_Parameter_RC_Column;
class CVORN_Capacity_Table;
class CVORN_Force;

struct Column_Brace_Design_Options {
    // Re-initialise the records of a designed set that is already sized
    // (columns); braces keep them as they are.
    bool reset_designed_set = true;
    // The area that stands in for a failed take-over that the design
    // settings let pass (columns: their stored main steel area); null keeps
    // the rebar as it is (braces).
    const double* stored_area = nullptr;
};

// Main bars from the forces, the bars as laid out checked against every
// force (the next layout taken while one fails), the shear of every force
// (Vc with its axial force) and the hoops that meet it and the confinement.
// 1 when the design ran; 0 after a failure, which is shown, kept as the
// member's status text "柱設計失敗:\n<member>, 因為<reason>" and marked by
// design result code 1 (the message box left out when the run logs its
// failures).
int column_brace_design_by_forces(CKT_Member_Line& member, CKT_Material& material, CKT_Parameter_RC_Column& parameter,
                                  double cover, std::vector<CVORN_Force>& forces, std::vector<double>& As,
                                  std::vector<double>& fai, CVORN_Capacity_Table*& table, CString& text,
                                  const Column_Brace_Design_Options& options, const Column_Design_Run& run);
// 1; a failed take-over that the design settings do not let pass is thrown on.
int column_brace_design_by_analyzing_program(CKT_Member_Line& member, CKT_Material& material,
                                             CKT_Parameter_RC_Column& parameter, double cover, CString& text,
                                             const Column_Brace_Design_Options& options);
