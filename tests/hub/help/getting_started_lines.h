#pragma once

// Lines of the Getting started page that more than one test checks word for word.

#include <string>

namespace hub::test {

inline const std::string nothing_in_game = "Nothing in the game was changed.";
inline const std::string kept_line =
    "They are kept on this computer, in Corvane Hub's own folder. Keeping them changes nothing in the game.";
inline const std::string can_leave_line =
    "If you like, Corvane Hub can leave a note with these answers for Corvane Zovor. It asks first and shows exactly "
    "what it would write.";
inline const std::string nowhere_line =
    "Corvane Zovor has not saved any data in WoW Forever yet, so there is nowhere to leave a note. Log in to WoW "
    "Forever once with Corvane Zovor turned on, log out, then look again.";

}  // namespace hub::test
