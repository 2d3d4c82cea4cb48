// Choosing a release zip: the Hub unpacks it into a new private folder in the temporary folder,
// checks the signed release list beside it and that it is one whole release of one version, and
// keeps the result. Release lists are signed here with a key of the tests' own
// (tests/install/crypto/ed25519_signer.h) and that key is handed to the check.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "hub/hub.h"
#include "hub/jobs/jobs.h"
#include "install/crypto/hex.h"
#include "install/crypto/sha2.h"
#include "install/open/open_zip_texts.h"
#include "install/open/suite_payload.h"
#include "install/open/unpack_folder.h"
#include "install/release/release_key.h"
#include "install/suite_addons.h"
#include "tests/install/crypto/ed25519_signer.h"
#include "tests/install/zip/zip_writer.h"
#include "tests/support/fakes.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/owner_queue.h"
#include "tests/support/temp_folder.h"

namespace {

using hub::ZipState;
using lw::TextBlock;
using lw::test::FsOp;
using lw::test::TempFolder;
using lw::test::ZipItem;

constexpr std::string_view kStamp = "2026-01-02_03-04-05";
constexpr std::string_view kZipName = "CorvaneSuite-1.2.0.zip";
const std::string kNothingChanged = "Nothing was changed in your game.";
// A fixed seed of 32 bytes, each 11, gives the same key on each run. The seeds of 12 and 13
// further down make keys whose signatures must be turned down.
const lw::test::Ed25519TestKey test_key = lw::test::ed25519_test_key(std::vector<std::uint8_t>(32, 11));

std::string toc(std::string_view version, bool stand_in) {
    std::string text = "## Interface: 11507\r\n## Title: Corvane\r\n## Version: " + std::string(version) + "\r\n";
    return stand_in ? text + "## X-Corvane-StandIn: 1\r\n" : text;
}

// The five suite folders, each with its TOC and one more file.
ZipItem entry(std::string name, std::string data = "") {
    ZipItem item;
    item.name = std::move(name);
    item.data = std::move(data);
    return item;
}

// Each folder adds three entries in a fixed order: the folder, its TOC, its main.lua. The refusal
// table relies on that order, where items[1] is the first folder's TOC and items[4] the second's.
std::vector<ZipItem> suite_items(std::string_view version = "1.2.0") {
    std::vector<ZipItem> items;
    for (const std::string& name : lw::suite_addon_folders()) {
        items.push_back(entry(name + "/"));
        items.push_back(entry(name + "/" + name + ".toc", toc(version, name == "Lanternway")));
        items.push_back(entry(name + "/main.lua", "-- " + name + "\n"));
    }
    return items;
}

// The pointer leads into the vector, so it is good only until an entry is added or removed.
ZipItem* item_named(std::vector<ZipItem>& items, std::string_view name) {
    for (ZipItem& item : items) {
        if (item.name == name) return &item;
    }
    return nullptr;
}

// The folder must be one whose TOC is still in the list, because the result of the lookup is used
// without a check.
void set_toc(std::vector<ZipItem>& items, const std::string& folder, std::string text) {
    item_named(items, folder + "/" + folder + ".toc")->data = std::move(text);
}

// The slash is part of the match: dropping CorvaneSuite must leave CorvaneSuite_Plans and the
// other folders that begin with the same letters.
void drop_under(std::vector<ZipItem>& items, std::string_view folder) {
    std::erase_if(items, [&](const ZipItem& item) { return item.name.starts_with(std::string(folder) + "/"); });
}

lw::test::ZipLayout layout_of(const std::vector<ZipItem>& items) {
    lw::test::ZipLayout layout;
    layout.items = items;
    return layout;
}

// Only a view of the text, which therefore has to outlive the result.
std::span<const std::uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// One line names the format, one the version and one the file, with its size and SHA-256 taken
// from the bytes passed in. The signature covers this text exactly, so a changed space or line end
// would break it.
std::string release_list(std::string_view version, std::string_view name, std::string_view zip) {
    return "corvane-release-manifest 1\nversion " + std::string(version) + "\nfile " + std::string(name) + " " +
           std::to_string(zip.size()) + " " + lw::to_hex(lw::sha256_of(zip)) + "\n";
}

// Returns the raw signature bytes, not hex, since that is what the .sig file holds.
std::string signature_of(std::string_view list, const lw::test::Ed25519TestKey& key = test_key) {
    const lw::test::Ed25519Signature signature = lw::test::ed25519_sign(key, bytes_of(list));
    return std::string(reinterpret_cast<const char*>(signature.data()), signature.size());
}

// Lists paths relative to the folder; a folder that does not exist gives an empty list, the same
// as an empty one. Links to folders are listed but not entered, which is how the iterator behaves
// by default.
std::vector<std::string> tree_of(const std::string& folder) {
    std::vector<std::string> out;
    if (!std::filesystem::exists(folder)) return out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        out.push_back(entry.path().string().substr(folder.size() + 1));
    // The iterator promises no order, so two listings can be compared only after sorting.
    std::sort(out.begin(), out.end());
    return out;
}

// A game folder with WoW Forever (nothing of the suite installed), a download folder and a
// temporary folder of the test's own.
class OpenZip : public ::testing::Test {
public:
    OpenZip() {
        temp.make_dir("direct/World of Warcraft/_forever_/Interface/AddOns");
        temp.make_dir("tmp");
        temp.make_dir("dl");
    }

    hub::HubSetup setup(bool with_game = true) {
        hub::HubSetup s;
        s.fs = &fs;
        s.wow = &wow;
        s.clock = &clock;
        s.temp_folder = temp.at("tmp");
        // Without a game the root is an empty folder that exists, so the scan has a place to look
        // and finds nothing there.
        s.direct_root = with_game ? temp.at("direct") : temp.make_dir("nogame");
        return s;
    }

    // Keeps both the bytes and the path: open uses the path, and write_signed_list computes its
    // size and hash from the bytes. A signed list must therefore be written after the zip it is
    // for.
    std::string write_zip(const std::vector<ZipItem>& items, std::string_view name = kZipName) {
        zip_bytes = lw::test::make_zip(layout_of(items));
        return zip_path = temp.write("dl/" + std::string(name), zip_bytes);
    }
    void write_signed_list(std::string_view version, const lw::test::Ed25519TestKey& key = test_key) {
        // The list names kZipName whatever name write_zip was given, so it fits only a zip written
        // under the default name.
        const std::string list = release_list(version, kZipName, zip_bytes);
        temp.write("dl/corvane-release-manifest.txt", list);
        temp.write("dl/corvane-release-manifest.txt.sig", signature_of(list, key));
    }
    // Passes the public half of the tests' own key, so the result does not depend on a key built
    // into the program.
    std::shared_ptr<const ZipState> open(hub::Hub& hub) { return hub.open_zip(zip_path, test_key.public_key); }
    std::string first_folder() const { return temp.at("tmp/corvane-hub-zip-" + std::string(kStamp) + "-1"); }

    // A refused zip leaves its path and its text, nothing else, and nothing on disk.
    void expect_refused(const hub::Hub& hub, const lw::TextBlock& text) {
        const ZipState& zip = *hub.zip();
        EXPECT_EQ(zip.text, text);
        EXPECT_EQ(zip.zip_path, zip_path);
        EXPECT_FALSE(zip.ready);
        EXPECT_EQ(zip.version, "");
        EXPECT_TRUE(zip.targets.empty());
        // Kind 1 is also what an accepted zip without a signed list has, so a refusal shows in
        // ready and in the empty texts, not in the kind.
        EXPECT_EQ(zip.release, (hub::ReleaseCheck{1, "", ""}));
        EXPECT_EQ(zip.release_line, "");
        EXPECT_EQ(hub.unpack_folder, "");
        // Demands an empty temporary folder, so this helper suits only tests that put nothing in
        // there themselves.
        EXPECT_EQ(TempFolder::names_in(temp.at("tmp")), std::vector<std::string>{});
        ASSERT_FALSE(zip.text.lines.empty());
        EXPECT_EQ(zip.text.lines.back(), kNothingChanged);
    }

    TempFolder temp;
    lw::test::FaultyFileSystem fs;
    lw::test::FakeWowProcess wow;
    // The time never moves, so folder names can be predicted and differ only in the counter at
    // their end.
    lw::test::FixedClock clock{{std::string(kStamp)}};
    std::string zip_bytes;
    std::string zip_path;
};

// ---------------------------------------------------------------- accepted zips

TEST_F(OpenZip, UnsignedCompleteReleaseOpensAsDeveloperBuild) {
    hub::Hub hub(setup());
    write_zip(suite_items());
    const auto zip = open(hub);
    const std::string line =
        "Developer build: There is no signed Corvane Zovor release list beside this zip, so Corvane Hub cannot "
        "confirm who made it. Install it only if you got it from Corvane Zovor yourself.";
    EXPECT_TRUE(zip->ready);
    EXPECT_EQ(zip->zip_path, zip_path);
    EXPECT_EQ(zip->version, "1.2.0");
    // Kind 1 means that nobody could be confirmed as the maker. It is a warning and not a refusal:
    // ready is still true.
    EXPECT_EQ(zip->release.kind, 1);
    EXPECT_EQ(zip->release_line, line);
    EXPECT_EQ(
        zip->text,
        (lw::TextBlock{"This zip holds Corvane Zovor 1.2.0.",
                       {"Nothing has been installed yet. Choose where it should go, then press Install.", line}}));
    ASSERT_EQ(zip->targets.size(), 1u);
    EXPECT_EQ(zip->targets[0].game_folder, temp.at("direct/World of Warcraft"));
    EXPECT_EQ(zip->targets[0].flavor_name, "WoW Forever");
    EXPECT_EQ(zip->targets[0].action_label, "Install 1.2.0.");

    // The payload is the zip, in a private folder named by the clock and the counter.
    EXPECT_EQ(hub.unpack_folder, first_folder());
    EXPECT_EQ(hub.unpack_counter, 1);
    struct stat st {};
    ASSERT_EQ(::lstat(hub.unpack_folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask leaves out the file type bits. What remains says that the owner may do everything
    // and nobody else may even look inside.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    // The add-ons lie one level down, in payload, and nothing else is left beside them.
    EXPECT_EQ(TempFolder::names_in(hub.unpack_folder), std::vector<std::string>{"payload"});
    EXPECT_EQ(TempFolder::read(hub.unpack_folder + "/payload/CorvaneSuite_Plans/main.lua"), "-- CorvaneSuite_Plans\n");
    EXPECT_EQ(TempFolder::read(hub.unpack_folder + "/payload/Lanternway/Lanternway.toc"), toc("1.2.0", true));
}

TEST_F(OpenZip, SignedReleaseShowsItsCheckAndTheTargetsFollowScans) {
    hub::Hub hub(setup());
    write_zip(suite_items());
    write_signed_list("1.2.0");
    const auto zip = open(hub);
    const std::string line =
        "Signed by Corvane Zovor (Brennick Zorarora LLC): this zip is on its release list for 1.2.0, unchanged.";
    EXPECT_TRUE(zip->ready);
    // Kind 0 is the signed case, and it brings its own line of text, which is shown in place of
    // the developer build warning.
    EXPECT_EQ(zip->release, (hub::ReleaseCheck{0, line, ""}));
    EXPECT_EQ(zip->release_line, line);
    EXPECT_EQ(zip->text.lines.back(), line);

    // Installed here meanwhile: the next scan plans "again" for the same version.
    for (const std::string& name : lw::suite_addon_folders())
        temp.write("direct/World of Warcraft/_forever_/Interface/AddOns/" + name + "/" + name + ".toc",
                   toc("1.2.0", name == "Lanternway"));
    hub.scan_games();
    // The zip was not opened again: the scan alone worked out the targets anew against what is now
    // installed.
    ASSERT_EQ(hub.zip()->targets.size(), 1u);
    EXPECT_EQ(hub.zip()->targets[0].action_label, "Install 1.2.0 again (it is already installed).");
    EXPECT_TRUE(hub.zip()->ready);
}

TEST_F(OpenZip, NoGameFoundMeansNowhereToInstall) {
    hub::Hub hub(setup(false));
    write_zip(suite_items("0.9.0-rc.1"));
    const auto zip = open(hub);
    EXPECT_TRUE(zip->ready);
    EXPECT_EQ(zip->version, "0.9.0-rc.1");
    EXPECT_TRUE(zip->targets.empty());
    // The hint about the missing game comes first, while the zip itself is still accepted and
    // keeps its version.
    EXPECT_EQ(zip->text.lines.front(), "World of Warcraft was not found, so there is nowhere to install it yet.");
}

TEST_F(OpenZip, VersionsOfThirtyOneCharactersAndMacFoldersAreAccepted) {
    hub::Hub hub(setup());
    // 29 digits and ".A" make 31 characters, the longest version that is taken; the refusal table
    // below has one of 32.
    std::vector<ZipItem> items = suite_items(std::string(29, '1') + ".A");
    items.push_back(entry("__MACOSX/CorvaneSuite/._main.lua", "mac"));
    write_zip(items);
    EXPECT_TRUE(open(hub)->ready);
    // The folder that macOS adds to zips does not count as a foreign top folder, but it is not
    // unpacked either.
    EXPECT_FALSE(std::filesystem::exists(hub.unpack_folder + "/payload/__MACOSX"));
}

// ---------------------------------------------------------------- refusals

struct RefusalCase {
    const char* what;
    // Gets a fresh, complete set of entries to spoil, so each case differs from a good zip in one
    // respect, or two where the order of the checks matters.
    std::function<void(std::vector<ZipItem>&)> change;
    lw::TextBlock text;
};

// The reassuring sentence goes last, after the reasons, and expect_refused checks for it in that
// place.
lw::TextBlock refusal(std::string headline, std::vector<std::string> lines = {}) {
    lines.push_back(kNothingChanged);
    return lw::TextBlock{std::move(headline), std::move(lines)};
}

TEST_F(OpenZip, EveryRefusalOfTheContents) {
    const lw::TextBlock incomplete_plans =
        refusal("This zip is not a complete Corvane Zovor.", {"CorvaneSuite_Plans is missing from it."});
    const lw::TextBlock not_plain = refusal("This zip is not a complete Corvane Zovor.",
                                            {"The version written in CorvaneSuite is not a plain version number."});
    const lw::TextBlock full_old =
        refusal("This zip holds a full old Lanternway add-on, not the Corvane Zovor stand-in.",
                {"Corvane Hub does not install it."});
    // Replaces the whole set, so that all five folders agree on the odd version and the refusal is
    // about its form, not about a difference between the folders.
    const auto all_versions = [](std::string version) {
        return [version](std::vector<ZipItem>& items) { items = suite_items(version); };
    };
    // The rows sit close to the edges of the rules. The "too big" entry claims 134,217,729 bytes,
    // one more than a single file may have. The 32 character version is 30 digits plus ".2". The
    // versions 1.2.0 and 1.2 count as different because they are compared as text, not by their
    // number value.
    const RefusalCase cases[] = {
        // What the unpacker refuses.
        {"no end record", [](auto& items) { items.clear(); },
         refusal("This file is not a zip file, or it is damaged.")},
        {"password", [](auto& items) { items[1].flags = 1; },
         refusal("This kind of zip file is not supported.", {"the zip file is password-protected."})},
        {"link",
         [](auto& items) {
             ZipItem link = entry("CorvaneSuite/escape", "/etc");
             // The upper 16 bits of this zip field hold the Unix file mode, and 0120777 is the
             // mode of a symbolic link. The entry's data, /etc, would be the link's target.
             link.external = 0120777u << 16;
             items.push_back(link);
         },
         refusal("This zip holds something Corvane Hub will not unpack.",
                 {"the zip file holds a link ('CorvaneSuite/escape'); nothing was unpacked."})},
        {"climbs out", [](auto& items) { items.push_back(entry("CorvaneSuite/../../escape", "x")); },
         refusal("This zip holds something Corvane Hub will not unpack.",
                 {"the zip file holds a name that is not allowed ('CorvaneSuite/../../escape'); nothing was "
                  "unpacked."})},
        {"another top folder", [](auto& items) { items.push_back(entry("Other/x.lua", "x")); },
         refusal("This is not the Corvane Zovor add-ons zip.",
                 {"Choose the zip named like CorvaneSuite-0.9.0.zip. It holds five folders: CorvaneSuite, "
                  "CorvaneSuite_QuestData, CorvaneSuite_RouteData, CorvaneSuite_Plans and Lanternway."})},
        {"too big", [](auto& items) { items[1].size = 134'217'729; },
         refusal("This zip is larger than a Corvane Zovor zip should be.")},
        {"damaged entry", [](auto& items) { items[4].crc = 12345; },
         refusal("The zip file is damaged. Download it again.")},
        // What the payload check refuses, in the folders' order.
        {"plans folder missing", [](auto& items) { drop_under(items, "CorvaneSuite_Plans"); }, incomplete_plans},
        {"plans TOC missing",
         [](auto& items) { std::erase_if(items, [](const ZipItem& i) { return i.name.ends_with("_Plans.toc"); }); },
         incomplete_plans},
        {"first folder missing, later ones too",
         [](auto& items) {
             // Two folders are missing but the text names just CorvaneSuite: the check stops at
             // the first folder that fails.
             drop_under(items, "CorvaneSuite");
             drop_under(items, "Lanternway");
         },
         refusal("This zip is not a complete Corvane Zovor.", {"CorvaneSuite is missing from it."})},
        {"no version",
         [](auto& items) { set_toc(items, "CorvaneSuite_QuestData", "## Title: Quest data\n## Version:\n"); },
         refusal("This zip is not a complete Corvane Zovor.",
                 {"CorvaneSuite_QuestData has no version written in it."})},
        {"a plus", all_versions("1.2+3"), not_plain},
        {"an underscore", all_versions("1_2"), not_plain},
        {"32 characters", all_versions(std::string(30, '1') + ".2"), not_plain},
        {"different versions", [](auto& items) { set_toc(items, "CorvaneSuite_RouteData", toc("1.1.0", false)); },
         refusal("This zip is not a complete Corvane Zovor.", {"Its parts are different versions (1.2.0 and 1.1.0)."})},
        {"versions differ only as text", [](auto& items) { set_toc(items, "Lanternway", toc("1.2", true)); },
         refusal("This zip is not a complete Corvane Zovor.", {"Its parts are different versions (1.2.0 and 1.2)."})},
        {"Lanternway without the mark", [](auto& items) { set_toc(items, "Lanternway", toc("1.2.0", false)); },
         full_old},
        {"Lanternway with Core", [](auto& items) { items.push_back(entry("Lanternway/Core/a.lua")); }, full_old},
        {"Lanternway with a UI file", [](auto& items) { items.push_back(entry("Lanternway/UI")); }, full_old},
        {"Lanternway with Engine", [](auto& items) { items.push_back(entry("Lanternway/Engine/")); }, full_old},
    };
    // Nothing outside the download folder may change, whatever the zip says.
    const auto outside_downloads = [&] {
        // The download folder is left out because the test itself writes a new zip there for each
        // case.
        std::vector<std::string> tree = tree_of(temp.path());
        std::erase_if(tree, [](const std::string& path) { return path.starts_with("dl/"); });
        return tree;
    };
    const std::vector<std::string> before = outside_downloads();
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Hub for each case, so that the counter begins at 0 and the check for 1 below holds
        // each time.
        hub::Hub hub(setup());
        std::vector<ZipItem> items = suite_items();
        c.change(items);
        write_zip(items);
        // Without any entry the zip is written as plain text instead.
        if (items.empty()) temp.write("dl/" + std::string(kZipName), "just text, long enough to look at");
        open(hub);
        expect_refused(hub, c.text);
        // A refused zip uses up its number even though its folder is gone again.
        EXPECT_EQ(hub.unpack_counter, 1);
        EXPECT_EQ(outside_downloads(), before);
    }
}

TEST_F(OpenZip, EveryRefusalOfTheReleaseList) {
    // Makes signatures that are well formed but belong to a key the check was not given.
    const lw::test::Ed25519TestKey other_key = lw::test::ed25519_test_key(std::vector<std::uint8_t>(32, 12));
    const auto will_not = [](std::string message) {
        return refusal("Corvane Hub will not install this zip.",
                       {std::move(message), "Download Corvane Zovor again from where you got it."});
    };
    const struct {
        const char* what;
        std::function<void(OpenZip&)> beside;
        lw::TextBlock text;
    } cases[] = {
        {"signature missing",
         [](OpenZip& t) { t.temp.write("dl/corvane-release-manifest.txt", release_list("1.2.0", kZipName, "x")); },
         will_not("The release list or its signature is missing from beside the zip.")},
        {"signed with another key", [&](OpenZip& t) { t.write_signed_list("1.2.0", other_key); },
         will_not("The release list's signature does not match. This zip may not have come from Corvane Zovor.")},
        {"zip changed after it was listed",
         [](OpenZip& t) {
             // The list is signed first and the zip is changed afterwards. Flipping one bit keeps
             // the size, so the hash alone has to reveal the change.
             t.write_signed_list("1.2.0");
             std::string changed = t.zip_bytes;
             changed[40] ^= 1;
             t.temp.write("dl/" + std::string(kZipName), changed);
         },
         will_not("This zip does not match the signed release list. It was changed after Corvane Zovor made it.")},
        {"list for another version than inside",
         [](OpenZip& t) {
             // The signature and the hash are both right here, since the list is written after the
             // new zip. What fails is the comparison of 1.2.0 in the list with 1.2 in the TOC
             // files.
             t.write_zip(suite_items("1.2"));
             t.write_signed_list("1.2.0");
         },
         refusal("Corvane Hub will not install this zip.",
                 {"Its signed release list is for 1.2.0 but the add-ons inside are 1.2."})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hub::Hub hub(setup());
        // Written again for each case, because an earlier case may have left a changed zip under
        // this name.
        write_zip(suite_items());
        c.beside(*this);
        open(hub);
        expect_refused(hub, c.text);
        // Files left beside the zip would be found by the next case. The first case has no
        // signature file, which is fine: remove returns false for a missing file and does not
        // throw.
        std::filesystem::remove(temp.at("dl/corvane-release-manifest.txt"));
        std::filesystem::remove(temp.at("dl/corvane-release-manifest.txt.sig"));
    }
}

TEST_F(OpenZip, ListRefusalNeverUnpacks) {
    hub::Hub hub(setup());
    write_zip(suite_items());
    write_signed_list("1.2.0", lw::test::ed25519_test_key(std::vector<std::uint8_t>(32, 13)));
    open(hub);
    EXPECT_EQ(hub.zip()->text.headline, "Corvane Hub will not install this zip.");
    // No file and no folder was written, so the list is checked before anything is unpacked.
    EXPECT_EQ(fs.calls(FsOp::write_new_file), 0);
    EXPECT_EQ(fs.calls(FsOp::make_dirs), 0);
}

TEST_F(OpenZip, ZipThatCannotBeRead) {
    hub::Hub hub(setup());
    zip_path = temp.at("dl/missing.zip");
    open(hub);
    expect_refused(hub, refusal("The zip file could not be opened."));

    // A folder is not a zip file either.
    zip_path = temp.make_dir("dl/folder.zip");
    open(hub);
    expect_refused(hub, refusal("The zip file could not be opened."));
}

TEST_F(OpenZip, NoTemporaryFolder) {
    hub::HubSetup s = setup();
    s.temp_folder.clear();
    hub::Hub hub(s);
    write_zip(suite_items());
    open(hub);
    expect_refused(hub, refusal("The temporary folder could not be found, so the zip was not unpacked."));
    // Without a temporary folder no name is tried, so no number is used up; the next line shows
    // that the zip was not read either.
    EXPECT_EQ(hub.unpack_counter, 0);
    EXPECT_EQ(fs.calls(FsOp::read_prefix) + fs.calls(FsOp::read_text), 0);
}

TEST_F(OpenZip, AllHundredNamesTakenRefusesWithoutReadingTheZip) {
    hub::Hub hub(setup());
    // Takes the names 1 to 100, which is as many as one opening tries before it gives up.
    for (int n = 1; n <= 100; ++n)
        temp.make_dir("tmp/corvane-hub-zip-" + std::string(kStamp) + "-" + std::to_string(n));
    write_zip(suite_items());
    open(hub);
    // Checked by hand and not with expect_refused, because the hundred folders are still in the
    // temporary folder.
    EXPECT_EQ(hub.zip()->text, refusal("The zip could not be unpacked into the temporary folder."));
    EXPECT_FALSE(hub.zip()->ready);
    EXPECT_EQ(hub.unpack_folder, "");
    EXPECT_EQ(hub.unpack_counter, 100);
    EXPECT_EQ(TempFolder::names_in(temp.at("tmp")).size(), 100u);
    EXPECT_EQ(fs.calls(FsOp::stat) + fs.calls(FsOp::read_prefix) + fs.calls(FsOp::read_text), 0);
    // Names that are already taken are passed over by looking, without an attempt to make a folder
    // there.
    EXPECT_EQ(fs.calls(FsOp::make_new_private_dir), 0);

    // The counter goes on: the next zip tries 101 and on.
    open(hub);
    EXPECT_TRUE(hub.zip()->ready);
    EXPECT_EQ(hub.unpack_counter, 101);
    EXPECT_EQ(hub.unpack_folder, temp.at("tmp/corvane-hub-zip-" + std::string(kStamp) + "-101"));
}

TEST_F(OpenZip, UnpackFolderThatCannotBeMadeOrWrittenInto) {
    const struct {
        const char* what;
        FsOp op;
    } cases[] = {{"the folder", FsOp::make_new_private_dir}, {"a file in it", FsOp::write_new_file}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hub::Hub hub(setup());
        write_zip(suite_items());
        // Both cases share the fixture's file system, so the fault of the first is cleared before
        // the second is set.
        fs.clear_faults();
        fs.fail_nth(c.op, 1);
        open(hub);
        expect_refused(hub, refusal("The zip could not be unpacked into the temporary folder."));
        EXPECT_EQ(hub.unpack_counter, 1) << "a folder that cannot be made is not a name to pass over";
    }
}

TEST(UnzipOutcomeText, EveryCode) {
    const std::string last = "Nothing was changed in your game.";
    // Codes 3 and 4 add the unpacker's own message as a sentence with a full stop, and leave that
    // line out when the message is empty. Codes 8 and 9 share one text. An unknown code such as 42
    // has an empty headline, yet the closing sentence is still there.
    const struct {
        int code;
        std::string message;
        lw::TextBlock text;
    } cases[] = {
        {0, "unpacked", {"The zip was unpacked.", {}}},
        {1, "the zip file could not be read", {"The zip file could not be opened.", {last}}},
        {2, "this is not a zip file", {"This file is not a zip file, or it is damaged.", {last}}},
        {3,
         "split zip files are not supported",
         {"This kind of zip file is not supported.", {"split zip files are not supported.", last}}},
        {3, "", {"This kind of zip file is not supported.", {last}}},
        {4,
         "the zip file holds 'a' twice; nothing was unpacked",
         {"This zip holds something Corvane Hub will not unpack.",
          {"the zip file holds 'a' twice; nothing was unpacked.", last}}},
        {4, "", {"This zip holds something Corvane Hub will not unpack.", {last}}},
        {5,
         "'x' is not part of what was expected in this zip",
         {"This is not the Corvane Zovor add-ons zip.",
          {"Choose the zip named like CorvaneSuite-0.9.0.zip. It holds five folders: CorvaneSuite, "
           "CorvaneSuite_QuestData, CorvaneSuite_RouteData, CorvaneSuite_Plans and Lanternway.",
           last}}},
        {6, "the zip file is larger than expected", {"This zip is larger than a Corvane Zovor zip should be.", {last}}},
        {7, "'a' in the zip is damaged", {"The zip file is damaged. Download it again.", {last}}},
        {8,
         "the folder to unpack into is already there",
         {"The zip could not be unpacked into the temporary folder.", {last}}},
        {9,
         "a file could not be written while unpacking",
         {"The zip could not be unpacked into the temporary folder.", {last}}},
        {42, "?", {"", {last}}},
    };
    for (const auto& c : cases) {
        lw::UnzipOutcome outcome;
        outcome.code = c.code;
        outcome.message = c.message;
        EXPECT_EQ(lw::unzip_outcome_text(outcome), c.text) << c.code << " " << c.message;
    }
}

// ---------------------------------------------------------------- the shared temporary folder

TEST_F(OpenZip, NamesSomebodyElseTookAreNeverUsed) {
    const std::string bait = temp.make_dir("bait");
    const std::string prefix = "tmp/corvane-hub-zip-" + std::string(kStamp) + "-";
    // A link to a real folder: unpacking through it would put the files into bait, which must
    // still be empty at the end.
    temp.link(bait, prefix + "1");
    temp.link(temp.at("nowhere"), prefix + "2");  // a link whose target is gone
    temp.write(prefix + "3", "a file");
    std::string foreign;
    // Giving a folder to another user takes root rights. Without them the fourth name is taken by
    // an ordinary folder, so the expected number is 5 either way.
    if (::geteuid() == 0) {
        foreign = temp.make_dir(prefix + "4");
        ASSERT_EQ(::chown(foreign.c_str(), 54321, 54321), 0);
        // Open to everybody, so writing into it would succeed; it has to be passed over because it
        // was already there.
        ASSERT_EQ(::chmod(foreign.c_str(), 0777), 0);
    } else {
        temp.make_dir(prefix + "4");
    }
    hub::Hub hub(setup());
    write_zip(suite_items());
    EXPECT_TRUE(open(hub)->ready);
    EXPECT_EQ(hub.unpack_folder, temp.at(prefix + "5"));
    EXPECT_EQ(hub.unpack_counter, 5);
    EXPECT_EQ(tree_of(bait), std::vector<std::string>{});
    // Making a folder or file through the dangling link could have created its target, so the
    // target must still be missing.
    EXPECT_FALSE(std::filesystem::exists(temp.at("nowhere")));
    EXPECT_EQ(TempFolder::read(temp.at(prefix + "3")), "a file");
    EXPECT_EQ(tree_of(temp.at(prefix + "4")), std::vector<std::string>{});
    if (!foreign.empty()) {
        struct stat st {};
        ASSERT_EQ(::lstat(foreign.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 54321u);
    }

    // Forgetting removes only this run's folder.
    hub.forget_zip();
    // The fifth folder is gone, and the four names that were there before are still in place.
    EXPECT_EQ(TempFolder::names_in(temp.at("tmp")),
              (std::vector<std::string>{
                  "corvane-hub-zip-" + std::string(kStamp) + "-1", "corvane-hub-zip-" + std::string(kStamp) + "-2",
                  "corvane-hub-zip-" + std::string(kStamp) + "-3", "corvane-hub-zip-" + std::string(kStamp) + "-4"}));
}

TEST_F(OpenZip, NameTakenBetweenTheLookAndTheMkdirIsPassedOver) {
    const std::string bait = temp.make_dir("bait");
    // The name looks free when it is checked, and the link appears just before the folder is made.
    // Making the folder must then fail on a name that exists and go on to number 2, not accept
    // what it finds there.
    fs.before_nth(FsOp::make_new_private_dir, 1,
                  [&] { temp.link(bait, "tmp/corvane-hub-zip-" + std::string(kStamp) + "-1"); });
    hub::Hub hub(setup());
    write_zip(suite_items());
    EXPECT_TRUE(open(hub)->ready);
    EXPECT_EQ(hub.unpack_folder, temp.at("tmp/corvane-hub-zip-" + std::string(kStamp) + "-2"));
    EXPECT_EQ(tree_of(bait), std::vector<std::string>{});
}

TEST_F(OpenZip, ZipSwappedAfterItWasReadIsNeitherHashedNorUnpacked) {
    hub::Hub hub(setup());
    write_zip(suite_items());
    write_signed_list("1.2.0");
    const std::string original = zip_bytes;
    // The zip is read first; the release list is read next. Swap the zip in between, keeping its size.
    std::string evil = original;
    // One bit differs and the size is the same, so a comparison of sizes would not notice the
    // swap.
    evil[40] ^= 1;
    // The second prefix read is the one for the release list. By then the zip has been read, and
    // its file on disk is no longer what was read.
    fs.before_nth(FsOp::read_prefix, 2, [&] { temp.write("dl/" + std::string(kZipName), evil); });
    const auto zip = open(hub);
    EXPECT_TRUE(zip->ready);
    // Kind 0 shows that the hash was taken from the bytes read at first: the swapped file would
    // not match the list.
    EXPECT_EQ(zip->release.kind, 0);
    EXPECT_EQ(TempFolder::read(hub.unpack_folder + "/payload/CorvaneSuite/CorvaneSuite.toc"), toc("1.2.0", false));
}

// ---------------------------------------------------------------- one zip after another

TEST_F(OpenZip, SecondZipReplacesTheFirst) {
    hub::Hub hub(setup());
    write_zip(suite_items());
    ASSERT_TRUE(open(hub)->ready);
    const std::string first = hub.unpack_folder;

    // The first zip's folder is gone before the second is looked at.
    fs.before_nth(FsOp::make_new_private_dir, 1, [&] { EXPECT_FALSE(std::filesystem::exists(first)); });
    std::vector<ZipItem> items = suite_items("1.3.0");
    // Makes the second zip a bad one, to show that a refusal too leaves nothing of the first zip
    // behind, neither its folder nor its state.
    drop_under(items, "CorvaneSuite_Plans");
    write_zip(items, "second.zip");
    open(hub);
    expect_refused(hub,
                   refusal("This zip is not a complete Corvane Zovor.", {"CorvaneSuite_Plans is missing from it."}));
    EXPECT_EQ(hub.unpack_counter, 2);

    write_zip(suite_items("1.3.0"), "third.zip");
    EXPECT_TRUE(open(hub)->ready);
    EXPECT_EQ(hub.zip()->version, "1.3.0");
    // One folder is left and it ends in 3: the counter goes on within one Hub, and the refused zip
    // used number 2.
    EXPECT_EQ(TempFolder::names_in(temp.at("tmp")),
              std::vector<std::string>{"corvane-hub-zip-" + std::string(kStamp) + "-3"});
}

TEST_F(OpenZip, TheHubsEndRemovesTheUnpackFolder) {
    {
        hub::Hub hub(setup());
        write_zip(suite_items());
        ASSERT_TRUE(open(hub)->ready);
        ASSERT_FALSE(tree_of(temp.at("tmp")).empty());
    }
    // The block above has ended the Hub without a call to forget_zip, so its destructor did the
    // removal.
    EXPECT_EQ(TempFolder::names_in(temp.at("tmp")), std::vector<std::string>{});
}

TEST_F(OpenZip, BuildWithoutAKeyConfirmsNothing) {
    // With a built-in key the same list would be checked against that key and give another result,
    // so the test has a meaning only in a build without one.
    if (!lw::built_in_release_key().empty()) GTEST_SKIP() << "this build has a release key";
    hub::Hub hub(setup());
    write_zip(suite_items());
    write_signed_list("1.2.0");
    const auto zip = hub.open_zip(zip_path);
    EXPECT_TRUE(zip->ready);
    // The list and its signature lie beside the zip, but without a key they count for nothing: the
    // zip gets the developer build warning and is not refused.
    EXPECT_EQ(zip->release.kind, 1);
    EXPECT_EQ(zip->release_line,
              "Developer build: This copy of Corvane Hub has no Corvane Zovor release key built in, so it cannot "
              "confirm who made the zip. Install it only if you got it from Corvane Zovor yourself.");
}

// ---------------------------------------------------------------- as a job of the window's first runner

// The zip is unpacked and checked on the worker while the Hub's own thread goes on seeing the zip
// state and scan of before; the completion makes the new ones shown (the targets were planned on
// the worker's scan) before the callback gets the zip state.
TEST_F(OpenZip, AsAJobTheZipOpensOnTheWorkerAndIsShownFromItsCompletion) {
    hub::Hub hub(setup());
    hub.scan_games();
    // These pointers are kept so that later checks can compare identity: the same pointer means
    // that the Hub still shows the same object.
    const auto scan_before = hub.scan();
    const auto zip_before = hub.zip();
    write_zip(suite_items());
    lw::test::OwnerQueue owner;
    hub::JobRunner runner{owner.poster()};
    std::shared_ptr<const ZipState> got;
    bool shown_in_callback = false;
    ASSERT_TRUE(hub::start_open_zip(runner, hub, zip_path, [&](std::shared_ptr<const ZipState> zip) {
        // Compared before the move on the next line, which would leave zip empty. It shows that
        // the Hub already holds the new state when the callback runs.
        shown_in_callback = hub.zip() == zip;
        got = std::move(zip);
    }));
    // The work has ended and its completion is waiting. The files are therefore on disk already,
    // while the Hub must still show the old zip state and the old scan.
    owner.wait_for_posted(1);
    EXPECT_EQ(TempFolder::read(first_folder() + "/payload/CorvaneSuite_Plans/main.lua"), "-- CorvaneSuite_Plans\n");
    EXPECT_EQ(hub.zip(), zip_before);
    EXPECT_EQ(hub.scan(), scan_before);
    EXPECT_FALSE(got);

    owner.run_next();
    ASSERT_TRUE(got);
    EXPECT_TRUE(shown_in_callback);
    EXPECT_TRUE(got->ready);
    EXPECT_EQ(got->zip_path, zip_path);
    ASSERT_EQ(got->targets.size(), 1u);
    EXPECT_EQ(got->targets[0].action_label, "Install 1.2.0.");
    // The worker made a scan of its own to plan the targets, and the completion put it in place of
    // the old one.
    EXPECT_NE(hub.scan(), scan_before);
    EXPECT_EQ(hub.unpack_folder, first_folder());
}

// A refusal reaches the callback the same way, and leaves nothing in the temporary folder.
TEST_F(OpenZip, AsAJobADamagedZipIsRefusedAsOnTheSpot) {
    hub::Hub hub(setup());
    std::vector<ZipItem> items = suite_items();
    ZipItem* main = item_named(items, "CorvaneSuite/main.lua");
    // Method 0 means stored without compression, so the raw bytes set below go into the zip as
    // they are and no longer agree with what the entry says about its data.
    main->method = 0;
    main->raw = "-- changed after it was made\n";
    write_zip(items);
    lw::test::OwnerQueue owner;
    hub::JobRunner runner{owner.poster()};
    std::shared_ptr<const ZipState> got;
    ASSERT_TRUE(hub::start_open_zip(runner, hub, zip_path, [&](std::shared_ptr<const ZipState> zip) { got = zip; }));
    owner.run_next();
    ASSERT_TRUE(got);
    // The callback gets the very object that the Hub shows, in a refusal just as in a success.
    EXPECT_EQ(got, hub.zip());
    expect_refused(hub, refusal("The zip file is damaged. Download it again."));
}

// A runner that is busy opens nothing and calls nothing.
TEST_F(OpenZip, AsAJobABusyRunnerOpensNothing) {
    hub::Hub hub(setup());
    write_zip(suite_items());
    lw::test::OwnerQueue owner;
    hub::JobRunner runner{owner.poster()};
    // An empty job is enough: its completion stays in the queue until the drain, and the runner is
    // busy for that long.
    ASSERT_TRUE(runner.start([] {}, [] {}));
    owner.wait_for_posted(1);
    int called = 0;
    EXPECT_EQ(hub::start_open_zip(runner, hub, zip_path, [&](std::shared_ptr<const ZipState>) { ++called; }).code,
              hub::JobStart::busy);
    owner.drain();
    EXPECT_EQ(called, 0);
    // The path is still empty, so the refused start left no trace in the Hub, not even the name of
    // the zip that was asked for.
    EXPECT_EQ(hub.zip()->zip_path, "");
    EXPECT_EQ(TempFolder::names_in(temp.at("tmp")), std::vector<std::string>{});
}

// ---------------------------------------------------------------- pieces

TEST(SuitePayload, PlainVersions) {
    EXPECT_TRUE(lw::is_plain_version("1.2.0"));
    EXPECT_TRUE(lw::is_plain_version("0.9.0-rc.1"));
    // The longest version has 31 characters; the next line adds one more and is refused.
    EXPECT_TRUE(lw::is_plain_version(std::string(31, '9')));
    EXPECT_FALSE(lw::is_plain_version(std::string(32, '9')));
    EXPECT_FALSE(lw::is_plain_version(""));
    // Besides the plus, underscore and space, these are both kinds of slash, the control character
    // 7f and a letter outside ASCII.
    for (const char* bad : {"1.2+3", "1_2", "1 2", "1/2", "1\\2", "1.2\x7f", "v1.\xc3\xa9"})
        EXPECT_FALSE(lw::is_plain_version(bad)) << bad;
}

TEST(SuitePayload, LimitsOfASuiteZip) {
    // In binary units the sizes are 256 MiB for the zip, 128 MiB for one file and 512 MiB for
    // everything unpacked. The last is larger than the first because the contents may be
    // compressed.
    const lw::ZipLimits limits = lw::suite_zip_limits();
    EXPECT_EQ(limits.top_names, lw::suite_addon_folders());
    EXPECT_EQ(limits.max_zip_bytes, 268'435'456u);
    EXPECT_EQ(limits.max_file_bytes, 134'217'728u);
    EXPECT_EQ(limits.max_total_bytes, 536'870'912u);
    EXPECT_EQ(limits.max_entries, 20'000u);
}

TEST(UnpackFolder, Names) {
    EXPECT_EQ(lw::unpack_folder_name("/tmp", "2026-01-02_03-04-05", 7), "/tmp/corvane-hub-zip-2026-01-02_03-04-05-7");
    // A slash at the end of the temporary folder is not doubled.
    EXPECT_EQ(lw::unpack_folder_name("/tmp/", "s", 12), "/tmp/corvane-hub-zip-s-12");
}

TEST(UnpackFolder, AFileSystemThatCannotPromiseAPrivateFolderMakesNone) {
    // The default of the interface: fakes that do not make private folders refuse rather than
    // fall back to an ordinary one.
    struct Plain final : lw::IFileSystem {
        bool is_dir(const std::string&) override { return false; }
        bool is_file(const std::string&) override { return false; }
        bool exists(const std::string&) override { return false; }
        std::optional<std::vector<std::string>> list(const std::string&) override { return std::nullopt; }
        std::optional<lw::FileStamp> stat(const std::string&) override { return std::nullopt; }
        bool read_text(const std::string&, std::string&) override { return false; }
        bool read_prefix(const std::string&, std::string&, std::size_t) override { return false; }
        bool write_file(const std::string&, std::string_view) override { return false; }
        bool rename(const std::string&, const std::string&) override { return false; }
        bool remove(const std::string&) override { return false; }
        bool remove_all(const std::string&) override { return false; }
        // Reports success on purpose: an ordinary folder could be had here, so a result with made
        // set to false shows that it was not used in place of a private one.
        bool make_dirs(const std::string&) override { return true; }
        bool write_new_file(const std::string&, std::string_view) override { return false; }
        std::optional<std::string> resolve_links(const std::string& p) override { return p; }
    } plain;
    lw::test::FixedClock clock;
    // Passed by reference and raised for each name tried, so it reads 1 afterwards although no
    // folder was made.
    std::int32_t counter = 0;
    const lw::UnpackFolder folder = lw::make_unpack_folder(plain, clock, "/tmp", counter);
    EXPECT_FALSE(folder.made);
    EXPECT_EQ(folder.path, "");
    EXPECT_EQ(counter, 1);
}

}  // namespace
