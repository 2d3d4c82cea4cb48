/*
 * Turns the character records saved in the scanned game folders into the talent page's entries,
 * picks out those of one game and writes their picker text. The functions hold no state and keep
 * the order of the scan. The game of an entry is the number of its flavour, and the filter
 * compares that same number.
 */
#include "ui/pages/talents/talent_characters.h"

#include <algorithm>
#include <climits>

namespace hubui {

// Label, class and level are left out, so a character still matches its earlier entry after
// gaining a level.
bool TalentCharacter::same_character(const TalentCharacter& other) const {
    return name == other.name && realm == other.realm && account == other.account && game_folder == other.game_folder;
}

TalentCharacter talent_character(const hub::CharacterRecord& record, const std::string& game_folder, int game) {
    TalentCharacter character;
    character.label = record.label;
    character.name = record.id.name;
    character.realm = record.id.realm;
    character.class_token = record.class_file;
    character.class_name = record.class_name;
    // Saved levels are whole numbers up to 1e15; the planner clamps them to the game's range.
    if (record.level) character.level = static_cast<int>(std::clamp<std::int64_t>(*record.level, 0, INT_MAX));
    character.account = record.id.account;
    character.game_folder = game_folder;
    character.game = game;
    return character;
}

std::vector<TalentCharacter> talent_characters(lw::IFileSystem* fs, const hub::GameScan& scan) {
    std::vector<TalentCharacter> characters;
    for (const hub::GameFolder& folder : scan.games) {
        for (const hub::GameRecord& record : folder.records) {
            const lw::WowFlavor flavour{record.flavor, record.flavor_folder};
            // The folder's path goes into each entry, which keeps characters of the same name and
            // realm in two installs apart.
            for (const hub::CharacterRecord& found : hub::read_all_characters(fs, flavour, nullptr))
                characters.push_back(talent_character(found, folder.path, static_cast<int>(record.flavor)));
        }
    }
    return characters;
}

std::vector<TalentCharacter> talent_characters_of_game(const std::vector<TalentCharacter>& characters, int game) {
    std::vector<TalentCharacter> of_game;
    for (const TalentCharacter& character : characters) {
        if (character.game == game) of_game.push_back(character);
    }
    return of_game;
}

std::string talent_character_item_text(const TalentCharacter& character) {
    std::string text = character.label;
    // With neither known the label stands alone, without a trailing dot. Otherwise the parts known
    // follow it: "level 12 Druid", "level 12" or "Druid". A level of 0 counts as not known.
    if (character.level <= 0 && character.class_name.empty()) return text;
    text += " \u00b7 ";
    if (character.level > 0) text += "level " + std::to_string(character.level);
    if (!character.class_name.empty()) {
        if (character.level > 0) text += " ";
        text += character.class_name;
    }
    return text;
}

}  // namespace hubui
