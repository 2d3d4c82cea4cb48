#pragma once

// Part of the plain-function base module: finding the game's installs. The default search looks
// into every known Wine prefix (its registry, its launcher's file, its program folders, its
// drives) and the user's mounted media.

#include "core/base/base_strings.h"
#include "core/base/machine_roots.h"

namespace lw {

// Any of these given replaces the whole default search.
struct GameSearchRoots {
    const char* direct_root = nullptr;   // holds a "World of Warcraft" folder
    const char* volumes_root = nullptr;  // every entry searched like a drive
    const char* home_root = nullptr;     // its "Applications" folder holds "World of Warcraft"
};

// The chosen folder alone when given, else every candidate: made full, without repeats, kept
// only when it holds a game flavour. Appends to `out`; returns its count.
int find_game_folders(const GameSearchRoots* roots, const char* chosen, StrList* out);
int find_game_folders(const MachineRoots& machine, const GameSearchRoots* roots, const char* chosen, StrList* out);
// Appends the candidates in search order; they may repeat and need not exist.
void game_folder_candidates(const GameSearchRoots* roots, StrList* out);
void game_folder_candidates(const MachineRoots& machine, const GameSearchRoots* roots, StrList* out);
// The full path of the game folder a path names (a flavour folder gives its parent); null when
// it is not an existing folder.
char* normalise_game_folder(const char* path);
// Appends the flavour folders of a game folder, each named as it is on disk: the game finds
// "_Classic_Era_" or "interface/addons" as well as the exact names.
void flavour_folders_in(const char* game_folder, StrList* out);
// 1 when the list holds the same path ('/' and '\' alike; letter case counts, as on Linux).
int strlist_has_path(const StrList* list, const char* path);

}  // namespace lw
