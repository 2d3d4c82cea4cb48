#include "ui/auction/icons/icon_decode.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QSize>

namespace hubui::auc {

QPixmap decode_icon(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() > icon_max_bytes) return {};
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower();
    if (format != "jpeg" && format != "jpg" && format != "png") return {};
    // The size comes from the header: a picture too large is refused before its pixels are
    // allocated.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() < 1 || size.height() < 1 || size.width() > icon_max_side ||
        size.height() > icon_max_side)
        return {};
    const QImage image = reader.read();
    if (image.isNull()) return {};
    return QPixmap::fromImage(image, Qt::AutoColor);
}

}  // namespace hubui::auc
