#pragma once
// The selection the user made (in the program: the views and the tree; in
// talm: its select statement): the records a command started without picks
// of its own takes. Each record comes with its serial (CRecord::get_serial)
// so that whoever reads it can tell a record that went away
// (CRecord::find_live). A selection belongs to the model it was made in:
// once another model is the UI manager's database it reads as empty.
#include <vector>

class CObject;

struct KTUI_selected {
    CObject* object = nullptr;
    unsigned long long serial = 0;
};

void KTUI_set_selection(std::vector<KTUI_selected> records);
std::vector<KTUI_selected> KTUI_selection();
