#pragma once
// The numbers a dialog's owner is told: the code of a row's notification
// (CVORN_DLGx::OnGridNotify) and the ids of the standard buttons
// (dlg_item_Defbutton, answered by dlg_on_button).

// What happened on a row, as the grid tells it.
enum : unsigned long long {
    kGridRowChosen = 2,       // a row was chosen (the focus moved to it)
    kGridValueChanged = 3,    // a value row was changed
    kGridGroupExpanded = 7,   // the user opened or closed a group row
    kGridRowRequest = 9,      // a request on a row (its right button)
    kGridButton = 20,         // a check box or a button row
    kGridButtonsItem = 21,    // a button of a buttons row
    kGridChoiceChanged = 22,  // a choice row's choice changed
};

// The standard buttons; a command runs CBS, UNDO, ends itself or runs DBM.
enum : long {
    kButtonRun = 200,    // CBS: run, save or take the settings
    kButtonUndo = 201,   // UNDO: give back the last change
    kButtonLeave = 202,  // ends the command
    kButtonApply = 203,  // DBM: apply the settings
};
