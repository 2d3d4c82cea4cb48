// The reads behind what the window shows, run as jobs: the look at the archive, the two cards'
// views and the Saved data viewer's file reach the callback on the owner's thread with what the
// Hub's own call gives, and a busy runner refuses them as it refuses any job.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "hub/hub.h"
#include "hub/jobs/jobs.h"
#include "tests/hub/jobs/saved_files_hub.h"
#include "tests/install/saved_files_world.h"
#include "tests/support/owner_queue.h"

namespace hub {
namespace {

using lw::test::OwnerQueue;
using lw::test::SavedFilesWorld;
using test::setup_of;

constexpr double now = 1767225600;

class ViewLaunchersTest : public ::testing::Test {
protected:
    ViewLaunchersTest() {
        SavedFilesWorld::put(SavedFilesWorld::character_file(w.game, lw::Flavor::forever, "ACC1", "Ashbury", "Cara"),
                             "CorvaneSuiteCharDB = {\n\t[\"deathLog\"] = {\n\t\t[\"list\"] = {\n"
                             "\t\t\t{ [\"t\"] = 1767196800, [\"level\"] = 11, [\"zone\"] = \"Mistfen Marsh\" },\n"
                             "\t\t},\n\t},\n}\n");
        hub.scan_games();
    }

    // Starts the job, checks that the runner holds it until its completion runs here, runs that.
    template <typename Start>
    void run(Start start) {
        ASSERT_TRUE(start());
        owner.wait_for_posted(++posted);
        EXPECT_TRUE(runner.busy());
        owner.run_next();
        EXPECT_FALSE(runner.busy());
    }

    SavedFilesWorld w;
    Hub hub{setup_of(w)};
    OwnerQueue owner;
    JobRunner runner{owner.poster()};
    int posted = 0;
};

TEST_F(ViewLaunchersTest, TheLookImportsOnTheWorkerAndRemembersWhatItRead) {
    std::optional<ArchiveLookOutcome> got;
    std::thread::id callback_thread;
    run([&] {
        return start_archive_look(runner, hub, [&](ArchiveLookOutcome outcome) {
            callback_thread = std::this_thread::get_id();
            got = std::move(outcome);
        });
    });
    ASSERT_TRUE(got);
    EXPECT_EQ(callback_thread, std::this_thread::get_id());
    EXPECT_TRUE(got->ok);
    EXPECT_EQ(got->deaths_added, 1);
    EXPECT_EQ(got->text.headline, "Added 1 death and 0 sessions to the archive.");
    ASSERT_EQ(hub.archive_view().deaths.size(), 1u);
    EXPECT_EQ(hub.archive_view().deaths[0].details, "Died at level 11 in Mistfen Marsh.");
    ASSERT_FALSE(hub.journal_entries().empty());
    EXPECT_EQ(hub.journal_entries().front().kind, "import");

    // The stamps the worker noted stay with the Hub: the next look reads nothing again.
    got.reset();
    run([&] { return start_archive_look(runner, hub, [&](ArchiveLookOutcome outcome) { got = std::move(outcome); }); });
    ASSERT_TRUE(got);
    EXPECT_EQ(got->changed, 0);
    EXPECT_EQ(got->text.headline, "Nothing new since the last look.");
}

TEST_F(ViewLaunchersTest, TheCardsGetWhatTheHubsOwnCallsGive) {
    std::optional<ReportsView> reports;
    run([&] { return start_reports_view(runner, hub, now, [&](ReportsView view) { reports = std::move(view); }); });
    ASSERT_TRUE(reports);
    const ReportsView direct_reports = hub.reports_view(now);
    EXPECT_EQ(reports->page.headline, direct_reports.page.headline);
    EXPECT_EQ(reports->page.lines, direct_reports.page.lines);
    EXPECT_EQ(reports->state, direct_reports.state);

    std::optional<PricesView> prices;
    run([&] { return start_prices_view(runner, hub, now, [&](PricesView view) { prices = std::move(view); }); });
    ASSERT_TRUE(prices);
    const PricesView direct_prices = hub.prices_view(now);
    EXPECT_EQ(prices->text.headline, direct_prices.text.headline);
    EXPECT_EQ(prices->text.lines, direct_prices.text.lines);
    EXPECT_EQ(prices->houses, 0);
}

// The viewer's file, and a record that is none of the suite's files, which is refused unread.
TEST_F(ViewLaunchersTest, TheViewerGetsWhatTheHubsOwnOpeningGives) {
    lw::SavedVarsFile odd = SavedFilesWorld::character_file(w.game, lw::Flavor::forever, "ACC1", "..", "Cara");
    for (const lw::SavedVarsFile& file :
         {SavedFilesWorld::character_file(w.game, lw::Flavor::forever, "ACC1", "Ashbury", "Cara"), odd}) {
        SCOPED_TRACE(file.realm);
        std::optional<SavedFileView> got;
        std::thread::id callback_thread;
        run([&] {
            return start_saved_file_view(runner, hub, file, [&](SavedFileView view) {
                callback_thread = std::this_thread::get_id();
                got = std::move(view);
            });
        });
        ASSERT_TRUE(got);
        EXPECT_EQ(callback_thread, std::this_thread::get_id());
        const SavedFileView direct = hub.open_saved_file(file);
        EXPECT_EQ(got->opened, direct.opened);
        EXPECT_EQ(got->code, direct.code);
        EXPECT_EQ(got->status, direct.status);
        EXPECT_EQ(got->path, direct.path);
        EXPECT_EQ(got->size, direct.size);
        EXPECT_EQ(got->tables, direct.tables);
    }
    // What the two gave: the file's table, and the refusal of the odd record.
    EXPECT_EQ(hub.open_saved_file(odd).code, 2);
    EXPECT_EQ(
        hub.open_saved_file(SavedFilesWorld::character_file(w.game, lw::Flavor::forever, "ACC1", "Ashbury", "Cara"))
            .tables.at(0)
            .name,
        "CorvaneSuiteCharDB");
}

TEST_F(ViewLaunchersTest, ABusyRunnerRefusesEachRead) {
    ASSERT_TRUE(start_reports_view(runner, hub, now, [](ReportsView) {}));
    owner.wait_for_posted(1);
    int called = 0;
    EXPECT_EQ(start_archive_look(runner, hub, [&](ArchiveLookOutcome) { ++called; }).code, JobStart::busy);
    EXPECT_EQ(start_reports_view(runner, hub, now, [&](ReportsView) { ++called; }).code, JobStart::busy);
    EXPECT_EQ(start_prices_view(runner, hub, now, [&](PricesView) { ++called; }).code, JobStart::busy);
    EXPECT_EQ(start_saved_file_view(
                  runner, hub, SavedFilesWorld::character_file(w.game, lw::Flavor::forever, "ACC1", "Ashbury", "Cara"),
                  [&](SavedFileView) { ++called; })
                  .code,
              JobStart::busy);
    owner.drain();
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(hub.archive_view().deaths.empty()) << "the refused look read nothing";
}

}  // namespace
}  // namespace hub
