// "Send to game" on the professions page: when it may be pressed, what a send writes into the plan
// file and says, and the refusals.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <filesystem>
#include <memory>

#include "core/addon/plans_addon.h"
#include "planners/plans/plan_fields.h"
#include "planners/plans/plan_texts.h"
#include "planners/professions/plan/profession_plan_table.h"
#include "tests/support/addon_writer.h"
#include "tests/ui/pages/professions/prof_page_world.h"
#include "ui/pages/professions/profession_sending.h"

namespace hubui::prof {
namespace {

using test::part;
using test::pick;
using test::ProfPageWorld;

// WoW Forever's test text, Mining for Alice: a plan that can be sent.
std::unique_ptr<ProfessionsPage> forever_mining_page(ProfPageWorld& world, const QString& character) {
    // The page is built with both texts because the game box is switched to WoW Forever next. The
    // world must outlive the returned page in the callers, which declare it first.
    std::unique_ptr<ProfessionsPage> page = world.make_page(test::both_texts());
    pick(part<QComboBox>(*page, "profGame"), QStringLiteral("WoW Forever"));
    pick(part<QComboBox>(*page, "profProfession"), QStringLiteral("Mining"));
    pick(part<QComboBox>(*page, "profCharacter"), character);
    // EXPECT and not ASSERT: the fatal form returns without a value and does not compile in a
    // function that returns a page. A failure here is reported, and the calling test goes on.
    EXPECT_TRUE(page->plan().planned) << page->plan().message;
    EXPECT_FALSE(page->plan().result.segments.empty());
    return page;
}

// Looks only for the file, not for what is in it. The tests of refused sends use it to show that
// nothing was written.
bool plan_file_exists(const ProfPageWorld& world) {
    return std::filesystem::exists(world.forever().folder + "/Interface/AddOns/CorvaneSuite_Plans/Plans.lua");
}

// Walks one page through three states: the wrong game, the right game without a character, and
// both right. The hint has to give the matching reason each time.
TEST(ProfessionsPageSend, OnlyAWowForeverPlanForAChosenCharacterCanBeSent) {
    ProfPageWorld world;
    const std::unique_ptr<ProfessionsPage> page = world.make_page(test::both_texts());
    auto* send = part<QPushButton>(*page, "profSend");
    EXPECT_EQ(send->text(), QStringLiteral("Send to game"));

    // Classic: for reading here, even with a character.
    pick(part<QComboBox>(*page, "profGame"), QStringLiteral("Classic"));
    pick(part<QComboBox>(*page, "profProfession"), QStringLiteral("Mining"));
    // Profession and character are both chosen, so the game is the only thing left that can keep
    // the button disabled.
    pick(part<QComboBox>(*page, "profCharacter"), QStringLiteral("Tamsin (Stone's Reach)"));
    ASSERT_TRUE(page->plan().planned);
    EXPECT_FALSE(send->isEnabled());
    EXPECT_EQ(page->send_hint()->text(),
              QStringLiteral("Send to game is for WoW Forever. A Classic plan is for reading here."));

    // WoW Forever without a character.
    pick(part<QComboBox>(*page, "profGame"), QStringLiteral("WoW Forever"));
    // Mining is not picked again, so the profession survives the change of game. The character
    // does not: the hint asks for one although a Classic character was chosen before.
    ASSERT_TRUE(page->plan().planned);
    EXPECT_FALSE(send->isEnabled());
    EXPECT_EQ(page->send_hint()->text(), QStringLiteral("Choose a character to send this plan to the game."));
    // click() does nothing on a disabled button, so there must be neither a result nor a file
    // afterwards.
    send->click();
    EXPECT_TRUE(part<QLabel>(*page, "result")->isHidden());
    EXPECT_FALSE(plan_file_exists(world));

    pick(part<QComboBox>(*page, "profCharacter"), QStringLiteral("Alice (Ashbury)"));
    EXPECT_TRUE(send->isEnabled());
    EXPECT_TRUE(
        page->send_hint()->text().startsWith(QStringLiteral("Sends the profession, the strategy and the goal "
                                                            "to Alice.")));
}

TEST(ProfessionsPageSend, ASentPlanLandsInThePlanFileAndTheNextChangeHidesTheResult) {
    ProfPageWorld world;
    const std::unique_ptr<ProfessionsPage> page = forever_mining_page(world, QStringLiteral("Alice (Ashbury)"));
    part<QPushButton>(*page, "profSend")->click();

    auto* result = part<QLabel>(*page, "result");
    EXPECT_FALSE(result->isHidden());
    EXPECT_EQ(result->text(),
              QStringLiteral("Sent to the game for Alice (Ashbury).\n"
                             "Mining: Cheapest, from your skill, goal 300.\n"
                             "Log in, or type /reload if you are already in the game. Mining then follows this plan.\n"
                             "Corvane Hub only wrote the plan. It never crafts, buys or posts anything."));
    const std::vector<lw::Value> plans = world.forever_plans();
    // Must stop the test on a mismatch, because the lines below read plans[0].
    ASSERT_EQ(plans.size(), 1u);
    // The id joins type, profession, character and realm in lower case, then the clock's stamp as
    // one run of digits. It can be compared as a whole only because the test's clock gives a known
    // time.
    EXPECT_EQ(lw::string_field(plans[0], "id"), "profession-mining-alice-ashbury-20260102030405");
    EXPECT_EQ(lw::string_field(plans[0], "type"), "profession");
    EXPECT_EQ(lw::string_field(plans[0], "character"), "Alice");
    EXPECT_EQ(lw::string_field(plans[0], "realm"), "Ashbury");
    EXPECT_EQ(lw::string_field(plans[0], "flavor"), "forever");

    // The result describes the plan as it was sent. Once the strategy changes it no longer matches
    // the page, so it has to go.
    pick(part<QComboBox>(*page, "profStrategy"), QStringLiteral("Fastest"));
    EXPECT_TRUE(result->isHidden());
}

// While a job on another thread writes WoW Forever's plans add-on (prices, ticket numbers), a send
// is refused at once and says why; once the job is done it goes through.
TEST(ProfessionsPageSend, ASendWhileAJobWritesThePlansAddonIsRefusedAtOnce) {
    ProfPageWorld world;
    const std::unique_ptr<ProfessionsPage> page = forever_mining_page(world, QStringLiteral("Alice (Ashbury)"));
    // The job must hold the add-on before the click and is released only after it. A send that
    // waited for the job would never return from click(), so reaching release() already shows that
    // the refusal came at once.
    lw::test::AddonWriterThread job(world.forever());
    part<QPushButton>(*page, "profSend")->click();
    job.release();

    auto* result = part<QLabel>(*page, "result");
    EXPECT_FALSE(result->isHidden());
    EXPECT_EQ(result->text().toStdString(), "Not sent. Nothing in the game was changed.\n" + hub::addon_in_use_text(1));
    EXPECT_FALSE(plan_file_exists(world));

    // The same button is pressed again with no new choice: a refusal leaves the page ready for
    // another try.
    part<QPushButton>(*page, "profSend")->click();
    EXPECT_TRUE(result->text().startsWith(QStringLiteral("Sent to the game for Alice (Ashbury).")));
    // One plan and not two: the refused send was not kept and written later.
    EXPECT_EQ(world.forever_plans().size(), 1u);
}

// A plan file that cannot be read is copied into the Hub's data folder before the send starts it
// again, and the result names the copy with the sentence every send path uses.
TEST(ProfessionsPageSend, ASendOverAnUnreadablePlanFileNamesTheCopyItKept) {
    ProfPageWorld world;
    const std::unique_ptr<ProfessionsPage> page = forever_mining_page(world, QStringLiteral("Alice (Ashbury)"));
    // The table is cut off before its closing braces, so it cannot be read as Lua. It is written
    // after the page is built and before the send, which is when the file has to be read.
    const std::string garbage = "CorvaneSuitePlans = { format = 1, plans = { -- cut short";
    world.pages.temp.write("World of Warcraft/_forever_/Interface/AddOns/CorvaneSuite_Plans/Plans.lua", garbage);
    part<QPushButton>(*page, "profSend")->click();

    // The name carries the game and the clock's time, and the copy lies in the data folder,
    // outside the game's own.
    const std::string copy = world.pages.temp.at("data") + "/plans-unreadable-forever-2026-01-02_03-04-05.lua";
    auto* result = part<QLabel>(*page, "result");
    EXPECT_EQ(result->text().toStdString(),
              "Sent to the game for Alice (Ashbury).\n"
              "Mining: Cheapest, from your skill, goal 300.\n"
              "Log in, or type /reload if you are already in the game. Mining then follows this plan.\n"
              "Corvane Hub only wrote the plan. It never crafts, buys or posts anything.\n" +
                  hub::unreadable_copy_kept_text(copy));
    // The copy must match the broken file exactly, since the plan file itself then holds just the
    // one new plan.
    EXPECT_EQ(lw::test::TempFolder::read(copy), garbage);
    EXPECT_EQ(world.forever_plans().size(), 1u);
}

// Calls the sending function without a page, as the page's own choices would not lead to so
// incomplete a table.
TEST(SendProfessionPlan, ATableTheCheckRefusesIsNotWritten) {
    ProfPageWorld world;
    const std::unique_ptr<lw::IFileSystem> fs = lw::make_real_file_system();
    lw::WowInstall install;
    install.folder = world.pages.account().game_folder;
    // Both games are listed, so a missing WoW Forever cannot be the reason for the refusal.
    install.flavours = {world.pages.account().classic, world.forever()};
    lw::Entries fields;
    // Only an id is set; the type, character, realm and flavor that a sent plan carries are left
    // out.
    hub::put_plan_field(fields, "id", lw::Value("x"));
    const lw::Value table = lw::value_from_table(std::move(fields));
    const ProfessionSendResult result =
        send_profession_plan(*fs, install, 1, table, world.clock, world.pages.temp.at("data"));
    EXPECT_FALSE(result.sent);
    // Asks only that some reason is given, and leaves its wording to the check.
    EXPECT_FALSE(result.reasons.empty());
    EXPECT_FALSE(plan_file_exists(world));
}

// A game install without WoW Forever: the writer's own sentence.
TEST(SendProfessionPlan, AWriteThatCannotHappenSaysWhy) {
    ProfPageWorld world;
    // The page serves only to get a real plan, whose start mode and goal go into the table below.
    const std::unique_ptr<ProfessionsPage> page = forever_mining_page(world, QStringLiteral("Alice (Ashbury)"));
    const std::unique_ptr<lw::IFileSystem> fs = lw::make_real_file_system();
    lw::WowInstall install;
    install.folder = world.pages.account().game_folder;
    // Only Classic is listed. The table is complete this time, so what stops the send is the game
    // that is not there.
    install.flavours = {world.pages.account().classic};
    lw::test::FixedClock clock;
    const hub::ProfHubPlan& plan = page->plan();
    hub::CharacterRecord alice;
    alice.id = lw::CharacterId{"_forever_", "ACCT1", "Ashbury", "Alice"};
    // The strategy is passed as the lower-case key "cheapest", not as the label "Cheapest" that
    // the page shows.
    const lw::Value table =
        hub::planner_plan_table("forever", alice, "Mining", "cheapest", plan.start_mode, plan.goal, clock.stamp());
    const ProfessionSendResult result =
        send_profession_plan(*fs, install, 1, table, clock, world.pages.temp.at("data"));
    EXPECT_FALSE(result.sent);
    // Compares the whole list, so a second reason beside the expected sentence would fail as well.
    EXPECT_EQ(result.reasons, std::vector<std::string>{hub::game_not_found_text(1)});
}

}  // namespace
}  // namespace hubui::prof
