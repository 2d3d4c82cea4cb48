#pragma once

namespace hubui {

// Makes the compiled-in profession data texts readable as ":/professions/" + file name; call it
// before the first read. Calling it again does no harm.
void register_profession_resources();

}  // namespace hubui
