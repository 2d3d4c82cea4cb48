// A choice of long entries asks for its longest one, gives way down to a few characters in a
// narrow page, and carries each whole entry in a tool tip.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QPushButton>

#include "ui/window/choice_box.h"
#include "ui/window/page_frame.h"

namespace hubui {
namespace {

const QString long_entry =
    QStringLiteral("Classic Era  (/home/player/Games/battlenet/drive_c/Program Files (x86)/World of Warcraft)");

TEST(ChoiceBox, AsksForItsLongestEntryAndGivesWayToAFewCharacters) {
    ChoiceBox choice;
    choice.addItem(QStringLiteral("Short"));
    const int short_hint = choice.sizeHint().width();
    choice.addItem(long_entry);
    EXPECT_GT(choice.sizeHint().width(), short_hint + choice.fontMetrics().horizontalAdvance(long_entry) / 2);
    EXPECT_LT(choice.minimumSizeHint().width(), short_hint + choice.fontMetrics().averageCharWidth() * 8);
    EXPECT_GE(choice.minimumSizeHint().width(), choice.fontMetrics().averageCharWidth() * ChoiceBox::least_characters);
    EXPECT_EQ(choice.minimumSizeHint().height(), QComboBox().minimumSizeHint().height());
}

// Beside a button in a narrow row, the button stays whole and the choice takes what is left.
TEST(ChoiceBox, LeavesTheButtonBesideItWhole) {
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    auto* choice = new ChoiceBox(&row);
    choice->addItem(long_entry);
    auto* button = new QPushButton(QStringLiteral("Back up now"), &row);
    layout->addWidget(choice);
    layout->addWidget(button);
    layout->addStretch();
    row.resize(360, 40);
    row.show();
    layout->activate();
    EXPECT_LE(row.minimumSizeHint().width(), 360);
    EXPECT_GE(button->width(), button->minimumSizeHint().width());
    EXPECT_LE(button->geometry().right(), 360);
    EXPECT_LT(choice->width(), choice->sizeHint().width());
}

TEST(ChoiceBox, EveryEntryAndTheChosenOneCarryTheirWholeTextInATip) {
    ChoiceBox choice;
    choice.addItems({long_entry, QStringLiteral("<b>markup</b> & more")});
    EXPECT_EQ(choice.toolTip(), whole_text_tip(long_entry));
    EXPECT_EQ(choice.itemData(0, Qt::ToolTipRole).toString(), whole_text_tip(long_entry));
    EXPECT_EQ(choice.itemData(1, Qt::ToolTipRole).toString(),
              QStringLiteral("<span>&lt;b&gt;markup&lt;/b&gt; &amp; more</span>"));
    choice.setCurrentIndex(1);
    EXPECT_EQ(choice.toolTip(), choice.itemData(1, Qt::ToolTipRole).toString());
    EXPECT_EQ(choice.view()->textElideMode(), Qt::ElideMiddle);
    choice.clear();
    EXPECT_EQ(choice.toolTip(), QString());
}

}  // namespace
}  // namespace hubui
