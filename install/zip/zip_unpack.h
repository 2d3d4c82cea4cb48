#pragma once

// Unpacks a checked zip into a folder that must not exist yet. Structure, names and limits are all
// checked before the first folder is made; each file's contents are checked while writing, and any
// failure from then on removes the whole destination again, so a caller never sees a partly
// unpacked folder. Only paths under the destination are written, and each file is created
// exclusively, so nothing planted there beforehand is followed or overwritten.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/file_system.h"
#include "install/zip/zip_reader.h"

namespace lw {

struct UnzipOutcome {
    int code = unzip_ok;
    std::string message;
    int files = 0;                       // file entries written
    std::uint64_t bytes = 0;             // sum of their sizes
    std::vector<std::string> top_names;  // on success: distinct first components, in byte order
};

// The zip's bytes are the caller's: read once (read_zip_file), hashed and unpacked from the same
// buffer. The destination's parent should be a folder only this user can write, since the
// destination is made by make_dirs, which accepts a folder that appeared after the check.
UnzipOutcome unpack_zip(lw::IFileSystem& fs, std::string_view zip, const std::string& destination,
                        const ZipLimits& limits);

// For callers that hold only a path and need no digest of the bytes: the destination is checked
// first, then the file is read once and unpacked.
UnzipOutcome unpack_zip_file(lw::IFileSystem& fs, const std::string& zip_path, const std::string& destination,
                             const ZipLimits& limits);

}  // namespace lw
