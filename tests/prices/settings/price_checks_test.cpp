/*
 * Checks the small yes-or-no tests for regions, house keys, faction words, realm names, entity
 * tags and house ids. They compare whole texts exactly, without trimming or changing case, so the
 * cases are mostly near misses: one space, one letter or one digit away from a good value.
 */
#include "prices/settings/price_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace lw {
namespace {

TEST(PriceChecks, Regions) {
    // The text with a zero byte is built with an explicit length of 3, because a plain literal
    // would end at the zero and become a valid "us".
    const struct {
        std::string text;
        bool known;
    } cases[] = {
        {"us", true},  {"eu", true}, {"kr", true},   {"tw", true},   {"US", false},  {"Eu", false},
        {"cn", false}, {"", false},  {"us ", false}, {" us", false}, {"usa", false}, {std::string("us\0", 3), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_known_region(c.text), c.known) << c.text;
}

TEST(PriceChecks, HouseKeysAndTheirFactions) {
    // A key is "commodities", or one to eight digits, one hyphen and a faction in lower case. The
    // label gives that faction with a capital letter. It is empty for "commodities" as well, so an
    // empty label does not prove that a key is bad.
    const struct {
        std::string key;
        bool valid;
        std::string label;
    } cases[] = {
        {"commodities", true, ""},
        {"1-alliance", true, "Alliance"},
        {"12345678-horde", true, "Horde"},
        {"0-neutral", true, "Neutral"},
        {"1234-all", true, "All"},
        {"123456789-horde", false, ""},
        {"12-Horde", false, ""},
        {"12-HORDE", false, ""},
        {"-horde", false, ""},
        {"12-", false, ""},
        {"12", false, ""},
        {"12horde", false, ""},
        {"1a-horde", false, ""},
        {"12-horde ", false, ""},
        {" 12-horde", false, ""},
        {"12--horde", false, ""},
        {"12-horde-horde", false, ""},
        {"+12-horde", false, ""},
        {"Commodities", false, ""},
        {"commodities ", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_ruleset_key(c.key), c.valid) << c.key;
        EXPECT_EQ(ruleset_label(c.key), c.label) << c.key;
    }
}

TEST(PriceChecks, FactionWords) {
    for (const std::string word : {"Alliance", "Horde", "Neutral", "All"})
        EXPECT_TRUE(is_faction_word(word)) << word;
    for (const std::string word : {"alliance", "HORDE", "", "Any", "All ", "Horde\n"})
        EXPECT_FALSE(is_faction_word(word)) << word;
}

TEST(PriceChecks, RealmNamesAndEntityTags) {
    // Both checks take 1 to 256 bytes from space to tilde, so one table serves them. Line breaks
    // matter most: in a request header, the text after one would be read as another header.
    const struct {
        std::string text;
        bool valid;
    } cases[] = {
        {"a", true},
        {" ", true},
        {"~", true},
        {"\"W/1234-abcd\"", true},
        {"Zul'jin", true},
        {std::string(256, 'x'), true},
        {std::string(257, 'x'), false},
        {"", false},
        {"a\tb", false},
        {"a\r\nX-Other: 1", false},
        {"a\x7f", false},
        {"caf\xc3\xa9", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_realm_name(c.text), c.valid) << c.text;
        EXPECT_EQ(is_etag_text(c.text), c.valid) << c.text;
    }
}

TEST(PriceChecks, HouseIds) {
    // Zero is refused as an id, although the key "0-neutral" passes is_ruleset_key.
    EXPECT_FALSE(is_house_id(0));
    EXPECT_TRUE(is_house_id(1));
    EXPECT_TRUE(is_house_id(999'999));
    EXPECT_FALSE(is_house_id(1'000'000));
    EXPECT_FALSE(is_house_id(4'294'967'295u));
}

}  // namespace
}  // namespace lw
