// Opens a release zip as the program does and checks every entry without writing anything: one
// read of the file, the listing with the release limits, then each file entry inflated (or taken as
// stored) and compared with its CRC-32. The counterpart of `unzip -tq` on the same file.
//
//   zip_check <zip path>
//
// Exit code 0 when every entry is good, 1 otherwise (with the reader's sentence).

#include <cstdio>
#include <string>

#include "core/platform/file_system.h"
#include "install/suite_addons.h"
#include "install/zip/zip_reader.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zip_check <zip path>\n");
        return 2;
    }
    const auto fs = lw::make_real_file_system();
    lw::ZipLimits limits;
    limits.top_names = lw::suite_addon_folders();
    const lw::ZipFileRead read = lw::read_zip_file(*fs, argv[1], limits.max_zip_bytes);
    if (read.code != lw::unzip_ok) {
        std::fprintf(stderr, "%s\n", read.message.c_str());
        return 1;
    }
    const lw::ZipListing listing = lw::read_zip_listing(read.bytes, limits);
    if (listing.code != lw::unzip_ok) {
        std::fprintf(stderr, "%s\n", listing.message.c_str());
        return 1;
    }
    std::string data;
    std::size_t files = 0;
    std::uint64_t bytes = 0;
    for (const lw::ZipEntry& entry : listing.entries) {
        if (entry.folder_entry) continue;
        const lw::EntryRead checked = lw::read_entry_data(read.bytes, listing.directory_offset, entry, data);
        if (checked.code != lw::unzip_ok) {
            std::fprintf(stderr, "%s\n", checked.message.c_str());
            return 1;
        }
        ++files;
        bytes += data.size();
    }
    std::printf("%zu entries, %zu files, %llu bytes checked\n", listing.entries.size(), files,
                static_cast<unsigned long long>(bytes));
    return 0;
}
