#pragma once

// Pieces every plan table shares: the id slug, the reading of a character key and the ordered
// fields a table is made from.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/value/value.h"

namespace hub {

// The ASCII letters (case kept) and digits of the text, at most `limit` of them; "x" when none.
std::string plan_id_slug(const std::string& text, std::size_t limit);

// A key "Name-Realm" splits at its first '-' unless that is its first or last character; otherwise
// the whole key is the name and the realm is the second text, unless that is all digits.
void split_character_key(const std::string& key, const std::string& second, std::string& name, std::string& realm);

// Appends one field; a table made from the fields (lw::value_from_table) keeps the order they
// were put in, which is the order the plan file shows them.
void put_plan_field(lw::Entries& fields, std::string_view key, lw::Value value);

}  // namespace hub
