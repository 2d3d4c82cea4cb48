#pragma once

// Finding the widgets of one tab of the Auctions page as the player sees them: buttons by their
// text, boxes by their placeholder, labels by object name, and a click on a table row.

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <vector>

#include "ui/auction/page/auctions_page.h"

namespace hubui::auc::test {

// The tab's own widgets, made the first time the tab was shown; null before.
inline QWidget* tab_root(const AuctionsPage& page, int tab) { return page.tab_widget(tab); }

// The page shown with that tab in view, which makes the tab's widgets the first time. The stack is
// switched directly, not through the tab's button, so that no handler hears of it (the Portfolio
// P&L button asks for data on its first click).
inline QWidget* open_tab(AuctionsPage& page, int tab) {
    page.tab_stack()->setCurrentIndex(tab);
    page.show();
    return page.tab_widget(tab);
}

// The first child of that class; for widget classes without their own meta-object (the charts),
// which findChild cannot tell from a plain QWidget.
template <typename T>
T* child_of_class(const QWidget* root) {
    for (QWidget* child : root->findChildren<QWidget*>())
        if (auto* found = dynamic_cast<T*>(child)) return found;
    return nullptr;
}

inline QPushButton* button_named(const QWidget* root, const QString& text) {
    for (QPushButton* button : root->findChildren<QPushButton*>())
        if (button->text() == text) return button;
    return nullptr;
}

inline QLineEdit* box_with_placeholder(const QWidget* root, const QString& placeholder) {
    for (QLineEdit* box : root->findChildren<QLineEdit*>())
        if (box->placeholderText() == placeholder) return box;
    return nullptr;
}

// Every label of that object name, in creation order.
template <typename Label = QLabel>
std::vector<Label*> labels_named(const QWidget* root, const QString& name) {
    std::vector<Label*> out;
    for (Label* label : root->findChildren<Label*>(name))
        out.push_back(label);
    return out;
}

// The player's click, or double-click, on a row of a shown table.
inline void click_row(QAbstractItemView* view, int row, bool twice = false) {
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

// Types into the box as keys, after emptying it; text beyond ASCII, which the test keyboard
// lacks, is put in as one edit.
inline void type_into(QLineEdit* box, const QString& text) {
    box->clear();
    for (const QChar c : text) {
        if (c.unicode() > 127) {
            box->insert(text);
            return;
        }
    }
    QTest::keyClicks(box, text);
}

}  // namespace hubui::auc::test
