#pragma once

// Part of the plain-function base module: the marker that background mode's tray menu leaves in
// the data folder. The login helper removes it when it starts and starts no hub while it exists.

namespace lw {

inline constexpr const char* kPauseMarkerName = "pause-until-next-login";

// 0 written; 1 the write failed; -1 no folder, no path, or the folder cannot be made.
int write_pause_marker(const char* data_folder);

}  // namespace lw
