#include "install/zip/zip_reader.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/base/ascii_case.h"
#include "core/base/paths.h"
#include "core/text/control_bytes.h"

namespace lw {

namespace {

constexpr std::uint32_t end_record_signature = 0x06054B50;
constexpr std::uint32_t central_signature = 0x02014B50;
constexpr std::uint32_t local_signature = 0x04034B50;
constexpr std::size_t end_record_size = 22;
constexpr std::size_t central_fixed_size = 46;
constexpr std::size_t local_fixed_size = 30;
// The end record plus the longest comment its 16-bit length can announce.
constexpr std::size_t end_search_span = end_record_size + 65'535;

constexpr const char* not_a_zip = "this is not a zip file";
constexpr const char* list_damaged = "the zip file's list of files is damaged";
constexpr const char* zip_damaged = "the zip file is damaged";
constexpr const char* unsupported_zip64 = "this kind of zip file (zip64) is not supported";
constexpr const char* too_large = "the zip file is larger than expected";

// Callers check that the bytes are there.
std::uint16_t read_u16le(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                                                  << 8);
}

std::uint32_t read_u32le(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(read_u16le(bytes, at)) | static_cast<std::uint32_t>(read_u16le(bytes, at + 2))
                                                                   << 16;
}

ZipListing refuse(int code, std::string message) {
    ZipListing listing;
    listing.code = code;
    listing.message = std::move(message);
    return listing;
}

std::string quoted_refusal(std::string_view before, std::string_view name, std::string_view after) {
    std::string text(before);
    text += lw::escape_control_bytes(name);
    text += after;
    return text;
}

// Prefix hashes modulo the prime 2^61 - 1. Every part of a name before a '/' is looked up among
// the file names; hashing the parts one by one would cost a name's length squared, and a 64 KiB
// name of one-letter folders is a hang, not a release.
constexpr std::uint64_t hash_prime = (std::uint64_t{1} << 61) - 1;

std::uint64_t multiply_mod(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a_low = a & 0xFFFFFFFFu;
    const std::uint64_t a_high = a >> 32;
    const std::uint64_t b_low = b & 0xFFFFFFFFu;
    const std::uint64_t b_high = b >> 32;
    const std::uint64_t low = a_low * b_low;
    const std::uint64_t middle = a_low * b_high + a_high * b_low;
    const std::uint64_t high = a_high * b_high;
    // 2^64 is 8 and 2^61 is 1 modulo the prime.
    std::uint64_t r = (high << 3) + (middle >> 29) + ((middle & ((std::uint64_t{1} << 29) - 1)) << 32) + (low >> 61) +
                      (low & hash_prime);
    r = (r & hash_prime) + (r >> 61);
    return r >= hash_prime ? r - hash_prime : r;
}

bool same_but_ascii_case(std::string_view a, std::string_view b) { return lw::same_ignoring_ascii_case(a, b); }

// A base the zip's maker cannot know, so names built to collide (which would only cost time, as
// every hit is compared byte for byte) are left to chance.
std::uint64_t unforeseeable_base() {
    std::uint64_t x = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    x ^= static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&x));
    x += 0x9E3779B97F4A7C15u;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    x ^= x >> 31;
    return 256 + x % (hash_prime - 512);
}

// The first part before a '/' of any entry, in directory order and from the left, that some file
// entry also names (letter case aside), as written in that entry.
std::optional<std::string_view> file_on_a_path(const std::vector<ZipEntry>& entries) {
    const std::uint64_t base = unforeseeable_base();
    const auto hash_on = [base](std::uint64_t h, char c) {
        return (multiply_mod(h, base) + static_cast<unsigned char>(lw::ascii_lower(c)) + 1) % hash_prime;
    };
    // Indexes rather than lower-case copies: the names may fill most of a zip of the largest size.
    std::unordered_multimap<std::uint64_t, std::size_t> files;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].folder_entry) continue;
        std::uint64_t h = 0;
        for (const char c : entries[i].name)
            h = hash_on(h, c);
        files.emplace(h, i);
    }
    if (files.empty()) return std::nullopt;
    for (const ZipEntry& entry : entries) {
        const std::string_view name = entry.name;
        std::uint64_t h = 0;
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (name[i] == '/') {
                const auto [first, last] = files.equal_range(h);
                for (auto it = first; it != last; ++it)
                    if (same_but_ascii_case(entries[it->second].name, name.substr(0, i))) return name.substr(0, i);
            }
            h = hash_on(h, name[i]);
        }
    }
    return std::nullopt;
}

}  // namespace

bool split_zip_name(std::string_view name, std::string& first) {
    if (name.empty()) return false;
    std::size_t start = 0;
    bool at_first = true;
    while (true) {
        const std::size_t slash = name.find('/', start);
        const std::string_view part =
            name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!lw::is_plain_name(part)) return false;
        if (at_first) {
            first.assign(part);
            at_first = false;
        }
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

bool inflate_entry(std::string_view zip, std::uint64_t offset, std::uint32_t length, std::uint32_t size,
                   std::string& out) {
    if (offset > zip.size() || length > zip.size() - offset) return false;
    out.assign(size, '\0');
    unsigned char dummy = 0;
    z_stream stream{};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + offset));
    stream.avail_in = length;
    stream.next_out = size == 0 ? &dummy : reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = size == 0 ? 1 : size;
    // Negative window bits: a raw deflate stream, as zip stores it, without zlib or gzip framing.
    if (inflateInit2(&stream, -15) != Z_OK) return false;
    const int result = inflate(&stream, Z_FINISH);
    const bool good = result == Z_STREAM_END && stream.total_out == size && stream.avail_in == 0;
    inflateEnd(&stream);
    return good;
}

ZipListing read_zip_listing(std::string_view zip, const ZipLimits& limits) {
    const std::size_t n = zip.size();
    if (n > limits.max_zip_bytes) return refuse(unzip_over_limit, too_large);
    if (n < end_record_size) return refuse(unzip_damaged, not_a_zip);

    // The record and its comment must end the file exactly, so a signature that happens to sit
    // inside a comment (or inside entry data) is passed over.
    const std::size_t lowest = n > end_search_span ? n - end_search_span : 0;
    std::size_t e = n - end_record_size;
    bool found = false;
    while (true) {
        if (read_u32le(zip, e) == end_record_signature && e + end_record_size + read_u16le(zip, e + 20) == n) {
            found = true;
            break;
        }
        if (e == lowest) break;
        --e;
    }
    if (!found) return refuse(unzip_damaged, not_a_zip);

    const std::uint16_t this_disk = read_u16le(zip, e + 4);
    const std::uint16_t directory_disk = read_u16le(zip, e + 6);
    const std::uint16_t entries_here = read_u16le(zip, e + 8);
    const std::uint16_t entries_total = read_u16le(zip, e + 10);
    const std::uint32_t directory_size = read_u32le(zip, e + 12);
    const std::uint32_t directory_offset = read_u32le(zip, e + 16);
    if (this_disk != 0 || directory_disk != 0 || entries_here != entries_total)
        return refuse(unzip_unsupported, "split zip files are not supported");
    if (entries_total == 0xFFFF || directory_size == 0xFFFFFFFF || directory_offset == 0xFFFFFFFF)
        return refuse(unzip_unsupported, unsupported_zip64);
    if (entries_total > limits.max_entries)
        return refuse(unzip_over_limit, "the zip file has more files than expected");
    const std::uint64_t directory_end = std::uint64_t{directory_offset} + directory_size;
    if (directory_end > e) return refuse(unzip_damaged, list_damaged);

    ZipListing listing;
    listing.directory_offset = directory_offset;
    std::unordered_set<std::string> seen;
    std::set<std::string> tops;
    std::uint64_t total = 0;
    std::uint64_t p = directory_offset;
    std::string first;
    for (std::uint32_t i = 0; i < entries_total; ++i) {
        if (p + central_fixed_size > directory_end || read_u32le(zip, p) != central_signature)
            return refuse(unzip_damaged, list_damaged);
        const std::uint16_t made_by = read_u16le(zip, p + 4);
        const std::uint16_t flags = read_u16le(zip, p + 8);
        const std::uint16_t method = read_u16le(zip, p + 10);
        const std::uint32_t crc = read_u32le(zip, p + 16);
        const std::uint32_t compressed_size = read_u32le(zip, p + 20);
        const std::uint32_t size = read_u32le(zip, p + 24);
        const std::uint16_t name_length = read_u16le(zip, p + 28);
        const std::uint16_t extra_length = read_u16le(zip, p + 30);
        const std::uint16_t comment_length = read_u16le(zip, p + 32);
        const std::uint32_t external = read_u32le(zip, p + 38);
        const std::uint32_t local_offset = read_u32le(zip, p + 42);
        const std::uint64_t next = p + central_fixed_size + name_length + extra_length + comment_length;
        if (next > directory_end) return refuse(unzip_damaged, list_damaged);
        const std::string_view stored = zip.substr(p + central_fixed_size, name_length);
        p = next;

        if ((flags & 1) != 0) return refuse(unzip_unsupported, "the zip file is password-protected");
        if (compressed_size == 0xFFFFFFFF || size == 0xFFFFFFFF || local_offset == 0xFFFFFFFF)
            return refuse(unzip_unsupported, unsupported_zip64);
        // Host 3 is Unix; its file type 0xA in the mode's top bits is a symbolic link.
        if ((made_by >> 8) == 3 && (external >> 28) == 0xA)
            return refuse(unzip_bad_name,
                          quoted_refusal("the zip file holds a link ('", stored, "'); nothing was unpacked"));

        ZipEntry entry;
        entry.name.assign(stored);
        if (!entry.name.empty() && entry.name.back() == '/') {
            entry.name.pop_back();
            entry.folder_entry = true;
        }
        if (!split_zip_name(entry.name, first))
            return refuse(unzip_bad_name, quoted_refusal("the zip file holds a name that is not allowed ('", entry.name,
                                                         "'); nothing was unpacked"));
        // Resource forks that one system's archiver adds beside every file; never part of a release.
        if (first == "__MACOSX") continue;
        if (!limits.top_names.empty()) {
            const bool listed =
                std::find(limits.top_names.begin(), limits.top_names.end(), first) != limits.top_names.end();
            if (!listed || (!entry.folder_entry && entry.name.find('/') == std::string::npos))
                return refuse(unzip_unexpected,
                              quoted_refusal("'", entry.name, "' is not part of what was expected in this zip"));
        }
        // Case-folded, so two entries cannot land on one file on a case-insensitive disk.
        if (!seen.insert(lw::ascii_lowered(entry.name)).second)
            return refuse(unzip_bad_name,
                          quoted_refusal("the zip file holds '", entry.name, "' twice; nothing was unpacked"));
        if (!entry.folder_entry) {
            if (method != 0 && method != 8)
                return refuse(unzip_unsupported, "the zip file uses a kind of compression that is not supported");
            if (size > limits.max_file_bytes)
                return refuse(unzip_over_limit, "a file in the zip is larger than expected");
            total += size;
            if (total > limits.max_total_bytes)
                return refuse(unzip_over_limit, "the zip unpacks to more than expected");
        }
        entry.method = method;
        entry.crc = crc;
        entry.compressed_size = compressed_size;
        entry.size = size;
        entry.local_offset = local_offset;
        tops.insert(first);
        listing.entries.push_back(std::move(entry));
    }
    if (const std::optional<std::string_view> part = file_on_a_path(listing.entries))
        return refuse(unzip_bad_name, quoted_refusal("the zip file holds '", *part,
                                                     "' as both a file and a folder; nothing was unpacked"));
    listing.top_names.assign(tops.begin(), tops.end());
    return listing;
}

EntryRead read_entry_data(std::string_view zip, std::uint32_t directory_offset, const ZipEntry& entry,
                          std::string& data) {
    const auto damaged_entry = [&] {
        return EntryRead{unzip_entry_damaged, quoted_refusal("'", entry.name, "' in the zip is damaged")};
    };
    // Local headers and data live before the central directory; one pointing into it (or past it)
    // would make directory bytes into file contents.
    const std::uint64_t local = entry.local_offset;
    if (local + local_fixed_size > directory_offset || directory_offset > zip.size() ||
        read_u32le(zip, local) != local_signature)
        return EntryRead{unzip_damaged, zip_damaged};
    const std::uint64_t start = local + local_fixed_size + read_u16le(zip, local + 26) + read_u16le(zip, local + 28);
    if (start + entry.compressed_size > directory_offset) return EntryRead{unzip_damaged, zip_damaged};
    if (entry.method == 8) {
        if (!inflate_entry(zip, start, entry.compressed_size, entry.size, data)) return damaged_entry();
    } else {
        if (entry.compressed_size != entry.size) return damaged_entry();
        data.assign(zip.substr(start, entry.size));
    }
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32_z(crc, reinterpret_cast<const Bytef*>(data.data()), data.size());
    if (static_cast<std::uint32_t>(crc) != entry.crc) return damaged_entry();
    return {};
}

ZipFileRead read_zip_file(lw::IFileSystem& fs, const std::string& path, std::uint64_t max_zip_bytes) {
    ZipFileRead read;
    const auto stamp = fs.stat(path);
    if (!stamp) {
        read.code = unzip_unreadable;
        read.message = "the zip file could not be found or read";
        return read;
    }
    if (stamp->size > max_zip_bytes) {
        read.code = unzip_over_limit;
        read.message = too_large;
        return read;
    }
    std::string bytes;
    if (!fs.read_prefix(path, bytes, static_cast<std::size_t>(max_zip_bytes))) {
        read.code = unzip_unreadable;
        read.message = "the zip file could not be read";
        return read;
    }
    // The file may have grown since it was measured; the cap still holds.
    if (bytes.size() > max_zip_bytes) {
        read.code = unzip_over_limit;
        read.message = too_large;
        return read;
    }
    read.bytes = std::move(bytes);
    return read;
}

}  // namespace lw
