#pragma once

// Saved accounts whose counts stand at the largest value the reader takes (1e15) wherever a sum is
// made of them: bag stacks of one item, money of many characters. Each count is valid on its own;
// only their sums pass what a signed 64-bit number holds, as a crafted file could make them.

#include <cstdint>
#include <string>

#include "core/saved/saved_vars_file.h"
#include "tests/hub/account/account_fixture.h"
#include "tests/support/temp_folder.h"

namespace hub::test {

inline constexpr int extreme_accounts = 10;
inline constexpr int extreme_rich_per_account = 1000;
inline constexpr std::int64_t extreme_count = 1'000'000'000'000'000;

// One account's characters Rich0000 to Rich0999 on the realm Ashbury, each with 1e15 copper.
inline std::string extreme_money_account_text() {
    std::string text = "CorvaneSuiteDB = { alts = { realms = { Ashbury = {\n";
    for (int i = 0; i < extreme_rich_per_account; ++i) {
        std::string name = std::to_string(i);
        name.insert(0, 4 - name.size(), '0');
        text += "Rich" + name + " = { faction = \"Horde\", level = 60, money = 1e15, t = 1700000000 },\n";
    }
    text += "} } } }\n";
    return text;
}

// A WoW Forever folder with ten such accounts RICH1 to RICH10 (1e19 copper in all) and the account
// HOARD holding the hoarder of extreme_account_text (1e19 linen cloth in its bags).
inline lw::WowFlavor write_extreme_accounts(const lw::test::TempFolder& temp) {
    const std::string base = "Extreme/World of Warcraft/_forever_/WTF/Account/";
    const std::string money = extreme_money_account_text();
    for (int account = 1; account <= extreme_accounts; ++account)
        temp.write(base + "RICH" + std::to_string(account) + "/SavedVariables/CorvaneSuite.lua", money);
    temp.write(base + "HOARD/SavedVariables/CorvaneSuite.lua", extreme_account_text());
    return lw::WowFlavor{lw::Flavor::forever, temp.at("Extreme/World of Warcraft/_forever_")};
}

}  // namespace hub::test
