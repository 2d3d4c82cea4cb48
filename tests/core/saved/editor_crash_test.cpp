#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/saved/saved_file_reader.h"
#include "core/saved/saved_file_writer.h"
#include "tests/support/crash_loop.h"
#include "tests/support/fakes.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

// The table takes the gold value; the padding makes the file a few pages long, so a torn write
// would show.
std::string table_text(int gold) {
    std::string text = "CorvaneSuiteDB = {\n\t[\"gold\"] = " + std::to_string(gold) + ",\n\t[\"log\"] = {\n";
    for (int i = 0; i < 300; ++i)
        text += "\t\t\"session " + std::to_string(i) + " of a long evening in the auction house\",\n";
    text += "\t},\n}";
    return text;
}

std::string file_text(int gold) {
    return "CorvaneSuiteAuctionDB = {\n\t[\"scans\"] = 3,\n}\n" + table_text(gold) + "\nCorvaneSuiteReportsDB = {\n}\n";
}

// A child process edits the saved file through the editor again and again, flipping the table
// between two versions, and is killed at random moments. After every kill the file must read as
// one of the two whole texts: never torn, never a temporary file's leftovers, never missing.
TEST(SavedEditorCrash, AKilledEditNeverLeavesATornFile) {
    test::TempFolder tmp;
    SavedVarsFile file;
    file.folder = tmp.make_dir("World of Warcraft/_forever_");
    file.flavor = Flavor::forever;
    file.account = "ACCT1";
    const std::string path = file.full_path();
    const std::string first = file_text(1);
    const std::string second = file_text(2);
    tmp.write("World of Warcraft/_forever_/" + file.relative_path(), first);
    const std::string saved_folder = path.substr(0, path.rfind('/'));

    const auto fs = make_real_file_system();
    test::FakeWowProcess wow;
    test::FixedClock clock;
    SavedFileWriter writer;
    writer.fs = fs.get();
    writer.wow = &wow;
    writer.clock = &clock;
    writer.backups_folder = tmp.make_dir("backups");

    const auto body = [&](std::uint64_t) {
        const bool was_first = test::TempFolder::read(path) == first;
        const EditOutcome out =
            writer.edit(file, "CorvaneSuiteDB", table_text(was_first ? 2 : 1), std::nullopt, "", "", {});
        return out.code == 0;
    };
    int as_first = 0, as_second = 0, torn = 0, leftovers_seen = 0;
    const auto check = [&](const test::CrashRound&) {
        const std::string live = test::TempFolder::read(path);
        if (live == first) {
            ++as_first;
        } else if (live == second) {
            ++as_second;
        } else {
            ++torn;
        }
        for (const auto& entry : std::filesystem::directory_iterator(saved_folder)) {
            if (entry.path().filename().string().find(".lw-") != std::string::npos) ++leftovers_seen;
        }
        return live == first || live == second;
    };
    // An edit takes a few tens of milliseconds here (each write is made durable), and longer on a
    // loaded machine or under the sanitizers; the kills spread over the first few edits of each
    // child, so that some land after a whole edit wherever the test runs. The first edit of a run
    // also makes the backup, so it is not timed; the spread is capped so 500 rounds stay short.
    ASSERT_TRUE(body(0));
    const auto started = std::chrono::steady_clock::now();
    constexpr int timed_edits = 3;
    for (int i = 0; i < timed_edits; ++i)
        ASSERT_TRUE(body(0));
    const std::int64_t per_edit_us =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count() /
        timed_edits;
    test::CrashLoopOptions options;
    options.rounds = 500;
    options.max_delay_us = static_cast<int>(std::clamp<std::int64_t>(4 * per_edit_us, 60'000, 400'000));
    options.seed = 20260102;
    const test::CrashLoopCounts counts = test::run_crash_loop(options, body, check);

    // One more edit that is not killed sweeps what the killed writers left and keeps its promise.
    const EditOutcome last = writer.edit(file, "CorvaneSuiteDB", table_text(7), std::nullopt, "", "", {});
    EXPECT_EQ(last.code, 0) << last.message;
    EXPECT_EQ(test::TempFolder::read(path), file_text(7));
    int leftovers_after = 0;
    for (const auto& entry : std::filesystem::directory_iterator(saved_folder)) {
        if (entry.path().filename().string().find(".lw-") != std::string::npos) ++leftovers_after;
    }
    EXPECT_EQ(leftovers_after, 0);

    std::printf(
        "saved editor crash test: %s; one edit %lld us, kills within %d us; live file first text %d, second text "
        "%d, torn %d; temporary leftovers seen after kills %d, left after the next edit %d\n",
        test::crash_loop_summary(counts).c_str(), static_cast<long long>(per_edit_us), options.max_delay_us, as_first,
        as_second, torn, leftovers_seen, leftovers_after);
    EXPECT_EQ(counts.rounds, 500);
    EXPECT_EQ(counts.ended_on_their_own, 0);
    EXPECT_GE(counts.kills_mid_body + counts.kills_between, 500);
    EXPECT_EQ(counts.failed_checks, 0);
    EXPECT_EQ(torn, 0);
    // The kills must have fallen on both sides of the rename, or the test proved nothing.
    EXPECT_GT(as_first, 0);
    EXPECT_GT(as_second, 0);
}

}  // namespace
}  // namespace lw
