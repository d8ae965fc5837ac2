/*
 * Copies and stores the material's nine numeric values and its output name, next to the record
 * part. Assignment and copy share copy_values, so a new field has to be added there and in
 * Serialize.
 */
#include "CKT_Material.h"

#include "CArchive.h"

IMPLEMENT_SERIAL(CKT_Material, CRecord, 0)

CKT_Material& CKT_Material::operator=(const CKT_Material& other) {
    if (this == &other) return *this;
    CRecord::operator=(other);
    copy_values(other);
    return *this;
}

void CKT_Material::copy_values(const CKT_Material& other) {
    md_Weight = other.md_Weight;
    md_fc = other.md_fc;
    md_fy = other.md_fy;
    md_fys = other.md_fys;
    md_Mass = other.md_Mass;
    md_E = other.md_E;
    md_Poisson = other.md_Poisson;
    md_Es = other.md_Es;
    md_ecu = other.md_ecu;
    mo_Name_Output = other.mo_Name_Output;
}

// An empty output name falls back to the record's own name.
CString CKT_Material::get_name_output() const { return mo_Name_Output.IsEmpty() ? get_name() : mo_Name_Output; }

void CKT_Material::copy(CRecord* other) {
    CRecord::copy(other);
    if (auto* material = dynamic_cast<CKT_Material*>(other); material && material != this) copy_values(*material);
}

void CKT_Material::Serialize(CArchive& ar) {
    CRecord::Serialize(ar);
    // One list drives both writing and reading, so its order is the stored layout; inserting or
    // moving an entry would shift the values of materials already stored.
    double* values[] = {&md_Weight, &md_fc, &md_fy, &md_fys, &md_Mass, &md_E, &md_Poisson, &md_Es, &md_ecu};
    if (ar.IsStoring()) {
        for (double* v : values) ar << *v;
        ar << mo_Name_Output;
        return;
    }
    for (double* v : values) ar >> *v;
    ar >> mo_Name_Output;
}
