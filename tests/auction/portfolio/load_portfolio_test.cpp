/*
 * Runs load_portfolio against real saved files in a temporary folder, through a file system that
 * can be told to fail. Each test writes one account file per install, passes the installs in
 * AuctionInputs and checks the ok flag, the message and the character parts that come back. The
 * data takes two steps: the intake stores every install's records in the ledger, then the whole
 * ledger is read back for display. Calls within a test share one ledger, so a later load sees what
 * an earlier one stored or left behind.
 */
#include "auction/portfolio/load_portfolio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "auction/ledger/ledger_intake.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/temp_folder.h"

namespace hub {
namespace {

using lw::test::FaultyFileSystem;
using lw::test::FsOp;
using lw::test::TempFolder;

// One account's auction records as the suite saves them.
std::string auction_db(const std::string& realm, const std::string& name, const std::string& item) {
    // The item goes in as the second field of all four record strings. Each list holds exactly one
    // record, which is what the size checks of 1 in the tests rest on.
    return "CorvaneSuiteAuctionDB = {\n"
           "  rec = { [\"" +
           realm + "\"] = { [\"" + name +
           "\"] = { f = \"Horde\", seen = 1700000200,\n"
           "    sold = { \"1700000050," +
           item +
           ",20,1000,950,Buyer,a,,Copper Bar\" },\n"
           "    bought = { \"1699990000," +
           item +
           ",20,600,Seller,a,,Copper Bar\" },\n"
           "    unsold = { \"1699995000," +
           item +
           ",5,300,c,15,,Copper Bar\" },\n"
           "    listed = { \"1700000150," +
           item +
           ",10,55,0,0,0,,Copper Bar\" } } } },\n"
           "}\n";
}

class LoadPortfolioTest : public ::testing::Test {
protected:
    // A game folder with one account file in the flavour; gives the install.
    lw::WowFlavor install(const std::string& game, lw::Flavor flavor, const std::string& text) {
        // The returned folder and the written path both use flavor_folder_name, so they must
        // change together. The game name keeps two installs of one flavour apart, as in
        // one/_forever_ and two/_forever_.
        const std::string folder = temp_.at(game + "/" + lw::flavor_folder_name(flavor));
        temp_.write(game + "/" + lw::flavor_folder_name(flavor) + "/WTF/Account/ACC/SavedVariables/CorvaneSuite.lua",
                    text);
        return {flavor, folder};
    }

    // The order of these members matters: store_ takes the address of fs_ and a path from temp_,
    // and ledger_ takes the address of store_. Members are built in declaration order and
    // destroyed in reverse, so each must stay below what it points to.
    TempFolder temp_;
    FaultyFileSystem fs_;
    lw::HubStore store_{&fs_, temp_.at("data")};
    lw::LedgerStore ledger_{&store_};
};

TEST_F(LoadPortfolioTest, TakesInEveryInstallThenReadsTheWholeLedger) {
    AuctionInputs inputs;
    inputs.installs = {install("one", lw::Flavor::forever, auction_db("Stormrage", "Mira", "2840")),
                       install("two", lw::Flavor::classic_era, auction_db("Ashfall", "Bo", "2770"))};
    // The parts are expected in install order, Mira before Bo, although "Ashfall" sorts before
    // "Stormrage".
    const PortfolioData data = load_portfolio(ledger_, inputs);
    EXPECT_TRUE(data.ok);
    EXPECT_EQ(data.message, "");
    ASSERT_EQ(data.parts.size(), 2u);
    EXPECT_EQ(data.parts[0].id.name, "Mira");
    EXPECT_EQ(data.parts[0].id.flavor, "_forever_");
    EXPECT_EQ(data.parts[1].id.name, "Bo");
    EXPECT_EQ(data.parts[1].id.flavor, "_classic_era_");
    for (const lw::AuctionCharacter& c : data.parts) {
        EXPECT_EQ(c.sold.size(), 1u);
        EXPECT_EQ(c.bought.size(), 1u);
        EXPECT_EQ(c.unsold.size(), 1u);
        EXPECT_EQ(c.listed.size(), 1u);
    }
    EXPECT_EQ(data.parts[1].sold[0].item_id, 2770);

    // Again with the same files: the same ledger, nothing written.
    const int writes = fs_.calls(FsOp::write_new_file);
    // Compares the whole result, so a record taken in twice would show up as a longer list.
    EXPECT_EQ(load_portfolio(ledger_, inputs), data);
    // The counter also includes the writes of the first load, hence the comparison with the
    // earlier count and not with zero.
    EXPECT_EQ(fs_.calls(FsOp::write_new_file), writes);
}

TEST_F(LoadPortfolioTest, KeepsGoingAfterAFailedInstallAndKeepsTheLastFailure) {
    AuctionInputs inputs;
    inputs.installs = {install("one", lw::Flavor::forever, auction_db("Stormrage", "Mira", "2840")),
                       install("two", lw::Flavor::forever, auction_db("Ashfall", "Bo", "2770"))};
    // The first install cannot write its new part; the second cannot move its part into place.
    fs_.fail_nth(FsOp::write_new_file, 1, "/data/");
    // The first install stops at its failed write and reaches no rename, so the first rename under
    // the data folder belongs to the second install. The message expected below is the rename's,
    // which shows that a later failure replaces an earlier one.
    fs_.fail_nth(FsOp::rename, 1, "/data/");
    const PortfolioData data = load_portfolio(ledger_, inputs);
    EXPECT_FALSE(data.ok);
    EXPECT_EQ(data.message,
              "Corvane Hub's auction ledger could not be saved: the new file could not be moved into place; the old "
              "one is untouched");
    // Nothing was stored, so nothing is shown; a later run takes both in.
    EXPECT_TRUE(data.parts.empty());
    fs_.clear_faults();
    // The same ledger object is used again, so the failed run must leave no state that blocks a
    // new attempt.
    const PortfolioData again = load_portfolio(ledger_, inputs);
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(again.parts.size(), 2u);
}

TEST_F(LoadPortfolioTest, AnUnreadableLedgerIsLeftAsItIs) {
    const struct {
        const char* text;
    } cases[] = {{"this is not Lua data"}, {"CorvaneHubData = { format = 2, chars = {} }\n"}};
    for (const auto& c : cases) {
        const std::string path = temp_.write("data/auction-ledger.lua", c.text);
        // With no installs the intake has nothing to report, so this sentence comes from reading
        // the ledger. Broken text and a newer format give the same one.
        const PortfolioData data = load_portfolio(ledger_, AuctionInputs{});
        EXPECT_EQ(data,
                  (PortfolioData{false, "Corvane Hub's auction ledger could not be read. It was left as it is.", {}}))
            << c.text;
        EXPECT_EQ(TempFolder::read(path), c.text);
    }
    // With an install, the intake's own sentence comes first and is kept.
    AuctionInputs inputs;
    // The ledger file still holds the last case of the loop, the one with format = 2. That is why
    // the intake speaks of a newer Corvane Hub here.
    inputs.installs = {install("one", lw::Flavor::forever, auction_db("Stormrage", "Mira", "2840"))};
    const PortfolioData data = load_portfolio(ledger_, inputs);
    EXPECT_FALSE(data.ok);
    EXPECT_EQ(data.message, "Corvane Hub's auction ledger was written by a newer Corvane Hub; it was left as it is.");
}

TEST_F(LoadPortfolioTest, ASavedFileThatCannotBeReadIsNamedButTheRestIsShown) {
    AuctionInputs inputs;
    // The second file contains a function call, which is not plain data, so the reader rejects the
    // file and runs nothing.
    inputs.installs = {install("one", lw::Flavor::forever, auction_db("Stormrage", "Mira", "2840")),
                       install("two", lw::Flavor::forever, "CorvaneSuiteAuctionDB = { rec = { os.exit() } }\n")};
    const PortfolioData data = load_portfolio(ledger_, inputs);
    EXPECT_FALSE(data.ok);
    // Searching with rfind from position 0 and expecting 0 is a "starts with" test; text may
    // follow the path.
    EXPECT_EQ(data.message.rfind("Corvane Hub could not read one saved file, so its auctions may be missing from the "
                                 "ledger: " +
                                     temp_.at("two/_forever_/WTF/Account/ACC/SavedVariables/CorvaneSuite.lua"),
                                 0),
              0u)
        << data.message;
    ASSERT_EQ(data.parts.size(), 1u);
    EXPECT_EQ(data.parts[0].id.name, "Mira");
}

}  // namespace
}  // namespace hub
