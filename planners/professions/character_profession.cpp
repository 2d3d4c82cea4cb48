/*
 * Looks up a profession by exact name in a character's saved lists and returns a copy of the first
 * match, or nullopt when neither list has it.
 */
#include "planners/professions/character_profession.h"

#include <vector>

namespace hub {

std::optional<CharacterProfession> character_profession(const CharacterRecord& character, std::string_view profession) {
    for (const std::vector<ProfessionLine>* lines :
         {&character.primary_professions, &character.secondary_professions}) {
        for (const ProfessionLine& line : *lines)
            if (line.name == profession) return CharacterProfession{line.name, line.rank, line.max_rank};
    }
    return std::nullopt;
}

}  // namespace hub
