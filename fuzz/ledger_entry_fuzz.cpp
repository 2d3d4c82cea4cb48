// Reads any bytes as a ledger entry text (the first byte picks sold, bought, unsold or a listing).
// A text that reads must print a text that reads to the same record and prints the same bytes:
// the intake tells a changed entry by its text, so printing must settle after one round.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "auction/ledger/entry_texts.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "round trip failed: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int kind = data[0] % 4;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (kind == 3) {
        const lw::ParsedListing first = lw::parse_listed_text(text);
        if (!first.valid) return 0;
        const std::string printed = lw::listed_text(first.listing);
        const lw::ParsedListing second = lw::parse_listed_text(printed);
        if (!second.valid) fail("printed listing does not read");
        const std::string again = lw::listed_text(second.listing);
        if (again != printed) fail("listing text changed on the second round");
        if (!(lw::parse_listed_text(again).listing == second.listing)) fail("listing record changed");
        return 0;
    }
    const lw::ParsedEntry first = lw::parse_entry_text(kind, text);
    if (!first.valid) return 0;
    if (first.entry.kind != kind) fail("kind");
    const std::string printed = lw::entry_text(first.entry);
    const lw::ParsedEntry second = lw::parse_entry_text(kind, printed);
    if (!second.valid) fail("printed entry does not read");
    const std::string again = lw::entry_text(second.entry);
    if (again != printed) fail("entry text changed on the second round");
    if (!(lw::parse_entry_text(kind, again).entry == second.entry)) fail("entry record changed");
    return 0;
}
