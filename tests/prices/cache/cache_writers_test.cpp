// Two workers (the main window's job runner and the auction desk's) may write the same cache file
// at once. Each write goes through a temporary file of its own and a rename, so no write fails
// because of the other and every reader sees one whole file, never a mix.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "prices/cache/cache_file.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

TEST(CacheWriters, TwoWritersOfOneFileNeverMix) {
    test::TempFolder temp;
    std::unique_ptr<IFileSystem> fs = make_real_file_system();
    HubStore store{fs.get(), temp.path()};
    const V2PriceClient client{false, fs.get(), &store};
    const std::string name = "eu-houses.v2";

    // Large enough that a write is many system calls; each writer's entry is recognisable whole.
    const CacheEntry entries[2] = {
        CacheEntry{"\"a\"", std::string(300'000, 'a'), 1, 2, 3},
        CacheEntry{"\"b\"", std::string(200'000, 'b'), 4, 5, 6},
    };
    ASSERT_TRUE(write_cache_entry(client, name, entries[0]));

    constexpr int rounds = 150;
    std::atomic<int> failed_writes{0};
    std::atomic<int> writers_done{0};
    std::atomic<int> mixed_reads{0};
    std::atomic<int> reads{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < 2; ++w) {
        threads.emplace_back([&, w] {
            for (int i = 0; i < rounds; ++i) {
                if (!write_cache_entry(client, name, entries[w])) ++failed_writes;
            }
            ++writers_done;
        });
    }
    threads.emplace_back([&] {
        while (writers_done.load() < 2) {
            const std::optional<CacheEntry> seen = read_cache_entry(client, name);
            ++reads;
            const bool whole =
                seen && ((seen->etag == "\"a\"" && seen->body == entries[0].body && seen->fetched == 1) ||
                         (seen->etag == "\"b\"" && seen->body == entries[1].body && seen->fetched == 4));
            if (!whole) ++mixed_reads;
        }
    });
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(failed_writes.load(), 0);
    EXPECT_EQ(mixed_reads.load(), 0) << "of " << reads.load() << " reads";
    EXPECT_GT(reads.load(), 0);
    // No temporary file is left behind, and the file is one of the two.
    EXPECT_EQ(test::TempFolder::names_in(temp.at("price-v2")), std::vector<std::string>{name});
    const std::optional<CacheEntry> last = read_cache_entry(client, name);
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->body == entries[0].body || last->body == entries[1].body);
}

}  // namespace
}  // namespace lw
