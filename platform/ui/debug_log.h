#pragma once
// The debug log: what a developer wants to see of a run and a user does not,
// such as how long a step took and the internal names of the steps. Its
// lines are appended to the file that the environment variable
// VORN_DEBUG_LOG names when it is set (nowhere else), and the last few
// hundred are kept in memory. Callable from any thread.
#include <string>
#include <vector>

void KTUI_output_debug(const std::string& text);
// The lines kept, oldest first.
std::vector<std::string> KTUI_debug_lines();
