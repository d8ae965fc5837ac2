#include "CKT_StructurePoint3d.h"

#include "CAttribute_Obj.h"
#include "CKT_String.h"

IMPLEMENT_SERIAL(CKT_StructurePoint3d, CKT_Point3d, 0)

int CKT_StructurePoint3d::mbDisplay_Name = 1;

CKT_StructurePoint3d::CKT_StructurePoint3d() { name_label(); }

CKT_String& CKT_StructurePoint3d::name_label() {
    // Never deleted: points may still be drawn while static objects are torn
    // down at exit, and a record must not outlive the record registry.
    static CKT_String* const label = [] {
        auto* s = new CKT_String;
        s->set_text_size(30.0, 30.0);
        s->set_placement(1);
        s->set_option_bit(16, 1);
        for (int bit = 17; bit <= 19; ++bit) s->set_option_bit(bit, 0);
        return s;
    }();
    return *label;
}

void CKT_StructurePoint3d::copy(CRecord* other) {
    if (auto* point = dynamic_cast<CKT_Point3d*>(other); point && point != this) CKT_Point3d::operator=(*point);
}

void CKT_StructurePoint3d::disp_ele() {
    CKT_Point3d::disp_ele();
    if (!mbDisplay_Name) return;
    CKT_String& label = name_label();
    if (auto* attribute = dynamic_cast<CAttribute_Obj*>(label.get_attribute())) attribute->set_2drv(1);
    label.set_position(get_point());
    label.set_string(get_name());
    label.disp_ele();
}
