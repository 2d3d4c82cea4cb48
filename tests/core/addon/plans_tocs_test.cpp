// What the plans add-on's TOC files must hold: where the suite is installed, the suite's version
// and the three data files, so the add-on never makes the install look like a mix of versions;
// elsewhere the Hub's own texts byte for byte.

#include "core/addon/plans_tocs.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/addon/plans_addon.h"
#include "tests/core/addon/addon_fixtures.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

using test::addon_fixture;
using test::FaultyFileSystem;
using test::FsOp;
using test::TempFolder;

// A TOC as a release of the suite ships it for the plans add-on, naming the data files.
std::string release_toc(std::string_view version,
                        std::string_view files = "Plans.lua\r\nTickets.lua\r\nPrices.lua\r\n") {
    // The lines end in CRLF, and a blank line parts the header from the file list. The X-Release
    // line gives the text a form of its own, so a later comparison can tell a TOC that was left
    // alone from one that was rewritten.
    return "## Interface: 11507\r\n## Title: Corvane Zovor Plans\r\n## Version: " + std::string(version) +
           "\r\n## X-Release: yes\r\n\r\n" + std::string(files);
}

std::string with_version(std::string text, std::string_view version) {
    const std::string line = "## Version: 0.9.9.7\r\n";
    const std::size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos);
    return text.replace(at, line.size(), "## Version: " + std::string(version) + "\r\n");
}

// Called without an argument, plans_toc_files gives the texts at the fixed version; called with
// one, the names, their order and all bytes outside the version line must stay the same.
TEST(PlansTocs, TheHubsTextCarriesTheVersionItIsGiven) {
    EXPECT_EQ(toc_text(plans_toc_interface, {"## X-Flavor: WoW Forever"}),
              addon_fixture("CorvaneSuite_Plans_Forever.toc"));
    const auto tocs = plans_toc_files("0.9.10");
    const auto fixed = plans_toc_files();
    // This has to stop the test when it fails, because the loop uses one index for both lists.
    ASSERT_EQ(tocs.size(), fixed.size());
    for (std::size_t i = 0; i < tocs.size(); ++i) {
        EXPECT_EQ(tocs[i].first, fixed[i].first);
        EXPECT_EQ(tocs[i].second, with_version(fixed[i].second, "0.9.10")) << tocs[i].first;
    }
}

// Two rules are covered. With no installed version the text must equal `own` byte for byte. With
// one, the version must match as a whole and all three data files must be listed, while line ends,
// order and other header lines are free.
TEST(PlansTocs, AsItShouldBeTable) {
    const std::string own = plans_toc_files().front().second;
    const std::string own_at_v = plans_toc_files("0.9.10").front().second;
    std::string lf_only = own_at_v;
    std::erase(lf_only, '\r');
    const struct {
        const char* what;
        std::string toc;
        std::string_view installed;
        bool as_it_should_be;
    } cases[] = {
        // No suite beside the add-on: the Hub's own text, byte for byte.
        {"own text", own, "", true},
        {"own text, one byte changed", with_version(own, "0.9.9.8"), "", false},
        {"own text with LF line ends",
         [&] {
             // The change is made to a copy, since `own` is also the text that every row is
             // compared with.
             std::string text = own;
             std::erase(text, '\r');
             return text;
         }(),
         "", false},
        {"a release's TOC", release_toc("0.9.10"), "", false},
        // The suite at 0.9.10 beside it: its version and the three data files.
        {"own text at the installed version", own_at_v, "0.9.10", true},
        {"own text at the installed version, LF line ends", lf_only, "0.9.10", true},
        {"a release's TOC naming the data files", release_toc("0.9.10"), "0.9.10", true},
        {"the data files in another order", release_toc("0.9.10", "Prices.lua\nPlans.lua\nTickets.lua"), "0.9.10",
         true},
        {"the text an earlier send left", own, "0.9.10", false},
        {"a newer version than the suite's", release_toc("1.0.0"), "0.9.10", false},
        {"a version that only begins with the suite's", release_toc("0.9.10.1"), "0.9.10", false},
        {"a release's minimal TOC", "## Interface: 16001\r\n## Version: 0.9.10\r\nMain.lua\r\n", "0.9.10", false},
        {"cut short before Prices.lua", own_at_v.substr(0, own_at_v.rfind("Prices.lua")), "0.9.10", false},
        {"cut short in its header", own_at_v.substr(0, 40), "0.9.10", false},
        {"a broken version line",
         [&] {
             std::string text = own_at_v;
             // Both spellings are 11 characters long, so only the key is spoiled, and the version
             // and the file list after it stay intact.
             text.replace(text.find("## Version:"), 11, "## Versoin:");
             return text;
         }(),
         "0.9.10", false},
        {"an empty version line first", "## Version:\r\n" + own_at_v, "0.9.10", false},
        {"a data file named in another letter case", release_toc("0.9.10", "plans.lua\r\nTickets.lua\r\nPrices.lua"),
         "0.9.10", false},
        {"a data file with a blank after it", release_toc("0.9.10", "Plans.lua \r\nTickets.lua\r\nPrices.lua"),
         "0.9.10", false},
        {"a data file in a subfolder", release_toc("0.9.10", "Data\\Plans.lua\r\nTickets.lua\r\nPrices.lua"), "0.9.10",
         false},
        {"a data file only in a comment", release_toc("0.9.10", "# Plans.lua\r\nTickets.lua\r\nPrices.lua"), "0.9.10",
         false},
        {"empty", "", "0.9.10", false},
    };
    // Each row gets the same `own`, even where a version is installed. A failed row doesn't stop
    // the others, and `what` tells which one it was.
    for (const auto& c : cases)
        EXPECT_EQ(toc_as_it_should_be(c.toc, own, c.installed), c.as_it_should_be) << c.what;
}

// A flavour folder with the suite's main TOC holding `toc`, written under the name `path`.
struct Flavour {
    TempFolder temp;
    // Members are built in the order they are declared, and this initialiser calls `temp`, so
    // `temp` has to stay above it.
    WowFlavor flavour{Flavor::forever, temp.make_dir("World of Warcraft/_forever_")};
    Flavour() { temp.make_dir("World of Warcraft/_forever_/Interface/AddOns"); }
    // `path` is relative to the flavour folder. A second call with the same path overwrites the
    // TOC, which is how a test plays an update of the suite.
    void suite_toc(std::string_view toc,
                   std::string_view path = "Interface/AddOns/CorvaneSuite/CorvaneSuite.toc") const {
        temp.write("World of Warcraft/_forever_/" + std::string(path), toc);
    }
    // Gives the path under the flavour's own folder, as the code under test and TempFolder::read
    // take it. addon_file gives the same place relative to the temporary folder, as temp.write
    // takes it.
    std::string addon() const { return flavour.folder + "/Interface/AddOns/CorvaneSuite_Plans"; }
    std::string addon_file(std::string_view name) const {
        return "World of Warcraft/_forever_/Interface/AddOns/CorvaneSuite_Plans/" + std::string(name);
    }
};

// The version ends at a blank, so "2.1 beta" gives "2.1", but a byte outside printable ASCII
// spoils it whole: "1.0" followed by \x01 gives nothing, not "1.0". The first version line
// decides, even when it is empty.
TEST(PlansTocs, InstalledSuiteVersionTable) {
    const struct {
        const char* what;
        std::string toc;  // empty: no CorvaneSuite.toc
        std::string path;
        std::string version;
    } cases[] = {
        {"none", "", "", ""},
        {"the suite's TOC", release_toc("0.9.10"), "", "0.9.10"},
        {"found the way the game finds it", release_toc("1.0.0"), "Interface/AddOns/corvanesuite/CORVANESUITE.toc",
         "1.0.0"},
        {"a blank ends the version", "## Version: 2.1 beta\r\n", "", "2.1"},
        {"no version line", "## Title: x\r\n", "", ""},
        {"an empty version", "## Version:\r\n## Version: 3\r\n", "", ""},
        {"a control byte in it", "## Version: 1.0\x01\r\n", "", ""},
        {"a byte above ASCII in it", "## Version: 1.0\xc3\xa9\r\n", "", ""},
        {"a DEL in it", "## Version: 1.0\x7f\r\n", "", ""},
        {"printable ASCII throughout", "## Version: v1.0-rc_2+b~x\r\n", "", "v1.0-rc_2+b~x"},
        {"the quest data's TOC is not the suite's", release_toc("0.9.10"),
         "Interface/AddOns/CorvaneSuite_QuestData/CorvaneSuite_QuestData.toc", ""},
    };
    for (const auto& c : cases) {
        // A new folder for each row keeps the TOC of one row from being found by the next.
        Flavour f;
        if (!c.toc.empty()) {
            // An empty path means the default one. Passing it on would name the flavour folder
            // itself instead of a file.
            if (c.path.empty()) {
                f.suite_toc(c.toc);
            } else {
                f.suite_toc(c.toc, c.path);
            }
        }
        FaultyFileSystem fs;
        EXPECT_EQ(installed_suite_version(fs, f.flavour), c.version) << c.what;
    }
    // A folder where the TOC should be is no TOC.
    Flavour f;
    f.temp.make_dir("World of Warcraft/_forever_/Interface/AddOns/CorvaneSuite/CorvaneSuite.toc");
    FaultyFileSystem fs;
    EXPECT_EQ(installed_suite_version(fs, f.flavour), "");
}

TEST(PlansTocs, TheAddonIsWrittenAtTheInstalledVersion) {
    Flavour f;
    f.suite_toc(release_toc("0.9.10"));
    FaultyFileSystem fs;
    // The suite's TOC has to be on disk before this call, since the version written into the
    // add-on's TOCs is read from there.
    ASSERT_EQ(write_plans_addon(fs, f.flavour, true, true, nullptr, nullptr), 0);
    for (const auto& [name, text] : plans_toc_files())
        EXPECT_EQ(TempFolder::read(f.addon() + "/" + name), with_version(text, "0.9.10")) << name;
    EXPECT_EQ(TempFolder::read(f.addon() + "/Plans.lua"), addon_fixture("Plans-empty.lua"));
    EXPECT_TRUE(plans_tocs_as_they_should_be(fs, f.flavour, f.addon()));

    // Nothing to do the second time.
    FaultyFileSystem again;
    ASSERT_EQ(write_plans_addon(again, f.flavour, true, true, nullptr, nullptr), 0);
    EXPECT_EQ(again.calls(FsOp::write_file) + again.calls(FsOp::write_new_file) + again.calls(FsOp::rename), 0);

    // A release's own TOC at that version stays byte for byte; one an earlier send left at the
    // Hub's fixed version, and one cut short, get the Hub's text at the installed version.
    f.temp.write(f.addon_file("CorvaneSuite_Plans.toc"), release_toc("0.9.10"));
    f.temp.write(f.addon_file("CorvaneSuite_Plans_Camelot.toc"), plans_toc_files()[1].second);
    // This text breaks off inside the version line, so it has neither a version nor any data file.
    f.temp.write(f.addon_file("CorvaneSuite_Plans_Forever.toc"), "## Interface: 16001, 16002\r\n## Ver");
    FaultyFileSystem third;
    ASSERT_EQ(write_plans_addon(third, f.flavour, true, true, nullptr, nullptr), 0);
    // One rename for each replaced TOC: the Camelot and Forever files are rewritten, and the third
    // is left alone.
    EXPECT_EQ(third.calls(FsOp::rename), 2);
    EXPECT_EQ(TempFolder::read(f.addon() + "/CorvaneSuite_Plans.toc"), release_toc("0.9.10"));
    EXPECT_EQ(TempFolder::read(f.addon() + "/CorvaneSuite_Plans_Camelot.toc"),
              with_version(plans_toc_files()[1].second, "0.9.10"));
    EXPECT_EQ(TempFolder::read(f.addon() + "/CorvaneSuite_Plans_Forever.toc"),
              with_version(plans_toc_files()[2].second, "0.9.10"));
    EXPECT_TRUE(plans_tocs_as_they_should_be(fs, f.flavour, f.addon()));

    // The suite updated to 1.0.0 by hand: the add-on follows at the next write.
    f.suite_toc(release_toc("1.0.0"));
    // Asked before the write, this shows that all it takes to make the add-on's TOCs wrong is a
    // new version in the suite's TOC.
    EXPECT_FALSE(plans_tocs_as_they_should_be(fs, f.flavour, f.addon()));
    ASSERT_EQ(write_plans_addon(fs, f.flavour, true, true, nullptr, nullptr), 0);
    // The release's TOC kept above is replaced too, because it still says 0.9.10.
    for (const auto& [name, text] : plans_toc_files())
        EXPECT_EQ(TempFolder::read(f.addon() + "/" + name), with_version(text, "1.0.0")) << name;
}

TEST(PlansTocs, WithoutAPlainSuiteVersionTheHubsOwnTextsStay) {
    // The three cases are no suite TOC at all, one without a version line, and one whose version
    // holds a control byte. Each must come out as no version.
    for (const std::string& suite :
         {std::string(), std::string("## Title: no version\r\n"), std::string("## Version: 1.0\x01\r\n")}) {
        Flavour f;
        if (!suite.empty()) f.suite_toc(suite);
        // A release's TOC is replaced: without a version to keep, only the Hub's own text is right.
        f.temp.write(f.addon_file("CorvaneSuite_Plans.toc"), release_toc("0.9.10"));
        FaultyFileSystem fs;
        ASSERT_EQ(write_plans_addon(fs, f.flavour, true, true, nullptr, nullptr), 0);
        // The fixtures carry the fixed version, so no version is put in before comparing.
        for (const auto& [name, text] : plans_toc_files())
            EXPECT_EQ(TempFolder::read(f.addon() + "/" + name), addon_fixture(name)) << name << " " << suite;
        EXPECT_TRUE(plans_tocs_as_they_should_be(fs, f.flavour, f.addon()));
    }
}

}  // namespace
}  // namespace lw
