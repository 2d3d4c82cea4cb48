/*
 * Checks that a page label shows markup literally, lets the mouse select its text, and takes its
 * object name and word wrap from the caller.
 */
#include "ui/pages/common/page_label.h"

#include <gtest/gtest.h>

#include <memory>

namespace hubui {
namespace {

TEST(PageLabel, ShowsMarkupAsWrittenAndCanBeSelected) {
    const std::unique_ptr<QLabel> named(
        make_page_label(QStringLiteral("<img src=x> & <b>"), QStringLiteral("pageLead")));
    EXPECT_EQ(named->textFormat(), Qt::PlainText);
    EXPECT_EQ(named->text(), QStringLiteral("<img src=x> & <b>"));
    EXPECT_TRUE(named->wordWrap());
    EXPECT_EQ(named->textInteractionFlags(), Qt::TextSelectableByMouse);
    EXPECT_EQ(named->objectName(), QStringLiteral("pageLead"));

    // Wrapping is on unless the third argument turns it off, and an empty name leaves the label
    // unnamed.
    const std::unique_ptr<QLabel> plain(make_page_label(QStringLiteral("Skill"), QString(), false));
    EXPECT_FALSE(plain->wordWrap());
    EXPECT_TRUE(plain->objectName().isEmpty());
}

}  // namespace
}  // namespace hubui
