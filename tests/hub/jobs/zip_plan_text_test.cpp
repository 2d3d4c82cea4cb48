// The sentence under a ready zip says where its version is installed now, from the count of
// install targets and how many of them hold that version.

#include <gtest/gtest.h>

#include "hub/jobs/zip_plan_text.h"

namespace {

TEST(ZipPlanText, SaysWhereTheVersionIsInstalledNow) {
    // The case without targets has to be decided first: at {0, 0} no target holds the version, yet
    // holding also equals targets, so both the "nothing installed" and the "every game version"
    // sentence would fit. The last case shows that a single target holding the version gets the
    // "every" sentence, not "1 of 1".
    const struct {
        std::size_t targets, holding;
        const char* line;
    } cases[] = {
        {0, 0, "World of Warcraft was not found, so there is nowhere to install it yet."},
        {2, 0, "Nothing has been installed yet. Choose where it should go, then press Install."},
        {3, 1,
         "Corvane Zovor 2.0.0 is installed in 1 of 3 game versions. Choose where else it should go, then press "
         "Install."},
        {3, 2,
         "Corvane Zovor 2.0.0 is installed in 2 of 3 game versions. Choose where else it should go, then press "
         "Install."},
        {2, 2,
         "Corvane Zovor 2.0.0 is installed in every game version Corvane Hub found. Press Install only to put it "
         "in again."},
        {1, 1,
         "Corvane Zovor 2.0.0 is installed in every game version Corvane Hub found. Press Install only to put it "
         "in again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The expected line doubles as the trace text, so a failure names its case.
        EXPECT_EQ(hub::install_plan_line(c.targets, c.holding, "2.0.0"), c.line);
    }
}

TEST(ZipPlanText, TheReleaseLineFollowsWhenThereIsOne) {
    hub::ZipState zip;
    zip.version = "2.0.0";
    zip.targets.resize(2);
    EXPECT_EQ(
        hub::ready_zip_lines(zip, 0),
        std::vector<std::string>{"Nothing has been installed yet. Choose where it should go, then press Install."});
    zip.release_line = "Signed.";
    // The extra parentheses keep the comma between the two list items from splitting the macro's
    // arguments. The release line comes second, and while it was empty above it added no blank
    // line.
    EXPECT_EQ(hub::ready_zip_lines(zip, 0),
              (std::vector<std::string>{
                  "Nothing has been installed yet. Choose where it should go, then press Install.", "Signed."}));
}

// Only whole installs of the same version count: partly installed, older and newer ones do not.
TEST(ZipPlanText, CountsRecordsHoldingThatVersionWhole) {
    hub::GameScan scan;
    scan.games.resize(2);
    auto record = [](std::int32_t state, const char* version) {
        hub::GameRecord r;
        r.install_state = state;
        r.installed_version = version;
        return r;
    };
    scan.games[0].records = {record(lw::suite_installed, "2.0.0"), record(lw::suite_partly_installed, "2.0.0")};
    scan.games[1].records = {record(lw::suite_installed, "1.9.0"), record(lw::suite_installed, "2.0.0"),
                             record(lw::suite_installed, "2.1.0")};
    // One match comes from each game: the whole 2.0.0 in the first and the middle record of the
    // second, so the count runs across games, 1 + 1 = 2.
    EXPECT_EQ(hub::records_holding_version(scan, "2.0.0"), 2u);
    EXPECT_EQ(hub::records_holding_version(scan, "3.0.0"), 0u);
}

}  // namespace
