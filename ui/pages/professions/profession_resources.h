#pragma once

// The profession data texts compiled into the program, one per game that has any.

#include <map>
#include <string>

namespace hubui {

// Makes the compiled-in profession data texts readable as ":/professions/" + file name; call it
// before the first read. Calling it again does no harm.
void register_profession_resources();

namespace prof {

// A profession data text by the game it is for ("era", "forever").
using ProfessionTexts = std::map<std::string, std::string>;

// The compiled-in texts; a game whose text is not compiled in has no entry.
ProfessionTexts profession_texts_from_resources();

}  // namespace prof
}  // namespace hubui
