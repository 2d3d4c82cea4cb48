/*
 * Loads saved account files from a list of game folders into MusterData and checks the characters,
 * read errors, item index and the signature that tells whether the files changed. MusterFixture
 * writes the files into a temporary folder and has already loaded them into data when a test body
 * starts. A test that changes files afterwards must therefore call the functions again, since data
 * keeps the earlier state. The tests of link parsing and of the install list need no files and use
 * hand-made input.
 */
#include "hub/muster/muster_data.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/hub/muster/muster_fixture.h"
#include "tests/support/faulty_file_system.h"

namespace hub {
namespace {

using test::MusterFixture;

// Puts the flavour folder before the label because a label alone can repeat: "Aldra (Mistvale)"
// exists in both games.
std::vector<std::string> labels_of(const MusterData& data) {
    std::vector<std::string> labels;
    for (const CharacterRecord& c : data.characters)
        labels.push_back(c.id.flavor + " " + c.label);
    return labels;
}

TEST_F(MusterFixture, ReadsFlavourAfterFlavourInTheOrderGiven) {
    EXPECT_EQ(labels_of(data),
              (std::vector<std::string>{
                  "_forever_ Nameless-Realm", "_forever_ Fen", "_forever_ Eve (Ash)", "_forever_ Alice (Ashbury)",
                  "_forever_ Cara (Ashbury)", "_forever_ bob (Ashbury)", "_forever_ Aldra (Mistvale)",
                  "_forever_ Dax (ashbury)", "_classic_era_ Aldra (Mistvale)", "_classic_era_ Brom (Stone's Reach)"}));
    EXPECT_EQ(data.folders_read, 2u);

    const MusterData reversed = load_muster_data(fs.get(), {fixture.classic, fixture.forever});
    // Stops here on a mismatch, because front() and back() on an empty list are undefined.
    ASSERT_EQ(reversed.characters.size(), data.characters.size());
    EXPECT_EQ(reversed.characters.front().label, "Aldra (Mistvale)");
    EXPECT_EQ(reversed.characters.front().id.flavor, "_classic_era_");
    // Swapping the folders moves whole blocks and leaves the order inside each one: Dax ends the
    // WoW Forever block, so he is now last of all.
    EXPECT_EQ(reversed.characters.back().label, "Dax (ashbury)");
}

TEST_F(MusterFixture, AFileCutShortIsOneErrorLineAndTheOthersAreStillRead) {
    // Must stop the test when it fails, as the next line reads element 0.
    ASSERT_EQ(data.read_errors.size(), 1u);
    // rfind with start position 0 can only match at the very beginning, so this asks for the path
    // and ": " as a prefix and leaves the wording of the error itself open.
    EXPECT_EQ(data.read_errors[0].rfind(fixture.cut_short_path + ": ", 0), 0u) << data.read_errors[0];
    EXPECT_EQ(muster_unreadable_text(data.read_errors.size()), "1 saved file could not be read and was left out.");
    // The count is the last value of the fixture's enum, so it follows when a character is added
    // there.
    EXPECT_EQ(data.characters.size(), test::fixture_character_count);
}

TEST_F(MusterFixture, FoldersWithoutSuiteFilesStillCountAsRead) {
    const std::string empty_a = temp.make_dir("Empty/_forever_");
    const std::string empty_b = temp.make_dir("Empty/_classic_era_");
    const MusterData empty = load_muster_data(
        fs.get(), {lw::WowFlavor{lw::Flavor::forever, empty_a}, lw::WowFlavor{lw::Flavor::classic_era, empty_b}});
    EXPECT_TRUE(empty.characters.empty());
    EXPECT_TRUE(empty.read_errors.empty());
    EXPECT_TRUE(empty.item_index.empty());
    EXPECT_EQ(empty.folders_read, 2u);

    // No folders at all gives the same as a default MusterData, while the two empty folders above
    // still show in folders_read.
    const MusterData none = load_muster_data(fs.get(), {});
    EXPECT_EQ(none, MusterData{});
}

TEST_F(MusterFixture, IndexesEveryLinkedItemOfBagsBankAndGear) {
    // Silk is first seen without a colour or usable quality, then with quality 2; Wool's link has
    // its colour in capital hex digits; Copper Band is only worn; mail ids are never indexed.
    const ItemIndex expected{{2589, {"Linen Cloth", 1}},
                             {2592, {"Wool Cloth", 2}},
                             {4306, {"Silk Cloth", 2}},
                             {5000, {"Copper Band", 2}},
                             {19019, {"Stormcaller Blade", 4}}};
    // Compares the whole index, so an entry too many fails as well as a missing or wrong one.
    EXPECT_EQ(data.item_index, expected);
}

TEST(MusterItems, QualityFromTheColourCode) {
    struct Case {
        std::string_view text;
        int quality;
    };
    // The marker may stand anywhere in the text, and whatever follows its six digits is ignored.
    // Hex digits count in either case. With two markers the first decides: "|cffFF8000|cff9d9d9d"
    // gives 5, not 0. The result is -1 when no quality can be told.
    const Case cases[] = {
        {"|cff9d9d9d|Hitem:1|h[a]|h|r", 0},
        {"|cffffffff|Hitem:1|h[a]|h|r", 1},
        {"|cff1eff00", 2},
        {"x|cff0070ddyy", 3},
        {"|cffA335EE", 4},
        {"|cffFF8000|cff9d9d9d", 5},
        {"|cFF1eff00|Hitem:1|h[a]|h|r", -1},  // the marker itself is case-sensitive
        {"|cff1eff0", -1},                    // fewer than six bytes follow
        {"|cff123456", -1},                   // no quality has this colour
        {"|Hitem:1|h[a]|h|r", -1},
        {"", -1},
        {"|cf", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quality_color(c.text), c.quality) << c.text;
}

TEST(MusterItems, TheFirstNameWinsAndAMissingQualityIsFilledLater) {
    ItemIndex index;
    index_item(index, 7, "|Hitem:7|h[First Name]|h|r", -1);
    // Neither the argument nor the link gives a quality, so the entry is made with its name and
    // -1.
    EXPECT_EQ(index.at(7), (ItemIndexEntry{"First Name", -1}));
    index_item(index, 7, "|cff1EFF00|Hitem:7|h[Second Name]|h|r", -1);
    // The argument is still -1, so the quality comes from the colour 1EFF00, which is 2. The
    // second name is dropped because the entry already has one.
    EXPECT_EQ(index.at(7), (ItemIndexEntry{"First Name", 2}));
    index_item(index, 7, "|cffa335ee|Hitem:7|h[Third]|h|r", 4);
    // Name and quality are both known by now, so even a passed quality of 4 changes nothing.
    EXPECT_EQ(index.at(7), (ItemIndexEntry{"First Name", 2}));

    // Saved quality before the link's colour.
    index_item(index, 8, "|cffa335ee|Hitem:8|h[Eight]|h|r", 0);
    // The colour alone would give 4. A passed 0 is a real quality, so only a negative value may
    // count as missing.
    EXPECT_EQ(index.at(8).quality, 0);

    // Nothing to learn: no id, no link, no bracketed name.
    index_item(index, 0, "|Hitem:0|h[Zero]|h|r", 1);
    index_item(index, -3, "|Hitem:3|h[Minus]|h|r", 1);
    index_item(index, 9, "", 1);
    index_item(index, 9, "|Hitem:9|h[]|h|r", 1);
    index_item(index, 9, "no brackets", 1);
    // Only items 7 and 8 are in the index. The five calls above must not leave even an empty entry
    // behind, which a careless lookup by id would create.
    EXPECT_EQ(index.size(), 2u);
}

TEST_F(MusterFixture, ItemLabelsFillFromTheIndexAndFallBackToTheId) {
    EXPECT_EQ(item_label(data, 4306, std::string(test::silk_link), -1), (ItemLabel{"Silk Cloth", 2}));
    // A quality passed in goes before the one in the index: 3 stays although the index holds 2.
    EXPECT_EQ(item_label(data, 4306, std::string(test::silk_link), 3), (ItemLabel{"Silk Cloth", 3}));
    EXPECT_EQ(item_label(data, 2589, "", -1), (ItemLabel{"Linen Cloth", 1}));
    // The item's own link goes before the index, which has "Linen Cloth" and 1 for this id: the
    // name comes from the brackets and the 4 from the colour.
    EXPECT_EQ(item_label(data, 2589, "|cffa335ee|Hitem:2589|h[Own Name]|h|r", -1), (ItemLabel{"Own Name", 4}));
    EXPECT_EQ(item_label(data, 25, "", -1), (ItemLabel{"Item 25", -1}));
    // Name and quality are found separately: without brackets the name falls back to the id, but
    // the colour still gives 3.
    EXPECT_EQ(item_label(data, 25, "|cff0070dd|Hitem:25|h|r", -1), (ItemLabel{"Item 25", 3}));
}

TEST(MusterInstalls, EveryRecordOfEveryGameFolderInScanOrder) {
    GameFolder first;
    first.path = "/a";
    first.records.resize(2);
    first.records[0].flavor = lw::Flavor::classic_era;
    first.records[0].flavor_folder = "/a/_classic_era_";
    first.records[1].flavor = lw::Flavor::forever;
    first.records[1].flavor_folder = "/a/_forever_";
    GameFolder second;
    second.path = "/b";
    second.records.resize(1);
    second.records[0].flavor = lw::Flavor::forever;
    second.records[0].flavor_folder = "/b/_forever_";
    // The folder without records in the middle adds nothing and does not disturb the order. Each
    // entry takes its flavour and folder from the record, not from the path of the game folder.
    EXPECT_EQ(muster_installs({first, GameFolder{}, second}),
              (std::vector<lw::WowFlavor>{{lw::Flavor::classic_era, "/a/_classic_era_"},
                                          {lw::Flavor::forever, "/a/_forever_"},
                                          {lw::Flavor::forever, "/b/_forever_"}}));
    EXPECT_TRUE(muster_installs({}).empty());
}

TEST_F(MusterFixture, SignatureNamesTheAccountFilesWithTheirStamps) {
    const std::string signature = muster_files_signature(fs.get(), installs);
    const std::string acct1 = fixture.forever.folder + "/WTF/Account/ACCT1/SavedVariables/CorvaneSuite.lua";
    // Sizes and times are asked from the file system, as the write time is different on each run.
    const auto stamp = fs->stat(acct1);
    ASSERT_TRUE(stamp);
    const std::string acct1_line = acct1 + "|" + std::to_string(stamp->size) + "|" + std::to_string(stamp->modified);
    const auto classic_stamp = fs->stat(fixture.classic.folder + "/WTF/Account/ACCT1/SavedVariables/CorvaneSuite.lua");
    const auto cut_stamp = fs->stat(fixture.cut_short_path);
    ASSERT_TRUE(classic_stamp && cut_stamp);
    // Each install gives a line with its folder, followed by one line per account file in the form
    // path|size|modified. Each line ends in a line break, the last one too.
    const std::string expected =
        fixture.forever.folder + "\n" + acct1_line + "\n" + fixture.cut_short_path + "|" +
        std::to_string(cut_stamp->size) + "|" + std::to_string(cut_stamp->modified) + "\n" + fixture.classic.folder +
        "\n" + fixture.classic.folder + "/WTF/Account/ACCT1/SavedVariables/CorvaneSuite.lua|" +
        std::to_string(classic_stamp->size) + "|" + std::to_string(classic_stamp->modified) + "\n";
    // The earlier name's file and the per-character file are not read, so they do not count.
    EXPECT_EQ(signature, expected);
    EXPECT_EQ(muster_files_signature(fs.get(), installs), signature);
    // Without a file system no files can be listed, so only the folder lines remain.
    EXPECT_EQ(muster_files_signature(nullptr, installs), fixture.forever.folder + "\n" + fixture.classic.folder + "\n");
}

TEST_F(MusterFixture, SignatureChangesWithTheFiles) {
    const std::string before = muster_files_signature(fs.get(), installs);

    // Only the last-write time changes.
    const std::string acct1 = fixture.forever.folder + "/WTF/Account/ACCT1/SavedVariables/CorvaneSuite.lua";
    const auto stamp = fs->stat(acct1);
    ASSERT_TRUE(stamp);
    // The first entry is the access time, which is left alone. The second sets the last write to a
    // fixed moment in the past, so the stamp differs however fast the test runs.
    const timespec times[2] = {{0, UTIME_OMIT}, {1600000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, acct1.c_str(), times, 0), 0);
    const std::string touched = muster_files_signature(fs.get(), installs);
    EXPECT_NE(touched, before);
    // The size is the same as before, so the new signature can only come from the time.
    EXPECT_EQ(fs->stat(acct1)->size, stamp->size);

    // A file listed but gone before its stamp was taken.
    lw::test::FaultyFileSystem faulty;
    faulty.fail_nth(lw::test::FsOp::stat, 1, "ACCT2");
    const std::string gone = muster_files_signature(&faulty, installs);
    // The file keeps its line, with "gone" in place of size and time, so this state differs from
    // both a readable file and an absent one.
    EXPECT_NE(gone.find(fixture.cut_short_path + "|gone\n"), std::string::npos) << gone;

    // A new account file.
    temp.write("World of Warcraft/_classic_era_/WTF/Account/ACCT9/SavedVariables/CorvaneSuite.lua", "X = 1\n");
    // Compared with touched and not with before, which would differ already because of the changed
    // time.
    EXPECT_NE(muster_files_signature(fs.get(), installs), touched);
    // A file that goes away.
    ASSERT_TRUE(fs->remove(fixture.cut_short_path));
    // A file that is no longer listed loses its line entirely instead of being marked as gone.
    EXPECT_EQ(muster_files_signature(fs.get(), installs).find("ACCT2"), std::string::npos);
}

TEST_F(MusterFixture, ExtremeCountsLoadWithoutOverflow) {
    // This account lies outside the fixture's two installs, so only its own character is loaded.
    const MusterData extreme = load_muster_data(fs.get(), {test::write_extreme_account(temp)});
    ASSERT_EQ(extreme.characters.size(), 1u);
    EXPECT_EQ(extreme.characters[0].bags.size(), 10u);
    EXPECT_EQ(extreme.item_index.at(2589), (ItemIndexEntry{"Linen Cloth", 1}));
}

}  // namespace
}  // namespace hub
