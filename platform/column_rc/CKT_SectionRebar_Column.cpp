/*
 * Turns the design steel of one column station into a report row, archive bytes and a label text.
 * The steel value, its governing case and its check are held apart, in value(), mo_ID and
 * ml_Check, so one item index must mean the same thing in all three.
 */
#include "CKT_SectionRebar_Column.h"

#include <cstdint>

#include "CArchive.h"
#include "CKT_String.h"

void CKT_SectionRebar_Column::convert_data(CString& out, const char* label,
                                           const std::vector<CKT_ForceFile*>& files) const {
    out.AppendFormat("%15s%16.3lf%10s%12.4lf%10s%12.4lf%10s\n", label ? label : "", md_As,
                     mo_ID[ITEM_LONGITUDINAL].inq_name(files).GetString(), md_Av_s22,
                     mo_ID[ITEM_SHEAR22].inq_name(files).GetString(), md_Av_s33,
                     mo_ID[ITEM_SHEAR33].inq_name(files).GetString());
}

void CKT_SectionRebar_Column::convert_data(CString& out, double location,
                                           const std::vector<CKT_ForceFile*>& files) const {
    CString label;
    label.Format("%.2lf", location / 100.0);
    convert_data(out, label, files);
}

void CKT_SectionRebar_Column::Serialize(CArchive& ar) {
    for (int item = 0; item < 3; ++item) {
        CVORN_ForceID& id = mo_ID[item];
        if (ar.IsStoring()) {
            // The value is narrowed to a float here, so a record read back keeps about seven
            // significant digits of its double.
            ar << static_cast<float>(value(item)) << static_cast<int32_t>(id.ml_Type) << static_cast<int32_t>(id.ml_File)
               << static_cast<int32_t>(id.ml_Load) << static_cast<int32_t>(id.ml_Loc)
               << static_cast<int32_t>(ml_Check[item]) << static_cast<int32_t>(0);
            continue;
        }
        float v = 0.0f;
        int32_t f[6] = {};
        ar >> v;
        // All six integers are read though only five are used; skipping the sixth, the zero
        // written above, would put the next item out of step.
        for (int32_t& x : f) ar >> x;
        value(item) = v;
        id.set(f[0], f[1], f[2], f[3]);
        ml_Check[item] = f[4];
    }
}

void CKT_SectionRebar_Column::draw(const std::function<void(void*)>& draw, double, CKT_String& label) const {
    CString text;
    text.Format("As=%.2lf V22=%.4lf V33=%.4lf", md_As, md_Av_s22, md_Av_s33);
    label.set_string(text);
    if (draw) draw(&label);
    else label.disp_ele();
}
