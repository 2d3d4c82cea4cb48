#include <cmath>

#include "core/text/number_text.h"
#include "core/value/key_index.h"
#include "core/value/value.h"

namespace lw {

Value value_from_table(Entries&& entries) {
    TablePtr table = make_table();
    table->entries = std::move(entries);
    entries.clear();
    return Value(std::move(table));
}

void set_table_value(Value& value, TablePtr table) { value = Value(std::move(table)); }

Entries copy_table_entries(const Table& table) { return table.entries; }

namespace {

template <typename TableT>
auto find_string_key(TableT& table, std::string_view key) -> decltype(&table.entries[0].second) {
    for (auto& entry : table.entries) {
        if (entry.first.is_string() && entry.first.as_string() == key) return &entry.second;
    }
    return nullptr;
}

template <typename TableT>
auto find_number_key(TableT& table, double index) -> decltype(&table.entries[0].second) {
    for (auto& entry : table.entries) {
        if (entry.first.is_number() && entry.first.as_number() == index) return &entry.second;
    }
    return nullptr;
}

}  // namespace

const Value* table_get(const Table& table, std::string_view key) { return find_string_key(table, key); }
Value* table_get(Table& table, std::string_view key) { return find_string_key(table, key); }
const Value* table_get_index(const Table& table, double index) { return find_number_key(table, index); }
Value* table_get_index(Table& table, double index) { return find_number_key(table, index); }

const Value* value_at(const Value& value, std::string_view key) {
    const Table* table = value.as_table();
    return table != nullptr ? table_get(*table, key) : nullptr;
}

std::string string_field(const Value& value, std::string_view key) {
    const Table* table = value.as_table();
    if (!table) return {};
    const Value* found = table_get(*table, key);
    return found ? found->to_string() : std::string();
}

const Value* table_field_table(const Value& value, std::string_view key) {
    const Table* table = value.as_table();
    if (!table) return nullptr;
    const Value* found = table_get(*table, key);
    return found && found->is_table() ? found : nullptr;
}

void table_set(Table& table, Value key, Value value) {
    auto& entries = table.entries;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (!keys_equal(it->first, key)) continue;
        if (value.is_nil()) {
            entries.erase(it);
        } else {
            it->second = std::move(value);
        }
        return;
    }
    if (!value.is_nil()) entries.emplace_back(std::move(key), std::move(value));
}

namespace {

// Below this size a linear search of the other table is cheaper than building an index.
constexpr std::size_t index_threshold = 16;

bool tables_equal(const Table& a, const Table& b) {
    if (a.entries.size() != b.entries.size()) return false;
    const Entries& other = b.entries;
    if (other.size() <= index_threshold) {
        for (const Entry& entry : a.entries) {
            const Entry* match = nullptr;
            for (const Entry& candidate : other) {
                if (keys_equal(candidate.first, entry.first)) {
                    match = &candidate;
                    break;
                }
            }
            if (!match || !values_equal(entry.second, match->second)) return false;
        }
        return true;
    }
    KeyIndex index;
    auto key_at = [&](std::uint32_t i) -> const Value& { return other[i].first; };
    for (std::uint32_t i = 0; i < other.size(); ++i) {
        const std::uint64_t hash = hash_key(other[i].first);
        // The first of several equal keys is the one compared, as in a linear search.
        if (index.find(other[i].first, hash, key_at) == KeyIndex::none) index.add(hash, i);
    }
    for (const Entry& entry : a.entries) {
        const std::uint32_t at = index.find(entry.first, hash_key(entry.first), key_at);
        if (at == KeyIndex::none || !values_equal(entry.second, other[at].second)) return false;
    }
    return true;
}

}  // namespace

bool values_equal(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case Kind::nil:
            return true;
        case Kind::boolean:
            return a.as_bool() == b.as_bool();
        case Kind::number:
            return a.as_number() == b.as_number();
        case Kind::string:
            return a.as_string() == b.as_string();
        case Kind::table:
            return tables_equal(*a.as_table(), *b.as_table());
    }
    return false;
}

std::string table_key_text(const Value& key) {
    if (key.is_string()) {
        std::string out = "s";
        out += key.as_string();
        return out;
    }
    std::string out = "n";
    append_general(out, key.as_number(), 17);
    return out;
}

bool is_lua_name(std::string_view text) {
    if (text.empty()) return false;
    auto letter = [](unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (!letter(text[0])) return false;
    for (unsigned char c : text.substr(1)) {
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    }
    return true;
}

bool text_equals(std::string_view a, std::string_view b) { return a == b; }

}  // namespace lw
