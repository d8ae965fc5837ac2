#pragma once
// The working planes of a building ("工作平面"): a list of the planes that
// commands place new records on. Each building owns one and shows it among
// its tree children; commands and readers reach it through their building
// (CKT_Building::get_WorkingPlaneCtl), so a building made to read a file
// into leaves every other building's planes alone. The list holds and
// stores what is added to it.
//
// The active working plane is where the input commands take points: an
// origin and a turn about the global Z axis (degrees, counter-clockwise
// from global X), the global plane (origin 0, no turn) at first. It lives
// with the session, not in the model file. An input command shows its rows
// (edit_ui) and hands them their notifications first (OnGridNotify).
#include "CRecords.h"
#include "MKT_ReferencePlane.h"

class CVORN_DLGx;

class CKT_WorkingPlaneCtl : public CRecords<CRecord*> {
    DECLARE_SERIAL(CKT_WorkingPlaneCtl)

public:
    CKT_WorkingPlaneCtl() = default;
    ~CKT_WorkingPlaneCtl() override = default;

    // The active plane; its origin and turn.
    const MKT_ReferencePlane& active_plane() const { return mo_Active; }
    const double* origin() const { return mo_Origin; }
    double angle() const { return md_Angle; }
    // Sets the active plane; false (nothing changed) for a value that is
    // not finite.
    bool set_active(const MKT_Vector3d& origin, double angle_degrees);
    // A point in working-plane coordinates in global coordinates, and back.
    MKT_Vector3d to_global(const MKT_Vector3d& on_plane) const { return mo_Active.map_pt(on_plane); }
    MKT_Vector3d to_plane(const MKT_Vector3d& global) const { return mo_Active.inverse_map_pt(global); }

    // The rows of the active plane in a command's dialog: group "工作平面",
    // point "原點" (x, y, z) and "旋轉角(度)" (-360 to 360). The rows'
    // count.
    long edit_ui(CVORN_DLGx* dlg);
    // A notification of the dialog: 1 when it changed the active plane
    // (the rows were its own), else 0.
    long OnGridNotify(CVORN_DLGx* dlg, unsigned long long code, long long item);

private:
    void make_active();

    MKT_ReferencePlane mo_Active;
    double mo_Origin[3] = {};
    double md_Angle = 0.0;
};
