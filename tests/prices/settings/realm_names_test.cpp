/*
 * Checks two helpers for realm names: one turns different spellings of a realm into one key, the
 * other picks the realm out of a dashed name or a separate field.
 */
#include "prices/settings/realm_names.h"

#include <gtest/gtest.h>

#include <string>

namespace lw {
namespace {

TEST(RealmNames, KeysFoldSpellingsOfOneRealm) {
    // Spaces, tabs, hyphens and apostrophes are dropped; underscores, dots and digits stay.
    const struct {
        std::string name, key;
    } cases[] = {
        {"Burning Blade", "burningblade"},
        {"burning-blade", "burningblade"},
        {"Burning'Blade", "burningblade"},
        {"Zul'jin", "zuljin"},
        {"Azjol-Nerub", "azjolnerub"},
        {"A\tB", "ab"},
        {" - ' ", ""},
        {"", ""},
        // Only ASCII letters are lowered; other bytes stay as they are.
        {"Caf\xc3\x89", "caf\xc3\x89"},
        {"Realm_2.0", "realm_2.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(realm_key(c.name), c.key) << c.name;
}

TEST(RealmNames, RealmOfAName) {
    // The first dash splits, so Azjol-Nerub keeps its own. With nothing after it, the separate
    // realm is used, unless that is digits alone: 1234 gives empty, 12a is kept.
    const struct {
        std::string name, realm, expected;
    } cases[] = {
        {"Mira-Salt Marsh", "", "Salt Marsh"},
        {"Mira-Salt Marsh", "Other", "Salt Marsh"},
        {"Mira-Azjol-Nerub", "", "Azjol-Nerub"},
        {"-Salt", "Salt", "Salt"},
        {"Mira-", "1234", ""},
        {"Mira-", "Realm", "Realm"},
        {"Mira", "Realm", "Realm"},
        {"Mira", "12a", "12a"},
        {"Mira", "", ""},
        {"-", "", ""},
        {"A-B", "", "B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(realm_of_name(c.name, c.realm), c.expected) << c.name << " | " << c.realm;
}

}  // namespace
}  // namespace lw
