#pragma once
// Text anchoring: where a text's insertion point goes so that one of its
// nine reference points lands on a given point. The alignment codes run
// 1 .. 9 column by column from the bottom left, as CTALM_Entity_Attribute
// places its text: 1 bottom left, 2 middle left, 3 top left, 4 bottom
// centre, 5 middle centre, 6 top centre, 7 bottom right, 8 middle right,
// 9 top right. A text of n characters of width w and height h is n × w
// wide and h high. A code outside 1 .. 9 counts as 1.
#include "MKT_Vector2d.h"

class CStrCtl {
public:
    // The point of alignment `to` of a text (n characters of width w,
    // height h) whose point of alignment `from` is (x, y). Callers pass the
    // anchor with the alignment they mean (8: the text ends there, 2: it
    // starts there, 5: centred) and the text attribute's own alignment as
    // `to`, and push the text at the answer.
    static MKT_Vector2d convert_pt(double w, double h, double n, long from, double x, double y, long to);
    // The same, moving (x, y) in place.
    static void convert_xy(double w, double h, double n, long from, double& x, double& y, long to);
};
