/*
 * Turns a game scan into one flat list of characters and works out which of them a game's list
 * shows, in what order and with what texts. Entries are addressed by their index in that list:
 * characters_of_flavor picks and orders indices, and character_item_texts turns such indices into
 * texts. Both must therefore be given the same list, and indices kept from an older list do not
 * fit a new one.
 */
#include "ui/pages/professions/page_character.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace hubui::prof {

std::vector<PageCharacter> read_page_characters(lw::IFileSystem* fs, const hub::GameScan& scan) {
    std::vector<PageCharacter> characters;
    for (const hub::GameFolder& folder : scan.games) {
        for (const hub::GameRecord& record : folder.records) {
            // The flavour and the folder path are copied into each entry, so the list does not
            // depend on the scan afterwards.
            const lw::WowFlavor flavour{record.flavor, record.flavor_folder};
            for (hub::CharacterRecord& character : hub::read_all_characters(fs, flavour, nullptr))
                characters.push_back(PageCharacter{std::move(character), flavour, folder.path});
        }
    }
    return characters;
}

std::string character_key(const PageCharacter& character) {
    const lw::CharacterId& id = character.record.id;
    return id.flavor + "|" + id.account + "|" + id.realm + "|" + id.name;
}

std::vector<std::string> character_item_texts(const std::vector<PageCharacter>& characters,
                                              const std::vector<int>& shown) {
    std::vector<std::string> texts;
    texts.reserve(shown.size());
    for (const int index : shown) {
        const hub::CharacterRecord& record = characters[static_cast<std::size_t>(index)].record;
        // An entry must not be compared with itself, or every label would count as shared. Labels
        // A, A, B of accounts X, Y, X give "A [X]", "A [Y]", "B".
        const bool shared = std::any_of(shown.begin(), shown.end(), [&](int other) {
            return other != index && characters[static_cast<std::size_t>(other)].record.label == record.label;
        });
        texts.push_back(shared ? record.label + " [" + record.id.account + "]" : record.label);
    }
    return texts;
}

std::vector<int> characters_of_flavor(const std::vector<PageCharacter>& characters, lw::Flavor flavor) {
    std::vector<int> shown;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (characters[i].flavour.flavor == flavor) shown.push_back(static_cast<int>(i));
    }
    // Only the indices are sorted; the characters stay where they are, so indices held elsewhere
    // remain right.
    std::sort(shown.begin(), shown.end(), [&characters](int a, int b) {
        const hub::CharacterRecord& x = characters[static_cast<std::size_t>(a)].record;
        const hub::CharacterRecord& y = characters[static_cast<std::size_t>(b)].record;
        if (x.label != y.label) return x.label < y.label;
        return x.id.account < y.id.account;
    });
    return shown;
}

}  // namespace hubui::prof
