#pragma once
// Whether a person reads the output: the desktop program's window is there
// (it offers the file dialogs, which talm's does not). Summaries that
// scripts read are then given in the engineer's words.
#include "CKTUI_Manager.h"

inline bool KTUI_has_desktop_window() { return CKTUI_Manager::get()->has_text_command(KTUI_CMD_FILE_OPEN_DIALOG); }
