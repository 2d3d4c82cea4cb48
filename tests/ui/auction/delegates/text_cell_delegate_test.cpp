// The text cells' delegate gives every cell the size the standard delegate gives it, the first
// time and from what it kept, under the auction page's style sheet, and again after the view's
// font or style sheet changed.

#include "ui/auction/delegates/text_cell_delegate.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QPixmap>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include <memory>

#include "ui/auction/page/page_style.h"

namespace hubui::auc {
namespace {

class TextCellDelegateTest : public testing::Test {
protected:
    TextCellDelegateTest() {
        view.setStyleSheet(auctions_page_style_sheet());
        view.setWordWrap(false);
        view.setAlternatingRowColors(true);
        view.setModel(&model);
        cells = new TextCellDelegate(&view);
        view.setItemDelegate(cells);
        QFont bold = view.font();
        bold.setBold(true);
        QPixmap icon(12, 12);
        icon.fill(Qt::red);
        const auto add = [&](const QString& text) {
            auto* item = new QStandardItem(text);
            model.appendRow(item);
            return item;
        };
        add(QStringLiteral("12g 34s 56c"));
        add(QStringLiteral("12g 34s 56c"))->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        add(QStringLiteral("12g 34s 56c"))->setFont(bold);
        add(QString());
        add(QStringLiteral("\u2013"));
        add(QStringLiteral("Élixir of the Mongoose, with a name long enough to be cut"));
        add(QStringLiteral("Copper Ore"))->setIcon(QIcon(icon));
        QStandardItem* checked = add(QStringLiteral("Copper Ore"));
        checked->setCheckable(true);
        checked->setCheckState(Qt::Checked);
        add(QStringLiteral("Zwei\nZeilen"));
        view.resize(400, 400);
        view.show();
    }

    // Every row's size by our delegate (asked twice, the second time from what it kept) and by
    // the standard one, asked as a table sized to its contents asks.
    void expect_standard_sizes() {
        for (int row = 0; row < model.rowCount(); ++row) {
            SCOPED_TRACE(testing::Message() << "row " << row << ": " << model.item(row)->text().toStdString());
            const QModelIndex index = model.index(row, 0);
            view.setItemDelegate(&standard);
            const QSize expected = view.sizeHintForIndex(index);
            view.setItemDelegate(cells);
            EXPECT_EQ(view.sizeHintForIndex(index), expected);
            EXPECT_EQ(view.sizeHintForIndex(index), expected);
        }
        // Public in the base class, as the header asks it.
        QAbstractItemView& base = view;
        view.setItemDelegate(&standard);
        const int expected_width = base.sizeHintForColumn(0);
        view.setItemDelegate(cells);
        EXPECT_EQ(base.sizeHintForColumn(0), expected_width);
    }

    QTableView view;
    QStandardItemModel model;
    QStyledItemDelegate standard;
    TextCellDelegate* cells = nullptr;
};

TEST_F(TextCellDelegateTest, GivesEveryCellTheStandardSize) { expect_standard_sizes(); }

TEST_F(TextCellDelegateTest, SizesFollowANewFont) {
    expect_standard_sizes();
    QFont larger = view.font();
    if (larger.pixelSize() > 0) {
        larger.setPixelSize(larger.pixelSize() * 2);
    } else {
        larger.setPointSizeF(larger.pointSizeF() * 2);
    }
    view.setFont(larger);
    expect_standard_sizes();
}

TEST_F(TextCellDelegateTest, SizesFollowANewStyleSheet) {
    expect_standard_sizes();
    view.setStyleSheet(auctions_page_style_sheet() + QStringLiteral("QTableView::item { padding: 9px 21px; }"));
    expect_standard_sizes();
    // Set on a parent, as the page sets its own.
    QWidget page;
    view.setParent(&page);
    view.setStyleSheet(QString());
    page.setStyleSheet(QStringLiteral("QTableView::item { padding: 1px 3px; }"));
    page.show();
    expect_standard_sizes();
    view.setParent(nullptr);
}

TEST_F(TextCellDelegateTest, ASizeHintGivenByTheModelWins) {
    model.item(0)->setSizeHint(QSize(77, 11));
    EXPECT_EQ(view.sizeHintForIndex(model.index(0, 0)), QSize(77, 11));
    model.item(0)->setData(QVariant(), Qt::SizeHintRole);
    expect_standard_sizes();
}

}  // namespace
}  // namespace hubui::auc
