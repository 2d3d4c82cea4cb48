/*
 * Checks the yes/no question box and the count of open dialogs. The box is first examined without
 * being opened, then asked for real, with a queued timer acting on it from inside its own event
 * loop. The count is checked during and after each question, and with two guards alive at once.
 * The dialogs table is shared by the whole program, so the test that swaps it puts it back.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "ui/window/dialogs.h"

namespace hubui {
namespace {

TEST(YesNoBox, TabsBecomeTwoSpacesAndNoIsTheDefault) {
    std::unique_ptr<QMessageBox> box(make_yes_no_box(nullptr, "Back up now", "Folder:\tC:/WoW\n\t<b>x</b>"));
    EXPECT_EQ(box->windowTitle(), "Back up now");
    EXPECT_EQ(box->text(), "Folder:  C:/WoW\n  <b>x</b>");
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::No));
    EXPECT_EQ(box->styleSheet(), "QLabel#qt_msgbox_label { min-width: 560px; }");
}

// The real question, answered by acting on the open box: what each way of ending it answers, and
// that it is counted as an open dialog only while it is open.
TEST(YesNoBox, OnlyYesIsYesAndTheBoxIsCountedWhileOpen) {
    const Dialogs saved = dialogs();
    dialogs() = real_dialogs();
    const struct {
        const char* how;
        std::function<void(QMessageBox*)> act;
        bool answer;
    } cases[] = {
        {"Enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, false},
        {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, false},
        {"closed", [](QMessageBox* box) { box->close(); }, false},
        {"No", [](QMessageBox* box) { box->button(QMessageBox::No)->click(); }, false},
        {"Yes", [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }, true},
    };
    for (const auto& c : cases) {
        // Stays -1 if the timer's call never reached the box, which the count check below then
        // reports.
        int count_while_open = -1;
        QString shown;
        // Queued before the question because ask_yes_no blocks: the timer can only fire in the
        // event loop that the open box runs. Everything captured by reference is still alive then.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            count_while_open = open_dialog_count();
            shown = box->text();
            c.act(box);
        });
        EXPECT_EQ(ask_yes_no(nullptr, "Install Corvane Zovor", "a\tb"), c.answer) << c.how;
        EXPECT_EQ(count_while_open, 1) << c.how;
        EXPECT_EQ(shown, "a  b") << c.how;
        EXPECT_EQ(open_dialog_count(), 0) << c.how;
    }
    dialogs() = saved;
}

TEST(OpenDialogCount, NestsAndComesBack) {
    EXPECT_EQ(open_dialog_count(), 0);
    {
        const OpenDialog one;
        const OpenDialog two;
        // Both guards are in scope, so the count is 2; leaving the block takes it back to 0.
        EXPECT_EQ(open_dialog_count(), 2);
    }
    EXPECT_EQ(open_dialog_count(), 0);
}

}  // namespace
}  // namespace hubui
