/*
 * Renders the add-on's prices and tickets files as Lua text and checks them in two ways. Golden
 * tests compare whole texts with fixtures, which pins layout and order. The other tests feed in
 * awkward keys, strings and numbers, and some read the result back through the Lua reader to show
 * that the data returns unchanged and nothing leaks out of its quotes. Reading back goes through
 * read_only_assignment, which insists on a single assignment to the expected name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/addon/prices_file.h"
#include "core/addon/tickets_file.h"
#include "core/luatext/lua_reader.h"
#include "tests/core/addon/addon_fixtures.h"

namespace lw {
namespace {

using test::addon_fixture;

// Records a failure and returns a default Value instead of stopping the test, so callers check
// is_table before they go on. Input that broke out of its string would show up here as a parse
// error or a second assignment.
Value read_only_assignment(const std::string& text, std::string_view name) {
    const LuaParseResult parsed = parse_lua_text(text, lua_file_limits);
    EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.error->message);
    // The parse result is tested first, so the assignments are looked at only after a clean parse.
    if (!parsed.ok() || parsed.assignments.size() != 1 || parsed.assignments[0].name != name) {
        ADD_FAILURE() << "not one assignment to " << name;
        return Value();
    }
    return parsed.assignments[0].value;
}

Value table_of(Entries entries) { return value_from_table(std::move(entries)); }

PriceFileData two_houses() {
    PriceFileData data;
    data.region = "eu";
    data.commodities = "c-eu";
    // Inserted out of order: the file orders them by bytes.
    data.realms["stonehold"];
    data.realms["emberfall"]["Horde"] = "514";
    data.realms["emberfall"]["Alliance"] = "513";
    // This realm has no house of its own in `realms`, only a guessed faction, so the fixture also
    // covers an empty realm.
    data.guessed["stonehold"].insert("Alliance");
    PriceFileHouse alliance;
    alliance.id = "513";
    alliance.faction = "Alliance";
    alliance.realms = {"Emberfall"};
    alliance.updated = 1767322800;
    alliance.items = {{2589, 1200, -5, 40}, {2592, 3000, 2800, 7}};
    // This house has neither realms nor items, which is the case where write_house_items must
    // return an empty text.
    PriceFileHouse horde;
    horde.id = "514";
    horde.faction = "Horde";
    horde.updated = 1767326400;
    data.houses = {alliance, horde};
    return data;
}

TEST(AddonPricesFile, GoldenTexts) {
    EXPECT_EQ(render_empty_prices_file(), addon_fixture("Prices-empty.lua"));
    const std::string full = render_prices_file(two_houses(), "2026-01-02_03-04-05");
    EXPECT_EQ(full, addon_fixture("Prices-two-houses.lua"));

    // The body is what lies between the stamp line and the closing brace.
    const std::string body = write_prices_body(two_houses());
    const std::size_t start = full.find("\tregion = ");
    // The 2 leaves off the closing brace and its line end, so what remains must equal the body
    // rendered by itself.
    EXPECT_EQ(full.substr(start, full.size() - start - 2), body);
    EXPECT_EQ(write_house_items(two_houses().houses[1]), "");
    EXPECT_EQ(read_only_assignment(full, "CorvaneSuiteHubPrices").is_table(), true);
}

TEST(AddonPricesFile, QuotingAndNumbers) {
    // Control bytes become three-digit decimal escapes, so 0x7f is written \127. With all three
    // digits there, a digit that follows in the text can't be read as part of the escape. The byte
    // 0xc8 goes through as it is.
    EXPECT_EQ(lua_string_literal("say \"hi\"\t\\ \x01\x7f \xc8"), "\"say \\\"hi\\\"\\t\\\\ \\001\\127 \xc8\"");

    PriceFileData data;
    data.region = "\xc8";
    PriceFileHouse house;
    house.id = "1";
    house.faction = "All";
    // Large enough that common number formatting would switch to an exponent; the file must hold
    // all sixteen digits.
    house.updated = 1e15;
    data.houses = {house};
    const std::string text = render_prices_file(data, "a\"b");
    EXPECT_NE(text.find("\tstamp = \"a\\\"b\",\n"), std::string::npos);
    EXPECT_NE(text.find("\tregion = \"\xc8\",\n"), std::string::npos);
    EXPECT_NE(text.find("updated = 1000000000000000, items"), std::string::npos);
    // A time that is not a number would stop the game loading the file.
    data.houses[0].updated = -1.0 / 0.0;
    // The time is minus infinity here, and it is written as 0.
    EXPECT_NE(render_prices_file(data, "").find("updated = 0, items"), std::string::npos);
}

TEST(AddonPricesFile, KeysThatAreNoPlainNamesAreQuoted) {
    PriceFileData data;
    // Most of these can't stand bare as a Lua key: one holds code, one is a reserved word, one
    // begins with a digit, one has a minus sign and one is empty. "Alliance" and "_x" are plain
    // names and stay unquoted.
    const std::vector<std::string> keys = {"x=1 } y", "end", "2x", "a-b", "", "Alliance", "_x"};
    for (const std::string& key : keys) {
        data.realms["realm"][key] = "v";
        data.guessed["realm"].insert(key);
    }
    const std::string text = render_prices_file(data, "");
    EXPECT_NE(text.find("[\"x=1 } y\"] = \"v\""), std::string::npos);
    EXPECT_NE(text.find("[\"end\"] = true"), std::string::npos);
    // The comma before the name shows that no bracket or quote was put around it. The search
    // relies on the key not being the first in its table.
    EXPECT_NE(text.find(", Alliance = \"v\""), std::string::npos);
    EXPECT_NE(text.find(", _x = true"), std::string::npos);

    // Read back whole, the file holds exactly the names given, and nothing else.
    Entries names;
    Entries flags;
    for (const std::string& key : keys) {
        names.emplace_back(key, "v");
        flags.emplace_back(key, true);
    }
    // The lists are moved into the tables, so they can't be used after this.
    const Value realms = table_of({{"realm", table_of(std::move(names))}});
    const Value guessed = table_of({{"realm", table_of(std::move(flags))}});
    const Value read = read_only_assignment(text, "CorvaneSuiteHubPrices");
    ASSERT_TRUE(read.is_table());
    EXPECT_TRUE(values_equal(*table_get(*read.as_table(), "realms"), realms));
    EXPECT_TRUE(values_equal(*table_get(*read.as_table(), "guessed"), guessed));
    EXPECT_EQ(read.as_table()->entries.size(), 9u);  // format .. disclaimer, realms, guessed, houses
}

TEST(AddonTicketsFile, GoldenTexts) {
    EXPECT_EQ(tickets_file_text({}, ""), addon_fixture("Tickets-empty.lua"));
    EXPECT_EQ(tickets_table_text({}), "\ttickets = {},\n");

    // The keys are out of byte order, and "a9" is the beginning of "a9x", so the fixture also
    // settles the order of a key and its own prefix.
    const std::vector<TicketPair> tickets = {
        {"b7", {"T-18", -18, "fixed", "1.2.3", "Fixed."}},
        {"a9x", {"T-0", 0, "open", "", "Thanks \"Ana\"\nSee you."}},
        {"a9", {"T-17", 17, "new", "", ""}},
    };
    EXPECT_EQ(tickets_file_text(tickets, "2026-01-02_03-04-05"), addon_fixture("Tickets-three.lua"));
    EXPECT_EQ(tickets[0].first, "b7");  // the input keeps its order
}

TEST(AddonTicketsFile, HostileKeysStayInsideTheirStrings) {
    // The first key tries to close its bracket and the table, and the second reply tries to close
    // the table and add a call. The stamp is a lone quote.
    const std::vector<TicketPair> tickets = {
        {"\"] = 1 } X = {", {"1", 1, "new", "", ""}},
        {"back\\slash\x01\r", {"2", 2, "new", "", "}\n os.exit()"}},
    };
    const Value read = read_only_assignment(tickets_file_text(tickets, "\""), "CorvaneSuiteTickets");
    ASSERT_TRUE(read.is_table());
    const Value* table = table_get(*read.as_table(), "tickets");
    ASSERT_TRUE(table && table->is_table());
    // Exactly two entries means that neither key ended early and added one of its own.
    EXPECT_EQ(table->as_table()->entries.size(), 2u);
    // The lookup uses the raw bytes, so the backslash, \x01 and carriage return must survive both
    // the escaping and the reading back.
    EXPECT_EQ(string_field(*table_get(*table->as_table(), "back\\slash\x01\r"), "reply"), "}\n os.exit()");
    EXPECT_EQ(string_field(read, "stamp"), "\"");
}

}  // namespace
}  // namespace lw
