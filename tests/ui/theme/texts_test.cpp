/*
 * Pins the dash and separator texts by character code, since similar characters look alike.
 */
#include <gtest/gtest.h>

#include <QString>

#include "ui/theme/texts.h"

namespace hubui::theme {
namespace {

TEST(ThemeTexts, DashesAndSeparator) {
    const QString en_dash(QChar(0x2013));
    EXPECT_EQ(dashText, en_dash);
    EXPECT_EQ(missingNumberText, en_dash);
    EXPECT_EQ(dot_separator, QStringLiteral(" ") + QChar(0x00B7) + QStringLiteral(" "));
    EXPECT_EQ(dot_separator.size(), 3);
    // Two names for one object, not equal copies.
    EXPECT_EQ(&dotSeparator, &dot_separator);
}

}  // namespace
}  // namespace hubui::theme
