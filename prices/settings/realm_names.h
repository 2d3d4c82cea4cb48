#pragma once

// Realm names as the game and the price server spell them: "Burning Blade", "burning-blade" and
// "Burning'Blade" are one realm.

#include <string>
#include <string_view>

namespace lw {

// The name without spaces, tabs, apostrophes and '-', with A to Z lowered; other bytes stay.
std::string realm_key(std::string_view name);

// The realm of a saved character. A name such as "Name-OtherRealm" names its own realm (the text
// after the first '-', when some '-' has a byte on each side); otherwise the realm folder name,
// unless it is empty or only digits (the game names some realm folders by number), which gives an
// empty text.
std::string realm_of_name(std::string_view name, std::string_view realm);

}  // namespace lw
