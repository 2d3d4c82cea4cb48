// Sending and removing plans from the send page through real files in a temporary game folder:
// what the plan file holds afterwards, the result frame's texts and looks, and the list below.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <filesystem>

#include "core/addon/plans_addon.h"
#include "core/value/value.h"
#include "tests/support/addon_writer.h"
#include "tests/ui/window/pages/send_world.h"
#include "ui/window/pages/send_page.h"

namespace hubui {
namespace {

using test::choose_character;
using test::choose_text;
using test::flavour_of;
using test::SendWorld;

// Follows the sentence naming the plan and the game in the expected texts of a successful send. It
// is a plain character pointer, and two of those cannot be added, so the tests wrap it in
// std::string before joining it to other text.
const char* const sent_note = "Plans show up in the game the next time you log in or type /reload.";

// One line of the plan list as copied text, so a test can still compare it after the page has
// changed its row widgets.
struct Row {
    std::string title;
    std::string detail;
};

// Reads the list from top to bottom and checks the looks of each row on the way, so a test that
// asks for the rows also checks their names, tooltips and text formats. The checks are EXPECT and
// not ASSERT, because ASSERT needs a function that returns void.
std::vector<Row> rows_of(const SendPage& page) {
    std::vector<Row> rows;
    for (const SendPage::PlanRow& row : page.plan_rows()) {
        EXPECT_EQ(row.frame->objectName(), "sendRow");
        EXPECT_EQ(row.title->objectName(), "sendRowTitle");
        EXPECT_EQ(row.detail->objectName(), "pageLead");
        // A QLabel guesses the format by default and would draw a title or name holding tags as
        // rich text. Plain text has to be set for such names to show letter for letter.
        EXPECT_EQ(row.title->textFormat(), Qt::PlainText);
        EXPECT_EQ(row.detail->textFormat(), Qt::PlainText);
        EXPECT_EQ(row.remove->text(), "Remove");
        EXPECT_EQ(row.remove->objectName(), "quiet");
        EXPECT_EQ(row.remove->toolTip(), "Takes this plan out of the plan file.");
        rows.push_back({row.title->text().toStdString(), row.detail->text().toStdString()});
    }
    return rows;
}

// Goes through rows_of, so comparing titles also runs the checks on each row's looks.
std::vector<std::string> titles_of(const SendPage& page) {
    std::vector<std::string> titles;
    for (const Row& row : rows_of(page))
        titles.push_back(row.title);
    return titles;
}

// Starts each test with a temporary game folder holding saved characters and a page that has
// already read them, with Alice chosen. From there a test sets pickers and clicks, then compares
// what the page shows with what the plan file on disk holds.
class SendPagePlans : public ::testing::Test {
protected:
    // The install is made from world in the initializer list, so the files exist before the body
    // hands them to the page. The character is picked after the read, because the list is empty
    // until then and the read itself would choose its first entry, which is not Alice.
    SendPagePlans() : install(world.game_with_characters()) {
        test::set_installs_and_read(page, {install});
        choose_character(page, "Alice (Ashbury)");
    }
    // Looked up in the same install the page was given, so a test reads the very plan file the
    // page writes.
    const lw::WowFlavor& forever() const { return flavour_of(install, lw::Flavor::forever); }
    const lw::WowFlavor& classic() const { return flavour_of(install, lw::Flavor::classic_era); }

    // Checks the whole result frame after a click. The style is the object name of the label, such
    // as "good" or "attention". Leaving out the details means that there must be none: the details
    // label has to be both empty and hidden.
    void expect_outcome(const std::string& text, const char* style, const std::string& details = {}) const {
        // isHidden is asked, not isVisible, because the tests never show the page. A child of a
        // window that is not shown is never visible, while isHidden still tells whether the frame
        // itself was hidden.
        EXPECT_FALSE(page.result_frame()->isHidden());
        EXPECT_EQ(page.outcome_label()->text().toStdString(), text);
        EXPECT_EQ(page.outcome_label()->objectName(), style);
        EXPECT_EQ(page.outcome_details()->text().toStdString(), details);
        EXPECT_EQ(page.outcome_details()->isHidden(), details.empty());
    }

    // The order of these three members matters. The install is built from world, and the page is
    // given pointers into world, so world has to be made first and destroyed last.
    SendWorld world;
    lw::WowInstall install;
    SendPage page{world.fs.get(), world.data, &world.clock};
};

TEST_F(SendPagePlans, ALevelingGuideGoesIntoWoWForeversPlanFile) {
    ASSERT_TRUE(page.send_button()->isEnabled());
    page.send_button()->click();

    // Read back from disk, so the checks below are about what was written and not about what the
    // page remembers.
    const std::vector<lw::Value> plans = world.plans(forever());
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(lw::string_field(plans[0], "type"), "leveling");
    // The plan names the guide by its id. The title, which the player sees, is stored beside it.
    EXPECT_EQ(lw::string_field(plans[0], "guide"), "forever/alliance/50-60/01-burning-steppes");
    EXPECT_EQ(lw::string_field(plans[0], "character"), "Alice");
    EXPECT_EQ(lw::string_field(plans[0], "realm"), "Ashbury");
    EXPECT_EQ(lw::string_field(plans[0], "flavor"), "forever");
    EXPECT_EQ(lw::string_field(plans[0], "title"), "Burning Steppes (levels 50 to 60)");
    // A send touches the chosen game alone: no plan file appears for Classic, although the same
    // install has it.
    EXPECT_FALSE(std::filesystem::exists(SendWorld::plans_path(classic())));

    expect_outcome("Sent \"Burning Steppes (levels 50 to 60)\" to WoW Forever. " + std::string(sent_note), "good");
    const std::vector<Row> rows = rows_of(page);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].title, "Burning Steppes (levels 50 to 60)");
    EXPECT_EQ(rows[0].detail, "Leveling plan for Alice (Ashbury). Guide: Burning Steppes (levels 50 to 60).");
    EXPECT_EQ(page.list_lead()->text(), "Every plan in WoW Forever's plan file, in the order they were sent.");
    EXPECT_EQ(page.list_lead()->objectName(), "pageLead");
    EXPECT_TRUE(page.empty_label()->isHidden());

    // A new choice clears the result.
    choose_character(page, "Fen");
    EXPECT_TRUE(page.result_frame()->isHidden());
    EXPECT_EQ(page.outcome_label()->text(), "");
}

TEST_F(SendPagePlans, AProfessionPlanTakesThePlaceOfTheOneSentBeforeForTheSameProfession) {
    // Scripted times keep the test off the real clock. The first two stamps are equal and the last
    // one is a month later, for the plan that is sent again.
    world.clock = lw::test::FixedClock({"2026-01-02_03-04-05", "2026-01-02_03-04-05", "2026-02-03_04-05-06"});
    // Changing the game also swaps the character list. Alice is not in Classic's list, so Brom,
    // its one character, takes her place without being picked here.
    choose_text(page.game_picker(), "Classic");
    choose_text(page.kind_picker(), "Profession plan");
    choose_text(page.profession_picker(), "Mining");
    choose_text(page.strategy_picker(), "Fastest: the fewest crafts and trips");
    choose_text(page.start_picker(), "From scratch (skill 1)");
    page.goal_box()->setValue(225);
    page.send_button()->click();

    std::vector<lw::Value> plans = world.plans(classic());
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(lw::string_field(plans[0], "type"), "profession");
    EXPECT_EQ(lw::string_field(plans[0], "character"), "Brom");
    EXPECT_EQ(lw::string_field(plans[0], "realm"), "Stone's Reach");
    // The plan file writes "era" for the flavour the code calls classic_era.
    EXPECT_EQ(lw::string_field(plans[0], "flavor"), "era");
    EXPECT_EQ(lw::string_field(plans[0], "profession"), "Mining");
    // The file gets the short word kept as the picker item's data, not the long text the player
    // chose. The same goes for "scratch" below.
    EXPECT_EQ(lw::string_field(plans[0], "strategy"), "fastest");
    EXPECT_EQ(lw::string_field(plans[0], "from"), "scratch");
    EXPECT_EQ(plans[0].as_table() ? lw::table_get(*plans[0].as_table(), "goal")->as_number() : 0, 225);
    // Copied now, because plans is read anew after the second send.
    const std::string first_id = lw::string_field(plans[0], "id");
    expect_outcome("Sent \"Mining to 225\" to Classic. " + std::string(sent_note), "good");
    EXPECT_EQ(page.list_lead()->text(), "Every plan in Classic's plan file, in the order they were sent.");

    // Sent again later: a new plan in the same slot, which replaces the first.
    page.goal_box()->setValue(300);
    page.send_button()->click();
    plans = world.plans(classic());
    ASSERT_EQ(plans.size(), 1u);
    // A different id shows that the old plan was replaced by a new one and not edited in place.
    EXPECT_NE(lw::string_field(plans[0], "id"), first_id);
    EXPECT_EQ(lw::string_field(plans[0], "title"), "Mining to 300");
    expect_outcome("Sent \"Mining to 300\" to Classic. " + std::string(sent_note) +
                       " It took the place of the one sent before for this character.",
                   "good");
    const std::vector<Row> rows = rows_of(page);
    // The list follows the file: the replaced plan leaves no row behind.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].detail, "Profession plan for Brom (Stone's Reach). Mining: Fastest, from scratch, goal 300.");
}

TEST_F(SendPagePlans, ATypedNameAndRealmIsSentAsTyped) {
    // This name is in no account file. It is split at the hyphen, so "Zed-Nowhere" is sent as the
    // character Zed on the realm Nowhere, two separate fields.
    choose_character(page, "Zed-Nowhere");
    page.send_button()->click();
    const std::vector<lw::Value> plans = world.plans(forever());
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(lw::string_field(plans[0], "character"), "Zed");
    EXPECT_EQ(lw::string_field(plans[0], "realm"), "Nowhere");
    EXPECT_EQ(titles_of(page).size(), 1u);
    // rfind with a start of 0 can match at the very beginning or not at all, so comparing it with
    // 0 tests for a prefix. The guide named after this sentence is left open.
    EXPECT_EQ(rows_of(page)[0].detail.rfind("Leveling plan for Zed (Nowhere).", 0), 0u);
}

// A saved character whose "Name (Realm)" is 70 letters long, picked from the list, gets the plan: the
// field once cut the text to 64, which then named no saved character and sent the plan to that text.
TEST_F(SendPagePlans, ACharacterWithALongLabelPickedFromTheListGetsThePlan) {
    const std::string name = "Aldravenmoonwhisper";
    const std::string realm = "Theverylongrealmnamethatgoesonandonwithoutanyend";
    const std::string label = name + " (" + realm + ")";
    // 19 letters of name, 48 of realm and 3 for the blank and the brackets make 70, six more than
    // the limit for typed names. The check stops the test if someone shortens the strings until
    // they no longer reach past 64.
    ASSERT_EQ(label.size(), 70u);
    world.account("World of Warcraft", lw::Flavor::forever, "ACCT3",
                  ("CorvaneSuiteDB = { alts = { realms = { [\"" + realm + "\"] = { [\"" + name +
                   "\"] = { faction = \"Alliance\", level = 30 } } } } }\n")
                      .c_str());
    // The account file was written after the fixture's first read, so the page has to be handed
    // the installs again before the new character can be in its list.
    test::set_installs_and_read(page, {install});
    choose_character(page, QString::fromStdString(label));
    EXPECT_EQ(page.character_picker()->currentText().toStdString(), label);
    choose_text(page.kind_picker(), "Profession plan");
    EXPECT_TRUE(page.summary_label()->text().startsWith(
        QString::fromStdString("This sends a profession plan for " + label + " to WoW Forever.")))
        << page.summary_label()->text().toStdString();
    page.send_button()->click();

    const std::vector<lw::Value> plans = world.plans(forever());
    ASSERT_EQ(plans.size(), 1u);
    // Name and realm arrive whole and apart, which shows that the label was matched to the saved
    // character and not used as a typed name.
    EXPECT_EQ(lw::string_field(plans[0], "character"), name);
    EXPECT_EQ(lw::string_field(plans[0], "realm"), realm);
    EXPECT_EQ(page.outcome_label()->objectName(), "good") << page.outcome_label()->text().toStdString();
}

// A typed name is held to 64 characters (as the player counts them): one over is refused with a
// sentence that says so, and nothing is written.
TEST_F(SendPagePlans, ATypedNameOverTheLimitIsRefusedAndNothingChanges) {
    choose_text(page.kind_picker(), "Profession plan");
    // 63 letters and one æ make 64 characters but 65 bytes in UTF-8. A limit that counted bytes
    // would refuse this name.
    const QString at_limit = QString(63, QLatin1Char('z')) + QChar(0x00e6);
    // The two blanks and the tab bring the field to 67 characters. They are not part of the name,
    // so they must not count towards the limit.
    choose_character(page, QStringLiteral("  ") + at_limit + QStringLiteral("\t"));
    EXPECT_TRUE(page.send_button()->isEnabled()) << "64 characters and blanks around them";

    // One letter more gives 65, the shortest length that is refused.
    const QString too_long = at_limit + QStringLiteral("q");
    const QString refusal = QStringLiteral(
        "A typed name can be at most 64 characters long, so nothing can be sent to it. Pick the character from the "
        "list, or type a shorter name.");
    choose_character(page, too_long);
    EXPECT_EQ(page.character_picker()->currentText(), too_long) << "the field cuts nothing";
    EXPECT_EQ(page.summary_label()->text(), refusal);
    EXPECT_FALSE(page.summary_label()->isHidden());
    EXPECT_FALSE(page.send_button()->isEnabled());
    // Qt ignores click() on a disabled button, so this must leave no plan file and no result
    // frame.
    page.send_button()->click();
    EXPECT_FALSE(std::filesystem::exists(SendWorld::plans_path(forever())));
    EXPECT_TRUE(page.result_frame()->isHidden());
}

TEST_F(SendPagePlans, NamesLikeMarkupShowAsTheyAre) {
    choose_character(page, "<img src=x> (Ashbury)");
    page.send_button()->click();
    const std::vector<Row> rows = rows_of(page);
    ASSERT_EQ(rows.size(), 1u);
    // The name comes back letter for letter after its trip through the plan file, so neither the
    // file nor the row changes or drops the tag.
    EXPECT_EQ(rows[0].detail.rfind("Leveling plan for <img src=x> (Ashbury).", 0), 0u) << rows[0].detail;
    EXPECT_EQ(page.outcome_label()->textFormat(), Qt::PlainText);
    EXPECT_EQ(page.summary_label()->textFormat(), Qt::PlainText);
    // The words before the name are 27 characters long, so the search has to succeed at exactly
    // position 27. That pins the whole start of the sentence in one check.
    EXPECT_EQ(page.summary_label()->text().toStdString().find("for <img src=x> (Ashbury) to WoW Forever."),
              std::string("This sends a leveling plan ").size());
}

TEST_F(SendPagePlans, RemoveTakesThePlanOutAndAPlanAlreadyGoneIsSaidSo) {
    // All stamps are equal, so the order of the list expected below cannot come from the times. It
    // has to be the order of sending.
    world.clock = lw::test::FixedClock({"2026-01-02_03-04-05", "2026-01-02_03-04-05", "2026-01-02_03-04-05",
                                        "2026-01-02_03-04-05", "2026-01-02_03-04-05"});
    page.send_button()->click();
    // Fen cannot keep Alice's guide, so the page picks one for him. That is why the second plan is
    // for Hillsbrad Foothills.
    choose_character(page, "Fen");
    page.send_button()->click();
    // The second plan for Fen, but of another type, so it goes into a slot of its own and does not
    // replace his leveling plan.
    choose_text(page.kind_picker(), "Profession plan");
    page.send_button()->click();
    ASSERT_EQ(titles_of(page), (std::vector<std::string>{"Burning Steppes (levels 50 to 60)",
                                                         "Hillsbrad Foothills (levels 30 to 40)", "Mining to 300"}));

    // The rows are asked for anew before each click, because a removal changes the list: here
    // "Mining to 300" moves up from row 2 to row 1.
    page.plan_rows()[1].remove->click();
    EXPECT_EQ(world.plans(forever()).size(), 2u);
    expect_outcome(
        "Removed \"Hillsbrad Foothills (levels 30 to 40)\" from WoW Forever's plan file. A plan the game "
        "has already read stays on its Plans page until you remove it there.",
        "good");
    EXPECT_EQ(titles_of(page), (std::vector<std::string>{"Burning Steppes (levels 50 to 60)", "Mining to 300"}));

    // Another program takes the first plan out while the page still lists it.
    const std::vector<lw::Value> left = world.plans(forever());
    // Written straight to the file without telling the page. The call replaces the plans in the
    // file with the ones it is given, so passing the second plan alone takes the first one out.
    ASSERT_EQ(lw::send_plans(*world.fs, forever(), {left[1]}, "2026-01-02_03-04-05").code, 0);
    // Row 0 still stands for the plan that is gone. The page must notice this from the file and
    // must not remove the plan that now comes first in it.
    page.plan_rows()[0].remove->click();
    expect_outcome("That plan is no longer in WoW Forever's plan file.", "attention");
    // The failed removal also brings the list up to date with the file.
    EXPECT_EQ(titles_of(page), std::vector<std::string>{"Mining to 300"});

    // The last one: the list is empty, and the result looks good again.
    page.plan_rows()[0].remove->click();
    expect_outcome(
        "Removed \"Mining to 300\" from WoW Forever's plan file. A plan the game has already read stays on "
        "its Plans page until you remove it there.",
        "good");
    EXPECT_TRUE(page.plan_rows().empty());
    EXPECT_FALSE(page.empty_label()->isHidden());
}

TEST_F(SendPagePlans, ARefusedPlanSaysWhyLineByLine) {
    // A name the game cannot take: a control character.
    choose_character(page, QStringLiteral("Ze\x01"
                                          "d"));
    // The page lets this name through, as it is neither blank nor too long. The refusal comes when
    // the plan is sent.
    ASSERT_TRUE(page.send_button()->isEnabled());
    page.send_button()->click();
    EXPECT_FALSE(std::filesystem::exists(SendWorld::plans_path(forever())));
    EXPECT_EQ(page.outcome_label()->text(),
              "\"Burning Steppes (levels 50 to 60)\" was refused, so nothing was written.");
    // Checked piece by piece, because expect_outcome compares the details in full and this test
    // pins one sentence of them.
    EXPECT_EQ(page.outcome_label()->objectName(), "attention");
    EXPECT_FALSE(page.outcome_details()->isHidden());
    EXPECT_TRUE(page.outcome_details()->text().contains("The plan must say which character it is for."))
        << page.outcome_details()->text().toStdString();
}

TEST_F(SendPagePlans, WithoutAnAddOnsFolderNothingIsSent) {
    // The folder is taken away after the page has read the characters, so the page looks ready to
    // send and the send itself has to find out.
    std::filesystem::remove_all(forever().folder + "/Interface");
    page.send_button()->click();
    expect_outcome(
        "The WoW Forever folder has no Interface/AddOns folder, so nothing was sent. Install Corvane Zovor "
        "there first (Install or update), then send again.",
        "attention");
}

TEST_F(SendPagePlans, AnUnreadablePlanFileIsShownAndASendStartsItAgainAfterACopy) {
    const std::string junk = "CorvaneSuitePlans = { this is not a plan file\n";
    // The temporary folder wants a path relative to itself. With a folder "/tmp/x", cutting its 6
    // characters and the slash from "/tmp/x/a" leaves "a".
    world.temp.write(SendWorld::plans_path(forever()).substr(world.temp.path().size() + 1), junk);
    // The file was put there behind the page's back. Going to the other game and back makes the
    // page read it.
    choose_text(page.game_picker(), "Classic");
    choose_text(page.game_picker(), "WoW Forever");
    EXPECT_EQ(page.list_lead()->text(),
              "WoW Forever's plan file could not be read (it may have been changed by hand), so it was left as it "
              "is. Sending a plan starts the file again.");
    EXPECT_EQ(page.list_lead()->objectName(), "attention");
    EXPECT_TRUE(page.plan_rows().empty());
    // A file that cannot be read is not the same as a file without plans, so the page must not
    // claim that there are none.
    EXPECT_TRUE(page.empty_label()->isHidden());

    // The two game changes replaced the character, so Alice has to be chosen again for her guide
    // to be the one sent.
    choose_character(page, "Alice (Ashbury)");
    page.send_button()->click();
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(world.data))
        copies.push_back(entry.path().string());
    // The data folder must hold the copy and nothing else, so the first entry is known to be the
    // copy although a directory has no fixed order.
    ASSERT_EQ(copies.size(), 1u);
    // The copy has to match the old file exactly, as the send overwrites the original.
    EXPECT_EQ(lw::test::TempFolder::read(copies[0]), junk);
    expect_outcome("Sent \"Burning Steppes (levels 50 to 60)\" to WoW Forever. " + std::string(sent_note) +
                       " The plan file that was there could not be read, so it was started again with this plan. "
                       "A copy of the file that could not be read was kept as " +
                       copies[0] + ".",
                   "good");
    EXPECT_EQ(world.plans(forever()).size(), 1u);
    EXPECT_EQ(page.list_lead()->objectName(), "pageLead");
    EXPECT_EQ(titles_of(page).size(), 1u);
}

// While a job writes WoW Forever's plans add-on on a worker, Send and Remove are refused at once
// and say why; the plan file stays as it was, and both work once the job is done.
TEST_F(SendPagePlans, SendAndRemoveAreRefusedWhileAJobWritesTheAddOn) {
    page.send_button()->click();
    ASSERT_EQ(world.plans(forever()).size(), 1u);
    const std::string before = lw::test::TempFolder::read(SendWorld::plans_path(forever()));
    const std::string busy =
        "Corvane Hub is writing prices or ticket numbers into WoW Forever's plans add-on just now, so nothing was "
        "changed. Try again in a moment.";

    // From here until release() the add-on counts as being written by another thread, and both
    // clicks below fall into that time.
    lw::test::AddonWriterThread job(forever());
    choose_character(page, "Fen");
    page.send_button()->click();
    expect_outcome(busy, "attention");
    // Fen's refused plan must not show up in the list. The test stops here if the count is wrong,
    // because the next line uses row 0.
    ASSERT_EQ(page.plan_rows().size(), 1u);
    page.plan_rows()[0].remove->click();
    expect_outcome(busy, "attention");
    EXPECT_EQ(lw::test::TempFolder::read(SendWorld::plans_path(forever())), before);
    // Has to come before the next click, or that send would be refused like the others.
    job.release();

    page.send_button()->click();
    EXPECT_TRUE(page.outcome_label()->objectName() == "good") << page.outcome_label()->text().toStdString();
    // Alice's plan and Fen's. The refused send was not kept for later, or Fen's plan would not be
    // the result of this click alone, and the refused removal took nothing out.
    EXPECT_EQ(world.plans(forever()).size(), 2u);
}

}  // namespace
}  // namespace hubui
