/*
 * Follows a character's auction records from the addon's saved Lua file into the portfolio and out
 * again as CSV. The first test loads them through a job, with the worker doing the reading and the
 * owner receiving shared, constant data. The second calls the desk directly and then exports the
 * loaded parts to several targets, of which those in protected folders must be refused. Both use
 * real files in a temporary folder, because the path rules depend on real folders and links.
 */
#include "auction/jobs/portfolio_job.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/owner_queue.h"
#include "tests/support/temp_folder.h"

namespace hub {
namespace {

TEST(PortfolioJob, RunsOnTheWorkerAndHandsTheLedgerToTheOwnerShared) {
    lw::test::TempFolder temp;
    // Records are nested by realm and then character, and each sale is one comma-separated text.
    // In this one 1700000050 is the time, 2840 the item, 20 the quantity, 1000 the price and 950
    // the net amount checked further down.
    temp.write("game/_forever_/WTF/Account/ACC/SavedVariables/CorvaneSuite.lua",
               "CorvaneSuiteAuctionDB = { rec = { Stormrage = { Mira = { f = \"Horde\", seen = 1700000200,\n"
               "  sold = { \"1700000050,2840,20,1000,950,Buyer,a,,Copper Bar\" } } } } }\n");
    const auto fs = lw::make_real_file_system();
    AuctionDesk desk(fs.get(), temp.at("data"));
    AuctionInputs inputs;
    // The install is the flavour folder itself, not the game folder above it; the saved file is
    // found below it.
    inputs.installs = {{lw::Flavor::forever, temp.at("game/_forever_")}};

    lw::test::OwnerQueue owner;
    JobRunner runner(owner.poster());
    std::shared_ptr<const PortfolioData> got;
    int calls = 0;
    ASSERT_TRUE(start_auction_portfolio(runner, desk, inputs, [&](std::shared_ptr<const PortfolioData> data) {
        got = std::move(data);
        ++calls;
    }));
    // One job at a time: a second start is refused while the first runs.
    EXPECT_EQ(start_auction_portfolio(runner, desk, inputs, nullptr).code, JobStart::busy);
    owner.run_next();
    // The refused start must not lead to a second completion, and the accepted one must report
    // exactly once.
    EXPECT_EQ(calls, 1);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(got->ok);
    ASSERT_EQ(got->parts.size(), 1u);
    EXPECT_EQ(got->parts[0].id.name, "Mira");
    ASSERT_EQ(got->parts[0].sold.size(), 1u);
    EXPECT_EQ(got->parts[0].sold[0].net, 950);
    EXPECT_FALSE(runner.busy());
}

// The page exports what the portfolio job gave it, through the desk's own file system.
TEST(PortfolioJob, TheDeskExportsThePortfolioItLoaded) {
    lw::test::TempFolder temp;
    temp.write("game/_forever_/WTF/Account/ACC/SavedVariables/CorvaneSuite.lua",
               "CorvaneSuiteAuctionDB = { rec = { Stormrage = { Mira = { f = \"Horde\", seen = 1700000200,\n"
               "  sold = { \"1700000050,2840,20,1000,950,Buyer,a,,Copper Bar\" } } } } }\n");
    const auto fs = lw::make_real_file_system();
    AuctionDesk desk(fs.get(), temp.at("data"));
    AuctionInputs inputs;
    inputs.installs = {{lw::Flavor::forever, temp.at("game/_forever_")}};

    // Loading also brings the desk's own ledger under the data folder up to date, which the later
    // checks rely on.
    const PortfolioData data = desk.load_portfolio(inputs);
    ASSERT_TRUE(data.ok) << data.message;
    const ExportOutcome out =
        desk.export_ledger_csv(data.parts, lw::PortfolioFilter{}, 1700000300, temp.at("ledger.csv"), inputs);
    EXPECT_TRUE(out.written) << out.message;
    EXPECT_EQ(out.rows, 1);
    EXPECT_EQ(out.message, "Exported 1 row of your own auction ledger.");
    EXPECT_NE(lw::test::TempFolder::read(temp.at("ledger.csv")).find("Copper Bar"), std::string::npos);

    // Beside the flavour folder is inside the game's folder: refused, nothing written.
    const ExportOutcome refused =
        desk.export_ledger_csv(data.parts, lw::PortfolioFilter{}, 1700000300, temp.at("game/ledger.csv"), inputs);
    EXPECT_FALSE(refused.written);
    EXPECT_EQ(refused.message, "Corvane Hub never writes an export inside a game folder. Choose another place.");

    // Nor over the program's own stores: the ledger's index stays as it was.
    const std::string index = lw::test::TempFolder::read(temp.at("data/auction-ledger.lua"));
    // Without this check, an index that was never written would make the later comparisons match
    // two empty texts and prove nothing.
    ASSERT_FALSE(index.empty());
    const ExportOutcome over_store = desk.export_ledger_csv(data.parts, lw::PortfolioFilter{}, 1700000300,
                                                            temp.at("data/auction-ledger.lua"), inputs);
    EXPECT_FALSE(over_store.written);
    EXPECT_EQ(over_store.message,
              "Corvane Hub never writes an export inside its own data folder. Choose another place.");
    // The message alone would not show that the file survived; a target opened before the check
    // would already be truncated.
    EXPECT_EQ(lw::test::TempFolder::read(temp.at("data/auction-ledger.lua")), index);

    // Nor where a link leads into them.
    const std::string link = temp.link(temp.at("data/auction-ledger.lua"), "mine/ledger.csv");
    const ExportOutcome through_link =
        desk.export_ledger_csv(data.parts, lw::PortfolioFilter{}, 1700000300, link, inputs);
    EXPECT_FALSE(through_link.written);
    EXPECT_EQ(through_link.message,
              "Corvane Hub never writes an export inside its own data folder. Choose another place.");
    // Writing through the link would have replaced the ledger's index, so the content is compared
    // here and not just the outcome.
    EXPECT_EQ(lw::test::TempFolder::read(temp.at("data/auction-ledger.lua")), index);
}

}  // namespace
}  // namespace hub
