/*
 * Checks that the program's icon offers seven square sizes from 16 to 256 pixels and that each
 * renders at its exact size with something visible in it.
 */
#include "ui/app/program_icon.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

namespace {

TEST(ProgramIcon, EverySizeIsCompiledInAndDraws) {
    const QIcon icon = hubui::program_icon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        // Stops here on a mismatch, because the loops below read pixels up to size - 1.
        ASSERT_EQ(image.size(), QSize(size, size)) << size;
        // A picture that failed to load would come back empty or fully transparent.
        bool drawn = false;
        for (int y = 0; y < size && !drawn; ++y)
            for (int x = 0; x < size && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) > 0;
        EXPECT_TRUE(drawn) << size;
    }
}

}  // namespace
