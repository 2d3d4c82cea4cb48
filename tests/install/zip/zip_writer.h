#pragma once

// A small zip writer for tests: it writes well-formed zips and, on request, every kind of wrong
// one (sizes, CRCs, names, flags, extra fields, counts, offsets), so crafted cases come from code in
// the test rather than from an outside tool. Header-only, since only the *_test.cpp files are
// built here; the zip benchmark's generator includes it too.

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lw::test {

struct ZipItem {
    std::string name;
    std::string data;  // the uncompressed contents
    std::uint16_t method = 8;
    // Overrides of what the central directory says; the local header keeps the true values.
    std::optional<std::uint32_t> crc;
    std::optional<std::uint32_t> compressed_size;
    std::optional<std::uint32_t> size;
    std::optional<std::uint32_t> local_offset;
    // The stored bytes as written, in place of the compressed `data`.
    std::optional<std::string> raw;
    std::uint16_t flags = 0;
    std::uint16_t made_by = (3 << 8) | 20;  // Unix host
    std::uint32_t external = 0100644u << 16;
    std::string extra;        // central extra field
    std::string local_extra;  // local extra field
    std::string comment;      // entry comment
};

// A whole zip to write: its entries, its comment, and overrides of what the end record says, so
// that a test can make any kind of damaged or unusual zip.
struct ZipLayout {
    std::vector<ZipItem> items;
    std::string comment;
    std::optional<std::uint16_t> comment_length;
    std::optional<std::uint16_t> this_disk;
    std::optional<std::uint16_t> directory_disk;
    std::optional<std::uint16_t> entries_here;
    std::optional<std::uint16_t> entries_total;
    std::optional<std::uint32_t> directory_size;
    std::optional<std::uint32_t> directory_offset;
    std::string after_directory;  // bytes between the directory and the end record
};

inline void put_u16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

inline void put_u32(std::string& out, std::uint32_t value) {
    put_u16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    put_u16(out, static_cast<std::uint16_t>(value >> 16));
}

inline void patch_u32(std::string& zip, std::size_t at, std::uint32_t value) {
    std::string bytes;
    put_u32(bytes, value);
    zip.replace(at, 4, bytes);
}

inline void patch_u16(std::string& zip, std::size_t at, std::uint16_t value) {
    std::string bytes;
    put_u16(bytes, value);
    zip.replace(at, 2, bytes);
}

inline std::uint32_t crc_of(std::string_view data) {
    return static_cast<std::uint32_t>(
        crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.data()), data.size()));
}

// Raw deflate, as zip stores it.
inline std::string deflate_raw(std::string_view data, int level = 6) {
    z_stream stream{};
    deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())) + 16, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

inline std::string make_zip(const ZipLayout& layout) {
    std::string zip;
    std::vector<std::uint32_t> offsets;
    std::vector<std::string> stored;
    for (const ZipItem& item : layout.items) {
        const std::string body = item.raw ? *item.raw : item.method == 8 ? deflate_raw(item.data) : item.data;
        offsets.push_back(static_cast<std::uint32_t>(zip.size()));
        put_u32(zip, 0x04034B50);
        put_u16(zip, 20);
        put_u16(zip, item.flags);
        put_u16(zip, item.method);
        put_u32(zip, 0);  // time and date
        put_u32(zip, crc_of(item.data));
        put_u32(zip, static_cast<std::uint32_t>(body.size()));
        put_u32(zip, static_cast<std::uint32_t>(item.data.size()));
        put_u16(zip, static_cast<std::uint16_t>(item.name.size()));
        put_u16(zip, static_cast<std::uint16_t>(item.local_extra.size()));
        zip += item.name;
        zip += item.local_extra;
        zip += body;
        stored.push_back(body);
    }
    const std::uint32_t directory_offset = static_cast<std::uint32_t>(zip.size());
    for (std::size_t i = 0; i < layout.items.size(); ++i) {
        const ZipItem& item = layout.items[i];
        put_u32(zip, 0x02014B50);
        put_u16(zip, item.made_by);
        put_u16(zip, 20);
        put_u16(zip, item.flags);
        put_u16(zip, item.method);
        put_u32(zip, 0);
        put_u32(zip, item.crc.value_or(crc_of(item.data)));
        put_u32(zip, item.compressed_size.value_or(static_cast<std::uint32_t>(stored[i].size())));
        put_u32(zip, item.size.value_or(static_cast<std::uint32_t>(item.data.size())));
        put_u16(zip, static_cast<std::uint16_t>(item.name.size()));
        put_u16(zip, static_cast<std::uint16_t>(item.extra.size()));
        put_u16(zip, static_cast<std::uint16_t>(item.comment.size()));
        put_u16(zip, 0);  // disk
        put_u16(zip, 0);  // internal attributes
        put_u32(zip, item.external);
        put_u32(zip, item.local_offset.value_or(offsets[i]));
        zip += item.name;
        zip += item.extra;
        zip += item.comment;
    }
    const std::uint32_t directory_size = static_cast<std::uint32_t>(zip.size()) - directory_offset;
    zip += layout.after_directory;
    const auto count = static_cast<std::uint16_t>(layout.items.size());
    put_u32(zip, 0x06054B50);
    put_u16(zip, layout.this_disk.value_or(0));
    put_u16(zip, layout.directory_disk.value_or(0));
    put_u16(zip, layout.entries_here.value_or(layout.entries_total.value_or(count)));
    put_u16(zip, layout.entries_total.value_or(count));
    put_u32(zip, layout.directory_size.value_or(directory_size));
    put_u32(zip, layout.directory_offset.value_or(directory_offset));
    put_u16(zip, layout.comment_length.value_or(static_cast<std::uint16_t>(layout.comment.size())));
    zip += layout.comment;
    return zip;
}

// Where the central directory starts in a zip this writer made without overrides.
inline std::uint32_t directory_offset_of(std::string_view zip) {
    const std::size_t end = zip.rfind(std::string_view("PK\x05\x06", 4));
    const auto byte = [&](std::size_t at) { return static_cast<std::uint32_t>(static_cast<unsigned char>(zip[at])); };
    return byte(end + 16) | byte(end + 17) << 8 | byte(end + 18) << 16 | byte(end + 19) << 24;
}

}  // namespace lw::test
