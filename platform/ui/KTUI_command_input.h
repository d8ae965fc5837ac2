#pragma once
// What the user gave a running command once its dialog was open. The UI
// manager applies one rule as a command ends: a command that opened its
// dialog and was left (離開, Cancel, Escape, another command) with nothing
// given to it, and never said whether it changed the model, has not changed
// it: whatever it would have done was never run. Anything given to it keeps
// the default, a change (CCmd::set_model_changed).
class CCmd;
class CVORN_DLGx;

// The user gave the command something: a row's value, a button other than
// 離開, a pick or a key in the views, UNDO, arguments.
void KTUI_command_input(const CCmd* cmd);
// The same for a dialog that is a command's (else nothing).
void KTUI_dialog_input(const CVORN_DLGx* dialog);
