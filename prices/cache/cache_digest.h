#pragma once

// A digest beside a kept file says that its bytes are a canonical text this program wrote (or read
// and found canonical), so the cached download may take the file's document as it reads without
// printing it again to compare: for a 40 MB summary that print costs more than its parse.
//
// The digest guards against accidental change only: a file edited, cut short, left by another
// version or damaged on the disk no longer matches and is checked in full again. It is no defence
// against somebody who writes into the cache folder on purpose, and it need not be: such a writer
// could as well write a canonical text, which the full check accepts too; the document's reader
// checks every kept file in both cases. So a fast 64-bit hash of the bytes and their length is
// enough; a cryptographic one would only cost time.
//
// The digest file is a hint and nothing else: missing, malformed, a link or stale, it only means
// the full check. It is never trusted for bytes it does not match, and it is written by creating
// a new file (never through a link that stands at its name).

#include <optional>
#include <string>
#include <string_view>

#include "prices/client/price_client.h"

namespace lw {

// The digest of "us-catalog.v2" is "us-catalog.v2.digest"; the cache's name rules refuse it.
inline constexpr std::string_view cache_digest_suffix = ".digest";

// Raised whenever a canonical body writer or the hash changes, so that files attested under the
// old form are checked in full (and rewritten) once more.
inline constexpr int cache_digest_version = 1;

// "CD<version> <byte count> <16 lower-case hex digits>\n" for the whole file's bytes.
std::string cache_digest_text(std::string_view file_bytes);

// Whether the digest beside the cache file `name` matches these bytes of it. False for a refused
// name, an unsafe folder, or a digest that is missing, unreadable or different.
bool cache_digest_matches(const V2PriceClient& client, std::string_view name, std::string_view file_bytes);

// Puts the digest of `file_bytes` beside the cache file `name`: whatever stands at the digest's
// name is removed first, a link itself and not what it leads to, and the digest is created anew.
// A failure is not reported; the next read then makes the full check.
void write_cache_digest(const V2PriceClient& client, std::string_view name, std::string_view file_bytes);

// The cache file name a digest's name belongs to; none for any other name.
std::optional<std::string_view> cache_digest_owner(std::string_view name);

// Removes the digest beside `name`; a failure is not reported.
void remove_cache_digest(const V2PriceClient& client, std::string_view name);

}  // namespace lw
