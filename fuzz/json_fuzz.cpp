// Reads any bytes as JSON. A text that reads must write, read again and write the same bytes.
// The writer turns invalid UTF-8 into U+FFFD, which can make two keys one; for such texts the
// second write is the fixed point instead.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/base/utf8.h"
#include "core/json/json.h"
#include "core/value/value_memory.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "round trip failed: %s\n", what);
    std::abort();
}

bool valid_utf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = lw::utf8_sequence_length(bytes, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

bool all_strings_valid(const lw::Value& value) {
    if (value.is_string()) return valid_utf8(value.as_string());
    if (!value.is_table()) return true;
    for (const lw::Entry& entry : value.as_table()->entries) {
        if (!all_strings_valid(entry.first) || !all_strings_valid(entry.second)) return false;
    }
    return true;
}

std::string write_read(const std::string& text) {
    const std::optional<lw::Value> value = lw::parse_json(text);
    if (!value) fail("written text does not read");
    return lw::json_text(*value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The first reading goes into the blocks large documents use, the next ones onto the heap.
    const std::optional<lw::Value> first = [&] {
        const lw::ValueArenaScope arena;
        return lw::parse_json(text);
    }();
    if (!first) return 0;
    const std::string written = lw::json_text(*first);
    const std::string again = write_read(written);
    if (all_strings_valid(*first)) {
        if (again != written) fail("second write differs");
    } else if (write_read(again) != again) {
        fail("third write differs");
    }
    return 0;
}
