#pragma once

// Part of the plain-function base module: whether the game runs, which game a program is, and a
// handle to wait on the game's end. The game runs under Wine here: its process shows the game's
// name in comm, and the Windows path of its program as argv[0].

#include <cstddef>
#include <cstdint>

#include "core/base/machine_roots.h"

namespace lw {

// 1 when a process of this user has one of the game's executable names, or (given a folder)
// runs a program inside that folder; 0 otherwise, also when /proc cannot be read.
int is_game_running(const char* game_folder);
int is_game_running(const MachineRoots& roots, const char* game_folder);

// Flavour 1 Classic Era, 2 WoW Forever, 0 none (not the numbers of lw::Flavor). The flavour
// folder goes into the buffer when one is given; the buffer is emptied first.
int game_from_exe_path(const char* exe_path, char* buffer, std::size_t size);

// A pidfd (>= 0) to wait on; -1 when the process may not be opened; -2 when it is gone.
std::int64_t open_game_process(std::int64_t pid);
std::int64_t open_game_process(const MachineRoots& roots, std::int64_t pid);
// Closes a handle; -1 and -2 are ignored, so any result of open_game_process may be handed in.
void close_process_handle(std::int64_t handle);

// 0 and the UTF-8 path of the process's program; -1 on failure (a path that does not fit fails).
int process_image_path(std::int64_t pid, char* buffer, std::size_t size);
int process_image_path(const MachineRoots& roots, std::int64_t pid, char* buffer, std::size_t size);

}  // namespace lw
