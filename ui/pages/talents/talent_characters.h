#pragma once

// The characters a talent plan can be made for and sent to: every character the suite saved,
// across the game folders of the Hub's scan; the page lists those of its game.

#include <string>
#include <vector>

#include "core/platform/file_system.h"
#include "hub/account/account_data.h"
#include "hub/games/game_scan.h"

namespace hubui {

struct TalentCharacter {
    std::string label;  // the name, with its realm where that tells something
    std::string name;
    std::string realm;  // as saved
    std::string class_token;
    std::string class_name;
    int level = 0;  // 0: not saved
    std::string account;
    std::string game_folder;
    int game = 0;  // the lw::Flavor of the flavour folder it was read from

    // Name, realm, account and game folder.
    bool same_character(const TalentCharacter& other) const;
};

TalentCharacter talent_character(const hub::CharacterRecord& record, const std::string& game_folder, int game);

// Every game folder in scan order, each of its records, their characters as read: the account
// files of hub::muster_installs of the scan's folders, and no others. A file that cannot be read
// gives no entries.
std::vector<TalentCharacter> talent_characters(lw::IFileSystem* fs, const hub::GameScan& scan);
// Those of one game, in the same order.
std::vector<TalentCharacter> talent_characters_of_game(const std::vector<TalentCharacter>& characters, int game);

// The picker's text: the label, then " · level 12 Druid" as far as the entry knows them.
std::string talent_character_item_text(const TalentCharacter& character);

}  // namespace hubui
