#pragma once

// A second WoW Forever account for the fixture home, so that the Muster page shows what a player
// with a few characters sees: gold histories of some weeks that end today, bags, bank, worn gear
// and mail with items of several qualities, professions, skills, reputation and played time.

#include <string>

namespace hubui::tools {

// The account file's text, its saves a few hours before `now` (Unix seconds) and its gold
// histories ending on that day.
std::string muster_account_text(long long now);

}  // namespace hubui::tools
