#include <gtest/gtest.h>

#include <compare>

#include "core/saved/character_id.h"

namespace lw {
namespace {

const CharacterId base{"_forever_", "ACC", "Ashbury", "Alice"};

// Each case differs from `base` in one string; the map keys of the muster search and the ledger's
// same-character checks depend on every one of them counting.
TEST(CharacterId, EachOfTheFourStringsTellsCharactersApart) {
    struct Case {
        CharacterId other;
        std::strong_ordering base_to_other;
    };
    const Case cases[] = {
        {{"_classic_era_", "ACC", "Ashbury", "Alice"}, std::strong_ordering::greater},
        {{"_forever_", "ACD", "Ashbury", "Alice"}, std::strong_ordering::less},
        {{"_forever_", "ACC", "ashbury", "Alice"}, std::strong_ordering::less},
        {{"_forever_", "ACC", "", "Alice"}, std::strong_ordering::greater},
        {{"_forever_", "ACC", "Ashbury", "Alice "}, std::strong_ordering::less},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other.flavor + "|" + c.other.account + "|" + c.other.realm + "|" + c.other.name);
        EXPECT_NE(base, c.other);
        EXPECT_TRUE((base <=> c.other) == c.base_to_other);
        EXPECT_TRUE((c.other <=> base) == (0 <=> c.base_to_other));
    }
    EXPECT_EQ(base, (CharacterId{"_forever_", "ACC", "Ashbury", "Alice"}));
    EXPECT_TRUE((base <=> CharacterId{"_forever_", "ACC", "Ashbury", "Alice"}) == 0);
}

// The earlier string decides before the later ones, as in a tuple of the four.
TEST(CharacterId, OrderedByFlavourThenAccountThenRealmThenName) {
    EXPECT_LT((CharacterId{"a", "z", "z", "z"}), (CharacterId{"b", "a", "a", "a"}));
    EXPECT_LT((CharacterId{"a", "a", "z", "z"}), (CharacterId{"a", "b", "a", "a"}));
    EXPECT_LT((CharacterId{"a", "a", "a", "z"}), (CharacterId{"a", "a", "b", "a"}));
}

}  // namespace
}  // namespace lw
