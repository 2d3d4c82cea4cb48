#pragma once

// The realm a saved character belongs to.

#include <string>
#include <string_view>

namespace hub {

// A name such as "Name-OtherRealm" names its own realm (the text after the first inner '-');
// otherwise the realm folder name, unless it is empty or only digits (the game names some realm
// folders by number), which gives an empty text.
std::string realm_of_name(std::string_view name, std::string_view realm);

}  // namespace hub
