#pragma once
// The user's story forces, grouped by seismic load name: mo_Load_Names and
// mo_Loads run in parallel, one entry list per name, in the order added.
#include <vector>

#include "CString.h"
#include "CVORN_Seismic_User_Load.h"

class CArchive;

class CVORN_Auto_Seismic_User_Loads {
public:
    // Appends a story force to the list of the load (names compare exactly);
    // an unknown load name gets a new list. A second force for the same story
    // is kept too; lookups find the first.
    void add_load(const CString& load, const CString& name1, const CString& story, const CString& name3, double x,
                  double y, double z);
    // The component (0 X, 1 Y, 2 the third value) of the first force of the
    // load for the story: 1. Unknown load, story or component: 0, value 0.
    int inq_User_load(const CString& load, const CString& story, long component, double& value) const;

    // 4-byte count and the names; 4-byte count of lists, each a 4-byte count
    // and its forces. A file whose two counts differ, or whose counts do not
    // fit in what is left, throws a CString and leaves the loads as they were.
    void Serialize(CArchive& ar);

    std::vector<CString> mo_Load_Names;
    std::vector<std::vector<CVORN_Seismic_User_Load>> mo_Loads;
};
