#pragma once

// The one data model for everything read or written as text: saved files, stores, plan files,
// price and report documents. Plain data only: nil, booleans, numbers, strings and tables.
//
// A value is 16 bytes. Saved files reach tens of megabytes and are read in a fresh process, where
// the cost is mostly touching memory, so strings of up to 15 bytes (nearly every key) live inside
// the value, longer ones in one shared immutable block, and tables behind one counted pointer.
// Strings are never changed in place, so sharing a block is the same as copying its bytes.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/value/value_memory.h"

namespace lw {

// The numbers are fixed: code switches on them, and the printers treat the kinds in this order.
enum class Kind : std::uint8_t { nil = 0, boolean = 1, number = 2, string = 3, table = 4 };

struct Table;

// Shared ownership of a table; the count lives in the table itself (one allocation) and is
// atomic, so values that share a table may be released on different threads.
class TablePtr {
public:
    TablePtr() noexcept = default;
    TablePtr(const TablePtr& other) noexcept;
    TablePtr(TablePtr&& other) noexcept : table_(std::exchange(other.table_, nullptr)) {}
    TablePtr& operator=(TablePtr other) noexcept {
        std::swap(table_, other.table_);
        return *this;
    }
    ~TablePtr();

    Table* get() const noexcept { return table_; }
    Table* operator->() const noexcept { return table_; }
    Table& operator*() const noexcept { return *table_; }
    explicit operator bool() const noexcept { return table_ != nullptr; }
    long use_count() const noexcept;

private:
    friend class Value;
    friend TablePtr make_table();
    struct Adopt {};
    TablePtr(Table* table, Adopt) noexcept : table_(table) {}
    Table* table_ = nullptr;
};

class Value {
public:
    Value() noexcept { bytes_[15] = 0; }
    Value(bool b) noexcept;
    Value(double x) noexcept;
    template <typename I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
    Value(I n) noexcept : Value(static_cast<double>(n)) {}
    Value(std::string_view s) {
        if (s.size() > inline_capacity) {
            make_long_string(s);
            return;
        }
        std::memset(bytes_, 0, sizeof bytes_);  // keys_equal compares the whole inline image
        if (!s.empty()) std::memcpy(bytes_, s.data(), s.size());
        bytes_[15] = static_cast<unsigned char>(static_cast<unsigned>(Kind::string) | inline_flag | (s.size() << 4));
    }
    Value(const char* s) : Value(std::string_view(s)) {}
    Value(const std::string& s) : Value(std::string_view(s)) {}
    Value(TablePtr table) noexcept;

    // Copies, moves and the destructor are inline: the readers move millions of values.
    Value(const Value& other) noexcept {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        if (holds_block()) retain();
    }
    Value(Value&& other) noexcept {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.bytes_[15] = 0;
    }
    Value& operator=(const Value& other) noexcept {
        if (this != &other) {
            if (other.holds_block()) other.retain();
            if (holds_block()) release();
            std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        }
        return *this;
    }
    Value& operator=(Value&& other) noexcept {
        if (this != &other) {
            if (holds_block()) release();
            std::memcpy(bytes_, other.bytes_, sizeof bytes_);
            other.bytes_[15] = 0;
        }
        return *this;
    }
    ~Value() {
        if (holds_block()) release();
    }

    Kind kind() const noexcept { return static_cast<Kind>(bytes_[15] & 7); }
    bool is_nil() const noexcept { return kind() == Kind::nil; }
    bool is_bool() const noexcept { return kind() == Kind::boolean; }
    bool is_number() const noexcept { return kind() == Kind::number; }
    bool is_string() const noexcept { return kind() == Kind::string; }
    bool is_table() const noexcept { return kind() == Kind::table; }

    // Wrong kinds give neutral answers, never a failure: false, 0, an empty view, null.
    bool as_bool() const noexcept { return is_bool() && bytes_[0] != 0; }
    double as_number() const noexcept { return is_number() ? load<double>() : 0.0; }
    std::string_view as_string() const noexcept {
        const unsigned tag = bytes_[15];
        if ((tag & 7) != static_cast<unsigned>(Kind::string)) return {};
        if (tag & inline_flag) return {reinterpret_cast<const char*>(bytes_), tag >> 4};
        return {block_data(), long_size()};
    }
    std::string to_string() const { return std::string(as_string()); }
    Table* as_table() const noexcept { return is_table() ? load<Table*>() : nullptr; }
    TablePtr table_ptr() const noexcept;

    // The same key as keys_equal says; inline because readers compare keys in every table they build.
    friend bool keys_equal(const Value& a, const Value& b) noexcept {
        const unsigned tag = a.bytes_[15];
        if (tag != b.bytes_[15]) return false;  // also inline against long strings: never equal
        switch (tag & 7) {
            case static_cast<unsigned>(Kind::string):
                // Unused inline bytes are zero, so the whole image compares, as two words.
                if (tag & inline_flag) {
                    return a.load<std::uint64_t>() == b.load<std::uint64_t>() &&
                           a.load<std::uint64_t>(8) == b.load<std::uint64_t>(8);
                }
                return a.long_size() == b.long_size() &&
                       std::memcmp(a.block_data(), b.block_data(), a.long_size()) == 0;
            case static_cast<unsigned>(Kind::number):
                return a.load<double>() == b.load<double>();
            case static_cast<unsigned>(Kind::boolean):
                return a.bytes_[0] == b.bytes_[0];
            default:
                return false;
        }
    }

    // One bit of 64 that equal keys (keys_equal) always share: a table being built keeps the bits
    // of its keys, and a key whose bit is not among them is new without a search.
    friend std::uint64_t key_sketch(const Value& v) noexcept {
        const unsigned tag = v.bytes_[15];
        std::uint64_t low = 0;
        std::uint64_t high = tag;
        switch (tag & 7) {
            case static_cast<unsigned>(Kind::string):
                if (tag & inline_flag) {
                    low = v.load<std::uint64_t>();
                    high = v.load<std::uint64_t>(8);
                } else {
                    low = v.long_size();
                    std::memcpy(&high, v.block_data(), 8);  // a long string has more than 15 bytes
                }
                break;
            case static_cast<unsigned>(Kind::number): {
                const double x = v.load<double>() + 0.0;  // -0 and 0 are one key
                std::memcpy(&low, &x, 8);
                break;
            }
            case static_cast<unsigned>(Kind::boolean):
                low = v.bytes_[0];
                break;
            default:
                break;
        }
        const std::uint64_t mixed = (low ^ (high * 0x9e3779b97f4a7c15ull)) * 0xbf58476d1ce4e5b9ull;
        return std::uint64_t{1} << (mixed >> 58);
    }

private:
    // Layout: byte 15 is the tag (kind in bits 0-2; for strings bit 3 marks the inline form and
    // bits 4-7 its length). Inline strings use bytes 0-14. A long string keeps its block pointer
    // in bytes 0-7 and its length in bytes 8-14; a number its double, a table its pointer in 0-7.
    static constexpr std::uint8_t inline_flag = 8;
    static constexpr std::size_t inline_capacity = 15;

    struct StringBlock;
    void make_long_string(std::string_view s);
    // Long strings and tables own a counted block; everything else is plain bytes.
    bool holds_block() const noexcept {
        return bytes_[15] == static_cast<unsigned char>(Kind::string) ||
               bytes_[15] == static_cast<unsigned char>(Kind::table);
    }
    void release() noexcept;
    void retain() const noexcept;
    std::size_t long_size() const noexcept {
        std::uint64_t size = 0;
        std::memcpy(&size, bytes_ + 8, 7);
        return static_cast<std::size_t>(size);
    }
    // A block's bytes follow its 8-byte count.
    const char* block_data() const noexcept { return reinterpret_cast<const char*>(load<const void*>()) + 8; }
    template <typename T>
    T load(std::size_t at = 0) const noexcept {
        T out;
        std::memcpy(&out, bytes_ + at, sizeof(T));
        return out;
    }
    template <typename T>
    void store(const T& v, std::size_t at = 0) noexcept {
        std::memcpy(bytes_ + at, &v, sizeof(T));
    }

    alignas(8) unsigned char bytes_[16];
};

static_assert(sizeof(Value) == 16);

using Entry = std::pair<Value, Value>;
using Entries = std::vector<Entry, ValueAllocator<Entry>>;

// The entries of a table in insertion order. Kept by the readers and by table_set: every key is
// a string or a number, no two keys are keys_equal, no value is nil. Lookups are linear scans.
struct Table {
    Entries entries;

    Table() = default;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    static void* operator new(std::size_t size) { return allocate_value_memory(size); }
    static void operator delete(void* memory, std::size_t size) noexcept { release_value_memory(memory, size); }

private:
    friend class TablePtr;
    friend class Value;
    friend TablePtr make_table();
    mutable std::atomic<long> refs_{0};
};

TablePtr make_table();

// Makes a table value owning the given entries; the vector given is left empty.
Value value_from_table(Entries&& entries);
// The value becomes a table value sharing the given table (nil when the pointer is empty).
void set_table_value(Value& value, TablePtr table);
// One level deep: strings are copied, nested tables are shared.
Entries copy_table_entries(const Table& table);

// First entry whose key is the string `key` (number keys never match), or null.
const Value* table_get(const Table& table, std::string_view key);
Value* table_get(Table& table, std::string_view key);
// First entry whose key is a number equal to `index` (string keys never match), or null.
const Value* table_get_index(const Table& table, double index);
Value* table_get_index(Table& table, double index);

// The value stored at a string key of a table value, or null (also when the value is no table).
const Value* value_at(const Value& value, std::string_view key);
// The string stored at a string key of a table value; empty for anything else.
std::string string_field(const Value& value, std::string_view key);
// The table value stored at a string key of a table value, or null.
const Value* table_field_table(const Value& value, std::string_view key);

// Sets, replaces (in place) or, with a nil value, removes one entry.
void table_set(Table& table, Value key, Value value);

bool keys_equal(const Value& a, const Value& b) noexcept;
// Deep equality; the order of table entries does not matter.
bool values_equal(const Value& a, const Value& b);
// "s" + bytes or "n" + the number in 17 significant digits.
std::string table_key_text(const Value& key);
// A plain Lua name: an ASCII letter or '_', then letters, digits or '_'.
bool is_lua_name(std::string_view text);
bool text_equals(std::string_view a, std::string_view b);

}  // namespace lw
