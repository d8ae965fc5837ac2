#pragma once
// The per-story drivers of the whole-building design runs
// (design_runs_floor.cpp), and the clearing of a story's designed rebar.
#include <cstdio>
#include <vector>

class CKT_Beam_RC;
class CKT_Floor;
class CVORN_DLG_ProgressCtl_Std;
struct CRuntimeClass;

namespace vorn::story_design {

// Each designs the story's RC members, writes their design details to calc
// and a line per failed member to log, and answers the number of RC members
// whose design failed; dlg may be null. With designed given, the designed
// beams are appended to it in order and their reports are left to the
// caller (calc is not written).
long beam_design_by_forces(CKT_Floor& story, CVORN_DLG_ProgressCtl_Std* dlg, FILE* calc, FILE* log, int ductile,
                           std::vector<CKT_Beam_RC*>* designed = nullptr);
long beam_design_by_analyzing_program(CKT_Floor& story, CVORN_DLG_ProgressCtl_Std* dlg, FILE* calc, FILE* log,
                                      std::vector<CKT_Beam_RC*>* designed = nullptr);
long column_design_by_forces(CKT_Floor& story, CVORN_DLG_ProgressCtl_Std* dlg, FILE* calc, FILE* log,
                             int load_combination, int ductile_load);
long column_design_by_analyzing_program(CKT_Floor& story, CVORN_DLG_ProgressCtl_Std* dlg, FILE* calc, FILE* log);

// Resets the rebar of every member of the story's beam list (a beam kind),
// else of its brace list (a brace kind), else of its column list (a column
// kind); any other kind does nothing.
void empty_rebars(CKT_Floor& story, const CRuntimeClass* kind);

}  // namespace vorn::story_design
