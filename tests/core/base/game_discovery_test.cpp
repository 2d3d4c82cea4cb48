/*
 * Builds a fake player's machine on disk and checks which game folders the search proposes and
 * which it accepts. Candidates come first, as plain paths in a fixed order, whether or not they
 * exist. find_game_folders then keeps those that hold a known flavour folder and merges different
 * routes to the same place. The fixture's folders, links, registry, launcher file and mount table
 * must agree with each other, because the expected order and counts are derived from them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/game_discovery.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

// Copies the strings out, so the result outlives strlist_free on the list.
std::vector<std::string> items(const StrList& list) {
    return std::vector<std::string>(list.items, list.items + list.count);
}

// A home folder as a player's machine has it: a plain Wine prefix whose registry and launcher
// file name the installs (one on a second drive), a Steam Proton prefix reached by two routes,
// a USB disk and a DVD under /media.
class PlatformGameDiscovery : public ::testing::Test {
protected:
    PlatformGameDiscovery() {
        roots.home = tmp.make_dir("home");
        roots.user = "player";
        roots.proc = tmp.make_dir("proc");
        // This is the parent of the mount points; the disks themselves are the folders below it
        // that the mount table lists.
        roots.media_folders = {tmp.at("media/player")};
        wine_game = tmp.make_dir("home/.wine/drive_c/Program Files (x86)/World of Warcraft");
        tmp.make_dir("home/.wine/drive_c/Program Files (x86)/World of Warcraft/_classic_era_");
        tmp.make_dir("home/.wine/drive_c/Program Files (x86)/World of Warcraft/_forever_");
        // The target is relative to dosdevices, so drive C: leads to the prefix's own drive_c.
        // That gives the same install two spellings.
        tmp.link("../drive_c", "home/.wine/dosdevices/c:");
        tmp.link(tmp.make_dir("drive-d"), "home/.wine/dosdevices/d:");
        // The DVD is reachable both as drive E: and under the media folder, so leaving it out has
        // to work on both routes.
        tmp.link(tmp.at("media/player/DVD"), "home/.wine/dosdevices/e:");
        // The path is in lower case with doubled backslashes, unlike the folder on disk, so
        // finding it takes both unescaping and a match in any letter case.
        tmp.write("home/.wine/system.reg",
                  "WINE REGISTRY Version 2\n\n"
                  "[Software\\\\Wow6432Node\\\\Blizzard Entertainment\\\\World of Warcraft] 1700000000\n"
                  "\"InstallPath\"=\"c:\\\\program files (x86)\\\\world of warcraft\\\\\"\n");
        // Two notations are mixed on purpose of coverage: one path uses forward slashes, the other
        // escaped backslashes and ends in a flavour folder that does not exist on the drive.
        tmp.write("home/.wine/drive_c/users/player/AppData/Roaming/Battle.net/Battle.net.config",
                  R"({"Client":{"Install":{"DefaultInstallPath":"D:/Games"}},)"
                  R"("Games":{"wow_forever":{"Path":"D:\\Games\\World of Warcraft\\_retail_"}}})");
        second_drive_game = tmp.make_dir("drive-d/Games/World of Warcraft");
        tmp.make_dir("drive-d/Games/World of Warcraft/_forever_");
        proton_game = tmp.make_dir(
            "home/.local/share/Steam/steamapps/compatdata/2000/pfx/drive_c/Program Files/World of Warcraft");
        tmp.make_dir(
            "home/.local/share/Steam/steamapps/compatdata/2000/pfx/drive_c/Program Files/World of Warcraft/"
            "_classic_era_");
        // This second route to the Steam folder must not make the Proton prefix count twice.
        tmp.link("../.local/share/Steam", "home/.steam/steam");
        usb_game = tmp.make_dir("media/player/My Disk/World of Warcraft");
        tmp.make_dir("media/player/My Disk/World of Warcraft/_classic_era_");
        tmp.make_dir("media/player/DVD/Games/World of Warcraft/_classic_era_");
        // A game folder with nothing but _retail_ is proposed as a candidate but is not accepted
        // as a find.
        tmp.make_dir("media/player/Retail Only/World of Warcraft/_retail_");
        // The mount table writes a space in a path as \040, so the mount point must be decoded
        // before it matches a folder. The third field is the file system type, and iso9660 marks
        // the DVD.
        roots.mounts = tmp.write("mounts", "proc /proc proc rw 0 0\n/dev/sdb1 " + tmp.at("media/player/My\\040Disk") +
                                               " ext4 rw 0 0\n/dev/sr0 " + tmp.at("media/player/DVD") +
                                               " iso9660 ro 0 0\n/dev/sdc1 " + tmp.at("media/player/Retail\\040Only") +
                                               " vfat rw 0 0\n");
    }

    test::TempFolder tmp;
    MachineRoots roots;
    std::string wine_game, second_drive_game, proton_game, usb_game;
};

TEST_F(PlatformGameDiscovery, CandidatesInSearchOrder) {
    StrList list;
    game_folder_candidates(roots, nullptr, &list);
    const std::vector<std::string> all = items(list);
    strlist_free(&list);
    const std::string wine = tmp.at("home/.wine");
    const std::string proton = tmp.at("home/.local/share/Steam/steamapps/compatdata/2000/pfx");
    const std::vector<std::string> head = {
        // the registry, mapped through the prefix's drive C: with the case found on disk
        wine + "/dosdevices/c:/Program Files (x86)/World of Warcraft",
        // the launcher's file, quoting drive D:
        wine + "/dosdevices/d:/Games/World of Warcraft",
        wine + "/dosdevices/d:/Games/World of Warcraft/_retail_",
        // the program folders of each prefix
        wine + "/drive_c/Program Files (x86)/World of Warcraft",
        wine + "/drive_c/Program Files/World of Warcraft",
        proton + "/drive_c/Program Files (x86)/World of Warcraft",
        proton + "/drive_c/Program Files/World of Warcraft",
        // the drives: C: and D: of the plain prefix (E: is a DVD), then the user's media
        wine + "/dosdevices/c:/World of Warcraft",
    };
    // Without this stop, a short list would make the range below run past its end.
    ASSERT_GE(all.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + head.size()), head);
    // The first 7 entries come from the registry, the launcher file and the program folders. Then
    // 4 places (C:, D:, My Disk and Retail Only) give 7 candidates each, so 7 + 28 = 35. The last
    // entry of head is already the first of those 28, hence the minus 1.
    EXPECT_EQ(all.size(), head.size() - 1 + 7 * 4);
    // The blocks of seven start at 7, 14, 21 and 28, so this is the first entry for drive D:.
    EXPECT_EQ(all[head.size() - 1 + 7], wine + "/dosdevices/d:/World of Warcraft");
    EXPECT_EQ(all[head.size() - 1 + 14], tmp.at("media/player/My Disk/World of Warcraft"));
    EXPECT_EQ(all[head.size() - 1 + 21], tmp.at("media/player/Retail Only/World of Warcraft"));
    for (const std::string& c : all)
        EXPECT_EQ(c.find("DVD"), std::string::npos) << c;
}

TEST_F(PlatformGameDiscovery, FoundOnceEachAndOnlyWithAFlavour) {
    StrList found;
    EXPECT_EQ(find_game_folders(roots, nullptr, nullptr, &found), 4);
    // The first candidate runs through dosdevices/c:, yet the result is the drive_c path: links
    // are resolved, and the later drive_c candidate for the same folder adds nothing.
    EXPECT_EQ(items(found), (std::vector<std::string>{wine_game, second_drive_game, proton_game, usb_game}));
    StrList flavours;
    flavour_folders_in(found.items[0], &flavours);
    EXPECT_EQ(items(flavours), (std::vector<std::string>{wine_game + "/_classic_era_", wine_game + "/_forever_"}));
    strlist_free(&flavours);
    strlist_free(&found);
}

TEST_F(PlatformGameDiscovery, ChosenFolder) {
    struct Row {
        std::string chosen;
        std::vector<std::string> expected;
    };
    // A flavour folder leads back to the game folder above it, and blanks, quotes and a line break
    // around the path are removed. A choice that does not qualify gives an empty list; the four
    // installs of the default search do not step in.
    for (const Row& r :
         {Row{second_drive_game + "/_forever_/", {second_drive_game}}, Row{" \"" + usb_game + "\"\n", {usb_game}},
          Row{tmp.at("media/player/Retail Only/World of Warcraft"), {}}, Row{tmp.at("missing"), {}}}) {
        StrList found;
        find_game_folders(roots, nullptr, r.chosen.c_str(), &found);
        EXPECT_EQ(items(found), r.expected) << r.chosen;
        strlist_free(&found);
    }
}

TEST_F(PlatformGameDiscovery, UnlistedFlavourNeedsAnInstalledLook) {
    const std::string game = tmp.make_dir("custom/World of Warcraft");
    tmp.make_dir("custom/World of Warcraft/_retail_");
    tmp.make_dir("custom/World of Warcraft/_ptr_");
    StrList flavours;
    flavour_folders_in(game.c_str(), &flavours);
    // Empty _retail_ and _ptr_ folders do not count as flavours.
    EXPECT_EQ(flavours.count, 0);
    tmp.make_dir("custom/World of Warcraft/_custom_/Interface/AddOns");
    tmp.write("custom/World of Warcraft/_custom_/WTF/Config.wtf", "");
    flavour_folders_in(game.c_str(), &flavours);
    // An AddOns folder and a Config.wtf are not enough; the folder is accepted once a program file
    // is there too, with its extension in any case.
    EXPECT_EQ(flavours.count, 0);
    tmp.write("custom/World of Warcraft/_custom_/Custom.EXE", "");
    flavour_folders_in(game.c_str(), &flavours);
    EXPECT_EQ(items(flavours), (std::vector<std::string>{game + "/_custom_"}));
    strlist_free(&flavours);
}

// The game finds its folders in any letter case under Wine, so the search does too; a name that is
// not UTF-8 in the game folder hides nothing.
TEST_F(PlatformGameDiscovery, FlavourFoldersInAnyLetterCase) {
    const std::string game = tmp.make_dir("lower/World of Warcraft");
    tmp.make_dir("lower/World of Warcraft/_Classic_Era_");
    tmp.make_dir("lower/World of Warcraft/_FOREVER_");
    tmp.make_dir("lower/World of Warcraft/_forever_");
    tmp.make_dir("lower/World of Warcraft/odd\xff");
    StrList flavours;
    flavour_folders_in(game.c_str(), &flavours);
    // The result keeps the spelling on disk. Where both _FOREVER_ and _forever_ exist, the exact
    // spelling is taken and the other is left out, so one flavour is not listed twice.
    EXPECT_EQ(items(flavours), (std::vector<std::string>{game + "/_Classic_Era_", game + "/_forever_"}));
    strlist_free(&flavours);

    const std::string custom = tmp.make_dir("lower/Custom Game");
    tmp.make_dir("lower/Custom Game/odd\xff");
    // The folders and files that make an unlisted flavour look installed are also matched in any
    // letter case.
    tmp.make_dir("lower/Custom Game/_custom_/interface/addons");
    tmp.write("lower/Custom Game/_custom_/wtf/config.wtf", "");
    tmp.write("lower/Custom Game/_custom_/Custom.exe", "");
    flavour_folders_in(custom.c_str(), &flavours);
    EXPECT_EQ(items(flavours), (std::vector<std::string>{custom + "/_custom_"}));
    strlist_free(&flavours);
}

TEST_F(PlatformGameDiscovery, GivenRootsReplaceTheDefaultSearch) {
    // B is made before A, yet A comes first in the result, so the order does not depend on
    // creation.
    tmp.make_dir("vols/B/World of Warcraft");
    tmp.make_dir("vols/A");
    const std::string direct = tmp.at("direct"), home = tmp.at("mac"), vols = tmp.at("vols");
    const GameSearchRoots given{direct.c_str(), vols.c_str(), home.c_str()};
    StrList list;
    game_folder_candidates(roots, &given, &list);
    // One candidate comes from direct, one from home, and three from each of the two volumes, 8 in
    // total. None comes from the fixture's roots, although they are still filled in. Folder A is
    // empty and still gives its three, since candidates are not checked on disk.
    EXPECT_EQ(items(list),
              (std::vector<std::string>{direct + "/World of Warcraft", home + "/Applications/World of Warcraft",
                                        vols + "/A/Applications/World of Warcraft", vols + "/A/World of Warcraft",
                                        vols + "/A/Games/World of Warcraft", vols + "/B/Applications/World of Warcraft",
                                        vols + "/B/World of Warcraft", vols + "/B/Games/World of Warcraft"}));
    strlist_free(&list);
}

TEST(PlatformGameDiscoveryText, SamePathAndNormalise) {
    StrList list;
    strlist_append(&list, "/games/World of Warcraft");
    // The comparison treats both kinds of slash as equal but does nothing else: letter case and a
    // trailing slash still make paths differ.
    EXPECT_EQ(strlist_has_path(&list, "/games/World of Warcraft"), 1);
    EXPECT_EQ(strlist_has_path(&list, "\\games\\World of Warcraft"), 1);
    // Linux folders differing in case are different folders.
    EXPECT_EQ(strlist_has_path(&list, "/games/world of warcraft"), 0);
    EXPECT_EQ(strlist_has_path(&list, "/games/World of Warcraft/"), 0);
    strlist_free(&list);
    EXPECT_EQ(strlist_has_path(&list, "/x"), 0);
    // Input that is empty once blanks and quotes are stripped gives null, the same as no input.
    EXPECT_EQ(normalise_game_folder(" \t'\"\r\n"), nullptr);
    EXPECT_EQ(normalise_game_folder(nullptr), nullptr);
}

}  // namespace
}  // namespace lw
