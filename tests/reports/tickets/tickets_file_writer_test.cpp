// "Tickets.lua" in the plans add-on: written for each flavour, left alone when nothing changed,
// and proven by reading it back.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/addon/plans_addon.h"
#include "core/addon/tickets_file.h"
#include "core/luatext/lua_reader.h"
#include "reports/tickets/tickets_file_writer.h"
#include "tests/reports/reports_world.h"

namespace lw {
namespace {

using test::FsOp;

std::vector<TicketPair> two_tickets() {
    TicketEntry one;
    one.ticket = "CS-1002";
    one.n = 1002;
    one.status = "fixed";
    one.fixed_in = "1.2";
    one.reply = "Done \"now\"";
    TicketEntry two;
    two.ticket = "CS-1001";
    two.n = 1001;
    two.status = "new";
    return {{"r2", one}, {"r1", two}};
}

class TicketFileTest : public ::testing::Test {
protected:
    std::string addon(Flavor flavor) const { return w.flavour(flavor).folder + "/Interface/AddOns/CorvaneSuite_Plans"; }
    // No call since the recording began could have changed a file or made a folder.
    void expect_nothing_changed() const {
        for (const test::FaultyFileSystem::Call& call : w.fs.recorded()) {
            EXPECT_NE(call.op, FsOp::write_file);
            EXPECT_NE(call.op, FsOp::write_new_file);
            EXPECT_NE(call.op, FsOp::rename);
            EXPECT_NE(call.op, FsOp::make_dirs);
        }
    }
    test::ReportsWorld w;
};

TEST_F(TicketFileTest, IsWrittenForEveryFlavourAndReadsBackAsOneTable) {
    for (const Flavor flavor : {Flavor::classic_era, Flavor::forever}) {
        const AddonFileOutcome outcome = write_tickets_file(w.fs, w.flavour(flavor), two_tickets(), "stamp-1");
        EXPECT_EQ(outcome, (AddonFileOutcome{0, "written", addon(flavor) + "/Tickets.lua", true}));
        const std::string text = test::TempFolder::read(outcome.path);
        EXPECT_EQ(text, tickets_file_text(two_tickets(), "stamp-1"));
        const LuaParseResult parsed = parse_lua_text(text, lua_file_limits);
        ASSERT_TRUE(parsed.ok());
        ASSERT_EQ(parsed.assignments.size(), 1u);
        EXPECT_EQ(parsed.assignments[0].name, "CorvaneSuiteTickets");
        // The rest of the add-on is in place: its TOC files and an empty plan file.
        for (const auto& [name, toc] : plans_toc_files())
            EXPECT_EQ(test::TempFolder::read(addon(flavor) + "/" + name), toc);
        EXPECT_TRUE(std::filesystem::exists(addon(flavor) + "/Plans.lua"));
    }
}

TEST_F(TicketFileTest, IsLeftAloneWhenNothingChanged) {
    ASSERT_TRUE(write_tickets_file(w.fs, w.flavour(Flavor::forever), two_tickets(), "stamp-1").written);
    w.fs.record_calls(true);
    const AddonFileOutcome again = write_tickets_file(w.fs, w.flavour(Flavor::forever), two_tickets(), "stamp-1");
    EXPECT_EQ(again, (AddonFileOutcome{0, "already up to date", addon(Flavor::forever) + "/Tickets.lua", false}));
    expect_nothing_changed();
    // A new stamp is a new text.
    EXPECT_TRUE(write_tickets_file(w.fs, w.flavour(Flavor::forever), two_tickets(), "stamp-2").written);
}

// Beside an installed suite the add-on's TOC files carry the suite's version; a second write of
// the same tickets still changes nothing, not even a folder.
TEST_F(TicketFileTest, IsLeftAloneBesideAnInstalledSuite) {
    const std::string suite = w.flavour(Flavor::forever).folder + "/Interface/AddOns/CorvaneSuite/CorvaneSuite.toc";
    w.temp.write(suite.substr(w.temp.path().size() + 1), "## Title: Corvane Zovor\r\n## Version: 0.9.10\r\n");
    ASSERT_TRUE(write_tickets_file(w.fs, w.flavour(Flavor::forever), two_tickets(), "stamp-1").written);
    for (const auto& [name, toc] : plans_toc_files("0.9.10"))
        EXPECT_EQ(test::TempFolder::read(addon(Flavor::forever) + "/" + name), toc);
    w.fs.record_calls(true);
    const AddonFileOutcome again = write_tickets_file(w.fs, w.flavour(Flavor::forever), two_tickets(), "stamp-1");
    EXPECT_EQ(again, (AddonFileOutcome{0, "already up to date", addon(Flavor::forever) + "/Tickets.lua", false}));
    expect_nothing_changed();
}

TEST_F(TicketFileTest, MakesWhatTheAddOnMissesFirst) {
    ASSERT_TRUE(write_tickets_file(w.fs, w.flavour(Flavor::forever), two_tickets(), "s").written);
    std::filesystem::remove(addon(Flavor::forever) + "/Plans.lua");
    w.temp.write(addon(Flavor::forever).substr(w.temp.path().size() + 1) + "/CorvaneSuite_Plans.toc", "old toc");
    const AddonFileOutcome outcome = write_tickets_file(w.fs, w.flavour(Flavor::forever), two_tickets(), "s");
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.message, "already up to date") << "the ticket file itself held the text";
    EXPECT_TRUE(std::filesystem::exists(addon(Flavor::forever) + "/Plans.lua"));
    EXPECT_EQ(test::TempFolder::read(addon(Flavor::forever) + "/CorvaneSuite_Plans.toc"),
              plans_toc_files().front().second);
}

TEST_F(TicketFileTest, RefusesAFolderThatIsNoGameFlavour) {
    WowFlavor wrong{Flavor::forever, w.game + "/_classic_era_"};
    const AddonFileOutcome outcome = write_tickets_file(w.fs, wrong, two_tickets(), "s");
    EXPECT_EQ(outcome, (AddonFileOutcome{2, "that is not a Classic Era or WoW Forever game folder", "", false}));
    WowFlavor bare{Flavor::forever, w.temp.make_dir("other/_forever_")};
    EXPECT_EQ(write_tickets_file(w.fs, bare, two_tickets(), "s").code, 3);
    EXPECT_FALSE(
        std::filesystem::exists(w.flavour(Flavor::classic_era).folder + "/Interface/AddOns/CorvaneSuite_Plans"));
}

TEST_F(TicketFileTest, SaysWhenTheFileCouldNotBeWrittenOrReadBack) {
    ASSERT_TRUE(write_tickets_file(w.fs, w.flavour(Flavor::forever), two_tickets(), "s1").written);
    const std::string path = addon(Flavor::forever) + "/Tickets.lua";
    const std::string before = test::TempFolder::read(path);
    w.fs.fail_nth(FsOp::rename, 1, "Tickets.lua");
    const AddonFileOutcome failed = write_tickets_file(w.fs, w.flavour(Flavor::forever), two_tickets(), "s2");
    EXPECT_EQ(failed,
              (AddonFileOutcome{5, "the ticket file could not be written; what was there is untouched", path, false}));
    EXPECT_EQ(test::TempFolder::read(path), before);
    EXPECT_EQ(test::TempFolder::names_in(addon(Flavor::forever)).size(), 6u) << "no temporary file is left";

    w.fs.clear_faults();
    w.fs.before_nth(FsOp::read_text, w.fs.calls(FsOp::read_text) + 1,
                    [&] { w.temp.write(path.substr(w.temp.path().size() + 1), "changed"); });
    const AddonFileOutcome unproven = write_tickets_file(w.fs, w.flavour(Flavor::forever), two_tickets(), "s3");
    EXPECT_EQ(unproven,
              (AddonFileOutcome{6, "the ticket file is in place but did not read back the same", path, false}));
}

}  // namespace
}  // namespace lw
