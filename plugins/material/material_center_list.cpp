#include "material_center_list.h"

#include "CKT_Material_Center.h"

CPtrList global_Material_Center_List;

void material_center_list_empty() {
    for (void* p : global_Material_Center_List) delete static_cast<CKT_Material_Center*>(p);
    global_Material_Center_List.RemoveAll();
}

std::vector<const CKT_Material_Center*> material_center_lines() {
    std::vector<const CKT_Material_Center*> lines;
    lines.reserve(static_cast<size_t>(global_Material_Center_List.GetCount()));
    for (void* p : global_Material_Center_List) lines.push_back(static_cast<const CKT_Material_Center*>(p));
    return lines;
}
