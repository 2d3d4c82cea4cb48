#include "core/value/value_memory.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/json/json.h"
#include "core/luatext/lua_reader.h"
#include "core/platform/page_slots.h"
#include "core/value/value.h"

namespace lw {
namespace {

const std::string long_text = "a string of more than fifteen bytes";

// Where the system refuses the address space, values stay on the heap and there is nothing to see.
const char* const no_blocks = "no address space for blocks here";

std::size_t slots_taken() {
    PageSlots* slots = PageSlots::instance();
    return slots != nullptr ? slots->taken() : 0;
}

// A table of `count` entries with a long string and a nested table in each.
Value sample_table(int count) {
    Entries entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
        Entries inner;
        inner.emplace_back(Value("text"), Value(long_text + std::to_string(i)));
        entries.emplace_back(Value(i), value_from_table(std::move(inner)));
    }
    return value_from_table(std::move(entries));
}

bool sample_is_intact(const Value& value, int count) {
    const Table* table = value.as_table();
    if (table == nullptr || table->entries.size() != static_cast<std::size_t>(count)) return false;
    for (int i = 1; i <= count; ++i) {
        const Entry& entry = table->entries[static_cast<std::size_t>(i - 1)];
        if (entry.first.as_number() != i) return false;
        if (string_field(entry.second, "text") != long_text + std::to_string(i)) return false;
    }
    return true;
}

// Where each kind of allocation of a value went: the table, its entry list, a long string.
struct Placement {
    bool table = false;
    bool list = false;
    bool string = false;
};

Placement placement_of(const Value& table_value) {
    const Table* table = table_value.as_table();
    const Value& text = table->entries[0].second.as_table()->entries[0].second;
    return {in_value_arena(table), in_value_arena(table->entries.data()), in_value_arena(text.as_string().data())};
}

TEST(ValueMemory, OnlyAnOpenScopeSendsValuesToBlocks) {
    if (PageSlots::instance() == nullptr) GTEST_SKIP() << no_blocks;
    const Value outside = sample_table(3);
    EXPECT_FALSE(placement_of(outside).table);
    EXPECT_FALSE(placement_of(outside).list);
    EXPECT_FALSE(placement_of(outside).string);
    {
        ValueArenaScope closed(false);
        EXPECT_FALSE(placement_of(sample_table(3)).table);
    }
    ValueArenaScope scope;
    const Value inside = sample_table(3);
    EXPECT_TRUE(placement_of(inside).table);
    EXPECT_TRUE(placement_of(inside).list);
    EXPECT_TRUE(placement_of(inside).string);
    {
        // An inner scope changes nothing, whether it would open or not.
        ValueArenaScope inner(false);
        EXPECT_TRUE(placement_of(sample_table(3)).table);
    }
    EXPECT_TRUE(placement_of(sample_table(3)).table);
    EXPECT_TRUE(sample_is_intact(inside, 3));
}

TEST(ValueMemory, BlocksGoBackWhenTheirLastValueIsGone) {
    if (PageSlots::instance() == nullptr) GTEST_SKIP() << no_blocks;
    const std::size_t before = slots_taken();
    std::vector<Value> kept;
    {
        ValueArenaScope scope;
        // Several blocks' worth, and one list larger than a block.
        for (int i = 0; i < 20; ++i)
            kept.push_back(sample_table(1000));
        kept.push_back(sample_table(100000));
    }
    EXPECT_GT(slots_taken(), before + 3);
    for (std::size_t i = 0; i + 1 < kept.size(); ++i)
        EXPECT_TRUE(sample_is_intact(kept[i], 1000));
    EXPECT_TRUE(sample_is_intact(kept.back(), 100000));

    // One nested table kept alone holds its block, not the others.
    const Value survivor = kept[0].as_table()->entries[10].second;
    kept.clear();
    EXPECT_LE(slots_taken(), before + 1);
    EXPECT_EQ(string_field(survivor, "text"), long_text + "11");
}

TEST(ValueMemory, ListsMoveBetweenBlocksAndTheHeap) {
    if (PageSlots::instance() == nullptr) GTEST_SKIP() << no_blocks;
    Value read;
    {
        ValueArenaScope scope;
        read = sample_table(10);
    }
    // Growing a list read in a scope moves it to the heap; the entries keep their values.
    Table& table = *read.as_table();
    for (int i = 11; i <= 5000; ++i)
        table_set(table, Value(i), Value(long_text));
    EXPECT_FALSE(in_value_arena(table.entries.data()));
    EXPECT_TRUE(in_value_arena(&table));
    EXPECT_EQ(string_field(table.entries[9].second, "text"), long_text + "10");

    // And a heap list swapped into a table that lives in a block.
    Entries heap_list;
    heap_list.emplace_back(Value("k"), Value(long_text));
    std::swap(table.entries, heap_list);
    EXPECT_EQ(string_field(read, "k"), long_text);
    heap_list.clear();
    heap_list.shrink_to_fit();
}

TEST(ValueMemory, ValuesMayBeFreedOnOtherThreads) {
    const std::size_t before = slots_taken();
    // Each thread reads into its own blocks and frees what the other read, while the other is
    // still filling blocks.
    constexpr int rounds = 40;
    std::vector<Value> made[2];
    std::thread threads[2];
    for (int t = 0; t < 2; ++t) {
        threads[t] = std::thread([t, &made] {
            for (int round = 0; round < rounds; ++round) {
                ValueArenaScope scope;
                made[t].push_back(sample_table(2000));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < 2; ++t) {
        threads[t] = std::thread([t, &made] {
            ValueArenaScope scope;
            std::vector<Value> mine;
            for (Value& value : made[1 - t]) {
                if (!sample_is_intact(value, 2000)) ADD_FAILURE() << "a value changed on its way";
                mine.push_back(sample_table(50));
                value = Value();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(slots_taken(), before);
}

TEST(ValueMemory, ReadersUseBlocksForLargeTextsOnly) {
    if (PageSlots::instance() == nullptr) GTEST_SKIP() << no_blocks;
    std::string lua = "A = {";
    std::string json = "[";
    while (lua.size() < arena_text_threshold)
        lua += "{name = '" + long_text + "', n = 1},\n";
    while (json.size() < arena_text_threshold)
        json += "{\"name\":\"" + long_text + "\",\"n\":1},";
    lua += "}";
    json += "1]";

    const LuaParseResult large_lua = parse_lua_text(lua, lua_file_limits);
    ASSERT_TRUE(large_lua.ok());
    EXPECT_TRUE(in_value_arena(large_lua.assignments[0].value.as_table()));
    const std::optional<Value> large_json = parse_json(json);
    ASSERT_TRUE(large_json.has_value());
    EXPECT_TRUE(in_value_arena(large_json->as_table()));

    const LuaParseResult small_lua = parse_lua_text("A = {1, 2}", lua_file_limits);
    ASSERT_TRUE(small_lua.ok());
    EXPECT_FALSE(in_value_arena(small_lua.assignments[0].value.as_table()));
    const std::optional<Value> small_json = parse_json("[1, 2]");
    ASSERT_TRUE(small_json.has_value());
    EXPECT_FALSE(in_value_arena(small_json->as_table()));
}

TEST(ValueMemory, AFailedReadLeavesNoBlockBehind) {
    const std::size_t before = slots_taken();
    std::string lua = "A = {";
    while (lua.size() < arena_text_threshold)
        lua += "{name = '" + long_text + "'},\n";
    lua += "{unfinished";
    EXPECT_FALSE(parse_lua_text(lua, lua_file_limits).ok());
    EXPECT_FALSE(
        parse_json("[" + std::string(arena_text_threshold, ' ') + "{\"a\":\"" + long_text + "\"},").has_value());
    EXPECT_EQ(slots_taken(), before);
}

}  // namespace
}  // namespace lw
