/*
 * Defines the steel database and line list shared by the take-off commands.
 */
#include "material_cmd_globals.h"

CKT_Steel_DataBase global_Steel_DataBase;
std::vector<std::unique_ptr<CKT_Material_Center>> global_Material_Center_List;
