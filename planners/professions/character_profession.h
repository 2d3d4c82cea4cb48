#pragma once

// A character's saved skill in one profession, from its primary list first, then its secondary.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "hub/account/account_data.h"

namespace hub {

struct CharacterProfession {
    std::string name;
    std::int64_t skill = 0;
    std::int64_t max_skill = 0;

    bool operator==(const CharacterProfession&) const = default;
};

std::optional<CharacterProfession> character_profession(const CharacterRecord& character, std::string_view profession);

}  // namespace hub
