#pragma once

// Who a saved character is: the flavour folder it plays in, the account folder, the realm and the
// name, each a byte string as the game saved it. The records of characters all over the Hub carry
// one, so that "the same character" means the same four strings everywhere.

#include <compare>
#include <string>

namespace lw {

struct CharacterId {
    std::string flavor;   // the flavour folder name, "_classic_era_" or "_forever_"
    std::string account;  // the account folder under WTF/Account
    std::string realm;    // may be empty
    std::string name;

    friend bool operator==(const CharacterId&, const CharacterId&) = default;
    // Bytewise, field after field in the order above: a key for maps, not an order to show.
    friend std::strong_ordering operator<=>(const CharacterId&, const CharacterId&) = default;
};

}  // namespace lw
