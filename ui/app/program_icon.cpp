#include "ui/app/program_icon.h"

#include <QString>

// The pictures live in the static window library: without this call the linker may leave out the
// object that registers them.
static void register_icon_resources() { Q_INIT_RESOURCE(icons); }

namespace hubui {

QIcon program_icon() {
    register_icon_resources();
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icon/corvane-hub-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace hubui
