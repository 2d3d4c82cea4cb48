/*
 * Checks the page that explains the game's choices, keeps the user's answers and offers a note
 * button. A pick travels from the combo box's activated signal to the hub's kept state, and from
 * there back into the choices and the answers label. The tests fill the page in two ways:
 * refresh() shows what the hub reports, and show_view() shows a view the test has put together. In
 * the page tests make_page() comes first, because both the hub and the page are made there.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTextBrowser>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/ui/window/pages/pages_hub.h"
#include "ui/theme/color_math.h"
#include "ui/theme/colors.h"
#include "ui/theme/fonts.h"
#include "ui/window/page_frame.h"
#include "ui/window/pages/getting_started_html.h"
#include "ui/window/pages/getting_started_page.h"

namespace hubui {
namespace {

std::vector<std::string> items_of(const QComboBox* choice) {
    std::vector<std::string> items;
    for (int i = 0; i < choice->count(); ++i)
        items.push_back(choice->itemText(i).toStdString());
    return items;
}

// The cast relies on the standard item model a QComboBox starts with. With another kind of model
// it would give null and the call would crash, as it would for an index without an item.
bool item_enabled(const QComboBox* choice, int index) {
    return qobject_cast<QStandardItemModel*>(choice->model())->item(index)->isEnabled();
}

// What the user does: the choice shows the entry, then says it was activated.
void pick(QComboBox* choice, int index) {
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user.
    // Without the emit below, the page would show the entry but save nothing.
    choice->setCurrentIndex(index);
    Q_EMIT choice->activated(index);
}

std::string text_of(const QLabel* label) { return label->text().toStdString(); }

// The result label's whole html after a saved pick. It is the same for both choices, and also when
// an answer goes back to "Not decided yet".
const std::string saved_html = "<b>Your answer is saved on this computer.</b><br>Nothing in the game was changed.";
// The answers label's whole html while neither the ruleset nor the preset is decided.
const std::string nothing_told_html =
    "<b>You have not told Corvane Hub your choices yet.</b><br>Pick a ruleset and a preset below. Your answers are "
    "kept on this computer only. This does not change the game.";

TEST(GettingStartedHtml, SectionsParagraphsAndChoices) {
    // Colour and font come from the theme, so this expected heading follows a change there; the
    // 16px size is fixed here.
    const std::string h3 = "<h3 style='color:" + theme::css_color(theme::heading).toStdString() + "; " +
                           theme::font_css(theme::FontRole::head).toStdString() + " font-size:16px;'>";
    struct Case {
        std::vector<hub::GettingStartedStep> steps;
        std::string html;
    };
    // No steps give an empty string. The first string of a step or a choice, such as "r" or "n",
    // does not appear in the html, while titles, paragraphs, names and notes are escaped.
    const std::vector<Case> cases{
        {{}, ""},
        // A section without choices writes no list.
        {{{"a", "Welcome & <b>hello</b>", {"One.", "Two <i>x</i>."}, {}}},
         h3 + "Welcome &amp; &lt;b&gt;hello&lt;/b&gt;</h3><p>One.</p><p>Two &lt;i&gt;x&lt;/i&gt;.</p>"},
        // An available choice never shows its note; one that is not shows it only when there is one.
        {{{"r",
           "Pick",
           {},
           {{"n", "Normal", "Relaxed.", true, "never shown"},
            {"h", "Hard<core>", "One life & done.", false, "Not <yet>."},
            {"x", "Other", "No note.", false, ""}}},
          {"d", "Done", {"Bye."}, {}}},
         h3 +
             "Pick</h3><ul><li><b>Normal</b>: Relaxed.</li><li><b>Hard&lt;core&gt;</b>: One life &amp; done. "
             "<i>Not &lt;yet&gt;.</i></li><li><b>Other</b>: No note.</li></ul>" +
             h3 + "Done</h3><p>Bye.</p>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getting_started_html(c.steps).toStdString(), c.html);
    // Seven characters are a # and six hex digits, the form a style attribute takes.
    EXPECT_EQ(theme::css_color(theme::heading).size(), 7);
}

class GettingStartedPageTest : public ::testing::Test {
protected:
    // The paths set here lie in the test's own temporary folder, so what the page does with them
    // stays away from the user's real home and configuration.
    lw::MachineRoots roots() const {
        lw::MachineRoots r;
        r.home = machine.make_dir("home");
        r.xdg_config_home = machine.at("config");
        r.program_file = machine.at("bin/corvane-hub");
        return r;
    }
    // The page works on the hub made just before it. Its two actions capture the test object and
    // read or change its members when they are called, so a test can flip idle after the page
    // exists.
    void make_page() {
        hub::Hub& hub = fixture.make_hub();
        page = std::make_unique<GettingStartedPage>(
            hub, GettingStartedPage::Actions{[this] { return idle; }, [this] { ++note_calls; }}, roots());
    }
    // Asks the hub again on each call, so a test compares with what was kept and not with what the
    // widgets show.
    hub::FirstRunState kept() { return fixture.hub().getting_started().state; }

    test::PagesHub fixture;
    lw::test::TempFolder machine;
    // The page's first action returns this value; false plays the part of a running job.
    bool idle = true;
    // Counts the runs of the page's second action, which stands in for the window's note flow.
    int note_calls = 0;
    // Declared last so that it is destroyed first: the page refers to the hub, which the fixture
    // above holds.
    std::unique_ptr<GettingStartedPage> page;
};

TEST_F(GettingStartedPageTest, TextsAndObjectNames) {
    make_page();
    QWidget* w = page->widget();
    EXPECT_EQ(w->objectName(), "page");
    EXPECT_EQ(w->findChild<QLabel*>("pageTitle")->text(), "Getting started");
    EXPECT_EQ(w->findChild<QLabel*>("pageLead")->text(),
              "Read about the choices World of Warcraft asks you to make, then tell Corvane Hub what you picked. Your "
              "answers stay on this computer. Nothing is written to the game unless you press the note button and "
              "say yes.");
    EXPECT_EQ(w->findChild<QTextBrowser*>("gettingStartedText"), page->browser());
    EXPECT_FALSE(page->browser()->openLinks());

    std::vector<std::string> titles;
    for (const QLabel* title : w->findChildren<QLabel*>("cardTitle"))
        titles.push_back(title->text().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"Your answers", "While you play"}));
    EXPECT_EQ(w->findChildren<QFrame*>("card").size(), 2);

    std::vector<std::string> plain;
    // Labels with an object name are checked one by one elsewhere in this test. The filter leaves
    // the unnamed plain ones, whose order and number must match the list exactly.
    for (const QLabel* label : w->findChildren<QLabel*>()) {
        if (label->objectName().isEmpty() && label->textFormat() == Qt::PlainText)
            plain.push_back(label->text().toStdString());
    }
    EXPECT_EQ(plain, (std::vector<std::string>{
                         "Ruleset", "Preset",
                         "A small helper waits for World of Warcraft. When you start the game, Corvane Hub opens in "
                         "the tray (your desktop's notification area), keeps your sessions, reports and prices up to "
                         "date, and closes a minute after you quit the game. Nothing else runs while the game is "
                         "closed."}));

    ASSERT_EQ(w->findChild<QComboBox*>("rulesetChoice"), page->ruleset_choice());
    EXPECT_EQ(items_of(page->ruleset_choice()),
              (std::vector<std::string>{"Not decided yet", "Normal", "PvP", "RP", "Hardcore (not available yet)"}));
    // Index 4 is Hardcore, the one entry that is listed but cannot be picked.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(item_enabled(page->ruleset_choice(), i), i != 4) << i;
    ASSERT_EQ(w->findChild<QComboBox*>("presetChoice"), page->preset_choice());
    EXPECT_EQ(items_of(page->preset_choice()), (std::vector<std::string>{"Not decided yet", "Classic", "Enhanced"}));

    EXPECT_EQ(w->findChild<QLabel*>("answers"), page->answers_label());
    EXPECT_EQ(page->answers_label()->textFormat(), Qt::RichText);
    EXPECT_EQ(w->findChild<QComboBox*>("noteTarget"), page->note_target_choice());
    // It gives way to the note button in a narrow page.
    EXPECT_LE(page->note_target_choice()->minimumSizeHint().width(), 240);
    // No view has been shown yet, so there are no targets to choose from, and the note button
    // below is off for the same reason.
    EXPECT_TRUE(page->note_target_choice()->isHidden());
    ASSERT_EQ(w->findChild<QPushButton*>("noteButton"), page->note_button());
    EXPECT_EQ(page->note_button()->text(), "Leave a note for Corvane Zovor...");
    EXPECT_FALSE(page->note_button()->isEnabled());
    ASSERT_EQ(w->findChild<QLabel*>("result"), page->result_label());
    EXPECT_EQ(page->result_label()->textFormat(), Qt::RichText);
    EXPECT_TRUE(page->result_label()->isHidden());
    EXPECT_EQ(text_of(page->result_label()), "");
    ASSERT_EQ(w->findChild<QCheckBox*>("autostartBox"), page->start_at_login_box());
    EXPECT_EQ(page->start_at_login_box()->text(), "Start Corvane Hub when I log in");
    EXPECT_EQ(w->findChild<QLabel*>("autostartStatus"), page->start_at_login_status());
    EXPECT_EQ(page->start_at_login_status()->textFormat(), Qt::RichText);
}

TEST_F(GettingStartedPageTest, RefreshShowsTheHubsView) {
    make_page();
    page->refresh();
    const QString text = page->browser()->toPlainText();
    // The last part joins the choice's name, text and note as the browser displays them, with the
    // markup gone.
    for (const char* part : {"Welcome to Corvane Hub", "Pick a ruleset", "Classic or Enhanced", "All set",
                             "Hardcore: One life: a character that dies stays dead. Not available yet."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
    EXPECT_EQ(page->ruleset_choice()->currentIndex(), 0);
    EXPECT_EQ(page->preset_choice()->currentIndex(), 0);
    EXPECT_TRUE(page->ruleset_choice()->isEnabled());
    EXPECT_TRUE(page->preset_choice()->isEnabled());
    EXPECT_EQ(text_of(page->answers_label()), nothing_told_html);
    // Nothing decided yet: no note to leave, wherever it could go.
    EXPECT_EQ(page->note_targets(), fixture.hub().getting_started().note_targets);
    EXPECT_FALSE(page->note_targets().empty());
    EXPECT_FALSE(page->note_button()->isEnabled());
    EXPECT_TRUE(page->result_label()->isHidden());
}

TEST_F(GettingStartedPageTest, AnswersAreSavedThroughTheChoicesOnlyWhileIdle) {
    make_page();
    page->refresh();

    // An entry's index is also the number that is kept: index 3 is "RP", and the hub then reports
    // ruleset 3.
    pick(page->ruleset_choice(), 3);
    EXPECT_EQ(kept().ruleset, 3);
    EXPECT_FALSE(page->result_label()->isHidden());
    EXPECT_EQ(text_of(page->result_label()), saved_html);
    // rfind with start 0 can match only at the beginning, so this tests the first line and leaves
    // the rest of the label open.
    EXPECT_EQ(text_of(page->answers_label()).rfind("<b>Your answers: ruleset RP, preset not decided yet.</b><br>", 0),
              0u);
    // One decided answer is enough for a note; the preset is still open here.
    EXPECT_TRUE(page->note_button()->isEnabled());

    pick(page->preset_choice(), 2);
    EXPECT_EQ(kept().preset, 2);
    EXPECT_EQ(page->preset_choice()->currentIndex(), 2);
    EXPECT_EQ(text_of(page->answers_label()).rfind("<b>Your answers: ruleset RP, preset Enhanced.</b><br>", 0), 0u);

    // While a job runs nothing is kept, and the choices go back to what is kept.
    idle = false;
    // "before" is a marker: if a refused pick wrote any result, the checks further down would no
    // longer find it.
    page->show_result_html(QStringLiteral("before"));
    pick(page->ruleset_choice(), 1);
    pick(page->preset_choice(), 0);
    EXPECT_EQ(kept().ruleset, 3);
    EXPECT_EQ(kept().preset, 2);
    EXPECT_EQ(page->ruleset_choice()->currentIndex(), 3);
    EXPECT_EQ(page->preset_choice()->currentIndex(), 2);
    EXPECT_EQ(text_of(page->result_label()), "before");

    // Entries beyond the lists are never saved.
    idle = true;
    // The signal is emitted directly because the combo box cannot be set to an entry it does not
    // have. The rulesets end at index 4 and the presets at 2, so 5 and 3 are the first values
    // beyond them, and -1 means no entry.
    for (int index : {-1, 5, 9})
        Q_EMIT page->ruleset_choice()->activated(index);
    for (int index : {-1, 3})
        Q_EMIT page->preset_choice()->activated(index);
    EXPECT_EQ(kept().ruleset, 3);
    EXPECT_EQ(kept().preset, 2);
    EXPECT_EQ(text_of(page->result_label()), "before");

    // Going back to "Not decided yet" is an answer like the others: it is saved as 0, and the
    // marker gives way to the saved text.
    pick(page->ruleset_choice(), 0);
    EXPECT_EQ(kept().ruleset, 0);
    EXPECT_EQ(text_of(page->result_label()), saved_html);
}

TEST_F(GettingStartedPageTest, KeptAnswersSelectTheirEntriesAndOthersLeaveTheChoice) {
    make_page();
    struct Case {
        int ruleset;
        int preset;
        int shown_ruleset;
        int shown_preset;
    };
    page->ruleset_choice()->setCurrentIndex(2);
    page->preset_choice()->setCurrentIndex(1);
    // The rows build on each other. {4, 2} selects both entries. {-1, 3} and {5, -2} lie outside 0
    // to 4 and 0 to 2, so 4 and 2 stay selected. {1, 0} and {0, 1} then move both choices again,
    // which shows that 0 is a real entry and not a missing answer.
    for (const Case& c : std::vector<Case>{{4, 2, 4, 2}, {-1, 3, 4, 2}, {5, -2, 4, 2}, {1, 0, 1, 0}, {0, 1, 0, 1}}) {
        hub::GettingStartedView view;
        view.readable = true;
        view.state.ruleset = c.ruleset;
        view.state.preset = c.preset;
        page->show_view(view);
        EXPECT_EQ(page->ruleset_choice()->currentIndex(), c.shown_ruleset) << c.ruleset;
        EXPECT_EQ(page->preset_choice()->currentIndex(), c.shown_preset) << c.preset;
    }
    // A kept Hardcore shows although its entry cannot be picked.
    hub::GettingStartedView hardcore;
    hardcore.readable = true;
    hardcore.state.ruleset = 4;
    // Disabling an item stops the user from picking it, but code can still make it the current
    // one.
    page->show_view(hardcore);
    EXPECT_EQ(page->ruleset_choice()->currentText(), "Hardcore (not available yet)");
    EXPECT_FALSE(item_enabled(page->ruleset_choice(), 4));
}

// A first-run file Corvane Hub cannot read is never written over: nothing can be answered.
TEST_F(GettingStartedPageTest, UnreadableAnswersFileDisablesTheAnswers) {
    // The broken file is in place before the hub and the page exist, so no readable answers can
    // have been loaded earlier.
    const std::string store = fixture.temp.write("data/first-run.lua", "this is { not a store");
    make_page();
    page->refresh();
    EXPECT_FALSE(page->ruleset_choice()->isEnabled());
    EXPECT_FALSE(page->preset_choice()->isEnabled());
    EXPECT_FALSE(page->note_button()->isEnabled());
    EXPECT_EQ(text_of(page->answers_label()),
              "<b>Corvane Hub's own first-run file could not be read.</b><br>It was left alone. Nothing in the game "
              "was changed.");
    // Reading the file back shows that neither making the page nor the refresh replaced its text.
    EXPECT_EQ(lw::test::TempFolder::read(store), "this is { not a store");
}

TEST_F(GettingStartedPageTest, NoteButtonNeedsKeptAnswersSomethingDecidedAndATarget) {
    make_page();
    const hub::NoteTarget target{"/games/World of Warcraft", "ACC1", "Account ACC1"};
    struct Case {
        bool readable;
        std::string note_text;
        std::size_t targets;
        bool enabled;
    };
    // The button needs three things at once: a readable state, a note text and at least one
    // target. The first two rows have them all; each of the last three lacks exactly one.
    for (const Case& c : std::vector<Case>{{true, "CorvaneSuiteDB = {}", 1, true},
                                           {true, "CorvaneSuiteDB = {}", 3, true},
                                           {false, "CorvaneSuiteDB = {}", 1, false},
                                           {true, "", 1, false},
                                           {true, "CorvaneSuiteDB = {}", 0, false}}) {
        hub::GettingStartedView view;
        view.readable = c.readable;
        view.note_text = c.note_text;
        // The same target is repeated, since only the number of targets matters to the button.
        view.note_targets.assign(c.targets, target);
        page->show_view(view);
        EXPECT_EQ(page->note_button()->isEnabled(), c.enabled) << c.readable << c.note_text << c.targets;
        // The answers depend on the readable state alone, so a missing note text or target does
        // not lock them.
        EXPECT_EQ(page->ruleset_choice()->isEnabled(), c.readable);
    }
    // A disabled button runs nothing; an enabled one runs the window's note flow.
    page->note_button()->click();
    // The table's last row had no targets, so the button was disabled when it was clicked.
    EXPECT_EQ(note_calls, 0);
    // This view meets all three conditions, so the same click now reaches the action exactly once.
    hub::GettingStartedView ready;
    ready.readable = true;
    ready.note_text = "CorvaneSuiteDB = {}";
    ready.note_targets = {target};
    page->show_view(ready);
    page->note_button()->click();
    EXPECT_EQ(note_calls, 1);
}

TEST_F(GettingStartedPageTest, TargetChoiceShowsOnlyWithTwoOrMoreTargets) {
    make_page();
    struct Case {
        std::vector<hub::NoteTarget> targets;
        bool shown;
        int chosen;
    };
    const hub::NoteTarget a{"/g", "A", "Account A"};
    const hub::NoteTarget b{"/g", "B", "Account <b>B</b>"};
    // No target gives index -1. A single one is chosen without showing the list, as there is
    // nothing to decide. From two on the list shows and starts at 0. The repeated target in the
    // last row keeps its own entry, so labels and targets stay in step by index.
    for (const Case& c : std::vector<Case>{{{}, false, -1}, {{a}, false, 0}, {{a, b}, true, 0}, {{b, a, a}, true, 0}}) {
        hub::GettingStartedView view;
        view.readable = true;
        view.note_targets = c.targets;
        page->show_view(view);
        EXPECT_EQ(page->note_targets(), c.targets);
        EXPECT_EQ(page->note_target_choice()->isHidden(), !c.shown) << c.targets.size();
        std::vector<std::string> labels;
        for (const hub::NoteTarget& target : c.targets)
            labels.push_back(target.label);
        EXPECT_EQ(items_of(page->note_target_choice()), labels);
        EXPECT_EQ(page->chosen_note_target(), c.chosen);
    }
    // A refresh with the same targets keeps the one the user picked; other targets start again.
    page->note_target_choice()->setCurrentIndex(1);
    hub::GettingStartedView view;
    // This is the list the table's last row left in place, so the pick at index 1 survives.
    view.note_targets = {b, a, a};
    page->show_view(view);
    EXPECT_EQ(page->chosen_note_target(), 1);
    view.note_targets = {a, b};
    page->show_view(view);
    EXPECT_EQ(page->chosen_note_target(), 0);
}

// The fixture's game has two WoW Forever accounts; with one of them gone the note goes to the other.
TEST_F(GettingStartedPageTest, TargetsOfTheHubsScan) {
    make_page();
    page->refresh();
    ASSERT_EQ(page->note_targets().size(), 2u);
    EXPECT_FALSE(page->note_target_choice()->isHidden());
    EXPECT_EQ(items_of(page->note_target_choice()), (std::vector<std::string>{"Account ACCT1", "Account ACCT2"}));

    std::filesystem::remove_all(fixture.temp.at("World of Warcraft/_forever_/WTF/Account/ACCT2"));
    // Deleting the folder alone changes nothing on the page. The hub has to scan the games again
    // first, and the refresh then takes over its new list; in the other order the page would still
    // show two targets.
    fixture.hub().scan_games();
    page->refresh();
    ASSERT_EQ(page->note_targets().size(), 1u);
    EXPECT_EQ(page->note_targets()[0].account, "ACCT1");
    EXPECT_TRUE(page->note_target_choice()->isHidden());
    EXPECT_EQ(page->chosen_note_target(), 0);
}

TEST_F(GettingStartedPageTest, ResultLabelShowsAnswersAndNoteTexts) {
    // This test never calls refresh() itself, so the answers text checked at its end has to come
    // from show_answer_result.
    make_page();
    // This text is taken as finished html: its tags reach the label unchanged, and showing it also
    // reveals the hidden label.
    page->show_result_html(QStringLiteral("<b>Note left.</b>"));
    EXPECT_FALSE(page->result_label()->isHidden());
    EXPECT_EQ(text_of(page->result_label()), "<b>Note left.</b>");

    // Here plain texts go in, so the page escapes them: the first becomes the bold line and "a &
    // b" follows after a <br> as "a &amp; b".
    page->show_answer_result({"Kept <b>", {"a & b"}});
    EXPECT_EQ(text_of(page->result_label()), "<b>Kept &lt;b&gt;</b><br>a &amp; b");
    // The answer is followed by a refresh of the page.
    EXPECT_EQ(text_of(page->answers_label()), nothing_told_html);
}

}  // namespace
}  // namespace hubui
