#pragma once

// Game folders in a temporary folder for the send page: each flavour with Interface/AddOns and
// the suite's account files as the game saves them, the Hub's data folder beside them, and a
// fixed clock. The characters: Alice (Alliance Human mage with Tailoring, Enchanting and Cooking),
// Cara (Horde, no professions recorded), Fen on a realm known only by its number, a Bob in each of
// two accounts on one realm, a character named like markup, and Brom in Classic Era.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QStringList>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "core/addon/plan_send.h"
#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"
#include "planners/plans/plan_list.h"
#include "tests/support/fakes.h"
#include "tests/support/saved_reads_file_system.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/auction/support/qt_print.h"
#include "ui/window/pages/send_page.h"

namespace hubui::test {

inline constexpr const char* markup_character = "<img src=x>";

inline constexpr const char* forever_acct1 = R"LUA(CorvaneSuiteDB = {
	["alts"] = {
		["realms"] = {
			["Ashbury"] = {
				["Alice"] = {
					["faction"] = "Alliance", ["race"] = "Human", ["raceFile"] = "Human", ["level"] = 60,
					["profs"] = {
						["prim"] = { { "Tailoring", 150, 300 }, { "Enchanting", 75, 150 }, { "Fishing", 20, 75 } },
						["sec"] = { { "Cooking", 210, 225 }, { "Fishing", 95, 150 } },
					},
				},
				["Cara"] = { ["faction"] = "Horde", ["raceFile"] = "Orc", ["level"] = 12 },
				["Bob"] = { ["faction"] = "Alliance", ["level"] = 20 },
				["<img src=x>"] = { ["faction"] = "Horde", ["level"] = 33,
					["profs"] = { ["prim"] = { { "Mining", 40, 75 } } } },
			},
			["123"] = {
				["Fen"] = { ["faction"] = "Horde", ["level"] = 40 },
			},
		},
	},
}
)LUA";

inline constexpr const char* forever_acct2 = R"LUA(CorvaneSuiteDB = {
	["alts"] = {
		["realms"] = {
			["Ashbury"] = {
				["Bob"] = { ["faction"] = "Horde", ["level"] = 50 },
			},
		},
	},
}
)LUA";

inline constexpr const char* classic_acct1 = R"LUA(CorvaneSuiteDB = {
	["alts"] = {
		["realms"] = {
			["Stone's Reach"] = {
				["Brom"] = { ["faction"] = "Horde", ["level"] = 25,
					["profs"] = { ["prim"] = { { "Mining", 120, 150 } } } },
			},
		},
	},
}
)LUA";

struct SendWorld {
    lw::test::TempFolder temp;
    std::unique_ptr<lw::test::SavedReadsFileSystem> fs = std::make_unique<lw::test::SavedReadsFileSystem>();
    lw::test::FixedClock clock{{"2026-01-02_03-04-05"}};
    std::string data = temp.make_dir("data");

    // A game folder below the temporary folder with those flavours, each with its add-ons folder.
    lw::WowInstall game(const std::string& name, bool classic = true, bool forever = true) const {
        lw::WowInstall install;
        install.folder = temp.make_dir(name);
        if (classic) install.flavours.push_back(flavour(name, lw::Flavor::classic_era));
        if (forever) install.flavours.push_back(flavour(name, lw::Flavor::forever));
        return install;
    }
    lw::WowFlavor flavour(const std::string& name, lw::Flavor flavor) const {
        const std::string folder = name + "/" + lw::flavor_folder_name(flavor);
        temp.make_dir(folder + "/Interface/AddOns");
        return lw::WowFlavor{flavor, temp.at(folder)};
    }
    // The game folder with the characters above.
    lw::WowInstall game_with_characters(const std::string& name = "World of Warcraft") const {
        lw::WowInstall install = game(name);
        account(name, lw::Flavor::forever, "ACCT1", forever_acct1);
        account(name, lw::Flavor::forever, "ACCT2", forever_acct2);
        account(name, lw::Flavor::classic_era, "ACCT1", classic_acct1);
        return install;
    }
    void account(const std::string& name, lw::Flavor flavor, const std::string& account, const char* text) const {
        temp.write(name + "/" + lw::flavor_folder_name(flavor) + "/WTF/Account/" + account +
                       "/SavedVariables/CorvaneSuite.lua",
                   text);
    }

    static std::string plans_path(const lw::WowFlavor& flavour) {
        return flavour.folder + "/Interface/AddOns/CorvaneSuite_Plans/Plans.lua";
    }
    // The plans of that flavour's plan file, as the game's add-on gets them.
    std::vector<lw::Value> plans(const lw::WowFlavor& flavour) const {
        const lw::PlanFileRead read = lw::read_plan_file(*fs, flavour);
        EXPECT_TRUE(read.ok) << read.message;
        return hub::plans_of_file(read.table);
    }
};

// Hands the page its installs as the window does and waits until it has read their characters.
inline void set_installs_and_read(SendPage& page, std::vector<lw::WowInstall> installs) {
    page.set_installs(std::move(installs));
    ASSERT_TRUE(QTest::qWaitFor([&page] { return !page.reading(); }, 60000));
}

inline const lw::WowFlavor& flavour_of(const lw::WowInstall& install, lw::Flavor flavor) {
    for (const lw::WowFlavor& flavour : install.flavours) {
        if (flavour.flavor == flavor) return flavour;
    }
    ADD_FAILURE() << "no such flavour";
    return install.flavours.front();
}

inline QStringList item_texts(const QComboBox* picker) {
    QStringList texts;
    for (int i = 0; i < picker->count(); ++i)
        texts.append(picker->itemText(i));
    return texts;
}

// Chooses the item with that text, or types the text when no item has it.
inline void choose_character(SendPage& page, const QString& text) {
    QComboBox* picker = page.character_picker();
    const int item = picker->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (item >= 0) {
        picker->setCurrentIndex(item);
    } else {
        picker->setEditText(text);
    }
}

inline void choose_text(QComboBox* picker, const QString& text) {
    const int item = picker->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(item, 0) << text.toStdString();
    picker->setCurrentIndex(item);
}

}  // namespace hubui::test
