// Sending a talent plan from the page into the fixture game's Plans.lua: the plan that arrives,
// every refusal before the file is touched, and the refusal while a job writes the same add-on.

#include <QLineEdit>

#include <filesystem>

#include "core/addon/plans_addon.h"
#include "core/value/value.h"
#include "planners/plans/plan_texts.h"
#include "planners/talents/talent_import.h"
#include "planners/talents/talent_texts.h"
#include "tests/hub/hub_in_temp_folder.h"
#include "tests/support/addon_writer.h"
#include "tests/support/faulty_file_system.h"
#include "tests/ui/pages/talents/talent_world.h"
#include "ui/pages/talents/talent_send.h"

namespace hubui {
namespace {

using test::child;
using test::choose;
using test::click_talent;
using test::message_kind;
using test::message_of;

// The row's full text as the picker shows it, with the middle dot as UTF-8, because the character
// is chosen by this text.
const QString aldra = QString::fromUtf8("Aldra (Mistvale) \u00b7 level 25 Paladin");

// Sends go through the real button into a real folder, and the tests read the plan file back from
// there. `world` is declared before `page` because it makes the page and has to outlive it.
class TalentSendTest : public ::testing::Test {
protected:
    // The page already exists when this runs, as it is made with the fixture's members. That is
    // enough, because the folder is looked for when a plan is sent.
    void SetUp() override { world.make_addons_folder(); }

    // Aldra chosen, so the page plans for a Paladin, with one point in the first tree.
    void plan_for_aldra() {
        // The character comes first because choosing it changes the class. A point spent before
        // that would be dropped, and `first_talent` would name a talent of the old class.
        choose(child<QComboBox>(*page, "talentCharacter"), aldra);
        ASSERT_EQ(page->class_token(), "PALADIN");
        click_talent(*page, first_talent());
    }
    // Looked up at each call, so it follows the class the page plans for at that moment. A point
    // in it counts for the first tree, which gives the "1 / 0 / 0" in the expected titles.
    int first_talent() const { return page->build()->talent_class->trees[0].talents[0]; }
    void send() { test::button(*page, "Send to game")->click(); }
    bool plan_file_there() const { return std::filesystem::exists(world.plans_path()); }

    test::TalentWorld world;
    std::unique_ptr<TalentPage> page = world.make_page();
};

TEST_F(TalentSendTest, ThePlanArrivesInThePlanFileForTheChosenCharacter) {
    plan_for_aldra();
    send();
    EXPECT_EQ(message_kind(*page), "good");
    // No name was typed, so the title is the summary of the points.
    EXPECT_EQ(message_of(*page).toStdString(), hub::talent_sent_text("Paladin 1 / 0 / 0", "Aldra"));
    const std::vector<lw::Value> plans = world.sent_plans();
    ASSERT_EQ(plans.size(), 1u);
    const lw::Value& plan = plans.front();
    EXPECT_EQ(lw::string_field(plan, "type"), "spec");
    EXPECT_EQ(lw::string_field(plan, "character"), "Aldra");
    EXPECT_EQ(lw::string_field(plan, "realm"), "Mistvale");
    EXPECT_EQ(lw::string_field(plan, "flavor"), "era");
    EXPECT_EQ(lw::string_field(plan, "class"), "PALADIN");
    EXPECT_EQ(lw::string_field(plan, "title"), "Paladin 1 / 0 / 0");
    // The id is put together from the plan's type, the character, the realm and the clock's stamp.
    // Two plans for one character at the same second would get the same id, which is why the clock
    // moves on before the second send.
    EXPECT_EQ(lw::string_field(plan, "id"), "spec-Aldra-Mistvale-2026-03-04_05-06-07");
    // One point spent makes one step.
    EXPECT_EQ(hub::array_length(plan, "steps"), 1u);

    // A second plan with its own name and stamp joins the first.
    world.clock.set("2026-03-04_05-06-08");
    // The spaces around the name are there to show that the title is trimmed before it is sent.
    child<QLineEdit>(*page, "talentPlanName")->setText("  Holy light ");
    send();
    EXPECT_EQ(message_of(*page).toStdString(), hub::talent_sent_text("Holy light", "Aldra"));
    ASSERT_EQ(world.sent_plans().size(), 2u);
    // The new plan is added at the end, so the last entry is the one just sent.
    EXPECT_EQ(lw::string_field(world.sent_plans().back(), "title"), "Holy light");
}

TEST_F(TalentSendTest, RefusalsLeaveThePlanFileUntouched) {
    // The refusals are met in the order the page checks them: a plan without points, then no
    // chosen character, then a class that does not fit. Each step below repairs the earlier reason
    // so that the next one can show.
    send();
    EXPECT_EQ(message_of(*page), "Add at least one talent first.");
    EXPECT_EQ(message_kind(*page), "bad");

    click_talent(*page, 762);
    send();
    EXPECT_EQ(message_of(*page), "Pick a character to send this plan to.");

    // A Druid plan for the Paladin, then for the Warlock saved without its class's name.
    const struct {
        const char* character;
        const char* text;
    } mismatches[] = {
        {"Aldra (Mistvale) \u00b7 level 25 Paladin",
         "Aldra (Mistvale) is a Paladin. Pick that class to send a plan to this character."},
        {"Brom (Stone's Reach) \u00b7 level 60",
         "Brom (Stone's Reach) is a WARLOCK. Pick that class to send a plan to this character."},
    };
    for (const auto& c : mismatches) {
        SCOPED_TRACE(c.character);
        // Choosing the character switches the page to that character's class, so Druid has to be
        // picked afterwards to make the mismatch. That change of class clears the points, so the
        // talent is clicked last.
        choose(child<QComboBox>(*page, "talentCharacter"), QString::fromUtf8(c.character));
        choose(child<QComboBox>(*page, "talentClass"), "Druid");
        click_talent(*page, 762);
        send();
        EXPECT_EQ(message_of(*page), QString::fromUtf8(c.text));
        EXPECT_EQ(message_kind(*page), "bad");
    }
    // Checked once after all the refused sends, so it covers each of them.
    EXPECT_FALSE(plan_file_there());
}

TEST_F(TalentSendTest, ACharacterSavedWithoutAClassTakesAnyClassesPlan) {
    // Nox has no saved class to compare with the plan, and choosing this row leaves the page's
    // class alone. The plan therefore carries the class picked on the page, here Hunter.
    choose(child<QComboBox>(*page, "talentCharacter"), "Nox (Mistvale)");
    choose(child<QComboBox>(*page, "talentClass"), "Hunter");
    click_talent(*page, first_talent());
    send();
    EXPECT_EQ(message_kind(*page), "good") << message_of(*page).toStdString();
    ASSERT_EQ(world.sent_plans().size(), 1u);
    EXPECT_EQ(lw::string_field(world.sent_plans().front(), "class"), "HUNTER");
    EXPECT_EQ(lw::string_field(world.sent_plans().front(), "character"), "Nox");
}

TEST_F(TalentSendTest, PlanNamesKeepWholeCharactersAndNoControlBytes) {
    plan_for_aldra();
    // Forty letters of three bytes each: 120 bytes, the most a title holds, sent whole.
    const QString forty = QString(40, QChar(0x30A2));
    child<QLineEdit>(*page, "talentPlanName")->setText(forty);
    send();
    ASSERT_EQ(message_kind(*page), "good") << message_of(*page).toStdString();
    EXPECT_EQ(lw::string_field(world.sent_plans().back(), "title"), forty.toStdString());

    // A name with a tab in it is refused before it reaches the file.
    world.clock.set("2026-03-04_05-06-09");
    // The tab stands inside the name, so trimming the ends does not remove it and the plan's own
    // check has to catch it. The new stamp rules out a shared id as the reason for the refusal.
    child<QLineEdit>(*page, "talentPlanName")->setText("Holy\tlight");
    send();
    EXPECT_EQ(message_kind(*page), "bad");
    // The page joins the result's text and the detailed reason, which it puts in brackets.
    EXPECT_EQ(message_of(*page),
              "The plan was refused, so nothing was sent. (the plan needs a title of at most 120 characters on one "
              "line)");
    EXPECT_EQ(world.sent_plans().size(), 1u);
}

TEST_F(TalentSendTest, AGameWithoutItsAddOnsFolderOrNoLongerFoundGetsNothing) {
    // The game folder itself stays, so the game is still found and the send fails one step later
    // than it does after the move below.
    std::filesystem::remove_all(world.pages.temp.at("World of Warcraft/_classic_era_/Interface"));
    plan_for_aldra();
    send();
    EXPECT_EQ(message_of(*page).toStdString(), hub::talent_send_failure_text(3, 0));
    EXPECT_EQ(message_kind(*page), "bad");

    // The game folder moved away after the characters were read.
    std::filesystem::rename(world.pages.temp.at("World of Warcraft"), world.pages.temp.at("Moved away"));
    // The scan makes the hub notice the move. The page is not reloaded, so the character and the
    // points are still there, and only the lookup of the game at the time of sending can stop the
    // plan.
    world.pages.hub().scan_games();
    send();
    EXPECT_EQ(message_of(*page), "World of Warcraft was not found on this computer, so nothing was sent.");
    // A refused send must not bring back the folder that was removed, not even under the new name.
    EXPECT_FALSE(std::filesystem::exists(world.pages.temp.at("Moved away/_classic_era_/Interface")));
}

TEST_F(TalentSendTest, ASendWhileAJobWritesTheSameAddOnIsRefusedAtOnce) {
    plan_for_aldra();
    // The writer thread holds the add-on from here until `release`. The send runs on the test
    // thread, so a send that waited for its turn would never get to the release.
    lw::test::AddonWriterThread job(world.classic());
    send();
    // Message and file are looked at while the job still holds the add-on and compared only after
    // the release, so the result belongs to the refused send.
    const QString refused = message_of(*page);
    const bool written = plan_file_there();
    job.release();
    EXPECT_EQ(refused.toStdString(), hub::addon_in_use_text(0));
    EXPECT_FALSE(written);
    // Once the job is done the same send goes through.
    send();
    EXPECT_EQ(message_kind(*page), "good");
    EXPECT_EQ(world.sent_plans().size(), 1u);
}

TEST_F(TalentSendTest, AnUnreadablePlanFileIsKeptAndTheResultSaysWhereAsEverySendDoes) {
    // Text that does not parse as a plan file. The send has to go on with a fresh file and still
    // lose nothing of the old one.
    world.pages.temp.write("World of Warcraft/_classic_era_/Interface/AddOns/CorvaneSuite_Plans/Plans.lua",
                           "changed by hand {");
    plan_for_aldra();
    send();
    // The copy's name holds the game's flavour and the clock's stamp, so with a fixed clock it is
    // known beforehand.
    const std::string copy = world.pages.hub().setup.data_folder + "/plans-unreadable-era-2026-03-04_05-06-07.lua";
    EXPECT_EQ(message_kind(*page), "good");
    EXPECT_EQ(message_of(*page).toStdString(),
              hub::talent_sent_text("Paladin 1 / 0 / 0", "Aldra") + " " + hub::unreadable_copy_kept_text(copy));
    // The copy keeps the old content byte for byte, while the new file starts over with just the
    // plan that was sent.
    EXPECT_EQ(lw::test::TempFolder::read(copy), "changed by hand {");
    EXPECT_EQ(world.sent_plans().size(), 1u);
}

TEST(TalentSendNoCharacters, WithoutASavedCharacterThePageSaysHowToGetOne) {
    lw::test::TempFolder temp;
    const std::unique_ptr<lw::IFileSystem> fs = lw::make_real_file_system();
    lw::test::FakeWowProcess wow;
    lw::test::FixedClock clock;
    // The temp folder has no game in it, so there is no account file and no character to list.
    hub::Hub hub(hub::test::setup_in(temp, fs.get(), &wow, &clock));
    TalentPage page(hub, &hub::talent_data(), &clock);
    EXPECT_EQ(test::items_of(child<QComboBox>(page, "talentCharacter")), (QStringList{"No saved character"}));
    // One point is needed to get past the refusal of an empty plan; only then does the page come
    // to the missing character.
    page.talent_clicked(762, false);
    page.send_to_game();
    EXPECT_EQ(message_of(page).toStdString(), hub::no_class_character_text(0));
    EXPECT_EQ(message_kind(page), "bad");
}

// The send's own checks, before it looks for the game or its plan file.
TEST(SendTalentPlan, RefusesWhatIsNoTalentPlanAndAGameNotThere) {
    lw::test::TempFolder temp;
    const std::unique_ptr<lw::IFileSystem> fs = lw::make_real_file_system();
    lw::test::FixedClock clock;
    const hub::TalentData& data = hub::talent_data();
    const hub::TalentClass* druid = data.find_class(0, "DRUID");
    ASSERT_NE(druid, nullptr);
    const hub::PlanHeader header{"Ann", "Ashbury", "Moon", "2026-01-02_03-04-05"};
    const lw::Value plan = hub::talent_plan_table(*druid, {762}, header);

    // Tables are shared by copies: the other kind of plan is one of its own.
    lw::Value other = hub::talent_plan_table(*druid, {762}, header);
    // Only the type changes, so everything else about this table is a valid talent plan and the
    // refusal can come from nothing but the type.
    lw::table_set(*other.as_table(), lw::Value("type"), lw::Value("guide"));
    // The install is empty too, so both checks would fail. The answer shows that the plan is
    // checked before the game is looked for.
    hub::PlanSendResult result = send_talent_plan(*fs, lw::WowInstall{}, other, clock, temp.at("data"));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.text, "The plan was refused, so nothing was sent.");
    ASSERT_FALSE(result.lines.empty());
    EXPECT_EQ(result.lines.back(), "this is not a talent plan");

    result = send_talent_plan(*fs, lw::WowInstall{}, plan, clock, temp.at("data"));
    EXPECT_EQ(result.text, "World of Warcraft was not found on this computer, so nothing was sent.");
    EXPECT_TRUE(result.lines.empty());

    // The game folder is there but holds only the other game. The message then names the missing
    // game, not World of Warcraft as a whole.
    lw::WowInstall forever_only;
    forever_only.folder = temp.make_dir("game");
    forever_only.flavours.push_back(lw::WowFlavor{lw::Flavor::forever, temp.make_dir("game/_forever_")});
    result = send_talent_plan(*fs, forever_only, plan, clock, temp.at("data"));
    EXPECT_EQ(result.text, "Classic was not found on this computer, so nothing was sent.");
    EXPECT_FALSE(result.ok);
}

// The kept copy of an unreadable plan file is named when the new file could not be written too,
// and is no reason for a refusal.
TEST(SendTalentPlan, AFailedWriteAfterTheCopyWasKeptSaysBoth) {
    lw::test::TempFolder temp;
    lw::test::FaultyFileSystem fs;
    lw::test::FixedClock clock{{"2026-01-02_03-04-05"}};
    const hub::TalentClass* druid = hub::talent_data().find_class(0, "DRUID");
    ASSERT_NE(druid, nullptr);
    const lw::Value plan = hub::talent_plan_table(*druid, {762}, {"Ann", "Ashbury", "Moon", "2026-01-02_03-04-05"});
    lw::WowInstall install;
    install.folder = temp.make_dir("game");
    install.flavours.push_back(lw::WowFlavor{lw::Flavor::classic_era, temp.make_dir("game/_classic_era_")});
    const std::string plans = temp.write("game/_classic_era_/Interface/AddOns/CorvaneSuite_Plans/Plans.lua", "{");
    // Renames that put the new plan file in place fail from the first one on. The kept copy has a
    // different file name, so it is already safe in the data folder when the failure comes.
    fs.fail_from(lw::test::FsOp::rename, 1, "Plans.lua");

    const hub::PlanSendResult result = send_talent_plan(fs, install, plan, clock, temp.at("data"));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.lines.empty());
    // The result is a failure, but its text still ends with where the copy went, because that file
    // exists whatever happened to the new one.
    EXPECT_EQ(result.text,
              hub::talent_send_failure_text(5, 0) + " " +
                  hub::unreadable_copy_kept_text(temp.at("data/plans-unreadable-era-2026-01-02_03-04-05.lua")));
    // The file that could not be replaced has its old content, not an empty or half-written one.
    EXPECT_EQ(lw::test::TempFolder::read(plans), "{");
}

}  // namespace
}  // namespace hubui
