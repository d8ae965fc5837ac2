#pragma once
// An inner stirrup or tie set of a beam span: a closed hoop, a U stirrup or
// a cross tie laid in the span's section, in some of its three zones. The
// sets of a span hang under its rebar record (CVORN_MemberRebar_BeamRC) as
// children: they are stored, copied and deleted with it.
//
// Section coordinates: x across the width, y up the depth, 0 at the section
// centre (cm). The set's plane places it there: its origin is the set's
// centre (a hoop's or U stirrup's middle across, a horizontal tie's level,
// a vertical tie's place across); a vertical tie's x axis is (0, 1, 0) and
// its y axis (-1, 0, 0), every other set keeps the default axes.
//
// From two points picked on bars of the section (P1, P2), main bar diameter
// dm and stirrup diameter ds (set_from_points):
//   closed hoop, U stirrup   width = |P2.x - P1.x| + dm + ds,
//                            origin x = (P1.x + P2.x) / 2;
//   horizontal tie           origin y = P1.y - c opening up (direction 0),
//                            P1.y + c opening down, c = (dm + ds) / 2;
//   vertical tie             origin x = P1.x + c opening left (direction 0),
//                            P1.x - c opening right.
// The picked points are bar centres; a hoop wraps the bars' outsides, so it
// is one bar diameter wider, centre to centre of its legs, than the bars'
// centres plus one stirrup diameter; a tie's bend sits on the bar, half a
// main bar and half a tie bar off the bar's centre toward its hook.
//
// Text form, one line (the span's lines of the text model file):
//   SETA kind zones value bar ox oy oz xx xy xz yx yy yz width direction "name"
// bar the active table's bar name ("-" none). Stored form (version 1): the
// record part, then int32 kind, zones, value, bar size, direction, the
// plane (nine doubles) and double width.
#include <string>

#include "CRecord.h"
#include "MKT_ReferencePlane.h"
#include "MKT_Vector3d.h"

class CVORN_RebarUseSetA : public CRecord {
    DECLARE_SERIAL(CVORN_RebarUseSetA)

public:
    static constexpr long KIND_HOOP = 0, KIND_HOOP_U = 1, KIND_TIE = 2;
    // The zone bits: left, middle, right.
    static constexpr long ZONE_LEFT = 4, ZONE_MIDDLE = 2, ZONE_RIGHT = 1, ZONE_ALL = 7;

    CVORN_RebarUseSetA() = default;
    // A set of that kind, width and name, in every zone, with the default
    // plane; a vertical tie (kind 2, vertical) turns its axes.
    CVORN_RebarUseSetA(long kind, double width, const char* name, bool vertical = false);

    long get_kind() const { return ml_Kind; }
    // A tie whose x axis runs up the section.
    bool is_vertical_tie() const;
    // The zone mask from the three flags.
    static long zone_mask(long left, long middle, long right) {
        return (left ? ZONE_LEFT : 0) | (middle ? ZONE_MIDDLE : 0) | (right ? ZONE_RIGHT : 0);
    }
    // Whether the set lies in the zone of a section position (0 left, 1
    // middle, 2 right).
    bool in_position(int position) const;

    // The width or place from two picked points (section coordinates) and
    // the main and stirrup bar diameters, as the head of this file says.
    void set_from_points(const MKT_Vector3d& p1, const MKT_Vector3d& p2, double dm, double ds);

    // The record part, then every field.
    void copy(CRecord* other) override;
    bool same_as(const CVORN_RebarUseSetA& other) const;

    void Serialize(CArchive& ar) override;
    // The line of the text form, without its end.
    std::string inq_talm_line() const;
    // Whether a data line is a set's line (it begins with the tag).
    static bool is_talm_line(const CString& line);
    // Reads a line of the text form into the set: "" when taken, else why
    // not (the set is then left as it was).
    std::string read_talm_line(const CString& line);

    long ml_Kind = KIND_HOOP;
    long ml_Zones = ZONE_ALL;
    long ml_Value = 1;
    long ml_Size = -1;
    MKT_ReferencePlane mo_Plane;
    double md_Width = 25.0;
    long ml_Direction = 0;
};
