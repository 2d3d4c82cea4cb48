#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QObject>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include "hub/help/about_texts.h"
#include "ui/window/fill_on_show.h"
#include "ui/window/pages/about_page.h"
#include "ui/window/pages/chat_panel.h"

namespace hubui {
namespace {

// The fill waits for the first show, runs once however often the widget is shown again, and a
// request before the show runs it at once.
TEST(FillOnShow, RunsOnceAtTheFirstShowOrWhenAskedFirst) {
    for (const bool asked_first : {false, true}) {
        QWidget widget;
        QObject owner;
        int fills = 0;
        auto* fill = new FillOnShow(&widget, &owner, [&fills] { ++fills; });
        EXPECT_FALSE(fill->done());
        EXPECT_EQ(fills, 0);
        if (asked_first) {
            fill->run();
            EXPECT_EQ(fills, 1);
        }
        widget.show();
        QApplication::processEvents();
        widget.hide();
        widget.show();
        fill->run();
        EXPECT_TRUE(fill->done());
        EXPECT_EQ(fills, 1) << asked_first;
    }
}

// The owner (the page object) goes first: showing the widget afterwards calls nothing.
TEST(FillOnShow, NothingRunsOnceItsOwnerIsGone) {
    QWidget widget;
    int fills = 0;
    {
        QObject owner;
        new FillOnShow(&widget, &owner, [&fills] { ++fills; });
    }
    widget.show();
    QApplication::processEvents();
    EXPECT_EQ(fills, 0);
}

// Shown in a window without anyone asking first, the pages' long texts are there.
TEST(FillOnShow, PagesShowTheirTextsWhenShownInAWindow) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    AboutPage about([] {});
    ChatPanel chat;
    layout->addWidget(about.widget());
    layout->addWidget(chat.widget());
    window.show();
    QApplication::processEvents();

    const std::vector<std::string> paragraphs = hub::about_text();
    const QList<QLabel*> labels = about.widget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    int found = 0;
    for (const QLabel* label : labels) {
        for (const std::string& paragraph : paragraphs)
            found += label->text() == QString::fromStdString(paragraph) ? 1 : 0;
    }
    EXPECT_EQ(found, static_cast<int>(paragraphs.size()));
    const auto* log = chat.widget()->findChild<QTextBrowser*>(QStringLiteral("chatLog"));
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->toPlainText().contains(QString::fromStdString(hub::chat_example_text().front().text)));
}

}  // namespace
}  // namespace hubui
