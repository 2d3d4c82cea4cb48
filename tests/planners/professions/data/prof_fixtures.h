/*
 * Joins pieces of Lua source into one assignment, and parses a lone value text for tests that need
 * no whole file. A test changes the members of a ProfText first and calls text() last, which
 * writes the fields that hold a value in a fixed order. The pieces are not checked here, so a
 * malformed one shows up when the result is parsed.
 */
#pragma once

// Small profession data texts for the reader's tests: a text that reads, built from its top-level
// fields, so that each test changes or leaves out only the field it is about.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/luatext/lua_reader.h"
#include "core/value/value.h"

namespace hub::test {

// Tests swap pieces of this text by searching for them, and the first match is the one replaced.
// Order and spacing therefore matter: a key with "= 60" placed before maxSegment would take the
// change meant for it.
inline constexpr std::string_view usable_engine = R"({
    ["maxSegment"] = 60, ["secondsPerNode"] = 50, ["secondsPerCraft"] = 3, ["secondsPerCatch"] = 12,
    ["copperPerSecond"] = 2, ["ownGatherWeight"] = 0.15, ["reliability"] = 1.25, ["fishMargin"] = 70,
    ["scoreCheapest"] = 1020, ["scoreFastest"] = 1020,
    ["catchesPerPoint"] = { { ["from"] = 0, ["to"] = 74, ["catches"] = 1 }, { ["from"] = 75, ["to"] = 300, ["catches"] = 2 } },
  })";

inline constexpr std::string_view four_ranks = R"({
      { ["name"] = "Apprentice", ["max"] = 75, ["minSkill"] = 0, ["fee"] = 10, ["source"] = "trainer" },
      { ["name"] = "Journeyman", ["max"] = 150, ["minSkill"] = 50, ["fee"] = 500, ["source"] = "trainer" },
      { ["name"] = "Expert", ["max"] = 225, ["minSkill"] = 125, ["fee"] = 5000, ["source"] = "trainer" },
      { ["name"] = "Artisan", ["max"] = 300, ["minSkill"] = 200, ["fee"] = 50000, ["source"] = "trainer" },
    })";

// Two professions offered, Mining (gathering) and Cooking (crafting), and two items.
struct ProfText {
    std::string name = "CorvaneHubProfessions";
    // Each value is Lua source, so "1" is a number here and a Lua string needs quotes of its own,
    // as in game. Calling reset() leaves the key out, while "{}" keeps it with an empty table.
    std::optional<std::string> format = "1";
    std::optional<std::string> game = R"("era")";
    std::optional<std::string> order = R"({ "Mining", "Cooking" })";
    std::optional<std::string> secondary = R"({ "Cooking" })";
    std::optional<std::string> engine = std::string(usable_engine);
    // Must begin with the brace, because tests insert further entries at index 1.
    std::optional<std::string> professions = R"({
    ["Mining"] = { ["name"] = "Mining", ["kind"] = "gathering", ["ranks"] = )" +
                                             std::string(four_ranks) + R"(,
      ["nodes"] = { { ["name"] = "Copper Vein", ["learn"] = 0, ["yellow"] = 25, ["green"] = 50, ["grey"] = 100,
        ["usable"] = true, ["ore"] = { "Copper Ore" }, ["oreIds"] = { 2770 },
        ["zones"] = { { ["name"] = "Dun Morogh", ["map"] = 1426, ["count"] = 139, ["minLevel"] = 1, ["maxLevel"] = 12 } } } },
      ["tools"] = { 2901 } },
    ["Cooking"] = { ["name"] = "Cooking", ["kind"] = "crafting", ["ranks"] = )" +
                                             std::string(four_ranks) +
                                             R"(,
      ["recipes"] = { { ["id"] = 2538, ["name"] = "Charred Wolf Meat", ["learn"] = 1, ["yellow"] = 45, ["green"] = 65,
        ["grey"] = 85, ["reagents"] = { [2672] = 1 }, ["makes"] = 2679, ["makesName"] = "Charred Wolf Meat",
        ["count"] = 1, ["source"] = "auto", ["fee"] = 0 } } },
  })";
    std::optional<std::string> items = R"({
    [2672] = { ["name"] = "Stringy Wolf Meat", ["price"] = 20, ["priceSource"] = "guess" },
    [2679] = { ["name"] = "Charred Wolf Meat", ["price"] = 8, ["priceSource"] = "guess" },
  })";
    std::string extra;  // further top-level entries, written as they are

    std::string text() const {
        std::string out = "-- A profession data text written for a test.\n" + name + " = {\n";
        // Each field written ends in a comma, so the next one, or extra, can follow directly; Lua
        // accepts a comma before the closing brace.
        const auto field = [&](std::string_view key, const std::optional<std::string>& value) {
            if (value) out += "  [\"" + std::string(key) + "\"] = " + *value + ",\n";
        };
        field("format", format);
        field("game", game);
        field("order", order);
        field("secondary", secondary);
        field("engine", engine);
        field("professions", professions);
        field("items", items);
        out += extra;
        out += "}\n";
        return out;
    }
};

// The value of a Lua value text, such as "{ [1] = 2 }".
inline lw::Value lua_value(std::string_view text) {
    // The parser reads assignments, not bare values, so the text is given a name and the value is
    // taken from the first assignment.
    const lw::LuaParseResult parsed = lw::parse_lua_text("V = " + std::string(text), lw::lua_file_limits);
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value. After a
    // failure the caller gets a nil value and goes on.
    EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.error->message) << " in " << text;
    return parsed.ok() ? parsed.assignments[0].value : lw::Value();
}

}  // namespace hub::test
