// Keyboard and screen-reader users reach every control of the window: each widget that takes the
// keyboard's focus has a name to read out, its own visible text or an accessible name, and a field
// with a label beside it has that label as its buddy.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QTableView>

#include <string>
#include <vector>

#include "tests/ui/support/window_fixture.h"
#include "ui/window/pages/archive_tables.h"
#include "ui/window/pages/backups_page.h"
#include "ui/window/pages/install_page.h"
#include "ui/window/pages/sessions_page.h"

namespace hubui {
namespace {

using test::WindowTest;

// Reachable with the Tab key. Widgets that only take focus on a click (selectable labels) are read
// with the text around them.
bool takes_keyboard_focus(const QWidget* widget) { return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus; }

QString visible_text(const QWidget* widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    return {};
}

std::string describe(const QWidget* widget, const QString& where) {
    return where.toStdString() + ": " + widget->metaObject()->className() + " \"" + widget->objectName().toStdString() +
           "\"";
}

// The focusable widgets under root, itself included, that carry neither text nor name.
std::vector<std::string> unnamed_in(QWidget* root, const QString& where) {
    std::vector<std::string> unnamed;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (const QWidget* widget : widgets) {
        if (!takes_keyboard_focus(widget)) continue;
        // A choice's list of entries is a window of its own, read out under the choice's name.
        if (widget->window() != root->window()) continue;
        if (visible_text(widget).trimmed().isEmpty() && widget->accessibleName().trimmed().isEmpty())
            unnamed.push_back(describe(widget, where));
    }
    return unnamed;
}

class AccessibleNames : public WindowTest {
protected:
    // With a second game folder and a chosen zip, so that the target rows exist too, and every
    // page shown once, since the window builds each page when it is first shown.
    MainWindow& full_window() {
        second_game();
        MainWindow& w = open_window();
        script.file = QString::fromStdString(write_release_zip("2.0.0"));
        w.pick_zip();
        EXPECT_TRUE(wait_for_jobs());
        for (int row = 0; row < w.navigation()->count(); ++row)
            w.show_page(w.page_at(row));
        w.show_page(PageId::your_game);
        return w;
    }
};

TEST_F(AccessibleNames, EveryFocusableWidgetOfEveryPageAndTheChatHasAName) {
    MainWindow& w = full_window();
    ASSERT_FALSE(w.install_page()->rows().empty());
    EXPECT_EQ(w.sessions_page()->deaths_table()->accessibleName(), QStringLiteral("Deaths"));
    EXPECT_EQ(w.sessions_page()->sessions_table()->accessibleName(), QStringLiteral("Sessions"));

    std::vector<std::string> unnamed = unnamed_in(w.navigation(), QStringLiteral("navigation"));
    QStackedWidget* stack = w.page_stack();
    ASSERT_EQ(stack->count(), w.navigation()->count());
    for (int row = 0; row < stack->count(); ++row) {
        for (const std::string& found : unnamed_in(stack->widget(row), w.navigation()->item(row)->text()))
            unnamed.push_back(found);
    }
    for (const std::string& found : unnamed_in(w.chat_panel(), QStringLiteral("chat")))
        unnamed.push_back(found);
    EXPECT_TRUE(unnamed.empty()) << [&] {
        std::string text;
        for (const std::string& found : unnamed)
            text += found + "\n";
        return text;
    }();
}

// A label that names a field is its buddy, so a screen reader reads the two together.
TEST_F(AccessibleNames, LabelsBesideFieldsAreTheirBuddies) {
    MainWindow& w = full_window();
    int buddies = 0;
    for (QComboBox* choice : w.page_stack()->findChildren<QComboBox*>()) {
        SCOPED_TRACE(choice->accessibleName().toStdString());
        const QLabel* buddy = nullptr;
        for (QLabel* label : w.page_stack()->findChildren<QLabel*>()) {
            if (label->buddy() == choice) buddy = label;
        }
        // Every choice that has a label beside it: the label's text is the choice's name.
        if (buddy == nullptr) continue;
        ++buddies;
        EXPECT_EQ(buddy->text(), choice->accessibleName());
    }
    // Backup, saved file and table; ruleset and preset; the send page's game, character, plan kind,
    // guide, profession, recipes and start; the profession planner's game, character, profession
    // and plan.
    EXPECT_EQ(buddies, 16);
    int tables = 0;
    for (QTableView* table : w.backups_page()->widget()->findChildren<QTableView*>()) {
        for (QLabel* label : w.backups_page()->widget()->findChildren<QLabel*>())
            tables += label->buddy() == table && label->text() == table->accessibleName() ? 1 : 0;
    }
    EXPECT_EQ(tables, 1);
}

}  // namespace
}  // namespace hubui
