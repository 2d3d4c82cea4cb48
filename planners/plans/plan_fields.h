#pragma once

// The fields every plan table starts with, the character a plan is for and how that character is
// read from the text the player picked or typed, and the ordered fields a table is made from.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/value/value.h"

namespace hub {

struct CharacterKey {
    int game = 0;  // 0 Classic Era, 1 WoW Forever
    std::string name;
    std::string realm;  // empty: any realm

    friend bool operator==(const CharacterKey&, const CharacterKey&) = default;
};

// The ASCII letters (case kept) and digits of the text, at most `limit` of them; "x" when none.
std::string plan_id_slug(const std::string& text, std::size_t limit);

// A text "Name-Realm" splits at its first '-' unless that is its first or last character; otherwise
// the whole text is the name and the realm is `realm_text`, unless that is all digits (a realm id
// from a saved file, not a name). Nothing is trimmed.
CharacterKey parse_character_key(int game, const std::string& text, const std::string& realm_text);
// The same for one typed text, with spaces and tabs trimmed around it and around both parts.
CharacterKey character_key_from_text(int game, const std::string& text);

// id, type, title, character, realm, flavor, mode and keep, in this order; the caller appends the
// fields of its kind. The id is the type, name and realm slugs and the stamp's digits
// (YYYYMMDD-HHMMSS), at most 62 characters.
lw::Value plan_common_fields(const CharacterKey& key, const std::string& type, const std::string& title,
                             const std::string& stamp);

// Appends one field; a table made from the fields (lw::value_from_table) keeps the order they
// were put in, which is the order the plan file shows them.
void put_plan_field(lw::Entries& fields, std::string_view key, lw::Value value);

}  // namespace hub
