#include "install/open/unpack_folder.h"

#include "core/base/paths.h"

namespace lw {

std::string unpack_folder_name(std::string_view temporary_folder, std::string_view stamp, std::int32_t number) {
    return lw::join_path(temporary_folder,
                         std::string(unpack_folder_prefix) + std::string(stamp) + "-" + std::to_string(number));
}

UnpackFolder make_unpack_folder(lw::IFileSystem& fs, lw::IClock& clock, std::string_view temporary_folder,
                                std::int32_t& counter) {
    for (int tries = 0; tries < unpack_folder_tries; ++tries) {
        ++counter;
        const std::string candidate = unpack_folder_name(temporary_folder, clock.stamp(), counter);
        if (fs.exists(candidate)) continue;
        if (fs.make_new_private_dir(candidate)) return UnpackFolder{true, candidate};
        // Somebody took the name between the look and the mkdir: pass it over like the others.
        if (fs.exists(candidate)) continue;
        return {};
    }
    return {};
}

}  // namespace lw
