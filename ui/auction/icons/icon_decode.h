#pragma once

// Turns the bytes of an icon file or download into a picture. What the bytes are is read from the
// bytes themselves, never from a name or a header the server sent.

#include <QByteArray>
#include <QPixmap>
#include <QtGlobal>

namespace hubui::auc {

// The most bytes and pixels (each side) an icon may have.
inline constexpr qint64 icon_max_bytes = 256 * 1024;
inline constexpr int icon_max_side = 512;

// A null pixmap unless the bytes (1 to icon_max_bytes) are a JPEG or PNG picture of 1 to
// icon_max_side pixels each way that decodes. GUI thread only (it makes a QPixmap).
QPixmap decode_icon(const QByteArray& bytes);

}  // namespace hubui::auc
