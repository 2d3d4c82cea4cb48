/*
 * Checks the html made from chat lines and the panel around it, where sending leads only to a
 * fixed notice. chat_log_html turns a line's kind and text into one paragraph. A new panel already
 * holds the example conversation in its log. Sending then writes to the notice and leaves both the
 * log and the typed text alone.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "hub/help/about_texts.h"
#include "ui/window/pages/chat_panel.h"

namespace hubui {
namespace {

const std::string off_text = "Chat is not switched on yet. Nothing was sent, and nothing you typed was saved.";

TEST(ChatLogHtml, ThreeKindsOfEntries) {
    // Notes and the user's name use the soft span, the answering name the accent one. Kind 0 has
    // no name line, kind 1 is aligned right under "You", and kinds 2 and 7 both come out as
    // "Corvane".
    const std::string soft = "<span style='color:#9aa5b2; font-size:11px;'>";
    const std::string accent = "<span style='color:#5bbcd0; font-size:11px;'>";
    struct Case {
        std::vector<hub::ChatLine> lines;
        std::string html;
    };
    const std::vector<Case> cases{
        {{}, ""},
        {{{0, "Example <only> & more"}}, "<p>" + soft + "Example &lt;only&gt; &amp; more</span></p>"},
        {{{1, "What <b>now</b>?"}}, "<p align='right'>" + soft + "You</span><br>What &lt;b&gt;now&lt;/b&gt;?</p>"},
        // Any kind but a note or the user's line is an answer.
        {{{2, "Here."}, {7, "\"Quoted\""}},
         "<p>" + accent + "Corvane</span><br>Here.</p><p>" + accent + "Corvane</span><br>&quot;Quoted&quot;</p>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chat_log_html(c.lines).toStdString(), c.html);
}

TEST(ChatPanel, TextsObjectNamesAndSize) {
    ChatPanel chat;
    QWidget* w = chat.widget();
    EXPECT_EQ(w->objectName(), "chat");
    EXPECT_EQ(w->minimumWidth(), 280);
    EXPECT_EQ(w->maximumWidth(), 380);
    auto* layout = qobject_cast<QVBoxLayout*>(w->layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->contentsMargins(), QMargins(16, 24, 16, 16));
    EXPECT_EQ(layout->spacing(), 8);

    EXPECT_EQ(w->findChild<QLabel*>("chatTitle")->text(), "Ask Corvane");
    EXPECT_EQ(w->findChild<QLabel*>("chatSub")->text(), "Not switched on yet");
    QTextBrowser* log = w->findChild<QTextBrowser*>("chatLog");
    ASSERT_EQ(log, chat.log());
    // With openLinks off, a click on a link does not make the browser load it in place of the
    // conversation.
    EXPECT_FALSE(log->openLinks());
    // The stretch gives the log the spare height when the panel grows.
    EXPECT_EQ(layout->stretch(layout->indexOf(log)), 1);
    // Written once from the example conversation.
    const QString shown = log->toPlainText();
    for (const hub::ChatLine& line : hub::chat_example_text())
        EXPECT_TRUE(shown.contains(QString::fromStdString(line.text))) << line.text;
    EXPECT_TRUE(shown.contains(QStringLiteral("You")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Corvane")));
    EXPECT_EQ(w->findChild<QLabel*>("chatNotice"), chat.notice());
    EXPECT_EQ(chat.notice()->text(), "");
    EXPECT_EQ(chat.input()->placeholderText(), "Type a question");
    EXPECT_EQ(chat.send_button()->text(), "Send");
}

// The send button and Return both answer with the same notice; the typed line stays, and the
// example log is never changed.
TEST(ChatPanel, SendShowsTheFixedAnswerAndKeepsTheInput) {
    ChatPanel chat;
    const QString log_before = chat.log()->toHtml();
    chat.input()->setText(QStringLiteral("What should my <b>hunter</b> do?"));
    chat.send_button()->click();
    EXPECT_EQ(chat.notice()->text().toStdString(), off_text);
    EXPECT_EQ(chat.input()->text(), "What should my <b>hunter</b> do?");

    // The notice is emptied so that the text checked next can only come from Return, not from the
    // click before. The input is emptied too: an empty question gets the same answer.
    chat.notice()->clear();
    chat.input()->setText(QString());
    Q_EMIT chat.input()->returnPressed();
    EXPECT_EQ(chat.notice()->text().toStdString(), off_text);
    EXPECT_EQ(chat.log()->toHtml(), log_before);
}

}  // namespace
}  // namespace hubui
