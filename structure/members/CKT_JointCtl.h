#pragma once
// The joint tables of a point-described model: points by name (x and y are
// used), and for each member kind (columns, beams, braces, walls) the point
// names of each member by member name, in the order the member defines them.
// cal_connectivity turns a member's name into its points at the levels of
// its story. Whoever reads the point-described model fills the tables.
//
// md_Tol_Coincidence is the class-wide coincidence tolerance of joints:
// points closer than it are one joint.
#include <map>
#include <vector>

#include "CString.h"
#include "MKT_Vector3d.h"

class CRecord;

class CKT_JointCtl {
public:
    CKT_JointCtl() = default;
    virtual ~CKT_JointCtl() = default;
    CKT_JointCtl(const CKT_JointCtl&) = default;
    CKT_JointCtl& operator=(const CKT_JointCtl&) = default;

    // names: the member's point names from the table of its kind (beam,
    // brace, column, wall, tested in that order); points: each point's x and
    // y from the point table at the story's elevation, except column point 0
    // and wall points 0 and 1, which take the elevation of the next story in
    // the building's list (0 without one). A name missing from a table is
    // entered with an empty list, a point name missing from the point table
    // with (0, 0, 0). A member of another kind leaves names as they are and
    // points empty.
    virtual void cal_connectivity(CRecord* member, std::vector<CString>& names, std::vector<MKT_Vector3d>& points);

    std::map<CString, MKT_Vector3d> mo_Points;
    std::map<CString, std::vector<CString>> mo_Columns;
    std::map<CString, std::vector<CString>> mo_Beams;
    std::map<CString, std::vector<CString>> mo_Braces;
    std::map<CString, std::vector<CString>> mo_Walls;

    // Model length units.
    static double md_Tol_Coincidence;
};
