#pragma once
// The base of the solid models that members own (their 3-D body). The kinds
// of solid (extrusions of a section, pieces cut from a member) derive from it
// and answer whether a point lies inside; the base holds no volume, so no
// point lies inside it.
//
// Stored form: the record part; the kinds add their geometry after it.
#include "CRecord.h"
#include "MKT_Vector3d.h"

class CVORN_SolidModel : public CRecord {
    DECLARE_SERIAL(CVORN_SolidModel)

public:
    CVORN_SolidModel() = default;
    ~CVORN_SolidModel() override = default;

    // 1 when p lies inside the solid; the base has no volume: 0.
    virtual int pt_is_inside(MKT_Vector3d& p);

    void Serialize(CArchive& ar) override;
};
