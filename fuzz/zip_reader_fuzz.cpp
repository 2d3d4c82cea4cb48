// Reads any bytes as a zip and unpacks it into a file system held in memory; no file is written.
// Oracles: a refusal leaves nothing of the destination behind and nothing is ever written outside
// it; an accepted zip holds only plain, distinct names with no file on another entry's path, within
// the limits, and unpacks to exactly its file entries, each of its declared size and CRC-32.

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/ascii_case.h"
#include "core/platform/file_system.h"
#include "install/zip/zip_reader.h"
#include "install/zip/zip_unpack.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "zip oracle failed: %s\n", what);
    std::abort();
}

// Only this folder exists when a run begins. It must stay defined before the destination, which is
// built from it during static initialisation in order of definition.
const std::string parent = "/tmp-of-fuzz";
const std::string destination = parent + "/payload";

// The slash added to the prefix keeps siblings out: "/tmp-of-fuzz/payload/a" is within,
// "/tmp-of-fuzz/payload2" is not.
bool within_destination(const std::string& path) {
    return path == destination || path.rfind(destination + "/", 0) == 0;
}

// Folders and files as two maps of full paths; enough of a file system for the unpacker.
class MemoryFileSystem final : public lw::IFileSystem {
public:
    MemoryFileSystem() { folders.insert(parent); }

    bool is_dir(const std::string& path) override { return folders.count(path) != 0; }
    bool is_file(const std::string& path) override { return files.count(path) != 0; }
    bool exists(const std::string& path) override { return is_dir(path) || is_file(path); }
    std::optional<std::vector<std::string>> list(const std::string&) override { return std::nullopt; }
    std::optional<lw::FileStamp> stat(const std::string& path) override {
        const auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return lw::FileStamp{it->second.size(), 0};
    }
    bool read_text(const std::string& path, std::string& out) override {
        const auto it = files.find(path);
        if (it == files.end()) return false;
        out = it->second;
        return true;
    }
    bool read_prefix(const std::string& path, std::string& out, std::size_t limit) override {
        if (!read_text(path, out)) return false;
        // One byte beyond the limit is kept, so a caller can tell a longer file from one that just
        // fits: with limit 4, a file of 10 bytes gives 5 and a file of 4 gives 4.
        if (out.size() > limit + 1) out.resize(limit + 1);
        return true;
    }
    bool write_file(const std::string& path, std::string_view bytes) override {
        // The path is checked before anything can refuse the write, so even an attempt outside the
        // destination that would have failed is reported.
        touch(path);
        // As on a real file system, a file cannot replace a folder and its parent folder must
        // already exist, so the unpacker has to make folders first.
        if (is_dir(path) || !is_dir(path.substr(0, path.rfind('/')))) return false;
        files[path] = std::string(bytes);
        return true;
    }
    bool write_new_file(const std::string& path, std::string_view bytes) override {
        if (exists(path)) return false;
        return write_file(path, bytes);
    }
    bool rename(const std::string&, const std::string&) override { return false; }
    bool remove(const std::string& path) override {
        files.erase(path);
        folders.erase(path);
        return true;
    }
    bool remove_all(const std::string& path) override {
        touch(path);
        // Matching on the path plus a slash removes the whole tree below it but spares neighbours:
        // removing "/x/a" takes "/x/a/b" and leaves "/x/ab".
        const auto under = [&](const std::string& p) { return p == path || p.rfind(path + "/", 0) == 0; };
        std::erase_if(files, [&](const auto& file) { return under(file.first); });
        std::erase_if(folders, under);
        return true;
    }
    bool make_dirs(const std::string& path) override {
        touch(path);
        // The search starts at 1 to skip the leading slash. "/tmp-of-fuzz/payload/a" adds
        // "/tmp-of-fuzz", then "/tmp-of-fuzz/payload", and finally the whole path, when no slash
        // is left and substr takes everything. Folders added before a file is met in the way
        // remain.
        for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
            const std::string part = path.substr(0, slash);
            if (is_file(part)) return false;
            folders.insert(part);
            if (slash == std::string::npos) return true;
        }
    }
    // Memory holds no links.
    std::optional<std::string> resolve_links(const std::string& path) override { return path; }

    std::map<std::string, std::string> files;
    std::set<std::string> folders;

private:
    static void touch(const std::string& path) {
        if (!within_destination(path)) fail("wrote outside the destination");
    }
};

std::uint32_t crc_of(std::string_view data) {
    // crc32 with a null buffer gives zlib's starting value, and crc32_z takes the length as a
    // size_t, so the size is not narrowed.
    return static_cast<std::uint32_t>(
        crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.data()), data.size()));
}

// The rule as it reads, one lookup per '/', for comparison with the reader's single pass.
bool some_file_on_a_path(const std::vector<lw::ZipEntry>& entries) {
    // All file names are gathered before any path is tested, because a file may be listed after
    // the entries that lie below it. Both sides are lowered, so a file "A" clashes with "a/b".
    std::set<std::string> file_names;
    for (const lw::ZipEntry& entry : entries)
        if (!entry.folder_entry) file_names.insert(lw::ascii_lowered(entry.name));
    for (const lw::ZipEntry& entry : entries)
        for (std::size_t slash = entry.name.find('/'); slash != std::string::npos;
             slash = entry.name.find('/', slash + 1))
            if (file_names.count(lw::ascii_lowered(entry.name.substr(0, slash))) != 0) return true;
    return false;
}

void check_listing(const lw::ZipListing& listing, const lw::ZipLimits& limits) {
    std::uint64_t total = 0;
    std::set<std::string> lower_names;
    std::set<std::string> firsts;
    std::string first;
    for (const lw::ZipEntry& entry : listing.entries) {
        if (!lw::split_zip_name(entry.name, first)) fail("kept a name that is not plain");
        if (first == "__MACOSX") fail("kept a resource fork");
        // An empty list of top names means no filter. With a filter, a file needs a slash in its
        // name, so a file named just "a" fails although "a" is an expected folder.
        if (!limits.top_names.empty()) {
            if (std::find(limits.top_names.begin(), limits.top_names.end(), first) == limits.top_names.end())
                fail("kept a name outside the expected folders");
            if (!entry.folder_entry && entry.name.find('/') == std::string::npos) fail("kept a file at the top");
        }
        if (!lower_names.insert(lw::ascii_lowered(entry.name)).second) fail("kept a name twice");
        firsts.insert(first);
        if (entry.folder_entry) continue;
        if (entry.method != 0 && entry.method != 8) fail("kept an unknown method");
        if (entry.size > limits.max_file_bytes) fail("kept a file over the limit");
        // Each size was checked against the limit for one file just above, so the 64-bit sum
        // cannot be wrapped round by a huge declared size.
        total += entry.size;
    }
    if (total > limits.max_total_bytes) fail("kept files over the total limit");
    if (some_file_on_a_path(listing.entries)) fail("kept a file on another entry's path");
    // The set is sorted and free of duplicates, so the listing must give its top names that way as
    // well: entries "b/x", "a/y", "b/z" must give "a", "b".
    if (listing.top_names != std::vector<std::string>(firsts.begin(), firsts.end())) fail("top names differ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view zip(reinterpret_cast<const char*>(data), size);
    lw::ZipLimits limits;
    // Small enough that a declared size cannot make one run allocate much.
    limits.max_file_bytes = 1 << 20;
    // Four times the limit for one file, so five files of the full 1 MiB each pass their own limit
    // and still break this one.
    limits.max_total_bytes = 4 << 20;
    limits.max_entries = 1000;
    // The parity of the input's length picks the mode, so both filtered and unfiltered listings
    // are reached without spending any input bytes on the choice.
    if (size % 2 == 1) limits.top_names = {"CorvaneSuite", "a"};

    // This listing is the reference for the unpacker below, which gets the same bytes and limits
    // and so must agree with it.
    const lw::ZipListing listing = lw::read_zip_listing(zip, limits);
    if (listing.code != lw::unzip_ok) {
        if (listing.message.empty() || !listing.entries.empty() || !listing.top_names.empty())
            fail("refusal without a sentence or with entries");
    } else {
        check_listing(listing, limits);
    }

    MemoryFileSystem fs;
    const lw::UnzipOutcome outcome = lw::unpack_zip(fs, zip, destination, limits);
    if (outcome.message.empty()) fail("an outcome without a sentence");
    if (outcome.code != lw::unzip_ok) {
        // The range test depends on the numeric order of the codes. An existing destination is
        // ruled out because the fresh file system holds only the parent folder.
        if (outcome.code < lw::unzip_damaged || outcome.code > lw::unzip_write_failed ||
            outcome.code == lw::unzip_destination_there)
            fail("a refusal with a code this zip cannot have");
        if (listing.code != lw::unzip_ok && (outcome.code != listing.code || outcome.message != listing.message))
            fail("the unpacker refused otherwise than the listing");
        // Names are distinct and no file is on a path, so only an entry's contents can fail here.
        if (listing.code == lw::unzip_ok && outcome.code != lw::unzip_damaged &&
            outcome.code != lw::unzip_entry_damaged)
            fail("a listed zip refused for other than its contents");
        if (outcome.files != 0 || outcome.bytes != 0 || !outcome.top_names.empty()) fail("a refusal with results");
        // The one folder allowed to remain is the parent that the constructor put there; the
        // destination itself must be gone too.
        if (fs.files.size() != 0 || fs.folders.size() != 1) fail("a refusal left something behind");
        return 0;
    }
    if (listing.code != lw::unzip_ok) fail("unpacked a zip the listing refused");
    if (outcome.top_names != listing.top_names) fail("top names differ from the listing's");
    std::size_t files = 0;
    std::uint64_t bytes = 0;
    for (const lw::ZipEntry& entry : listing.entries) {
        const std::string path = destination + "/" + entry.name;
        if (entry.folder_entry) {
            if (!fs.is_dir(path)) fail("a folder entry was not made");
            continue;
        }
        const auto it = fs.files.find(path);
        if (it == fs.files.end()) fail("a file entry was not written");
        if (it->second.size() != entry.size) fail("a file came out at another size");
        if (crc_of(it->second) != entry.crc) fail("a file came out with another CRC");
        std::string again;
        // The entry is read again directly from the zip and compared byte for byte, which ties the
        // written file to its own entry beyond the size and CRC tests above.
        if (lw::read_entry_data(zip, listing.directory_offset, entry, again).code != lw::unzip_ok ||
            again != it->second)
            fail("a file differs from its entry's data");
        ++files;
        bytes += entry.size;
    }
    // Every file entry was found at its own path and the names are distinct, so an equal count
    // proves that no extra file was written.
    if (fs.files.size() != files || static_cast<std::size_t>(outcome.files) != files || outcome.bytes != bytes)
        fail("more or fewer files than the zip's file entries");
    return 0;
}
