#pragma once

// The helper's side of the pause marker that background mode's tray menu leaves in the data
// folder (lw::write_pause_marker): it is removed when the helper starts, that is at the next
// login, and no hub is started while it exists.

namespace helper {

// Removes the marker when it exists. 0 when it was absent or is removed (also for an empty or
// missing folder); -1 when it exists and could not be removed.
int clear_pause_marker(const char* data_folder);
// true when the marker's path names an existing file that is not a folder; false for an empty or
// missing folder.
bool pause_marker_exists(const char* data_folder);

}  // namespace helper
