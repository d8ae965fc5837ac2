#pragma once
// What a design run tells the design of each RC column or brace it designs
// from forces: passed down from the run (the whole-building run of a story,
// the command's run over the picked members) to the member's design.
struct Column_Design_Run {
    // The run's forces are the ductile loads: the columns' shear comes from
    // the probable moments of their ends as well (ACI 318-11 21.6.5.1) and
    // their middle zone takes the ductile spacing limit.
    bool ductile = false;
    // The run logs a failed design and goes on with the next member: the
    // failure is kept as the member's status text without the message box.
    bool failures_logged = false;
};
