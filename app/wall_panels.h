#pragma once
// Walls as planes in the views. The wall draws its own outline and diagonal
// ("6.3 1-Line") and its dashed top face ("6.4 2D"); with "6.4 2D" the view
// adds a filled panel between the wall's four corners (its joints until the
// model has set the wall up) in the walls' colour of the drawing control
// (entry 29). A wall without a shell section or without its four joints
// draws no panel; hidden stories, wall lists and walls are left out.
class CRecord;
class display_list;

// Draws the walls of root's stories (root a building; anything else has
// none) into list, after the model.
void draw_walls(CRecord* root, display_list& list);
