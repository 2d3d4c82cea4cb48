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
    temp.write("game/_forever_/WTF/Account/ACC/SavedVariables/CorvaneSuite.lua",
               "CorvaneSuiteAuctionDB = { rec = { Stormrage = { Mira = { f = \"Horde\", seen = 1700000200,\n"
               "  sold = { \"1700000050,2840,20,1000,950,Buyer,a,,Copper Bar\" } } } } }\n");
    const auto fs = lw::make_real_file_system();
    AuctionDesk desk(fs.get(), temp.at("data"));
    AuctionInputs inputs;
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
    EXPECT_EQ(calls, 1);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(got->ok);
    ASSERT_EQ(got->parts.size(), 1u);
    EXPECT_EQ(got->parts[0].character, "Mira");
    ASSERT_EQ(got->parts[0].sold.size(), 1u);
    EXPECT_EQ(got->parts[0].sold[0].net, 950);
    EXPECT_FALSE(runner.busy());
}

}  // namespace
}  // namespace hub
