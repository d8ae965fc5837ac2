#pragma once
// Walls in the views. A wall is a vertical quadrilateral between its four
// joints: with the display option "6.3 1-Line" its outline and one diagonal
// (corners 0, 1, 2, 3, 0, 2), with "6.4 2D" (the wall as a plane) a filled
// panel between the four corners, both in the walls' colour of the drawing
// control (entry 29). A wall without a shell section or without its four
// joints draws nothing; hidden stories, wall lists and walls are left out.
class CRecord;
class display_list;

// Draws the walls of root's stories (root a building; anything else has
// none) into list, after the model.
void draw_walls(CRecord* root, display_list& list);
