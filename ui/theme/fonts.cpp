#include "ui/theme/fonts.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>
#include <QStringList>

#include <cstddef>

#include "ui/theme/font_record.h"

// The font resources live in a static library: without this call the linker may leave out the
// object that registers them.
static bool register_font_resources() {
    Q_INIT_RESOURCE(fonts);
    return true;
}

namespace hubui::theme {
namespace {

std::size_t role_index(FontRole role) { return static_cast<std::size_t>(role); }

// The id of a font added to the font database: one compiled in uncompressed is handed over where
// it lies in the program (read from its resource it would be copied first, 2 MB for the theme's
// four, before the first frame); -1 when it cannot be added.
int add_font(const QString& file) {
    const QResource resource(file);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression && resource.data() != nullptr)
        return QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size()));
    return QFontDatabase::addApplicationFont(file);
}

}  // namespace

ThemeFonts& theme_fonts() {
    static ThemeFonts record;
    return record;
}

const FontFiles& theme_font_files() {
    static const FontFiles files = {
        QStringLiteral(":/fonts/SpectralSC-SemiBold.ttf"),
        QStringLiteral(":/fonts/Lato-Medium.ttf"),
        QStringLiteral(":/fonts/Lato-SemiBold.ttf"),
        QStringLiteral(":/fonts/Lato-Bold.ttf"),
    };
    return files;
}

int font_role_weight(FontRole role) {
    switch (role) {
        case FontRole::body:
            return 500;
        case FontRole::label:
            return 700;
        case FontRole::head:
        case FontRole::semi:
            break;
    }
    return 600;
}

bool load_fonts_into(ThemeFonts& record, const FontFiles& files) {
    if (record.tried) return record.all_loaded;
    // The font database needs a GUI application object (a plain core application would end the
    // program); until one exists, a later call tries again.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return false;
    record.tried = true;
    record.all_loaded = true;
    for (std::size_t i = 0; i < files.size(); ++i) {
        record.families[i].clear();
        const int id = add_font(files[i]);
        const QStringList families = id == -1 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            record.all_loaded = false;
            continue;
        }
        record.families[i] = families.first();
    }
    return record.all_loaded;
}

QFont font_from(const ThemeFonts& record, FontRole role, int pixel_size) {
    const QString& family = record.families[role_index(role)];
    QFont font = family.isEmpty() ? QGuiApplication::font() : QFont(family);
    font.setWeight(static_cast<QFont::Weight>(font_role_weight(role)));
    font.setPixelSize(pixel_size);
    // The headings are meant for Spectral SC, which no registry carries: plain Spectral in Qt's
    // small capitals stands in for it.
    if (role == FontRole::head && !family.isEmpty()) font.setCapitalization(QFont::SmallCaps);
    return font;
}

QString font_css_from(const ThemeFonts& record, FontRole role) {
    QString css;
    const QString& family = record.families[role_index(role)];
    if (!family.isEmpty()) css = QStringLiteral("font-family: \"") + family + QStringLiteral("\"; ");
    css += QStringLiteral("font-weight: ") + QString::number(font_role_weight(role)) + QLatin1Char(';');
    return css;
}

bool load_theme_fonts() {
    static const bool registered = register_font_resources();
    (void)registered;
    return load_fonts_into(theme_fonts(), theme_font_files());
}

QFont theme_font(FontRole role, int pixel_size) {
    load_theme_fonts();
    return font_from(theme_fonts(), role, pixel_size);
}

QString font_css(FontRole role) {
    load_theme_fonts();
    return font_css_from(theme_fonts(), role);
}

}  // namespace hubui::theme
