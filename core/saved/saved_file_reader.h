#pragma once

// Reads one Lua file that the game may be writing at the same moment (a SavedVariables file). The
// game saves when a character logs out or the interface reloads, so a read is trusted only when
// the file's size and time are the same before and after it and the bytes read match that size.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/luatext/lua_reader.h"
#include "core/platform/file_system.h"

namespace lw {

// What every caller passes: no saved file of the suite comes near 32 MiB.
inline constexpr std::uint64_t saved_file_max_bytes = 33'554'432;
inline constexpr int saved_file_attempts = 5;

// The codes of a read of a saved file.
enum SavedReadCode : std::int32_t {
    saved_read_ok = 0,
    saved_read_missing = 1,
    saved_read_not_readable = 2,  // not a plain file, or not readable
    saved_read_kept_changing = 3,
    saved_read_too_big = 4,
    saved_read_not_plain_data = 5,
};

struct SavedRead {
    std::int32_t code = saved_read_missing;
    // Empty for code 0; else one lower-case sentence without a final stop, shown inside callers'
    // own sentences.
    std::string message;
    std::string text;                                       // code 0 and keep_text only
    std::optional<std::vector<LuaAssignment>> assignments;  // code 0 only
    FileStamp stamp;                                        // as taken after the read; code 0 only
    std::int32_t reads = 0;                                 // successful reads of the file during the call

    // The value assigned to a top-level name; null when there is none or the read failed. Lives as
    // long as this result.
    const Value* table(std::string_view name) const;
    // The bytes of that assignment in the file (with its ';' when it has one); empty when there is
    // none, the read failed or the text was not kept.
    std::string assignment_text(std::string_view name) const;
};

struct SavedFileReader {
    IFileSystem* fs = nullptr;  // not owned
    std::uint64_t max_bytes = saved_file_max_bytes;
    std::int32_t attempts = saved_file_attempts;
    LuaLimits limits = lua_file_limits;
    // Whether the result keeps the file's text (for assignment_text and for callers that write or
    // copy it). Readers of the tables alone leave it out: the text is then read into memory that
    // is given back as soon as it is parsed, and never copied.
    bool keep_text = true;

    // Never changes the file. Failures are results; only running out of memory throws.
    SavedRead read(const std::string& path) const;
};

}  // namespace lw
