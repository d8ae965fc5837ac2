#pragma once
// The measured values a dimension record shows (control record 16 or 17 of
// a drawing), for the DXF writer and the view.
#include <string>
#include <vector>

#include "CKT_Draw.h"

struct Dimension_Text {
    MKT_Vector2d at;      // bottom centre of the text, drawing coordinates
    double angle = 0.0;   // degrees, along the dimension line
    double height = 0.0;  // the style's text height
    std::string text;
};

// Each measure of the record (none for another primitive or one cut
// short): its length in the style's decimals and linear scale, at the
// middle of the measure the style's text gap off the dimension line (on
// it, centred, when the style does not put texts above), reading from the
// left or from below.
void dimension_texts(const CKT_Draw& draw, const CKT_Draw::Primitive& p, std::vector<Dimension_Text>& out);
