// Reads any bytes as Lua text. A text that reads must print, read again and print the same. Bytes
// that could be one decimal number are also read as "A = <bytes>", and a number read that way
// must be the double the full conversion gives.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/luatext/game_writer.h"
#include "core/luatext/lua_printer.h"
#include "core/luatext/lua_reader.h"
#include "core/value/value_memory.h"

namespace {

std::string print_all(const std::vector<lw::LuaAssignment>& assignments) {
    std::string out;
    for (const lw::LuaAssignment& assignment : assignments) {
        out += lw::print_assignment(assignment.name, assignment.value);
        out += '\n';
    }
    return out;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "round trip failed: %s\n", what);
    std::abort();
}

void check_number(std::string_view text) {
    if (text.empty() || text.size() > 64 || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return;
    const lw::LuaParseResult read = lw::parse_lua_text("A = " + std::string(text), lw::lua_file_limits);
    if (!read.ok() || read.assignments.size() != 1 || !read.assignments[0].value.is_number()) return;
    double expected = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), expected);
    if (error != std::errc() || end != text.data() + text.size()) return;
    const double got = read.assignments[0].value.as_number();
    if (std::memcmp(&got, &expected, sizeof got) != 0) fail("a number reads as another double");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check_number(text);
    // The first reading goes into the blocks large files use, the second onto the heap.
    const lw::LuaParseResult first = [&] {
        const lw::ValueArenaScope arena;
        return lw::parse_lua_text(text, lw::lua_file_limits);
    }();
    if (!first.ok()) {
        if (first.error->position > size) fail("error position past the end");
        return 0;
    }
    for (const lw::LuaAssignment& assignment : first.assignments) {
        if (assignment.start > assignment.end || assignment.end > size) fail("statement span");
        // The game-file writer must not trip over anything the reader gives.
        std::string game;
        lw::write_game_value(game, assignment.value, 0);
    }
    const std::string printed = print_all(first.assignments);
    const lw::LuaParseResult second = lw::parse_lua_text(printed, lw::lua_file_limits);
    if (!second.ok()) fail("printed text does not read");
    if (second.assignments.size() != first.assignments.size()) fail("statement count");
    for (std::size_t i = 0; i < first.assignments.size(); ++i) {
        // NaN never comes out of the reader, so only equal values are right.
        if (!lw::values_equal(first.assignments[i].value, second.assignments[i].value)) fail("values differ");
    }
    if (print_all(second.assignments) != printed) fail("second print differs");
    return 0;
}
