/*
 * Turns loosely typed table values into plain numbers, flags and lists, replacing whatever does
 * not fit with a default instead of failing. The number readers look the key up and let
 * is_usable_number judge what they find; the whole-number ones then round and clamp it through
 * held_in_range. Both typed list readers take their items and order from table_values and drop
 * those of the wrong kind. Nothing is kept between calls.
 */
#include "planners/professions/data/prof_fields.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace hub {
namespace {

// Converting a double outside the target's range is undefined behaviour, so the range is checked
// on the double first. The lowest value and its negation (2^31, 2^63: one past the highest) are
// exact doubles.
template <typename Int>
Int held_in_range(double rounded) {
    // The first test must be >=, because 2^31 itself no longer fits an int: 2147483648.0 gives
    // 2147483647, and so does 3e9.
    constexpr double past_max = -static_cast<double>(std::numeric_limits<Int>::min());
    if (rounded >= past_max) return std::numeric_limits<Int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    return static_cast<Int>(rounded);
}

}  // namespace

int rounded_int(double x) { return held_in_range<int>(std::round(x)); }

std::int64_t rounded_int64(double x) { return held_in_range<std::int64_t>(std::round(x)); }

bool is_usable_number(const lw::Value* value) {
    return value != nullptr && value->is_number() && std::isfinite(value->as_number());
}

double number_field_or(const lw::Value& table, std::string_view key, double fallback) {
    const lw::Value* found = lw::value_at(table, key);
    return is_usable_number(found) ? found->as_number() : fallback;
}

int int_field_or(const lw::Value& table, std::string_view key, int fallback) {
    const lw::Value* found = lw::value_at(table, key);
    return is_usable_number(found) ? rounded_int(found->as_number()) : fallback;
}

std::int64_t int64_field_or(const lw::Value& table, std::string_view key, std::int64_t fallback) {
    const lw::Value* found = lw::value_at(table, key);
    return is_usable_number(found) ? rounded_int64(found->as_number()) : fallback;
}

// Zero and the empty string count as true here, as they do in Lua.
bool bool_field(const lw::Value& table, std::string_view key) {
    const lw::Value* found = lw::value_at(table, key);
    return found != nullptr && !found->is_nil() && !(found->is_bool() && !found->as_bool());
}

bool has_number_field(const lw::Value& table, std::string_view key) {
    return is_usable_number(lw::value_at(table, key));
}

std::vector<const lw::Value*> table_values(const lw::Value* value) {
    std::vector<const lw::Value*> out;
    const lw::Table* table = value != nullptr ? value->as_table() : nullptr;
    if (table == nullptr) return out;
    std::vector<std::pair<double, const lw::Value*>> keyed;
    keyed.reserve(table->entries.size());
    bool ascending = true;
    // Entries under string keys are passed over, so a table may mix a list with named fields.
    for (const lw::Entry& entry : table->entries) {
        if (!entry.first.is_number()) continue;
        const double key = entry.first.as_number();
        if (std::isnan(key)) continue;  // it has no place in an order
        // Keys 1, 3, 2 clear the flag at the 2, and the sort below then gives 1, 2, 3.
        if (!keyed.empty() && key < keyed.back().first) ascending = false;
        keyed.emplace_back(key, &entry.second);
    }
    // Lists written as plain values are already in order; only written keys can be out of it.
    if (!ascending)
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    out.reserve(keyed.size());
    for (const auto& [key, item] : keyed)
        out.push_back(item);
    return out;
}

// Dropped items leave no gap, so positions can shift: {5, "x", 7.6} gives 5 and 8.
std::vector<std::int64_t> number_list(const lw::Value* value) {
    std::vector<std::int64_t> out;
    for (const lw::Value* item : table_values(value))
        if (is_usable_number(item)) out.push_back(rounded_int64(item->as_number()));
    return out;
}

std::vector<std::string> string_list(const lw::Value* value) {
    std::vector<std::string> out;
    for (const lw::Value* item : table_values(value))
        if (item->is_string()) out.push_back(item->to_string());
    return out;
}

}  // namespace hub
