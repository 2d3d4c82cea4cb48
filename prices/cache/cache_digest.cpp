#include "prices/cache/cache_digest.h"

#include <cstdint>
#include <optional>
#include <string>

#include "core/base/paths.h"
#include "core/value/key_index.h"
#include "prices/cache/cache_file.h"
#include "prices/cache/cache_names.h"

namespace lw {
namespace {

// A digest text is short; anything longer is not one.
constexpr std::size_t digest_read_limit = 64;

std::string digest_name(std::string_view name) {
    std::string file(name);
    file += cache_digest_suffix;
    return file;
}

std::string digest_path(const V2PriceClient& client, std::string_view name) {
    return join_path(price_cache_folder(client), digest_name(name));
}

// The program only ever creates a digest as a file of its own at its name. A link standing there
// is somebody else's, whatever it leads to, so it vouches for nothing.
bool digest_is_no_link(const V2PriceClient& client, std::string_view name) {
    const std::optional<std::string> folder = client.fs->resolve_links(price_cache_folder(client));
    const std::optional<std::string> digest = client.fs->resolve_links(digest_path(client, name));
    return folder && digest && *digest == join_path(*folder, digest_name(name));
}

bool digest_allowed(const V2PriceClient& client, std::string_view name) {
    return price_cache_usable(client) && parse_cache_name(name).has_value();
}

}  // namespace

std::string cache_digest_text(std::string_view file_bytes) {
    static constexpr char hex[] = "0123456789abcdef";
    const std::uint64_t hash = hash_bytes(file_bytes);
    std::string text = "CD" + std::to_string(cache_digest_version) + ' ' + std::to_string(file_bytes.size()) + ' ';
    for (int shift = 60; shift >= 0; shift -= 4)
        text += hex[(hash >> shift) & 0xF];
    text += '\n';
    return text;
}

bool cache_digest_matches(const V2PriceClient& client, std::string_view name, std::string_view file_bytes) {
    if (!digest_allowed(client, name)) return false;
    std::string text;
    if (!client.fs->read_prefix(digest_path(client, name), text, digest_read_limit)) return false;
    return text == cache_digest_text(file_bytes) && digest_is_no_link(client, name);
}

void write_cache_digest(const V2PriceClient& client, std::string_view name, std::string_view file_bytes) {
    if (!digest_allowed(client, name)) return;
    const std::string path = digest_path(client, name);
    // A half-written digest reads as a wrong one, and a wrong one only costs the full check, so
    // the digest needs no temporary sibling; creating it exclusively never writes through a link.
    client.fs->remove(path);
    client.fs->write_new_file(path, cache_digest_text(file_bytes));
}

std::optional<std::string_view> cache_digest_owner(std::string_view name) {
    if (!name.ends_with(cache_digest_suffix)) return std::nullopt;
    const std::string_view owner = name.substr(0, name.size() - cache_digest_suffix.size());
    if (!parse_cache_name(owner)) return std::nullopt;
    return owner;
}

void remove_cache_digest(const V2PriceClient& client, std::string_view name) {
    if (!digest_allowed(client, name)) return;
    client.fs->remove(digest_path(client, name));
}

}  // namespace lw
