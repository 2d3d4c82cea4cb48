#pragma once

// A realistic saved account, written into a test's temporary folder: one game folder with both
// served flavours, realms that differ only in letter case, a digits-only realm and one with an
// apostrophe, characters with professions, bags, bank, mail and gold history, a character known
// only to the guide, a file cut short, and the files the account reader must pass over.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/saved/saved_vars_file.h"
#include "tests/support/temp_folder.h"

namespace hub::test {

// The fixture's clock: day 19677 since 1970, a little after its newest save.
inline constexpr double fixture_now = 1700100000;
inline constexpr std::int64_t fixture_today = 19677;

inline constexpr std::string_view linen_link = "|cffffffff|Hitem:2589::::|h[Linen Cloth]|h|r";
inline constexpr std::string_view silk_link = "|Hitem:4306::::|h[Silk Cloth]|h|r";            // no colour
inline constexpr std::string_view wool_link = "|cff1EFF00|Hitem:2592::::|h[Wool Cloth]|h|r";  // upper-case hex
inline constexpr std::string_view blade_link = "|cffa335ee|Hitem:19019::::|h[Stormcaller Blade]|h|r";
inline constexpr std::string_view band_link = "|cff1eff00|Hitem:5000::::|h[Copper Band]|h|r";

// The WoW Forever account ACCT1: characters on Ashbury, ashbury, Ash and 123, with the guide.
inline constexpr std::string_view forever_account_text = R"LUA(CorvaneSuiteDB = {
	["alts"] = {
		["realms"] = {
			["Ashbury"] = {
				["Alice"] = {
					["faction"] = "Alliance", ["race"] = "Human", ["raceFile"] = "Human",
					["class"] = "Mage", ["classFile"] = "MAGE", ["level"] = 60, ["xp"] = 0, ["xpMax"] = 100,
					["rested"] = 5, ["resting"] = true, ["zone"] = "Stonehaven", ["sub"] = "The Market",
					["hearth"] = "Stonehaven", ["spec"] = "Frost", ["ilvl"] = 62, ["money"] = 1234567,
					["t"] = 1700000000,
					["played"] = { ["total"] = 93784, ["level"] = 3660, ["at"] = 1700000000 },
					["profs"] = {
						["prim"] = { { "Tailoring", 150, 300 }, { "Enchanting", 75, 150 } },
						["sec"] = { { "Cooking", 1500, 0 } },
					},
					["gear"] = {
						[1] = "|cffa335ee|Hitem:19019::::|h[Stormcaller Blade]|h|r",
						[5] = "a shirt without a link",
						[11] = "|cff1eff00|Hitem:5000::::|h[Copper Band]|h|r",
						[12] = "|cff1eff00|Hitem:5000::::|h[Copper Band]|h|r",
						[31] = "|cff1eff00|Hitem:5001::::|h[Out of Range]|h|r",
					},
					["skills"] = {
						{ ["n"] = "Tailoring", ["r"] = 150, ["m"] = 300, ["c"] = "Professions" },
						{ ["n"] = "Swords", ["r"] = 290, ["m"] = 300, ["c"] = "Weapon Skills" },
						{ ["n"] = "Defense", ["r"] = 300 },
					},
					["rep"] = {
						{ ["n"] = "Stormwind", ["s"] = 8, ["v"] = 999, ["mx"] = 1000, ["h"] = "Alliance" },
						{ ["n"] = "Ironforge", ["s"] = 5 },
						{ ["n"] = "Out of Range", ["s"] = 9 },
						{ ["n"] = "Gnomeregan", ["s"] = 4, ["v"] = 2000, ["mx"] = 1000 },
					},
					["mail"] = {
						["t"] = 1700000100, ["n"] = 3, ["total"] = 5, ["money"] = 12000,
						["items"] = { [25] = 2, ["25"] = 3, [6948] = 1, [0] = 4, ["x"] = 1 },
					},
				},
				["bob"] = { ["faction"] = "Alliance", ["class"] = "Warrior", ["classFile"] = "WARRIOR", ["level"] = 60,
					["money"] = 100, ["t"] = 1700000000 },
				["Cara"] = { ["faction"] = "Horde", ["classFile"] = "ROGUE", ["level"] = 12, ["money"] = 5000,
					["t"] = 1699990000 },
			},
			["ashbury"] = {
				["Dax"] = { ["faction"] = "Alliance", ["classFile"] = "PRIEST", ["t"] = 1699000000 },
			},
			["Ash"] = {
				["Eve"] = { ["faction"] = "Alliance", ["classFile"] = "HUNTER", ["level"] = 30, ["money"] = 77,
					["t"] = 1690000000 },
			},
			["123"] = {
				["Fen"] = { ["faction"] = "Horde", ["classFile"] = "SHAMAN", ["level"] = 40, ["money"] = 250000,
					["t"] = 1699999000 },
			},
		},
	},
	["inventory"] = {
		["Ashbury"] = {
			["Alice"] = {
				["faction"] = "Alliance", ["class"] = "MAGE", ["t"] = 1700000500, ["bankSeen"] = 1699900000,
				["money"] = 1300000,
				["bags"] = {
					[0] = { ["size"] = 16,
						[1] = { 2589, 20, 1, "|cffffffff|Hitem:2589::::|h[Linen Cloth]|h|r" },
						[2] = { [1] = 2589, [4] = "|cffffffff|Hitem:2589::::|h[Linen Cloth]|h|r" },
						[3] = { 4306, 3, 101, "|Hitem:4306::::|h[Silk Cloth]|h|r" },
					},
					[1] = { ["size"] = 1001,
						[1] = { [1] = 2592, [2] = 2, [4] = "|cff1EFF00|Hitem:2592::::|h[Wool Cloth]|h|r" },
					},
					[200] = { ["size"] = 4, [1] = { 2589, 99, 1, "" } },
				},
				["bank"] = {
					[5] = { ["size"] = 12, [3] = { 19019, 1, 4, "|cffa335ee|Hitem:19019::::|h[Stormcaller Blade]|h|r" } },
					[-1] = { ["size"] = 28, [1] = { 2589, 10, 1, "|cffffffff|Hitem:2589::::|h[Linen Cloth]|h|r" } },
				},
			},
			["bob"] = { ["faction"] = "Horde", ["t"] = 1700000060, ["money"] = 200 },
			["Cara"] = {
				["t"] = 1699990000, ["bankSeen"] = 0, ["money"] = 9999,
				["bags"] = { [0] = { ["size"] = 8, [1] = { 4306, 7, 2, "|cff1eff00|Hitem:4306::::|h[Silk Cloth]|h|r" } } },
				["bank"] = { [-1] = { ["size"] = 28, [1] = { 2589, 1, 1, "|cffffffff|Hitem:2589::::|h[Linen Cloth]|h|r" } } },
			},
		},
	},
	["musterGold"] = {
		["chars"] = {
			["Ashbury"] = {
				["Alice"] = { { 19677, 1234567 }, { 19675, 1000000 }, { 19676, 1200000 }, { "x", 5 } },
				["Ghost"] = { { 19677, 5 } },
			},
		},
	},
}
CorvaneGuideDB = {
	["alts"] = {
		["chars"] = {
			["Aldra-Mistvale"] = { ["name"] = "Aldra", ["faction"] = "Alliance", ["seen"] = 1699500000 },
			["Nameless-Realm"] = { ["faction"] = "Horde", ["seen"] = 1698000000 },
			["Alice-Ashbury"] = { ["name"] = "Alice", ["faction"] = "Horde", ["seen"] = 1700000900 },
		},
	},
}
)LUA";

// The Classic Era account ACCT1: a realm with an apostrophe beside Mistvale.
inline constexpr std::string_view classic_account_text = R"LUA(CorvaneSuiteDB = {
	["alts"] = {
		["realms"] = {
			["Mistvale"] = {
				["Aldra"] = { ["faction"] = "Alliance", ["race"] = "Dwarf", ["class"] = "Paladin",
					["classFile"] = "PALADIN", ["level"] = 25, ["money"] = 5555, ["t"] = 1699000000 },
			},
			["Stone's Reach"] = {
				["Brom"] = { ["faction"] = "Horde", ["classFile"] = "WARLOCK", ["level"] = 60, ["money"] = 10000000,
					["t"] = 1699100000 },
			},
		},
	},
	["inventory"] = {
		["Stone's Reach"] = {
			["Brom"] = { ["t"] = 1699100000, ["bags"] = { [0] = { ["size"] = 20,
				[4] = { 2589, 200, 1, "|cffffffff|Hitem:2589::::|h[Linen Cloth]|h|r" } } } },
		},
	},
}
)LUA";

// Cut short in the middle of a table, as a file the game was still writing.
inline constexpr std::string_view cut_short_text = "CorvaneSuiteDB = {\n\t[\"alts\"] = {\n\t\t[\"realms\"] = {\n";

struct FixtureAccount {
    std::string game_folder;
    lw::WowFlavor classic;
    lw::WowFlavor forever;
    std::string cut_short_path;
};

// Writes the account under `temp`/World of Warcraft and names its two flavours.
inline FixtureAccount write_fixture_account(const lw::test::TempFolder& temp) {
    FixtureAccount fixture;
    fixture.game_folder = temp.make_dir("World of Warcraft");
    fixture.classic = lw::WowFlavor{lw::Flavor::classic_era, fixture.game_folder + "/_classic_era_"};
    fixture.forever = lw::WowFlavor{lw::Flavor::forever, fixture.game_folder + "/_forever_"};
    const std::string forever = "World of Warcraft/_forever_/WTF/Account/";
    const std::string classic = "World of Warcraft/_classic_era_/WTF/Account/";
    temp.write(forever + "ACCT1/SavedVariables/CorvaneSuite.lua", forever_account_text);
    fixture.cut_short_path = temp.write(forever + "ACCT2/SavedVariables/CorvaneSuite.lua", cut_short_text);
    // Files the account reader passes over: the earlier name and a per-character file.
    temp.write(forever + "ACCT1/SavedVariables/Lanternway.lua",
               "LanternwayDB = { alts = { realms = { Ashbury = { Old = { level = 1 } } } } }\n");
    temp.write(forever + "ACCT1/Ashbury/Alice/SavedVariables/CorvaneSuite.lua",
               "CorvaneSuiteDB = { alts = { realms = { Ashbury = { Ghost = { level = 2 } } } } }\n");
    temp.write(classic + "ACCT1/SavedVariables/CorvaneSuite.lua", classic_account_text);
    return fixture;
}

// An account whose counts reach the saved maximum everywhere: 10,000 stacks of 1e15 items of one
// kind, more than a signed 64-bit sum can hold.
inline std::string extreme_account_text() {
    std::string text = "CorvaneSuiteDB = { inventory = { Ashbury = { Hoarder = { t = 1700000000, bags = {\n";
    for (int bag = 1; bag <= 10; ++bag) {
        text += "[" + std::to_string(bag) + "] = { size = 1000,\n";
        for (int slot = 1; slot <= 1000; ++slot) {
            text += "[" + std::to_string(slot) +
                    "] = { 2589, 1e15, 1, \"|cffffffff|Hitem:2589::::|h[Linen Cloth]|h|r\" },\n";
        }
        text += "},\n";
    }
    text += "} } } } }\n";
    return text;
}

}  // namespace hub::test
