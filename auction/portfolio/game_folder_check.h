#pragma once

// Where the ledger export may not write: anywhere inside a game install. Decided from the text of
// the path alone (the file need not exist yet), by folder names that only a game install has and
// by the folders of the installs the Hub found.

#include <string>

#include "hub/hub.h"

namespace hub {

// Every '\' turned into '/' and every ASCII capital lowered; other bytes stay.
std::string normalize_path(std::string path);

bool is_inside_game_folder(const std::string& path, const AuctionInputs& inputs);

}  // namespace hub
