#pragma once

// A new folder to unpack a chosen zip into, in the system's temporary folder. That folder is shared
// with the other users of the machine, so an unpack folder is always made anew by this run, private
// to this user: a name somebody else took first (a folder, a file, a link) is passed over, never
// used, and the next number is tried.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/platform/clock.h"
#include "core/platform/file_system.h"

namespace lw {

inline constexpr std::string_view unpack_folder_prefix = "corvane-hub-zip-";
inline constexpr int unpack_folder_tries = 100;

// join_path(temporary folder, "corvane-hub-zip-" + stamp + "-" + number).
std::string unpack_folder_name(std::string_view temporary_folder, std::string_view stamp, std::int32_t number);

struct UnpackFolder {
    bool made = false;
    std::string path;  // the folder made; empty unless made
};

// Tries at most 100 names, raising `counter` before each and taking a new stamp for each. A name
// where something exists is passed over; the first free one is made with an exclusive, private
// mkdir. Gives up at the first folder that cannot be made for another reason.
UnpackFolder make_unpack_folder(lw::IFileSystem& fs, lw::IClock& clock, std::string_view temporary_folder,
                                std::int32_t& counter);

}  // namespace lw
