#pragma once

// Reads Lua text of the kind the game writes into its SavedVariables files: a sequence of
// "Name = value" statements whose values are nil, booleans, numbers, strings and table
// constructors. Anything that would be code is refused with a message and a byte position.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/read_buffer.h"
#include "core/value/value.h"

namespace lw {

struct LuaLimits {
    std::uint64_t max_values;         // every value read, explicit keys included
    std::uint64_t max_string_bytes;   // per string, after escapes
    std::uint64_t max_table_entries;  // distinct keys per table
};

// What every caller passes for a file from disk: a hostile or damaged file costs bounded memory.
inline constexpr LuaLimits lua_file_limits{2'000'000, 1'048'576, 1'000'000};
// At most this many tables nested in one another (fixed, not a caller's choice).
inline constexpr int lua_max_nesting = 200;

struct LuaAssignment {
    std::string name;
    Value value;
    std::uint64_t start = 0;  // first byte of the name
    std::uint64_t end = 0;    // just past the value, or past the ';' that follows it
};

struct LuaParseError {
    std::string message;
    std::uint64_t position = 0;
};

// Either the statements in file order or the error; never both.
struct LuaParseResult {
    std::vector<LuaAssignment> assignments;
    std::optional<LuaParseError> error;

    bool ok() const noexcept { return !error.has_value(); }
};

// Thrown inside the reader only, and turned into LuaParseResult::error at its entry.
struct Fail {
    std::string message;
    std::uint64_t position = 0;
};

// Reads the whole text; keeps no state between calls, so threads may read different texts at once.
LuaParseResult parse_lua_text(std::string_view text, const LuaLimits& limits);
// The same, for a text read only to be parsed: the buffer's bytes behind the reader are given back
// as it goes (see ReadBuffer::drop_before), so the text is not whole afterwards.
LuaParseResult parse_lua_text_once(ReadBuffer& text, const LuaLimits& limits);

const LuaAssignment* find_assignment(const std::vector<LuaAssignment>& assignments, std::string_view name);

}  // namespace lw
