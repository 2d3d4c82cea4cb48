// At the window's minimum size (960x600), with the theme the program applies, every page fits the
// width it is given: no page's scroll area needs a sideways scroll bar, every control lies whole
// inside what its page shows, and no button is narrower than its text needs.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

#include <string>
#include <vector>

#include "tests/hub/account/account_fixture.h"
#include "tests/ui/support/window_fixture.h"
#include "ui/pages/muster/muster_page.h"
#include "ui/window/pages/backups_page.h"
#include "ui/window/pages/install_page.h"

namespace hubui {
namespace {

using test::apply_theme_once;
using test::WindowTest;

void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The widgets a user works with: they must be whole where the page shows them.
bool is_control(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr || qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(widget) != nullptr ||
           qobject_cast<const QAbstractItemView*>(widget) != nullptr;
}

// The scroll area below `root` whose contents hold the widget, or null.
QScrollArea* scrolled_by(QWidget* widget, QWidget* root) {
    for (QWidget* up = widget->parentWidget(); up != nullptr && up != root; up = up->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(up->parentWidget());
        if (area != nullptr && up == area->viewport()) return area;
    }
    return nullptr;
}

// What of `root` lies outside [0, width) horizontally in `viewport`'s coordinates, or is cut. With
// `nested`, what a scroll area below `root` holds is left to that area.
std::vector<std::string> cut_controls(QWidget* root, QWidget* viewport, const QString& where, bool nested = false) {
    std::vector<std::string> cut;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!is_control(widget) || !widget->isVisibleTo(root) || widget->window() != root->window()) continue;
        if (nested && scrolled_by(widget, root) != nullptr) continue;
        // Parts of a control (a table's header buttons, a scroll area's own bars) go with it.
        if (qobject_cast<QAbstractItemView*>(widget->parentWidget()) != nullptr) continue;
        if (widget->parentWidget() != nullptr &&
            qobject_cast<QAbstractItemView*>(widget->parentWidget()->parentWidget()) != nullptr)
            continue;
        const QPoint left = widget->mapTo(viewport, QPoint(0, 0));
        const std::string name = where.toStdString() + ": " + widget->metaObject()->className() + " \"" +
                                 (qobject_cast<QAbstractButton*>(widget) != nullptr
                                      ? qobject_cast<QAbstractButton*>(widget)->text().toStdString()
                                      : widget->accessibleName().toStdString()) +
                                 "\"";
        if (left.x() < 0 || left.x() + widget->width() > viewport->width())
            cut.push_back(name + " lies at " + std::to_string(left.x()) + ".." +
                          std::to_string(left.x() + widget->width()) + " of " + std::to_string(viewport->width()));
        if (qobject_cast<QPushButton*>(widget) != nullptr && widget->width() < widget->minimumSizeHint().width())
            cut.push_back(name + " is " + std::to_string(widget->width()) + " wide of " +
                          std::to_string(widget->minimumSizeHint().width()));
    }
    return cut;
}

std::string lines(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += item + "\n";
    return text;
}

TEST_F(WindowTest, AtTheMinimumSizeNoPageScrollsSidewaysAndNoControlIsCut) {
    apply_theme_once();
    // Two game folders with long paths, a backup with its journal line, and a chosen zip: the
    // widest texts every page can have.
    second_game();
    // Characters with bags, gear and gold for the Muster page's list and sheet.
    temp.write(
        std::string("home/") + test::game_below_home + "/_forever_/WTF/Account/ACC1/SavedVariables/CorvaneSuite.lua",
        hub::test::forever_account_text);
    MainWindow& w = open_window();
    w.backups_page()->version_choice()->setCurrentIndex(1);
    script.answers = {true};
    w.back_up_clicked();
    ASSERT_TRUE(wait_for_jobs());
    script.file = QString::fromStdString(write_release_zip("2.0.0"));
    w.pick_zip();
    ASSERT_TRUE(wait_for_jobs());
    ASSERT_EQ(w.install_page()->rows().size(), 3u);

    w.resize(w.minimumSize());
    w.show();
    settle();
    ASSERT_EQ(w.size(), QSize(960, 600));

    std::vector<std::string> problems;
    for (int row = 0; row < w.navigation()->count(); ++row) {
        w.navigation()->setCurrentRow(row);
        settle();
        // The Muster page reads on its own runner: its list and sheet show once that read is done.
        if (w.page_at(row) == PageId::muster) {
            mus::MusterPage* muster = w.muster_page();
            ASSERT_TRUE(test::wait_until([muster] { return muster->has_data() && !muster->reading(); }));
            ASSERT_EQ(muster->main_stack()->currentIndex(), 0) << "the list and a sheet are shown";
            settle();
        }
        const QString page = w.navigation()->item(row)->text();
        QWidget* shown = w.page_stack()->currentWidget();
        auto* area = qobject_cast<QScrollArea*>(shown);
        if (area == nullptr) {
            // A page without a scroll area (Auctions, whose tabs scroll on their own, sideways too
            // below their 916 px) fits as it is, and each scrolled body holds its controls whole.
            if (shown->width() < shown->minimumSizeHint().width()) {
                problems.push_back(page.toStdString() + " is " + std::to_string(shown->width()) + " px wide of " +
                                   std::to_string(shown->minimumSizeHint().width()));
            }
            for (const std::string& cut : cut_controls(shown, shown, page, true))
                problems.push_back(cut);
            for (QScrollArea* inner : shown->findChildren<QScrollArea*>()) {
                if (inner->widget() == nullptr || !inner->isVisibleTo(shown)) continue;
                for (const std::string& cut : cut_controls(inner->widget(), inner->widget(), page, true))
                    problems.push_back(cut);
            }
            continue;
        }
        if (area->horizontalScrollBar()->maximum() > 0) {
            problems.push_back(page.toStdString() + " scrolls sideways by " +
                               std::to_string(area->horizontalScrollBar()->maximum()) + " px");
        }
        for (const std::string& cut : cut_controls(area->widget(), area->viewport(), page))
            problems.push_back(cut);
        if (w.chat_panel()->isVisible()) {
            for (const std::string& cut : cut_controls(w.chat_panel(), w.chat_panel(), QStringLiteral("chat")))
                problems.push_back(cut);
        }
    }
    EXPECT_TRUE(problems.empty()) << lines(problems);
}

// A target row too long for the page shows its game folder cut in the middle, not its end; the
// box's text and tool tip stay whole.
TEST_F(WindowTest, AtTheMinimumSizeInstallTargetsShowTheirFolderCutInTheMiddle) {
    apply_theme_once();
    MainWindow& w = open_window();
    script.file = QString::fromStdString(write_release_zip("2.0.0"));
    w.pick_zip();
    ASSERT_TRUE(wait_for_jobs());
    w.resize(w.minimumSize());
    w.show_page(PageId::install);
    w.show();
    settle();
    const InstallRow& row = w.install_page()->rows().front();
    const QString whole = "Classic Era  -  Update 1.0.0 to 2.0.0.   (" + QString::fromStdString(game()) + ")";
    ASSERT_EQ(row.box->text(), whole);
    const QString shown = shown_target_text(row.box);
    EXPECT_NE(shown, whole);
    EXPECT_TRUE(shown.startsWith("Classic Era  -  Update 1.0.0 to 2.0.0.   (")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("Warcraft)")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(row.box->fontMetrics().horizontalAdvance(shown), row.box->width());
    EXPECT_EQ(row.box->toolTip(), "<span>" + whole.toHtmlEscaped() + "</span>");

    // Wide enough, the whole text shows.
    w.resize(2400, 760);
    settle();
    EXPECT_EQ(shown_target_text(row.box), whole);
}

}  // namespace
}  // namespace hubui
