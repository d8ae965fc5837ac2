#pragma once
// Where the application profile lives (kept out of KTUI_profile.h, which
// many sources include, for <filesystem>).
#include <filesystem>

namespace vorn {

// $VORN_TALM_PROFILE when set, else $XDG_CONFIG_HOME/VORN_TALM/VORN_TALM.ini
// (XDG_CONFIG_HOME defaults to ~/.config).
std::filesystem::path application_profile_path();

}  // namespace vorn
