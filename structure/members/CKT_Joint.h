#pragma once
// A joint of the analysis model: a named point where members meet. The
// building keeps every joint in its "Joints" list. The members, girder and
// column links of a joint come with the joint work; its stored form is the
// point's.
#include "CKT_Point3d.h"

class CKT_Joint : public CKT_Point3d {
    DECLARE_SERIAL(CKT_Joint)

public:
    CKT_Joint() = default;
    explicit CKT_Joint(const MKT_Vector3d& point) : CKT_Point3d(point) {}
    ~CKT_Joint() override = default;
};
