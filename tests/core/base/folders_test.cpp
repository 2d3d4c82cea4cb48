/*
 * Checks how the data, backups, documents and temp folders are worked out from a MachineRoots
 * value instead of the real machine. The fixture supplies a home inside a temporary folder, and
 * the tests then set further roots one at a time, so a changed answer shows which root takes
 * precedence. An empty string means that no folder could be named.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/base/folders.h"
#include "core/base/known_folders.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

class PlatformFolders : public ::testing::Test {
protected:
    test::TempFolder tmp;
    // Members are initialised in the order they are declared, so tmp must stay above roots, whose
    // initialiser uses it.
    MachineRoots roots = [this] {
        MachineRoots r;
        r.home = tmp.make_dir("home");
        r.user = "player";
        return r;
    }();
};

// Earlier roots stay set while stronger ones are added, so the last answer proves that
// local_app_data wins over both others.
TEST_F(PlatformFolders, DataFolderFromLocalAppDataThenXdgThenHome) {
    EXPECT_EQ(data_folder(roots), tmp.at("home/.local/share/CorvaneHub"));
    roots.xdg_data_home = tmp.at("xdg-data");
    EXPECT_EQ(data_folder(roots), tmp.at("xdg-data/CorvaneHub"));
    roots.local_app_data = tmp.at("lad/");
    EXPECT_EQ(data_folder(roots), tmp.at("lad/CorvaneHub"));
    char* base = local_app_data_folder(roots);
    ASSERT_NE(base, nullptr);
    // The base keeps its trailing slash; data_folder joins to it without doubling the slash.
    EXPECT_STREQ(base, tmp.at("lad/").c_str());
    std::free(base);
    EXPECT_EQ(data_folder(MachineRoots{}), "");
}

TEST_F(PlatformFolders, BackupsRootFromTheDocumentsEntry) {
    EXPECT_EQ(backups_root(roots), tmp.at("home/Documents/Lanternway Backups"));
    tmp.write("home/.config/user-dirs.dirs",
              "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
              "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(backups_root(roots), tmp.at("home/Dokumente/Lanternway Backups"));
    // Setting xdg_config_home moves the lookup away from home/.config, although the file there
    // still exists.
    roots.xdg_config_home = tmp.at("config");
    tmp.write("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n");
    EXPECT_EQ(backups_root(roots), "/srv/docs/Lanternway Backups");
    EXPECT_EQ(backups_root(MachineRoots{}), "");
}

TEST(PlatformKnownFolders, DocumentsEntry) {
    struct Row {
        const char* text;
        const char* expected;
    };
    // The last entry wins, $HOME is replaced by the given home, and escaped quotes are unescaped.
    // Relative and commented-out entries give an empty result.
    for (const Row& r : {Row{"XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", "/home/p/Docs"},
                         Row{"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", ""},  // turned off: the home folder itself
                         Row{"XDG_DOCUMENTS_DIR=\"$HOME\"", ""}, Row{"XDG_DOCUMENTS_DIR=\"relative\"", ""},
                         Row{"#XDG_DOCUMENTS_DIR=\"/x\"", ""}, Row{"XDG_DOCUMENTS_DIR=\"/a \\\"q\\\"\"", "/a \"q\""},
                         Row{"XDG_DOCUMENTS_DIR=\"/first\"\nXDG_DOCUMENTS_DIR=\"/second\"", "/second"}}) {
        EXPECT_EQ(documents_entry(r.text, "/home/p"), r.expected) << r.text;
    }
}

TEST_F(PlatformFolders, TempFolderOnlyWhenItExists) {
    roots.tmp_dir = tmp.make_dir("t") + "//";
    EXPECT_EQ(temp_folder(roots), tmp.at("t"));
    roots.tmp_dir = tmp.at("missing");
    EXPECT_EQ(temp_folder(roots), "");
    roots.tmp_dir = tmp.write("file", "");
    EXPECT_EQ(temp_folder(roots), "");
    // Trailing slashes are dropped above, but the root must keep its only one.
    roots.tmp_dir = "/";
    EXPECT_EQ(temp_folder(roots), "/");
}

}  // namespace
}  // namespace lw
