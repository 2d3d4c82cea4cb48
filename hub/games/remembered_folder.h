#pragma once

// The game folder the player chose by hand, kept in the Hub store so that the next start finds it
// again, in the window and in background mode alike (the helper starts the Hub without a window,
// so the choice must come from disk, not from the player).

#include <string>
#include <string_view>

#include "core/store/hub_store.h"

namespace hub {

inline constexpr std::string_view game_folder_store_name = "game-folder";

// The kept folder; empty when none is kept, or when the store cannot be read.
std::string load_remembered_game_folder(const lw::HubStore& store);

// Keeps the folder, or with an empty folder forgets the one kept. Forgetting without a store file
// writes nothing. Code 0 when the store says what was asked; otherwise the store's code and message.
lw::StoreOutcome remember_game_folder(const lw::HubStore& store, std::string_view folder);

}  // namespace hub
