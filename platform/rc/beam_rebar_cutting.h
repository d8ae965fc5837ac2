#pragma once
// Cut-off lengths of the main bars of a beam span, measured from the
// support faces (cm, or any unit the clear lengths share).
//
// At each end the rule works on the two clear spans beside that support:
// Ln1, the span's own clear length Ln, and Ln2, the neighbouring span's
// (the span's own when there is no neighbour, that is when the neighbour's
// length given is 0 or less). The rules, by method number:
//   girders  0 "0.3*Ln1"           fraction x Ln
//            1 "max(Ln1,Ln2)*0.3"  fraction x max(Ln, neighbour)
//   beams    0 "max(Ln1,Ln2)*0.3"  fraction x max(Ln, neighbour)
//            1 "min(Ln1,Ln2)*0.3"  fraction x min(Ln, neighbour)
//            2 "0.3*Ln1"           fraction x Ln
// (a method number outside the list is taken as the max rule). The top
// (negative-moment) bars take the top fraction; the bottom
// (positive-moment) bars take the bottom fraction of the span's own Ln at
// both ends. The fraction is the outer layer's (inner 0) or the inner
// layers' (inner 1). The minimum of f x Ld and the rounding are the
// caller's (the drawn span's cal_cutting_position).
//
// Ln_left and Ln_right are the clear lengths of the neighbouring spans
// (0 when there is none); left and right receive the negative then the
// positive cut length of their end. Negative or non-finite lengths count
// as 0.
void cal_cutting_position_girder(long method, double top_outer, double top_inner, double btm_outer, double btm_inner,
                                 double Ln_left, double Ln, double Ln_right, double left[2], double right[2],
                                 int inner = 0);
void cal_cutting_position_beam(long method, double top_outer, double top_inner, double btm_outer, double btm_inner,
                               double Ln_left, double Ln, double Ln_right, double left[2], double right[2],
                               int inner = 0);
// value rounded to the step: up (up non-zero) or down; a step of 0 or less
// (or not finite) leaves the value as it is.
double round_off_cutting(double value, double step, int up);
