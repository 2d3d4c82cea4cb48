// Reads one account file the way the Hub's account pages do (hub::read_suite_tables through the
// real file system: the read, the parse and the character records), once, in a fresh process,
// and prints how long that took inside the process.
//
//   account_read <path>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "core/platform/file_system.h"
#include "hub/account/account_data.h"

namespace {

long faults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <account file>\n", argv[0]);
        return 2;
    }
    const std::unique_ptr<lw::IFileSystem> fs = lw::make_real_file_system();
    const long faults_before = faults();
    const auto start = std::chrono::steady_clock::now();
    const hub::AccountFileRead read = hub::read_suite_tables(fs.get(), argv[1], hub::SavedReadLimits{});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (read.code != 0) {
        std::fprintf(stderr, "refused: %s\n", read.message.c_str());
        return 1;
    }
    std::size_t bag_items = 0;
    for (const hub::CharacterRecord& record : read.characters) {
        for (const auto& bag : record.bags)
            bag_items += bag.items.size();
    }
    std::printf("%.4f s in the process, %ld page faults, %zu characters, %zu items in bags\n", seconds,
                faults() - faults_before, read.characters.size(), bag_items);
    return 0;
}
