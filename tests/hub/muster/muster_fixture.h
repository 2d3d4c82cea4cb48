#pragma once

// The muster data of the saved account fixture, read once per test, and small hand-made
// characters for the cases the files do not show.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/file_system.h"
#include "hub/account/account_data.h"
#include "hub/account/account_texts.h"
#include "hub/muster/muster_data.h"
#include "tests/hub/account/account_fixture.h"
#include "tests/support/temp_folder.h"

namespace hub::test {

// The fixture's characters by their place in MusterData::characters when both flavours are read,
// WoW Forever first.
enum FixtureIndex : std::size_t {
    nameless_forever = 0,  // guide only, no realm
    fen_forever,           // realm "123": shown without a realm
    eve_forever,           // realm Ash
    alice_forever,         // everything saved
    cara_forever,          // bank bags saved but the bank never seen
    bob_forever,           // the inventory's money is newer than the details'
    aldra_forever,         // guide only, realm Mistvale
    dax_forever,           // realm ashbury, details only
    aldra_classic,
    brom_classic,
    fixture_character_count,
};

class MusterFixture : public ::testing::Test {
protected:
    lw::test::TempFolder temp;
    FixtureAccount fixture = write_fixture_account(temp);
    std::unique_ptr<lw::IFileSystem> fs = lw::make_real_file_system();
    std::vector<lw::WowFlavor> installs{fixture.forever, fixture.classic};
    MusterData data = load_muster_data(fs.get(), installs);
};

// A character as the account reader would give it, with its label worked out.
inline CharacterRecord character(std::string_view flavor, std::string_view realm, std::string_view name) {
    CharacterRecord c;
    c.id.flavor = std::string(flavor);
    c.id.account = "ACCT1";
    c.id.realm = std::string(realm);
    c.id.name = std::string(name);
    c.label = account_label(name, realm);
    c.shown_realm = account_label_qualifier(name, realm);
    return c;
}

inline BagItem bag_item(std::int32_t slot, std::int64_t id, std::int64_t count, std::int32_t quality,
                        std::string_view link) {
    BagItem item;
    item.slot = slot;
    item.item_id = id;
    item.count = count;
    item.quality = quality;
    item.link = std::string(link);
    return item;
}

inline std::string link_of(std::int64_t id, std::string_view name, std::string_view colour = "ffffff") {
    return "|cff" + std::string(colour) + "|Hitem:" + std::to_string(id) + "::::|h[" + std::string(name) + "]|h|r";
}

// The extreme account of the fixture in a WoW Forever folder of its own.
inline lw::WowFlavor write_extreme_account(const lw::test::TempFolder& temp) {
    temp.write("Extreme/_forever_/WTF/Account/BIG/SavedVariables/CorvaneSuite.lua", extreme_account_text());
    return lw::WowFlavor{lw::Flavor::forever, temp.at("Extreme/_forever_")};
}

}  // namespace hub::test
