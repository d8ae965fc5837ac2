/*
 * Lets the reports read the shared mother file lines and empty the list.
 */
#include "material_center_list.h"

void material_center_list_empty() { global_Material_Center_List.clear(); }

// The pointers are borrowed and dangle once the list is cleared.
std::vector<const CKT_Material_Center*> material_center_lines() {
    std::vector<const CKT_Material_Center*> lines;
    lines.reserve(global_Material_Center_List.size());
    for (const auto& line : global_Material_Center_List) lines.push_back(line.get());
    return lines;
}
