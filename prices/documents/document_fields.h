#pragma once

// The small members of the price documents, read from the value tree that the JSON reader gives
// for everything but the big arrays.

#include <string>
#include <string_view>

#include "core/value/value.h"

namespace lw {

// A number, finite, whole (equal to its floor) and from `min` to `max`; `out` is set only then.
bool whole_number_in_range(const Value* value, double min, double max, double& out);

// The document is a table whose "format" is a finite whole number equal to `format`.
bool has_format(const Value& document, double format);
// The version 2 documents: "format" 2.
bool is_format_2(const Value& document);

// The document's "region" string when it is "us", "eu", "kr" or "tw", else empty.
std::string read_region_field(const Value& document);

}  // namespace lw
