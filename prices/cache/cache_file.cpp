/*
 * Reads, writes and removes the files of the price cache, each a head line followed by a document
 * body. Calls that touch a file first check that the cache is usable and that the name parses.
 * Reading removes a file it cannot use, together with its digest, so that the bad file is not met
 * again. Writing joins head and body into one text, replaces the file and only then, for a
 * canonical body, writes the digest of that same text.
 */
#include "prices/cache/cache_file.h"

#include <cmath>

#include "core/addon/plans_addon.h"
#include "core/base/paths.h"
#include "prices/cache/cache_digest.h"
#include "prices/cache/cache_names.h"
#include "prices/documents/text_scan.h"
#include "prices/settings/price_checks.h"

namespace lw {
namespace {

constexpr std::string_view head_magic = "CH2 ";

// Spaces, tabs and carriage returns before a number; then 1 to 15 digits, no leading zero.
bool read_head_number(std::string_view line, std::size_t& pos, double& out) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\r'))
        ++pos;
    const std::size_t start = pos;
    std::int64_t value = 0;
    while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9') {
        // Fifteen digits stay below 2^53, so the later cast to double is exact.
        if (pos - start == 15) return false;
        value = value * 10 + (line[pos] - '0');
        ++pos;
    }
    const std::size_t digits = pos - start;
    // A lone "0" passes, "07" does not.
    if (digits == 0 || (digits > 1 && line[start] == '0')) return false;
    out = static_cast<double>(value);
    return true;
}

std::string path_of(const V2PriceClient& client, std::string_view name) {
    return join_path(price_cache_folder(client), name);
}

bool write_entry(const V2PriceClient& client, std::string_view name, const CacheEntry& entry, bool canonical) {
    if (!price_cache_usable(client) || !parse_cache_name(name)) return false;
    const std::string folder = price_cache_folder(client);
    if (!client.fs->is_dir(folder) && !client.fs->make_dirs(folder)) return false;
    // The digest is taken over this whole text, so a new fetched time alone makes an old digest
    // stale. A write that is not canonical leaves an old digest standing; cache_digest_matches
    // compares it with the bytes before it counts.
    std::string text = cache_head_line(entry);
    text += entry.body;
    if (!write_file_replacing(*client.fs, join_path(folder, name), text)) return false;
    // Only once the file is in place: a digest of bytes that never got there is of no use.
    if (canonical) write_cache_digest(client, name, text);
    return true;
}

}  // namespace

std::optional<CacheHead> parse_cache_head(std::string_view text) {
    const std::size_t feed = text.find('\n');
    if (feed == std::string_view::npos || feed > cache_head_max_index || !text.starts_with(head_magic)) {
        return std::nullopt;
    }
    const std::string_view line = text.substr(0, feed);
    CacheHead head;
    std::size_t pos = head_magic.size();
    double* const numbers[] = {&head.fetched, &head.newest, &head.oldest};
    for (int i = 0; i < 3; ++i) {
        if (!read_head_number(line, pos, *numbers[i])) return std::nullopt;
        // Only the first two numbers must be followed by a space. In "CH2 30 20 10" pos starts at
        // 4 and the numbers end at 6, 9 and 12; the line feed is at 12, so the body starts at 13.
        if (i < 2) {
            if (pos >= line.size() || line[pos] != ' ') return std::nullopt;
            ++pos;
        }
    }
    // After the third number comes the end of the line or a space. A space with nothing after it
    // reads as no tag; any other text must pass is_etag_text, or the whole head is refused.
    if (pos < line.size()) {
        if (line[pos] != ' ') return std::nullopt;
        const std::string_view tag = line.substr(pos + 1);
        if (!tag.empty() && !is_etag_text(tag)) return std::nullopt;
        head.etag = std::string(tag);
    }
    head.body_start = feed + 1;
    return head;
}

std::string cache_head_line(const CacheEntry& entry) {
    std::string line(head_magic);
    // read_head_number takes digits only, so a time with a fraction is floored first: 30.7 is kept
    // as 30.
    append_whole_number(line, std::floor(entry.fetched));
    line += ' ';
    append_whole_number(line, std::floor(entry.newest));
    line += ' ';
    append_whole_number(line, std::floor(entry.oldest));
    // The tag goes back to the server in a request header; anything else is not kept.
    if (is_etag_text(entry.etag)) {
        line += ' ';
        line += entry.etag;
    }
    line += '\n';
    return line;
}

std::string price_cache_folder(const V2PriceClient& client) {
    // An empty path stands for no store. Safety is not checked here, so callers ask
    // price_cache_usable before they use the path.
    return client.store != nullptr ? join_path(client.store->folder, price_cache_folder_name) : std::string();
}

bool price_cache_usable(const V2PriceClient& client) {
    // The null checks come first, because folder_is_safe is called through store.
    return client.fs != nullptr && client.store != nullptr && client.store->folder_is_safe();
}

CacheEntry KeptFile::entry() const {
    CacheEntry entry;
    entry.etag = head.etag;
    entry.fetched = head.fetched;
    entry.newest = head.newest;
    entry.oldest = head.oldest;
    // body() is a view into text, so this copy lets the entry outlive the KeptFile.
    entry.body = std::string(body());
    return entry;
}

std::optional<KeptFile> read_kept_file(const V2PriceClient& client, std::string_view name) {
    if (!price_cache_usable(client) || !parse_cache_name(name)) return std::nullopt;
    const std::string path = path_of(client, name);
    if (!client.fs->is_file(path)) return std::nullopt;
    KeptFile kept;
    if (!client.fs->read_prefix_buffer(path, kept.text, cache_file_max_bytes) ||
        kept.text.size() > cache_file_max_bytes) {
        remove_cache_file(client, name);
        return std::nullopt;
    }
    std::optional<CacheHead> head = parse_cache_head(kept.text.view());
    if (!head) {
        remove_cache_file(client, name);
        return std::nullopt;
    }
    kept.head = std::move(*head);
    return kept;
}

std::optional<CacheEntry> read_cache_entry(const V2PriceClient& client, std::string_view name) {
    const std::optional<KeptFile> kept = read_kept_file(client, name);
    if (!kept) return std::nullopt;
    return kept->entry();
}

bool write_cache_entry(const V2PriceClient& client, std::string_view name, const CacheEntry& entry) {
    return write_entry(client, name, entry, false);
}

bool write_canonical_entry(const V2PriceClient& client, std::string_view name, const CacheEntry& entry) {
    return write_entry(client, name, entry, true);
}

void remove_cache_file(const V2PriceClient& client, std::string_view name) {
    if (!price_cache_usable(client) || !parse_cache_name(name)) return;
    client.fs->remove(path_of(client, name));
    remove_cache_digest(client, name);
}

}  // namespace lw
