#pragma once

// Pieces every plan table shares: the id slug and the reading of a character key.

#include <cstddef>
#include <string>

namespace hub {

// The ASCII letters (case kept) and digits of the text, at most `limit` of them; "x" when none.
std::string plan_id_slug(const std::string& text, std::size_t limit);

// A key "Name-Realm" splits at its first '-' unless that is its first or last character; otherwise
// the whole key is the name and the realm is the second text, unless that is all digits.
void split_character_key(const std::string& key, const std::string& second, std::string& name, std::string& realm);

}  // namespace hub
