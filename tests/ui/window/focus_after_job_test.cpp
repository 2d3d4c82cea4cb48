// Where the keyboard's focus is when a job of the window ends: back on the control that started it
// (a button pressed with Space, or the navigation list), unless the player put it somewhere else
// while the job ran. The question box before each job takes the window's activation while it is
// open and gives it back when it closes, as a real one does.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "tests/ui/support/window_fixture.h"
#include "ui/window/pages/backups_page.h"
#include "ui/window/pages/chat_panel.h"
#include "ui/window/pages/install_page.h"

namespace hubui {
namespace {

using test::WindowTest;

std::string name_of(const QWidget* widget) {
    if (widget == nullptr) return "nothing";
    std::string name = widget->metaObject()->className();
    if (const auto* button = qobject_cast<const QPushButton*>(widget))
        name += " [" + button->text().toStdString() + "]";
    if (!widget->accessibleName().isEmpty()) name += " (" + widget->accessibleName().toStdString() + ")";
    return name;
}

class FocusAfterJob : public WindowTest {
protected:
    // The window shown and active, its question box a real window of its own while it is open.
    void show_window(MainWindow& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        const auto scripted = dialogs().yes_no;
        dialogs().yes_no = [this, &w, scripted](QWidget* parent, const QString& title, const QString& text) {
            box = std::make_unique<QWidget>();
            box->show();
            QApplication::setActiveWindow(box.get());
            EXPECT_TRUE(QTest::qWaitForWindowActive(box.get()));
            const bool answer = scripted(parent, title, text);
            box->hide();
            // The platform activates the window again once the box is gone, a moment later.
            QTimer::singleShot(0, &w, [&w] { QApplication::setActiveWindow(&w); });
            return answer;
        };
    }

    // A Space on the control, as a keyboard user starts the job; then a turn of the event loop
    // for the window's activation after the question.
    void press_space_on(QWidget* control) {
        control->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), control);
        QTest::keyClick(control, Qt::Key_Space);
        EXPECT_TRUE(QTest::qWaitFor([control] { return control->window()->isActiveWindow(); }))
            << "active: " << name_of(QApplication::activeWindow());
        QApplication::processEvents();
    }

    std::unique_ptr<QWidget> box;
};

TEST_F(FocusAfterJob, BackUpNowHasTheFocusAgainWhenTheBackupEnds) {
    MainWindow& w = open_window();
    show_window(w);
    w.show_page(PageId::backups);
    QPushButton* button = w.backups_page()->back_up_button();
    gated.close_gate();
    script.answers = {true};
    press_space_on(button);
    ASSERT_EQ(script.questions.size(), 1u);
    ASSERT_FALSE(w.jobs_idle());
    ASSERT_TRUE(w.isActiveWindow());
    // While the pages are locked the focus is on none of the chat column's controls.
    EXPECT_FALSE(w.chat_panel()->isAncestorOf(QApplication::focusWidget())) << name_of(QApplication::focusWidget());

    gated.open_gate();
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_TRUE(w.backups_page()->result()->text().startsWith("<b>Backup made: "));
    EXPECT_EQ(QApplication::focusWidget(), button) << name_of(QApplication::focusWidget());
}

TEST_F(FocusAfterJob, InstallHasTheFocusAgainWhenTheInstallEnds) {
    MainWindow& w = window_with_zip();
    show_window(w);
    QPushButton* install = w.install_page()->install_button();
    ASSERT_TRUE(install->isEnabled());
    script.answers = {true};
    press_space_on(install);
    ASSERT_EQ(script.questions.size(), 1u);
    ASSERT_TRUE(wait_for_jobs());
    ASSERT_TRUE(w.install_page()->result()->text().startsWith("<b>Corvane Zovor 2.0.0 is installed.</b>"))
        << w.install_page()->result()->text().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), install) << name_of(QApplication::focusWidget());
}

// A job started while the navigation list had the focus gives it back to the list, on the same row.
TEST_F(FocusAfterJob, TheNavigationRowHasTheFocusAgain) {
    MainWindow& w = open_window();
    show_window(w);
    w.show_page(PageId::backups);
    w.navigation()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    script.answers = {true};
    w.back_up_clicked();
    QApplication::processEvents();
    ASSERT_FALSE(w.jobs_idle());
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_EQ(QApplication::focusWidget(), w.navigation()) << name_of(QApplication::focusWidget());
    EXPECT_EQ(w.current_page(), PageId::backups);
}

// While the job runs the player tabs to the chat column, or clicks into it: the focus stays there.
TEST_F(FocusAfterJob, FocusThePlayerMovedMeanwhileStaysWhereTheyPutIt) {
    MainWindow& w = open_window();
    show_window(w);
    w.show_page(PageId::backups);
    const std::pair<const char*, std::function<void()>> moves[] = {
        {"Tab", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }},
        {"a click into the question", [&w] { QTest::mouseClick(w.chat()->input(), Qt::LeftButton); }},
    };
    for (const auto& [how, move] : moves) {
        SCOPED_TRACE(how);
        gated.close_gate();
        script.answers = {true};
        press_space_on(w.backups_page()->back_up_button());
        ASSERT_FALSE(w.jobs_idle());
        move();
        QWidget* moved_to = QApplication::focusWidget();
        ASSERT_TRUE(w.chat_panel()->isAncestorOf(moved_to)) << name_of(moved_to);
        gated.open_gate();
        ASSERT_TRUE(wait_for_jobs());
        EXPECT_EQ(QApplication::focusWidget(), moved_to) << name_of(QApplication::focusWidget());
    }
}

// A job started while the focus was in the chat column (which stays enabled) leaves it there.
TEST_F(FocusAfterJob, FocusOutsideTheLockedPagesIsLeftAlone) {
    MainWindow& w = open_window();
    show_window(w);
    w.show_page(PageId::backups);
    QLineEdit* question = w.chat()->input();
    question->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    gated.close_gate();
    script.answers = {true};
    w.back_up_clicked();
    ASSERT_FALSE(w.jobs_idle());
    ASSERT_TRUE(QTest::qWaitFor([&w] { return w.isActiveWindow(); }));
    EXPECT_EQ(QApplication::focusWidget(), question) << name_of(QApplication::focusWidget());
    gated.open_gate();
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_EQ(QApplication::focusWidget(), question) << name_of(QApplication::focusWidget());
}

// The control that started the job cannot take the focus when it ends (hidden here, as by a page
// that builds its controls anew): the page's row in the navigation list gets it, not the chat.
TEST_F(FocusAfterJob, AControlThatCannotTakeTheFocusLeavesItToTheNavigation) {
    MainWindow& w = open_window();
    show_window(w);
    w.show_page(PageId::backups);
    gated.close_gate();
    script.answers = {true};
    QPushButton* button = w.backups_page()->back_up_button();
    press_space_on(button);
    ASSERT_FALSE(w.jobs_idle());
    button->hide();
    gated.open_gate();
    ASSERT_TRUE(wait_for_jobs());
    EXPECT_EQ(QApplication::focusWidget(), w.navigation()) << name_of(QApplication::focusWidget());
}

}  // namespace
}  // namespace hubui
