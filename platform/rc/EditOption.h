#pragma once
// How an edit takes items over from another drawing or span: the mode each
// item's own update rule receives (CVORN_Stirrup::update_critical3 and the
// bar lists' edit_items): 0 keeps the one with more steel, 1 the envelope of
// both, 2 the one with less steel, 3 the other's as it stands (the
// column drawings' "取代" and their copy).
struct _EditOption {
    enum mode : long { EDIT_LARGER = 0, EDIT_ENVELOPE = 1, EDIT_SMALLER = 2, EDIT_REPLACE = 3 };
};
