// The elided label: the whole text while it fits, cut with an ellipsis and offered as tool tip
// when it does not, and always plain text.

#include "ui/auction/widgets/elided_label.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>

#include "tests/ui/auction/support/qt_print.h"

namespace hubui::auc {
namespace {

// Checks a label against widths measured from its own font, so the expected results do not depend
// on the platform's font. The text and tool tip are followed through a wide, a narrow and again a
// wide size, with events processed after each resize. The other tests cover the size hints and
// text that looks like markup.
const QString long_text = QStringLiteral("Stormrage Horde Auction House, as seen from the realm of Salt Marsh");

TEST(ElidedLabel, ShowsThePlainTextWholeWhileItFitsAndCutsItWithATipWhenNot) {
    ElidedLabel label;
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    EXPECT_EQ(label.sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
    const int whole = label.fontMetrics().horizontalAdvance(long_text);
    label.resize(whole + 40, 20);
    label.show();
    QApplication::processEvents();
    label.set_full_text(long_text);
    EXPECT_EQ(label.text(), long_text);
    EXPECT_TRUE(label.toolTip().isEmpty());

    label.resize(whole / 3, 20);
    QApplication::processEvents();
    EXPECT_NE(label.text(), long_text);
    EXPECT_TRUE(label.text().endsWith(QChar(0x2026))) << label.text().toStdString();
    // The ellipsis counts towards the width: the cut text with it must still fit in a third of the
    // full advance.
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), whole / 3);
    EXPECT_EQ(label.toolTip(), long_text);
    // The full text survives the cut, which is what lets the label show it whole again when
    // widened below.
    EXPECT_EQ(label.full_text(), long_text);

    label.resize(whole + 40, 20);
    QApplication::processEvents();
    EXPECT_EQ(label.text(), long_text);
    EXPECT_TRUE(label.toolTip().isEmpty()) << "the tip goes once the text fits again";
}

TEST(ElidedLabel, AskForTheWholeTextsWidthAndMakeDoWithLittle) {
    ElidedLabel label;
    label.setMargin(3);
    label.setContentsMargins(5, 0, 7, 0);
    label.set_full_text(long_text);
    // Margin on both sides, left and right contents margins and 4 extra pixels: the text's advance
    // plus 22.
    EXPECT_EQ(label.sizeHint().width(), label.fontMetrics().horizontalAdvance(long_text) + 2 * 3 + 5 + 7 + 4);
    EXPECT_EQ(label.minimumSizeHint().width(), 24);
}

TEST(ElidedLabel, MarkupIsShownAsTyped) {
    ElidedLabel label;
    label.resize(600, 20);
    label.set_full_text(QStringLiteral("<b>Salt & Pepper</b>"));
    EXPECT_EQ(label.text(), QStringLiteral("<b>Salt & Pepper</b>"));
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
}

}  // namespace
}  // namespace hubui::auc
