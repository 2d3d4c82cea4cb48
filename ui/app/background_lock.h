#pragma once

// One background instance at a time: the login helper may start Corvane Hub again for a game
// session while an earlier background instance still runs. Normal windows take no lock.

#include <QString>

#include <memory>

class QLockFile;

namespace hubui {

inline constexpr const char* background_lock_name = "hub-background.lock";

// Makes the data folder (and its parents) and takes "hub-background.lock" in it at once, without
// waiting. Null when the folder is empty or cannot be made, or another instance holds the lock.
// Deleting the lock object releases the lock and removes the file.
std::unique_ptr<QLockFile> take_background_lock(const QString& data_folder);

}  // namespace hubui
