#pragma once

// The field readers of the profession data text. Each takes a table value that may hold no table
// at all, and gives its default whenever the value is no table or the key is absent or of another
// kind, so a damaged entry costs only its own fields.
//
// Numbers: a number that is not finite (NaN or infinite; the Lua-text reader never gives one, a
// value built in code may) counts as no number at all. Whole numbers are rounded to the nearest,
// halves away from zero, and a finite number beyond the type's range is held at its end.
//
// The value under a key and the text under a key are the core's lw::value_at and lw::string_field.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/value/value.h"

namespace hub {

// The nearest whole number, halves away from zero, held within the type's range. `x` must be finite.
int rounded_int(double x);
std::int64_t rounded_int64(double x);

// True for a value that is a finite number.
bool is_usable_number(const lw::Value* value);

double number_field_or(const lw::Value& table, std::string_view key, double fallback);
int int_field_or(const lw::Value& table, std::string_view key, int fallback);
std::int64_t int64_field_or(const lw::Value& table, std::string_view key, std::int64_t fallback);
// True when the key holds anything but nil or false (a number or a string counts as true).
bool bool_field(const lw::Value& table, std::string_view key);
bool has_number_field(const lw::Value& table, std::string_view key);

// The values stored under number keys, by ascending key; empty for null or a non-table. The
// pointers are good while the value they were taken from lives.
std::vector<const lw::Value*> table_values(const lw::Value* value);
// The number values among table_values, each rounded to a whole number.
std::vector<std::int64_t> number_list(const lw::Value* value);
// The string values among table_values.
std::vector<std::string> string_list(const lw::Value* value);

}  // namespace hub
