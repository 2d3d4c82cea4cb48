// From "Install or update" to the next scan: the suite's 1.0.0 in both flavours replaced by a
// release zip of 0.9.10 through the install job, as the window runs it, then everything that
// writes the plans add-on (a talent plan, a leveling guide, the prices, the ticket numbers). The
// install must still read as one install of 0.9.10: the plans add-on is one of the suite's own
// folders, and its TOC files are what the scan compares with CorvaneSuite's version.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/addon/plan_send.h"
#include "core/addon/plans_tocs.h"
#include "core/addon/prices_file.h"
#include "core/addon/toc_lines.h"
#include "hub/hub.h"
#include "hub/jobs/jobs.h"
#include "planners/plans/leveling_guides.h"
#include "planners/plans/plan_list.h"
#include "planners/plans/plan_sending.h"
#include "planners/plans/plan_tables.h"
#include "planners/talents/talent_data.h"
#include "planners/talents/talent_import.h"
#include "prices/keeper/price_document.h"
#include "reports/tickets/tickets_file_writer.h"
#include "tests/hub/hub_in_temp_folder.h"
#include "tests/install/engine/install_fixture.h"
#include "tests/install/zip/zip_writer.h"
#include "tests/support/fakes.h"
#include "tests/support/owner_queue.h"
#include "tests/support/temp_folder.h"

namespace hub {
namespace {

using lw::test::FlavourShape;
using lw::test::TempFolder;

constexpr const char* kRelease = "0.9.10";
constexpr lw::Flavor kEra = lw::Flavor::classic_era;
constexpr lw::Flavor kForever = lw::Flavor::forever;
const std::vector<std::string> kTocNames = {"CorvaneSuite_Plans.toc", "CorvaneSuite_Plans_Camelot.toc",
                                            "CorvaneSuite_Plans_Forever.toc"};

// The plans add-on's TOC of a release that ships one naming the data files, with an Interface
// line of its own: nothing the Hub writes may change it.
std::string full_release_plans_toc() {
    return "## Interface: 11507, 11508\r\n## Title: Corvane Zovor Plans\r\n## Notes: Plans from Corvane Hub.\r\n"
           "## Version: 0.9.10\r\n## DefaultState: enabled\r\n\r\nPlans.lua\r\nTickets.lua\r\nPrices.lua\r\n";
}

bool holds_plan(lw::IFileSystem& fs, const lw::WowFlavor& flavour, const lw::Value& plan) {
    const lw::PlanFileRead read = lw::read_plan_file(fs, flavour);
    EXPECT_TRUE(read.ok) << read.message;
    for (const lw::Value& kept : plans_of_file(read.table)) {
        if (lw::string_field(kept, "id") == lw::string_field(plan, "id")) return true;
    }
    return false;
}

// A game folder with the suite at 1.0.0 in both flavours and a Hub set up as main sets it up,
// with that game folder given to scan.
struct UpdatedGame {
    TempFolder temp;
    std::unique_ptr<lw::IFileSystem> fs = lw::make_real_file_system();
    lw::test::FakeWowProcess wow;
    lw::test::FixedClock clock{{"2026-03-04_05-06-07"}};
    std::unique_ptr<Hub> hub;

    UpdatedGame() {
        lw::test::write_flavour(temp, "World of Warcraft/_classic_era_", FlavourShape().with_suite_version("1.0.0"));
        lw::test::write_flavour(temp, "World of Warcraft/_forever_", FlavourShape().with_suite_version("1.0.0"));
        HubSetup s = test::setup_in(temp, fs.get(), &wow, &clock);
        s.game_folder = game();
        hub = std::make_unique<Hub>(std::move(s));
        hub->scan_games();
    }

    std::string game() const { return temp.at("World of Warcraft"); }
    lw::WowFlavor flavour(lw::Flavor flavor) const { return {flavor, game() + "/" + lw::flavor_folder_name(flavor)}; }
    std::string addon(lw::Flavor flavor) const {
        return flavour(flavor).folder + "/Interface/AddOns/CorvaneSuite_Plans";
    }
    std::string read_addon(lw::Flavor flavor, const std::string& name) const {
        return TempFolder::read(addon(flavor) + "/" + name);
    }

    // A release zip of 0.9.10 (no signed list beside it: a developer build opens it all the same),
    // its plans add-on shipped with `plans_toc`.
    std::string write_release_zip(const std::string& plans_toc) const {
        lw::test::ZipLayout layout;
        const auto add = [&layout](std::string name, std::string data) {
            lw::test::ZipItem item;
            item.name = std::move(name);
            item.data = std::move(data);
            layout.items.push_back(std::move(item));
        };
        for (const std::string& name : lw::suite_addon_folders()) {
            add(name + "/", "");
            add(name + "/" + name + ".toc",
                name == "CorvaneSuite_Plans" ? plans_toc : lw::test::toc_text(kRelease, name == "Lanternway"));
            add(name + "/Main.lua", "-- " + name + " " + kRelease + "\n");
        }
        return temp.write("Downloads/CorvaneSuite-0.9.10.zip", lw::test::make_zip(layout));
    }

    // Choose the zip, then the install job on a runner, its completion run on this thread.
    void install(const std::string& zip) const {
        const auto state = hub->open_zip(zip, std::span<const std::uint8_t>());
        ASSERT_TRUE(state->ready) << state->text.headline;
        ASSERT_EQ(state->version, kRelease);
        lw::test::OwnerQueue owner;
        JobRunner runner(owner.poster());
        std::vector<InstallOutcome> outcomes;
        ASSERT_TRUE(start_installs(runner, *hub, {InstallJob{game(), {kEra, kForever}, true}},
                                   [&](std::vector<InstallOutcome> got) { outcomes = std::move(got); }));
        owner.run_next();
        ASSERT_EQ(outcomes.size(), 1u);
        ASSERT_TRUE(outcomes[0].installed) << outcomes[0].text.headline;
        expect_installed("after the install");
    }

    lw::WowInstall install_for_plans() const { return install_at(*hub->scan(), game()); }

    // The talent planner's plan for Classic Era, a leveling guide for WoW Forever as the send page
    // sends it, then the prices and the ticket numbers with their writers.
    void write_everything(const std::string& stamp) {
        clock.set(stamp);
        const TalentClass* druid = talent_data().find_class(0, "DRUID");
        ASSERT_NE(druid, nullptr);
        ASSERT_FALSE(druid->builds.empty());
        const lw::Value talents =
            talent_plan_table(*druid, druid->builds.front().points, PlanHeader{"Bo", "Realm", "Feral", stamp});
        const PlanSendResult sent_talents = send_plan(*fs, install_for_plans(), talents, clock, temp.at("data"));
        EXPECT_TRUE(sent_talents.ok) << sent_talents.text;
        const lw::Value guide = leveling_plan_table(CharacterKey{1, "Ann", "Realm"}, leveling_guides().front(), stamp);
        const PlanSendResult sent_guide = send_plan_replacing(*fs, install_for_plans(), guide, clock, temp.at("data"));
        EXPECT_TRUE(sent_guide.ok) << sent_guide.text;
        EXPECT_TRUE(holds_plan(*fs, flavour(kEra), talents));
        EXPECT_TRUE(holds_plan(*fs, flavour(kForever), guide));

        lw::PriceFileData prices;
        prices.region = "eu";
        const lw::PriceFileOutcome price_file =
            lw::write_price_file(*fs, flavour(kForever), lw::render_prices_file(prices, stamp));
        EXPECT_EQ(price_file.code, 0) << price_file.message;
        lw::TicketEntry ticket;
        ticket.ticket = "CS-1001";
        ticket.n = 1001;
        ticket.status = "new";
        for (const lw::Flavor flavor : {kEra, kForever}) {
            const lw::AddonFileOutcome tickets = lw::write_tickets_file(*fs, flavour(flavor), {{"r1", ticket}}, stamp);
            EXPECT_EQ(tickets.code, 0) << tickets.message;
        }
    }

    // A fresh scan finds one install of 0.9.10 in both flavours.
    void expect_installed(const char* when) const {
        SCOPED_TRACE(when);
        hub->scan_games();
        for (const lw::Flavor flavor : {kEra, kForever}) {
            const auto record = hub->game_for_flavor(game(), flavor);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->install_state, lw::suite_installed) << record->state_text.headline;
            EXPECT_EQ(record->installed_version, kRelease);
            EXPECT_FALSE(record->needs_attention);
        }
    }
    // Every TOC of the plans add-on in both flavours says 0.9.10 and names the data files.
    void expect_tocs_at_release(const char* when) const {
        SCOPED_TRACE(when);
        for (const lw::Flavor flavor : {kEra, kForever}) {
            for (const std::string& name : kTocNames) {
                const std::string toc = read_addon(flavor, name);
                EXPECT_EQ(lw::toc_version_text(toc), kRelease) << name;
                for (const char* data : {"Plans.lua", "Tickets.lua", "Prices.lua"})
                    EXPECT_TRUE(lw::toc_lists_file(toc, data)) << name << " " << data;
            }
        }
    }
};

TEST(SuiteUpdateAndSends, TheInstallStaysOneVersionThroughEveryWriteOfThePlansAddon) {
    const struct {
        const char* what;
        std::string plans_toc;
        // The release's own TOC of the plans add-on is kept as it is: it names the data files.
        bool kept;
    } releases[] = {
        {"a release whose plans TOC names no data file", lw::test::toc_text(kRelease), false},
        {"a release whose plans TOC is a full one", full_release_plans_toc(), true},
    };
    for (const auto& release : releases) {
        SCOPED_TRACE(release.what);
        UpdatedGame g;
        ASSERT_NO_FATAL_FAILURE(g.install(g.write_release_zip(release.plans_toc)));

        ASSERT_NO_FATAL_FAILURE(g.write_everything("2026-03-04_06-00-00"));
        g.expect_installed("after the sends and writers");
        g.expect_tocs_at_release("after the sends and writers");
        for (const lw::Flavor flavor : {kEra, kForever}) {
            const std::string shipped = g.read_addon(flavor, "CorvaneSuite_Plans.toc");
            if (release.kept) {
                EXPECT_EQ(shipped, release.plans_toc);
            } else {
                EXPECT_EQ(shipped, lw::plans_toc_files(kRelease).front().second);
            }
        }
        // The files made beside a release's TOC are the Hub's own, at the release's version.
        EXPECT_EQ(g.read_addon(kForever, "CorvaneSuite_Plans_Forever.toc"), lw::plans_toc_files(kRelease)[2].second);

        // A TOC cut short and one whose version line is broken are mended by the next send.
        std::filesystem::resize_file(g.addon(kForever) + "/CorvaneSuite_Plans.toc", 30);
        std::string camelot = g.read_addon(kEra, "CorvaneSuite_Plans_Camelot.toc");
        camelot.replace(camelot.find("## Version:"), 11, "## Vrsion:");
        g.temp.write(
            "World of Warcraft/_classic_era_/Interface/AddOns/CorvaneSuite_Plans/"
            "CorvaneSuite_Plans_Camelot.toc",
            camelot);
        g.hub->scan_games();
        EXPECT_EQ(g.hub->game_for_flavor(g.game(), kForever)->install_state, lw::suite_partly_installed);

        ASSERT_NO_FATAL_FAILURE(g.write_everything("2026-03-04_07-00-00"));
        g.expect_installed("after the repairing send");
        g.expect_tocs_at_release("after the repairing send");
        EXPECT_EQ(g.read_addon(kForever, "CorvaneSuite_Plans.toc"), lw::plans_toc_files(kRelease).front().second);
        EXPECT_EQ(g.read_addon(kEra, "CorvaneSuite_Plans_Camelot.toc"), lw::plans_toc_files(kRelease)[1].second);
        if (release.kept) {
            EXPECT_EQ(g.read_addon(kEra, "CorvaneSuite_Plans.toc"), release.plans_toc);
        }
    }
}

}  // namespace
}  // namespace hub
