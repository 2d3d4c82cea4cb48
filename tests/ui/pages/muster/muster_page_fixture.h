#pragma once

// The muster page over the saved account of the account tests (one game folder with both games:
// characters with gold history, bags, bank, worn gear and mail of several qualities, a file cut
// short) and one more WoW Forever account: a character named like markup who carries an item named
// like markup, and one who holds an item only in the mail. A real Hub scans the folder through a
// file system that counts its calls; the page gets a fixed time.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <memory>
#include <string>
#include <string_view>

#include "hub/hub.h"
#include "tests/hub/account/account_fixture.h"
#include "tests/hub/hub_in_temp_folder.h"
#include "tests/support/fakes.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/window/pages/pages_hub.h"
#include "ui/pages/muster/muster_page.h"

namespace hubui::mus::test {

inline constexpr std::string_view markup_name = "<img src=x>";
inline constexpr std::string_view markup_item = "<b>Bold</b> Ring";

// The second WoW Forever account: its two characters on Ashbury.
inline constexpr std::string_view second_forever_account = R"LUA(CorvaneSuiteDB = {
	["alts"] = {
		["realms"] = {
			["Ashbury"] = {
				["<img src=x>"] = { ["faction"] = "Horde", ["class"] = "Druid", ["classFile"] = "DRUID",
					["level"] = 44, ["money"] = 4200, ["t"] = 1700050000 },
				["Mailer"] = { ["faction"] = "Horde", ["classFile"] = "ROGUE", ["level"] = 20, ["money"] = 10,
					["t"] = 1700040000,
					["mail"] = { ["t"] = 1700040000, ["n"] = 1, ["total"] = 1, ["items"] = { [19019] = 2 } } },
			},
		},
	},
	["inventory"] = {
		["Ashbury"] = {
			["<img src=x>"] = { ["t"] = 1700050000, ["bags"] = { [0] = { ["size"] = 16,
				[1] = { 7777, 1, 3, "|cff0070dd|Hitem:7777::::|h[<b>Bold</b> Ring]|h|r" } } } },
		},
	},
}
)LUA";

// Runs the event loop until the condition holds; false after a minute, long past a slow machine.
template <typename Condition>
bool settle_until(Condition condition) {
    return QTest::qWaitFor(condition, 60000);
}

class MusterPageTest : public ::testing::Test {
protected:
    MusterPageTest() : account(hub::test::write_fixture_account(temp)) {
        temp.write("World of Warcraft/_forever_/WTF/Account/ACCT3/SavedVariables/CorvaneSuite.lua",
                   second_forever_account);
    }

    // The Hub on the folder as it stands, scanned as the window does at start.
    hub::Hub& hub() {
        if (!hub_) {
            hub::HubSetup setup = hub::test::setup_in(temp, &fs, &wow, &clock);
            setup.direct_root.clear();
            setup.game_folder = account.game_folder;
            hub_ = std::make_unique<hub::Hub>(setup);
            hub_->scan_games();
        }
        return *hub_;
    }

    MusterPage& page(bool auto_refresh = false) {
        if (!page_) {
            MusterPage::Options options;
            options.auto_refresh = auto_refresh;
            options.now = [] { return hub::test::fixture_now; };
            page_ = std::make_unique<MusterPage>(hub(), std::move(options));
            page_->resize(1100, 720);
        }
        return *page_;
    }
    void drop_page() { page_.reset(); }

    // Shows the page and waits for its first read to be shown.
    MusterPage& shown_page() {
        MusterPage& p = page();
        p.show();
        EXPECT_TRUE(settled());
        return p;
    }
    // No read running and the status line free of the reading note.
    bool settled() {
        MusterPage& p = page();
        return settle_until([&p] { return !p.reading() && p.has_data(); });
    }

    template <typename T>
    T* child(const char* name) {
        T* found = page().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString text_of(const char* label) { return child<QLabel>(label)->text(); }

    QTableWidget* list() { return page().character_list(); }
    // The row of the list whose Name cell says so, or -1.
    int row_named(std::string_view name) {
        for (int r = 0; r < list()->rowCount(); ++r) {
            if (list()->item(r, 0)->text() == QString::fromUtf8(name.data(), static_cast<int>(name.size()))) return r;
        }
        return -1;
    }
    QStringList column(QTableWidget* table, int c) {
        QStringList texts;
        for (int r = 0; r < table->rowCount(); ++r)
            texts << (table->item(r, c) != nullptr ? table->item(r, c)->text() : QString());
        return texts;
    }
    // Selects that character's row as a click would.
    void select(std::string_view name) {
        const int r = row_named(name);
        ASSERT_GE(r, 0) << name;
        list()->selectRow(r);
    }
    // The search box's text, as typed.
    void search_for(const QString& text) { page().search_box()->setText(text); }
    void click_tab(int id) { page().tab_buttons()->button(id)->click(); }
    void choose(const char* picker, const QString& label) {
        QComboBox* box = child<QComboBox>(picker);
        const int i = box->findText(label);
        ASSERT_GE(i, 0) << label.toStdString();
        box->setCurrentIndex(i);
    }

    hubui::test::UtcZone zone;
    lw::test::TempFolder temp;
    hub::test::FixtureAccount account;
    lw::test::FaultyFileSystem fs;
    lw::test::FakeWowProcess wow;
    lw::test::FixedClock clock{{"2026-01-02_03-04-05"}};

private:
    std::unique_ptr<hub::Hub> hub_;
    std::unique_ptr<MusterPage> page_;
};

}  // namespace hubui::mus::test
