/*
 * Checks that the profession text built into the program is compressed, equals the source file
 * byte for byte and can be read as data for the game "era".
 */
#include "ui/pages/professions/profession_resources.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QResource>
#include <QString>

#include <string_view>

#include "planners/professions/data/prof_data_reader.h"

namespace {

// Gives an empty array when the file can't be opened. Two failed reads would therefore compare
// equal, which is why the source's size is asserted before the comparison.
QByteArray read_whole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

TEST(ProfessionResources, TheClassicEraTextIsCompiledInCompressedAndWhole) {
    hubui::register_profession_resources();
    const QString name = QStringLiteral(":/professions/professions-classic.lua");
    const QResource resource(name);
    ASSERT_TRUE(resource.isValid());
    EXPECT_NE(resource.compressionAlgorithm(), QResource::NoCompression);
    // For a text of 1,000,000 bytes the stored form must stay under 250,000.
    EXPECT_LT(resource.size(), resource.uncompressedSize() / 4);

    const QByteArray compiled_in = read_whole(name);
    const QByteArray source = read_whole(QStringLiteral(CORVANE_PROFESSION_TEXT));
    ASSERT_GT(source.size(), 900'000);
    EXPECT_TRUE(compiled_in == source) << "the compiled-in text differs from the source tree's";

    // The view points into compiled_in without copying it, so that array has to outlive the read.
    const hub::ProfDataResult read = hub::read_profession_data(
        std::string_view(compiled_in.constData(), static_cast<std::size_t>(compiled_in.size())));
    ASSERT_TRUE(read.data.has_value()) << read.error;
    EXPECT_EQ(read.data->game, "era");
}

}  // namespace
