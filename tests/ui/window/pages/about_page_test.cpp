#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "hub/help/about_texts.h"
#include "ui/window/pages/about_page.h"

namespace hubui {
namespace {

TEST(AboutPage, ParagraphsInOrderAndTheAboutQtButton) {
    int about_qt_calls = 0;
    AboutPage page([&about_qt_calls] { ++about_qt_calls; });
    QWidget* w = page.widget();
    EXPECT_EQ(w->objectName(), "page");
    EXPECT_EQ(w->findChild<QLabel*>("pageTitle")->text(), "About Corvane Hub");
    EXPECT_EQ(w->findChild<QLabel*>("pageLead"), nullptr);

    // The title, one plain label per paragraph in order, the button's row, the closing stretch.
    auto* layout = qobject_cast<QVBoxLayout*>(w->layout());
    ASSERT_NE(layout, nullptr);
    const std::vector<std::string> about = hub::about_text();
    ASSERT_EQ(layout->count(), static_cast<int>(about.size()) + 3);
    ASSERT_EQ(page.paragraph_labels().size(), about.size());
    for (std::size_t i = 0; i < about.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(layout->itemAt(static_cast<int>(i) + 1)->widget());
        ASSERT_EQ(label, page.paragraph_labels()[i]) << i;
        EXPECT_EQ(label->text().toStdString(), about[i]) << i;
        // Paths such as /usr/share/doc/<package>/copyright are text.
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_TRUE(label->wordWrap());
    }
    auto* row = qobject_cast<QHBoxLayout*>(layout->itemAt(static_cast<int>(about.size()) + 1)->layout());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->itemAt(0)->widget(), page.about_qt_button());
    EXPECT_NE(layout->itemAt(layout->count() - 1)->spacerItem(), nullptr);

    QPushButton* about_qt = w->findChild<QPushButton*>("quiet");
    ASSERT_EQ(about_qt, page.about_qt_button());
    EXPECT_EQ(about_qt->text(), "About Qt");
    about_qt->click();
    EXPECT_EQ(about_qt_calls, 1);
}

// The window takes the page's widget into its own tree; the page object may go first. Its widget
// then stays with the window, and a click reaches nothing that is gone.
TEST(AboutPage, WidgetTakenByTheWindowOutlivesThePageObject) {
    int about_qt_calls = 0;
    QWidget window;
    {
        AboutPage page([&about_qt_calls] { ++about_qt_calls; });
        page.widget()->setParent(&window);
    }
    QPushButton* about_qt = window.findChild<QPushButton*>("quiet");
    ASSERT_NE(about_qt, nullptr);
    about_qt->click();
    EXPECT_EQ(about_qt_calls, 0);
}

}  // namespace
}  // namespace hubui
