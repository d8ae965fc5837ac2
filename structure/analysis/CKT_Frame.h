#pragma once
// A frame line: the vertical plane through a grid line that holds, story by
// story, the members lying in it. The building keeps its frame lines in
// "Frames"; a frame line keeps one floor frame per story it crosses in its
// list "Floors" (its one field), and owns them.
//
// Geometry. init_data takes the line's two ends; the frame axes are U, the
// line's direction in plan, V the vertical, and W = U x V the normal of the
// plane. Frame coordinates of a point are its offsets from the start point
// along U, V and W: x along the line, y up, z off the plane.
//
// Story shear. The frame's sign (+1 or -1) and angle (degrees, 0 to 90)
// between its U axis and the direction of the story-shear run.
//
// Labels. The frame owns the text record that its floor frames use to write
// their story's name in the frame view.
//
// The frame parameters (CKT_Parameters_Frame) are one set for the process.
//
// Stored form (after the record part): start and end point, U, V, W, the
// story-shear sign and angle (doubles), the floor frames.
#include <map>
#include <vector>

#include "CKT_FloorFrame.h"
#include "CKT_Parameters_Frame.h"
#include "CKT_String.h"
#include "CKT_Structure.h"
#include "CRecords.h"
#include "MKT_Vector3d.h"

class CKT_Beam;
class CKT_Floor;

class CKT_Frame : public CKT_Structure {
    DECLARE_SERIAL(CKT_Frame)

public:
    CKT_Frame();
    ~CKT_Frame() override;
    // The record part, the geometry, the story-shear values and a copy of
    // every floor frame (each copy lists the same members).
    CKT_Frame& operator=(const CKT_Frame& other);

    // ---- geometry -----------------------------------------------------------
    // Stores the two ends and computes the axes: 1; 0 when the ends coincide
    // in plan (the axes stay as they were).
    int init_data(MKT_Vector3d p1, MKT_Vector3d p2);
    // Copies the axes into the arguments that are not null.
    void get_UVW(MKT_Vector3d* u, MKT_Vector3d* v, MKT_Vector3d* w) const;
    const MKT_Vector3d& get_start() const { return mo_Start; }
    const MKT_Vector3d& get_end() const { return mo_End; }
    // The point in frame coordinates.
    void transform_pt(const MKT_Vector3d& p, MKT_Vector3d& out) const;
    // Signed distance of the point from the frame plane.
    double pt_2_plane(const MKT_Vector3d& p) const;
    // 1 when the point lies within Tolerance.Normal_Deviation of the plane.
    int pt_on_plane(const MKT_Vector3d& p) const;
    // Both angles (degrees) brought into [0, 360]: 1 when they differ, or
    // differ from opposite, by less than Tolerance.Degree_Parallel.
    static int is_parallel2(double a, double b);

    // ---- floor frames ---------------------------------------------------------
    CRecords<CKT_FloorFrame*>& get_FloorFrames() { return mo_FloorFrames; }
    // The floor frame of that story, or null.
    CKT_FloorFrame* inq_floor_frame(CKT_Floor* story);
    // A floor frame joins the list: 1 (0 when the list refuses it). A line
    // member or a wall goes, in frame order, into the floor frame of its
    // story, made when the frame has none: 1; a member outside a story is
    // reported, 0. Anything else: 0.
    int add_record(CRecord* record) override;
    // Deletes the floor frames, then the children.
    void empty() override;

    // ---- story shear ------------------------------------------------------------
    // The sign and angle between the U axis and the plan direction at the
    // given angle (radians from the X axis): the sign of their dot product
    // (+1 when 0) and the angle between the two lines, 0 to 90 degrees.
    void UShear_calculate_degree(double radians);
    void UShear_get_params(double& sign, double& angle) const {
        sign = md_UShear_Sign;
        angle = md_UShear_Angle;
    }

    // ---- drawings -------------------------------------------------------------
    // The best beam-name rank over the floor frames whose story's field id
    // lies in [first_id, last_id] (CKT_FloorFrame::rank_beam_names); rank and
    // number are 2147483647 when no name ranks.
    void rank_1_beam_name(long flag, long first_id, long last_id, long& rank, long& number);
    // The text record that floor frames write their story's name with.
    CKT_String& get_Label_Floor() { return mo_Label_Floor; }

    // ---- class-wide parameters ---------------------------------------------------
    static CKT_Parameters_Frame& get_parameters() { return mo_Parameters; }
    static void set_parameters(CKT_Parameters_Frame& parameters) { mo_Parameters = parameters; }
    static CKT_Parameters_Frame mo_Parameters;

    void Serialize(CArchive& ar) override;

private:
    MKT_Vector3d mo_Start;
    MKT_Vector3d mo_End;
    MKT_Vector3d mo_U{1.0, 0.0, 0.0};
    MKT_Vector3d mo_V{0.0, 0.0, 1.0};
    MKT_Vector3d mo_W{0.0, -1.0, 0.0};
    double md_UShear_Sign = 1.0;
    double md_UShear_Angle = 0.0;
    CRecords<CKT_FloorFrame*> mo_FloorFrames;
    CKT_String mo_Label_Floor;
};
