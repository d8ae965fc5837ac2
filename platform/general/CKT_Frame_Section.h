#pragma once
// A section of line members (columns, beams, braces): the building keeps
// them in "Frame Sections", members point to them. Here it carries its
// material (a reference to a record of the building's "Materials", not
// owned); its shape and sizes come with the section work.
//
// Stored form (after the record part): the material as a pointer id.
#include "CRecord.h"

class CKT_Material;

class CKT_Frame_Section : public CRecord {
    DECLARE_SERIAL(CKT_Frame_Section)

public:
    CKT_Frame_Section() = default;
    ~CKT_Frame_Section() override = default;

    CKT_Material* get_pMaterial() const { return mp_Material; }
    void set_pMaterial(CKT_Material* material) { mp_Material = material; }

    void Serialize(CArchive& ar) override;

private:
    CKT_Material* mp_Material = nullptr;
};
