#pragma once
// The building's floor groups (runs of neighbouring stories designed and drawn
// alike, one list for beams and one for columns) and the member groups of its
// stories.
#include <vector>

#include "CString.h"

class CKT_Model;
class CKT_Group;
class CStringArray;
class CVORN_FloorGroup;
struct CRuntimeClass;

// Which floor-group list a member class selects: beams, columns (no brace)
// or none.
enum class FloorGroupSide { none, beam, column };
FloorGroupSide floorgroup_side(const CRuntimeClass* cls);
// The names of all groups of that class over all stories, each once, in
// byte order.
void group_inq_group_names(CKT_Model& building, const CRuntimeClass* cls, std::vector<CString>& out);
void floorgroup_get_table_GroupName_beam(CKT_Model& building, std::vector<CString>& out);
// Every group of that class of every story, in story order (beam groups
// for a beam class, column groups for a column class that is no brace).
void floorgroup_get_groups(CKT_Model& building, const CRuntimeClass* cls, std::vector<CKT_Group*>& out);
// Per story, the group of that class and name, in story order.
void floorgroup_get_groups(CKT_Model& building, const CRuntimeClass* cls, const char* name,
                           std::vector<CKT_Group*>& out);
// The beam vector for a beam class, the column vector for a column class
// that is no brace; null for any other class.
std::vector<CVORN_FloorGroup>* floorgroup_get(CKT_Model& building, const CRuntimeClass* cls);
void floorgroup_get(CKT_Model& building, const CRuntimeClass* cls, std::vector<CVORN_FloorGroup*>& out);
// The first floor group whose name (by_name != 0) or short name equals
// text exactly; null when none.
CVORN_FloorGroup* floorgroup_inq(CKT_Model& building, const CRuntimeClass* cls, int by_name, const char* text);
// The names or short names of the class's floor groups, in order.
void floorgroup_inq(CKT_Model& building, const CRuntimeClass* cls, int by_name, CStringArray& out);
// Index of the first floor group holding get_floor_visible(first); -1
// when there is none.
long get_FloorGroup_visible(CKT_Model& building, const CRuntimeClass* cls, int first);
// Rebuilds the class's floor groups: maximal runs of neighbouring stories
// (without the base story) with one floor-group id, then their names.
void floorgroup_update(CKT_Model& building, const CRuntimeClass* cls);
