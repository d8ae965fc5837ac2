#pragma once
// The members' forces and the analysis program's rebar read from its files.
#include <vector>

#include "CString.h"
#include "std_function.h"

class CKT_Model;
class CKT_ForceFile;

// Every beam, then every column, then every brace of every story reads
// its forces from every force file (each member's read_forces); results
// are not examined.
void member_read_forces(CKT_Model& building);
// Every beam, then every column (followed by its init_rebars) of every
// story reads the analysis program's rebar. With the rebar in ETABS 9 or
// 2013 databases (program id 5 or 6), which members read one by one,
// nothing is read and "NGS" is reported.
void member_read_rebars(CKT_Model& building);
// Reads every beam's, column's and brace's forces from the first force
// file's tables "Beam Forces", "Column Forces" and "Brace Forces", each
// queried once, rows paired with stations by location (md_Tol_Loc). A
// member without rows for every basic load at every station keeps no
// forces (design refuses it). Each problem is reported and, when report
// is given, added to it as a line. 1 when every member got its forces;
// throws the text of a column or brace row at no station of its member.
int member_read_forces_ETABS8(CKT_Model& building, CString* report = nullptr);
// Attaches force files (taken over, in order) in place of the channel's
// and reads every beam's and column's forces from them into fresh
// records. All read: the old force files go, 1. Any member failing: the
// building keeps its force files and every member its stations and
// forces as they were, the new files are deleted, and report lists the
// failures ("<story> <member>: <text>"), 0. then, when given, runs after
// the reading as part of it (the rebar indexing): a CString it throws
// undoes everything too (members' rebar-status flags and the channel's
// rebar-ready flag included) and goes to report.
int member_read_forces_swap(CKT_Model& building, std::vector<CKT_ForceFile*> files, CString& report,
                            const std::function<void()>& then = {});
