// The install count: the decision and its codes, the record kept before and after the post, the
// body, and the promise that a count goes out at most once, even when a try is killed mid-post.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/net/server_hosts.h"
#include "core/store/hub_store.h"
#include "reports/install_count/install_ping.h"
#include "tests/support/child_processes.h"
#include "tests/support/crash_loop.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/reports/fake_report_poster.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

using test::FakeReportPoster;
using test::FaultyFileSystem;
using test::FsOp;
using test::TempFolder;

constexpr double now = 1'741'176'000;  // 5 March 2025, 12:00 UTC
const std::string url = "https://" + std::string(install_count_host()) + "/v1/install";

// Each test gets its own folder, a file system that can be told to fail, a store on top of it and
// a poster that records calls instead of sending. The usual course is to put a record in the
// store, try once, and look at the outcome, the calls and the file.
class InstallPingTest : public ::testing::Test {
protected:
    // store takes the address of fs and a folder made by temp, so both have to stay declared
    // before it; members are built in that order, whatever the initialiser list says.
    InstallPingTest() : store{&fs, temp.make_dir("CorvaneHub")} {
        // The server takes the count unless a test says otherwise.
        poster.respond_with([](const FakeReportPoster::Call&) { return HttpResult{200, {}, {}}; });
    }

    std::string file() const { return store.path_of(install_ping_store); }
    // Reads the disk without going through fs, so planted faults do not reach it. The word (none)
    // keeps an absent file apart from an empty one.
    std::string file_bytes() const { return std::filesystem::exists(file()) ? TempFolder::read(file()) : "(none)"; }
    void put(const InstallPingState& state) {
        ASSERT_EQ(store.save(install_ping_store, install_ping_state_table(state), false).code, 0);
    }
    // The least state from which a try may post: the notice is answered, and send keeps its
    // default, which is on.
    static InstallPingState answered_yes() {
        InstallPingState state;
        state.notice_dismissed = true;
        return state;
    }
    InstallPingOutcome try_windows(IReportPoster* with) {
        return try_install_ping(store, with, now, url, "0.9.9.7", "windows");
    }
    std::size_t anonymous_posts() const {
        std::size_t n = 0;
        for (const auto& call : poster.calls()) {
            if (call.kind == FakeReportPoster::Kind::post_anonymous) ++n;
        }
        return n;
    }

    TempFolder temp;
    FaultyFileSystem fs;
    HubStore store;
    FakeReportPoster poster;
};

TEST_F(InstallPingTest, AFreshDataFolderAsksAndSendsNothing) {
    EXPECT_TRUE(install_notice_pending(store));
    int code = -1;
    EXPECT_EQ(read_install_ping_state(store, &code), InstallPingState{});
    EXPECT_EQ(code, store_missing);
    const InstallPingOutcome out = try_windows(&poster);
    EXPECT_EQ(out.code, 1);
    EXPECT_EQ(out.reason, "the notice has not been answered");
    EXPECT_EQ(out.posted, 0);
    EXPECT_EQ(file_bytes(), "(none)") << "nothing is written before the user answered";
    EXPECT_TRUE(poster.calls().empty());
}

// Every refusal before the post: its code and phrase, no post, and the file as it was.
TEST_F(InstallPingTest, RefusalsBeforeThePostLeaveEverythingAsItWas) {
    InstallPingState sent = answered_yes();
    sent.sent = true;
    sent.sent_at = now - 50;
    InstallPingState trying = answered_yes();
    trying.trying = true;
    // Both marks at once: the two reasons for code 3 differ, and this state shows that sent is
    // looked at first.
    InstallPingState sent_and_trying = sent;
    sent_and_trying.trying = true;
    InstallPingState off = answered_yes();
    off.send = false;
    // Never answered and switched off: the missing answer is reported, code 1, not the switch,
    // code 2.
    InstallPingState unanswered_off;
    unanswered_off.send = false;
    // Codes: 1 unanswered, 2 switched off, 3 sent or possibly sent, 4 version or system name not
    // accepted, 5 address, 6 no poster. The cases for 4 to 6 use an answered, unsent state so that
    // the record does not end the try. System names match exactly: Windows with a capital is
    // refused.
    const struct Case {
        const char* name;
        InstallPingState state;
        std::string version;
        std::string os;
        std::string address;
        bool with_poster;
        int code;
        std::string reason;
    } cases[] = {
        {"sent", sent, "0.9.9.7", "windows", url, true, 3, "the install count was sent before"},
        {"trying", trying, "0.9.9.7", "windows", url, true, 3,
         "an earlier try's outcome was never written down, so it counts as sent"},
        {"sent wins over trying", sent_and_trying, "0.9.9.7", "windows", url, true, 3,
         "the install count was sent before"},
        {"unanswered", InstallPingState{}, "0.9.9.7", "windows", url, true, 1, "the notice has not been answered"},
        {"unanswered and off", unanswered_off, "0.9.9.7", "windows", url, true, 1, "the notice has not been answered"},
        {"switched off", off, "0.9.9.7", "windows", url, true, 2, "the install count is switched off"},
        {"version of 33", answered_yes(), std::string(33, '1'), "windows", url, true, 4, "not a Mac or Windows build"},
        {"version with a letter", answered_yes(), "0.9.9a", "windows", url, true, 4, "not a Mac or Windows build"},
        {"empty version", answered_yes(), "", "windows", url, true, 4, "not a Mac or Windows build"},
        {"linux", answered_yes(), "0.9.9.7", "linux", url, true, 4, "not a Mac or Windows build"},
        {"upper-case system", answered_yes(), "0.9.9.7", "Windows", url, true, 4, "not a Mac or Windows build"},
        {"no system", answered_yes(), "0.9.9.7", "", url, true, 4, "not a Mac or Windows build"},
        {"http", answered_yes(), "0.9.9.7", "mac", "http://" + std::string(install_count_host()) + "/v1/install", true,
         5, "the address is not the install count's server"},
        {"report server", answered_yes(), "0.9.9.7", "mac",
         "https://" + std::string(report_server_host()) + "/v1/install", true, 5,
         "the address is not the install count's server"},
        {"other port", answered_yes(), "0.9.9.7", "mac",
         "https://" + std::string(install_count_host()) + ":8443/v1/install", true, 5,
         "the address is not the install count's server"},
        {"loopback", answered_yes(), "0.9.9.7", "mac", "https://127.0.0.1/v1/install", true, 5,
         "the address is not the install count's server"},
        {"no poster", answered_yes(), "0.9.9.7", "windows", url, false, 6, "nothing to send it with"},
    };
    for (const Case& c : cases) {
        put(c.state);
        const std::string before = file_bytes();
        const InstallPingOutcome out =
            try_install_ping(store, c.with_poster ? &poster : nullptr, now, c.address, c.version, c.os);
        EXPECT_EQ(out.code, c.code) << c.name;
        EXPECT_EQ(out.reason, c.reason) << c.name;
        EXPECT_EQ(out.posted, 0) << c.name;
        EXPECT_EQ(out.status, 0) << c.name;
        EXPECT_EQ(file_bytes(), before) << c.name;
    }
    EXPECT_TRUE(poster.calls().empty());
}

TEST_F(InstallPingTest, AnUnreadableFileIsNeverOverwritten) {
    temp.write("CorvaneHub/install-ping.lua", "CorvaneHubData = { [\"send\"] = \n");
    const std::string before = file_bytes();
    int code = -1;
    // A missing file and an unreadable one both read as the default state; the code is what tells
    // them apart.
    EXPECT_EQ(read_install_ping_state(store, &code), InstallPingState{});
    EXPECT_GE(code, 2);
    // An answer could not be kept, since the savers leave such a file alone, so asking would come
    // to nothing.
    EXPECT_FALSE(install_notice_pending(store)) << "no notice over a file that cannot be read";
    const InstallPingOutcome out = try_windows(&poster);
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.reason, "the install count file could not be read");
    for (const bool yes : {true, false}) {
        const StoreOutcome answer = save_install_notice_answer(store, yes);
        EXPECT_EQ(answer.code, code);
        EXPECT_EQ(answer.message, "Corvane Hub's install count file could not be read; it was left alone");
        const StoreOutcome choice = save_install_count_choice(store, yes);
        EXPECT_EQ(choice.code, code);
    }
    EXPECT_EQ(file_bytes(), before);
    EXPECT_TRUE(poster.calls().empty());
}

TEST_F(InstallPingTest, ASuccessIsKeptAndNeverSentAgain) {
    put(answered_yes());
    poster.queue(HttpResult{201, {}, "ignored"});
    const InstallPingOutcome out = try_windows(&poster);
    EXPECT_EQ(out.code, 9);
    EXPECT_EQ(out.reason, "the install count was sent");
    EXPECT_EQ(out.posted, 1);
    EXPECT_EQ(out.status, 201);
    ASSERT_EQ(poster.calls().size(), 1u);
    EXPECT_EQ(poster.calls()[0].kind, FakeReportPoster::Kind::post_anonymous);
    EXPECT_EQ(poster.calls()[0].url, url);
    EXPECT_EQ(poster.calls()[0].body, R"({"event":"install","version":"0.9.9.7","os":"windows"})");

    // Compared as a whole, which also proves that trying is cleared once the outcome is saved.
    InstallPingState expected = answered_yes();
    expected.sent = true;
    expected.sent_at = now;
    expected.last_try = now;
    expected.last_status = 201;
    expected.tries = 1;
    EXPECT_EQ(read_install_ping_state(store), expected);

    for (int i = 0; i < 3; ++i) {
        const InstallPingOutcome again = try_windows(&poster);
        EXPECT_EQ(again.code, 3);
        EXPECT_EQ(again.posted, 0);
    }
    // Switching it off and on again does not send it twice either.
    ASSERT_EQ(save_install_count_choice(store, false).code, 0);
    ASSERT_EQ(save_install_count_choice(store, true).code, 0);
    EXPECT_EQ(try_windows(&poster).code, 3);
    EXPECT_EQ(anonymous_posts(), 1u);
}

TEST_F(InstallPingTest, NoAnswerIsTriedAgainAtTheNextLaunch) {
    put(answered_yes());
    // A refusal by the server (404) is treated like a busy one (503) or no connection (status 0):
    // the record stays open for another try.
    const struct { int status; } answers[] = {{503}, {0}, {404}};
    int tries = 0;
    for (const auto& answer : answers) {
        poster.queue(HttpResult{answer.status, answer.status == 0 ? "connection refused" : "", {}});
        // The clock moves one second a try. On the second round the call gets now + 1, tries then
        // becomes 2, and last_try must be now + 2 - 1.
        const InstallPingOutcome out = try_install_ping(store, &poster, now + tries, url, "0.9.9.7", "mac");
        ++tries;
        EXPECT_EQ(out.code, 8) << answer.status;
        EXPECT_EQ(out.reason, "no answer yet; tried again at a later launch");
        EXPECT_EQ(out.posted, 1);
        EXPECT_EQ(out.status, answer.status);
        const InstallPingState state = read_install_ping_state(store);
        EXPECT_FALSE(state.trying);
        EXPECT_FALSE(state.sent);
        EXPECT_EQ(state.sent_at, 0);
        EXPECT_EQ(state.last_status, answer.status);
        EXPECT_EQ(state.tries, tries);
        EXPECT_EQ(state.last_try, now + tries - 1);
    }
    EXPECT_EQ(anonymous_posts(), 3u);
    EXPECT_EQ(try_windows(&poster).code, 9);
    EXPECT_EQ(read_install_ping_state(store).tries, 4);
}

TEST_F(InstallPingTest, AFailedSaveBeforeThePostSendsNothing) {
    put(answered_yes());
    const std::string before = file_bytes();
    // A save goes through a rename, so failing it from the first one on stops the try at the point
    // where it marks itself, before the post, and leaves the old file in place.
    fs.fail_from(FsOp::rename, 1);
    const InstallPingOutcome out = try_windows(&poster);
    EXPECT_EQ(out.code, 7);
    EXPECT_EQ(out.reason, "the install count file could not be written, so nothing was sent");
    EXPECT_EQ(out.posted, 0);
    EXPECT_TRUE(poster.calls().empty());
    fs.clear_faults();
    EXPECT_EQ(file_bytes(), before);
}

// What happens to the record after the post, while its outcome cannot be written down: the try
// counts as sent (trying stays in the file), however the post went.
TEST_F(InstallPingTest, AnOutcomeThatCannotBeWrittenDownCountsAsSent) {
    // A try saves trying before the post, then reads the record back and saves the outcome. The
    // cases break one of these two later steps, once with a success and once without.
    const struct Case {
        const char* name;
        int status;
        std::vector<FsOp> failing;
    } cases[] = {
        {"read back fails after a success", 200, {FsOp::read_text, FsOp::read_prefix}},
        {"read back fails after no answer", 503, {FsOp::read_text, FsOp::read_prefix}},
        {"saving fails after a success", 200, {FsOp::rename}},
        {"saving fails after no answer", 0, {FsOp::rename}},
    };
    for (const Case& c : cases) {
        put(answered_yes());
        poster.forget_calls();
        // The faults are planted from inside the post, so the save before it has already worked
        // and the steps after it fail. The lambda holds c by reference, which is good for this
        // round alone; the next round sets a new one before it posts.
        poster.respond_with([&](const FakeReportPoster::Call&) {
            for (const FsOp op : c.failing)
                fs.fail_from(op, 1);
            return HttpResult{c.status, {}, {}};
        });
        const InstallPingOutcome out = try_windows(&poster);
        fs.clear_faults();
        EXPECT_EQ(out.code, 7) << c.name;
        EXPECT_EQ(out.reason, "the outcome could not be written down, so it counts as sent") << c.name;
        EXPECT_EQ(out.posted, 1) << c.name;
        EXPECT_EQ(out.status, c.status) << c.name;
        const InstallPingState left = read_install_ping_state(store);
        EXPECT_TRUE(left.trying) << c.name;
        EXPECT_FALSE(left.sent) << c.name;
        // The count was raised in the save before the post, as the one after it did not get
        // through.
        EXPECT_EQ(left.tries, 1) << c.name;
        // Even after a 503, which would normally be tried again, the trying mark left behind ends
        // the next try with code 3. A count may be lost this way, but not sent twice.
        const InstallPingOutcome later = try_windows(&poster);
        EXPECT_EQ(later.code, 3) << c.name;
        EXPECT_EQ(anonymous_posts(), 1u) << c.name;
    }
}

TEST_F(InstallPingTest, AFileGoneDuringThePostIsNotWrittenAgain) {
    put(answered_yes());
    poster.respond_with([&](const FakeReportPoster::Call&) {
        // Removed while the post is under way: the try finds no record to update and does not make
        // a new one, which would bring back a file that had been deleted.
        std::filesystem::remove(file());
        return HttpResult{200, {}, {}};
    });
    const InstallPingOutcome out = try_windows(&poster);
    EXPECT_EQ(out.code, 7);
    EXPECT_EQ(out.reason, "the outcome could not be written down, so it counts as sent");
    EXPECT_EQ(file_bytes(), "(none)");
}

// A try killed at any moment, also in the middle of its post: whenever the post was made, every
// later try finds the record of it and sends nothing.
TEST_F(InstallPingTest, ATryKilledMidPostCountsAsSent) {
    const std::string reached = temp.at("post-reached");
    // The child's poster notes that the post went out, then never answers.
    class StuckPoster final : public IReportPoster {
    public:
        explicit StuckPoster(std::string mark) : mark_(std::move(mark)) {}
        HttpResult post_with_key(const std::string&, const std::string&, const std::string&) override { return {}; }
        HttpResult get(const std::string&) override { return {}; }
        HttpResult post_anonymous(const std::string&, const std::string&) override {
            // The temporary stream is closed at the end of this statement, so the mark is on file
            // before the wait starts and a kill cannot lose it.
            std::ofstream(mark_) << "posted";
            for (;;)
                ::pause();
        }

    private:
        std::string mark_;
    };
    // The kills should spread over the whole try, however fast this machine and build are.
    put(answered_yes());
    // Times one complete try with the fake poster; its record and its call are cleared afterwards
    // so the rounds start fresh.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(try_windows(&poster).code, 9);
    const auto whole_try = std::chrono::steady_clock::now() - start;
    poster.forget_calls();
    put(answered_yes());
    test::CrashLoopOptions options;
    options.rounds = 60;
    // The longest wait before a kill is three times the measured try, held between 2'000 and
    // 60'000 microseconds. A try of 300 gives 900, raised to 2'000; one of 5'000 gives 15'000.
    options.max_delay_us = static_cast<int>(std::clamp<std::int64_t>(
        3 * std::chrono::duration_cast<std::chrono::microseconds>(whole_try).count(), 2'000, 60'000));
    int posted_rounds = 0;
    int unposted_rounds = 0;
    test::CrashLoopCounts counts;
    // A child started on a loaded machine (or under the sanitizers) may need far longer than the
    // try took here; when no kill landed after the post, the kills come later in the next batch.
    for (int batch = 0; batch < 6 && posted_rounds == 0; ++batch, options.max_delay_us *= 2) {
        // Seeds run from 1 to 6. The wait has by then been doubled once per earlier batch, so a
        // first limit of 2'000 reaches 64'000 in the sixth.
        options.seed = static_cast<std::uint64_t>(batch) + 1;
        const test::CrashLoopCounts batch_counts = test::run_crash_loop(
            options,
            [&](std::uint64_t) {
                // Once the post is reached this call never returns, so such a child ends by being
                // killed.
                StuckPoster stuck(reached);
                try_windows(&stuck);
                return false;
            },
            [&](const test::CrashRound&) {
                const bool posted = std::filesystem::exists(reached);
                // Read before the later try below, which would write its own marks into the
                // record.
                const InstallPingState left = read_install_ping_state(store);
                poster.forget_calls();
                const InstallPingOutcome later = try_windows(&poster);
                bool ok = true;
                if (posted) {
                    ++posted_rounds;
                    // Three things must agree after a post: the mark in the file, code 3, and no
                    // second post.
                    ok = left.trying && later.code == 3 && poster.calls().empty();
                    EXPECT_TRUE(ok) << "a post went out, yet a later try gave code " << later.code;
                } else {
                    ++unposted_rounds;
                    // Killed before its post: at most the record of a try that never left.
                    ok = later.code == 3 ? left.trying : later.code == 9;
                    EXPECT_TRUE(ok) << "code " << later.code;
                }
                // The mark and the record are both reset, or the next round would take over this
                // one's post.
                std::filesystem::remove(reached);
                put(answered_yes());
                return ok;
            });
        counts.rounds += batch_counts.rounds;
        counts.kills_mid_body += batch_counts.kills_mid_body;
        counts.kills_between += batch_counts.kills_between;
        counts.ended_on_their_own += batch_counts.ended_on_their_own;
        counts.failed_checks += batch_counts.failed_checks;
        counts.iterations += batch_counts.iterations;
    }
    EXPECT_EQ(counts.failed_checks, 0);
    // Without this the test could pass with each kill landing before the post, which would prove
    // nothing about the case it is for.
    EXPECT_GT(posted_rounds, 0);
    std::printf("install count kill test: %s, killed after the post %d, before it %d\n",
                test::crash_loop_summary(counts).c_str(), posted_rounds, unposted_rounds);
}

// The window and the background instance trying at the same moment: the look at the record and
// the mark of the try are one step, so one of them sends and the other finds the try.
TEST_F(InstallPingTest, TwoInstancesTryingAtOnceSendOneCount) {
    // Posts are counted in a file because each child has its own copy of memory, so a counter in a
    // poster would not be seen here.
    const std::string posts = temp.at("posts");
    class CountingPoster final : public IReportPoster {
    public:
        explicit CountingPoster(std::string file) : file_(std::move(file)) {}
        HttpResult post_with_key(const std::string&, const std::string&, const std::string&) override { return {}; }
        HttpResult get(const std::string&) override { return {}; }
        HttpResult post_anonymous(const std::string&, const std::string&) override {
            // Append mode matters: if both children posted, the second line would be added instead
            // of replacing the first, and the comparison below would fail.
            std::ofstream(file_, std::ios::app) << "posted\n";
            return HttpResult{200, {}, {}};
        }

    private:
        std::string file_;
    };
    for (int round = 0; round < 20; ++round) {
        put(answered_yes());
        std::filesystem::remove(posts);
        // Two children run the same try. One may end with 9 and one with 3, and 3 fits whether the
        // other is still posting or has finished.
        const int done = test::run_in_child_processes(2, [&](int) {
            CountingPoster counting(posts);
            const int code = try_windows(&counting).code;
            return code == 9 || code == 3;
        });
        EXPECT_EQ(done, 2) << "round " << round;
        // One line exactly. The two codes alone would not do, since 9 from both children would
        // also pass the check above.
        EXPECT_EQ(TempFolder::read(posts), "posted\n") << "round " << round;
        EXPECT_TRUE(read_install_ping_state(store).sent) << "round " << round;
    }
}

TEST_F(InstallPingTest, TheAnswersAndTheSwitchChangeOnlyTheirFields) {
    ASSERT_EQ(save_install_notice_answer(store, false).code, 0);
    InstallPingState expected;
    expected.notice_dismissed = true;
    expected.send = false;
    EXPECT_EQ(read_install_ping_state(store), expected);
    EXPECT_FALSE(install_notice_pending(store));
    EXPECT_EQ(try_windows(&poster).code, 2);

    ASSERT_EQ(save_install_count_choice(store, true).code, 0);
    expected.send = true;
    EXPECT_EQ(read_install_ping_state(store), expected);
    EXPECT_EQ(try_windows(&poster).code, 9) << "after the switch is turned on, the next try posts";

    // The switch before the notice was answered keeps the notice due.
    TempFolder other;
    const HubStore fresh{&fs, other.make_dir("CorvaneHub")};
    ASSERT_EQ(save_install_count_choice(fresh, false).code, 0);
    EXPECT_TRUE(install_notice_pending(fresh));
    ASSERT_EQ(save_install_notice_answer(fresh, true).code, 0);
    // The later yes overrides the earlier off, so the answer sets send as well as closing the
    // notice.
    EXPECT_EQ(read_install_ping_state(fresh).send, true);
}

TEST_F(InstallPingTest, AFailedAnswerLeavesTheFileAsItWas) {
    fs.fail_from(FsOp::rename, 1);
    EXPECT_NE(save_install_notice_answer(store, true).code, 0);
    EXPECT_EQ(file_bytes(), "(none)");
    EXPECT_TRUE(install_notice_pending(store)) << "the notice is asked again next time";
}

TEST(InstallPingBody, OnlyAVersionOfDigitsAndDotsForMacOrWindows) {
    // An empty body means nothing may be sent. Thirty-two characters is the longest version
    // accepted, 33 is refused. The version goes between quotes in the JSON, so a quote character
    // in it would end the string early; digits and dots need no escaping.
    const struct {
        std::string version;
        std::string os;
        std::string body;
    } cases[] = {
        {"0.9.9.7", "windows", R"({"event":"install","version":"0.9.9.7","os":"windows"})"},
        {"1", "mac", R"({"event":"install","version":"1","os":"mac"})"},
        {std::string(32, '9'), "mac", R"({"event":"install","version":")" + std::string(32, '9') + R"(","os":"mac"})"},
        {std::string(33, '9'), "mac", ""},
        {"", "mac", ""},
        {"1.0-beta", "mac", ""},
        {"1\"", "mac", ""},
        {"1.0", "linux", ""},
        {"1.0", "macos", ""},
        {"1.0", "MAC", ""},
        {"1.0", "windows ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(install_ping_body(c.version, c.os), c.body) << c.version << " " << c.os;
}

// This build runs on Linux: it names no other system, so the whole road ends before any post.
TEST_F(InstallPingTest, ThisBuildSendsNoCount) {
    EXPECT_EQ(install_ping_os(), "linux");
    EXPECT_FALSE(install_count_sent_by_this_build());
    EXPECT_EQ(install_count_endpoint(), url);
    // With the notice answered, what stops the try is the build itself: linux is not an accepted
    // system name, code 4.
    put(answered_yes());
    const std::string before = file_bytes();
    const InstallPingOutcome out =
        try_install_ping(store, &poster, now, install_count_endpoint(), install_count_version, install_ping_os());
    EXPECT_EQ(out.code, 4);
    EXPECT_EQ(out.posted, 0);
    EXPECT_TRUE(poster.calls().empty());
    EXPECT_EQ(file_bytes(), before);
}

TEST(InstallPingState, StoredKeysInOrderAndReadBack) {
    // Each field gets a value away from its default, so one that was not written or read back
    // would break the comparison of the two states.
    InstallPingState state;
    state.notice_dismissed = true;
    state.send = false;
    state.sent = true;
    state.trying = true;
    state.sent_at = 1.5e9;
    state.last_try = 1.25e9;
    state.last_status = 503;
    state.tries = 7;
    const Value table = install_ping_state_table(state);
    std::vector<std::string> keys;
    for (const Entry& entry : table.as_table()->entries)
        keys.push_back(entry.first.to_string());
    EXPECT_EQ(keys, (std::vector<std::string>{"noticeDismissed", "send", "sent", "trying", "sentAt", "lastTry",
                                              "lastStatus", "tries"}));
    EXPECT_EQ(parse_install_ping_state(table), state);

    // The two times only when above 0.
    std::vector<std::string> plain_keys;
    // A default state has both times at 0, so sentAt and lastTry are left out, while lastStatus
    // and tries are written even as 0.
    const Value plain = install_ping_state_table(InstallPingState{});
    for (const Entry& entry : plain.as_table()->entries)
        plain_keys.push_back(entry.first.to_string());
    EXPECT_EQ(plain_keys,
              (std::vector<std::string>{"noticeDismissed", "send", "sent", "trying", "lastStatus", "tries"}));
}

TEST(InstallPingState, OtherKindsLeaveTheDefaults) {
    // A value of the wrong kind is passed over: the number 1.0 does not close the notice and the
    // text "false" does not switch sending off. Numbers are cut toward zero, so 503.9 becomes 503
    // and -2.5 becomes -2.
    Entries entries;
    entries.emplace_back(Value("noticeDismissed"), Value(1.0));
    entries.emplace_back(Value("send"), Value("false"));
    entries.emplace_back(Value("sent"), Value(true));
    entries.emplace_back(Value("sentAt"), Value("soon"));
    entries.emplace_back(Value("lastTry"), Value(false));
    entries.emplace_back(Value("lastStatus"), Value(503.9));
    entries.emplace_back(Value("tries"), Value(-2.5));
    entries.emplace_back(Value("extra"), Value(true));
    const InstallPingState state = parse_install_ping_state(value_from_table(std::move(entries)));
    EXPECT_FALSE(state.notice_dismissed);
    EXPECT_TRUE(state.send);
    EXPECT_TRUE(state.sent);
    EXPECT_EQ(state.sent_at, 0);
    EXPECT_EQ(state.last_try, 0);
    EXPECT_EQ(state.last_status, 503);
    EXPECT_EQ(state.tries, -2);

    // 1e20 is beyond even a 64-bit integer, and C++ leaves such a conversion undefined, so the
    // range has to be checked first; both fields come out as 0.
    Entries huge;
    huge.emplace_back(Value("tries"), Value(1e20));
    huge.emplace_back(Value("lastStatus"), Value(-1e20));
    const InstallPingState cut = parse_install_ping_state(value_from_table(std::move(huge)));
    EXPECT_EQ(cut.tries, 0);
    EXPECT_EQ(cut.last_status, 0);
    // A value that is no table at all gives the default state rather than an error.
    EXPECT_EQ(parse_install_ping_state(Value("not a table")), InstallPingState{});
}

}  // namespace
}  // namespace lw
