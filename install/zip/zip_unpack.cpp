/*
 * Turns a zip held in memory into a folder tree. The listing is read and judged before the
 * destination is made; entries then follow in directory order, and each file's data is read and
 * checked in full before its target is created. One buffer serves the files in turn, and a set of
 * finished folders spares repeated calls. A refusal before the destination is made only returns a
 * code, while a later one also removes the folder.
 */
#include "install/zip/zip_unpack.h"

#include <set>
#include <utility>

#include "core/base/paths.h"

namespace lw {

namespace {

constexpr const char* destination_there = "the folder to unpack into is already there";

UnzipOutcome refusal(int code, std::string message) {
    UnzipOutcome outcome;
    outcome.code = code;
    outcome.message = std::move(message);
    return outcome;
}

// From the moment the destination exists, every refusal takes it away again.
UnzipOutcome fail_unzip(lw::IFileSystem& fs, const std::string& destination, int code, std::string message) {
    fs.remove_all(destination);
    return refusal(code, std::move(message));
}

// Remembers the paths made during one unpack, so a hundred files in one folder cost a single
// make_dirs call for their parent. A path is recorded only after make_dirs succeeds, and only that
// exact path, not the folders above it.
class FolderMaker {
public:
    explicit FolderMaker(lw::IFileSystem& fs) : fs_(fs) {}
    bool make_folder_once(const std::string& path) {
        if (made_.count(path) != 0) return true;
        if (!fs_.make_dirs(path)) return false;
        made_.insert(path);
        return true;
    }

private:
    lw::IFileSystem& fs_;
    std::set<std::string> made_;
};

}  // namespace

UnzipOutcome unpack_zip(lw::IFileSystem& fs, std::string_view zip, const std::string& destination,
                        const ZipLimits& limits) {
    // This check must stay ahead of every fail_unzip call: that function deletes the destination
    // whole, and would otherwise take away a folder that was there before.
    if (destination.empty() || fs.exists(destination)) return refusal(unzip_destination_there, destination_there);

    ZipListing listing = read_zip_listing(zip, limits);
    if (listing.code != unzip_ok) return refusal(listing.code, std::move(listing.message));

    if (!fs.make_dirs(destination))
        return fail_unzip(fs, destination, unzip_write_failed, "the folder to unpack into could not be made");

    UnzipOutcome outcome;
    FolderMaker folders(fs);
    std::string data;
    for (const ZipEntry& entry : listing.entries) {
        const std::string target = lw::join_path(destination, entry.name);
        if (entry.folder_entry) {
            if (!folders.make_folder_once(target))
                return fail_unzip(fs, destination, unzip_write_failed, "a folder could not be made while unpacking");
            continue;
        }
        const EntryRead read = read_entry_data(zip, listing.directory_offset, entry, data);
        if (read.code != unzip_ok) return fail_unzip(fs, destination, read.code, read.message);
        // A zip may list a file without an entry for its folder, so the parent is worked out from
        // the target: "out/a/b.txt" gives "out/a".
        const std::string parent = target.substr(0, target.rfind('/'));
        // Created exclusively: names are unique within the zip, so an existing file or link here was
        // put there by someone else and must not be written through.
        if (!folders.make_folder_once(parent) || !fs.write_new_file(target, data))
            return fail_unzip(fs, destination, unzip_write_failed, "a file could not be written while unpacking");
        outcome.files += 1;
        outcome.bytes += data.size();
        // A release holds files of up to the size limit each; keep only one of them in memory.
        std::string().swap(data);
    }
    outcome.code = unzip_ok;
    outcome.message = "unpacked";
    outcome.top_names = std::move(listing.top_names);
    return outcome;
}

UnzipOutcome unpack_zip_file(lw::IFileSystem& fs, const std::string& zip_path, const std::string& destination,
                             const ZipLimits& limits) {
    // Repeats the check unpack_zip makes, so a destination already taken costs no read of the zip.
    if (destination.empty() || fs.exists(destination)) return refusal(unzip_destination_there, destination_there);
    ZipFileRead read = read_zip_file(fs, zip_path, limits.max_zip_bytes);
    if (read.code != unzip_ok) return refusal(read.code, std::move(read.message));
    return unpack_zip(fs, read.bytes, destination, limits);
}

}  // namespace lw
