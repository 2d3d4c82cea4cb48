// Reads any bytes as the digest beside a kept price file, against file bytes taken from the same
// input (its first byte says how many of the following bytes are the digest's text, the rest are
// the file's). The digest is a hint that only ever says yes for the exact text the writer makes
// for those bytes; what the writer puts down must read back as a match, and for no other bytes.
// The same input, taken as a name found in the cache folder, must map to a digest's owner and
// back again.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/store/hub_store.h"
#include "prices/cache/cache_digest.h"
#include "prices/cache/cache_names.h"
#include "tests/support/forwarding_file_system.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "cache digest check failed: %s\n", what);
    std::abort();
}

// The data folder lives in memory: the digest's calls (read, remove, create, resolve) are served
// from a map of the files in it, and no path in it is a link.
class MemoryFolder final : public lw::test::ForwardingFileSystem {
public:
    std::map<std::string, std::string, std::less<>> files;

    bool read_prefix(const std::string& path, std::string& out, std::size_t limit) override {
        const auto it = files.find(path);
        if (it == files.end()) return false;
        out = it->second.substr(0, limit + 1);
        return true;
    }
    bool remove(const std::string& path) override {
        files.erase(path);
        return true;
    }
    bool write_new_file(const std::string& path, std::string_view bytes) override {
        return files.emplace(path, std::string(bytes)).second;
    }
    std::optional<std::string> resolve_links(const std::string& path) override { return path; }
};

constexpr std::string_view data_folder = "/corvane-fuzz/data";
constexpr std::string_view kept_name = "us-catalog.v2";

bool is_lower_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// "CD<version> <byte count> <16 lower-case hex digits>\n", the count in decimal without leading zeros.
void check_writer_text(const std::string& text, std::size_t file_size) {
    const std::string head = "CD" + std::to_string(lw::cache_digest_version) + ' ' + std::to_string(file_size) + ' ';
    if (text.size() != head.size() + 17 || text.compare(0, head.size(), head) != 0 || text.back() != '\n') {
        fail("the writer's text is not of the digest's form");
    }
    for (std::size_t i = head.size(); i + 1 < text.size(); ++i) {
        if (!is_lower_hex(text[i])) fail("the writer's hash is not lower-case hex");
    }
}

void check_digest(std::string_view digest, std::string_view file_bytes) {
    MemoryFolder fs;
    const lw::HubStore store{&fs, std::string(data_folder)};
    const lw::V2PriceClient client{false, &fs, &store};
    const std::string digest_path = std::string(data_folder) + '/' + std::string(lw::price_cache_folder_name) + '/' +
                                    std::string(kept_name) + std::string(lw::cache_digest_suffix);
    const std::string canonical = lw::cache_digest_text(file_bytes);
    check_writer_text(canonical, file_bytes.size());

    fs.files.emplace(digest_path, std::string(digest));
    if (lw::cache_digest_matches(client, kept_name, file_bytes) != (digest == canonical)) {
        fail("a digest text matches although it is not the writer's text for the bytes, or the reverse");
    }

    lw::write_cache_digest(client, kept_name, file_bytes);
    const auto written = fs.files.find(digest_path);
    if (written == fs.files.end() || written->second != canonical) fail("the writer did not put down its text");
    if (!lw::cache_digest_matches(client, kept_name, file_bytes)) fail("the written digest does not match its bytes");
    // One byte more always changes the count, so this never depends on the hash.
    std::string longer(file_bytes);
    longer += digest.empty() ? '\n' : digest.front();
    if (lw::cache_digest_matches(client, kept_name, longer)) fail("the written digest matches other bytes");
}

void check_owner(std::string_view name) {
    if (const std::optional<std::string_view> owner = lw::cache_digest_owner(name)) {
        if (!lw::parse_cache_name(*owner) || std::string(*owner) + std::string(lw::cache_digest_suffix) != name) {
            fail("a digest's owner is not the cache name before its suffix");
        }
    }
    if (lw::parse_cache_name(name)) {
        const std::string digest_name = std::string(name) + std::string(lw::cache_digest_suffix);
        const std::optional<std::string_view> owner = lw::cache_digest_owner(digest_name);
        if (!owner || *owner != name) fail("a cache name's digest does not lead back to it");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    check_owner(input);
    if (input.empty()) return 0;
    const std::size_t digest_size = std::min<std::size_t>(static_cast<std::uint8_t>(input[0]), input.size() - 1);
    check_digest(input.substr(1, digest_size), input.substr(1 + digest_size));
    return 0;
}
