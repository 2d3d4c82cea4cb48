#pragma once

// One file of the price-v2 cache: a head line "CH2 <fetched> <newest> <oldest>[ <tag>]" and the
// document in its canonical text. The cache lives in the folder "price-v2" of the data folder and
// is neither read nor written nor swept while that folder is not safe (for example inside a game
// install). Every write replaces the file through a temporary sibling of its own writer and a
// rename, so two workers writing one file at once never mix their texts and a reader sees the
// old file or the new one.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/read_buffer.h"
#include "prices/client/price_client.h"

namespace lw {

struct CacheEntry {
    std::string etag;    // the server's entity tag of the kept answer; empty when none
    std::string body;    // the document in its canonical text
    double fetched = 0;  // Unix seconds: fetched, or last confirmed by a 304
    double newest = 0;   // the document's newest time
    double oldest = 0;   // the document's oldest data time
};

// The most a cache file may hold: 48 MiB of body and 400 bytes of head line.
inline constexpr std::size_t cache_file_max_bytes = 50'332'048;
// The line feed of the head line stands at this index or before.
inline constexpr std::size_t cache_head_max_index = 400;
inline constexpr std::size_t cache_tag_max_bytes = 256;

struct CacheHead {
    double fetched = 0;
    double newest = 0;
    double oldest = 0;
    std::string etag;
    std::size_t body_start = 0;
};

// Reads the head line from the whole text or from a prefix of it.
std::optional<CacheHead> parse_cache_head(std::string_view text);
// The head line with its line feed; the tag is left out unless it is 1 to 256 bytes from space to '~'.
std::string cache_head_line(const CacheEntry& entry);

// join_path(data folder, "price-v2").
std::string price_cache_folder(const V2PriceClient& client);
// Whether the cache may be touched at all: a file system, a store and a safe data folder.
bool price_cache_usable(const V2PriceClient& client);

// A kept file read whole, for a reader that parses the body once where it lies and then drops it
// (a summary's body is up to 48 MiB: no copy of it is made).
struct KeptFile {
    CacheHead head;
    ReadBuffer text;  // the whole file, head line included

    std::string_view body() const { return text.view().substr(head.body_start); }
    // The entry, its body copied out of the text.
    CacheEntry entry() const;
};

// None for a refused name, an unsafe folder or a missing file; a file that cannot be read, is too
// long or has a bad head line is removed and gives none.
std::optional<KeptFile> read_kept_file(const V2PriceClient& client, std::string_view name);
std::optional<CacheEntry> read_cache_entry(const V2PriceClient& client, std::string_view name);
// True when the file was replaced by the entry's head line and body.
bool write_cache_entry(const V2PriceClient& client, std::string_view name, const CacheEntry& entry);
// The same for an entry whose body is the canonical text of its document and whose times are the
// document's: its digest is put beside it, so later reads may skip the canonical check.
bool write_canonical_entry(const V2PriceClient& client, std::string_view name, const CacheEntry& entry);
// Removes the file of an accepted name and its digest; a failure is not reported (the next read
// or sweep tries again).
void remove_cache_file(const V2PriceClient& client, std::string_view name);

}  // namespace lw
