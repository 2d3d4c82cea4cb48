#pragma once

// One helper per user: a lock file held with flock. The kernel lets go of it when the helper's
// process ends, however it ends.

#include <string>

namespace helper {

inline constexpr const char* kLockFileName = "corvane-hub-helper.lock";

// The user's runtime folder (XDG_RUNTIME_DIR) when there is one, else the data folder; empty when
// neither is known.
std::string lock_folder(const std::string& runtime_dir, const std::string& data_folder);

// The descriptor that holds the lock (kept open until the helper ends), or -1 when another helper
// holds it or the lock file cannot be made. The folder is made when it is missing.
int take_single_instance_lock(const std::string& folder);

}  // namespace helper
