/*
 * Covers the steps that lead from a Wine installation to game folders: reading a registry file,
 * picking paths out of a launcher's config, parsing the mount table, mapping a Windows path into a
 * prefix and listing the prefixes. The first three work on text alone. The last two need folders
 * and symbolic links, which each test builds in its own temporary folder and names in the expected
 * results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/drives.h"
#include "core/base/launcher_config.h"
#include "core/base/wine_paths.h"
#include "core/base/wine_prefixes.h"
#include "core/base/wine_registry.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

// Written the way Wine writes system.reg: escaped '\', \x for characters outside ASCII.
constexpr const char* kSystemReg =
    "WINE REGISTRY Version 2\n"
    ";; All keys relative to \\\\Machine\n"
    "\n"
    "[Software\\\\Wow6432Node\\\\Blizzard Entertainment\\\\World of Warcraft] 1700000000\n"
    "#time=1da0000000000000\n"
    "\"GamePath\"=str(2):\"%ProgramFiles%\\\\x\"\n"
    "\"InstallPath\"=\"C:\\\\Spiele\\\\World of Warcraft\\\\\"\n"
    "\"Count\"=dword:00000001\n"
    "\n"
    "[Software\\\\Other] 1700000000\n"
    "\"InstallPath\"=\"C:\\\\Wrong\"\n"
    "@=\"default \\\"quoted\\\" caf\\x00e9 \\xd83d\\xde00\"\n";

TEST(PlatformWineRegistry, ReadsPlainStringsWithoutRegardToCase) {
    struct Row {
        const char* key;
        const char* value;
        const char* expected;  // null: no value
    };
    // The key must be given with its Wow6432Node part, as there is no fallback from the plain key.
    // GamePath and Count exist but have other types than a plain string, so they read as no value.
    // An empty value name asks for the key's default, stored as "@", and its two \x escapes for a
    // surrogate pair come out as one four-byte UTF-8 character.
    for (const Row& r : {
             Row{"SOFTWARE\\WOW6432Node\\Blizzard Entertainment\\World of Warcraft", "InstallPath",
                 "C:\\Spiele\\World of Warcraft\\"},
             Row{"software\\wow6432node\\blizzard entertainment\\world of warcraft", "INSTALLPATH",
                 "C:\\Spiele\\World of Warcraft\\"},
             Row{"SOFTWARE\\Blizzard Entertainment\\World of Warcraft", "InstallPath", nullptr},
             Row{"Software\\Wow6432Node\\Blizzard Entertainment\\World of Warcraft", "GamePath", nullptr},
             Row{"Software\\Wow6432Node\\Blizzard Entertainment\\World of Warcraft", "Count", nullptr},
             Row{"Software\\Wow6432Node\\Blizzard Entertainment\\World of Warcraft", "Missing", nullptr},
             Row{"Software\\Other", "", "default \"quoted\" caf\xc3\xa9 \xf0\x9f\x98\x80"},
         }) {
        const auto read = registry_string(kSystemReg, r.key, r.value);
        if (r.expected == nullptr) {
            EXPECT_FALSE(read.has_value()) << r.key << " " << r.value;
        } else {
            EXPECT_EQ(read.value_or("(none)"), r.expected) << r.key << " " << r.value;
        }
    }
}

TEST(PlatformLauncherConfig, QuotedDrivePaths) {
    // In a raw string the doubled backslashes stay doubled, so they are JSON escapes for single
    // ones.
    const char* text = R"({"Client":{"Install":{"DefaultInstallPath":"D:/Games"},"x":"relative\\path"},)"
                       R"("Games":{"wow":"D:\\Games\\World of Warcraft\\_retail_"},"e":"E:\\WORLD OF WARCRAFT",)"
                       R"("f":"F:\\World of Warcraft Backup","g":"C:"})";
    // Paths come out with backslashes, in the order of the text. A path that has the game's folder
    // name as a whole part, in any case, stays as it is; others get the name added, so D:/Games
    // becomes D:\Games\World of Warcraft. "World of Warcraft Backup" is a different part and gets
    // it too. The relative path and the bare "C:" give nothing.
    EXPECT_EQ(launcher_config_paths(text),
              (std::vector<std::string>{"D:\\Games\\World of Warcraft", "D:\\Games\\World of Warcraft\\_retail_",
                                        "E:\\WORLD OF WARCRAFT", "F:\\World of Warcraft Backup\\World of Warcraft"}));
    EXPECT_TRUE(launcher_config_paths("\"unclosed D:/x").empty());
}

TEST(PlatformDrives, MountTable) {
    const auto mounts = parse_mounts(
        "proc /proc proc rw 0 0\n/dev/sdb1 /media/player/My\\040Disk ext4 rw 0 0\n"
        "/dev/sr0 /media/player/DVD iso9660 ro 0 0\nbroken\n");
    // The line "broken" has too few fields and is skipped, which leaves three of the four. In the
    // mount table a space is written as the octal escape \040 and must be turned back.
    ASSERT_EQ(mounts.size(), 3u);
    EXPECT_EQ(mounts[1].mount_point, "/media/player/My Disk");
    EXPECT_EQ(mounts[1].type, "ext4");
    EXPECT_TRUE(is_optical_file_system("iso9660"));
    EXPECT_TRUE(is_optical_file_system("udf"));
    EXPECT_FALSE(is_optical_file_system("nfs4"));
    EXPECT_TRUE(is_pseudo_file_system("sysfs"));
    EXPECT_FALSE(is_pseudo_file_system("cifs"));
    EXPECT_FALSE(is_pseudo_file_system("tmpfs"));  // a RAM disk is searched like any drive
}

TEST(PlatformWinePaths, MapsDrivePathsThroughDosdevicesIgnoringCase) {
    test::TempFolder tmp;
    const std::string prefix = tmp.make_dir("prefix");
    tmp.make_dir("prefix/drive_c/Program Files (x86)/World of Warcraft");
    // The first argument is the link's target, the second its place. This target is relative to
    // the dosdevices folder, whereas the one for d: is absolute and leads out of the prefix.
    tmp.link("../drive_c", "prefix/dosdevices/c:");
    tmp.make_dir("other/Games");
    tmp.link(tmp.at("other"), "prefix/dosdevices/d:");
    struct Row {
        const char* windows;
        std::string expected;
    };
    // Results keep the path through dosdevices and do not resolve the link. Parts that exist take
    // their spelling from the disk, so "games" becomes "Games"; from the first part that does not
    // exist, the rest is kept as given. A drive without a link and a path without a drive both
    // give an empty string.
    for (const Row& r : {
             Row{"c:\\PROGRAM FILES (X86)\\world of warcraft\\",
                 tmp.at("prefix/dosdevices/c:/Program Files (x86)/World of Warcraft")},
             Row{"D:/games/Missing/Part", tmp.at("prefix/dosdevices/d:/Games/Missing/Part")},
             Row{"E:\\x", ""},
             Row{"relative\\x", ""},
         }) {
        EXPECT_EQ(windows_path_in_prefix(prefix, r.windows), r.expected) << r.windows;
    }
    // A prefix without dosdevices still has drive C:.
    tmp.make_dir("bare/drive_c/Games");
    EXPECT_EQ(windows_path_in_prefix(tmp.at("bare"), "C:\\games"), tmp.at("bare/drive_c/Games"));
}

TEST(PlatformWinePrefixes, FixedOrderWithoutRepeats) {
    test::TempFolder tmp;
    MachineRoots roots;
    roots.home = tmp.make_dir("home");
    // Created in another order than the one expected below: within Games the result is sorted by
    // name, so another comes before battlenet.
    for (const char* prefix : {"home/.wine", "home/Games/battlenet", "home/Games/another",
                               "home/.local/share/Steam/steamapps/compatdata/2000/pfx",
                               "home/.local/share/bottles/bottles/Gaming", "elsewhere"}) {
        tmp.make_dir(std::string(prefix) + "/drive_c");
    }
    // Has no drive_c folder, so it must not be listed.
    tmp.make_dir("home/Games/not-a-prefix");
    // Makes the Steam folder reachable by a second path, so the prefix inside it can be found
    // twice but must be listed once.
    tmp.link("../.local/share/Steam", "home/.steam/steam");
    roots.wine_prefix = tmp.at("elsewhere");
    EXPECT_EQ(known_wine_prefixes(roots),
              (std::vector<std::string>{tmp.at("elsewhere"), tmp.at("home/.wine"), tmp.at("home/Games/another"),
                                        tmp.at("home/Games/battlenet"),
                                        tmp.at("home/.local/share/Steam/steamapps/compatdata/2000/pfx"),
                                        tmp.at("home/.local/share/bottles/bottles/Gaming")}));
    // Now the configured prefix is one of the usual ones, written with a trailing slash. It comes
    // first without the slash and is not repeated in its usual place. The folder "elsewhere" was
    // known through this setting alone, so five of the six remain.
    roots.wine_prefix = tmp.at("home/.wine/");
    EXPECT_EQ(known_wine_prefixes(roots).front(), tmp.at("home/.wine"));
    EXPECT_EQ(known_wine_prefixes(roots).size(), 5u);
}

}  // namespace
}  // namespace lw
