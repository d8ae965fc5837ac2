#pragma once
// The DXF import's converters: one read element (CDxfIN) in, one new
// geometry record out, which the caller owns, coloured with the element's
// colour (0x00BBGGRR). Each answers null, and why in `why` when given, for
// an element it cannot make a sound record of: too few points for its
// kind, a number that is not finite, a radius or size that is not above 0,
// a spline whose counts disagree (the coordinate list must hold exactly the
// points, the knot values, their multiplicities and the weights the counts
// say; the multiplicities, whole numbers, must add up to the points plus
// the order; the weights be none or one a point).
//
//   dxfin_Point3d   CKT_Point3d at the first point.
//   dxfin_Ployline  CKT_Polyline through the point-count points.
//   dxfin_Circle    CKT_Circle about the first point; when the angle value
//                   is 2 pi (within 0.0001) the arc from the second point to
//                   the third (counter-clockwise when the flag is not 0), or
//                   the straight polyline between them when no arc of the
//                   circle runs so.
//   dxfin_Ellipse   CKT_Ellipse about the first point, sizes and rotation
//                   as read, the arc from the second point to the third, or
//                   the straight polyline between them as above.
//   dxfin_Spline    CKT_Curve_Primary holding the B-spline of the element's
//                   order, control points, knots and (when any) weights.
//   dxfin_String    CKT_String at the first point, turned by the rotation
//                   (radians) about z; height the first size, width the
//                   second; placement the flag's low byte.
#include <string>

class CDxf_Element;
class CRecord;

CRecord* dxfin_Point3d(CDxf_Element* element, std::string* why = nullptr);
CRecord* dxfin_Ployline(CDxf_Element* element, std::string* why = nullptr);
CRecord* dxfin_Circle(CDxf_Element* element, std::string* why = nullptr);
CRecord* dxfin_Ellipse(CDxf_Element* element, std::string* why = nullptr);
CRecord* dxfin_Spline(CDxf_Element* element, std::string* why = nullptr);
CRecord* dxfin_String(CDxf_Element* element, std::string* why = nullptr);
