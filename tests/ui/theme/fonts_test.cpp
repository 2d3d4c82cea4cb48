/*
 * Checks that the theme's fonts load, that each role gets the right family, weight and capitals,
 * and what is left when a file cannot be used. The first tests go through load_theme_fonts and the
 * record behind theme_fonts, which the whole process shares. The later ones fill their own
 * ThemeFonts through load_fonts_into, so a failed load there does not touch the shared record.
 * From either record, a role's family leads to a QFont or to a style sheet declaration.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QString>

#include <cstddef>

#include "tests/support/temp_folder.h"
#include "ui/theme/font_record.h"
#include "ui/theme/fonts.h"

namespace hubui::theme {
namespace {

struct RoleCase {
    FontRole role;
    const char* name;
    int weight;
};

// The weight belongs to the role and not to the file: it is expected in the QFont, in the CSS, and
// also when the family failed to load.
const RoleCase roles[] = {
    {FontRole::head, "head", 600},
    {FontRole::body, "body", 500},
    {FontRole::semi, "semi", 600},
    {FontRole::label, "label", 700},
};

// The role's enum value is the index into families, and into FontFiles in the tests below, so the
// order of FontRole and of both arrays must stay in step.
QString family_of(const ThemeFonts& record, FontRole role) { return record.families[static_cast<std::size_t>(role)]; }

TEST(ThemeFonts, AllFourLoadFromTheResources) {
    ASSERT_TRUE(load_theme_fonts());
    for (const QString& file : theme_font_files())
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    const ThemeFonts& record = theme_fonts();
    EXPECT_TRUE(record.tried);
    EXPECT_TRUE(record.all_loaded);
    for (const RoleCase& c : roles)
        EXPECT_FALSE(family_of(record, c.role).isEmpty()) << c.name;
    EXPECT_TRUE(family_of(record, FontRole::head).contains(QStringLiteral("Spectral")));
    EXPECT_TRUE(family_of(record, FontRole::body).contains(QStringLiteral("Lato")));
    // A second call answers from the record.
    EXPECT_TRUE(load_theme_fonts());
}

TEST(ThemeFonts, RoleFontsUseTheLoadedFamilies) {
    ASSERT_TRUE(load_theme_fonts());
    for (const RoleCase& c : roles) {
        const QFont font = theme_font(c.role, 17);
        EXPECT_EQ(font.family(), family_of(theme_fonts(), c.role)) << c.name;
        EXPECT_EQ(font.weight(), c.weight) << c.name;
        EXPECT_EQ(font.pixelSize(), 17) << c.name;
        EXPECT_FALSE(font.italic()) << c.name;
        // The font database really draws with the loaded file, not a stand-in: otherwise every
        // glyph on a machine without fonts would be an empty box.
        EXPECT_EQ(QFontInfo(font).family(), font.family()) << c.name;
        EXPECT_TRUE(QFontMetrics(font).inFont(QLatin1Char('g'))) << c.name;
    }
}

TEST(ThemeFonts, HeadIsDrawnInSmallCapitals) {
    // Before anything else asked for a font: theme_font loads the fonts itself.
    EXPECT_EQ(theme_font(FontRole::head, 22).capitalization(), QFont::SmallCaps);
    for (FontRole role : {FontRole::body, FontRole::semi, FontRole::label}) {
        EXPECT_EQ(theme_font(role, 22).capitalization(), QFont::MixedCase);
    }
}

TEST(ThemeFonts, CssOfALoadedFamily) {
    ASSERT_TRUE(load_theme_fonts());
    for (const RoleCase& c : roles) {
        // The family name is quoted because it may hold spaces, and the declaration ends in a
        // semicolon so that more declarations can follow it directly, as the digit spans rely on.
        const QString want = QStringLiteral("font-family: \"") + family_of(theme_fonts(), c.role) +
                             QStringLiteral("\"; font-weight: ") + QString::number(c.weight) + QLatin1Char(';');
        EXPECT_EQ(font_css(c.role), want) << c.name;
    }
}

TEST(ThemeFonts, MissingOrBrokenFileLeavesItsRoleOnTheApplicationFont) {
    const lw::test::TempFolder folder;
    FontFiles files = theme_font_files();
    // Two different failures: this path does not exist, while the head file below exists but holds
    // no font. Both must end in an empty family for their role.
    files[static_cast<std::size_t>(FontRole::body)] = QStringLiteral(":/fonts/No-Such-Font.ttf");
    files[static_cast<std::size_t>(FontRole::head)] =
        QString::fromStdString(folder.write("SpectralSC-SemiBold.ttf", "not a font file"));
    ThemeFonts record;
    EXPECT_FALSE(load_fonts_into(record, files));
    EXPECT_TRUE(record.tried);
    EXPECT_FALSE(record.all_loaded);
    EXPECT_TRUE(family_of(record, FontRole::body).isEmpty());
    EXPECT_TRUE(family_of(record, FontRole::head).isEmpty());
    // One bad file must not stop the others from loading, although the call as a whole reports
    // false.
    EXPECT_FALSE(family_of(record, FontRole::semi).isEmpty());

    // Without a family the declaration keeps only the weight, so the text falls back to the
    // application's font instead of naming an empty family.
    EXPECT_EQ(font_css_from(record, FontRole::body), QStringLiteral("font-weight: 500;"));
    EXPECT_EQ(font_css_from(record, FontRole::head), QStringLiteral("font-weight: 600;"));
    EXPECT_TRUE(font_css_from(record, FontRole::semi).startsWith(QStringLiteral("font-family: \"")));

    const QFont body = font_from(record, FontRole::body, 13);
    EXPECT_EQ(body.family(), QGuiApplication::font().family());
    EXPECT_EQ(body.weight(), 500);
    EXPECT_EQ(body.pixelSize(), 13);
    // Small capitals belong to the Spectral stand-in only.
    EXPECT_EQ(font_from(record, FontRole::head, 22).capitalization(), QFont::MixedCase);

    // The record was tried: a later call reports the same without loading again.
    EXPECT_FALSE(load_fonts_into(record, theme_font_files()));
    EXPECT_TRUE(family_of(record, FontRole::body).isEmpty());
}

// The theme's fonts are taken from the program where they lie; a font from a file on disk is read.
TEST(ThemeFonts, AFontFileOnDiskLoadsAsTheCompiledInOne) {
    QFile compiled(theme_font_files()[static_cast<std::size_t>(FontRole::body)]);
    ASSERT_TRUE(compiled.open(QIODevice::ReadOnly));
    // The bytes are copied unchanged into a file on disk. The std::string made from them carries
    // its own length, so zero bytes inside the font do not cut it short.
    const QByteArray bytes = compiled.readAll();
    const lw::test::TempFolder folder;
    FontFiles files = theme_font_files();
    files[static_cast<std::size_t>(FontRole::body)] =
        QString::fromStdString(folder.write("Lato-Medium.ttf", bytes.toStdString()));
    ThemeFonts record;
    EXPECT_TRUE(load_fonts_into(record, files));
    // A second record of its own, loaded from the unchanged list, gives the families to compare
    // with.
    ThemeFonts compiled_in;
    EXPECT_TRUE(load_fonts_into(compiled_in, theme_font_files()));
    for (const FontRole role : {FontRole::body, FontRole::head, FontRole::semi, FontRole::label})
        EXPECT_EQ(family_of(record, role), family_of(compiled_in, role));
    // Two failed loads would both give an empty family and compare equal, so the body family must
    // also hold a name.
    EXPECT_FALSE(family_of(record, FontRole::body).isEmpty());
}

}  // namespace
}  // namespace hubui::theme
