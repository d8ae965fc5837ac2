#pragma once
// The take-off plug-in's own objects, one each for the process: the steel
// section database (empty until the first read of the tables) and the
// mother file in memory, its lines in file order. The material settings
// (global_CKT_Globals_Material) say whether a mother file is loaded and
// which file it is.
#include <vector>

#include "CKT_Material_Center.h"
#include "CKT_Steel_Table.h"
#include "std_unique_ptr.h"

extern CKT_Steel_DataBase global_Steel_DataBase;
extern std::vector<std::unique_ptr<CKT_Material_Center>> global_Material_Center_List;
