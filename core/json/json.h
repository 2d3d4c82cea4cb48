#pragma once

// JSON over the one value model, so that the online services' documents and the price caches are
// handled with the same tables as the game's Lua texts. Objects and arrays become tables, numbers
// doubles, null the nil value.
//
// The reader is strict and silent: it answers only whether the whole text is one JSON value, and
// callers word their own refusals. The writer is deterministic (members sorted by key, the
// shortest number text that reads back exactly, valid UTF-8), so equal values give equal bytes
// and cached documents can be compared as text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/value/value.h"

namespace lw {

// Values may lie at most this many levels below the top value; a document nested deeper is
// refused rather than read, which bounds the reader's stack.
inline constexpr int json_max_read_depth = 15;
// Deeper values are written as null, which bounds the writer's stack even for a table that
// holds itself.
inline constexpr int json_max_write_depth = 32;

// Present when the whole text is one JSON value with only blanks (space, tab, LF, CR) around it.
// Repeated object keys behave as table_set: the first place is kept with the later value, and a
// null member removes the key. A null array element is not stored but uses up its index.
std::optional<Value> parse_json(std::string_view text);

// The value written as JSON from depth 0.
std::string json_text(const Value& value);
// Appends the value written as JSON; `depth` is the level of `value` below the top value.
void write_json(std::string& out, const Value& value, int depth);

// "null" when not finite; whole numbers below 1e15 in full ("-0" for negative zero); otherwise
// 15 significant digits when they read back exactly, else 17.
std::string json_number_text(double x);
// The text of a scalar as a caller shows or compares it: "true"/"false", the number's JSON text,
// the string itself; empty for nil and tables.
std::string scalar_text(const Value& value);
// Whether the value is a table whose entry at the string key holds the boolean true.
bool json_flag_true(const Value& value, std::string_view key);
// Whether the keys are exactly the whole numbers 1 to n (n = the number of entries), each once,
// in any order; such a table is written as an array. An empty table is one.
bool json_is_array(const Table& table);

}  // namespace lw
