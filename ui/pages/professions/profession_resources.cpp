#include "ui/pages/professions/profession_resources.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

// The texts live in the static pages library: without this call the linker may leave out the
// object that registers them.
static void register_professions_qrc() { Q_INIT_RESOURCE(professions); }

namespace hubui {

void register_profession_resources() { register_professions_qrc(); }

namespace prof {

ProfessionTexts profession_texts_from_resources() {
    register_profession_resources();
    // This build ships Classic Era data only; a WoW Forever text is read the day one is compiled in.
    static const struct {
        const char* game;
        const char* path;
    } resources[] = {
        {"era", ":/professions/professions-classic.lua"},
        {"forever", ":/professions/professions-forever.lua"},
    };
    ProfessionTexts texts;
    for (const auto& resource : resources) {
        QFile file(QString::fromLatin1(resource.path));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = file.readAll();
        texts[resource.game] = std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return texts;
}

}  // namespace prof
}  // namespace hubui
