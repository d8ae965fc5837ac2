#pragma once
// The points a member of a point-described structure connects, in order:
// the first is its "from" point, the last its "to" point; members with more
// than two points list the others between. The points belong to whoever
// holds the structure points, not to the record, and are not stored with it:
// a record read back from the model file has no points until they are set
// again.
#include <vector>

#include "CKT_Structure.h"

class CKT_StructurePoint3d;

class CKT_Connectivity : public CKT_Structure {
    DECLARE_SERIAL(CKT_Connectivity)

public:
    CKT_Connectivity() = default;
    ~CKT_Connectivity() override = default;
    // The record part and the list of point pointers.
    CKT_Connectivity& operator=(const CKT_Connectivity& other);

    std::vector<CKT_StructurePoint3d*> points;

    // The list becomes exactly these two points.
    void set_points(CKT_StructurePoint3d* from, CKT_StructurePoint3d* to);
    // First and last point; null for an empty list.
    CKT_StructurePoint3d* get_from() const { return points.empty() ? nullptr : points.front(); }
    CKT_StructurePoint3d* get_to() const { return points.empty() ? nullptr : points.back(); }
    void get_points(CKT_StructurePoint3d*& from, CKT_StructurePoint3d*& to) const {
        from = get_from();
        to = get_to();
    }
    std::vector<CKT_StructurePoint3d*>& get_points() { return points; }
};
