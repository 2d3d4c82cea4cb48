#pragma once

// One character of the professions page's list: the record as the account reader gave it, the
// game flavour it was read from (which decides in which game's list it appears) and the game
// folder that holds that flavour (where a plan sent for it goes).

#include <string>
#include <vector>

#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"
#include "hub/account/account_data.h"
#include "hub/games/game_scan.h"

namespace hubui::prof {

struct PageCharacter {
    hub::CharacterRecord record;
    lw::WowFlavor flavour;
    std::string install_folder;
};

// Every character of the scan's game folders and their records, in scan order; saved files that
// cannot be read add nothing. It reads every account file: the page does it on a worker of its own
// once it is shown.
std::vector<PageCharacter> read_page_characters(lw::IFileSystem* fs, const hub::GameScan& scan);

// Flavour folder name, account, realm and name joined with '|': it survives a reread of the
// saved files, so the chosen character stays chosen across a refresh.
std::string character_key(const PageCharacter& character);

// The items of the character list, in list order: each entry's label, with " [account]" where
// another entry of the list shows the same label.
std::vector<std::string> character_item_texts(const std::vector<PageCharacter>& characters,
                                              const std::vector<int>& shown);

// The entries of that flavour, ordered by label (bytewise), then account.
std::vector<int> characters_of_flavor(const std::vector<PageCharacter>& characters, lw::Flavor flavor);

}  // namespace hubui::prof
