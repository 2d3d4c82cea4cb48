/*
 * Exercises the lookup of World of Warcraft installs, of the flavour folders inside them and of
 * the saved-variables files below a flavour folder. The lookup tests build a real directory tree
 * in a temporary folder, run the finder over it and compare the returned records in order, so both
 * the selection and the sorting are pinned down. One table-driven test works on hand-built records
 * instead and checks how validity, paths and table names follow from the fields. Nearly every tree
 * mixes entries that must be found with decoys that must not be.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

// Appending the legacy flag puts it into the list comparisons, beside the path that depends on it.
// The parentheses are required because + binds tighter than ?:, which would otherwise take the
// joined string as its condition.
std::string describe(const SavedVarsFile& file) { return file.relative_path() + (file.legacy ? " (legacy)" : ""); }

// Expected order: accounts by byte value (ACCT1, Zulu, alpha), and within an account its own files
// before those of its characters. That is why ACCT1/SavedVariables comes ahead of ACCT1/Ashen
// although 'A' sorts before 'S'. Within one folder the current file precedes the legacy one.
TEST(SavedVarsFiles, FindsTheFilesOfAFlavourFolderInTheFixedOrder) {
    test::TempFolder tmp;
    const std::string flavour = tmp.make_dir("World of Warcraft/_classic_era_");
    const auto put = [&](const std::string& relative) {
        // The content defines none of the addon's tables, yet the files are expected in the
        // result, so the finder has to go by place and name and not by what a file holds.
        tmp.write("World of Warcraft/_classic_era_/WTF/Account/" + relative, "X = 1\n");
    };
    // Written out of order on purpose: the listing's byte order decides, so 'Z' comes before 'a'.
    put("alpha/SavedVariables/CorvaneSuite.lua");
    put("ACCT1/Mistvale/Bren/SavedVariables/Lanternway.lua");
    put("ACCT1/Mistvale/Aldra/SavedVariables/Lanternway.lua");
    put("ACCT1/Mistvale/Aldra/SavedVariables/CorvaneSuite.lua");
    put("ACCT1/Ashen/Zed/SavedVariables/CorvaneSuite.lua");
    put("ACCT1/SavedVariables/Lanternway.lua");
    put("ACCT1/SavedVariables/CorvaneSuite.lua");
    put("Zulu/Mistvale/Cyra/SavedVariables/CorvaneSuite.lua");
    // Never taken: the account's own SavedVariables folder as a realm, names that are not plain
    // path components, a file where a folder belongs, a folder where the file belongs.
    put("ACCT1/SavedVariables/Decoy/SavedVariables/CorvaneSuite.lua");
    // The names with ':' or a tab need a file system that accepts them, as the usual ones on Linux
    // do. Each bad name sits at a different level: realm here, then two characters, then an
    // account.
    put("ACCT1/a:b/Cyra/SavedVariables/CorvaneSuite.lua");
    put("ACCT1/Mistvale/Tab\tName/SavedVariables/CorvaneSuite.lua");
    put("ACCT1/Mistvale/x:y/SavedVariables/CorvaneSuite.lua");
    put("acct:2/SavedVariables/CorvaneSuite.lua");
    // A plain file at the level where realm folders are expected; the next line does the same at
    // the account level.
    put("ACCT1/notes.txt");
    put("FileAccount");
    // Here the folder carries the name of the wanted file. Zulu still appears in the expected list
    // through Cyra, so an unusable account-wide entry must not drop the rest of that account.
    tmp.make_dir("World of Warcraft/_classic_era_/WTF/Account/Zulu/SavedVariables/CorvaneSuite.lua");

    auto fs = make_real_file_system();
    const std::vector<SavedVarsFile> found = find_saved_vars_files(*fs, WowFlavor{Flavor::classic_era, flavour});
    std::vector<std::string> got;
    for (const SavedVarsFile& file : found) {
        EXPECT_TRUE(file.is_valid());
        EXPECT_EQ(file.folder, flavour);
        EXPECT_EQ(file.flavor, Flavor::classic_era);
        got.push_back(describe(file));
    }
    const std::vector<std::string> expected = {
        "WTF/Account/ACCT1/SavedVariables/CorvaneSuite.lua",
        "WTF/Account/ACCT1/SavedVariables/Lanternway.lua (legacy)",
        "WTF/Account/ACCT1/Ashen/Zed/SavedVariables/CorvaneSuite.lua",
        "WTF/Account/ACCT1/Mistvale/Aldra/SavedVariables/CorvaneSuite.lua",
        "WTF/Account/ACCT1/Mistvale/Aldra/SavedVariables/Lanternway.lua (legacy)",
        "WTF/Account/ACCT1/Mistvale/Bren/SavedVariables/Lanternway.lua (legacy)",
        "WTF/Account/Zulu/Mistvale/Cyra/SavedVariables/CorvaneSuite.lua",
        "WTF/Account/alpha/SavedVariables/CorvaneSuite.lua",
    };
    EXPECT_EQ(got, expected);
    // ASSERT rather than EXPECT, because the lines below index into found and would read past its
    // end if the list came back short.
    ASSERT_EQ(found.size(), expected.size());
    // Entry 3 is the first one for Aldra. Scope 1 marks a per-character file with realm and
    // character filled in; scope 0 marks an account-wide one, where both stay empty.
    EXPECT_EQ(found[3].scope, 1);
    EXPECT_EQ(found[3].realm, "Mistvale");
    EXPECT_EQ(found[3].character, "Aldra");
    EXPECT_EQ(found[0].scope, 0);
    EXPECT_TRUE(found[0].realm.empty() && found[0].character.empty());
    EXPECT_EQ(found[0].full_path(), flavour + "/WTF/Account/ACCT1/SavedVariables/CorvaneSuite.lua");
}

// Under Wine the game reads "wtf/account/<account>/savedvariables/corvanesuite.lua" as well. Names
// that are not UTF-8 beside the accounts, realms and files are passed over.
TEST(SavedVarsFiles, FindsTheFilesInTheLetterCaseTheyHave) {
    test::TempFolder tmp;
    const std::string flavour = tmp.make_dir("World of Warcraft/_Classic_Era_");
    const auto put = [&](const std::string& relative) {
        tmp.write("World of Warcraft/_Classic_Era_/wtf/account/" + relative, "X = 1\n");
    };
    put("ACCT1/savedvariables/corvanesuite.lua");
    put("ACCT1/Mistvale/Aldra/SAVEDVARIABLES/CorvaneSuite.lua");
    put("ACCT1/Mistvale/Aldra/SAVEDVARIABLES/lanternway.LUA");
    // The account's own folder in another spelling is never a realm either.
    put("ACCT2/savedVariables/Decoy/SavedVariables/CorvaneSuite.lua");
    // The bytes 0xFE and 0xFF never occur in valid UTF-8. The three odd names cover a realm, a
    // file beside a wanted one, and an account.
    put("ACCT1/odd\xfe/Cyra/SavedVariables/CorvaneSuite.lua");
    put("ACCT1/savedvariables/odd\xff.lua");
    put("odd\xff/SavedVariables/CorvaneSuite.lua");

    auto fs = make_real_file_system();
    const std::vector<SavedVarsFile> found = find_saved_vars_files(*fs, WowFlavor{Flavor::classic_era, flavour});
    std::vector<std::string> got;
    std::vector<std::string> on_disk;
    for (const SavedVarsFile& file : found) {
        EXPECT_TRUE(file.is_valid());
        got.push_back(describe(file));
        // Cuts off the flavour folder and the '/' after it, leaving the part whose spelling may
        // differ from relative_path().
        on_disk.push_back(file.path_on_disk(fs.get()).substr(flavour.size() + 1));
    }
    // The parentheses around the vector keep the preprocessor from splitting the braced list at
    // its commas into extra macro arguments. The paths here have the fixed spelling, whatever the
    // disk says; the next check has the spelling on disk.
    EXPECT_EQ(got, (std::vector<std::string>{
                       "WTF/Account/ACCT1/SavedVariables/CorvaneSuite.lua",
                       "WTF/Account/ACCT1/Mistvale/Aldra/SavedVariables/CorvaneSuite.lua",
                       "WTF/Account/ACCT1/Mistvale/Aldra/SavedVariables/Lanternway.lua (legacy)",
                   }));
    EXPECT_EQ(on_disk, (std::vector<std::string>{
                           "wtf/account/ACCT1/savedvariables/corvanesuite.lua",
                           "wtf/account/ACCT1/Mistvale/Aldra/SAVEDVARIABLES/CorvaneSuite.lua",
                           "wtf/account/ACCT1/Mistvale/Aldra/SAVEDVARIABLES/lanternway.LUA",
                       }));
    // A file that is not there yet would be made in the folders that are, under its exact name.
    SavedVarsFile legacy = found.at(0);
    // Switching the flag on the copy changes the file name it stands for to Lanternway.lua, which
    // ACCT1/savedvariables does not contain. The folders therefore resolve to their lower-case
    // spelling while the last part stays exact.
    legacy.legacy = true;
    EXPECT_EQ(legacy.path_on_disk(fs.get()), flavour + "/wtf/account/ACCT1/savedvariables/Lanternway.lua");
    // Without a file system there is nothing to look names up in, so the result is the fixed
    // spelling.
    EXPECT_EQ(legacy.path_on_disk(nullptr), legacy.full_path());
}

// Both an existing flavour folder with nothing in it and a path for which no folder is made give
// an empty list, not an error.
TEST(SavedVarsFiles, AFlavourFolderWithoutAccountsHasNoFiles) {
    test::TempFolder tmp;
    auto fs = make_real_file_system();
    EXPECT_TRUE(find_saved_vars_files(*fs, WowFlavor{Flavor::forever, tmp.make_dir("g/_forever_")}).empty());
    EXPECT_TRUE(find_saved_vars_files(*fs, WowFlavor{Flavor::forever, tmp.at("missing/_forever_")}).empty());
}

TEST(SavedVarsFiles, RecordRules) {
    // One row of the table: a record and what its methods must return. The record is filled by
    // position as folder, flavour, legacy, scope, account, realm, character; the last three are
    // all strings, so swapping them still compiles.
    struct Case {
        SavedVarsFile file;
        bool valid;
        std::string relative;
        std::vector<std::string> tables;
        std::string install;
    };
    const std::string era = "D:/Games/World of Warcraft/_classic_era_";
    const std::string forever = "D:/Games/World of Warcraft/_forever_";
    const std::vector<std::string> account_tables = {"CorvaneSuiteDB", "CorvaneSuiteAuctionDB",
                                                     "CorvaneSuiteReportsDB"};
    // The last component of the folder must match the flavour in any letter case, with no trailing
    // '/'. Scope 1 needs a plain realm and character name, while an account-wide record must not
    // carry a realm. The install folder is the parent of the flavour folder, so a bare "_forever_"
    // gives an empty string.
    const Case cases[] = {
        {{era, Flavor::classic_era, false, 0, "A", "", ""},
         true,
         "WTF/Account/A/SavedVariables/CorvaneSuite.lua",
         account_tables,
         "D:/Games/World of Warcraft"},
        {{forever, Flavor::forever, true, 0, "A", "", ""},
         true,
         "WTF/Account/A/SavedVariables/Lanternway.lua",
         {"LanternwayDB", "LanternwayAuctionDB", "LanternwayReportsDB"},
         "D:/Games/World of Warcraft"},
        {{forever, Flavor::forever, true, 1, "A", "R", "C"},
         true,
         "WTF/Account/A/R/C/SavedVariables/Lanternway.lua",
         {"LanternwayCharDB"},
         "D:/Games/World of Warcraft"},
        {{"_forever_", Flavor::forever, false, 1, "A", "R", "C"},
         true,
         "WTF/Account/A/R/C/SavedVariables/CorvaneSuite.lua",
         {"CorvaneSuiteCharDB"},
         ""},
        // Any scope but 1 is account-wide.
        {{era, Flavor::classic_era, false, 7, "A", "", ""},
         true,
         "WTF/Account/A/SavedVariables/CorvaneSuite.lua",
         account_tables,
         "D:/Games/World of Warcraft"},
        // Any non-zero flavour is WoW Forever.
        {{forever, static_cast<Flavor>(9), false, 0, "A", "", ""},
         true,
         "WTF/Account/A/SavedVariables/CorvaneSuite.lua",
         account_tables,
         "D:/Games/World of Warcraft"},
        // The flavour folder in the letter case the game found it in.
        {{"D:/Games/World of Warcraft/_Classic_Era_", Flavor::classic_era, false, 0, "A", "", ""},
         true,
         "WTF/Account/A/SavedVariables/CorvaneSuite.lua",
         account_tables,
         "D:/Games/World of Warcraft"},
        {{"D:/Games/World of Warcraft/_FOREVER_", Flavor::classic_era, false, 0, "A", "", ""}, false, "", {}, ""},
        {{era, Flavor::classic_era, false, 0, "A", "R", ""}, false, "", {}, ""},
        {{forever, Flavor::classic_era, false, 0, "A", "", ""}, false, "", {}, ""},
        {{era + "/", Flavor::classic_era, false, 0, "A", "", ""}, false, "", {}, ""},
        {{era, Flavor::classic_era, false, 0, "", "", ""}, false, "", {}, ""},
        {{era, Flavor::classic_era, false, 0, "..", "", ""}, false, "", {}, ""},
        {{era, Flavor::classic_era, false, 1, "A", "a:b", "C"}, false, "", {}, ""},
        {{era, Flavor::classic_era, false, 1, "A", "R", ".."}, false, "", {}, ""},
        {{era, Flavor::classic_era, false, 1, "A", "R", "x/y"}, false, "", {}, ""},
        {{era, Flavor::classic_era, false, 1, "A", "", "C"}, false, "", {}, ""},
    };
    for (const Case& c : cases) {
        // Names the failing row. Scope, flavour and legacy are not part of the text, so the first
        // row and the one with scope 7 print the same trace.
        SCOPED_TRACE(c.file.folder + " | " + c.file.account + " | " + c.file.realm + " | " + c.file.character);
        EXPECT_EQ(c.file.is_valid(), c.valid);
        // Invalid rows leave the other expectations empty, and c.tables[0] below would index an
        // empty vector.
        if (!c.valid) continue;
        EXPECT_EQ(c.file.relative_path(), c.relative);
        EXPECT_EQ(c.file.full_path(), c.file.folder + "/" + c.relative);
        EXPECT_EQ(c.file.table_names(), c.tables);
        for (const std::string& table : c.tables)
            EXPECT_TRUE(c.file.has_table(table));
        // Table names must match exactly: sharing the "Corvane" prefix is not enough, and neither
        // is a known name with a space after it.
        EXPECT_FALSE(c.file.has_table("CorvaneGuideDB"));
        EXPECT_FALSE(c.file.has_table(c.tables[0] + " "));
        EXPECT_EQ(c.file.install_folder(), c.install);
    }
    EXPECT_EQ(flavor_folder_name(Flavor::classic_era), "_classic_era_");
    EXPECT_EQ(flavor_folder_name(Flavor::forever), "_forever_");
    // Negative values follow the same rule as the 9 in the table: whatever is not zero maps to the
    // forever folder.
    EXPECT_EQ(flavor_folder_name(static_cast<Flavor>(-1)), "_forever_");
}

// The arguments are the chosen folder, then the direct, volumes and home roots. Results come back
// as direct, home, volumes, which is not the argument order.
TEST(SavedVarsFiles, FindsInstallsWithTheirFlavoursInSearchOrder) {
    test::TempFolder tmp;
    tmp.make_dir("direct/World of Warcraft/_forever_");
    tmp.make_dir("direct/World of Warcraft/_classic_era_");
    tmp.make_dir("direct/World of Warcraft/_retail_");
    // With no known flavour folder inside, this install is left out altogether, so three installs
    // are expected from four folders.
    tmp.make_dir("volumes/Disk A/World of Warcraft/_retail_");
    tmp.make_dir("volumes/Disk B/Games/World of Warcraft/_forever_");
    tmp.make_dir("home/Applications/World of Warcraft/_classic_era_");

    const std::vector<WowInstall> installs = find_wow_installs("", tmp.at("direct"), tmp.at("volumes"), tmp.at("home"));
    ASSERT_EQ(installs.size(), 3u);
    EXPECT_EQ(installs[0].folder, tmp.at("direct/World of Warcraft"));
    // Classic era is listed first although its folder was made second, and _retail_ is not
    // reported.
    const std::vector<WowFlavor> both = {
        {Flavor::classic_era, tmp.at("direct/World of Warcraft/_classic_era_")},
        {Flavor::forever, tmp.at("direct/World of Warcraft/_forever_")},
    };
    EXPECT_EQ(installs[0].flavours, both);
    EXPECT_EQ(installs[1].folder, tmp.at("home/Applications/World of Warcraft"));
    EXPECT_EQ(installs[1].flavours.size(), 1u);
    EXPECT_EQ(installs[2].folder, tmp.at("volumes/Disk B/Games/World of Warcraft"));
    ASSERT_EQ(installs[2].flavours.size(), 1u);
    EXPECT_EQ(installs[2].flavours[0].flavor, Flavor::forever);

    // A chosen folder (here named by its flavour folder, with a trailing '/') is the only one tried.
    const std::vector<WowInstall> chosen =
        find_wow_installs(tmp.at("volumes/Disk B/Games/World of Warcraft/_forever_/"), tmp.at("direct"), "", "");
    // The direct root holds a valid install too, so a count of one shows that it was not searched.
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].folder, tmp.at("volumes/Disk B/Games/World of Warcraft"));
    EXPECT_TRUE(find_wow_installs(tmp.at("volumes/Disk A/World of Warcraft"), "", "", "").empty());
}

// The flavour folder the game plays from: the exact name first, else the one spelling there is.
TEST(SavedVarsFiles, FindsFlavourFoldersInAnyLetterCase) {
    test::TempFolder tmp;
    tmp.make_dir("direct/World of Warcraft/_Classic_Era_");
    // This tree needs a case-sensitive file system; elsewhere this line and the next would name
    // the same folder. With both present, one forever entry is expected, in the exact spelling.
    tmp.make_dir("direct/World of Warcraft/_FOREVER_");
    tmp.make_dir("direct/World of Warcraft/_forever_");
    const std::vector<WowInstall> installs = find_wow_installs("", tmp.at("direct"), "", "");
    ASSERT_EQ(installs.size(), 1u);
    EXPECT_EQ(installs[0].flavours, (std::vector<WowFlavor>{
                                        {Flavor::classic_era, tmp.at("direct/World of Warcraft/_Classic_Era_")},
                                        {Flavor::forever, tmp.at("direct/World of Warcraft/_forever_")},
                                    }));
}

}  // namespace
}  // namespace lw
