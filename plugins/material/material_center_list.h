#pragma once
// The mother file in memory: the take-off lines of the process, owned, in
// list order (the steel take-off's generation and read fill it, the reports
// read it).
#include <vector>

#include "CPtrList.h"

class CKT_Material_Center;

extern CPtrList global_Material_Center_List;

// Deletes every line and empties the list.
void material_center_list_empty();
// The lines, in list order.
std::vector<const CKT_Material_Center*> material_center_lines();
