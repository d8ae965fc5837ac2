#pragma once
// A named point of a structure described as points and the members between
// them (see CKT_Connectivity). It can show its name beside it: all structure
// points share one name label, and whether they show it is a class-wide
// switch.
#include "CKT_Point3d.h"

class CKT_String;

class CKT_StructurePoint3d : public CKT_Point3d {
    DECLARE_SERIAL(CKT_StructurePoint3d)

public:
    // The first construction sets up the shared name label.
    CKT_StructurePoint3d();
    ~CKT_StructurePoint3d() override = default;
    CKT_StructurePoint3d& operator=(const CKT_StructurePoint3d& other) {
        CKT_Point3d::operator=(other);
        return *this;
    }

    // Whether structure points show their names (1 at start).
    static int mbDisplay_Name;
    static int get_display_name() { return mbDisplay_Name; }
    static void set_display_name(int on) { mbDisplay_Name = on; }

    // Takes the point part of another point (coordinates, size, display and
    // the record part; not the attribute values). Any other record leaves
    // this point as it is.
    void copy(CRecord* other) override;
    // The point; then, while names are shown, the shared label with the
    // point's name at the point's coordinates, drawn flat in the view.
    void disp_ele() override;

private:
    // Text size 30 by 30, placement 1 (the name starts at the point), option
    // bit 16 set and bits 17 to 19 clear; otherwise a fresh text record.
    // Made once and kept for the life of the process.
    static CKT_String& name_label();
};
