// The install-count notice and the Settings page as widgets, and the words they show: the notice
// that only "Continue" closes, the switch that reports clicks but not refreshes, and the sentence
// for each stored state, in a build that sends the count and in this one, which does not.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "reports/install_count/install_ping.h"
#include "ui/settings/install_count_texts.h"
#include "ui/settings/install_ping_notice.h"
#include "ui/settings/settings_page.h"

namespace hubui {
namespace {

// Counted in seconds since 1970 began: 20,152 whole days and a half. Adding whole days of 86,400
// seconds keeps it at noon UTC and moves only the date.
constexpr double fifth_of_march_2025 = 1'741'176'000;  // 12:00 UTC: the fifth of March in every zone

// The expected wording for a build that does not send, compared character for character in three
// places: the body of the notice, the label on the Privacy card, and
// install_count_body_text(false). A change to the sentence has to be made here as well.
const QString linux_body = QStringLiteral(
    "This Linux build of Corvane Hub never sends an install count: nothing about this installation leaves your "
    "computer, whatever you choose here. Corvane Hub for Mac and Windows can send one anonymous message the first "
    "time it runs, saying only that it was installed, its version, and whether it runs on Mac or Windows, and only if "
    "you agree.");

// Collects the text of every label below the widget at any depth, hidden and empty ones included,
// in the order findChildren meets them. Comparing the whole list therefore catches an extra,
// missing or moved label, which looking labels up by name would not.
std::vector<QString> label_texts(const QWidget& widget) {
    std::vector<QString> texts;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        texts.push_back(label->text());
    return texts;
}

TEST(InstallPingNotice, OnlyContinueClosesItAndAnswersOnce) {
    QWidget parent;
    auto* notice = new InstallPingNotice(&parent);
    EXPECT_EQ(notice->objectName(), "installPingNotice");
    EXPECT_EQ(notice->windowTitle(), "Help us count installs");
    // Asked before open(), since QDialog::open() makes a dialog modal by itself and would hide a
    // notice that did not set this.
    EXPECT_TRUE(notice->isModal());
    EXPECT_FALSE(notice->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(notice->windowFlags() & Qt::WindowContextHelpButtonHint);
    // CustomizeWindowHint turns off the default title bar hints, which is how the close button
    // stays away; the title must then be asked for by its own flag.
    EXPECT_TRUE(notice->windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_TRUE(notice->windowFlags() & Qt::WindowTitleHint);
    EXPECT_EQ(notice->box()->objectName(), "installPingBox");
    EXPECT_EQ(notice->box()->text(), "Send anonymous install count");
    EXPECT_TRUE(notice->box()->isChecked());
    EXPECT_EQ(notice->continue_button()->objectName(), "installPingContinue");
    EXPECT_TRUE(notice->continue_button()->isDefault());
    auto* body = notice->findChild<QLabel*>("installPingBody");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->text(), linux_body);
    EXPECT_EQ(body->minimumWidth(), 440);
    EXPECT_EQ(body->textFormat(), Qt::PlainText);
    EXPECT_TRUE(body->wordWrap());
    EXPECT_EQ(label_texts(*notice),
              (std::vector<QString>{QStringLiteral("Help us count installs"), linux_body,
                                    QStringLiteral("You can change this anytime in Settings > Privacy.")}));

    std::vector<bool> answers;
    notice->set_answered([&](bool yes) { answers.push_back(yes); });
    notice->open();
    ASSERT_TRUE(notice->isVisible());
    QTest::keyClick(notice, Qt::Key_Escape);
    EXPECT_TRUE(notice->isVisible()) << "Escape before Continue does nothing";
    // close() returns whether the window accepted its close event, so false means the notice
    // turned the event down, not merely that it is still on screen.
    EXPECT_FALSE(notice->close()) << "closing before Continue is refused";
    EXPECT_TRUE(notice->isVisible());
    notice->reject();
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(answers.empty());

    // The box starts ticked, so unticking it makes the expected answer false and shows that the
    // callback carries the box's state at the click, not its starting value.
    notice->box()->setChecked(false);
    notice->continue_button()->click();
    // The second click comes when the notice is already answered; answers must still hold a single
    // entry.
    notice->continue_button()->click();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(notice->isVisible());
    // Accepted although the choice was no: the result says only that Continue was pressed, and the
    // choice itself travels through the callback.
    EXPECT_EQ(notice->result(), QDialog::Accepted);
}

TEST(InstallPingNotice, WithoutACallbackContinueStillCloses) {
    InstallPingNotice notice;
    notice.open();
    notice.continue_button()->click();
    EXPECT_FALSE(notice.isVisible());
    // Once answered the base class decides again.
    EXPECT_TRUE(notice.close());
}

TEST(SettingsPage, ThePrivacyCardAndItsSwitch) {
    SettingsPage page;
    EXPECT_EQ(page.objectName(), "page");
    auto* title = page.findChild<QLabel*>("pageTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Settings");
    auto* lead = page.findChild<QLabel*>("pageLead");
    ASSERT_NE(lead, nullptr);
    EXPECT_EQ(lead->text(),
              "Choices about what Corvane Hub does. They are kept on this computer, in Corvane Hub's own folder.");
    auto* card = page.findChild<QFrame*>("card");
    ASSERT_NE(card, nullptr);
    auto* card_title = card->findChild<QLabel*>("cardTitle");
    ASSERT_NE(card_title, nullptr);
    EXPECT_EQ(card_title->text(), "Privacy");
    QCheckBox* sw = page.install_count_switch();
    EXPECT_EQ(sw->objectName(), "installCountSwitch");
    EXPECT_EQ(sw->text(), "Send anonymous install count");
    EXPECT_EQ(sw->parentWidget(), card);
    EXPECT_TRUE(sw->isChecked());
    EXPECT_EQ(label_texts(*card), (std::vector<QString>{QStringLiteral("Privacy"), linux_body, QString()}));
    for (const QLabel* label : card->findChildren<QLabel*>()) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_TRUE(label->wordWrap());
        EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
    }
    // The lead under the title bears this object name too, so the search for "pageLead" above
    // yields the lead and this label is reached through its accessor.
    EXPECT_EQ(page.status_label()->objectName(), "pageLead");
    // isHidden() rather than isVisible(): the page is never shown here, so isVisible() would be
    // false for each of its children whatever their own state.
    EXPECT_TRUE(page.status_label()->isHidden());
}

TEST(SettingsPage, ClicksAreReportedRefreshesAreNot) {
    SettingsPage page;
    std::vector<bool> clicks;
    // Without a callback a click changes only the box.
    page.install_count_switch()->click();
    EXPECT_FALSE(page.install_count_switch()->isChecked());
    // The box stands unticked after the first click, so the next two turn it on and then off:
    // true, false.
    page.set_switch_callback([&](bool on) { clicks.push_back(on); });
    page.install_count_switch()->click();
    page.install_count_switch()->click();
    EXPECT_EQ(clicks, (std::vector<bool>{true, false}));

    // The arguments are ticked, enabled and sentence. The box was off, so this call and the next
    // one each really change it; reporting such changes as clicks would bring the count from 2 to
    // 4.
    page.set_install_count_state(true, false, QStringLiteral("Switched off."));
    EXPECT_TRUE(page.install_count_switch()->isChecked());
    EXPECT_FALSE(page.install_count_switch()->isEnabled());
    EXPECT_EQ(page.status_label()->text(), "Switched off.");
    EXPECT_FALSE(page.status_label()->isHidden());
    // An empty sentence hides the status label instead of leaving a blank line.
    page.set_install_count_state(false, true, QString());
    EXPECT_FALSE(page.install_count_switch()->isChecked());
    EXPECT_TRUE(page.install_count_switch()->isEnabled());
    EXPECT_TRUE(page.status_label()->isHidden());
    EXPECT_EQ(clicks.size(), 2u) << "setting the state never reports a click";
}

TEST(InstallCountTexts, TheSentenceForEachStoredState) {
    using lw::InstallPingState;
    InstallPingState answered;
    answered.notice_dismissed = true;
    InstallPingState sent = answered;
    sent.sent = true;
    sent.sent_at = fifth_of_march_2025;
    // sent_at keeps its default, which gives the sentence without a date.
    InstallPingState sent_no_time = answered;
    sent_no_time.sent = true;
    InstallPingState trying = answered;
    trying.trying = true;
    InstallPingState off = answered;
    off.send = false;
    InstallPingState off_unanswered;
    off_unanswered.send = false;
    InstallPingState failed = answered;
    failed.tries = 2;
    failed.last_status = 503;
    const QString never =
        QStringLiteral("This Linux build never sends the install count, so nothing is sent whatever you choose.");
    // The rows show which fact wins. Read codes 2 and 3 outrank the state: the first row holds a
    // sent state with a date, yet only the unreadable sentence appears. Sent, trying and switched
    // off read alike in both builds; the last three rows, where a send could still come, differ,
    // and this build answers them with never.
    const struct Case {
        const char* name;
        InstallPingState state;
        int read_code;
        QString sending_build;
        QString this_build;
    } cases[] = {
        {"unreadable", sent, 3,
         "Corvane Hub's install count file could not be read, so nothing is sent. The file is left as it is.",
         "Corvane Hub's install count file could not be read, so nothing is sent. The file is left as it is."},
        {"refused folder", answered, 2,
         "Corvane Hub's install count file could not be read, so nothing is sent. The file is left as it is.",
         "Corvane Hub's install count file could not be read, so nothing is sent. The file is left as it is."},
        {"sent on a day", sent, 0, "Sent once, on 5 March 2025. It is never sent again.",
         "Sent once, on 5 March 2025. It is never sent again."},
        {"sent", sent_no_time, 0, "Sent once. It is never sent again.", "Sent once. It is never sent again."},
        {"trying", trying, 0, "An earlier try may have reached the server, so it is never sent again.",
         "An earlier try may have reached the server, so it is never sent again."},
        {"off", off, 0, "Switched off. Nothing is sent.", "Switched off. Nothing is sent."},
        {"off before the notice", off_unanswered, 1, "Switched off. Nothing is sent.",
         "Switched off. Nothing is sent."},
        {"unanswered", InstallPingState{}, 1, "Nothing is sent until you press Continue on the notice.", never},
        {"no answer last time", failed, 0,
         "Not sent yet: the last try got no answer. Corvane Hub tries again the next time it opens.", never},
        {"not sent yet", answered, 0, "Not sent yet. It is sent once, shortly after Corvane Hub opens.", never},
    };
    for (const Case& c : cases) {
        // The last argument picks the build's wording, so both columns are checked from a single
        // binary.
        EXPECT_EQ(install_count_state_sentence(c.state, c.read_code, true), c.sending_build) << c.name;
        EXPECT_EQ(install_count_state_sentence(c.state, c.read_code, false), c.this_build) << c.name;
        // What this build shows promises nothing it does not do.
        EXPECT_FALSE(install_count_state_sentence(c.state, c.read_code, false).contains(QStringLiteral("It is sent")))
            << c.name;
    }
}

TEST(InstallCountTexts, DatesAndBodies) {
    EXPECT_EQ(install_count_send_date(fifth_of_march_2025), "5 March 2025");
    EXPECT_EQ(install_count_send_date(fifth_of_march_2025 + 20 * 86400), "25 March 2025");
    EXPECT_EQ(install_count_body_text(false), linux_body);
    EXPECT_EQ(install_count_body_text(true),
              "Corvane Hub can send one anonymous message the first time it runs, saying only that it was installed, "
              "its version, and whether you're on Mac or Windows. No account, character, Battle.net or device ID is "
              "sent, and we don't store your IP address. It's sent once, ever.");
    // The widget tests above expect linux_body, so they fit only a build where this is false.
    EXPECT_FALSE(lw::install_count_sent_by_this_build());
}

}  // namespace
}  // namespace hubui
