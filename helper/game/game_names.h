#pragma once

// The program names of the game that the helper follows: the two flavours' programs and their
// test builds. "Wow-64.exe" and "WowForeverT.exe" also count as a running game elsewhere, but the
// helper does not follow them.

namespace helper {

// true when the name equals one of the followed names, ASCII letters compared without case and
// the length equal; false for a missing or empty name.
bool is_game_process_name(const char* name);

}  // namespace helper
