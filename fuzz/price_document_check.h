#pragma once

// The round trip every price document must survive: a text that reads prints canonically, the
// print reads back to the same record and prints to the same bytes; and the same after the
// document's 30-day rule has trimmed it. A refused text must say why in a sentence of the reader.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "prices/cache/cache_documents.h"

namespace price_fuzz {

// What the fuzzed summaries and histories must be about; the seeds use them.
inline constexpr std::string_view house = "1-horde";
inline constexpr std::int64_t item = 42;

[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "price document check failed: %s\n", what);
    std::abort();
}

template <typename Document, typename Same>
void check_round_trip(std::string_view text, Same&& same) {
    using Kind = lw::DocumentKind<Document>;
    const lw::DocumentKey key{house, item};
    std::string message;
    std::optional<Document> first = Kind::read(text, key, &message);
    if (!first) {
        if (message.empty()) fail("a refusal without a sentence");
        if (Kind::read(text, key, nullptr)) fail("read without a message place, refused with one");
        return;
    }
    const std::string body = Kind::body(*first);
    const std::optional<Document> second = Kind::read(body, key, &message);
    if (!second) fail("the canonical text does not read");
    if (!same(*first, *second)) fail("the canonical text reads to another record");
    if (Kind::body(*second) != body) fail("the canonical text prints differently");

    // Trimmed some days after the document was made, and what is left still round-trips.
    Document trimmed = *first;
    if (Kind::trim(trimmed, trimmed.updated + 20 * 86'400.0)) {
        const std::string trimmed_body = Kind::body(trimmed);
        const std::optional<Document> third = Kind::read(trimmed_body, key, nullptr);
        if (!third || Kind::body(*third) != trimmed_body) fail("a trimmed document does not round-trip");
    }
}

}  // namespace price_fuzz
