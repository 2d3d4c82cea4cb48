/*
 * Checks how item counts are summed over one character's bags and, by two switches, over its bank
 * and the other characters on its side. The tests work on records built in memory, with no files.
 * They share one list of characters and pick from it by position, so its order matters. The same
 * rule for who is on a side is also tested through the count of such characters and the check of a
 * single pair.
 */
#include "planners/professions/inputs/owned_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hub {
namespace {

// Slots are numbered from 1 in the order given. Nothing is filtered, so a test can put in ids and
// counts that the summing has to skip.
BagRecord container(std::int64_t index, std::vector<std::pair<std::int64_t, std::int64_t>> items) {
    BagRecord bag;
    bag.index = index;
    std::int32_t slot = 0;
    for (const auto& [id, count] : items) {
        BagItem item;
        item.slot = ++slot;
        item.item_id = id;
        item.count = count;
        bag.items.push_back(item);
    }
    return bag;
}

// Every character holds Linen Cloth (2589) in its bags and Wool Cloth (2592) in its bank, so the
// totals tell whose bags and banks were counted: bags add 1, 10, 100 ... by position.
CharacterRecord character(const std::string& flavor, const std::string& account, const std::string& realm,
                          const std::string& name, const std::string& faction, std::int64_t count) {
    CharacterRecord record;
    record.id = lw::CharacterId{flavor, account, realm, name};
    record.faction = faction;
    // Bags and bank get the same count under different item ids, so a total shows which of the two
    // was added.
    record.bags = {container(0, {{2589, count}})};
    record.bank = {container(-1, {{2592, count}})};
    return record;
}

// Tests refer to these by index: 0 is the character asked about, 2 the Horde one, 5 the namesake
// on the other account and 6 the one without a faction. New characters belong at the end.
std::vector<CharacterRecord> characters() {
    return {
        character("_forever_", "ACCT1", "Ashbury", "Alice", "Alliance", 1),
        character("_forever_", "ACCT2", "Ashbury", "Bob", "Alliance", 10),         // same side, other account
        character("_forever_", "ACCT1", "Ashbury", "Cara", "Horde", 100),          // other faction
        character("_forever_", "ACCT1", "Thornwood", "Dax", "Alliance", 1000),     // other realm
        character("_classic_era_", "ACCT1", "Ashbury", "Eve", "Alliance", 10000),  // other flavour
        character("_forever_", "ACCT2", "Ashbury", "Alice", "Alliance", 100000),   // same name, other account
        character("_forever_", "ACCT1", "Ashbury", "Fen", "", 1000000),            // faction not saved
    };
}

// With others included the total is 1 + 10 + 100000 = 100011: Alice, Bob and the other account's
// Alice. A wrongly counted character would show as its own digit, such as 100 for Cara.
TEST(OwnedItems, SwitchesDecideWhoseBagsAndBanksCount) {
    const std::vector<CharacterRecord> all = characters();
    const struct {
        OwnedSwitches switches;
        std::int64_t linen;
        std::int64_t wool;
    } cases[] = {
        {{false, false}, 1, 0},
        {{false, true}, 1, 1},
        {{true, false}, 100011, 0},
        {{true, true}, 100011, 100011},
    };
    for (const auto& c : cases) {
        const ItemCounts counts = owned_item_counts(all, &all[0], c.switches);
        // Without the bank, Wool Cloth must be absent from the result; an entry with count 0 would
        // not match.
        const ItemCounts expected =
            c.wool > 0 ? ItemCounts{{2589, c.linen}, {2592, c.wool}} : ItemCounts{{2589, c.linen}};
        EXPECT_EQ(counts, expected) << c.switches.include_others << c.switches.include_bank;
    }
}

// A null character gives an empty result even with both switches on, and nobody counts as being on
// its side.
TEST(OwnedItems, NoCharacterOwnsNothing) {
    const std::vector<CharacterRecord> all = characters();
    EXPECT_TRUE(owned_item_counts(all, nullptr, {true, true}).empty());
    EXPECT_EQ(count_same_side_characters(all, nullptr), 0);
}

TEST(OwnedItems, OnlySlotsWithAnItemAndACountAdd) {
    CharacterRecord one = character("_forever_", "ACCT1", "Ashbury", "Alice", "Alliance", 3);
    // Adds up to 3 + 4 + 5 = 12 for item 2589. Ids of 0 or below and counts of 0 or below are
    // skipped, and item 4306 gets no entry at all.
    one.bags.push_back(container(1, {{2589, 4}, {0, 7}, {-5, 7}, {4306, 0}, {4306, -2}, {2589, 5}}));
    // The list holds a copy of the character, so the pointer does not point into it. The result is
    // still 12 and not 24: the copy is not taken for another character.
    EXPECT_EQ(owned_item_counts({one}, &one, {true, false}), (ItemCounts{{2589, 12}}));
}

TEST(OwnedItems, SameSideCount) {
    const std::vector<CharacterRecord> all = characters();
    EXPECT_EQ(count_same_side_characters(all, &all[0]), 2);  // Bob and the other account's Alice
    EXPECT_EQ(count_same_side_characters(all, &all[2]), 0);
    // Without a saved faction nobody is on its side, not even another character without one.
    std::vector<CharacterRecord> no_faction = all;
    no_faction.push_back(character("_forever_", "ACCT2", "Ashbury", "Gil", "", 1));
    // The address is taken after the push_back, which may move the records. Index 6 is Fen, who
    // has no faction either.
    EXPECT_EQ(count_same_side_characters(no_faction, &no_faction[6]), 0);
    // A character is never its own other, while the namesake on the second account is one, because
    // the account is part of the id.
    EXPECT_FALSE(same_side_other(all[0], all[0]));
    EXPECT_TRUE(same_side_other(all[5], all[0]));
}

}  // namespace
}  // namespace hub
