#pragma once
// The mother file in memory as the reports read it: its lines in list order
// (the list itself is the plug-in's, material_cmd_globals.h).
#include <vector>

#include "material_cmd_globals.h"

// Deletes every line and empties the list.
void material_center_list_empty();
// The lines, in list order.
std::vector<const CKT_Material_Center*> material_center_lines();
