#pragma once
// The frame lines' name labels in the views: each frame line's name lies in
// the plan before the line's start, reading along the line, with the arrow
// that shows the line's direction; both in the colours, sizes and offsets of
// the frame parameters (CKT_Frame::get_parameters). Drawn when the view's
// display options show frame labels ("1.4 構架編號") and the frame line is
// visible.
class CRecord;
class display_list;

// Draws the labels of the frame lines of root (a building; anything else
// has none) into list, after the model.
void draw_frame_labels(CRecord* root, display_list& list);
