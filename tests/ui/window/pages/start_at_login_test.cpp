#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/login_start.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/window/pages/pages_hub.h"
#include "ui/window/pages/getting_started_page.h"

namespace hubui {
namespace {

// The machine's folders all lie in the test's own folder, so no real autostart entry is ever
// read or written: the program in "bin", the desktop's settings in "config".
class StartAtLoginTest : public ::testing::Test {
protected:
    StartAtLoginTest() {
        roots.home = machine.make_dir("home");
        roots.xdg_config_home = machine.at("config");
        roots.program_file = machine.at("bin/corvane-hub");
    }
    void helper() const { machine.write("bin/Corvane Hub Helper", "#!/bin/sh\n"); }
    void entry(const std::string& text) const { machine.write("config/autostart/corvane-hub.desktop", text); }
    std::string entry_path() const { return machine.at("config/autostart/corvane-hub.desktop"); }
    void make_page() {
        page = std::make_unique<GettingStartedPage>(fixture.make_hub(), GettingStartedPage::Actions{}, roots);
    }
    QCheckBox* box() const { return page->start_at_login_box(); }
    std::string status() const { return page->start_at_login_status()->text().toStdString(); }
    static std::string state_html(int state) {
        return QString::fromUtf8(lw::login_start_status_text(state)).toHtmlEscaped().toStdString();
    }

    test::PagesHub fixture;
    lw::test::TempFolder machine;
    lw::MachineRoots roots;
    std::unique_ptr<GettingStartedPage> page;
};

TEST_F(StartAtLoginTest, BoxFollowsTheStateAndRefreshingWritesNothing) {
    const std::string on = "[Desktop Entry]\nType=Application\nName=Corvane Hub\nExec=x\n";
    struct Case {
        bool helper;
        std::string entry;  // empty: none
        int state;
        bool checked;
        bool enabled;
    };
    const std::vector<Case> cases{
        {false, "", 4, false, false},
        {true, "", 0, false, true},
        {true, on, 1, true, true},
        {true, on + "Hidden=true\n", 3, false, false},
        {true, on + "X-GNOME-Autostart-enabled=false\n", 3, false, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(machine.at("bin"));
        std::filesystem::remove_all(machine.at("config"));
        if (c.helper) helper();
        if (!c.entry.empty()) entry(c.entry);
        if (page == nullptr) make_page();
        // The opposite of what the state gives, to see the refresh set both.
        box()->setChecked(!c.checked);
        box()->setEnabled(!c.enabled);
        page->refresh_start_at_login();
        ASSERT_EQ(lw::login_start_status(roots), c.state);
        EXPECT_EQ(box()->isChecked(), c.checked) << c.state;
        EXPECT_EQ(box()->isEnabled(), c.enabled) << c.state;
        EXPECT_EQ(status(), state_html(c.state));
        // Neither setting the box nor reading the state registers or unregisters anything.
        EXPECT_EQ(std::filesystem::exists(entry_path()), !c.entry.empty()) << c.state;
        if (!c.entry.empty()) {
            EXPECT_EQ(lw::test::TempFolder::read(entry_path()), c.entry);
        }
    }
    // The user's own setting names a menu with '>', which must show as text.
    EXPECT_NE(state_html(3).find("&gt;"), std::string::npos);
}

TEST_F(StartAtLoginTest, ClickingRegistersAndUnregisters) {
    helper();
    make_page();
    page->refresh_start_at_login();
    ASSERT_TRUE(box()->isEnabled());

    box()->click();
    EXPECT_TRUE(std::filesystem::exists(entry_path()));
    EXPECT_EQ(lw::login_start_status(roots), 1);
    EXPECT_TRUE(box()->isChecked());
    EXPECT_EQ(status(), state_html(1));

    box()->click();
    EXPECT_FALSE(std::filesystem::exists(entry_path()));
    EXPECT_FALSE(box()->isChecked());
    EXPECT_EQ(status(), state_html(0));
}

// The settings folder is a file here, so the entry cannot be written: the module's sentence
// replaces the state text, and the box shows the state read afterwards.
TEST_F(StartAtLoginTest, FailedRegisterShowsTheMessage) {
    helper();
    machine.write("config", "not a folder");
    make_page();
    page->refresh_start_at_login();
    ASSERT_TRUE(box()->isEnabled());

    box()->click();
    EXPECT_FALSE(box()->isChecked());
    EXPECT_TRUE(box()->isEnabled());
    EXPECT_EQ(status(), "The system did not let Corvane Hub add itself to your startup programs.");
    EXPECT_EQ(lw::login_start_status(roots), 0);

    // The next refresh shows the state text again.
    page->refresh_start_at_login();
    EXPECT_EQ(status(), state_html(0));
}

}  // namespace
}  // namespace hubui
