#pragma once

// How the muster page names and orders saved characters: the flavour order, case-folded realm
// keys, the shown class and the mark of a value the game has not saved. Shared by the character
// list, the pickers, the gold overview and the character sheet so that they agree.

#include <string>
#include <string_view>

#include "core/base/ascii_case.h"
#include "hub/account/account_data.h"

namespace hub {

// U+2014, shown where the game has not saved a value; its numeric companion is -1.
inline constexpr std::string_view not_saved_mark = "\xE2\x80\x94";

// WoW Forever first, then Classic Era, then anything else.
int flavor_of_folder(std::string_view flavor_folder_name);

using lw::ascii_lowered;

// Sorts realms without regard to letter case, a realm before the longer realms it begins, and keeps
// realms that differ only in case apart (ordered bytewise). Realm names hold no control bytes, so
// the 0x01 separator cannot be confused with a realm's own bytes.
std::string realm_sort_key(std::string_view realm);

// The class name as saved, else the class token as a capitalised word ("WARRIOR" gives "Warrior").
std::string class_display_name(const CharacterRecord& character);

}  // namespace hub
