#pragma once

// Builds tables while a reader reads them. Entries of every open table go onto one scratch stack
// (a nested table is finished before its parent goes on), so each finished table is copied once
// into a vector of exactly its size; repeated keys are found through an index once a table grows.

#include <cstdint>
#include <vector>

#include "core/value/key_index.h"
#include "core/value/value.h"

namespace lw {

class TableBuilder {
public:
    // What a nil value does to a key already set. keep_place: the entry keeps its place and a
    // later value fills it again (Lua text). remove: the key is gone, and a later value is
    // added at the end (as table_set does; JSON).
    enum class NilMode { keep_place, remove };

    struct Frame {
        std::size_t base = 0;
        std::size_t level = 0;  // nesting level; open frames have different levels
        bool keyed = false;     // a key other than a position was set
        bool indexed = false;
        std::size_t holes = 0;     // entries whose value a later nil emptied
        std::uint64_t sketch = 0;  // key_sketch bits of the keys, while the table is searched linearly
    };

    explicit TableBuilder(NilMode mode) : mode_(mode) {}

    Frame open(std::size_t level);
    // Sets one entry. `positional` promises that the key is the next position of a table, which
    // is new unless a key was set explicitly. Gives false, changing nothing, when the key is new,
    // the value is not nil and the table already holds `max_entries` keys.
    bool set(Frame& frame, Value&& key, Value&& value, bool positional, std::uint64_t max_entries);
    // The finished table; its entries leave the stack.
    Value close(const Frame& frame);

private:
    static constexpr std::size_t linear_limit = 16;

    std::uint32_t find(Frame& frame, const Value& key, std::uint64_t& hash);
    void build_index(Frame& frame);

    NilMode mode_;
    // On the heap even while values go into blocks: the stack grows and shrinks, and what it
    // leaves behind would stay in a block for as long as the values read.
    std::vector<Entry> stack_;
    std::vector<KeyIndex> indexes_;
};

}  // namespace lw
