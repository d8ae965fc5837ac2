#pragma once
// Draws one record on the views at once, over what they show, without
// drawing the views anew and without changing the record's visibility (a
// command that shows records one by one, the construction simulation). The
// desktop program installs the drawing while its views live; without it
// (talm, tests) nothing is drawn.
#include "std_function.h"

class CObject;

using KTUI_record_drawer = std::function<void(CObject* record)>;

// Installs the drawing (an empty one removes it).
void KTUI_set_record_drawer(KTUI_record_drawer drawer);
void KTUI_draw_record(CObject* record);
