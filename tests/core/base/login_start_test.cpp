/*
 * Checks the login start entry and the pause marker against real files in a temporary folder. The
 * fixture points the roots at that folder, so status, register and unregister work on one desktop
 * entry there and can be run in sequence, each call seeing what the one before left on disk.
 * Results are numbers, with a message for the user written into the caller's buffer. Two plain
 * tests at the end cover the quoting of the command line and the marker's text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/login_start.h"
#include "core/base/pause_marker.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

class PlatformLoginStart : public ::testing::Test {
protected:
    // Members are built in declaration order, so tmp exists before this body makes paths in it.
    // The config folder is named but not created: registering has to make it and the autostart
    // folder below it. The folder and program names hold spaces, which is why the Exec line needs
    // its quotes.
    PlatformLoginStart() {
        roots.home = tmp.make_dir("home");
        roots.xdg_config_home = tmp.at("config");
        roots.program_file = tmp.write("app dir/Corvane Hub", "");
        helper = tmp.write("app dir/Corvane Hub Helper", "");
    }
    std::string entry() const { return tmp.at("config/autostart/corvane-hub.desktop"); }

    test::TempFolder tmp;
    MachineRoots roots;
    std::string helper;
    // Starts with text in it, so that an empty string after a call proves that the call cleared
    // the buffer.
    char message[512] = "junk";
};

TEST_F(PlatformLoginStart, RegisterStatusUnregister) {
    EXPECT_EQ(login_start_status(roots), 0);
    ASSERT_EQ(login_start_register(roots, message, sizeof message), 0);
    EXPECT_STREQ(message, "");
    EXPECT_EQ(test::TempFolder::read(entry()),
              "[Desktop Entry]\nType=Application\nName=Corvane Hub\nExec=\"" + helper + "\" --background\n");
    EXPECT_EQ(login_start_status(roots), 1);
    EXPECT_STREQ(login_start_status_text(1), "Corvane Hub starts when you log in, and waits for World of Warcraft.");
    // Registering again rewrites the same entry.
    EXPECT_EQ(login_start_register(roots, message, sizeof message), 0);

    ASSERT_EQ(login_start_unregister(roots, message, sizeof message), 0);
    EXPECT_STREQ(message, "");
    EXPECT_EQ(login_start_status(roots), 0);
    // Already gone: still success.
    std::strcpy(message, "junk");
    EXPECT_EQ(login_start_unregister(roots, message, sizeof message), 0);
    EXPECT_STREQ(message, "");
}

TEST_F(PlatformLoginStart, TurnedOffByTheUserIsLeftAlone) {
    for (const char* off : {"Hidden=true", "X-GNOME-Autostart-enabled=false"}) {
        // The Exec value differs from what registering would write, so the comparison below would
        // show a rewrite. Register answers 1 here, apart from 0 for done and -1 for failed, and
        // gives the text of status 3 as its message.
        const std::string text = std::string("[Desktop Entry]\nType=Application\nExec=x\n") + off + "\n";
        tmp.write("config/autostart/corvane-hub.desktop", text);
        EXPECT_EQ(login_start_status(roots), 3) << off;
        EXPECT_EQ(login_start_register(roots, message, sizeof message), 1) << off;
        EXPECT_STREQ(message, login_start_status_text(3));
        EXPECT_EQ(test::TempFolder::read(entry()), text);
    }
    EXPECT_EQ(autostart_entry_enabled("[Desktop Entry]\nHidden=false\nX-GNOME-Autostart-enabled=true\n"), 1);
    // A key counts only inside the Desktop Entry group: Hidden=true under another group does not
    // turn the entry off.
    EXPECT_EQ(autostart_entry_enabled("[Other Group]\nHidden=true\n"), 1);
}

TEST_F(PlatformLoginStart, NotAvailableWithoutTheHelper) {
    // The main program file stays in place, so it is the absence of the helper alone that turns
    // the status into 4.
    std::remove(helper.c_str());
    EXPECT_EQ(login_start_status(roots), 4);
    EXPECT_EQ(login_start_register(roots, message, sizeof message), -1);
    EXPECT_STREQ(message, login_start_status_text(4));
    EXPECT_EQ(test::TempFolder::read(entry()), "");
}

TEST_F(PlatformLoginStart, UnregisterFailsWhenTheEntryCannotBeRemoved) {
    // Writing a file below the entry's path turns the entry itself into a folder with something in
    // it, which cannot be removed the way a file can.
    tmp.write("config/autostart/corvane-hub.desktop/inside", "");
    EXPECT_EQ(login_start_unregister(roots, message, sizeof message), -1);
    EXPECT_STREQ(message, "The system did not let Corvane Hub take itself out of your startup programs.");
}

TEST_F(PlatformLoginStart, RegisterFailsWhenTheEntryCannotBeWritten) {
    // With a plain file named autostart, neither the folder nor the entry in it can be created.
    tmp.write("config/autostart", "a file where the folder belongs");
    EXPECT_EQ(login_start_register(roots, message, sizeof message), -1);
    EXPECT_STREQ(message, "The system did not let Corvane Hub add itself to your startup programs.");
}

TEST(PlatformRunCommandText, QuotedForADesktopEntry) {
    struct Row {
        const char* path;
        int result;
        const char* text;
    };
    // Special characters are escaped twice, once for the quoted argument and once for the string
    // value of the desktop file: a quote gets two backslashes before it, and one backslash becomes
    // four. A percent sign is doubled, since a single one starts a field code. A line break or an
    // empty path is refused.
    for (const Row& r : {
             Row{"/opt/Corvane Hub/Corvane Hub Helper", 0, "\"/opt/Corvane Hub/Corvane Hub Helper\" --background"},
             Row{"/a \"b\" $c `d` e\\f 100%", 0,
                 "\"/a \\\\\"b\\\\\" \\\\$c \\\\`d\\\\` e\\\\\\\\f 100%%\" --background"},
             Row{"/line\nbreak", -1, ""},
             Row{"", -1, ""},
         }) {
        char buffer[256] = "junk";
        // Starts at 7 to show that the flag is set to 0 even when the path is refused.
        int flag = 7;
        EXPECT_EQ(run_command_text(r.path, "/home/p/.local/share", buffer, sizeof buffer, &flag), r.result) << r.path;
        EXPECT_STREQ(buffer, r.text);
        EXPECT_EQ(flag, 0);
    }
    // The full text would take 26 characters and the terminator. A buffer that is too small is
    // left empty rather than holding a cut command, and the flag pointer may be null.
    char small[10] = "junk";
    EXPECT_EQ(run_command_text("/opt/helper", nullptr, small, sizeof small, nullptr), -1);
    EXPECT_STREQ(small, "");
}

TEST(PlatformPauseMarker, WritesTheMarkerAndItsFolder) {
    test::TempFolder tmp;
    const std::string folder = tmp.at("data/CorvaneHub");
    ASSERT_EQ(write_pause_marker(folder.c_str()), 0);
    const std::string text = test::TempFolder::read(folder + "/pause-until-next-login");
    EXPECT_EQ(text.size(), 87u);
    EXPECT_EQ(text, "Corvane Hub is paused until the next login (the tray menu's \"Pause until next login\").\n");
    EXPECT_EQ(write_pause_marker(""), -1);
    EXPECT_EQ(write_pause_marker(nullptr), -1);
    // A path that names a file cannot serve as the marker's folder.
    EXPECT_EQ(write_pause_marker(tmp.write("file", "").c_str()), -1);
}

}  // namespace
}  // namespace lw
