/*
 * Lays out add-on folders in a temporary game folder, scans them, and checks the install state
 * found there together with the wording built from it. The fixture writes the TOC files, scan()
 * reads them through the real file system, and the resulting SuiteState goes on to
 * install_state_text and install_action_label. The folders must be in place before scan() is
 * called, since the tests judge the state it returns. Wording is compared in full, so a changed
 * sentence in the code under test needs the same change here. Version comparison and the listing
 * of suite folders are checked without the fixture.
 */
#include "install/suite_addons.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/platform/file_system.h"
#include "tests/support/temp_folder.h"

namespace {

using lw::SuiteState;
using lw::TextBlock;

// A TOC as the suite ships it: CR LF line ends.
std::string toc(std::string_view version, bool stand_in = false) {
    std::string text = "## Interface: 16001\r\n## Title: Corvane\r\n## Version: " + std::string(version) + "\r\n";
    if (stand_in) text += "## X-Corvane-StandIn: 1\r\n";
    return text + "Core.lua\r\n";
}

class SuiteAddonsTest : public ::testing::Test {
protected:
    std::string addons(std::string_view name) const { return "_forever_/Interface/AddOns/" + std::string(name); }
    // The TOC is named after its folder, which is the only name the scan accepts. Adding the same
    // name again replaces the earlier TOC, and several tests use this to spoil one folder of a
    // complete suite.
    void add(std::string_view name, std::string_view toc_text) const {
        temp.write(addons(name) + "/" + std::string(name) + ".toc", toc_text);
    }
    // All five folders at one version with the stand-in in the Lanternway folder.
    void add_current_suite(std::string_view version) const {
        for (const std::string& name : lw::suite_addon_folders()) {
            if (name != "Lanternway") add(name, toc(version));
        }
        add("Lanternway", toc(version, true));
    }
    // The flavour folder is passed as a full path inside the temporary folder, while addons()
    // gives paths relative to it. Mixing the two would make the scan look in the wrong place.
    SuiteState scan() const { return lw::scan_suite_addons(fs.get(), lw::WowFlavor{lw::Flavor::forever, flavour()}); }
    std::string flavour() const { return temp.at("_forever_"); }

    // GoogleTest builds a new fixture object for each test, so the folders of one test are not
    // there in the next.
    lw::test::TempFolder temp;
    std::unique_ptr<lw::IFileSystem> fs = lw::make_real_file_system();
};

TEST(SuiteAddons, FolderListIsFixed) {
    // The order matters as well as the names: other tests index state.addons by it, and the lines
    // about missing folders and differing versions follow it.
    const std::vector<std::string> expected{"CorvaneSuite", "CorvaneSuite_QuestData", "CorvaneSuite_RouteData",
                                            "CorvaneSuite_Plans", "Lanternway"};
    EXPECT_EQ(lw::suite_addon_folders(), expected);
}

TEST(SuiteAddons, CompareVersionsTable) {
    // Parts are compared as numbers from the left, so 1.10 is above 1.9 although it sorts lower as
    // text. A part that is absent, empty or not made of digits alone counts as 0: 1.2.3a equals
    // 1.2.0, 3-beta equals 0, and 1..2 equals 1.0.2.
    const struct {
        std::string_view a, b;
        int order;
    } cases[] = {
        {"2.0", "10.0", -1},
        {"1.2", "1.2.0", 0},
        {"1.2.3a", "1.2.0", 0},
        {"1.0", "1", 0},
        {"1.10", "1.9", 1},
        {"3-beta", "0", 0},
        {"", "", 0},
        {"", "0.0", 0},
        {"0.9.9.7", "1.0", -1},
        {"1.2.4", "1.2.3", 1},
        {"1..2", "1.0.2", 0},
        {"1.", "1", 0},
        // Digits past a value above one thousand million are not read.
        {"12345678901", "12345678909", 0},
        {"99999999999", "9999999999", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lw::compare_versions(c.a, c.b), c.order) << c.a << " vs " << c.b;
        // Swapping the two sides must flip the sign, so each row also covers the opposite order
        // and equal versions stay 0 both ways.
        EXPECT_EQ(lw::compare_versions(c.b, c.a), -c.order) << c.b << " vs " << c.a;
    }
}

TEST_F(SuiteAddonsTest, NoAddOnsFolderIsNotInstalled) {
    // Only the flavour folder is made, with no Interface folder below it. That is what separates
    // this case from an AddOns folder that exists but holds nothing of the suite.
    temp.make_dir("_forever_");
    const SuiteState state = scan();
    EXPECT_EQ(state.state, lw::suite_not_installed);
    EXPECT_FALSE(state.has_addons_folder);
    // The scan lists all five add-ons even when it finds none, each marked as not present. The
    // assertion stops the test before the index below could read past the end.
    ASSERT_EQ(state.addons.size(), 5u);
    EXPECT_FALSE(state.addons[0].present);
    const lw::TextBlock text = lw::install_state_text(state);
    EXPECT_EQ(text.headline, "Corvane Zovor is not installed here.");
    EXPECT_EQ(text.lines,
              std::vector<std::string>{"This game version has no AddOns folder yet. Installing makes one."});
    EXPECT_EQ(lw::install_action_label(state, "1.0"), "Install 1.0.");
}

TEST_F(SuiteAddonsTest, EmptyAddOnsFolderIsNotInstalledWithoutLines) {
    // A folder of some other add-on brings the AddOns folder into being without adding any part of
    // the suite. The state stays the same as with no AddOns folder, but the line about making one
    // must go.
    temp.make_dir(addons("OtherAddon"));
    const SuiteState state = scan();
    EXPECT_EQ(state.state, lw::suite_not_installed);
    EXPECT_TRUE(state.has_addons_folder);
    EXPECT_EQ(lw::install_state_text(state), (lw::TextBlock{"Corvane Zovor is not installed here.", {}}));
}

TEST_F(SuiteAddonsTest, OneVersionWithStandInIsInstalled) {
    add_current_suite("1.2.0");
    const SuiteState state = scan();
    EXPECT_EQ(state.state, lw::suite_installed);
    EXPECT_EQ(state.version, "1.2.0");
    EXPECT_FALSE(state.old_lanternway);
    for (const lw::SuiteAddon& addon : state.addons) {
        EXPECT_TRUE(addon.present && addon.has_toc) << addon.name;
        EXPECT_EQ(addon.version, "1.2.0") << addon.name;
    }
    EXPECT_EQ(lw::install_state_text(state), (lw::TextBlock{"Corvane Zovor 1.2.0 is installed.", {}}));
    // The label depends on how the offered version compares with the installed 1.2.0. 1.3 is
    // higher and gives an update, 1.2 is equal because its absent third part counts as 0, and
    // 1.1.9 is lower because 1 is below 2 in the second part. Both versions are shown as written,
    // not evened out.
    EXPECT_EQ(lw::install_action_label(state, "1.3"), "Update 1.2.0 to 1.3.");
    EXPECT_EQ(lw::install_action_label(state, "1.2"), "Install 1.2 again (it is already installed).");
    EXPECT_EQ(lw::install_action_label(state, "1.1.9"), "Go back from 1.2.0 to the older 1.1.9.");
}

TEST_F(SuiteAddonsTest, FullOldLanternwayBesideCompleteSuiteIsPartly) {
    add_current_suite("1.2.0");
    add("Lanternway", toc("5.1", true));
    temp.make_dir(addons("Lanternway") + "/Engine");
    const SuiteState state = scan();
    EXPECT_EQ(state.state, lw::suite_partly_installed);
    EXPECT_TRUE(state.old_lanternway);
    const lw::TextBlock text = lw::install_state_text(state);
    EXPECT_EQ(text.headline, "Corvane Zovor is only partly installed.");
    const std::vector<std::string> lines{
        "The old Lanternway add-on is still in the Lanternway folder. Installing puts the small stand-in there "
        "instead; your saved data is kept.",
        "Install it again from the zip to put this right."};
    EXPECT_EQ(text.lines, lines);
    EXPECT_EQ(lw::install_action_label(state, "1.3"), "Repair: install 1.3 over the partly installed copy.");
}

TEST_F(SuiteAddonsTest, StandInAloneIsPartlyWithFourMissingLines) {
    // With the mark and no folders of its own, Lanternway counts as one part of the suite and not
    // as the old add-on. The other four are then reported missing, one line each.
    add("Lanternway", toc("1.2.0", true));
    const SuiteState state = scan();
    EXPECT_EQ(state.state, lw::suite_partly_installed);
    EXPECT_FALSE(state.old_lanternway);
    const std::vector<std::string> lines{"CorvaneSuite is missing.", "CorvaneSuite_QuestData is missing.",
                                         "CorvaneSuite_RouteData is missing.", "CorvaneSuite_Plans is missing.",
                                         "Install it again from the zip to put this right."};
    EXPECT_EQ(lw::install_state_text(state).lines, lines);
}

TEST_F(SuiteAddonsTest, UnreadableVersionsArePartly) {
    add_current_suite("1.2.0");
    add("CorvaneSuite_RouteData", "## Title: no version\r\n");
    // A TOC under another name does not count, even with a readable version in it. Once the
    // folder's own TOC is removed, has_toc must be false, whereas the RouteData folder has a TOC
    // that lacks a version line. Both causes lead to the same sentence.
    temp.write(addons("CorvaneSuite_Plans") + "/Other.toc", "## Version: 1.2.0\r\n");
    std::filesystem::remove(temp.at(addons("CorvaneSuite_Plans") + "/CorvaneSuite_Plans.toc"));
    const SuiteState state = scan();
    EXPECT_EQ(state.state, lw::suite_partly_installed);
    EXPECT_FALSE(state.addons[3].has_toc);
    EXPECT_TRUE(state.addons[2].has_toc);
    const std::vector<std::string> lines{"CorvaneSuite_RouteData is there, but its version could not be read.",
                                         "CorvaneSuite_Plans is there, but its version could not be read.",
                                         "Install it again from the zip to put this right."};
    EXPECT_EQ(lw::install_state_text(state).lines, lines);
}

TEST_F(SuiteAddonsTest, DifferentVersionsAreMixed) {
    add_current_suite("1.2.0");
    // One folder out of five at another version is enough for the mixed state. All of them are
    // present and readable, so nothing is reported missing, and one line lists each folder with
    // its version instead.
    add("CorvaneSuite_QuestData", toc("1.1.0"));
    const SuiteState state = scan();
    EXPECT_EQ(state.state, lw::suite_mixed_versions);
    EXPECT_EQ(state.version, "1.2.0");
    const lw::TextBlock text = lw::install_state_text(state);
    EXPECT_EQ(text.headline, "The parts of Corvane Zovor here are different versions.");
    const std::vector<std::string> lines{
        "CorvaneSuite 1.2.0, CorvaneSuite_QuestData 1.1.0, CorvaneSuite_RouteData 1.2.0, CorvaneSuite_Plans 1.2.0, "
        "Lanternway 1.2.0.",
        "Install it again from the zip to put this right."};
    EXPECT_EQ(text.lines, lines);
    EXPECT_EQ(lw::install_action_label(state, "1.3"), "Repair: install 1.3 over the partly installed copy.");
}

TEST_F(SuiteAddonsTest, OnlyOldLanternwayTable) {
    // A full old add-on shows by its own folders, or by a TOC without the stand-in mark, or by no TOC.
    const struct {
        std::string_view toc;  // empty: no TOC file
        std::string_view part;
        std::string_view headline;
        std::string_view label;
    } cases[] = {
        {"## Version: 5.1\r\n", "", "The old Lanternway add-on (5.1) is installed here.",
         "Replace the old Lanternway 5.1 with Corvane Zovor 1.3. Your saved data is kept."},
        {"## Version: 5.1\r\n## X-Corvane-StandIn: 1\r\n", "Core/x.lua",
         "The old Lanternway add-on (5.1) is installed here.",
         "Replace the old Lanternway 5.1 with Corvane Zovor 1.3. Your saved data is kept."},
        {"## Version: 5.1\r\n## X-Corvane-StandIn: 1\r\n", "UI", "The old Lanternway add-on (5.1) is installed here.",
         "Replace the old Lanternway 5.1 with Corvane Zovor 1.3. Your saved data is kept."},
        {"", "", "The old Lanternway add-on is installed here.",
         "Replace the old Lanternway with Corvane Zovor 1.3. Your saved data is kept."},
    };
    for (const auto& c : cases) {
        // Each row gets its own temporary folder, since a Core or UI entry left by an earlier row
        // would mark the folder as old by itself.
        lw::test::TempFolder here;
        const std::string lanternway = here.make_dir("_forever_/Interface/AddOns/Lanternway");
        // The folder is made first, because the last row writes nothing into it and must still be
        // recognised. With no TOC there is no version, so the headline and the label leave the
        // number out.
        if (!c.toc.empty()) here.write("_forever_/Interface/AddOns/Lanternway/Lanternway.toc", c.toc);
        if (!c.part.empty()) here.write("_forever_/Interface/AddOns/Lanternway/" + std::string(c.part), "x");
        const SuiteState state =
            lw::scan_suite_addons(fs.get(), lw::WowFlavor{lw::Flavor::forever, here.at("_forever_")});
        EXPECT_EQ(state.state, lw::suite_only_old_addon) << c.part;
        EXPECT_TRUE(state.old_lanternway);
        const lw::TextBlock text = lw::install_state_text(state);
        EXPECT_EQ(text.headline, c.headline);
        EXPECT_EQ(text.lines, std::vector<std::string>{"Corvane Zovor replaces it. Your saved data is kept."});
        EXPECT_EQ(lw::install_action_label(state, "1.3"), c.label);
    }
}

TEST(SuiteAddons, UnknownStateHasNoText) {
    SuiteState state;
    // 9 is not one of the known states. The text is then empty and the label falls back to a plain
    // install, with no mention of what is there.
    state.state = 9;
    EXPECT_EQ(lw::install_state_text(state), lw::TextBlock{});
    EXPECT_EQ(lw::install_action_label(state, "2.0"), "Install 2.0.");
}

TEST(SuiteAddons, NoFileSystemGivesNotInstalled) {
    // A null file system is accepted and still yields the five entries, so callers can index them
    // as after a real scan.
    const SuiteState state = lw::scan_suite_addons(nullptr, lw::WowFlavor{});
    EXPECT_EQ(state.state, lw::suite_not_installed);
    EXPECT_EQ(state.addons.size(), 5u);
}

TEST(SuiteAddons, SuiteFoldersIn) {
    lw::test::TempFolder temp;
    // Names are matched without regard to case, from the start, against CorvaneSuite and
    // Lanternway. Lantern and Corvane are too short to match, and the two plain files written
    // below are passed over because only folders count.
    for (const char* folder :
         {"lanternway_Data", "CORVANESUITE_Languages", "Lantern", "CorvaneSuite", "Lanternway", "Other", "Corvane"})
        temp.make_dir(std::string("AddOns/") + folder);
    temp.write("AddOns/CorvaneSuite.txt", "x");
    temp.write("AddOns/LanternwayNotes", "x");
    // The caller owns the list and frees it. The call appends, so the entry already there has to
    // survive.
    lw::StrList out;
    lw::strlist_append(&out, "kept");
    lw::suite_folders_in(temp.at("AddOns").c_str(), &out);
    // The names are copied into strings before the list is freed, because its items do not outlive
    // strlist_free.
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < out.count; ++i)
        names.emplace_back(out.items[i]);
    lw::strlist_free(&out);
    // The new names are sorted by byte value, which puts capitals before small letters. The
    // earlier entry stays in front and takes no part in the sort; otherwise kept would come
    // between Lanternway and lanternway_Data.
    const std::vector<std::string> expected{"kept", "CORVANESUITE_Languages", "CorvaneSuite", "Lanternway",
                                            "lanternway_Data"};
    EXPECT_EQ(names, expected);

    lw::StrList none;
    // A folder that does not exist adds nothing, and the untouched list can still be freed.
    lw::suite_folders_in(temp.at("missing").c_str(), &none);
    EXPECT_EQ(none.count, 0);
    lw::strlist_free(&none);
}

}  // namespace
