#pragma once
// Opening reports in the text editor. The UI manager records every file
// opened; without an editor handler (talm, tests) that is all. The program
// installs vorn::viewer_handler, which starts the viewer with an argument
// vector (never through a shell, so folders with blanks or Chinese names and
// odd file names are passed as they are). A relative path is taken in the
// UI manager's report folder.
#include <sys/types.h>

#include <string>
#include <vector>

#include "std_function.h"

// Opens an existing file; 1 when opened, 0 when there is no such file.
int KTUI_invoke_text_editor(const char* path, int flag = 0);
// Writes text (UTF-8) to the file, replacing it, then opens it; 1 when
// done, 0 when the file cannot be written (reported by the UI manager).
int KTUI_invoke_text_editor2(const char* path, int flag, const char* text, int flag2 = 0);

namespace vorn {

// The path a report name stands for: absolute as given, else in the report folder.
std::string report_path(const char* path);

// Starts argv[0] (looked up on PATH when it has no "/") with the arguments;
// answers its process id, or -1 when it cannot be started.
pid_t spawn_viewer(const std::vector<std::string>& argv);

// An editor handler that starts argv_prefix followed by the file's path and
// lets it run on its own.
std::function<void(const std::string&)> viewer_handler(std::vector<std::string> argv_prefix);

}  // namespace vorn
