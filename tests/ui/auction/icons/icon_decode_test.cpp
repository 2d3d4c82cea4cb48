/*
 * Hands encoded bytes to decode_icon and checks the pixmap that comes back: its size for an
 * accepted picture, null for a refused one, and in the second test its colour. The bytes come from
 * picture_bytes, which encodes one plain colour; the format is not passed on, so decode_icon has
 * to find it in the bytes.
 */
#include "ui/auction/icons/icon_decode.h"

#include <gtest/gtest.h>

#include <QImage>

#include "tests/ui/auction/icons/icon_test_support.h"

namespace hubui::auc {
namespace {

using test::picture_bytes;

TEST(DecodeIcon, TakesJpegAndPngByContentWithinTheCaps) {
    const QColor red(200, 40, 40);
    // A PNG padded at its end: still a picture, judged by its byte count.
    QByteArray padded_to_cap = picture_bytes(4, 4, red, "PNG");
    padded_to_cap.append(QByteArray(icon_max_bytes - padded_to_cap.size(), '\0'));
    // One zero byte more than the padded picture and otherwise the same, so the refusal can come
    // from the length alone.
    const QByteArray over_cap = padded_to_cap + QByteArray(1, '\0');
    const struct {
        const char* what;
        QByteArray bytes;
        QSize size;  // empty: no picture
    } cases[] = {
        {"PNG", picture_bytes(8, 6, red, "PNG"), QSize(8, 6)},
        {"JPEG", picture_bytes(8, 6, red, "JPEG"), QSize(8, 6)},
        {"PNG of 512 by 512", picture_bytes(512, 512, red, "PNG"), QSize(512, 512)},
        {"PNG of 1 by 1", picture_bytes(1, 1, red, "PNG"), QSize(1, 1)},
        {"PNG of 256 KiB", padded_to_cap, QSize(4, 4)},
        {"PNG one byte over 256 KiB", over_cap, QSize()},
        {"PNG 513 wide", picture_bytes(513, 1, red, "PNG"), QSize()},
        {"PNG 513 high", picture_bytes(1, 513, red, "PNG"), QSize()},
        {"JPEG 513 wide", picture_bytes(513, 2, red, "JPEG"), QSize()},
        {"BMP", picture_bytes(8, 8, red, "BMP"), QSize()},
        {"PPM", picture_bytes(8, 8, red, "PPM"), QSize()},
        {"empty", QByteArray(), QSize()},
        {"text", QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"/>"), QSize()},
        {"a PNG cut short", picture_bytes(64, 64, red, "PNG").left(60), QSize()},
    };
    for (const auto& c : cases) {
        const QPixmap pixmap = decode_icon(c.bytes);
        if (c.size.isEmpty()) {
            EXPECT_TRUE(pixmap.isNull()) << c.what;
        } else {
            // Ends the test on a null pixmap, so later rows are not tried; a wrong size is noted
            // and the loop goes on.
            ASSERT_FALSE(pixmap.isNull()) << c.what;
            EXPECT_EQ(pixmap.size(), c.size) << c.what;
        }
    }
}

TEST(DecodeIcon, KeepsThePixels) {
    const QPixmap pixmap = decode_icon(picture_bytes(3, 3, QColor(10, 200, 30), "PNG"));
    ASSERT_FALSE(pixmap.isNull());
    // PNG is lossless, so the colour can be compared exactly; JPEG could shift it.
    EXPECT_EQ(pixmap.toImage().pixelColor(1, 1), QColor(10, 200, 30));
}

}  // namespace
}  // namespace hubui::auc
