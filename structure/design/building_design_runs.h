#pragma once
// The whole-building design runs of beams and columns, the column capacity tables
// they need and the lists of members that fail.
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "CString.h"

class CKT_Model;
class CKT_Column_RC;
class CKT_Floor;
class CVORN_Capacity_Table;
class CVORN_DLG_ProgressCtl_Std;

// Each entry runs on the calling thread and hands its worker to the
// progress dialog, which runs it on one worker thread while the caller
// waits; the worker accepts a null dialog (then it runs on the caller's
// thread and nothing is shown). The two files are the caller's, open
// for writing; neither is closed here.
//
// The stories of a run are designed side by side on the program's kept
// threads, each story's members one after the other on one thread; the
// files, the drawings and what the members end with are the same on any
// number of threads. design_threads is how many: the environment variable
// VORN_DESIGN_THREADS when set (1 designs on one thread, more than 8 is 8),
// else one thread under four stories and the machine's cores (at most 8)
// from there. A value that is not a positive number sets refused (the
// commands refuse the run with it) and answers 1.
size_t design_threads(size_t stories, std::string& refused);
size_t design_threads(size_t stories);

// Beams: methods 1 (from forces, non-ductile), 2 (from forces, ductile
// girders) and 3 (bars of the analysis program). 0 when the run was
// cancelled, else 1.
// The drawings follow the designed beams and columns (the drawing part's
// design_update through CKT_Drawing_Part); the boxes the beam drawings'
// update would show on the worker go to held, which the entry shows
// when the run is over.
// changed_spans, when given, gets a line for each drawn span whose bars the
// run changed (as the log lists them).
int design_beams(CKT_Model& building, std::vector<CKT_Floor*>& floors, long method, FILE* calc, FILE* log,
                 std::vector<CString>* changed_spans = nullptr);
void _design_beams(CKT_Model& building, CVORN_DLG_ProgressCtl_Std* dlg, std::vector<CKT_Floor*>& floors, long method,
                   FILE* calc, FILE* log, std::vector<CString>& held, std::vector<CString>* changed_spans = nullptr);
// Columns: methods 4 (from forces, through the capacity tables) and 3
// (bars of the analysis program).
void design_columns(CKT_Model& building, std::vector<CKT_Floor*>& floors, long method, int load_combination,
                    int ductile_load, FILE* calc, FILE* log);
void _design_columns(CKT_Model& building, CVORN_DLG_ProgressCtl_Std* dlg, std::vector<CKT_Floor*>& floors,
                     long method, int load_combination, int ductile_load, FILE* calc, FILE* log);
// The capacity tables the columns need: found ones and new ones into
// needed (each once), new ones also into created, a line for each column
// of another shape into others; both lists sorted.
void prepare_RC_Column_tables(CKT_Model& building, std::vector<CKT_Column_RC*>& columns,
                              std::vector<CVORN_Capacity_Table*>& needed, std::vector<CVORN_Capacity_Table*>& created,
                              std::vector<CString>& others);
// The same, asking the user before new tables are computed: the number
// created, its negative when the user refused them, 0 when none was missing.
long prepare_RC_Column_tables_UI(CKT_Model& building, std::vector<CKT_Column_RC*>& columns);
// Per story, the RC beams (columns) whose design rebar fails their own
// validation, as a table and the members' messages appended to text.
void NG_message_inq_beam(CKT_Model& building, CString& text);
void NG_message_inq_column(CKT_Model& building, CString& text);
