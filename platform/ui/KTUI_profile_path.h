#pragma once
// Where the application profile lives (kept out of KTUI_profile.h, which
// many sources include, for <filesystem>).
#include <filesystem>
#include <string>

namespace vorn {

// $VORN_TALM_PROFILE when set, else $XDG_CONFIG_HOME/VORN_TALM/VORN_TALM.ini
// (XDG_CONFIG_HOME defaults to ~/.config).
std::filesystem::path application_profile_path();

// What keeps the application profile from being used as it stands, one
// "NG: ..." line each (a folder, not text, a section given twice); empty
// when it can be (or is not there yet).
std::string application_profile_problems();

}  // namespace vorn
