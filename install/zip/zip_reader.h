#pragma once

// The part of the zip format a plain release archive uses: one disk, entries stored or deflated,
// no encryption, no zip64 records, no links. The reader works on bytes already in memory, so the
// bytes whose digest the caller checked are the very bytes that get unpacked; nothing here touches
// a file. Every refusal is a code and one short lower-case sentence.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/file_system.h"

namespace lw {

// The caller's limits. The defaults are those of a suite release zip.
struct ZipLimits {
    // The only names allowed as the first path component; empty allows any.
    std::vector<std::string> top_names;
    std::uint64_t max_zip_bytes = 268'435'456;
    std::uint64_t max_file_bytes = 134'217'728;
    std::uint64_t max_total_bytes = 536'870'912;
    std::uint32_t max_entries = 20'000;
};

// One kept entry of the central directory.
struct ZipEntry {
    std::string name;  // raw bytes as stored, one trailing '/' removed
    bool folder_entry = false;
    std::uint16_t method = 0;  // 0 stored, 8 deflate
    std::uint32_t crc = 0;
    std::uint32_t compressed_size = 0;
    std::uint32_t size = 0;
    std::uint32_t local_offset = 0;
};

enum UnzipCode : int {
    unzip_ok = 0,
    unzip_unreadable = 1,
    unzip_damaged = 2,
    unzip_unsupported = 3,
    unzip_bad_name = 4,
    unzip_unexpected = 5,
    unzip_over_limit = 6,
    unzip_entry_damaged = 7,
    unzip_destination_there = 8,
    unzip_write_failed = 9,
};

// What the structure, names and limits say, before anything is written.
struct ZipListing {
    int code = unzip_ok;
    std::string message;
    std::vector<ZipEntry> entries;       // in directory order, "__MACOSX" entries left out
    std::vector<std::string> top_names;  // distinct first components, in byte order
    std::uint32_t directory_offset = 0;  // every local header and its data must end before it
};

// Checks the whole zip (size, end record, every central directory entry, names, duplicates,
// file and folder clashes, limits). Reads no entry data.
ZipListing read_zip_listing(std::string_view zip, const ZipLimits& limits);

struct EntryRead {
    int code = unzip_ok;
    std::string message;
};

// One file entry's contents, checked: its local header lies before the central directory, its data
// inflates (or is stored) to exactly its size, and its CRC-32 matches. `data` is replaced.
EntryRead read_entry_data(std::string_view zip, std::uint32_t directory_offset, const ZipEntry& entry,
                          std::string& data);

// Raw deflate of `length` bytes at `offset` into `out`, sized to exactly `size`: true only when the
// stream ends, gives exactly `size` bytes and leaves no input over.
bool inflate_entry(std::string_view zip, std::uint64_t offset, std::uint32_t length, std::uint32_t size,
                   std::string& out);

// True when every '/'-separated component (empty ones included) is a plain name; the first
// component goes to `first`.
bool split_zip_name(std::string_view name, std::string& first);

struct ZipFileRead {
    int code = unzip_ok;  // 0, 1 or 6
    std::string message;
    std::string bytes;
};

// Reads a zip file once, never more than max_zip_bytes + 1 bytes even when the file grows after it
// was measured, so a file swapped or grown under us cannot exhaust memory.
ZipFileRead read_zip_file(lw::IFileSystem& fs, const std::string& path, std::uint64_t max_zip_bytes);

}  // namespace lw
