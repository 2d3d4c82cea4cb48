/*
 * Checks how the price region is found. region_from_config_wtf takes it from the portal line of
 * one game folder's Config.wtf and gives an empty text when there is no usable answer.
 * price_region puts the sources in order: a known region from the settings, then the first WoW
 * Forever folder with a known one, then "us". The tests use real files in temporary folders.
 */
#include "prices/settings/game_region.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/platform/file_system.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

using test::TempFolder;

TEST(GameRegion, FromTheFirstPortalLine) {
    // The first portal line decides even when its value is unusable, so a later "us" does not
    // rescue "cn", an empty value or an open quote. The words before the value must match byte for
    // byte, and the value may have no spaces around it. One carriage return at the end of a line
    // is removed; a second one spoils the value.
    const struct {
        std::string text;
        std::string region;
    } cases[] = {
        {"SET portal \"EU\"\n", "eu"},
        {"SET portal \"us\"\r\nSET textLocale \"enUS\"\r\n", "us"},
        {"SET locale x\nSET portal kr", "kr"},
        {"SET portal TW\n", "tw"},
        {"SET portal \"cn\"\nSET portal \"us\"\n", ""},
        {"SET portal \"\"\nSET portal \"us\"\n", ""},
        {"SET portal \"eu\nSET portal \"us\"\n", ""},
        {"SET portal  \"eu\"\n", ""},
        {"set portal \"eu\"\n", ""},
        {"SET Portal \"eu\"\n", ""},
        {" SET portal \"eu\"\n", ""},
        {"SET portal \"eu\" \n", ""},
        // Not longer than 10 bytes, so not a portal line: the later one decides.
        {"SET portal\nSET portal eu\n", "eu"},
        {"SET portal \n", ""},
        {"SET portal \"EU\"\r\r\n", ""},
        {"", ""},
        {"\n\n\n", ""},
    };
    TempFolder dir;
    std::unique_ptr<IFileSystem> fs = make_real_file_system();
    const WowFlavor flavour{Flavor::forever, dir.make_dir("World of Warcraft/_forever_")};
    for (const auto& c : cases) {
        // The same file is overwritten for each case, so a result remembered from an earlier read
        // would show up as a failure.
        dir.write("World of Warcraft/_forever_/WTF/Config.wtf", c.text);
        EXPECT_EQ(region_from_config_wtf(fs.get(), flavour), c.region) << c.text;
    }
}

TEST(GameRegion, MissingLargeOrWineSpelledFiles) {
    TempFolder dir;
    std::unique_ptr<IFileSystem> fs = make_real_file_system();
    const WowFlavor flavour{Flavor::forever, dir.make_dir("game/_forever_")};
    // No Config.wtf has been written yet, so this is the case of a missing file.
    EXPECT_EQ(region_from_config_wtf(fs.get(), flavour), "");
    EXPECT_EQ(region_from_config_wtf(nullptr, flavour), "");

    // Wine finds the file in any letter case, and so does the region.
    dir.write("game/_forever_/wtf/config.wtf", "SET portal \"eu\"\n");
    EXPECT_EQ(region_from_config_wtf(fs.get(), flavour), "eu");

    // Exactly 1 MiB is read; one byte more is not.
    std::string text = "SET portal \"eu\"\n";
    // Padding with newlines leaves the portal line at the start. Only the size changes between the
    // two reads, so the empty result below comes from the limit and not from the content.
    text.resize(1'048'576, '\n');
    dir.write("game/_forever_/wtf/config.wtf", text);
    EXPECT_EQ(region_from_config_wtf(fs.get(), flavour), "eu");
    text += '\n';
    dir.write("game/_forever_/wtf/config.wtf", text);
    EXPECT_EQ(region_from_config_wtf(fs.get(), flavour), "");

    // A folder where the file should be.
    TempFolder other;
    // The path exists but is a folder, which must give an empty region and not an error.
    other.make_dir("f/_forever_/WTF/Config.wtf");
    EXPECT_EQ(region_from_config_wtf(fs.get(), WowFlavor{Flavor::forever, other.at("f/_forever_")}), "");
}

TEST(GameRegion, PriceRegion) {
    TempFolder dir;
    std::unique_ptr<IFileSystem> fs = make_real_file_system();
    dir.write("a/_classic_era_/WTF/Config.wtf", "SET portal \"KR\"\n");
    dir.write("a/_forever_/WTF/Config.wtf", "SET portal \"cn\"\n");
    dir.write("b/_forever_/WTF/Config.wtf", "SET portal \"EU\"\n");
    dir.write("c/_forever_/WTF/Config.wtf", "SET portal \"TW\"\n");
    // The first folder has a known region but is not WoW Forever, and the second is WoW Forever
    // with the unknown "cn". Both are passed over, and "eu" from the third is taken before "tw"
    // from the fourth.
    const std::vector<WowFlavor> installs{{Flavor::classic_era, dir.at("a/_classic_era_")},
                                          {Flavor::forever, dir.at("a/_forever_")},
                                          {Flavor::forever, dir.at("b/_forever_")},
                                          {Flavor::forever, dir.at("c/_forever_")}};
    PriceConfigRead settings;
    // Only a WoW Forever folder's region counts, the first one known.
    EXPECT_EQ(price_region(fs.get(), settings, installs), "eu");
    settings.region = "tw";
    EXPECT_EQ(price_region(fs.get(), settings, installs), "tw");
    // An unknown region in the settings is treated as if none were set, so the folders are asked
    // again.
    settings.region = "cn";
    EXPECT_EQ(price_region(fs.get(), settings, installs), "eu");
    // With just the classic folder left, no source gives a region and the default applies.
    EXPECT_EQ(price_region(fs.get(), settings, {installs[0]}), "us");
    EXPECT_EQ(price_region(nullptr, PriceConfigRead{}, installs), "us");
}

}  // namespace
}  // namespace lw
